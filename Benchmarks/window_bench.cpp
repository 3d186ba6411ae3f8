// The real window's turns on a real display: the start's fill and the owner's clicks (the panel's
// tabs, a tile's tick, a post opened from its tile, a scroll of the post list), over an empty
// history and a year of history. For each step: the longest the window's event loop went without
// running, the thread's own processor time in its longest turn, and what the window flushed to
// the screen: how many flushes, the largest and the sum of their areas as a share of the window.
// Each measure is a window in a process of its own, as the application makes it, over a fresh copy
// of the history; a baseline build of this program runs the same rounds, alternating.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" ./build/window_bench [rounds, default 3]
//       [--baseline PROGRAM] [--comments N, default 1000000] [--histories empty,uniform,realistic]
//       [--keep DIR: the built histories, kept between runs] [--cold-shaders]
//
// Mesa keeps the shaders it compiled on disk, so an owner's software or hardware GL compiles them
// on the first start of the machine only. The rounds share one such cache, primed by a first start
// over an empty history that is shown on its own ("empty, first start"); --cold-shaders gives
// every round a cache of its own, so that each pays the compile.
//
// Goal: no turn of the window over 50 ms, and the year's figures within 1.2x of the empty one's.
// The child prints its pid and where its longest turns lay (CLOCK_MONOTONIC seconds, as
// `perf record -k CLOCK_MONOTONIC` stamps samples) to look at them with perf.

#include "BigHistory.h"
#include "ChildRound.h"
#include "FakeService.h"
#include "FixtureSite.h"
#include "ProcessStats.h"
#include "RealisticHistory.h"
#include "ShownWindow.h"
#include "StallProbe.h"
#include "TestMain.h"

#include "Base/AppSettings.h"
#include "Base/ImageStore.h"
#include "Browser/Browser.h"
#include "Panel/PanelTabs.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Posts/PostDesk.h"
#include "Scan/ChannelPost.h"
#include "Shell/FirstPageWatch.h"
#include "Shell/VeltraneBrowserApp.h"
#include "Store/ScanStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vt::test;

namespace {

using bench::median;

constexpr double kGoalMs = 50.0;

// ---- the child: one window over one history ---------------------------------------------

// What the window painted for the screen, flush by flush: the widgets' paint events between two
// syncs of the window, in the window's coordinates. A sync starts with the window's update
// request or with an expose.
class FlushWatch : public QObject {
public:
    explicit FlushWatch(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~FlushWatch() override { qApp->removeEventFilter(this); }

    void start()
    {
        close();
        m_flushes = 0;
        m_largest = 0;
        m_sum = 0;
    }
    int flushes()
    {
        close();
        return m_flushes;
    }
    // Shares of the window's area.
    double largest()
    {
        close();
        return m_largest;
    }
    double sum()
    {
        close();
        return m_sum;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched == m_window) {
            close();
        } else if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->window() == m_window)
                m_open += static_cast<QPaintEvent *>(event)->region().translated(widget->mapTo(m_window, QPoint()));
        }
        return false;
    }

private:
    void close()
    {
        if (m_open.isEmpty())
            return;
        const double whole = double(m_window->width()) * m_window->height();
        double area = 0;
        for (const QRect &r : m_open)
            area += double(r.width()) * r.height();
        area = std::min(area / whole, 1.0);
        ++m_flushes;
        m_largest = std::max(m_largest, area);
        m_sum += area;
        m_open = QRegion();
    }

    QWidget *m_window;
    QRegion m_open;
    int m_flushes = 0;
    double m_largest = 0;
    double m_sum = 0;
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Turns the window's event loop until `done` holds (looked at after every event) and then for
// `settleMs` more; false when `done` did not come within the limit.
bool runUntil(const std::function<bool()> &done, int settleMs, int limitMs = 120000)
{
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer after;
    bool ended = false;
    // An idle window has no events: this wakes the loop to look at the time.
    QTimer wake;
    wake.start(10);
    while (clock.elapsed() < limitMs) {
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!ended && done()) {
            ended = true;
            after.start();
        }
        if (ended && after.elapsed() >= settleMs)
            return true;
    }
    return false;
}

