// The window on the fixture site: the start page, the frame, the sign-in state shown, a failed
// load, the resizers, the review panel and the sheets the sidebar opens; and the program itself:
// it quits cleanly on SIGTERM with the site sign-in kept for the next start and its agent control
// file gone.
#include "Await.h"
#include "Base/AppSettings.h"
#include "Base/ImageStore.h"
#include "Base/Lang.h"
#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "Browser/StoredCookies.h"
#include "Dashboard/StatisticsSheet.h"
#include "DemoSite.h"
#include "FakeService.h"
#include "FixtureSite.h"
#include "HistoryFixture.h"
#include "LockingProgram.h"
#include "Panel/CommentListModel.h"
#include "Panel/PanelActions.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Scan/SpamModel.h"
#include "Settings/SettingsOpener.h"
#include "Settings/SettingsWindow.h"
#include "Agent/AgentController.h"
#include "Agent/ControlFile.h"
#include "Agent/LocalServer.h"
#include "Theme/IconButton.h"
#include "Theme/WorkspaceButton.h"
#include "PageTools.h"
#include "Shell/AccountMenu.h"
#include "Shell/AppState.h"
#include "Shell/BrowserPane.h"
#include "Shell/FirstPageWatch.h"
#include "Shell/MainWindow.h"
#include "Shell/PaneResizer.h"
#include "Shell/PostDock.h"
#include "Shell/PostDockActions.h"
#include "Shell/PostDockModel.h"
#include "Shell/PostTile.h"
#include "Posts/PostDesk.h"
#include "Shell/SidebarSites.h"
#include "Shell/VeltraneBrowserApp.h"
#include "Shell/WebViewHost.h"
#include "Shell/WorkspaceSidebar.h"
#include "Shell/WorkspaceView.h"
#include "Store/PostKeys.h"
#include "Store/ScanStore.h"
#include "StoreTestData.h"
#include "TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <csignal>
#include <memory>
#include <unistd.h>

using vt::test::FakeService;
using vt::test::FixtureSite;

namespace {

constexpr int slow = 60000;

// Share of the pixels that have the fixture pages' red heading colour.
double redShare(const QImage &image)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    qint64 red = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) {
            const QRgb p = img.pixel(x, y);
            if (qRed(p) > 180 && qGreen(p) < 40 && qBlue(p) < 40)
                ++red;
        }
    return double(red) / (double(img.width() / 2) * (img.height() / 2));
}

// The whole text of the label is on screen: wrapped within its height, or on one line within its width.
bool showsWhole(const QLabel *label)
{
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height();
    return label->sizeHint().width() <= label->width();
}

// The shown labels under `root` whose text is cut, as "text (width)".
QStringList cutLabels(const QWidget *root)
{
    QStringList cut;
    for (const QLabel *l : root->findChildren<QLabel *>()) {
        if (l->isVisibleTo(root->window()) && !l->text().isEmpty() && l->pixmap().isNull() && !showsWhole(l))
            cut << QStringLiteral("%1 (%2 of %3)").arg(l->text().left(40)).arg(l->width()).arg(l->sizeHint().width());
    }
    return cut;
}

// A request for path on www.youtube.com with query item run=<run>, and whether it carried SID.
std::optional<bool> homeRequest(const QString &run)
{
    for (const vt::test::HttpRequest &r : FixtureSite::shared()->requests("www.youtube.com"))
        if (r.path == "/" && r.query.queryItemValue("run") == run)
            return !FixtureSite::cookie(r, "SID").isEmpty();
    return std::nullopt;
}

}   // namespace

class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AppState> state;
    std::unique_ptr<MainWindow> window;

    void open()
    {
        state = std::make_unique<AppState>();
        window = std::make_unique<MainWindow>(state.get(), &AppSettings::shared());
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(!state->browser()->isLoading() && !state->browser()->address().isEmpty(), slow);
    }

    Browser *browser() { return state->browser(); }
    BrowserPane *pane() { return window->workspace()->browserPane(); }
    SidebarSites *sites() { return window->workspace()->sidebar()->sites(); }

