#pragma once

#include <QEventLoop>
#include <QFutureWatcher>
#include <memory>

// Waits on the GUI thread, in a nested event loop, for the outgoing call
// set-up that runs on a thread-pool worker.
//
// The window that owns the waiter may be destroyed by a slot that runs inside
// that loop. The loop is therefore shared with the waiting caller, so that it
// outlives the waiter, and the waiter's destructor ends a wait still in
// progress instead of pulling the running loop from under its caller.
class TalkFutureWaiter
{
public:
    TalkFutureWaiter();
    ~TalkFutureWaiter();

    TalkFutureWaiter(const TalkFutureWaiter &) = delete;
    TalkFutureWaiter &operator=(const TalkFutureWaiter &) = delete;

    // Watches the future unless it already watches that one.
    void setFuture(const QFuture<bool> &future);

    // Runs the loop until the watcher announces that the future has finished,
    // or until the waiter is destroyed.
    void exec();

    // For a wait still in progress (a caller is inside exec()): waits for the
    // future and returns its result. False when nobody waits.
    bool finishWaiting();

private:
    struct Wait
    {
        QEventLoop loop;
        bool bWaiting = false;
    };

    QFutureWatcher<bool> m_watcher;
    std::shared_ptr<Wait> m_wait;
};
