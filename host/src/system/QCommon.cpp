#include "system/QCommon.h"

#include "SystemState.h"

#include <QCoreApplication>
#include <QObject>

QEvent::Type KestravaControl::HostMessageEvent::eventType()
{
    static const int type = QEvent::registerEventType();
    return static_cast<QEvent::Type>(type);
}

bool QCommon::QtSendMessage(QObject *receiver, int nMsg, int64_t wParam, int64_t lParam)
{
    if (!receiver)
        return false;
    {
        SystemState::State &s = SystemState::state();
        QMutexLocker locker(&s.lock);
        s.messages.append({receiver, nMsg, wParam, lParam});
    }
    // Posted, so the receiver handles it on its own thread after the caller
    // has returned, as a window message would be.
    QCoreApplication::postEvent(receiver,
                                new KestravaControl::HostMessageEvent(nMsg, wParam, lParam));
    return true;
}

int QCommon::GetDeviceUTCTime(int64_t nDevUniqueID)
{
    SystemState::State &s = SystemState::state();
    QMutexLocker locker(&s.lock);
    return s.utcOffsets.value(nDevUniqueID, 0);
}

void QCommon::MultiCharToQString(const char *pszText, QString &strOut)
{
    strOut = pszText ? QString::fromLocal8Bit(pszText) : QString();
}
