// Rule key, the skip of cleared comments and the placement of AI probabilities.
#include "Store/ScanStore.h"
#include "Scan/SpamModel.h"
#include "LanguageScope.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QTest>

using Known = ScanStore::Known;
// These declarations let QTest::addColumn and QFETCH carry std::optional<QString>, Known and
// Comment as data-row columns in skipCleared_data.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Known)
Q_DECLARE_METATYPE(Comment)

namespace {

// The rules key passed to every skipCleared call; known() stores it by default, so a record
// matches unless a row changes or resets its rules.
const QString rules = QStringLiteral("rules-key");
// The AI options that rows with AI on pass as aiOptions; known() stores the same string, so only a
// row that changes it sees a mismatch.
const QString options = QStringLiteral("abuse,sexual");

// Every field is set to a value a skip rewrites, so the comparison in skipCleared shows that
// state, reason, score, checked, aiKind and aiProb each change. The default text matches known()'s
// default, so their hashes agree.
Comment comment(const QString &state, const QString &text = QStringLiteral("hello there"))
{
    Comment c;
    c.id = QStringLiteral("c1");
    c.text = text;
    c.state = state;
    c.reason = QStringLiteral("page reason");
    c.score = 0.25;
    c.checked = true;
    c.aiKind = QStringLiteral("spam");
    c.aiProb = 0.4;
    return c;
}

// The stored hash is taken from text, so a comment whose text differs from it (for example "hello
// there!" against "hello there") counts as changed since the stored scan. A score is present by
// default for the AI rows that require one.
Known known(const std::optional<QString> &state, const std::optional<QString> &reason = {}, bool kept = false,
            const QString &text = QStringLiteral("hello there"))
{
    Known k;
    k.hash = TextHashes::hash(text);
    k.state = state;
    k.reason = reason;
    k.rules = rules;
    k.options = options;
    k.score = AIScore{0.1, 0.0, 0.0};
    k.kept = kept;
    return k;
}

}   // namespace

class RulesTest : public QObject {
    Q_OBJECT
private slots:
    void rulesKey();
    void skipCleared_data();
    void skipCleared();
    void skipClearedLeavesOthersAndCounts();
    void place_data();
    void place();
    void placeUsesTheRunLanguage();
};

// Taken together, the cases pin the key as a hash of the lowercased keywords, sorted, each
// followed by a newline, then "|likes=" and the count. For example, {"B", "a"} with the flag off
// gives "a\nb\n|likes=0". With the flag off the count is written as 0, and with it on a count of 0
// is written as 1. Duplicates are not merged.
void RulesTest::rulesKey()
{
    QCOMPARE(SpamRules::rulesKey({}, false, 7), TextHashes::hash(QStringLiteral("\n|likes=0")));
    QCOMPARE(SpamRules::rulesKey({}, true, 0), TextHashes::hash(QStringLiteral("\n|likes=1")));
    QCOMPARE(SpamRules::rulesKey({}, true, 5), TextHashes::hash(QStringLiteral("\n|likes=5")));
    // The setting is a 64-bit integer: a large value is written whole, not cut to 32 bits.
    QCOMPARE(SpamRules::rulesKey({}, true, 5000000000LL), TextHashes::hash(QStringLiteral("\n|likes=5000000000")));
    QCOMPARE(SpamRules::rulesKey({"B", "a"}, false, 1), SpamRules::rulesKey({"a", "b"}, false, 1));
    QCOMPARE(SpamRules::rulesKey({"B", "a"}, false, 1), TextHashes::hash(QStringLiteral("a\nb\n|likes=0")));
    QVERIFY(SpamRules::rulesKey({"a", "a"}, false, 1) != SpamRules::rulesKey({"a"}, false, 1));
    // Not compacted: spacing in a keyword changes the key.
    QVERIFY(SpamRules::rulesKey({"s pam"}, false, 1) != SpamRules::rulesKey({"spam"}, false, 1));
    QVERIFY(SpamRules::rulesKey({"spam"}, true, 3) != SpamRules::rulesKey({"spam"}, false, 3));
}

