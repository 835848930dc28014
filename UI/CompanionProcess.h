#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>

// The companion executable that runs beside the page: started detached when
// the page is made and none runs, stopped when the page goes. Processes are
// told apart by their whole image name, through the operating-system
// services.
class CompanionProcess
{
public:
    CompanionProcess(const QString &strProgram, const QString &strImage);

    // Whether a process of exactly the image name runs; false, with
    // *pListed false, when the process list cannot be read.
    bool IsRunning(bool *pListed) const;
    // Starts the program detached and remembers the process it started.
    void Start();
    // The process Start started ends while it is listed under the
    // companion's image name; a pid that another program holds by now is
    // left alone.
    void StopStarted();

    // Every process of exactly the image name ends; true when one did.
    static bool KillByName(const QString &strImage);
    static bool StartDetached(const QString &strProgram, const QStringList &arguments);

private:
    Q_DISABLE_COPY(CompanionProcess)

    QString m_strProgram;
    QString m_strImage;
    int64_t m_iStartedPid = 0; // 0: none started
};
