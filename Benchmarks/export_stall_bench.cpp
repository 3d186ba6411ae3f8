// The window beside an export: a history of one post with 1,000,000 comments, the window's own
// connection marking a comment deleted every 20 ms, once while the CSV export runs on its thread,
// once while the history's thread also records scans of 2,000 comments one after the other (a
// queue of scans, holding the file's write lock for each), and once the same writes alone (the
// baseline), in turn in the same run. Printed: the longest write (the window's stall), the longest
// gap between the window's turns, the writes refused, each case against the baseline, and
// whether every write reached the file in the end.
// Goal: the window never waits for the history's lock: no stall over 50 ms, none refused.
//
//   export_stall_bench [rounds, default 3] [comments, default 1000000]

#include "Await.h"
#include "BigHistory.h"
#include "StoreTestData.h"
#include "TestMain.h"

#include "Store/ExportJob.h"
#include "Store/ScanStore.h"
#include "Store/StoreThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Stalls {
    double longestWriteMs = 0;
    double longestGapMs = 0;
    int writes = 0;
    int refused = 0;
    QString firstRefusal;
    double seconds = 0;
};

// Marks comments of the post deleted one at a time every 20 ms until `done` says stop (or, with
// a count, after that many writes), timing each write and each gap between the loop's turns.
Stalls writeBeside(ScanStore &store, const ScanStore::PostKey &post, int &next, const std::function<bool()> &done,
                   int count = -1)
{
    Stalls s;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(20);
    QElapsedTimer clock;
    clock.start();
    qint64 lastTurn = clock.nsecsElapsed();
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 start = clock.nsecsElapsed();
        s.longestGapMs = std::max(s.longestGapMs, double(start - lastTurn) / 1e6 - 20.0);
        if ((count >= 0 && s.writes >= count) || (count < 0 && done())) {
            loop.quit();
            return;
        }
        const QString id = QStringLiteral("big0-%1").arg(next++);
        const bool ok = store.markDeleted(post, {id}, QDateTime::currentDateTime());
        const qint64 end = clock.nsecsElapsed();
        s.longestWriteMs = std::max(s.longestWriteMs, double(end - start) / 1e6);
        ++s.writes;
        if (!ok) {
            ++s.refused;
            if (s.firstRefusal.isEmpty())
                s.firstRefusal = store.lastError();
        }
        lastTurn = end;
    });
    tick.start();
    loop.exec();
    s.seconds = double(clock.elapsed()) / 1000.0;
    return s;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

}   // namespace

