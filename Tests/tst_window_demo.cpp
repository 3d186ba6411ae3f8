// The README's demo in the real window, on the demo's stand-in sites, answered in the real boxes
// with the mouse: what the window says it deletes is what goes on the stand-in site (and nothing
// of another post); a tile opened without a check leaves the panel saying whose results it shows;
// a post that cannot be opened says why in its tile and in Checks; a sign-out confirmed in its box
// holds on the stand-in; the agent setup box gives this instance's whole configuration. Runs in
// the language VT_LANG gives (English unless set; CTest runs it in Korean as well).
#include "Base/AppSettings.h"
#include "Base/DataFolder.h"
#include "Base/Lang.h"
#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "Dashboard/StatisticsSheet.h"
#include "DemoSite.h"
#include "DemoWindow.h"
#include "FakeService.h"
#include "FixtureSite.h"
#include "LanguageScope.h"
#include "PageTools.h"
#include "Panel/DeleteBar.h"
#include "YouTubeFixture.h"
#include "Panel/PanelTab.h"
#include "Panel/ScanLog.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Scan/AIPass.h"
#include "Scan/PostCatalog.h"
#include "Scan/SpamModel.h"
#include "Settings/HistoryPaneModel.h"
#include "Settings/SettingsOpener.h"
#include "Settings/SettingsTab.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AccountMenu.h"
#include "Shell/AgentSetupView.h"
#include "Shell/AppState.h"
#include "Shell/MainWindow.h"
#include "Shell/PostDock.h"
#include "Shell/PostDockActions.h"
#include "Shell/PostTile.h"
#include "Shell/SidebarSites.h"
#include "Shell/VeltraneBrowserApp.h"
#include "Shell/WindowAlerts.h"
#include "Shell/WorkspaceSidebar.h"
#include "Shell/WorkspaceView.h"
#include "ShownWindow.h"
#include "Store/PostKeys.h"
#include "Store/ScanStore.h"
#include "StoreTestData.h"
#include "TestMain.h"
#include "Theme/HeaderButton.h"
#include "Theme/WorkspaceButton.h"
#include "WindowClicks.h"
#include "WindowTestMain.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vt::test;

namespace {

constexpr int kSlow = 240000;

QString postKey(const QUrl &url)
{
    const std::optional<ScanStore::PostKey> key = PostKeys::canonical(url.toString());
    return key ? key->url : QString();
}

// The demo's window, with a sign-out through its account menu and the agent's control server.
struct Window : DemoWindow {
    // The sidebar's account menu, "Sign out", confirmed in its box (the site named, "Sign out"
    // never the default): the site reads signed out.
    bool signOut(LoginProvider site = LoginProvider::youtube)
    {
        SidebarSites *sites = workspace()->sidebar()->sites();
        sites->showMenu();
        AccountMenu *menu = sites->menu();
        if (!menu)
            return false;
        QAbstractButton *out = menu->findChild<QAbstractButton *>(site.rawValue() + "."
                                                                  + QString::number(int(AccountMenu::Action::signOut)));
        if (!out || out->text() != (Lang::system() ? QStringLiteral("로그아웃") : QStringLiteral("Sign out")))
            return false;
        QTest::mouseClick(out, Qt::LeftButton);
        QMessageBox *box = nullptr;
        if (!QTest::qWaitFor([&] { return (box = shownQuestion()) != nullptr; }, kSlow))
            return false;
        QAbstractButton *yes = nullptr;
        for (QAbstractButton *b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::DestructiveRole)
                yes = b;
        if (box->text() != AccountMenu::confirmTitle(site) || !box->text().contains(site.displayName())
            || box->informativeText() != AccountMenu::confirmMessage() || box->windowTitle() != box->text() || !yes
            || yes->text() != AccountMenu::actionTitle(AccountMenu::Action::signOut) || box->defaultButton() == yes
            || box->escapeButton() == yes)
            return false;
        QTest::mouseClick(yes, Qt::LeftButton);
        return QTest::qWaitFor(
            [&] {
            return browser()->accounts()->status(site) == LoginStatus::signedOut && !browser()->accounts()->clearing();
            },
            kSlow);
    }

    // One command to the agent's control server of this window, as the agent bridge sends it.
    QJsonObject agent(const QString &cmd)
    {
        QFile file(DataFolder::path() + QStringLiteral("/control.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject control = QJsonDocument::fromJson(file.readAll()).object();
        QNetworkAccessManager net;
        net.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/cmd").arg(control["port"].toInt())));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("X-VT-Token", control["token"].toString().toUtf8());
        request.setTransferTimeout(kSlow);
        std::unique_ptr<QNetworkReply> reply(
            net.post(request, QJsonDocument(QJsonObject{{"cmd", cmd}, {"args", QJsonObject()}}).toJson()));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, kSlow))
            return {};
        return QJsonDocument::fromJson(reply->readAll()).object();
    }
};

// No history at all, as each start of the demo has it: no posts listed either.
void emptyHistory()
{
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(ScanStore::defaultPath() + QLatin1String(suffix));
}

QAbstractButton *destructiveButton(QMessageBox *box)
{
    for (QAbstractButton *b : box->buttons())
        if (box->buttonRole(b) == QMessageBox::DestructiveRole)
            return b;
    return nullptr;
}

}   // namespace

class WindowDemoTest : public QObject {
    Q_OBJECT
    FakeService *m_service = nullptr;
    std::unique_ptr<DemoSite> m_demo;

private slots:
    void initTestCase()
    {
        m_service = new FakeService(this);
        QVERIFY(m_service->start());
        qputenv("VT_SERVER_URL", m_service->url().toString().toUtf8());
        qputenv("VT_START_URL", "https://www.youtube.com/");
    }

