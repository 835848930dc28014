#pragma once

#include <QList>
#include <QString>
#include <functional>

// What the host notifier was given, in order, for the control API and the
// demo host's notification strip.
namespace NotifyLog {

enum class Kind { Text, Picture, Record, File };

struct Entry
{
    Kind kind;
    QString title;
    QString text;
};

using Listener = std::function<void(const Entry &)>;

void add(Kind kind, const QString &title, const QString &text);
QList<Entry> entries();
void clear();
// Called for every later notification, on the notifying thread.
void setListener(Listener listener);

} // namespace NotifyLog
