#pragma once

#include <QString>
#include <cstdint>

class QObject;

// Host helpers. Every operation is safe from any thread.
class QCommon
{
public:
    // Sends a host message (a window-message style command with two
    // parameters) to a host object; it arrives there as an event on the
    // receiver's thread. False for a null receiver.
    static bool QtSendMessage(QObject *receiver, int nMsg, int64_t wParam, int64_t lParam);

    // Seconds to add to a device's own clock to get UTC (0 when unknown).
    static int GetDeviceUTCTime(int64_t nDevUniqueID);

    // Text in the host's local 8-bit encoding to QString; null gives empty.
    static void MultiCharToQString(const char *pszText, QString &strOut);
};
