// Deletion end to end: the real browser on the fixture sites, the page scripts, the spam model and
// the history database. Deletion on the open post, deletion of stored records post by post, and
// what survives when the application is killed in the middle of a deletion.
// Runs in the language VT_LANG gives (English unless set; CTest runs it in Korean as well).
#include "Await.h"
#include "BridgeHarness.h"
#include "FakeService.h"
#include "InstagramFixture.h"
#include "ModelRig.h"
#include "StatusTexts.h"
#include "StoreTestData.h"
#include "TestMain.h"
#include "YouTubeFixture.h"

#include "Base/Lang.h"
#include "Page/PageCall.h"
#include "Page/SpamEngine.h"
#include "Scan/JobState.h"
#include "Scan/OpenPage.h"
#include "Scan/SpamModel.h"
#include "Store/PostKeys.h"
#include "Store/ScanExport.h"
#include "Store/ScanStore.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

#include <sys/types.h>

using namespace vt::test;

namespace {

// Videos, each deleted from once: the site keeps what was deleted.
const QString kPass31 = QStringLiteral("vRmPass31aa");
const QString kPass30 = QStringLiteral("vRmPass30aa");
const QString kOver = QStringLiteral("vRmOverRep1");
const QString kUnder = QStringLiteral("vRmUnder301");
const QString kPoll = QStringLiteral("vRmPoll12aa");
const QString kAsk = QStringLiteral("vRmAsk00001");
const QString kLeave = QStringLiteral("vRmLeave001");
const QString kDenied = QStringLiteral("vRmDenied01");
const QString kStale = QStringLiteral("vRmStale001");
const QString kCheck = QStringLiteral("vRmCheck001");
const QString kStoreA = QStringLiteral("vRmStoreA01");
const QString kStoreB = QStringLiteral("vRmStoreB01");
const QString kStoreC = QStringLiteral("vRmStoreC01");
const QString kOrderA = QStringLiteral("vRmOrderA01");
const QString kOrderB = QStringLiteral("vRmOrderB01");
const QString kFailNext = QStringLiteral("vRmFailNx01");
const QString kMissNext = QStringLiteral("vRmMissNx01");
const QString kGoneNext = QStringLiteral("vRmGoneNx01");
const QString kGoneHere = QStringLiteral("vRmGoneHr01");
const QString kMissing = QStringLiteral("vRmMissing1");   // not on the site
const QString kCutOff = QStringLiteral("vRmCutOff01");    // its page never arrives
const QString kUnmarked = QStringLiteral("vRmUnmark01");
const QString kUnlogged = QStringLiteral("vRmUnlog001");
const QString kStopA = QStringLiteral("vRmStopA001");
const QString kStopB = QStringLiteral("vRmStopB001");
const QString kStopC = QStringLiteral("vRmStopC001");
const QString kBlockA = QStringLiteral("vRmBlockA01");
const QString kBlockB = QStringLiteral("vRmBlockB01");
const QString kKill = QStringLiteral("vRmKill0001");
const QString kKillThreads = QStringLiteral("vRmKillThr1");
const QString kSignInA = QStringLiteral("vRmSignInA1");
const QString kSignInB = QStringLiteral("vRmSignInB1");
const QString kTimedOut = QStringLiteral("vRmTimeout1");
const QString kSilent = QStringLiteral("vRmSilent01");   // its page's scripts never answer
const QString kAskedReply = QStringLiteral("vRmAskRepl1");
const QString kUnread = QStringLiteral("vRmUnread01");       // a flagged thread of 12 replies, one the owner's
const QString kUnreadPage = QStringLiteral("vRmUnread02");   // the same, read from the rendered list
const QString kIgRefuse = InstagramFixture::makeCode(81);
const QString kIgStale = InstagramFixture::makeCode(82);
// Posts of a flagged thread with two replies (ids from 18000000000000<n>01 on), one per way to delete.
const QString kIgThreads = InstagramFixture::makeCode(83);
const QString kIgThreadsStored = InstagramFixture::makeCode(84);
const QString kIgUnread = InstagramFixture::makeCode(85);   // the same, read by a scan cut short
// The same on both sites, deleted from the history while another page is open.
const QString kStoredUnread = QStringLiteral("vRmUnread03");
const QString kStoredUnreadPage = QStringLiteral("vRmUnread04");   // read from the rendered list
const QString kIgStoredUnread = InstagramFixture::makeCode(86);
const QString kElsewhere = QStringLiteral("vRmElsewhr1");
const QString kHugeCount = QStringLiteral("vRmHugeCnt1");   // its page claims threads of billions of replies
// Deletions the site carries out after the page stopped waiting for them.
const QString kGivenUp = QStringLiteral("vRmGivenUp1");
const QString kGivenUpCall = QStringLiteral("vRmGivenUp2");
const QString kIgGivenUp = InstagramFixture::makeCode(87);
// A flagged thread whose replies the site will not serve, the owner's among them.
const QString kUnserved = QStringLiteral("vRmUnserv01");
const QString kIgUnserved = InstagramFixture::makeCode(88);
// Two flagged threads, the older with the owner's reply, a viewer's and a flagged reply last.
const QString kIgPastLimit = InstagramFixture::makeCode(89);
// The same, one post for each way the history deletes from it.
const QStringList kPastLimit{QStringLiteral("vRmPastLm01"), QStringLiteral("vRmPastLm02"),
                             QStringLiteral("vRmPastLm03"), QStringLiteral("vRmPastLm04"),
                             QStringLiteral("vRmPastLm05"), QStringLiteral("vRmPastLm06")};
constexpr int kIgPastLimitFirst = 10;   // Instagram's posts: makeCode(90 + n), ids igId(10 + n, ...)

bool korean()
{
    return Lang::system();
}

QString postKey(const QString &url)
{
    const std::optional<ScanStore::PostKey> key = PostKeys::canonical(url);
    return key ? key->url : QString();
}

QString postKey(const QUrl &url)
{
    return postKey(url.toString());
}

QString deletedLine(int n, int deferred)
{
    if (korean())
        return QStringLiteral("%1개를 삭제했습니다.").arg(n)
            + (deferred ? QStringLiteral(" 나머지 %1개는 다음에 이어서 지우세요.").arg(deferred) : QString());
    return QStringLiteral("Deleted %1.").arg(n)
        + (deferred ? QStringLiteral(" Delete the other %1 next time.").arg(deferred) : QString());
}

QString openingLine()
{
    return korean() ? QStringLiteral("게시물을 여는 중…") : QStringLiteral("Opening the post…");
}

// The ids the history holds as deleted for a post.
QSet<QString> deletedIn(ScanStore &store, const QString &post)
{
    QSet<QString> out;
    for (const ScanStore::Record &r : store.comments(post, 100000))
        if (r.deletedAt)
            out.insert(r.id);
    return out;
}

ScanStore::Run newestRun(ScanStore &store, const QString &post, ScanStore::Run::Kind kind)
{
    ScanStore::Run newest;
    for (const ScanStore::Run &r : store.runs(post))
        if (r.kind == kind && r.id > newest.id)
            newest = r;
    return newest;
}

int deleteRuns(ScanStore &store, const QString &post)
{
    int n = 0;
    for (const ScanStore::Run &r : store.runs(post))
        n += r.kind == ScanStore::Run::Kind::Delete ? 1 : 0;
    return n;
}

QCoro::Task<bool> yes(QStringList)
{
    co_return true;
}

}   // namespace

class RemovalTest : public QObject {
    Q_OBJECT
    YouTubeFixture *m_yt = nullptr;
    InstagramFixture *m_ig = nullptr;
    FakeService *m_service = nullptr;
    BridgeHarness *m_h = nullptr;
    QList<YtComment> m_spamBase;
    QList<YtComment> m_okBase;
    QHash<QString, QStringList> m_pastLimitIds;   // addPastLimitVideo()'s answers by video
    qint64 m_now = 0;

    // A video whose page rules flag `spam` comments and leave `ok` ones, mixed in page order.
    void addVideo(const QString &id, int spam, int ok)
    {
        quint32 state = qHash(id) | 1u;
        QList<YtComment> comments;
        int s = 0, o = 0;
        for (int i = 0; s < spam || o < ok; ++i) {
            const bool isSpam = s < spam && (o >= ok || i % 3 != 2);
            YtComment c = isSpam ? m_spamBase.at(s % m_spamBase.size()) : m_okBase.at(o % m_okBase.size());
            (isSpam ? s : o) += 1;
            c.id = YouTubeFixture::makeId(state);
            c.parent.clear();
            c.owner = false;
            c.pinned = false;
            c.likes = isSpam ? 0 : 3;
            c.publishedMs = m_now - qint64(i + 1) * 60000;
            c.text += QStringLiteral(" #%1").arg(i + 1);
            comments.append(c);
        }
        m_yt->addVideo({id, QStringLiteral("Video ") + id, false, false, comments});
    }

    // A video of flagged threads with `replies` ordinary replies each, and one ordinary thread;
    // the replies' texts are plain and differ from each other, so that no rule flags them.
    void addThreadVideo(const QString &id, int threads, int replies)
    {
        quint32 state = qHash(id) | 1u;
        QList<YtComment> comments;
        qint64 at = m_now;
        for (int i = 0; i <= threads; ++i) {
            YtComment top = i < threads ? m_spamBase.at(i % m_spamBase.size()) : m_okBase.constLast();
            top.id = YouTubeFixture::makeId(state);
            top.parent.clear();
            top.owner = top.pinned = false;
            top.likes = i < threads ? 0 : 3;
            top.publishedMs = (at -= 60000);
            top.text += QStringLiteral(" #%1").arg(i + 1);
            comments.append(top);
            for (int r = 0; r < replies; ++r) {
                static const QStringList plain{
                    QStringLiteral("Made this on Sunday and my kids loved it"),
                    QStringLiteral("What pan size did you use for the second step?"),
                    QStringLiteral("The music in the background is lovely"),
                    QStringLiteral("Could you show the sauce a bit closer next time"),
                    QStringLiteral("Greetings from Busan, watching every week"),
                    QStringLiteral("I added some garlic and it was great"),
                };
                YtComment reply = m_okBase.at(0);
                reply.text = plain.at((i * replies + r) % plain.size());
                reply.id = YouTubeFixture::makeId(state, top.id);
                reply.parent = top.id;
                reply.owner = reply.pinned = false;
                reply.likes = 1;
                reply.publishedMs = (at -= 60000);
                reply.text += QStringLiteral(" (reply %1.%2)").arg(i + 1).arg(r + 1);
                comments.append(reply);
            }
        }
        m_yt->addVideo({id, QStringLiteral("Video ") + id, false, false, comments});
    }

    // A flagged thread with the owner's reply and a viewer's, and an ordinary thread.
    static QString igId(int post, int n)
    {
        return QStringLiteral("18000000000000%1%2").arg(post).arg(n, 2, 10, QLatin1Char('0'));
    }
    QList<IgComment> igThreads(const QList<IgComment> &mixed, int post) const
    {
        IgComment spam, plain;
        for (const IgComment &c : mixed) {
            if (!c.parent.isEmpty() || c.username == QLatin1String("owner"))
                continue;
            if (spam.id.isEmpty() && QStringList{"contact", "gambling", "loan", "invest"}.contains(c.expect))
                spam = c;
            else if (plain.id.isEmpty() && c.expect.isEmpty())
                plain = c;
        }
        IgComment thread = spam;
        thread.id = igId(post, 1);
        thread.publishedMs = m_now - 3600000;
        IgComment mine = plain;
        mine.id = igId(post, 2);
        mine.parent = thread.id;
        mine.username = QStringLiteral("owner");
        mine.userId = InstagramFixture::userId(mine.username);
        mine.text = QStringLiteral("Thanks, the recipe is in the highlights");
        mine.publishedMs = m_now - 3000000;
        IgComment viewer = plain;
        viewer.id = igId(post, 3);
        viewer.parent = thread.id;
        viewer.text = QStringLiteral("Greetings from Busan, watching every week");
        viewer.publishedMs = m_now - 2400000;
        IgComment other = plain;
        other.id = igId(post, 4);
        other.publishedMs = m_now - 7200000;
        return {thread, mine, viewer, other};
    }

    // igThreads() with a flagged reply after the two of the flagged thread, and a newer flagged
    // thread before it all.
    QList<IgComment> igPastLimit(const QList<IgComment> &mixed, int post) const
    {
        QList<IgComment> comments = igThreads(mixed, post);
        IgComment reply = comments.at(0);
        reply.id = igId(post, 5);
        reply.parent = igId(post, 1);
        reply.username = QStringLiteral("spam_reply");
        reply.userId = QStringLiteral("777");
        reply.publishedMs = m_now - 1800000;
        IgComment newer = comments.at(0);
        newer.id = igId(post, 6);
        newer.text += QStringLiteral(" again");
        newer.publishedMs = m_now - 600000;
        comments.insert(3, reply);
        comments.prepend(newer);
        return comments;
    }

