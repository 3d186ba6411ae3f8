// Stored comments: the upsert rules, verdicts, AI answers, marks and the read queries.
#include "Store/ScanStore.h"
#include "StoreTestData.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

using vt::test::makeComment;
using vt::test::RawDb;

namespace {

// Site name and the two post keys most tests store under; both keys are in the canonical watch
// form the key tests expect.
const QString yt = QStringLiteral("youtube");
const QString postA = QStringLiteral("https://www.youtube.com/watch?v=aaa");
const QString postB = QStringLiteral("https://www.youtube.com/watch?v=bbb");

// Builds a local-time stamp on the given day of one fixed month at the given whole hour, so tests
// can order and compare stored times by day and hour; at(1, 13) is one hour after at(1).
QDateTime at(int day, int hour = 12)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0));
}

}   // namespace

// Each test runs against a store on its own file inside one temporary folder; most checks go
// through ScanStore's public calls, while RawDb reads or edits the same SQLite file directly to
// reach columns those calls do not expose.
class StoreRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rememberTwiceWithSameText();
    void readsRepeatedAndChangingTexts();
    void pendingSummaryCountsWhatTheFlaggedTabLists();
    void pendingSummaryStopsWhereThePanelStops_data();
    void pendingSummaryStopsWhereThePanelStops();
    void statisticsFollowEveryWriter();
    void rememberWithChangedText();
    void rememberManyInOrder();
    void storeTextOffErasesPersonalData();
    void missingAvatarKeepsStoredOne();
    void storedKind_data();
    void storedKind();
    void rememberAIDropsStaleAnswers();
    void knownAndOffendersOverManyIds();
    void authorIdKeptWithTheComment_data();
    void authorIdKeptWithTheComment();
    void offendersByIdAndByName();
    void problemsJudgeStoredScores();
    void currentAndPendingFollowFullScan();
    void completeScanSettlesWhatItNoLongerFinds_data();
    void completeScanSettlesWhatItNoLongerFinds();
    void completeScanTakesRepliesWithOurThread_data();
    void completeScanTakesRepliesWithOurThread();
    void olderFileGainsTheGoneColumns();
    void defaultsOfUnreadableValues();
    void partsAndOutlineEqualAWholeRead_data();
    void partsAndOutlineEqualAWholeRead();
    void canPick_data();
    void canPick();
    void daily();
    void deletedAuthorsAndRecent();
    void recentIdsOrder();
    void exportOrderAndStreaming();
    void timesAreLocalAcrossDaylightSaving_data();
    void timesAreLocalAcrossDaylightSaving();

private:
    // Lives as long as the test object, so every file of the run is made inside it and removed
    // along with it.
    QTemporaryDir m_dir;
    QString m_path;
    ScanStore *m_store = nullptr;
    // Numbers the files so that each test function and each data row gets an empty file, since
    // QTest calls init and cleanup around every row.
    int m_counter = 0;
};

void StoreRecordsTest::init()
{
    m_path = m_dir.filePath(QStringLiteral("records-%1.sqlite").arg(++m_counter));
    m_store = new ScanStore(m_path);
    // A keep period of a hundred years keeps the tests' fixed timestamps well inside the kept
    // range.
    m_store->setKeepDays(365 * 100);
}

void StoreRecordsTest::cleanup()
{
    // Deleting the store closes its file before the next init opens a new one.
    delete m_store;
    m_store = nullptr;
}

// Column values that repeat from row to row, then change to none, to empty, to a long text and
// back: every record reads what was stored, in order.
void StoreRecordsTest::readsRepeatedAndChangingTexts()
{
    ScanStore &s = *m_store;
    // 200 characters, long enough to differ clearly from the short values around it.
    const QString longText = QString(200, u'x');
    // Thirteen avatars: a repeated value, then none, then an empty string, the long text twice and
    // back again, so each kind of change between neighbouring rows is read at least once.
    const QList<std::optional<QString>> avatars{QStringLiteral("https://img.example/a.jpg"),
                                                QStringLiteral("https://img.example/a.jpg"),
                                                std::nullopt,
                                                QStringLiteral("https://img.example/a.jpg"),
                                                QString(),
                                                QString(),
                                                longText,
                                                longText,
                                                QString(),
                                                QStringLiteral("https://img.example/b.jpg"),
                                                QStringLiteral("https://img.example/a.jpg"),
                                                std::nullopt,
                                                QString()};
    QList<Comment> page;
    for (qsizetype i = 0; i < avatars.size(); ++i) {
        // Every third comment gets the long text and odd ones are spam, so text and state change
        // on a different rhythm from the avatars.
        Comment c = makeComment(QStringLiteral("r%1").arg(i), i % 3 == 0 ? longText : QStringLiteral("same"),
                                i % 2 ? QStringLiteral("spam") : QStringLiteral("ok"));
        // All rows share one sighting, so publication time sets the read order: each later index
        // is 1000 ms older.
        c.publishedAt = 1.7e12 - double(i) * 1000.0;   // read back in this order
        c.avatar = avatars.at(i);
        page.append(c);
    }
    QVERIFY(s.remember(yt, postA, page, std::nullopt, at(1)));
    const QList<ScanStore::Record> records = s.comments(postA, 100);
    QCOMPARE(records.size(), page.size());
    for (qsizetype i = 0; i < page.size(); ++i) {
        QCOMPARE(records.at(i).id, page.at(i).id);
        QCOMPARE(records.at(i).text, page.at(i).text);
        QCOMPARE(records.at(i).state, page.at(i).state);
        // Compared as optionals, so none and an empty string must each read back as given, not as
        // one another.
        QCOMPARE(records.at(i).avatar, page.at(i).avatar);
        QCOMPARE(records.at(i).post, postA);
    }
}

void StoreRecordsTest::rememberTwiceWithSameText()
{
    ScanStore &s = *m_store;
    Comment c = makeComment("c1", "hello");
    c.avatar = "https://img.example/1.jpg";
    // The first sighting stores rules "rules-1"; the second passes none, which shows the column is
    // overwritten rather than kept.
    QVERIFY(s.remember(yt, postA, {c}, QStringLiteral("rules-1"), at(1)));
    // The answer carries the hash of the stored text, so it is accepted and kept together with the
    // options that were asked.
    QVERIFY(s.rememberAI(yt, {{"c1", TextHashes::hash("hello"), AIScore{0.9, 0.1, 0.0}}}, "spam,abuse"));
    QVERIFY(s.markKept(yt, {"c1"}, at(2)));
    QVERIFY(s.markDeleted(yt, {"c1"}, at(2)));

    c.state = "spam";
    // Same id and same text, now on postB and flagged: the text hash is unchanged, so the AI
    // answer, its options and the kept mark survive, while post, state, last sighting and rules
    // take the new values.
    QVERIFY(s.remember(yt, postB, {c}, std::nullopt, at(3)));
    const auto known = s.known(yt, {"c1"});
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(known.value("c1").score, (AIScore{0.9, 0.1, 0.0}));
    QCOMPARE(known.value("c1").options, QStringLiteral("spam,abuse"));
    QVERIFY(known.value("c1").kept);
    QCOMPARE(known.value("c1").rules, std::nullopt);   // rules take the new value, absent too
    const auto records = s.comments(postB, 10);
    QCOMPARE(records.size(), 1);
    // The first sighting stays at day 1; only the last one moves to day 3.
    QCOMPARE(records.first().firstSeenAt, at(1));
    QCOMPARE(records.first().lastSeenAt, at(3));
    QCOMPARE(records.first().deletedAt, std::nullopt);   // seen again: no longer deleted
    QCOMPARE(records.first().post, postB);
    QCOMPARE(records.first().state, QStringLiteral("spam"));
}

