#include "TalkFutureWaiter.h"

#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

TalkFutureWaiter::TalkFutureWaiter() : m_wait(std::make_shared<Wait>())
{
    QObject::connect(&m_watcher, &QFutureWatcher<bool>::finished, &m_wait->loop, &QEventLoop::quit);
}

TalkFutureWaiter::~TalkFutureWaiter()
{
    // A set-up that has begun goes on without us and sees the cancel.
    if (!m_watcher.isFinished())
        cancel();
    // The watcher goes with us and can no longer end the wait.
    m_wait->loop.quit();
}

QFuture<bool> TalkFutureWaiter::start(std::function<bool(const GivenUp &bGivenUp)> setUp)
{
    const std::shared_ptr<SetUpState> state = std::make_shared<SetUpState>();
    m_setUp = state;
    const QFuture<bool> future =
        QtConcurrent::run(QThreadPool::globalInstance(), [state, setUp]() -> bool {
            {
                QMutexLocker locker(&state->mutex);
                if (state->bAbandoned)
                    return false;
                state->bBegun = true;
            }
            return setUp([state] {
                QMutexLocker locker(&state->mutex);
                return state->bAbandoned;
            });
        });
    m_watcher.setFuture(future);
    return future;
}

void TalkFutureWaiter::exec()
{
    // Held here so that the loop outlives a waiter destroyed meanwhile.
    const std::shared_ptr<Wait> wait = m_wait;
    wait->loop.exec(QEventLoop::AllEvents);
}

void TalkFutureWaiter::cancel()
{
    if (!m_setUp)
        return;
    bool bBegun = false;
    {
        QMutexLocker locker(&m_setUp->mutex);
        m_setUp->bAbandoned = true;
        bBegun = m_setUp->bBegun;
    }
    if (bBegun)
        return; // its result still counts: a talk it made must be ended
    // Still queued: a wait that takes it over finishes it without running
    // it, and nothing is left to wait for.
    m_watcher.cancel();
    m_wait->loop.quit();
}
