// The end of a run (the history's thread finishing) while another program holds the history's
// write lock, beside the same end with the file free. The window made a few changes after the
// check of an earlier run's file: with the file free they are written and the end only copies the
// log back (its own writes); behind the lock they wait, and the end keeps them beside the history
// for the next start. Prints each end's median and the locked end's time past the free one's.
// Goal: at most 2 s past it.
//
//   lockedend_bench [rounds]
#include "LockingProgram.h"

#include "Store/HeldWrites.h"
#include "Store/HistoryHealth.h"
#include "Store/ScanStore.h"
#include "Store/StoreThread.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr double goalMs = 2000;
constexpr int changes = 20;

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// One run: an earlier run's file opened and checked, `changes` made by the window's store, then
// the end. Its time in ms, or a negative value when the run went wrong.
double endOfRun(bool locked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scans.sqlite"));
    {
        ScanStore earlier(path);
        if (!earlier.dismiss(QStringLiteral("youtube"), QStringLiteral("https://www.youtube.com/watch?v=earlier"),
                             QDateTime::currentDateTime()))
            return -1;
    }
    ScanStore window(path);
    auto thread = std::make_unique<StoreThread>(&window);
    // The check runs on the thread; the first change starts it.
    if (!window.dismiss(QStringLiteral("youtube"), QStringLiteral("https://www.youtube.com/watch?v=first"),
                        QDateTime::currentDateTime())
        || !QTest::qWaitFor([&] { return window.health()->sound() && thread->heldCount() == 0; }, 120000))
        return -2;
    std::unique_ptr<vt::test::LockingProgram> other;
    if (locked)
        other = std::make_unique<vt::test::LockingProgram>(path, vt::test::LockingProgram::Kind::writing);
    for (int i = 0; i < changes; ++i)
        window.dismiss(QStringLiteral("youtube"), QStringLiteral("https://www.youtube.com/watch?v=c%1").arg(i),
                       QDateTime::currentDateTime());
    if (locked && thread->heldCount() == 0)
        return -3;
    QElapsedTimer end;
    end.start();
    thread.reset();
    const double ms = double(end.nsecsElapsed()) / 1e6;
    if (locked && QDir(dir.path()).entryList({HeldWrites::runPattern(path)}, QDir::Files).isEmpty())
        return -4;
    return ms;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QList<double> free, held;
    for (int i = 0; i < rounds; ++i) {
        const double a = endOfRun(false);
        const double b = endOfRun(true);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "round %d went wrong (%.0f, %.0f)\n", i + 1, a, b);
            return 1;
        }
        free << a;
        held << b;
        std::printf("round %d: free %.0f ms, locked %.0f ms\n", i + 1, a, b);
    }
    const double f = median(free);
    const double l = median(held);
    std::printf("end of a run, median of %d: free file %.0f ms, another program's lock %.0f ms; %.0f ms past the "
                "free end (goal: at most %.0f), %.1f times it\n",
                rounds, f, l, l - f, goalMs, f > 0 ? l / f : 0.0);
    return l - f <= goalMs ? 0 : 2;
}
