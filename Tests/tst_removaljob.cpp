// The deletion of stored records up to the point where it would touch a page, and the recording
// of reported deletions outside a deletion: a model over its real store and settings, no browser.
// The plans of both deletions are made from their inputs alone, without a model.
// Runs in the language VT_LANG gives (English unless set; CTest runs it in Korean as well).
#include "Await.h"
#include "JobFlagSpy.h"
#include "ModelHarness.h"
#include "ScriptedAlerts.h"
#include "TestMain.h"

#include "Base/Lang.h"
#include "Scan/JobState.h"
#include "Scan/RemovalJob.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vt::test;

Q_DECLARE_METATYPE(RemovalJob::Replies)

namespace {

const QString kPostA = QStringLiteral("https://www.youtube.com/watch?v=vStoredA001");
const QString kPostB = QStringLiteral("https://www.youtube.com/watch?v=vStoredB001");
const QString kPostC = QStringLiteral("https://www.youtube.com/watch?v=vStoredC001");

bool korean()
{
    return Lang::system();
}

// `count` picked spam records of one post.
QList<ScanStore::Record> picks(const QString &post, int count)
{
    QList<ScanStore::Record> out;
    for (int i = 0; i < count; ++i) {
        ScanStore::Record r;
        r.site = QStringLiteral("youtube");
        r.post = post;
        r.id = QStringLiteral("Ugx%1%2").arg(post.right(4)).arg(i, 4, 10, QLatin1Char('0'));
        r.state = QStringLiteral("spam");
        r.reason = QStringLiteral("link");
        out.append(r);
    }
    return out;
}

// Comments of the open post from "id verdict [ticked] [owner] [parent=<id>] [replies=<site's count>]
// [ownerReplied | ownerUnsaid]" lines, in page order: a thread's site says whether the owner replied
// (no, unless ownerReplied) or, with ownerUnsaid, does not say.
QList<Comment> pageComments(const QStringList &lines)
{
    QList<Comment> out;
    for (const QString &line : lines) {
        const QStringList parts = line.split(u' ');
        Comment c = ModelHarness::comment(parts.at(0), QStringLiteral("text of ") + parts.at(0), parts.at(1),
                                          out.size());
        c.checked = parts.contains(QStringLiteral("ticked"));
        c.isOwner = parts.contains(QStringLiteral("owner"));
        for (const QString &part : parts)
            if (part.startsWith(QLatin1String("parent=")))
                c.parent = part.mid(7);
            else if (part.startsWith(QLatin1String("replies=")))
                c.replyCount = part.mid(8).toLongLong();
        c.ownerReplied = parts.contains(QStringLiteral("ownerReplied"));
        if (parts.contains(QStringLiteral("ownerUnsaid")))
            c.ownerReplied.reset();
        out.append(c);
    }
    return out;
}

// Picked stored records from "post id" lines.
QList<ScanStore::Record> storedPicks(const QStringList &lines)
{
    QList<ScanStore::Record> out;
    for (const QString &line : lines) {
        ScanStore::Record r;
        r.site = QStringLiteral("youtube");
        r.post = QStringLiteral("https://www.youtube.com/watch?v=") + line.section(u' ', 0, 0);
        r.id = line.section(u' ', 1, 1);
        r.state = QStringLiteral("spam");
        out.append(r);
    }
    return out;
}

QStringList numbered(const QString &prefix, int count, const QString &tail)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) + tail);
    return out;
}

}   // namespace

