// The browser on the fixture site: tabs, page identity, typed addresses, load errors, the
// sign-in hook, pop-ups and page dialogs.
#include "Base/AppSettings.h"
#include "Browser/Browser.h"
#include "FixtureSite.h"
#include "Base/Lang.h"
#include "PageTools.h"
#include "WebTestMain.h"

#include <QSignalSpy>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

using vt::test::evaluate;
using vt::test::FixtureSite;

namespace {

// Timeout in milliseconds for every wait on the engine, kept long so a slow machine doesn't fail
// the tests.
constexpr int slow = 60000;

// Builds the message the browser shows when it refuses a typed address.
const QString badAddress()
{
    // The expected text follows Lang::system(): the Korean message when it is true, the English
    // one otherwise.
    return Lang::system() ? QString("YouTube 또는 Instagram 주소를 입력해 주세요.")
                          : QString("Enter a YouTube or Instagram address.");
}

}   // namespace

class BrowserTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Browser> browser;

    // Looked up again on each call because the current tab changes when the site switches, so a
    // stored pointer could point at the hidden tab's page.
    BrowserPage *page() { return browser->currentTab()->page(); }

    // Opens text and waits until the shown page has settled on expected.
    void openAndWait(const QString &text, const QString &expected)
    {
        // Open returns before the page loads, so the check polls until loading has stopped and the
        // shown address is the expected one.
        browser->open(text);
        QTRY_VERIFY_WITH_TIMEOUT(!browser->isLoading() && browser->address() == expected, slow);
    }

    // Pages that still load when the next address is opened. committed: the page shows, a picture
    // of it still loads.
    static void previousPages()
    {
        // Shared data for the three tests below that open an address while an earlier one is still
        // loading.
        QTest::addColumn<QString>("previous");
        QTest::addColumn<bool>("committed");
        // The page's HTML arrives but its picture never does, so the address shows while the load
        // goes on.
        QTest::newRow("page shown, picture loading") << "https://www.youtube.com/held" << true;
        // The server never answers this path, so the address never shows and the load only counts
        // as running.
        QTest::newRow("page not answered yet") << "https://www.youtube.com/hang" << false;
        // The page's own script holds its process: stopped, the page reports that it loaded.
        QTest::newRow("page shown and busy, picture loading") << "https://www.youtube.com/busy" << true;
        // The sign-in page is held the same way as the first row, through its own held picture
        // route.
        QTest::newRow("sign-in page shown, picture loading")
            << "https://accounts.google.com/ServiceLogin?service=youtube&held=1" << true;
    }

    // Serves the pages above and opens previous, leaving it loading.
    void openStillLoading(const QString &previous, bool committed)
    {
        // A handler that never replies leaves the request open, which keeps the load running for
        // as long as the test needs.
        auto hold = [](const vt::test::HttpRequest &, const vt::test::HttpResponder &) {};
        // The routes are set up again on each call because init() resets all routes before every
        // test.
        FixtureSite::shared()->route("www.youtube.com", "GET", "/hang", hold);
        FixtureSite::shared()->route("www.youtube.com", "GET", "/held.png", hold);
        // The sign-in host needs its own picture route, since the picture path resolves against
        // the host of the page that asks for it.
        FixtureSite::shared()->route("accounts.google.com", "GET", "/held.png", hold);
        FixtureSite::shared()->page("www.youtube.com", "/held", "<title>Held</title><img src='/held.png'>");
        // The script starts a busy loop that blocks the page's thread for 1.5 seconds, 50 ms after
        // load, while the held picture keeps the load open.
        FixtureSite::shared()->page("www.youtube.com", "/busy",
                                    "<title>Busy</title><img src='/held.png'><script>setTimeout(() => {"
                                    " const t = Date.now(); while (Date.now() - t < 1500) {} }, 50)</script>");
        FixtureSite::shared()->page("accounts.google.com", "/ServiceLogin",
                                    "<title>Sign in</title><img src='/held.png'>");
        // Committed rows wait until the address shows; for the /hang row it never shows, so only
        // the start of loading is awaited.
        browser->open(previous);
        if (committed)
            QTRY_COMPARE_WITH_TIMEOUT(browser->address(), previous, slow);
        else
            QTRY_VERIFY_WITH_TIMEOUT(browser->isLoading(), slow);
        // Both branches must leave the previous load still running; otherwise the next open would
        // not test the overlap.
        QVERIFY(browser->isLoading());
    }

