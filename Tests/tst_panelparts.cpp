// The review panel's decisions without a window: tabs and deletion candidates, list rows and post
// headings, status texts, the bars, the live stage and the scan log, in both languages.
#include "LanguageScope.h"
#include "TestMain.h"

#include "Panel/AIPercent.h"
#include "Panel/CommentListModel.h"
#include "Panel/DeleteBar.h"
#include "Theme/Design.h"
#include "Panel/PanelTab.h"
#include "Panel/PanelTabs.h"
#include "Panel/PostHeading.h"
#include "Panel/ProbabilityRange.h"
#include "Theme/RangeSlider.h"
#include "Panel/RunText.h"
#include "Panel/ScanSession.h"
#include "Panel/ScanStage.h"
#include "Panel/ScanStatusText.h"
#include "Panel/ScoreBars.h"
#include "Panel/StoredCommentRow.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cmath>

// Lets QTest data columns and QFETCH carry an optional probability, as the percent, candidate-free
// status and fraction rows below do; the Stage line that follows does the same for scan stages.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(ScanActivity::Stage)

namespace {

// Builds a stored record on site "youtube", post "p", whose text is "text of <id>", so it is never
// empty unless a test clears it. The kind is set to "spam" only when a probability is given and
// the state is "spam". A rule-flagged record, made without a probability, keeps the Record's
// default kind.
ScanStore::Record rec(const QString &id, const QString &state = QStringLiteral("ok"), std::optional<double> prob = {},
                      const QString &reason = QString())
{
    ScanStore::Record r;
    r.site = "youtube";
    r.id = id;
    r.post = "p";
    r.text = "text of " + id;
    r.state = state;
    r.aiProb = prob;
    r.reason = reason;
    if (prob && state == QLatin1String("spam"))
        r.kind = "spam";
    return r;
}

// Collects record ids in list order, so the tests can compare both membership and ordering as one
// string list.
QStringList ids(const QList<ScanStore::Record> &records)
{
    QStringList out;
    for (const auto &r : records)
        out.append(r.id);
    return out;
}

// Builds a youtube post whose state defaults to done, with the given comment and flagged totals;
// deleted, partial and scannedAt keep their defaults unless a test sets them.
ChannelPost post(const QString &url, ChannelPost::State state = ChannelPost::State::done, int total = 0,
                 int flagged = 0)
{
    ChannelPost p;
    p.site = "youtube";
    p.url = url;
    p.state = state;
    p.total = total;
    p.flagged = flagged;
    return p;
}

// Builds a run in the given session stamped with the current time; kind, counts and the failed
// flag come straight from the arguments.
ScanStore::Run run(const QString &session, ScanStore::Run::Kind kind = ScanStore::Run::Kind::Scan, int total = 0,
                   int flagged = 0, int added = 0, int deleted = 0, bool failed = false)
{
    // Static counter shared by every call in the process, so each run gets a distinct, increasing
    // id; the session tests compare these ids to see which run heads a session.
    static qint64 next = 1;
    ScanStore::Run r;
    r.id = next++;
    r.session = session;
    r.kind = kind;
    r.at = QDateTime::currentDateTime();
    r.total = total;
    r.flagged = flagged;
    r.added = added;
    r.deleted = deleted;
    r.failed = failed;
    return r;
}

// A scan run that read only part of its post, for the page's reason.
ScanStore::Run partly(ScanStore::Run r, const QString &reason)
{
    r.partial = reason;
    return r;
}

}   // namespace

// The private slots are run by QTest in declaration order. Each name ending in _data fills the
// rows that the slot of the same name without the suffix reads through QFETCH.
class PanelPartsTest : public QObject {
    Q_OBJECT
private slots:
    void percent_data();
    void percent();
    void tabs();
    void candidates_data();
    void candidates();
    void protectedCommentsNeverCandidates();
    void rows();
    void ticks();
    void headingSummary_data();
    void headingSummary();
    void commentRow();
    void statusTexts_data();
    void statusTexts();
    void removalLine_data();
    void removalLine();
    void deleteBar_data();
    void deleteBar();
    void selectAll();
    void scoreBars();
    void tabCounts();
    void sessions();
    void sessionSummary_data();
    void sessionSummary();
    void runTexts();
    void stage();
    void stageTexts_data();
    void stageTexts();
};

// Traces the rounding: 0.795 → 79.5 → 80 and 0.7949 → 79.49 → 79, so halves round up and anything
// below a half rounds down; 0.005 → 0.5 → 1. Absent and NaN both read as absent and show the full
// 100. Infinities and values outside 0..1 clamp to 0 or 100 but still count as present.
void PanelPartsTest::percent_data()
{
    QTest::addColumn<std::optional<double>>("prob");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("absent");
    QTest::newRow("0.795 is 80") << std::optional<double>(0.795) << 80 << false;
    QTest::newRow("0.7949 is 79") << std::optional<double>(0.7949) << 79 << false;
    QTest::newRow("0.005 is 1") << std::optional<double>(0.005) << 1 << false;
    QTest::newRow("absent is 100") << std::optional<double>() << 100 << true;
    QTest::newRow("NaN is absent") << std::optional<double>(std::nan("")) << 100 << true;
    QTest::newRow("+inf clamps") << std::optional<double>(INFINITY) << 100 << false;
    QTest::newRow("-inf clamps") << std::optional<double>(-INFINITY) << 0 << false;
    QTest::newRow("above 1 clamps") << std::optional<double>(3.5) << 100 << false;
    QTest::newRow("below 0 clamps") << std::optional<double>(-0.2) << 0 << false;
}

void PanelPartsTest::percent()
{
    QFETCH(std::optional<double>, prob);
    QFETCH(int, shown);
    QFETCH(bool, absent);
    // orFull gives the shown percent and falls back to 100 when clean reports no usable value.
    QCOMPARE(AIPercent::orFull(prob), shown);
    QCOMPARE(!AIPercent::clean(prob).has_value(), absent);
    // Like counts from a page: broken ones are absent, fractions dropped, huge ones capped.
    QCOMPARE(AIPercent::likes(std::nan("")), std::optional<qint64>());
    QCOMPARE(AIPercent::likes(-3), std::optional<qint64>());
    QCOMPARE(AIPercent::likes(12.9), std::optional<qint64>(12));
    // An infinite like count is not dropped like NaN; it comes back as some positive capped
    // number.
    QVERIFY(*AIPercent::likes(INFINITY) > 0);
}

