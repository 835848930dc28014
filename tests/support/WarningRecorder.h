#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

// Collects the Qt warnings written while it lives, from any thread, in
// order; one recorder at a time. Kinds::Every takes the messages of every
// type (a check that no message at all carries a secret).
class WarningRecorder
{
public:
    enum class Kinds { Warnings, Every };
    explicit WarningRecorder(Kinds kinds = Kinds::Warnings);
    ~WarningRecorder();
    WarningRecorder(const WarningRecorder &) = delete;
    WarningRecorder &operator=(const WarningRecorder &) = delete;

    // A warning with the place it was written at, as its message context
    // carries it.
    struct Warning
    {
        QString message;
        QString category;
        QString file;
        int line = 0;
        QString function;
    };

    QStringList warnings() const;
    // Each warning with its place, in order.
    QList<Warning> records() const;
    // The logging category of each warning, in order ("default" for qWarning).
    QStringList categories() const;
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    const Kinds m_kinds;
    mutable QMutex m_lock;
    QList<Warning> m_records;
    QtMessageHandler m_previous = nullptr;
};
