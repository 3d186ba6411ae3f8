// Deleting from the review panel in the real window on the fixture site: a scanned post opens the
// Flagged tab, the owner unticks all and ticks two comments, deletes, and answers the one
// confirmation. Confirmed, the site has exactly those two deleted and the panel moves them to
// the Deleted tab; cancelled, nothing is deleted and the panel still offers them. Throughout a
// deletion the post tiles, the post's heading in the panel and the panel's Flagged count name the
// same number, also while another program holds the history and once it has let go. The click on
// Delete leaves the window's turn at once: the question's replies are read from the history
// meanwhile, and the picks go to the deletion as the panel holds them. A deletion's reports over a
// long history make the panel reread it one read at a time.
#include "Await.h"
#include "BigHistory.h"
#include "FakeService.h"
#include "FixtureSite.h"
#include "LanguageScope.h"
#include "LockingProgram.h"
#include "ShownWindow.h"
#include "ModelHarness.h"
#include "PanelFixture.h"
#include "ScriptedAlerts.h"
#include "ShownWindow.h"
#include "TestMain.h"
#include "WindowClicks.h"
#include "YouTubeFixture.h"

#include "Base/AppSettings.h"
#include "Browser/Browser.h"
#include "Dashboard/StatisticsSheet.h"
#include "Panel/CommentListModel.h"
#include "Panel/DeleteBar.h"
#include "Panel/PanelActions.h"
#include "Panel/PostHeading.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Scan/RemovalJob.h"
#include "Scan/RemovalPlan.h"
#include "Scan/SpamModel.h"
#include "Store/StoreThread.h"
#include "Panel/PanelTabs.h"
#include "Panel/RowKind.h"
#include "Shell/AppState.h"
#include "Shell/MainWindow.h"
#include "Shell/PostDock.h"
#include "Shell/PostTile.h"
#include "Shell/ViewParts.h"
#include "Shell/VeltraneBrowserApp.h"
#include "Shell/WorkspaceView.h"
#include "Store/PostKeys.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace vt::test;

Q_DECLARE_METATYPE(RemovalJob::Replies)

namespace {

constexpr int kSlow = 240000;
const QString kConfirmed = QStringLiteral("vPanelDel01");
const QString kCancelled = QStringLiteral("vPanelDel02");
const QString kCounted = QStringLiteral("vPanelDel03");
// Each of untickedStayOnTheSite's rows deletes from a post of its own.
const QStringList kUnticked{QStringLiteral("vUnticked01"), QStringLiteral("vUnticked02"), QStringLiteral("vUnticked03"),
                            QStringLiteral("vUnticked04")};

QSet<QString> idsIn(const QHash<QString, QList<ScanStore::Record>> &shown)
{
    QSet<QString> out;
    for (const QList<ScanStore::Record> &records : shown) {
        for (const ScanStore::Record &r : records)
            out.insert(r.id);
    }
    return out;
}

// Spam threads and a few fine ones, each text once: `replied` with a fine reply, a flagged one and
// the owner's; `kept` with two fine replies; `a`..`f` alone. Their ids by those names in `roles`.
QList<YtComment> untickable(const QList<YtComment> &mixed, quint32 seed, qint64 now, QHash<QString, QString> &roles)
{
    static const QSet<QString> spam{QStringLiteral("contact"),  QStringLiteral("invest"),
                                    QStringLiteral("gambling"), QStringLiteral("loan"),
                                    QStringLiteral("sidejob"),  QStringLiteral("adult"),
                                    QStringLiteral("promo"),    QStringLiteral("impersonation")};
    QList<YtComment> spamTops, fineTops, fineReplies, spamReplies, ownerReplies;
    for (const YtComment &c : mixed) {
        if (c.parent.isEmpty() && spam.contains(c.expect))
            spamTops << c;
        else if (c.parent.isEmpty() && c.expect.isEmpty() && !c.owner)
            fineTops << c;
        else if (!c.parent.isEmpty())
            (c.owner ? ownerReplies : spam.contains(c.expect) ? spamReplies : fineReplies) << c;
    }
    Q_ASSERT(spamTops.size() >= 8 && fineTops.size() >= 3 && fineReplies.size() >= 2 && !spamReplies.isEmpty()
             && !ownerReplies.isEmpty());
    quint32 state = seed;
    QList<YtComment> out;
    const auto add = [&](YtComment c, const QString &parent, const QString &role) {
        c.id = YouTubeFixture::makeId(state, parent);
        c.parent = parent;
        c.pinned = false;
        c.likes = 0;
        c.publishedMs = now - 60000 * (100 - out.size());
        c.text += QStringLiteral(" #%1").arg(out.size() + 1);
        if (!role.isEmpty())
            roles.insert(role, c.id);
        out << c;
        return c.id;
    };
    const QString replied = add(spamTops.at(0), QString(), QStringLiteral("replied"));
    add(fineReplies.at(0), replied, QString());
    add(spamReplies.at(0), replied, QStringLiteral("flagged reply"));
    add(ownerReplies.at(0), replied, QString());
    const QString kept = add(spamTops.at(1), QString(), QStringLiteral("kept"));
    add(fineReplies.at(1), kept, QString());
    add(fineReplies.at(0), kept, QString());
    for (int i = 0; i < 6; ++i) {
        add(spamTops.at(2 + i), QString(), QString(QLatin1Char('a' + i)));
        if (i < 3)
            add(fineTops.at(i), QString(), QString());
    }
    return out;
}

}   // namespace

