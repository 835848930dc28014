/*
 * One mutex covers both handing over a frame and detaching, so a frame never meets a receiver that
 * is being taken away.
 */
#include "TalkMediaSink.h"

#include <QMutexLocker>
#include <utility>

TalkMediaSink::TalkMediaSink(Receiver receiver) : m_receiver(std::move(receiver)) {}

void TalkMediaSink::detach()
{
    // Declared before the locker, so the receiver's captures are destroyed after the mutex is
    // released.
    Receiver gone;
    QMutexLocker locker(&m_mutex);
    gone.swap(m_receiver);
}

void TalkMediaSink::deliver(Corvex::MediaDataType emType, char *pData, int iDataLen)
{
    QMutexLocker locker(&m_mutex);
    if (m_receiver)
        m_receiver(emType, pData, iDataLen);
}
