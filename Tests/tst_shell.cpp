// The window's decisions without a window: theme, controls, layout and resizers, window frame,
// start-up values, site list, accounts menu, agent setup, browser pane and page menu, in both
// languages.
#include "Scan/AIPass.h"
#include "Browser/Browser.h"
#include "Shell/AccountMenu.h"
#include "Shell/AgentSetupView.h"
#include "Shell/AppState.h"
#include "Shell/BrowserPane.h"
#include "Theme/CheckGlyph.h"
#include "Theme/Design.h"
#include "Theme/HeaderButton.h"
#include "Theme/IconButton.h"
#include "Theme/MotionClock.h"
#include "Shell/MainWindow.h"
#include "Shell/PaneResizer.h"
#include "Theme/PlainText.h"
#include "Theme/RangeSlider.h"
#include "Theme/ServiceIcon.h"
#include "Shell/SidebarSites.h"
#include "Shell/VeltraneBrowserApp.h"
#include "Shell/WebViewHost.h"
#include "Scan/SpamModel.h"
#include "Shell/WindowAlerts.h"
#include "Theme/Avatar.h"
#include "Theme/Popover.h"
#include "Theme/Spinner.h"
#include "Theme/WorkspaceButton.h"
#include "Shell/WorkspaceSidebar.h"
#include "Shell/WorkspaceView.h"
#include "LanguageScope.h"
#include "TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QTest>
#include <QTextDocument>

#include <atomic>
#include <ctime>
#include <optional>
#include <thread>
#include <vector>

// Lets the data-driven tests below carry these types in QTest columns and compare them in QTEST,
// because a column's type has to be known to QVariant.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(LoginProvider)
Q_DECLARE_METATYPE(LoginStatus)
Q_DECLARE_METATYPE(Alerts::Question)

namespace {

// Compares two colours channel by channel, allowing 3 either way and ignoring alpha. For example
// (10,10,10) and (13,7,10) count as near, but (14,10,10) does not. Grabbed pixels are compared
// this way rather than exactly against theme colours.
bool near(const QColor &a, const QColor &b)
{
    // Each of red, green and blue must be within 3; the first channel that differs by 4 or more
    // makes the result false.
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

}   // namespace

using Opt = std::optional<double>;
// The zoom rows use this type; an empty Opt means the expected answer is "leave the zoom as it
// is".
Q_DECLARE_METATYPE(Opt)

class ShellTest : public QObject {
    Q_OBJECT
private slots:
    // --- theme ------------------------------------------------------------------------------

    void risk_data()
    {
        // The rows sit on both sides of each step. 90 and above, including 130, give the brand
        // colour; 70 to 89 give orange; 50 to 69 give amber; anything lower, including negatives,
        // gives grey.
        QTest::addColumn<int>("percent");
        QTest::addColumn<QColor>("color");
        const QColor orange = QColor::fromRgb(224, 118, 47), amber = QColor::fromRgb(214, 172, 46),
                     grey = QColor::fromRgb(140, 140, 140);
        QTest::newRow("100") << 100 << Design::brand();
        QTest::newRow("above 100") << 130 << Design::brand();
        QTest::newRow("90") << 90 << Design::brand();
        QTest::newRow("89") << 89 << orange;
        QTest::newRow("70") << 70 << orange;
        QTest::newRow("69") << 69 << amber;
        QTest::newRow("50") << 50 << amber;
        QTest::newRow("49") << 49 << grey;
        QTest::newRow("0") << 0 << grey;
        QTest::newRow("negative") << -5 << grey;
    }
    // The colour must match exactly, so changing any of the three local RGB values or
    // Design::brand() changes what passes.
    void risk()
    {
        QFETCH(int, percent);
        QFETCH(QColor, color);
        QCOMPARE(Design::risk(percent), color);
    }

    // Several palette names are aliases of base colours: accent, danger and warn all equal text(),
    // so changing text() changes all of them. spamHit keeps the brand RGB with alpha 0.9.
    void paletteAliases()
    {
        QCOMPARE(Design::accent(), Design::text());
        QCOMPARE(Design::danger(), Design::text());
        QCOMPARE(Design::warn(), Design::text());
        QCOMPARE(Design::onAccent(), Design::canvas());
        QCOMPARE(Design::accentSoft(), Design::elevated());
        QCOMPARE(Design::tint(), Design::muted());
        QCOMPARE(Design::success(), Design::secondary());
        QCOMPARE(Design::spamHit().rgb(), Design::brand().rgb());
        QCOMPARE(Design::spamHit().alphaF(), 0.9f);
        QCOMPARE(Design::canvas(), QColor(10, 10, 10));
        QCOMPARE(Design::signedIn(), QColor(0, 208, 255));
        // The border is white at qRound(0.08 * 255) = qRound(20.4) = 20 alpha, compared as RGBA so
        // that the alpha counts.
        QCOMPARE(Design::border().rgba(), QColor(255, 255, 255, qRound(0.08 * 255)).rgba());
    }

    void reduceMotion_data()
    {
        // A null QByteArray stands for an unset variable, which differs from "0". The gtk column
        // holds the settings file's contents, and empty means no file is written.
        QTest::addColumn<QByteArray>("env");   // null: unset
        QTest::addColumn<QByteArray>("gtk");   // settings.ini contents; empty: no file
        QTest::addColumn<bool>("reduced");
        // The variable decides when it is set, in either direction. Only when it is unset does
        // gtk-enable-animations matter, where "0" or "false" reduce motion and "1" does not.
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << false;
        QTest::newRow("variable on") << QByteArray("1") << QByteArray() << true;
        QTest::newRow("variable off beats the desktop")
            << QByteArray("0") << QByteArray("[Settings]\ngtk-enable-animations=0\n") << false;
        QTest::newRow("desktop animations off")
            << QByteArray() << QByteArray("[Settings]\ngtk-enable-animations=false\n") << true;
        QTest::newRow("desktop animations on")
            << QByteArray() << QByteArray("[Settings]\ngtk-enable-animations=1\n") << false;
    }
    // Each row gets its own temporary directory, which is removed when it goes out of scope, so
    // rows never see one another's settings file.
    void reduceMotion()
    {
        QFETCH(QByteArray, env);
        QFETCH(QByteArray, gtk);
        QFETCH(bool, reduced);
        QTemporaryDir dir;
        QString path;
        // With no contents, path stays an empty string, and reduceMotion is called with no file to
        // read.
        if (!gtk.isEmpty()) {
            path = dir.filePath("settings.ini");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The QFile closes at the end of this block, flushing the bytes to disk before
            // Design::reduceMotion opens the path.
            f.write(gtk);
        }
        QCOMPARE(Design::reduceMotion(env, path), reduced);
    }

    // The motion clock ticks what shows and nothing else: a hidden, minimised or stopped motion
    // gets no frames, nor does one whose window a question box holds; the clock stops with them.
    void motionClockMovesWhatShows_data()
    {
        // Only the "shown" row expects frames to keep coming. Every other way of taking the dot
        // out of sight expects them to stop.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("moves");
        for (const char *how : {"shown", "hidden", "minimised", "held by a question", "stopped"})
            QTest::newRow(how) << QString(how) << (QByteArray(how) == "shown");
    }
    // Uses the process-wide shared clock, so this test and the next ones depend on earlier tests
    // leaving no motion running. frames counts how many times the clock calls the callback
    // registered for the dot.
    void motionClockMovesWhatShows()
    {
        QFETCH(QString, how);
        QFETCH(bool, moves);
        MotionClock &clock = MotionClock::shared();
        QWidget window;
        window.resize(200, 100);
        auto *dot = new QWidget(&window);
        dot->setGeometry(10, 10, 16, 16);
        int frames = 0;
        clock.run(dot, [&] { ++frames; });
        window.show();
        // Frames only come once the window is on screen, so the test waits for exposure and then
        // for two frames. Only then is the clock proven to be running before the dot is taken out
        // of sight.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 2, 20000);
        QVERIFY(clock.moving(dot));

        // The box is a child of the window, and open() shows it window-modal. That is what "held
        // by a question" means for the clock.
        QMessageBox box(QMessageBox::Question, QStringLiteral("?"), QString(), QMessageBox::Yes, &window);
        // What takes the motion out of sight, and what brings it back.
        const QHash<QString, std::pair<std::function<void()>, std::function<void()>>> steps{
            {"shown", {[] {}, [] {}}},
            {"hidden", {[&] { dot->hide(); }, [&] { dot->show(); }}},
            {"minimised", {[&] { window.showMinimized(); }, [&] { window.showNormal(); }}},
            {"held by a question", {[&] { box.open(); }, [&] { box.accept(); }}},
            {"stopped", {[&] { clock.stop(dot); }, [&] { clock.run(dot, [&] { ++frames; }); }}},
        };
        // Applies the row's hiding step. Nothing is awaited here, because the clock learns of the
        // change through events.
        steps.value(how).first();
        // QTRY polls until the clock has noticed. ticking() must fall to false as well, so the
        // shared timer itself stops when its only motion is out of sight.
        QTRY_COMPARE(clock.moving(dot), moves);
        QTRY_COMPARE(clock.ticking(), moves);
        const int before = frames;
        if (moves) {
            QTRY_VERIFY_WITH_TIMEOUT(frames >= before + 2, 20000);
        } else {
            // Waits three tick intervals. A single frame in that time would show that a hidden,
            // minimised, held or stopped motion still gets ticks.
            QTest::qWait(3 * clock.intervalMs());
            QCOMPARE(frames, before);
        }

        // Shown again, it moves again.
        steps.value(how).second();
        QTRY_VERIFY(clock.moving(dot));
        const int again = frames;
        QTRY_VERIFY_WITH_TIMEOUT(frames >= again + 2, 20000);
    }

