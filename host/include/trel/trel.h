#pragma once

#include <cstddef>
#include <mutex>

// The host's utility library: print log, mutex and bounded string helpers.
namespace trel {

// Levels of the print log.
enum LogLevel {
    LOG_DEBUG = 2,
    LOG_INFO = 4,
    LOG_WARN = 5,
    LOG_ERROR = 6,
};

// The host print log: one line per call, appended to the host's log file.
// Safe from any thread.
class DPrintLog
{
public:
    static DPrintLog *instance();

    // pszSource names the source (a file or component name), pszFunc the
    // function; pszTag may be empty. The message is formatted like printf.
    void Log(const char *pszSource, int nLine, const char *pszFunc, const char *pszTag, int nLevel,
             const char *pszFormat, ...) __attribute__((format(printf, 7, 8)));

    DPrintLog(const DPrintLog &) = delete;
    DPrintLog &operator=(const DPrintLog &) = delete;

private:
    DPrintLog() = default;
};

// A mutex; the recursive form may be locked again by the thread holding it.
class DMutex
{
public:
    explicit DMutex(bool bRecursive = false);
    ~DMutex();

    void Lock();
    void Unlock();
    bool TryLock();
    bool IsRecursive() const { return m_bRecursive; }

    DMutex(const DMutex &) = delete;
    DMutex &operator=(const DMutex &) = delete;

private:
    bool m_bRecursive;
    std::mutex m_plain;
    std::recursive_mutex m_recursive;
};

// Holds a DMutex for the life of the scope.
class DMutexLocker
{
public:
    explicit DMutexLocker(DMutex &mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~DMutexLocker() { m_mutex.Unlock(); }

    DMutexLocker(const DMutexLocker &) = delete;
    DMutexLocker &operator=(const DMutexLocker &) = delete;

private:
    DMutex &m_mutex;
};

class DStr
{
public:
    // printf into buf, never writing more than size bytes and always ending
    // the text with a zero byte. Returns the length written; -1 when the text
    // was cut to fit (buf then holds the cut text), when buf is null or size
    // is 0, or on a format error.
    static int sprintf_x(char *buf, size_t size, const char *pszFormat, ...)
        __attribute__((format(printf, 3, 4)));

    // Copies src into dst, at most size - 1 bytes, always zero-terminated.
    // Returns the length copied; -1 when src was cut (or dst null, size 0).
    // A null src copies the empty text.
    static int strcpy_x(char *dst, size_t size, const char *src);
};

} // namespace trel
