#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

// The window's longest wait: a precise timer on the window's thread ticks every few
// milliseconds, and the longest gap between two ticks, less the interval, is the longest its
// event loop went without running. Beside it, the thread's own processor time within that gap
// and the time it stood ready but waited for a processor (the kernel's scheduler statistics):
// on a busy machine that wait is the machine's share of the gap, which no code of ours shortens.
// The kernel counts both to its scheduler's tick, a few milliseconds.
class StallProbe {
public:
    explicit StallProbe(int intervalMs = 5)
        : m_intervalMs(intervalMs)
    {
        m_sched = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    ~StallProbe()
    {
        if (m_sched >= 0)
            ::close(m_sched);
    }

    StallProbe(const StallProbe &) = delete;
    StallProbe &operator=(const StallProbe &) = delete;

    void start()
    {
        m_worst = 0;
        m_worstCpu = 0;
        m_worstReady = -1;
        m_worstOwn = 0;
        m_worstOwnFrom = m_worstOwnTo = 0;
        m_clock.start();
        m_last = 0;
        m_lastMono = monotonic();
        m_lastTimes = times();
        m_timer.start();
    }

    void stop() { m_timer.stop(); }

    // Less the probe's own interval.
    double longestMs() const { return std::max(0.0, double(m_worst) / 1e6 - m_intervalMs); }

    // The thread's processor time within its longest gap, less the interval likewise, so that
    // the two compare: on an idle machine they are about equal.
    double longestCpuMs() const { return std::max(0.0, double(m_worstCpu) / 1e6 - m_intervalMs); }

    // The most processor time the thread spent within any one gap, less the interval: its own
    // longest turn, which a busy machine's waits for a processor do not hide behind a longer gap.
    double longestOwnMs() const { return std::max(0.0, double(m_worstOwn) / 1e6 - m_intervalMs); }

    // Where the gap with the most own processor time lay, in seconds of CLOCK_MONOTONIC (the
    // clock `perf record -k CLOCK_MONOTONIC` stamps its samples with), to look at its samples.
    double longestOwnFrom() const { return double(m_worstOwnFrom) / 1e9; }
    double longestOwnTo() const { return double(m_worstOwnTo) / 1e9; }

    // How long within its longest gap the thread was ready to run but waited for a processor;
    // negative where the kernel keeps no such statistics.
    double longestReadyMs() const { return m_worstReady < 0 ? -1.0 : double(m_worstReady) / 1e6; }

private:
    struct Times {
        qint64 cpu = 0;
        qint64 ready = -1;
    };

    Times times() const
    {
        Times t;
        char buffer[96];
        unsigned long long run = 0;
        unsigned long long wait = 0;
        const ssize_t n = m_sched >= 0 ? ::pread(m_sched, buffer, sizeof buffer - 1, 0) : -1;
        if (n > 0) {
            buffer[n] = 0;
            if (std::sscanf(buffer, "%llu %llu", &run, &wait) == 2)
                return {qint64(run), qint64(wait)};
        }
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        t.cpu = qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
        return t;
    }

    static qint64 monotonic()
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }

    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 mono = monotonic();
        const Times t = times();
        if (t.cpu - m_lastTimes.cpu > m_worstOwn) {
            m_worstOwn = t.cpu - m_lastTimes.cpu;
            m_worstOwnFrom = m_lastMono;
            m_worstOwnTo = mono;
        }
        m_lastMono = mono;
        if (now - m_last > m_worst) {
            m_worst = now - m_last;
            m_worstCpu = t.cpu - m_lastTimes.cpu;
            m_worstReady = t.ready < 0 || m_lastTimes.ready < 0 ? -1 : t.ready - m_lastTimes.ready;
        }
        m_last = now;
        m_lastTimes = t;
    }

    int m_intervalMs;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_sched = -1;
    qint64 m_last = 0;
    Times m_lastTimes;
    qint64 m_worst = 0;
    qint64 m_worstCpu = 0;
    qint64 m_worstReady = -1;
    qint64 m_worstOwn = 0;
    qint64 m_lastMono = 0;
    qint64 m_worstOwnFrom = 0;
    qint64 m_worstOwnTo = 0;
};