void PanelPartsTest::tabs()
{
    // fromRawValue matches raw names exactly: "Spam" fails on case, and "all" is no tab at all.
    QCOMPARE(PanelTab::fromRawValue("spam"), std::optional<PanelTab>(PanelTab::spam));
    QVERIFY(!PanelTab::fromRawValue("Spam"));
    QVERIFY(!PanelTab::fromRawValue("all"));
    QCOMPARE(inLanguage(false, [&] { return PanelTab(PanelTab::spam).title(); }), QStringLiteral("Flagged"));
    QCOMPARE(inLanguage(true, [&] { return PanelTab(PanelTab::spam).title(); }), QStringLiteral("스팸 의심"));
    QCOMPARE(inLanguage(true, [&] { return PanelTab(PanelTab::deleted).title(); }), QStringLiteral("삭제 항목"));
    QCOMPARE(inLanguage(false, [&] { return PanelTab(PanelTab::comments).title(); }), QStringLiteral("Comments"));

    auto gone = rec("gone", "spam");
    gone.deletedAt = QDateTime::currentDateTime();
    auto empty = rec("empty", "spam");
    empty.text.clear();
    // The five records cover every tab rule. The comments tab keeps a, b and c whatever their
    // state. The spam tab keeps only b. The deleted tab keeps only gone, although its state is
    // also spam. "empty" appears in no tab, because its text was cleared.
    const QList<ScanStore::Record> all{rec("a"), rec("b", "spam"), gone, empty, rec("c", "skip", {}, "kept")};
    QCOMPARE(ids(PanelTab(PanelTab::comments).records(all)), QStringList({"a", "b", "c"}));
    QCOMPARE(ids(PanelTab(PanelTab::spam).records(all)), QStringList({"b"}));
    QCOMPARE(ids(PanelTab(PanelTab::deleted).records(all)), QStringList({"gone"}));
}

using Problems = QHash<QString, ScanStore::Problem>;

void PanelPartsTest::candidates_data()
{
    QTest::addColumn<QList<ScanStore::Record>>("records");
    QTest::addColumn<Problems>("problems");
    QTest::addColumn<QStringList>("expected");

    auto gone = rec("gone", "spam");
    gone.deletedAt = QDateTime::currentDateTime();
    auto empty = rec("empty", "spam");
    empty.text.clear();
    QTest::newRow("nothing") << QList<ScanStore::Record>() << Problems() << QStringList();
    // A deleted record is no candidate, even with a 0.99 problem.
    QTest::newRow("only deleted") << QList<ScanStore::Record>{gone} << Problems{{"gone", {0.99, "spam"}}}
                                  << QStringList();
    // With no problems, only records already in the spam state are candidates; ok and skipped ones
    // stay out.
    QTest::newRow("empty problems keep spam only")
        << QList<ScanStore::Record>{rec("a"), rec("b", "spam"), rec("c", "skip", {}, "unchanged")} << Problems()
        << QStringList{"b"};
    // Rule hits, which carry no AI probability, come before AI hits whatever the score. Equal
    // records keep input order, so r1 comes before r2 and ai comes last.
    QTest::newRow("rule hits first, stable")
        << QList<ScanStore::Record>{rec("ai", "spam", 0.99), rec("r1", "spam"), rec("r2", "spam", {}, "link")}
        << Problems() << QStringList{"r1", "r2", "ai"};
    // AI hits sort by shown percent, highest first: 0.875 → 88 leads. 0.874 → 87.4 and 0.866 →
    // 86.6 both show 87, so they keep input order, x then y.
    QTest::newRow("0.874 and 0.866 tie at 87, 0.875 first")
        << QList<ScanStore::Record>{rec("x", "spam", 0.874), rec("y", "spam", 0.866), rec("z", "spam", 0.875)}
        << Problems() << QStringList{"z", "x", "y"};
    // Problems lift an ok record and an "unchanged" skip into the candidates, ordered by score: u
    // at 70 before ok1 at 50. k, skipped as "kept", stays out even at 0.99.
    QTest::newRow("problems promote ok and unchanged")
        << QList<ScanStore::Record>{rec("ok1"), rec("u", "skip", {}, "unchanged"), rec("k", "skip", {}, "kept")}
        << Problems{{"ok1", {0.5, "abuse"}}, {"u", {0.7, ""}}, {"k", {0.99, "spam"}}} << QStringList{"u", "ok1"};
    // Empty text excludes a record even when a problem scores it at 0.9.
    QTest::newRow("empty text never") << QList<ScanStore::Record>{empty} << Problems{{"empty", {0.9, "spam"}}}
                                      << QStringList();
    // A NaN score in the problem map counts as no problem, so n stays out.
    QTest::newRow("NaN problem is none") << QList<ScanStore::Record>{rec("n")}
                                         << Problems{{"n", {std::nan(""), "spam"}}} << QStringList();
}

void PanelPartsTest::candidates()
{
    QFETCH(QList<ScanStore::Record>, records);
    QFETCH(Problems, problems);
    QFETCH(QStringList, expected);
    // Run in English because candidates promoted from a problem carry a reason text built in the
    // current language.
    QCOMPARE(ids(inLanguage(false, [&] { return PanelTab::candidates(records, problems); })), expected);
}

void PanelPartsTest::protectedCommentsNeverCandidates()
{
    // A comment protected by a rule keeps an old AI score in the store; at no floor may that score
    // make it a candidate. A comment cleared as unchanged is judged again by its score.
    const QList<ScanStore::Record> records{rec("liked", "skip", {}, QStringLiteral("좋아요가 많은 댓글")),
                                           rec("kept", "skip", {}, "kept"), rec("same", "skip", {}, "unchanged")};
    // All three comments carry the same 0.97 spam score, so only their skip reasons can explain
    // why just one of them becomes a candidate.
    const Problems problems{{"liked", {0.97, "spam"}}, {"kept", {0.97, "spam"}}, {"same", {0.97, ""}}};
    const QList<ScanStore::Record> c = inLanguage(false, [&] { return PanelTab::candidates(records, problems); });
    QCOMPARE(ids(c), QStringList{"same"});
    // The returned candidate is a changed copy: its state and kind become spam, and its reason is
    // written from the score, 0.97 → 97%.
    QCOMPARE(c.first().state, QStringLiteral("spam"));
    QCOMPARE(c.first().kind, QStringLiteral("spam"));
    QCOMPARE(c.first().reason, QStringLiteral("AI: Spam 97%"));
    // The same candidate in Korean gets a Korean reason, so the reason is built at call time from
    // the language, not stored.
    QCOMPARE(inLanguage(true, [&] { return PanelTab::candidates(records, problems); }).first().reason,
             QStringLiteral("AI 스팸 97%"));
}