private slots:
    void init()
    {
        // Each test gets fresh routes, no cookies and no saved last page, because the profile and
        // settings are shared across tests.
        FixtureSite::shared()->resetRoutes();
        Browser::defaultProfile()->cookieStore()->deleteAllCookies();
        AppSettings::shared().remove("vt.lastPage");
        // A new Browser per test on the shared default profile; the clearing above keeps one
        // test's sign-in or saved page out of the next.
        browser = std::make_unique<Browser>(Browser::defaultProfile());
    }

    // Dropping the browser after each test closes its pages before init() builds the next one.
    void cleanup() { browser.reset(); }

    void startsWithTheYouTubeTabOnly()
    {
        // A new browser selects YouTube and creates only that tab; the Instagram tab is created on
        // first use.
        QCOMPARE(browser->selectedSite(), LoginProvider::youtube);
        QVERIFY(browser->tab(LoginProvider::youtube));
        QVERIFY(!browser->tab(LoginProvider::instagram));
        QCOMPARE(browser->address(), QString());
        // The account handling works on the page of the shown tab.
        QCOMPARE(browser->accounts()->mainWebView(), page());
    }

    // Typed addresses: what opens where, and what is refused without touching the page.
    void typedAddresses_data()
    {
        QTest::addColumn<QString>("text");
        // An empty expected value marks a row whose text must be refused; for those rows the site
        // column is not checked.
        QTest::addColumn<QString>("expected");   // empty: refused
        QTest::addColumn<int>("site");
        QTest::newRow("bare youtube host") << "youtube.com"
                                           << "https://www.youtube.com/" << int(LoginProvider::youtube);
        QTest::newRow("watch path with spaces") << "  youtube.com/watch?v=abc  "
                                                << "https://www.youtube.com/watch?v=abc" << int(LoginProvider::youtube);
        QTest::newRow("instagram post switches tab")
            << "instagram.com/p/Cxyz/"
            << "https://www.instagram.com/p/Cxyz/" << int(LoginProvider::instagram);
        QTest::newRow("sign-in page typed in full")
            << "https://accounts.google.com/ServiceLogin?service=youtube"
            << "https://accounts.google.com/ServiceLogin?service=youtube" << int(LoginProvider::youtube);
        // The rows from here on are refused: another scheme, a port, a user part, a missing
        // scheme, another host, or another site.
        QTest::newRow("http") << "http://www.youtube.com/"
                              << "" << int(LoginProvider::youtube);
        QTest::newRow("other port") << "https://www.youtube.com:8443/"
                                    << "" << int(LoginProvider::youtube);
        QTest::newRow("user part") << "https://me@www.youtube.com/"
                                   << "" << int(LoginProvider::youtube);
        QTest::newRow("two slashes") << "//www.youtube.com/"
                                     << "" << int(LoginProvider::youtube);
        QTest::newRow("mobile host") << "m.youtube.com/watch?v=abc"
                                     << "" << int(LoginProvider::youtube);
        QTest::newRow("other site") << "example.org"
                                    << "" << int(LoginProvider::youtube);
    }

    void typedAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(int, site);
        // A refusal must set the error and leave the page identity, the address and the engine
        // page as they were.
        if (expected.isEmpty()) {
            const QUuid before = browser->pageID();
            browser->open(text);
            QCOMPARE(browser->error(), badAddress());
            QCOMPARE(browser->pageID(), before);
            QCOMPARE(browser->address(), QString());
            // Waiting lets any navigation the open might have started reach the page, so the empty
            // URL below shows nothing was loaded.
            QTest::qWait(300);
            QCOMPARE(page()->url(), QUrl());
            return;
        }
        // Accepted text is trimmed and completed to a full https address, and the tab of its site
        // is selected, as the rows show.
        openAndWait(text, expected);
        QCOMPARE(int(browser->selectedSite()), site);
        QCOMPARE(browser->error(), QString());
    }

    void relativePathNeedsAShownPage()
    {
        // With nothing shown yet there is no address to resolve a bare path against, so it is
        // refused.
        browser->open("/watch?v=abc");
        QCOMPARE(browser->error(), badAddress());
        openAndWait("https://www.youtube.com/", "https://www.youtube.com/");
        // Once a YouTube page shows, the same kind of path resolves against its host.
        openAndWait("/watch?v=xyz", "https://www.youtube.com/watch?v=xyz");
    }

    // pageID is renewed on every load (also a reload of the same address), on an in-page address
    // change and on a tab switch; never by a title change or by another tab.
    void pageIdentity()
    {
        openAndWait("https://www.youtube.com/watch?v=one", "https://www.youtube.com/watch?v=one");
        QUuid id = browser->pageID();

        // The reload goes straight to the engine page rather than through the browser, so the
        // renewed ID comes from the browser watching the page itself.
        page()->triggerAction(QWebEnginePage::Reload);
        QTRY_VERIFY_WITH_TIMEOUT(browser->pageID() != id, slow);
        // The ID is read again only after the reload ends, so the checks below compare against the
        // settled page.
        QTRY_VERIFY_WITH_TIMEOUT(!browser->isLoading(), slow);
        id = browser->pageID();

        evaluate(page(), "document.title = 'changed'");
        QTRY_COMPARE_WITH_TIMEOUT(browser->title(), QString("changed"), slow);
        // A title change alone must leave the ID as it was.
        QCOMPARE(browser->pageID(), id);

        // pushState changes the address without a load, and this still counts as a new page.
        evaluate(page(), "history.pushState({}, '', '/watch?v=two')");
        QTRY_COMPARE_WITH_TIMEOUT(browser->address(), QString("https://www.youtube.com/watch?v=two"), slow);
        QVERIFY(browser->pageID() != id);
        id = browser->pageID();

        // A background tab's page changes touch nothing.
        browser->open("https://www.instagram.com/p/abc/");
        // Opening an Instagram address switches the tab, which renews the ID at once, before any
        // load has ended.
        QVERIFY(browser->pageID() != id);
        QTRY_VERIFY_WITH_TIMEOUT(!browser->isLoading() && browser->address() == "https://www.instagram.com/p/abc/",
                                 slow);
        id = browser->pageID();
        const QString address = browser->address();
        BrowserPage *youtube = browser->tab(LoginProvider::youtube)->page();
        // The spy watches the background YouTube page itself, because the browser's own loading
        // state now follows the Instagram tab.
        QSignalSpy loaded(youtube, &QWebEnginePage::loadFinished);
        youtube->load(QUrl("https://www.youtube.com/watch?v=three"));
        QVERIFY(loaded.wait(slow));
        // The hidden tab's finished load must leave the shown identity and address as they were.
        QCOMPARE(browser->pageID(), id);
        QCOMPARE(browser->address(), address);
    }

    // The title is the page's own: empty for a page without one (the engine would show the address).
    void titleIsEmptyWithoutAPageTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("title");
        // A page without a title element must give an empty title rather than anything the engine
        // puts in its place.
        QTest::newRow("no title") << "/untitled" << QByteArray() << "";
        // The root path is served the same untitled page, since page() is set up for whatever path
        // the row gives.
        QTest::newRow("root without title") << "/" << QByteArray() << "";
        QTest::newRow("own title") << "/titled" << QByteArray("<title>Mine</title>") << "Mine";
    }
    void titleIsEmptyWithoutAPageTitle()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, head);
        QFETCH(QString, title);
        FixtureSite::shared()->page("www.youtube.com", path,
                                    "<!doctype html><html><head>" + head + "</head><body>x</body></html>");
        openAndWait("https://www.youtube.com" + path, "https://www.youtube.com" + path);
        // Gives a title report that comes after the load ends time to arrive before the
        // comparison.
        QTest::qWait(200);   // a late title report
        QCOMPARE(browser->title(), title);
    }

    void onNavigateIsCalledForPageChanges()
    {
        int calls = 0;
        // The hook only counts calls here, and the count is captured by reference for the check
        // below.
        browser->onNavigate = [&] { ++calls; };
        openAndWait("https://www.youtube.com/", "https://www.youtube.com/");
        // One load must call the hook at least twice, and the exact count is left open.
        QVERIFY(calls >= 2);   // the start and the end of the load at least
    }

    void lastPageKeepsOnlyRestorablePages()
    {
        // A normal watch page is saved as the last page.
        openAndWait("https://www.youtube.com/watch?v=keep", "https://www.youtube.com/watch?v=keep");
        QCOMPARE(AppSettings::shared().stringValue("vt.lastPage"), QString("https://www.youtube.com/watch?v=keep"));
        openAndWait("https://accounts.google.com/ServiceLogin?service=youtube",
                    "https://accounts.google.com/ServiceLogin?service=youtube");
        // The sign-in page is not saved, so the earlier watch page remains the one stored.
        QCOMPARE(AppSettings::shared().stringValue("vt.lastPage"), QString("https://www.youtube.com/watch?v=keep"));
    }

    void failedLoadAndRetry()
    {
        int broken = 0;
        bool fixed = false;
        // The handler is called for each request to this path, so the counter shows how many
        // fetches each step made.
        FixtureSite::shared()->route("www.youtube.com", "GET", "/broken",
                                     [&](const vt::test::HttpRequest &, const vt::test::HttpResponder &r) {
            ++broken;
            // Closing the connection without a reply makes the load fail; once fixed is set, the
            // same path answers with a page.
            if (!fixed)
                r.closeConnection();
            else
                r.reply(vt::test::HttpReply::html("<title>Back</title><h1>Back</h1>"));
        });
        browser->open("https://www.youtube.com/broken");
        QTRY_VERIFY_WITH_TIMEOUT(!browser->error().isEmpty(), slow);
        QVERIFY(browser->error().startsWith(Lang::system() ? QString("페이지를 불러오지 못했습니다. ")
                                                           : QString("Couldn't load the page. ")));
        // The tab keeps its own copy of the error and the failed address, which retry uses.
        QCOMPARE(browser->currentTab()->error, browser->error());
        QCOMPARE(browser->currentTab()->failedURL, std::optional<QUrl>(QUrl("https://www.youtube.com/broken")));
        fixed = true;
        // The request count before retry, so the check below can show that retry fetched the
        // failed address exactly once.
        const int before = broken;
        browser->retry();
        // Retry clears the error at once, before the new load has ended.
        QCOMPARE(browser->error(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(browser->title(), QString("Back"), slow);
        QCOMPARE(broken, before + 1);
        // A load that succeeds clears the tab's stored failed address.
        QVERIFY(!browser->currentTab()->failedURL);
    }

    // A load replaced by another one is no failure.
    void replacedLoadIsNoFailure()
    {
        // The reply comes only after 3000 ms, so the next open below replaces a load that is still
        // running.
        FixtureSite::shared()->route("www.youtube.com", "GET", "/slow",
                                     [](const vt::test::HttpRequest &, const vt::test::HttpResponder &r) {
            r.replyAfter(3000, vt::test::HttpReply::html("<title>Slow</title>"));
        });
        browser->open("https://www.youtube.com/slow");
        QTRY_VERIFY_WITH_TIMEOUT(browser->isLoading(), slow);
        openAndWait("https://www.youtube.com/watch?v=next", "https://www.youtube.com/watch?v=next");
        // Gives any report that the replaced load was cancelled time to arrive, so a late failure
        // would show in the checks below.
        QTest::qWait(300);
        QCOMPARE(browser->error(), QString());
        QCOMPARE(browser->currentTab()->error, QString());
        QVERIFY(!browser->currentTab()->failedURL);
    }

    // An address opened while the page before it still loads: its own load is watched and shows,
    // and no failure shows on the way.
    void pageWhileThePreviousPageLoads_data() { previousPages(); }
    // Runs the shared check once for each row of previousPages().
    void pageWhileThePreviousPageLoads() { nextPageWhileLoading(); }

    // The same when the engine reports the stop of the page before only after the page gave up
    // waiting for it (a loaded machine): the engine reports nothing of a load asked for meanwhile.
    void pageWhoseStopIsReportedLate_data() { previousPages(); }
    void pageWhoseStopIsReportedLate()
    {
        // A wait of 1 ms makes the page stop waiting for the engine's stop report almost at once,
        // so the late-report path runs.
        browser->currentTab()->page()->stopReportWaitMs = 1;
        nextPageWhileLoading();
    }

private:
    // Opens /next over a previous page that is still loading, then checks that the watched load
    // ends without failure and that no error was shown.
    void nextPageWhileLoading()
    {
        QFETCH(QString, previous);
        QFETCH(bool, committed);
        openStillLoading(previous, committed);
        FixtureSite::shared()->page("www.youtube.com", "/next", "<title>Next</title>");
        QStringList errors;
        // Records every error the browser shows during the switch, including errors that come and
        // go before the checks.
        connect(browser.get(), &Browser::errorChanged, this, [&] { errors << browser->error(); });
        // openWatched gives a handle to this one load, so its end and outcome are checked apart
        // from the page before it.
        const auto load = browser->openWatched("https://www.youtube.com/next");
        QTRY_VERIFY_WITH_TIMEOUT(load->ended(), slow);
        QVERIFY(!load->failed());
        QTRY_VERIFY_WITH_TIMEOUT(!browser->isLoading() && browser->title() == "Next", slow);
        QCOMPARE(browser->address(), QString("https://www.youtube.com/next"));
        // Empty entries come from an error being cleared, so only errors that were actually shown
        // remain.
        errors.removeAll(QString());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(", ")));
        QVERIFY(!browser->currentTab()->asked);
    }