class RemovalJobTest : public QObject {
    Q_OBJECT

private slots:
    // A dry run tells what this pass would delete and touches nothing: no question, no run, no
    // job, no history write. What the owner left unticked of the first post is not counted.
    void dryRun_data()
    {
        QTest::addColumn<int>("perPost");
        QTest::addColumn<int>("postCount");
        QTest::addColumn<int>("unticked");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("korean");
        QTest::newRow("45 over 3 posts")
            << 15 << 3 << 0
            << "Dry run: 30 comments on 2 posts would be deleted. The other 15 would be left for next time. Nothing was deleted."
            << "시험 실행: 게시물 2개에서 댓글 30개를 삭제하게 됩니다. 나머지 15개는 다음 차례로 남습니다. 아무것도 삭제하지 않았습니다.";
        QTest::newRow("45 over 3 posts, 3 unticked")
            << 15 << 3 << 3
            << "Dry run: 30 comments on 3 posts would be deleted. The other 12 would be left for next time. Nothing was deleted."
            << "시험 실행: 게시물 3개에서 댓글 30개를 삭제하게 됩니다. 나머지 12개는 다음 차례로 남습니다. 아무것도 삭제하지 않았습니다.";
        QTest::newRow("one comment")
            << 1 << 1 << 0 << "Dry run: 1 comment on 1 post would be deleted. Nothing was deleted."
            << "시험 실행: 게시물 1개에서 댓글 1개를 삭제하게 됩니다. 아무것도 삭제하지 않았습니다.";
        QTest::newRow("comments on one post")
            << 2 << 1 << 0 << "Dry run: 2 comments on 1 post would be deleted. Nothing was deleted."
            << "시험 실행: 게시물 1개에서 댓글 2개를 삭제하게 됩니다. 아무것도 삭제하지 않았습니다.";
        QTest::newRow("one left for next time")
            << 31 << 1 << 0
            << "Dry run: 30 comments on 1 post would be deleted. The other 1 would be left for next time. Nothing was deleted."
            << "시험 실행: 게시물 1개에서 댓글 30개를 삭제하게 됩니다. 나머지 1개는 다음 차례로 남습니다. 아무것도 삭제하지 않았습니다.";
    }
    void dryRun()
    {
        QFETCH(int, perPost);
        QFETCH(int, postCount);
        QFETCH(int, unticked);
        QFETCH(QString, english);
        QFETCH(QString, korean);
        ModelHarness h;
        SpamModel &m = h.model();
        ScriptedAlerts alerts;
        alerts.answer = 1;
        m.setAlerts(&alerts);
        QList<ScanStore::Record> records;
        for (const QString &post : QStringList{kPostA, kPostB, kPostC}.mid(0, postCount))
            records += picks(post, perPost);
        QSet<QString> off;
        for (int i = 0; i < unticked; ++i)
            off.insert(records.at(i * 2).id);
        JobFlagSpy touring(m.jobs(), &JobState::touring);
        QSignalSpy stats(&m.history(), &HistoryState::statsChanged);

        QCOMPARE(await(m.removalJob().removeStored(RecordPicks(records, off), {}, true)), 0);
        QCOMPARE(m.statusLine().text(), ::korean() ? korean : english);
        QCOMPARE(m.statusLine().kind(), StatusKind::plain);
        QCOMPARE(alerts.asked, 0);
        QCOMPARE(touring.count(), 0);
        QCOMPARE(stats.count(), 0);
        QCOMPARE(m.history().runsVersion(), 0);
        QCOMPARE(m.history().deletionsVersion(), 0);
        QVERIFY(!m.history().runSession());
    }