void PanelPartsTest::rows()
{
    auto gone = rec("d", "spam");
    gone.deletedAt = QDateTime::currentDateTime();
    const QList<ChannelPost> posts{post("u1"), post("u2"), post("u3"), post("u4"), post("u5")};
    // u3 maps to an empty list and u4 has no entry, so neither of them gives any rows. gone has
    // state spam but lands in the rest section because it is deleted.
    const QHash<QString, QList<ScanStore::Record>> records{
        {"u1", {rec("a"), rec("s", "spam"), gone}},
        {"u2", {rec("s", "spam")}},
        {"u3", {}},
        {"u5", {rec("x")}},
    };
    QStringList got;
    for (const auto &row : inLanguage(false, [&] { return CommentListModel::rows(posts, records); }))
        got.append(row.id);
    // Each post gives a heading row, its spam rows, its other rows and an end row. u1, with both
    // kinds, gets a caption row between them. u2, with spam only, and u5, with rest only, get
    // none.
    QCOMPARE(got,
             QStringList({"post:u1", "u1|spam:s", "u1|caption", "u1|rest:a", "u1|rest:d", "u1|end", "post:u2",
                          "u2|spam:s", "u2|end", "post:u5", "u5|rest:x", "u5|end"}));
    // Row 2 is u1's caption. It counts the two rest rows, a and the deleted d, in the current
    // language.
    QCOMPARE(inLanguage(false, [&] { return CommentListModel::rows(posts, records); }).at(2).caption,
             QStringLiteral("Other comments 2"));
    QCOMPARE(inLanguage(true, [&] { return CommentListModel::rows(posts, records); }).at(2).caption,
             QStringLiteral("그 밖의 댓글 2"));
}

void PanelPartsTest::ticks()
{
    auto gone = rec("d", "spam");
    gone.deletedAt = QDateTime::currentDateTime();
    CommentListModel m;
    CommentListModel::Content c;
    c.posts = {post("u")};
    // The rows come out as: heading, s, caption, ok, same, site, d, end. So row 1 is the spam
    // comment and rows 3 and 4 are ok and same, the indices the checks below use.
    c.records = {
        {"u", {rec("s", "spam"), rec("ok"), rec("same", "skip", {}, "unchanged"), rec("site", "skip", {}, "x"), gone}}};
    // Flagged tab: flagged comments read ticked until unticked; others have no tick box.
    c.mode = CommentListModel::PickMode::unpicked;
    // In unpicked mode, the ticks set lists comments switched off. A flagged row reads ticked
    // until its id appears there.
    m.setContent(c);
    QVERIFY(m.hasTickBox(1));
    QVERIFY(m.ticked(1));
    QSet<QString> written;
    connect(&m, &CommentListModel::ticksChanged, this, [&](const QSet<QString> &t) { written = t; });
    m.setTicked(1, false);
    // Unticking row 1 emits the new set of switched-off ids, here just s.
    QCOMPARE(written, QSet<QString>{"s"});
    QVERIFY(!m.ticked(1));
    // Row 3, the ok comment, is not flagged, so the flagged tab gives it no box.
    QVERIFY(!m.hasTickBox(3));
    // Comments tab: what can be picked has a box; a deleted comment or one a rule skipped has none.
    c.mode = CommentListModel::PickMode::picked;
    // The ticks are cleared because in picked mode the same set is read as the ids switched on.
    // Keeping s there would tick it.
    c.ticks = {};
    m.setContent(c);
    QStringList boxes;
    for (int i = 0; i < m.rowCount(); ++i) {
        if (m.hasTickBox(i))
            boxes.append(m.row(i).record.id);
    }
    // s, ok and same get boxes; site, skipped by a rule with reason "x", and the deleted d get
    // none.
    QCOMPARE(boxes, QStringList({"s", "ok", "same"}));
    // Row 4 is same. Ticking it emits the switched-on set, which holds only same since the set
    // started empty.
    m.setTicked(4, true);
    QCOMPARE(written, QSet<QString>{"same"});
    // Deleted tab: no boxes at all.
    c.mode = CommentListModel::PickMode::none;
    m.setContent(c);
    for (int i = 0; i < m.rowCount(); ++i)
        QVERIFY(!m.hasTickBox(i));
}

// The partial column holds a raw reason key that the summary turns into a last word, such as
// Stopped or its Korean equivalent.
void PanelPartsTest::headingSummary_data()
{
    QTest::addColumn<bool>("scanned");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("flagged");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<bool>("korean");
    QTest::addColumn<QString>("partial");   // why the last scan read only part of the post
    QTest::addColumn<QString>("summary");
    // Before any scan the summary is a fixed text, whatever counts the post holds.
    QTest::newRow("never") << false << 5 << 1 << 0 << false << ""
                           << "Not scanned";
    QTest::newRow("never ko") << false << 5 << 1 << 0 << true << ""
                              << "검사 전";
    // A zero flagged count is left out, but the comment count stays; the zero row keeps "0
    // comments" with nothing else.
    QTest::newRow("deleted only") << true << 120 << 0 << 3 << false << ""
                                  << "120 comments · 3 deleted";
    QTest::newRow("all ko") << true << 1200 << 4 << 3 << true << ""
                            << "댓글 1200 · 스팸 의심 4 · 삭제 3";
    QTest::newRow("zero") << true << 0 << 0 << 0 << false << ""
                          << "0 comments";
    QTest::newRow("stopped") << true << 360 << 165 << 0 << false << "partialStopped"
                             << "360 comments · 165 flagged · Stopped";
    QTest::newRow("incomplete ko") << true << 15 << 2 << 0 << true << "partialReplies"
                                   << "댓글 15 · 스팸 의심 2 · 일부만 읽음";
}

void PanelPartsTest::headingSummary()
{
    QFETCH(bool, scanned);
    QFETCH(int, total);
    QFETCH(int, flagged);
    QFETCH(int, deleted);
    QFETCH(bool, korean);
    QFETCH(QString, partial);
    QFETCH(QString, summary);
    // A full watch url is used to show that title returns the url exactly as stored.
    ChannelPost p = post("https://www.youtube.com/watch?v=x", ChannelPost::State::done, total, flagged);
    p.deleted = deleted;
    p.partial = partial;
    // scannedAt is what marks a post as scanned; the counts alone do not.
    if (scanned)
        p.scannedAt = QDateTime::currentDateTime();
    QCOMPARE(inLanguage(korean, [&] { return PostHeading::summary(p); }), summary);
    QCOMPARE(PostHeading::title(p), p.url);
}