// A still of each post of the history in the image cache, as the sites' thumbnails are kept.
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

struct Step {
    QString name;
    std::function<bool()> act;    // the owner's click; false when it cannot be made here
    std::function<bool()> done;   // what the owner waits to see
};

int child(const QString &history)
{
    isolateUserFolders();
    qputenv("VT_LANG", "en");
    int argc = 1;
    char name[] = "window_bench";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    VeltraneBrowserApp::applyTheme(app);
    AppSettings::shared().setValue(QStringLiteral("vt.keepDays"), 365);
    const QString store = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Veltrane"));
    QDir().mkpath(store);
    if (!history.isEmpty()) {
        writeThumbnails(history);
        if (!QFile::copy(history, QDir(store).filePath(QStringLiteral("scans.sqlite")))) {
            std::fputs("window_bench: the history could not be put in place\n", stderr);
            return 1;
        }
    }

    ShownWindow w;
    w.window->activateWindow();
    WorkspaceView *workspace = w.workspace();
    PostDock *dock = w.dock();
    PostDesk *desk = w.state.desk();
    SpamPanel *panel = w.panel();
    SpamPanelModel *vm = panel->viewModel();
    FlushWatch flushes(w.window.get());
    StallProbe probe(5);
    std::fprintf(stderr, "window_bench: pid %lld\n", QCoreApplication::applicationPid());

    const auto panelSettled = [vm] {
        return vm->postsKnown() && vm->shownCurrent() && !vm->reading() && !vm->counting();
    };
    const auto report = [&](const QString &step) {
        probe.stop();
        std::printf("RESULT %s %.2f %.2f %.2f %d %.4f %.4f\n", qPrintable(step), probe.longestMs(),
                    std::max(0.0, probe.longestReadyMs()), probe.longestOwnMs(), flushes.flushes(), flushes.largest(),
                    flushes.sum());
        std::fprintf(stderr, "window_bench: %s: longest own turn %.1f ms at %.6f-%.6f\n", qPrintable(step),
                     probe.longestOwnMs(), probe.longestOwnFrom(), probe.longestOwnTo());
        std::fflush(stdout);
    };

    // The start: from the first page on screen until the post list has every tile and the panel
    // its first read and count, and half a second more.
    QElapsedTimer limit;
    limit.start();
    while (!workspace->firstPage()->isShown() && limit.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    probe.start();
    flushes.start();
    const bool filled = runUntil(
        [&] {
        return dock->appeared() && desk->filled() && dock->tiles().size() == desk->posts(dock->siteKey()).size()
            && panelSettled();
        },
        500);
    if (!filled) {
        std::fputs("window_bench: the window did not fill\n", stderr);
        return 1;
    }
    report(QStringLiteral("fill"));
    // What a flush of this window is: a plain image put on screen, or a composition of the whole
    // window through the graphics API (where the window holds the page's view).
    std::fprintf(stderr, "window_bench: the window's surface is %s\n",
                 w.window->windowHandle()->surfaceType() == QSurface::RasterSurface
                     ? "a plain image"
                     : "composed through the graphics API");
    runUntil([] { return true; }, 1000);

    const auto clickTab = [&](PanelTab tab) {
        PanelTabs *tabs = panel->tabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->buttonRect(tab).center().toPoint());
        return true;
    };
    const auto tabShown = [&](PanelTab tab) { return [&, tab] { return vm->tab() == tab && panelSettled(); }; };
    PostTile *first = dock->tiles().isEmpty() ? nullptr : dock->tiles().first();
    const bool wasTicked = first && first->look().ticked;
    QScrollBar *bar = dock->findChild<QScrollArea *>() ? dock->findChild<QScrollArea *>()->verticalScrollBar()
                                                       : nullptr;
    const QList<Step> steps{
        {QStringLiteral("flagged"), [&] { return clickTab(PanelTab::spam); }, tabShown(PanelTab::spam)},
        {QStringLiteral("deleted"), [&] { return clickTab(PanelTab::deleted); }, tabShown(PanelTab::deleted)},
        {QStringLiteral("comments"), [&] { return clickTab(PanelTab::comments); }, tabShown(PanelTab::comments)},
        {QStringLiteral("tick"),
         [&] {
        if (!first)
            return false;
        w.clickTick(first);
        return true;
         },
         [&] { return first->look().ticked != wasTicked; }},
        {QStringLiteral("untick"),
         [&] {
        if (!first)
            return false;
        w.clickTick(first);
        return true;
         },
         [&] { return first->look().ticked == wasTicked; }},
        {QStringLiteral("scroll"),
         [&] {
        if (!bar || bar->maximum() <= 0)
            return false;
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
         },
         [] { return true; }},
        {QStringLiteral("open"),
         [&] {
        if (!first)
            return false;
        w.clickTile(first);
        return true;
         },
         [&] {
        return w.browser()->address().contains(first->post().url.section(u'=', -1)) && !w.browser()->isLoading()
            && panelSettled();
        }},
        };
    for (const Step &step : steps) {
        probe.start();
        flushes.start();
        if (!step.act())
            continue;
        if (!runUntil(step.done, 700)) {
            std::fprintf(stderr, "window_bench: %s did not settle\n", qPrintable(step.name));
            return 1;
        }
        report(step.name);
    }

    // What one flush costs by the size of what changed: a rectangle of the panel (away from the
    // page) or the whole window marked for repainting, painted and flushed at once.
    const QRect panelArea(panel->mapTo(w.window.get(), QPoint()), panel->size());
    const QList<QPair<QString, QRect>> areas{
        {QStringLiteral("16x16"), QRect(panelArea.topLeft() + QPoint(40, 40), QSize(16, 16))},
        {QStringLiteral("100x100"), QRect(panelArea.topLeft() + QPoint(40, 40), QSize(100, 100))},
        {QStringLiteral("panel"), panelArea},
        {QStringLiteral("window"), w.window->rect()},
    };
    for (const auto &[name, area] : areas) {
        QList<double> wall, cpu;
        for (int i = 0; i < 15; ++i) {
            runUntil([] { return true; }, 40);
            w.window->update(area);
            QElapsedTimer clock;
            clock.start();
            const double before = threadCpuMs();
            QCoreApplication::sendPostedEvents(w.window.get(), QEvent::UpdateRequest);
            cpu << threadCpuMs() - before;
            wall << double(clock.nsecsElapsed()) / 1e6;
        }
        std::printf("FLUSH %s %.3f %.3f\n", qPrintable(name), median(wall), median(cpu));
    }
    std::fflush(stdout);
    return 0;
}

