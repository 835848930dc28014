#pragma once

#include <QEventLoop>
#include <QFutureWatcher>
#include <QMutex>
#include <functional>
#include <memory>

// Runs the outgoing call set-up on a worker of the global thread pool and
// waits for it on the GUI thread, in a nested event loop.
//
// The window that owns the waiter may be destroyed by a slot that runs inside
// that loop. The loop is therefore shared with the waiting caller, so that it
// outlives the waiter, and the waiter's destructor ends a wait still in
// progress instead of pulling the running loop from under its caller.
//
// The pool may be busy with the host's own work, so the set-up may still wait
// in its queue when its window no longer wants it. Once cancelled, a set-up
// that has not begun never does: not on a worker, and not on the GUI thread
// when a wait for the future takes the queued task over.
class TalkFutureWaiter
{
public:
    TalkFutureWaiter();
    ~TalkFutureWaiter();

    TalkFutureWaiter(const TalkFutureWaiter &) = delete;
    TalkFutureWaiter &operator=(const TalkFutureWaiter &) = delete;

    // Hands the set-up to the global thread pool and watches its future.
    // The set-up is given a test of whether its owner has given it up
    // (cancel() called), which it asks before and after it does what the
    // owner no longer wants. Nobody waits for a set-up that has begun: what
    // it uses of its owner's it holds a share of.
    using GivenUp = std::function<bool()>;
    QFuture<bool> start(std::function<bool(const GivenUp &bGivenUp)> setUp);

    // Runs the loop until the watcher announces that the future has finished,
    // until a cancel finds the set-up not yet begun, or until the waiter is
    // destroyed (which does not wait for the set-up).
    void exec();

    // The owner no longer wants the set-up. One that has not begun never
    // will, and a wait in progress ends at once; one already running is left
    // to end, and its result still comes (its owner ends a talk it made).
    void cancel();

private:
    struct Wait
    {
        QEventLoop loop;
    };
    // Shared with the task on the pool.
    struct SetUpState
    {
        QMutex mutex;
        bool bBegun = false;     // guarded by mutex
        bool bAbandoned = false; // guarded by mutex
    };

    QFutureWatcher<bool> m_watcher;
    std::shared_ptr<Wait> m_wait;
    std::shared_ptr<SetUpState> m_setUp;
};
