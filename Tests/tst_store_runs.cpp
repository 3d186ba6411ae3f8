// Runs with their items, posts and their counters, found and dismissed posts, forget and clear.
#include "Store/ScanStore.h"
#include "StoreTestData.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using vt::test::makeComment;
using vt::test::RawDb;

namespace {

// Two site keys: postA and postB share the first, so the per-site queries below can be checked
// against a post of the other site.
const QString yt = QStringLiteral("youtube");
const QString ig = QStringLiteral("instagram");
const QString postA = QStringLiteral("https://www.youtube.com/watch?v=aaa");
const QString postB = QStringLiteral("https://www.youtube.com/watch?v=bbb");
const QString postI = QStringLiteral("https://www.instagram.com/p/iii/");

// Builds a fixed time on the given day of one month, at noon by default, so the order of runs,
// scans and dismissals is set by the day numbers alone.
QDateTime at(int day, int hour = 12)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0));
}

// Every field gets a fixed, non-default value (3 total, 1 flagged, 2 added, a note), so a
// comparison after a round trip fails if the store drops any column.
ScanStore::Run makeRun(const QString &site, const QString &post, const QDateTime &when,
                       ScanStore::Run::Kind kind = ScanStore::Run::Kind::Scan, bool failed = false)
{
    ScanStore::Run r;
    r.session = QStringLiteral("session");
    r.kind = kind;
    r.site = site;
    r.post = post;
    r.at = when;
    r.total = 3;
    r.flagged = 1;
    r.added = 2;
    r.failed = failed;
    r.note = QStringLiteral("note");
    return r;
}

// Positional build of a Post: not watched, 0 deleted, and no thumbnail or full-scan time.
// recordKeepsWhatIsNotGiven and clearKeepingWatched compare against this same field order.
ScanStore::Post makePost(const QString &site, const QString &url, const QString &title, const QDateTime &scanned,
                         int total = 10, int flagged = 3)
{
    return ScanStore::Post{site, url, title, scanned, total, flagged, false, 0, std::nullopt, std::nullopt};
}

}   // namespace

// init and cleanup run around each test function and each data row, so every case starts on its
// own empty database file.
class StoreRunsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void logReadsBackWhole();
    void fortyFirstRunTrimsOldest();
    void runsOfSiteKeepLastGoodScans();
    void itemsTakeTheRunsVerdict();
    void recordKeepsWhatIsNotGiven();
    void readShortOfTheEndIsKept_data();
    void readShortOfTheEndIsKept();
    void removedClampsAtZero_data();
    void removedClampsAtZero();
    void watching();
    void foundAndDismissed();
    void reelKeepsItsAddress();
    void statsPerSite();
    void topPosts();
    void forgetOnePost();
    void clearKeepingWatched();
    void clearEverything();

private:
    QTemporaryDir m_dir;
    QString m_path;
    ScanStore *m_store = nullptr;
    // Numbers the files so that each case opens a file of its own inside the one temporary
    // directory that all cases share.
    int m_counter = 0;
};

void StoreRunsTest::init()
{
    m_path = m_dir.filePath(QStringLiteral("runs-%1.sqlite").arg(++m_counter));
    m_store = new ScanStore(m_path);
    // A retention of 365*100 days keeps the rows dated by at() from counting as past retention.
    m_store->setKeepDays(365 * 100);
}

void StoreRunsTest::cleanup()
{
    // Deleting the store before the next init closes it before another file is opened.
    // readShortOfTheEndIsKept and reelKeepsItsAddress rely on this when they reopen a file by
    // hand.
    delete m_store;
    m_store = nullptr;
}

