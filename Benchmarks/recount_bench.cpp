// The history's totals after a scan and after a deletion, at a year of history: the realistic
// history of 1,000,000 comments (two sites, posts of 10 to 20,000 comments), then a fixture post
// scanned and one of its flagged comments deleted through the spam model, round after round. For
// each, the window's longest own turn (its thread's processor time between two turns of its event
// loop) from the start until the totals it shows equal a count made afterwards on a connection of
// its own, against the same work with the totals counted on the window's thread as soon as it ends
// (the way before, in the same run). Each in three settings: the machine as it is, with a busy
// thread per processor beside it, and beside a CSV export of the whole history. Medians over the
// rounds (a single long turn on these machines may be the host's, not ours) and the worst round.
// Goal: no turn of the window's own work over 50 ms.
//
// The fixture site runs as a program of its own (fixture_site), so that its work is not counted
// as the window's. A built history can be kept for later runs: it is written to the file given
// unless the file is there already.
//
//   recount_bench [rounds, default 5] [comments, default 1000000] [history file to keep]
#include "Await.h"
#include "BridgeHarness.h"
#include "HelperProgram.h"
#include "ModelHarness.h"
#include "RealisticHistory.h"
#include "ScriptedAlerts.h"
#include "StallProbe.h"
#include "TestMain.h"
#include "YouTubeFixture.h"

#include "Base/HeapTrim.h"
#include "Scan/HistoryState.h"
#include "Scan/RemovalJob.h"
#include "Scan/SpamModel.h"
#include "Store/ExportJob.h"
#include "Store/ScanStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <thread>

using namespace vt::test;