void RulesTest::skipCleared_data()
{
    QTest::addColumn<Comment>("before");
    QTest::addColumn<Known>("stored");
    QTest::addColumn<std::optional<QString>>("aiOptions");
    // Any other value is the reason the comment must be given, with state "skip".
    QTest::addColumn<QString>("expectedReason");   // empty: left alone
    // An empty optional stands for AI off, so the stored score and options are not compared (see
    // the last row).
    const std::optional<QString> noAI;
    const std::optional<QString> ai = options;

    QTest::newRow("cleared before, unchanged") << comment("ok") << known("ok") << noAI << "unchanged";
    QTest::newRow("text changed since") << comment("ok", "hello there!") << known("ok") << noAI << "";
    QTest::newRow("kept and edited is left alone") << comment("spam", "edited") << known("ok", {}, true) << noAI << "";
    QTest::newRow("kept, whatever the current state") << comment("spam") << known("spam", {}, true) << noAI << "kept";
    // An immediately invoked lambda builds a changed copy of the stored record inside the row
    // stream.
    QTest::newRow("kept, rules differ") << comment("ok") << [] {
        Known k = known("ok", {}, true);
        k.rules = "other";
        return k;
    }() << ai << "kept";
    // A comment already in "skip" is not marked again, even when its stored record is kept.
    QTest::newRow("already skipped") << comment("skip") << known("ok", {}, true) << noAI << "";
    QTest::newRow("now flagged") << comment("spam") << known("ok") << noAI << "";
    QTest::newRow("stored as spam") << comment("ok") << known("spam") << noAI << "";
    QTest::newRow("stored skip unchanged")
        << comment("ok") << known("skip", QStringLiteral("unchanged")) << noAI << "unchanged";
    QTest::newRow("stored skip kept") << comment("ok") << known("skip", QStringLiteral("kept")) << noAI << "unchanged";
    QTest::newRow("stored skip other reason") << comment("ok") << known("skip", QStringLiteral("owner")) << noAI << "";
    QTest::newRow("no stored state") << comment("ok") << known(std::nullopt) << noAI << "";
    QTest::newRow("rules differ") << comment("ok") << [] {
        Known k = known("ok");
        k.rules = "other";
        return k;
    }() << noAI << "";
    QTest::newRow("no stored rules") << comment("ok") << [] {
        Known k = known("ok");
        k.rules.reset();
        return k;
    }() << noAI << "";
    QTest::newRow("AI: same options and a score") << comment("ok") << known("ok") << ai << "unchanged";
    QTest::newRow("AI: no stored score") << comment("ok") << [] {
        Known k = known("ok");
        k.score.reset();
        return k;
    }() << ai << "";
    QTest::newRow("AI: other options") << comment("ok") << [] {
        Known k = known("ok");
        k.options = "abuse";
        return k;
    }() << ai << "";
    QTest::newRow("AI: no stored options") << comment("ok") << [] {
        Known k = known("ok");
        k.options.reset();
        return k;
    }() << ai << "";
    QTest::newRow("without AI the AI facts are not read") << comment("ok") << [] {
        Known k = known("ok");
        k.score.reset();
        k.options.reset();
        return k;
    }() << noAI << "unchanged";
}

// The return value counts the comments marked. A marked comment must become a skip with score 1.0,
// unticked and without AI fields, keeping every other field.
void RulesTest::skipCleared()
{
    QFETCH(Comment, before);
    QFETCH(Known, stored);
    QFETCH(std::optional<QString>, aiOptions);
    QFETCH(QString, expectedReason);

    // A one-comment list, with the stored record filed under that comment's id.
    QList<Comment> list{before};
    const int marked = PostReview::skipCleared(list, {{before.id, stored}}, rules, aiOptions);
    if (expectedReason.isEmpty()) {
        QCOMPARE(marked, 0);
        QCOMPARE(list.first(), before);
        return;
    }
    QCOMPARE(marked, 1);
    Comment expected = before;
    expected.state = "skip";
    expected.reason = expectedReason;
    expected.score = 1.0;
    expected.checked = false;
    expected.aiKind.reset();
    expected.aiProb.reset();
    QCOMPARE(list.first(), expected);
}

// id0 is unchanged and not kept, id1 has no record, id2 is kept, and id3 has a different stored
// text. So exactly two are marked: id0 as "unchanged" and id2 as "kept".
void RulesTest::skipClearedLeavesOthersAndCounts()
{
    QList<Comment> list;
    for (int i = 0; i < 4; ++i) {
        Comment c = comment("ok", QStringLiteral("text %1").arg(i));
        c.id = QStringLiteral("id%1").arg(i);
        list.append(c);
    }
    QHash<QString, Known> stored;
    stored.insert("id0", known("ok", {}, false, "text 0"));
    stored.insert("id2", known("ok", {}, true, "text 2"));
    stored.insert("id3", known("ok", {}, false, "changed"));
    const QList<Comment> before = list;
    QCOMPARE(PostReview::skipCleared(list, stored, rules, std::nullopt), 2);
    QCOMPARE(list[0].reason, QStringLiteral("unchanged"));
    QCOMPARE(list[1], before[1]);
    QCOMPARE(list[2].reason, QStringLiteral("kept"));
    QCOMPARE(list[3], before[3]);

    QList<Comment> untouched = before;
    // With no stored records, nothing is marked and the list stays as it was.
    QCOMPARE(PostReview::skipCleared(untouched, {}, rules, std::nullopt), 0);
    QCOMPARE(untouched, before);
}