    // Each case on a fresh stand-in (every comment back) and a signed-out browser.
    void init()
    {
        FixtureSite::shared()->resetRoutes();
        m_demo = std::make_unique<DemoSite>();
        m_demo->install(*FixtureSite::shared());
        AppSettings::shared().remove(QStringLiteral("vt.aiConsent"));
        AppSettings::shared().remove(QStringLiteral("vt.aiOn"));
    }

    void cleanup()
    {
        AppSettings::shared().remove(QStringLiteral("vt.scanOnOpen"));
        AppSettings::shared().remove(QStringLiteral("vt.keywords"));
        AppSettings::shared().remove(QStringLiteral("vt.limit"));
        // Signed out again for the next case (the cookies live in the shared profile).
        AppState state;
        for (const LoginProvider site : LoginProvider::allCases()) {
            if (state.browser()->accounts()->status(site).isSignedIn()) {
                state.browser()->accounts()->signOut(site);
                QTRY_VERIFY_WITH_TIMEOUT(!state.browser()->accounts()->clearing(), kSlow);
            }
        }
    }

    // The README's steps 1 to 4: the comments the window offers for deletion, and only those,
    // go on the stand-in site; the Short, which shows some of the same comments, keeps all its
    // own. Then a tile opened without a check: the panel says whose results it shows.
    void deletesWhatTheWindowSaid()
    {
        const QList<QUrl> posts = m_demo->youtubePosts();
        const QString curry = postKey(YouTubeFixture::watchUrl("vDemoMixed1"));
        Window w;
        QVERIFY(w.signIn());
        QVERIFY(w.loadPosts(int(posts.size())));
        QVERIFY(w.checkOnly(curry));

        // The first scan asks once about the AI check; the owner agrees.
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QCOMPARE(box->text(), AIPass::consentQuestion().title);
        QVERIFY(answerQuestion(box, AIPass::consentQuestion().buttons.at(0)));
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && w.tile(curry) && w.tile(curry)->post().scannedAt,
                                 kSlow);

