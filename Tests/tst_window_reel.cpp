// An Instagram reel in the real window, on the demo's stand-in site: found under its /reel/ page
// and checked, it opens at that page from every place the owner reaches it (its check, its tile,
// the panel's Delete, the statistics' list), never at the /p/ form of its key; an agent reads that
// address through the MCP bridge.
#include "Base/AppSettings.h"
#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "Browser/BrowserTab.h"
#include "Dashboard/StatisticsSheet.h"
#include "DemoSite.h"
#include "FakeService.h"
#include "FixtureSite.h"
#include "McpSession.h"
#include "PageTools.h"
#include "Panel/DeleteBar.h"
#include "Panel/SpamPanel.h"
#include "Scan/SpamModel.h"
#include "Shell/AppState.h"
#include "Shell/MainWindow.h"
#include "Shell/PostDock.h"
#include "Shell/PostDockActions.h"
#include "Shell/PostTile.h"
#include "Shell/SidebarSites.h"
#include "Shell/VeltraneBrowserApp.h"
#include "Shell/WindowAlerts.h"
#include "Shell/WorkspaceView.h"
#include "ShownWindow.h"
#include "Store/PostKeys.h"
#include "Store/ScanStore.h"
#include "TestMain.h"
#include "Theme/HeaderButton.h"
#include "Theme/WorkspaceButton.h"
#include "WindowClicks.h"
#include "WindowTestMain.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace vt::test;

namespace {

constexpr int kSlow = 240000;

// The real window, and a way to leave the post.
struct Window : ShownWindow {
    // Opens another page, so that what comes next has to open the post itself.
    bool leave()
    {
        browser()->open(QStringLiteral("https://www.instagram.com/owner/"));
        return QTest::qWaitFor(
            [&] { return !browser()->isLoading() && QUrl(browser()->address()).path() == QLatin1String("/owner/"); },
            kSlow);
    }
};

// The paths of the pages the browser asked the stand-in for (not its data calls).
QStringList pagesAsked()
{
    QStringList out;
    for (const HttpRequest &q : FixtureSite::shared()->requests(QStringLiteral("www.instagram.com")))
        if (q.method == "GET" && !q.path.startsWith(QLatin1String("/api/")))
            out << q.path;
    return out;
}

}   // namespace

class WindowReelTest : public QObject {
    Q_OBJECT
    FakeService *m_service = nullptr;

private slots:
    void initTestCase()
    {
        m_service = new FakeService(this);
        QVERIFY(m_service->start());
        qputenv("VT_SERVER_URL", m_service->url().toString().toUtf8());
        qputenv("VT_START_URL", "https://www.instagram.com/");
        AppSettings::shared().setValue(QStringLiteral("vt.aiOn"), false);
        AppSettings::shared().setValue(QStringLiteral("vt.scanOnOpen"), false);
    }

