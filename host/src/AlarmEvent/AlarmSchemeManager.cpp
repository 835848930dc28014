/*
 * Answers alarm-scheme queries and event checks from a script kept in one process-wide state, and
 * counts how often each is asked. Both manager calls bump their counter first and then read a copy
 * of the script, so the count includes the call being answered. The mutex is taken anew for each
 * of those two steps.
 */
#include "AlarmEventHub.h"

namespace {

class HostAlarmSchemeManager final : public AlarmSchemeManager
{
public:
    HostAlarmSchemeManager() = default;
};

} // namespace

SchemeState &SchemeState::instance()
{
    static SchemeState state;
    return state;
}

SchemeScript SchemeState::get() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_script;
}

void SchemeState::set(const SchemeScript &script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The counters belong to the running state, not to the incoming script: after 5 queries,
    // setting a script that says 0 still leaves 5. Only reset() clears them.
    const int queries = m_script.queries;
    const int checks = m_script.checks;
    m_script = script;
    m_script.queries = queries;
    m_script.checks = checks;
}

void SchemeState::countQuery()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_script.queries;
}

void SchemeState::countCheck()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_script.checks;
}

void SchemeState::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script = SchemeScript();
}

std::shared_ptr<AlarmSchemeManager> AlarmSchemeManager::Instance()
{
    static const std::shared_ptr<AlarmSchemeManager> manager =
        std::make_shared<HostAlarmSchemeManager>();
    return manager;
}

AlarmSchemeManager::~AlarmSchemeManager() = default;

int AlarmSchemeManager::QuerySchemes(const HostAlarmInfo &, AlarmSchemeQuery &query)
{
    SchemeState &state = SchemeState::instance();
    state.countQuery();
    const SchemeScript script = state.get();
    // On a result other than 0 the caller's query keeps the schemes it came with.
    if (script.queryResult == 0)
        query.mapSchemes = script.matches;
    return script.queryResult;
}

bool AlarmSchemeManager::CheckEvent(const HostAlarmInfo &)
{
    SchemeState &state = SchemeState::instance();
    state.countCheck();
    return state.get().checkAnswer;
}
