// The whole scan of a YouTube fixture post (2,000 comments unless told) through the spam model,
// recorded in a fresh history as the owner's scans are, with the stand-in service answering the
// AI check at a fixed latency. Prints the wall time against the
// sum of its unavoidable parts measured in the same run (the page's own collection time, plus the
// ideal AI schedule: rounds of four batches of 20, each round one latency), and the longest the
// event loop went without running during the scan: in the process's first scan (nothing of the
// decoding, rules or store warmed yet) and in the later ones, each with the window's own processor
// time within it (on a busy machine the rest is the wait for a processor). The fixture site and the stand-in service run
// as programs of their own (fixture_site, fake_service), so that their work is not counted as
// the application's.
//
// With a stored history (a year of that many comments, BigHistory's), each round scans the post
// into a copy of it and then scans it again, and prints the scan's end for both: the window's
// longest own turn from the moment the page's comments are in the review to the end of the scan
// (the rules, the comparison with the history, the AI pass and the record).
//
//   scan_bench [rounds] [latency ms] [comments] [stored comments]    defaults: 3 rounds, 200 ms, 2000, none
#include "Await.h"
#include "BigHistory.h"
#include "BridgeHarness.h"
#include "FixtureSite.h"
#include "HelperProgram.h"
#include "StallProbe.h"
#include "TestMain.h"
#include "YouTubeFixture.h"

#include "Base/AppSettings.h"
#include "Base/HeapTrim.h"
#include "Page/PageCall.h"
#include "Scan/AIPass.h"
#include "Scan/SpamModel.h"
#include "Service/VeltraneAccount.h"
#include "Store/ScanStore.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace vt::test;

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// The page's own collection time of the open post, timed inside the page.
double pageCollectionMs(BridgeHarness &h)
{
    const QJsonObject args{{"opts",
                            QJsonObject{{"limit", 0},
                                        {"sortNewest", false},
                                        {"noLikesOnly", false},
                                        {"minLikes", 1},
                                        {"keywords", QJsonArray()}}}};
    const auto own = await(PageCall::run(h.browser.currentTab()->page(), QStringLiteral("vtx"),
                                         QStringLiteral("const t0 = performance.now(); await window.__vtx.scan(opts);"
                                                        " return JSON.stringify({ms: performance.now() - t0});"),
                                         args),
                           300000);
    return QJsonDocument::fromJson(own.text->toUtf8()).object().value("ms").toDouble();
}

// The window's longest own turn from the moment the review holds the page's comments to the end
// of the scan, and the longest gap in that time; and the same up to the post's row in the post
// list, which the scan makes once its record is written (the statistics' recount follows it).
struct End {
    double ownMs = 0;
    double gapMs = 0;
    double recordedOwnMs = 0;
};

// Runs one scan of the open post; the end as measured, none when the scan did not collect them all.
std::optional<End> scanWithEnd(SpamModel &model, int expected, StallProbe &whole)
{
    StallProbe end;
    StallProbe recorded;
    bool started = false;
    const QMetaObject::Connection arrived = QObject::connect(&model.review(), &PostReview::commentsChanged,
                                                             &model.review(),
                                                             [&] {
        if (!started && model.review().comments().size() == expected) {
            started = true;
            end.start();
            recorded.start();
        }
    });
    // The scanned post's row, once the scan has its results.
    const QMetaObject::Connection listed = QObject::connect(&model.catalog(), &PostCatalog::rowsChanged,
                                                            &model.catalog(), [&] {
                                                                if (model.openPage().hasScanned())
                                                                    recorded.stop();
                                                            });
    whole.start();
    await(model.scan(true, true), 600000);
    whole.stop();
    end.stop();
    recorded.stop();
    QObject::disconnect(arrived);
    QObject::disconnect(listed);
    if (!started || model.review().comments().size() != expected)
        return std::nullopt;
    return End{end.longestOwnMs(), end.longestMs(), recorded.longestOwnMs()};
}

}   // namespace

