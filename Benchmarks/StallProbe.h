#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <ctime>

// The window's longest wait: a precise timer on the window's thread ticks every few
// milliseconds, and the longest gap between two ticks, less the interval, is the longest its
// event loop went without running. Beside it, the thread's own processor time within that gap:
// on a busy machine the rest of the gap is time the window's thread waited for a processor,
// which no code of ours can shorten.
class StallProbe
{
public:
    explicit StallProbe(int intervalMs = 5)
        : m_intervalMs(intervalMs)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        m_worst = 0;
        m_worstCpu = 0;
        m_clock.start();
        m_last = 0;
        m_lastCpu = threadCpuNs();
        m_timer.start();
    }

    void stop() { m_timer.stop(); }

    // Less the probe's own interval.
    double longestMs() const { return std::max(0.0, double(m_worst) / 1e6 - m_intervalMs); }

    // The thread's processor time within its longest gap, less the interval likewise, so that
    // the two compare: on an idle machine they are about equal.
    double longestCpuMs() const { return std::max(0.0, double(m_worstCpu) / 1e6 - m_intervalMs); }

private:
    static qint64 threadCpuNs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }

    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        if (now - m_last > m_worst) {
            m_worst = now - m_last;
            m_worstCpu = cpu - m_lastCpu;
        }
        m_last = now;
        m_lastCpu = cpu;
    }

    int m_intervalMs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    qint64 m_worst = 0;
    qint64 m_worstCpu = 0;
};
