#include "trel/trel.h"

#include "PrintLogStore.h"
#include "system/HostPaths.h"

#include <QDateTime>
#include <QFile>
#include <QThread>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

namespace {

constexpr size_t kKeptLines = 10000;

struct LogState
{
    std::mutex lock;
    std::deque<KestravaControl::PrintLogLine> lines;
    QFile file;
};

LogState &logState()
{
    static LogState state;
    return state;
}

const char *levelName(int level)
{
    switch (level) {
    case trel::LOG_DEBUG:
        return "DEBUG";
    case trel::LOG_INFO:
        return "INFO";
    case trel::LOG_WARN:
        return "WARN";
    case trel::LOG_ERROR:
        return "ERROR";
    default:
        return nullptr;
    }
}

QString logFilePath()
{
    return HostPaths::logDir() + QStringLiteral("/host.log");
}

// The whole formatted text, however long.
QByteArray formatText(const char *format, va_list args)
{
    if (!format)
        return QByteArray();
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0)
        return QByteArrayLiteral("(bad log format) ") + format;
    std::vector<char> buffer(size_t(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return QByteArray(buffer.data(), length);
}

QString textOf(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Characters that reorder the text around them on screen: the embedding,
// override and isolate controls.
bool isBidiControl(ushort code)
{
    return (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

// A text as the log file takes it: control characters (line breaks among
// them), the line and paragraph separators and the bidirectional controls
// written as escapes, so that a text from outside (a device name) cannot end
// its line, forge another or reorder it on screen.
QByteArray escapedForFile(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (c.category() != QChar::Other_Control && code != 0x2028 && code != 0x2029 &&
            !isBidiControl(code)) {
            out += c;
            continue;
        }
        switch (code) {
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += code <= 0xff ? QStringLiteral("\\x%1").arg(code, 2, 16, QLatin1Char('0'))
                                : QStringLiteral("\\u%1").arg(code, 4, 16, QLatin1Char('0'));
        }
    }
    return out.toUtf8();
}

} // namespace

namespace PrintLogStore {

QList<KestravaControl::PrintLogLine> lines()
{
    LogState &state = logState();
    std::lock_guard<std::mutex> guard(state.lock);
    return QList<KestravaControl::PrintLogLine>(state.lines.begin(), state.lines.end());
}

QString filePath()
{
    return logFilePath();
}

void reset()
{
    LogState &state = logState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.lines.clear();
    state.file.close();
}

} // namespace PrintLogStore

namespace trel {

DPrintLog *DPrintLog::instance()
{
    static DPrintLog log;
    return &log;
}

void DPrintLog::Log(const char *pszSource, int nLine, const char *pszFunc, const char *pszTag,
                    int nLevel, const char *pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    const QByteArray text = formatText(pszFormat, args);
    va_end(args);

    KestravaControl::PrintLogLine line;
    line.level = nLevel;
    line.source = textOf(pszSource);
    line.line = nLine;
    line.function = textOf(pszFunc);
    line.tag = textOf(pszTag);
    line.text = QString::fromUtf8(text);

    const char *name = levelName(nLevel);
    QByteArray entry =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
    entry += " [" + (name ? QByteArray(name) : "L" + QByteArray::number(nLevel)) + "] ";
    entry += "[" + QByteArray::number(quintptr(QThread::currentThreadId()), 16) + "] ";
    entry += escapedForFile(line.source) + ':' + QByteArray::number(nLine) + ' ' +
             escapedForFile(line.function);
    if (!line.tag.isEmpty())
        entry += " <" + escapedForFile(line.tag) + '>';
    entry += ": " + escapedForFile(line.text) + '\n';

    LogState &state = logState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.lines.push_back(line);
    if (state.lines.size() > kKeptLines)
        state.lines.pop_front();
    if (!state.file.isOpen()) {
        state.file.setFileName(logFilePath());
        if (!state.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return; // the line stays in memory; a log must not stop its caller
    }
    state.file.write(entry);
    state.file.flush();
}

DMutex::DMutex(bool bRecursive) : m_bRecursive(bRecursive) {}

DMutex::~DMutex() = default;

void DMutex::Lock()
{
    if (m_bRecursive)
        m_recursive.lock();
    else
        m_plain.lock();
}

void DMutex::Unlock()
{
    if (m_bRecursive)
        m_recursive.unlock();
    else
        m_plain.unlock();
}

bool DMutex::TryLock()
{
    return m_bRecursive ? m_recursive.try_lock() : m_plain.try_lock();
}

int DStr::sprintf_x(char *buf, size_t size, const char *pszFormat, ...)
{
    if (!buf || size == 0)
        return -1;
    if (!pszFormat) {
        buf[0] = '\0';
        return -1;
    }
    va_list args;
    va_start(args, pszFormat);
    const int length = std::vsnprintf(buf, size, pszFormat, args);
    va_end(args);
    if (length < 0) {
        buf[0] = '\0';
        return -1;
    }
    return size_t(length) < size ? length : -1;
}

int DStr::strcpy_x(char *dst, size_t size, const char *src)
{
    if (!dst || size == 0)
        return -1;
    if (!src)
        src = "";
    const size_t length = std::strlen(src);
    const size_t copied = length < size ? length : size - 1;
    std::memcpy(dst, src, copied);
    dst[copied] = '\0';
    return copied == length ? int(copied) : -1;
}

} // namespace trel
