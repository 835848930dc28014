#include "WarningRecorder.h"

#include <QMutexLocker>

#include <atomic>

namespace {

std::atomic<WarningRecorder *> g_current{nullptr};

} // namespace

WarningRecorder::WarningRecorder()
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
    return m_warnings;
}

QStringList WarningRecorder::places() const
{
    QMutexLocker locker(&m_lock);
    return m_places;
}

QStringList WarningRecorder::categories() const
{
    QMutexLocker locker(&m_lock);
    return m_categories;
}

void WarningRecorder::clear()
{
    QMutexLocker locker(&m_lock);
    m_warnings.clear();
    m_places.clear();
    m_categories.clear();
}

void WarningRecorder::handle(QtMsgType type, const QMessageLogContext &context,
                             const QString &message)
{
    WarningRecorder *recorder = g_current;
    if (!recorder || type != QtWarningMsg)
        return;
    QMutexLocker locker(&recorder->m_lock);
    recorder->m_warnings.append(message);
    recorder->m_places.append(QString::fromLatin1(context.file ? context.file : "") +
                              QLatin1Char(':') +
                              QString::fromLatin1(context.function ? context.function : ""));
    recorder->m_categories.append(QString::fromLatin1(context.category ? context.category : ""));
}