void PanelPartsTest::commentRow()
{
    ScanStore::Record r = rec("a", "spam", 0.125);
    r.author.clear();
    r.text.clear();
    // An empty author falls back to a placeholder in each language.
    QCOMPARE(inLanguage(false, [&] { return StoredCommentRow::author(r.author); }), QStringLiteral("(no name)"));
    QCOMPARE(inLanguage(true, [&] { return StoredCommentRow::author(r.author); }), QStringLiteral("(이름 없음)"));
    QCOMPARE(inLanguage(false, [&] { return StoredCommentRow::body(r); }), QStringLiteral("(no text stored)"));
    QCOMPARE(inLanguage(true, [&] { return StoredCommentRow::body(r); }), QStringLiteral("(저장된 본문 없음)"));
    // meta is empty while publishedAt is unset, and it stays empty for a NaN time.
    QCOMPARE(inLanguage(false, [&] { return StoredCommentRow::meta(r); }), QString());
    r.publishedAt = std::nan("");
    QCOMPARE(inLanguage(false, [&] { return StoredCommentRow::meta(r); }), QString());
    // publishedAt holds milliseconds since the epoch as a double; meta shows the date without the
    // clock.
    r.publishedAt = double(QDateTime(QDate(2026, 12, 9), QTime(21, 17)).toMSecsSinceEpoch());
    QCOMPARE(inLanguage(false, [&] { return StoredCommentRow::meta(r); }), QStringLiteral("Dec 9, 2026"));
    QCOMPARE(inLanguage(true, [&] { return StoredCommentRow::meta(r); }), QStringLiteral("2026년 12월 9일"));
    // The tint comes from the AI probability, 0.125 → 12.5 → 13. With no probability a spam record
    // tints at 100. After the state becomes ok there is no tint at all.
    QCOMPARE(StoredCommentRow::tintPercent(r), std::optional<int>(13));
    r.aiProb.reset();
    QCOMPARE(StoredCommentRow::tintPercent(r), std::optional<int>(100));
    r.state = "ok";
    QCOMPARE(StoredCommentRow::tintPercent(r), std::optional<int>());

    // A cleared comment with a neutral verdict shows no pill; a deleted one does.
    ScanStore::Record plain = rec("p", "skip", {}, "some message");
    // A skipped record with an ordinary reason and no problem shows no pill. Setting deletedAt on
    // the same record makes one appear.
    QVERIFY(!StoredCommentRow::showsPill(plain, Verdict::of(plain, {})));
    plain.deletedAt = QDateTime::currentDateTime();
    QVERIFY(StoredCommentRow::showsPill(plain, Verdict::of(plain, {})));

    ScanStore::Record liked = rec("l", "ok", 0.42);
    liked.kind = "abuse";
    liked.likeCount = 1234;
    liked.deletedAt = QDateTime(QDate(2026, 12, 9), QTime(21, 17));
    auto d = inLanguage(false, [&] { return StoredCommentRow::details(liked, Verdict::of(liked, {})); });
    QStringList labels;
    for (const auto &[label, value] : d.lines)
        labels.append(label);
    // The details list uses a fixed label order; Likes is present here because likeCount is a
    // finite number.
    QCOMPARE(labels, QStringList({"AI verdict", "First collected", "Last seen", "Deleted", "Likes"}));
    // The verdict line joins the kind's name with the shown percent, 0.42 → 42%.
    QCOMPARE(d.lines.first().second, QStringLiteral("Abuse · 42%"));
    // The deletion line shows both date and clock, unlike meta's date alone.
    QCOMPARE(d.lines.at(3).second, QStringLiteral("Dec 9, 2026, 9:17 PM"));
    QCOMPARE(d.lines.last().second, QStringLiteral("1,234"));
    liked.kind.clear();
    // With no kind, the verdict reads as a generic problem probability. A NaN like count drops the
    // Likes line, so the Deleted line becomes last.
    liked.likeCount = std::nan("");
    d = inLanguage(true, [&] { return StoredCommentRow::details(liked, Verdict::of(liked, {})); });
    QCOMPARE(d.lines.first().second, QStringLiteral("문제 확률 · 42%"));
    QCOMPARE(d.lines.last(), (QPair<QString, QString>("삭제 완료", "2026년 12월 9일 오후 9:17")));
}

void PanelPartsTest::statusTexts_data()
{
    QTest::addColumn<ScanActivity::Stage>("stage");
    QTest::addColumn<int>("collected");
    QTest::addColumn<int>("flagged");
    QTest::addColumn<int>("aiChecked");
    QTest::addColumn<int>("aiTotal");
    QTest::addColumn<bool>("touring");
    // Post states travel as ints because the rows pass them in a QList<int>; statusTexts turns
    // each back into ChannelPost::State.
    QTest::addColumn<QList<int>>("states");   // ChannelPost::State per post
    QTest::addColumn<bool>("korean");
    QTest::addColumn<QString>("line");
    QTest::addColumn<std::optional<double>>("fraction");

    using S = ScanActivity::Stage;
    const QList<int> none;
    const int w = int(ChannelPost::State::waiting), sc = int(ChannelPost::State::scanning),
              d = int(ChannelPost::State::done), f = int(ChannelPost::State::failed);
    QTest::newRow("connecting") << S::connecting << 0 << 0 << 0 << 0 << false << none << false << "Opening the post"
                                << std::optional<double>();
    QTest::newRow("collecting ko") << S::collecting << 12 << 0 << 0 << 0 << false << none << true
                                   << "댓글 수집 중 · 댓글 12" << std::optional<double>();
    QTest::newRow("ai without total") << S::ai << 0 << 0 << 0 << 0 << false << none << false << "AI check"
                                      << std::optional<double>();
    QTest::newRow("ai without total ko") << S::ai << 0 << 0 << 0 << 0 << false << none << true << "AI 검사 중"
                                         << std::optional<double>();
    // 30 checked of 120 gives a fraction of 0.25.
    QTest::newRow("ai 30/120 ko") << S::ai << 0 << 0 << 30 << 120 << false << none << true << "AI 30/120"
                                  << std::optional<double>(0.25);
    // Outside a tour, the complete stage reads Checking and has no fraction.
    QTest::newRow("complete") << S::complete << 0 << 0 << 0 << 0 << false << none << false << "Checking"
                              << std::optional<double>();
    // The flagged count is added even when nothing was collected.
    QTest::newRow("flagged only") << S::rules << 0 << 5 << 0 << 0 << false << none << false << "Checking · 5 flagged"
                                  << std::optional<double>();
    // The states done, done, scanning, waiting, waiting put the scanning post at 3 of 5. The
    // fraction 0.4 is the 2 finished posts of 5, not the AI 40/120 inside the current post.
    QTest::newRow("tour example") << S::ai << 350 << 12 << 40 << 120 << true << QList<int>{d, d, sc, w, w} << false
                                  << "AI 40/120 · post 3/5 · 350 comments · 12 flagged" << std::optional<double>(0.4);
    // With nothing finished and the only post scanning, the line names post 1/1 and there is no
    // fraction.
    QTest::newRow("tour of one") << S::collecting << 0 << 0 << 0 << 0 << true << QList<int>{sc} << false
                                 << "Collecting comments · post 1/1" << std::optional<double>();
    // With the single post done, the fraction 0.5 follows the AI progress of 5 of 10.
    QTest::newRow("tour of one done, ai") << S::ai << 0 << 0 << 5 << 10 << true << QList<int>{d} << true
                                          << "AI 5/10 · 게시물 1/1" << std::optional<double>(0.5);
    // A failed post counts as finished next to the done one. The fraction is 2 of 4 = 0.5, and the
    // scanning post is 3/4.
    QTest::newRow("done and failed") << S::rules << 0 << 0 << 0 << 0 << true << QList<int>{d, f, sc, w} << false
                                     << "Checking · post 3/4" << std::optional<double>(0.5);
    QTest::newRow("third of three ko") << S::collecting << 0 << 0 << 0 << 0 << true << QList<int>{d, d, sc} << true
                                       << "댓글 수집 중 · 게시물 3/3" << std::optional<double>(2.0 / 3.0);
    // With one post done and none scanning, the line shows post 1/3, not 2/3; the fraction is 1/3.
    QTest::newRow("between posts") << S::complete << 0 << 0 << 0 << 0 << true << QList<int>{d, w, w} << false
                                   << "Checking · post 1/3" << std::optional<double>(1.0 / 3.0);
    // The text keeps the raw 130/120, while the fraction is capped at 1.0.
    QTest::newRow("checked beyond total")
        << S::ai << 0 << 0 << 130 << 120 << false << none << false << "AI 130/120" << std::optional<double>(1.0);
}