// ---- the parent: the histories, the stand-ins, the rounds and the table ------------------

struct Result {
    QList<double> wait, ready, own, flushes, largest, sum;
    QList<double> flushWall, flushCpu;   // the flush's cost by size
};
// build -> history -> step (or the size of a flush) -> readings
using Results = QMap<QString, QMap<QString, QMap<QString, Result>>>;
const QStringList kAreas{QStringLiteral("16x16"), QStringLiteral("100x100"), QStringLiteral("panel"),
                         QStringLiteral("window")};

const QStringList kSteps{QStringLiteral("fill"),     QStringLiteral("flagged"), QStringLiteral("deleted"),
                         QStringLiteral("comments"), QStringLiteral("tick"),    QStringLiteral("untick"),
                         QStringLiteral("scroll"),   QStringLiteral("open")};

bool runChild(const QString &program, const QString &history, const QString &label, const QString &build, Results &out)
{
    const ChildRound round = runChildRound(program, {QStringLiteral("--child"), history}, "window_bench:", 900000,
                                           QProcessEnvironment::systemEnvironment(), "  ");
    const QByteArray &text = round.out;
    bool any = false;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() == 4 && f.at(0) == "FLUSH") {
            Result &r = out[build][label][QString(f.at(1))];
            r.flushWall << f.at(2).toDouble();
            r.flushCpu << f.at(3).toDouble();
            any = true;
            continue;
        }
        if (f.size() != 8 || f.at(0) != "RESULT")
            continue;
        Result &r = out[build][label][QString(f.at(1))];
        r.wait << f.at(2).toDouble();
        r.ready << f.at(3).toDouble();
        r.own << f.at(4).toDouble();
        r.flushes << f.at(5).toDouble();
        r.largest << f.at(6).toDouble();
        r.sum << f.at(7).toDouble();
        any = true;
    }
    if (!any || !round.ok)
        std::fprintf(stderr, "%s\nwindow_bench: %s over the %s history failed\n", round.log.right(4000).constData(),
                     qPrintable(build), qPrintable(label));
    return any;
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