class PanelDeleteTest : public QObject {
    Q_OBJECT
    YouTubeFixture *m_yt = nullptr;
    ScriptedAlerts m_alerts;
    // The ids of the comments of each of kUnticked by their names in untickable().
    QHash<QString, QHash<QString, QString>> m_roles;

private slots:
    void initTestCase()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QList<YtComment> mixed =
            YouTubeFixture::load(QStringLiteral(VT_FIXTURES_DIR "/youtube/comments-mixed.json"), now);
        m_yt = new YouTubeFixture(this);
        // Comments of their own for each post: the site tells a deletion's post by its comment id.
        m_yt->addVideo(
            {kConfirmed, QStringLiteral("Confirmed deletion"), false, false, YouTubeFixture::bulk(30, 51, now, mixed)});
        m_yt->addVideo(
            {kCancelled, QStringLiteral("Cancelled deletion"), false, false, YouTubeFixture::bulk(30, 52, now, mixed)});
        m_yt->addVideo(
            {kCounted, QStringLiteral("Counted deletion"), false, false, YouTubeFixture::bulk(30, 53, now, mixed)});
        for (const QString &video : kUnticked)
            m_yt->addVideo({video, QStringLiteral("Unticked comments"), false, false,
                            untickable(mixed, 60 + quint32(m_roles.size()), now, m_roles[video])});
        m_yt->install(*FixtureSite::shared());
        // The test's own scan is the one to see, without the AI pass and its consent question.
        AppSettings::shared().setValue(QStringLiteral("vt.scanOnOpen"), false);
        AppSettings::shared().setValue(QStringLiteral("vt.aiOn"), false);
        Alerts::setShared(&m_alerts);
    }
    void cleanupTestCase() { Alerts::setShared(nullptr); }

    void deleteTwoPicks_data()
    {
        QTest::addColumn<QString>("video");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("the owner confirms") << kConfirmed << true;
        QTest::newRow("the owner cancels") << kCancelled << false;
    }
    void deleteTwoPicks()
    {
        QFETCH(QString, video);
        QFETCH(bool, confirm);
        qputenv("VT_START_URL", YouTubeFixture::watchUrl(video).toString().toUtf8());
        AppState state;
        MainWindow window(&state, &AppSettings::shared());
        window.resize(1440, 900);
        window.show();
        SpamModel *model = state.spam();
        QTRY_VERIFY_WITH_TIMEOUT(model->openPage().info() && model->openPage().info()->supported
                                     && !model->jobs().working(),
                                 kSlow);
        await(model->scan(true, true), kSlow);
        QVERIFY(model->openPage().hasScanned());

        // The finished scan opens the Flagged tab with every flagged comment picked.
        SpamPanel *panel = window.workspace()->panel();
        SpamPanelModel *vm = panel->viewModel();
        QTRY_COMPARE_WITH_TIMEOUT(vm->tab(), PanelTab::spam, kSlow);
        DeleteBar *bar = panel->deleteBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->picks().size() >= 2, kSlow);
        const int flagged = int(bar->picks().size());
        bar->deselectAllButton()->click();
        QCOMPARE(bar->picks().size(), 0);

        // Two ticks in the list, by their tick boxes.
        const QStringList picks = tickComments(panel, 2);
        QCOMPARE(picks.size(), 2);
        QCOMPARE(bar->headerText(), QStringLiteral("2 selected of %1").arg(flagged));
        QCOMPARE(bar->deleteButton()->text(), QStringLiteral("Delete 2"));

        m_alerts.answer = confirm ? 1 : 0;
        const int asked = m_alerts.asked;
        const int deletedBefore = vm->deletedCount();
        // As a person would: the button is pressed once the window offers it.
        QTRY_VERIFY_WITH_TIMEOUT(bar->deleteButton()->isEnabled() && !model->jobs().working(), kSlow);
        bar->deleteButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_alerts.asked, asked + 1, kSlow);
        QCOMPARE(m_alerts.last.buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Delete 2")}));
        QTRY_VERIFY_WITH_TIMEOUT(!model->jobs().working() && !model->statusLine().text().isEmpty(), kSlow);

        const QSet<QString> picked(picks.cbegin(), picks.cend());
        if (!confirm) {
            QCOMPARE(model->statusLine().text(), QStringLiteral("Deletion cancelled."));
            QVERIFY(m_yt->deleted(video).isEmpty());
            QVERIFY(idsIn(vm->shown()).contains(picked));
            QCOMPARE(vm->deletedCount(), deletedBefore);
            return;
        }
        QCOMPARE(m_yt->deleted(video), picked);
        // A picked thread took its replies with it on the site; the status line counts them.
        int vanished = 0;
        for (const QString &id : picks) {
            const YtVideo *v = m_yt->video(video);
            for (const YtComment &reply : m_yt->repliesOf(*v, id, true))
                vanished += picked.contains(reply.id) ? 0 : 1;
            QVERIFY(m_yt->repliesOf(*v, id).isEmpty());
        }
        QCOMPARE(model->statusLine().text(),
                 QStringLiteral("Deleted 2.")
                     + (vanished == 1      ? QStringLiteral(" 1 more went with its thread.")
                            : vanished > 1 ? QStringLiteral(" %1 more went with their threads.").arg(vanished)
                                           : QString()));
        // The panel follows the history: out of Flagged, two in the Deleted tab and the replies
        // that left the post with them counted there too.
        QTRY_VERIFY_WITH_TIMEOUT(!idsIn(vm->shown()).intersects(picked), kSlow);
        QTRY_COMPARE_WITH_TIMEOUT(vm->deletedCount(), deletedBefore + 2 + vanished, kSlow);
        QCOMPARE(panel->deletedButton()->text(), QStringLiteral("Deleted %1").arg(deletedBefore + 2 + vanished));
        panel->deletedButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(idsIn(vm->shown()).contains(picked), kSlow);
    }

    // Every flagged comment picked, the owner unticks some by their tick boxes, deletes and
    // answers the window's own question with its Delete button: the question counts the picks
    // and the replies that go with their threads (an unticked reply of a picked thread among
    // them); the site is asked for none of the unticked, and only an unticked reply whose thread
    // was picked leaves it, with that thread.
    void untickedStayOnTheSite_data()
    {
        QTest::addColumn<QString>("video");
        QTest::addColumn<QStringList>("roles");
        QTest::newRow("one unticked") << kUnticked.at(0) << QStringList{QStringLiteral("b")};
        QTest::newRow("several unticked")
            << kUnticked.at(1) << QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("f")};
        QTest::newRow("a reply unticked, its thread picked")
            << kUnticked.at(2) << QStringList{QStringLiteral("flagged reply")};
        QTest::newRow("a thread with replies unticked")
            << kUnticked.at(3) << QStringList{QStringLiteral("kept"), QStringLiteral("d")};
    }
    void untickedStayOnTheSite()
    {
        QFETCH(QString, video);
        QFETCH(QStringList, roles);
        // The Flagged tab offers this post's comments alone.
        QVERIFY(ScanStore(ScanStore::defaultPath()).clear(false));
        const auto scripted = qScopeGuard([this] { Alerts::setShared(&m_alerts); });
        qputenv("VT_START_URL", YouTubeFixture::watchUrl(video).toString().toUtf8());
        ShownWindow w;
        SpamModel *model = w.model();
        QTRY_VERIFY_WITH_TIMEOUT(model->openPage().info() && model->openPage().info()->supported
                                     && !model->jobs().working(),
                                 kSlow);
        await(model->scan(true, true), kSlow);
        SpamPanel *panel = w.panel();
        SpamPanelModel *vm = panel->viewModel();
        QTRY_COMPARE_WITH_TIMEOUT(vm->tab(), PanelTab::spam, kSlow);
        DeleteBar *bar = panel->deleteBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->picks().size() >= 9, kSlow);
        QSet<QString> flagged;
        for (const ScanStore::Record &r : bar->picks())
            flagged.insert(r.id);
        QSet<QString> off;
        for (const QString &role : roles) {
            QVERIFY2(flagged.contains(m_roles[video].value(role)), qPrintable(role));
            off.insert(m_roles[video].value(role));
        }
        const QStringList unticked = tickComments(panel, int(off.size()),
                                                  [&](const ScanStore::Record &r) { return off.contains(r.id); });
        QCOMPARE(QSet<QString>(unticked.cbegin(), unticked.cend()), off);
        const QSet<QString> picked = flagged - off;
        QTRY_COMPARE_WITH_TIMEOUT(bar->picks().size(), picked.size(), kSlow);

        // The replies that leave with the picked threads, as the site has them.
        const YtVideo *site = m_yt->video(video);
        RemovalJob::Replies replies;
        for (const YtComment &c : site->comments) {
            if (c.parent.isEmpty() || !picked.contains(c.parent) || picked.contains(c.id))
                continue;
            ++replies.count;
            replies.unflagged += flagged.contains(c.id) ? 0 : 1;
            replies.owner += c.owner ? 1 : 0;
        }
        QVERIFY(replies.count > 0);
        QTRY_VERIFY_WITH_TIMEOUT(bar->deleteButton()->isEnabled() && !model->jobs().working(), kSlow);
        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        const Alerts::Question expected = RemovalPlan::question(int(picked.size()), replies);
        QCOMPARE(box->text(), expected.title);
        QCOMPARE(box->informativeText(), expected.text);
        const QString checked = model->statusLine().text();
        QVERIFY(answerQuestion(box, expected.buttons.at(1)));
        QTRY_VERIFY_WITH_TIMEOUT(!model->jobs().working() && model->statusLine().text() != checked, kSlow);
        QCOMPARE(model->statusLine().text(),
                 QStringLiteral("Deleted %1. ").arg(picked.size()) + RemovalPlan::wentWithThreadsText(replies.count));

        // What the site still shows.
        QSet<QString> shown;
        for (const YtComment &thread : m_yt->ordered(*site, false)) {
            shown.insert(thread.id);
            for (const YtComment &reply : m_yt->repliesOf(*site, thread.id))
                shown.insert(reply.id);
        }
        QVERIFY(!m_yt->deleted(video).intersects(off));
        QVERIFY(!shown.intersects(picked));
        for (const YtComment &c : site->comments) {
            if (off.contains(c.id))
                QVERIFY2(shown.contains(c.id) == !picked.contains(c.parent), qPrintable(c.id));
        }
    }

    // The owner's click on Delete in the Flagged tab over stored threads: the click's own turn
    // ends before the question, whose reply counts the history gives meanwhile, each reply of a
    // picked thread once (an unticked reply of a picked thread among them); the picks reach the
    // deletion as the panel holds them, the offered list itself beside the unticked ids, also
    // when some are unticked (a long history offers a hundred thousand records, and a copy of
    // them held the window for a third of a second).
    void deleteClickLeavesTheWindowFree_data()
    {
        QTest::addColumn<QStringList>("unticked");
        QTest::addColumn<int>("picks");
        QTest::addColumn<RemovalJob::Replies>("replies");
        QTest::newRow("every flagged comment picked") << QStringList{} << 4 << RemovalJob::Replies{2, 2, 0};
        QTest::newRow("a thread unticked")
            << QStringList{QStringLiteral("UgxDelC")} << 3 << RemovalJob::Replies{1, 1, 0};
        QTest::newRow("a flagged reply unticked")
            << QStringList{QStringLiteral("UgxDelA.2")} << 3 << RemovalJob::Replies{3, 2, 0};
        QTest::newRow("several unticked")
            << QStringList{QStringLiteral("UgxDelB"), QStringLiteral("UgxDelA.2")} << 2 << RemovalJob::Replies{3, 2, 0};
    }
    void deleteClickLeavesTheWindowFree()
    {
        QFETCH(QStringList, unticked);
        QFETCH(int, picks);
        QFETCH(RemovalJob::Replies, replies);
        ModelHarness h;
        const QDateTime now = QDateTime::currentDateTime();
        const QString url = PanelFixture::youtubeUrl(7);
        using Item = PanelFixture::Item;
        PanelFixture::post(h.store(), url, QStringLiteral("Threads"),
                           {Item{"UgxDelA", "Buy followers at example.com", "spam", "link"},
                            Item{"UgxDelA.1", "thanks for the video"},
                            Item{"UgxDelA.2", "cheap followers here", "spam", "link"},
                            Item{"UgxDelB", "Win a prize at example.com", "spam", "link"},
                            Item{"UgxDelC", "Free coins at example.com", "spam", "link"},
                            Item{"UgxDelC.1", "is this real?"}},
                           now);
        PanelActions actions(&h.store());
        QPointer<SpamModel> model(&h.model());
        connect(&actions, &PanelActions::removeRequested, this, [model](const RecordPicks &picks) {
            if (model)
                model->removalJob().removeStored(picks, {}, false);
        });
        QSignalSpy handed(&actions, &PanelActions::removeRequested);
        SpamPanel panel(ViewParts::panel(h.model()), &actions);
        panel.resize(420, 900);
        panel.show();
        SpamPanelModel *vm = panel.viewModel();
        vm->setTab(PanelTab::spam);
        DeleteBar *bar = panel.deleteBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->picks().size() == 4, kSlow);
        vm->setUnpicked(QSet<QString>(unticked.cbegin(), unticked.cend()));
        QTRY_COMPARE_WITH_TIMEOUT(bar->picks().size(), picks, kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(bar->deleteButton()->isEnabled(), kSlow);

        m_alerts.answer = 0;
        const int asked = m_alerts.asked;
        bar->deleteButton()->click();
        QCOMPARE(m_alerts.asked, asked);
        QCOMPARE(handed.size(), 1);
        const RecordPicks given = handed.first().first().value<RecordPicks>();
        QCOMPARE(given.size(), picks);
        QVERIFY(given.offered().isSharedWith(vm->bar().flagged));
        QCOMPARE(given.unpicked(), QSet<QString>(unticked.cbegin(), unticked.cend()));
        QTRY_COMPARE_WITH_TIMEOUT(m_alerts.asked, asked + 1, kSlow);
        const Alerts::Question expected = RemovalPlan::question(picks, replies);
        QCOMPARE(m_alerts.last.text, expected.text);
        QCOMPARE(m_alerts.last.buttons, expected.buttons);
        QTRY_COMPARE_WITH_TIMEOUT(h.model().statusLine().text(), QStringLiteral("Deletion cancelled."), kSlow);
    }

    // A deletion over a long history reports each comment as the page takes it, each report
    // faster than the Flagged tab's reread of every post: the panel rereads one at a time (the
    // reports that come meanwhile make one more reread at the end, not one each, which would hold
    // every worker the statistics sheet reads on), ends showing the history as the last report
    // left it, and the sheet opened right after counts the deletion.
    void deletionReportsRereadOneAtATime()
    {
        ModelHarness h;
        const QDateTime now = QDateTime::currentDateTime();
        BigHistory history;
        history.comments = 20000;
        history.days = 10;
        QVERIFY(history.write(h.store().path(), now));
        PanelActions actions(&h.store());
        SpamPanel panel(ViewParts::panel(h.model()), &actions);
        panel.resize(420, 900);
        panel.show();
        SpamPanelModel *vm = panel.viewModel();
        vm->setTab(PanelTab::spam);
        const auto settled = [vm] {
            return vm->shownCurrent() && !vm->reading() && !vm->counting() && vm->workersReading() == 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled() && !vm->pending().isEmpty(), kSlow);

        // What the panel has on workers, between any two turns of the window.
        int most = 0;
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] { most = std::max(most, vm->workersReading()); });
        watch.start();
        const ScanStore::PostKey post{history.site, history.postUrl(1)};
        QStringList gone;
        for (const ScanStore::Record &r : h.store().pending(post.url)) {
            if (gone.size() < 30)
                gone.append(r.id);
        }
        QCOMPARE(gone.size(), 30);
        h.store().markRemoving(post, gone, now);
        for (const QString &id : std::as_const(gone)) {
            // Recorded as the deletion records what the page reports: on disk, the post counted again.
            QVERIFY(h.store().markTaken(post, {id}, {}, {}, now));
            h.model().history().syncPost(post.url);
            h.model().history().raiseDeletionsVersion();
            QApplication::processEvents();
            most = std::max(most, vm->workersReading());
        }
        QTRY_VERIFY_WITH_TIMEOUT(settled(), kSlow);
        watch.stop();
        QVERIFY2(most <= 1, qPrintable(QStringLiteral("%1 rereads at once").arg(most)));

        // The history as the last report left it: no deleted comment offered, every flagged one left.
        QSet<QString> flagged;
        for (int p = 0; p < history.posts(); ++p) {
            for (const ScanStore::Record &r : h.store().pending(history.postUrl(p)))
                flagged.insert(r.id);
        }
        QSet<QString> shown;
        for (const ScanStore::Record &r : vm->pending())
            shown.insert(r.id);
        QCOMPARE(shown.size(), flagged.size());
        QVERIFY(shown == flagged);
        QCOMPARE(panel.tabs()->count(PanelTab::spam), int(flagged.size()));
        QCOMPARE(vm->deletedCount(), h.store().stats().deleted);

        StatisticsSheet sheet(&h.model().catalog(), &h.model().jobs());
        QSignalSpy ready(&sheet, &StatisticsSheet::ready);
        QVERIFY(ready.wait(kSlow));
        QCOMPARE(sheet.data().stats.deleted, h.store().stats().deleted);
        QCOMPARE(sheet.data().stats.flagged, h.store().stats().flagged);
    }

    // The tiles count each post's flagged comments and the panel's foot the site's: as each
    // comment goes, they change in the same turn, and so do the post's heading in the panel and
    // the header's Deleted count, so that no screen shows "17 flagged" beside "Flagged 18". The rows fade out as they would with motion on, which keeps the panel's own
    // read of the history a while behind the deletion.
    void tilesAndFootCountAlike()
    {
        qputenv("VT_START_URL", YouTubeFixture::watchUrl(kCounted).toString().toUtf8());
        AppState state;
        MainWindow window(&state, &AppSettings::shared());
        window.resize(1440, 900);
        window.show();
        SpamModel *model = state.spam();
        QTRY_VERIFY_WITH_TIMEOUT(model->openPage().info() && model->openPage().info()->supported
                                     && !model->jobs().working(),
                                 kSlow);
        await(model->scan(true, true), kSlow);
        SpamPanel *panel = window.workspace()->panel();
        SpamPanelModel *vm = panel->viewModel();
        vm->setCutDelay(220);
        QTRY_COMPARE_WITH_TIMEOUT(vm->tab(), PanelTab::spam, kSlow);
        DeleteBar *bar = panel->deleteBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->picks().size() >= 4, kSlow);
        PostDock *dock = window.workspace()->dock();
        const auto tiled = [dock] {
            int sum = 0;
            for (const PostTile *tile : dock->tiles())
                sum += tile->post().site == QLatin1String("youtube") ? tile->post().flagged : 0;
            return sum;
        };
        const auto footed = [panel] { return panel->tabs()->count(PanelTab::spam); };
        // The post's heading over its comments and its own tile: their flagged counts as drawn.
        const QString counted = PostKeys::canonical(YouTubeFixture::watchUrl(kCounted).toString())->url;
        const auto headed = [panel, counted] {
            const CommentListModel *list = panel->listModel();
            const int row = list->headingRow(counted);
            return row < 0 ? -1 : list->postOf(row).flagged;
        };
        const auto ownTile = [dock, counted] {
            for (const PostTile *tile : dock->tiles())
                if (tile->post().url == counted)
                    return tile->post().flagged;
            return -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!dock->tiles().isEmpty() && tiled() == footed() && footed() > 0, kSlow);
        bar->deselectAllButton()->click();
        // Threads alone: each goes by its own request.
        const QStringList picks = tickComments(panel, 4,
                                               [](const ScanStore::Record &r) { return !r.id.contains(u'.'); });
        QCOMPARE(picks.size(), 4);

        // What the window shows between two turns of its event loop, as a person would see it.
        QStringList differed;
        int turns = 0;
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] {
            ++turns;
            if (tiled() != footed())
                differed << QStringLiteral("%1 flagged beside Flagged %2").arg(tiled()).arg(footed());
            if (panel->deletedButton()->text() != vm->deletedTitle(QLocale::system()))
                differed << QStringLiteral("%1 in the header beside Deleted %2 in the tabs")
                                .arg(panel->deletedButton()->text())
                                .arg(panel->tabs()->count(PanelTab::deleted));
            if (headed() >= 0 && headed() != ownTile())
                differed
                    << QStringLiteral("%1 flagged in the heading beside %2 on its tile").arg(headed()).arg(ownTile());
        });
        const int before = footed();
        m_alerts.answer = 1;
        QTRY_VERIFY_WITH_TIMEOUT(bar->deleteButton()->isEnabled() && !model->jobs().working(), kSlow);
        watch.start();
        bar->deleteButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(model->removalJob().progress().has_value(), kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(!model->jobs().working() && !model->removalJob().progress(), kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(vm->cutting().isEmpty() && !vm->reading(), kSlow);
        watch.stop();
        QCOMPARE(m_yt->deleted(kCounted).size(), picks.size());
        QVERIFY(turns > 0);
        QVERIFY2(differed.isEmpty(), qPrintable(differed.mid(0, 5).join(QStringLiteral("; "))));
        QVERIFY(footed() <= before - int(picks.size()));
        QCOMPARE(tiled(), footed());
        QCOMPARE(headed(), ownTile());
    }

    // Threads picked in the Flagged tab go one by one once the owner confirms in the question box:
    // at each step, and at every turn between, the post's heading in the panel, its tile and the
    // foot count alike (comments, flagged, deleted), in either language. Another program that
    // holds the history for a while meanwhile keeps the deletions out of it until it lets go:
    // once the history took them, all of them count what it holds, as the Flagged tab lists it.
    void stepsCountAlike_data()
    {
        QTest::addColumn<bool>("korean");
        QTest::addColumn<bool>("held");
        QTest::newRow("English") << false << false;
        QTest::newRow("Korean") << true << false;
        QTest::newRow("English, the history held for a while") << false << true;
        QTest::newRow("Korean, the history held for a while") << true << true;
    }
    void stepsCountAlike()
    {
        QFETCH(bool, korean);
        QFETCH(bool, held);
        LanguageScope language(korean);
        static int made = 0;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QList<YtComment> mixed =
            YouTubeFixture::load(QStringLiteral(VT_FIXTURES_DIR "/youtube/comments-mixed.json"), now);
        const QString video = QStringLiteral("vPanelStep%1").arg(++made);
        m_yt->addVideo({video, QStringLiteral("Step by step %1").arg(made), false, false,
                        YouTubeFixture::bulk(60, quint32(70 + made), now, mixed)});
        const QString url = PostKeys::canonical(YouTubeFixture::watchUrl(video).toString())->url;
        qputenv("VT_START_URL", YouTubeFixture::watchUrl(video).toString().toUtf8());
        ShownWindow w;   // the window's own question box
        const auto scripted = qScopeGuard([this] { Alerts::setShared(&m_alerts); });
        SpamModel *model = w.model();
        QTRY_VERIFY_WITH_TIMEOUT(model->openPage().info() && model->openPage().info()->supported
                                     && !model->jobs().working(),
                                 kSlow);
        await(model->scan(true, true), kSlow);
        SpamPanel *panel = w.panel();
        SpamPanelModel *vm = panel->viewModel();
        QTRY_COMPARE_WITH_TIMEOUT(vm->tab(), PanelTab::spam, kSlow);
        DeleteBar *bar = panel->deleteBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->picks().size() >= 6 && w.tile(url), kSlow);

        // The counts of the post as the heading, its tile and the foot show them; the foot and
        // the header count every YouTube post, as the tiles do together.
        const auto countsOf = [](const ChannelPost &p) {
            return QStringLiteral("%1/%2/%3 \"%4\"")
                .arg(p.total)
                .arg(p.flagged)
                .arg(p.deleted)
                .arg(PostHeading::summary(p));
        };
        const auto heading = [panel, url, countsOf] {
            const int row = panel->listModel()->headingRow(url);
            return row < 0 ? QString() : countsOf(panel->listModel()->postOf(row));
        };
        const auto tile = [&w, url, countsOf] {
            PostTile *t = w.tile(url);
            return t ? countsOf(t->post()) : QString();
        };
        const auto differences = [&] {
            QStringList out;
            const QString h = heading(), t = tile();
            if (!h.isEmpty() && h != t)
                out << QStringLiteral("heading %1 beside tile %2").arg(h, t);
            int total = 0, flagged = 0, deleted = 0;
            for (const PostTile *tile : w.dock()->tiles()) {
                if (tile->post().site != QLatin1String("youtube"))
                    continue;
                total += tile->post().total;
                flagged += tile->post().flagged;
                deleted += tile->post().deleted;
            }
            const PanelTabs *tabs = panel->tabs();
            const QString tiles = QStringLiteral("%1/%2/%3").arg(total).arg(flagged).arg(deleted);
            const QString foot = QStringLiteral("%1/%2/%3")
                                     .arg(tabs->count(PanelTab::comments))
                                     .arg(tabs->count(PanelTab::spam))
                                     .arg(tabs->count(PanelTab::deleted));
            if (tiles != foot)
                out << QStringLiteral("tiles %1 beside foot %2").arg(tiles, foot);
            if (panel->deletedButton()->text() != vm->deletedTitle(QLocale::system()))
                out << QStringLiteral("header \"%1\"").arg(panel->deletedButton()->text());
            return out.join(QStringLiteral("; "));
        };
        QTRY_COMPARE_WITH_TIMEOUT(differences(), QString(), kSlow);
        QVERIFY(!heading().isEmpty());

        bar->deselectAllButton()->click();
        // Threads alone, each its own request to the site.
        const QStringList picks = tickComments(panel, 12,
                                               [](const ScanStore::Record &r) { return !r.id.contains(u'.'); });
        QVERIFY(picks.size() >= 6);
        QStringList differed;
        int turns = 0;
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] {
            ++turns;
            if (const QString d = differences(); !d.isEmpty())
                differed << QStringLiteral("turn %1: %2").arg(turns).arg(d);
        });
        QTRY_VERIFY_WITH_TIMEOUT(bar->deleteButton()->isEnabled() && !model->jobs().working(), kSlow);
        watch.start();
        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QVERIFY(answerQuestion(box, RemovalPlan::question(int(picks.size())).buttons.at(1)));

        // Each step as the foot's Deleted count takes it; the other program takes the history
        // after the first and keeps it past the deletion's end.
        std::unique_ptr<LockingProgram> other;
        int steps = 0;
        for (int deleted = panel->tabs()->count(PanelTab::deleted);;) {
            const auto next = [&] { return panel->tabs()->count(PanelTab::deleted) != deleted; };
            if (!QTest::qWaitFor([&] { return next() || (steps > 0 && !model->jobs().working()); }, kSlow) || !next())
                break;
            deleted = panel->tabs()->count(PanelTab::deleted);
            ++steps;
            QVERIFY2(differences().isEmpty(), qPrintable(QStringLiteral("step %1: ").arg(steps) + differences()));
            if (held && steps == 1)
                other = std::make_unique<LockingProgram>(ScanStore::defaultPath(), LockingProgram::Kind::writing);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!model->jobs().working(), kSlow);
        QCOMPARE(m_yt->deleted(video).size() >= picks.size(), true);
        QVERIFY(steps > 1);
        if (other) {
            QVERIFY(model->storeThread().heldCount() > 0);
            QVERIFY(other->letGo());
        }
        QTRY_COMPARE_WITH_TIMEOUT(model->storeThread().heldCount(), 0, kSlow);

        // What the history holds of the post, and the flagged comments the Flagged tab lists of it.
        const auto stored = [&] {
            const std::optional<ScanStore::Post> p = model->store()->post(url);
            return p ? QStringLiteral("%1/%2/%3").arg(p->total).arg(p->flagged).arg(p->deleted) : QString();
        };
        const auto listed = [panel, url] {
            int n = 0;
            for (const CommentListModel::Row &row : panel->listModel()->allRows())
                n += row.kind == RowKind::comment && row.record.post == url && row.record.isPendingSpam() ? 1 : 0;
            return n;
        };
        const auto shown = [&] {
            PostTile *t = w.tile(url);
            return t ? QStringLiteral("%1/%2/%3").arg(t->post().total).arg(t->post().flagged).arg(t->post().deleted)
                     : QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!vm->reading() && vm->cutting().isEmpty() && vm->tab() == PanelTab::spam, kSlow);
        QTRY_COMPARE_WITH_TIMEOUT(shown(), stored(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(w.tile(url)->post().flagged, listed(), 30000);
        QCOMPARE(differences(), QString());
        watch.stop();
        QVERIFY(turns > 0);
        QVERIFY2(differed.isEmpty(), qPrintable(differed.mid(0, 5).join(QStringLiteral("; "))));
    }
};

int main(int argc, char *argv[])
{
    vt::test::isolateUserFolders();
    qputenv("VT_LANG", "en");
    qputenv("VT_REDUCE_MOTION", "1");
    QApplication app(argc, argv);
    VeltraneBrowserApp::applyTheme(app);
    if (!FixtureSite::startShared())
        return 1;
    // The product's service, stood in for on this machine.
    FakeService service;
    if (!service.start())
        return 1;
    qputenv("VT_SERVER_URL", service.url().toString().toUtf8());
    PanelDeleteTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_panel_delete.moc"
