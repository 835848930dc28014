#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <mutex>

// The host's settings object. Its values come from the host settings file
// (host.ini in the host root) with defaults for every key, so a host without
// the file still runs. The module reads the public members directly on the GUI
// thread; the card-number configuration is also read on host threads and goes
// through GetACSCardConfig, which is safe from any thread.
class QSystem
{
public:
    static QSystem *GetInstance();

    // Card-number display: whether numbers shorter than the length are filled
    // with leading zeros, and that length.
    void GetACSCardConfig(bool &bPadZero, int &nLength);

    // Re-reads every value from the host settings file (missing keys take
    // their defaults). The port-check message is cleared.
    void Reload();

    QString m_strPicturePath;  // folder of captured pictures
    QString m_strRecordPath;   // folder of local recordings
    QString m_strLocalSipIP;   // the PC's address for SIP
    uint32_t m_nLocalSipPort;  // the PC's local SIP port
    QString m_strPortCheckMsg; // filled by whoever checks the local SIP port
    // The two flags that choose the intercom server core's instance mode.
    bool m_bServerCoreFlag1;
    bool m_bServerCoreFlag2;
    int m_iClientMode;     // the host's client mode; 4 allows window recovery
    QString m_strSkinName; // the skin folder name under ./Skin/

    QSystem(const QSystem &) = delete;
    QSystem &operator=(const QSystem &) = delete;

private:
    QSystem();
    void warnOnce(const QString &file, const QStringList &warnings);

    std::mutex m_cardLock;
    bool m_bCardPadZero;
    int m_nCardLength;
    QString m_strWarnedFile; // the settings file of the warnings last given
    QStringList m_warned;
};
