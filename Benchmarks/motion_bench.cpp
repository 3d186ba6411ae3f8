// The window's motion on a real display: the check of the demo's 47-comment post and of two posts
// together (300 and 20 comments) with motion against reduced motion, in time, in the window
// thread's CPU and in the whole program's CPU (the web engine's helper processes apart); and the
// share of a core the window takes while the AI question waits for the owner. Each measure is a
// fresh window in a process of its own (the motion setting is read once a process), on the demo's
// stand-in sites and service, which this program serves; reduced and full motion alternate.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" ./build/motion_bench [rounds] [--baseline PROGRAM]
//                                                               [--only checks|question] [--shots DIR]
//
// Default 3 rounds. --baseline: another build of this program (the branch point's) measured in
// the same rounds, printed as "before". --shots: pictures of the window every 0.25 s of the first
// check into DIR, to look at its motion (their cost spoils the figures). Without a display the window is offscreen, which says
// nothing of the flushing a real window pays for.
//
// Goal: motion within 1.2x of reduced motion in time and CPU; a waiting window under 2 % of a core.

#include "ChildRound.h"
#include "DemoSite.h"
#include "DemoWindow.h"
#include "FakeService.h"
#include "FixtureSite.h"
#include "ProcessStats.h"
#include "Scan/PostCatalog.h"
#include "Shell/VeltraneBrowserApp.h"
#include "Store/PostKeys.h"
#include "TestMain.h"
#include "Theme/Design.h"
#include "WindowClicks.h"
#include "YouTubeFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>

using namespace vt::test;

namespace {

using bench::median;

// ---- the child: one window, one kind of measure ----------------------------------------

double cpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// What the window's thread, the program and its helpers spent, from one moment to another.
struct Reading {
    double wallMs = 0, guiMs = 0, procMs = 0, helpersMs = 0;
    QElapsedTimer clock;
    void start()
    {
        clock.start();
        guiMs = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        procMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        helpersMs = bench::childrenCpuMs(QCoreApplication::applicationPid());
    }
    void stop()
    {
        wallMs = clock.nsecsElapsed() / 1e6;
        guiMs = cpuMs(CLOCK_THREAD_CPUTIME_ID) - guiMs;
        procMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - procMs;
        helpersMs = bench::childrenCpuMs(QCoreApplication::applicationPid()) - helpersMs;
    }
    void print(const char *kind) const
    {
        std::printf("RESULT %s %.1f %.1f %.1f %.1f\n", kind, wallMs, guiMs, procMs, helpersMs);
        std::fflush(stdout);
    }
};

// Runs the window's event loop until `done` holds, looking every 25 ms (a wait that polls
// faster would itself show in the window's CPU).
bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    look.start(25);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

QString postKey(const QUrl &url)
{
    return PostKeys::canonical(url.toString())->url;
}

bool checked(DemoWindow &w, const QStringList &posts)
{
    if (w.model()->jobs().working())
        return false;
    for (const QString &p : posts)
        if (!w.tile(p) || !w.tile(p)->post().scannedAt)
            return false;
    return true;
}

int child(const QString &kind)
{
    isolateUserFolders();
    qputenv("VT_LANG", "en");
    int argc = 1;
    char name[] = "motion_bench";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    VeltraneBrowserApp::applyTheme(app);
    const QString curry = postKey(YouTubeFixture::watchUrl(QStringLiteral("vDemoMixed1")));
    const QStringList two{postKey(YouTubeFixture::watchUrl(QStringLiteral("vDemo300c01"))),
                          postKey(YouTubeFixture::shortsUrl(QStringLiteral("sDemoShort1")))};
    if (kind == QLatin1String("checks"))
        AppSettings::shared().setValue(QStringLiteral("vt.aiConsent"), true);
    DemoWindow w;
    // The owner's window has the focus (the window asks its questions only then); a display
    // without a window manager gives it none by itself.
    w.window->activateWindow();
    runUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 30000);
    if (!w.signIn() || !w.loadPosts(5)) {
        std::fputs("motion_bench: the window did not sign in and load the demo's posts\n", stderr);
        return 1;
    }
    runUntil([] { return false; }, 1000);   // the tiles' arrival settles
    // For a profiler (perf record -t PID follows the window's thread).
    std::fprintf(stderr, "motion_bench: measuring %s, pid %lld\n", qPrintable(kind),
                 QCoreApplication::applicationPid());
    Reading r;
    if (kind == QLatin1String("question")) {
        if (!w.checkOnly(curry) || !runUntil([] { return shownQuestion() != nullptr; }, DemoWindow::kSlow))
            return 1;
        runUntil([] { return false; }, 1000);   // the box's own showing settles
        r.start();
        QEventLoop idle;
        QTimer::singleShot(5000, &idle, &QEventLoop::quit);
        idle.exec();
        r.stop();
        r.print("question");
        return 0;
    }
    // Pictures of the window through the check, to look at its motion (they cost what they cost).
    QTimer shots;
    int shot = 0;
    const QString shotsDir = qEnvironmentVariable("VT_MOTION_SHOTS");
    QObject::connect(&shots, &QTimer::timeout, [&] {
        const QString name = QStringLiteral("%1/%2-%3.png")
                                 .arg(shotsDir,
                                      Design::reduceMotion() ? QStringLiteral("reduced") : QStringLiteral("motion"))
                                 .arg(++shot, 3, 10, QLatin1Char('0'));
        // The screen where the window is, with the page's own window in it.
        const QPoint at = w.window->mapToGlobal(QPoint());
        w.window->screen()->grabWindow(0, at.x(), at.y(), w.window->width(), w.window->height()).save(name);
    });
    if (!shotsDir.isEmpty())
        shots.start(250);
    r.start();
    if (!w.checkOnly(curry) || !runUntil([&] { return checked(w, {curry}); }, DemoWindow::kSlow))
        return 1;
    r.stop();
    shots.stop();
    r.print("one");
    runUntil([] { return false; }, 1000);
    if (!w.tickOnly(two))
        return 1;
    r.start();
    QTest::mouseClick(w.dock()->actionsArea()->scanButton(), Qt::LeftButton);
    if (!runUntil([&] { return checked(w, two); }, DemoWindow::kSlow))
        return 1;
    r.stop();
    r.print("two");
    return 0;
}

