// The review panel in the real window while another program keeps the history file locked from
// before the start: a check of the open post shows what it read and flagged at once, without
// waiting for the history; Stop keeps that in view, and what it shows can be deleted, confirmed by
// the owner; once the lock is let go the history takes the check whole, each comment once, and
// every deletion, and the panel shows them from there. A post opened by a link is named by its
// title while its check waits, and a Stop there reads as a Stop does elsewhere.
#include "DemoWindow.h"
#include "Await.h"
#include "FakeService.h"
#include "FixtureSite.h"
#include "LanguageScope.h"
#include "PageTools.h"
#include "LockingProgram.h"
#include "ShownWindow.h"
#include "StoreTestData.h"
#include "WindowClicks.h"
#include "WindowTestMain.h"
#include "YouTubeFixture.h"

#include "Agent/AgentController.h"
#include "Base/AppSettings.h"
#include "Panel/CommentListModel.h"
#include "Panel/DeleteBar.h"
#include "Panel/PanelProgressBar.h"
#include "Panel/PanelTabs.h"
#include "Panel/ScanStatusText.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Scan/RemovalPlan.h"
#include "Scan/ScanJob.h"
#include "Scan/SpamModel.h"
#include "Shell/PostDockActions.h"
#include "Store/PostKeys.h"
#include "Store/ScanStore.h"
#include "Store/StoreThread.h"
#include "Theme/WorkspaceButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <memory>

using namespace vt::test;

namespace {

constexpr int kSlow = 240000;
// What the panel shows follows what the window has in a few turns, also on a loaded machine.
constexpr int kShown = 60000;

using Window = DemoWindow;

// The agent's reply to one request, landed in `out` whenever it comes.
QCoro::Task<void> replyInto(AgentController *agent, QJsonObject body, std::shared_ptr<std::optional<QJsonObject>> out)
{
    QJsonObject answer = co_await AgentController::reply(agent, std::move(body));
    *out = std::move(answer);
}

void clickTab(SpamPanel *panel, PanelTab tab)
{
    PanelTabs *tabs = panel->tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->buttonRect(tab).center().toPoint());
}

// What the panel's list names a post in its heading; empty while it has none.
QString headingOf(SpamPanel *panel, const QString &post)
{
    const int row = panel->listModel()->headingRow(post);
    return row < 0 ? QString() : panel->listModel()->index(row).data(Qt::DisplayRole).toString();
}

// A link on the open page to `url`, followed as the owner's click follows it.
void followLink(Browser *browser, const QUrl &url)
{
    evaluate(browser->currentTab()->page(),
             QStringLiteral("(() => { const a = document.createElement('a'); a.href = '%1'; "
                            "document.body.appendChild(a); a.click(); return true; })()")
                 .arg(url.toString()));
}

}   // namespace

class LockedPanelTest : public QObject {
    Q_OBJECT
    YouTubeFixture *m_yt = nullptr;
    FakeService *m_service = nullptr;
    int m_videos = 0;