namespace {

constexpr double kGoalMs = 50.0;
constexpr int kProbeMs = 5;
constexpr int kComments = 300;
const QString kVideo = QStringLiteral("vRecount300");

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

double worstOf(const QList<double> &v)
{
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

struct Turns {
    double ownMs = 0;      // the window's own longest turn
    double waitMs = 0;     // the longest gap between its turns (its own time and the machine's share)
    double totalsMs = 0;   // from the start until the totals shown equal the count
    bool exact = false;    // they did, within the time given
};

// Runs `work` (a job of the model) and the event loop from the window's thread until it ended and
// the totals the window shows equal those a connection of its own counts afterwards. `atEnd`
// runs in the same turn as the end of the work: the way before counted the totals there.
Turns measure(SpamModel &model, const QString &path, const std::function<QCoro::Task<void>()> &work,
              const std::function<void()> &atEnd)
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    StallProbe probe(kProbeMs);
    bool ended = false;
    auto body = [&]() -> QCoro::Task<void> {
        co_await work();
        if (atEnd)
            atEnd();
        ended = true;
    };
    QElapsedTimer clock;
    clock.start();
    probe.start();
    QCoro::Task<void> running = body();
    std::future<ScanStore::Stats> counted;
    std::optional<ScanStore::Stats> want;
    Turns out;
    while (clock.elapsed() < 180000) {
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (!ended)
            continue;
        if (!counted.valid())
            counted = std::async(std::launch::async, [path] {
                ScanStore reader(path, ScanStore::Access::readOnly);
                return reader.stats();
            });
        if (!want && counted.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            want = counted.get();
        if (want && model.history().stats() == *want) {
            out.exact = true;
            break;
        }
    }
    out.totalsMs = double(clock.elapsed());
    // What the totals' arrival left behind settles while the probe still looks.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    probe.stop();
    out.ownMs = probe.longestOwnMs();
    out.waitMs = probe.longestMs();
    return out;
}

// A busy thread per processor while it lives.
class Load {
public:
    explicit Load(bool on)
    {
        if (!on)
            return;
        const unsigned n = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            m_threads.emplace_back([this] {
                volatile quint64 x = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    x = x + 1;
            });
    }
    ~Load()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
    }
    int threads() const { return int(m_threads.size()); }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

void print(const char *what, const char *setting, const QList<Turns> &now, const QList<Turns> &before)
{
    const auto field = [](const QList<Turns> &list, double Turns::*f) {
        QList<double> v;
        for (const Turns &t : list)
            v << t.*f;
        return v;
    };
    const QList<double> own = field(now, &Turns::ownMs);
    const QList<double> ownBefore = field(before, &Turns::ownMs);
    QStringList runs;
    for (double v : own)
        runs << QString::number(v, 'f', 1);
    QStringList runsBefore;
    for (double v : ownBefore)
        runsBefore << QString::number(v, 'f', 1);
    int exact = 0;
    for (const Turns &t : now)
        exact += t.exact ? 1 : 0;
    std::printf("  %-20s %-26s the window's longest own turn %6.1f ms (rounds %s), worst %6.1f ms, %.2fx the goal; "
                "counted on the window's thread as before %6.1f ms (rounds %s), worst %6.1f ms: ratio %.2f; "
                "longest wait %6.1f ms (before %6.1f ms); totals shown after %6.0f ms (before %6.0f ms), equal to "
                "a count in %d of %lld rounds\n",
                what, setting, median(own), qPrintable(runs.join(u' ')), worstOf(own), worstOf(own) / kGoalMs,
                median(ownBefore), qPrintable(runsBefore.join(u' ')), worstOf(ownBefore),
                median(ownBefore) > 0 ? median(own) / median(ownBefore) : 0.0, median(field(now, &Turns::waitMs)),
                median(field(before, &Turns::waitMs)), median(field(now, &Turns::totalsMs)),
                median(field(before, &Turns::totalsMs)), exact, qlonglong(now.size()));
    std::fflush(stdout);
}

}   // namespace

int main(int argc, char **argv)
{
    isolateUserFolders();
    HeapTrim::hold();   // as the application does at its start
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int rounds = std::max(1, args.value(0).toInt() > 0 ? args.value(0).toInt() : 5);
    const int size = args.value(1).toInt() > 0 ? args.value(1).toInt() : 1000000;
    QTemporaryDir scratch;
    const QString kept = args.value(2).isEmpty() ? scratch.filePath(QStringLiteral("history.sqlite")) : args.value(2);

    QProcess siteProcess;
    if (!startFixtureSite(siteProcess, {QStringLiteral("--video"), kVideo + u':' + QString::number(kComments)})) {
        std::fprintf(stderr, "fixture_site did not start\n");
        return 1;
    }

    if (!QFile::exists(kept)) {
        QElapsedTimer built;
        built.start();
        RealisticHistory year;
        year.comments = size;
        if (!year.write(kept, QDateTime::currentDateTime())) {
            std::fprintf(stderr, "could not write the history\n");
            return 1;
        }
        std::printf("realistic history written in %.1f s\n", double(built.elapsed()) / 1000.0);
    }

    BridgeHarness bridge;
    if (!bridge.signInBothSites()) {
        std::fprintf(stderr, "the fixture sites did not sign in\n");
        return 1;
    }
    // Nothing of the history expires meanwhile: a year is kept, as long as it is.
    ModelHarness h({{QStringLiteral("vt.keepDays"), 365},
                    {QStringLiteral("vt.scanOnOpen"), false},
                    {QStringLiteral("vt.aiOn"), false}});
    const QString path = QDir(h.folder()).filePath(QStringLiteral("scans.sqlite"));
    QFile::remove(path);
    if (!QFile::copy(kept, path)) {
        std::fprintf(stderr, "could not copy the history\n");
        return 1;
    }
    h.store().setKeepDays(365);
    h.useBrowser(&bridge.engine, &bridge.browser);
    SpamModel &model = h.model();
    ScriptedAlerts alerts;
    alerts.answer = 1;
    model.setAlerts(&alerts);
    bridge.browser.onNavigate = [&model] { model.openPage().navigationChanged(); };
    const ScanStore::Stats stats = h.store().stats();
    std::printf("realistic history: %d comments in %d posts; a post of %d comments scanned, then one of its flagged "
                "comments deleted, %d rounds each\n",
                stats.comments, stats.posts, kComments, rounds);
    std::fflush(stdout);
    // The start's own work (the check of the file, the first totals) ends before the first round.
    QTest::qWait(3000);

    const auto openPost = [&] {
        return bridge.open(YouTubeFixture::watchUrl(kVideo))
            && QTest::qWaitFor(
                   [&] {
            return model.openPage().info() && model.openPage().info()->supported && !model.jobs().working();
                   },
                   60000);
    };
    const auto scan = [&]() -> QCoro::Task<void> { co_await model.scan(true, true); };
    const auto remove = [&]() -> QCoro::Task<void> {
        QList<Comment> list = model.review().comments();
        bool one = false;
        for (Comment &c : list) {
            c.checked = !one && c.state == QLatin1String("spam");
            one = one || c.checked;
        }
        if (!one && !list.isEmpty())   // no flagged comment left: any one
            list.first().checked = true;
        model.review().setComments(list);
        co_await model.removalJob().removeSelected([](QStringList) -> QCoro::Task<bool> { co_return true; });
    };
    // The way before: the totals counted on the window's connection as the work ends.
    const auto countHere = [&] { model.history().setStats(h.store().stats()); };

    // The process's first scan and deletion (the page scripts, the rules and the store warmed up) are
    // not measured.
    if (!openPost()) {
        std::fprintf(stderr, "the fixture post did not open\n");
        return 1;
    }
    measure(model, path, scan, nullptr);
    measure(model, path, remove, nullptr);

    enum class Setting { asFound, loaded, exporting };
    for (const Setting setting : {Setting::asFound, Setting::loaded, Setting::exporting}) {
        QList<Turns> scans[2];
        QList<Turns> deletions[2];
        int stillRunning = 0;
        int exportsStarted = 0;
        for (int r = 0; r < rounds; ++r) {
            for (const bool before : {false, true}) {
                if (!openPost()) {
                    std::fprintf(stderr, "the fixture post did not open\n");
                    return 1;
                }
                Load load(setting == Setting::loaded);
                std::unique_ptr<ExportJob> job;
                bool exported = false;
                if (setting == Setting::exporting) {
                    job = std::make_unique<ExportJob>(&h.store(), scratch.filePath(QStringLiteral("export.csv")));
                    QObject::connect(job.get(), &ExportJob::finished,
                                     [&](const ScanExport::Result &) { exported = true; });
                    job->start();
                    ++exportsStarted;
                }
                scans[before] << measure(model, path, scan, before ? std::function<void()>(countHere) : nullptr);
                deletions[before] << measure(model, path, remove, before ? std::function<void()>(countHere) : nullptr);
                if (job) {
                    stillRunning += exported ? 0 : 1;
                    job->cancel();
                    if (!QTest::qWaitFor([&] { return !job->running(); }, 120000))
                        std::fprintf(stderr, "the export did not stop\n");
                }
            }
        }
        const char *name = setting == Setting::asFound ? "the machine as it is"
            : setting == Setting::loaded               ? "a busy thread per core"
                                                       : "beside an export";
        print("after a scan", name, scans[0], scans[1]);
        print("after a deletion", name, deletions[0], deletions[1]);
        if (setting == Setting::exporting)
            std::printf("  (the export still ran when the deletion had ended in %d of %d rounds)\n", stillRunning,
                        exportsStarted);
    }
    bridge.browser.onNavigate = {};
    siteProcess.kill();
    siteProcess.waitForFinished(10000);
    return 0;
}
