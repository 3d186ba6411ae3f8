// The window's waits over a year of history: switching the review panel's tabs and opening the
// statistics sheet with 1,000,000 stored comments, on the uniform big history and on a realistic
// one (two sites, posts of 10 to 20,000 comments, rescans and deletions over months, Korean and
// English texts). For each, the longest the window's event loop went without running from the
// owner's click until everything is shown (goal: under 50 ms), next to the same work done all on
// the window's thread as before (the panel reading every post at once, the sheet's queries one
// after another) and the idle loop's longest gap, in the same run. The panel's tabs are switched
// to and the Flagged view shown is read again (as after a deletion); each prints its median and
// its worst round against the goal, with the window's own processor time within its longest wait
// (on a busy machine the rest is the wait for a processor). Then the CSV export of the whole
// history on its worker: its time against a plain read and write of the same rows, and the
// window's longest wait meanwhile.
//
// The Flagged tab's whole fill is timed too: from the click until every row is listed, and until
// its first rows show, against the worker's own read of the same posts and their count on a
// connection of its own in the same run (goal: within 1.5x).
//
//   history_bench [comments, default 1000000] [rounds, default 3] [uniform|realistic, default both]
//                 [parts, default all: fill,tabs,flagged,statistics,export, separated by commas]
//                 [folder to keep the built histories in between runs]
#include "BigHistory.h"
#include "ModelHarness.h"
#include "RealisticHistory.h"
#include "StallProbe.h"
#include "TestMain.h"

#include "Base/HeapTrim.h"
#include "Base/LocalZone.h"

#include "Dashboard/DashboardModel.h"
#include "Dashboard/StatisticsSheet.h"
#include "Panel/CommentListModel.h"
#include "Panel/CommentListView.h"
#include "Panel/PanelActions.h"
#include "Panel/PanelRecords.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Posts/PostDesk.h"
#include "Shell/PostDock.h"
#include "Shell/PostTile.h"
#include "Store/ExportJob.h"
#include "Shell/ViewParts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>

#include <sqlite3.h>

namespace {

constexpr double kGoalMs = 50.0;
constexpr int kProbeMs = 5;

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// The window's longest wait and its own processor time within it.
struct Wait {
    double ms = 0;
    double cpuMs = 0;
    double readyMs = 0;   // waiting for a processor, or negative where unknown
    double ownMs = 0;     // the most own processor time in any one gap
};

// The longest gap between turns of the event loop (less the probe's own interval) from `start`
// until `done` holds and a short settling time has passed.
Wait longestWait(const std::function<void()> &start, const std::function<bool()> &done, int settleMs = 150)
{
    StallProbe probe(kProbeMs);
    // Settle what is pending before the click.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    probe.start();
    QTimer::singleShot(0, start);
    QElapsedTimer total;
    total.start();
    bool ended = false;
    QElapsedTimer after;
    while (total.elapsed() < 120000) {
        // Waits for the next event (the probe ticks every few milliseconds): with a time limit
        // processEvents() does not wait, and a loop polling the whole time took a processor from
        // the workers it measures.
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!ended && total.elapsed() > 1 && done()) {
            ended = true;
            after.start();
        }
        if (ended && after.elapsed() >= settleMs)
            break;
    }
    probe.stop();
    return {probe.longestMs(), probe.longestCpuMs(), probe.longestReadyMs(), probe.longestOwnMs()};
}

double idleGap()
{
    bool go = false;
    QTimer::singleShot(1000, [&] { go = true; });
    return longestWait([] {}, [&] { return go; }).ms;
}

QList<double> msOf(const QList<Wait> &waits, double Wait::*field = &Wait::ms)
{
    QList<double> v;
    for (const Wait &w : waits)
        v << w.*field;
    return v;
}

