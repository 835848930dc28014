#include "TalkFutureWaiter.h"

TalkFutureWaiter::TalkFutureWaiter() : m_wait(std::make_shared<Wait>())
{
    QObject::connect(&m_watcher, &QFutureWatcher<bool>::finished, &m_wait->loop, &QEventLoop::quit);
}

TalkFutureWaiter::~TalkFutureWaiter()
{
    if (!m_watcher.isFinished()) {
        m_watcher.cancel();
        m_watcher.waitForFinished();
    }
    // The watcher goes with us and can no longer end the wait.
    m_wait->loop.quit();
}

void TalkFutureWaiter::setFuture(const QFuture<bool> &future)
{
    if (m_watcher.future() != future)
        m_watcher.setFuture(future);
}

void TalkFutureWaiter::exec()
{
    // Held here so that the loop outlives a waiter destroyed meanwhile.
    const std::shared_ptr<Wait> wait = m_wait;
    wait->bWaiting = true;
    wait->loop.exec(QEventLoop::AllEvents);
    wait->bWaiting = false;
}

bool TalkFutureWaiter::finishWaiting()
{
    if (!m_wait->bWaiting)
        return false;
    m_watcher.waitForFinished();
    const QFuture<bool> future = m_watcher.future();
    return future.resultCount() > 0 && future.result();
}