void StoreRunsTest::logReadsBackWhole()
{
    ScanStore &s = *m_store;
    ScanStore::Run run = makeRun(yt, postA, at(1), ScanStore::Run::Kind::Delete);
    run.automatic = true;
    run.deleted = 2;
    // The third item repeats id "a", so the store keeps two items, and the later entry's fields
    // win: no hits, state "ok" and reason "later".
    const qint64 id = s.log(run,
                            {ScanStore::Item{"a", "spam", "spam", "link", 0.75, {}, true},
                             ScanStore::Item{"b", "ok", "", "", std::nullopt, {"a", "b"}, false},
                             ScanStore::Item{"a", "ok", "", "later", std::nullopt, {}, false}});
    QVERIFY(id > 0);
    const auto runs = s.runs(postA);
    QCOMPARE(runs.size(), 1);
    run.id = id;
    run.items = 2;   // the later item with the same id replaced the earlier one
    QCOMPARE(runs.first(), run);
    RawDb raw(m_path);
    // An empty hits list is stored as NULL. A non-empty one is stored joined by newlines, so
    // {"a","b"} reads back as "a\nb".
    QVERIFY(raw.value("SELECT hits FROM run_items WHERE id = 'a'").isNull());
    QCOMPARE(raw.value("SELECT hits FROM run_items WHERE id = 'b'").toString(), QStringLiteral("a\nb"));
    QCOMPARE(raw.value("SELECT reason FROM run_items WHERE id = 'a'").toString(), QStringLiteral("later"));
    // hits() returns only the items that have hits. Item "a" lost its list to the later entry, so
    // only "b" is left.
    QCOMPARE(s.hits(postA), (QHash<QString, QStringList>{{"b", {"a", "b"}}}));
}

void StoreRunsTest::fortyFirstRunTrimsOldest()
{
    ScanStore &s = *m_store;
    // A run of postB is logged first so the test can show that the cap of 40 counts runs per post,
    // not over the whole file.
    const qint64 other = s.log(makeRun(yt, postB, at(1)), {ScanStore::Item{"x", "ok", "", "", {}, {}, false}});
    QList<qint64> ids;
    for (int i = 0; i < 41; ++i)
        ids.append(s.log(makeRun(yt, postA, at(1).addSecs(i)), {ScanStore::Item{"c", "ok", "", "", {}, {}, false}}));
    const auto runs = s.runs(postA);
    QCOMPARE(runs.size(), 40);
    QCOMPARE(runs.first().id, ids.at(1));
    QCOMPARE(runs.last().id, ids.last());
    RawDb raw(m_path);
    // Trimming a run also deletes its run_items rows, which leaves 41 items: 40 for postA and 1
    // for postB.
    QCOMPARE(raw.count(QStringLiteral("run_items WHERE run = %1").arg(ids.first())), 0);
    QCOMPARE(raw.count("run_items"), 41);   // 40 of postA, 1 of postB
    QCOMPARE(s.runs(postB).size(), 1);
    QCOMPARE(s.runs(postB).first().id, other);
    // Ids are never reused after the trim.
    QVERIFY(s.log(makeRun(yt, postA, at(2)), {}) > ids.last());
}

void StoreRunsTest::runsOfSiteKeepLastGoodScans()
{
    ScanStore &s = *m_store;
    const qint64 a1 = s.log(makeRun(yt, postA, at(1)), {});
    const qint64 a2 = s.log(makeRun(yt, postA, at(2)), {});
    const qint64 b1 = s.log(makeRun(yt, postB, at(3)), {});
    s.log(makeRun(yt, postB, at(4), ScanStore::Run::Kind::Scan, true), {});   // failed
    s.log(makeRun(ig, postI, at(5)), {});
    const qint64 last = s.log(makeRun(yt, postA, at(6), ScanStore::Run::Kind::Delete), {});
    QList<qint64> ids;
    // With limit 1 the expected list is a2, b1, last in time order. a1, the older scan of postA,
    // drops out, the failed scan of postB is left out, the Delete run stays, and the instagram run
    // never appears. With limit 100 all five youtube runs come back, the failed one included.
    for (const auto &r : s.runs(yt, 1))
        ids.append(r.id);
    QCOMPARE(ids, (QList<qint64>{a2, b1, last}));
    Q_UNUSED(a1);
    QCOMPARE(s.runs(yt, 100).size(), 5);
}