    // The same on YouTube, an ordinary thread between the two flagged ones; answers the ids of
    // the newer flagged thread, the older one, the owner's reply, the viewer's and the flagged reply.
    QStringList addPastLimitVideo(const QString &id)
    {
        quint32 state = qHash(id) | 1u;
        qint64 at = m_now;
        const auto make = [&](const YtComment &base, const QString &parent) {
            YtComment c = base;
            c.id = YouTubeFixture::makeId(state, parent);
            c.parent = parent;
            c.owner = c.pinned = false;
            c.likes = 0;
            c.publishedMs = (at -= 60000);
            return c;
        };
        const YtComment newer = make(m_spamBase.at(0), {});
        const YtComment plain = make(m_okBase.at(0), {});
        const YtComment thread = make(m_spamBase.at(1), {});
        YtComment mine = make(m_okBase.at(1), thread.id);
        mine.owner = true;
        mine.author = QStringLiteral("@owner");
        mine.channelId = YouTubeFixture::ownerChannel();
        mine.text = QStringLiteral("Thanks, the recipe is in the description");
        YtComment viewer = make(m_okBase.at(2), thread.id);
        viewer.text = QStringLiteral("Greetings from Busan, watching every week");
        const YtComment reply = make(m_spamBase.at(2), thread.id);
        YtComment older = make(m_okBase.at(0), {});
        older.text = QStringLiteral("The music in the background is lovely");
        m_yt->addVideo(
            {id, QStringLiteral("Video ") + id, false, false, {newer, plain, thread, mine, viewer, reply, older}});
        return {newer.id, thread.id, mine.id, viewer.id, reply.id};
    }

    // What the site took off a post.
    QSet<QString> takenBySite(const QUrl &url)
    {
        if (url.host() == QLatin1String("www.instagram.com"))
            return m_ig->deleted(url.path().section(u'/', 2, 2));
        const YtVideo &video = *m_yt->video(url.query().mid(2));
        QSet<QString> out;
        for (const YtComment &c : video.comments)
            out.insert(c.id);
        for (const YtComment &top : m_yt->ordered(video, true)) {
            out.remove(top.id);
            for (const YtComment &c : m_yt->repliesOf(video, top.id))
                out.remove(c.id);
        }
        return out;
    }

    Rig *rig() { return new Rig(*m_h, *m_service, false, {{QStringLiteral("vt.aiOn"), false}}); }
    // A rig whose scans stop after two comments, as the owner's limit has them.
    Rig *limitedRig()
    {
        return new Rig(*m_h, *m_service, false, {{QStringLiteral("vt.aiOn"), false}, {QStringLiteral("vt.limit"), 2}});
    }

    // Opens a post and scans it as the owner would; the flagged comments in page order.
    QStringList scanPost(Rig &rig, const QUrl &url)
    {
        SpamModel &m = *rig.model;
        if (!m_h->open(url))
            return {};
        if (!QTest::qWaitFor(
                [&] { return m.openPage().info() && m.openPage().info()->supported && !m.jobs().working(); }, 60000))
            return {};
        await(m.scan(true, true), 240000);
        QStringList spam;
        for (const Comment &c : m.review().comments())
            if (c.state == QLatin1String("spam"))
                spam.append(c.id);
        return spam;
    }

    // Scans the post and answers its flagged thread: `thread`, else the first flagged comment;
    // empty when the scan did not flag it.
    QString flaggedThread(Rig &rig, const QUrl &url, const QString &thread)
    {
        const QStringList flagged = scanPost(rig, url);
        const QString out = thread.isEmpty() ? flagged.value(0) : thread;
        return flagged.contains(out) ? out : QString();
    }

    // Ticks exactly the first `n` flagged comments.
    QStringList tick(SpamModel &m, int n)
    {
        QList<Comment> list = m.review().comments();
        QStringList ticked;
        for (Comment &c : list) {
            if (c.state != QLatin1String("spam"))
                continue;
            c.checked = ticked.size() < n;
            if (c.checked)
                ticked.append(c.id);
        }
        m.review().setComments(list);
        return ticked;
    }

    // The stored spam records of a post, in page order.
    QList<ScanStore::Record> storedPicks(ScanStore &store, const QUrl &url, const QStringList &order)
    {
        QHash<QString, ScanStore::Record> byId;
        for (const ScanStore::Record &r : store.pending(postKey(url)))
            byId.insert(r.id, r);
        QList<ScanStore::Record> out;
        for (const QString &id : order)
            if (byId.contains(id))
                out.append(byId.value(id));
        return out;
    }

    // Starts removal_runner on the history at `path` and the post at `url`, in an XDG home of its
    // own inside `home`, and waits until the site holds one of its deletions open.
    void startHeldRunner(QProcess &runner, const QTemporaryDir &home, const QString &path, const QUrl &url)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *sub : {"config", "data", "cache"}) {
            QDir(home.path()).mkpath(QString::fromLatin1(sub));
            env.insert(QStringLiteral("XDG_%1_HOME").arg(QString::fromLatin1(sub).toUpper()),
                       home.filePath(QString::fromLatin1(sub)));
        }
        runner.setProcessEnvironment(env);
        runner.start(QStringLiteral(VT_BINARY_DIR "/removal_runner"), {path, url.toString()});
        QVERIFY(runner.waitForStarted(120000));
        QTRY_VERIFY_WITH_TIMEOUT(m_yt->heldActions() == 1 || runner.state() == QProcess::NotRunning, 240000);
        QVERIFY2(runner.state() == QProcess::Running, runner.readAllStandardError().right(600).constData());
    }

    // Kills the runner as a crash would.
    static void killRunner(QProcess &runner)
    {
        ::kill(pid_t(runner.processId()), SIGKILL);
        QVERIFY(runner.waitForFinished(120000));
        QCOMPARE(runner.exitStatus(), QProcess::CrashExit);
    }

    // Runs a script in the page's comment-script world.
    bool inScriptWorld(const QString &source)
    {
        const PageCall::Answer a = await(
            PageCall::run(m_h->browser.currentTab()->page(), QStringLiteral("vtx"), source));
        return a.text.value_or(QString()) == QLatin1String("true");
    }