void PanelPartsTest::statusTexts()
{
    QFETCH(ScanActivity::Stage, stage);
    QFETCH(int, collected);
    QFETCH(int, flagged);
    QFETCH(int, aiChecked);
    QFETCH(int, aiTotal);
    QFETCH(bool, touring);
    QFETCH(QList<int>, states);
    QFETCH(bool, korean);
    QFETCH(QString, line);
    QFETCH(std::optional<double>, fraction);
    ScanStatusText::State s;
    s.activity.stage = stage;
    s.activity.collected = collected;
    s.activity.flagged = flagged;
    s.activity.aiChecked = aiChecked;
    s.activity.aiTotal = aiTotal;
    s.touring = touring;
    for (int st : states)
        s.posts.append(post(QString::number(s.posts.size()), ChannelPost::State(st)));
    QCOMPARE(inLanguage(korean, [&] { return ScanStatusText::scanLine(s); }), line);
    QCOMPARE(ScanStatusText::scanFraction(s), fraction);
}

void PanelPartsTest::removalLine_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("korean");
    QTest::addColumn<QString>("line");
    QTest::newRow("finding") << false << 0 << 0 << false << "Finding the comments to delete";
    // When not busy, the finding text shows whatever the counts are.
    QTest::newRow("finding ko") << false << 0 << 1 << true << "삭제할 댓글을 찾는 중";
    // A removal of a single post leaves out the post index.
    QTest::newRow("one post") << true << 0 << 1 << false << "Deleting";
    // The index is one past the posts done, so 1 done of 3 reads post 2/3.
    QTest::newRow("second of three") << true << 1 << 3 << false << "Deleting · post 2/3";
    QTest::newRow("second of three ko") << true << 1 << 3 << true << "삭제 중 · 게시물 2/3";
}

void PanelPartsTest::removalLine()
{
    QFETCH(bool, busy);
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(bool, korean);
    QFETCH(QString, line);
    ScanStatusText::State s;
    s.busy = busy;
    // The removal pair is set only when there is a total, so the first row leaves it unset.
    if (total > 0)
        s.removal = std::make_pair(qint64(done), qint64(total));
    QCOMPARE(inLanguage(korean, [&] { return ScanStatusText::removalLine(s); }), line);
}

void PanelPartsTest::deleteBar_data()
{
    QTest::addColumn<int>("flagged");
    QTest::addColumn<int>("unpicked");
    QTest::addColumn<bool>("korean");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("button");
    // With 31 picks, the header adds a per-batch note of 30 and the button deletes 30. At exactly
    // 30 picks of 32 there is no note.
    QTest::newRow("31 picks") << 31 << 0 << false << "31 selected of 31 · 30 at a time"
                              << "Delete 30";
    QTest::newRow("31 picks ko") << 31 << 0 << true << "31개 선택 / 31개 · 한 번에 30개"
                                 << "30개 삭제";
    QTest::newRow("exactly 30") << 32 << 2 << false << "30 selected of 32"
                                << "Delete 30";
    QTest::newRow("4 of 5") << 5 << 1 << false << "4 selected of 5"
                            << "Delete 4";
    // With no flagged comments, both texts still show their zeros.
    QTest::newRow("none") << 0 << 0 << true << "0개 선택 / 0개"
                          << "0개 삭제";
}

void PanelPartsTest::deleteBar()
{
    QFETCH(int, flagged);
    QFETCH(int, unpicked);
    QFETCH(bool, korean);
    QFETCH(QString, header);
    QFETCH(QString, button);
    QList<ScanStore::Record> records;
    QSet<QString> off;
    // The first `unpicked` flagged records go into the off set, so the picks are exactly the
    // remaining ones.
    for (int i = 0; i < flagged; ++i) {
        records.append(rec(QString::number(i), "spam"));
        if (i < unpicked)
            off.insert(QString::number(i));
    }
    const auto picks = DeleteBar::picks(records, off);
    QCOMPARE(picks.size(), qsizetype(flagged - unpicked));
    const auto h = inLanguage(korean, [&] { return DeleteBar::header(int(picks.size()), flagged); });
    QCOMPARE(h.line(), header);
    QCOMPARE(inLanguage(korean, [&] { return DeleteBar::deleteTitle(int(picks.size())); }), button);
    // Deselect-all is offered when any record is picked; select-all is offered when any is
    // switched off.
    QCOMPARE(DeleteBar::canDeselectAll(records, off), !picks.isEmpty());
    QCOMPARE(DeleteBar::canSelectAll(records, off), unpicked > 0);

    // The button hands every pick on, not only the batch it names.
    qputenv("VT_LANG", "en");
    DeleteBar bar;
    QList<ScanStore::Record> handed;
    connect(&bar, &DeleteBar::deleteRequested, this, [&](const RecordPicks &r) { handed = r.list(); });
    bar.setContent(records, std::nullopt, {}, off, false);
    // The button is enabled exactly when there is at least one pick.
    QCOMPARE(bar.deleteButton()->isEnabled(), !picks.isEmpty());
    bar.deleteButton()->click();
    // A click hands on all picks, so 31 picks send 31 records although the button reads Delete 30.
    QCOMPARE(handed.size(), picks.size());
    // Given these arguments, the bar keeps its probability range hidden.
    QVERIFY(bar.range()->isHidden());
}

