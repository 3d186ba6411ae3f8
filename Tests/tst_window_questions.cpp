// The owner's questions in the real window, answered in the real message boxes with the mouse:
// a post opened in the window is scanned, the AI check asks for consent once, and a deletion from
// the review panel is confirmed or cancelled. The window's own alerts are installed as the
// application installs them; nothing is scripted. A question also returns when the window goes
// while it is open. Runs in the language VT_LANG gives (English unless set; CTest runs it in
// Korean as well).
#include "Scan/AIPass.h"
#include "FakeService.h"
#include "FixtureSite.h"
#include "LanguageScope.h"
#include "LockingProgram.h"
#include "McpSession.h"
#include "ShownWindow.h"
#include "TestMain.h"
#include "WindowClicks.h"
#include "WindowTestMain.h"
#include "YouTubeFixture.h"

#include "Base/AppSettings.h"
#include "Base/Lang.h"
#include "Dashboard/StatisticsSheet.h"
#include "Panel/DeleteBar.h"
#include "Panel/PanelTabs.h"
#include "Panel/ScanStatusText.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Panel/StoredCommentRow.h"
#include "Panel/Verdict.h"
#include "Scan/OwnerSettings.h"
#include "Scan/RemovalJob.h"
#include "Scan/SpamModel.h"
#include "Shell/AppState.h"
#include "Shell/MainWindow.h"
#include "Shell/PostDockActions.h"
#include "Shell/VeltraneBrowserApp.h"
#include "Shell/WindowAlerts.h"
#include "Shell/WorkspaceView.h"
#include "Store/PostKeys.h"
#include "Store/ScanStore.h"
#include "Store/StoreThread.h"

#include "Agent/AgentController.h"
#include "Await.h"
#include "StoreTestData.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace vt::test;
using vt::test::RawDb;

namespace {

constexpr int kSlow = 240000;
// An ordinary comment that only the stand-in AI service scores as spam.
const QString kAIOnly = QStringLiteral("Lovely colours in this one, saving it for the weekend spam=0.97");

bool korean()
{
    return Lang::system();
}

QString postKey(const QUrl &url)
{
    const std::optional<ScanStore::PostKey> key = PostKeys::canonical(url.toString());
    return key ? key->url : QString();
}

QSet<QString> deletedIn(ScanStore *store, const QString &post)
{
    QSet<QString> out;
    for (const ScanStore::Record &r : store->comments(post, 100000))
        if (r.deletedAt)
            out.insert(r.id);
    return out;
}

// The panel's record of a comment of the post, found by its text.
std::optional<ScanStore::Record> shownRecord(SpamPanelModel *vm, const QString &post, const QString &text)
{
    for (const ScanStore::Record &r : vm->shown().value(post))
        if (r.text == text)
            return r;
    return std::nullopt;
}

using Window = vt::test::ShownWindow;

}   // namespace

class WindowQuestionsTest : public QObject {
    Q_OBJECT
    YouTubeFixture *m_yt = nullptr;
    FakeService *m_service = nullptr;
    int m_videos = 0;

    // A post of its own for each case: the site and the history keep what was deleted.
    QString newVideo()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QList<YtComment> mixed =
            YouTubeFixture::load(QStringLiteral(VT_FIXTURES_DIR "/youtube/comments-mixed.json"), now);
        quint32 seed = quint32(700 + ++m_videos);
        QList<YtComment> comments = YouTubeFixture::bulk(30, seed, now, mixed);
        YtComment plain;
        plain.id = YouTubeFixture::makeId(seed);
        plain.author = QStringLiteral("@weekend_cook");
        plain.channelId = YouTubeFixture::channelOf(plain.author);
        plain.text = kAIOnly;
        plain.publishedMs = now - 3600000;
        comments.append(plain);
        const QString id = QStringLiteral("vQuestion%1").arg(m_videos, 2, 10, QLatin1Char('0'));
        m_yt->addVideo({id, QStringLiteral("Questions %1").arg(m_videos), false, false, comments});
        return id;
    }

    // A post whose flagged threads have replies: the first of two spam threads has the owner's
    // reply, an ordinary reply and a spam reply; the second spam thread has one ordinary reply;
    // the third has none. Ordinary threads with a reply round it off.
    struct Threads {
        QString video;
        QString title;
        YtComment withReplies, withOne, alone;
        QList<YtComment> replies;   // of `withReplies`
    };
    // Comments made one after the other, each older than the one before: spam and ordinary
    // texts of the fixture, under new ids and authors.
    struct Maker {
        QList<YtComment> spam, plain;
        quint32 seed;
        qint64 at;
        YtComment operator()(const YtComment &base, const QString &parent, const QString &author, bool owner)
        {
            YtComment c = base;
            c.id = YouTubeFixture::makeId(seed, parent);
            c.parent = parent;
            c.author = owner ? QStringLiteral("@owner") : author;
            c.channelId = owner ? YouTubeFixture::ownerChannel() : YouTubeFixture::channelOf(author);
            c.owner = owner;
            c.pinned = false;
            c.likes = 0;
            c.publishedMs = (at -= 60000);
            return c;
        }
    };
    Maker maker()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        Maker m{{}, {}, quint32(900 + ++m_videos), now - 3600000};
        for (const YtComment &c :
             YouTubeFixture::load(QStringLiteral(VT_FIXTURES_DIR "/youtube/comments-mixed.json"), now)) {
            if (!c.parent.isEmpty() || c.owner)
                continue;
            if (QStringList{"testimonial", "contact", "gambling", "loan"}.contains(c.expect))
                m.spam.append(c);
            else if (c.expect.isEmpty())
                m.plain.append(c);
        }
        return m;
    }

    Threads threadedVideo()
    {
        Maker make = maker();
        const QList<YtComment> &spam = make.spam;
        const QList<YtComment> &plain = make.plain;
        Threads t;
        t.video = QStringLiteral("vThreads%1").arg(m_videos, 3, 10, QLatin1Char('0'));
        t.title = QStringLiteral("Threads %1").arg(m_videos);
        t.withReplies = make(spam.at(0), {}, QStringLiteral("@spam_one"), false);
        t.replies = {make(plain.at(0), t.withReplies.id, {}, true),
                     make(plain.at(1), t.withReplies.id, QStringLiteral("@viewer_two"), false),
                     make(spam.at(1), t.withReplies.id, QStringLiteral("@spam_two"), false)};
        t.withOne = make(spam.at(2), {}, QStringLiteral("@spam_three"), false);
        t.alone = make(spam.at(3), {}, QStringLiteral("@spam_four"), false);
        const YtComment ordinary = make(plain.at(2), {}, QStringLiteral("@viewer_five"), false);
        QList<YtComment> comments{t.withReplies};
        comments += t.replies;
        comments += {t.withOne, make(plain.at(3), t.withOne.id, QStringLiteral("@viewer_six"), false), t.alone,
                     ordinary, make(plain.at(4), ordinary.id, QStringLiteral("@viewer_seven"), false)};
        m_yt->addVideo({t.video, t.title, false, false, comments});
        return t;
    }

    // As threadedVideo(), with twelve replies on the first thread in all, the owner's among them.
    Threads longThreadVideo()
    {
        Threads t = threadedVideo();
        YtVideo *video = m_yt->video(t.video);
        for (int i = 0; i < 9; ++i) {
            YtComment more = t.replies.at(1);
            quint32 seed = quint32(5000 + m_videos * 10 + i);
            more.id = YouTubeFixture::makeId(seed, t.withReplies.id);
            video->comments.insert(1, more);
            t.replies.append(more);
        }
        return t;
    }

    // Opens the post in the window and lets the scan on open finish with the rules alone.
    static bool scannedInWindow(Window &w)
    {
        QMessageBox *box = nullptr;
        if (!QTest::qWaitFor([&] { return (box = shownQuestion()) != nullptr; }, kSlow))
            return false;
        if (!answerQuestion(box, AIPass::consentQuestion().buttons.at(1)))
            return false;
        return QTest::qWaitFor([&] { return w.model()->openPage().hasScanned() && !w.model()->jobs().working(); },
                               kSlow);
    }

