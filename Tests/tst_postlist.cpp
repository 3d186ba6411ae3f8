// The spam model's post list without a browser: rows of stored posts, the candidates in their one
// order with one row per canonical address, a scanned post entering the list, filling the list
// from the history, forgetting a post and clearing the history, storing discovered posts,
// monitoring with its service sign-in rule, and the automatic run's notice.
#include "Await.h"
#include "LanguageScope.h"
#include "ModelHarness.h"
#include "TestMain.h"

#include "Scan/AutoScanSchedule.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The four addresses are in canonical form. Later tests pass other forms of the same posts
// (Shorts, reel, short link) and still expect rows and store entries under these exact strings.
const QString kYtA = QStringLiteral("https://www.youtube.com/watch?v=aaaaaaaaaaa");
const QString kYtB = QStringLiteral("https://www.youtube.com/watch?v=bbbbbbbbbbb");
const QString kIgA = QStringLiteral("https://www.instagram.com/p/AAAAAAAAAAA/");
const QString kIgB = QStringLiteral("https://www.instagram.com/p/BBBBBBBBBBB/");

// Builds a store record with a fixed total of 10 and an optional watched flag and flagged count.
// Tests set only what they compare; the title and scan time are derived from the arguments.
ScanStore::Post stored(const QString &site, const QString &url, qint64 secondsAgo, bool watched = false,
                       int flagged = 0)
{
    ScanStore::Post p;
    p.site = site;
    p.url = url;
    // The title ends with the address's last 12 characters, so each post gets its own title. For
    // kYtA that gives "stored =aaaaaaaaaaa".
    p.title = QStringLiteral("stored ") + url.right(12);
    // A negative age gives the epoch-zero scan time of a post stored only for monitoring. row()
    // turns that into no scan time, and monitorUnlistedPost checks that value in the store.
    p.scannedAt = secondsAgo < 0 ? QDateTime::fromSecsSinceEpoch(0) : QDateTime::currentDateTime().addSecs(-secondsAgo);
    p.total = 10;
    p.flagged = flagged;
    p.watched = watched;
    return p;
}

// A discovery result with only an address and a title; its third member is left empty.
FoundPost found(const QString &url, const QString &title = QString())
{
    return FoundPost{url, title, std::nullopt};
}

// Flattens rows to their addresses so that a whole order can be checked in one comparison.
QStringList urls(const QList<ChannelPost> &rows)
{
    QStringList out;
    for (const ChannelPost &r : rows)
        out << r.url;
    return out;
}

}   // namespace

