#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

// Collects the Qt warnings written while it lives, from any thread, in
// order; one recorder at a time.
class WarningRecorder
{
public:
    WarningRecorder();
    ~WarningRecorder();
    WarningRecorder(const WarningRecorder &) = delete;
    WarningRecorder &operator=(const WarningRecorder &) = delete;

    QStringList warnings() const;
    // "file:function" of each warning, in order.
    QStringList places() const;
    // The logging category of each warning, in order ("default" for qWarning).
    QStringList categories() const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    mutable QMutex m_lock;
    QStringList m_warnings;
    QStringList m_places;
    QStringList m_categories;
    QtMessageHandler m_previous = nullptr;
};