private slots:
    void initTestCase()
    {
        m_now = QDateTime::currentMSecsSinceEpoch();
        const QList<YtComment> mixed =
            YouTubeFixture::load(QStringLiteral(VT_FIXTURES_DIR "/youtube/comments-mixed.json"), m_now);
        // Texts the page rules decide by themselves, whoever writes them and wherever they stand.
        const QStringList ruled = {"testimonial", "contact", "invest",        "gambling", "loan",
                                   "sidejob",     "adult",   "impersonation", "promo",    "link"};
        for (const YtComment &c : mixed) {
            if (!c.parent.isEmpty() || c.owner)
                continue;
            if (ruled.contains(c.expect))
                m_spamBase.append(c);
            else if (c.expect.isEmpty())
                m_okBase.append(c);
        }
        QVERIFY(m_spamBase.size() >= 10 && m_okBase.size() >= 5);

        m_yt = new YouTubeFixture(this);
        addVideo(kPass31, 31, 5);
        addVideo(kPass30, 30, 5);
        addVideo(kOver, 6, 3);
        addVideo(kUnder, 30, 2);
        addVideo(kPoll, 12, 2);
        addVideo(kAsk, 3, 2);
        addVideo(kStale, 2, 2);
        addVideo(kCheck, 2, 2);
        for (const QString &id : {kStoreA, kStoreB, kStoreC})
            addVideo(id, 15, 3);
        for (const QString &id :
             {kOrderA, kOrderB, kFailNext, kMissNext, kGoneNext, kGoneHere, kStopA, kStopB, kStopC, kBlockB})
            addVideo(id, 2, 2);
        addVideo(kBlockA, 4, 2);
        addVideo(kSignInA, 2, 2);
        addVideo(kSignInB, 2, 2);
        addVideo(kKill, 8, 2);
        addThreadVideo(kKillThreads, 4, 1);
        addThreadVideo(kAskedReply, 2, 2);
        for (const QString &id : {kUnread, kUnreadPage, kStoredUnread, kStoredUnreadPage, kUnserved}) {
            addThreadVideo(id, 1, 12);
            YtComment &mine = m_yt->video(id)->comments[5];
            QVERIFY(!mine.parent.isEmpty());
            mine.owner = true;
            mine.author = QStringLiteral("@owner");
            mine.channelId = YouTubeFixture::ownerChannel();
        }
        // Its flagged thread comes first in either order, and the limit ends the scan within its replies.
        for (const QString &id : {kUnreadPage, kStoredUnreadPage}) {
            m_yt->video(id)->dataRefused = true;
            m_yt->video(id)->comments[13].likes = 0;
        }
        addVideo(kLeave, 4, 2);
        addVideo(kElsewhere, 2, 2);
        addVideo(kHugeCount, 2, 2);
        addVideo(kGivenUp, 3, 2);
        addVideo(kGivenUpCall, 3, 2);
        // Read from the rendered list: deleted through the page's own menu, not the site's request.
        m_yt->video(kGivenUp)->dataRefused = true;
        addVideo(kDenied, 2, 2);
        addVideo(kCutOff, 2, 2);
        addVideo(kUnmarked, 4, 2);
        addVideo(kUnlogged, 4, 2);
        addVideo(kTimedOut, 6, 2);
        addVideo(kSilent, 2, 2);
        m_yt->video(kCutOff)->unreachable = true;
        m_yt->install(*FixtureSite::shared());

        const QList<IgComment> igMixed =
            InstagramFixture::load(QStringLiteral(VT_FIXTURES_DIR "/instagram/comments-mixed.json"), m_now);
        m_ig = new InstagramFixture(this);
        IgPost refuse;
        refuse.code = kIgRefuse;
        refuse.caption = QStringLiteral("Market day");
        refuse.takenAtMs = m_now - 86400000;
        refuse.comments = igMixed;
        refuse.refuseDelete = true;
        m_ig->addPost(refuse);
        IgPost stale = refuse;
        stale.code = kIgStale;
        stale.refuseDelete = false;
        stale.comments = InstagramFixture::bulk(20, 82, m_now, igMixed);
        m_ig->addPost(stale);
        IgPost threads = stale;
        threads.code = kIgThreads;
        threads.comments = igThreads(igMixed, 1);
        m_ig->addPost(threads);
        threads.code = kIgThreadsStored;
        threads.comments = igThreads(igMixed, 2);
        m_ig->addPost(threads);
        threads.code = kIgUnread;
        threads.comments = igThreads(igMixed, 5);
        m_ig->addPost(threads);
        threads.code = kIgStoredUnread;
        threads.comments = igThreads(igMixed, 6);
        m_ig->addPost(threads);
        threads.code = kIgUnserved;
        threads.comments = igThreads(igMixed, 7);
        m_ig->addPost(threads);
        threads.code = kIgPastLimit;
        threads.comments = igPastLimit(igMixed, 9);
        m_ig->addPost(threads);
        for (qsizetype i = 0; i < kPastLimit.size(); ++i) {
            m_pastLimitIds.insert(kPastLimit.at(i), addPastLimitVideo(kPastLimit.at(i)));
            threads.code = InstagramFixture::makeCode(90 + i);
            threads.comments = igPastLimit(igMixed, kIgPastLimitFirst + int(i));
            m_ig->addPost(threads);
        }
        IgPost givenUp = stale;
        givenUp.code = kIgGivenUp;
        givenUp.comments = InstagramFixture::bulk(20, 87, m_now, igMixed);
        m_ig->addPost(givenUp);
        m_ig->install(*FixtureSite::shared());

        m_service = new FakeService(this);
        QVERIFY(m_service->start());
        m_h = new BridgeHarness;
    }
    void cleanupTestCase() { delete m_h; }
    void init()
    {
        m_yt->setViewer(YouTubeFixture::Viewer::Owner);
        m_yt->holdActionsAfter(-1);
        m_ig->setViewer(InstagramFixture::Viewer::Owner);
        m_ig->holdDeletesAfter(-1);
    }

    // Passes of at most 30: the owner is asked for the 30, exactly those are deleted on the site,
    // taken out of the list and recorded with the run; the rest stays ticked for next time.
    void passes_data()
    {
        QTest::addColumn<QString>("video");
        QTest::addColumn<int>("ticked");
        QTest::newRow("31 ticked") << kPass31 << 31;
        QTest::newRow("exactly 30") << kPass30 << 30;
    }
    void passes()
    {
        QFETCH(QString, video);
        QFETCH(int, ticked);
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        r->alerts.answer = 1;
        const QUrl url = YouTubeFixture::watchUrl(video);
        QVERIFY(scanPost(*r, url).size() >= ticked);
        const QString post = postKey(url);
        const QStringList ids = tick(m, ticked);
        const QStringList asked = ids.mid(0, 30);

        const RemovalJob::Outcome done = await(m.removalJob().removeSelected(), 240000);
        QCOMPARE(r->alerts.asked, 1);
        QCOMPARE(r->alerts.last.title,
                 korean() ? QStringLiteral("댓글 30개를 삭제합니다") : QStringLiteral("Delete 30 comments"));
        QCOMPARE(r->alerts.last.buttons,
                 korean() ? QStringList({"취소", "30개 삭제"}) : QStringList({"Cancel", "Delete 30"}));
        QCOMPARE(m.statusLine().text(), deletedLine(30, ticked - 30));
        QCOMPARE(m.statusLine().kind(), StatusKind::ok);
        QCOMPARE(done.kind, RemovalJob::Outcome::Kind::ran);
        QCOMPARE(done.deleted, 30);
        QVERIFY(!m.jobs().busy());
        QVERIFY(!m.openPage().progress());

        const QSet<QString> expected(asked.begin(), asked.end());
        QCOMPARE(m_yt->deleted(video), expected);
        QCOMPARE(deletedIn(r->store, post), expected);
        QCOMPARE(r->store.post(post)->deleted, 30);
        QCOMPARE(m.catalog().rows().value(0).url, post);
        QCOMPARE(m.catalog().rows().value(0).deleted, 30);
        QCOMPARE(m.removalJob().selectedIds(), ids.mid(30));
        for (const Comment &c : m.review().comments())
            QVERIFY2(!expected.contains(c.id), qPrintable(c.id));

        const ScanStore::Run run = newestRun(r->store, post, ScanStore::Run::Kind::Delete);
        QCOMPARE(run.total, 30);
        QCOMPARE(run.deleted, 30);
        QVERIFY(!run.failed);
        QCOMPARE(run.note, QString());
        QCOMPARE(run.items, 30);
        for (const ScanStore::Record &item : r->store.items(run.id)) {
            QVERIFY(expected.contains(item.id));
            QCOMPARE(item.state, QStringLiteral("spam"));
            QVERIFY2(!item.kind.isEmpty(), qPrintable(item.id));
        }
    }

    // What the page claims is checked against what was asked: extra ids in its answer and in its
    // progress reports are not recorded, and ids it leaves out are reported as remaining.
    void pageAnswers_data()
    {
        QTest::addColumn<QString>("video");
        QTest::addColumn<int>("ticked");
        QTest::addColumn<bool>("overReports");
        QTest::addColumn<int>("deleted");
        QTest::newRow("page claims more than was asked") << kOver << 3 << true << 3;
        QTest::newRow("page deletes 28 of 30") << kUnder << 30 << false << 28;
    }
    void pageAnswers()
    {
        QFETCH(QString, video);
        QFETCH(int, ticked);
        QFETCH(bool, overReports);
        QFETCH(int, deleted);
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        const QUrl url = YouTubeFixture::watchUrl(video);
        const QStringList spam = scanPost(*r, url);
        QVERIFY(spam.size() >= ticked);
        const QString post = postKey(url);
        const QStringList ids = tick(m, ticked);
        QStringList extra;
        if (overReports) {
            extra = spam.mid(ticked);
            for (const Comment &c : m.review().comments())
                if (c.state != QLatin1String("spam")) {
                    extra.append(c.id);
                    break;
                }
            extra.append(QStringLiteral("UgxNotOnThisPost0000AaABAg"));
        }
        QJsonArray extraJson;
        for (const QString &id : extra)
            extraJson.append(id);
        QVERIFY(inScriptWorld(
            QStringLiteral(
                "const extra = %1, drop = %2;"
                "const remove = window.__vtx.remove, progress = window.__vtxProgress;"
                "window.__vtx.remove = async (ids, url) => {"
                "  const r = await remove(ids.slice(0, ids.length - drop), url);"
                "  return Object.assign({}, r, { gone: r.gone.concat(extra) }); };"
                "window.__vtxProgress = () => { const p = progress(); return p && p.gone ? Object.assign({}, p, { gone: p.gone.concat(extra) }) : p; };"
                "return true;")
                .arg(QString::fromUtf8(QJsonDocument(extraJson).toJson(QJsonDocument::Compact)))
                .arg(ticked - deleted)));

        const RemovalJob::Outcome done = await(m.removalJob().removeSelected(yes), 240000);
        const QSet<QString> expected(ids.begin(), ids.begin() + deleted);
        QCOMPARE(m_yt->deleted(video), expected);
        QCOMPARE(deletedIn(r->store, post), expected);
        QCOMPARE(done.deleted, deleted);
        QCOMPARE(r->store.post(post)->deleted, deleted);
        QCOMPARE(m.catalog().rows().value(0).deleted, deleted);
        QSet<QString> listed;
        for (const Comment &c : m.review().comments())
            listed.insert(c.id);
        for (const QString &id : extra.mid(0, extra.size() - 1))
            QVERIFY2(listed.contains(id), qPrintable(id));
        const ScanStore::Run run = newestRun(r->store, post, ScanStore::Run::Kind::Delete);
        QCOMPARE(run.deleted, deleted);
        QCOMPARE(run.total, ticked);
        if (deleted == ticked) {
            QCOMPARE(m.statusLine().text(), deletedLine(deleted, 0));
            QCOMPARE(m.statusLine().kind(), StatusKind::ok);
            QCOMPARE(run.note, QString());
            return;
        }
        const QString text = korean()
            ? QStringLiteral("%1개 삭제 확인, %2개는 아직 남아 있습니다.").arg(deleted).arg(ticked - deleted)
            : QStringLiteral("%1 deleted; %2 still remain.").arg(deleted).arg(ticked - deleted);
        QCOMPARE(m.statusLine().text(), text);
        QCOMPARE(m.statusLine().kind(), StatusKind::warn);
        QCOMPARE(m.scanReport().issue(), text);
        QCOMPARE(run.note, text);
        QVERIFY(!run.failed);
        QCOMPARE(m.removalJob().selectedIds(), ids.mid(deleted));
    }

    // Comments the progress reports name are recorded as they go; the page's answer adds only the
    // rest. Reports for another post, or of ids not asked for, record nothing.
    void recordedWhileDeleting()
    {
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        const QUrl url = YouTubeFixture::watchUrl(kPoll);
        const QStringList spam = scanPost(*r, url);
        QCOMPARE(spam.size(), 12);
        const QString post = postKey(url);
        const QStringList ids = tick(m, 12);
        QString okId;
        for (const Comment &c : m.review().comments())
            if (c.state != QLatin1String("spam"))
                okId = c.id;
        m_yt->holdActionsAfter(10);
        auto task = std::make_unique<QCoro::Task<RemovalJob::Outcome>>(m.removalJob().removeSelected(yes));
        QTRY_COMPARE_WITH_TIMEOUT(m_yt->heldActions(), 1, 120000);
        QTRY_COMPARE_WITH_TIMEOUT(deletedIn(r->store, post).size(), 10, 30000);
        QCOMPARE(r->store.post(post)->deleted, 10);
        const int version = m.history().deletionsVersion();
        m.removalJob().noteDeleted({ids.at(10)}, PostKeys::canonical(YouTubeFixture::watchUrl(kAsk).toString()));
        m.removalJob().noteDeleted({okId, ids.at(11) + QStringLiteral("x")}, PostKeys::canonical(url.toString()));
        QCOMPARE(m.history().deletionsVersion(), version);
        QCOMPARE(deletedIn(r->store, post).size(), 10);
        m_yt->releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(!m.jobs().busy(), 120000);

        QCOMPARE(m.statusLine().text(), deletedLine(12, 0));
        QCOMPARE(m.statusLine().kind(), StatusKind::ok);
        QCOMPARE(await(std::move(*task)).deleted, 12);
        QCOMPARE(deletedIn(r->store, post), QSet<QString>(ids.begin(), ids.end()));
        QCOMPARE(r->store.post(post)->deleted, 12);
        QCOMPARE(m.catalog().rows().value(0).deleted, 12);
        QCOMPARE(newestRun(r->store, post, ScanStore::Run::Kind::Delete).deleted, 12);
    }

    // The site deleted the comments but the history refuses to take it (as a full disk would): the
    // status line says so with the history's reason, in the warning tone, and the review keeps it;
    // the count stays what the site deleted. The next deletion that lands reads as done again.
    void refusedHistoryWrite_data()
    {
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("reason");
        QTest::newRow("marking the comments deleted")
            << kUnmarked
            << "CREATE TRIGGER refuse BEFORE UPDATE OF deleted_at ON comments BEGIN SELECT RAISE(ABORT, 'no room for the marks'); END"
            << "no room for the marks";
        QTest::newRow("the deletion's run")
            << kUnlogged
            << "CREATE TRIGGER refuse BEFORE INSERT ON runs BEGIN SELECT RAISE(ABORT, 'no room for the run'); END"
            << "no room for the run";
    }
    void refusedHistoryWrite()
    {
        QFETCH(QString, video);
        QFETCH(QString, trigger);
        QFETCH(QString, reason);
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        const QUrl url = YouTubeFixture::watchUrl(video);
        QCOMPARE(scanPost(*r, url).size(), 4);
        const QStringList ids = tick(m, 3);
        RawDb raw(r->store.path());
        QVERIFY(raw.exec(trigger));
        auto dropped = qScopeGuard([&] { raw.exec("DROP TRIGGER IF EXISTS refuse"); });

        const RemovalJob::Outcome done = await(m.removalJob().removeSelected(yes), 240000);
        QCOMPARE(m_yt->deleted(video), QSet<QString>(ids.begin(), ids.end()));
        QCOMPARE(done.deleted, 3);
        QCOMPARE(m.statusLine().kind(), StatusKind::warn);
        const QString unrecorded = korean() ? QStringLiteral("기록에 다 저장되지 않았습니다")
                                            : QStringLiteral("not fully recorded");
        QVERIFY2(m.statusLine().text().startsWith(deletedLine(3, 0)) && m.statusLine().text().contains(unrecorded)
                     && m.statusLine().text().contains(reason),
                 qPrintable(m.statusLine().text()));
        QVERIFY2(m.scanReport().issue().contains(reason), qPrintable(m.scanReport().issue()));
        QVERIFY(!m.removalJob().lastRecorded());
        QVERIFY(m.removalJob().lastUnrecorded().contains(reason));

        QVERIFY(raw.exec("DROP TRIGGER refuse"));
        const QStringList last = tick(m, 1);
        QCOMPARE(last.size(), 1);
        await(m.removalJob().removeSelected(yes), 240000);
        QCOMPARE(m.statusLine().text(), deletedLine(1, 0));
        QCOMPARE(m.statusLine().kind(), StatusKind::ok);
        QVERIFY(m.removalJob().lastRecorded());
        QVERIFY(deletedIn(r->store, postKey(url)).contains(last.first()));
    }

    // The page does not answer the deletion in time (the site is slow to delete): the page is told
    // to stop and deletes nothing after the comment in hand; what it deleted is read back and
    // recorded as deleted, and only what is still on the site stays pending.
    void timedOutDeletion()
    {
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        const QUrl url = YouTubeFixture::watchUrl(kTimedOut);
        QCOMPARE(scanPost(*r, url).size(), 6);
        const QString post = postKey(url);
        const QStringList ids = tick(m, 6);
        // Each deletion takes the site seconds; the call gives up long before the page is done.
        m_yt->setDelayMs(3000);
        m_h->engine.longCallScale = 5000.0 / SpamEngine::removeTimeoutMs(ids.size());
        auto restore = qScopeGuard([this] {
            m_h->engine.longCallScale = 1.0;
            m_yt->setDelayMs(0);
        });
        const RemovalJob::Outcome done = await(m.removalJob().removeSelected(yes), 240000);

        // The page's deletion has ended: nothing more leaves the site.
        QVERIFY(inScriptWorld(QStringLiteral("const p = window.__vtxProgress(); return !!p && p.phase === 'done'")));
        const QSet<QString> gone = m_yt->deleted(kTimedOut);
        QVERIFY2(gone.size() < 6, "the page went on deleting");
        QCOMPARE(deletedIn(r->store, post), gone);
        QCOMPARE(r->store.post(post)->deleted, int(gone.size()));
        QCOMPARE(done.kind, RemovalJob::Outcome::Kind::failed);
        QCOMPARE(done.deleted, int(gone.size()));
        QVERIFY2(m.statusLine().text().startsWith(done.reason) && !done.reason.isEmpty(), qPrintable(done.reason));
        QStringList pending = r->store.pendingIDs(post);
        pending.sort();
        QStringList left;
        for (const QString &id : ids)
            if (!gone.contains(id))
                left.append(id);
        left.sort();
        QCOMPARE(pending, left);
        QVERIFY2(m.statusLine().text().contains(SpamEngine::timeoutMessage()), qPrintable(m.statusLine().text()));
        if (!gone.isEmpty())
            QVERIFY2(m.statusLine().text().endsWith(korean() ? QStringLiteral(" (%1개는 삭제됨)").arg(gone.size())
                                                             : QStringLiteral(" (%1 deleted)").arg(gone.size())),
                     qPrintable(m.statusLine().text()));
        QCOMPARE(m.statusLine().kind(), StatusKind::warn);
        QSet<QString> listed;
        for (const Comment &c : m.review().comments())
            listed.insert(c.id);
        QVERIFY(!listed.intersects(gone));
    }

    // The site is slow to carry out the second of two deletions: the page stops waiting for it
    // (its own wait, or the call's limit before it), and the site deletes it afterwards. The page
    // sent it, so the history keeps it under way, neither deleted nor pending again, the status
    // says that its outcome is not known, and the next complete scan records it as the owner's
    // deletion (not as a comment the site no longer shows). Tried again before that scan, the site
    // either says it is gone (YouTube's answer to its request) or the page cannot find it or the
    // site no longer knows it: then it stays under way.
    void deletionGivenUpOn_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("callLimitMs");   // 0: the call waits longer than the page
        QTest::addColumn<bool>("retryDeletes");
        QTest::newRow("YouTube's menu, the page's own wait") << YouTubeFixture::watchUrl(kGivenUp) << 0 << false;
        QTest::newRow("YouTube's request, the call's limit") << YouTubeFixture::watchUrl(kGivenUpCall) << 3000 << true;
        QTest::newRow("Instagram, the page's own wait") << InstagramFixture::postUrl(kIgGivenUp) << 0 << false;
    }
    void deletionGivenUpOn()
    {
        QFETCH(QUrl, url);
        QFETCH(int, callLimitMs);
        QFETCH(bool, retryDeletes);
        const bool instagram = url.host().contains(QLatin1String("instagram"));
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        QVERIFY(scanPost(*r, url).size() >= 2);
        const QString key = postKey(url);
        const std::optional<ScanStore::PostKey> post = PostKeys::canonical(url.toString());
        const QStringList ids = tick(m, 2);
        const auto onSite = [&] {
            return instagram ? m_ig->deleted(url.path().section(u'/', 2, 2)) : m_yt->deleted(url.query().mid(2));
        };
        if (instagram)
            m_ig->holdDeletesAfter(1);
        else
            m_yt->holdActionsAfter(1);
        auto release = qScopeGuard([this] {
            m_yt->releaseHeld();
            m_ig->releaseHeld();
            m_h->engine.longCallScale = 1.0;
        });
        if (callLimitMs > 0)
            m_h->engine.longCallScale = double(callLimitMs) / SpamEngine::removeTimeoutMs(ids.size());

        const RemovalJob::Outcome done = await(m.removalJob().removeSelected(yes), 240000);
        QCOMPARE(onSite(), QSet<QString>{ids.at(0)});
        QCOMPARE(done.deleted, 1);
        QCOMPARE(done.unconfirmed, QStringList{ids.at(1)});
        QCOMPARE(done.kind, callLimitMs > 0 ? RemovalJob::Outcome::Kind::failed : RemovalJob::Outcome::Kind::stopped);
        QVERIFY2(m.statusLine().text().endsWith(RemovalJob::unconfirmedSentence(1)), qPrintable(m.statusLine().text()));
        QCOMPARE(m.statusLine().kind(), StatusKind::warn);
        // The site carries it out after all.
        m_yt->releaseHeld();
        m_ig->releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(onSite(), (QSet<QString>{ids.at(0), ids.at(1)}), 30000);
        // A page that shows it learns it too, late, and stops showing it.
        const QString shown = QStringLiteral("return !!document.querySelector('a[href*=\"%1\"]')").arg(ids.at(1));
        QTRY_VERIFY_WITH_TIMEOUT(!inScriptWorld(shown), 30000);
        QCOMPARE(deletedIn(r->store, key), QSet<QString>{ids.at(0)});
        QCOMPARE(r->store.unconfirmed(*post), QStringList{ids.at(1)});
        QCOMPARE(r->store.post(key)->deleted, 1);

        // The owner tries again.
        m_h->engine.longCallScale = 1.0;
        QCOMPARE(m.removalJob().selectedIds(), QStringList{ids.at(1)});
        const RemovalJob::Outcome again = await(m.removalJob().removeSelected(yes), 240000);
        QCOMPARE(again.deleted, retryDeletes ? 1 : 0);
        QCOMPARE(r->store.unconfirmed(*post), retryDeletes ? QStringList() : QStringList{ids.at(1)});

        // The next complete scan: the owner's deletion, counted with the post's.
        scanPost(*r, url);
        QVERIFY(m.scanReport().lastFacts().value(QStringLiteral("complete")));
        QCOMPARE(deletedIn(r->store, key), (QSet<QString>{ids.at(0), ids.at(1)}));
        QVERIFY(r->store.unconfirmed(*post).isEmpty());
        QCOMPARE(r->store.post(key)->deleted, 2);
        for (const ScanStore::Record &rec : r->store.allComments(1000))
            if (rec.id == ids.at(1))
                QCOMPARE(rec.gone, QString());
    }

    // A stored deletion waits for an opened post's comments for its budget of time, the page's
    // calls included, and ends at once on Stop: a page whose scripts never answer does not hold it
    // for one call's limit per try.
    void commentsWaitIsTimed_data()
    {
        QTest::addColumn<double>("budget");
        QTest::addColumn<bool>("stop");
        QTest::newRow("budget spent") << 2.0 << false;
        QTest::newRow("stopped") << 600.0 << true;
    }
    void commentsWaitIsTimed()
    {
        QFETCH(double, budget);
        QFETCH(bool, stop);
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(kSilent)));
        QVERIFY(inScriptWorld(QStringLiteral("window.__vtx = { info: () => new Promise(() => {}) }; return true;")));
        m_h->engine.shortCallTimeoutMs = 600000;
        auto restore = qScopeGuard([this] {
            m_h->engine.shortCallTimeoutMs = 20000;
            m_h->open(YouTubeFixture::watchUrl(kAsk));
        });
        m.jobs().start(JobState::Job::deletion);
        auto task = std::make_unique<QCoro::Task<bool>>(m.openPage().waitForComments(budget));
        if (stop)
            m.stopScan();
        QVERIFY(!await(std::move(*task), 60000));
        m.jobs().end(JobState::Job::deletion);
    }

    // On Instagram a reply's thread is named by the page, not by its id: the owner is told of the
    // replies that go with a flagged thread, the owner's own among them, whether the deletion is
    // started on the page or from the history's records, and the history records them as gone with
    // it.
    void instagramRepliesGoWithTheirThread_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("post");
        QTest::addColumn<bool>("stored");
        QTest::newRow("on the page") << kIgThreads << 1 << false;
        QTest::newRow("picked from the history") << kIgThreadsStored << 2 << true;
    }
    void instagramRepliesGoWithTheirThread()
    {
        QFETCH(QString, code);
        QFETCH(int, post);
        QFETCH(bool, stored);
        const QString thread = igId(post, 1);
        const QStringList replyIds{igId(post, 2), igId(post, 3)};
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        r->alerts.answer = 1;
        const QUrl url = InstagramFixture::postUrl(code);
        QVERIFY(scanPost(*r, url).contains(thread));
        const QString key = postKey(url);
        QList<Comment> list = m.review().comments();
        int replies = 0;
        for (Comment &c : list) {
            c.checked = c.id == thread;
            if (c.id == thread)
                QCOMPARE(c.replyCount.value_or(-1), 2);
            if (replyIds.contains(c.id)) {
                QCOMPARE(c.parent.value_or(QString()), thread);
                ++replies;
            }
        }
        QCOMPARE(replies, 2);
        m.review().setComments(list);

        if (stored)
            QCOMPARE(await(m.removalJob().removeStored(storedPicks(r->store, url, {thread})), 240000), 1);
        else
            await(m.removalJob().removeSelected(), 240000);
        QCOMPARE(r->alerts.asked, 1);
        QCOMPARE(r->alerts.last.text, RemovalPlan::question(1, RemovalJob::Replies{2, 2, 1}).text);
        // The site takes the thread with its replies.
        QCOMPARE(m_ig->deleted(code), (QSet<QString>{thread, replyIds.at(0), replyIds.at(1)}));
        // The replies left the post too: counted among its deleted, and marked as gone with it.
        QCOMPARE(deletedIn(r->store, key), (QSet<QString>{thread, replyIds.at(0), replyIds.at(1)}));
        QHash<QString, ScanStore::Record> history;
        for (const ScanStore::Record &rec : r->store.allComments(1000))
            if (rec.post == key)
                history.insert(rec.id, rec);
        for (const QString &id : replyIds) {
            QCOMPARE(history.value(id).gone, QStringLiteral("thread"));
            QVERIFY(history.value(id).deletedAt);
        }
        QVERIFY(r->store.pendingIDs(key).isEmpty());
        QCOMPARE(m.statusLine().text(), deletedLine(1, 0) + u' ' + RemovalPlan::wentWithThreadsText(2));
        for (const Comment &c : m.review().comments())
            QVERIFY2(c.id != thread && !replyIds.contains(c.id), qPrintable(c.id));
    }

    // A reply asked for itself leaves the site with its thread: it is recorded as deleted the
    // moment its thread's deletion is reported, not when the page comes to it.
    void askedReplyRecordedWithItsThread()
    {
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        const QUrl url = YouTubeFixture::watchUrl(kAskedReply);
        const QStringList threads = scanPost(*r, url);
        QCOMPARE(threads.size(), 2);
        const QString post = postKey(url);
        QList<Comment> list = m.review().comments();
        QString reply, other;
        for (Comment &c : list) {
            if (c.threadId() != threads.at(0))
                continue;
            if (reply.isEmpty()) {
                reply = c.id;
                c.state = QStringLiteral("spam");
                c.checked = true;
            } else {
                other = c.id;
            }
        }
        QVERIFY(!reply.isEmpty() && !other.isEmpty());
        m.review().setComments(list);
        QCOMPARE(m.removalJob().selectedIds(), (QStringList{threads.at(0), reply, threads.at(1)}));
        m_yt->holdActionsAfter(0);
        auto release = qScopeGuard([this] { m_yt->releaseHeld(); });
        auto task = std::make_unique<QCoro::Task<RemovalJob::Outcome>>(m.removalJob().removeSelected(yes));
        QTRY_COMPARE_WITH_TIMEOUT(m_yt->heldActions(), 1, 120000);
        // The page reports the first thread gone (the site has it): its asked reply is on disk with it.
        m.removalJob().noteDeleted({threads.at(0)}, PostKeys::canonical(url.toString()));
        // The reply not asked for left with them too.
        QCOMPARE(deletedIn(r->store, post), (QSet<QString>{threads.at(0), reply, other}));
        QCOMPARE(r->store.post(post)->deleted, 3);
        m_yt->releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(!m.jobs().busy(), 120000);

        // Both threads with every reply of theirs.
        QSet<QString> gone{threads.at(0), threads.at(1)};
        for (const Comment &c : list)
            if (threads.contains(c.threadId()))
                gone.insert(c.id);
        QCOMPARE(deletedIn(r->store, post), gone);
        QCOMPARE(r->store.post(post)->deleted, gone.size());
        const RemovalJob::Outcome done = await(std::move(*task));
        QCOMPARE(done.deleted, 3);
        QCOMPARE(done.replies.count, 3);
        const QSet<QString> asked{threads.at(0), reply, threads.at(1)};
        QCOMPARE(done.goneWithThreads, gone - asked);
        QCOMPARE(m.statusLine().text(), deletedLine(3, 0) + u' ' + RemovalPlan::wentWithThreadsText(3));
        QCOMPARE(newestRun(r->store, post, ScanStore::Run::Kind::Delete).deleted, 3);
    }

    // A scan cut short by its limit reads few or none of a flagged thread's replies, from the site's
    // data or from its rendered list (which shows the thread's reply count). Before the owner is
    // asked they are read from the site: the question counts them exactly and names the owner's,
    // and the history (and so the export) records each of them as gone with its thread.
    void unreadRepliesRecorded_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("thread");
        QTest::addColumn<int>("replies");
        QTest::newRow("YouTube") << YouTubeFixture::watchUrl(kUnread) << QString() << 12;
        QTest::newRow("YouTube, its rendered list") << YouTubeFixture::watchUrl(kUnreadPage) << QString() << 12;
        QTest::newRow("Instagram") << InstagramFixture::postUrl(kIgUnread) << igId(5, 1) << 2;
    }
    void unreadRepliesRecorded()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, thread);
        QFETCH(int, replies);
        std::unique_ptr<Rig> r(limitedRig());
        SpamModel &m = *r->model;
        r->alerts.answer = 1;
        thread = flaggedThread(*r, url, thread);
        QVERIFY(!thread.isEmpty());
        QSet<QString> replyIds;
        if (url.host() == QLatin1String("www.youtube.com")) {
            for (const YtComment &c : m_yt->repliesOf(*m_yt->video(url.query().mid(2)), thread, true))
                replyIds.insert(c.id);
        } else {
            replyIds = {igId(5, 2), igId(5, 3)};
        }
        QCOMPARE(replyIds.size(), replies);
        QList<Comment> list = m.review().comments();
        for (Comment &c : list)
            c.checked = c.id == thread;
        m.review().setComments(list);

        const RemovalJob::Outcome done = await(m.removalJob().removeSelected(), 240000);
        QCOMPARE(r->alerts.asked, 1);
        const RemovalJob::Replies expected{replies, replies, 1};
        QCOMPARE(r->alerts.last.text, RemovalPlan::question(1, expected).text);
        QCOMPARE(done.replies, expected);
        QCOMPARE(m.statusLine().text(), deletedLine(1, 0) + u' ' + RemovalPlan::wentWithThreadsText(replies));

        const QString key = postKey(url);
        QList<ScanStore::Record> ofPost;
        for (const ScanStore::Record &rec : r->store.allComments(1000))
            if (rec.post == key)
                ofPost.append(rec);
        const QString csv = ScanExport::csv(ofPost);
        QSet<QString> recorded;
        int owners = 0;
        for (const ScanStore::Record &rec : std::as_const(ofPost)) {
            if (!replyIds.contains(rec.id))
                continue;
            QCOMPARE(rec.gone, QStringLiteral("thread"));
            QVERIFY(rec.deletedAt);
            QVERIFY2(csv.contains(rec.id), qPrintable(rec.id));
            // The owner's own reply is recorded as the owner's, under the owner's name.
            QVERIFY2(!rec.author.isEmpty(), qPrintable(rec.id));
            owners += rec.owner ? 1 : 0;
            recorded.insert(rec.id);
        }
        QCOMPARE(recorded, replyIds);
        QCOMPARE(owners, expected.owner);
        QCOMPARE(deletedIn(r->store, key), replyIds + QSet<QString>{thread});
        QCOMPARE(r->store.post(key)->deleted, replies + 1);
    }

    // The site will not serve a flagged thread's replies, neither to the scan (cut short by its
    // limit) nor when the owner is asked (Instagram's page still shows one of them, the owner's,
    // known by its author): the question counts the rest by the site's count, the site takes them
    // with the thread, and what the
    // owner was told is what the outcome says and the history keeps: those whose ids were never
    // read as a count on the thread's record, also in the export.
    void unservedRepliesCounted_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("thread");
        QTest::addColumn<RemovalJob::Replies>("replies");
        QTest::addColumn<QStringList>("shown");   // the replies the page still read
        QTest::newRow("YouTube") << YouTubeFixture::watchUrl(kUnserved) << QString()
                                 << RemovalJob::Replies{12, 12, 0, 12, true} << QStringList();
        QTest::newRow("Instagram") << InstagramFixture::postUrl(kIgUnserved) << igId(7, 1)
                                   << RemovalJob::Replies{2, 2, 1, 1, false} << QStringList{igId(7, 2)};
    }
    void unservedRepliesCounted()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, thread);
        QFETCH(RemovalJob::Replies, replies);
        QFETCH(QStringList, shown);
        m_yt->setFailure(SiteFailure::ServerError, -1, true);
        m_ig->setFailingReplies(SiteFailure::ServerError);
        auto served = qScopeGuard([this] {
            m_yt->setFailure(SiteFailure::None);
            m_ig->setFailingReplies(SiteFailure::None);
        });
        std::unique_ptr<Rig> r(limitedRig());
        SpamModel &m = *r->model;
        r->alerts.answer = 1;
        thread = flaggedThread(*r, url, thread);
        QVERIFY(!thread.isEmpty());
        QList<Comment> list = m.review().comments();
        for (Comment &c : list) {
            QVERIFY2(c.threadId() != thread, qPrintable(c.id));
            c.checked = c.id == thread;
        }
        m.review().setComments(list);

        const RemovalJob::Outcome done = await(m.removalJob().removeSelected(), 240000);
        QCOMPARE(r->alerts.asked, 1);
        QCOMPARE(r->alerts.last.text, RemovalPlan::question(1, replies).text);
        QCOMPARE(done.deleted, 1);
        QCOMPARE(done.replies, replies);
        QCOMPARE(m.statusLine().text(), deletedLine(1, 0) + u' ' + RemovalPlan::wentWithThreadsText(replies.count));
        if (url.host().contains(QLatin1String("instagram"))) {
            QCOMPARE(qint64(m_ig->deleted(kIgUnserved).size()), replies.count + 1);
        } else {
            QCOMPARE(m_yt->deleted(kUnserved), QSet<QString>{thread});
            QVERIFY(m_yt->repliesOf(*m_yt->video(kUnserved), thread).isEmpty());
        }

        const QString key = postKey(url);
        QCOMPARE(deletedIn(r->store, key), QSet<QString>(shown.begin(), shown.end()) + QSet<QString>{thread});
        std::optional<ScanStore::Record> stored;
        for (const ScanStore::Record &rec : r->store.allComments(1000))
            if (rec.id == thread)
                stored = rec;
        QVERIFY(stored);
        QCOMPARE(stored->unreadGone, replies.unread);
        const QStringList line = ScanExport::line(*stored).split(u',');
        QCOMPARE(line.constLast(), QString::number(replies.unread));
    }

    // Picked from the history after a scan cut short by the owner's limit (an agent's limit stays
    // as the owner's): the picks are two flagged threads and a flagged reply of one of them that
    // the limited scan did not reach. The deletion's own scan reaches every pick, so the reply
    // is deleted as picked, and its sentence counts each comment once: the picks deleted, the
    // question's replies gone with their thread.
    void storedFindsEveryPickPastTheLimit()
    {
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        r->alerts.answer = 1;
        const QUrl url = InstagramFixture::postUrl(kIgPastLimit);
        const QString key = postKey(url);
        const QString thread = igId(9, 1), newer = igId(9, 6), reply = igId(9, 5);
        QCOMPARE(scanPost(*r, url), (QStringList{newer, thread, reply}));
        m.ownerSettings().set(OwnerSettings::Key::limit, 2);
        QCOMPARE(scanPost(*r, url), (QStringList{newer, thread}));
        const QList<ScanStore::Record> picks = storedPicks(r->store, url, {newer, thread, reply});
        QCOMPARE(picks.size(), 3);

        QCOMPARE(await(m.removalJob().removeStored(picks), 240000), 3);
        QCOMPARE(r->alerts.asked, 1);
        QCOMPARE(r->alerts.last.text, RemovalPlan::question(3, RemovalJob::Replies{2, 2, 1}).text);
        QCOMPARE(m.statusLine().text(), deletedLine(3, 0) + u' ' + RemovalPlan::wentWithThreadsText(2));
        const QSet<QString> all{newer, thread, reply, igId(9, 2), igId(9, 3)};
        QCOMPARE(m_ig->deleted(kIgPastLimit), all);
        QCOMPARE(deletedIn(r->store, key), all);
        QHash<QString, QString> gone;
        for (const ScanStore::Record &rec : r->store.allComments(1000))
            if (rec.post == key)
                gone.insert(rec.id, rec.gone);
        QCOMPARE(gone.value(reply), QString());
        QCOMPARE(gone.value(igId(9, 2)), QStringLiteral("thread"));
        QCOMPARE(gone.value(igId(9, 3)), QStringLiteral("thread"));
        QCOMPARE(r->store.post(key)->deleted, 5);
    }

    // A flagged thread with the owner's reply, a viewer's and a flagged reply, all in the history
    // from a complete scan, picked from the history while the open post's list lacks them: its
    // limit ended the list before the thread, or the site no longer serves the thread's replies.
    // The question counts from the history what the page's list lacks, each comment once; the
    // site takes exactly what it announced; the outcome, the history and the export say the
    // same; and a later complete scan finds nothing left to settle.
    void storedDeletionAnnouncesWhatLeaves_data()
    {
        QTest::addColumn<QUrl>("url");
        // The newer flagged thread, the older one, the owner's reply, the viewer's, the flagged reply.
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("repliesFail");
        QTest::addColumn<bool>("pickReply");
        int yt = 0, ig = 0;
        const auto add = [&](bool youtube, int limit, bool fail, bool reply) {
            QUrl url;
            QStringList ids;
            if (youtube) {
                url = YouTubeFixture::watchUrl(kPastLimit.at(yt));
                ids = m_pastLimitIds.value(kPastLimit.at(yt++));
            } else {
                const int post = kIgPastLimitFirst + ig;
                url = InstagramFixture::postUrl(InstagramFixture::makeCode(90 + ig++));
                ids = QStringList{igId(post, 6), igId(post, 1), igId(post, 2), igId(post, 3), igId(post, 5)};
            }
            const QString name = QStringLiteral("%1, %2, reply pages %3, %4")
                                     .arg(youtube ? "YouTube" : "Instagram",
                                          limit ? QStringLiteral("limit %1").arg(limit) : QStringLiteral("no limit"),
                                          fail ? "failing" : "answering",
                                          reply ? "the flagged reply picked" : "its thread picked");
            QTest::newRow(qPrintable(name)) << url << ids << limit << fail << reply;
        };
        for (bool youtube : {true, false}) {
            const int limit = youtube ? 2 : 1;
            for (bool reply : {true, false}) {
                add(youtube, limit, false, reply);
                add(youtube, limit, true, reply);
                add(youtube, 0, true, reply);
            }
        }
    }
    void storedDeletionAnnouncesWhatLeaves()
    {
        QFETCH(QUrl, url);
        QFETCH(QStringList, ids);
        QFETCH(int, limit);
        QFETCH(bool, repliesFail);
        QFETCH(bool, pickReply);
        const QString newer = ids.at(0), thread = ids.at(1), reply = ids.at(4);
        const QString key = postKey(url);
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        r->alerts.answer = 1;
        // The history holds the whole post.
        QCOMPARE(scanPost(*r, url), (QStringList{newer, thread, reply}));
        // The open post's list, as the owner's limit (an agent's limit stays as the owner's) and
        // the site have it now.
        const auto serve = [this](bool fail) {
            m_yt->setFailure(fail ? SiteFailure::ServerError : SiteFailure::None, -1, fail);
            m_ig->setFailingReplies(fail ? SiteFailure::ServerError : SiteFailure::None);
        };
        auto served = qScopeGuard([&] { serve(false); });
        serve(repliesFail);
        m.ownerSettings().set(OwnerSettings::Key::limit, limit);
        const QStringList listed = scanPost(*r, url);
        QVERIFY2(listed.contains(newer) && !listed.contains(reply), qPrintable(listed.join(u' ')));

        const QStringList picked = pickReply ? QStringList{newer, thread, reply} : QStringList{newer, thread};
        const QList<ScanStore::Record> picks = storedPicks(r->store, url, picked);
        QCOMPARE(picks.size(), picked.size());
        const int n = int(picked.size());
        // The thread's replies not picked: the owner's, the viewer's and, unless picked, the flagged one.
        const RemovalJob::Replies withThread{5 - n, 2, 1};
        QCOMPARE(await(m.removalJob().removeStored(picks), 240000), n);
        QCOMPARE(r->alerts.asked, 1);
        QCOMPARE(r->alerts.last.text, RemovalPlan::question(n, withThread).text);
        QCOMPARE(m.statusLine().text(), deletedLine(n, 0) + u' ' + RemovalPlan::wentWithThreadsText(5 - n));

        const QSet<QString> all(ids.begin(), ids.end());
        QCOMPARE(takenBySite(url), all);
        QCOMPARE(deletedIn(r->store, key), all);
        QCOMPARE(r->store.post(key)->deleted, 5);
        QVERIFY(r->store.pendingIDs(key).isEmpty());
        const auto history = [&] {
            QHash<QString, ScanStore::Record> out;
            for (const ScanStore::Record &rec : r->store.allComments(1000))
                if (all.contains(rec.id))
                    out.insert(rec.id, rec);
            return out;
        };
        const QHash<QString, ScanStore::Record> stored = history();
        // A pick is recorded as the owner's pick, the rest of the thread as gone with it, in the
        // history and its export; the thread counts none of them again as unread.
        for (const QString &id : ids) {
            const QString gone = picked.contains(id) ? QString() : QStringLiteral("thread");
            QCOMPARE(stored.value(id).gone, gone);
            QVERIFY2(ScanExport::line(stored.value(id)).endsWith(u',' + gone + u','),
                     qPrintable(ScanExport::line(stored.value(id))));
        }
        QCOMPARE(stored.value(thread).unreadGone, 0);

        // Read whole again: nothing was left on the post for the scan to settle.
        serve(false);
        m.ownerSettings().set(OwnerSettings::Key::limit, 0);
        scanPost(*r, url);
        QVERIFY(m.scanReport().lastFacts().value(QStringLiteral("complete")));
        QCOMPARE(r->store.post(key)->deleted, 5);
        QCOMPARE(history(), stored);
    }

    // The same thread picked from the history while another post is open: the scan kept the site's
    // count of the thread's replies, so the first question counts the replies it did not collect
    // with those it did, before the post is opened, and names the owner's where the site showed
    // them or the scan collected them, and says they may be among them where the site does not say.
    void storedCountsUncollectedReplies_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("thread");
        QTest::addColumn<QList<int>>("replies");   // count, unflagged, owner, not collected
        QTest::addColumn<bool>("ownerUnread");
        QTest::addColumn<bool>("ownerUnknown");   // the site (or what the scan read of it) does not say
        QTest::newRow("YouTube") << YouTubeFixture::watchUrl(kStoredUnread) << QString() << QList<int>{12, 12, 0, 12}
                                 << true << false;
        QTest::newRow("YouTube, its rendered list")
            << YouTubeFixture::watchUrl(kStoredUnreadPage) << QString() << QList<int>{12, 12, 0, 11} << false << true;
        QTest::newRow("Instagram") << InstagramFixture::postUrl(kIgStoredUnread) << igId(6, 1) << QList<int>{2, 2, 0, 2}
                                   << false << true;
    }
    void storedCountsUncollectedReplies()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, thread);
        QFETCH(QList<int>, replies);
        QFETCH(bool, ownerUnread);
        QFETCH(bool, ownerUnknown);
        std::unique_ptr<Rig> r(limitedRig());
        SpamModel &m = *r->model;
        r->alerts.answer = 0;   // the first question is the one looked at: declined, nothing goes
        thread = flaggedThread(*r, url, thread);
        QVERIFY(!thread.isEmpty());
        const QList<ScanStore::Record> picks = storedPicks(r->store, url, {thread});
        QCOMPARE(picks.size(), 1);
        // Another post is open and scanned when the owner deletes.
        scanPost(*r, YouTubeFixture::watchUrl(kElsewhere));
        QVERIFY2(m.openPage().hasScanned() && postKey(m.openPage().scannedURL().value_or(QString())) != postKey(url),
                 qPrintable(m.statusLine().text()));

        QCOMPARE(await(m.removalJob().removeStored(picks), 240000), 0);
        QCOMPARE(r->alerts.asked, 1);
        const RemovalJob::Replies expected{replies.at(0), replies.at(1), replies.at(2),
                                           replies.at(3), ownerUnread,   ownerUnknown};
        QCOMPARE(r->alerts.last.text, RemovalPlan::question(1, expected).text);
        QVERIFY(m_yt->deleted(kStoredUnread).isEmpty() && m_yt->deleted(kStoredUnreadPage).isEmpty()
                && m_ig->deleted(kIgStoredUnread).isEmpty());
    }

    // A page that claims threads of more replies than an int holds: the owner's question counts
    // them whole (summed over the threads), never as a negative number or none at all.
    void hugeReplyCounts_data()
    {
        QTest::addColumn<QList<qint64>>("counts");   // the page's count for each flagged thread, in order
        QTest::addColumn<qint64>("replies");
        QTest::newRow("2^31 replies") << QList<qint64>{2147483648} << qint64(2147483648);
        QTest::newRow("two threads past an int") << QList<qint64>{2147483648, 2147483648} << qint64(4294967296);
        QTest::newRow("the largest count a page can give")
            << QList<qint64>{9007199254740991} << qint64(9007199254740991);
    }
    void hugeReplyCounts()
    {
        QFETCH(QList<qint64>, counts);
        QFETCH(qint64, replies);
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        const QUrl url = YouTubeFixture::watchUrl(kHugeCount);
        const QStringList flagged = scanPost(*r, url);
        QVERIFY(flagged.size() >= counts.size());
        QJsonArray claimed;
        for (qint64 n : counts)
            claimed.append(double(n));
        QVERIFY(inScriptWorld(
            QStringLiteral(
                "const counts = %1, scan = window.__vtx.scan;"
                "window.__vtx.scan = async (opts) => { const r = await scan(opts);"
                "  r.items.filter((c) => c.state === 'spam' && !c.parent && !c.id.includes('.'))"
                "    .slice(0, counts.length).forEach((c, i) => { c.replyCount = counts[i]; c.ownerReplied = false; });"
                "  return r; };"
                "return true;")
                .arg(QString::fromUtf8(QJsonDocument(claimed).toJson(QJsonDocument::Compact)))));
        await(m.scan(true, true), 240000);
        QCOMPARE(tick(m, int(counts.size())), flagged.mid(0, counts.size()));
        r->alerts.answer = 0;

        const RemovalJob::Outcome done = await(m.removalJob().removeSelected(), 240000);
        QCOMPARE(done.kind, RemovalJob::Outcome::Kind::declined);
        QCOMPARE(r->alerts.asked, 1);
        QCOMPARE(r->alerts.last.text,
                 RemovalPlan::question(int(counts.size()), RemovalJob::Replies{replies, replies, 0, replies}).text);
        QVERIFY2(r->alerts.last.text.contains(QString::number(replies)), qPrintable(r->alerts.last.text));
        QVERIFY(m_yt->deleted(kHugeCount).isEmpty());
    }

    // The owner opens another page after the site deleted some of the comments: those are recorded
    // for the post they were on, with the run; the new page's list and status are left alone.
    void pageLeftMidDeletion()
    {
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        const QUrl url = YouTubeFixture::watchUrl(kLeave);
        QCOMPARE(scanPost(*r, url).size(), 4);
        const QString post = postKey(url);
        tick(m, 4);
        m_yt->holdActionsAfter(2);
        auto task = std::make_unique<QCoro::Task<RemovalJob::Outcome>>(m.removalJob().removeSelected(yes));
        QTRY_COMPARE_WITH_TIMEOUT(m_yt->heldActions(), 1, 120000);
        QTRY_COMPARE_WITH_TIMEOUT(deletedIn(r->store, post).size(), 2, 30000);
        const QSet<QString> gone = m_yt->deleted(kLeave);
        m_h->browser.open(YouTubeFixture::watchUrl(kAsk).toString());
        QTRY_VERIFY_WITH_TIMEOUT(!m.jobs().busy(), 60000);
        m_yt->releaseHeld();

        QCOMPARE(deletedIn(r->store, post), gone);
        QCOMPARE(r->store.post(post)->deleted, 2);
        QCOMPARE(m.catalog().rows().value(0).deleted, 2);
        QCOMPARE(await(std::move(*task)).deleted, 2);
        const ScanStore::Run run = newestRun(r->store, post, ScanStore::Run::Kind::Delete);
        QCOMPARE(run.deleted, 2);
        QCOMPARE(run.total, 4);
        QCOMPARE(run.items, 2);
        QVERIFY2(!m.statusLine().text().contains(korean() ? QStringLiteral("삭제") : QStringLiteral("delete")),
                 qPrintable(m.statusLine().text()));
        QVERIFY(m.scanReport().issue().isEmpty());
        QVERIFY(m.review().comments().isEmpty());
    }

    // The site refuses or asks for a sign-in or a check: the deletion stops with the site's reason,
    // "blocked" for the last two, records nothing and keeps the failed run. A refusal the page
    // only sees as the comment staying leaves that comment's outcome open.
    void siteStops_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("viewer");        // 0 owner, 1 stale session, 2 challenged
        QTest::addColumn<QString>("message");   // as the owner reads it
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<int>("unconfirmed");
        const QString notGone = korean()
            ? QStringLiteral("삭제를 눌렀지만 댓글이 사라지지 않아 중단했습니다.")
            : QStringLiteral("Stopped: Delete was pressed but the comment did not go away.");
        const QString signIn = korean()
            ? QStringLiteral("삭제하려면 사이트에 로그인한 뒤 내 댓글 화면에서 다시 검사해 주세요.")
            : QStringLiteral("To delete, sign in to the site and scan again on your own comment page.");
        QTest::newRow("instagram refuses") << InstagramFixture::postUrl(kIgRefuse) << 0 << notGone << false << 1;
        QTest::newRow("instagram asks for a check") << InstagramFixture::postUrl(kIgStale) << 1 << signIn << true << 0;
        QTest::newRow("youtube asks to sign in") << YouTubeFixture::watchUrl(kStale) << 1 << signIn << true << 0;
        QTest::newRow("youtube asks for a check") << YouTubeFixture::watchUrl(kCheck) << 2 << notGone << true << 0;
    }
    void siteStops()
    {
        QFETCH(QUrl, url);
        QFETCH(int, viewer);
        QFETCH(QString, message);
        QFETCH(bool, blocked);
        QFETCH(int, unconfirmed);
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        QVERIFY(scanPost(*r, url).size() >= 2);
        const QString post = postKey(url);
        const QStringList ids = tick(m, 2);
        const bool instagram = url.host().contains(QLatin1String("instagram"));
        if (instagram && viewer == 1)
            m_ig->setViewer(InstagramFixture::Viewer::StaleSession);
        else if (viewer)
            m_yt->setViewer(viewer == 1 ? YouTubeFixture::Viewer::StaleSession : YouTubeFixture::Viewer::Challenged);

        const RemovalJob::Outcome done = await(m.removalJob().removeSelected(yes), 240000);
        QCOMPARE(m.statusLine().text(), message + RemovalJob::unconfirmedSentence(unconfirmed));
        QCOMPARE(m.statusLine().kind(), StatusKind::warn);
        QCOMPARE(done.kind, RemovalJob::Outcome::Kind::stopped);
        QCOMPARE(done.stop, message);
        QCOMPARE(done.blocked, blocked);
        QCOMPARE(done.unconfirmed, ids.mid(0, unconfirmed));
        QCOMPARE(r->store.unconfirmed(*PostKeys::canonical(url.toString())), ids.mid(0, unconfirmed));
        QCOMPARE(m.scanReport().issue(), m.statusLine().text());
        QCOMPARE(done.deleted, 0);
        QVERIFY(deletedIn(r->store, post).isEmpty());
        QCOMPARE(m.removalJob().selectedIds(), ids);
        const ScanStore::Run run = newestRun(r->store, post, ScanStore::Run::Kind::Delete);
        QVERIFY(run.failed);
        QCOMPARE(run.deleted, 0);
        QCOMPARE(run.note, m.statusLine().text());
    }

    // Nothing reaches the page without the owner's yes, nor after the page changed while the
    // question was open.
    void askedFirst_data()
    {
        QTest::addColumn<int>("answer");   // -2: no alerts installed
        QTest::addColumn<bool>("leavePage");
        QTest::newRow("cancel") << 0 << false;
        QTest::newRow("alert closed") << -1 << false;
        QTest::newRow("no one to ask") << -2 << false;
        QTest::newRow("page left while asking") << 1 << true;
    }
    void askedFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, leavePage);
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        const QUrl url = YouTubeFixture::watchUrl(kAsk);
        QVERIFY(scanPost(*r, url).size() >= 3);
        const QString post = postKey(url);
        tick(m, 3);
        r->alerts.answer = answer;
        if (answer == -2)
            m.setAlerts(nullptr);
        if (leavePage) {
            const QUuid asked = m_h->browser.pageID();
            auto opened = std::make_shared<bool>(false);
            r->alerts.answerWhen = [this, asked, opened] {
                if (!*opened) {
                    *opened = true;
                    m_h->browser.open(YouTubeFixture::watchUrl(kOver).toString());
                }
                return m_h->browser.pageID() != asked;
            };
        }
        const int requests = m_yt->actionRequests();
        const int runs = m.history().runsVersion();

        const RemovalJob::Outcome done = await(m.removalJob().removeSelected(), 120000);
        QCOMPARE(m_yt->actionRequests(), requests);
        QVERIFY(m_yt->deleted(kAsk).isEmpty());
        QVERIFY(deletedIn(r->store, post).isEmpty());
        QCOMPARE(m.history().runsVersion(), runs);
        QCOMPARE(done,
                 RemovalJob::Outcome{leavePage ? RemovalJob::Outcome::Kind::stopped
                                               : RemovalJob::Outcome::Kind::declined});
        QVERIFY(!m.jobs().busy());
        QVERIFY(!m.openPage().progress());
        const QString cancelled = korean() ? QStringLiteral("삭제를 취소했습니다.")
                                           : QStringLiteral("Deletion cancelled.");
        if (leavePage) {
            QVERIFY(m.statusLine().text() != cancelled);
            return;
        }
        QCOMPARE(m.statusLine().text(), cancelled);
        QCOMPARE(m.statusLine().kind(), StatusKind::plain);
        QCOMPARE(m.removalJob().selectedIds().size(), 3);
    }

    // 45 picks over 3 posts: one question for the first 30, the two posts they belong to are
    // opened, rescanned and cleared, the third is left for next time; one summary, one session.
    void storedAcrossPosts()
    {
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        QList<ScanStore::Record> records;
        QHash<QString, QStringList> spamOf;
        for (const QString &video : {kStoreA, kStoreB, kStoreC}) {
            const QUrl url = YouTubeFixture::watchUrl(video);
            spamOf[video] = scanPost(*r, url).mid(0, 15);
            QCOMPARE(spamOf[video].size(), 15);
            records += storedPicks(r->store, url, spamOf[video]);
        }
        QCOMPARE(records.size(), 45);
        r->alerts.answer = 1;
        QList<std::optional<RemovalJob::Progress>> steps;
        QObject listening;   // ends the connection with this test's locals
        connect(&m.removalJob(), &RemovalJob::progressChanged, &listening,
                [&] { steps.append(m.removalJob().progress()); });

        QCOMPARE(await(m.removalJob().removeStored(records), 480000), 30);
        QCOMPARE(r->alerts.asked, 1);
        QCOMPARE(r->alerts.last.title,
                 korean() ? QStringLiteral("댓글 30개를 삭제합니다") : QStringLiteral("Delete 30 comments"));
        QCOMPARE(m.statusLine().text(), deletedLine(30, 15));
        QCOMPARE(m.statusLine().kind(), StatusKind::ok);
        QCOMPARE(m_yt->deleted(kStoreA), QSet<QString>(spamOf[kStoreA].begin(), spamOf[kStoreA].end()));
        QCOMPARE(m_yt->deleted(kStoreB), QSet<QString>(spamOf[kStoreB].begin(), spamOf[kStoreB].end()));
        QVERIFY(m_yt->deleted(kStoreC).isEmpty());
        QCOMPARE(steps,
                 (QList<std::optional<RemovalJob::Progress>>{RemovalJob::Progress{0, 2}, RemovalJob::Progress{1, 2},
                                                             std::nullopt}));
        const ScanStore::Run a = newestRun(r->store, postKey(YouTubeFixture::watchUrl(kStoreA)),
                                           ScanStore::Run::Kind::Delete);
        const ScanStore::Run b = newestRun(r->store, postKey(YouTubeFixture::watchUrl(kStoreB)),
                                           ScanStore::Run::Kind::Delete);
        QCOMPARE(a.deleted, 15);
        QCOMPARE(b.deleted, 15);
        QVERIFY(!a.session.isEmpty());
        QCOMPARE(a.session, b.session);
        QCOMPARE(deleteRuns(r->store, postKey(YouTubeFixture::watchUrl(kStoreC))), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m.history().stats().deleted, 30, 30000);
        QVERIFY(!m.jobs().touring());
        QVERIFY(!m.history().runSession());
        QVERIFY(!m.removalJob().progress());
    }

    // Picks [A1, B1, A2] with A open and scanned: A is handled first with both of its picks, without
    // reopening it, then B is opened for B1.
    void storedInPostOrder()
    {
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        const QUrl urlA = YouTubeFixture::watchUrl(kOrderA), urlB = YouTubeFixture::watchUrl(kOrderB);
        const QStringList b = scanPost(*r, urlB);
        const QList<ScanStore::Record> pickB = storedPicks(r->store, urlB, b);
        const QStringList a = scanPost(*r, urlA);
        const QList<ScanStore::Record> pickA = storedPicks(r->store, urlA, a);
        QVERIFY(pickA.size() == 2 && pickB.size() == 2);
        QStringList statuses;
        QList<std::optional<RemovalJob::Progress>> steps;
        QObject listening;   // ends the connections with this test's locals
        onStatusText(m.statusLine(), &listening, [&](const QString &text) { statuses.append(text); });
        connect(&m.removalJob(), &RemovalJob::progressChanged, &listening,
                [&] { steps.append(m.removalJob().progress()); });

        QCOMPARE(await(m.removalJob().removeStored(QList<ScanStore::Record>{pickA.at(0), pickB.at(0), pickA.at(1)},
                                                   yes),
                       240000),
                 3);
        QCOMPARE(statuses.count(openingLine()), 1);
        QCOMPARE(steps,
                 (QList<std::optional<RemovalJob::Progress>>{RemovalJob::Progress{0, 2}, RemovalJob::Progress{1, 2},
                                                             std::nullopt}));
        QCOMPARE(m_yt->deleted(kOrderA), QSet<QString>(a.begin(), a.end()));
        QCOMPARE(m_yt->deleted(kOrderB), QSet<QString>{b.at(0)});
        const ScanStore::Run runA = newestRun(r->store, postKey(urlA), ScanStore::Run::Kind::Delete);
        const ScanStore::Run runB = newestRun(r->store, postKey(urlB), ScanStore::Run::Kind::Delete);
        QCOMPARE(runA.deleted, 2);
        QCOMPARE(runB.deleted, 1);
        QVERIFY(runA.id < runB.id);
        QCOMPARE(m.statusLine().text(), deletedLine(3, 0));
    }

    // A post that cannot be handled gets a failed run with the reason and its number of picks, and
    // the next post is still cleared; the summary says what was left.
    void storedPostFails_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("note");   // the failed run's note, or how it begins when it ends with "…"
        QTest::newRow("post that does not load")
            << kCutOff << kFailNext
            << (korean() ? QStringLiteral("게시물을 열지 못했습니다.") : QStringLiteral("Couldn't open the post."));
        QTest::newRow("post gone from the site")
            << kMissing << kMissNext
            << (korean() ? QStringLiteral("검사 중 오류: …") : QStringLiteral("Scan error: …"));
        QTest::newRow("picks no longer on the post")
            << kGoneHere << kGoneNext
            << (korean() ? QStringLiteral("게시물에서 찾지 못했습니다.") : QStringLiteral("Not found on the post."));
    }
    void storedPostFails()
    {
        QFETCH(QString, first);
        QFETCH(QString, next);
        QFETCH(QString, note);
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        const QUrl nextUrl = YouTubeFixture::watchUrl(next);
        const QList<ScanStore::Record> nextPicks = storedPicks(r->store, nextUrl, scanPost(*r, nextUrl));
        QCOMPARE(nextPicks.size(), 2);
        const QString firstPost = postKey(YouTubeFixture::watchUrl(first));
        QList<ScanStore::Record> records;
        for (int i = 0; i < 2; ++i) {
            ScanStore::Record gone = nextPicks.at(i);
            gone.post = firstPost;
            gone.id = QStringLiteral("UgxNoLongerHere%1AaABAg").arg(i);
            records.append(gone);
        }
        records += nextPicks;
        // Another page is open, so both posts are opened.
        QVERIFY(scanPost(*r, YouTubeFixture::watchUrl(kAsk)).size() > 0);

        QCOMPARE(await(m.removalJob().removeStored(records, yes), 240000), 2);
        const ScanStore::Run failed = newestRun(r->store, firstPost, ScanStore::Run::Kind::Delete);
        QVERIFY(failed.failed);
        if (note.endsWith(u'…'))
            QVERIFY2(failed.note.startsWith(note.chopped(1)), qPrintable(failed.note));
        else
            QCOMPARE(failed.note, note);
        QCOMPARE(failed.total, 2);
        QCOMPARE(failed.deleted, 0);
        QCOMPARE(m_yt->deleted(next).size(), 2);
        const QString summary = korean()
            ? QStringLiteral("2개 삭제, 2개는 남았습니다. 게시물에서 찾지 못했거나 지워지지 않았습니다.")
            : QStringLiteral("2 deleted; 2 remain. They were not found on the post or could not be deleted.");
        QCOMPARE(m.statusLine().text(), summary);
        QCOMPARE(m.statusLine().kind(), StatusKind::warn);
        QCOMPARE(newestRun(r->store, failed.post, ScanStore::Run::Kind::Delete).session,
                 newestRun(r->store, postKey(nextUrl), ScanStore::Run::Kind::Delete).session);
    }

    // A post on which the owner may not delete (signed out meanwhile): nothing is sent to the site,
    // the post gets a failed run, and the summary says where deleting works; with more picks than
    // one pass takes, it does not send the owner to "next time" either.
    void storedNotAllowed_data()
    {
        QTest::addColumn<int>("more");   // picks beyond the post's two flagged comments
        QTest::newRow("two picks") << 0;
        QTest::newRow("more than a pass") << RemovalJob::pass;
    }
    void storedNotAllowed()
    {
        QFETCH(int, more);
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        const QUrl url = YouTubeFixture::watchUrl(kDenied);
        QList<ScanStore::Record> records = storedPicks(r->store, url, scanPost(*r, url));
        QCOMPARE(records.size(), 2);
        for (int i = 0; i < more; ++i) {
            ScanStore::Record extra = records.first();
            extra.id = QStringLiteral("Ugzmissing%1").arg(i);
            records.append(extra);
        }
        const int pass = std::min(int(records.size()), RemovalJob::pass);
        m_yt->setViewer(YouTubeFixture::Viewer::SignedOut);
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(kAsk)));
        const int requests = m_yt->actionRequests();

        QCOMPARE(await(m.removalJob().removeStored(records, yes), 240000), 0);
        const QString signIn = korean() ? QStringLiteral("댓글 삭제는 로그인한 내 게시물에서 할 수 있습니다.")
                                        : QStringLiteral("You can delete comments on your own posts after signing in.");
        const QString summary = korean() ? QStringLiteral("0개 삭제, %1개는 남았습니다. ").arg(pass) + signIn
                                         : QStringLiteral("0 deleted; %1 remain. ").arg(pass) + signIn;
        QCOMPARE(m.statusLine().text(), summary);
        QCOMPARE(m.statusLine().kind(), StatusKind::warn);
        QCOMPARE(m_yt->actionRequests(), requests);
        const ScanStore::Run run = newestRun(r->store, postKey(url), ScanStore::Run::Kind::Delete);
        QVERIFY(run.failed);
        QCOMPARE(run.note, signIn);
        QCOMPARE(run.total, pass);
    }

    // Stop while the second of three posts opens: it is not recorded as failed, the third is not
    // opened, and the summary says the run was stopped.
    void storedStopped()
    {
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        QList<ScanStore::Record> records;
        for (const QString &video : {kStopA, kStopB, kStopC}) {
            const QUrl url = YouTubeFixture::watchUrl(video);
            records += storedPicks(r->store, url, scanPost(*r, url));
        }
        QCOMPARE(records.size(), 6);
        QVERIFY(scanPost(*r, YouTubeFixture::watchUrl(kAsk)).size() > 0);
        QObject listening;   // ends the connection with this test's locals
        onStatusText(m.statusLine(), &listening, [&](const QString &text) {
            if (text == openingLine() && m.removalJob().progress() && m.removalJob().progress()->done == 1)
                m.stopScan();
        });

        QCOMPARE(await(m.removalJob().removeStored(records, yes), 240000), 2);
        const QString summary = korean() ? QStringLiteral("2개 삭제, 4개는 남았습니다. 중지했습니다.")
                                         : QStringLiteral("2 deleted; 4 remain. Stopped.");
        QCOMPARE(m.statusLine().text(), summary);
        QCOMPARE(m.statusLine().kind(), StatusKind::warn);
        QCOMPARE(m_yt->deleted(kStopA).size(), 2);
        QVERIFY(m_yt->deleted(kStopB).isEmpty());
        QVERIFY(m_yt->deleted(kStopC).isEmpty());
        QCOMPARE(deleteRuns(r->store, postKey(YouTubeFixture::watchUrl(kStopB))), 0);
        QCOMPARE(deleteRuns(r->store, postKey(YouTubeFixture::watchUrl(kStopC))), 0);
        QVERIFY(!m.jobs().touring());
    }

    // The site asks for a sign-in after 2 deletions on the first of two posts: the run stops there
    // with the site's reason and the run's count, said once.
    void storedBlocked()
    {
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        QList<ScanStore::Record> records;
        for (const QString &video : {kBlockA, kBlockB}) {
            const QUrl url = YouTubeFixture::watchUrl(video);
            records += storedPicks(r->store, url, scanPost(*r, url));
        }
        QCOMPARE(records.size(), 6);
        QVERIFY(scanPost(*r, YouTubeFixture::watchUrl(kAsk)).size() > 0);
        m_yt->holdActionsAfter(2);
        auto task = std::make_unique<QCoro::Task<int>>(m.removalJob().removeStored(records, yes));
        QTRY_COMPARE_WITH_TIMEOUT(m_yt->heldActions(), 1, 180000);
        m_yt->setViewer(YouTubeFixture::Viewer::StaleSession);
        m_yt->releaseHeld();
        QCOMPARE(await(std::move(*task), 240000), 2);

        const QString reason = korean()
            ? QStringLiteral("삭제하려면 사이트에 로그인한 뒤 내 댓글 화면에서 다시 검사해 주세요.")
            : QStringLiteral("To delete, sign in to the site and scan again on your own comment page.");
        const QString text = reason + (korean() ? QStringLiteral(" (2개는 삭제됨)") : QStringLiteral(" (2 deleted)"));
        QCOMPARE(m.statusLine().text(), text);
        QCOMPARE(m.statusLine().kind(), StatusKind::warn);
        QVERIFY(m.scanReport().issue().contains(text));
        QCOMPARE(m_yt->deleted(kBlockA).size(), 2);
        QCOMPARE(deletedIn(r->store, postKey(YouTubeFixture::watchUrl(kBlockA))).size(), 2);
        QVERIFY(m_yt->deleted(kBlockB).isEmpty());
        QCOMPARE(deleteRuns(r->store, postKey(YouTubeFixture::watchUrl(kBlockB))), 0);
    }

    // The site sends the page to its sign-in while it deletes on the first of two posts, and the
    // sign-in page is slow to come: the tab still shows the post's address, yet the run stops
    // there with the check's reason and never opens the second post.
    void storedSentToSignIn()
    {
        std::unique_ptr<Rig> r(rig());
        SpamModel &m = *r->model;
        QList<ScanStore::Record> records;
        for (const QString &video : {kSignInA, kSignInB}) {
            const QUrl url = YouTubeFixture::watchUrl(video);
            records += storedPicks(r->store, url, scanPost(*r, url));
        }
        QCOMPARE(records.size(), 4);
        QVERIFY(scanPost(*r, YouTubeFixture::watchUrl(kAsk)).size() > 0);
        // The sign-in page never arrives while the test runs.
        auto held = std::make_shared<QList<HttpResponder>>();
        auto holding = std::make_shared<bool>(true);
        FixtureSite::shared()->route(QStringLiteral("accounts.google.com"), "GET", QStringLiteral("/ServiceLogin"),
                                     [held, holding](const HttpRequest &, const HttpResponder &responder) {
            if (*holding)
                held->append(responder);
            else
                responder.reply(HttpReply::html("<h1>Sign in</h1>"));
        });
        auto release = qScopeGuard([held, holding] {
            *holding = false;
            for (const HttpResponder &responder : std::as_const(*held))
                responder.reply(HttpReply::html("<h1>Sign in</h1>"));
        });
        m_yt->holdActionsAfter(1);
        auto task = std::make_unique<QCoro::Task<int>>(m.removalJob().removeStored(records, yes));
        QTRY_COMPARE_WITH_TIMEOUT(m_yt->heldActions(), 1, 180000);
        QCOMPARE(postKey(m_h->browser.address()), postKey(YouTubeFixture::watchUrl(kSignInA)));
        m_h->browser.currentTab()->page()->runJavaScript(QStringLiteral(
            "location.href = 'https://accounts.google.com/ServiceLogin?service=youtube&continue=https%3A%2F%2Fwww.youtube.com%2F';"));
        QTRY_COMPARE_WITH_TIMEOUT(held->size(), 1, 60000);
        m_yt->releaseHeld();
        await(std::move(*task), 240000);

        const QString check = korean()
            ? QStringLiteral("사이트가 로그인이나 확인을 요구해 중단했습니다. 화면에서 직접 확인한 뒤 다시 시도하세요.")
            : QStringLiteral("The site asked you to sign in or pass a check. Finish it on the page, then try again.");
        QVERIFY2(m.statusLine().text().startsWith(check), qPrintable(m.statusLine().text()));
        QCOMPARE(m.statusLine().kind(), StatusKind::warn);
        QVERIFY(m_yt->deleted(kSignInB).isEmpty());
        QCOMPARE(deleteRuns(r->store, postKey(YouTubeFixture::watchUrl(kSignInB))), 0);
        // The history marks nothing the site did not delete (the page went with the call's answer).
        QVERIFY(m_yt->deleted(kSignInA).contains(deletedIn(r->store, postKey(YouTubeFixture::watchUrl(kSignInA)))));
    }

    // The application is killed while the site holds a delete request open: every comment the
    // site reported gone before is in the history afterwards, and the file is intact.
    void killedMidDeletion()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scans.sqlite"));
        const QUrl url = YouTubeFixture::watchUrl(kKill);
        const QString post = postKey(url);
        m_yt->holdActionsAfter(5);
        QProcess runner;
        startHeldRunner(runner, dir, path, url);
        if (QTest::currentTestFailed())
            return;
        const QSet<QString> gone = m_yt->deleted(kKill);
        QCOMPARE(gone.size(), 5);
        {
            RawDb reader(path, SQLITE_OPEN_READONLY);
            QVERIFY(reader.isOpen());
            QTRY_COMPARE_WITH_TIMEOUT(reader.count(QStringLiteral("comments WHERE deleted_at IS NOT NULL")), qint64(5),
                                      30000);
        }
        QVERIFY(!runner.readAllStandardOutput().contains("ended"));
        killRunner(runner);
        if (QTest::currentTestFailed())
            return;
        m_yt->releaseHeld();

        RawDb db(path);
        QVERIFY(db.isOpen());
        QCOMPARE(db.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        ScanStore store(path);
        QVERIFY(store.isOpen());
        QCOMPARE(deletedIn(store, post), gone);
    }

    // Killed while the site holds the deletion of a thread open: every thread the site deleted
    // before is in the history at that very moment, with the replies that went with it; the one
    // in flight, which the site then deletes, and its replies are settled by the next complete
    // scan as the owner's deletion (the thread deleted, its replies gone with it, all counted on
    // the post); nothing gone from the site stays pending.
    void killedMidThreadDeletion()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scans.sqlite"));
        const QUrl url = YouTubeFixture::watchUrl(kKillThreads);
        const QString post = postKey(url);
        YtVideo *video = m_yt->video(kKillThreads);
        const auto repliesOf = [&](const QSet<QString> &threads) {
            QSet<QString> out;
            for (const YtComment &c : video->comments)
                if (threads.contains(c.parent))
                    out.insert(c.id);
            return out;
        };
        m_yt->holdActionsAfter(2);
        auto release = qScopeGuard([this] { m_yt->releaseHeld(); });
        QProcess runner;
        startHeldRunner(runner, dir, path, url);
        if (QTest::currentTestFailed())
            return;
        killRunner(runner);
        if (QTest::currentTestFailed())
            return;
        const QSet<QString> before = m_yt->deleted(kKillThreads);
        QCOMPARE(before.size(), 2);
        {
            RawDb reader(path, SQLITE_OPEN_READONLY);
            QVERIFY(reader.isOpen());
            // The replies that went with a thread left the post with the deletion: deleted too.
            QCOMPARE(reader.count(QStringLiteral("comments WHERE deleted_at IS NOT NULL")), qint64(4));
            QCOMPARE(reader.count(QStringLiteral("comments WHERE gone = 'thread'")), qint64(2));
        }
        {
            ScanStore store(path);
            QCOMPARE(deletedIn(store, post), before + repliesOf(before));
            QSet<QString> withThread;
            for (const ScanStore::Record &r : store.allComments(1000))
                if (r.gone == QLatin1String("thread"))
                    withThread.insert(r.id);
            QCOMPARE(withThread, repliesOf(before));
        }
        m_yt->releaseHeld();
        const QSet<QString> after = m_yt->deleted(kKillThreads);
        QCOMPARE(after.size(), 3);

        // The next run scans the post whole.
        std::unique_ptr<Rig> r(new Rig(*m_h, *m_service, false, {{QStringLiteral("vt.aiOn"), false}}, path));
        const QStringList left = scanPost(*r, url);
        QCOMPARE(left.size(), 1);
        QCOMPARE(deletedIn(r->store, post), after + repliesOf(after));
        QCOMPARE(r->store.post(post)->deleted, int((after + repliesOf(after)).size()));
        QHash<QString, QString> gone;
        for (const ScanStore::Record &rec : r->store.allComments(1000))
            if (!rec.gone.isEmpty())
                gone.insert(rec.id, rec.gone);
        for (const QString &id : repliesOf(after))
            QCOMPARE(gone.value(id), QStringLiteral("thread"));
        QCOMPARE(gone.size(), 3);
        QStringList pending = r->store.pendingIDs(post);
        pending.sort();
        QStringList expected = left;
        expected.sort();
        QCOMPARE(pending, expected);
        QCOMPARE(r->store.syncCounts(post).flagged, 1);
    }
};

