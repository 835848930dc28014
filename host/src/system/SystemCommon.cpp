#include "system/SystemCommon.h"

#include "SystemState.h"

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr int kBlock = 16;

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

} // namespace

namespace SystemCommon {

bool AES_Decrypt(const QByteArray &input, QByteArray &output)
{
    output.clear();
    const QByteArray key = SystemState::accountKey();
    if (input.isEmpty() || input.size() % kBlock != 0 || key.size() != kBlock)
        return false;

    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return false;
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr) != 1)
        return false;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);

    QByteArray plain(input.size() + kBlock, '\0');
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    int written = 0;
    int tail = 0;
    if (EVP_DecryptUpdate(ctx.get(), out, &written,
                          reinterpret_cast<const unsigned char *>(input.constData()),
                          input.size()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + written, &tail) != 1)
        return false;
    plain.resize(written + tail);

    // The values are text zero-filled to a whole block.
    int end = plain.size();
    while (end > 0 && plain.at(end - 1) == '\0')
        --end;
    plain.truncate(end);
    output = plain;
    return true;
}

} // namespace SystemCommon