int main(int argc, char *argv[])
{
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int rounds = std::max(1, args.value(0).toInt() > 0 ? args.value(0).toInt() : 3);
    const int size = args.value(1).toInt() > 0 ? args.value(1).toInt() : 1000000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scans.sqlite"));
    vt::test::BigHistory history;
    history.comments = size;
    history.perPost = size;   // one post holds them all
    history.days = 10;
    QElapsedTimer built;
    built.start();
    if (!history.write(path, QDateTime::currentDateTime())) {
        std::fprintf(stderr, "export_stall_bench: could not build the history\n");
        return 1;
    }
    std::printf("history of one post with %d comments built in %.1f s\n", size, built.elapsed() / 1000.0);
    std::fflush(stdout);

    ScanStore store(path);
    // As in the application: the history's own thread copies the log back, not the window.
    StoreThread beside(&store);
    if (!store.isOpen() || !beside.separate()) {
        std::fprintf(stderr, "export_stall_bench: %s\n", qPrintable(store.openError()));
        return 1;
    }
    const ScanStore::PostKey post{history.site, history.postUrl(0)};
    const int deletedBefore = store.post(post.url) ? store.post(post.url)->deleted : 0;
    int next = 0;
    QList<double> with, scanning, without, gapsWith, gapsScanning, gapsWithout;
    int refusedWith = 0, refusedScanning = 0, refusedWithout = 0;
    QString refusal;
    const auto exporting = [&](bool scans, qint64 *rows, double *seconds) {
        bool finished = false;
        ExportJob job(&store, dir.filePath(QStringLiteral("export.csv")));
        QObject::connect(&job, &ExportJob::finished, [&](const ScanExport::Result &r) {
            finished = true;
            *rows = r.rows;
        });
        job.start();
        // A queue of scans beside: the history's thread records one after the other while the
        // export runs, each in one transaction that holds the file's write lock.
        int recorded = 0;
        std::function<void()> recordNext = [&] {
            if (finished)
                return;
            ScanStore::ScanRecord scan;
            scan.comments = vt::test::makePage(QStringLiteral("queue%1-").arg(recorded), 2000);
            scan.post = {history.site,
                         QStringLiteral("https://www.youtube.com/watch?v=queue%1").arg(recorded % 50),
                         QStringLiteral("Queued"),
                         QDateTime::currentDateTime(),
                         2000,
                         200};
            ++recorded;
            QFuture<bool> done = beside.run<bool>([scan](ScanStore &side) { return side.recordScan(scan).stored; });
            done.then(&job, [&](bool) { recordNext(); });
        };
        if (scans)
            recordNext();
        const Stalls s = writeBeside(store, post, next, [&] { return finished; });
        // The export ends before the stalls are told; the last record with it.
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        vt::test::settle(beside.run<bool>([](ScanStore &) { return true; }));
        *seconds = s.seconds;
        return s;
    };
    for (int round = 0; round < rounds; ++round) {
        qint64 rows = 0, rowsScanning = 0;
        double exportSeconds = 0, scanningSeconds = 0;
        const Stalls during = exporting(false, &rows, &exportSeconds);
        const Stalls queued = exporting(true, &rowsScanning, &scanningSeconds);
        const Stalls alone = writeBeside(store, post, next, {}, during.writes);
        with << during.longestWriteMs;
        scanning << queued.longestWriteMs;
        without << alone.longestWriteMs;
        gapsWith << during.longestGapMs;
        gapsScanning << queued.longestGapMs;
        gapsWithout << alone.longestGapMs;
        refusedWith += during.refused;
        refusedScanning += queued.refused;
        refusedWithout += alone.refused;
        for (const QString &first : {during.firstRefusal, queued.firstRefusal})
            if (refusal.isEmpty())
                refusal = first;
        std::printf(
            "round %d: export of %lld rows in %.1f s; %d writes beside it: longest %.1f ms, longest gap %.1f ms, "
            "%d refused; with the history's thread recording scans too: %d writes, longest %.1f ms, longest gap "
            "%.1f ms, %d refused; the same writes alone: longest %.1f ms, longest gap %.1f ms, %d refused\n",
            round + 1, rows, during.seconds, during.writes, during.longestWriteMs, during.longestGapMs, during.refused,
            queued.writes, queued.longestWriteMs, queued.longestGapMs, queued.refused, alone.longestWriteMs,
            alone.longestGapMs, alone.refused);
        std::fflush(stdout);
    }
    // Every write the window was told was made is in the file once the history's thread is idle.
    vt::test::settle(beside.run<bool>([](ScanStore &) { return true; }));
    QElapsedTimer settled;
    settled.start();
    const int told = next - refusedWith - refusedScanning - refusedWithout;
    qint64 marked = 0;
    while (settled.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        vt::test::settle(beside.run<bool>([](ScanStore &) { return true; }));
        marked = qint64(store.post(post.url)->deleted) - deletedBefore;
        if (marked >= told)
            break;
    }
    const double w = median(with), q = median(scanning), a = median(without);
    std::printf(
        "longest window stall during the export %.1f ms (longest gap between turns %.1f ms), with scans recorded "
        "beside it %.1f ms (%.1f ms), without either %.1f ms (%.1f ms): %.2fx and %.2fx; writes refused %d beside "
        "the export, %d with the scans, %d without; %lld of the %d writes made in the file (goal: under 50 ms, none "
        "refused, all in the file)\n",
        w, median(gapsWith), q, median(gapsScanning), a, median(gapsWithout), a > 0 ? w / a : 0.0, a > 0 ? q / a : 0.0,
        refusedWith, refusedScanning, refusedWithout, marked, told);
    if (!refusal.isEmpty())
        std::printf("first refusal: %s\n", qPrintable(refusal));
    return 0;
}