class PostListTest : public QObject {
    Q_OBJECT
private slots:
    void rowOfStoredPost_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<bool>("hasScanTime");
        QTest::addColumn<QString>("thumbnail");
        QTest::newRow("youtube, derived picture")
            << "youtube" << kYtA << qint64(60) << true << "https://i.ytimg.com/vi/aaaaaaaaaaa/mqdefault.jpg";
        QTest::newRow("instagram, no picture") << "instagram" << kIgA << qint64(60) << true << QString();
        QTest::newRow("only monitored: no scan time") << "instagram" << kIgA << qint64(-1) << false << QString();
    }
    void rowOfStoredPost()
    {
        QFETCH(QString, site);
        QFETCH(QString, url);
        QFETCH(qint64, secondsAgo);
        QFETCH(bool, hasScanTime);
        QFETCH(QString, thumbnail);
        // row() takes state from its second argument and flagged count and watched flag from the
        // post. The post here is watched with 2 flagged, so both must carry over.
        const ChannelPost r = PostCatalog::row(stored(site, url, secondsAgo, true, 2), ChannelPost::State::done);
        QCOMPARE(r.url, url);
        QCOMPARE(r.state, ChannelPost::State::done);
        QCOMPARE(r.flagged, 2);
        QVERIFY(r.watched);
        // A row built from the store, not from a scan, starts with no added count and no note.
        QCOMPARE(r.added, 0);
        QCOMPARE(r.note, QString());
        QCOMPARE(r.scannedAt.has_value(), hasScanTime);
        QCOMPARE(r.thumbnail.value_or(QString()), thumbnail);
    }

    // The model's rows, then stored posts, then found posts: each address once, also when a found
    // address is another form of a listed one.
    void candidatesOrder()
    {
        // This harness is given no browser, so candidates() can only combine the model's rows, the
        // store and the found table.
        ModelHarness h;
        QVERIFY(h.store().record(stored("youtube", kYtA, 100)));
        QVERIFY(h.store().record(stored("instagram", kIgA, 50)));
        // Two of the four found entries repeat posts already known. The Shorts form repeats stored
        // kYtA, and kIgB repeats the reel form listed just before it. Only the first form of each
        // post is kept.
        QVERIFY(h.store().addFound({{"youtube", "https://www.youtube.com/shorts/aaaaaaaaaaa", "short of A", {}},
                                    {"youtube", kYtB, "found B", {}},
                                    {"instagram", "https://www.instagram.com/reel/BBBBBBBBBBB/", "reel B", {}},
                                    {"instagram", kIgB, "again B", {}}}));
        ChannelPost mine;
        mine.site = "instagram";
        mine.url = kIgA;
        mine.state = ChannelPost::State::failed;
        // A model row takes precedence over the stored post at the same address, so kIgA stays
        // failed and is not replaced by the stored done record.
        h.model().catalog().setRows({mine});
        const QList<ChannelPost> rows = h.model().catalog().candidates();
        // Trace: the model row gives kIgA, the stored posts add kYtA (stored kIgA is a duplicate),
        // and the found table adds kYtB and kIgB via the reel form. The Shorts form and "again B"
        // are dropped.
        QCOMPARE(urls(rows), QStringList({kIgA, kYtA, kYtB, kIgB}));
        QCOMPARE(rows.at(0).state, ChannelPost::State::failed);
        QCOMPARE(rows.at(1).state, ChannelPost::State::done);
        // Found posts appear as waiting, stored posts as done.
        QCOMPARE(rows.at(2).state, ChannelPost::State::waiting);
        QCOMPARE(rows.at(2).title, QString("found B"));
        // The reel entry came first, so its title "reel B" wins over the later canonical entry's
        // "again B".
        QCOMPARE(rows.at(3).title, QString("reel B"));
        // No browser: no open page, and the model's list is not changed.
        QCOMPARE(h.model().catalog().rows().size(), 1);
    }

    // A post just scanned moves to the top, except while a job over several posts runs: then it
    // is updated in place, and a post outside the job's list is not taken in.
    void listPost_data()
    {
        // touring is the queue job flag, set directly through jobs().set, with no real job
        // running.
        QTest::addColumn<bool>("touring");
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<QStringList>("order");
        const QString kYtC = QStringLiteral("https://www.youtube.com/watch?v=ccccccccccc");
        const QString kYtD = QStringLiteral("https://www.youtube.com/watch?v=ddddddddddd");
        // Idle, a listed post moves to the front (A,B,C becomes C,A,B) and a new post is put in
        // front. During a queue the order is kept and a new post is not added.
        QTest::newRow("third post, idle") << false << kYtC << QStringList{kYtC, kYtA, kYtB};
        QTest::newRow("third post, during a queue") << true << kYtC << QStringList{kYtA, kYtB, kYtC};
        QTest::newRow("new post, idle") << false << kYtD << QStringList{kYtD, kYtA, kYtB, kYtC};
        QTest::newRow("new post, during a queue") << true << kYtD << QStringList{kYtA, kYtB, kYtC};
    }
    void listPost()
    {
        QFETCH(bool, touring);
        QFETCH(QString, scanned);
        QFETCH(QStringList, order);
        ModelHarness h;
        QList<ChannelPost> rows;
        for (const QString &u : {kYtA, kYtB, QStringLiteral("https://www.youtube.com/watch?v=ccccccccccc")}) {
            ChannelPost r;
            r.site = "youtube";
            r.url = u;
            r.state = ChannelPost::State::waiting;
            rows << r;
        }
        h.model().catalog().setRows(rows);
        // Only the flag changes; listPost reads it to choose between moving a row and updating it
        // in place.
        h.model().jobs().set(JobState::Job::queue, touring);
        ScanStore::Post post = stored("youtube", scanned, 5, false, 3);
        // The second argument ends up as the row's added count, checked below as 4.
        h.model().catalog().listPost(post, 4);
        QCOMPARE(urls(h.model().catalog().rows()), order);
        // Only the scanned row is checked. When D is refused during a queue, no row matches and
        // the body never runs.
        for (const ChannelPost &r : h.model().catalog().rows()) {
            if (r.url != scanned)
                continue;
            QCOMPARE(r.state, ChannelPost::State::done);
            QCOMPARE(r.flagged, 3);
            QCOMPARE(r.added, 4);
            QVERIFY(r.scannedAt);
        }
    }

    // The history fills an empty list (watched first, then the latest scans) and the totals;
    // a list that has rows, or a job over several posts, is left alone, totals included.
    void loadHistory_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("touring");
        QTest::addColumn<bool>("fills");
        QTest::newRow("empty list") << false << false << true;
        QTest::newRow("rows present") << true << false << false;
        QTest::newRow("empty, during a job") << false << true << false;
    }
    void loadHistory()
    {
        QFETCH(bool, listed);
        QFETCH(bool, touring);
        QFETCH(bool, fills);
        ModelHarness h;
        // The model is made before the history grows, so that reading the totals shows.
        QCOMPARE(h.model().history().stats().posts, 0);
        QVERIFY(h.store().record(stored("youtube", kYtA, 100)));
        QVERIFY(h.store().record(stored("instagram", kIgA, 50, false, 2)));
        // kYtB is the oldest scan (500 s) but watched, so it leads. The others follow newest
        // first: kIgA at 50 s, then kYtA at 100 s.
        QVERIFY(h.store().record(stored("youtube", kYtB, 500, true)));
        ChannelPost mine;
        mine.site = "instagram";
        mine.url = kIgB;
        if (listed)
            h.model().catalog().setRows({mine});
        // A queue flag is enough to make loadHistory leave even an empty list and the totals
        // alone.
        h.model().jobs().set(JobState::Job::queue, touring);
        const QList<ChannelPost> before = h.model().catalog().rows();
        QSignalSpy stats(&h.model().history(), &HistoryState::statsChanged);
        h.model().catalog().loadHistory();
        if (fills) {
            QCOMPARE(urls(h.model().catalog().rows()), QStringList({kYtB, kIgA, kYtA}));
            QCOMPARE(h.model().catalog().rows().at(1).state, ChannelPost::State::done);
            // The totals are read on the history's thread.
            QTRY_COMPARE_WITH_TIMEOUT(h.model().history().stats().posts, 3, 30000);
            QCOMPARE(stats.count(), 1);
        } else {
            QCOMPARE(h.model().catalog().rows(), before);
            // A trivial job is awaited on the store thread and events are processed, so a totals
            // read that had been queued gets the chance to deliver its signal before the count of
            // zero is checked.
            QVERIFY(vt::test::settle(h.model().storeThread().run<bool>([](ScanStore &) { return true; })));
            QCoreApplication::processEvents();
            QCOMPARE(stats.count(), 0);
        }
    }

    // Forgetting a post: nothing while the model works; otherwise the post leaves the history and
    // the list, discovery does not bring it back, and the scan log reloads.
    void forgetPost_data()
    {
        QTest::addColumn<bool>("working");
        QTest::newRow("idle") << false;
        QTest::newRow("while a scan runs") << true;
    }
    void forgetPost()
    {
        QFETCH(bool, working);
        ModelHarness h;
        QVERIFY(h.store().record(stored("youtube", kYtA, 100)));
        QVERIFY(h.store().record(stored("youtube", kYtB, 50)));
        h.model().catalog().loadHistory();
        const QList<ChannelPost> before = h.model().catalog().rows();
        // Kept to show that a successful forget bumps the runs version by exactly one, which is
        // what reloads the scan log.
        const int runs = h.model().history().runsVersion();
        // A running scan makes forget() do nothing: the list, the store, the dismissed set and the
        // runs version stay unchanged.
        h.model().jobs().set(JobState::Job::scan, working);
        h.model().catalog().forget(kYtA);
        if (working) {
            QCOMPARE(h.model().catalog().rows(), before);
            QVERIFY(h.store().post(kYtA));
            // forget() puts the address on the dismissed list, and that is what later blocks
            // discovery from bringing it back.
            QVERIFY(!h.store().dismissed().contains(kYtA));
            QCOMPARE(h.model().history().runsVersion(), runs);
            return;
        }
        QCOMPARE(urls(h.model().catalog().rows()), QStringList({kYtB}));
        QCOMPARE(h.store().post(kYtA), std::nullopt);
        QVERIFY(h.store().dismissed().contains(kYtA));
        QCOMPARE(h.model().history().runsVersion(), runs + 1);
        QTRY_COMPARE_WITH_TIMEOUT(h.model().history().stats().posts, 1, 30000);
        // Forgetting also removes the post from the candidates, since it is gone from both the
        // rows and the store.
        QVERIFY(!urls(h.model().catalog().candidates()).contains(kYtA));
        // Discovery finding it again (in another address form) does not list it.
        QCOMPARE(h.model().catalog().addDiscovered({found("https://youtu.be/aaaaaaaaaaa", "again")}), 0);
    }

    // Clearing the history keeps the monitored posts in the list, with their counts at zero.
    void clearHistoryKeepsMonitored()
    {
        ModelHarness h;
        // kYtA is monitored with 4 flagged; kIgA is not monitored, so only kYtA survives the
        // clear.
        QVERIFY(h.store().record(stored("youtube", kYtA, 100, true, 4)));
        QVERIFY(h.store().record(stored("instagram", kIgA, 50, false, 2)));
        h.model().catalog().loadHistory();
        QCOMPARE(h.model().catalog().rows().size(), 2);
        const int runs = h.model().history().runsVersion();
        // clearHistory() reports success, keeps monitored rows with total and flagged reset to 0,
        // and drops the rest.
        QVERIFY(h.model().catalog().clearHistory());
        QCOMPARE(urls(h.model().catalog().rows()), QStringList({kYtA}));
        const ChannelPost kept = h.model().catalog().rows().first();
        QVERIFY(kept.watched);
        QCOMPARE(kept.total, 0);
        QCOMPARE(kept.flagged, 0);
        QVERIFY(h.model().history().runsVersion() > runs);
        // After the clear, the store holds only the monitored post, so it is the only candidate.
        QCOMPARE(urls(h.model().catalog().candidates()), QStringList({kYtA}));
    }

    void addDiscovered_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("stored");   // canonical addresses the found table gains
        QTest::addColumn<int>("added");
        // Cases: two new posts are both stored, and other forms of stored kYtA add nothing. The
        // Shorts and watch forms of one video are stored once as kYtB. A dismissed address and
        // addresses that are not posts are refused.
        QTest::newRow("new posts") << QStringList{kYtB, kIgB} << QStringList{kYtB, kIgB} << 2;
        QTest::newRow("short link and Shorts form of a listed post")
            << QStringList{"https://youtu.be/aaaaaaaaaaa", "https://www.youtube.com/shorts/aaaaaaaaaaa"}
            << QStringList{} << 0;
        QTest::newRow("a Shorts and a watch address of one video")
            << QStringList{"https://www.youtube.com/shorts/bbbbbbbbbbb", kYtB} << QStringList{kYtB} << 1;
        QTest::newRow("dismissed") << QStringList{"https://www.instagram.com/p/DDDDDDDDDDD/"} << QStringList{} << 0;
        QTest::newRow("not a post") << QStringList{"https://www.youtube.com/@someone", "https://example.com/p/x"}
                                    << QStringList{} << 0;
    }
    void addDiscovered()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, stored);
        QFETCH(int, added);
        ModelHarness h;
        // The QFETCH variable named stored hides the helper, so the helper is reached through the
        // global scope.
        QVERIFY(h.store().record(::stored("youtube", kYtA, 100)));
        QVERIFY(
            h.store().dismiss("instagram", "https://www.instagram.com/p/DDDDDDDDDDD/", QDateTime::currentDateTime()));
        QList<FoundPost> posts;
        for (const QString &u : given)
            posts << found(u, "t");
        QCOMPARE(h.model().catalog().addDiscovered(posts), added);
        QStringList inTable;
        for (const ScanStore::Found &f : h.store().found())
            inTable << f.url;
        QCOMPARE(inTable, stored);
    }

    // 45 distinct addresses are numbered with zero padding to seven digits, so i=3 gives
    // POST0000003.
    void addDiscoveredTakesThirty()
    {
        ModelHarness h;
        QList<FoundPost> posts;
        for (int i = 0; i < 45; ++i)
            posts << found(QStringLiteral("https://www.instagram.com/p/POST%1/").arg(i, 7, 10, QChar(u'0')));
        // One call stores at most 30, taken in the given order: the table ends with the 30th given
        // address.
        QCOMPARE(h.model().catalog().addDiscovered(posts), 30);
        const QList<ScanStore::Found> table = h.store().found();
        QCOMPARE(table.size(), 30);
        QCOMPARE(table.first().url, posts.first().url);
        QCOMPARE(table.last().url, posts.at(29).url);
        // The next batch brings the rest.
        QCOMPARE(h.model().catalog().addDiscovered(posts), 15);
    }

    // Without the service account monitoring waits for the sign-in; the request is answered
    // false and the account is asked for.
    void monitorNeedsServiceSignIn()
    {
        ModelHarness h;
        // Counts requests for the service account made while the monitor request is refused.
        QSignalSpy asked(&h.model(), &SpamModel::accountRequestChanged);
        // The default harness has no service account. setWatched(…, true) returns false, keeps
        // kIgA as the pending request, signals once and stores nothing.
        QVERIFY(!h.model().catalog().setWatched(kIgA, true));
        QCOMPARE(h.model().catalog().pendingMonitor(), std::optional<QString>(kIgA));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(h.store().post(kIgA), std::nullopt);
        // Still no account when the settings close: the request is dropped.
        h.model().catalog().finishPendingMonitor();
        QCOMPARE(h.model().catalog().pendingMonitor(), std::nullopt);
        QCOMPARE(h.store().post(kIgA), std::nullopt);
        // Turning it off needs no account.
        QVERIFY(h.model().catalog().setWatched(kIgA, false));
    }

    void finishPendingMonitorWithAccount()
    {
        // A harness built with true as its second argument is the setup in which setWatched(…,
        // true) succeeds in the later tests.
        ModelHarness h({}, true);
        // The pending request is set directly, so finishing it stores the post as watched.
        h.model().catalog().setPendingMonitor(kIgA);
        h.model().catalog().finishPendingMonitor();
        QCOMPARE(h.model().catalog().pendingMonitor(), std::nullopt);
        QVERIFY(h.store().post(kIgA) && h.store().post(kIgA)->watched);
    }

    // Monitoring a post that has no row yet: stored unscanned, taken off the dismissed list, shown
    // at the top; turning it off again removes both, except while a job over several posts runs.
    void monitorUnlistedPost_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("touring");
        QTest::newRow("canonical") << kIgB << false;
        QTest::newRow("reel form of it") << "https://www.instagram.com/reel/BBBBBBBBBBB/?igsh=x" << false;
        QTest::newRow("during a queue") << kIgB << true;
    }
    void monitorUnlistedPost()
    {
        QFETCH(QString, given);
        QFETCH(bool, touring);
        ModelHarness h({}, true);
        // kIgA is stored and listed; kIgB is dismissed and has no row.
        QVERIFY(h.store().record(stored("instagram", kIgA, 100)));
        QVERIFY(h.store().dismiss("instagram", kIgB, QDateTime::currentDateTime()));
        h.model().catalog().setRows({PostCatalog::row(*h.store().post(kIgA), ChannelPost::State::done)});
        // given may be the reel form with a query string; the store, the dismissed list and the
        // row all use canonical kIgB.
        QVERIFY(h.model().catalog().setWatched(given, true));
        const std::optional<ScanStore::Post> post = h.store().post(kIgB);
        QVERIFY(post);
        QVERIFY(post->watched);
        // Epoch zero marks a post that is stored only for monitoring, and its row shows no scan
        // time.
        QCOMPARE(post->scannedAt.toSecsSinceEpoch(), 0);
        QVERIFY(!h.store().dismissed().contains(kIgB));
        QCOMPARE(urls(h.model().catalog().rows()), QStringList({kIgB, kIgA}));
        QVERIFY(h.model().catalog().rows().first().watched);
        QVERIFY(!h.model().catalog().rows().first().scannedAt);
        // The monitored total is read on the history's thread, so it is polled.
        QTRY_COMPARE_WITH_TIMEOUT(h.model().history().stats().watched, 1, 30000);

        // Turning monitoring off deletes the never-scanned post from the store. During a queue the
        // row stays in place with watched cleared; otherwise the row goes too.
        h.model().jobs().set(JobState::Job::queue, touring);
        QVERIFY(h.model().catalog().setWatched(given, false));
        QCOMPARE(h.store().post(kIgB), std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(h.model().history().stats().watched, 0, 30000);
        if (touring) {
            QCOMPARE(urls(h.model().catalog().rows()), QStringList({kIgB, kIgA}));
            QVERIFY(!h.model().catalog().rows().first().watched);
        } else {
            QCOMPARE(urls(h.model().catalog().rows()), QStringList({kIgA}));
        }
    }

    // A scanned post keeps its row and its history when it is no longer monitored.
    void unwatchScannedPost()
    {
        ModelHarness h({}, true);
        // Scanned and monitored, in contrast with the unscanned post above.
        QVERIFY(h.store().record(stored("instagram", kIgA, 100, true)));
        h.model().catalog().setRows({PostCatalog::row(*h.store().post(kIgA), ChannelPost::State::done)});
        // Because the post has a scan, unmonitoring keeps both its row and its store record and
        // only clears watched.
        QVERIFY(h.model().catalog().setWatched(kIgA, false));
        QCOMPARE(h.model().catalog().rows().size(), 1);
        QVERIFY(!h.model().catalog().rows().first().watched);
        QVERIFY(h.store().post(kIgA) && !h.store().post(kIgA)->watched);
    }

    void autoScanNotice_data()
    {
        QTest::addColumn<int>("scanned");
        QTest::addColumn<int>("flagged");
        QTest::addColumn<bool>("korean");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        // The title counts flagged comments and the body counts scanned posts. Zero scanned gives
        // the failure notice whatever the flagged count. The Korean rows repeat the three cases in
        // that language.
        QTest::newRow("flags") << 3 << 7 << false << "7 suspected comments"
                               << "Scanned 3 posts automatically. Review and delete in the app.";
        QTest::newRow("no flags") << 12 << 0 << false << "No suspected comments"
                                  << "Scanned 12 posts automatically.";
        QTest::newRow("nothing scanned") << 0 << 0 << false << "Automatic scan failed"
                                         << "The automatic scan couldn't scan any posts. Check the app.";
        QTest::newRow("flags, Korean") << 3 << 1 << true << "의심 댓글 1개"
                                       << "게시물 3개를 자동으로 검사했습니다. 앱에서 확인하고 삭제하세요.";
        QTest::newRow("no flags, Korean") << 2 << 0 << true << "의심 댓글 없음"
                                          << "게시물 2개를 자동으로 검사했습니다.";
        QTest::newRow("nothing scanned, Korean")
            << 0 << 0 << true << "자동 검사 실패"
            << "자동 검사에서 게시물을 하나도 검사하지 못했습니다. 앱에서 확인하세요.";
    }
    void autoScanNotice()
    {
        QFETCH(int, scanned);
        QFETCH(int, flagged);
        QFETCH(bool, korean);
        QFETCH(QString, title);
        QFETCH(QString, body);
        // Runs notice() under the language chosen by korean and compares title and body together.
        QCOMPARE(inLanguage(korean, [&] { return AutoScanSchedule::notice(scanned, flagged); }),
                 (AutoScanSchedule::Notice{title, body}));
    }

    void autoScanFirstDelay_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("seconds");
        // Expected parsing: absent, unparsable, nan or trailing text gives 60; surrounding blanks
        // are ignored; a negative value becomes 0; huge or infinite values are capped at 86400.
        QTest::newRow("absent") << QByteArray() << 60.0;
        QTest::newRow("seconds") << QByteArray("5") << 5.0;
        QTest::newRow("fraction, blanks") << QByteArray(" 0.5 ") << 0.5;
        QTest::newRow("negative") << QByteArray("-30") << 0.0;
        QTest::newRow("huge") << QByteArray("1e300") << 86400.0;
        QTest::newRow("infinite") << QByteArray("inf") << 86400.0;
        QTest::newRow("not a number") << QByteArray("soon") << 60.0;
        QTest::newRow("nan") << QByteArray("nan") << 60.0;
        QTest::newRow("trailing text") << QByteArray("5s") << 60.0;
    }
    void autoScanFirstDelay()
    {
        QFETCH(QByteArray, value);
        QFETCH(double, seconds);
        QCOMPARE(AutoScanSchedule::firstDelay(value), seconds);
    }

    // Without a browser nothing is due and nothing is loaded.
    void noBrowser()
    {
        // An hourly automatic scan is configured, yet without a browser nothing runs.
        ModelHarness h({{"vt.autoScanHours", 1}});
        QVERIFY(h.model().catalog().providers().isEmpty());
        QVERIFY(!h.model().autoScans().windowOnScreen());
        bool ran = false;
        // The scan hook only records whether it was called; the application is reported inactive.
        h.model().autoScans().applicationActive = [] { return false; };
        h.model().autoScans().channelScan = [&ran]() -> QCoro::Task<void> {
            ran = true;
            co_return;
        };
        // ifDue() completes at once, never calls the scan hook and writes no last-run time.
        auto check = h.model().autoScans().ifDue();
        QVERIFY(check.isReady());
        QVERIFY(!ran);
        QVERIFY(!h.settings().contains("vt.lastAutoScan"));
        // loadMore() also completes at once and leaves the discovery status empty.
        auto load = h.model().catalog().loadMore(LoginProvider::youtube);
        QVERIFY(load.isReady());
        QCOMPARE(h.model().catalog().discoveryStatus(), QString());
    }
};

int main(int argc, char **argv)
{
    // User folders are isolated before the application exists, and English is forced so that the
    // English notice rows match by default.
    vt::test::isolateUserFolders();
    qputenv("VT_LANG", "en");
    QCoreApplication app(argc, argv);
    PostListTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_postlist.moc"