void StoreRunsTest::itemsTakeTheRunsVerdict()
{
    ScanStore &s = *m_store;
    Comment old = makeComment("c1", "first");
    // Gives c1 a publication time, so it sorts ahead of c2 once the spam item c3 has taken first
    // place.
    old.publishedAt = 1000;
    Comment spam = makeComment("c2", "second", "spam", "link");
    QVERIFY(s.remember(yt, postA, {old, spam, makeComment("c3", "third")}, std::nullopt, at(1)));
    // c2 is stored as spam but logged here as "ok". The items read back must show the run's
    // verdict, not the one in the stored comment.
    const qint64 id = s.log(makeRun(yt, postA, at(1)),
                            {ScanStore::Item{"c1", "ok", "", "", std::nullopt, {}, true},
                             ScanStore::Item{"c3", "spam", "abuse", "dict:abuse:w", 0.8, {"w"}, true},
                             ScanStore::Item{"c2", "ok", "", "cleared", std::nullopt, {}, false}});
    auto items = s.items(id);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0).id, QStringLiteral("c3"));   // spam first
    QCOMPARE(items.at(0).kind, QStringLiteral("abuse"));
    QCOMPARE(items.at(0).aiProb, 0.8);
    QCOMPARE(items.at(0).hits, QStringList{"w"});
    QVERIFY(items.at(0).fresh);
    QCOMPARE(items.at(1).id, QStringLiteral("c1"));   // then newest publication
    QCOMPARE(items.at(2).id, QStringLiteral("c2"));
    QCOMPARE(items.at(2).state, QStringLiteral("ok"));   // the run's state, not the stored one
    QCOMPARE(items.at(2).reason, QStringLiteral("cleared"));
    QVERIFY(!items.at(2).fresh);

    QVERIFY(s.forget(postA));
    // After forget, the post's run and its items are gone, so items() on the old run id comes back
    // empty.
    QVERIFY(s.items(id).isEmpty());
}

// A scan that read only part of its post keeps why, in its run and in the post's row, over a
// restart; the post's row follows the next read, the run stays as it was. Clearing the history
// keeping the monitored posts forgets it with their counts.
void StoreRunsTest::readShortOfTheEndIsKept_data()
{
    // The empty row checks that a full read stores NULL, not an empty reason, and adds nothing to
    // the partial counts.
    QTest::addColumn<QString>("partial");
    QTest::newRow("stopped") << "partialStopped";
    QTest::newRow("replies not sent") << "partialReplies";
    QTest::newRow("read to the end") << "";
}

void StoreRunsTest::readShortOfTheEndIsKept()
{
    QFETCH(QString, partial);
    // Writes the comments, the post and its run in one recordScan call, with the same reason on
    // both the post and the run.
    const auto scan = [&](const QDateTime &when, const QString &why) {
        ScanStore::ScanRecord record;
        record.comments = vt::test::makePage("a", 4);
        record.post = makePost(yt, postA, "A", when);
        record.post.partial = why;
        ScanStore::Run run = makeRun(yt, postA, when);
        run.partial = why;
        record.run = run;
        return m_store->recordScan(record).stored;
    };
    QVERIFY(scan(at(1), partial));
    QVERIFY(m_store->setWatched(postA, true));
    // The store is reopened on the same file so the checks below read the reason from disk, not
    // from memory.
    delete m_store;
    m_store = new ScanStore(m_path);
    m_store->setKeepDays(365 * 100);

    ScanStore &s = *m_store;
    QCOMPARE(s.post(postA)->partial, partial);
    QCOMPARE(s.posts(10).value(0).partial, partial);
    QCOMPARE(s.runs(postA).value(0).partial, partial);
    QCOMPARE(s.runs(yt, 10).value(0).partial, partial);
    QCOMPARE(s.stats().partial, partial.isEmpty() ? 0 : 1);
    QCOMPARE(s.stats(yt).partial, partial.isEmpty() ? 0 : 1);
    RawDb raw(m_path);
    QCOMPARE(raw.value("SELECT partial FROM runs").isNull(), partial.isEmpty());

    // A full read clears the post's reason. The first run keeps its own, so runs.first() still
    // holds the old value.
    QVERIFY(scan(at(2), QString()));
    QCOMPARE(s.post(postA)->partial, QString());
    QCOMPARE(s.stats().partial, 0);
    const QList<ScanStore::Run> runs = s.runs(postA);
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs.first().partial, partial);
    QCOMPARE(runs.last().partial, QString());

    // A partial reason is set again just before clear(true), which must reset it on the kept
    // watched post along with its counts.
    QVERIFY(scan(at(3), QStringLiteral("partialStopped")));
    QVERIFY(s.clear(true));
    QCOMPARE(s.post(postA)->partial, QString());
    QCOMPARE(s.stats().partial, 0);
}

