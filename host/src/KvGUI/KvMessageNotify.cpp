/*
 * Funnels four kinds of notification into one process-wide list and passes each new entry to a
 * single optional listener. The mutex guards both the list and the listener, and an entry is
 * stored before the listener hears of it.
 */
#include <KvGUI/KvMessageNotify.h>

#include "KvGUI/NotifyLog.h"

#include <QMutex>
#include <QMutexLocker>
#include <utility>

namespace KvGUI {

template <> KvMessageNotify *KvSingleton<KvMessageNotify>::Instance()
{
    // Created on the first call and owned here, so callers must not delete it.
    static KvMessageNotify notifier;
    return &notifier;
}

void KvMessageNotify::AddTextNotification(const QString &text)
{
    NotifyLog::add(NotifyLog::Kind::Text, QString(), text);
}

void KvMessageNotify::AddPictureNotification(const QString &title, const QString &text)
{
    NotifyLog::add(NotifyLog::Kind::Picture, title, text);
}

void KvMessageNotify::AddRecordNotification(const QString &title, const QString &text)
{
    NotifyLog::add(NotifyLog::Kind::Record, title, text);
}

void KvMessageNotify::AddFileNotification(const QString &title, const QString &text)
{
    NotifyLog::add(NotifyLog::Kind::File, title, text);
}

} // namespace KvGUI

namespace NotifyLog {

namespace {

QMutex g_lock;
QList<Entry> g_entries;
Listener g_listener;

} // namespace

void add(Kind kind, const QString &title, const QString &text)
{
    Entry entry{kind, title, text};
    Listener listener;
    {
        QMutexLocker locker(&g_lock);
        g_entries.append(entry);
        // Calling a copy keeps the function alive if setListener replaces it meanwhile; the old
        // listener may thus still get one call after being replaced.
        listener = g_listener;
    }
    // Outside the lock: the listener may read the log.
    if (listener)
        listener(entry);
}

QList<Entry> entries()
{
    QMutexLocker locker(&g_lock);
    return g_entries;
}

void clear()
{
    QMutexLocker locker(&g_lock);
    g_entries.clear();
}

void setListener(Listener listener)
{
    QMutexLocker locker(&g_lock);
    g_listener = std::move(listener);
}

} // namespace NotifyLog
