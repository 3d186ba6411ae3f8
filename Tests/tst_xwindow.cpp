// The window on a real X display, an Xvfb of this program's own, where Qt draws the web page
// through its graphics API: the owner's clicks and the window's motion never have Qt compose the
// whole window (what Qt's backing store logs) whatever page the window starts on, the page is on
// screen where the pane lays it out, a click into the page gives it the keyboard and Ctrl+L takes
// it back, and a question box holds the page as it holds the window and keeps the keyboard
// whatever is clicked behind it. The X input is made with xdotool, as a person's clicks and
// keys arrive: Qt's test API hands events to widgets and never moves the display's focus.
#include "FixtureSite.h"
#include "PageTools.h"
#include "ShownWindow.h"
#include "TestMain.h"
#include "WindowClicks.h"

#include "Browser/Browser.h"
#include "Browser/BrowserTab.h"
#include "Panel/PanelTabs.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Scan/AIPass.h"
#include "Scan/RemovalPlan.h"
#include "Shell/BrowserPane.h"
#include "Shell/FirstPageWatch.h"
#include "Shell/VeltraneBrowserApp.h"
#include "Shell/WebViewHost.h"
#include "Theme/AlertStyle.h"
#include "Theme/IconButton.h"
#include "Theme/Spinner.h"

#include <QApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <csignal>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using vt::test::FixtureSite;
using vt::test::HttpReply;
using vt::test::HttpRequest;
using vt::test::HttpResponder;

namespace {

constexpr int slow = 120000;

// Xvfb on a display number it picks itself (several copies of this program run at once).
class OwnDisplay {
public:
    bool start()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            // The display goes with this program however it ends, a signal that kills it too.
            if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent)
                ::_exit(127);
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            const QByteArray fd = QByteArray::number(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                     static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (m_pid < 0) {
            ::close(fds[0]);
            return false;
        }
        QByteArray number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.trimmed().isEmpty())
            return false;
        qputenv("DISPLAY", ":" + number.trimmed());
        return true;
    }
    ~OwnDisplay()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

// What Qt's backing store says it composed through the graphics API, one line a flush.
QStringList &compositions()
{
    static QStringList lines;
    return lines;
}

QtMessageHandler earlierHandler = nullptr;

void keepCompositions(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "qt.qpa.backingstore") {
        if (message.startsWith(QLatin1String("Composing and flushing")))
            compositions() << message;
        return;
    }
    if (earlierHandler)
        earlierHandler(type, context, message);
}

// How Qt's messages name a window.
QString named(QWindow *window)
{
    QString text;
    QDebug(&text).nospace() << window;
    return text;
}

int composedFor(QWindow *window)
{
    const QString name = named(window);
    return int(std::count_if(compositions().cbegin(), compositions().cend(),
                             [&](const QString &line) { return line.contains(name); }));
}

// A person's input on the display.
bool xdotool(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool clickAt(const QPoint &global)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())})
        && xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

// Share of the pixels that have the fixture page's red heading colour.
double redShare(const QImage &image)
{
    qint64 red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 60 && c.blue() < 60;
        }
    return image.isNull() ? 0 : double(red) / (double(image.width()) * image.height());
}

// Counts the paint events a widget gets.
struct Paints : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

const QByteArray typingPage = "<!doctype html><html><head><title>Typing</title></head><body style='margin:0'>"
                              "<h1 style='background:#d00000;color:white;margin:0;padding:20px'>Typing</h1>"
                              "<input id='field' style='margin:20px;width:300px;height:40px;font-size:20px'>"
                              "</body></html>";

// Whether the page shows the typing page's field (a page without it reads no value either).
bool showsField(QWebEnginePage *page)
{
    return vt::test::evaluate(page, "document.getElementById('field') !== null").toBool();
}

// Asks through the window's alerts as the application does, and keeps the answer once given.
QCoro::Task<void> askInto(Alerts *alerts, Alerts::Question question, std::shared_ptr<std::optional<int>> answer)
{
    const int index = co_await alerts->ask(std::move(question));
    *answer = index;
}

}   // namespace

class XWindowTest : public QObject {
    Q_OBJECT
public:
    bool noDisplay = false;

private:
    std::unique_ptr<vt::test::ShownWindow> w;
    std::optional<HttpResponder> held;   // the slow page's answer, until the test lets it go