void StoreRecordsTest::rememberWithChangedText()
{
    ScanStore &s = *m_store;
    QVERIFY(s.remember(yt, postA, {makeComment("c1", "hello")}, std::nullopt, at(1)));
    QVERIFY(s.rememberAI(yt, {{"c1", TextHashes::hash("hello"), AIScore{0.9, 0.1, 0.0}}}, "spam"));
    QVERIFY(s.markKept(yt, {"c1"}, at(2)));
    // The edited text changes the hash, so everything tied to the old text goes: score, options
    // and kept mark.
    QVERIFY(s.remember(yt, postA, {makeComment("c1", "hello, edited")}, std::nullopt, at(3)));
    const auto k = s.known(yt, {"c1"}).value("c1");
    QCOMPARE(k.hash, TextHashes::hash("hello, edited"));
    QCOMPARE(k.score, std::nullopt);
    QCOMPARE(k.options, std::nullopt);
    QVERIFY(!k.kept);
    RawDb raw(m_path);
    // Checked on the raw row as well: the three score columns and the options are NULL in the
    // file, not just hidden by the read.
    QCOMPARE(raw.count("comments WHERE spam IS NULL AND abuse IS NULL AND sexual IS NULL AND options IS NULL"), 1);
}

void StoreRecordsTest::rememberManyInOrder()
{
    // 120 comments, one of them twice with different texts: every comment stored, the later
    // sighting of the same id wins as if each were stored on its own.
    ScanStore &s = *m_store;
    // dup first gets an AI answer for "first", so the test can see whether a later text within one
    // batch drops it.
    QVERIFY(s.remember(yt, postA, {makeComment("dup", "first")}, std::nullopt, at(1)));
    QVERIFY(s.rememberAI(yt, {{"dup", TextHashes::hash("first"), AIScore{0.9, 0.1, 0.0}}}, "spam"));
    // dup overwrites slots 10 and 110 of the 120-comment page: the 118 remaining page ids plus dup
    // give the 119 stored rows expected below.
    QList<Comment> page = vt::test::makePage("m", 120);
    // The earlier copy is spam with the old text; the later copy, ok with "second", must be the
    // one that stays.
    page[10] = makeComment("dup", "first", "spam");
    page[110] = makeComment("dup", "second");
    QVERIFY(s.remember(yt, postA, page, std::nullopt, at(2)));
    QCOMPARE(s.comments(postA, 1000).size(), 119);
    const auto known = s.known(yt, {"dup", "m0", "m119"});
    QCOMPARE(known.size(), 3);
    QCOMPARE(known["dup"].hash, TextHashes::hash("second"));
    QCOMPARE(known["dup"].state, std::optional<QString>("ok"));
    QVERIFY(!known["dup"].score);   // the text changed within the scan
    QCOMPARE(s.stats().comments, 119);
    QCOMPARE(s.stats().flagged, 10);   // every tenth of the page, where "dup" took the places of m10 and m110
}

void StoreRecordsTest::storeTextOffErasesPersonalData()
{
    ScanStore &s = *m_store;
    Comment c = makeComment("c1", "private words");
    c.avatar = "https://img.example/1.jpg";
    QVERIFY(s.remember(yt, postA, {c}, std::nullopt, at(1)));
    // With text storage off, another sighting of the same comment must also erase what the first
    // sighting stored.
    s.setStoreText(false);
    QVERIFY(s.remember(yt, postA, {c}, std::nullopt, at(2)));
    RawDb raw(m_path);
    const auto row = raw.rows("SELECT author, text, avatar, hash FROM comments").first();
    QVERIFY(row.at(0).isNull() && row.at(1).isNull() && row.at(2).isNull());
    // The hash is still written, so edits and AI answers can be matched without the text.
    QCOMPARE(row.at(3).toString(), TextHashes::hash("private words"));
}

void StoreRecordsTest::missingAvatarKeepsStoredOne()
{
    ScanStore &s = *m_store;
    Comment c = makeComment("c1", "hi");
    c.avatar = "https://img.example/1.jpg";
    QVERIFY(s.remember(yt, postA, {c}, std::nullopt, at(1)));
    // A sighting without an avatar keeps the stored one; only a new value replaces it.
    c.avatar.reset();
    QVERIFY(s.remember(yt, postA, {c}, std::nullopt, at(2)));
    QCOMPARE(s.comments(postA, 1).first().avatar, QStringLiteral("https://img.example/1.jpg"));
    c.avatar = "https://img.example/2.jpg";
    QVERIFY(s.remember(yt, postA, {c}, std::nullopt, at(3)));
    QCOMPARE(s.comments(postA, 1).first().avatar, QStringLiteral("https://img.example/2.jpg"));
}

void StoreRecordsTest::storedKind_data()
{
    // state and reason make up the comment's verdict, aiKind is the AI's kind with empty meaning
    // none, and kind is the expected value of the kind column.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("aiKind");   // empty: none
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("kind");
    // The rows fix how kind is chosen for spam: the AI kind first, else the second field of a
    // "dict:" reason when a word follows it, else "spam"; ok and skip comments get an empty kind
    // whatever the AI or the reason say.
    QTest::newRow("AI kind wins") << "spam"
                                  << "sexual"
                                  << "dict:abuse:word"
                                  << "sexual";
    QTest::newRow("word list kind") << "spam"
                                    << ""
                                    << "dict:abuse:word"
                                    << "abuse";
    // The kind is the field between the first two colons, so further colons inside the word do not
    // matter.
    QTest::newRow("word with colons") << "spam"
                                      << ""
                                      << "dict:sexual:a:b"
                                      << "sexual";
    // An empty word after the kind does not count as a word list hit.
    QTest::newRow("no word") << "spam"
                             << ""
                             << "dict:abuse:"
                             << "spam";
    QTest::newRow("no word list hit") << "spam"
                                      << ""
                                      << "link,promo"
                                      << "spam";
    QTest::newRow("own keyword") << "spam"
                                 << ""
                                 << "custom:word"
                                 << "spam";
    QTest::newRow("ok with AI kind") << "ok"
                                     << "abuse"
                                     << ""
                                     << "";
    QTest::newRow("skip") << "skip"
                          << ""
                          << "dict:abuse:word"
                          << "";
}

void StoreRecordsTest::storedKind()
{
    QFETCH(QString, state);
    QFETCH(QString, aiKind);
    QFETCH(QString, reason);
    QFETCH(QString, kind);
    ScanStore &s = *m_store;
    Comment c = makeComment("c1", "text", state, reason);
    if (!aiKind.isEmpty())
        c.aiKind = aiKind;
    QVERIFY(s.remember(yt, postA, {c}, std::nullopt, at(1)));
    RawDb raw(m_path);
    QCOMPARE(raw.value("SELECT kind FROM comments").toString(), kind);
    // An empty kind is stored as an empty string, never as NULL.
    QCOMPARE(raw.value("SELECT kind FROM comments").isNull(), false);

    // rememberVerdicts writes the same kind; unknown comments are not created.
    QVERIFY(s.rememberVerdicts(yt, {makeComment("c1", "text", "ok"), makeComment("zz", "new")}));
    QCOMPARE(raw.value("SELECT kind FROM comments").toString(), QString());
    // Writing the original verdict back restores the same kind remember wrote.
    QVERIFY(s.rememberVerdicts(yt, {c}));
    QCOMPARE(raw.value("SELECT kind FROM comments").toString(), kind);
    QCOMPARE(raw.count("comments"), 1);
}

void StoreRecordsTest::rememberAIDropsStaleAnswers()
{
    ScanStore &s = *m_store;
    QVERIFY(s.remember(yt, postA, {makeComment("c1", "now")}, std::nullopt, at(1)));
    // The answer's hash is of "before" while the stored text is "now", so it is dropped; the
    // answer for the unknown id "nope" is ignored, and the call still reports success.
    QVERIFY(
        s.rememberAI(yt, {{"c1", TextHashes::hash("before"), AIScore{0.9, 0, 0}}, {"nope", "x", AIScore{}}}, "spam"));
    QCOMPARE(s.known(yt, {"c1"}).value("c1").score, std::nullopt);
    QCOMPARE(s.known(yt, {"c1"}).value("c1").options, std::nullopt);
}