double worst(const QList<double> &v)
{
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : 0;
}

void printTable(const Results &results, const QStringList &labels)
{
    QStringList builds;
    for (const QString &b : {QStringLiteral("before"), QStringLiteral("after")})
        if (results.contains(b))
            builds << b;
    const QString empty = QStringLiteral("empty");
    for (const QString &label : labels) {
        std::printf("\n%s history (medians over the rounds; worst own turn in brackets; areas as shares of the "
                    "window)\n",
                    qPrintable(label));
        std::printf("  %-9s %-7s %9s %9s %15s %8s %9s %9s   %-9s %-9s\n", "step", "build", "wait ms", "ready ms",
                    "own turn ms", "flushes", "largest", "area sum", "own/bef.", "own/empty");
        for (const QString &step : kSteps)
            for (const QString &build : builds) {
                const Result r = results[build].value(label).value(step);
                if (r.own.isEmpty())
                    continue;
                const Result before = results.value(QStringLiteral("before")).value(label).value(step);
                const Result base = results[build].value(empty).value(step);
                std::printf("  %-9s %-7s %9.1f %9.1f %7.1f (%5.1f) %8.0f %8.0f%% %8.0f%%   %-9s %-9s\n",
                            qPrintable(step), qPrintable(build), median(r.wait), median(r.ready), median(r.own),
                            worst(r.own), median(r.flushes), 100 * median(r.largest), 100 * median(r.sum),
                            before.own.isEmpty() || build == QLatin1String("before")
                                ? "-"
                                : qPrintable(QString::number(ratio(median(r.own), median(before.own)), 'f', 2) + 'x'),
                            base.own.isEmpty() || label == empty
                                ? "-"
                                : qPrintable(QString::number(ratio(median(r.own), median(base.own)), 'f', 2) + 'x'));
            }
        std::printf("  one flush by what changed (medians): wall ms / the window thread's cpu ms\n");
        for (const QString &area : kAreas)
            for (const QString &build : builds) {
                const Result r = results[build].value(label).value(area);
                if (!r.flushWall.isEmpty())
                    std::printf("    %-9s %-7s %8.2f %8.2f\n", qPrintable(area), qPrintable(build), median(r.flushWall),
                                median(r.flushCpu));
            }
    }
}

}   // namespace

