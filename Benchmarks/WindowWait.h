#pragma once
// The window's longest wait from an owner's action until it is done, for the benchmarks that time
// one click over a long history: the longest gap between turns of the event loop, the thread's own
// processor time within it, and the most own processor time in any one gap (StallProbe).

#include "StallProbe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace vt::bench {

struct Wait {
    double ms = 0;       // the longest gap
    double cpuMs = 0;    // own processor time within it
    double ownMs = 0;    // the most own processor time in any one gap: the window's own longest turn
    double doneMs = 0;   // from the action until `done` held
};

// Runs `start` on the window's thread and turns the event loop until `done` holds and `settleMs`
// more have passed (at most two minutes).
inline Wait longestWait(const std::function<void()> &start, const std::function<bool()> &done, int settleMs = 100)
{
    StallProbe probe(5);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    probe.start();
    QElapsedTimer total;
    total.start();
    QTimer::singleShot(0, start);
    double doneMs = -1;
    QElapsedTimer after;
    while (total.elapsed() < 120000) {
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (doneMs < 0 && total.elapsed() > 0 && done()) {
            doneMs = double(total.nsecsElapsed()) / 1e6;
            after.start();
        }
        if (doneMs >= 0 && after.elapsed() >= settleMs)
            break;
    }
    probe.stop();
    return {probe.longestMs(), probe.longestCpuMs(), probe.longestOwnMs(), doneMs};
}

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

inline QList<double> field(const QList<Wait> &waits, double Wait::*of)
{
    QList<double> out;
    for (const Wait &w : waits)
        out << w.*of;
    return out;
}

}   // namespace vt::bench