void PanelPartsTest::selectAll()
{
    const QList<ScanStore::Record> records{rec("a", "spam"), rec("b", "spam"), rec("c", "spam")};
    const QSet<QString> off{"b", "elsewhere"};
    // selectAll removes from the off set only the ids of the given records. "elsewhere", from
    // outside the list, survives both this call and deselectAll, which adds a, b and c.
    QCOMPARE(DeleteBar::selectAll(records, off), QSet<QString>{"elsewhere"});
    QCOMPARE(DeleteBar::deselectAll(records, off), QSet<QString>({"a", "b", "c", "elsewhere"}));
    // With no records, neither action is offered.
    QVERIFY(!DeleteBar::canSelectAll({}, {}));
    QVERIFY(!DeleteBar::canDeselectAll({}, {}));
}

void PanelPartsTest::scoreBars()
{
    // The values fall into 20 buckets over 0..100, 5 wide. -5, 0 and 4.9 go to bucket 0; 5 to
    // bucket 1; 62.9 to bucket 12; 100 and 250 to bucket 19. NaN lands nowhere. The band covers
    // 5..100, so -5, 0 and 4.9 are out of it.
    ScoreBars::Buckets b = ScoreBars::buckets({-5, 0, 4.9, 5, 62.9, 100, 250, std::nan("")}, 5, 100, 0, 100);
    QCOMPARE(b.total[0], 3);
    QCOMPARE(b.inBand[0], 0);
    QCOMPARE(b.total[1], 1);
    QCOMPARE(b.inBand[1], 1);   // the band's lower edge is in band
    QCOMPARE(b.total[12], 1);
    QCOMPARE(b.total[19], 2);
    QCOMPARE(b.inBand[19], 1);   // 100 is in band, 250 is beyond it
    // The peak is the tallest bucket's total, 3 from bucket 0.
    QCOMPARE(b.peak, 3);
    b = ScoreBars::buckets({}, 0, 100, 0, 100);
    // With no values, the peak is 1 rather than 0, so heights can still divide by it.
    QCOMPARE(b.peak, 1);
    QCOMPARE(ScoreBars::barHeight(0, 1, 24), 0.0);
    // One comment against a peak of 500 would be 0.048 high; it is raised to 3. An empty bucket
    // stays at 0.
    QCOMPARE(ScoreBars::barHeight(1, 500, 24), 3.0);
    QCOMPARE(ScoreBars::barHeight(500, 500, 24), 24.0);
    // Broken bounds never divide by zero.
    b = ScoreBars::buckets({10, 20}, 0, 100, 50, 50);
    QCOMPARE(b.peak, 1);
    QCOMPARE(b.total[0], 0);
    // A count above a zero peak is drawn at the full 24 instead of dividing by zero.
    QCOMPARE(ScoreBars::barHeight(3, 0, 24), 24.0);
    // Over 0..100, bucket 0 tops out at 4 and bucket 19 at 100.
    QCOMPARE(ScoreBars::topPercent(0, 0, 100), 4);
    QCOMPARE(ScoreBars::topPercent(19, 0, 100), 100);
    // The lower bound 62.9 is shown as 62, and the two bounds are joined by an en dash.
    QCOMPARE(ProbabilityRange::bandText(62.9, 100), QString::fromUtf8("62–100%"));
    double lower = 40, upper = 60;
    // Moving the lower thumb toward 70 stops at the upper 60. Moving the upper thumb toward 10
    // then stops at the lower 60.
    RangeSlider::step(70, false, lower, upper);
    QCOMPARE(lower, 60.0);   // never crosses the other thumb
    RangeSlider::step(10, true, lower, upper);
    QCOMPARE(upper, 60.0);
}

void PanelPartsTest::tabCounts()
{
    // Counts use the given locale's grouping: 12345 → 12,345.
    QCOMPARE(PanelTabs::countText(12345, QLocale(QLocale::English)), QStringLiteral("12,345"));
    // With comments as the second argument, the deleted tab's zero count is muted and plain.
    const auto missing = PanelTabs::countLook(PanelTab::deleted, PanelTab::comments, 0);
    QVERIFY(!missing.emphasised);
    QCOMPARE(missing.color, Design::muted());
    // A non-zero spam count is emphasised in the text color, while the spam title itself stays
    // muted.
    const auto flagged = PanelTabs::countLook(PanelTab::spam, PanelTab::comments, 3);
    QVERIFY(flagged.emphasised);
    QCOMPARE(flagged.color, Design::text());
    QCOMPARE(PanelTabs::titleColor(PanelTab::spam, PanelTab::comments), Design::muted());
    // A non-zero deleted count is not emphasised and uses the secondary color.
    const auto deleted = PanelTabs::countLook(PanelTab::deleted, PanelTab::comments, 3);
    QVERIFY(!deleted.emphasised);
    QCOMPARE(deleted.color, Design::secondary());
    // The comments tab, when it is also the second argument, is emphasised even at zero.
    QVERIFY(PanelTabs::countLook(PanelTab::comments, PanelTab::comments, 0).emphasised);
}

void PanelPartsTest::sessions()
{
    QVERIFY(ScanSession::group({}).isEmpty());
    // Only neighbouring runs of one session merge. A, A, B, A gives three sessions; the last A
    // stays apart from the first two.
    const QList<ScanStore::Run> runs{run("A"), run("A"), run("B"), run("A")};
    const QList<ScanSession> s = ScanSession::group(runs);
    QCOMPARE(s.size(), 3);
    QCOMPARE(s.at(0).runs.size(), 2);
    // A session's id is the id of its first run.
    QCOMPARE(s.at(0).id(), runs.at(0).id);
    QCOMPARE(s.at(2).runs.first().id, runs.at(3).id);

    // The history adds the last scan of older posts before the newest runs. Such a lone old run
    // of a session that the window cut in two stays apart from the part inside the window.
    const QList<ScanStore::Run> window{run("OLD"), run("T"), run("T"), run("T")};
    // With 2, runs do not join across the point after the second run. OLD stays alone, the first T
    // stays alone, and the last two T runs merge.
    const QList<ScanSession> cut = ScanSession::group(window, 2);
    QCOMPARE(cut.size(), 3);
    QCOMPARE(cut.at(0).runs.size(), 1);
    QCOMPARE(cut.at(1).runs.size(), 1);
    QCOMPARE(cut.at(2).runs.size(), 2);
    // A limit of 200 lies past the list's end, so all three T runs merge and the result is two
    // sessions.
    QCOMPARE(ScanSession::group(window, 200).size(), 2);
    // Runs without a session string never join each other.
    QCOMPARE(ScanSession::group({run(""), run("")}).size(), 2);
}