void StoreRecordsTest::knownAndOffendersOverManyIds()
{
    ScanStore &s = *m_store;
    // 1,100 stored comments are looked up with 1,200 ids; the result holds entries only for ids
    // that exist.
    const auto page = vt::test::makePage("k", 1100);
    QVERIFY(s.remember(yt, postA, page, std::nullopt, at(1)));
    QStringList ids;
    for (int i = 0; i < 1200; ++i)   // 100 of them were never stored
        ids.append(QStringLiteral("k%1").arg(i));
    const auto known = s.known(yt, ids);
    QCOMPARE(known.size(), 1100);
    QCOMPARE(known.value("k1099").hash, TextHashes::hash(page.last().text));
    // Lookups are per site: the same ids under another site find nothing.
    QVERIFY(s.known("instagram", ids).isEmpty());

    // Authors: every comment of k0..k599 deleted; the list holds 1,200 names and an empty one.
    QVERIFY(s.markDeleted(yt, ids.mid(0, 600), at(2)));
    // The names follow the page's authors, author-k0 to author-k1199, with an empty name first;
    // only the 600 whose comments were deleted are counted, once each, and the empty name never
    // is.
    QStringList authors{QString()};
    for (int i = 0; i < 1200; ++i)
        authors.append(QStringLiteral("author-k%1").arg(i));
    const auto offenders = s.offenders(yt, authors);
    QCOMPARE(offenders.size(), 600);
    QCOMPARE(offenders.value("author-k599"), 1);
    QVERIFY(!offenders.contains("author-k600"));
    QVERIFY(!offenders.contains(QString()));
    // Empty id lists are accepted: markDeleted succeeds and known returns nothing.
    QVERIFY(s.markDeleted(yt, {}, at(2)));
    QVERIFY(s.known(yt, {}).isEmpty());
}

void StoreRecordsTest::authorIdKeptWithTheComment_data()
{
    // Two sightings of one comment; an invalid id means the page gave none.
    QTest::addColumn<bool>("textFirst");   // storeText at the first sighting
    QTest::addColumn<QVariant>("idFirst");
    QTest::addColumn<bool>("seenAgain");
    QTest::addColumn<bool>("textSecond");
    QTest::addColumn<QVariant>("idSecond");
    QTest::addColumn<QVariant>("stored");   // the author_id column afterwards; invalid: null

    // An invalid QVariant stands for a sighting that gives no author id.
    const QVariant none;
    const QVariant uc1(QStringLiteral("UCaaaaaaaaaaaaaaaaaaaaa1"));
    const QVariant uc2(QStringLiteral("UCbbbbbbbbbbbbbbbbbbbbb2"));
    // The rows show the rules: a blank id counts as none, a later sighting without an id keeps the
    // stored one, a new id replaces it, and with author texts off nothing is written and a stored
    // id is erased.
    QTest::newRow("kept") << true << uc1 << false << true << none << uc1;
    QTest::newRow("none") << true << none << false << true << none << none;
    QTest::newRow("blank is none") << true << QVariant(QStringLiteral("  ")) << false << true << none << none;
    QTest::newRow("read without id later: kept") << true << uc1 << true << true << none << uc1;
    QTest::newRow("id given later") << true << none << true << true << uc1 << uc1;
    QTest::newRow("the page's newer id") << true << uc1 << true << true << uc2 << uc2;
    QTest::newRow("author texts off: not written") << false << uc1 << false << false << none << none;
    QTest::newRow("author texts turned off: erased") << true << uc1 << true << false << uc1 << none;
    QTest::newRow("author texts turned off, no id: erased") << true << uc1 << true << false << none << none;
}

void StoreRecordsTest::authorIdKeptWithTheComment()
{
    QFETCH(bool, textFirst);
    QFETCH(QVariant, idFirst);
    QFETCH(bool, seenAgain);
    QFETCH(bool, textSecond);
    QFETCH(QVariant, idSecond);
    QFETCH(QVariant, stored);
    ScanStore &s = *m_store;
    // Builds one sighting of c1 and sets authorId only when the row's value is valid, so an
    // invalid value leaves the comment's default.
    const auto sighting = [&](const QVariant &id) {
        Comment c = makeComment("c1", "hello");
        if (id.isValid())
            c.authorId = id.toString();
        return c;
    };
    // The text setting is switched before each sighting, as it could be between two scans.
    s.setStoreText(textFirst);
    QVERIFY(s.remember(yt, postA, {sighting(idFirst)}, std::nullopt, at(1)));
    if (seenAgain) {
        s.setStoreText(textSecond);
        QVERIFY(s.remember(yt, postA, {sighting(idSecond)}, std::nullopt, at(2)));
    }
    RawDb raw(m_path);
    const QVariant value = raw.value("SELECT author_id FROM comments WHERE id = 'c1'");
    // A NULL column reads as a null QVariant and is matched against an invalid expected value.
    QCOMPARE(value.isNull(), !stored.isValid());
    if (stored.isValid())
        QCOMPARE(value.toString(), stored.toString());
}

void StoreRecordsTest::offendersByIdAndByName()
{
    ScanStore &s = *m_store;
    // 1,100 deleted comments, each author with an id, plus deletions stored without one.
    QList<Comment> page = vt::test::makePage("k", 1100);
    // Each author id is "UC-" plus the comment id, so UC-k0 to UC-k1099 all belong to deleted
    // comments.
    for (Comment &c : page)
        c.authorId = QStringLiteral("UC-") + c.id;
    Comment sameName = makeComment("x1", "old");
    sameName.authorName = QStringLiteral("author-k5");   // someone else under k5's name, no id
    Comment noId = makeComment("x2", "old");
    noId.authorName = QStringLiteral("nameless");
    page << sameName << noId;
    QVERIFY(s.remember(yt, postA, page, std::nullopt, at(1)));
    QStringList stored;
    for (const Comment &c : page)
        stored.append(c.id);
    // Every stored comment of postA, the two extras included, is marked deleted.
    QVERIFY(s.markDeleted(yt, stored, at(2)));
    // Another site and a comment not deleted count for nothing.
    Comment elsewhere = makeComment("i1", "x");
    elsewhere.authorId = QStringLiteral("UC-k1");
    QVERIFY(s.remember(QStringLiteral("instagram"), QStringLiteral("https://www.instagram.com/p/q/"), {elsewhere},
                       std::nullopt, at(1)));
    Comment alive = makeComment("a1", "x");
    alive.authorId = QStringLiteral("UC-k2");
    QVERIFY(s.remember(yt, postB, {alive}, std::nullopt, at(1)));

    // The id list starts with an empty and a blank id, neither of which may match anything.
    QStringList ids{QString(), QStringLiteral("  ")};
    for (int i = 0; i < 1200; ++i)
        ids.append(QStringLiteral("UC-k%1").arg(i));
    const QHash<QString, int> byId = s.offenderIds(yt, ids);
    QCOMPARE(byId.size(), 1100);
    QCOMPARE(byId.value("UC-k1"), 1);
    // UC-k2 counts 1: its deleted k2 counts, while its live comment on postB does not.
    QCOMPARE(byId.value("UC-k2"), 1);
    QCOMPARE(byId.value("UC-k1099"), 1);
    QVERIFY(!byId.contains("UC-k1100") && !byId.contains(QString()));
    // The deletion of k1 is on YouTube, so the same id asked under Instagram counts nothing, and
    // Instagram's i1 was never deleted.
    QCOMPARE(s.offenderIds(QStringLiteral("instagram"), {"UC-k1"}), (QHash<QString, int>{}));

    const QStringList names{"author-k5", "author-k6", "author-x2", "nameless", "nobody"};
    // By name, author-k5 counts both k5 and x1, which share that name; author-x2 finds nothing
    // because x2 was renamed nameless; nobody is left out rather than counted as 0.
    QCOMPARE(s.offenders(yt, names), (QHash<QString, int>{{"author-k5", 2}, {"author-k6", 1}, {"nameless", 1}}));
    // With the third argument true, only comments stored without an author id count: author-k5
    // drops to x1's single deletion, and author-k6, whose comment had an id, disappears.
    QCOMPARE(s.offenders(yt, names, true), (QHash<QString, int>{{"author-k5", 1}, {"nameless", 1}}));
}