    // A post of its own for each case, spam and ordinary comments mixed, opened at the start: its
    // video id and its key. `asPosted`: the fixture's comments as they are, else threads made of them.
    struct Post {
        QString video, key;
    };
    Post opened(bool asPosted = false, bool startThere = true)
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QList<YtComment> mixed =
            YouTubeFixture::load(QStringLiteral(VT_FIXTURES_DIR "/youtube/comments-mixed.json"), now);
        const QString id = QStringLiteral("vLocked%1").arg(++m_videos, 4, 10, QLatin1Char('0'));
        m_yt->addVideo({id, QStringLiteral("Locked %1").arg(m_videos), false, false,
                        asPosted ? mixed : YouTubeFixture::bulk(20, quint32(300 + m_videos), now, mixed)});
        const QUrl url = YouTubeFixture::watchUrl(id);
        qputenv("VT_START_URL", startThere ? url.toString().toUtf8() : QByteArray("https://www.youtube.com/"));
        return {id, PostKeys::canonical(url.toString())->url};
    }
    QString openedPost(bool asPosted = false) { return opened(asPosted).key; }

    // Waits until the check of the open post waits for the locked history, having read comments.
    static bool checkWaits(Window &w)
    {
        const QString waits = ScanStatusText::tr("Waiting for the history") + QStringLiteral(" · ");
        return QTest::qWaitFor([&] { return w.dock()->actionsArea()->scanLine().startsWith(waits); }, kSlow)
            && w.model()->jobs().scanning();
    }

    // What the history holds of the post: its comments, its distinct comment ids and its scan runs.
    struct Stored {
        qint64 comments = -1, ids = -1, runs = -1;
    };
    static Stored stored(const QString &post)
    {
        RawDb db(ScanStore::defaultPath(), SQLITE_OPEN_READONLY);
        const QString key = QStringLiteral("'") + post + QStringLiteral("'");
        Stored s;
        s.comments = db.value(QStringLiteral("SELECT COUNT(*) FROM comments WHERE post = ") + key).toLongLong();
        s.ids = db.value(QStringLiteral("SELECT COUNT(DISTINCT id) FROM comments WHERE post = ") + key).toLongLong();
        s.runs =
            db.value(QStringLiteral("SELECT COUNT(*) FROM runs WHERE kind = 'scan' AND post = ") + key).toLongLong();
        return s;
    }

    // The ids of the post's comments the history holds as deleted.
    static QSet<QString> deletedIn(const QString &post)
    {
        RawDb db(ScanStore::defaultPath(), SQLITE_OPEN_READONLY);
        QSet<QString> ids;
        for (const QVariantList &row : db.rows(QStringLiteral("SELECT id FROM comments WHERE deleted_at IS NOT NULL "
                                                              "AND post = '")
                                               + post + u'\''))
            ids.insert(row.value(0).toString());
        return ids;
    }

