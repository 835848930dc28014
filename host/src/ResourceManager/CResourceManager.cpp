/*
 * Decides whether a picture or video resource is admitted and logs each request with its answer in
 * the shared SystemState. The state's lock is taken twice, for the refusal flags and for the log,
 * and is free during the disk query.
 */
#include "ResourceManager/CResourceManager.h"

#include "system/SystemState.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

enum Answer { Admitted = 0, DiskFull = 1, BadRequest = 2 };

// The nearest existing folder of the path: the file and its folders may not
// exist yet.
QString existingFolderOf(const QString &path)
{
    QFileInfo info(QFileInfo(path).absolutePath());
    while (!info.exists() && !info.isRoot()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            break;
        info.setFile(parent);
    }
    return info.absoluteFilePath();
}

bool hasRoom(const QString &path, int reserveMB)
{
    const QStorageInfo storage(existingFolderOf(path));
    if (!storage.isValid() || !storage.isReady())
        return false;
    // Widened before multiplying, because 2048 MB in bytes would overflow a 32-bit int. A negative
    // reserve counts as 0, and free space equal to the reserve is not enough.
    const qint64 reserve = qint64(qMax(reserveMB, 0)) * 1024 * 1024;
    return storage.bytesAvailable() > reserve;
}

} // namespace

namespace ResourceManager {

int CResourceManager::InsertResource(const char *pszPathUtf8, bool bCheckSpace, int nReserveMB,
                                     int nKind)
{
    const QString path = pszPathUtf8 ? QString::fromUtf8(pszPathUtf8) : QString();
    bool refused = false;
    {
        SystemState::State &s = SystemState::state();
        QMutexLocker locker(&s.lock);
        // Key -1 refuses every kind.
        refused = s.refusedKinds.value(nKind, false) || s.refusedKinds.value(-1, false);
    }

    int answer = Admitted;
    // Tested first, so a malformed request is never reported as a full disk.
    if (path.isEmpty() || (nKind != Resource_Picture && nKind != Resource_Video))
        answer = BadRequest;
    else if (refused || (bCheckSpace && !hasRoom(path, nReserveMB)))
        answer = DiskFull;

    SystemState::State &s = SystemState::state();
    QMutexLocker locker(&s.lock);
    s.resources.append({path, bCheckSpace, nReserveMB, nKind, answer});
    return answer;
}

} // namespace ResourceManager