void StoreRecordsTest::problemsJudgeStoredScores()
{
    ScanStore &s = *m_store;
    QVERIFY(s.remember(yt, postA,
                       {makeComment("a", "a"), makeComment("b", "b"), makeComment("c", "c"), makeComment("d", "d"),
                        makeComment("e", "e")},
                       std::nullopt, at(1)));
    // a's sexual score is high, but sexual was not among the options asked for a, so it must not
    // count.
    QVERIFY(s.rememberAI(yt,
                         {{"a", TextHashes::hash("a"), AIScore{0.5, 0.4, 0.9}},
                          {"d", TextHashes::hash("d"), AIScore{0.9, 0, 0}},
                          {"e", TextHashes::hash("e"), AIScore{0.9, 0, 0}}},
                         "spam,abuse"));
    QVERIFY(s.rememberAI(yt, {{"b", TextHashes::hash("b"), AIScore{0.1, 0.3, 0.2}}}, "spam,abuse,sexual"));
    QVERIFY(s.markDeleted(yt, {"d"}, at(2)));
    QVERIFY(s.markKept(yt, {"e"}, at(2)));
    // problems maps a comment id to a kind and a prob; the expected values match the sum of the
    // asked scores, 0.5 + 0.4 = 0.9 for a and 0.1 + 0.3 + 0.2 = 0.6 for b, with the kind being the
    // largest asked score (spam for a, abuse for b).
    const auto problems = s.problems(postA);
    QCOMPARE(problems.size(), 2);                                 // c has no answer, d is deleted, e is kept
    QCOMPARE(problems.value("a").kind, QStringLiteral("spam"));   // sexual was not asked
    QCOMPARE(problems.value("a").prob, 0.9);
    QCOMPARE(problems.value("b").kind, QStringLiteral("abuse"));
    // The three-term sum is not exactly 0.6 in binary floating point, hence the fuzzy compare.
    QVERIFY(qFuzzyCompare(problems.value("b").prob, 0.6));
}

void StoreRecordsTest::currentAndPendingFollowFullScan()
{
    ScanStore &s = *m_store;
    QVERIFY(
        s.remember(yt, postA,
                   {makeComment("old-del", "x", "spam"), makeComment("old", "y", "spam"), makeComment("old-ok", "y2")},
                   std::nullopt, at(1)));
    // old-del is deleted an hour after it was first seen, before the full scan.
    QVERIFY(s.markDeleted(yt, {"old-del"}, at(1, 13)));
    QVERIFY(s.remember(yt, postA, {makeComment("new", "z", "spam"), makeComment("new-ok", "w")}, std::nullopt, at(3)));
    // The last argument is the full scan time; comments last seen before it that are not deleted
    // drop out of the post's current list.
    QVERIFY(s.record(ScanStore::Post{yt, postA, "A", at(3), 0, 0, false, 0, {}, at(3)}));   // a full scan at day 3

    QStringList seen;
    for (const auto &r : s.comments(postA, 100))
        seen.append(r.id);
    QCOMPARE(seen, QStringList({"new", "new-ok", "old-del"}));   // newest sighting first, then storage order
    // Only "new" is pending: it is spam, seen at the full scan and not deleted; old was seen
    // earlier, and new-ok is not spam.
    QCOMPARE(s.pendingIDs(postA), QStringList{"new"});
    QCOMPARE(s.pending(postA).size(), 1);
    QVERIFY(s.pending(postA).first().isPendingSpam());
    // {2, 1} matches the two comments seen at the full scan and the one pending spam among them.
    QCOMPARE(s.syncCounts(postA), (ScanStore::Counts{2, 1}));
    QCOMPARE(s.comments(postA, 1).size(), 1);
    // recentIDs ignores the full scan: every undeleted comment.
    QCOMPARE(s.recentIDs(postA, 100).size(), 4);
}

// A complete scan of a post that no longer finds a stored comment: one our deletion was under way
// for when it was cut short counts as deleted (on the post too); any other is gone from the site,
// never counted as the owner's deletion; nothing stays pending. What the scan saw, what is
// deleted already and replies gone with their thread are left as they are.
void StoreRecordsTest::completeScanSettlesWhatItNoLongerFinds_data()
{
    QTest::addColumn<QString>("before");    // "spam", "ok", "removing" (spam being deleted), "deleted", "thread"
    QTest::addColumn<bool>("seen");         // whether the complete scan found it
    QTest::addColumn<QString>("deleted");   // "yes" when it is recorded deleted afterwards
    QTest::addColumn<QString>("gone");
    QTest::newRow("spam gone from the site") << "spam" << false << ""
                                             << "site";
    QTest::newRow("unflagged gone from the site") << "ok" << false << ""
                                                  << "site";
    QTest::newRow("our deletion was under way") << "removing" << false << "yes"
                                                << "";
    QTest::newRow("our deletion did not happen") << "removing" << true << ""
                                                 << "";
    QTest::newRow("still there") << "spam" << true << ""
                                 << "";
    QTest::newRow("deleted before") << "deleted" << false << "yes"
                                    << "";
    QTest::newRow("went with its thread") << "thread" << false << "yes"
                                          << "thread";
}

void StoreRecordsTest::completeScanSettlesWhatItNoLongerFinds()
{
    QFETCH(QString, before);
    QFETCH(bool, seen);
    QFETCH(QString, deleted);
    QFETCH(QString, gone);
    ScanStore &s = *m_store;
    const ScanStore::PostKey key{yt, postA};
    // Every row except "ok" starts as spam; "removing", "deleted" and "thread" are then set by the
    // mark calls below.
    const QString state = before == QLatin1String("ok") ? QStringLiteral("ok") : QStringLiteral("spam");
    QVERIFY(
        s.remember(yt, postA, {makeComment("c", "x", state), makeComment("keep", "y", "spam")}, std::nullopt, at(1)));
    // The first complete scan, recorded at day 1, before any mark is made.
    QVERIFY(s.record(ScanStore::Post{yt, postA, "A", at(1), 2, 2, false, 0, {}, at(1)}));
    if (before == QLatin1String("removing"))
        QVERIFY(s.markRemoving(key, {"c"}, at(2)));
    else if (before == QLatin1String("deleted"))
        QVERIFY(s.markDeleted(key, {"c"}, at(2)));
    else if (before == QLatin1String("thread"))
        QVERIFY(s.markGone(key, {"c"}, ScanStore::Gone::withThread, at(2)));
    // posts(10) holds only postA here, so value(0) is its row.
    const int deletedBefore = s.posts(10).value(0).deleted;
    // A reply that went with its thread left the post with the owner's deletion: counted with it.
    QCOMPARE(deletedBefore, before == QLatin1String("deleted") || before == QLatin1String("thread") ? 1 : 0);
    // Its author is no repeat offender for it: only what the owner picked counts.
    QCOMPARE(s.offenders(yt, {QStringLiteral("author-c")}).value(QStringLiteral("author-c")),
             before == QLatin1String("deleted") ? 1 : 0);

    // The rescan: sightings first, then the post row, then what it no longer found.
    QList<Comment> page{makeComment("keep", "y", "spam")};
    if (seen)
        page.append(makeComment("c", "x", state));
    QVERIFY(s.remember(yt, postA, page, std::nullopt, at(3)));
    // The post row carries the deletions counted so far, so any increase afterwards comes from
    // settleUnseen alone.
    QVERIFY(s.record(ScanStore::Post{yt, postA, "A", at(3), int(page.size()), 0, false, deletedBefore, {}, at(3)}));
    // When c was not found the seen list names "keep" twice, so it has two entries either way.
    const std::optional<ScanStore::Unseen> settled = s.settleUnseen(key, {"keep", seen ? "c" : "keep"}, at(3, 13));
    QVERIFY(settled);

    std::optional<ScanStore::Record> c;
    for (const ScanStore::Record &r : s.allComments(100))
        if (r.id == QLatin1String("c"))
            c = r;
    QVERIFY(c);
    QCOMPARE(c->deletedAt.has_value() ? QStringLiteral("yes") : QString(), deleted);
    QCOMPARE(c->gone, gone);
    // After settling, c can be pending only when the scan saw it.
    QVERIFY(!c->isPendingSpam() || seen);
    QCOMPARE(s.pendingIDs(postA).contains("c"), seen && state == QLatin1String("spam"));
    const bool countedNow = before == QLatin1String("removing") && !seen;
    // Only a deletion that was under way is newly counted, which happens in the "removing" row
    // without a sighting; a comment deleted before was counted already.
    QCOMPARE(settled->deleted, countedNow ? QStringList{"c"} : QStringList());
    // Only comments taken by the site are reported as gone; c's "thread" mark was set before the
    // scan and is not reported again.
    QCOMPARE(settled->gone, !seen && gone == QLatin1String("site") ? QStringList{"c"} : QStringList());
    // The post's count grows by exactly the one newly counted deletion, or not at all.
    QCOMPARE(s.posts(10).value(0).deleted, deletedBefore + (countedNow ? 1 : 0));
    QCOMPARE(s.stats().deleted, deleted == QLatin1String("yes") ? 1 : 0);
    // The statistics count as pending what the post's list offers, by the same condition.
    QCOMPARE(s.stats().flagged, int(s.pendingIDs(postA).size()));
    QCOMPARE(s.stats(yt).flagged, int(s.pendingIDs(postA).size()));
    // A later scan that finds it again takes the mark away.
    QVERIFY(s.remember(yt, postA, {makeComment("c", "x", state)}, std::nullopt, at(4)));
    for (const ScanStore::Record &r : s.allComments(100))
        if (r.id == QLatin1String("c"))
            QCOMPARE(r.gone, QString());
}