double worstOf(const QList<double> &v)
{
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

// On a busy machine the longest wait grows by the time the window's thread waits for a
// processor; its own time within that gap is what the code costs.
void report(const char *what, const QList<Wait> &now, const QList<Wait> &before)
{
    const QList<double> ms = msOf(now);
    const QList<double> cpu = msOf(now, &Wait::cpuMs);
    const QList<double> ready = msOf(now, &Wait::readyMs);
    const QList<double> own = msOf(now, &Wait::ownMs);
    QStringList runs;
    for (double v : ms)
        runs << QString::number(v, 'f', 1);
    const double worst = worstOf(ms);
    const double base = median(msOf(before));
    std::printf("  %-34s longest wait %7.1f ms (runs %s), %.2fx the goal of %.0f ms, worst round %.1f ms (%.2fx); "
                "the window's own time in it %.1f ms, worst round %.1f ms (%.2fx), waiting for a processor %.1f ms; "
                "its own longest turn %.1f ms, worst round %.1f ms (%.2fx); "
                "all on the window's thread %7.1f ms (ratio %.2f)\n",
                what, median(ms), qPrintable(runs.join(u' ')), median(ms) / kGoalMs, kGoalMs, worst, worst / kGoalMs,
                median(cpu), worstOf(cpu), worstOf(cpu) / kGoalMs, median(ready), median(own), worstOf(own),
                worstOf(own) / kGoalMs, base, base > 0 ? median(ms) / base : 0.0);
    std::fflush(stdout);
}

// The same rows as the export in its order, each value written as text, on this thread.
double plainExportMs(const QString &path, const QString &target)
{
    QElapsedTimer clock;
    clock.start();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QFile file(target);
    file.open(QIODevice::WriteOnly);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT site, id, post, author, text, published_at, like_count, state, kind, reason, ai_prob, "
        "first_seen_at, seen_at, deleted_at, avatar FROM comments ORDER BY site, post, seen_at DESC, rowid",
        -1, &st, nullptr);
    QByteArray buffer;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (c)
                buffer += ',';
            buffer += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                        sqlite3_column_bytes(st, c))
                          .toUtf8();
        }
        buffer += "\r\n";
        if (buffer.size() >= (1 << 20)) {
            file.write(buffer);
            buffer.clear();
        }
    }
    file.write(buffer);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return double(clock.nsecsElapsed()) / 1e6;
}

// The window's first fill from the history once its first page is shown, as at a start: the post
// list's tiles and the panel's first read, each round over a fresh copy of the history.
QList<Wait> firstFill(const QString &pristine, int rounds)
{
    QList<Wait> waits;
    for (int r = 0; r < rounds; ++r) {
        ModelHarness h;
        if (!QFile::copy(pristine, QDir(h.folder()).filePath(QStringLiteral("scans.sqlite"))))
            return waits;
        h.settings().setValue(QStringLiteral("vt.keepDays"), 365);
        h.store().setKeepDays(365);
        h.store().isOpen();
        h.model().holdUpkeep();
        PostDesk desk(ViewParts::desk(h.model()));
        PostDock dock(ViewParts::dock(h.model()), nullptr, &desk, nullptr);
        dock.resize(900, 300);
        dock.show();
        PanelActions actions(&desk);
        SpamPanel panel(ViewParts::panel(h.model()), &actions);
        panel.resize(420, 900);
        panel.show();
        SpamPanelModel *vm = panel.viewModel();
        const int version = vm->dataVersion();
        waits << longestWait(
            [&] {
            dock.appear();
            h.model().startUpkeep();
            },
            [&] {
            return desk.filled() && !dock.tiles().isEmpty() && vm->dataVersion() > version && vm->shownCurrent()
                && !vm->reading() && !vm->counting() && h.model().history().stats().comments > 0;
        },
            300);
    }
    return waits;
}

// The statistics' authors read by a store of their own, as the sheet's worker reads them, against
// the same query read straight from the covering index of deleted comments by author and avatar
// on a connection of its own; neither has read anything before.
void topAuthorsAgainstIndex(const QString &path, int rounds)
{
    const auto direct = [](sqlite3 *db) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT site, author, COUNT(*), MAX(avatar) FROM comments INDEXED BY "
            "comments_picked_author_avatar WHERE deleted_at IS NOT NULL AND gone IS NULL AND author IS NOT NULL AND "
            "author != '' GROUP BY site, author ORDER BY COUNT(*) DESC, author LIMIT 5",
            -1, &st, nullptr);
        QList<QVariantList> rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            rows.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                         QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))),
                         sqlite3_column_int64(st, 2),
                         QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)))});
        }
        sqlite3_finalize(st);
        return rows.size();
    };
    QList<double> storeMs;
    QList<double> indexMs;
    qsizetype authors = 0;
    for (int r = 0; r < std::max(3, rounds); ++r) {
        ScanStore store(path, ScanStore::Access::readOnly);
        store.isOpen();
        QElapsedTimer clock;
        clock.start();
        authors = store.topAuthors(5).size();
        storeMs << double(clock.nsecsElapsed()) / 1e6;
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);   // the schema read
        clock.restart();
        direct(db);
        indexMs << double(clock.nsecsElapsed()) / 1e6;
        sqlite3_close(db);
    }
    std::printf("  %-34s %7.1f ms for %lld authors, the covering index read directly %7.1f ms, ratio %.2f "
                "(goal under 2)\n",
                "topAuthors(5)", median(storeMs), qlonglong(authors), median(indexMs),
                median(storeMs) / std::max(0.001, median(indexMs)));
    std::fflush(stdout);
}