int main(int argc, char **argv)
{
    isolateUserFolders();
    HeapTrim::hold();   // as the application does at its start
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int latency = argc > 2 ? std::max(0, atoi(argv[2])) : 200;
    const int expected = argc > 3 ? std::max(1, atoi(argv[3])) : 2000;
    const int stored = argc > 4 ? std::max(0, atoi(argv[4])) : 0;

    // A fixture video of that many comments, and the service at a fixed latency.
    const QString id = QStringLiteral("vBench%1").arg(expected % 100000, 5, 10, QLatin1Char('0'));
    QProcess siteProcess, serviceProcess;
    if (!startFixtureSite(siteProcess, {QStringLiteral("--video"), id + u':' + QString::number(expected)})) {
        std::fprintf(stderr, "fixture_site did not start\n");
        return 1;
    }
    const QUrl server(startHelper(serviceProcess, QStringLiteral("fake_service"),
                                  {QStringLiteral("--latency"), QString::number(latency)}));
    if (!server.isValid() || server.isEmpty()) {
        std::fprintf(stderr, "fake_service did not start\n");
        return 1;
    }

    // The stored history, written once; each round scans into a copy of it.
    QTemporaryDir kept;
    const QString yearFile = kept.filePath(QStringLiteral("year.sqlite"));
    if (stored > 0) {
        vt::test::BigHistory year;
        year.comments = stored;
        year.days = 365;
        QElapsedTimer built;
        built.start();
        if (!year.write(yearFile, QDateTime::currentDateTime())) {
            std::fprintf(stderr, "could not build the stored history\n");
            return 1;
        }
        std::printf("stored history: a year of %d comments, built in %.1f s\n", stored,
                    double(built.elapsed()) / 1000.0);
    }

    BridgeHarness h;
    QList<double> walls, pages, ideals, ratios, stalls, stallCpus, stallReady, quiet;
    QList<double> endOwn, endGap, endRecorded, againOwn, againGap, againRecorded;
    for (int round = 0; round < rounds; ++round) {
        // A fresh history each round (or a fresh copy of the stored one): every comment is new and asked.
        QTemporaryDir dir;
        AppSettings settings(dir.filePath(QStringLiteral("settings.json")));
        settings.setValue(QStringLiteral("vt.scanOnOpen"), false);
        settings.setValue(QStringLiteral("vt.aiConsent"), true);
        // The stored year is kept whole: no expiry runs beside the scans.
        settings.setValue(QStringLiteral("vt.keepDays"), 365);
        if (stored > 0 && !QFile::copy(yearFile, dir.filePath(QStringLiteral("scans.sqlite"))))
            return 1;
        ScanStore store(dir.filePath(QStringLiteral("scans.sqlite")));
        store.setKeepDays(365);
        store.stats();   // the application opens its history at start-up, not during a scan
        VeltraneAccount account(server, dir.filePath(QStringLiteral("account.json")));
        await(account.authenticate(false, QStringLiteral("demo@example.com"), QStringLiteral("password123")), 30000);
        if (!account.hasToken())
            return 1;
        SpamModel model(&h.engine, &h.browser, &account, &store, &settings);
        h.browser.onNavigate = [&model] { model.openPage().navigationChanged(); };
        if (!h.open(YouTubeFixture::watchUrl(id))
            || !QTest::qWaitFor([&] { return model.openPage().info() && model.openPage().info()->supported; }, 30000))
            return 1;
        // The baseline of the stalls: the longest gap while only the page works (the machine's own
        // share of them).
        double quietGap = 0;
        const double page = [&] {
            StallProbe probe;
            probe.start();
            const double ms = pageCollectionMs(h);
            quietGap = probe.longestMs();
            return ms;
        }();
        if (!h.open(YouTubeFixture::watchUrl(id))
            || !QTest::qWaitFor([&] { return model.openPage().info() && model.openPage().info()->supported; }, 30000))
            return 1;

        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        const std::optional<End> end = scanWithEnd(model, expected, probe);
        const double wall = double(clock.nsecsElapsed()) / 1e6;
        if (!end) {
            std::fprintf(stderr, "collected %lld of %d comments\n", qlonglong(model.review().comments().size()),
                         expected);
            return 1;
        }
        // Every comment the rules left undecided was asked once.
        int asked = 0;
        for (const Comment &c : model.review().comments())
            asked += c.aiProb ? 1 : 0;
        const int batches = (asked + AIPass::batchSize - 1) / AIPass::batchSize;
        const double ideal = double((batches + AIPass::maxInFlight - 1) / AIPass::maxInFlight) * latency;
        walls << wall;
        pages << page;
        ideals << ideal;
        ratios << wall / (page + ideal);
        stalls << probe.longestMs();
        stallCpus << probe.longestCpuMs();
        stallReady << probe.longestReadyMs();
        quiet << quietGap;
        endOwn << end->ownMs;
        endGap << end->gapMs;
        endRecorded << end->recordedOwnMs;
        std::printf(
            "round %d: wall %.0f ms, page %.0f ms, ideal AI %.0f ms (%d comments asked in %d batches), ratio %.3f, largest stall %.1f ms"
            " (the window's own time in it %.1f ms, waiting for a processor %.1f ms; %.1f ms while only the page worked);"
            " the scan's end: longest own turn %.1f ms (%.1f ms up to its record), longest gap %.1f ms\n",
            round + 1, wall, page, ideal, asked, batches, ratios.last(), stalls.last(), stallCpus.last(),
            stallReady.last(), quiet.last(), endOwn.last(), endRecorded.last(), endGap.last());

        if (stored > 0) {
            // The same post again: the history now knows every comment and its AI answer.
            if (!h.open(YouTubeFixture::watchUrl(id))
                || !QTest::qWaitFor([&] { return model.openPage().info() && model.openPage().info()->supported; },
                                    30000))
                return 1;
            StallProbe whole;
            const std::optional<End> again = scanWithEnd(model, expected, whole);
            if (!again)
                return 1;
            againOwn << again->ownMs;
            againGap << again->gapMs;
            againRecorded << again->recordedOwnMs;
            std::printf(
                "round %d, the rescan: largest stall %.1f ms; the scan's end: longest own turn %.1f ms (%.1f ms "
                "up to its record), longest gap %.1f ms\n",
                round + 1, whole.longestMs(), againOwn.last(), againRecorded.last(), againGap.last());
        }
        h.browser.onNavigate = {};
    }
    std::printf("scan of %d comments, AI latency %d ms, %d rounds (median)%s\n", expected, latency, rounds,
                stored > 0 ? qPrintable(QStringLiteral(", into a history of %1 comments").arg(stored)) : "");
    std::printf("  wall time:                         %8.0f ms\n", median(walls));
    std::printf("  page's own collection (baseline):  %8.0f ms\n", median(pages));
    std::printf("  ideal AI schedule (baseline):      %8.0f ms\n", median(ideals));
    std::printf("  ratio wall / (collection + AI):    %8.3f   (goal < 1.15)\n", median(ratios));
    std::printf(
        "  largest event-loop stall:          %8.1f ms (goal < 50 ms; worst round %.1f ms; the window's own time "
        "in it %.1f ms, worst round %.1f ms)\n",
        median(stalls), *std::max_element(stalls.begin(), stalls.end()), median(stallCpus),
        *std::max_element(stallCpus.begin(), stallCpus.end()));
    std::printf("  largest gap while only the page worked (baseline): %5.1f ms\n", median(quiet));
    std::printf(
        "  largest stall, first scan of the process: %5.1f ms (goal < 50 ms; the window's own time in it %.1f ms, "
        "waiting for a processor %.1f ms)\n",
        stalls.first(), stallCpus.first(), stallReady.first());
    if (stalls.size() > 1)
        std::printf("  largest stall, later scans (median):      %5.1f ms (goal < 50 ms)\n", median(stalls.mid(1)));
    std::printf("  the scan's end, the window's longest own turn: %5.1f ms (goal < 50 ms; worst round %.1f ms; "
                "longest gap %.1f ms); up to its record %.1f ms (worst round %.1f ms)\n",
                median(endOwn), *std::max_element(endOwn.begin(), endOwn.end()), median(endGap), median(endRecorded),
                *std::max_element(endRecorded.begin(), endRecorded.end()));
    if (!againOwn.isEmpty())
        std::printf("  the rescan's end, the window's longest own turn: %5.1f ms (goal < 50 ms; worst round %.1f ms; "
                    "longest gap %.1f ms); up to its record %.1f ms (worst round %.1f ms)\n",
                    median(againOwn), *std::max_element(againOwn.begin(), againOwn.end()), median(againGap),
                    median(againRecorded), *std::max_element(againRecorded.begin(), againRecorded.end()));
    return 0;
}