// A complete scan that no longer finds the replies of a thread our deletion took (recorded as
// deleted before, or under way when it was cut short) records them as gone with it: the owner's
// deletion, counted on the post, whether the reply's id starts with its thread's or it names its
// thread. Where the site itself took the thread, its replies are gone from the site too.
void StoreRecordsTest::completeScanTakesRepliesWithOurThread_data()
{
    QTest::addColumn<QString>("thread");   // "deleted", "removing" or "spam" (the site took it)
    QTest::addColumn<QString>("reply");    // its reply's id
    QTest::addColumn<QString>("gone");     // how the reply is recorded
    QTest::addColumn<int>("counted");      // the post's deletions the scan adds
    QTest::newRow("deleted before") << "deleted"
                                    << "t.1"
                                    << "thread" << 1;
    QTest::newRow("under way") << "removing"
                               << "t.1"
                               << "thread" << 2;
    QTest::newRow("a reply naming its thread") << "deleted"
                                               << "r18"
                                               << "thread" << 1;
    QTest::newRow("taken by the site") << "spam"
                                       << "t.1"
                                       << "site" << 0;
}

void StoreRecordsTest::completeScanTakesRepliesWithOurThread()
{
    QFETCH(QString, thread);
    QFETCH(QString, reply);
    QFETCH(QString, gone);
    QFETCH(int, counted);
    ScanStore &s = *m_store;
    const ScanStore::PostKey key{yt, postA};
    Comment c = makeComment(reply, "a reply");
    // Both reply forms name t as parent; t.1 also starts with the thread's id, while r18 shares
    // nothing with it.
    c.parent = QStringLiteral("t");
    // keep is the only comment the later scan will see.
    QVERIFY(s.remember(yt, postA, {makeComment("t", "x", "spam"), c, makeComment("keep", "y")}, std::nullopt, at(1)));
    // A complete scan recorded at day 1 with three comments.
    QVERIFY(s.record(ScanStore::Post{yt, postA, "A", at(1), 3, 1, false, 0, {}, at(1)}));
    if (thread == QLatin1String("deleted"))
        QVERIFY(s.markDeleted(key, {"t"}, at(2)));
    else if (thread == QLatin1String("removing"))
        QVERIFY(s.markRemoving(key, {"t"}, at(2)));
    // Read after the marks, so the expected increase counts only what settleUnseen adds.
    const int before = s.post(postA)->deleted;

    // Only keep is seen, so the thread and its reply are both unseen.
    const std::optional<ScanStore::Unseen> settled = s.settleUnseen(key, {"keep"}, at(3));
    QVERIFY(settled);
    // The counts match: "under way" adds 2, the thread whose deletion was cut short and its reply;
    // "deleted before" adds only the reply, the thread being counted already; the site's own
    // removal adds none.
    QCOMPARE(settled->withThread, gone == QLatin1String("thread") ? QStringList{reply} : QStringList());
    QCOMPARE(s.post(postA)->deleted, before + counted);
    std::optional<ScanStore::Record> stored;
    for (const ScanStore::Record &r : s.allComments(100))
        if (r.id == reply)
            stored = r;
    QVERIFY(stored);
    QCOMPARE(stored->gone, gone);
    // A reply gone with our thread gets a deletion time; one taken by the site does not.
    QCOMPARE(stored->deletedAt.has_value(), gone == QLatin1String("thread"));
    // Its author is no repeat offender for it: only what the owner picked counts.
    QCOMPARE(s.offenders(yt, {stored->author}).value(stored->author), 0);
}