private slots:
    // An address that fails, opened while the page before it still loads: that load decides. The
    // failure shows with its address (the page before stays, the engine's error page never
    // shows), "Try again" loads it, and a sign-in begun by the page before is over, not failed.
    void failureWhileThePreviousPageLoads_data() { previousPages(); }
    // /broken has no route in this test, and the checks below expect its load to fail.
    void failureWhileThePreviousPageLoads()
    {
        QFETCH(QString, previous);
        QFETCH(bool, committed);
        openStillLoading(previous, committed);
        const auto load = browser->openWatched("https://www.youtube.com/broken");
        QTRY_VERIFY_WITH_TIMEOUT(!browser->error().isEmpty(), slow);
        QVERIFY(browser->error().startsWith(Lang::system() ? QString("페이지를 불러오지 못했습니다. ")
                                                           : QString("Couldn't load the page. ")));
        QCOMPARE(browser->currentTab()->failedURL, std::optional<QUrl>(QUrl("https://www.youtube.com/broken")));
        // The address bar shows the failed address rather than the page before it.
        QCOMPARE(browser->address(), QString("https://www.youtube.com/broken"));
        QVERIFY(load->ended() && load->failed());
        // The page before it may have been a sign-in page; with the failed load deciding, no
        // provider stays active and YouTube is not marked as failed.
        QCOMPARE(browser->accounts()->activeProvider(), std::nullopt);
        QVERIFY(browser->accounts()->status(LoginProvider::youtube) != LoginStatus::failed);
        // The shown text must not hold the engine's error page, whose codes begin with ERR_.
        const QString shown = evaluate(page(), "document.body ? document.body.innerText : ''").toString();
        QVERIFY2(!shown.contains("ERR_"), qPrintable(shown));
        // Try again: the address that failed loads, and shows.
        FixtureSite::shared()->page("www.youtube.com", "/broken", "<title>Back</title><h1>back</h1>");
        browser->retry();
        QTRY_VERIFY_WITH_TIMEOUT(!browser->isLoading() && browser->title() == "Back", slow);
        QCOMPARE(browser->address(), QString("https://www.youtube.com/broken"));
        QCOMPARE(browser->error(), QString());
    }

    void tabErrorFollowsTheTab()
    {
        // /broken has no route in this test either, so its load fails and leaves the error on the
        // YouTube tab.
        browser->open("https://www.youtube.com/broken");
        QTRY_VERIFY_WITH_TIMEOUT(!browser->error().isEmpty(), slow);
        const QString error = browser->error();
        openAndWait("https://www.instagram.com/p/x/", "https://www.instagram.com/p/x/");
        // Switching to a tab without an error clears the shown error.
        QCOMPARE(browser->error(), QString());
        browser->selectSite(LoginProvider::youtube);
        // Switching back shows the YouTube tab's stored error again.
        QCOMPARE(browser->error(), error);
    }

    // Selecting a site opens its home page only the first time its tab is used.
    void selectSiteOpensHomeOnlyForAnUnusedTab()
    {
        browser->selectSite(LoginProvider::instagram);
        QCOMPARE(browser->selectedSite(), LoginProvider::instagram);
        // The first selection of the Instagram tab loads its home page without any open call.
        QTRY_COMPARE_WITH_TIMEOUT(browser->address(), QString("https://www.instagram.com/"), slow);
        openAndWait("https://www.instagram.com/p/y/", "https://www.instagram.com/p/y/");
        browser->selectSite(LoginProvider::youtube);
        // Switching away and back must not reload the tab that already has a page.
        browser->selectSite(LoginProvider::instagram);
        // Gives a home page load that should not happen time to start before the address is
        // checked.
        QTest::qWait(300);
        QCOMPARE(browser->address(), QString("https://www.instagram.com/p/y/"));
        QCOMPARE(browser->accounts()->mainWebView(), page());
    }

    // While the model works: no site switch, no sign-in, a main-frame sign-in navigation is
    // cancelled with its message, a pop-up is dropped; once idle all of it goes through.
    void signInRefusedWhileWorking()
    {
        bool working = true;
        // The hook is read on each attempt, so changing the flag later lets sign-in through
        // without setting it again.
        browser->canStartLogin = [&] { return !working; };
        openAndWait("https://www.youtube.com/popup", "https://www.youtube.com/popup");

        // While working, the site switch is refused and the YouTube tab stays selected.
        browser->selectSite(LoginProvider::instagram);
        QCOMPARE(browser->selectedSite(), LoginProvider::youtube);
        browser->signIn(LoginProvider::youtube);
        QCOMPARE(browser->accounts()->activeProvider(), std::nullopt);

        // A navigation started by the page to the sign-in address is cancelled, and the waiting
        // message is shown in its place.
        evaluate(page(), "location.href = 'https://accounts.google.com/ServiceLogin?service=youtube'");
        QTRY_COMPARE_WITH_TIMEOUT(browser->error(),
                                  Lang::system() ? QString("진행 중인 댓글 작업을 마친 뒤 로그인해 주세요.")
                                                 : QString("Finish the current comment task before signing in."),
                                  slow);
        // The wait lets a navigation that was not cancelled take effect, so the unchanged address
        // shows that it was blocked.
        QTest::qWait(300);
        QCOMPARE(browser->address(), QString("https://www.youtube.com/popup"));

        // The page's pop-up is dropped while working, so the address stays as it was.
        evaluate(page(), "openSecure()");
        QTest::qWait(500);
        QCOMPARE(browser->address(), QString("https://www.youtube.com/popup"));

        // Now idle: the same page-started navigation goes through and sign-in begins.
        working = false;
        evaluate(page(), "location.href = 'https://accounts.google.com/ServiceLogin?service=youtube'");
        QTRY_COMPARE_WITH_TIMEOUT(browser->accounts()->status(LoginProvider::youtube), LoginStatus::signingIn, slow);
    }

    // Each row runs a script in the /popup page and gives the address that should show afterwards
    // in the same tab.
    void popupsOpenInTheSamePage_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("window.open") << "openSecure()"
                                     << "https://www.youtube.com/popup/target";
        QTest::newRow("target blank link") << "document.getElementById('link').click()"
                                           << "https://www.youtube.com/popup/target";
        QTest::newRow("insecure window.open is dropped") << "openInsecure()"
                                                         << "https://www.youtube.com/popup";
    }

    // Shared by all rows: run the script, then check where the shown page ended up.
    void popupsOpenInTheSamePage()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        openAndWait("https://www.youtube.com/popup", "https://www.youtube.com/popup");
        evaluate(page(), script);
        // For the dropped row the expected address is the current one, so without this wait the
        // check below would pass at once.
        QTest::qWait(500);
        QTRY_VERIFY_WITH_TIMEOUT(!browser->isLoading() && browser->address() == expected, slow);
        // No pop-up may end up in a new tab; the Instagram tab, never opened here, must still not
        // exist.
        QCOMPARE(browser->tab(LoginProvider::instagram), nullptr);
    }

    // Page dialogs answer at once: nothing modal can block the application.
    void dialogsNeverBlock()
    {
        // The spy gets one signal for each dialog the page opens, with its kind first and its text
        // second.
        QSignalSpy dialogs(browser.get(), &Browser::pageDialog);
        openAndWait("https://www.youtube.com/dialogs", "https://www.youtube.com/dialogs");
        // The page records what each dialog returned: alert returns normally, confirm gives false
        // and prompt gives null.
        QCOMPARE(evaluate(page(), "JSON.stringify(window.dialogResults)").toString(),
                 QString(R"({"alert":"done","confirm":false,"prompt":null})"));
        // Three dialogs were opened, and each was reported once.
        QCOMPARE(dialogs.count(), 3);
        // The first dialog, the alert, carries the page's text.
        QCOMPARE(dialogs.at(0).at(1).toString(), QString("hello"));
        // The second dialog is reported as a confirm.
        QCOMPARE(dialogs.at(1).at(0).value<BrowserPage::DialogKind>(), BrowserPage::DialogKind::confirm);
    }

    void processEndShowsItsMessage()
    {
        openAndWait("https://www.youtube.com/", "https://www.youtube.com/");
        const QUuid id = browser->pageID();
        page()->load(QUrl("chrome://kill"));
        QTRY_COMPARE_WITH_TIMEOUT(browser->error(),
                                  Lang::system() ? QString("웹 화면이 종료되었습니다. 새로고침해 주세요.")
                                                 : QString("The web view stopped. Please reload."),
                                  slow);
        // The end of the process also gives the page a new identity.
        QVERIFY(browser->pageID() != id);
    }
};

// Expands to the test program's main function for this class.
VT_WEB_TEST_MAIN(BrowserTest)
#include "tst_browser.moc"