        // The panel lists the flagged comments, ticked; "Delete N" names what goes.
        DeleteBar *bar = w.panel()->deleteBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && !bar->picks().isEmpty(), kSlow);
        QSet<QString> picked;
        for (const ScanStore::Record &r : bar->picks()) {
            QCOMPARE(r.post, curry);
            picked.insert(r.id);
        }
        QVERIFY(bar->deleteButton()->text().contains(QString::number(picked.size())));
        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QAbstractButton *yes = destructiveButton(box);
        QVERIFY(yes);
        QVERIFY(box->defaultButton() != yes);
        QTest::mouseClick(yes, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && !m_demo->youtube().deleted("vDemoMixed1").isEmpty(),
                                 kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working(), kSlow);

        // On the site: every picked comment, and nothing outside the picked threads; nothing of the Short.
        const QSet<QString> gone = m_demo->youtube().deleted("vDemoMixed1");
        for (const QString &id : picked)
            QVERIFY2(gone.contains(id), qPrintable(id + " still on the site"));
        for (const QString &id : gone)
            QVERIFY2(picked.contains(id.section(u'.', 0, 0)) || picked.contains(id),
                     qPrintable(id + " was not asked for"));
        QVERIFY(m_demo->youtube().deleted("sDemoShort1").isEmpty());
        // The status line under the tiles says it is done.
        QTRY_COMPARE_WITH_TIMEOUT(w.dock()->statusText(), w.model()->statusLine().text(), kSlow);
        QVERIFY2(w.dock()->statusText().contains(QString::number(picked.size())), qPrintable(w.dock()->statusText()));

        // Another post's tile opens that post unchecked: the panel names the post its results are from.
        const QString brunch = postKey(YouTubeFixture::watchUrl("vDemo300c01"));
        w.clickTile(w.tile(brunch));
        QTRY_COMPARE_WITH_TIMEOUT(postKey(QUrl(w.browser()->address())), brunch, kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(!w.panel()->otherPostNotice().isEmpty(), kSlow);
        const QString notice = w.panel()->otherPostNotice();
        QVERIFY2(notice.contains(QStringLiteral("양파 카레 만들기")), qPrintable(notice));
        QVERIFY2(notice.contains(Lang::system() ? QStringLiteral("타일을 선택") : QStringLiteral("tick its tile")),
                 qPrintable(notice));
        QVERIFY(!w.model()->jobs().working());
        // Checked, the notice goes.
        QVERIFY(w.checkOnly(brunch));
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && w.tile(brunch)->post().scannedAt, kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(w.panel()->otherPostNotice().isEmpty(), kSlow);

        // Clearing that history asks in the same box as every other question; "Cancel" keeps it.
        w.workspace()->settings()->open(SettingsTab::history);
        QPointer<SettingsWindow> settings = w.workspace()->settings()->window();
        QVERIFY(settings);
        QTRY_VERIFY_WITH_TIMEOUT(settings->isVisible(), 60000);
        const QString clearText = Lang::system() ? QStringLiteral("지우기") : QStringLiteral("Clear");
        QPushButton *clear = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
            for (QPushButton *b : settings->findChildren<QPushButton *>())
                if (b->text() == clearText && b->isVisible() && b->isEnabled())
                    clear = b;
            return clear != nullptr;
            }(),
            60000);
        // The count it asks about is the history's, once the totals the window shows have come.
        QTRY_COMPARE_WITH_TIMEOUT(w.model()->history().stats(), w.model()->store()->stats(), kSlow);
        QString title, text;
        bool destructiveIsDefault = true, answered = false;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            QMessageBox *question = shownQuestion();
            if (!question)
                return;
            answer.stop();
            title = question->text();
            text = question->informativeText();
            QAbstractButton *danger = destructiveButton(question);
            destructiveIsDefault = !danger || question->defaultButton() == danger || question->escapeButton() == danger;
            answered = answerQuestion(question, Lang::system() ? QStringLiteral("취소") : QStringLiteral("Cancel"));
        });
        answer.start(100);
        QTest::mouseClick(clear, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(answered, kSlow);
        QCOMPARE(title, HistoryPaneModel::clearTitle());
        QCOMPARE(text, HistoryPaneModel::clearText(w.model()->history().stats().comments));
        QVERIFY(!destructiveIsDefault);
        QCOMPARE(w.model()->store()->comments(curry, 10).size(), 10);
        settings->close();
    }

    // A check that finds nothing says its result under the tiles, and the panel, still listing the
    // spam of the post checked before, names that post as the one its rows (and Delete) are of.
    // The settings' sidebar counts the owner's one keyword in the singular.
    void checkWithNothingFoundSaysSo()
    {
        AppSettings::shared().setValue(QStringLiteral("vt.aiOn"), false);
        AppSettings::shared().setValue(QStringLiteral("vt.keywords"), QStringList{QStringLiteral("casino")});
        const QString curry = postKey(YouTubeFixture::watchUrl("vDemoMixed1"));
        const QString brunch = postKey(YouTubeFixture::watchUrl("vDemo300c01"));
        // The brunch post: a few threads of praise from new authors, nothing for any rule.
        QList<YtComment> &comments = m_demo->youtube().video("vDemo300c01")->comments;
        const QStringList praise{"Looks delicious, thank you!", "맛있어 보여요", "Made this today, my family loved it",
                                 "주말에 꼭 해볼게요", "What pan do you use?"};
        QList<YtComment> clean;
        for (const YtComment &c : std::as_const(comments)) {
            if (!c.parent.isEmpty() || clean.size() == praise.size())
                continue;
            YtComment kind = c;
            kind.text = praise.at(clean.size());
            kind.author = QStringLiteral("@kindcook%1").arg(clean.size());
            kind.channelId = QStringLiteral("UCkindCook%1abcdefghijkl").arg(clean.size());
            kind.siteSpam = false;
            kind.likes = 0;
            kind.expect.clear();
            clean << kind;
        }
        comments = clean;

        Window w;
        // An empty history, as every start of the demo has (the case before left its own).
        QVERIFY(w.model()->catalog().clearHistory());
        QVERIFY(w.signIn());
        QVERIFY(w.loadPosts(int(m_demo->youtubePosts().size())));
        QVERIFY(w.checkOnly(curry));
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && w.tile(curry)->post().scannedAt, kSlow);
        DeleteBar *bar = w.panel()->deleteBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && !bar->picks().isEmpty(), kSlow);

        QVERIFY(w.checkOnly(brunch));
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && w.tile(brunch)->post().scannedAt, kSlow);
        QCOMPARE(w.tile(brunch)->post().flagged, 0);
        QTRY_COMPARE_WITH_TIMEOUT(w.dock()->statusText(),
                                  byLanguage("게시물 1/1개 검사 · 의심 댓글 0개", "1/1 post checked · 0 flagged"),
                                  kSlow);
        QTRY_COMPARE_WITH_TIMEOUT(postKey(QUrl(w.browser()->address())), brunch, kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(!w.panel()->otherPostNotice().isEmpty(), kSlow);
        const QString notice = w.panel()->otherPostNotice();
        QVERIFY2(notice.contains(QStringLiteral("주말 브런치 레시피"))
                     && notice.contains(QStringLiteral("양파 카레 만들기")),
                 qPrintable(notice));
        for (const ScanStore::Record &r : bar->picks())
            QCOMPARE(r.post, curry);

        // The sidebar of the settings: "1 keyword", not "1 keywords".
        w.workspace()->settings()->open(SettingsTab::basic);
        QPointer<SettingsWindow> settings = w.workspace()->settings()->window();
        QVERIFY(settings);
        QTRY_VERIFY_WITH_TIMEOUT(settings->isVisible(), 60000);
        QCOMPARE(settings->statusShown(SettingsTab::basic),
                 byLanguage("전체 수집 · 키워드 1", "Collect all · 1 keyword"));
        // The AI tab: a name is written one way wherever it shows ("AI check", not also "AI Check").
        w.workspace()->settings()->open(SettingsTab::ai);
        QTRY_VERIFY_WITH_TIMEOUT(settings->isVisible(), 60000);
        QHash<QString, QString> seen;
        for (const QLabel *l : settings->findChildren<QLabel *>()) {
            if (!l->isVisibleTo(settings) || l->text().isEmpty())
                continue;
            const QString folded = l->text().toCaseFolded();
            QVERIFY2(!seen.contains(folded) || seen.value(folded) == l->text(),
                     qPrintable(seen.value(folded) + " / " + l->text()));
            seen.insert(folded, l->text());
        }
        settings->close();
    }

    // The account settings' Privacy Policy and Terms lead to the service the window talks to (the
    // stand-in here, as in the demo), which answers them.
    void policyLinksLeadToTheService()
    {
        Window w;
        w.workspace()->settings()->open(SettingsTab::account);
        QPointer<SettingsWindow> settings = w.workspace()->settings()->window();
        QVERIFY(settings);
        QTRY_VERIFY_WITH_TIMEOUT(settings->isVisible(), 60000);
        QStringList links;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
            links.clear();
            const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
            for (const QLabel *l : settings->findChildren<QLabel *>())
                if (l->isVisibleTo(settings) && l->openExternalLinks())
                    for (const QRegularExpressionMatch &m : href.globalMatch(l->text()))
                        links << m.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            return links.size() >= 2;
            }(),
            60000);
        QNetworkAccessManager net;
        for (const QString &link : std::as_const(links)) {
            const QUrl url(link);
            QCOMPARE(url.host(), m_service->url().host());
            QCOMPARE(url.port(), m_service->url().port());
            std::unique_ptr<QNetworkReply> reply(net.get(QNetworkRequest(url)));
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 60000);
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        }
        settings->close();
    }

    // A Short opened under the address of a video is served, as the real site serves it; a post
    // that cannot be opened says why, in its tile and in Checks.
    void failedPostSaysWhy()
    {
        AppSettings::shared().setValue(QStringLiteral("vt.scanOnOpen"), false);   // the address alone, no scan
        Window w;
        QVERIFY(w.signIn());
        w.browser()->open(YouTubeFixture::watchUrl("sDemoShort1").toString());
        QTRY_VERIFY_WITH_TIMEOUT(!w.browser()->isLoading() && w.browser()->error().isEmpty()
                                     && w.browser()->title().contains(QStringLiteral("계란말이")),
                                 kSlow);

        QVERIFY(w.loadPosts(int(m_demo->youtubePosts().size())));
        m_demo->youtube().video("vDemo2000c1")->unreachable = true;
        const QString post = postKey(YouTubeFixture::watchUrl("vDemo2000c1"));
        QVERIFY(w.checkOnly(post));
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working()
                                     && w.tile(post)->post().state == ChannelPost::State::failed,
                                 kSlow);
        PostTile *tile = w.tile(post);
        const QString reason = tile->post().note;
        QVERIFY(!reason.isEmpty());
        QVERIFY2(tile->toolTip().contains(reason), qPrintable(tile->toolTip()));
        QVERIFY(tile->accessibleDescription().contains(reason));
        // Checks: the log's newest entry says it.
        QTRY_VERIFY_WITH_TIMEOUT(w.panel()->logButton()->isEnabled(), kSlow);
        // The failed run reaches the history a moment after the tile says so.
        QTRY_VERIFY2_WITH_TIMEOUT(!w.panel()->viewModel()->sessions().isEmpty()
                                      && w.panel()->viewModel()->sessions().last().summary().contains(reason),
                                  qPrintable(w.panel()->viewModel()->sessions().isEmpty()
                                                 ? QString()
                                                 : w.panel()->viewModel()->sessions().last().summary()),
                                  kSlow);
        QTest::mouseClick(w.panel()->logButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.panel()->log()->isVisible(), 60000);
        w.panel()->toggleLog();
    }

    // A check of a long post that Stop ends while the page collects says, wherever the post's
    // counts show, that they are only what was read: its tile, the line under the tiles, Checks
    // and the statistics; the next start says it again from the history. A check that ends at the
    // owner's collection limit read what the owner asked for, and says nothing of the kind.
    void stoppedCheckSaysSo_data()
    {
        QTest::addColumn<bool>("stop");   // else the collection limit ends the read
        QTest::newRow("Stop while the page collects") << true;
        QTest::newRow("the owner's collection limit") << false;
    }

    void stoppedCheckSaysSo()
    {
        QFETCH(bool, stop);
        AppSettings::shared().setValue(QStringLiteral("vt.aiOn"), false);
        if (!stop)
            AppSettings::shared().setValue(QStringLiteral("vt.limit"), 100);
        const QString post = postKey(YouTubeFixture::watchUrl("vDemo2000c1"));
        // Slow enough to be stopped part way.
        m_demo->youtube().setDelayMs(60);
        const QString stopped = byLanguage("중지됨", "Stopped");
        emptyHistory();
        {
            Window w;
            QVERIFY(w.signIn());
            QVERIFY(w.loadPosts(int(m_demo->youtubePosts().size())));
            QVERIFY(w.checkOnly(post));
            if (stop) {
                QTRY_VERIFY_WITH_TIMEOUT(w.model()->openPage().scanActivity().collected >= 100, kSlow);
                WorkspaceButton *button = w.dock()->actionsArea()->stopButton();
                QVERIFY(button->isVisible() && button->isEnabled());
                QTest::mouseClick(button, Qt::LeftButton);
            }
            QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && w.tile(post) && w.tile(post)->post().scannedAt,
                                     kSlow);
            PostTile *tile = w.tile(post);
            QCOMPARE(tile->post().state, ChannelPost::State::done);
            QVERIFY(tile->post().total < 2000);
            const QString flagged = QString::number(tile->post().flagged);
            QCOMPARE(tile->accessibleDescription().contains(stopped), stop);
            QCOMPARE(tile->toolTip().contains(localizedSiteMessage(QStringLiteral("partialStopped"))), stop);
            QTRY_COMPARE_WITH_TIMEOUT(w.dock()->statusText(),
                                      stop ? byLanguage("게시물 1/1개 검사 · 중지 1 · 의심 댓글 %1개 · 중지됨",
                                                        "1/1 post checked · 1 stopped · %1 flagged · Stopped")
                                                 .arg(flagged)
                                           : byLanguage("게시물 1/1개 검사 · 의심 댓글 %1개",
                                                        "1/1 post checked · %1 flagged")
                                                 .arg(flagged),
                                      kSlow);
            // Checks: the run says it, from the history.
            const QString logged = byLanguage("중지 1", "1 stopped");
            QTRY_VERIFY_WITH_TIMEOUT(!w.panel()->viewModel()->sessions().isEmpty(), kSlow);
            QTRY_COMPARE_WITH_TIMEOUT(w.panel()->viewModel()->sessions().last().summary().contains(logged), stop,
                                      kSlow);
            // The statistics: the comments counted are not all of that post's.
            w.workspace()->openStatistics();
            QPointer<StatisticsSheet> sheet = w.workspace()->statistics();
            QVERIFY(sheet);
            QTRY_VERIFY_WITH_TIMEOUT(sheet->isVisible() && sheet->isReady(), kSlow);
            const QString comments = byLanguage("댓글 · 일부만 읽은 게시물 1개", "Comments · 1 post incomplete");
            bool said = false;
            for (const QLabel *l : sheet->findChildren<QLabel *>())
                said = said || (l->isVisibleTo(sheet) && l->text() == comments);
            QCOMPARE(said, stop);
            sheet->close();
            QTRY_VERIFY_WITH_TIMEOUT(!sheet, kSlow);
        }

        // The next start: the tile and Checks say it as before.
        Window again;
        QTRY_VERIFY_WITH_TIMEOUT(again.tile(post) && again.tile(post)->post().scannedAt, kSlow);
        QCOMPARE(again.tile(post)->accessibleDescription().contains(stopped), stop);
        QTRY_VERIFY_WITH_TIMEOUT(!again.panel()->viewModel()->sessions().isEmpty(), kSlow);
        QCOMPARE(again.panel()->viewModel()->sessions().last().summary().contains(byLanguage("중지 1", "1 stopped")),
                 stop);
    }

    // The line under the tiles counts the check as its run in Checks counts it: a read that Stop cut
    // short counts what it read, not the post's earlier flagged comments that its tile counts, and a
    // Stop that came after the last comment was read stopped nothing, in the line as in Checks.
    void checkLineCountsTheRun_data()
    {
        QTest::addColumn<bool>("partWay");   // else Stop comes once every comment was read
        QTest::newRow("Stop while the page collects") << true;
        QTest::newRow("Stop after the last comment was read") << false;
    }

    void checkLineCountsTheRun()
    {
        QFETCH(bool, partWay);
        AppSettings::shared().setValue(QStringLiteral("vt.aiOn"), false);
        if (!partWay)
            AppSettings::shared().setValue(QStringLiteral("vt.limit"), 100);
        const QString post = postKey(YouTubeFixture::watchUrl("vDemo2000c1"));
        m_demo->youtube().setDelayMs(60);
        emptyHistory();
        // An earlier check of the post flagged comments that this one will not read.
        const QList<Comment> earlier = vt::test::makePage(QStringLiteral("earlier"), 40);
        {
            ScanStore store(ScanStore::defaultPath());
            ScanStore::ScanRecord record;
            record.comments = earlier;
            record.post = ScanStore::Post{QStringLiteral("youtube"),
                                          post,
                                          QStringLiteral("구독자 이벤트 공지"),
                                          QDateTime::currentDateTime().addDays(-1),
                                          0,
                                          0};
            QVERIFY(store.recordScan(record).stored);
        }
        Window w;
        QVERIFY(w.signIn());
        QVERIFY(w.loadPosts(int(m_demo->youtubePosts().size())));
        WorkspaceButton *stop = w.dock()->actionsArea()->stopButton();
        bool clicked = false;
        QObject listening;
        QObject::connect(&w.model()->openPage(), &OpenPage::scanActivityChanged, &listening, [&] {
            const ScanActivity &a = w.model()->openPage().scanActivity();
            const bool due = partWay ? a.collected >= 100 : a.stage == ScanActivity::Stage::complete;
            if (!clicked && due && stop->isVisible() && stop->isEnabled()) {
                clicked = true;
                QTest::mouseClick(stop, Qt::LeftButton);
            }
        });
        QVERIFY(w.checkOnly(post));
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && w.tile(post) && w.tile(post)->post().scannedAt, kSlow);
        QVERIFY(clicked);
        const QList<ScanStore::Run> runs = w.model()->store()->runs(post);
        QCOMPARE(runs.size(), 1);
        const ScanStore::Run run = runs.first();
        QCOMPARE(run.partial.isEmpty(), !partWay);
        // The tile counts the post, the earlier check's flagged comments with the rest.
        QVERIFY(run.flagged > 0);
        if (partWay)
            QCOMPARE(w.tile(post)->post().flagged, run.flagged + earlier.size() / 10);
        const QString line = partWay
            ? byLanguage("게시물 1/1개 검사 · 중지 1 · 의심 댓글 %1개 · 중지됨",
                         "1/1 post checked · 1 stopped · %1 flagged · Stopped")
            : byLanguage("게시물 1/1개 검사 · 의심 댓글 %1개", "1/1 post checked · %1 flagged");
        // The line is the job's last word: it is there a few turns after the job ended.
        QTRY_COMPARE_WITH_TIMEOUT(w.dock()->statusText(), line.arg(run.flagged), 60000);
        // Checks says the same of the run.
        QTRY_VERIFY_WITH_TIMEOUT(!w.panel()->viewModel()->sessions().isEmpty(), kSlow);
        const QString logged = w.panel()->viewModel()->sessions().last().summary();
        QVERIFY2(logged.contains(byLanguage("스팸 의심 %1", "%1 flagged").arg(run.flagged)), qPrintable(logged));
        QCOMPARE(logged.contains(byLanguage("중지 1", "1 stopped")), partWay);
    }

    // Signed out with no posts, the sign-in stands alone under the tiles: no load beside it that
    // would only ask for it, and no line asking for it. Once the owner signed in, the load button
    // takes its place, and still no line stands.
    void signInLineGoesWithTheSignIn()
    {
        emptyHistory();
        Window w;
        PostDockActions *actions = w.dock()->actionsArea();
        QTRY_VERIFY_WITH_TIMEOUT(actions->signInButton()->isVisible() && actions->signInButton()->isEnabled(), kSlow);
        QCOMPARE(actions->signInButton()->text(), byLanguage("YouTube 로그인", "Sign in to YouTube"));
        QVERIFY(!actions->loadButton()->isVisible());
        QCOMPARE(w.dock()->statusText(), QString());
        QVERIFY(w.signIn());
        QTRY_COMPARE_WITH_TIMEOUT(w.dock()->statusText(), QString(), 60000);
        // Now the prominent button of a signed-in list.
        WorkspaceButton *load = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((load = actions->loadButton())->isVisible() && load->isEnabled(), 60000);
        QVERIFY(!actions->signInButton()->isVisible());
    }

    // The result of a check of YouTube's posts shows under YouTube's list, not above Instagram's
    // empty one, and again under YouTube's.
    void checkLineStaysWithItsSite()
    {
        AppSettings::shared().setValue(QStringLiteral("vt.aiOn"), false);
        const QString curry = postKey(YouTubeFixture::watchUrl("vDemoMixed1"));
        emptyHistory();
        Window w;
        QVERIFY(w.signIn());
        QVERIFY(w.loadPosts(int(m_demo->youtubePosts().size())));
        QVERIFY(w.checkOnly(curry));
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && w.tile(curry)->post().scannedAt, kSlow);
        QTRY_VERIFY2_WITH_TIMEOUT(w.dock()->statusText().startsWith(
                                      byLanguage("게시물 1/1개 검사", "1/1 post checked")),
                                  qPrintable(w.dock()->statusText()), kSlow);
        const QString line = w.dock()->statusText();
        SidebarSites *sites = w.workspace()->sidebar()->sites();
        QTest::mouseClick(sites->siteButton(LoginProvider::instagram), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w.dock()->siteKey(), QStringLiteral("instagram"), kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(w.dock()->tiles().isEmpty() && !w.dock()->emptyHintText().isEmpty(), kSlow);
        QCOMPARE(w.dock()->statusText(), QString());
        QTest::mouseClick(sites->siteButton(LoginProvider::youtube), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w.dock()->siteKey(), QStringLiteral("youtube"), kSlow);
        QTRY_COMPARE_WITH_TIMEOUT(w.dock()->statusText(), line, 60000);
    }

    // Signed out of the site after a check, the panel's Delete is off and says why before any
    // question: nothing is asked, nothing goes. Instagram's home then shows its sign-in page by
    // itself, which is no sign-in in progress: the panel stays usable, and the agent still reads
    // the history over the control server.
    void deleteNeedsTheSignIn_data()
    {
        QTest::addColumn<int>("site");
        QTest::newRow("YouTube") << int(LoginProvider::youtube);
        QTest::newRow("Instagram") << int(LoginProvider::instagram);
    }

    void deleteNeedsTheSignIn()
    {
        QFETCH(int, site);
        const LoginProvider provider{LoginProvider::Value(site)};
        const bool youtube = provider == LoginProvider::youtube;
        const QList<QUrl> posts = youtube ? m_demo->youtubePosts() : m_demo->instagramPosts();
        const QString checked = postKey(posts.first());
        Window w;
        QVERIFY(w.signIn(provider));
        QVERIFY(w.loadPosts(int(posts.size())));
        QVERIFY(w.checkOnly(checked));
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QVERIFY(answerQuestion(box, AIPass::consentQuestion().buttons.at(1)));
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && w.tile(checked) && w.tile(checked)->post().scannedAt,
                                 kSlow);
        DeleteBar *bar = w.panel()->deleteBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && !bar->picks().isEmpty() && bar->deleteButton()->isEnabled(),
                                 kSlow);
        QVERIFY(bar->blocked().isEmpty());

        QVERIFY(w.signOut(provider));
        // The site's tab shows its home again, signed out (Instagram's sends the page to its sign-in).
        QTRY_VERIFY_WITH_TIMEOUT(!w.browser()->isLoading()
                                     && QUrl(w.browser()->address()).host() == provider.home().host()
                                     && !w.browser()->accounts()->clearing(),
                                 kSlow);
        if (!youtube)
            QTRY_VERIFY_WITH_TIMEOUT(w.browser()->address().contains(QStringLiteral("/accounts/login/")), kSlow);
        const QString why = SpamPanelModel::signedOutText(provider.rawValue());
        QVERIFY2(why.contains(provider.displayName())
                     && why.contains(Lang::system() ? QStringLiteral("로그인") : QStringLiteral("Sign in")),
                 qPrintable(why));
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && !bar->picks().isEmpty(), kSlow);
        QTRY_COMPARE_WITH_TIMEOUT(bar->blocked(), why, kSlow);
        QVERIFY(!bar->deleteButton()->isEnabled());
        QVERIFY(!w.browser()->accounts()->isAuthenticating());
        QVERIFY(w.panel()->isEnabled());
        QCOMPARE(w.browser()->accounts()->status(provider), LoginStatus::signedOut);
        QLabel *shown = nullptr;
        for (QLabel *l : bar->findChildren<QLabel *>())
            if (l->text() == why && l->isVisible())
                shown = l;
        QVERIFY(shown);
        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QVERIFY(!shownQuestion());
        QVERIFY(!w.model()->jobs().working());
        if (youtube)
            QVERIFY(m_demo->youtube().deleted("vDemoMixed1").isEmpty());

        // The history is this computer's: the agent reads it signed out as well.
        const QJsonObject history = w.agent(QStringLiteral("history"));
        QVERIFY2(history["ok"].toBool(), qPrintable(QJsonDocument(history).toJson()));
        QStringList stored;
        for (const QJsonValue &post : history["result"].toObject()["posts"].toArray())
            stored << postKey(QUrl(post.toObject()["url"].toString()));
        QVERIFY2(stored.contains(checked), qPrintable(stored.join(' ')));
    }

    // A post the history holds whole, opened again signed out: Instagram shows only its preview,
    // and the check on open reads that. The panel says what was read and why; the post keeps its
    // count and its flagged comments, in its tile and in the history.
    void signedOutPreviewKeepsThePost()
    {
        const QList<QUrl> posts = m_demo->instagramPosts();
        const QUrl url = posts.first();
        const QString checked = postKey(url);
        Window w;
        QVERIFY(w.signIn(LoginProvider::instagram));
        QVERIFY(w.loadPosts(int(posts.size())));
        QVERIFY(w.checkOnly(checked));
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QVERIFY(answerQuestion(box, AIPass::consentQuestion().buttons.at(1)));
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && w.tile(checked) && w.tile(checked)->post().scannedAt,
                                 kSlow);
        const ChannelPost whole = w.tile(checked)->post();
        QVERIFY(whole.total > 15 && whole.flagged > 0);
        QCOMPARE(w.panel()->partReadNotice(), QString());

        QVERIFY(w.signOut(LoginProvider::instagram));
        QTRY_VERIFY_WITH_TIMEOUT(!w.browser()->isLoading()
                                     && w.browser()->address().contains(QStringLiteral("/accounts/login/")),
                                 kSlow);
        w.browser()->open(url.toString());
        QTRY_VERIFY_WITH_TIMEOUT(w.model()->openPage().hasScanned() && !w.model()->jobs().working(), kSlow);
        const IgPost &post = *m_demo->instagram().post(url.path().section(u'/', 2, 2));
        const int preview = int(m_demo->instagram().ordered(post).mid(0, 15).size());
        QCOMPARE(w.model()->review().comments().size(), preview);
        const QString said = Lang::system()
            ? QStringLiteral("게시물 댓글 %1개 중 %2개만 수집했습니다. 로그아웃 상태에서는 인스타그램이 댓글 일부만 "
                             "미리 보여 줍니다.")
                  .arg(whole.total)
                  .arg(preview)
            : QStringLiteral(
                  "Read %1 of the post's %2 comments. Instagram shows only a preview while you're signed out.")
                  .arg(preview)
                  .arg(whole.total);
        // The tile shows the second check once it is recorded.
        QTRY_VERIFY_WITH_TIMEOUT(*w.tile(checked)->post().scannedAt > *whole.scannedAt, kSlow);
        QCOMPARE(w.tile(checked)->post().total, whole.total);
        QCOMPARE(w.tile(checked)->post().flagged, whole.flagged);
        const QJsonObject history = w.agent(QStringLiteral("history"));
        int stored = -1;
        for (const QJsonValue &p : history["result"].toObject()["posts"].toArray())
            if (postKey(QUrl(p.toObject()["url"].toString())) == checked)
                stored = p.toObject()["total"].toInt();
        QCOMPARE(stored, whole.total);
        QTRY_COMPARE_WITH_TIMEOUT(w.panel()->partReadNotice(), said, kSlow);
    }

    // An Instagram post reached by a link on a YouTube page while YouTube stays chosen: its check
    // on open runs there, and the panel, still listing YouTube's results, says that this post was
    // checked (by its title) and where its results are, not that it was never checked.
    void linkToTheOtherSitesPostSaysOneThing()
    {
        AppSettings::shared().setValue(QStringLiteral("vt.aiOn"), false);
        emptyHistory();
        const QString curry = postKey(YouTubeFixture::watchUrl("vDemoMixed1"));
        const QUrl url = m_demo->instagramPosts().first();
        const QString linked = postKey(url);
        const QString caption = m_demo->instagram().post(url.path().section(u'/', 2, 2))->caption.section(u'\n', 0, 0);
        Window w;
        QVERIFY(w.signIn());
        QVERIFY(w.loadPosts(int(m_demo->youtubePosts().size())));
        QVERIFY(w.checkOnly(curry));
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && w.tile(curry)->post().scannedAt, kSlow);

        evaluate(w.browser()->currentTab()->page(),
                 QStringLiteral("(() => { const a = document.createElement('a'); a.href = '%1'; "
                                "document.body.appendChild(a); a.click(); return true; })()")
                     .arg(url.toString()));
        QTRY_COMPARE_WITH_TIMEOUT(postKey(QUrl(w.browser()->address())), linked, kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(w.model()->openPage().hasScanned() && !w.model()->jobs().working(), kSlow);
        QCOMPARE(w.browser()->selectedSite(), LoginProvider(LoginProvider::youtube));
        QTRY_VERIFY_WITH_TIMEOUT(!w.panel()->otherPostNotice().isEmpty(), kSlow);
        const QString notice = w.panel()->otherPostNotice();
        const QString there = byLanguage(QStringLiteral("게시물은 검사했습니다. 결과는 왼쪽에서 Instagram 항목을 "
                                                        "고르면 볼 수 있습니다. 아래 결과는 \"양파 카레 만들기"),
                                         QStringLiteral("was checked; its results are listed when Instagram is "
                                                        "chosen on the left. The results below are from \"양파 "
                                                        "카레 만들기"));
        QVERIFY2(notice.contains(there), qPrintable(notice));
        QVERIFY2(notice.startsWith(QStringLiteral("\"") + caption.left(12)), qPrintable(notice));
        QVERIFY2(!notice.contains(
                     byLanguage(QStringLiteral("아직 검사하지 않았습니다"), QStringLiteral("hasn't been checked"))),
                 qPrintable(notice));
    }

    // An address of a post that cannot load (the connection drops, as offline) is no post: no
    // tile is made for it, and the panel does not offer to check it.
    void addressThatCannotLoadIsNoPost()
    {
        AppSettings::shared().setValue(QStringLiteral("vt.aiOn"), false);
        emptyHistory();
        const QString curry = postKey(YouTubeFixture::watchUrl("vDemoMixed1"));
        m_demo->youtube().addVideo({QStringLiteral("vGoneAway01"), QStringLiteral("Gone away")});
        m_demo->youtube().video(QStringLiteral("vGoneAway01"))->unreachable = true;
        const QUrl gone = YouTubeFixture::watchUrl("vGoneAway01");
        Window w;
        QVERIFY(w.signIn());
        QVERIFY(w.loadPosts(int(m_demo->youtubePosts().size())));
        QVERIFY(w.checkOnly(curry));
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && w.tile(curry)->post().scannedAt, kSlow);
        const int tiles = int(w.dock()->tiles().size());

        w.browser()->open(gone.toString());
        QTRY_VERIFY_WITH_TIMEOUT(!w.browser()->error().isEmpty() && !w.browser()->isLoading(), kSlow);
        QCOMPARE(postKey(QUrl(w.browser()->address())), postKey(gone));
        // The list and the panel follow the failed load in a few turns, also on a loaded machine.
        QTRY_VERIFY2_WITH_TIMEOUT(!w.tile(postKey(gone)) && w.panel()->otherPostNotice().isEmpty(),
                                  qPrintable(w.tile(postKey(gone)) ? w.tile(postKey(gone))->accessibleName()
                                                                   : w.panel()->otherPostNotice()),
                                  60000);
        QCOMPARE(int(w.dock()->tiles().size()), tiles);
        QVERIFY(!w.model()->jobs().working());
    }

    // Signing out in the menu's box (the site named, "Sign out" never the default) holds: the
    // stand-in hands its cookies back only to a browser that signs in again.
    void signOutHolds()
    {
        AppSettings::shared().setValue(QStringLiteral("vt.scanOnOpen"), false);
        Window w;
        QVERIFY(w.signIn());
        const QUrl curry = YouTubeFixture::watchUrl("vDemoMixed1");
        w.browser()->open(curry.toString());
        QTRY_VERIFY_WITH_TIMEOUT(!w.browser()->isLoading() && postKey(QUrl(w.browser()->address())) == postKey(curry),
                                 kSlow);

        QVERIFY(w.signOut());

        // The post again: still signed out, and the site refuses a deletion.
        w.browser()->open(curry.toString());
        QTRY_VERIFY_WITH_TIMEOUT(!w.browser()->isLoading() && postKey(QUrl(w.browser()->address())) == postKey(curry),
                                 kSlow);
        QTest::qWait(1500);   // time for a cookie the page might have handed back to arrive
        QCOMPARE(w.browser()->accounts()->status(LoginProvider::youtube), LoginStatus::signedOut);
        QVERIFY(!evaluate(w.browser()->currentTab()->page(), "window.ytcfg.get('LOGGED_IN')").toBool());
    }

    // The agent button in the sidebar: this instance's configuration whole (its data folder and
    // language for the bridge), clear of the post list, copied by its button.
    void agentSetupForThisInstance()
    {
        Window w;
        WorkspaceSidebar *sidebar = w.workspace()->sidebar();
        QTest::mouseClick(sidebar->agentButton(), Qt::LeftButton);
        AgentSetupView *setup = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((setup = sidebar->agentPopover()) && setup->isVisible(), kSlow);
        const QJsonObject server = QJsonDocument::fromJson(setup->shownConfig().toUtf8())
                                       .object()["mcpServers"]
                                       .toObject()["veltrane"]
                                       .toObject();
        QCOMPARE(server["command"].toString(), AgentSetupView::agentPath());
        const QJsonObject env = server["env"].toObject();
        QCOMPARE(env["XDG_DATA_HOME"].toString(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        QCOMPARE(env["VT_LANG"].toString(), Lang::system() ? QStringLiteral("ko") : QStringLiteral("en"));
        QTRY_VERIFY_WITH_TIMEOUT(setup->configShownWhole(), 60000);
        // Clear of the tiles under the browser.
        const QRect dock(w.dock()->mapToGlobal(QPoint(0, 0)), w.dock()->size());
        QVERIFY2(!QRect(setup->pos(), setup->size()).intersects(dock), "the setup box covers the post list");
        QString copied;
        setup->copyText = [&copied](const QString &text) {
            copied = text;
            return true;
        };
        QTest::mouseClick(setup->button(), Qt::LeftButton);
        QCOMPARE(copied, setup->shownConfig());
        QCOMPARE(setup->copyState(), AgentSetupView::CopyState::copied);
    }
};

VT_WINDOW_TEST_MAIN(WindowDemoTest)

#include "tst_window_demo.moc"