void StoreRunsTest::recordKeepsWhatIsNotGiven()
{
    ScanStore &s = *m_store;
    QVERIFY(s.addFound({ScanStore::Found{yt, postA, "found", {}}}));
    QVERIFY(s.dismiss(yt, postA, at(1)));
    ScanStore::Post p = makePost(yt, postA, "Title", at(1));
    p.thumbnail = "https://img.example/t.jpg";
    p.fullAt = at(1);
    // This record follows addFound and dismiss, and the checks at 248–249 expect it to take the
    // post off both lists.
    QVERIFY(s.record(p));
    QVERIFY(s.setWatched(postA, true));
    // Sets deleted to 1. The later record replaces total and flagged, so only the deleted count
    // shows in the final comparison.
    QVERIFY(s.removed(postA, 1));
    QVERIFY(s.found().isEmpty());
    QVERIFY(s.dismissed().isEmpty());

    // Fields that are not given (empty title, no thumbnail or full-scan time, unwatched, 0
    // deleted) keep the stored values. The scan time and the counts 20 and 5 are taken from this
    // record.
    ScanStore::Post again = makePost(yt, postA, "", at(2), 20, 5);   // no title, thumbnail or full scan
    again.watched = false;
    again.deleted = 0;
    QVERIFY(s.record(again));
    const auto stored = s.post(postA);
    QVERIFY(stored);
    QCOMPARE(*stored,
             (ScanStore::Post{yt, postA, "Title", at(2), 20, 5, true, 1, QStringLiteral("https://img.example/t.jpg"),
                              at(1)}));
}

void StoreRunsTest::removedClampsAtZero_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("flagged");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("totalAfter");
    QTest::addColumn<int>("flaggedAfter");
    // The count is taken off both counters, and each is clamped at zero on its own. For example,
    // 10 and 3 minus 5 gives 5 and 0.
    QTest::newRow("more than flagged") << 10 << 3 << 5 << 5 << 0;
    QTest::newRow("more than both") << 2 << 1 << 5 << 0 << 0;
    QTest::newRow("within") << 10 << 3 << 2 << 8 << 1;
    QTest::newRow("none") << 10 << 3 << 0 << 10 << 3;
    // A negative count changes neither counter, and deleted stays 0 through qMax(0, count).
    QTest::newRow("negative changes nothing") << 10 << 3 << -4 << 10 << 3;
}

void StoreRunsTest::removedClampsAtZero()
{
    QFETCH(int, total);
    QFETCH(int, flagged);
    QFETCH(int, count);
    QFETCH(int, totalAfter);
    QFETCH(int, flaggedAfter);
    ScanStore &s = *m_store;
    QVERIFY(s.record(makePost(yt, postA, "A", at(1), total, flagged)));
    QVERIFY(s.removed(postA, count));
    // removed() on a URL with no post row still returns true and does not create a row.
    QVERIFY(s.removed(postB, count));   // no row: nothing happens
    const auto p = s.post(postA);
    QCOMPARE(p->total, totalAfter);
    QCOMPARE(p->flagged, flaggedAfter);
    QCOMPARE(p->deleted, qMax(0, count));
    QVERIFY(!s.post(postB));
}

void StoreRunsTest::watching()
{
    ScanStore &s = *m_store;
    // Monitoring a post never scanned creates it with scan time 0 and takes it off the dismissed list.
    QVERIFY(s.dismiss(yt, postA, at(1)));
    QVERIFY(s.watch(yt, postA, "Watched", QStringLiteral("https://img.example/w.jpg")));
    auto p = s.post(postA);
    QVERIFY(p && p->watched);
    // A post created by watch() has a scan time of epoch 0, which marks it as never scanned.
    QCOMPARE(p->scannedAt.toSecsSinceEpoch(), 0);
    QCOMPARE(p->title, QStringLiteral("Watched"));
    QVERIFY(s.dismissed().isEmpty());
    // Turning it off again removes the row that holds nothing.
    QVERIFY(s.setWatched(postA, false));
    QVERIFY(!s.post(postA));

    // A scanned post only loses the flag; watching it keeps its data.
    QVERIFY(s.record(makePost(yt, postB, "B", at(2))));
    // watch() on a post that was already recorded keeps its title "B" and only sets the flag.
    QVERIFY(s.watch(yt, postB, "other title", std::nullopt));
    QCOMPARE(s.post(postB)->title, QStringLiteral("B"));
    QVERIFY(s.post(postB)->watched);
    QVERIFY(s.setWatched(postB, false));
    QVERIFY(s.post(postB));
    QVERIFY(!s.post(postB)->watched);
    // An unscanned row that has comments stays.
    QVERIFY(s.watch(yt, postA, "", std::nullopt));
    QVERIFY(s.remember(yt, postA, {makeComment("c", "x")}, std::nullopt, at(3)));
    QVERIFY(s.setWatched(postA, false));
    QVERIFY(s.post(postA));
    // setWatched never creates a row.
    QVERIFY(s.setWatched(QStringLiteral("https://www.youtube.com/watch?v=none"), true));
    QVERIFY(!s.post(QStringLiteral("https://www.youtube.com/watch?v=none")));
}