private slots:
    void initTestCase()
    {
        m_yt = new YouTubeFixture(this);
        m_yt->install(*FixtureSite::shared());
        m_service = new FakeService(this);
        QVERIFY(m_service->start());
        qputenv("VT_SERVER_URL", m_service->url().toString().toUtf8());
        // Posts opened in the window are scanned on open, as the owner has it by default.
        AppSettings::shared().setValue(QStringLiteral("vt.scanOnOpen"), true);
    }

    void init()
    {
        // A first run: the AI check on by default and not yet agreed to (a stored "on" counts as
        // the owner's yes).
        AppSettings::shared().remove(QStringLiteral("vt.aiConsent"));
        AppSettings::shared().remove(QStringLiteral("vt.aiOn"));
    }

    void cleanup() { qunsetenv("VT_START_URL"); }

    // The consent question when a post opened in the window is scanned; then the deletion of two
    // ticked comments, confirmed or cancelled in its own box.
    void ownerAnswers_data()
    {
        QTest::addColumn<bool>("useAI");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("AI yes, deletion confirmed") << true << true;
        QTest::newRow("AI yes, deletion cancelled") << true << false;
        QTest::newRow("keyword rules only, deletion confirmed") << false << true;
    }
    void ownerAnswers()
    {
        QFETCH(bool, useAI);
        QFETCH(bool, confirm);
        const QString video = newVideo();
        const QUrl url = YouTubeFixture::watchUrl(video);
        const QString post = postKey(url);
        qputenv("VT_START_URL", url.toString().toUtf8());
        const int aiRequests = m_service->requestCount(QStringLiteral("api/ai/check"));
        Window w;
        SpamModel *model = w.model();

        // The scan on open reaches the AI check and asks, once, in a box over the window.
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        const Alerts::Question consent = AIPass::consentQuestion();
        QCOMPARE(box->text(), consent.title);
        QCOMPARE(box->informativeText(), consent.text);
        QCOMPARE(box->parentWidget()->window(), w.window.get());
        QVERIFY(model->jobs().working());
        QVERIFY(answerQuestion(box, consent.buttons.at(useAI ? 0 : 1)));

        QTRY_VERIFY_WITH_TIMEOUT(model->openPage().hasScanned() && !model->jobs().working(), kSlow);
        QVERIFY(!shownQuestion());
        QCOMPARE(AppSettings::shared().boolValue(QStringLiteral("vt.aiConsent"), !useAI), useAI);
        QCOMPARE(model->ownerSettings().aiOn(), useAI);
        SpamPanelModel *vm = w.panel()->viewModel();
        QTRY_COMPARE_WITH_TIMEOUT(vm->tab(), PanelTab::spam, kSlow);
        if (useAI) {
            // The stand-in service was asked, and the panel shows the comment only it flagged
            // with the AI's verdict.
            QVERIFY(m_service->requestCount(QStringLiteral("api/ai/check")) > aiRequests);
            std::optional<ScanStore::Record> flagged;
            QTRY_VERIFY_WITH_TIMEOUT((flagged = shownRecord(vm, post, kAIOnly)).has_value(), kSlow);
            QCOMPARE(flagged->state, QStringLiteral("spam"));
            const Verdict verdict = Verdict::of(*flagged, model->ownerSettings().thresholds());
            QVERIFY2(verdict.label.startsWith(QStringLiteral("AI ")) && verdict.percent.value_or(0) >= 97,
                     qPrintable(verdict.label));
        } else {
            // The rules alone: the service was not asked, and that comment stays unflagged.
            QCOMPARE(m_service->requestCount(QStringLiteral("api/ai/check")), aiRequests);
            const std::optional<ScanStore::Record> plain = shownRecord(vm, post, kAIOnly);
            QVERIFY2(!plain || plain->state != QStringLiteral("spam"), plain ? qPrintable(plain->reason) : "");
        }

        // Two flagged comments of the post ticked by the owner (two threads without replies: the
        // replies that go with a thread are another case), Delete, and the answer in the real box. The post's records
        // reach the list a moment after the scan.
        QSet<QString> threadsWithReplies;
        for (const YtComment &c : m_yt->video(video)->comments)
            threadsWithReplies.insert(c.parent);
        const auto ours = [&](const ScanStore::Record &r) {
            return r.post == post && !r.id.contains(u'.') && !threadsWithReplies.contains(r.id);
        };
        DeleteBar *bar = w.panel()->deleteBar();
        const auto offered = [&] {
            int picked = 0;
            int listed = 0;
            for (const ScanStore::Record &r : bar->picks())
                picked += ours(r) ? 1 : 0;
            for (int row = 0; row < w.panel()->listModel()->rowCount(); ++row)
                listed += ours(w.panel()->listModel()->row(row).record) ? 1 : 0;
            return std::min(picked, listed);
        };
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && offered() >= 2, kSlow);
        bar->deselectAllButton()->click();
        QCOMPARE(bar->picks().size(), 0);
        const QStringList picks = tickComments(w.panel(), 2, ours);
        QCOMPARE(picks.size(), 2);
        QCOMPARE(bar->picks().size(), 2);
        // The Deleted tile at the foot of the panel counts the site's deleted comments; earlier
        // cases of this run may have left some on their own posts.
        PanelTabs *tabs = w.panel()->tabs();
        const int deletedBefore = vm->deletedCount();
        QCOMPARE(tabs->count(PanelTab::deleted), deletedBefore);
        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        const Alerts::Question removal = inLanguage(korean(), [] { return RemovalPlan::question(2); });
        QCOMPARE(box->text(), removal.title);
        QCOMPARE(box->informativeText(), removal.text);
        QVERIFY(answerQuestion(box, removal.buttons.at(confirm ? 1 : 0)));
        const QSet<QString> picked(picks.cbegin(), picks.cend());
        if (!confirm) {
            QTRY_COMPARE_WITH_TIMEOUT(model->statusLine().text(),
                                      Lang::system() ? QStringLiteral("삭제를 취소했습니다.")
                                                     : QStringLiteral("Deletion cancelled."),
                                      kSlow);
            QVERIFY(!model->jobs().working());
            QVERIFY(!shownQuestion());
            QVERIFY(m_yt->deleted(video).isEmpty());
            QVERIFY(deletedIn(model->store(), post).isEmpty());
            QCOMPARE(tabs->count(PanelTab::deleted), deletedBefore);
            QCOMPARE(vm->deletedCount(), deletedBefore);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(model->statusLine().text(),
                                  Lang::system() ? QStringLiteral("2개를 삭제했습니다.") : QStringLiteral("Deleted 2."),
                                  kSlow);
        QVERIFY(!model->jobs().working());
        QVERIFY(!shownQuestion());
        QCOMPARE(m_yt->deleted(video), picked);
        QCOMPARE(deletedIn(model->store(), post), picked);
        // The header's Deleted button and the Deleted tile name the same count.
        QTRY_COMPARE_WITH_TIMEOUT(vm->deletedCount(), deletedBefore + 2, kSlow);
        QCOMPARE(tabs->count(PanelTab::deleted), deletedBefore + 2);
        QCOMPARE(w.panel()->deletedButton()->text(), vm->deletedTitle(QLocale::system()));
    }

    // The deletion's question in either language counts by the number (plural forms), and says
    // which replies go with the chosen threads.
    void questionTexts_data()
    {
        QTest::addColumn<bool>("inKorean");
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("replies");
        QTest::addColumn<qint64>("unflagged");
        QTest::addColumn<qint64>("owner");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("one, no replies")
            << false << 1 << qint64(0) << qint64(0) << qint64(0) << "Delete 1 comment"
            << "Only the selected comments are deleted. Deleted comments can't be restored.";
        QTest::newRow("two, one reply of the owner")
            << false << 2 << qint64(1) << qint64(1) << qint64(1) << "Delete 2 comments"
            << "Deleting a comment also deletes its replies: 1 more comment will be deleted with the chosen threads. "
               "1 of them is not flagged as spam. 1 of them was written by you. To keep the replies, untick the comment "
               "that starts their thread. Deleted comments can't be restored.";
        QTest::newRow("replies, all flagged")
            << false << 3 << qint64(4) << qint64(0) << qint64(0) << "Delete 3 comments"
            << "Deleting a comment also deletes its replies: 4 more comments will be deleted with the chosen threads. "
               "To keep the replies, untick the comment that starts their thread. Deleted comments can't be restored.";
        QTest::newRow("Korean, replies")
            << true << 2 << qint64(5) << qint64(3) << qint64(2) << "댓글 2개를 삭제합니다"
            << "댓글을 삭제하면 그 답글도 함께 삭제됩니다. 선택한 스레드와 함께 답글 5개가 더 삭제됩니다. "
               "그중 3개는 스팸으로 표시되지 않은 답글입니다. 그중 2개는 내가 쓴 답글입니다. "
               "답글을 남기려면 스레드 첫 댓글의 선택을 해제하세요. 삭제한 댓글은 복구할 수 없습니다.";
        // The site's own counts, however large, are told whole.
        QTest::newRow("replies past what an int holds")
            << false << 2 << qint64(4294967296) << qint64(2147483648) << qint64(0) << "Delete 2 comments"
            << "Deleting a comment also deletes its replies: 4294967296 more comments will be deleted with the chosen "
               "threads. 2147483648 of them are not flagged as spam. To keep the replies, untick the comment that "
               "starts their thread. Deleted comments can't be restored.";
        QTest::newRow("Korean, replies past what an int holds")
            << true << 1 << qint64(2147483648) << qint64(2147483648) << qint64(0) << "댓글 1개를 삭제합니다"
            << "댓글을 삭제하면 그 답글도 함께 삭제됩니다. 선택한 스레드와 함께 답글 2147483648개가 더 삭제됩니다. "
               "그중 2147483648개는 스팸으로 표시되지 않은 답글입니다. "
               "답글을 남기려면 스레드 첫 댓글의 선택을 해제하세요. 삭제한 댓글은 복구할 수 없습니다.";
    }
    void questionTexts()
    {
        QFETCH(bool, inKorean);
        QFETCH(int, count);
        QFETCH(qint64, replies);
        QFETCH(qint64, unflagged);
        QFETCH(qint64, owner);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const Alerts::Question q = inLanguage(inKorean, [&] {
            return RemovalPlan::question(count, RemovalJob::Replies{replies, unflagged, owner});
        });
        QCOMPARE(q.title, title);
        QCOMPARE(q.text, text);
    }

    // Deleting flagged threads that have replies: the box says how many replies go with them,
    // how many of those are not flagged and how many are the owner's; confirmed, the site has
    // those replies gone with their thread, and the history and the status line say so. Every
    // count after it agrees: the Deleted button, tile and post count the replies that left the
    // post with their thread, the statistics sheet's Flagged total is the panel's, and the
    // Deleted tab still says how the replies went once the status line moved on.
    void repliesGoWithTheirThread()
    {
        const Threads t = threadedVideo();
        const QUrl url = YouTubeFixture::watchUrl(t.video);
        const QString post = postKey(url);
        qputenv("VT_START_URL", url.toString().toUtf8());
        Window w;
        SpamModel *model = w.model();
        QVERIFY(scannedInWindow(w));
        const auto flagged = [&](const QString &id) {
            for (const Comment &c : model->review().comments())
                if (c.id == id)
                    return c.state == QLatin1String("spam");
            return false;
        };
        QVERIFY(flagged(t.withReplies.id) && flagged(t.alone.id) && flagged(t.replies.at(2).id));
        QVERIFY(!flagged(t.replies.at(0).id) && !flagged(t.replies.at(1).id));

        DeleteBar *bar = w.panel()->deleteBar();
        SpamPanelModel *vm = w.panel()->viewModel();
        const int deletedBefore = vm->deletedCount();
        const QSet<QString> chosen{t.withReplies.id, t.alone.id};
        const auto ours = [&](const ScanStore::Record &r) { return r.post == post && chosen.contains(r.id); };
        const auto listed = [&] { return listedComments(w.panel(), ours); };
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && listed() == 2, kSlow);
        bar->deselectAllButton()->click();
        QCOMPARE(tickComments(w.panel(), 2, ours).size(), 2);
        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QCOMPARE(box->text(), byLanguage(QStringLiteral("댓글 2개를 삭제합니다"), QStringLiteral("Delete 2 comments")));
        QVERIFY2(box->informativeText().contains(byLanguage(
                     QStringLiteral(
                         "선택한 스레드와 함께 답글 3개가 더 삭제됩니다. 그중 2개는 스팸으로 표시되지 않은 답글입니다. "
                         "그중 1개는 내가 쓴 답글입니다."),
                     QStringLiteral(
                         "3 more comments will be deleted with the chosen threads. 2 of them are not flagged "
                         "as spam. 1 of them was written by you."))),
                 qPrintable(box->informativeText()));
        QVERIFY(answerQuestion(box, byLanguage(QStringLiteral("2개 삭제"), QStringLiteral("Delete 2"))));
        QTRY_COMPARE_WITH_TIMEOUT(model->statusLine().text(),
                                  byLanguage(QStringLiteral(
                                                 "2개를 삭제했습니다. 답글 3개가 스레드와 함께 삭제되었습니다."),
                                             QStringLiteral("Deleted 2. 3 more went with their threads.")),
                                  kSlow);

        // On the site: the two threads, and the three replies with the first; the other thread's
        // reply stays.
        YtVideo *video = m_yt->video(t.video);
        QCOMPARE(m_yt->deleted(t.video), chosen);
        QCOMPARE(m_yt->repliesOf(*video, t.withReplies.id, true).size(), 3);
        QVERIFY(m_yt->repliesOf(*video, t.withReplies.id).isEmpty());
        QCOMPARE(m_yt->repliesOf(*video, t.withOne.id).size(), 1);

        // In the history: the chosen comments deleted, their thread's replies deleted with it
        // (marked so), none of them pending.
        const auto history = [&] {
            QHash<QString, ScanStore::Record> out;
            for (const ScanStore::Record &r : model->store()->allComments(1000))
                if (r.post == post)
                    out.insert(r.id, r);
            return out;
        };
        QHash<QString, ScanStore::Record> stored = history();
        QSet<QString> left = chosen;
        for (const YtComment &reply : t.replies) {
            QCOMPARE(stored.value(reply.id).gone, QStringLiteral("thread"));
            QVERIFY(stored.value(reply.id).deletedAt);
            left.insert(reply.id);
        }
        QCOMPARE(deletedIn(model->store(), post), left);
        QVERIFY(!model->store()->pendingIDs(post).contains(t.replies.at(2).id));
        for (const Comment &c : model->review().comments())
            QVERIFY2(!c.id.startsWith(t.withReplies.id), qPrintable(c.id));

        // Five comments left the post: the header's Deleted button, the Deleted tile and the
        // post's own count say five.
        PanelTabs *tabs = w.panel()->tabs();
        QTRY_COMPARE_WITH_TIMEOUT(vm->deletedCount(), deletedBefore + 5, kSlow);
        QTRY_COMPARE_WITH_TIMEOUT(tabs->count(PanelTab::deleted), deletedBefore + 5, kSlow);
        QCOMPARE(w.panel()->deletedButton()->text(), vm->deletedTitle(QLocale::system()));
        QCOMPARE(model->store()->post(post)->deleted, 5);
        // The Deleted tab lists them, each reply saying it went with its thread.
        w.panel()->viewModel()->setTab(PanelTab::deleted);
        QTRY_VERIFY_WITH_TIMEOUT(shownRecord(vm, post, t.replies.at(1).text).has_value(), kSlow);
        const ScanStore::Record shownReply = *shownRecord(vm, post, t.replies.at(1).text);
        const StoredCommentRow::Details details =
            StoredCommentRow::details(shownReply, Verdict::of(shownReply, model->ownerSettings().thresholds()));
        const QString withThread = byLanguage(QStringLiteral("스레드와 함께 삭제"), QStringLiteral("with its thread"));
        QVERIFY(std::any_of(details.lines.begin(), details.lines.end(),
                            [&](const auto &line) { return line.second.contains(withThread); }));
        // The statistics sheet over the window counts the flagged comments the panel lists.
        w.panel()->viewModel()->setTab(PanelTab::spam);
        QTRY_VERIFY_WITH_TIMEOUT(tabs->count(PanelTab::spam) >= 1, kSlow);
        w.window->workspace()->openStatistics();
        QPointer<StatisticsSheet> sheet = w.window->workspace()->statistics();
        QVERIFY(sheet);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->isVisible(), kSlow);
        QCOMPARE(sheet->data().stats.flagged, tabs->count(PanelTab::spam));
        QCOMPARE(sheet->data().stats.deleted, vm->deletedCount());
        sheet->close();
        QTRY_VERIFY_WITH_TIMEOUT(!sheet, kSlow);

        // A complete scan of the post through the page finds none of them: they went on the site
        // itself, and the history keeps how.
        await(model->scan(true, true), kSlow);
        QVERIFY(model->openPage().hasScanned());
        for (const Comment &c : model->review().comments())
            QVERIFY2(!c.id.startsWith(t.withReplies.id) && c.id != t.alone.id, qPrintable(c.id));
        stored = history();
        for (const YtComment &reply : t.replies)
            QCOMPARE(stored.value(reply.id).gone, QStringLiteral("thread"));
        QCOMPARE(stored.value(t.withOne.id).gone, QString());
    }

    // Picked in the panel from the history while the open post's list lacks them (the owner's
    // limit ended it before their thread, and the site may no longer serve the thread's replies):
    // a flagged thread with the owner's reply, a viewer's and a flagged reply, the flagged reply
    // picked too, and a newer flagged thread. The box counts the thread's replies from the
    // history, each once; the site takes what the box announced; the status line, the history
    // and the panel's Deleted count agree.
    void storedPicksPastTheLimit_data()
    {
        QTest::addColumn<bool>("repliesFail");
        QTest::newRow("reply pages answering") << false;
        QTest::newRow("reply pages failing") << true;
    }
    void storedPicksPastTheLimit()
    {
        QFETCH(bool, repliesFail);
        Maker make = maker();
        const YtComment newer = make(make.spam.at(0), {}, QStringLiteral("@spam_one"), false);
        const YtComment plain = make(make.plain.at(0), {}, QStringLiteral("@viewer_one"), false);
        const YtComment thread = make(make.spam.at(1), {}, QStringLiteral("@spam_two"), false);
        QList<YtComment> replies{make(make.plain.at(1), thread.id, {}, true),
                                 make(make.plain.at(1), thread.id, QStringLiteral("@viewer_two"), false),
                                 make(make.spam.at(2), thread.id, QStringLiteral("@spam_three"), false)};
        replies[1].text = QStringLiteral("Greetings from Busan, watching every week");
        const QString video = QStringLiteral("vPastLimit%1").arg(m_videos, 3, 10, QLatin1Char('0'));
        m_yt->addVideo({video, QStringLiteral("Past the limit %1").arg(m_videos), false, false,
                        QList<YtComment>{newer, plain, thread} + replies});
        const QUrl url = YouTubeFixture::watchUrl(video);
        const QString post = postKey(url);
        qputenv("VT_START_URL", url.toString().toUtf8());
        Window w;
        SpamModel *model = w.model();
        QVERIFY(scannedInWindow(w));
        const auto restore = qScopeGuard([&] {
            m_yt->setFailure(SiteFailure::None);
            AppSettings::shared().remove(QStringLiteral("vt.limit"));
        });
        if (repliesFail)
            m_yt->setFailure(SiteFailure::ServerError, -1, true);
        model->ownerSettings().set(OwnerSettings::Key::limit, 2);
        await(model->scan(true, true), kSlow);
        QStringList listed;
        for (const Comment &c : model->review().comments())
            listed.append(c.id);
        QCOMPARE(listed, (QStringList{newer.id, plain.id}));

        DeleteBar *bar = w.panel()->deleteBar();
        SpamPanelModel *vm = w.panel()->viewModel();
        const QSet<QString> chosen{newer.id, thread.id, replies.at(2).id};
        const auto ours = [&](const ScanStore::Record &r) { return r.post == post && chosen.contains(r.id); };
        const auto shown = [&] {
            int n = 0;
            for (int row = 0; row < w.panel()->listModel()->rowCount(); ++row)
                n += ours(w.panel()->listModel()->row(row).record) ? 1 : 0;
            return n;
        };
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && shown() == 3, kSlow);
        const int deletedBefore = vm->deletedCount();
        bar->deselectAllButton()->click();
        QCOMPARE(tickComments(w.panel(), 3, ours).size(), 3);
        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        const Alerts::Question expected = RemovalPlan::question(3, RemovalJob::Replies{2, 2, 1});
        QCOMPARE(box->text(), expected.title);
        QCOMPARE(box->informativeText(), expected.text);
        QVERIFY(answerQuestion(box, expected.buttons.at(1)));
        QTRY_COMPARE_WITH_TIMEOUT(model->statusLine().text(),
                                  byLanguage(QStringLiteral(
                                                 "3개를 삭제했습니다. 답글 2개가 스레드와 함께 삭제되었습니다."),
                                             QStringLiteral("Deleted 3. 2 more went with their threads.")),
                                  kSlow);

        YtVideo *site = m_yt->video(video);
        QStringList left;
        for (const YtComment &c : m_yt->ordered(*site, true))
            left.append(c.id);
        QCOMPARE(left, QStringList{plain.id});
        QVERIFY(m_yt->repliesOf(*site, thread.id).isEmpty());
        QSet<QString> gone = chosen;
        for (const YtComment &r : replies)
            gone.insert(r.id);
        QCOMPARE(deletedIn(model->store(), post), gone);
        QCOMPARE(model->store()->post(post)->deleted, 5);
        for (const ScanStore::Record &r : model->store()->allComments(1000))
            if (gone.contains(r.id))
                QCOMPARE(r.gone, chosen.contains(r.id) ? QString() : QStringLiteral("thread"));
        QTRY_COMPARE_WITH_TIMEOUT(vm->deletedCount(), deletedBefore + 5, kSlow);
        QVERIFY(model->store()->pendingIDs(post).isEmpty());
    }

    // More flagged comments than one deletion takes, the first left for later a reply to the last
    // of the pass: the reply goes with its thread, so "next time" counts one fewer.
    void nextTimeCountsWhatIsLeft()
    {
        Maker make = maker();
        QList<YtComment> comments;
        for (int i = 0; i < RemovalJob::pass + 5; ++i)
            comments.append(make(make.spam.at(i % make.spam.size()), {}, QStringLiteral("@spam_%1").arg(i), false));
        // The panel lists a reply under its thread: the thread last in the first pass.
        const YtComment thread = comments.at(RemovalJob::pass - 1);
        const YtComment reply = make(make.spam.at(0), thread.id, QStringLiteral("@spam_reply"), false);
        comments.insert(RemovalJob::pass, reply);
        const QString video = QStringLiteral("vNextTime%1").arg(m_videos, 3, 10, QLatin1Char('0'));
        m_yt->addVideo({video, QStringLiteral("Next time %1").arg(m_videos), false, false, comments});
        const QString post = postKey(YouTubeFixture::watchUrl(video));
        qputenv("VT_START_URL", YouTubeFixture::watchUrl(video).toString().toUtf8());
        Window w;
        SpamModel *model = w.model();
        QVERIFY(scannedInWindow(w));

        // All of this post's picked, nothing of earlier cases' posts; the reply comes after the
        // first pass, its thread in it.
        DeleteBar *bar = w.panel()->deleteBar();
        const int all = RemovalJob::pass + 6;
        const auto ours = [&](const ScanStore::Record &r) { return r.post == post; };
        const auto listed = [&] { return listedComments(w.panel(), ours); };
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && listed() == all, kSlow);
        bar->deselectAllButton()->click();
        QCOMPARE(tickComments(w.panel(), all, ours).size(), all);
        QCOMPARE(bar->picks().size(), all);
        QStringList order;
        for (const ScanStore::Record &r : bar->picks())
            order.append(r.id);
        QVERIFY2(order.indexOf(reply.id) >= RemovalJob::pass, qPrintable(order.join(u' ')));
        QVERIFY(order.indexOf(thread.id) < RemovalJob::pass);

        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QVERIFY(answerQuestion(box, byLanguage(QStringLiteral("30개 삭제"), QStringLiteral("Delete 30"))));
        QTRY_VERIFY_WITH_TIMEOUT(!model->jobs().working() && m_yt->deleted(video).size() == RemovalJob::pass, kSlow);
        QTRY_COMPARE_WITH_TIMEOUT(
            model->statusLine().text(),
            byLanguage(QStringLiteral("30개를 삭제했습니다. 나머지 5개는 다음에 이어서 지우세요. 답글 1개가 스레드와 "
                                      "함께 삭제되었습니다."),
                       QStringLiteral("Deleted 30. Delete the other 5 next time. 1 more went with its thread.")),
            kSlow);
        // And five are left.
        QCOMPARE(model->store()->pendingIDs(post).size(), 5);
    }

    // Flagged comments that came to a post after its check, deleted with every flagged one picked
    // from another page: the deletion's own check of the post finds them, and "next time" counts
    // them with those the pass left, as the post's counts do.
    void nextTimeCountsWhatTheCheckFound()
    {
        Maker make = maker();
        QList<YtComment> comments;
        for (int i = 0; i < RemovalJob::pass + 5; ++i)
            comments.append(make(make.spam.at(i % make.spam.size()), {}, QStringLiteral("@early_%1").arg(i), false));
        const QString video = QStringLiteral("vFoundLate%1").arg(m_videos, 2, 10, QLatin1Char('0'));
        m_yt->addVideo({video, QStringLiteral("Found late %1").arg(m_videos), false, false, comments});
        const QString post = postKey(YouTubeFixture::watchUrl(video));
        qputenv("VT_START_URL", YouTubeFixture::watchUrl(video).toString().toUtf8());
        Window w;
        SpamModel *model = w.model();
        QVERIFY(scannedInWindow(w));

        DeleteBar *bar = w.panel()->deleteBar();
        const int all = RemovalJob::pass + 5;
        const auto ours = [&](const ScanStore::Record &r) { return r.post == post; };
        const auto listed = [&] { return listedComments(w.panel(), ours); };
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && listed() == all, kSlow);
        bar->deselectAllButton()->click();
        QCOMPARE(tickComments(w.panel(), all, ours).size(), all);
        QCOMPARE(bar->picks().size(), all);

        // Two more come to the post, and the owner is on another page when deleting.
        YtVideo *site = m_yt->video(video);
        for (int i = 0; i < 2; ++i)
            site->comments.append(
                make(make.spam.at(i % make.spam.size()), {}, QStringLiteral("@late_%1").arg(i), false));
        w.browser()->open(QStringLiteral("https://www.youtube.com/"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.browser()->isLoading() && QUrl(w.browser()->address()).path() == "/"
                                     && !model->openPage().hasScanned(),
                                 kSlow);

        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QVERIFY(answerQuestion(box, byLanguage(QStringLiteral("30개 삭제"), QStringLiteral("Delete 30"))));
        QTRY_VERIFY_WITH_TIMEOUT(!model->jobs().working() && m_yt->deleted(video).size() == RemovalJob::pass, kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(!model->statusLine().text().isEmpty(), kSlow);
        QCOMPARE(model->statusLine().text(),
                 byLanguage(QStringLiteral("30개를 삭제했습니다. 나머지 7개는 다음에 이어서 지우세요."),
                            QStringLiteral("Deleted 30. Delete the other 7 next time.")));
        QCOMPARE(model->store()->pendingIDs(post).size(), 7);
        QCOMPARE(model->store()->post(post)->flagged, 7);
    }

    // The scan stopped at its limit before any reply of a flagged thread. On the open post the
    // replies are read before the box asks, so that it counts them exactly, the flagged one apart,
    // and the owner's own. Deleted from another page, the box counts them by the site's count at
    // the scan, none of them flagged, and says that the owner's own are among them.
    void unreadRepliesReadForTheBox_data()
    {
        QTest::addColumn<bool>("leave");
        QTest::addColumn<QList<int>>("replies");   // count, unflagged, owner, not collected
        QTest::addColumn<bool>("ownerUnread");
        QTest::newRow("on the open post") << false << QList<int>{12, 11, 1, 0} << false;
        QTest::newRow("from another page") << true << QList<int>{12, 12, 0, 12} << true;
    }
    void unreadRepliesReadForTheBox()
    {
        QFETCH(bool, leave);
        QFETCH(QList<int>, replies);
        QFETCH(bool, ownerUnread);
        const Threads t = longThreadVideo();
        const QUrl url = YouTubeFixture::watchUrl(t.video);
        const QString post = postKey(url);
        AppSettings::shared().setValue(QStringLiteral("vt.limit"), 4);
        const auto unlimited = qScopeGuard([] { AppSettings::shared().remove(QStringLiteral("vt.limit")); });
        qputenv("VT_START_URL", url.toString().toUtf8());
        Window w;
        SpamModel *model = w.model();
        QVERIFY(scannedInWindow(w));
        for (const Comment &c : model->review().comments())
            QVERIFY2(c.threadId().isEmpty(), qPrintable(c.id));
        if (leave) {
            w.browser()->open(QStringLiteral("https://www.youtube.com/"));
            QTRY_VERIFY_WITH_TIMEOUT(!w.browser()->isLoading() && QUrl(w.browser()->address()).path() == "/"
                                         && !model->openPage().hasScanned(),
                                     kSlow);
        }

        DeleteBar *bar = w.panel()->deleteBar();
        const auto ours = [&](const ScanStore::Record &r) { return r.post == post && r.id == t.withReplies.id; };
        const auto listed = [&] {
            for (int row = 0; row < w.panel()->listModel()->rowCount(); ++row)
                if (ours(w.panel()->listModel()->row(row).record))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && listed(), kSlow);
        bar->deselectAllButton()->click();
        QCOMPARE(tickComments(w.panel(), 1, ours).size(), 1);
        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        const Alerts::Question expected = RemovalPlan::question(1,
                                                                RemovalJob::Replies{replies.at(0), replies.at(1),
                                                                                    replies.at(2), replies.at(3),
                                                                                    ownerUnread});
        QCOMPARE(box->informativeText(), expected.text);
        QVERIFY2(box->informativeText().contains(byLanguage(QStringLiteral("답글 12개"), QStringLiteral("12 more"))),
                 qPrintable(box->informativeText()));
        QVERIFY(answerQuestion(box, expected.buttons.at(0)));
        QTRY_VERIFY_WITH_TIMEOUT(!model->jobs().working(), kSlow);
        QVERIFY(m_yt->deleted(t.video).isEmpty());
    }

    // The agent asks through the MCP bridge to delete a thread whose replies the scan left unread:
    // the owner's box counts them exactly, the owner's own named, the agent's reply counts them,
    // and its history lists each of them as gone with its thread. When the site will not serve
    // them, the box counts them by the site's count and says the owner's are among them; the
    // agent's reply says the same, and its history keeps the count on the thread.
    void agentAsksForAThreadLeftUnread_data()
    {
        QTest::addColumn<bool>("served");
        QTest::newRow("replies read for the box") << true;
        QTest::newRow("reply pages failing") << false;
    }
    void agentAsksForAThreadLeftUnread()
    {
        QFETCH(bool, served);
        if (!served)
            m_yt->setFailure(SiteFailure::ServerError, -1, true);
        const auto restore = qScopeGuard([this] { m_yt->setFailure(SiteFailure::None); });
        const Threads t = longThreadVideo();
        const QUrl url = YouTubeFixture::watchUrl(t.video);
        AppSettings::shared().setValue(QStringLiteral("vt.limit"), 4);
        const auto unlimited = qScopeGuard([] { AppSettings::shared().remove(QStringLiteral("vt.limit")); });
        qputenv("VT_START_URL", url.toString().toUtf8());
        Window w;
        SpamModel *model = w.model();
        QVERIFY(w.state.agent());
        QVERIFY(scannedInWindow(w));
        std::optional<Comment> chosen;
        for (const Comment &c : model->review().comments()) {
            QVERIFY2(c.threadId().isEmpty(), qPrintable(c.id));
            if (c.id == t.withReplies.id)
                chosen = c;
        }
        QVERIFY(chosen);

        McpSession bridge;
        QVERIFY(bridge.start());
        const QByteArray asked = bridge.callTool(QStringLiteral("veltrane_request_delete"),
                                                 {{QStringLiteral("url"), model->browser()->address()},
                                                  {QStringLiteral("ids"), QJsonArray{chosen->id}}});
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        const RemovalJob::Replies replies = served ? RemovalJob::Replies{12, 11, 1}
                                                   : RemovalJob::Replies{12, 12, 0, 12, true};
        const Alerts::Question expected = inLanguage(korean(), [&] {
            return RemovalPlan::agentQuestion({*chosen}, replies, t.title);
        });
        QCOMPARE(box->informativeText(), expected.text);
        QVERIFY(answerQuestion(box, expected.buttons.at(1)));
        const QJsonObject reply = bridge.waitReply(asked, kSlow);
        QVERIFY2(!McpSession::toolIsError(reply), qPrintable(McpSession::toolText(reply)));
        const QJsonObject result = QJsonDocument::fromJson(McpSession::toolText(reply).toUtf8()).object();
        QCOMPARE(result.value(QStringLiteral("deleted")).toInt(-1), 1);
        QCOMPARE(result.value(QStringLiteral("withThreads")).toObject(),
                 (QJsonObject{{QStringLiteral("replies"), 12},
                              {QStringLiteral("unflagged"), double(replies.unflagged)},
                              {QStringLiteral("owner"), double(replies.owner)},
                              {QStringLiteral("unread"), double(replies.unread)},
                              {QStringLiteral("ownerInUnread"),
                               served ? QStringLiteral("no") : QStringLiteral("yes")}}));
        QCOMPARE(m_yt->deleted(t.video), QSet<QString>{t.withReplies.id});

        const QJsonObject history =
            QJsonDocument::fromJson(
                McpSession::toolText(bridge.waitReply(bridge.callTool(QStringLiteral("veltrane_history"),
                                                                      {{QStringLiteral("post"), url.toString()}}),
                                                      kSlow))
                    .toUtf8())
                .object();
        QHash<QString, QJsonObject> listed;
        for (const QJsonValue &v : history.value(QStringLiteral("comments")).toArray())
            listed.insert(v.toObject().value(QStringLiteral("id")).toString(), v.toObject());
        QCOMPARE(t.replies.size(), 12);
        for (const YtComment &r : t.replies) {
            QCOMPARE(listed.contains(r.id), served);
            if (!served)
                continue;
            QCOMPARE(listed.value(r.id).value(QStringLiteral("gone")).toString(), QStringLiteral("thread"));
            QVERIFY(listed.value(r.id).contains(QStringLiteral("deletedAt")));
        }
        // The thread's record keeps what could only be counted.
        QCOMPARE(listed.value(t.withReplies.id).value(QStringLiteral("unreadRepliesGone")).toInt(0), served ? 0 : 12);
        bridge.closeInput();
        QVERIFY(bridge.waitFinished(kSlow));
    }

    // The site carries out a deletion the agent asked for only after the page stopped waiting for
    // it. Through the MCP bridge: the agent's reply says that its outcome is unconfirmed; a limited
    // scan that cannot tell says it was not complete and still lists it; a complete one settles it
    // as the owner's deletion, which the agent's history then shows.
    void agentScanSettlesAGivenUpDeletion()
    {
        const Threads t = threadedVideo();
        const QUrl url = YouTubeFixture::watchUrl(t.video);
        const auto unlimited = qScopeGuard([this] {
            AppSettings::shared().remove(QStringLiteral("vt.limit"));
            m_yt->releaseHeld();
        });
        qputenv("VT_START_URL", url.toString().toUtf8());
        Window w;
        SpamModel *model = w.model();
        QVERIFY(w.state.agent());
        QVERIFY(scannedInWindow(w));
        McpSession bridge;
        QVERIFY(bridge.start());
        const auto call = [&](const QString &tool, const QJsonObject &args) {
            const QJsonObject reply = bridge.waitReply(bridge.callTool(tool, args), kSlow);
            return QJsonDocument::fromJson(McpSession::toolText(reply).toUtf8()).object();
        };

        m_yt->holdActionsAfter(0);
        const QByteArray asked = bridge.callTool(QStringLiteral("veltrane_request_delete"),
                                                 {{QStringLiteral("url"), model->browser()->address()},
                                                  {QStringLiteral("ids"), QJsonArray{t.alone.id}}});
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QVERIFY(answerQuestion(box, byLanguage(QStringLiteral("1개 삭제"), QStringLiteral("Delete 1"))));
        const QJsonObject removed =
            QJsonDocument::fromJson(McpSession::toolText(bridge.waitReply(asked, kSlow)).toUtf8()).object();
        QCOMPARE(removed.value(QStringLiteral("deleted")).toInt(-1), 0);
        QCOMPARE(removed.value(QStringLiteral("unconfirmed")).toArray(), QJsonArray{t.alone.id});
        QVERIFY2(model->statusLine().text().endsWith(
                     inLanguage(korean(), [] { return RemovalJob::unconfirmedSentence(1); })),
                 qPrintable(model->statusLine().text()));
        m_yt->releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(m_yt->deleted(t.video), QSet<QString>{t.alone.id}, kSlow);

        const QJsonObject limited = call(QStringLiteral("veltrane_scan"), {{QStringLiteral("limit"), 2}});
        QCOMPARE(limited.value(QStringLiteral("complete")), QJsonValue(false));
        QCOMPARE(limited.value(QStringLiteral("unconfirmed")).toArray(), QJsonArray{t.alone.id});

        const QJsonObject whole = call(QStringLiteral("veltrane_scan"), {{QStringLiteral("limit"), 0}});
        QCOMPARE(whole.value(QStringLiteral("complete")), QJsonValue(true));
        QCOMPARE(whole.value(QStringLiteral("unconfirmed")).toArray(), QJsonArray());
        const QJsonObject history = call(QStringLiteral("veltrane_history"),
                                         {{QStringLiteral("post"), url.toString()}});
        QCOMPARE(history.value(QStringLiteral("unconfirmed")).toArray(), QJsonArray());
        bool found = false;
        for (const QJsonValue &v : history.value(QStringLiteral("comments")).toArray()) {
            const QJsonObject c = v.toObject();
            if (c.value(QStringLiteral("id")).toString() != t.alone.id)
                continue;
            found = true;
            QVERIFY(c.contains(QStringLiteral("deletedAt")));
            QVERIFY(!c.contains(QStringLiteral("gone")));
        }
        QVERIFY(found);
        QCOMPARE(deletedIn(model->store(), postKey(url)), QSet<QString>{t.alone.id});
        bridge.closeInput();
        QVERIFY(bridge.waitFinished(kSlow));
    }

    // A deletion the connected agent asks for: the box says that the agent asked, names the post
    // and shows the comments it would delete, whatever the panel shows; the agent's reply counts
    // what the site deleted and the replies that went with the threads, and its history lists them.
    void agentAsks_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("the owner confirms") << true;
        QTest::newRow("the owner declines") << false;
    }
    void agentAsks()
    {
        QFETCH(bool, confirm);
        const Threads t = threadedVideo();
        const QUrl url = YouTubeFixture::watchUrl(t.video);
        qputenv("VT_START_URL", url.toString().toUtf8());
        Window w;
        SpamModel *model = w.model();
        QVERIFY(w.state.agent());
        QVERIFY(scannedInWindow(w));
        QTRY_VERIFY_WITH_TIMEOUT(w.panel()->deleteBar()->isVisible(), kSlow);
        // The panel shows another tab meanwhile.
        w.panel()->viewModel()->setTab(PanelTab::deleted);

        const QJsonObject args{{QStringLiteral("url"), model->browser()->address()},
                               {QStringLiteral("ids"), QJsonArray{t.withReplies.id, t.alone.id}}};
        auto reply = std::make_unique<QCoro::Task<QJsonValue>>(
            w.state.agent()->handle(QStringLiteral("request_delete"), args));
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QCOMPARE(box->text(),
                 byLanguage(QStringLiteral("AI 에이전트가 댓글 2개 삭제를 요청했습니다"),
                            QStringLiteral("The AI agent asks to delete 2 comments")));
        const QString text = box->informativeText();
        QVERIFY2(text.startsWith(
                     byLanguage(QStringLiteral("연결된 AI 에이전트가 “%1”의 다음 댓글을 삭제하려고 합니다:"),
                                QStringLiteral("The connected AI agent asks to delete these comments on “%1”:"))
                         .arg(t.title)),
                 qPrintable(text));
        for (const YtComment &c : {t.withReplies, t.alone})
            QVERIFY2(text.contains(u'\n' + QStringLiteral("\u2022 ") + c.author + QStringLiteral(": ")
                                   + c.text.simplified().left(40)),
                     qPrintable(text));
        QVERIFY2(!text.contains(t.withOne.author), qPrintable(text));
        QVERIFY2(text.contains(byLanguage(QStringLiteral("답글 3개가 더 삭제됩니다"),
                                          QStringLiteral("3 more comments will be deleted"))),
                 qPrintable(text));
        QVERIFY(answerQuestion(box,
                               byLanguage(confirm ? QStringLiteral("2개 삭제") : QStringLiteral("취소"),
                                          confirm ? QStringLiteral("Delete 2") : QStringLiteral("Cancel"))));
        const QJsonObject result = await(std::move(*reply), kSlow).toObject();
        QVERIFY2(result.contains(QStringLiteral("deleted")), QJsonDocument(result).toJson().constData());
        QCOMPARE(result.value(QStringLiteral("deleted")).toInt(-1), confirm ? 2 : 0);
        const QJsonObject threads = result.value(QStringLiteral("withThreads")).toObject();
        QCOMPARE(threads.value(QStringLiteral("replies")).toInt(-1), confirm ? 3 : 0);
        QCOMPARE(threads.value(QStringLiteral("unflagged")).toInt(-1), confirm ? 2 : 0);
        QCOMPARE(threads.value(QStringLiteral("owner")).toInt(-1), confirm ? 1 : 0);
        QCOMPARE(m_yt->deleted(t.video).size(), confirm ? 2 : 0);

        // The agent's history of the post tells what the CSV tells: the replies that went with
        // their thread are there, saying so.
        const QJsonObject history =
            await(w.state.agent()->handle(QStringLiteral("history"), {{QStringLiteral("post"), url.toString()}}), kSlow)
                .toObject();
        QHash<QString, QJsonObject> listed;
        for (const QJsonValue &v : history.value(QStringLiteral("comments")).toArray())
            listed.insert(v.toObject().value(QStringLiteral("id")).toString(), v.toObject());
        for (const YtComment &reply : t.replies) {
            QVERIFY(listed.contains(reply.id));
            QCOMPARE(listed.value(reply.id).value(QStringLiteral("gone")).toString(),
                     confirm ? QStringLiteral("thread") : QString());
        }
        QVERIFY(listed.contains(t.withOne.id) && !listed.value(t.withOne.id).contains(QStringLiteral("gone")));
    }

    void closeWhileDeletionsWaitForTheHistory_data()
    {
        QTest::addColumn<bool>("wait");
        QTest::newRow("wait for the history") << true;
        QTest::newRow("quit and keep them") << false;
    }

    // After a scan another program writes the history and keeps it: the owner deletes two
    // comments, which the site takes, and the history cannot yet. Closing the window asks first,
    // naming why in a sentence of its own. Waiting keeps the window open until the program lets go and the deletions are
    // saved, then it closes by itself. Quitting keeps them beside the history: the next start
    // saves them and says so, in the status line and under the post list.
    void closeWhileDeletionsWaitForTheHistory()
    {
        QFETCH(bool, wait);
        const QString video = newVideo();
        const QUrl url = YouTubeFixture::watchUrl(video);
        const QString post = postKey(url);
        qputenv("VT_START_URL", url.toString().toUtf8());
        QApplication::setQuitOnLastWindowClosed(false);
        const auto quits = qScopeGuard([] { QApplication::setQuitOnLastWindowClosed(true); });
        std::unique_ptr<RawDb> other;   // outlives the window's run: it may keep the file past its end
        auto w = std::make_unique<Window>();
        QVERIFY(scannedInWindow(*w));
        other = std::make_unique<RawDb>(w->model()->store()->path());
        QVERIFY(other->exec("BEGIN IMMEDIATE"));

        // Two flagged threads of the post without replies: only they leave.
        QSet<QString> threadsWithReplies;
        for (const YtComment &c : m_yt->video(video)->comments)
            threadsWithReplies.insert(c.parent);
        const auto ours = [&](const ScanStore::Record &r) {
            return r.post == post && !r.id.contains(u'.') && !threadsWithReplies.contains(r.id);
        };
        DeleteBar *bar = w->panel()->deleteBar();
        const auto listed = [&] { return listedComments(w->panel(), ours); };
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && listed() >= 2, kSlow);
        bar->deselectAllButton()->click();
        const QStringList picks = tickComments(w->panel(), 2, ours);
        QCOMPARE(picks.size(), 2);
        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QVERIFY(answerQuestion(box, inLanguage(korean(), [] { return RemovalPlan::question(2); }).buttons.at(1)));
        const QSet<QString> pickedIds(picks.cbegin(), picks.cend());
        QTRY_VERIFY_WITH_TIMEOUT(m_yt->deleted(video) == pickedIds && !w->model()->jobs().working(), kSlow);
        QVERIFY(deletedIn(w->model()->store(), post).isEmpty());   // not in the history yet
        const qsizetype held = w->model()->storeThread().heldCount();
        QVERIFY(held > 1);

        w->window->close();
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        const QString path = w->model()->store()->path();
        const Alerts::Question asked =
            MainWindow::heldQuestion(held,
                                     MainWindow::tr("Another program keeps the history file %1 locked.").arg(path));
        QCOMPARE(box->text(), asked.title);
        QCOMPARE(box->informativeText(), asked.text);
        // As the owner reads it: the reason a sentence of its own.
        const QString said =
            byLanguage(QStringLiteral(
                           "이번 실행의 변경 %1개를 아직 기록에 저장하지 못했습니다. 다른 프로그램이 기록 파일 "
                           "%2을(를) 잠가 두었습니다.\n\n기다리면 저장이 끝난 뒤 창이 닫힙니다. 지금 "
                           "종료하면 변경을 기록 옆에 보관해 두었다가 다음에 시작할 때 기록에 저장합니다."),
                       QStringLiteral("%1 changes of this run are not saved to the history yet. Another program keeps "
                                      "the history file %2 locked.\n\nWait, and the window closes once they are "
                                      "saved; or quit now, and they are kept beside the history and saved to it at "
                                      "the next start."));
        QCOMPARE(box->informativeText(), said.arg(held).arg(path));
        QVERIFY(w->window->isVisible());
        if (wait) {
            // The line under the post list says so from the answer until the window closes,
            // whatever the history's thread tries meanwhile.
            const QString closes = MainWindow::tr("The window closes once the changes are saved to the history.");
            QStringList shown;
            const auto look = [&] {
                if (w->window && w->window->isVisible() && !w->model()->history().closeNote().isEmpty())
                    shown << w->dock()->statusText();
            };
            for (auto signal : {&HistoryState::checkingChanged, &HistoryState::noticeChanged,
                                &HistoryState::keptNoteChanged, &HistoryState::closeNoteChanged})
                connect(&w->model()->history(), signal, this, look);
            connect(&w->model()->statusLine(), &StatusLine::changed, this, look);
            connect(&w->model()->storeThread(), &StoreThread::caughtUp, this, look);
            QVERIFY(answerQuestion(box, asked.buttons.at(0)));
            QTRY_COMPARE_WITH_TIMEOUT(w->model()->statusLine().text(), closes, kSlow);
            QTRY_COMPARE_WITH_TIMEOUT(w->dock()->statusText(), closes, kSlow);
            QVERIFY(w->window->isVisible());
            QVERIFY(other->exec("COMMIT"));
            QTRY_VERIFY_WITH_TIMEOUT(!w->window->isVisible(), kSlow);
            shown.removeAll(closes);
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join(" / ")));
            QCOMPARE(deletedIn(w->model()->store(), post), pickedIds);
            return;
        }
        QVERIFY(answerQuestion(box, asked.buttons.at(1)));
        QTRY_VERIFY_WITH_TIMEOUT(!w->window->isVisible(), kSlow);
        w.reset();
        QCOMPARE(vt::test::keptFiles(path).size(), 1);
        other.reset();   // lets go

        Window again;
        const QString saved =
            SpamModel::tr("%n change(s) the last run could not save to the history were saved to it now.", "",
                          int(held));
        QTRY_VERIFY_WITH_TIMEOUT(again.model()->history().keptNote() == saved, kSlow);
        QVERIFY2(saved.contains(byLanguage(QStringLiteral("기록에 저장했습니다"), QStringLiteral("saved to it now"))),
                 qPrintable(saved));
        QTRY_COMPARE_WITH_TIMEOUT(again.dock()->statusText(), saved, kSlow);
        QVERIFY(again.dock()->isVisible());
        QCOMPARE(deletedIn(again.model()->store(), post), pickedIds);
        QCOMPARE(vt::test::keptFiles(path), QStringList());
    }

    // A history of an earlier run that another program keeps locked from before the start: the
    // post opened is read and judged, and the check's own line under the post list says that it
    // waits for the history, with what it read, until the program lets go.
    void checkWaitingForALockedHistorySaysSo()
    {
        const QString video = newVideo();
        qputenv("VT_START_URL", YouTubeFixture::watchUrl(video).toString().toUtf8());
        AppSettings::shared().setValue(QStringLiteral("vt.aiOn"), false);
        QVERIFY(ScanStore(ScanStore::defaultPath()).isOpen());
        vt::test::LockingProgram other(ScanStore::defaultPath());
        if (QTest::currentTestFailed())
            return;
        Window w;
        const QString waits = ScanStatusText::tr("Waiting for the history");
        const auto line = [&] { return w.dock()->actionsArea()->scanLine(); };
        QTRY_VERIFY2_WITH_TIMEOUT(line().startsWith(waits + QStringLiteral(" · ")), qPrintable(line()), kSlow);
        QVERIFY(w.model()->jobs().scanning());
        const qint64 read = w.model()->openPage().scanActivity().collected;
        QVERIFY(read > 0);
        QVERIFY2(line().contains(ScanStatusText::tr("%n comment(s)", nullptr, int(read))), qPrintable(line()));

        QVERIFY(other.letGo());
        QTRY_VERIFY_WITH_TIMEOUT(w.model()->openPage().hasScanned() && !w.model()->jobs().working(), kSlow);
        QTRY_COMPARE_WITH_TIMEOUT(w.model()->storeThread().heldCount(), 0, kSlow);
    }

    void closeQuestionCountsItsChanges_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keep");   // the button that quits
        const QString why = QStringLiteral("Another program keeps the history file /h/scans.sqlite locked.");
        QTest::newRow("one change")
            << 1
            << byLanguage(QStringLiteral("이번 실행의 변경 1개를 아직 기록에 저장하지 못했습니다. 다른 프로그램이 기록 "
                                         "파일 /h/scans.sqlite을(를) 잠가 두었습니다.\n\n기다리면 저장이 끝난 뒤 창이 "
                                         "닫힙니다. 지금 종료하면 변경을 기록 옆에 보관해 두었다가 다음에 시작할 때 "
                                         "기록에 저장합니다."),
                          QStringLiteral("1 change of this run is not saved to the history yet. ") + why
                              + QStringLiteral("\n\nWait, and the window closes once it is saved; or quit now, and "
                                               "it is kept beside the history and saved to it at the next start."))
            << byLanguage(QStringLiteral("보관하고 종료"), QStringLiteral("Quit and keep it"));
        QTest::newRow("three changes")
            << 3
            << byLanguage(QStringLiteral("이번 실행의 변경 3개를 아직 기록에 저장하지 못했습니다. 다른 프로그램이 기록 "
                                         "파일 /h/scans.sqlite을(를) 잠가 두었습니다.\n\n기다리면 저장이 끝난 뒤 창이 "
                                         "닫힙니다. 지금 종료하면 변경을 기록 옆에 보관해 두었다가 다음에 시작할 때 "
                                         "기록에 저장합니다."),
                          QStringLiteral("3 changes of this run are not saved to the history yet. ") + why
                              + QStringLiteral("\n\nWait, and the window closes once they are saved; or quit now, "
                                               "and they are kept beside the history and saved to it at the next "
                                               "start."))
            << byLanguage(QStringLiteral("보관하고 종료"), QStringLiteral("Quit and keep them"));
    }

    // The close question of the test above, for one change and for more: one is "it" and "a
    // change", in Korean as in English.
    void closeQuestionCountsItsChanges()
    {
        QFETCH(int, held);
        QFETCH(QString, text);
        QFETCH(QString, keep);
        const Alerts::Question asked = MainWindow::heldQuestion(held,
                                                                MainWindow::tr(
                                                                    "Another program keeps the history file %1 locked.")
                                                                    .arg("/h/scans.sqlite"));
        QCOMPARE(asked.text, text);
        QCOMPARE(asked.buttons.at(asked.buttons.size() - 1), keep);
    }

    // The window goes while the consent question is open (as when the application ends): the
    // question returns without an answer and the scan ends with the rules' results alone.
    void windowGoesWhileAsking()
    {
        const QString video = newVideo();
        qputenv("VT_START_URL", YouTubeFixture::watchUrl(video).toString().toUtf8());
        const int aiRequests = m_service->requestCount(QStringLiteral("api/ai/check"));
        Window w;
        SpamModel *model = w.model();
        QPointer<QMessageBox> box;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kSlow);
        QVERIFY(model->jobs().working());
        w.window.reset();
        QVERIFY(!box);
        QTRY_VERIFY_WITH_TIMEOUT(!model->jobs().working(), kSlow);
        QVERIFY(model->openPage().hasScanned());
        QCOMPARE(m_service->requestCount(QStringLiteral("api/ai/check")), aiRequests);
    }
};

VT_WINDOW_TEST_MAIN(WindowQuestionsTest)

#include "tst_window_questions.moc"