// A history written before comments could be gone opens with the new columns added, its
// comments all still on their posts.
void StoreRecordsTest::olderFileGainsTheGoneColumns()
{
    {
        // The raw connection lays down an older comments table without the gone columns; this
        // works only because the store made in init has not written its own schema yet, and the
        // block closes the connection before the store opens the file.
        RawDb raw(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        QVERIFY(
            raw.exec("CREATE TABLE comments (site TEXT NOT NULL, id TEXT NOT NULL, post TEXT NOT NULL, "
                     "hash TEXT NOT NULL, options TEXT, spam REAL, abuse REAL, sexual REAL, seen_at REAL NOT NULL, "
                     "author TEXT, text TEXT, published_at REAL, like_count REAL, state TEXT, kind TEXT, reason TEXT, "
                     "ai_prob REAL, first_seen_at REAL, deleted_at REAL, avatar TEXT, rules TEXT, kept_at REAL, "
                     "PRIMARY KEY (site, id))"));
        QVERIFY(raw.exec("INSERT INTO comments (site, id, post, hash, seen_at, state, text) VALUES "
                         "('youtube', 'old', 'https://www.youtube.com/watch?v=aaa', 'h', 1.7e9, 'spam', 'x')"));
    }
    ScanStore &s = *m_store;
    // The old row reads as pending spam, so the absent gone columns count as not gone.
    QCOMPARE(s.pendingIDs(postA), QStringList{"old"});
    // markGone then works on the upgraded table and takes the row off the pending list.
    QVERIFY(s.markGone(ScanStore::PostKey{yt, postA}, {"old"}, ScanStore::Gone::fromSite, at(2)));
    QCOMPARE(s.pendingIDs(postA), QStringList());
    QCOMPARE(s.allComments(10).value(0).gone, QStringLiteral("site"));
}

void StoreRecordsTest::defaultsOfUnreadableValues()
{
    ScanStore &s = *m_store;
    QVERIFY(s.remember(yt, postA, {makeComment("c1", "x"), makeComment("c2", "y")}, std::nullopt, at(1)));
    RawDb raw(m_path);
    // c1 loses its state, first sighting and author; each read falls back to a default instead of
    // dropping the row.
    QVERIFY(raw.exec("UPDATE comments SET state = NULL, first_seen_at = NULL, author = NULL WHERE id = 'c1'"));
    // c2's seen_at becomes text instead of a number.
    QVERIFY(raw.exec("UPDATE comments SET seen_at = 'yesterday' WHERE id = 'c2'"));   // unreadable: left out
    const auto records = s.comments(postA, 10);
    QCOMPARE(records.size(), 1);
    // A null state reads as "ok", a null first sighting as the last one, and a null author or kind
    // as empty.
    QCOMPARE(records.first().state, QStringLiteral("ok"));
    QCOMPARE(records.first().firstSeenAt, records.first().lastSeenAt);
    QCOMPARE(records.first().author, QString());
    QCOMPARE(records.first().kind, QString());
}

void StoreRecordsTest::partsAndOutlineEqualAWholeRead_data()
{
    QTest::addColumn<int>("limit");
    // Raw SQL run after the data is stored, to put odd values in front of the paged read and the
    // outline.
    QTest::addColumn<QStringList>("changes");   // raw SQL on the stored post
    QTest::newRow("whole post") << 100 << QStringList();
    QTest::newRow("cut by the limit") << 9 << QStringList();
    // Moving full_at to the latest sighting leaves only the newest round current.
    QTest::newRow("older sightings before a full scan")
        << 100 << QStringList{"UPDATE posts SET full_at = (SELECT MAX(seen_at) FROM comments)"};
    // Covers a null state, a null text, a text deletion time, unreadable seen times, a blob state
    // and a numeric id.
    QTest::newRow("unreadable and odd values")
        << 100
        << QStringList{"UPDATE comments SET state = NULL WHERE id = 's1'",
                       "UPDATE comments SET text = NULL WHERE id = 's2'",
                       "UPDATE comments SET deleted_at = 'soon' WHERE id = 's3'",
                       "UPDATE comments SET seen_at = 'yesterday' WHERE id IN ('s4', 'o4')",
                       "UPDATE comments SET state = x'7370616d' WHERE id = 's5'",
                       "UPDATE comments SET id = 7 WHERE id = 'o5'"};
    // Unreadable rows near the top and an empty text, with a limit small enough to cut the list.
    QTest::newRow("unreadable values, cut by the limit")
        << 7
        << QStringList{"UPDATE comments SET seen_at = 'yesterday' WHERE id IN ('s0', 'o0')",
                       "UPDATE comments SET text = '' WHERE id = 'o1'"};
}

void StoreRecordsTest::partsAndOutlineEqualAWholeRead()
{
    QFETCH(int, limit);
    QFETCH(QStringList, changes);
    ScanStore &s = *m_store;
    // Three sightings of spam, other comments and deletions, with and without publication times.
    for (int round = 0; round < 3; ++round) {
        QList<Comment> comments;
        // Round r stores the ids r, r + 3 and r + 6 below 8, so rounds 0, 1 and 2 store 0, 3, 6,
        // then 1, 4, 7, then 2, 5, each round on its own day.
        for (int i = round; i < 8; i += 3) {
            comments.append(makeComment(QStringLiteral("s%1").arg(i), QStringLiteral("buy %1").arg(i), "spam", "link"));
            Comment other = makeComment(QStringLiteral("o%1").arg(i), QStringLiteral("hello %1").arg(i));
            // Odd ids among the other comments get a publication time; the rest have none.
            if (i % 2)
                other.publishedAt = 1000.0 * i;
            comments.append(other);
        }
        QVERIFY(s.remember(yt, postA, comments, std::nullopt, at(1 + round)));
    }
    // Recorded with no full scan time, so every round stays current unless a row's SQL sets
    // full_at.
    QVERIFY(s.record(ScanStore::Post{yt, postA, "A", at(3), 0, 0, false, 0, {}, std::nullopt}));
    QVERIFY(s.markDeleted(yt, {"s6", "o7"}, at(4)));
    // A spam comment on another post, which no read of postA may return.
    QVERIFY(s.remember(yt, postB, {makeComment("b1", "elsewhere", "spam", "link")}, std::nullopt, at(3)));
    {
        RawDb raw(m_path);
        for (const QString &sql : changes)
            QVERIFY2(raw.exec(sql), qPrintable(sql));
    }

    const QList<ScanStore::Record> whole = s.comments(postA, limit);
    QVERIFY(!whole.isEmpty());
    QList<ScanStore::Record> parts;
    // Pages of two from offset 0 until past limit + 3: with limit 9, offsets 0 to 10 ask for up to
    // 12 rows, and the pieces must still stop at the ninth row, as the whole read does.
    for (int offset = 0; offset < limit + 3; offset += 2)
        parts += s.comments(postA, limit, offset, 2);
    QCOMPARE(parts, whole);
    // One page far larger than the limit is capped by it as well.
    QCOMPARE(s.comments(postA, limit, 0, 1000), whole);

    QList<ScanStore::Record> pending;
    int others = 0;
    // The outline must agree with filtering the whole read: rows with text and no deletion split
    // into the pending spam and a count of the rest.
    for (const ScanStore::Record &r : whole) {
        if (r.text.isEmpty() || r.deletedAt)
            continue;
        if (r.isPendingSpam())
            pending.append(r);
        else
            ++others;
    }
    const ScanStore::Outline outline = s.outline(postA, limit);
    QCOMPARE(outline.pending, pending);
    QCOMPARE(outline.others, others);
}

void StoreRecordsTest::canPick_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("canPick");
    // The rows show that a deleted comment cannot be picked, a skip can be only when its reason is
    // kept or unchanged, and ok or spam can be.
    QTest::newRow("deleted spam") << "spam"
                                  << "" << true << false;
    QTest::newRow("skip other") << "skip"
                                << "owner" << false << false;
    QTest::newRow("skip kept") << "skip"
                               << "kept" << false << true;
    QTest::newRow("skip unchanged") << "skip"
                                    << "unchanged" << false << true;
    QTest::newRow("ok") << "ok"
                        << "" << false << true;
    QTest::newRow("spam") << "spam"
                          << "link" << false << true;
}

void StoreRecordsTest::canPick()
{
    QFETCH(QString, state);
    QFETCH(QString, reason);
    QFETCH(bool, deleted);
    QFETCH(bool, canPick);
    ScanStore::Record r;
    r.state = state;
    r.reason = reason;
    if (deleted)
        r.deletedAt = at(1);
    QCOMPARE(r.canPick(), canPick);
    // isPendingSpam depends only on a spam state and the absence of a deletion time, whatever the
    // reason.
    QCOMPARE(r.isPendingSpam(), state == QLatin1String("spam") && !deleted);
}