void StoreRunsTest::foundAndDismissed()
{
    ScanStore &s = *m_store;
    QVERIFY(s.addFound({ScanStore::Found{yt, postB, "B first", {}},
                        ScanStore::Found{ig, postI, "I", QStringLiteral("https://img.example/i.jpg")}}));
    // postB is added a second time with a new title. The first entry is kept, and the list stays
    // in the order of first addition.
    QVERIFY(s.addFound({ScanStore::Found{yt, postA, "A", {}}, ScanStore::Found{yt, postB, "B again", {}}}));
    const auto found = s.found();
    QCOMPARE(found.size(), 3);
    QCOMPARE(found.at(0), (ScanStore::Found{yt, postB, "B first", {}}));
    QCOMPARE(found.at(1).thumbnail, QStringLiteral("https://img.example/i.jpg"));
    QCOMPARE(found.at(2).url, postA);
    QVERIFY(s.dismiss(yt, postA, at(1)));
    QVERIFY(s.dismiss(ig, postI, at(1)));
    QVERIFY(s.dismiss(yt, postA, at(2)));
    // Dismissing postA twice leaves one entry. dismissed() with a site filters the set, and
    // without one it returns every site's entries.
    QCOMPARE(s.dismissed(yt), QSet<QString>{postA});
    QCOMPARE(s.dismissed(), (QSet<QString>{postA, postI}));
}

