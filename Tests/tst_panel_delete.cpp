// Deleting from the review panel in the real window on the fixture site: a scanned post opens the
// Flagged tab, the owner unticks all and ticks two comments, deletes, and answers the one
// confirmation. Confirmed, the site has exactly those two deleted and the panel moves them to
// the Deleted tab; cancelled, nothing is deleted and the panel still offers them. Throughout a
// deletion the post tiles, the post's heading in the panel and the panel's Flagged count name the
// same number. The click on Delete leaves the window's turn at once: the question's replies are
// read from the history meanwhile, and the picks go to the deletion as the panel holds them.
#include "Await.h"
#include "FakeService.h"
#include "FixtureSite.h"
#include "ModelHarness.h"
#include "PanelFixture.h"
#include "ScriptedAlerts.h"
#include "ShownWindow.h"
#include "TestMain.h"
#include "WindowClicks.h"
#include "YouTubeFixture.h"

#include "Base/AppSettings.h"
#include "Browser/Browser.h"
#include "Panel/CommentListModel.h"
#include "Panel/DeleteBar.h"
#include "Panel/PanelActions.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Scan/RemovalJob.h"
#include "Scan/RemovalPlan.h"
#include "Scan/SpamModel.h"
#include "Panel/PanelTabs.h"
#include "Shell/AppState.h"
#include "Shell/MainWindow.h"
#include "Shell/PostDock.h"
#include "Shell/PostTile.h"
#include "Shell/ViewParts.h"
#include "Shell/VeltraneBrowserApp.h"
#include "Shell/WorkspaceView.h"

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
        const QString counted = ScanStore::canonical(YouTubeFixture::watchUrl(kCounted).toString())->url;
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
