// The real window's first fill over a year of history: the window made and shown as the
// application makes it, its first page loaded from the fixture site, and from then until the post
// list has every tile, the panel its first read and count, and a short settling time has passed,
// the longest the window's event loop went without running and the thread's own processor time
// in its longest turn (goal: under 50 ms). Then the statistics sheet opened from the filled
// window once the history's check of its file has ended, from the click until it is shown and
// has painted (goal: under 50 ms as well). Against the same window over an empty history in the
// same run (what the start costs with nothing to fill), each round over a fresh copy of the
// history. Every post's thumbnail is in the image cache, as after a year of use.
//
//   firstfill_bench [rounds, default 5] [comments, default 1000000] [uniform|realistic|both|empty, default both]
//                   [folder to keep the built histories in between runs] [warm|cold, default warm]
//
// The histories are kept in that folder when given, so that runs of two builds compare over the
// same files (they are built on first use; delete them to build them again). "warm" sets up the
// browser's profile with a start over an empty history before the rounds; "cold" leaves that
// out, so that the first round is the process's first start, as an owner's start is: what a
// process pays once (fonts found and loaded, text shaped, code bound by the loader) is then in
// it. Run cold with one round, a process a round, to see that; "empty" alone, cold, is what such a
// first start pays with nothing to fill, the floor to set a history's cold start against.
#include "BigHistory.h"
#include "FakeService.h"
#include "FixtureSite.h"
#include "RealisticHistory.h"
#include "StallProbe.h"
#include "TestMain.h"

#include "Base/AppSettings.h"
#include "Base/ImageStore.h"
#include "Dashboard/StatisticsSheet.h"
#include "Scan/ChannelPost.h"
#include "Store/ScanStore.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Posts/PostDesk.h"
#include "Scan/HistoryState.h"
#include "Scan/SpamModel.h"
#include "Shell/AppState.h"
#include "Shell/FirstPageWatch.h"
#include "Shell/MainWindow.h"
#include "Shell/PostDock.h"
#include "Shell/VeltraneBrowserApp.h"
#include "Shell/WorkspaceView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using vt::test::FixtureSite;

constexpr double kGoalMs = 50.0;

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