void StoreRunsTest::reelKeepsItsAddress()
{
    // A file from before addresses were kept: its rows open at their key.
    delete m_store;
    m_store = nullptr;
    {
        // Writes an older schema directly, with a posts table and a found table that have no
        // address column, so ScanStore must open a file laid out like this.
        RawDb db(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        QVERIFY(db.exec("CREATE TABLE posts (url TEXT PRIMARY KEY, site TEXT NOT NULL, title TEXT NOT NULL, "
                        "scanned_at REAL NOT NULL, total INTEGER NOT NULL, flagged INTEGER NOT NULL, "
                        "watched INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0, thumbnail TEXT, "
                        "full_at REAL); CREATE TABLE found (url TEXT PRIMARY KEY, site TEXT NOT NULL, title TEXT NOT "
                        "NULL, thumbnail TEXT, found_at REAL NOT NULL); INSERT INTO posts VALUES ('"
                        + postI
                        + "', 'instagram', 'old', CAST(strftime('%s', 'now') AS REAL), 4, 1, 0, 0, NULL, NULL)"));
    }
    const QString reel = QStringLiteral("https://www.instagram.com/p/rrr/");
    const QString reelAddress = QStringLiteral("https://www.instagram.com/reel/rrr/");
    const QString watchedReel = QStringLiteral("https://www.instagram.com/p/www/");
    const QString watchedAddress = QStringLiteral("https://www.instagram.com/reel/www/");
    {
        ScanStore s(m_path);
        s.setKeepDays(365 * 100);
        QVERIFY(s.post(postI));
        QCOMPARE(s.post(postI)->title, QStringLiteral("old"));
        QCOMPARE(s.post(postI)->address, std::nullopt);
        // The fifth field of Found is the address, which differs from the key URL: /reel/ in place
        // of /p/.
        QVERIFY(s.addFound({ScanStore::Found{ig, reel, "R", {}, reelAddress},
                            ScanStore::Found{ig, watchedReel, "W", {}, watchedAddress}}));
        QCOMPARE(s.found().at(0).address, reelAddress);
        // A scan that does not know the address keeps the one it was found under.
        QVERIFY(s.record(makePost(ig, reel, "R", at(1))));
        QVERIFY(s.watch(ig, watchedReel, "W", std::nullopt));
        QVERIFY(s.record(makePost(ig, postI, "new", at(2))));
    }
    ScanStore s(m_path);
    s.setKeepDays(365 * 100);
    QCOMPARE(s.post(reel)->address, reelAddress);
    QCOMPARE(s.post(watchedReel)->address, watchedAddress);
    QCOMPARE(s.post(postI)->address, std::nullopt);
    QCOMPARE(s.post(postI)->title, QStringLiteral("new"));
    // The next scan keeps it too; the key stays the post's identity.
    QVERIFY(s.record(makePost(ig, reel, "R", at(3), 5, 0)));
    QCOMPARE(s.post(reel)->address, reelAddress);
    QCOMPARE(s.post(reel)->total, 5);
    // The three posts are the old row, the recorded reel and the watched reel.
    QCOMPARE(s.posts(10).size(), 3);
    // What the export and the agent read: the posts that have an address, by key.
    QCOMPARE(s.addresses(), (QHash<QString, QString>{{reel, reelAddress}, {watchedReel, watchedAddress}}));
}

void StoreRunsTest::statsPerSite()
{
    ScanStore &s = *m_store;
    QVERIFY(s.remember(yt, postA, vt::test::makePage("y", 20), std::nullopt, at(1)));   // 2 spam
    QVERIFY(s.remember(ig, postI, vt::test::makePage("i", 10), std::nullopt, at(1)));   // 1 spam
    QVERIFY(s.markDeleted(yt, {"y0", "y1"}, at(2)));
    QVERIFY(s.record(makePost(yt, postA, "A", at(1))));
    QVERIFY(s.record(makePost(ig, postI, "I", at(1))));
    QVERIFY(s.watch(yt, postB, "B", std::nullopt));
    // Stats are compared by position. The first count covers 3 posts, including B, which is only
    // watched. The second is the one watched post. The third is the 30 remembered comments, the
    // fifth the 2 marked deleted, and the last sums the post totals: 10 + 10, with B at 0.
    QCOMPARE(s.stats(), (ScanStore::Stats{3, 1, 30, 2, 2, 20}));
    QCOMPARE(s.stats(yt), (ScanStore::Stats{2, 1, 20, 1, 2, 10}));
    QCOMPARE(s.stats(ig), (ScanStore::Stats{1, 0, 10, 1, 0, 10}));
}

void StoreRunsTest::topPosts()
{
    ScanStore &s = *m_store;
    QVERIFY(s.record(makePost(yt, postA, "A", at(1), 5, 0)));
    QVERIFY(s.record(makePost(yt, postB, "B", at(2), 5, 2)));
    QVERIFY(s.record(makePost(ig, postI, "I", at(3), 5, 1)));
    QVERIFY(s.record(makePost(yt, "https://www.youtube.com/watch?v=ccc", "C", at(4), 5, 0)));
    // removed(postA, 0) leaves A's deleted count at 0, so A never enters topPosts.
    QVERIFY(s.removed(postA, 0));
    QVERIFY(s.removed(postI, 1));   // deleted 1, flagged 0
    QStringList order;
    for (const auto &p : s.topPosts(10))
        order.append(p.title);
    // B has flagged comments but no deletion: not among the most deleted.
    QCOMPARE(order, QStringList({"I"}));
    QVERIFY(s.removed(postB, 2));
    order.clear();
    for (const auto &p : s.topPosts(10))
        order.append(p.title);
    QCOMPARE(order, QStringList({"B", "I"}));
    QCOMPARE(s.topPosts(1).size(), 1);
    QVERIFY(s.setWatched(postA, true));
    order.clear();
    for (const auto &p : s.posts(10))
        order.append(p.title);
    QCOMPARE(order, QStringList({"A", "C", "I", "B"}));
    QCOMPARE(s.posts(2).size(), 2);
}

void StoreRunsTest::forgetOnePost()
{
    ScanStore &s = *m_store;
    QVERIFY(s.remember(yt, postA, vt::test::makePage("a", 5), std::nullopt, at(1)));
    QVERIFY(s.remember(yt, postB, vt::test::makePage("b", 5), std::nullopt, at(1)));
    QVERIFY(s.record(makePost(yt, postA, "A", at(1))));
    QVERIFY(s.record(makePost(yt, postB, "B", at(1))));
    QVERIFY(s.log(makeRun(yt, postA, at(1)), {ScanStore::Item{"a0", "spam", "", "", {}, {}, true}}) > 0);
    QVERIFY(s.log(makeRun(yt, postB, at(1)), {ScanStore::Item{"b0", "spam", "", "", {}, {}, true}}) > 0);
    QVERIFY(s.addFound({ScanStore::Found{yt, postA, "A", {}}}));
    QVERIFY(s.dismiss(yt, postA, at(1)));
    // forget drops the post, its comments, its runs with their items and its found entry, but
    // keeps its dismissal.
    QVERIFY(s.forget(postA));
    QVERIFY(!s.post(postA));
    QVERIFY(s.comments(postA, 10).isEmpty());
    QVERIFY(s.runs(postA).isEmpty());
    QVERIFY(s.found().isEmpty());                    // no longer offered as found...
    QCOMPARE(s.dismissed(), QSet<QString>{postA});   // ...and still dismissed
    QCOMPARE(s.stats(), (ScanStore::Stats{1, 0, 5, 1, 0, 10}));
    RawDb raw(m_path);
    // The one item left is b0, from postB's run.
    QCOMPARE(raw.count("run_items"), 1);
}

void StoreRunsTest::clearKeepingWatched()
{
    ScanStore &s = *m_store;
    QVERIFY(s.remember(yt, postA, vt::test::makePage("a", 5), std::nullopt, at(1)));
    ScanStore::Post watched = makePost(yt, postA, "A", at(1));
    watched.fullAt = at(1);
    QVERIFY(s.record(watched));
    QVERIFY(s.setWatched(postA, true));
    QVERIFY(s.removed(postA, 2));
    QVERIFY(s.record(makePost(yt, postB, "B", at(1))));
    QVERIFY(s.log(makeRun(yt, postA, at(1)), {ScanStore::Item{"a0", "spam", "", "", {}, {}, true}}) > 0);
    QVERIFY(s.addFound({ScanStore::Found{ig, postI, "I", {}}}));
    QVERIFY(s.dismiss(yt, "https://www.youtube.com/watch?v=ddd", at(1)));

    // clear(true) keeps only the watched post. Its title and scan time stay, its counts and
    // deleted go to 0, and its thumbnail and full-scan time are cleared. Found and dismissed
    // entries are kept.
    QVERIFY(s.clear(true));
    const auto posts = s.posts(10);
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first(), (ScanStore::Post{yt, postA, "A", at(1), 0, 0, true, 0, std::nullopt, std::nullopt}));
    QCOMPARE(s.stats(), (ScanStore::Stats{1, 1, 0, 0, 0}));
    QVERIFY(s.runs(yt, 10).isEmpty());
    QCOMPARE(s.found().size(), 1);
    QCOMPARE(s.dismissed().size(), 1);
}

void StoreRunsTest::clearEverything()
{
    ScanStore &s = *m_store;
    QVERIFY(s.remember(yt, postA, vt::test::makePage("a", 5), std::nullopt, at(1)));
    QVERIFY(s.record(makePost(yt, postA, "A", at(1))));
    QVERIFY(s.setWatched(postA, true));
    QVERIFY(s.log(makeRun(yt, postA, at(1)), {ScanStore::Item{"a0", "spam", "", "", {}, {}, true}}) > 0);
    QVERIFY(s.addFound({ScanStore::Found{ig, postI, "I", {}}}));
    QVERIFY(s.dismiss(yt, postB, at(1)));
    // clear(false) empties all six tables, including the watched post and the found and dismissed
    // lists.
    QVERIFY(s.clear(false));
    RawDb raw(m_path);
    for (const char *table : {"posts", "comments", "runs", "run_items", "found", "dismissed"})
        QCOMPARE(raw.count(QLatin1String(table)), 0);
}

int main(int argc, char **argv)
{
    // Called before the QCoreApplication is created.
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    StoreRunsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_runs.moc"