    BrowserPane *pane() { return w->workspace()->browserPane(); }
    QWebEnginePage *page() { return w->browser()->currentTab()->page(); }
    QWindow *mainWindow() { return w->window->windowHandle(); }
    // Where on the display a point of the page's view is.
    QPoint onPage(const QPoint &at) { return pane()->webView()->mapToGlobal(at); }
    QString field() { return vt::test::evaluate(page(), "document.getElementById('field').value").toString(); }
    // The typing page is shown: its own field is there (an error page has none, and a missing
    // field's value reads as an empty one).
    bool typingPageShown()
    {
        const QVariant there = vt::test::evaluate(page(), "!!document.getElementById('field')");
        return there.typeId() == QMetaType::Bool && there.toBool();
    }
    // Waits until the browser has shown the typing page or given up on it: empty when it shows,
    // otherwise why not.
    QString typingPageFault()
    {
        Browser *browser = w->browser();
        const auto settled = [&] {
            return !browser->isLoading() && (!browser->error().isEmpty() || typingPageShown());
        };
        if (!QTest::qWaitFor(settled, slow))
            return QStringLiteral("the typing page neither showed nor failed in time");
        if (!browser->error().isEmpty())
            return QStringLiteral("the typing page failed: ") + browser->error();
        return QString();
    }
    // Where on the display the page's field is, `x` from its left edge.
    QPoint onField(int x)
    {
        const QVariantList box = vt::test::evaluate(page(),
                                                    "(r => [r.left, r.top, r.height])(document.getElementById('field')"
                                                    ".getBoundingClientRect())")
                                     .toList();
        const double zoom = page()->zoomFactor();
        return onPage(QPoint(int((box.value(0).toDouble() + x) * zoom),
                             int((box.value(1).toDouble() + box.value(2).toDouble() / 2) * zoom)));
    }

private slots:
    void initTestCase()
    {
        if (noDisplay)
            QSKIP("no X server could be started here (the package xvfb provides Xvfb)");
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        QVERIFY2(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("version")}) == 0,
                 "xdotool is missing (the package xdotool provides it)");
        // After Qt Test's own, which it hands the other messages on to.
        earlierHandler = qInstallMessageHandler(keepCompositions);
        FixtureSite::shared()->page("www.youtube.com", "/typing", typingPage);
        FixtureSite::shared()->route("www.youtube.com", "GET", "/slow",
                                     [this](const HttpRequest &, const HttpResponder &responder) { held = responder; });
        qputenv("VT_START_URL", "https://www.youtube.com/typing");
        w = std::make_unique<vt::test::ShownWindow>();
        w->window->move(0, 0);
        w->window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(w->workspace()->firstPage()->isShown(), slow);
        const QString fault = typingPageFault();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    void cleanupTestCase()
    {
        qInstallMessageHandler(earlierHandler);
        if (held)
            held->reply(HttpReply::html("<p>late</p>"));
        w.reset();
    }

    // The page is on screen inside the rectangle the pane gives it: the fixture's red heading is
    // in a picture of the display there.
    void pageIsOnScreen()
    {
        const QRect area(onPage(QPoint()), pane()->webView()->size());
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT((shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(area),
                                  redShare(shot) > 0.02),
                                 slow);
    }

    // What the owner does and what moves repaints its own part of the window, and Qt composes
    // only the page's own surface: never the whole window with the page in it.
    void clicksNeverComposeTheWholeWindow_data()
    {
        QTest::addColumn<QString>("step");
        for (const char *step : {"the Flagged tab", "the Deleted tab", "back to Comments", "the address field",
                                 "a page loading (the spinner turns)"})
            QTest::newRow(step) << QString(step);
    }
    void clicksNeverComposeTheWholeWindow()
    {
        QFETCH(QString, step);
        QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.backingstore.debug=true"));
        compositions().clear();
        PanelTabs *tabs = w->panel()->tabs();
        SpamPanelModel *vm = w->panel()->viewModel();
        Paints painted;
        const auto clickTab = [&](PanelTab tab) {
            tabs->installEventFilter(&painted);
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->buttonRect(tab).center().toPoint());
            QTRY_COMPARE_WITH_TIMEOUT(vm->tab(), tab, slow);
        };
        if (step == "the Flagged tab") {
            clickTab(PanelTab::spam);
        } else if (step == "the Deleted tab") {
            clickTab(PanelTab::deleted);
        } else if (step == "back to Comments") {
            clickTab(PanelTab::comments);
        } else if (step == "the address field") {
            QLineEdit *address = pane()->addressField();
            address->installEventFilter(&painted);
            QTest::mouseClick(address, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(address->hasFocus(), slow);
        } else {
            auto *spinner = pane()->findChild<Spinner *>();
            QVERIFY(spinner);
            spinner->installEventFilter(&painted);
            page()->load(QUrl("https://www.youtube.com/slow"));
            QTRY_VERIFY_WITH_TIMEOUT(held.has_value() && spinner->running(), slow);
            // Frames of the spinner, while the page's own surface shows the page going.
            QTRY_VERIFY_WITH_TIMEOUT(painted.count >= 4, slow);
            held->reply(HttpReply::html(typingPage));
            held.reset();
            const QString fault = typingPageFault();
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QTRY_VERIFY_WITH_TIMEOUT(composedFor(pane()->webView()->window()->windowHandle()) > 0, slow);
        }
        // What the step changed has been painted for the screen.
        QTRY_VERIFY_WITH_TIMEOUT(painted.count > 0, slow);
        QTRY_VERIFY_WITH_TIMEOUT(!vm->reading() && !vm->counting(), slow);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY2(composedFor(mainWindow()) == 0,
                 qPrintable(QStringLiteral("%1 compositions of the whole window, the first: %2")
                                .arg(composedFor(mainWindow()))
                                .arg(compositions().value(0))));
    }

    // A click into the page's field gives the page the keyboard, keys typed at once included;
    // Ctrl+L takes it to the address field, and another click brings it back.
    void clickIntoThePageTakesTheKeyboard()
    {
        QLineEdit *address = pane()->addressField();
        address->setFocus();
        QTRY_VERIFY(address->hasFocus());
        QVERIFY(clickAt(onField(20)));
        QVERIFY(xdotool({"type", "--delay", "30", "owner"}));
        QTRY_COMPARE_WITH_TIMEOUT(field(), QString("owner"), slow);
        QCOMPARE(address->text(), w->browser()->address());

        QVERIFY(xdotool({"key", "ctrl+l"}));
        QTRY_VERIFY_WITH_TIMEOUT(address->hasFocus(), slow);
        QVERIFY(xdotool({"type", "--delay", "30", "abc"}));
        QTRY_COMPARE_WITH_TIMEOUT(address->text(), QString("abc"), slow);
        QCOMPARE(field(), QString("owner"));

        QVERIFY(clickAt(onField(250)));
        QVERIFY(xdotool({"type", "--delay", "30", "!"}));
        QTRY_COMPARE_WITH_TIMEOUT(field(), QString("owner!"), slow);
        // Left, the field shows the page's address again, and nothing typed since.
        QCOMPARE(address->text(), w->browser()->address());
    }

    // While a question box waits for the owner, a click on the page and keys reach neither the
    // page nor anything under the box.
    void aQuestionHoldsThePage()
    {
        const QString before = field();
        const Alerts::Question question{QStringLiteral("A question"),
                                        QStringLiteral("Answer it first."),
                                        {QStringLiteral("Cancel"), QStringLiteral("Go on")}};
        QPointer<QMessageBox> box = AlertStyle::questionBox(w->window.get(), question, nullptr);
        box->open();
        QTRY_VERIFY_WITH_TIMEOUT(vt::test::shownQuestion() == box, slow);
        QVERIFY(clickAt(onField(20)));
        QVERIFY(xdotool({"type", "--delay", "30", "xyz"}));
        QVERIFY(box->isVisible());
        QVERIFY(vt::test::answerQuestion(box, QStringLiteral("Cancel")));
        QTRY_VERIFY_WITH_TIMEOUT(!box || !box->isVisible(), slow);
        QCOMPARE(field(), before);
        delete box;
    }

    // Whatever the first page, and however late the view first draws, the page has a window of its
    // own: once the owner has typed the fixture page's address it shows in the pane, and clicks on
    // the panel's tabs compose nothing of the whole window. The window is made again for each first
    // page and left on the fixture's page.
    void thePageHasItsOwnWindowWhateverComesFirst_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("a blank page") << "about:blank";
        QTest::newRow("an address the window refuses") << "example.org";
        QTest::newRow("a site that cannot be reached") << "https://www.youtube.com/broken";
        QTest::newRow("a page of the site") << "https://www.youtube.com/typing";
    }
    void thePageHasItsOwnWindowWhateverComesFirst()
    {
        QFETCH(QString, first);
        w.reset();
        qputenv("VT_START_URL", first.toUtf8());
        w = std::make_unique<vt::test::ShownWindow>();
        w->window->move(0, 0);
        w->window->raise();
        w->window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(w->workspace()->firstPage()->isShown(), slow);
        QVERIFY2(pane()->webView()->window() != w->window.get(), "the page is drawn in the main window");

        QLineEdit *address = pane()->addressField();
        QVERIFY(clickAt(address->mapToGlobal(address->rect().center())));
        QTRY_VERIFY_WITH_TIMEOUT(address->hasFocus(), slow);
        QSignalSpy loads(page(), &QWebEnginePage::loadFinished);
        QVERIFY(xdotool({"key", "ctrl+a"}));
        QVERIFY(xdotool({"type", "--delay", "10", "https://www.youtube.com/typing"}));
        QVERIFY(xdotool({"key", "Return"}));
        // The typed address has loaded (not the first page, which may be the same one).
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(loads.cbegin(), loads.cend(),
                                             [](const auto &load) { return load.at(0).toBool(); })
                                     && !w->browser()->isLoading() && showsField(page()),
                                 slow);
        const QRect area(onPage(QPoint()), pane()->webView()->size());
        QTRY_VERIFY_WITH_TIMEOUT(redShare(QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(area)) > 0.02,
                                 slow);
        QVERIFY2(pane()->webView()->window() != w->window.get(), "the page is drawn in the main window");

        QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.backingstore.debug=true"));
        compositions().clear();
        PanelTabs *tabs = w->panel()->tabs();
        Paints painted;
        tabs->installEventFilter(&painted);
        for (PanelTab tab : {PanelTab::spam, PanelTab::comments}) {
            const int before = painted.count;
            QVERIFY(clickAt(tabs->mapToGlobal(tabs->buttonRect(tab).center().toPoint())));
            QTRY_COMPARE_WITH_TIMEOUT(w->panel()->viewModel()->tab(), tab, slow);
            QTRY_VERIFY_WITH_TIMEOUT(painted.count > before, slow);
        }
        QLoggingCategory::setFilterRules(QString());
        QVERIFY2(composedFor(mainWindow()) == 0,
                 qPrintable(QStringLiteral("%1 compositions of the whole window, the first: %2")
                                .arg(composedFor(mainWindow()))
                                .arg(compositions().value(0))));
    }

    // A question open over the window keeps the keyboard whatever the owner clicks behind it: after
    // a click into the page or into the panel, Escape cancels it and Return takes its default answer.
    void aQuestionKeepsTheKeyboard_data()
    {
        QTest::addColumn<bool>("intoThePage");   // else into the panel
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("deletion");
        QTest::addColumn<int>("answer");
        // The AI check's question: Return takes its first answer, Escape the other one.
        QTest::newRow("the page, Escape") << true << QString("Escape") << false << 1;
        QTest::newRow("the page, Return") << true << QString("Return") << false << 0;
        QTest::newRow("the panel, Escape") << false << QString("Escape") << false << 1;
        QTest::newRow("the panel, Return") << false << QString("Return") << false << 0;
        // A deletion's: Escape keeps the comments.
        QTest::newRow("a deletion, the page, Escape") << true << QString("Escape") << true << 0;
    }
    void aQuestionKeepsTheKeyboard()
    {
        QFETCH(bool, intoThePage);
        QFETCH(QString, key);
        QFETCH(bool, deletion);
        QFETCH(int, answer);
        const Alerts::Question question = deletion ? RemovalPlan::question(2, {}) : AIPass::consentQuestion();
        auto answered = std::make_shared<std::optional<int>>();
        QCoro::Task<void> asking = askInto(&w->alerts, question, answered);
        QPointer<QMessageBox> box;
        QTRY_VERIFY_WITH_TIMEOUT((box = vt::test::shownQuestion()) && box->windowHandle()->isExposed(), slow);
        // Left open by a failed check, it is answered for the next case.
        const auto answerLeft = qScopeGuard([&] {
            if (box && box->isVisible())
                vt::test::answerQuestion(box, question.buttons.value(0));
            QTRY_VERIFY_WITH_TIMEOUT(answered->has_value(), slow);
        });
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::focusWindow() == box->windowHandle(), slow);

        const QPoint at = intoThePage ? onField(20) : w->panel()->mapToGlobal(QPoint(w->panel()->width() / 2, 30));
        QVERIFY(!box->frameGeometry().contains(at));
        QSignalSpy focus(qApp, &QGuiApplication::focusWindowChanged);
        QVERIFY(clickAt(at));
        // The click reached the window behind the question: the display gave it the keyboard.
        QTRY_VERIFY_WITH_TIMEOUT(!focus.isEmpty(), slow);
        // As the owner would press a key soon after: it takes the display a moment, never half a minute.
        QTRY_VERIFY2_WITH_TIMEOUT(QGuiApplication::focusWindow() == box->windowHandle(),
                                  "the question did not take the keyboard back", 30000);
        QVERIFY(xdotool({"key", key}));
        QTRY_VERIFY_WITH_TIMEOUT(answered->has_value(), slow);
        QCOMPARE(**answered, answer);
    }
};

int main(int argc, char *argv[])
{
    vt::test::isolateUserFolders();
    OwnDisplay display;
    // Without an X server the program still runs, offscreen, to say every test was skipped.
    const bool shown = display.start();
    qputenv("QT_QPA_PLATFORM", shown ? "xcb" : "offscreen");
    qputenv("VT_LANG", "en");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    VeltraneBrowserApp::applyTheme(app);
    if (shown && !FixtureSite::startShared())
        return 1;
    XWindowTest test;
    test.noDisplay = !shown;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_xwindow.moc"