    // The motions of one window draw their frames together: the window is composed once a tick,
    // not once for each of them.
    void motionsOfAWindowShareItsFrames()
    {
        // Two spinners in one window run at once. The test checks that their ticks lead to one
        // window composition per tick, not one per spinner.
        MotionClock &clock = MotionClock::shared();
        QWidget window;
        window.resize(200, 100);
        Spinner one(16, 11, 1.8, &Design::secondary, &window);
        Spinner two(14, 9, 1.6, &Design::muted, &window);
        two.move(40, 0);
        // Both spinners get this set before the window is shown.
        one.setHideWhenStill(false);
        two.setHideWhenStill(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Counts Paint events on each spinner and UpdateRequest events on the window, which mark a
        // composition. A bool added to an int counts as 0 or 1, and returning false lets every
        // event through unchanged.
        struct Counter : QObject {
            int paints = 0, composed = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                paints += e->type() == QEvent::Paint;
                composed += e->type() == QEvent::UpdateRequest;
                return false;
            }
        } first, second, windowFrames;
        one.installEventFilter(&first);
        two.installEventFilter(&second);
        window.installEventFilter(&windowFrames);
        one.setRunning(true);
        two.setRunning(true);
        QVERIFY(one.running() && two.running());
        // Waits until each spinner has painted at least four times. The 30-second limit allows for
        // slow or loaded test machines.
        QTRY_VERIFY_WITH_TIMEOUT(first.paints >= 4 && second.paints >= 4, 30000);
        one.setRunning(false);
        two.setRunning(false);
        // Once both spinners stop, the shared clock must stop ticking at once, with no QTRY.
        QVERIFY(!clock.ticking());
        // If each spinner's ticks composed the window separately, the window would be composed
        // about as often as both spinners together paint (eight or more here). Sharing allows at
        // most the larger count plus one, so 4 and 4 paints allow 5.
        QVERIFY2(windowFrames.composed <= std::max(first.paints, second.paints) + 1,
                 qPrintable(QStringLiteral("%1 frames composed for %2 and %3 paints")
                                .arg(windowFrames.composed)
                                .arg(first.paints)
                                .arg(second.paints)));
    }