// The percent is the probability times 100, rounded to the nearest whole number, and it is flagged
// when that percent reaches the threshold: 0.895 gives 90, which meets 90, while 0.894 gives 89.
// The unflagged reason adds the kind's label only from 10%. An unknown kind appears under its own
// name, even "%2", which is not filled like a placeholder.
void RulesTest::place_data()
{
    QTest::addColumn<double>("prob");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("korean");
    QTest::addColumn<bool>("flagged");
    QTest::addColumn<QString>("reason");
    QTest::newRow("flagged") << 0.95 << "spam" << 90 << false << true << "AI: Spam 95%";
    QTest::newRow("89.4 rounds down, not flagged")
        << 0.894 << "spam" << 90 << false << false << "AI: OK · 89% likely a problem (Spam)";
    QTest::newRow("89.5 rounds up, flagged") << 0.895 << "spam" << 90 << false << true << "AI: Spam 90%";
    // 0.57 times 100 is slightly below 57 in floating point, so truncating instead of rounding
    // would give 56 and fail the threshold.
    QTest::newRow("0.57 is 57, not 56") << 0.57 << "abuse" << 57 << false << true << "AI: Abuse 57%";
    QTest::newRow("low, no label") << 0.05 << "abuse" << 50 << false << false << "AI: OK · 5% likely a problem";
    QTest::newRow("0.1 carries the label")
        << 0.1 << "abuse" << 50 << false << false << "AI: OK · 10% likely a problem (Abuse)";
    QTest::newRow("threshold 0 always flags") << 0.0 << "sexual" << 0 << false << true << "AI: Sexual content 0%";
    QTest::newRow("unknown kind by name") << 0.99 << "scam" << 80 << false << true << "AI: scam 99%";
    QTest::newRow("unknown kind that looks like a placeholder") << 0.99 << "%2" << 80 << false << true << "AI: %2 99%";
    QTest::newRow("unknown kind, not flagged")
        << 0.5 << "scam" << 80 << false << false << "AI: OK · 50% likely a problem (scam)";
    QTest::newRow("Korean flagged") << 0.8 << "abuse" << 80 << true << true << QString::fromUtf8("AI 욕설·비방 80%");
    QTest::newRow("Korean not flagged") << 0.42 << "sexual" << 80 << true << false
                                        << QString::fromUtf8("AI 정상 · 문제 확률 42% (성적 표현)");
    QTest::newRow("Korean low") << 0.004 << "spam" << 80 << true << false
                                << QString::fromUtf8("AI 정상 · 문제 확률 0%");
    // A NaN probability is placed as 0%, and with a threshold of 50 it is not flagged.
    QTest::newRow("not a number places as 0")
        << qQNaN() << "spam" << 50 << false << false << "AI: OK · 0% likely a problem";
}

// inLanguage runs place in Korean or English as the row asks. Each row also expects checked to
// equal flagged.
void RulesTest::place()
{
    QFETCH(double, prob);
    QFETCH(QString, kind);
    QFETCH(int, threshold);
    QFETCH(bool, korean);
    QFETCH(bool, flagged);
    QFETCH(QString, reason);
    const AIRules::Placement p = inLanguage(korean, [&] { return SpamRules::place(prob, kind, threshold); });
    QCOMPARE(p.flagged, flagged);
    QCOMPARE(p.checked, flagged);
    QCOMPARE(p.reason, reason);
}

// Without an inLanguage wrapper, the reason comes out in the run's own language, Korean here.
void RulesTest::placeUsesTheRunLanguage()
{
    // VT_LANG is set in main() before anything reads the language.
    QCOMPARE(SpamRules::place(0.95, "spam", 90).reason, QString::fromUtf8("AI 스팸 95%"));
}

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    // This is set unconditionally, so placeUsesTheRunLanguage expects Korean whatever the caller's
    // environment holds.
    qputenv("VT_LANG", "ko");
    QCoreApplication app(argc, argv);
    RulesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rules.moc"
