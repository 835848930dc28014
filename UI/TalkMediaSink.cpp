#include "TalkMediaSink.h"

#include <QMutexLocker>
#include <utility>

TalkMediaSink::TalkMediaSink(Receiver receiver) : m_receiver(std::move(receiver)) {}

void TalkMediaSink::detach()
{
    Receiver gone;
    QMutexLocker locker(&m_mutex);
    gone.swap(m_receiver);
}

void TalkMediaSink::mediaDataCallback(void *pSdk, Corvex::MediaDataType emType, char *pData,
                                      int iDataLen, void *pUser)
{
    Q_UNUSED(pSdk);
    TalkMediaSink *const self = static_cast<TalkMediaSink *>(pUser);
    if (!self)
        return;
    QMutexLocker locker(&self->m_mutex);
    if (self->m_receiver)
        self->m_receiver(emType, pData, iDataLen);
}