void PanelPartsTest::sessionSummary_data()
{
    QTest::addColumn<QList<ScanStore::Run>>("runs");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("ko");
    QTest::addColumn<bool>("marked");
    using K = ScanStore::Run::Kind;
    // The failed run's counts are left out. Comments are 200 + 140 = 340, new ones 10 + 2 = 12 and
    // flagged 3 + 2 = 5, while the failed run still counts as a post.
    QTest::newRow("three posts, one failed")
        << QList<ScanStore::Run>{run("s", K::Scan, 200, 3, 10), run("s", K::Scan, 140, 2, 2),
                                 run("s", K::Scan, 9, 9, 9, 0, true)}
        << "3 posts · 340 comments · 12 new · 5 flagged · 1 failed"
        << "게시물 3 · 댓글 340 · 새 댓글 12 · 스팸 의심 5 · 실패 1" << true;
    // Each partial reason adds its own count after the post count: one stopped and one incomplete.
    QTest::newRow("one stopped part way, one with replies unread")
        << QList<ScanStore::Run>{partly(run("s", K::Scan, 200, 3, 10), "partialStopped"),
                                 partly(run("s", K::Scan, 140, 2, 2), "partialReplies"),
                                 run("s", K::Scan, 9, 9, 9, 0, true)}
        << "3 posts · 1 stopped · 1 incomplete · 340 comments · 12 new · 5 flagged · 1 failed"
        << "게시물 3 · 중지 1 · 일부만 읽음 1 · 댓글 340 · 새 댓글 12 · 스팸 의심 5 · 실패 1" << true;
    // A stopped scan marks the session even with nothing failed. Zero flagged and zero new counts
    // are left out, and one comment is singular.
    QTest::newRow("stopped, nothing flagged")
        << QList<ScanStore::Run>{partly(run("s", K::Scan, 1), "partialStopped")} << "1 post · 1 stopped · 1 comment"
        << "게시물 1 · 중지 1 · 댓글 1" << true;
    QTest::newRow("one failed") << QList<ScanStore::Run>{run("s", K::Scan, 0, 0, 0, 0, true)} << "1 post · 1 failed"
                                << "게시물 1 · 실패 1" << true;
    // A plain single scan with no failure or partial read is not marked.
    QTest::newRow("one comment") << QList<ScanStore::Run>{run("s", K::Scan, 1)} << "1 post · 1 comment"
                                 << "게시물 1 · 댓글 1" << false;
    // A deletion that removed its whole total reads Deleted 30. A partial one gives both counts,
    // 12 of 30.
    QTest::newRow("deleted all") << QList<ScanStore::Run>{run("d", K::Delete, 30, 0, 0, 30)} << "Deleted 30"
                                 << "30개 삭제" << false;
    QTest::newRow("deleted some") << QList<ScanStore::Run>{run("d", K::Delete, 30, 0, 0, 12)} << "Deleted 12 of 30"
                                  << "30개 중 12개 삭제" << false;
    // Nothing deleted in a failed deletion marks the session.
    QTest::newRow("deleted none") << QList<ScanStore::Run>{run("d", K::Delete, 30, 0, 0, 0, true)} << "Nothing deleted"
                                  << "삭제하지 못했습니다" << true;
    // When more were deleted than the total, only the deleted count is shown, 5, without "of 3".
    QTest::newRow("deleted beyond total") << QList<ScanStore::Run>{run("d", K::Delete, 3, 0, 0, 5)} << "Deleted 5"
                                          << "5개 삭제" << false;
}

void PanelPartsTest::sessionSummary()
{
    QFETCH(QList<ScanStore::Run>, runs);
    QFETCH(QString, en);
    QFETCH(QString, ko);
    QFETCH(bool, marked);
    // The summary and the marked flag read the runs given here directly, without grouping them
    // first.
    const ScanSession s{runs};
    QCOMPARE(inLanguage(false, [&] { return s.summary(); }), en);
    QCOMPARE(inLanguage(true, [&] { return s.summary(); }), ko);
    QCOMPARE(s.marked(), marked);
}

void PanelPartsTest::runTexts()
{
    QCOMPARE(inLanguage(false, [&] { return RunText::scan(0); }), QStringLiteral("Check for spam"));
    // Zero and negative counts drop the number from the scan text. Deletion keeps its zero.
    QCOMPARE(inLanguage(true, [&] { return RunText::scan(-2); }), QStringLiteral("스팸 검사"));
    QCOMPARE(inLanguage(false, [&] { return RunText::scan(1); }), QStringLiteral("Check 1 for spam"));
    QCOMPARE(inLanguage(true, [&] { return RunText::scan(1); }), QStringLiteral("1개 스팸 검사"));
    QCOMPARE(inLanguage(false, [&] { return RunText::deletion(0); }), QStringLiteral("Delete 0"));
    QCOMPARE(inLanguage(true, [&] { return RunText::deletion(0); }), QStringLiteral("0개 삭제"));
    // In the interface language whatever the system locale: the clock alone today, else month, day and clock.
    const QDateTime now(QDate(2026, 3, 9), QTime(18, 0));
    // A time on the same day as now shows only the clock; another day adds month and day. The
    // seconds are dropped, 9:05:30 → 9:05.
    QCOMPARE(inLanguage(false, [&] { return RunText::time(QDateTime(QDate(2026, 3, 9), QTime(9, 5, 30)), now); }),
             QStringLiteral("9:05 AM"));
    QCOMPARE(inLanguage(true, [&] { return RunText::time(QDateTime(QDate(2026, 3, 9), QTime(9, 5, 30)), now); }),
             QStringLiteral("오전 9:05"));
    QCOMPARE(inLanguage(false, [&] { return RunText::time(QDateTime(QDate(2026, 3, 2), QTime(21, 7)), now); }),
             QStringLiteral("Mar 2, 9:07 PM"));
    QCOMPARE(inLanguage(true, [&] { return RunText::time(QDateTime(QDate(2026, 3, 2), QTime(21, 7)), now); }),
             QStringLiteral("3월 2일 오후 9:07"));
    // An automatic run stamped at now makes a one-run session whose title is its clock time plus
    // an automatic tag.
    ScanStore::Run automatic = run("s");
    automatic.at = now;
    automatic.automatic = true;
    const ScanSession session{{automatic}};
    QCOMPARE(inLanguage(false, [&] { return session.title(now); }), QStringLiteral("6:00 PM · automatic"));
    QCOMPARE(inLanguage(true, [&] { return session.title(now); }), QStringLiteral("오후 6:00 · 자동 검사"));
}