// ---- the parent: the stand-ins, the rounds and the table --------------------------------

struct Result {
    QList<double> wall, gui, proc, helpers;
};
// build ("before", "after") -> motion ("reduced", "motion") -> kind -> readings
using Results = QMap<QString, QMap<QString, QMap<QString, Result>>>;

bool runChild(const QString &program, const QString &kind, bool reduced, const QString &build, Results &out)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VT_REDUCE_MOTION"), reduced ? QStringLiteral("1") : QStringLiteral("0"));
    env.insert(QStringLiteral("VT_START_URL"), QStringLiteral("https://www.youtube.com/"));
    // The web engine's own messages are kept for a failure; this program's go on at once.
    const ChildRound round = runChildRound(program, {QStringLiteral("--child"), kind}, "motion_bench:", 600000, env);
    const QByteArray &text = round.out;
    bool any = false;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() != 6 || f.at(0) != "RESULT")
            continue;
        Result &r = out[build][reduced ? QStringLiteral("reduced") : QStringLiteral("motion")][QString(f.at(1))];
        r.wall << f.at(2).toDouble();
        r.gui << f.at(3).toDouble();
        r.proc << f.at(4).toDouble();
        r.helpers << f.at(5).toDouble();
        any = true;
    }
    if (!any || !round.ok)
        std::fprintf(stderr, "%s\nmotion_bench: %s %s (%s) failed\n", round.log.right(4000).constData(),
                     qPrintable(build), qPrintable(kind), reduced ? "reduced" : "motion");
    return any;
}