// The worker's own read of the Flagged tab's posts on a connection of its own, as it reads them for
// the list (the rows and their heights at the list's width) with the count over every post.
double workerReadMs(const QString &path, const QList<ChannelPost> &posts, const CommentListModel::Terms &terms,
                    const QString &site, int width)
{
    ScanStore reader(path, ScanStore::Access::readOnly);
    reader.isOpen();
    QElapsedTimer clock;
    clock.start();
    QStringList urls;
    for (const ChannelPost &p : posts) {
        if (!(p.total > 0 || p.flagged > 0))
            continue;
        urls << p.url;
        PanelRecords post;
        post.heights.width = width;
        post.heights.terms = terms;
        post.read(reader, p, PanelTab::spam);
        post.measure(p);
    }
    reader.pendingSummary(site, urls, SpamPanelModel::commentLimit);
    return double(clock.nsecsElapsed()) / 1e6;
}

// The Flagged tab's whole fill from the Comments tab: from the click until its read has ended and
// every row is in the list, and until its first rows are there, against the worker's own read.
void flaggedFill(SpamPanel &panel, const QString &path, int rounds)
{
    SpamPanelModel *vm = panel.viewModel();
    CommentListModel *list = panel.listModel();
    const auto read = [vm](int version) { return vm->dataVersion() > version && !vm->reading() && !vm->counting(); };
    QList<double> whole, first, worker;
    QList<Wait> waits;
    int rows = 0;
    for (int r = 0; r < rounds; ++r) {
        if (vm->tab() != PanelTab::comments) {
            const int version = vm->dataVersion();
            longestWait([&] { vm->setTab(PanelTab::comments); }, [&] { return read(version); });
        }
        QThreadPool::globalInstance()->waitForDone(10000);
        const int version = vm->dataVersion();
        QElapsedTimer clock;
        double firstMs = -1;
        double wholeMs = -1;
        waits << longestWait(
            [&] {
            clock.start();
            vm->setTab(PanelTab::spam);
            },
            [&] {
            const bool shown = vm->dataVersion() > version && vm->shownCurrent() && list->rowCount() > 0;
            if (firstMs < 0 && shown)
                firstMs = double(clock.nsecsElapsed()) / 1e6;
            if (wholeMs < 0 && shown && read(version))
                wholeMs = double(clock.nsecsElapsed()) / 1e6;
            return wholeMs >= 0;
        });
        rows = list->rowCount();
        whole << wholeMs;
        first << firstMs;
        // On a worker thread of its own as the panel's reads, the window waiting.
        double ms = 0;
        QThreadPool::globalInstance()->start(
            [&, posts = vm->posts(), terms = vm->rowTerms(), site = vm->site(), width = panel.list()->rowWidth()] {
            ms = workerReadMs(path, posts, terms, site, width);
        });
        QThreadPool::globalInstance()->waitForDone();
        worker << ms;
    }
    std::printf("  %-34s %7.0f ms for %d list rows (runs %s), the first rows after %.0f ms; the worker's own read "
                "%7.0f ms, ratio %.2f (goal at most 1.5); the window's own longest turn %.1f ms, worst %.1f ms\n",
                "Flagged tab, every row listed", median(whole), rows, qPrintable([&] {
                    QStringList s;
                    for (double v : whole)
                        s << QString::number(v, 'f', 0);
                    return s.join(u' ');
                }()),
                median(first), median(worker), median(whole) / std::max(0.001, median(worker)),
                median(msOf(waits, &Wait::ownMs)), worstOf(msOf(waits, &Wait::ownMs)));
    std::fflush(stdout);
}