private slots:
    void init() { qputenv("VT_START_URL", "https://www.youtube.com/"); }

    void cleanup()
    {
        window.reset();
        state.reset();
        qunsetenv("VT_START_URL");
        for (const char *key : {"vt.lastPage", "vt.windowWidth", "vt.windowHeight", "vt.windowMaximized",
                                "vt.menuWidth", "vt.panelWidth", "vt.dockHeight"})
            AppSettings::shared().remove(key);
        FixtureSite::shared()->resetRoutes();
    }

    // The window as a first run shows it at 1280 x 720 (run in both languages): whole texts, a
    // hint in every empty place, the host of a long address in view.
    void firstLookAt1280x720()
    {
        open();
        window->showNormal();
        window->resize(1280, 720);
        WorkspaceView *workspace = window->workspace();
        QTRY_COMPARE_WITH_TIMEOUT(workspace->size(),
                                  window->centralWidget() ? window->centralWidget()->size() : workspace->size(), slow);
        WorkspaceSidebar *sidebar = workspace->sidebar();
        // The service offers device accounts: the start-up refresh signs in.
        QTRY_COMPARE_WITH_TIMEOUT(sidebar->shownAccountRow().subtitle,
                                  Lang::system() ? QString("계정 관리") : QString("Manage account"), slow);
        QVERIFY(sidebar->accountRowFits());

        // Nothing scanned, nothing listed: both say what to do.
        QTRY_COMPARE_WITH_TIMEOUT(workspace->panel()->emptyHintText(),
                                  SpamPanelModel::emptyHint(PanelTab::comments, false), slow);
        QTRY_COMPARE_WITH_TIMEOUT(
            workspace->dock()->emptyHintText(),
            (Lang::system() ? QString("YouTube에 로그인한 다음 최신 게시물을 불러와 검사할 게시물을 고르세요.")
                            : QString("Sign in to YouTube, then load your latest posts and pick the ones to check.")),
            slow);

        // A sign-in page with a long address: the field shows it from the host on.
        const QString signIn = "https://www.youtube.com/signin?continue="
            + QString("https%3A%2F%2Fwww.youtube.com%2Fwatch%3Fv%3D").repeated(6) + "&hl=en&flowName=GlifWebSignIn";
        FixtureSite::shared()->page("www.youtube.com", "/signin", "<h1>sign in</h1>");
        browser()->open(signIn);
        QTRY_COMPARE_WITH_TIMEOUT(pane()->addressField()->text(), signIn, slow);
        QCOMPARE(pane()->addressField()->cursorPosition(), 0);

        // A failed load's message is whole, on two lines if need be. The sign-in page may still be
        // loading: the load asked for decides all the same, and the field shows its address.
        browser()->open("https://www.youtube.com/broken");
        QTRY_VERIFY_WITH_TIMEOUT(!pane()->bannerText().isEmpty(), slow);
        QTRY_COMPARE_WITH_TIMEOUT(pane()->addressField()->text(), QString("https://www.youtube.com/broken"), slow);
        QTRY_VERIFY2_WITH_TIMEOUT(cutLabels(pane()->banner()).isEmpty(),
                                  qPrintable(cutLabels(pane()->banner()).join(", ")), slow);

        // Every settings tab: no text cut, the AI check not "On" before the owner agreed.
        QCOMPARE(state->spam()->ownerSettings().aiConsent(), std::nullopt);
        workspace->settings()->open(SettingsTab::ai);
        QPointer<SettingsWindow> settings = workspace->settings()->window();
        QVERIFY(settings);
        QTRY_VERIFY_WITH_TIMEOUT(settings->isVisible(), slow);
        QCOMPARE(settings->statusShown(SettingsTab::ai),
                 Lang::system() ? QString("동의 필요") : QString("Needs your consent"));
        for (const SettingsTab tab : SettingsTab::allCases()) {
            settings->setTab(tab);
            QTRY_VERIFY2_WITH_TIMEOUT(cutLabels(settings).isEmpty(),
                                      qPrintable(tab.rawValue() + ": " + cutLabels(settings).join(", ")), slow);
        }
        settings->close();
        QTRY_VERIFY_WITH_TIMEOUT(!settings, slow);

        // The statistics of an empty history say how to fill them.
        workspace->openStatistics();
        QPointer<StatisticsSheet> sheet = workspace->statistics();
        QVERIFY(sheet);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->isVisible(), slow);
        QLabel *hint = sheet->findChild<QLabel *>("emptyHint");
        QVERIFY(hint);
        QCOMPARE(hint->text(), StatisticsSheet::emptyHint(sheet->data()));
        QVERIFY(!hint->text().isEmpty());
        QVERIFY2(cutLabels(sheet).isEmpty(), qPrintable(cutLabels(sheet).join(", ")));
        sheet->close();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet, slow);
    }

    void startPage_data()
    {
        QTest::addColumn<QVariant>("env");       // invalid: unset
        QTest::addColumn<QString>("lastPage");   // empty: none stored
        QTest::addColumn<QString>("expected");
        const QString home = "https://www.youtube.com/";
        QTest::newRow("nothing") << QVariant() << "" << home;
        QTest::newRow("restorable last page") << QVariant() << "https://www.instagram.com/p/abc/"
                                              << "https://www.instagram.com/p/abc/";
        QTest::newRow("sign-in page as last page") << QVariant() << "https://www.instagram.com/accounts/login/" << home;
        QTest::newRow("other site as last page") << QVariant() << "https://example.org/" << home;
        QTest::newRow("start address wins")
            << QVariant("https://www.youtube.com/watch?v=x") << "https://www.instagram.com/p/abc/"
            << "https://www.youtube.com/watch?v=x";
        QTest::newRow("empty start address still wins") << QVariant("") << "https://www.instagram.com/p/abc/"
                                                        << "";
    }
    void startPage()
    {
        QFETCH(QVariant, env);
        QFETCH(QString, lastPage);
        QFETCH(QString, expected);
        qunsetenv("VT_START_URL");
        if (env.isValid())
            qputenv("VT_START_URL", env.toString().toUtf8());
        if (!lastPage.isEmpty())
            AppSettings::shared().setValue("vt.lastPage", lastPage);
        QCOMPARE(AppState::startPage(), expected);
    }

    // Title, frame, the page on screen, the sign-in state after signing in, switching sites.
    void windowShowsThePageAndTheSignIn()
    {
        open();
        QCOMPARE(window->windowTitle(), QString("Glimora"));
        QCOMPARE(window->minimumSize(), QSize(1200, 720));
        QCOMPARE(window->size(), QSize(1440, 900));
        QCOMPARE(pane()->webView()->page(), browser()->currentTab()->page());
        QCOMPARE(pane()->addressField()->text(), QString("https://www.youtube.com/"));
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT((shot = window->grab().toImage(), redShare(shot) > 0.005), slow);

        QTRY_COMPARE_WITH_TIMEOUT(browser()->accounts()->status(LoginProvider::youtube), LoginStatus::signedOut, slow);
        QCOMPARE(sites()->rowState(LoginProvider::youtube),
                 Lang::system() ? QString("로그인 필요") : QString("Sign-in needed"));
        // Sign in from the accounts menu, as the owner does.
        sites()->accountButton(LoginProvider::youtube)->click();
        QVERIFY(sites()->menu());
        QCOMPARE(sites()->menu()->rows().at(0).actions, QList<AccountMenu::Action>{AccountMenu::Action::signIn});
        sites()->menu()->trigger(LoginProvider::youtube, AccountMenu::Action::signIn);
        BrowserPage *page = browser()->currentTab()->page();
        QTRY_VERIFY_WITH_TIMEOUT(!browser()->isLoading()
                                     && vt::test::evaluate(page, vt::test::signInFormShown()).toBool(),
                                 slow);
        vt::test::evaluate(page, vt::test::signInAsOwner());
        QTRY_VERIFY_WITH_TIMEOUT(browser()->accounts()->status(LoginProvider::youtube).isSignedIn(), slow);
        QCOMPARE(sites()->rowState(LoginProvider::youtube), QString());
        QVERIFY(sites()
                    ->siteButton(LoginProvider::youtube)
                    ->accessibleName()
                    .endsWith(Lang::system() ? QString("로그인됨") : QString("Signed in")));
        QCOMPARE(sites()->rowState(LoginProvider::instagram),
                 Lang::system() ? QString("로그인 필요") : QString("Sign-in needed"));
        sites()->showMenu();
        AccountMenu *menu = sites()->menu();
        QCOMPARE(menu->rows().at(0).actions,
                 (QList<AccountMenu::Action>{AccountMenu::Action::open, AccountMenu::Action::signOut}));
        // "Sign out", then "Cancel": nothing is removed.
        QStringList asked;
        bool answer = false;
        menu->confirm = [&](const QString &title, const QString &, std::function<void(bool)> done) {
            asked << title;
            QCOMPARE(menu->disconnect(), std::optional<LoginProvider>(LoginProvider::youtube));
            done(answer);
        };
        menu->trigger(LoginProvider::youtube, AccountMenu::Action::signOut);
        QCOMPARE(asked, QStringList{AccountMenu::confirmTitle(LoginProvider::youtube)});
        QCOMPARE(menu->disconnect(), std::nullopt);
        QVERIFY(!browser()->accounts()->clearing());
        QVERIFY(browser()->accounts()->status(LoginProvider::youtube).isSignedIn());
        menu->close();

        // The site list switches the browser; Instagram is laid out as a 960-point page.
        QTest::mouseClick(sites()->siteButton(LoginProvider::instagram), Qt::LeftButton);
        QCOMPARE(browser()->selectedSite(), LoginProvider::instagram);
        QTRY_COMPARE_WITH_TIMEOUT(pane()->webView()->page(), browser()->currentTab()->page(), slow);
        const double width = pane()->webView()->width();
        QVERIFY(width < 960);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(pane()->webView()->page()->zoomFactor() - width / 960) < 0.006, slow);
    }

    // Signing out from the menu: confirmed, the rows locked while the data goes, then "Sign in".
    void signOutFromTheMenu()
    {
        open();
        browser()->signIn(LoginProvider::youtube);
        BrowserPage *page = browser()->currentTab()->page();
        QTRY_VERIFY_WITH_TIMEOUT(!browser()->isLoading()
                                     && vt::test::evaluate(page, vt::test::signInFormShown()).toBool(),
                                 slow);
        vt::test::evaluate(page, vt::test::signInAsOwner());
        QTRY_VERIFY_WITH_TIMEOUT(browser()->accounts()->status(LoginProvider::youtube).isSignedIn(), slow);
        sites()->showMenu();
        AccountMenu *menu = sites()->menu();
        QList<bool> lockedWhileClearing;
        QObject listening;   // ends the connection with this test's locals
        connect(browser()->accounts(), &AccountSession::clearingChanged, &listening, [&] {
            if (browser()->accounts()->clearing())
                lockedWhileClearing << !menu->rows().at(0).enabled << !pane()->takesPageClicks()
                                    << !pane()->addressField()->isEnabled()
                                    << !window->workspace()->sidebar()->sites()->isEnabledTo(window.get());
        });
        menu->confirm = [](const QString &, const QString &message, std::function<void(bool)> done) {
            QCOMPARE(message, AccountMenu::confirmMessage());
            done(true);
        };
        menu->trigger(LoginProvider::youtube, AccountMenu::Action::signOut);
        QTRY_COMPARE_WITH_TIMEOUT(browser()->accounts()->status(LoginProvider::youtube), LoginStatus::signedOut, slow);
        QTRY_VERIFY_WITH_TIMEOUT(!browser()->accounts()->clearing(), slow);
        QCOMPARE(lockedWhileClearing, (QList<bool>{true, true, true, true}));
        QVERIFY(pane()->takesPageClicks());
        QVERIFY(pane()->addressField()->isEnabled());
        QCOMPARE(menu->rows().at(0).actions, QList<AccountMenu::Action>{AccountMenu::Action::signIn});
        QVERIFY(menu->rows().at(0).enabled);
        QVERIFY(!browser()->accounts()->message().isEmpty());
        QCOMPARE(sites()->rowState(LoginProvider::youtube),
                 Lang::system() ? QString("로그인 필요") : QString("Sign-in needed"));
    }

    // A failed load: our message in the run's language, no engine error page.
    void failedLoadShowsOwnMessage()
    {
        open();
        browser()->open("https://www.youtube.com/broken");
        QTRY_VERIFY_WITH_TIMEOUT(!browser()->error().isEmpty(), slow);
        QVERIFY(pane()->bannerText().startsWith(Lang::system() ? QString("페이지를 불러오지 못했습니다. ")
                                                               : QString("Couldn't load the page. ")));
        QVERIFY(!pane()->bannerText().contains("ERR_"));
        const QString shown = vt::test::evaluate(browser()->currentTab()->page(),
                                                 "document.body ? document.body.innerText : ''")
                                  .toString();
        QVERIFY2(!shown.contains("ERR_") && !shown.contains("reached"), qPrintable(shown));
        // "Try again" clears the banner while the page loads again.
        FixtureSite::shared()->page("www.youtube.com", "/broken", "<h1>back</h1>");
        browser()->retry();
        QTRY_VERIFY_WITH_TIMEOUT(pane()->bannerText().isEmpty() && !browser()->isLoading(), slow);
    }

    // The address field keeps what the owner types through a page change; Escape restores it.
    void addressFieldEditing()
    {
        open();
        QLineEdit *field = pane()->addressField();
        field->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), slow);
        field->setText("typed");
        browser()->open("https://www.youtube.com/watch?v=next");
        QTRY_COMPARE_WITH_TIMEOUT(browser()->address(), QString("https://www.youtube.com/watch?v=next"), slow);
        QCOMPARE(field->text(), QString("typed"));
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(field->text(), QString("https://www.youtube.com/watch?v=next"));
        // A text that names no page: the browser's error, and the field shows the address again.
        field->setFocus();
        field->setText("not an address");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(browser()->error(),
                 Lang::system() ? QString("YouTube 또는 Instagram 주소를 입력해 주세요.")
                                : QString("Enter a YouTube or Instagram address."));
        QCOMPARE(field->text(), QString("https://www.youtube.com/watch?v=next"));
        QVERIFY(!pane()->bannerText().isEmpty());

        // A page title that looks like markup shows as its characters in the field's tooltip.
        FixtureSite::shared()
            ->page("www.youtube.com", "/markup",
                   "<title>&lt;img src=x onerror=alert(1)&gt;&lt;b&gt;Bold&lt;/b&gt;</title><h1>t</h1>");
        browser()->open("https://www.youtube.com/markup");
        QTRY_COMPARE_WITH_TIMEOUT(browser()->title(), QString("<img src=x onerror=alert(1)><b>Bold</b>"), slow);
        QTextDocument tip;
        tip.setHtml(field->parentWidget()->toolTip());
        QCOMPARE(tip.toPlainText(), browser()->title());
    }

    // The handles write clamped widths at every step and the panes follow.
    void resizersStoreClampedWidths()
    {
        open();
        auto drag = [&](QWidget *handle, double dx) {
            const QPoint at = handle->rect().center();
            const QPointF g = handle->mapToGlobal(QPointF(at));
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &press);
            for (double step : {dx / 2, dx}) {
                QMouseEvent move(QEvent::MouseMove, QPointF(at) + QPointF(step, 0), g + QPointF(step, 0), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(handle, &move);
            }
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at) + QPointF(dx, 0), g + QPointF(dx, 0),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &release);
        };
        WorkspaceView *workspace = window->workspace();
        drag(workspace->sidebarResizer(), 500);
        QCOMPARE(AppSettings::shared().doubleValue("vt.menuWidth", 0), 300.0);
        QCOMPARE(workspace->sidebar()->width(), 300);
        drag(workspace->sidebarResizer(), -30);
        QCOMPARE(AppSettings::shared().doubleValue("vt.menuWidth", 0), 270.0);
        drag(workspace->panelResizer(), -40);   // to the left widens the panel
        QCOMPARE(AppSettings::shared().doubleValue("vt.panelWidth", 0), 500.0);
        QCOMPARE(workspace->currentGeometry().panel.width(), 488.0);
    }

    // The hairline between the page and the post list moves the split; the post list's height is
    // kept for the next start, and both keep their minimums in the smallest window.
    void cardSplitKeepsItsHeight()
    {
        AppSettings::shared().setValue("vt.windowWidth", 1280);
        AppSettings::shared().setValue("vt.windowHeight", 720);
        open();
        QCOMPARE(window->size(), QSize(1280, 720));
        QSplitter *split = window->workspace()->cardSplitter();
        QTRY_COMPARE_WITH_TIMEOUT(split->height(), 696, slow);
        QCOMPARE(split->sizes(), (QList<int>{395, 300}));   // no height stored yet
        QCOMPARE(pane()->height(), 395);
        auto drag = [&](double dy) {
            QWidget *handle = split->handle(1);
            const QPoint at = handle->rect().center();
            const QPointF g = handle->mapToGlobal(QPointF(at));
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &press);
            for (double step : {dy / 2, dy}) {
                QMouseEvent move(QEvent::MouseMove, QPointF(at) + QPointF(0, step), g + QPointF(0, step), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(handle, &move);
            }
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at) + QPointF(0, dy), g + QPointF(0, dy),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(handle, &release);
        };
        // Up as far as it goes: the page keeps its minimum.
        drag(-300);
        QCOMPARE(split->sizes(), (QList<int>{360, 335}));
        QCOMPARE(AppSettings::shared().doubleValue("vt.dockHeight", 0), 335.0);
        QVERIFY(pane()->height() >= WorkspaceView::browserMinimum);
        // Down as far as it goes: the post list keeps its own, a whole row of tiles in view.
        drag(400);
        QCOMPARE(split->sizes(), (QList<int>{695 - int(WorkspaceView::dockMinimum), int(WorkspaceView::dockMinimum)}));
        QCOMPARE(AppSettings::shared().doubleValue("vt.dockHeight", 0), WorkspaceView::dockMinimum);
        QScrollArea *tiles = window->workspace()->dock()->findChild<QScrollArea *>();
        QVERIFY(tiles);
        QTRY_VERIFY2_WITH_TIMEOUT(tiles->viewport()->height() >= PostDockModel::tileHeight,
                                  qPrintable(QString::number(tiles->viewport()->height())), 60000);
        drag(-40);
        const int dock = int(WorkspaceView::dockMinimum) + 40;
        QCOMPARE(split->sizes(), (QList<int>{695 - dock, dock}));
        QCOMPARE(AppSettings::shared().doubleValue("vt.dockHeight", 0), double(dock));
        drag(0);   // taking the line without moving it leaves the split as it is
        QCOMPARE(split->sizes(), (QList<int>{695 - dock, dock}));
        // A taller window gives its height to the page.
        window->resize(1920, 1080);
        QTRY_COMPARE_WITH_TIMEOUT(split->sizes(), (QList<int>{1055 - dock, dock}), slow);
        window->resize(1280, 720);
        QTRY_COMPARE_WITH_TIMEOUT(split->sizes(), (QList<int>{695 - dock, dock}), slow);
        // The next start shows the same split.
        window->close();
        window = std::make_unique<MainWindow>(state.get(), &AppSettings::shared());
        window->show();
        QTRY_COMPARE_WITH_TIMEOUT(window->workspace()->cardSplitter()->sizes(), (QList<int>{695 - dock, dock}), slow);
    }

    // The panel over the real model, the account row over its service client, the sheets the
    // sidebar opens, and the locks that follow the model's working flag.
    void panelAndSheetsFollowTheModel()
    {
        open();
        WorkspaceView *workspace = window->workspace();
        WorkspaceSidebar *sidebar = workspace->sidebar();
        SpamPanel *panel = workspace->panel();
        QVERIFY(panel);
        QCOMPARE(panel->viewModel()->parts().catalog, &state->spam()->catalog());
        QCOMPARE(panel->viewModel()->parts().removal, &state->spam()->removalJob());
        QVERIFY(panel->isVisible());
        QCOMPARE(QRectF(panel->geometry()), workspace->currentGeometry().panel);
        QVERIFY(state->agentError().isEmpty());
        QVERIFY(state->agent()->server());

        // The service offers device accounts: the start-up refresh signs in, and the row follows.
        QTRY_COMPARE_WITH_TIMEOUT(sidebar->shownAccountRow().subtitle,
                                  Lang::system() ? QString("계정 관리") : QString("Manage account"), slow);
        QCOMPARE(sidebar->shownAccountRow().symbol, QString("checkmark.seal"));

        auto iconButton = [&](const QString &ko, const QString &en) -> IconButton * {
            for (IconButton *b : sidebar->findChildren<IconButton *>())
                if (b->label() == (Lang::system() ? ko : en))
                    return b;
            return nullptr;
        };
        IconButton *stats = iconButton("통계", "Statistics");
        IconButton *settingsButton = iconButton("검사 설정", "Scan settings");
        QVERIFY(stats && settingsButton);

        // Statistics: one sheet, over the window, on the model's history.
        stats->click();
        QVERIFY(workspace->statistics());
        QTRY_VERIFY_WITH_TIMEOUT(workspace->statistics()->isVisible(), slow);
        QCOMPARE(workspace->statistics()->parentWidget()->window(), window.get());
        QPointer<StatisticsSheet> sheet = workspace->statistics();
        sheet->close();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet, slow);

        // Settings on the AI tab, then the account row moves the same window to the account tab.
        settingsButton->click();
        QPointer<SettingsWindow> settings = workspace->settings()->window();
        QVERIFY(settings);
        QCOMPARE(settings->tab(), SettingsTab::ai);
        QAbstractButton *accountRow = nullptr;
        for (QAbstractButton *b : sidebar->findChildren<QAbstractButton *>())
            if (b->accessibleName().startsWith(sidebar->shownAccountRow().title + ", "))
                accountRow = b;
        QVERIFY(accountRow);
        accountRow->click();
        QCOMPARE(workspace->settings()->window(), settings.data());
        QCOMPARE(settings->tab(), SettingsTab::account);
        settings->close();
        QTRY_VERIFY_WITH_TIMEOUT(!settings, slow);
        // The model asks for the account (the AI check needs a sign-in): the account tab opens.
        state->spam()->raiseAccountRequest();
        QVERIFY(workspace->settings()->window());
        QCOMPARE(workspace->settings()->window()->tab(), SettingsTab::account);
        workspace->settings()->window()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!workspace->settings()->window(), slow);

        // While the model works: the sidebar and the browser pane lock, no sign-in may start.
        QVERIFY(browser()->canStartLogin());
        state->spam()->jobs().set(JobState::Job::scan, true);
        QVERIFY(sidebar->locked());
        QVERIFY(!pane()->addressField()->isEnabled());
        QVERIFY(!browser()->canStartLogin());
        state->spam()->jobs().set(JobState::Job::scan, false);
        QVERIFY(!sidebar->locked());
        QVERIFY(pane()->addressField()->isEnabled());
        QVERIFY(browser()->canStartLogin());
    }

    // The post list under the browser and the panel read the one post list model, and a post
    // opened in the browser appears in the list, focused.
    void dockFollowsTheOpenPost()
    {
        open();
        PostDock *dock = window->workspace()->dock();
        QVERIFY(dock && dock->isVisible());
        QCOMPARE(state->desk()->parts().catalog, &state->spam()->catalog());
        QCOMPARE(state->desk()->parts().queue, &state->spam()->queue());
        QCOMPARE(window->workspace()->panel()->viewModel()->actions()->focused(), state->desk()->focused());
        const QString post = QStringLiteral("https://www.youtube.com/watch?v=dockdockdoc");
        // Its picture is in the image cache already: the tile downloads nothing.
        const QString picture = ChannelPost::thumbnailOf("youtube", post, {}).value();
        QVERIFY(QDir().mkpath(ImageStore::shared().directory()));
        QImage still(64, 36, QImage::Format_RGB32);
        still.fill(Qt::darkCyan);
        QVERIFY(still.save(ImageStore::shared().cacheFile(picture), "JPG"));
        browser()->open(post);
        QTRY_COMPARE_WITH_TIMEOUT(state->desk()->focused(), std::optional<QString>(post), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!dock->tiles().isEmpty() && dock->tiles().first()->post().url == post, slow);
        QVERIFY(dock->tiles().first()->look().focused);
        QVERIFY(!ImageStore::shared().isLoading(picture));
        QCOMPARE(window->workspace()->panel()->viewModel()->actions()->focused(), std::optional<QString>(post));
        // A site sign-in in progress locks the list; the model's own work does not.
        QVERIFY(!dock->locked());
        state->spam()->jobs().set(JobState::Job::scan, true);
        QVERIFY(!dock->locked());
        state->spam()->jobs().set(JobState::Job::scan, false);
    }

    // The first page comes first: the watch the window waits on tells once the page has ended its
    // load and been painted, never while its answer is still on the way; a page that never loads
    // is waited for no longer than the limit.
    void firstPageWatch_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("page answered") << true;
        QTest::newRow("page never answered") << false;
    }
    void firstPageWatch()
    {
        QFETCH(bool, answered);
        QList<vt::test::HttpResponder> held;
        FixtureSite::shared()->route("www.youtube.com", "GET", "/held",
                                     [&](const vt::test::HttpRequest &, const vt::test::HttpResponder &r) {
            held.append(r);
        });
        qputenv("VT_START_URL", "https://www.youtube.com/held");
        state = std::make_unique<AppState>();
        window = std::make_unique<MainWindow>(state.get(), &AppSettings::shared());
        FirstPageWatch watch(browser(), pane()->webView(), answered ? 600000 : 300);
        std::optional<bool> loadingWhenShown;
        connect(&watch, &FirstPageWatch::shown, this, [&] { loadingWhenShown = browser()->isLoading(); });
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(!held.isEmpty(), slow);
        if (answered) {
            // The window paints meanwhile; the page cannot end its load without its answer.
            QTest::qWait(300);
            QVERIFY(!watch.isShown());
            held.first().reply(vt::test::HttpReply::html("<h1 style='background:#c00'>held</h1>"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(watch.isShown(), slow);
        if (answered)
            QCOMPARE(loadingWhenShown, std::optional<bool>(false));
        else
            QVERIFY(!held.first().answered());
    }

    // A history from earlier runs reaches the window once its first page is on screen: the post
    // list and the panel list the stored posts and comments, the totals and the settings' history
    // row count them after the start's expiry, which ran. Nothing of it came in before the watch
    // said the page was shown.
    void historyArrivesAfterTheFirstPage()
    {
        const QDateTime now = QDateTime::currentDateTime();
        vt::test::SeededHistory seeded;
        {
            ScanStore store;
            seeded = vt::test::seedHistory(store, now);
            QVERIFY(store.remember("youtube", seeded.youtubePost,
                                   {vt::test::makeComment("expired", "An old comment past the retention")},
                                   std::nullopt, now.addDays(-400)));
            QCOMPARE(store.stats().comments, seeded.comments + 1);
        }
        state = std::make_unique<AppState>();
        window = std::make_unique<MainWindow>(state.get(), &AppSettings::shared());
        WorkspaceView *workspace = window->workspace();
        QList<bool> filledAfterShown;
        connect(state->desk(), &PostDesk::postsChanged, this,
                [&] { filledAfterShown << workspace->firstPage()->isShown(); });
        // Until then the panel claims nothing: no hint that the history is empty, no count of 0.
        SpamPanel *panel = workspace->panel();
        QStringList claimedEarly;
        const auto noteEarlyClaims = [&] {
            if (workspace->firstPage()->isShown())
                return;
            if (!panel->emptyHintText().isEmpty())
                claimedEarly << panel->emptyHintText();
            if (!panel->viewModel()->tabCounts().isEmpty())
                claimedEarly << QStringLiteral("counts");
        };
        const QMetaObject::Connection early = connect(panel->viewModel(), &SpamPanelModel::changed, this,
                                                      noteEarlyClaims);
        noteEarlyClaims();
        window->show();
        noteEarlyClaims();
        QTRY_VERIFY_WITH_TIMEOUT(workspace->firstPage()->isShown(), slow);

        const QStringList youtube{seeded.youtubePost, seeded.youtubeUntitled};
        QTRY_COMPARE_WITH_TIMEOUT(workspace->dock()->tiles().size(), youtube.size(), slow);
        for (const PostTile *tile : workspace->dock()->tiles())
            QVERIFY2(youtube.contains(tile->post().url), qPrintable(tile->post().url));
        QTRY_VERIFY_WITH_TIMEOUT(workspace->panel()->listModel()->rowCount() > 0, slow);
        QVERIFY(!filledAfterShown.isEmpty());
        QVERIFY(!filledAfterShown.contains(false));
        disconnect(early);
        QVERIFY2(claimedEarly.isEmpty(), qPrintable(claimedEarly.join(" / ")));
        QVERIFY(panel->viewModel()->tabCounts().value(int(PanelTab::comments)) > 0);

        // The expiry ran; the totals are the history's as it is now.
        QTRY_COMPARE_WITH_TIMEOUT(state->spam()->history().stats().comments, seeded.comments, slow);
        QCOMPARE(state->spam()->history().stats(), state->spam()->store()->stats());
        QVERIFY(!state->spam()->store()->recentIDs(seeded.youtubePost, 1000).contains("expired"));
        workspace->settings()->open(SettingsTab::history);
        QPointer<SettingsWindow> settings = workspace->settings()->window();
        QVERIFY(settings);
        QTRY_VERIFY_WITH_TIMEOUT(settings->isVisible(), slow);
        QVERIFY2(settings->statusShown(SettingsTab::history).contains(QLocale().toString(seeded.comments)),
                 qPrintable(settings->statusShown(SettingsTab::history)));
        settings->close();

        // The next tests start with an empty history again.
        window.reset();
        state.reset();
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(ScanStore::defaultPath() + suffix);
    }

    // "Load latest posts" in the post list, signed in on the fixture sites as the owner tries
    // them: the owner's posts of the selected site arrive in the list, ticked for a scan. A
    // channel listed to its end offers no "Load 30 more"; a longer one does. A history of an
    // earlier run that another program keeps locked from before the start lists them all the same.
    void loadLatestPostsFromTheSite_data()
    {
        QTest::addColumn<int>("site");
        QTest::addColumn<QString>("field");   // the name field of the site's sign-in form
        QTest::addColumn<int>("older");       // older uploads of the channel, after the owner's posts
        QTest::addColumn<bool>("locked");
        QTest::newRow("YouTube") << int(LoginProvider::youtube) << "identifier" << 0 << false;
        QTest::newRow("Instagram") << int(LoginProvider::instagram) << "username" << 0 << false;
        QTest::newRow("YouTube, a long channel") << int(LoginProvider::youtube) << "identifier" << 40 << false;
        QTest::newRow("YouTube, the history locked by another program")
            << int(LoginProvider::youtube) << "identifier" << 0 << true;
        QTest::newRow("Instagram, the history locked by another program")
            << int(LoginProvider::instagram) << "username" << 0 << true;
    }
    void loadLatestPostsFromTheSite()
    {
        QFETCH(int, site);
        QFETCH(QString, field);
        QFETCH(int, older);
        QFETCH(bool, locked);
        const LoginProvider provider{LoginProvider::Value(site)};
        vt::test::DemoSite demo;
        if (older > 0) {
            QList<vt::test::YtUpload> videos;
            for (const QUrl &url : demo.youtubePosts())
                if (url.path() == QLatin1String("/watch"))
                    videos << vt::test::YtUpload{QUrlQuery(url).queryItemValue(QStringLiteral("v")), QString()};
            demo.channel().setVideos(videos + vt::test::ChannelFixture::make(QStringLiteral("w"), older));
        }
        demo.install(*FixtureSite::shared());
        // Each row starts from an empty list, whatever an earlier one loaded.
        const auto removeHistory = [] {
            for (const char *suffix : {"", "-wal", "-shm", "-held.json"})
                QFile::remove(ScanStore::defaultPath() + suffix);
        };
        removeHistory();
        auto emptyAfter = qScopeGuard([&] {
            window.reset();
            state.reset();
            removeHistory();
        });
        std::unique_ptr<vt::test::LockingProgram> other;
        if (locked) {
            QVERIFY(ScanStore(ScanStore::defaultPath()).isOpen());
            other = std::make_unique<vt::test::LockingProgram>(ScanStore::defaultPath());
            if (QTest::currentTestFailed())
                return;
        }
        open();
        browser()->signIn(provider);
        BrowserPage *page = browser()->currentTab()->page();
        QTRY_VERIFY_WITH_TIMEOUT(!browser()->isLoading()
                                     && vt::test::evaluate(page, vt::test::signInFormShown(field)).toBool(),
                                 slow);
        vt::test::evaluate(page, vt::test::signInAsOwner(field));
        QTRY_VERIFY_WITH_TIMEOUT(browser()->accounts()->status(provider).isSignedIn(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!browser()->isLoading() && !browser()->accounts()->isAuthenticating(), slow);

        PostDock *dock = window->workspace()->dock();
        QCOMPARE(dock->siteKey(), provider.rawValue());
        WorkspaceButton *load = dock->actionsArea()->loadButton();
        QTRY_VERIFY_WITH_TIMEOUT(load && load->isVisible() && load->isEnabled(), slow);
        QCOMPARE(load->text(), Lang::system() ? QString("최신 게시물 불러오기") : QString("Load latest posts"));
        QTest::mouseClick(load, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(state->spam()->jobs().findingPosts(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!state->spam()->jobs().findingPosts(), 3 * slow);
        QCOMPARE(state->spam()->catalog().discoveryStatus(), QString());

        const QList<QUrl> posts = provider == LoginProvider::youtube ? demo.youtubePosts() : demo.instagramPosts();
        QStringList expected;
        for (const QUrl &url : posts)
            expected << PostKeys::canonical(url.toString())->url;
        QStringList shown, ticked;
        QTRY_VERIFY_WITH_TIMEOUT(dock->tiles().size() >= expected.size(), slow);
        for (PostTile *tile : dock->tiles()) {
            shown << tile->post().url;
            if (tile->look().ticked)
                ticked << tile->post().url;
        }
        for (const QString &url : std::as_const(expected)) {
            QVERIFY2(shown.contains(url), qPrintable(url + " not in " + shown.join(' ')));
            QVERIFY2(ticked.contains(url), qPrintable(url + " not ticked"));
        }

        // Before any check, an Instagram tile counts the post's comments as the site's list of
        // posts gave them; YouTube's list gives no count, and its tiles show none.
        const bool korean = Lang::system();
        for (const QUrl &url : posts) {
            const QString key = PostKeys::canonical(url.toString())->url;
            PostTile *tile = nullptr;
            for (PostTile *t : dock->tiles())
                if (t->post().url == key)
                    tile = t;
            QVERIFY(tile);
            QString want = korean ? QStringLiteral("검사 전") : QStringLiteral("Not scanned");
            if (provider == LoginProvider::instagram) {
                const auto *post = demo.instagram().post(url.path().section(u'/', 2, 2));
                QVERIFY(post);
                const qsizetype n = demo.instagram().visible(*post).size();
                want = (korean       ? QStringLiteral("댓글 %1")
                            : n == 1 ? QStringLiteral("%1 comment")
                                     : QStringLiteral("%1 comments"))
                           .arg(n)
                    + QStringLiteral(" · ") + want;
            }
            QCOMPARE(tile->accessibleDescription(), want);
        }

        // Where the site's listing ended, another load could bring nothing: none is offered.
        const QString more = korean ? QStringLiteral("30개 더 불러오기") : QStringLiteral("Load 30 more");
        if (older == 0) {
            QTRY_VERIFY_WITH_TIMEOUT(!dock->actionsArea()->loadButton()->isVisible(), slow);
        } else {
            load = dock->actionsArea()->loadButton();
            QTRY_VERIFY_WITH_TIMEOUT(load->isVisible() && load->isEnabled(), slow);
            QCOMPARE(load->text(), more);
        }
    }

    // Signed out, the post list offers the sign-in where it would offer more posts, and nothing
    // under it tells of the state before: after a sign-out with posts listed and a line standing,
    // and with a post opened while signed out, which is named by its own title (an Instagram
    // post's caption, not the page's title around it).
    void signedOutListOffersTheSignIn_data()
    {
        QTest::addColumn<int>("site");
        QTest::addColumn<bool>("signOut");   // signed in and loaded first, then signed out
        QTest::newRow("YouTube, signed out after a load") << int(LoginProvider::youtube) << true;
        QTest::newRow("Instagram, a post opened signed out") << int(LoginProvider::instagram) << false;
    }
    void signedOutListOffersTheSignIn()
    {
        QFETCH(int, site);
        QFETCH(bool, signOut);
        const LoginProvider provider{LoginProvider::Value(site)};
        vt::test::DemoSite demo;
        // A long channel: a load leaves more to load.
        QList<vt::test::YtUpload> videos;
        for (const QUrl &url : demo.youtubePosts())
            if (url.path() == QLatin1String("/watch"))
                videos << vt::test::YtUpload{QUrlQuery(url).queryItemValue(QStringLiteral("v")), QString()};
        demo.channel().setVideos(videos + vt::test::ChannelFixture::make(QStringLiteral("s"), 40));
        demo.install(*FixtureSite::shared());
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(ScanStore::defaultPath() + suffix);
        // The list as it stands, not a scan of the opened post meanwhile.
        AppSettings::shared().setValue(QStringLiteral("vt.scanOnOpen"), false);
        const auto scanOnOpen = qScopeGuard([] { AppSettings::shared().remove("vt.scanOnOpen"); });
        const QUrl opened = demo.instagramPosts().first();
        if (!signOut) {
            // Signed out from the start, whatever an earlier test of this program signed in to.
            Browser::defaultProfile()->cookieStore()->deleteAllCookies();
            qputenv("VT_START_URL", opened.toString().toUtf8());
        }
        open();
        const bool korean = Lang::system();
        PostDock *dock = window->workspace()->dock();
        if (signOut) {
            browser()->signIn(provider);
            BrowserPage *page = browser()->currentTab()->page();
            QTRY_VERIFY_WITH_TIMEOUT(!browser()->isLoading()
                                         && vt::test::evaluate(page, vt::test::signInFormShown()).toBool(),
                                     slow);
            vt::test::evaluate(page, vt::test::signInAsOwner());
            QTRY_VERIFY_WITH_TIMEOUT(browser()->accounts()->status(provider).isSignedIn(), slow);
            QTRY_VERIFY_WITH_TIMEOUT(!browser()->isLoading() && !browser()->accounts()->isAuthenticating(), slow);
            WorkspaceButton *load = dock->actionsArea()->loadButton();
            QTRY_VERIFY_WITH_TIMEOUT(load->isVisible() && load->isEnabled(), slow);
            QTest::mouseClick(load, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(state->spam()->jobs().findingPosts(), slow);
            QTRY_VERIFY_WITH_TIMEOUT(!state->spam()->jobs().findingPosts(), 3 * slow);
            QTRY_VERIFY_WITH_TIMEOUT(dock->tiles().size() >= demo.youtubePosts().size(), slow);
            // What became of the changes an earlier run kept stands under the list.
            state->spam()->history().setKeptNote(QStringLiteral("1 change kept from the last run"));
            QTRY_COMPARE_WITH_TIMEOUT(dock->statusText(), QStringLiteral("1 change kept from the last run"), slow);
            sites()->showMenu();
            sites()->menu()->confirm = [](const QString &, const QString &, std::function<void(bool)> done) {
                done(true);
            };
            sites()->menu()->trigger(provider, AccountMenu::Action::signOut);
            QTRY_COMPARE_WITH_TIMEOUT(browser()->accounts()->status(provider), LoginStatus::signedOut, slow);
            QTRY_VERIFY_WITH_TIMEOUT(!browser()->accounts()->clearing(), slow);
            QVERIFY(!dock->tiles().isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(dock->siteKey(), provider.rawValue(), slow);
            QTRY_COMPARE_WITH_TIMEOUT(dock->tiles().size(), 1, slow);
            const auto *post = demo.instagram().post(opened.path().section(u'/', 2, 2));
            QVERIFY(post);
            QTRY_COMPARE_WITH_TIMEOUT(PostDockModel::name(dock->tiles().first()->post()), post->caption, slow);
        }

        PostDockActions *actions = dock->actionsArea();
        const QString signIn = korean ? provider.displayName() + QStringLiteral(" 로그인")
                                      : QStringLiteral("Sign in to ") + provider.displayName();
        QTRY_VERIFY_WITH_TIMEOUT(actions->signInButton()->isVisible() && !state->spam()->jobs().working(), slow);
        QCOMPARE(actions->signInButton()->text(), signIn);
        QVERIFY(actions->signInButton()->isEnabled());
        QVERIFY(!actions->loadButton()->isVisible());
        QVERIFY(actions->scanButton()->isVisible());
        // The sign-in stands where the load button stood: first in the row, before the scan.
        QVERIFY(actions->signInButton()->geometry().right() < actions->scanButton()->geometry().left());
        QCOMPARE(dock->statusText(), QString());
        if (!signOut) {
            // The agent's deletion on the post opened signed out asks for the sign-in as well.
            QTRY_COMPARE_WITH_TIMEOUT(browser()->accounts()->status(provider), LoginStatus::signedOut, slow);
            const QJsonObject reply = vt::test::await(
                AgentController::reply(state->agent(),
                                       {{QStringLiteral("cmd"), QStringLiteral("request_delete")},
                                        {QStringLiteral("args"),
                                         QJsonObject{{QStringLiteral("url"), browser()->address()},
                                                     {QStringLiteral("ids"), QJsonArray{QStringLiteral("1")}}}}}));
            const QString site = provider.displayName();
            QCOMPARE(reply.value(QStringLiteral("error")).toString(),
                     korean ? QStringLiteral("%1에서 로그아웃된 상태라 삭제할 수 없습니다. 사용자에게 앱에서 %1에 "
                                             "로그인해 달라고 요청한 다음 게시물을 다시 검사하세요.")
                                  .arg(site)
                            : QStringLiteral("You're signed out of %1, so nothing can be deleted there. Ask the user "
                                             "to sign in to %1 in the app, then check the post again.")
                                  .arg(site));
        }
        QTest::mouseClick(actions->signInButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(browser()->accounts()->activeProvider() == std::optional(provider), slow);
        QCOMPARE(dock->statusText(), QString());
        qunsetenv("VT_START_URL");
    }

    // Every sign-in state a site row can show reads whole, beside the site's name or under it: at
    // the window's smallest and first sizes, with the sidebar at its narrowest and at its first
    // width, on the selected row (its name in bold) and on the other.
    void siteStatesShowWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("menu");
        QTest::newRow("smallest window, narrowest sidebar") << QSize(1200, 720) << 200;
        QTest::newRow("smallest window") << QSize(1200, 720) << 220;
        QTest::newRow("first size, narrowest sidebar") << QSize(1440, 900) << 200;
    }
    void siteStatesShowWhole()
    {
        QFETCH(QSize, size);
        QFETCH(int, menu);
        AppSettings::shared().setValue("vt.menuWidth", double(menu));
        AppSettings::shared().setValue("vt.windowWidth", size.width());
        AppSettings::shared().setValue("vt.windowHeight", size.height());
        open();
        QCOMPARE(window->size(), size);
        for (const LoginProvider shown :
             {LoginProvider(LoginProvider::youtube), LoginProvider(LoginProvider::instagram)}) {
            browser()->selectSite(shown);
            for (const LoginProvider site :
                 {LoginProvider(LoginProvider::youtube), LoginProvider(LoginProvider::instagram)}) {
                for (const LoginStatus::Value value :
                     {LoginStatus::unknown, LoginStatus::signedOut, LoginStatus::signingIn, LoginStatus::verification,
                      LoginStatus::blocked, LoginStatus::failed}) {
                    const QString state = SidebarSites::stateText(value);
                    QVERIFY(!state.isEmpty());
                    QTRY_COMPARE_WITH_TIMEOUT(sites()->siteButton(site)->width() > 0, true, slow);
                    const SidebarSites::StateLine line = sites()->rowLine(site, state);
                    QVERIFY2(line.shown == state,
                             qPrintable(QStringLiteral("%1: \"%2\" shows \"%3\" in %4 px")
                                            .arg(site.displayName(), state, line.shown)
                                            .arg(sites()->siteButton(site)->width())));
                }
            }
        }
        // The window goes with the row: not while the history's first count is under way.
        QTRY_VERIFY_WITH_TIMEOUT(!state->spam()->history().counting(), slow);
    }

    // The Instagram row and the stand-in site agree: signed out until the browser signs in, then
    // signed in, and the next window shows the sign-in from the kept cookies before any page of
    // the site opens.
    void instagramSignInShowsAtTheNextStart()
    {
        vt::test::DemoSite demo;
        demo.install(*FixtureSite::shared());
        Browser::defaultProfile()->cookieStore()->deleteAllCookies();
        open();
        const QString needed = Lang::system() ? QString("로그인 필요") : QString("Sign-in needed");
        QTRY_COMPARE_WITH_TIMEOUT(sites()->rowState(LoginProvider::instagram), needed, slow);
        QTest::mouseClick(sites()->siteButton(LoginProvider::instagram), Qt::LeftButton);
        BrowserPage *page = browser()->currentTab()->page();
        QTRY_VERIFY_WITH_TIMEOUT(!browser()->isLoading()
                                     && vt::test::evaluate(page, vt::test::signInFormShown("username")).toBool(),
                                 slow);
        // The site shows its sign-in page, not the owner's feed, and hands out no session.
        QVERIFY(!browser()->accounts()->status(LoginProvider::instagram).isSignedIn());
        vt::test::evaluate(page, vt::test::signInAsOwner("username"));
        QTRY_VERIFY_WITH_TIMEOUT(browser()->accounts()->status(LoginProvider::instagram).isSignedIn(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!browser()->isLoading() && !browser()->accounts()->isAuthenticating(), slow);
        QCOMPARE(sites()->rowState(LoginProvider::instagram), QString());

        window.reset();
        state.reset();
        const qsizetype asked = FixtureSite::shared()->requests("www.instagram.com").size();
        open();
        QCOMPARE(browser()->selectedSite(), LoginProvider::youtube);
        QTRY_COMPARE_WITH_TIMEOUT(sites()->rowState(LoginProvider::instagram), QString(), slow);
        QVERIFY(sites()
                    ->siteButton(LoginProvider::instagram)
                    ->accessibleName()
                    .endsWith(Lang::system() ? QString("로그인됨") : QString("Signed in")));
        QCOMPARE(FixtureSite::shared()->requests("www.instagram.com").size(), asked);
    }

    // The size is kept for the next start, as long as the screen holds it.
    void windowKeepsItsSize()
    {
        open();
        window->resize(1300, 800);
        window->close();
        window = std::make_unique<MainWindow>(state.get(), &AppSettings::shared());
        QCOMPARE(window->size(), QSize(1300, 800));
    }

    // The program itself: started headless (as root it switches the sandbox off by itself), signed
    // in on the fixture site, ended with SIGTERM: it quits cleanly, and its next start is still
    // signed in.
    void programQuitsCleanlyKeepingTheSignIn()
    {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *sub : {"config", "data", "cache"}) {
            QDir(home.path()).mkpath(sub);
            env.insert(QString("XDG_%1_HOME").arg(QString(sub).toUpper()), home.filePath(sub));
        }
        env.remove("QTWEBENGINE_DISABLE_SANDBOX");
        env.insert("VT_SERVER_URL", qEnvironmentVariable("VT_SERVER_URL"));
        const QString controlFile = ControlFile(home.filePath("data") + "/Veltrane").path();
        bool controlWhileRunning = false;
        FixtureSite::shared()->page(
            "www.youtube.com", "/smoke-signin",
            "<form id='f' method='post' action='https://accounts.google.com/signin/challenge/pwd'>"
            "<input name='identifier' value='owner'><input name='continue' value='https://www.youtube.com/?run=1'></form>"
            "<script>document.getElementById('f').submit();</script>");

        auto run = [&](const QString &start, const QString &runId, bool &signedIn, QString &err) -> bool {
            QProcess program;
            env.insert("VT_START_URL", start);
            program.setProcessEnvironment(env);
            program.start(VT_BINARY_DIR "/VeltraneBrowser");
            if (!program.waitForStarted())
                return false;
            // The fixture site answers from this process's event loop: wait by polling it.
            if (!QTest::qWaitFor([&] { return homeRequest(runId).has_value(); }, 60000)) {
                program.kill();
                program.waitForFinished();
                err = "no request: " + program.readAllStandardError().right(600);
                return false;
            }
            signedIn = *homeRequest(runId);
            controlWhileRunning = QFile::exists(controlFile);
            QTest::qWait(200);   // let the page settle; the cookies themselves are written at quit
            ::kill(program.processId(), SIGTERM);
            const bool ended = QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 60000);
            err = program.readAllStandardError();
            if (!ended) {
                program.kill();
                program.waitForFinished();
                return false;
            }
            return program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
        };

        bool signedIn = false;
        QString err;
        QVERIFY2(run("https://www.youtube.com/smoke-signin", "1", signedIn, err), qPrintable(err));
        QVERIFY(signedIn);
        if (::geteuid() == 0)
            QVERIFY2(err.contains("sandbox is switched off"), qPrintable(err));
        QVERIFY2(!err.contains("FullyDecoded"), qPrintable(err));
        // The web engine says nothing of its own: no start-up report, no Chromium log lines.
        const QRegularExpression engineLine(QStringLiteral(
                                                "qt\\.webenginecontext|^\\[\\d+:\\d+:|Sandboxing disabled|^js:"),
                                            QRegularExpression::MultilineOption);
        QVERIFY2(!engineLine.match(err).hasMatch(), qPrintable(err));
        bool cookieKept = false;
        for (const QNetworkCookie &c : StoredCookies::read(home.filePath("data") + "/Veltrane/web"))
            cookieKept |= c.name() == "SID" && c.domain() == ".youtube.com";
        QVERIFY(cookieKept);
        // The agent control server listened while the program ran; its file went at the end.
        QVERIFY(controlWhileRunning);
        QVERIFY(!QFile::exists(controlFile));

        // With VT_DEBUG=1 the engine's report is there again.
        env.insert("VT_DEBUG", "1");
        QVERIFY2(run("https://www.youtube.com/?run=2", "2", signedIn, err), qPrintable(err));
        QVERIFY(signedIn);
        QVERIFY2(err.contains("qt.webenginecontext"), qPrintable(err));
    }

    // Closing the window ends the run the same way (last in this program: it asks to quit).
    void closingTheWindowEndsTheRun()
    {
        open();
        QSignalSpy last(qApp, &QGuiApplication::lastWindowClosed);
        QTimer::singleShot(0, window.get(), [this] { window->close(); });
        // A run whose window does not end it would hang here: a watchdog ends it with another code.
        QTimer::singleShot(slow, qApp, [] { QCoreApplication::exit(7); });
        QCOMPARE(qApp->exec(), 0);
        QCOMPARE(last.count(), 1);
        QCOMPARE(AppSettings::shared().intValue("vt.windowWidth", 0), 1440);
    }
};

int main(int argc, char *argv[])
{
    vt::test::isolateUserFolders();
    // A full-HD screen, so the window opens at its own size.
    QTemporaryDir screens;
    QFile config(screens.filePath("screens.json"));
    if (config.open(QIODevice::WriteOnly))
        config.write(
            R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toLocal8Bit());
    QApplication app(argc, argv);
    VeltraneBrowserApp::applyTheme(app);
    if (!FixtureSite::startShared())
        return 1;
    // The product's service, stood in for on this machine.
    FakeService service;
    if (!service.start())
        return 1;
    qputenv("VT_SERVER_URL", service.url().toString().toUtf8());
    WindowTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window.moc"