// CTest runs the program in parts (`--part <name>`), each with its own time limit: the whole of it
// took up to half an hour on a loaded machine. Every test function belongs to one part; without
// `--part` the program runs them all.
const QHash<QString, QStringList> &parts()
{
    static const QHash<QString, QStringList> all{
        {QStringLiteral("open"),
         {"passes", "pageAnswers", "recordedWhileDeleting", "refusedHistoryWrite", "timedOutDeletion",
          "deletionGivenUpOn", "commentsWaitIsTimed", "instagramRepliesGoWithTheirThread",
          "askedReplyRecordedWithItsThread", "unreadRepliesRecorded", "unservedRepliesCounted", "hugeReplyCounts",
          "pageLeftMidDeletion", "siteStops", "askedFirst"}},
        {QStringLiteral("threads"),
         {"storedFindsEveryPickPastTheLimit", "storedDeletionAnnouncesWhatLeaves", "storedCountsUncollectedReplies"}},
        {QStringLiteral("stored"),
         {"storedAcrossPosts", "storedInPostOrder", "storedPostFails", "storedNotAllowed", "storedStopped",
          "storedBlocked", "storedSentToSignIn"}},
        {QStringLiteral("killed"), {"killedMidDeletion", "killedMidThreadDeletion"}},
    };
    return all;
}