void PanelPartsTest::stage()
{
    using S = ChannelPost::State;
    const ChannelPost open = post("open");
    // Outside a tour: the open page's row, or nothing.
    QCOMPARE(ScanStage::items({post("a"), post("b")}, false, std::nullopt).size(), 0);
    // Outside a tour, the open page alone becomes the single item, and it is live.
    auto items = ScanStage::items({post("a"), post("b")}, false, open);
    QCOMPARE(items.size(), 1);
    QVERIFY(items.first().live);
    QCOMPARE(items.first().post.url, QStringLiteral("open"));
    // A post in the scanning state is current even outside a tour.
    items = ScanStage::items({post("a"), post("b", S::scanning)}, false, open);
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().post.url, QStringLiteral("b"));
    // During a tour: every post, the scanning one as the card.
    items = ScanStage::items({post("a", S::done), post("b", S::scanning), post("c")}, true, open);
    QCOMPARE(items.size(), 3);
    QVERIFY(!items.at(0).live && items.at(1).live && !items.at(2).live);
    // Between two posts of a tour there is no card.
    items = ScanStage::items({post("a", S::done), post("b")}, true, open);
    QVERIFY(std::none_of(items.begin(), items.end(), [](const auto &i) { return i.live; }));

    // A done post with no flagged comments shows its count, muted and not semibold.
    ChannelPost done = post("d", S::done, 12, 0);
    auto mark = inLanguage(false, [&] { return ScanStage::queueMark(done); });
    QCOMPARE(mark.text, QStringLiteral("12 comments"));
    QVERIFY(!mark.semibold);
    QCOMPARE(mark.color, Design::muted());
    done.flagged = 3;
    // Flagged comments add to the text and turn on both semibold and the check mark.
    mark = inLanguage(true, [&] { return ScanStage::queueMark(done); });
    QCOMPARE(mark.text, QStringLiteral("댓글 12 · 의심 3"));
    QVERIFY(mark.semibold && mark.check);
    QCOMPARE(inLanguage(false, [&] { return ScanStage::queueMark(post("f", S::failed)); }).text,
             QStringLiteral("Scan failed"));
    // The queue mark is checked here on a post in the scanning state.
    QCOMPARE(inLanguage(true, [&] { return ScanStage::queueMark(post("w", S::scanning)); }).text,
             QStringLiteral("대기 중"));

    Comment c;
    c.state = "spam";
    QCOMPARE(inLanguage(false, [&] { return ScanStage::badgeText(c); }), QStringLiteral("Flagged"));
    QCOMPARE(inLanguage(true, [&] { return ScanStage::badgeText(c); }), QStringLiteral("스팸 의심"));
    // A spam comment with no AI probability shows Flagged and a full 100.
    QCOMPARE(ScanStage::badgePercent(c), 100);
    c.aiProb = 0.125;
    // Once a probability is set, the badge shows it rounded, 0.125 → 13%.
    QCOMPARE(inLanguage(false, [&] { return ScanStage::badgeText(c); }), QStringLiteral("13%"));
    // Given true, a spam comment ends in a badge and an ok one in dots; given false, the ok one
    // ends in nothing.
    QCOMPARE(ScanStage::trailing(c, true), ScanStage::Trailing::badge);
    c.state = "ok";
    QCOMPARE(ScanStage::trailing(c, true), ScanStage::Trailing::dots);
    QCOMPARE(ScanStage::trailing(c, false), ScanStage::Trailing::none);
    // Opacity values for the given arguments: the samples checked are fully opaque, the pulse is
    // 1.0 at 1.3, and dot 2 at 1.3 is 0.7.
    QCOMPARE(ScanStage::sampleOpacity(0, 1), 1.0);
    QCOMPARE(ScanStage::sampleOpacity(4, 5), 1.0);
    QCOMPARE(ScanStage::pulseOpacity(1.3, true), 1.0);
    QCOMPARE(ScanStage::dotOpacity(2, 1.3, true), 0.7);
}

void PanelPartsTest::stageTexts_data()
{
    QTest::addColumn<ScanActivity::Stage>("stage");
    QTest::addColumn<int>("collected");
    QTest::addColumn<int>("flagged");
    QTest::addColumn<int>("aiChecked");
    QTest::addColumn<int>("aiTotal");
    QTest::addColumn<bool>("korean");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("counts");
    using S = ScanActivity::Stage;
    // In the connecting and complete stages the counts text is empty, even with 3 flagged.
    QTest::newRow("opening") << S::connecting << 0 << 0 << 0 << 0 << false << "Opening the post"
                             << "";
    // The rules stage lists only the comment count when nothing is flagged.
    QTest::newRow("rules ko") << S::rules << 40 << 0 << 0 << 0 << true << "규칙 검사 중"
                              << "댓글 40";
    QTest::newRow("ai no total") << S::ai << 40 << 2 << 0 << 0 << false << "AI check"
                                 << "40 comments · 2 flagged";
    // The AI label adds checked/total once a total is known; the counts use a shorter flagged word
    // in Korean.
    QTest::newRow("ai 12/40 ko") << S::ai << 40 << 2 << 12 << 40 << true << "AI 검사 중 12/40"
                                 << "댓글 40 · 의심 2";
    QTest::newRow("finishing") << S::complete << 0 << 3 << 0 << 0 << false << "Finishing"
                               << "";
}

void PanelPartsTest::stageTexts()
{
    QFETCH(ScanActivity::Stage, stage);
    QFETCH(int, collected);
    QFETCH(int, flagged);
    QFETCH(int, aiChecked);
    QFETCH(int, aiTotal);
    QFETCH(bool, korean);
    QFETCH(QString, label);
    QFETCH(QString, counts);
    ScanActivity a;
    a.stage = stage;
    a.collected = collected;
    a.flagged = flagged;
    a.aiChecked = aiChecked;
    a.aiTotal = aiTotal;
    // Label and counts come from the same activity, each in the row's language.
    QCOMPARE(inLanguage(korean, [&] { return ScanStage::stageLabel(a); }), label);
    QCOMPARE(inLanguage(korean, [&] { return ScanStage::countsText(a); }), counts);
}

int main(int argc, char **argv)
{
    // Moves user folders aside before QApplication exists, so the tests do not read or write the
    // real user's data.
    vt::test::isolateUserFolders();
    // English is the default for checks that do not pass through inLanguage.
    qputenv("VT_LANG", "en");
    // QApplication rather than a core application, because the delete bar test builds a widget and
    // clicks its button.
    QApplication app(argc, argv);
    PanelPartsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_panelparts.moc"
