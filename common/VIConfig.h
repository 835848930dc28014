#pragma once

#include <QByteArray>
#include <QString>

// The module's own settings file, VIConfig.ini in the host's per-user
// configuration folder. Every call opens the file anew, so a change written by
// one part of the module is seen by the next reader.

// The "VIConfig/IP" value; kept with the settings file, though nothing uses it.
QString GetConfigIP();

// Ring timeout of incoming calls in seconds (125 when unset).
int GetRingTimeout();

// The talk window's four switches, read and written together.
void GetTalkConfig(bool &bCaptureEnable, bool &bRecordVideoEnable, bool &bMicrophoneMuteEnable,
                   bool &bMuteEnable);
void SetTalkConfig(bool bCaptureEnable, bool bRecordVideoEnable, bool bMicrophoneMuteEnable,
                   bool bMuteEnable);

// The enciphered SIP account of the PC's SIP client (user name and password)
// and the enciphered password of the PC's own entry in the server core. Each
// is a 16-byte block for SystemCommon::AES_Decrypt; the defaults are the
// values the module shipped with. These are secrets: callers decipher them
// only to hand them to the SDK and never log or show them.
QByteArray GetSipUserNameCipher();
QByteArray GetSipPasswordCipher();
QByteArray GetOwnSipEntryPasswordCipher();
