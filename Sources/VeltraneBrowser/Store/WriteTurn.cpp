/*
 * Stamps asks and the stop against one monotonic clock started at construction, so quietMs() and
 * endWaitSpent() both count from it.
 */
#include "Store/WriteTurn.h"

WriteTurn::WriteTurn()
{
    m_clock.start();
}

void WriteTurn::ask()
{
    m_lastAsk.store(m_clock.elapsed());
    m_asks.fetch_add(1);
}

qint64 WriteTurn::quietMs() const
{
    return m_clock.elapsed() - m_lastAsk.load();
}

void WriteTurn::stop()
{
    // exchange lets only the first stop() set the time; later calls never push the end wait back.
    if (!m_stopped.exchange(true))
        m_stoppedAt.store(m_clock.elapsed());
}

bool WriteTurn::endWaitSpent() const
{
    return m_stopped.load() && m_clock.elapsed() - m_stoppedAt.load() >= endWaitMs;
}