void StoreRecordsTest::daily()
{
    ScanStore &s = *m_store;
    // now is day 20 at 18:00; a seven-day window then runs from day 14 up to and including day 20,
    // each day starting at local midnight.
    const QDateTime now = at(20, 18);
    QVERIFY(s.remember(yt, postA, {makeComment("s1", "a", "spam"), makeComment("s2", "b", "spam")}, std::nullopt,
                       at(17, 1)));
    QVERIFY(s.remember(yt, postA, {makeComment("o1", "c", "ok")}, std::nullopt, at(17, 2)));
    // s3 is first seen on day 2, outside the window, but its deletion on day 20 still counts
    // inside it.
    QVERIFY(s.remember(yt, postA, {makeComment("s3", "d", "spam")}, std::nullopt, at(2)));   // before the window
    // At 23:00 on day 19, so both deletions fall on that day; the ok comment o1 counts as a
    // deletion just as spam does.
    QVERIFY(s.markDeleted(yt, {"s1", "o1"}, at(19, 23)));
    // Exactly midnight belongs to the new day.
    QVERIFY(s.markDeleted(yt, {"s3"}, at(20, 0)));

    const auto days = s.daily(7, now);
    QCOMPARE(days.size(), 7);
    QCOMPARE(days.first().day, QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
    QCOMPARE(days.last().day, QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
    // Day 17 holds the two spam comments first seen then, and no deletions.
    QCOMPARE(days.at(3), (ScanStore::DayCount{QDateTime(QDate(2026, 3, 17), QTime(0, 0)), 0, 2}));
    QCOMPARE(days.at(5).deleted, 2);
    QCOMPARE(days.at(6).deleted, 1);
    QCOMPARE(days.at(0), (ScanStore::DayCount{QDateTime(QDate(2026, 3, 14), QTime(0, 0)), 0, 0}));
    // A zero or negative span gives no days.
    QVERIFY(s.daily(0, now).isEmpty());
    QVERIFY(s.daily(-3, now).isEmpty());
}

void StoreRecordsTest::deletedAuthorsAndRecent()
{
    ScanStore &s = *m_store;
    Comment a1 = makeComment("a1", "x");
    a1.authorName = "Ann";
    a1.avatar = "https://img.example/a.jpg";
    Comment a2 = makeComment("a2", "y");
    a2.authorName = "Ann";
    a2.avatar = "https://img.example/b.jpg";
    Comment b1 = makeComment("b1", "z");
    b1.authorName = "Bob";
    Comment e1 = makeComment("e1", "w");
    // An empty author name, which topAuthors leaves out.
    e1.authorName = "";
    QVERIFY(s.remember(yt, postA, {a1, a2, b1, e1}, std::nullopt, at(1)));
    QVERIFY(s.markDeleted(yt, {"a1", "b1", "e1"}, at(2)));
    QVERIFY(s.markDeleted(yt, {"a2"}, at(3)));
    const auto authors = s.topAuthors(10);
    QCOMPARE(authors.size(), 2);
    // Ann's two deletions count together, and her avatar is the one of her latest deleted comment,
    // a2 at day 3.
    QCOMPARE(authors.first(), (ScanStore::Author{yt, "Ann", 2, QStringLiteral("https://img.example/b.jpg")}));
    // identity joins the site and the name with a colon.
    QCOMPARE(authors.first().identity(), QStringLiteral("youtube:Ann"));
    // Bob's comment had no avatar, so none is reported for him.
    QCOMPARE(authors.last().avatar, std::nullopt);
    // A file whose upgrade has not made the authors' own index yet gives the same authors.
    {
        RawDb raw(m_path);
        // Dropping the index must not change the answer, only how it is found.
        QVERIFY(raw.exec("DROP INDEX comments_picked_author_avatar"));
    }
    QCOMPARE(s.topAuthors(10), authors);
    // With a limit of three, a1, the oldest deletion, is cut off.
    QStringList order;
    for (const auto &r : s.recentDeleted(3))
        order.append(r.id);
    QCOMPARE(order, QStringList({"a2", "e1", "b1"}));   // equal times: the later stored row first
}

void StoreRecordsTest::recentIdsOrder()
{
    ScanStore &s = *m_store;
    Comment p = makeComment("published", "x");
    // p's publication time on day 5 is newer than q's first sighting on day 4, so p comes first
    // even though it was stored earlier.
    p.publishedAt = double(at(5).toMSecsSinceEpoch());
    Comment q = makeComment("unpublished", "y");   // placed by its first sighting
    QVERIFY(s.remember(yt, postA, {p}, std::nullopt, at(1)));
    QVERIFY(s.remember(yt, postA, {q}, std::nullopt, at(4)));
    QCOMPARE(s.recentIDs(postA, 10), QStringList({"published", "unpublished"}));
    // A limit of 1 keeps the first entry of that order.
    QCOMPARE(s.recentIDs(postA, 1), QStringList{"published"});
}

void StoreRecordsTest::exportOrderAndStreaming()
{
    ScanStore &s = *m_store;
    QVERIFY(s.remember("instagram", "https://www.instagram.com/p/z/", {makeComment("i1", "x")}, std::nullopt, at(1)));
    QVERIFY(s.remember(yt, postB, {makeComment("b1", "x")}, std::nullopt, at(1)));
    QVERIFY(s.remember(yt, postA, {makeComment("a1", "x")}, std::nullopt, at(1)));
    QVERIFY(s.remember(yt, postA, {makeComment("a2", "x")}, std::nullopt, at(2)));
    QStringList order;
    for (const auto &r : s.allComments(10))
        order.append(r.id);
    // The expected order is consistent with site, then post key, then newest sighting first: the
    // Instagram row, then postA's a2 and a1, then postB's b1.
    QCOMPARE(order, QStringList({"i1", "a2", "a1", "b1"}));
    // The limit cuts the same order short.
    QCOMPARE(s.allComments(2).size(), 2);
    QStringList streamed;
    // The callback returns true to continue; the call succeeds and visits the rows in the same
    // order as allComments.
    QVERIFY(s.eachComment([&](const ScanStore::Record &r) {
        streamed.append(r.id);
        return true;
    }));
    QCOMPARE(streamed, order);
}

void StoreRecordsTest::timesAreLocalAcrossDaylightSaving_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("change");   // a daylight-saving change of the zone
    // Each change is given as the UTC instant at which the zone's offset changes; Lord Howe shifts
    // by only half an hour.
    QTest::newRow("Berlin, spring") << QByteArray("Europe/Berlin")
                                    << QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC);
    QTest::newRow("Berlin, autumn") << QByteArray("Europe/Berlin")
                                    << QDateTime(QDate(2026, 10, 25), QTime(1, 0), Qt::UTC);
    QTest::newRow("Lord Howe, half an hour")
        << QByteArray("Australia/Lord_Howe") << QDateTime(QDate(2026, 4, 4), QTime(15, 0), Qt::UTC);
}

void StoreRecordsTest::timesAreLocalAcrossDaylightSaving()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, change);
    // TZ is saved together with whether it was set at all, so the guard can restore or remove it
    // even when a failing check returns early.
    const QByteArray oldZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", zone);
    auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", oldZone);
        else
            qunsetenv("TZ");
    });
    // Confirms the zone took effect and really changes its offset at the given instant; otherwise
    // the row would test nothing.
    QVERIFY(QDateTime::fromMSecsSinceEpoch(change.toMSecsSinceEpoch() - 1, Qt::LocalTime).offsetFromUtc()
            != QDateTime::fromMSecsSinceEpoch(change.toMSecsSinceEpoch(), Qt::LocalTime).offsetFromUtc());

    // Scans every 10 minutes around the change, three comments each, then deletions of some.
    ScanStore &s = *m_store;
    QList<QDateTime> times;
    for (int step = -4; step <= 4; ++step) {
        // Nine scans from 40 minutes before the change to 40 after, each shifted by step × 7 ms so
        // their millisecond parts differ.
        const QDateTime t = change.addSecs(600 * step).addMSecs(step * 7);
        times.append(t);
        // k runs from 0 to 8, so ids a0 to c8 index back into times.
        const QString k = QString::number(step + 4);
        QVERIFY(s.remember(yt, postA, {makeComment("a" + k, "x"), makeComment("b" + k, "y"), makeComment("c" + k, "z")},
                           std::nullopt, t));
    }
    // One second before the change and exactly at it, so the deletions fall on both sides of it.
    QVERIFY(s.markDeleted(yt, {"a0", "a8"}, change.addSecs(-1)));
    QVERIFY(s.markDeleted(yt, {"b0", "b8"}, change));

    const auto records = s.comments(postA, 100);
    // 9 scans × 3 comments.
    QCOMPARE(records.size(), 27);
    for (const auto &r : records) {
        const QDateTime seen = times.at(r.id.mid(1).toInt());
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(seen.toMSecsSinceEpoch(), Qt::LocalTime);
        // Read times come back in local time with the offset valid at that instant, not the offset
        // of the moment of reading.
        QCOMPARE(r.lastSeenAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(r.lastSeenAt, local);
        QCOMPARE(r.lastSeenAt.offsetFromUtc(), local.offsetFromUtc());
        QCOMPARE(r.lastSeenAt.toString(Qt::ISODateWithMs), local.toString(Qt::ISODateWithMs));
        // Each comment is seen only once, so its first and last sightings are the same instant.
        QCOMPARE(r.firstSeenAt.toString(Qt::ISODateWithMs), local.toString(Qt::ISODateWithMs));
        if (r.deletedAt) {
            const QDateTime gone =
                QDateTime::fromMSecsSinceEpoch((r.id.startsWith('a') ? change.addSecs(-1) : change).toMSecsSinceEpoch(),
                                               Qt::LocalTime);
            QCOMPARE(r.deletedAt->toString(Qt::ISODateWithMs), gone.toString(Qt::ISODateWithMs));
            QCOMPARE(r.deletedAt->offsetFromUtc(), gone.offsetFromUtc());
        }
    }
    // The day of the change is one day, of 23 or 25 hours (or 23.5, 24.5), in the statistics too.
    const QDate changeDay = change.toLocalTime().date();
    // Three days ending the day after the change: the day before it, its own day and the day
    // after.
    const auto days = s.daily(3, QDateTime(changeDay.addDays(1), QTime(12, 0)));
    QCOMPARE(days.size(), 3);
    // The middle day starts at the local midnight of the change day.
    QCOMPARE(days.at(1).day, changeDay.startOfDay());
    int deleted = 0;
    int flagged = 0;
    for (const auto &d : days) {
        deleted += d.deleted;
        flagged += d.flagged;
    }
    // All four deletions fall inside the window, and none of the comments were flagged.
    QCOMPARE(deleted, 4);
    QCOMPARE(flagged, 0);
}