private slots:
    void initTestCase()
    {
        m_yt = new YouTubeFixture(this);
        m_yt->install(*FixtureSite::shared());
        m_service = new FakeService(this);
        QVERIFY(m_service->start());
        qputenv("VT_SERVER_URL", m_service->url().toString().toUtf8());
        AppSettings::shared().setValue(QStringLiteral("vt.scanOnOpen"), true);
        AppSettings::shared().setValue(QStringLiteral("vt.aiOn"), false);
        // A history of an earlier run, which the other program locks before the window starts.
        QVERIFY(ScanStore(ScanStore::defaultPath()).isOpen());
    }

    void cleanup()
    {
        qunsetenv("VT_START_URL");
        AppSettings::shared().setValue(QStringLiteral("vt.scanOnOpen"), true);
    }

    // The check's comments and flagged count show in the panel while the history is locked; once
    // it is let go the history takes each of them once, and the panel shows them from there.
    void checkShowsWhatItReadWhileTheHistoryIsLocked()
    {
        // As posted, the built-in word lists flag one that the page's own count left out.
        const QString post = openedPost(true);
        LockingProgram other(ScanStore::defaultPath());
        if (QTest::currentTestFailed())
            return;
        Window w;
        SpamPanel *panel = w.panel();
        QVERIFY(checkWaits(w));
        const qint64 read = w.model()->openPage().scanActivity().rulesChecked;
        QVERIFY(read > 0);

        // Counted at the foot, its flagged comments listed in the Flagged tab, the others a
        // click away: no empty list, no stage waiting with the check.
        QTRY_COMPARE_WITH_TIMEOUT(panel->tabs()->count(PanelTab::comments), int(read), kShown);
        const int flagged = panel->tabs()->count(PanelTab::spam);
        QVERIFY(flagged > 0);
        // The check's own line counts what the panel shows.
        const QString line = w.dock()->actionsArea()->scanLine();
        QVERIFY2(line.startsWith(ScanStatusText::tr("Waiting for the history") + QStringLiteral(" · ")),
                 qPrintable(line));
        QVERIFY2(line.endsWith(QStringLiteral(" · ") + ScanStatusText::tr("%1 flagged").arg(flagged)),
                 qPrintable(line));
        QTRY_COMPARE_WITH_TIMEOUT(panel->viewModel()->tab(), PanelTab::spam, kShown);
        QTRY_COMPARE_WITH_TIMEOUT(listedComments(panel, post), flagged, kShown);
        QVERIFY(panel->list()->isVisible());
        clickTab(panel, PanelTab::comments);
        QTRY_COMPARE_WITH_TIMEOUT(listedComments(panel, post), int(read), kShown);
        QVERIFY(w.model()->jobs().scanning());

        QVERIFY(other.letGo());
        QTRY_VERIFY_WITH_TIMEOUT(w.model()->openPage().hasScanned() && !w.model()->jobs().working(), kSlow);
        QTRY_COMPARE_WITH_TIMEOUT(w.model()->storeThread().heldCount(), 0, kSlow);
        const Stored s = stored(post);
        QCOMPARE(s.comments, read);
        QCOMPARE(s.ids, read);
        QCOMPARE(s.runs, 1);
        // Read back from the history now.
        clickTab(panel, PanelTab::comments);
        QTRY_COMPARE_WITH_TIMEOUT(listedComments(panel, post), int(read), kSlow);
        QCOMPARE(panel->tabs()->count(PanelTab::comments), int(read));
        // The check's last step lays the built-in word lists over its verdicts: it may flag more.
        QVERIFY(panel->tabs()->count(PanelTab::spam) >= flagged);
    }

    // Stop while the check waits for the locked history keeps what it read in the panel; nothing
    // of it is saved, as the line says, also once the lock is let go.
    void stopKeepsWhatWasRead()
    {
        const QString post = openedPost();
        LockingProgram other(ScanStore::defaultPath());
        if (QTest::currentTestFailed())
            return;
        Window w;
        SpamPanel *panel = w.panel();
        QVERIFY(checkWaits(w));
        const qint64 read = w.model()->openPage().scanActivity().rulesChecked;
        QVERIFY(read > 0);

        WorkspaceButton *stop = w.dock()->actionsArea()->stopButton();
        QTRY_VERIFY_WITH_TIMEOUT(stop->isVisible() && stop->isEnabled(), kSlow);
        QTest::mouseClick(stop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working(), kSlow);
        const QString unsaved = ScanJob::tr("The scan was stopped while it waited for the history, so nothing of it "
                                            "was saved. Please scan again once the history can be read.");
        QVERIFY2(w.model()->statusLine().text().startsWith(unsaved), qPrintable(w.model()->statusLine().text()));
        QTRY_COMPARE_WITH_TIMEOUT(panel->emptyHintText(), QString(), kShown);
        QTRY_COMPARE_WITH_TIMEOUT(panel->tabs()->count(PanelTab::comments), int(read), kShown);
        QVERIFY(panel->tabs()->count(PanelTab::spam) > 0);
        clickTab(panel, PanelTab::comments);
        QTRY_COMPARE_WITH_TIMEOUT(listedComments(panel, post), int(read), kShown);

        QVERIFY(other.letGo());
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->store()->awaitsCheck(), kSlow);
        QTRY_COMPARE_WITH_TIMEOUT(w.model()->storeThread().heldCount(), 0, kSlow);
        QCOMPARE(stored(post).comments, 0);
        QCOMPARE(listedComments(panel, post), int(read));
        QCOMPARE(panel->emptyHintText(), QString());
    }

    // A post the history holds from an earlier check: what the stopped check read shows while the
    // lock holds, and once it goes the panel shows the history's rows of the post, counted as its
    // tile counts them, not the check the history never took.
    void stoppedCheckGivesWayToTheHistory()
    {
        const QString post = openedPost();
        const QList<Comment> earlier = makePage(QStringLiteral("earlier"), 12);   // two of them flagged
        {
            ScanStore store(ScanStore::defaultPath());
            ScanStore::ScanRecord record;
            record.comments = earlier;
            record.post = ScanStore::Post{QStringLiteral("youtube"),
                                          post,
                                          QStringLiteral("Earlier"),
                                          QDateTime::currentDateTime().addDays(-1),
                                          0,
                                          0};
            QVERIFY(store.recordScan(record).stored);
        }
        LockingProgram other(ScanStore::defaultPath());
        if (QTest::currentTestFailed())
            return;
        Window w;
        SpamPanel *panel = w.panel();
        QVERIFY(checkWaits(w));
        const qint64 read = w.model()->openPage().scanActivity().rulesChecked;
        QVERIFY(read > int(earlier.size()));
        WorkspaceButton *stop = w.dock()->actionsArea()->stopButton();
        QTRY_VERIFY_WITH_TIMEOUT(stop->isVisible() && stop->isEnabled(), kSlow);
        QTest::mouseClick(stop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working(), kSlow);
        clickTab(panel, PanelTab::comments);
        QTRY_COMPARE_WITH_TIMEOUT(listedComments(panel, post), int(read), kShown);

        QVERIFY(other.letGo());
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->store()->awaitsCheck(), kSlow);
        QTRY_COMPARE_WITH_TIMEOUT(w.model()->storeThread().heldCount(), 0, kSlow);
        QCOMPARE(stored(post).comments, qint64(earlier.size()));
        QTRY_VERIFY_WITH_TIMEOUT(w.tile(post), kShown);
        QCOMPARE(w.tile(post)->post().total, int(earlier.size()));
        QCOMPARE(w.tile(post)->post().flagged, 2);
        clickTab(panel, PanelTab::comments);
        QTRY_COMPARE_WITH_TIMEOUT(listedComments(panel, post), int(earlier.size()), kShown);
        // The foot counts what the tiles count.
        const auto tiled = [&](bool flagged) {
            int n = 0;
            for (PostTile *t : w.dock()->tiles())
                n += t->post().site == QLatin1String("youtube") ? (flagged ? t->post().flagged : t->post().total) : 0;
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(panel->tabs()->count(PanelTab::comments), tiled(false), kShown);
        QCOMPARE(panel->tabs()->count(PanelTab::spam), tiled(true));
    }

    // Another post opened while the check waits for the locked history ends the check, whether
    // the agent that asked for it opens the post or the owner does: the agent's reply says why,
    // and the line under the browser keeps saying so once the other post has loaded.
    void anotherPostEndsTheWaitingCheck_data()
    {
        QTest::addColumn<bool>("byAgent");
        QTest::newRow("the agent opens another post") << true;
        QTest::newRow("the owner opens another post") << false;
    }
    void anotherPostEndsTheWaitingCheck()
    {
        QFETCH(bool, byAgent);
        const QString next = YouTubeFixture::watchUrl(opened().video).toString();
        openedPost();
        AppSettings::shared().setValue(QStringLiteral("vt.scanOnOpen"), false);
        const auto scanOnOpen = qScopeGuard(
            [] { AppSettings::shared().setValue(QStringLiteral("vt.scanOnOpen"), true); });
        LockingProgram other(ScanStore::defaultPath());
        if (QTest::currentTestFailed())
            return;
        Window w;
        AgentController *agent = w.state.agent();
        QVERIFY(agent);
        // The agent's check, asked again until the page lets one start.
        auto reply = std::make_shared<std::optional<QJsonObject>>();
        const auto scan = [&] {
            reply->reset();
            replyInto(agent, {{QStringLiteral("cmd"), QStringLiteral("scan")}}, reply);
        };
        scan();
        QVERIFY(QTest::qWaitFor(
            [&] {
            if (reply->has_value())
                scan();
            return w.model()->openPage().scanActivity().historyWaits;
            },
            kSlow));
        QVERIFY(checkWaits(w));

        if (byAgent) {
            const QJsonObject opening = await(
                AgentController::reply(agent,
                                       {{QStringLiteral("cmd"), QStringLiteral("open")},
                                        {QStringLiteral("args"), QJsonObject{{QStringLiteral("url"), next}}}}));
            QVERIFY2(opening.value(QStringLiteral("ok")).toBool(), qPrintable(QJsonDocument(opening).toJson()));
        } else {
            w.browser()->open(next);
        }
        QTRY_VERIFY_WITH_TIMEOUT(reply->has_value(), kSlow);
        const QString stopped = ScanJob::tr("The check was stopped because another page was opened while it waited "
                                            "for the history, so nothing of it was saved. Open the post again and "
                                            "check it once the history can be read.");
        QCOMPARE((*reply)->value(QStringLiteral("error")).toString(), stopped);

        // The other post settles; the line still says what became of the check.
        const QString nextKey = PostKeys::canonical(next)->url;
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working() && !w.browser()->isLoading()
                                     && w.model()->openPage().info()
                                     && PostKeys::canonical(w.model()->openPage().info()->url)
                                     && PostKeys::canonical(w.model()->openPage().info()->url)->url == nextKey,
                                 kSlow);
        QVERIFY2(w.model()->statusLine().text().startsWith(stopped), qPrintable(w.model()->statusLine().text()));
        const QJsonObject state = await(
            AgentController::reply(agent, {{QStringLiteral("cmd"), QStringLiteral("comments")}}));
        QVERIFY2(state.value(QStringLiteral("result"))
                     .toObject()
                     .value(QStringLiteral("status"))
                     .toString()
                     .startsWith(stopped),
                 qPrintable(QJsonDocument(state).toJson()));
    }

    // What the stopped check read can be deleted while the history is still locked: the owner
    // confirms in the box, and once the lock is let go the history records every comment the
    // site deleted, none lost.
    void deletingWhatTheHistoryHasNotTakenKeepsItsRecord()
    {
        const Post post = opened();
        LockingProgram other(ScanStore::defaultPath());
        if (QTest::currentTestFailed())
            return;
        Window w;
        SpamPanel *panel = w.panel();
        QVERIFY(checkWaits(w));
        WorkspaceButton *stop = w.dock()->actionsArea()->stopButton();
        QTRY_VERIFY_WITH_TIMEOUT(stop->isVisible() && stop->isEnabled(), kSlow);
        QTest::mouseClick(stop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working(), kSlow);

        DeleteBar *bar = panel->deleteBar();
        QTRY_VERIFY_WITH_TIMEOUT(panel->viewModel()->tab() == PanelTab::spam && bar->isVisible()
                                     && bar->deleteButton()->isEnabled(),
                                 kShown);
        const QList<ScanStore::Record> picks = bar->picks();
        QVERIFY(!picks.isEmpty());
        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        const int asked = int(RemovalPlan::planStored(picks).ids.size());
        QCOMPARE(box->text(), RemovalPlan::question(asked).title);
        QVERIFY(answerQuestion(box, RemovalPlan::question(asked).buttons.at(1)));
        // It checks the post again first, and that check waits for the history.
        QTRY_VERIFY_WITH_TIMEOUT(w.model()->openPage().scanActivity().historyWaits, kSlow);
        QVERIFY(m_yt->deleted(post.video).isEmpty());

        QVERIFY(other.letGo());
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working(), kSlow);
        QTRY_COMPARE_WITH_TIMEOUT(w.model()->storeThread().heldCount(), 0, kSlow);
        // Each pick is recorded deleted, and so is whatever the site took (replies with their thread).
        const QSet<QString> gone = m_yt->deleted(post.video);
        QVERIFY(!gone.isEmpty());
        const QSet<QString> recorded = deletedIn(post.key);
        for (const ScanStore::Record &r : picks)
            QVERIFY2(recorded.contains(r.id), qPrintable(r.id));
        QVERIFY(recorded.contains(gone));
        QTRY_COMPARE_WITH_TIMEOUT(panel->tabs()->count(PanelTab::deleted), int(recorded.size()), kShown);
    }

    // A post opened by a link from the site's home page, whose check on open waits for the locked
    // history: its tile and its heading in the panel carry its title, not its address.
    void linkedPostIsNamedByItsTitle()
    {
        const Post post = opened(false, false);
        const QString title = QStringLiteral("Locked %1").arg(m_videos);
        LockingProgram other(ScanStore::defaultPath());
        if (QTest::currentTestFailed())
            return;
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(!w.browser()->isLoading() && !w.browser()->address().isEmpty(), kSlow);
        followLink(w.browser(), YouTubeFixture::watchUrl(post.video));
        QVERIFY(checkWaits(w));
        QTRY_VERIFY_WITH_TIMEOUT(w.tile(post.key), kShown);
        QTRY_COMPARE_WITH_TIMEOUT(w.tile(post.key)->accessibleName(), title, kShown);
        QTRY_COMPARE_WITH_TIMEOUT(headingOf(w.panel(), post.key), title, kShown);
        QVERIFY(w.model()->jobs().scanning());
    }

    // "Check 1 for spam" of a post whose check waits for the locked history, then Stop: its tile
    // says "Stopped", as a Stop that ends a check elsewhere does, with why nothing was saved;
    // never that the check failed.
    void stopUnderTheLockReadsStopped_data()
    {
        QTest::addColumn<bool>("korean");
        QTest::addColumn<QString>("stopped");
        QTest::addColumn<QString>("failed");
        QTest::newRow("English") << false << QStringLiteral("Stopped") << QStringLiteral("Scan failed");
        QTest::newRow("Korean") << true << QStringLiteral("중지됨") << QStringLiteral("검사 실패");
    }

    void stopUnderTheLockReadsStopped()
    {
        QFETCH(bool, korean);
        QFETCH(QString, stopped);
        QFETCH(QString, failed);
        LanguageScope language(korean);
        AppSettings::shared().setValue(QStringLiteral("vt.scanOnOpen"), false);
        const QString post = openedPost();
        LockingProgram other(ScanStore::defaultPath());
        if (QTest::currentTestFailed())
            return;
        Window w;
        QTRY_VERIFY_WITH_TIMEOUT(w.tile(post), kSlow);
        QVERIFY(w.checkOnly(post));
        QVERIFY(checkWaits(w));
        WorkspaceButton *stop = w.dock()->actionsArea()->stopButton();
        QTRY_VERIFY_WITH_TIMEOUT(stop->isVisible() && stop->isEnabled(), kSlow);
        QTest::mouseClick(stop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working(), kSlow);

        QTRY_VERIFY_WITH_TIMEOUT(w.tile(post), kShown);
        PostTile *tile = w.tile(post);
        const QString said = tile->accessibleDescription();
        QVERIFY2(said.startsWith(stopped) && !said.contains(failed), qPrintable(said));
        const QString why = ScanJob::tr("The scan was stopped while it waited for the history, so nothing of it "
                                        "was saved. Please scan again once the history can be read.");
        QVERIFY2(said.contains(why), qPrintable(said));
    }

    void deletionWaitingForTheHistorySaysSo_data()
    {
        QTest::addColumn<bool>("korean");
        QTest::addColumn<bool>("wait");   // the owner's answer when closing the window
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("deletion");   // the question's first sentence, %1 the count
        QTest::addColumn<QString>("quitting");   // what it says waiting and quitting do
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("English, wait")
            << false << true
            << "Finding the comments to delete · Waiting for the history: another program keeps it locked"
            << "A deletion waits for the history"
            << "%1 comments you confirmed for deletion are not deleted yet: the deletion waits for the history."
            << "Wait, and they are deleted and the window closes once everything is saved to the history; or quit "
               "now, and they are not deleted: they stay on the post, to be checked and deleted again after the "
               "next start."
            << QStringList{"Wait", "Quit without deleting"};
        QTest::newRow("Korean, quit")
            << true << false << "삭제할 댓글을 찾는 중 · 기록을 기다리는 중: 다른 프로그램이 잠가 두었습니다"
            << "기록을 기다리는 삭제가 있습니다"
            << "삭제를 확인한 댓글 %1개를 아직 삭제하지 못했습니다. 삭제가 기록을 기다리고 있습니다."
            << "기다리면 댓글을 삭제하고 기록에 모두 저장한 뒤 창이 닫힙니다. 지금 종료하면 댓글을 삭제하지 "
               "않습니다. 댓글은 게시물에 남으니, 다음에 시작한 뒤 다시 확인해서 삭제해 주세요."
            << QStringList{"기다리기", "삭제하지 않고 종료"};
    }

    // A confirmed deletion of what a stopped check read checks the post again first, and that
    // check waits for the locked history: the deletion's own line says so and why. Closing the
    // window meanwhile names the deletion and what quitting does to it; waiting keeps the window
    // until the comments are deleted and recorded, quitting deletes none of them.
    void deletionWaitingForTheHistorySaysSo()
    {
        QFETCH(bool, korean);
        QFETCH(bool, wait);
        QFETCH(QString, line);
        QFETCH(QString, title);
        QFETCH(QString, deletion);
        QFETCH(QString, quitting);
        QFETCH(QStringList, buttons);
        LanguageScope language(korean);
        QApplication::setQuitOnLastWindowClosed(false);
        const auto quits = qScopeGuard([] { QApplication::setQuitOnLastWindowClosed(true); });
        const Post post = opened();
        auto other = std::make_unique<LockingProgram>(ScanStore::defaultPath());
        if (QTest::currentTestFailed())
            return;
        auto w = std::make_unique<Window>();
        SpamPanel *panel = w->panel();
        QVERIFY(checkWaits(*w));
        WorkspaceButton *stop = w->dock()->actionsArea()->stopButton();
        QTRY_VERIFY_WITH_TIMEOUT(stop->isVisible() && stop->isEnabled(), kSlow);
        QTest::mouseClick(stop, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->model()->jobs().working(), kSlow);

        DeleteBar *bar = panel->deleteBar();
        QTRY_VERIFY_WITH_TIMEOUT(panel->viewModel()->tab() == PanelTab::spam && bar->isVisible()
                                     && bar->deleteButton()->isEnabled(),
                                 kShown);
        const QList<ScanStore::Record> picks = bar->picks();
        const int asked = int(RemovalPlan::planStored(picks).ids.size());
        QVERIFY(asked > 1);
        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QVERIFY(answerQuestion(box, RemovalPlan::question(asked).buttons.at(1)));
        QTRY_COMPARE_WITH_TIMEOUT(panel->progressBar()->line(), line, kSlow);
        QVERIFY(panel->progressBar()->isVisible());

        w->window->close();
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QCOMPARE(box->text(), title);
        QVERIFY2(box->informativeText().startsWith(deletion.arg(asked)), qPrintable(box->informativeText()));
        QVERIFY2(box->informativeText().contains(QStringLiteral("\n\n") + quitting),
                 qPrintable(box->informativeText()));
        QStringList shown;
        for (QAbstractButton *b : box->buttons())
            shown << b->text();
        for (const QString &b : buttons)
            QVERIFY2(shown.contains(b), qPrintable(shown.join(" / ")));
        QVERIFY(w->window->isVisible());
        QVERIFY(m_yt->deleted(post.video).isEmpty());

        if (wait) {
            QVERIFY(answerQuestion(box, buttons.at(0)));
            QTRY_VERIFY_WITH_TIMEOUT(!w->model()->history().closeNote().isEmpty(), kShown);
            QVERIFY(w->window->isVisible());
            QVERIFY(other->letGo());
            // Closed by itself once the deletion was made and the history holds it.
            QTRY_VERIFY_WITH_TIMEOUT(!w->window->isVisible(), kSlow);
            QVERIFY(!m_yt->deleted(post.video).isEmpty());
            const QSet<QString> recorded = deletedIn(post.key);
            for (const ScanStore::Record &r : picks)
                QVERIFY2(recorded.contains(r.id), qPrintable(r.id));
            return;
        }
        QVERIFY(answerQuestion(box, buttons.at(1)));
        QTRY_VERIFY_WITH_TIMEOUT(!w->window->isVisible(), kSlow);
        w.reset();
        QVERIFY(other->letGo());
        // As the question said: nothing of it was deleted.
        QVERIFY(m_yt->deleted(post.video).isEmpty());
    }
};

VT_WINDOW_TEST_MAIN(LockedPanelTest)

#include "tst_lockedpanel.moc"