// The arguments for Qt Test: those given, less `--part <name>`, with the part's functions; empty
// (and why on stderr) when the part is unknown or a test function belongs to no part or to two.
QStringList partArguments(const QMetaObject &tests, QStringList args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--part"));
    if (at < 0)
        return args;
    const QString part = args.value(at + 1);
    args.remove(at, std::min<qsizetype>(2, args.size() - at));
    QStringList functions;
    for (int i = tests.methodOffset(); i < tests.methodCount(); ++i) {
        const QMetaMethod method = tests.method(i);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Private
            && !name.endsWith(QLatin1String("_data"))
            && !QStringList{"initTestCase", "cleanupTestCase", "init", "cleanup"}.contains(name))
            functions << name;
    }
    for (const QString &name : std::as_const(functions)) {
        int in = 0;
        for (const QStringList &members : parts())
            in += members.contains(name) ? 1 : 0;
        if (in != 1) {
            qCritical("%s belongs to %d parts: give it one", qPrintable(name), in);
            return {};
        }
    }
    if (!parts().contains(part)) {
        qCritical("no part named '%s'", qPrintable(part));
        return {};
    }
    return args + parts().value(part);
}

int main(int argc, char *argv[])
{
    isolateUserFolders();
    if (!qEnvironmentVariableIsSet("VT_LANG"))
        qputenv("VT_LANG", "en");
    QApplication app(argc, argv);
    const QStringList args = partArguments(RemovalTest::staticMetaObject, app.arguments());
    if (args.isEmpty())
        return 2;
    if (!FixtureSite::startShared())
        return 1;
    RemovalTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, args);
}

#include "tst_removal.moc"