double worst(const QList<double> &v)
{
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

struct Fill {
    double waitMs = 0;    // the longest gap between turns of the window's event loop
    double cpuMs = 0;     // the window thread's processor time within that gap
    double ownMs = 0;     // the most processor time in any one gap: its longest own turn
    double fillMs = 0;    // from the first page shown to everything filled
    double ownFrom = 0;   // where the longest own turn lay (CLOCK_MONOTONIC seconds)
    double ownTo = 0;
    int tiles = 0;
    bool ok = false;
    // The statistics sheet opened once filled: its longest own turn and where it lay, and the
    // longest wait, from the click until it has painted.
    double sheetOwnMs = 0;
    double sheetWaitMs = 0;
    double sheetFrom = 0;
    double sheetTo = 0;
    bool sheetOk = false;
};

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One start of the window over the history file put in place before.
Fill firstFill()
{
    Fill fill;
    AppState state;
    auto window = std::make_unique<MainWindow>(&state, &AppSettings::shared());
    window->resize(1440, 900);
    window->show();
    WorkspaceView *workspace = window->workspace();
    PostDock *dock = workspace->dock();
    PostDesk *desk = state.desk();
    SpamPanelModel *vm = workspace->panel()->viewModel();
    // The probe starts over on every turn until the first page is on screen, so that what it
    // measures begins with the turn that starts the fill (the web engine's own start before it is
    // the same with any history).
    QElapsedTimer total;
    total.start();
    StallProbe probe(5);
    probe.start();
    QElapsedTimer fillClock;
    bool shown = false;
    const auto done = [&] {
        if (!workspace->firstPage()->isShown() || !dock->appeared() || !desk->filled())
            return false;
        if (dock->tiles().size() != desk->posts(dock->siteKey()).size())
            return false;
        return vm->postsKnown() && vm->shownCurrent() && !vm->reading() && !vm->counting();
    };
    bool ended = false;
    QElapsedTimer after;
    while (total.elapsed() < 120000) {
        // The next event, at the latest the probe's tick (a loop that did not wait would take a
        // processor from the window's workers).
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!shown && !workspace->firstPage()->isShown()) {
            probe.start();
            continue;
        }
        if (!shown) {
            shown = true;
            fillClock.start();
        }
        if (!ended && done()) {
            ended = true;
            fill.fillMs = double(fillClock.nsecsElapsed()) / 1e6;
            after.start();
        }
        // The first paint of what was filled, and the upkeep's start, within the settling time.
        if (ended && after.elapsed() >= 500)
            break;
    }
    probe.stop();
    fill.ok = ended;
    fill.waitMs = probe.longestMs();
    fill.cpuMs = probe.longestCpuMs();
    fill.ownMs = probe.longestOwnMs();
    fill.ownFrom = probe.longestOwnFrom();
    fill.ownTo = probe.longestOwnTo();
    fill.tiles = int(dock->tiles().size());

    // The sheet, as the sidebar's button opens it: its snapshot is read off the window and its
    // parts are made a turn each; then it is shown and paints, and the window behind it with it.
    if (ended) {
        // Once the history's check of its file has ended and the list has taken that in (its own
        // turn, which has nothing to do with the sheet).
        QElapsedTimer checkClock;
        checkClock.start();
        while (!state.spam()->history().checking().isEmpty() && checkClock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        runFor(300);
        probe.start();
        workspace->openStatistics();
        QElapsedTimer sheetClock;
        sheetClock.start();
        bool shown = false;
        QElapsedTimer painted;
        while (sheetClock.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            if (!shown && workspace->statistics() && workspace->statistics()->isVisible()) {
                shown = true;
                painted.start();
            }
            if (shown && painted.elapsed() >= 500)
                break;
        }
        probe.stop();
        fill.sheetOk = shown;
        fill.sheetOwnMs = probe.longestOwnMs();
        fill.sheetWaitMs = probe.longestMs();
        fill.sheetFrom = probe.longestOwnFrom();
        fill.sheetTo = probe.longestOwnTo();
        if (StatisticsSheet *sheet = workspace->statistics())
            sheet->close();
    }
    window.reset();
    runFor(100);   // what the window left for later goes before the next start
    QThreadPool::globalInstance()->waitForDone(30000);
    return fill;
}

// A still of each post of the history in the image cache, as the sites' thumbnails are kept: a
// JPEG of the size YouTube serves, with enough detail that decoding it costs what a photo does.
void writeThumbnails(const QString &history)
{
    ImageStore images;
    QDir().mkpath(images.directory());
    QImage still(320, 180, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    ScanStore store(history, ScanStore::Access::readOnly);
    for (const ScanStore::Post &post : store.posts(100000)) {
        const std::optional<QString> thumb = post.thumbnail ? post.thumbnail
                                                            : ChannelPost::thumbnailOf(post.site, post.url, {});
        if (!thumb || QFileInfo::exists(images.cacheFile(*thumb)))
            continue;
        QPainter p(&still);
        p.fillRect(still.rect(), QColor::fromHsv(int(rng.bounded(360)), 120, 200));
        for (int i = 0; i < 60; ++i)
            p.fillRect(QRect(int(rng.bounded(320)), int(rng.bounded(180)), int(rng.bounded(80)), int(rng.bounded(60))),
                       QColor::fromRgb(rng.generate()));
        p.end();
        still.save(images.cacheFile(*thumb), "JPEG", 85);
    }
}

void report(const char *what, const QList<Fill> &fills, const QList<Fill> &empty)
{
    QList<double> wait, cpu, own, ms, baseOwn, baseWait, sheetOwn, sheetWait, baseSheet;
    QStringList runs, sheetRuns;
    for (const Fill &f : fills) {
        wait << f.waitMs;
        cpu << f.cpuMs;
        own << f.ownMs;
        ms << f.fillMs;
        runs << QString::number(f.ownMs, 'f', 1);
        sheetOwn << f.sheetOwnMs;
        sheetWait << f.sheetWaitMs;
        sheetRuns << QString::number(f.sheetOwnMs, 'f', 1);
    }
    for (const Fill &f : empty) {
        baseOwn << f.ownMs;
        baseWait << f.waitMs;
        baseSheet << f.sheetOwnMs;
    }
    const int tiles = fills.isEmpty() ? 0 : fills.first().tiles;
    std::printf("  %-22s %3d tiles, filled in %6.0f ms; the window's longest own turn %6.1f ms (runs %s), worst %6.1f "
                "ms, %.2fx the goal of %.0f ms; longest wait %6.1f ms (own time in it %.1f ms), worst %.1f ms; "
                "with an empty history: longest own turn %.1f ms, longest wait %.1f ms\n",
                what, tiles, median(ms), median(own), qPrintable(runs.join(u' ')), worst(own), median(own) / kGoalMs,
                kGoalMs, median(wait), median(cpu), worst(wait), median(baseOwn), median(baseWait));
    std::printf("  %-22s statistics sheet: its longest own turn %6.1f ms (runs %s), worst %6.1f ms, %.2fx the goal; "
                "longest wait %6.1f ms; with an empty history %.1f ms\n",
                what, median(sheetOwn), qPrintable(sheetRuns.join(u' ')), worst(sheetOwn), median(sheetOwn) / kGoalMs,
                median(sheetWait), median(baseSheet));
    std::fflush(stdout);
}

}   // namespace

int main(int argc, char *argv[])
{
    vt::test::isolateUserFolders();
    // A full-HD screen, so the window opens at its own size.
    QTemporaryDir screens;
    QFile config(screens.filePath("screens.json"));
    if (config.open(QIODevice::WriteOnly))
        config.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080, )"
                     R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("VT_LANG"))
        qputenv("VT_LANG", "en");
    QApplication app(argc, argv);
    VeltraneBrowserApp::applyTheme(app);
    FixtureSite *site = FixtureSite::startShared();
    if (!site)
        return 1;
    vt::test::FakeService service;
    if (!service.start())
        return 1;
    qputenv("VT_SERVER_URL", service.url().toString().toUtf8());
    site->page("www.youtube.com", "/bench",
               "<!doctype html><html><head><title>Bench</title></head><body><h1>Page</h1>"
               "<p>A local page for the start.</p></body></html>");
    qputenv("VT_START_URL", "https://www.youtube.com/bench");

    const QStringList args = app.arguments().mid(1);
    const int rounds = std::max(1, args.value(0).toInt() > 0 ? args.value(0).toInt() : 5);
    const int comments = std::max(1000, args.value(1).toInt() > 0 ? args.value(1).toInt() : 1000000);
    const QString which = args.value(2, QStringLiteral("both"));
    QTemporaryDir built;
    const QString keep = args.value(3).isEmpty() ? built.path() : args.value(3);
    const bool cold = args.value(4) == u"cold";
    QDir().mkpath(keep);

    // Nothing of a year's history expires while it is measured: the longest retention.
    AppSettings::shared().setValue(QStringLiteral("vt.keepDays"), 365);
    const QDateTime now = QDateTime::currentDateTime();
    QStringList labels{QStringLiteral("empty history")};
    QStringList files{QString()};
    const auto add = [&](const QString &label, const QString &name, const std::function<bool(const QString &)> &write) {
        const QString file = QDir(keep).filePath(name);
        if (!QFileInfo::exists(file)) {
            QElapsedTimer clock;
            clock.start();
            if (!write(file)) {
                std::fprintf(stderr, "firstfill_bench: could not build the %s history\n", qPrintable(label));
                return false;
            }
            std::printf("%s history of %d comments built in %.1f s\n", qPrintable(label), comments,
                        clock.elapsed() / 1000.0);
        }
        labels << label;
        files << file;
        return true;
    };
    if (which == u"both" || which == u"uniform") {
        if (!add(QStringLiteral("uniform"), QStringLiteral("uniform-%1.sqlite").arg(comments),
                 [&](const QString &path) {
            vt::test::BigHistory year;
            year.comments = comments;
            year.days = 365;
            return year.write(path, now);
            }))
            return 1;
    }
    if (which == u"both" || which == u"realistic") {
        if (!add(QStringLiteral("realistic"), QStringLiteral("realistic-%1.sqlite").arg(comments),
                 [&](const QString &path) {
            vt::test::RealisticHistory year;
            year.comments = comments;
            return year.write(path, now);
            }))
            return 1;
    }
    std::fflush(stdout);

    const QString store = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Veltrane"));
    QDir().mkpath(store);
    // The history and its thumbnails put back, none of them decoded yet, as at a start.
    const auto restore = [&](const QString &from) {
        const QString file = QDir(store).filePath(QStringLiteral("scans.sqlite"));
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(file + QString::fromLatin1(suffix));
        ImageStore::shared().clear();
        if (from.isEmpty())
            return true;
        writeThumbnails(from);
        return QFile::copy(from, file);
    };
    // A first start sets up the browser's profile, so that every measured start is alike.
    if (!cold) {
        restore(QString());
        firstFill();
    }

    QList<QList<Fill>> fills(files.size());
    // Cold, the empty history comes last in a round, so that a history's start is the process's first.
    QList<int> order;
    for (int i = 0; i < files.size(); ++i)
        order << i;
    if (cold)
        order.move(0, order.size() - 1);
    for (int r = 0; r < rounds; ++r) {
        for (const int i : std::as_const(order)) {
            if (!restore(files.at(i)))
                return 1;
            const Fill f = firstFill();
            if (!f.ok) {
                std::fprintf(stderr, "firstfill_bench: the %s window did not fill\n", qPrintable(labels.at(i)));
                return 1;
            }
            fills[i] << f;
            std::printf("round %d, %s: longest own turn %.1f ms (at %.6f-%.6f), longest wait %.1f ms, filled in %.0f "
                        "ms; statistics sheet %s: longest own turn %.1f ms (at %.6f-%.6f), longest wait %.1f ms\n",
                        r + 1, qPrintable(labels.at(i)), f.ownMs, f.ownFrom, f.ownTo, f.waitMs, f.fillMs,
                        f.sheetOk ? "shown" : "NOT SHOWN", f.sheetOwnMs, f.sheetFrom, f.sheetTo, f.sheetWaitMs);
            std::fflush(stdout);
        }
    }
    std::printf("the real window's first fill, %d rounds (median; goal: no turn over %.0f ms)\n", rounds, kGoalMs);
    for (int i = 1; i < files.size(); ++i)
        report(qPrintable(labels.at(i)), fills.at(i), fills.at(0));
    if (files.size() == 1)
        report("empty", fills.at(0), fills.at(0));
    return 0;
}
