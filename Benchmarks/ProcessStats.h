#pragma once
// What the start-up benchmarks read of the programs they start: the median of their rounds, the
// resident memory of a program with every process it started (the web engine's helpers), and the
// time until the program's first page tells the fixture site it is shown.

#include "FixtureSite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QFile>
#include <QHash>
#include <QList>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>

#include <unistd.h>

namespace bench {

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// The sum of a value over the descendants of `root`, and over `root` itself when `withRoot`:
// `read` gives a process's parent and value from /proc, or false to leave the process out.
template <typename Value>
Value overTree(qint64 root, bool withRoot, const std::function<bool(qint64 pid, qint64 &parent, Value &value)> &read)
{
    QHash<qint64, qint64> parent;
    QHash<qint64, Value> values;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        qint64 up = 0;
        Value value{};
        if (ok && read(pid, up, value)) {
            parent[pid] = up;
            values[pid] = value;
        }
    }
    Value total{};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        qint64 p = withRoot ? it.key() : parent.value(it.key(), 0);
        for (int depth = 0; depth < 16 && p > 1; ++depth) {
            if (p == root) {
                total += it.value();
                break;
            }
            p = parent.value(p, 0);
        }
    }
    return total;
}

// Resident memory in KiB of a process and all its descendants.
inline qint64 treeRss(qint64 root)
{
    return overTree<qint64>(root, true, [](qint64 pid, qint64 &parent, qint64 &rss) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:"))
                parent = line.mid(5).trimmed().toLongLong();
            else if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
        return true;
    });
}

// CPU time in ms that the descendants of a process (not the process itself) have spent, those
// that ended included as far as their parents waited for them.
inline double childrenCpuMs(qint64 root)
{
    const double ticks = overTree<double>(root, false, [](qint64 pid, qint64 &parent, double &ticks) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        // The fields after the command's closing parenthesis: state, ppid, ... utime (14), stime (15),
        // cutime (16), cstime (17), counted from the pid as 1.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (f.size() < 15)
            return false;
        parent = f.at(1).toLongLong();
        ticks = f.at(11).toDouble() + f.at(12).toDouble() + f.at(13).toDouble() + f.at(14).toDouble();
        return true;
    });
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct Sample {
    double ms = 0;
    double rssMiB = 0;
};

// Waits for the started `child` to report its first shown page (the fixture's "/bench-shown" with
// `marker`), reads its memory once the helpers settle, and ends it.
inline std::optional<Sample> sampleShown(QProcess &child, const QElapsedTimer &clock, const QString &marker,
                                         int timeoutMs)
{
    auto shown = [&] {
        for (const vt::test::HttpRequest &r : vt::test::FixtureSite::shared()->requests("www.youtube.com"))
            if (r.path == "/bench-shown" && r.query.queryItemValue("run") == marker)
                return true;
        return false;
    };
    const bool ok = QTest::qWaitFor(shown, timeoutMs);
    Sample s;
    s.ms = clock.nsecsElapsed() / 1e6;
    QTest::qWait(1000);   // the engine's helpers settle after the first frame
    s.rssMiB = treeRss(child.processId()) / 1024.0;
    ::kill(child.processId(), SIGTERM);
    if (!QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 30000)) {
        child.kill();
        child.waitForFinished();
    }
    return ok ? std::optional<Sample>(s) : std::nullopt;
}

}   // namespace bench