int main(int argc, char *argv[])
{
    // On a display the window is a real one; the tests' helpers would make it offscreen.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (argc > 2 && QByteArray(argv[1]) == "--child")
        return child(QString::fromLocal8Bit(argv[2]));
    isolateUserFolders();
    QApplication app(argc, argv);
    int rounds = 3;
    int comments = 1000000;
    QString baseline;
    QString keep;
    bool coldShaders = false;
    QStringList kinds{QStringLiteral("empty"), QStringLiteral("uniform"), QStringLiteral("realistic")};
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--baseline") && i + 1 < args.size())
            baseline = QFileInfo(args.at(++i)).absoluteFilePath();
        else if (args.at(i) == QLatin1String("--comments") && i + 1 < args.size())
            comments = std::max(1000, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--histories") && i + 1 < args.size())
            kinds = args.at(++i).split(u',', Qt::SkipEmptyParts);
        else if (args.at(i) == QLatin1String("--keep") && i + 1 < args.size())
            keep = QFileInfo(args.at(++i)).absoluteFilePath();
        else if (args.at(i) == QLatin1String("--cold-shaders"))
            coldShaders = true;
        else if (args.at(i).toInt() > 0)
            rounds = args.at(i).toInt();
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        std::fputs("window_bench: no DISPLAY; run it under xvfb-run to see what a real window pays\n", stderr);
    QTemporaryDir built;
    if (keep.isEmpty())
        keep = built.path();
    QDir().mkpath(keep);
    const QDateTime now = QDateTime::currentDateTime();
    QList<QPair<QString, QString>> histories;
    for (const QString &kind : std::as_const(kinds)) {
        if (kind == QLatin1String("empty")) {
            histories << qMakePair(kind, QString());
            continue;
        }
        const QString file = QDir(keep).filePath(QStringLiteral("%1-%2.sqlite").arg(kind).arg(comments));
        if (!QFileInfo::exists(file)) {
            bool ok = false;
            if (kind == QLatin1String("uniform")) {
                BigHistory year;
                year.comments = comments;
                year.days = 365;
                ok = year.write(file, now);
            } else if (kind == QLatin1String("realistic")) {
                RealisticHistory year;
                year.comments = comments;
                ok = year.write(file, now);
            }
            if (!ok) {
                std::fprintf(stderr, "window_bench: could not build the %s history\n", qPrintable(kind));
                return 1;
            }
        }
        histories << qMakePair(kind, file);
    }

    FixtureSite *site = FixtureSite::startShared();
    FakeService service;
    if (!site || !service.start()) {
        std::fputs("window_bench: the stand-ins did not start\n", stderr);
        return 1;
    }
    qputenv("VT_SERVER_URL", service.url().toString().toUtf8());
    site->page("www.youtube.com", "/bench",
               "<!doctype html><html><head><title>Bench</title></head><body><h1>Page</h1>"
               "<p>A local page for the start.</p></body></html>");
    qputenv("VT_START_URL", "https://www.youtube.com/bench");

    QList<QPair<QString, QString>> builds;
    if (!baseline.isEmpty())
        builds << qMakePair(QStringLiteral("before"), baseline);
    builds << qMakePair(QStringLiteral("after"), QCoreApplication::applicationFilePath());
    const double loadBefore = loadAverage();
    Results results;
    QStringList labels;
    // Each build's rounds share the shader cache its own first start made.
    QTemporaryDir shaders;
    const bool ownCache = !coldShaders && qEnvironmentVariableIsEmpty("MESA_SHADER_CACHE_DIR");
    const auto useShaders = [&](const QString &build) {
        if (ownCache)
            qputenv("MESA_SHADER_CACHE_DIR", QDir(shaders.path()).filePath(build).toUtf8());
    };
    if (!coldShaders) {
        const QString first = QStringLiteral("empty, first start");
        for (const auto &[build, program] : std::as_const(builds)) {
            std::fprintf(stderr, "first start: %s, empty history\n", qPrintable(build));
            useShaders(build);
            runChild(program, QString(), first, build, results);
        }
        labels << first;
    }
    for (int round = 0; round < rounds; ++round)
        for (const auto &[label, file] : std::as_const(histories))
            for (const auto &[build, program] : std::as_const(builds)) {
                std::fprintf(stderr, "round %d: %s, %s history\n", round + 1, qPrintable(build), qPrintable(label));
                useShaders(build);
                runChild(program, file, label, build, results);
            }
    std::printf("window_bench: %d rounds, %d comments, load average %.1f before and %.1f after, display %s; goal: "
                "no turn over %.0f ms\n",
                rounds, comments, loadBefore, loadAverage(),
                qEnvironmentVariableIsEmpty("DISPLAY") ? "none (offscreen)" : qgetenv("DISPLAY").data(), kGoalMs);
    for (const auto &h : std::as_const(histories))
        labels << h.first;
    printTable(results, labels);
    return 0;
}