void StoreRecordsTest::pendingSummaryCountsWhatTheFlaggedTabLists()
{
    ScanStore &s = *m_store;
    // Builds a spam comment with the given AI probability, or with none.
    auto spam = [](const QString &id, std::optional<double> prob) {
        Comment c = makeComment(id, "buy now", "spam", "link");
        c.aiProb = prob;
        return c;
    };
    // Before a full scan of post B: its older pending comments are no longer current.
    QVERIFY(s.remember(yt, postB, {spam("old", 0.2)}, std::nullopt, at(1)));
    // a1 to a3 are pending; ok is not spam, and gone is deleted next.
    QVERIFY(s.remember(yt, postA,
                       {spam("a1", 0.91), spam("a2", 0.55), spam("a3", std::nullopt), makeComment("ok", "hi"),
                        spam("gone", 0.1)},
                       std::nullopt, at(2)));
    QVERIFY(s.markDeleted(yt, {"gone"}, at(3)));
    QVERIFY(s.remember(yt, postB, {spam("b1", 0.7)}, std::nullopt, at(4)));
    // The full scan of postB at day 4 leaves old, last seen at day 1, out of the current list.
    QVERIFY(s.record(ScanStore::Post{yt, postB, "B", at(4), 1, 1, false, 0, {}, at(4)}));
    s.setStoreText(false);   // stored without its text: the panel does not list it
    QVERIFY(s.remember(yt, postA, {spam("blind", 0.05)}, std::nullopt, at(5)));
    s.setStoreText(true);
    // Same post key but another site, so the YouTube summary must not count it.
    QVERIFY(s.remember("instagram", postA, {spam("elsewhere", 0.01)}, std::nullopt, at(5)));

    // Four pending: a1, a2, a3 and b1; the lowest of their probabilities is a2's 0.55, since a3
    // has none.
    QCOMPARE(s.pendingSummary(yt, {postA, postB}), (ScanStore::PendingSummary{4, 0.55}));
    QCOMPARE(s.pendingSummary(yt, {postB}), (ScanStore::PendingSummary{1, 0.7}));
    // An empty post list gives the default summary.
    QCOMPARE(s.pendingSummary(yt, {}), ScanStore::PendingSummary{});
    // The same as counting the records themselves.
    int listed = 0;
    for (const QString &post : {postA, postB}) {
        for (const auto &r : s.pending(post))
            listed += r.site == yt && !r.text.isEmpty() ? 1 : 0;
    }
    QCOMPARE(listed, 4);
    // Gone from the site with its thread: no longer listed, no longer counted.
    QVERIFY(s.markGone(ScanStore::PostKey{yt, postA}, {"a2"}, ScanStore::Gone::withThread, at(6)));
    // Without a2 three remain, and the lowest becomes b1's 0.7.
    QCOMPARE(s.pendingSummary(yt, {postA, postB}), (ScanStore::PendingSummary{3, 0.7}));
    // A read limit of 5000 per post is far above these posts' sizes and gives the same result.
    QCOMPARE(s.pendingSummary(yt, {postA, postB}, 5000), (ScanStore::PendingSummary{3, 0.7}));
}

void StoreRecordsTest::pendingSummaryStopsWhereThePanelStops_data()
{
    // perPost cuts each post's read at that many records: 2 stops inside the newest scans, 4 and 5
    // split the publication ties of the day-2 scan, and 8 or INT_MAX read all of postA.
    QTest::addColumn<int>("perPost");
    QTest::newRow("the newest scan only") << 2;
    QTest::newRow("within a scan, by publication") << 4;
    QTest::newRow("within a scan, same publication") << 5;
    QTest::newRow("down to the oldest") << 7;
    QTest::newRow("every record") << 8;
    QTest::newRow("no limit") << INT_MAX;
}

// A post with more records than the panel reads counts the pending comments among those it reads,
// in its order (newest seen, newest published, stored first), not those of the whole post.
void StoreRecordsTest::pendingSummaryStopsWhereThePanelStops()
{
    QFETCH(int, perPost);
    ScanStore &s = *m_store;
    // Makes a comment whose text names its id, with an AI probability and a publication time; spam
    // gets a reason as well.
    auto made = [](const QString &id, const QString &state, double prob, double published) {
        Comment c = makeComment(id, "text of " + id, state, state == "spam" ? "link" : QString());
        c.aiProb = prob;
        c.publishedAt = published;
        return c;
    };
    // Three scans of postA on days 1 to 3 and one of postB; the read order within postA is n1,
    // then m3, m2, then m1, m4, m5 as stored, then o2, o1.
    QVERIFY(s.remember(yt, postA, {made("o1", "spam", 0.3, 10), made("o2", "ok", 0.1, 20)}, std::nullopt, at(1)));
    QVERIFY(s.remember(yt, postA,
                       {made("m1", "spam", 0.6, 100), made("m2", "ok", 0.1, 200), made("m3", "spam", 0.8, 300),
                        made("m4", "spam", 0.7, 100), made("m5", "ok", 0.1, 100)},
                       std::nullopt, at(2)));
    QVERIFY(s.remember(yt, postA, {made("n1", "spam", 0.9, 400)}, std::nullopt, at(3)));
    QVERIFY(s.remember(yt, postB, {made("b1", "spam", 0.2, 50)}, std::nullopt, at(3)));

    ScanStore::PendingSummary listed;
    for (const QString &post : {postA, postB}) {
        // What the Flagged tab takes of the records it reads.
        for (const ScanStore::Record &r : s.comments(post, perPost)) {
            if (r.text.isEmpty() || !r.isPendingSpam())
                continue;
            ++listed.count;
            if (r.aiProb)
                listed.lowestProb = listed.lowestProb ? std::min(*listed.lowestProb, *r.aiProb) : *r.aiProb;
        }
    }
    // With perPost 4 the read holds n1, m3, m2 and m1: three pending, plus b1 on postB, so the
    // count is 4 and the lowest probability is b1's 0.2.
    QCOMPARE(s.pendingSummary(yt, {postA, postB}, perPost), listed);
}

void StoreRecordsTest::statisticsFollowEveryWriter()
{
    // The counts are kept between calls: each change, ours or another copy's, is seen at once.
    ScanStore &s = *m_store;
    QVERIFY(s.remember(yt, postA, {makeComment("a1", "buy", "spam"), makeComment("a2", "hi")}, std::nullopt, at(1)));
    QVERIFY(s.remember("instagram", postB, {makeComment("i1", "x", "spam")}, std::nullopt, at(1)));
    // Three comments across both sites, two of them spam; deleting a1 below then moves one from
    // the fourth value to the fifth, the flagged and deleted counts.
    QCOMPARE(s.stats(), (ScanStore::Stats{0, 0, 3, 2, 0}));
    QCOMPARE(s.stats(yt), (ScanStore::Stats{0, 0, 2, 1, 0}));
    QVERIFY(s.markDeleted(yt, {"a1"}, at(2)));
    QCOMPARE(s.stats(yt), (ScanStore::Stats{0, 0, 2, 0, 1}));
    {
        // A second connection to the same file stands in for another copy of the program writing
        // between calls.
        vt::test::RawDb other(m_path);
        QVERIFY(other.exec("INSERT INTO comments (site, id, post, hash, seen_at, state) VALUES ('youtube', 'o1', "
                           "'https://www.youtube.com/watch?v=aaa', 'h', 1, 'spam')"));
        QVERIFY(other.exec("INSERT INTO posts (url, site, title, scanned_at, total, flagged, watched) VALUES "
                           "('https://www.youtube.com/watch?v=aaa', 'youtube', 'A', 1, 3, 1, 1)"));
    }
    // The inserted post row and spam comment show up in the next stats call, with nothing done
    // through s in between.
    QCOMPARE(s.stats(yt), (ScanStore::Stats{1, 1, 3, 1, 1, 3}));
    QCOMPARE(s.stats(), (ScanStore::Stats{1, 1, 4, 2, 1, 3}));
    // A site with no rows gives all-zero statistics.
    QCOMPARE(s.stats(QStringLiteral("elsewhere")), ScanStore::Stats{});
    // After clear, the counts are empty again.
    QVERIFY(s.clear(false));
    QCOMPARE(s.stats(), ScanStore::Stats{});
}

int main(int argc, char **argv)
{
    // Runs every slot of the test object; the return value, nonzero on any failure, becomes the
    // exit code.
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    StoreRecordsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_records.moc"