    // Frames are priced by what they cost the window's thread: a dear one (40 ms) spaces the next
    // ones out at once, though never below ten a second; cheaper ones bring the pace back little by
    // little. Threads busy beside the window's (a scan's workers) are no part of a frame's price.
    void motionClockPacesByWhatAFrameCosts_data()
    {
        // The same check runs with no extra threads and with three threads spinning on other
        // cores.
        QTest::addColumn<int>("busyThreads");
        QTest::newRow("alone") << 0;
        QTest::newRow("three busy threads beside it") << 3;
    }
    void motionClockPacesByWhatAFrameCosts()
    {
        QFETCH(int, busyThreads);
        // Reads the CPU time used so far by the calling thread alone, in milliseconds. For
        // example, 2 s and 500000000 ns give 2500 ms. Busy threads elsewhere do not move this
        // clock, so a frame's cost is the window thread's own.
        const auto threadMs = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
        };
        // Each busy thread spins on a relaxed load until quit turns true. The jthreads join when
        // the vector is destroyed.
        std::atomic<bool> quit = false;
        std::vector<std::jthread> busy;
        for (int i = 0; i < busyThreads; ++i)
            busy.emplace_back([&quit] {
                while (!quit.load(std::memory_order_relaxed)) { }
            });
        // This guard is declared after the vector, so it is destroyed first and sets quit before
        // the jthreads join. Without it, the joins would wait on loops that ignore the stop token,
        // and the test would never end.
        const auto stopBusy = qScopeGuard([&] { quit = true; });
        MotionClock &clock = MotionClock::shared();
        QWidget window;
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Captured by reference, so the test can change what each frame costs while the clock is
        // running.
        double spendMs = 40;
        int frames = 0;
        // Each frame busy-waits until spendMs of this thread's CPU time has passed, so a frame
        // costs that much of the window thread.
        clock.run(&window, [&] {
            ++frames;
            const double start = threadMs();
            while (threadMs() - start < spendMs) { }
        });
        // Declared after the window, this guard stops the motion before the window is destroyed,
        // even when a check fails early.
        const auto stopClock = qScopeGuard([&] { clock.stop(&window); });
        // The first frame comes as the motion starts showing; the next are the clock's ticks.
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 2, 20000);
        // A 40 ms frame drives the interval straight to 100 ms, the ten-frames-a-second floor.
        QCOMPARE(clock.intervalMs(), 100);
        // Frames of 3 ms: paced 25 times that apart (give or take what painting adds), however much
        // the busy threads ran meanwhile.
        spendMs = 3;
        const int dear = frames;
        QTRY_VERIFY_WITH_TIMEOUT(frames >= dear + 1, 20000);
        QCOMPARE(clock.intervalMs(), 100);
        QTRY_VERIFY_WITH_TIMEOUT(clock.intervalMs() >= 75 && clock.intervalMs() <= 85, 60000);
    }

    // --- shared controls ----------------------------------------------------------------------

    void workspaceButton_data()
    {
        // Each row runs WorkspaceButton::look on its own, with no widget. Filled looks (prominent
        // or critical) get a shadow and no border, while strong and quiet looks get a border and
        // no shadow.
        QTest::addColumn<int>("flags");   // 1 prominent, 2 critical, 4 strong, 8 large
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("reduce");
        QTest::addColumn<QColor>("label");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<bool>("border");
        QTest::addColumn<bool>("shadow");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("scale");
        // Flags 3 sets both prominent and critical. Critical wins: brand fill and onBrand label,
        // and hovering brightens by 0.045, whereas hovering a prominent button darkens it by 0.07.
        QTest::newRow("critical wins over prominent, hovered")
            << 3 << true << true << false << false << Design::onBrand() << Design::brand() << false << true << 0.045
            << 1.0 << 1.0;
        QTest::newRow("prominent hovered darkens") << 1 << true << true << false << false << Design::onAccent()
                                                   << Design::accent() << false << true << -0.07 << 1.0 << 1.0;
        // A disabled filled button keeps its colours but loses the shadow and any hover
        // brightening, even while hovered and pressed, and drops to 0.4 opacity.
        QTest::newRow("disabled filled: no shadow, no brightening")
            << 1 << false << true << true << false << Design::onAccent() << Design::accent() << false << false << 0.0
            << 0.4 << 1.0;
        // Pressing dims to 0.76 and shrinks to 0.97. With reduced motion only the dimming stays
        // and the scale remains 1.
        QTest::newRow("pressed shrinks") << 1 << true << false << true << false << Design::onAccent()
                                         << Design::accent() << false << true << 0.0 << 0.76 << 0.97;
        QTest::newRow("pressed, reduced motion: dims only") << 1 << true << false << true << true << Design::onAccent()
                                                            << Design::accent() << false << true << 0.0 << 0.76 << 1.0;
        QTest::newRow("strong") << 4 << true << false << false << false << Design::text() << Design::surface() << true
                                << false << 0.0 << 1.0 << 1.0;
        QTest::newRow("strong hovered") << 4 << true << true << false << false << Design::text() << Design::elevated()
                                        << true << false << 0.0 << 1.0 << 1.0;
        QTest::newRow("quiet") << 0 << true << false << false << false << Design::secondary() << Design::card() << true
                               << false << 0.0 << 1.0 << 1.0;
        // A quiet button still takes the hover fill (surface rather than card) while disabled,
        // unlike the filled row above, which loses its hover brightening.
        QTest::newRow("quiet hovered while disabled") << 0 << false << true << false << false << Design::secondary()
                                                      << Design::surface() << true << false << 0.0 << 0.4 << 1.0;
    }
    void workspaceButton()
    {
        QFETCH(int, flags);
        QFETCH(bool, enabled);
        QFETCH(bool, hovered);
        QFETCH(bool, pressed);
        QFETCH(bool, reduce);
        // The Flags aggregate is filled in declaration order, prominent, critical, strong and
        // large, to match bits 1, 2, 4 and 8 of the row's flags.
        const WorkspaceButton::Flags f{bool(flags & 1), bool(flags & 2), bool(flags & 4), bool(flags & 8)};
        const WorkspaceButton::Look look = WorkspaceButton::look(f, enabled, hovered, pressed, reduce);
        QTEST(look.label, "label");
        QTEST(look.fill, "fill");
        QTEST(look.border.has_value(), "border");
        QTEST(look.shadow.has_value(), "shadow");
        QTEST(look.brightness, "brightness");
        QTEST(look.opacity, "opacity");
        QTEST(look.scale, "scale");
    }

    void buttonSizes()
    {
        // Large buttons use font 15, corner radius 12 and a minimum height of 50. Normal ones use
        // font 13, padding 16 and a minimum height of 40. Hovered strong and hovered quiet buttons
        // both get the strong border.
        const auto large = WorkspaceButton::look({.large = true}, true, false, false, false);
        QCOMPARE(large.fontSize, 15);
        QCOMPARE(large.radius, 12.0);
        QCOMPARE(large.minHeight, 50);
        const auto normal = WorkspaceButton::look({}, true, false, false, false);
        QCOMPARE(normal.fontSize, 13);
        QCOMPARE(normal.padding, 16);
        QCOMPARE(normal.minHeight, 40);
        QCOMPARE(WorkspaceButton::look({.strong = true}, true, true, false, false).border, Design::strongBorder());
        QCOMPARE(WorkspaceButton::look({}, true, true, false, false).border, Design::strongBorder());
    }

    void headerAndIconButtons()
    {
        // Lit when active, or hovered while enabled.
        QCOMPARE(HeaderButton::look(false, true, true, false, false).fill, Design::elevated());
        // The same hovered call with the second argument false gives only the surface fill, so
        // hover lights a header button only together with that flag.
        QCOMPARE(HeaderButton::look(false, false, true, false, false).fill, Design::surface());
        QCOMPARE(HeaderButton::look(true, false, false, false, false).label, Design::text());
        // With every flag false the button drops to 0.35 opacity. The fourth flag dims it to 0.7
        // and shrinks it to 0.97, and adding the fifth keeps the scale at 1.
        QCOMPARE(HeaderButton::look(false, false, false, false, false).opacity, 0.35);
        QCOMPARE(HeaderButton::look(false, true, false, true, false).opacity, 0.7);
        QCOMPARE(HeaderButton::look(false, true, false, true, true).scale, 1.0);
        QCOMPARE(HeaderButton::look(false, true, false, true, false).scale, 0.97);
        // With every flag set, an icon button fills with accentSoft and draws its symbol in the
        // accent colour. "No fill" is an empty optional, not a transparent colour.
        const IconButton::Look activeHovered = IconButton::look(true, true, true);
        QCOMPARE(activeHovered.fill, std::optional<QColor>(Design::accentSoft()));
        QCOMPARE(activeHovered.symbol, Design::accent());
        QCOMPARE(IconButton::look(false, true, true).fill, std::optional<QColor>(Design::surface()));
        QCOMPARE(IconButton::look(false, false, true).fill, std::nullopt);
        QCOMPARE(IconButton::look(false, false, true).symbol, Design::secondary());
        // With all three flags false the icon button drops to 0.3 opacity.
        QCOMPARE(IconButton::look(false, false, false).opacity, 0.3);
        // A mixed check state shows a filled minus square in the accent colour, and an off state
        // is drawn muted.
        QCOMPARE(CheckGlyph::symbol(CheckGlyph::State::mixed), QString("minus.square.fill"));
        QCOMPARE(CheckGlyph::color(CheckGlyph::State::mixed), Design::accent());
        QCOMPARE(CheckGlyph::color(CheckGlyph::State::off), Design::muted());
    }

    void rangeSliderClicks_data()
    {
        // The rows start from a lower and an upper thumb and a click at some value, and give the
        // thumbs afterwards. An empty choice leaves both unchanged.
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("at");   // value under the click
        QTest::addColumn<double>("newLower");
        QTest::addColumn<double>("newUpper");
        // A click at 50 is 30 from both 20 and 80, and the tie goes to the upper thumb. At 30 the
        // lower thumb is nearer. A click left of the track reads as 0, so the lower thumb moves to
        // 0.
        QTest::newRow("50 moves the upper thumb") << 20.0 << 80.0 << 50.0 << 20.0 << 50.0;
        QTest::newRow("30 moves the lower thumb") << 20.0 << 80.0 << 30.0 << 30.0 << 80.0;
        QTest::newRow("left of the track: lower to 0") << 20.0 << 80.0 << -20.0 << 0.0 << 80.0;
        // With both thumbs at 40, a click exactly on them moves nothing. A click to the right
        // moves the upper thumb and a click to the left moves the lower one.
        QTest::newRow("both at 40, click at 40: nothing") << 40.0 << 40.0 << 40.0 << 40.0 << 40.0;
        QTest::newRow("both at 40, right: upper") << 40.0 << 40.0 << 45.0 << 40.0 << 45.0;
        QTest::newRow("both at 40, left: lower") << 40.0 << 40.0 << 35.0 << 35.0 << 40.0;
    }
    void rangeSliderClicks()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, at);
        // Width 218 leaves a 200-point track between 9-point insets. For example, the value 50 is
        // clicked at x = 109 and maps back to (109 − 9) / 200 × 100 = 50.
        const double width = 218;   // track 200: a value v sits at 9 + 2v
        const double v = RangeSlider::valueAt(9 + 2 * at, 0, 100, width);
        // choose() gives which thumb moves, or nothing. As step() is called here and below, false
        // means the lower thumb and true the upper.
        const std::optional<bool> raising = RangeSlider::choose(v, lower, upper);
        if (raising)
            RangeSlider::step(v, *raising, lower, upper);
        QTEST(lower, "newLower");
        QTEST(upper, "newUpper");
    }

    // Width 118 gives a 100-point track from 9, so a pixel maps to its value one for one. Values
    // are rounded to whole numbers half up: 49.5 gives 50 and 49.4 gives 49.
    void rangeSliderGeometry()
    {
        // 49.5 rounds to 50, 49.4 to 49 (track 100 from 9: px = 9 + v).
        QCOMPARE(RangeSlider::valueAt(9 + 49.5, 0, 100, 118), 50.0);
        QCOMPARE(RangeSlider::valueAt(9 + 49.4, 0, 100, 118), 49.0);
        // Narrower than 19 points: the track is 1 long; equal bounds: span 1, every thumb at 0.
        QCOMPARE(RangeSlider::trackLength(10), 1.0);
        QCOMPARE(RangeSlider::position(70, 50, 50, 300), 0.0);
        // The lower thumb dragged past the upper one stops there.
        double lower = 20, upper = 60;
        // Dragging the lower thumb to 90 stops it at the upper thumb's 60, so the lower thumb
        // never passes the upper one.
        RangeSlider::step(90, false, lower, upper);
        QCOMPARE(lower, 60.0);
        // The spoken value drops the fractions rather than rounding them: 20.7 reads as 20 and
        // 80.2 as 80.
        QCOMPARE(RangeSlider::accessibleValue(20.7, 80.2), QString("20%–80%"));
    }

    void serviceIcons()
    {
        // Shape geometry at a 20-point icon size, each part with its rect, corner radius and line
        // width. The second part is 6 × 6.8 and sits 0.6 right of the icon's centre.
        const auto yt = ServiceIcon::geometry(LoginProvider::youtube, 20);
        QCOMPARE(yt[0].rect, QRectF(0, 3, 20, 14));
        QCOMPARE(yt[0].radius, 4.4);
        QCOMPARE(yt[1].rect.size(), QSizeF(6, 6.8));
        QCOMPARE(yt[1].rect.center(), QPointF(10.6, 10));
        // The first part is inset 1.2 on every side, 20 − 2 × 1.2 = 17.6. The other parts are an
        // 8-point ring and a 1.8-point dot.
        const auto ig = ServiceIcon::geometry(LoginProvider::instagram, 20);
        QCOMPARE(ig[0].rect, QRectF(1.2, 1.2, 17.6, 17.6));
        QCOMPARE(ig[0].radius, 5.4);
        QCOMPARE(ig[0].lineWidth, 1.7);
        QCOMPARE(ig[1].rect.size(), QSizeF(8, 8));
        QCOMPARE(ig[1].lineWidth, 1.6);
        QCOMPARE(ig[2].rect.size(), QSizeF(1.8, 1.8));
        QCOMPARE(ig[2].rect.center(), QPointF(14, 6));   // 4 right of and 4 above the centre
    }

    // --- layout ------------------------------------------------------------------------------

    void workspaceGeometry_data()
    {
        // The rows give the window size and the stored widths and height, and the shown widths and
        // heights expected back. The sidebar is held to 200–300. The panel is held to at least 380
        // and at most the limit, where limit = max(380, window width − sidebar − 500).
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("storedMenu");
        QTest::addColumn<double>("storedPanel");
        QTest::addColumn<double>("storedDock");
        QTest::addColumn<double>("sidebar");
        QTest::addColumn<double>("panel");   // shown width with its trailing padding
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("browser");
        QTest::addColumn<double>("dock");
        // For the defaults, 1440 − 220 − 500 = 720, so the stored 460 panel fits. The card is 900
        // − 24 = 876 high, split as 575 + 1 + 300.
        QTest::newRow("defaults") << QSizeF(1440, 900) << 220.0 << 460.0 << 300.0 << 220.0 << 460.0 << 720.0 << 575.0
                                  << 300.0;
        QTest::newRow("narrow sidebar stored")
            << QSizeF(1440, 900) << 150.0 << 460.0 << 300.0 << 200.0 << 460.0 << 740.0 << 575.0 << 300.0;
        QTest::newRow("wide sidebar stored")
            << QSizeF(1440, 900) << 400.0 << 460.0 << 300.0 << 300.0 << 460.0 << 640.0 << 575.0 << 300.0;
        // Window 1220 minus sidebar 220 leaves 1000, so the limit is 500 and the stored 900 panel
        // shows at 500. The card is 576 high, and the dock keeps its 290 minimum, leaving the page
        // 576 − 1 − 290 = 285.
        QTest::newRow("area 1000 wide, panel 900 stored")
            << QSizeF(1220, 600) << 220.0 << 900.0 << 300.0 << 220.0 << 500.0 << 500.0 << 285.0 << 290.0;
        // The area is 1070 − 220 = 850, and 850 − 500 = 350 is below 380, so the limit and the
        // panel both sit at 380.
        QTest::newRow("area 850 wide") << QSizeF(1070, 900) << 220.0 << 460.0 << 300.0 << 220.0 << 380.0 << 380.0
                                       << 575.0 << 300.0;
        QTest::newRow("panel below 380 stored")
            << QSizeF(1440, 900) << 220.0 << 100.0 << 300.0 << 220.0 << 380.0 << 720.0 << 575.0 << 300.0;
        // The post list's stored height is shown within the page's and its own minimums.
        QTest::newRow("smallest window") << QSizeF(1280, 720) << 220.0 << 460.0 << 300.0 << 220.0 << 460.0 << 560.0
                                         << 395.0 << 300.0;
        // The card is 696 high. The page keeps its 360 minimum, so a stored 600 dock shrinks to
        // 696 − 1 − 360 = 335. A 50 dock instead rises to its 290 minimum, leaving the page 405.
        QTest::newRow("dock too tall for the page")
            << QSizeF(1280, 720) << 220.0 << 460.0 << 600.0 << 220.0 << 460.0 << 560.0 << 360.0 << 335.0;
        QTest::newRow("dock below its minimum")
            << QSizeF(1280, 720) << 220.0 << 460.0 << 50.0 << 220.0 << 460.0 << 560.0 << 405.0 << 290.0;
        // At 1080 the card is 1056, and the stored 600 dock fits beside a 455 page.
        QTest::newRow("full HD keeps the stored dock")
            << QSizeF(1920, 1080) << 220.0 << 460.0 << 600.0 << 220.0 << 460.0 << 1200.0 << 455.0 << 600.0;
    }
    void workspaceGeometry()
    {
        QFETCH(QSizeF, window);
        QFETCH(double, storedMenu);
        QFETCH(double, storedPanel);
        QFETCH(double, storedDock);
        // layout() is a pure function of the sizes, so every rule is checked without creating a
        // window.
        const WorkspaceView::Geometry g = WorkspaceView::layout(window, storedMenu, storedPanel, storedDock);
        QTEST(g.sidebar.width(), "sidebar");
        // The stored panel width includes its 12 points of trailing padding, which the panel rect
        // leaves out.
        QTEST(g.panel.width() + 12, "panel");
        QTEST(g.panelLimit, "limit");
        QTEST(g.browserHeight, "browser");
        QTEST(g.dockHeight, "dock");
        // The page and the dock are separated by a 1-point line, and together they fill the card's
        // height exactly.
        QCOMPARE(g.browserHeight + 1 + g.dockHeight, g.card.height());
        // The card fills what the panel leaves, inside 12 points of padding; the handles cover the gutters.
        QCOMPARE(g.card.left(), g.sidebar.right() + 12);
        QCOMPARE(g.leadingResizer, QRectF(g.sidebar.right(), 0, 12, window.height()));
        QCOMPARE(g.trailingResizer.left(), g.card.right());
        QCOMPARE(g.trailingResizer.right(), g.panel.left());
        QCOMPARE(g.panel.right() + 12, window.width());
    }

    void resizerDrag_data()
    {
        // The rows give the width shown, the drag distance, the grow direction, the upper bound
        // and the width to store. The sidebar stores shown + translation and the panel stores
        // shown − translation, each clamped to its range.
        QTest::addColumn<double>("shown");
        QTest::addColumn<double>("translation");
        QTest::addColumn<bool>("growsLeft");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("stored");
        // Sidebar: range 200...300, starts from the shown width.
        QTest::newRow("150 stored shows 200, +10 stores 210") << 200.0 << 10.0 << false << 300.0 << 210.0;
        QTest::newRow("400 stored shows 300, -30 stores 270") << 300.0 << -30.0 << false << 300.0 << 270.0;
        QTest::newRow("far right stores 300") << 220.0 << 900.0 << false << 300.0 << 300.0;
        QTest::newRow("far left stores 200") << 220.0 << -900.0 << false << 300.0 << 200.0;
        // Panel: grows to the left, range 380...limit.
        QTest::newRow("panel 40 left from 460") << 460.0 << -40.0 << true << 720.0 << 500.0;
        QTest::newRow("panel held by its limit") << 460.0 << -400.0 << true << 500.0 << 500.0;
        QTest::newRow("narrow window: only 380") << 380.0 << -50.0 << true << 380.0 << 380.0;
    }
    void resizerDrag()
    {
        QFETCH(double, shown);
        QFETCH(double, translation);
        QFETCH(bool, growsLeft);
        QFETCH(double, upper);
        // These lower bounds are the sidebar's 200 and the panel's 380 from the layout rows above.
        const double lower = growsLeft ? 380 : 200;
        QTEST(PaneResizer::dragged(shown, translation, growsLeft, {lower, upper}), "stored");
    }

    void locks_data()
    {
        // The rows expect that a working model locks the sidebar and pane but not the dock,
        // clearing a site locks both, and authenticating alone locks only the dock.
        QTest::addColumn<bool>("working");
        QTest::addColumn<bool>("clearing");
        QTest::addColumn<bool>("authenticating");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("dock");
        QTest::newRow("idle") << false << false << false << false << false;
        QTest::newRow("model works: sidebar and pane, not the dock") << true << false << false << true << false;
        QTest::newRow("sign-out clears a site") << false << true << true << true << true;
        QTest::newRow("sign-in in progress: dock only") << false << false << true << false << true;
    }
    void locks()
    {
        QFETCH(bool, working);
        QFETCH(bool, clearing);
        QFETCH(bool, authenticating);
        QTEST(WorkspaceView::locked(working, clearing), "locked");
        QTEST(WorkspaceView::dockLocked(clearing, authenticating), "dock");
    }

    void windowFrame_data()
    {
        // The rows give the available screen area, a stored size (invalid meaning none), and the
        // size and minimum expected back. With nothing stored the window is 1440 × 900, shrunk to
        // fit the screen. The minimum is 1200 × 720, also shrunk to fit.
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("stored");   // invalid: none
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("large screen") << QSize(2560, 1400) << QSize() << QSize(1440, 900) << QSize(1200, 720);
        // On a 1400 × 868 screen, the 1440 × 900 default is clipped to 1400 × 868.
        QTest::newRow("1400 x 900 screen with a panel")
            << QSize(1400, 868) << QSize() << QSize(1400, 868) << QSize(1200, 720);
        QTest::newRow("kept size") << QSize(2560, 1400) << QSize(1700, 1000) << QSize(1700, 1000) << QSize(1200, 720);
        // A kept size is clipped to the screen, 2400 × 1300 becoming 1600 × 900, and raised to the
        // minimum, 600 × 400 becoming 1200 × 720.
        QTest::newRow("kept size larger than this screen")
            << QSize(1600, 900) << QSize(2400, 1300) << QSize(1600, 900) << QSize(1200, 720);
        QTest::newRow("kept size below the minimum")
            << QSize(2560, 1400) << QSize(600, 400) << QSize(1200, 720) << QSize(1200, 720);
        // When the screen is smaller than 1200 × 720, the minimum shrinks to the screen too, so
        // the window can still fit.
        QTest::newRow("screen smaller than the minimum")
            << QSize(1024, 600) << QSize() << QSize(1024, 600) << QSize(1024, 600);
    }
    void windowFrame()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, stored);
        // A default QSize is invalid (−1 × −1) and becomes an empty optional, meaning nothing was
        // stored.
        const MainWindow::Frame f = MainWindow::frame(available,
                                                      stored.isValid() ? std::optional<QSize>(stored) : std::nullopt);
        QTEST(f.size, "size");
        QTEST(f.minimum, "minimum");
    }

    // --- start-up ----------------------------------------------------------------------------

    void sandboxSwitch_data()
    {
        // The switch is needed only when the effective user is root (uid 0) and the variable is
        // not exactly "1". A "0" counts the same as unset.
        QTest::addColumn<int>("euid");
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<bool>("needed");
        QTest::newRow("root") << 0 << QByteArray() << true;
        QTest::newRow("root, already off") << 0 << QByteArray("1") << false;
        QTest::newRow("root, set to 0") << 0 << QByteArray("0") << true;
        QTest::newRow("user") << 1000 << QByteArray() << false;
    }
    void sandboxSwitch()
    {
        QFETCH(int, euid);
        QFETCH(QByteArray, env);
        QTEST(VeltraneBrowserApp::needsSandboxSwitch(uid_t(euid), env), "needed");
    }

    // The engine's log stays quiet unless the user asked for logging in the flags.
    void chromiumFlags_data()
    {
        // By default the flags get --log-level=3. That is left off when the user's flags already
        // set a log level, turn logging on, or ask for verbose output, and the user's other flags
        // are kept in order.
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("started");
        QTest::newRow("none") << QByteArray() << QByteArray("--log-level=3");
        // A blank value counts as no flags, so the result is the bare default with no leading
        // spaces.
        QTest::newRow("blank") << QByteArray("  ") << QByteArray("--log-level=3");
        QTest::newRow("other flags kept")
            << QByteArray("--host-resolver-rules=\"MAP * ~NOTFOUND\" --ignore-certificate-errors")
            << QByteArray("--host-resolver-rules=\"MAP * ~NOTFOUND\" --ignore-certificate-errors --log-level=3");
        QTest::newRow("own log level") << QByteArray("--log-level=0") << QByteArray("--log-level=0");
        QTest::newRow("logging on") << QByteArray("--enable-logging --v=1") << QByteArray("--enable-logging --v=1");
        QTest::newRow("verbose module") << QByteArray("--ignore-gpu-blocklist --vmodule=*=2")
                                        << QByteArray("--ignore-gpu-blocklist --vmodule=*=2");
        // --verbose-mode only starts like the verbose switch, so it does not count as asking for
        // logging and the default is still appended.
        QTest::newRow("a flag that only starts alike")
            << QByteArray("--verbose-mode") << QByteArray("--verbose-mode --log-level=3");
    }
    void chromiumFlags()
    {
        QFETCH(QByteArray, user);
        QTEST(VeltraneBrowserApp::quietChromiumFlags(user), "started");
    }

    void debugSwitch_data()
    {
        // Only the exact value "1" turns debug output on. "yes" and "0" do not.
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<bool>("debug");
        QTest::newRow("unset") << QByteArray() << false;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("yes is not 1") << QByteArray("yes") << false;
    }
    void debugSwitch()
    {
        QFETCH(QByteArray, env);
        QTEST(VeltraneBrowserApp::debugOutput(env), "debug");
    }

    // --- sidebar ------------------------------------------------------------------------------

    void siteRows_data()
    {
        // The rows give a login status and a language, and the state text, account symbol and
        // spoken label expected. Signed in and saved session both show the badge symbol and an
        // empty state text. Every other status shows the plain symbol and a short state text.
        QTest::addColumn<LoginStatus>("status");
        QTest::addColumn<bool>("korean");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("accessible");
        const QString badge = "person.crop.circle.fill.badge.checkmark", plain = "person.crop.circle";
        QTest::newRow("saved session counts as signed in")
            << LoginStatus(LoginStatus::savedSession) << false << "" << badge << "YouTube, Signed in";
        QTest::newRow("signed in, ko") << LoginStatus(LoginStatus::signedIn) << true << "" << badge
                                       << "YouTube, 로그인됨";
        QTest::newRow("signed out") << LoginStatus(LoginStatus::signedOut) << false << "Sign-in needed" << plain
                                    << "YouTube, Sign-in needed";
        QTest::newRow("signed out, ko") << LoginStatus(LoginStatus::signedOut) << true << "로그인 필요" << plain
                                        << "YouTube, 로그인 필요";
        // For a blocked site the spoken label is longer than the visible state: "In-app sign-in
        // restricted" against "Sign-in restricted". So the accessible label is not simply the name
        // plus the state text.
        QTest::newRow("blocked") << LoginStatus(LoginStatus::blocked) << false << "Sign-in restricted" << plain
                                 << "YouTube, In-app sign-in restricted";
        QTest::newRow("blocked, ko") << LoginStatus(LoginStatus::blocked) << true << "앱 내 로그인 제한" << plain
                                     << "YouTube, 앱 내 로그인 제한";
        QTest::newRow("not checked") << LoginStatus(LoginStatus::unknown) << false << "Not checked yet" << plain
                                     << "YouTube, Not checked yet";
        QTest::newRow("signing in, ko") << LoginStatus(LoginStatus::signingIn) << true << "로그인 진행 중" << plain
                                        << "YouTube, 로그인 진행 중";
    }
    void siteRows()
    {
        QFETCH(LoginStatus, status);
        QFETCH(bool, korean);
        // The language set here lasts until the end of the row, so each row's texts come out in
        // its own language.
        LanguageScope language(korean);
        QTEST(SidebarSites::stateText(status), "state");
        QTEST(SidebarSites::accountSymbol(status), "symbol");
        QTEST(SidebarSites::accessibleLabel(LoginProvider::youtube, status), "accessible");
        const bool in = status.isSignedIn();
        // A signed-in site always uses the signedIn colour. Otherwise the second argument picks
        // accent when true and muted when false.
        QCOMPARE(SidebarSites::accountColor(status, true), in ? Design::signedIn() : Design::accent());
        QCOMPARE(SidebarSites::accountColor(status, false), in ? Design::signedIn() : Design::muted());
    }

    void sidebarTexts()
    {
        // inLanguage runs the lambda in the given language and returns its result, so one test
        // checks both translations.
        QCOMPARE(inLanguage(false, [&] { return SidebarSites::accountTooltip(LoginProvider::instagram); }),
                 QString("Instagram sign-in and sign-out"));
        QCOMPARE(inLanguage(true, [&] { return SidebarSites::accountTooltip(LoginProvider::instagram); }),
                 QString("Instagram 로그인·로그아웃"));
        QCOMPARE(inLanguage(true, [&] { return SidebarSites::accountAccessible(LoginProvider::youtube); }),
                 QString("YouTube 계정"));
        QCOMPARE(inLanguage(false, [&] { return WorkspaceSidebar::caption(); }), QString("CHANNELS"));
        QCOMPARE(inLanguage(true, [&] { return WorkspaceSidebar::caption(); }), QString("내 채널"));
    }

    void accountRow_data()
    {
        // The rows give the token and device-account flags, a language, and the row's symbol,
        // title and subtitle expected. With a token the row offers account management whatever the
        // device flag. Without one it offers getting started, titled "AI check" when device
        // accounts exist and "Sign in" when none do.
        QTest::addColumn<bool>("token");
        QTest::addColumn<bool>("device");
        QTest::addColumn<bool>("korean");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("signed in") << true << false << false << "checkmark.seal"
                                   << "AI check"
                                   << "Manage account";
        QTest::newRow("signed in, ko") << true << true << true << "checkmark.seal"
                                       << "AI 검사"
                                       << "계정 관리";
        QTest::newRow("device accounts") << false << true << false << "sparkles"
                                         << "AI check"
                                         << "Get started";
        QTest::newRow("no device accounts") << false << false << false << "sparkles"
                                            << "Sign in"
                                            << "Get started";
        QTest::newRow("no device accounts, ko") << false << false << true << "sparkles"
                                                << "로그인"
                                                << "시작하기";
    }
    void accountRow()
    {
        QFETCH(bool, token);
        QFETCH(bool, device);
        QFETCH(bool, korean);
        LanguageScope language(korean);
        const WorkspaceSidebar::AccountRow row = WorkspaceSidebar::accountRow(token, device);
        QTEST(row.symbol, "symbol");
        QTEST(row.title, "title");
        QTEST(row.subtitle, "subtitle");
    }

    // A picture's placeholder: the first letter of the name past the "@" of a handle, upper-cased.
    void avatarInitials_data()
    {
        // Surrounding spaces and any number of leading "@" are skipped, and leading punctuation is
        // passed over. A character outside the basic plane, a surrogate pair, is kept whole. A
        // name with no letter or digit, such as "@", "" or an emoji, gives "?".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("handle") << "@quickcash"
                                << "Q";
        QTest::newRow("handle with spaces") << "  @@mina_k "
                                            << "M";
        QTest::newRow("plain name") << "angry_guy"
                                    << "A";
        QTest::newRow("Korean") << "@김민지"
                                << "김";
        QTest::newRow("digits") << "@1stviewer"
                                << "1";
        QTest::newRow("punctuation first") << "_(ツ)_"
                                           << "ツ";
        QTest::newRow("letter beyond the basic plane")
            << QString::fromUtf8("@\U0001D49Cbc") << QString::fromUtf8("\U0001D49C");
        QTest::newRow("only the sign") << "@"
                                       << "?";
        QTest::newRow("empty") << ""
                               << "?";
        QTest::newRow("emoji only") << QString::fromUtf8("\U0001F389") << "?";
    }
    void avatarInitials()
    {
        QFETCH(QString, name);
        // The colour is derived from the name alone, so repeated calls agree. QColor lightness
        // runs 0–255, and keeping it below 140 leaves the letter readable on it.
        QTEST(Avatar::initial(name), "initial");
        // One author keeps one colour, and the letter stays readable on it.
        QCOMPARE(Avatar::colour(name), Avatar::colour(name));
        QVERIFY(Avatar::colour(name).lightness() < 140);
    }
    // Six different names must give at least three distinct colours. Collisions among them are
    // allowed, so this does not check that every name has its own colour.
    void avatarColoursDiffer()
    {
        QSet<QRgb> colours;
        for (const char *name : {"@quickcash", "@mina", "angry_guy", "promo4u", "@viewer", "Cash Coach"})
            colours.insert(Avatar::colour(QString::fromUtf8(name)).rgb());
        QVERIFY(colours.size() >= 3);
    }

    // The owner's questions as the theme draws them, in both languages: the dark panel, the
    // destructive answer in the brand red and the others plain beside it; without one, the
    // default answer filled with the accent.
    void questionBoxes_data()
    {
        // Two questions in two languages make four rows. Each question is built inside inLanguage,
        // so its texts are fixed in that language before the test shows them.
        QTest::addColumn<Alerts::Question>("question");
        for (bool korean : {false, true}) {
            const QString lang = korean ? " ko" : " en";
            QTest::newRow(qPrintable("AI consent" + lang))
                << inLanguage(korean, [] { return AIPass::consentQuestion(); });
            QTest::newRow(qPrintable("deletion" + lang))
                << inLanguage(korean, [] { return RemovalPlan::question(30); });
        }
    }
    void questionBoxes()
    {
        QFETCH(Alerts::Question, question);
        QWidget host;
        host.resize(640, 360);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // ask() returns a coroutine task and the box is shown later, so the test polls for a
        // visible QMessageBox under the host. Keeping answer alive keeps the pending question
        // alive.
        WindowAlerts alerts(&host);
        QCoro::Task<int> answer = alerts.ask(question);
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = host.findChild<QMessageBox *>()) && box->isVisible(), 30000);
        // The alertKind property appears only after the box has been styled, so the pixel checks
        // wait for it.
        QTRY_VERIFY_WITH_TIMEOUT(!box->buttons().first()->property("alertKind").toString().isEmpty(), 30000);
        const QImage shot = box->grab().toImage();
        // A pixel two points inside the box's corner must be the panel colour, within the
        // tolerance of near().
        QVERIFY(near(shot.pixelColor(2, 2), Design::panel()));
        QAbstractButton *safe = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            // Qt adds "&" as a mnemonic marker to button texts. It is stripped so the text matches
            // the question's own button list, and a button not found there fails the check.
            const int index = int(question.buttons.indexOf(b->text().remove(u'&')));
            QVERIFY2(index >= 0, qPrintable(b->text()));
            // The button at the destructive index is "danger". When there is no destructive answer
            // (a negative index), the first button is "primary". Everything else is "plain".
            const QString kind = index == question.destructive ? "danger"
                : question.destructive < 0 && index == 0       ? "primary"
                                                               : "plain";
            QCOMPARE(b->property("alertKind").toString(), kind);
            // The pixel is sampled 3 points below the button's top edge, halfway across, and
            // mapped into the box's coordinates because the grab is of the whole box.
            const QPoint at = b->mapTo(box, QPoint(b->width() / 2, 3));
            const QColor fill = kind == "danger" ? Design::brand()
                : kind == "primary"              ? Design::accent()
                                                 : Design::card();
            QVERIFY2(near(shot.pixelColor(at), fill), qPrintable(b->text() + ": " + shot.pixelColor(at).name()));
            // After the loop, safe is the last non-destructive button. Clicking it answers the
            // question without triggering anything destructive.
            if (index != question.destructive)
                safe = b;
        }
        QVERIFY(safe);
        // A QPointer goes null if the box is deleted after closing, so the final check accepts
        // either a deleted box or a hidden one.
        QPointer<QMessageBox> open = box;
        safe->click();
        QTRY_VERIFY_WITH_TIMEOUT(!open || !open->isVisible(), 30000);
    }

    // A pop-up has no frame of the window manager: it draws its own edge around the panel colour.
    void popoverEdge()
    {
        // Built with no parent and plain widget flags, so grab() can render it without showing a
        // pop-up window.
        Popover popover(nullptr, Qt::Widget);
        popover.resize(200, 120);
        const QImage shot = popover.grab().toImage();
        QVERIFY(near(shot.pixelColor(100, 60), Design::panel()));
        // The midpoint of each of the four sides must be more than 20 lightness steps brighter
        // than the panel, showing the drawn edge on every side.
        for (const QPoint &edge : {QPoint(0, 60), QPoint(199, 60), QPoint(100, 0), QPoint(100, 119)})
            QVERIFY2(shot.pixelColor(edge).lightness() > Design::panel().lightness() + 20,
                     qPrintable(shot.pixelColor(edge).name()));
    }

    void accountMenuRows_data()
    {
        // The rows give a status, the busy flags and a language, the action titles expected and
        // whether the row is enabled. Signed-in and saved-session sites offer open and sign out,
        // any other status offers sign in, and a working model or a site being cleared disables
        // the row but keeps its actions.
        QTest::addColumn<LoginStatus>("status");
        QTest::addColumn<bool>("working");
        QTest::addColumn<bool>("clearing");
        QTest::addColumn<bool>("korean");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("signed in") << LoginStatus(LoginStatus::signedIn) << false << false << false
                                   << QStringList{"Open", "Sign out"} << true;
        QTest::newRow("saved session, ko") << LoginStatus(LoginStatus::savedSession) << false << false << true
                                           << QStringList{"열기", "로그아웃"} << true;
        QTest::newRow("not checked") << LoginStatus(LoginStatus::unknown) << false << false << false
                                     << QStringList{"Sign in"} << true;
        QTest::newRow("signed out, ko") << LoginStatus(LoginStatus::signedOut) << false << false << true
                                        << QStringList{"로그인"} << true;
        QTest::newRow("model working") << LoginStatus(LoginStatus::signedIn) << true << false << false
                                       << QStringList{"Open", "Sign out"} << false;
        QTest::newRow("a site being cleared")
            << LoginStatus(LoginStatus::signedOut) << false << true << false << QStringList{"Sign in"} << false;
    }
    void accountMenuRows()
    {
        QFETCH(LoginStatus, status);
        QFETCH(bool, working);
        QFETCH(bool, clearing);
        QFETCH(bool, korean);
        LanguageScope language(korean);
        // Whatever the status, the row's name is the service's name and its label is the status's
        // own label().
        const AccountMenu::Row row = AccountMenu::row(LoginProvider::instagram, status, working, clearing);
        QStringList titles;
        for (AccountMenu::Action a : row.actions)
            titles << AccountMenu::actionTitle(a);
        QTEST(titles, "buttons");
        QTEST(row.enabled, "enabled");
        QCOMPARE(row.name, QString("Instagram"));
        QCOMPARE(row.label, status.label());
    }

    void accountMenuTexts()
    {
        QCOMPARE(inLanguage(false, [&] { return AccountMenu::note(); }),
                 QString("Your YouTube and Instagram sign-ins are kept in Glimora on this computer."));
        QCOMPARE(inLanguage(true, [&] { return AccountMenu::note(); }),
                 QString("YouTube와 Instagram 로그인 정보는 이 컴퓨터의 Glimora에 유지됩니다."));
        QCOMPARE(inLanguage(false, [&] { return AccountMenu::confirmTitle(LoginProvider::youtube); }),
                 QString("Sign out of YouTube?"));
        QCOMPARE(inLanguage(true, [&] { return AccountMenu::confirmTitle(LoginProvider::instagram); }),
                 QString("Instagram에서 로그아웃할까요?"));
        // With no service given, the sign-out question falls back to a generic "this site" wording
        // in both languages.
        QCOMPARE(inLanguage(false, [&] { return AccountMenu::confirmTitle(std::nullopt); }),
                 QString("Sign out of this site?"));
        QCOMPARE(inLanguage(true, [&] { return AccountMenu::confirmTitle(std::nullopt); }),
                 QString("사이트에서 로그아웃할까요?"));
        QCOMPARE(
            inLanguage(false, [&] { return AccountMenu::confirmMessage(); }),
            QString(
                "This removes the sign-in and site data Glimora stored for this service. Sign-ins in other browsers are not affected."));
        QCOMPARE(
            inLanguage(true, [&] { return AccountMenu::confirmMessage(); }),
            QString(
                "Glimora에 저장된 이 서비스의 로그인 정보와 사이트 데이터를 삭제합니다. 다른 브라우저의 로그인은 유지됩니다."));
        QCOMPARE(inLanguage(true, [&] { return AccountMenu::title(); }), QString("사이트 계정"));
        QCOMPARE(inLanguage(false, [&] { return AccountMenu::subtitle(); }), QString("Sign in to your channels"));
    }

    // --- agent setup -----------------------------------------------------------------------------

    void agentConfig_data()
    {
        // The rows give an agent command and a data home, with paths chosen to test the JSON
        // writing: spaces and non-ASCII letters, then a double quote and a backslash that must be
        // escaped.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("dataHome");   // "" for no environment
        QTest::newRow("plain") << "/usr/lib/veltrane/veltrane-agent"
                               << "";
        QTest::newRow("spaces and letters") << "/home/김 철수/My Apps/veltrane-agent"
                                            << "/home/김 철수/.local/share";
        QTest::newRow("quote and backslash") << "/opt/a\"b\\c/veltrane-agent"
                                             << "/srv/x\"y\\z/demo/data";
    }
    void agentConfig()
    {
        QFETCH(QString, command);
        QFETCH(QString, dataHome);
        // The environment is passed with XDG_DATA_HOME before VT_LANG. The output is expected to
        // list them sorted, the other way round.
        QList<std::pair<QString, QString>> env;
        if (!dataHome.isEmpty())
            env = {{"XDG_DATA_HOME", dataHome}, {"VT_LANG", "ko"}};
        const QString text = AgentSetupView::config(command, env);
        QJsonParseError error;
        // A missing key yields an empty object rather than an error, so the parse error and every
        // field below are checked separately.
        const QJsonObject server =
            QJsonDocument::fromJson(text.toUtf8(), &error).object()["mcpServers"].toObject()["veltrane"].toObject();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(server["command"].toString(), command);
        QCOMPARE(server["args"].toArray(), QJsonArray{"mcp"});
        // Keys come out in alphabetical order ("args", "command", "env"), forward slashes are left
        // unescaped, and "command" sits six spaces deep.
        QVERIFY(text.indexOf("\"args\"") < text.indexOf("\"command\""));
        QVERIFY(!text.contains("\\/"));
        // A path with a quote can only appear escaped, so only quote-free paths are expected to
        // appear literally in the text.
        if (!command.contains('"'))
            QVERIFY(text.contains(command));   // the path literally, slashes and all
        QVERIFY(text.contains("\n      \"command\" : \""));
        if (dataHome.isEmpty()) {
            QVERIFY(!server.contains("env"));
        } else {
            QCOMPARE(server["env"].toObject(), (QJsonObject{{"XDG_DATA_HOME", dataHome}, {"VT_LANG", "ko"}}));
            QVERIFY(text.indexOf("\"command\"") < text.indexOf("\"env\""));
            QVERIFY(text.indexOf("\"VT_LANG\"") < text.indexOf("\"XDG_DATA_HOME\""));   // sorted
        }
    }

    void agentTexts()
    {
        QCOMPARE(inLanguage(false, [&] { return AgentSetupView::buttonTitle(AgentSetupView::CopyState::ready); }),
                 QString("Copy settings"));
        QCOMPARE(inLanguage(true, [&] { return AgentSetupView::buttonTitle(AgentSetupView::CopyState::copied); }),
                 QString("복사됨"));
        QCOMPARE(inLanguage(true, [&] { return AgentSetupView::title(); }), QString("AI 에이전트 연결"));
        QCOMPARE(inLanguage(false, [&] { return AgentSetupView::note(); }),
                 QString("Deleting is always confirmed in the app."));
        // The agent's path is absolute and names the agent binary, so it can be pasted into
        // another program's settings as it stands.
        QVERIFY(AgentSetupView::agentPath().endsWith("/veltrane-agent"));
        QVERIFY(QDir::isAbsolutePath(AgentSetupView::agentPath()));
    }

    // The copy never wipes what the clipboard held, and says so only when it copied.
    void agentCopy()
    {
        // Empty text is refused: copy() returns false and the clipboard keeps "kept". A null
        // clipboard is also refused. The one-argument config() writes no environment.
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText("kept");
        QVERIFY(!AgentSetupView::copy(clipboard, QString()));
        QCOMPARE(clipboard->text(), QString("kept"));
        const QString config = AgentSetupView::config("/x/veltrane-agent");
        QVERIFY(AgentSetupView::copy(clipboard, config));
        QCOMPARE(clipboard->text(), config);
        QVERIFY(!AgentSetupView::copy(nullptr, config));

        // copyConfig() puts exactly the shown text on the clipboard, as plain text only, and sets
        // the state that the button's title reads.
        AgentSetupView view(nullptr, Qt::Widget);
        view.copyConfig();
        QCOMPARE(view.copyState(), AgentSetupView::CopyState::copied);
        QCOMPARE(clipboard->text(), view.shownConfig());
        QCOMPARE(clipboard->mimeData()->formats(), QStringList{"text/plain"});
        // A clipboard that does not take the text: the button says so.
        AgentSetupView refused(nullptr, Qt::Widget);
        // copyText is a replaceable function member. Returning false here stands for a clipboard
        // that refused the text, and the view must then report failed.
        refused.copyText = [](const QString &) { return false; };
        refused.copyConfig();
        QCOMPARE(refused.copyState(), AgentSetupView::CopyState::failed);
    }

    // --- browser pane --------------------------------------------------------------------------

    void toolbar_data()
    {
        // Each row gives the browser state and the five toolbar items expected: back, forward,
        // reload or stop, mute, and autoplay. Forward is passed as false in every row, so it is
        // never enabled.
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("working");
        QTest::addColumn<bool>("korean");
        QTest::addColumn<QStringList>("icons");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("idle, no history")
            << false << false << true << true << false << false
            << QStringList{"chevron.left", "chevron.right", "arrow.clockwise", "speaker.slash.fill", "play.slash.fill"}
            << QStringList{"Back", "Forward", "Reload", "Unmute browser", "Allow autoplay"}
            << QList<bool>{false, false, true, true, true} << QStringList{"", "", "", "Muted", "Autoplay off"};
        // While loading, the reload item becomes a stop item with the xmark icon. Unmuted and
        // autoplay allowed show the open speaker and play symbols, with values saying so.
        QTest::newRow("loading, ko") << true << true << false << false << false << true
                                     << QStringList{"chevron.left", "chevron.right", "xmark", "speaker.wave.2", "play"}
                                     << QStringList{"뒤로", "앞으로", "불러오기 중지", "브라우저 음소거",
                                                    "자동 재생 끄기"}
                                     << QList<bool>{true, false, true, true, true}
                                     << QStringList{"", "", "", "음소거 꺼짐", "자동 재생 켜짐"};
        // While the model works, back, forward and reload are disabled even with history, but the
        // mute and autoplay toggles stay enabled.
        QTest::newRow("working: toggles stay")
            << false << true << false << true << true << false
            << QStringList{"chevron.left", "chevron.right", "arrow.clockwise", "speaker.wave.2", "play.slash.fill"}
            << QStringList{"Back", "Forward", "Reload", "Mute browser", "Allow autoplay"}
            << QList<bool>{false, false, false, true, true} << QStringList{"", "", "", "Unmuted", "Autoplay off"};
    }
    void toolbar()
    {
        QFETCH(bool, loading);
        QFETCH(bool, back);
        QFETCH(bool, muted);
        QFETCH(bool, blocked);
        QFETCH(bool, working);
        QFETCH(bool, korean);
        LanguageScope language(korean);
        // The state is built positionally as back, forward, loading, muted and blocked, so the
        // field order of the state type matters here.
        const QList<BrowserPane::Item> items = BrowserPane::toolbar({back, false, loading, muted, blocked}, working);
        QStringList icons, labels, values;
        QList<bool> enabled;
        for (const BrowserPane::Item &i : items) {
            icons << i.icon;
            labels << i.label;
            enabled << i.enabled;
            values << i.value;
        }
        QTEST(icons, "icons");
        QTEST(labels, "labels");
        QTEST(enabled, "enabled");
        QTEST(values, "values");
        // The mute and autoplay items are marked active exactly when sound is muted and autoplay
        // is blocked.
        QCOMPARE(items[3].active, muted);
        QCOMPARE(items[4].active, blocked);
    }

    void paneTexts()
    {
        // Only an https address gets the lock icon. Plain http and an empty address get the globe.
        QCOMPARE(BrowserPane::addressIcon("https://www.youtube.com/"), QString("lock"));
        QCOMPARE(BrowserPane::addressIcon("http://www.youtube.com/"), QString("globe"));
        QCOMPARE(BrowserPane::addressIcon(""), QString("globe"));
        QCOMPARE(inLanguage(true, [&] { return BrowserPane::placeholder(); }), QString("댓글 페이지 주소 입력"));
        QCOMPARE(inLanguage(false, [&] { return BrowserPane::fieldLabel(); }), QString("Comment page address"));
        QCOMPARE(inLanguage(true, [&] { return BrowserPane::tryAgain(); }), QString("다시 시도"));
        // Instagram is laid out as a 960-point desktop page. YouTube's 0 means no desktop width,
        // so its zoom stays at 1.
        QCOMPARE(BrowserPane::desktopWidth(LoginProvider::instagram), 960.0);
        QCOMPARE(BrowserPane::desktopWidth(LoginProvider::youtube), 0.0);
    }

    void zoom_data()
    {
        // The rows give the pane width, the desktop width, the current zoom and the zoom expected.
        // The zoom is width / desktop, capped at 1: 720 / 960 = 0.75, and 1200 / 960 = 1.25 is
        // capped to 1.
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("desktop");
        QTest::addColumn<double>("current");
        QTest::addColumn<Opt>("set");
        QTest::newRow("Instagram at 720") << 720.0 << 960.0 << 1.0 << Opt(0.75);
        QTest::newRow("Instagram widened to 1200") << 1200.0 << 960.0 << 0.75 << Opt(1.0);
        // 723 / 960 = 0.753125 differs from 0.75 by about 0.003, under 0.005, so nothing is set.
        // 726 / 960 = 0.75625 differs by 0.00625, so it is set.
        QTest::newRow("723: within 0.005, unchanged") << 723.0 << 960.0 << 0.75 << Opt();
        QTest::newRow("726: set") << 726.0 << 960.0 << 0.75 << Opt(0.75625);
        // With no desktop width the target is 1: nothing is set when already at 1, and 0.75
        // returns to 1. A zero width means the pane is not laid out, so nothing is set.
        QTest::newRow("YouTube stays at 1") << 720.0 << 0.0 << 1.0 << Opt();
        QTest::newRow("YouTube back from a zoom") << 720.0 << 0.0 << 0.75 << Opt(1.0);
        QTest::newRow("not laid out yet") << 0.0 << 960.0 << 1.0 << Opt();
    }
    void zoom()
    {
        QFETCH(double, width);
        QFETCH(double, desktop);
        QFETCH(double, current);
        QTEST(WebViewHost::zoom(width, desktop, current), "set");
    }

    void pageMenu_data()
    {
        using C = WebViewHost::MenuContext;
        // Kind 0 is a plain page, 1 a selection over a link, 2 a link alone, and 3 an editable
        // field with something to paste. An empty title is a separator, and it is listed as
        // enabled.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("korean");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<bool>>("enabled");
        // Every row sets canGoBack and never forward, so Back is enabled and Forward disabled.
        QTest::newRow("page") << 0 << false << QStringList{"Back", "Forward", "Reload"}
                              << QList<bool>{true, false, true};
        QTest::newRow("page, ko") << 0 << true << QStringList{"뒤로", "앞으로", "새로고침"}
                                  << QList<bool>{true, false, true};
        QTest::newRow("selection on a link")
            << 1 << false << QStringList{"Copy", "Copy Link Address"} << QList<bool>{true, true};
        QTest::newRow("link, ko") << 2 << true << QStringList{"링크 주소 복사"} << QList<bool>{true};
        // In a field with nothing to undo and no selection, Undo, Redo, Cut and Copy are disabled.
        // Paste follows canPaste, and Select All is always enabled.
        QTest::newRow("text field") << 3 << false
                                    << QStringList{"Undo", "Redo", "", "Cut", "Copy", "Paste", "Select All"}
                                    << QList<bool>{false, false, true, false, false, true, true};
        QTest::newRow("text field, ko") << 3 << true << QStringList{"실행 취소", "다시 실행", "",         "잘라내기",
                                                                    "복사",      "붙여넣기",  "모두 선택"}
                                        << QList<bool>{false, false, true, false, false, true, true};
        (void)C();
    }
    void pageMenu()
    {
        QFETCH(int, kind);
        QFETCH(bool, korean);
        LanguageScope language(korean);
        // Starts from a default context each row. Only the flags for the row's kind are set.
        WebViewHost::MenuContext c;
        c.canGoBack = true;
        if (kind == 1)
            c.hasSelection = c.hasLink = true;
        if (kind == 2)
            c.hasLink = true;
        if (kind == 3)
            c.editable = c.canPaste = true;
        QStringList titles;
        QList<bool> enabled;
        for (const WebViewHost::MenuItem &item : WebViewHost::menuItems(c)) {
            titles << item.title;
            enabled << item.enabled;
            // Nothing that opens windows, saves, shows the source or inspects the page.
            QVERIFY(item.action != QWebEnginePage::ViewSource && item.action != QWebEnginePage::InspectElement
                    && item.action != QWebEnginePage::SavePage && item.action != QWebEnginePage::OpenLinkInNewWindow
                    && item.action != QWebEnginePage::OpenLinkInNewTab
                    && item.action != QWebEnginePage::DownloadLinkToDisk);
        }
        QTEST(titles, "titles");
        QTEST(enabled, "enabled");
    }

    void failureTexts_data()
    {
        // Every message starts with the same first sentence and adds a cause for the error code.
        // Any code without its own text gets a general "try again" hint.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("ko");
        QTest::newRow("offline") << -106 << "Couldn't load the page. Check the internet connection."
                                 << "페이지를 불러오지 못했습니다. 인터넷 연결을 확인해 주세요.";
        QTest::newRow("no such host")
            << -105 << "Couldn't load the page. The site's address could not be found. Check the internet connection."
            << "페이지를 불러오지 못했습니다. 사이트 주소를 찾지 못했습니다. 인터넷 연결을 확인해 주세요.";
        QTest::newRow("timeout") << -118 << "Couldn't load the page. The site took too long to answer."
                                 << "페이지를 불러오지 못했습니다. 사이트가 제때 응답하지 않았습니다.";
        QTest::newRow("closed") << -100 << "Couldn't load the page. The connection to the site was lost."
                                << "페이지를 불러오지 못했습니다. 사이트와 연결이 끊어졌습니다.";
        QTest::newRow("certificate") << -202
                                     << "Couldn't load the page. The site's security certificate could not be verified."
                                     << "페이지를 불러오지 못했습니다. 사이트의 보안 인증서를 확인하지 못했습니다.";
        QTest::newRow("anything else") << -999 << "Couldn't load the page. Please try again in a moment."
                                       << "페이지를 불러오지 못했습니다. 잠시 후 다시 시도해 주세요.";
    }
    void failureTexts()
    {
        QFETCH(int, code);
        // The same code is rendered in English and in Korean, each inside its own inLanguage call.
        QTEST(inLanguage(false, [&] { return Browser::failureText(code); }), "en");
        QTEST(inLanguage(true, [&] { return Browser::failureText(code); }), "ko");
    }

    // A page title that looks like markup is shown as its characters.
    void plainTooltips()
    {
        // The tooltip must be escaped so that rich-text rendering shows the title's characters: a
        // QTextDocument parsing it gets back exactly the original text. An empty title stays
        // empty.
        const QString title = "<img src=x onerror=alert(1)><b>bold</b>";
        QTextDocument doc;
        doc.setHtml(PlainText::toolTip(title));
        QCOMPARE(doc.toPlainText(), title);
        QCOMPARE(PlainText::toolTip(QString()), QString());
    }
};

int main(int argc, char *argv[])
{
    // Called first, before the QApplication exists.
    vt::test::isolateUserFolders();
    // As the reduceMotion rows show, a "0" here keeps motion on whatever the desktop says, so the
    // spinner and clock tests get frames.
    qputenv("VT_REDUCE_MOTION", "0");   // the spinners turn
    // A QApplication rather than a QGuiApplication, because the tests create widgets, message
    // boxes and a clipboard.
    QApplication app(argc, argv);
    ShellTest test;
    // qExec runs every private slot in order, feeding each slot the rows of its _data slot of the
    // same name, and returns the number of failures.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell.moc"
