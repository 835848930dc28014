#pragma once

#include <QByteArray>

namespace SystemCommon {

// Deciphers values that the host keeps enciphered: AES-128 in ECB mode without
// padding, with the host's account key (a host setting). The input must be a
// whole number of 16-byte blocks; the plain text is zero-filled to a block, so
// trailing zero bytes are removed from the output. False (and an empty
// output) for an input of the wrong size or a key that is not 16 bytes.
bool AES_Decrypt(const QByteArray &input, QByteArray &output);

} // namespace SystemCommon