void measure(const char *name, const std::function<bool(const QString &)> &write, int rounds, const QStringList &parts)
{
    const auto part = [&](const char *what) { return parts.isEmpty() || parts.contains(QLatin1String(what)); };
    ModelHarness h;
    const QString path = QDir(h.folder()).filePath(QStringLiteral("scans.sqlite"));
    QElapsedTimer built;
    built.start();
    if (!write(path)) {
        std::printf("%s: could not build the history\n", name);
        return;
    }
    // Nothing of it expires while the window's waits are measured: the model sets the store's
    // retention from the owner's setting, whose longest is a year, as long as the history.
    h.settings().setValue(QStringLiteral("vt.keepDays"), 365);
    h.store().setKeepDays(365);
    // The history as a start finds it, for the first fill's rounds.
    const QString pristine = QDir(h.folder()).filePath(QStringLiteral("pristine.sqlite"));
    QFile::copy(path, pristine);
    const ScanStore::Stats stats = h.store().stats();
    std::printf("%s history: %lld comments in %lld posts (built in %.1f s)\n", name, qlonglong(stats.comments),
                qlonglong(stats.posts), double(built.elapsed()) / 1000.0);
    std::fflush(stdout);

    // The first fill of a window over it, against nothing of it read at all: the idle loop.
    if (part("fill"))
        report("first fill after the first page", firstFill(pristine, rounds), {});
    QFile::remove(pristine);

    PanelActions actions(&h.store());
    SpamPanel panel(ViewParts::panel(h.model()), &actions);
    panel.resize(420, 900);
    panel.show();
    SpamPanelModel *vm = panel.viewModel();

    // Each tab from another, the new way and all at once on the window's thread; the read ends
    // once its later posts and its count over every post have landed. Every round of the new way
    // runs before the first of the old: the old way's records live in the window's heap, and the
    // worker that frees them would contend with the window for it in the rounds that follow.
    const auto read = [vm](int version) { return vm->dataVersion() > version && !vm->reading() && !vm->counting(); };
    const QList<std::pair<const char *, PanelTab>> tabs{{"Flagged tab", PanelTab::spam},
                                                        {"Deleted tab", PanelTab::deleted},
                                                        {"Comments tab", PanelTab::comments}};
    QHash<QString, QList<Wait>> waits[2];
    const QString reloaded = QStringLiteral("Flagged tab reloaded");
    const QString backToComments = QStringLiteral("back to Comments from Flagged");
    if (part("flagged"))
        flaggedFill(panel, path, rounds);
    for (const int asideFrom : {SpamPanelModel::asideFrom, INT_MAX}) {
        if (!part("tabs"))
            break;
        QHash<QString, QList<Wait>> &into = waits[asideFrom == INT_MAX ? 1 : 0];
        vm->setAsideFrom(asideFrom);
        for (const auto &[label, tab] : tabs) {
            const PanelTab other = tab == PanelTab::comments ? PanelTab::deleted : PanelTab::comments;
            for (int r = 0; r < rounds; ++r) {
                int version = vm->dataVersion();
                if (vm->tab() != other)   // a switch to the tab shown reads nothing
                    longestWait([&] { vm->setTab(other); }, [&] { return read(version); });
                version = vm->dataVersion();
                into[QLatin1String(label)] << longestWait([&] { vm->setTab(tab); }, [&] { return read(version); });
            }
        }
        // The Flagged view shown read again, as after a deletion or a scan changed the history.
        vm->setTab(PanelTab::spam);
        int version = vm->dataVersion();
        longestWait([] {}, [&] { return read(version) && vm->shownCurrent(); });
        for (int r = 0; r < rounds; ++r) {
            version = vm->dataVersion();
            into[reloaded] << longestWait([&] { h.model().history().raiseDeletionsVersion(); },
                                          [&] { return read(version); });
        }
        // Back to the Comments tab from a filled Flagged tab: the Flagged tab's rows are let go.
        for (int r = 0; r < rounds; ++r) {
            if (vm->tab() != PanelTab::spam) {
                version = vm->dataVersion();
                longestWait([&] { vm->setTab(PanelTab::spam); }, [&] { return read(version); });
            }
            version = vm->dataVersion();
            into[backToComments] << longestWait([&] { vm->setTab(PanelTab::comments); }, [&] { return read(version); });
        }
    }
    vm->setAsideFrom(SpamPanelModel::asideFrom);
    if (part("tabs")) {
        for (const auto &[label, tab] : tabs)
            report(label, waits[0].value(QLatin1String(label)), waits[1].value(QLatin1String(label)));
        report(qPrintable(reloaded), waits[0].value(reloaded), waits[1].value(reloaded));
        report(qPrintable(backToComments), waits[0].value(backToComments), waits[1].value(backToComments));
    }

    // The old way's views go before the sheet is opened, and a worker has freed them.
    {
        int version = vm->dataVersion();
        vm->setTab(PanelTab::deleted);
        longestWait([] {}, [&] { return read(version); });
        QThreadPool::globalInstance()->waitForDone(10000);
    }

    // The statistics sheet: from the click to the sheet shown, the new way's rounds first.
    QList<Wait> now;
    QList<Wait> before;
    for (int r = 0; r < rounds && part("statistics"); ++r) {
        StatisticsSheet *sheet = nullptr;
        now << longestWait(
            [&] {
            sheet = new StatisticsSheet(&h.model().catalog(), &h.model().jobs());
            QObject::connect(sheet, &StatisticsSheet::ready, sheet, &QDialog::open);
            },
            [&] { return sheet && sheet->isVisible(); });
        delete sheet;
    }
    for (int r = 0; r < rounds && part("statistics"); ++r) {
        StatisticsSheet *sheet = nullptr;
        before << longestWait(
            [&] {
            sheet = new StatisticsSheet(&h.model().jobs(),
                                        h.model().catalog().dashboard(DashboardModel::snapshotDays,
                                                                      QDateTime::currentDateTime()));
            sheet->open();
            },
            [&] { return sheet && sheet->isVisible(); });
        delete sheet;
    }
    if (part("statistics")) {
        report("statistics sheet", now, before);
        topAuthorsAgainstIndex(path, rounds);
    }

    // The CSV export on its worker, against a plain read and write here.
    QList<double> exportMs;
    QList<double> plainMs;
    QList<double> exportWait;
    qint64 rows = 0;
    for (int r = 0; r < rounds && part("export"); ++r) {
        ExportJob job(&h.store(), QDir(h.folder()).filePath(QStringLiteral("export.csv")));
        bool done = false;
        QObject::connect(&job, &ExportJob::finished, [&](const ScanExport::Result &result) {
            rows = result.rows;
            done = true;
        });
        QElapsedTimer clock;
        exportWait << longestWait(
                          [&] {
            clock.start();
            job.start();
                          },
                          [&] { return done; }, 50)
                .ms;
        exportMs << double(clock.nsecsElapsed()) / 1e6;
        plainMs << plainExportMs(path, QDir(h.folder()).filePath(QStringLiteral("plain.csv")));
    }
    if (part("export"))
        std::printf(
            "  %-34s %7.0f ms for %lld rows, plain read + write %7.0f ms, ratio %.2f; the window's longest wait "
            "meanwhile %.1f ms (%.2fx the goal)\n",
            "CSV export", median(exportMs), qlonglong(rows), median(plainMs), median(exportMs) / median(plainMs),
            median(exportWait), median(exportWait) / kGoalMs);

    QList<double> idle;
    for (int r = 0; r < rounds; ++r)
        idle << idleGap();
    std::printf("  %-34s %7.1f ms (the probe's own longest gap with nothing to do)\n", "idle loop (baseline)",
                median(idle));
    std::fflush(stdout);
}

}   // namespace

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    LocalZone::pin();   // as the application does at its start
    HeapTrim::hold();
    if (qEnvironmentVariableIsEmpty("VT_LANG"))
        qputenv("VT_LANG", "en");
    QApplication app(argc, argv);
    const int comments = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    const QDateTime now = QDateTime::currentDateTime();
    std::printf("the window's waits with %d stored comments, %d rounds (median; goal: under %.0f ms)\n", comments,
                rounds, kGoalMs);
    const QString which = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const QStringList parts = argc > 4 ? QString::fromLocal8Bit(argv[4]).split(u',', Qt::SkipEmptyParts)
                                       : QStringList();
    // A history kept from an earlier run (built there on first use), so that two builds compare
    // over the same file.
    const QString keep = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    const auto kept = [&](const QString &name, const std::function<bool(const QString &)> &write) {
        return [=](const QString &path) {
            if (keep.isEmpty())
                return write(path);
            const QString file = QDir(keep).filePath(QStringLiteral("%1-%2.sqlite").arg(name).arg(comments));
            if (!QFile::exists(file) && (!QDir().mkpath(keep) || !write(file)))
                return false;
            return QFile::copy(file, path);
        };
    };
    const auto uniform = [&](const QString &path) {
        vt::test::BigHistory year;
        year.comments = comments;
        year.days = 365;
        return year.write(path, now);
    };
    const auto realistic = [&](const QString &path) {
        vt::test::RealisticHistory year;
        year.comments = comments;
        return year.write(path, now);
    };
    if (which.isEmpty() || which == u"both" || which == u"uniform")
        measure("uniform", kept(QStringLiteral("uniform"), uniform), rounds, parts);
    if (which.isEmpty() || which == u"both" || which == u"realistic")
        measure("realistic", kept(QStringLiteral("realistic"), realistic), rounds, parts);
    return 0;
}