// The builds measured, the baseline first.
QStringList builds(const Results &results)
{
    QStringList out;
    for (const QString &b : {QStringLiteral("before"), QStringLiteral("after")})
        if (results.contains(b))
            out << b;
    return out;
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

void printChecks(const Results &results, const QString &kind, const char *title)
{
    if (!results.value(QStringLiteral("after")).value(QStringLiteral("reduced")).contains(kind))
        return;
    std::printf("\n%s (medians; ms)\n", title);
    std::printf("  %-7s %-8s %9s %9s %9s %9s   %-22s\n", "build", "motion", "time", "gui cpu", "proc cpu", "helpers",
                "x reduced: time gui proc");
    for (const QString &build : builds(results)) {
        const Result base = results[build].value(QStringLiteral("reduced")).value(kind);
        for (const QString &m : {QStringLiteral("reduced"), QStringLiteral("motion")}) {
            const Result r = results[build].value(m).value(kind);
            if (r.wall.isEmpty())
                continue;
            std::printf("  %-7s %-8s %9.0f %9.0f %9.0f %9.0f   %5.2fx %5.2fx %5.2fx\n", qPrintable(build),
                        qPrintable(m), median(r.wall), median(r.gui), median(r.proc), median(r.helpers),
                        ratio(median(r.wall), median(base.wall)), ratio(median(r.gui), median(base.gui)),
                        ratio(median(r.proc), median(base.proc)));
        }
    }
}

void printQuestion(const Results &results)
{
    if (!results.value(QStringLiteral("after")).value(QStringLiteral("reduced")).contains(QStringLiteral("question")))
        return;
    std::printf("\nthe window waiting on the AI question (medians; share of one core over 5 s)\n");
    std::printf("  %-7s %-8s %9s %9s %9s\n", "build", "motion", "gui", "proc", "helpers");
    for (const QString &build : builds(results))
        for (const QString &m : {QStringLiteral("reduced"), QStringLiteral("motion")}) {
            const Result r = results[build].value(m).value(QStringLiteral("question"));
            if (r.wall.isEmpty())
                continue;
            const double wall = median(r.wall);
            std::printf("  %-7s %-8s %8.1f%% %8.1f%% %8.1f%%\n", qPrintable(build), qPrintable(m),
                        100 * median(r.gui) / wall, 100 * median(r.proc) / wall, 100 * median(r.helpers) / wall);
        }
}

double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : 0;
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
    QString baseline;
    QStringList kinds{QStringLiteral("checks"), QStringLiteral("question")};
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--baseline") && i + 1 < args.size())
            baseline = QFileInfo(args.at(++i)).absoluteFilePath();
        else if (args.at(i) == QLatin1String("--only") && i + 1 < args.size())
            kinds = {args.at(++i)};
        else if (args.at(i) == QLatin1String("--shots") && i + 1 < args.size())
            qputenv("VT_MOTION_SHOTS", QFileInfo(args.at(++i)).absoluteFilePath().toLocal8Bit());
        else if (args.at(i).toInt() > 0)
            rounds = args.at(i).toInt();
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        std::fputs("motion_bench: no DISPLAY; run it under xvfb-run to see what a real window pays\n", stderr);
    FixtureSite *site = FixtureSite::startShared();
    FakeService service;
    if (!site || !service.start()) {
        std::fputs("motion_bench: the stand-ins did not start\n", stderr);
        return 1;
    }
    qputenv("VT_SERVER_URL", service.url().toString().toUtf8());
    DemoSite demo;
    demo.install(*site);

    QList<QPair<QString, QString>> builds;
    if (!baseline.isEmpty())
        builds << qMakePair(QStringLiteral("before"), baseline);
    builds << qMakePair(QStringLiteral("after"), QCoreApplication::applicationFilePath());
    const double loadBefore = loadAverage();
    Results results;
    for (int round = 0; round < rounds; ++round)
        for (const auto &[build, program] : builds)
            for (const bool reduced : {true, false})
                for (const QString &kind : std::as_const(kinds)) {
                    std::fprintf(stderr, "round %d: %s %s %s\n", round + 1, qPrintable(build), qPrintable(kind),
                                 reduced ? "reduced" : "motion");
                    runChild(program, kind, reduced, build, results);
                }
    std::printf("motion_bench: %d rounds, load average %.1f before and %.1f after, display %s\n", rounds, loadBefore,
                loadAverage(), qEnvironmentVariableIsEmpty("DISPLAY") ? "none (offscreen)" : qgetenv("DISPLAY").data());
    printChecks(results, QStringLiteral("one"), "a check of the 47-comment post");
    printChecks(results, QStringLiteral("two"), "a check of two posts (300 and 20 comments)");
    printQuestion(results);
    return 0;
}
