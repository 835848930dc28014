#pragma once

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <mutex>

// One store's run of refused database writes (a full disk, a read-only
// folder), from the first refusal to the next write the database takes. The
// print log gets one line when writes start failing and one when they
// recover, the operator one notice per run; the records the store had to
// drop meanwhile are counted and named in the recovery line. Safe from any
// thread; the notice is called on the thread that saw the first refusal,
// outside any lock of this class.
class WriteFailureEpisode
{
public:
    // pszWhat names what the store writes ("event rows", "call records").
    explicit WriteFailureEpisode(const char *pszWhat);

    void SetNotice(std::function<void()> notice);

    // A write was refused; nWaiting is what the store keeps for the retry.
    void Refused(size_t nWaiting);
    // A write was taken; ends a run of refusals.
    void Taken();
    // nDropped of the oldest were given up to stay within nBound.
    void Dropped(size_t nDropped, size_t nBound);

    bool IsFailing() const;

private:
    Q_DISABLE_COPY(WriteFailureEpisode)

    const char *m_pszWhat;
    mutable std::mutex m_mutex;
    std::function<void()> m_notice;
    bool m_bFailing = false;
    bool m_bDropLogged = false;
    size_t m_nDropped = 0; // in this run
};