    // Nothing starts without a yes: refused silently while another job runs or with nothing
    // picked; every answer but the delete button (and no one to ask) cancels before any run.
    void refusedOrDeclined_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("answer");   // -2: no alerts installed
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("nothing picked") << 0 << false << 1 << 0 << false;
        QTest::newRow("every one unticked") << -5 << false << 1 << 0 << false;
        QTest::newRow("another job runs") << 5 << true << 1 << 0 << false;
        QTest::newRow("cancel") << 45 << false << 0 << 1 << true;
        QTest::newRow("alert closed") << 45 << false << -1 << 1 << true;
        QTest::newRow("no one to ask") << 45 << false << -2 << 0 << true;
    }
    void refusedOrDeclined()
    {
        QFETCH(int, records);
        QFETCH(bool, busy);
        QFETCH(int, answer);
        QFETCH(int, asked);
        QFETCH(bool, cancelled);
        ModelHarness h;
        SpamModel &m = h.model();
        ScriptedAlerts alerts;
        alerts.answer = answer;
        if (answer != -2)
            m.setAlerts(&alerts);
        m.jobs().set(JobState::Job::removal, busy);
        // Negative: that many offered, none of them ticked.
        QList<ScanStore::Record> list = picks(kPostA, std::min(std::abs(records), 20));
        if (records > 20)
            list += picks(kPostB, records - 20);
        QSet<QString> off;
        for (const ScanStore::Record &r : std::as_const(list))
            if (records < 0)
                off.insert(r.id);
        JobFlagSpy touring(m.jobs(), &JobState::touring);
        QSignalSpy stats(&m.history(), &HistoryState::statsChanged);
        QSignalSpy status(&m.statusLine(), &StatusLine::changed);

        QCOMPARE(await(m.removalJob().removeStored(RecordPicks(list, off))), 0);
        QCOMPARE(alerts.asked, asked);
        if (asked) {
            QCOMPARE(alerts.last.title,
                     ::korean() ? QStringLiteral("댓글 30개를 삭제합니다") : QStringLiteral("Delete 30 comments"));
            QCOMPARE(alerts.last.buttons.value(1),
                     ::korean() ? QStringLiteral("30개 삭제") : QStringLiteral("Delete 30"));
            QCOMPARE(alerts.last.destructive, 1);
        }
        if (cancelled) {
            QCOMPARE(m.statusLine().text(),
                     ::korean() ? QStringLiteral("삭제를 취소했습니다.") : QStringLiteral("Deletion cancelled."));
            QCOMPARE(m.statusLine().kind(), StatusKind::plain);
        } else {
            QCOMPARE(status.count(), 0);
        }
        QCOMPARE(touring.count(), 0);
        QCOMPARE(stats.count(), 0);
        QCOMPARE(m.history().runsVersion(), 0);
        QVERIFY(!m.removalJob().progress());
    }

    // The plan of a deletion on the open post, made from the comments alone: the ticked spam
    // comments in page order, at most one pass of them, and the replies the site deletes with the
    // threads of this pass (a reply chosen itself is not one of them).
    void planPage_data()
    {
        QTest::addColumn<QStringList>("comments");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("deferred");
        QTest::addColumn<RemovalJob::Replies>("replies");
        QTest::newRow("ticked spam only, in page order")
            << QStringList{"A spam ticked", "B ok ticked", "C spam", "D spam ticked", "E skip ticked"}
            << QStringList{"A", "D"} << 0 << RemovalJob::Replies{};
        QTest::newRow("a thread takes its replies")
            << QStringList{"A spam ticked", "A.1 ok", "A.2 spam owner", "B spam ticked", "B.1 spam ticked", "C.1 ok"}
            << QStringList{"A", "B", "B.1"} << 0 << RemovalJob::Replies{2, 1, 1};
        QTest::newRow("replies that name their thread (ids without a dot)")
            << QStringList{"17 spam ticked", "18 ok parent=17", "19 ok owner parent=17", "20 spam ticked parent=17",
                           "21 ok parent=22"}
            << QStringList{"17", "20"} << 0 << RemovalJob::Replies{2, 2, 1};
        QTest::newRow("replies the scan did not read, by the site's count")
            << QStringList{"A spam ticked replies=5 ownerReplied",
                           "A.1 ok",
                           "B spam ticked replies=2 ownerReplied",
                           "B.1 ok owner",
                           "B.2 ok",
                           "C spam replies=9"}
            << QStringList{"A", "B"} << 0 << RemovalJob::Replies{7, 7, 1, 4, true};
        // The site's count is the page's word: counts past what an int holds are summed whole.
        QTest::newRow("site counts past an int")
            << QStringList{"A spam ticked replies=2147483648", "B spam ticked replies=2147483647", "B.1 ok"}
            << QStringList{"A", "B"} << 0 << RemovalJob::Replies{4294967295, 4294967295, 0, 4294967294, false};
        // Where the site does not say whether the owner replied, the unread may be the owner's;
        // not when the owner's reply was read.
        QTest::newRow("a site that does not say whether the owner replied")
            << QStringList{"17 spam ticked replies=3 ownerUnsaid", "18 ok parent=17",
                           "20 spam ticked replies=2 ownerUnsaid", "21 ok owner parent=20"}
            << QStringList{"17", "20"} << 0 << RemovalJob::Replies{5, 5, 1, 3, false, true};
        QTest::newRow("the owner's reply read where the site does not say")
            << QStringList{"20 spam ticked replies=2 ownerUnsaid", "21 ok owner parent=20"} << QStringList{"20"} << 0
            << RemovalJob::Replies{2, 2, 1, 1, false, false};
        QTest::newRow("a reply alone takes nothing") << QStringList{"A ok", "A.1 spam ticked", "A.2 ok owner"}
                                                     << QStringList{"A.1"} << 0 << RemovalJob::Replies{};
        QTest::newRow("one pass; a later pass's thread keeps its replies")
            << numbered(QStringLiteral("S"), 45, QStringLiteral(" spam ticked"))
                + QStringList{"S00.1 ok", "S40.1 ok owner"}
            << numbered(QStringLiteral("S"), 30, QString()) << 15 << RemovalJob::Replies{1, 1, 0};
        QTest::newRow("nothing ticked") << QStringList{"A spam", "B ok"} << QStringList{} << 0 << RemovalJob::Replies{};
    }
    void planPage()
    {
        QFETCH(QStringList, comments);
        QFETCH(QStringList, ids);
        QFETCH(int, deferred);
        QFETCH(RemovalJob::Replies, replies);
        const RemovalJob::PagePlan plan = RemovalPlan::planPage(pageComments(comments));
        QCOMPARE(plan.ids.now, ids);
        QCOMPARE(plan.ids.deferred(), deferred);
        QCOMPARE(plan.replies, replies);
        // The question the owner confirms counts what this pass deletes and its replies.
        const Alerts::Question question = RemovalPlan::question(int(ids.size()), plan.replies);
        QCOMPARE(question.buttons.value(1),
                 (::korean() ? QStringLiteral("%1개 삭제") : QStringLiteral("Delete %1")).arg(ids.size()));
    }

    // The plan of a deletion of stored records: one pass of the picks, grouped by post in the
    // order the posts first come; a post whose picks all fall to a later pass is not opened. The
    // records the owner left unticked are in neither the pass nor those left for later.
    void planStored_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("unticked");
        QTest::addColumn<QStringList>("posts");
        QTest::addColumn<QStringList>("firstPostIds");
        QTest::addColumn<int>("deferred");
        const QStringList threePosts = numbered(QStringLiteral("vA a"), 20, QString())
            + numbered(QStringLiteral("vB b"), 10, QString()) + numbered(QStringLiteral("vC c"), 5, QString());
        QStringList allButA03 = numbered(QStringLiteral("a"), 20, QString());
        allButA03.removeAll(QStringLiteral("a03"));
        QTest::newRow("posts in first-come order") << QStringList{"vB b1", "vA a1", "vB b2", "vC c1"} << QStringList{}
                                                   << QStringList{"vB", "vA", "vC"} << QStringList{"b1", "b2"} << 0;
        QTest::newRow("the last post falls to the next pass") << threePosts << QStringList{} << QStringList{"vA", "vB"}
                                                              << numbered(QStringLiteral("a"), 20, QString()) << 5;
        QTest::newRow("unticked ones in the pass make room for the next")
            << threePosts << QStringList{"a03", "b09", "c01"} << QStringList{"vA", "vB", "vC"} << allButA03 << 2;
        QTest::newRow("an unticked one left for later") << threePosts << QStringList{"c03"} << QStringList{"vA", "vB"}
                                                        << numbered(QStringLiteral("a"), 20, QString()) << 4;
        QTest::newRow("a post all unticked")
            << QStringList{"vA a1", "vB b1", "vA a2", "vC c1"} << QStringList{"a1", "a2", "elsewhere"}
            << QStringList{"vB", "vC"} << QStringList{"b1"} << 0;
    }
    void planStored()
    {
        QFETCH(QStringList, records);
        QFETCH(QStringList, unticked);
        QFETCH(QStringList, posts);
        QFETCH(QStringList, firstPostIds);
        QFETCH(int, deferred);
        const QSet<QString> off(unticked.cbegin(), unticked.cend());
        const QList<ScanStore::Record> offered = storedPicks(records);
        const QList<ScanStore::Record> picks = RecordPicks(offered, off).list();
        const RemovalJob::StoredPlan plan = RemovalPlan::planStored(RecordPicks(offered, off));
        QVERIFY(!QSet<QString>(plan.ids.cbegin(), plan.ids.cend()).intersects(off));
        for (const ScanStore::Record &r : plan.records.later())
            QVERIFY2(!off.contains(r.id), qPrintable(r.id));
        QStringList urls;
        for (const QString &post : posts)
            urls.append(QStringLiteral("https://www.youtube.com/watch?v=") + post);
        QCOMPARE(plan.posts, urls);
        QStringList first;
        for (const ScanStore::Record &r : plan.byPost.value(urls.first()))
            first.append(r.id);
        QCOMPARE(first, firstPostIds);
        QCOMPARE(plan.records.deferred(), deferred);
        QCOMPARE(plan.ids.size(), std::min<qsizetype>(picks.size(), RemovalJob::pass));
        QCOMPARE(plan.ids.size() + deferred, picks.size());
        QCOMPARE(plan.byPost.size(), posts.size());
    }

    // The replies a stored deletion's question counts come from the history: the stored replies
    // of each picked thread, not the picks themselves, with the unflagged and the owner's apart;
    // and the replies a scan did not collect, by the site's count of the thread's replies at that
    // scan (unflagged, the owner's named where the site showed one), also where the replies name
    // their thread instead of starting with its id.
    void storedReplies_data()
    {
        const QStringList collected{"A spam", "A.1 ok", "A.2 spam owner", "A.3 spam",
                                    "B spam", "B.1 ok", "B.2 skip",       "C spam"};
        // Threads whose replies were cut by the collection limit.
        const QStringList cut{"D spam replies=12 ownerReplied",
                              "D.1 ok",
                              "D.2 spam",
                              "E spam replies=3",
                              "e1 ok parent=E owner",
                              "F spam replies=0",
                              "G spam replies=1 ownerReplied",
                              "G.1 ok owner",
                              "J spam replies=4 ownerUnsaid",
                              "j1 ok parent=J"};
        QTest::addColumn<QStringList>("comments");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<RemovalJob::Replies>("replies");
        QTest::newRow("a thread") << collected << QStringList{"A"} << RemovalJob::Replies{3, 1, 1};
        QTest::newRow("a picked reply is not counted")
            << collected << QStringList{"A", "A.3"} << RemovalJob::Replies{2, 1, 1};
        QTest::newRow("a reply alone takes nothing") << collected << QStringList{"B.1"} << RemovalJob::Replies{};
        QTest::newRow("two threads") << collected << QStringList{"A", "B"} << RemovalJob::Replies{5, 3, 1};
        QTest::newRow("a thread cut by the limit, the owner's not collected")
            << cut << QStringList{"D"} << RemovalJob::Replies{12, 11, 0, 10, true};
        QTest::newRow("a cut thread with a picked reply")
            << cut << QStringList{"D", "D.2"} << RemovalJob::Replies{11, 11, 0, 10, true};
        QTest::newRow("replies that name their thread")
            << cut << QStringList{"E"} << RemovalJob::Replies{3, 3, 1, 2, false};
        QTest::newRow("no replies by the site's count") << cut << QStringList{"F"} << RemovalJob::Replies{};
        QTest::newRow("the owner's reply collected") << cut << QStringList{"G"} << RemovalJob::Replies{1, 1, 1};
        QTest::newRow("every cut thread")
            << cut << QStringList{"D", "E", "F", "G"} << RemovalJob::Replies{16, 15, 2, 12, true};
        QTest::newRow("a site that does not say whether the owner replied")
            << cut << QStringList{"J"} << RemovalJob::Replies{4, 4, 0, 3, false, true};
        QTest::newRow("site counts past an int")
            << QStringList{"H spam replies=2147483648", "I spam replies=9007199254740991", "I.1 ok"}
            << QStringList{"H", "I"}
            << RemovalJob::Replies{9007201402224639, 9007201402224639, 0, 9007201402224638, false};
    }
    void storedReplies()
    {
        QFETCH(QStringList, comments);
        QFETCH(QStringList, picked);
        QFETCH(RemovalJob::Replies, replies);
        QTemporaryDir dir;
        ScanStore store(dir.filePath(QStringLiteral("scans.sqlite")));
        QVERIFY(store.remember(QStringLiteral("youtube"), kPostA, pageComments(comments), QStringLiteral("rules"),
                               QDateTime::currentDateTime()));
        QList<ScanStore::Record> picks;
        for (const ScanStore::Record &r : store.comments(kPostA, 100)) {
            if (picked.contains(r.id))
                picks.append(r);
        }
        QCOMPARE(picks.size(), picked.size());
        QCOMPARE(RemovalPlan::storedReplies(store, RemovalPlan::planStored(picks)), replies);
    }

    // What the open post's list lacks of the chosen threads comes from the history, so that the
    // question counts every reply that leaves, each once: a thread the list does not show, and
    // the stored replies of a thread whose replies the page did not read in full. A thread the
    // page read whole is the site's word, and a reply the history knows is gone from the site is
    // not counted.
    void repliesFromHistory_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("goneFromSite");
        QTest::addColumn<QStringList>("page");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<RemovalJob::Replies>("replies");
        const QStringList thread{"N spam", "A spam replies=3 ownerReplied", "A.1 ok owner", "A.2 ok", "A.3 spam"};
        QTest::newRow("a thread the list lacks") << thread << QStringList{} << QStringList{"N spam"}
                                                 << QStringList{"N", "A"} << RemovalJob::Replies{3, 2, 1};
        QTest::newRow("a thread the list lacks, its flagged reply picked")
            << thread << QStringList{} << QStringList{"N spam"} << QStringList{"N", "A", "A.3"}
            << RemovalJob::Replies{2, 2, 1};
        QTest::newRow("replies the page did not read")
            << thread << QStringList{} << QStringList{"N spam", "A spam replies=3 ownerReplied"}
            << QStringList{"A", "A.3"} << RemovalJob::Replies{2, 2, 1};
        QTest::newRow("part read, the rest by the site's count")
            << QStringList{"A spam replies=5", "A.1 ok", "A.2 ok owner"} << QStringList{}
            << QStringList{"A spam replies=5", "A.1 ok"} << QStringList{"A"} << RemovalJob::Replies{5, 5, 1, 3};
        QTest::newRow("read whole: the page's word")
            << thread << QStringList{} << QStringList{"A spam replies=1", "A.2 ok"} << QStringList{"A"}
            << RemovalJob::Replies{1, 1, 0};
        // The scan that found it gone counted the thread's replies again.
        QTest::newRow("gone from the site")
            << QStringList{"A spam replies=2", "A.1 ok owner", "A.2 ok", "A.3 spam"} << QStringList{"A.2"}
            << QStringList{"N spam"} << QStringList{"A"} << RemovalJob::Replies{2, 1, 1};
        QTest::newRow("replies that name their thread")
            << QStringList{"17 spam replies=2", "18 ok owner parent=17", "19 spam parent=17"} << QStringList{}
            << QStringList{} << QStringList{"19", "17"} << RemovalJob::Replies{1, 1, 1};
        QTest::newRow("a reply alone takes nothing")
            << thread << QStringList{} << QStringList{} << QStringList{"A.3"} << RemovalJob::Replies{};
        QTest::newRow("nothing stored: the site's count")
            << QStringList{} << QStringList{} << QStringList{"A spam replies=2"} << QStringList{"A"}
            << RemovalJob::Replies{2, 2, 0, 2};
    }
    void repliesFromHistory()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, goneFromSite);
        QFETCH(QStringList, page);
        QFETCH(QStringList, picked);
        QFETCH(RemovalJob::Replies, replies);
        QTemporaryDir dir;
        ScanStore store(dir.filePath(QStringLiteral("scans.sqlite")));
        const ScanStore::PostKey key{QStringLiteral("youtube"), kPostA};
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(store.remember(key.site, key.url, pageComments(stored), QStringLiteral("rules"), now));
        QVERIFY(store.markGone(key, goneFromSite, ScanStore::Gone::fromSite, now));
        const QList<Comment> list = pageComments(page);
        const QList<Comment> all = list + RemovalPlan::fromHistory(store, key, list, picked);
        RemovalJob::Replies counted = RemovalPlan::count(RemovalPlan::threadsOf(all, picked));
        counted += RemovalPlan::unread(all, picked);
        QCOMPARE(counted, replies);
    }

    // A deletion of stored records is a job over posts: the scans and deletions it runs are its
    // steps, and the views see it as they saw a queue (touring), with busy during each deletion.
    void storedDeletionAsAJob_data()
    {
        QTest::addColumn<QStringList>("moves");   // "+kind" starts, "-kind" ends
        QTest::addColumn<bool>("touring");
        QTest::addColumn<bool>("scanning");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("working");
        QTest::newRow("started") << QStringList{"+deletion"} << true << false << false << true;
        QTest::newRow("its scan") << QStringList{"+deletion", "+scan"} << true << true << false << true;
        QTest::newRow("its deletion") << QStringList{"+deletion", "+removal"} << true << false << true << true;
        QTest::newRow("after a step") << QStringList{"+deletion", "+removal", "-removal"} << true << false << false
                                      << true;
        QTest::newRow("ended") << QStringList{"+deletion", "+scan", "-scan", "-deletion"} << false << false << false
                               << false;
    }
    void storedDeletionAsAJob()
    {
        QFETCH(QStringList, moves);
        const QHash<QString, JobState::Job> kinds{{"deletion", JobState::Job::deletion},
                                                  {"scan", JobState::Job::scan},
                                                  {"removal", JobState::Job::removal}};
        JobState jobs;
        for (const QString &move : moves)
            jobs.set(kinds.value(move.mid(1)), move.startsWith(u'+'));
        QTEST(jobs.touring(), "touring");
        QTEST(jobs.scanning(), "scanning");
        QTEST(jobs.busy(), "busy");
        QTEST(jobs.working(), "working");
    }

    // A report of deleted comments that arrives when no deletion runs records nothing: the
    // history keeps the comments as they were.
    void reportOutsideADeletion()
    {
        ModelHarness h;
        SpamModel &m = h.model();
        const QDateTime now = QDateTime::currentDateTime();
        QList<Comment> comments;
        for (int i = 0; i < 3; ++i)
            comments.append(ModelHarness::comment(QStringLiteral("Ugxreport%1").arg(i),
                                                  QStringLiteral("text %1").arg(i), QStringLiteral("spam"), i));
        QVERIFY(h.store().remember(QStringLiteral("youtube"), kPostA, comments, QStringLiteral("rules"), now));
        m.removalJob().noteDeleted({QStringLiteral("Ugxreport0"), QStringLiteral("Ugxreport1")},
                                   ScanStore::PostKey{QStringLiteral("youtube"), kPostA});
        QCOMPARE(m.history().deletionsVersion(), 0);
        for (const ScanStore::Record &r : h.store().comments(kPostA, 10))
            QVERIFY2(!r.deletedAt, qPrintable(r.id));
    }
};

int main(int argc, char *argv[])
{
    isolateUserFolders();
    if (!qEnvironmentVariableIsSet("VT_LANG"))
        qputenv("VT_LANG", "en");
    QCoreApplication app(argc, argv);
    RemovalJobTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_removaljob.moc"
