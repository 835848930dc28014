/*
 * Boils a store's reports of refused, taken and dropped writes down to one message per change of
 * state. Refused opens a run and clears its drop state, Dropped adds to the count, and Taken
 * closes the run and logs the total. One mutex guards the flags, the count and the notice, so
 * threads that report at once still produce one line each way.
 */
#include "WriteFailureEpisode.h"

#include "KestravaLog.h"

#include <utility>

WriteFailureEpisode::WriteFailureEpisode(const char *pszWhat) : m_pszWhat(pszWhat) {}

void WriteFailureEpisode::SetNotice(std::function<void()> notice)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notice = std::move(notice);
}

void WriteFailureEpisode::Refused(size_t nWaiting)
{
    std::function<void()> notice;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bFailing)
            return;
        m_bFailing = true;
        m_bDropLogged = false;
        m_nDropped = 0;
        // Copied under the lock and called after it is released: a notice that called back into
        // this object would otherwise lock the same non-recursive mutex twice.
        notice = m_notice;
        // The print log may sit on the same full disk: the warning log gets
        // the line too.
        KV_PRINT_LOG(trel::LOG_ERROR,
                     "the database refuses %s; %zu kept and tried again until it takes them",
                     m_pszWhat, nWaiting);
        qCWarning(lcKestrava,
                  "the database refuses %s; %zu kept and tried again until it takes them",
                  m_pszWhat, nWaiting);
    }
    if (notice)
        notice();
}

void WriteFailureEpisode::Taken()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bFailing)
        return;
    m_bFailing = false;
    KV_PRINT_LOG(trel::LOG_WARN, "the database takes %s again; %zu of the oldest were dropped",
                 m_pszWhat, m_nDropped);
    qCWarning(lcKestrava, "the database takes %s again; %zu of the oldest were dropped", m_pszWhat,
              m_nDropped);
    m_nDropped = 0;
}

void WriteFailureEpisode::Dropped(size_t nDropped, size_t nBound)
{
    // A zero count must not use up the one drop line of the run.
    if (nDropped == 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nDropped += nDropped;
    if (m_bDropLogged)
        return;
    // Later drops only add up: 3 and then 2 in one run log one line here, and Taken reports 5.
    m_bDropLogged = true;
    KV_PRINT_LOG(trel::LOG_ERROR, "more than %zu %s wait for the database: the oldest are dropped",
                 nBound, m_pszWhat);
    qCWarning(lcKestrava, "more than %zu %s wait for the database: the oldest are dropped", nBound,
              m_pszWhat);
}

bool WriteFailureEpisode::IsFailing() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bFailing;
}