    void reelOpensAtItsOwnPage()
    {
        DemoSite demo;
        demo.install(*FixtureSite::shared());
        const QList<QUrl> posts = demo.instagramPosts();
        QUrl reel;
        for (const QUrl &url : posts)
            if (url.path().startsWith(QLatin1String("/reel/")))
                reel = url;
        QVERIFY(reel.isValid());
        const QString reelPath = reel.path();
        const QString code = reelPath.section(u'/', 2, 2);
        const QString key = PostKeys::canonical(reel.toString())->url;
        const QString keyPath = QUrl(key).path();
        QCOMPARE(keyPath, QStringLiteral("/p/") + code + QLatin1Char('/'));
        const QString caption = demo.instagram().post(code)->caption;

        Window w;
        // Signed in to the stand-in as the owner.
        w.browser()->signIn(LoginProvider::instagram);
        BrowserPage *page = w.browser()->currentTab()->page();
        QTRY_VERIFY_WITH_TIMEOUT(!w.browser()->isLoading()
                                     && evaluate(page, vt::test::signInFormShown("username")).toBool(),
                                 kSlow);
        evaluate(page, vt::test::signInAsOwner("username"));
        QTRY_VERIFY_WITH_TIMEOUT(w.browser()->accounts()->status(LoginProvider::instagram).isSignedIn(), kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(!w.browser()->isLoading() && !w.browser()->accounts()->isAuthenticating(), kSlow);
        QCOMPARE(w.dock()->siteKey(), QStringLiteral("instagram"));

        // "Load latest posts": the reel comes from the profile grid under its /reel/ page.
        WorkspaceButton *load = w.dock()->actionsArea()->loadButton();
        QTRY_VERIFY_WITH_TIMEOUT(load && load->isVisible() && load->isEnabled(), kSlow);
        QTest::mouseClick(load, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().findingPosts() && w.tile(key), kSlow);
        const qsizetype before = pagesAsked().size();

        // Checked alone: the check opens the reel's own page.
        QTest::mouseClick(w.dock()->deselectAllButton(), Qt::LeftButton);
        PostTile *tile = w.tile(key);
        w.clickTick(tile);
        WorkspaceButton *scan = w.dock()->actionsArea()->scanButton();
        QTRY_VERIFY_WITH_TIMEOUT(tile->look().ticked && scan->isVisible() && scan->isEnabled(), kSlow);
        QTest::mouseClick(scan, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.model()->jobs().working(), kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && w.tile(key) && w.tile(key)->post().scannedAt, kSlow);
        QVERIFY2(w.tile(key)->post().flagged > 0, "the reel's check flagged nothing to delete");
        QVERIFY2(pagesAsked().mid(before).contains(reelPath), qPrintable(pagesAsked().mid(before).join(' ')));
        QCOMPARE(w.model()->store()->post(key)->address, reel.toString());

        // Its tile.
        QVERIFY(w.leave());
        w.clickTile(w.tile(key));
        QTRY_VERIFY_WITH_TIMEOUT(!w.browser()->isLoading() && QUrl(w.browser()->address()).path() == reelPath, kSlow);
        QTRY_VERIFY2_WITH_TIMEOUT(w.browser()->title().contains(caption), qPrintable(w.browser()->title()), kSlow);

        // The panel's Delete of one of its comments, from another page: the reel is opened again
        // at its own page, and the comment goes.
        QVERIFY(w.leave());
        SpamPanel *panel = w.panel();
        DeleteBar *bar = panel->deleteBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->deselectAllButton()->isEnabled(), kSlow);
        QTest::mouseClick(bar->deselectAllButton(), Qt::LeftButton);
        const QStringList picked = tickComments(panel, 1, [&](const ScanStore::Record &r) {
            return r.post == key && r.isPendingSpam();
        });
        QCOMPARE(picked.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(bar->picks().size() == 1 && bar->deleteButton()->isEnabled(), kSlow);
        const qsizetype beforeDelete = pagesAsked().size();
        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QAbstractButton *yes = nullptr;
        for (QAbstractButton *b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::DestructiveRole)
                yes = b;
        QVERIFY(yes);
        QTest::mouseClick(yes, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(demo.instagram().deleted(code).contains(picked.first()), kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working(), kSlow);
        QVERIFY2(pagesAsked().mid(beforeDelete).contains(reelPath),
                 qPrintable(pagesAsked().mid(beforeDelete).join(' ')));

        // The statistics' posts with the most deletions.
        QVERIFY(w.leave());
        w.workspace()->openStatistics();
        QPointer<StatisticsSheet> sheet = w.workspace()->statistics();
        QVERIFY(sheet);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->isVisible() && sheet->isReady() && !sheet->postRows().isEmpty(), kSlow);
        // The reel is the one post with a deletion.
        QCOMPARE(sheet->postRows().size(), 1);
        QTest::mouseClick(sheet->postRows().first(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.browser()->isLoading() && QUrl(w.browser()->address()).path() == reelPath, kSlow);
        QTRY_VERIFY2_WITH_TIMEOUT(w.browser()->title().contains(caption), qPrintable(w.browser()->title()), kSlow);

        // Nowhere was the reel asked for at the /p/ form of its key.
        QVERIFY2(!pagesAsked().mid(before).contains(keyPath), qPrintable(pagesAsked().mid(before).join(' ')));

        // An agent through the MCP bridge reads the reel's own address, in the list of posts and
        // in the post's history, asked for by that address or by the key.
        McpSession bridge;
        QVERIFY(bridge.start());
        const QJsonObject listed =
            QJsonDocument::fromJson(
                McpSession::toolText(bridge.waitReply(bridge.callTool("veltrane_history", {}), kSlow)).toUtf8())
                .object();
        QStringList urls;
        for (const QJsonValue &v : listed.value("posts").toArray())
            urls << v.toObject().value("url").toString();
        QVERIFY2(urls.contains(reel.toString()) && !urls.contains(key), qPrintable(urls.join(' ')));
        for (const QString &asked : {reel.toString(), key}) {
            const QJsonObject history =
                QJsonDocument::fromJson(
                    McpSession::toolText(
                        bridge.waitReply(bridge.callTool("veltrane_history", {{"post", asked}}), kSlow))
                        .toUtf8())
                    .object();
            QCOMPARE(history.value("post").toString(), reel.toString());
            QVERIFY(!history.value("comments").toArray().isEmpty());
        }
        bridge.closeInput();
        QVERIFY(bridge.waitFinished(kSlow));
    }
};

VT_WINDOW_TEST_MAIN(WindowReelTest)

#include "tst_window_reel.moc"
