#include "WarningRecorder.h"

#include <QMutexLocker>

#include <atomic>

namespace {

std::atomic<WarningRecorder *> g_current{nullptr};

} // namespace

WarningRecorder::WarningRecorder(Kinds kinds) : m_kinds(kinds)
{
    g_current = this;
    m_previous = qInstallMessageHandler(&WarningRecorder::handle);
}

WarningRecorder::~WarningRecorder()
{
    qInstallMessageHandler(m_previous);
    g_current = nullptr;
}

QStringList WarningRecorder::warnings() const
{
    QMutexLocker locker(&m_lock);
    QStringList messages;
    for (const Warning &warning : m_records)
        messages.append(warning.message);
    return messages;
}

QList<WarningRecorder::Warning> WarningRecorder::records() const
{
    QMutexLocker locker(&m_lock);
    return m_records;
}

QStringList WarningRecorder::categories() const
{
    QMutexLocker locker(&m_lock);
    QStringList categories;
    for (const Warning &warning : m_records)
        categories.append(warning.category);
    return categories;
}

void WarningRecorder::clear()
{
    QMutexLocker locker(&m_lock);
    m_records.clear();
}

void WarningRecorder::handle(QtMsgType type, const QMessageLogContext &context,
                             const QString &message)
{
    WarningRecorder *recorder = g_current;
    if (!recorder || (recorder->m_kinds == Kinds::Warnings && type != QtWarningMsg))
        return;
    QMutexLocker locker(&recorder->m_lock);
    recorder->m_records.append({message,
                                QString::fromLatin1(context.category ? context.category : ""),
                                QString::fromLatin1(context.file ? context.file : ""), context.line,
                                QString::fromLatin1(context.function ? context.function : "")});
}
