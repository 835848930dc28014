#pragma once

#include <Corvex/CorvexTypes.h>

#include <QMutex>
#include <functional>

// Where the SDK's media thread hands a call's received audio: the user
// pointer that goes with the talk window's media callback. The window owns
// one and lends shared copies to the call's set-up, so that a call the SDK
// still places after the window has gone finds a sink that drops its frames
// instead of a freed window, and the window's end never waits for the SDK.
class TalkMediaSink
{
public:
    // Called on the media thread, under the sink's lock.
    using Receiver = std::function<void(Corvex::MediaDataType emType, char *pData, int iDataLen)>;

    explicit TalkMediaSink(Receiver receiver);

    TalkMediaSink(const TalkMediaSink &) = delete;
    TalkMediaSink &operator=(const TalkMediaSink &) = delete;

    // Once this has returned no frame reaches the receiver; a frame being
    // handed over is waited for, nothing else.
    void detach();

    // The media thread's frame: to the receiver, unless detached.
    void deliver(Corvex::MediaDataType emType, char *pData, int iDataLen);

private:
    QMutex m_mutex;
    Receiver m_receiver; // empty once detached; guarded by m_mutex
};
