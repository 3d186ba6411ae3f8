// The YouTube page scripts on fixture pages under the real host name, through the page bridge:
// full and incremental collection, order, a stop while a request hangs, deletion. What both sites
// share (what the page is, progress, likes rule, limit, stop) is in tst_sitescan.cpp.
#include "Await.h"
#include "BridgeHarness.h"
#include "PageTools.h"
#include "WebTestMain.h"
#include "YouTubeFixture.h"

#include "Browser/BrowserError.h"
#include "Base/Lang.h"
#include "LanguageScope.h"
#include "Wire/DecodeError.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>

using namespace vt::test;

namespace {

// The Korean text the owner reads for a page script's message; empty when there is none.
QString koreanText(const std::optional<QString> &message)
{
    // An absent message becomes an empty string rather than dereferencing an empty optional, so a
    // QCOMPARE against the expected Korean text fails with both sides printed.
    return message ? inLanguage(true, [&] { return localizedSiteMessage(*message); }) : QString();
}

// Ids of the four videos registered in initTestCase and shared by several tests; tests that change
// a video's setup add one under an id of their own instead, so these stay as first registered.
const QString kMixed = QStringLiteral("vMixedAbc01");
const QString kBulk = QStringLiteral("vBulkAbc001");
const QString kShort = QStringLiteral("sShortAb001");
const QString kOff = QStringLiteral("vCommOff001");


}   // namespace

// Every test slot shares one fixture site and one bridge harness for the whole run. Each slot
// therefore calls resetSite first, since the viewer and the answer delay set by an earlier slot
// would otherwise carry over. Videos added by one slot stay registered for the rest.
class YouTubeTest : public QObject {
    Q_OBJECT
    YouTubeFixture *m_site = nullptr;
    // Made in initTestCase and deleted by hand in cleanupTestCase; m_site instead has this object
    // as its parent.
    BridgeHarness *m_h = nullptr;
    // The loaded fixture comments: the expected answer for the mixed video and the seed list that
    // the bulk videos are built from.
    QList<YtComment> m_mixed;

    // The id must already be registered with the fixture; the returned pointer is dereferenced
    // without a check.
    YtVideo &video(const QString &id) { return *m_site->video(id); }

    // Only the viewer and the delay are reset here. Failure modes and page sizes are not, so the
    // slots that change those put them back themselves.
    void resetSite(YouTubeFixture::Viewer viewer = YouTubeFixture::Viewer::Owner)
    {
        m_site->setViewer(viewer);
        m_site->setDelayMs(0);
    }

private slots:
    // One timestamp is taken for the whole run, so the loaded comments and every bulk list share
    // the same clock for their publish times.
    void initTestCase()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        m_site = new YouTubeFixture(this);
        m_mixed = YouTubeFixture::load(QStringLiteral(VT_FIXTURES_DIR "/youtube/comments-mixed.json"), now);
        // The later slices and picks rely on this: mid(0, 20), mid(0, 5), and choosing items by
        // index all need a list longer than thirty.
        QVERIFY(m_mixed.size() > 30);
        // The third field marks a short (the data rows of renderedListWhenDataIsRefused pass their
        // shorts flag there). The fourth is set only for kOff, whose test expects no comments at
        // all.
        m_site->addVideo({kMixed, QStringLiteral("양파 카레 만들기 | Onion curry"), false, false, m_mixed});
        m_site->addVideo({kBulk, QStringLiteral("1년 동안 모은 레시피 총정리"), false, false,
                          YouTubeFixture::bulk(1500, 7, now, m_mixed)});
        m_site->addVideo({kShort, QStringLiteral("30초 계란말이 #shorts"), true, false, m_mixed.mid(0, 20)});
        m_site->addVideo({kOff, QStringLiteral("댓글 꺼진 영상"), false, true, {}});
        QVERIFY(m_site->visibleCount(video(kBulk)) >= 2000);
        // Videos added after this call still appear on the site, as the later slots that add their
        // own videos rely on.
        m_site->install(*FixtureSite::shared());
        // The harness is created only after the fixture is installed, so its browser reaches the
        // fixture pages from the start.
        m_h = new BridgeHarness;
    }
    // Only the harness is deleted here; the fixture goes with this object as its parent.
    void cleanupTestCase() { delete m_h; }

    // Every comment, replies after their thread, with the page rules' verdicts.
    void fullScanOfMixedPage()
    {
        resetSite();
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(kMixed)));
        const ScanResult r = m_h->scan();
        // The owner is viewing, so the result must report deletion as possible, likes as known,
        // and collection order rather than the site's sort. complete must be an engaged optional
        // holding true, not merely truthy.
        QCOMPARE(r.items.size(), m_mixed.size());
        QCOMPARE(r.total, qint64(m_mixed.size()));
        QVERIFY(r.canRemove);
        QVERIFY(!r.likesUnknown);
        QVERIFY(!r.siteSorted);
        QCOMPARE(r.complete, std::optional<bool>(true));
        // Lookup by id, because the collected order is checked separately against thread structure
        // rather than against the fixture's list order.
        QHash<QString, YtComment> byId;
        for (const YtComment &c : m_mixed)
            byId.insert(c.id, c);
        QString lastThread;
        // order must equal the index, so items arrive numbered in the order they were collected.
        for (int i = 0; i < r.items.size(); ++i) {
            const Comment &c = r.items.at(i);
            QCOMPARE(c.order, i);
            QVERIFY2(byId.contains(c.id), qPrintable(c.id));
            const YtComment &src = byId.value(c.id);
            QCOMPARE(c.text, src.text);
            QCOMPARE(c.authorName, src.author);
            QCOMPARE(c.likeCount, std::optional<double>(src.likes));
            QCOMPARE(c.isOwner, src.owner);
            QCOMPARE(c.authorId, std::optional<QString>(src.channelId));
            QVERIFY(c.publishedAt.has_value());
            // The publish time may differ from the fixture's by up to 3600000 × 24 ms, which is
            // one day.
            QVERIFY(std::abs(*c.publishedAt - double(src.publishedMs)) < 3600000.0 * 24);
            // A thread resets lastThread, and each reply must name the most recent thread as its
            // parent. Replies are therefore collected directly after their own thread, never after
            // a later one.
            if (src.parent.isEmpty())
                lastThread = c.id;
            else
                QCOMPARE(src.parent, lastThread);
            // SkipEmptyParts makes an empty reason an empty list, so a spam verdict without codes
            // cannot match an expected code.
            const QStringList codes = c.reason.split(QLatin1Char(','), Qt::SkipEmptyParts);
            // An empty expect field means the fixture expects the comment to pass as "ok".
            if (src.expect.isEmpty()) {
                QVERIFY2(c.state == QLatin1String("ok"), qPrintable(src.text + " -> " + c.reason));
            } else {
                // The expected code need only be one of the codes, because a comment may trip
                // several rules at once.
                QVERIFY2(c.state == QLatin1String("spam") && codes.contains(src.expect),
                         qPrintable(src.text + " -> " + c.state + " " + c.reason + ", expected " + src.expect));
                // Spam verdicts must carry a score in the range (0, 1] and be marked as checked.
                QVERIFY(c.score > 0 && c.score <= 1);
                QVERIFY(c.checked);
            }
        }
    }

    void newestFirst()
    {
        resetSite();
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(kMixed)));
        // The argument asks for newest first; siteSorted confirms that the site's own order was
        // used rather than collection order.
        const ScanResult r = m_h->scan(true);
        QVERIFY(r.siteSorted);
        QStringList threads;
        // Replies carry a dot in their id (removeFarDown checks this for its target), so only
        // thread ids are kept here.
        for (const Comment &c : r.items)
            if (!c.id.contains(QLatin1Char('.')))
                threads << c.id;
        QStringList expected;
        // Keeping the first appearance of each id turns a pinned comment that shows up twice into
        // a single entry.
        for (const YtComment &c : m_site->ordered(video(kMixed), true))
            if (!expected.contains(c.id))
                expected << c.id;   // the pinned comment comes again in its place: once is enough
        QCOMPARE(threads, expected);
        // Sorting changes only the order; every comment, replies included, is still collected.
        QCOMPARE(r.items.size(), m_mixed.size());
        // The page itself shows newest first too.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(
                m_h->browser.currentTab()->page(),
                "document.querySelectorAll('#sort-menu tp-yt-paper-listbox a')[1].classList.contains('iron-selected')")
                .toBool(),
            5000);
    }

    // An incremental scan stops after the known comments and still fetches the pending ones.
    void incrementalScanStopsAtKnown()
    {
        resetSite();
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(kBulk)));
        // The site's newest-first thread order, which the known and needed sets below are cut
        // from.
        const QList<YtComment> newest = m_site->ordered(video(kBulk), true);
        Recent recent;
        for (int i = 30; i < newest.size(); ++i)   // the newest 30 threads are new (index 0 is pinned? none here)
            recent.known << newest.at(i).id;
        // This id lies inside the known range, yet the scan must still fetch it even though it
        // stops early.
        recent.need = {newest.at(60).id};
        // The threshold handed to the scripts. The checks below only rely on the scan stopping
        // well before the end of a list of 2000 or more.
        recent.stopAtKnown = 12;
        // A snapshot of the continuation counter, so the check at the end counts only this scan's
        // requests.
        const int before = m_site->nextRequests();
        const ScanResult r = m_h->scan(true, false, 1, recent);
        // caughtUp is reported as true while complete stays unset or false, because the list was
        // deliberately not read to its end.
        QCOMPARE(r.caughtUp, std::optional<bool>(true));
        QVERIFY(!r.complete.value_or(false));
        QSet<QString> got;
        for (const Comment &c : r.items)
            got.insert(c.id);
        // All 30 new threads are collected before the stop.
        for (int i = 0; i < 30; ++i)
            QVERIFY(got.contains(newest.at(i).id));
        QVERIFY(got.contains(newest.at(60).id));
        // With at least 2000 visible comments, this means fewer than 500 items, which shows the
        // early stop actually happened.
        QVERIFY(r.items.size() < m_site->visibleCount(video(kBulk)) / 4);
        // Fewer than 40 continuation pages were requested, compared with what a full read of the
        // bulk list would need.
        QVERIFY(m_site->nextRequests() - before < 40);
    }

    // The site's continuations run in a circle: the scan ends once the pages bring nothing new.
    void loopingContinuations()
    {
        resetSite();
        const QString id = QStringLiteral("vLoopsAb001");
        YtVideo v{id, QStringLiteral("끝없이 이어지는 댓글"), false, false,
                  YouTubeFixture::bulk(60, 9, QDateTime::currentMSecsSinceEpoch(), m_mixed)};
        // The fixture makes this video's continuations lead back to pages already served.
        v.loops = true;
        m_site->addVideo(v);
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(id)));
        const int before = m_site->nextRequests();
        // The engine is called directly with an explicit 60-second bound, so a scan that never
        // leaves the loop fails the test instead of hanging it.
        const ScanResult r = await(m_h->engine.scan(0, false, false, 1, std::nullopt), 60000);
        // Every visible comment is collected once, even though the continuation pages repeat.
        QCOMPARE(r.items.size(), m_site->visibleCount(video(id)));
        // The request count stays under 60. The message prints the actual count when it does not.
        QVERIFY2(m_site->nextRequests() - before < 60, qPrintable(QString::number(m_site->nextRequests() - before)));
    }

    // Without the newest order, known comments say nothing about what is new: no early stop.
    void incrementalScanWithoutNewestOrder()
    {
        resetSite();
        const QString id = QStringLiteral("vNoSortA001");
        YtVideo v{id, QStringLiteral("정렬 메뉴가 없는 영상"), false, false,
                  YouTubeFixture::bulk(200, 5, QDateTime::currentMSecsSinceEpoch(), m_mixed)};
        // The video has no sort menu, so the scan cannot obtain newest-first order.
        v.noSort = true;
        m_site->addVideo(v);
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(id)));
        const QList<YtComment> newest = m_site->ordered(video(id), true);
        Recent recent;
        // The same known set as in the early-stop test, but there is no sort to make it
        // meaningful.
        for (int i = 30; i < newest.size(); ++i)
            recent.known << newest.at(i).id;
        recent.stopAtKnown = 12;
        const ScanResult r = m_h->scan(true, false, 1, recent);
        // Without the site's sort the scan reports no caught-up state and reads the whole list to
        // completion.
        QVERIFY(!r.siteSorted);
        QVERIFY(!r.caughtUp.value_or(false));
        QCOMPARE(r.complete, std::optional<bool>(true));
        QSet<QString> got;
        for (const Comment &c : r.items)
            got.insert(c.id);
        for (int i = 0; i < 30; ++i)
            QVERIFY(got.contains(newest.at(i).id));
    }

    // The site's data fails part of the way: what was read is kept with the site's own count, the
    // answer is partial and says why (never complete), and the rendered list is not read instead.
    // A page that fails once is tried again and the scan completes.
    void siteFailsPartWay_data()
    {
        // how is a SiteFailure cast to int. threadsFrom is the count of threads read before pages
        // fail (-1: failures hit only reply pages). replies selects reply pages as the ones
        // failing. times is how often a page fails (-1: every time).
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("threadsFrom");
        QTest::addColumn<bool>("replies");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("callLimitMs");   // the scan call's own limit; 0: the app's
        // With threadsFrom 200, the first 200 threads and their replies are expected, and nothing
        // after them.
        QTest::newRow("a later page answers 500") << kBulk << int(SiteFailure::ServerError) << 200 << false << -1 << 0;
        QTest::newRow("a later page is cut off") << kBulk << int(SiteFailure::CutOff) << 200 << false << -1 << 0;
        QTest::newRow("a later page is an error page with 200")
            << kBulk << int(SiteFailure::ErrorPage) << 200 << false << -1 << 0;
        // The hanging row fails earlier, at 100 threads, presumably keeping the wait short; only
        // the count itself is checked.
        QTest::newRow("a later page never answers") << kBulk << int(SiteFailure::Hang) << 100 << false << -1 << 0;
        QTest::newRow("reply pages answer 500") << kMixed << int(SiteFailure::ServerError) << -1 << true << -1 << 0;
        // Over two hundred threads wait on replies that never come: the scan waits once in all,
        // not once per thread, and answers within its call's limit (two minutes leave a loaded
        // machine room, and are far below a wait per thread).
        QTest::newRow("reply pages never answer") << kBulk << int(SiteFailure::Hang) << -1 << true << -1 << 120000;
        // The page fails once and then answers, so the retry must carry the scan on to completion.
        QTest::newRow("a page fails once, then answers")
            << kBulk << int(SiteFailure::ErrorPage) << 1440 << false << 1 << 0;
    }

    void siteFailsPartWay()
    {
        QFETCH(QString, id);
        QFETCH(int, how);
        QFETCH(int, threadsFrom);
        QFETCH(bool, replies);
        QFETCH(int, times);
        QFETCH(int, callLimitMs);
        resetSite();
        // The failure is armed before the page opens, so every data request the page makes is
        // subject to it.
        m_site->setFailure(SiteFailure(how), threadsFrom, replies, times);
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(id)));
        // The scale is the row's limit over the app's default scan timeout, so that timeout times
        // the scale equals callLimitMs (120000 ms in the one row that sets it).
        if (callLimitMs)
            m_h->engine.longCallScale = double(callLimitMs) / SpamEngine::scanTimeoutMs(0);
        // The guard puts the scale back even when a QCOMPARE or QFAIL returns early, so later rows
        // and slots use the app's own limit.
        const auto restore = qScopeGuard([this] { m_h->engine.longCallScale = 1.0; });
        ScanResult r;
        // A BrowserError would otherwise escape the slot. Turning it into QFAIL reports its
        // description, and a thrown error is itself a failure here, because a partial answer is
        // what the test expects.
        try {
            r = m_h->scan();
        } catch (const BrowserError &e) {
            QFAIL(qPrintable(e.description()));
        }
        // The failure is cleared before the fixture is queried, so later rows start clean.
        m_site->setFailure(SiteFailure::None);
        const int all = m_site->visibleCount(video(id));
        // Even a partial answer reports the site's own full count as its total.
        QCOMPARE(r.total, qint64(all));
        // A row whose failure happens a limited number of times must end with everything read and
        // no partial message.
        if (times > 0) {
            QCOMPARE(r.items.size(), all);
            QCOMPARE(r.complete, std::optional<bool>(true));
            QVERIFY(!r.partial);
            return;
        }
        QVERIFY(!r.complete.value_or(false));
        const QList<YtComment> threads = m_site->ordered(video(id), false);
        // Each thread before threadsFrom counts once, plus its replies unless reply pages are the
        // failing ones. For example, threadsFrom 200 with replies false gives 200 threads plus
        // their replies. A reply row (threadsFrom -1) gives every thread and no replies.
        int expected = 0;
        for (const YtComment &t : threads.mid(0, threadsFrom < 0 ? threads.size() : threadsFrom))
            expected += 1 + (replies ? 0 : int(m_site->repliesOf(video(id), t.id).size()));
        QCOMPARE(r.items.size(), expected);
        // Strictly fewer than the full count, so rows whose failure loses nothing cannot pass by
        // accident.
        QVERIFY(r.items.size() < all);
        // Reply failures and thread failures produce different messages.
        QCOMPARE(koreanText(r.partial),
                 QString(replies ? "사이트가 답글 일부를 보내지 않아 일부만 수집했습니다. 다시 검사해 주세요."
                                 : "사이트가 댓글 일부를 보내지 않아 일부만 수집했습니다. 다시 검사해 주세요."));
    }

    // A stop while a data request hangs ends the collection with what was read.
    void stopWhileARequestHangs()
    {
        resetSite();
        // Data pages hang from thread 100 on, so exactly 100 threads can be collected.
        m_site->setFailure(SiteFailure::Hang, 100);
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(kBulk)));
        bool asked = false;
        // The progress callback asks for a stop once, at the first collect update showing 100 or
        // more comments; asked keeps it from stopping twice.
        const ScanResult r = m_h->scanPolling([this] { return m_h->engine.scan(0, false, false, 1, std::nullopt); },
                                              nullptr,
                                              [&](const ScanProgress &p) {
            if (!asked && p.phase == QLatin1String("collect") && p.count >= 100) {
                m_h->engine.stop();
                asked = true;
            }
        });
        m_site->setFailure(SiteFailure::None);
        // Confirms the stop was actually sent, not that the scan ended some other way.
        QVERIFY(asked);
        QCOMPARE(r.items.size(), 100);   // the threads of the pages before the one that hangs
        QVERIFY(!r.complete.value_or(false));
        QCOMPARE(koreanText(r.partial), QStringLiteral("검사를 멈춰 일부만 수집했습니다."));
        // A stopped scan still reports the site's full count as its total.
        QCOMPARE(r.total, qint64(m_site->visibleCount(video(kBulk))));
    }

    // When the site's data cannot be reached the scripts read the rendered list instead.
    void renderedListWhenDataIsRefused_data()
    {
        // Distinct ids per row, because each row registers its own video in the shared fixture.
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("shorts");
        QTest::addColumn<bool>("sidePanel");
        QTest::newRow("video") << "vDomOnly001" << false << false;
        QTest::newRow("short") << "sDomOnly001" << true << false;
        QTest::newRow("video, side-panel layout") << "vDomPanel01" << false << true;
    }
    void renderedListWhenDataIsRefused()
    {
        QFETCH(QString, id);
        QFETCH(bool, shorts);
        QFETCH(bool, sidePanel);
        resetSite();
        // dataRefused forces the scripts onto the rendered list instead of the site's data.
        YtVideo v{id, QStringLiteral("데이터 없이"), shorts, false, m_mixed};
        v.dataRefused = true;
        v.sidePanel = sidePanel;
        m_site->addVideo(v);
        // Shorts open through their own address form; the others open as watch pages.
        QVERIFY(m_h->open(shorts ? YouTubeFixture::shortsUrl(id) : YouTubeFixture::watchUrl(id)));
        const ScanResult r = m_h->scan();
        // What the scan said of itself first: one that read fewer must not call itself complete.
        QVERIFY2(r.complete == std::optional<bool>(true),
                 qPrintable(QStringLiteral("%1 of %2 read, %3")
                                .arg(r.items.size())
                                .arg(m_mixed.size())
                                .arg(r.partial.value_or(QStringLiteral("not partial")))));
        // The rendered list must yield as many comments as the fixture holds, with no duplicates
        // or losses.
        QCOMPARE(r.items.size(), m_mixed.size());
        QHash<QString, YtComment> byId;
        for (const YtComment &c : m_mixed)
            byId.insert(c.id, c);
        // authorId is not compared here, because the rendered list hides the channel behind a
        // handle (see authorChannels).
        for (const Comment &c : r.items) {
            QVERIFY(byId.contains(c.id));
            QCOMPARE(c.text, byId.value(c.id).text);
            QCOMPARE(c.authorName, byId.value(c.id).author);
            QCOMPARE(c.likeCount, std::optional<double>(byId.value(c.id).likes));
            QCOMPARE(c.isOwner, byId.value(c.id).owner);
        }
        // Newest first through the page's own sort menu.
        const ScanResult newest = m_h->scan(true);
        // The newest order comes through the page's sort menu, and siteSorted must report that.
        QVERIFY(newest.siteSorted);
        QStringList threads, expected;
        for (const Comment &c : newest.items)
            if (!c.id.contains(QLatin1Char('.')))
                threads << c.id;
        for (const YtComment &c : m_site->ordered(video(id), true))
            if (!expected.contains(c.id))
                expected << c.id;
        QCOMPARE(threads, expected);
    }

    // A site slow to answer (as a loaded machine makes it) is waited for: the rendered list is read
    // whole, replies included, and the scan says so. A page that never adds a thread's replies is
    // given up on, and the scan says what it left out.
    void renderedListOfASlowSite_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("delayMs");   // the site's answers, threads and replies alike
        QTest::addColumn<bool>("repliesHang");
        QTest::newRow("seven seconds an answer") << "vDomSlow001" << 7000 << false;
        QTest::newRow("replies never come") << "vDomSlow002" << 0 << true;
    }
    void renderedListOfASlowSite()
    {
        QFETCH(QString, id);
        QFETCH(int, delayMs);
        QFETCH(bool, repliesHang);
        resetSite();
        // Three threads, the first with two replies.
        const QList<YtComment> comments = m_mixed.mid(0, 5);
        // These two checks confirm that the first five fixture comments start with a thread
        // followed by two of its replies, which is what the count of 3 further down relies on.
        QCOMPARE(comments.at(1).parent, comments.at(0).id);
        QCOMPARE(comments.at(2).parent, comments.at(0).id);
        YtVideo v{id, QStringLiteral("느린 사이트"), false, false, comments};
        v.dataRefused = true;
        m_site->addVideo(v);
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(id)));
        // Everything the page asks of the site from now on comes as slowly as the row says.
        m_site->setDelayMs(delayMs);
        if (repliesHang)
            m_site->setFailure(SiteFailure::Hang, -1, true);
        // The guard undoes the delay and the failure on any exit, including the early return in
        // the hanging branch.
        const auto restore = qScopeGuard([this] {
            m_site->setDelayMs(0);
            m_site->setFailure(SiteFailure::None);
        });
        const ScanResult r = m_h->scan();
        const QString said = QStringLiteral("%1 of %2 read, %3")
                                 .arg(r.items.size())
                                 .arg(comments.size())
                                 .arg(r.partial.value_or(QStringLiteral("not partial")));
        if (repliesHang) {
            QVERIFY2(!r.complete.value_or(false), qPrintable(said));
            QCOMPARE(koreanText(r.partial),
                     QStringLiteral("사이트가 답글 일부를 보내지 않아 일부만 수집했습니다. 다시 검사해 주세요."));
            // Only the three comments that are not replies are read; the two replies never arrive.
            QCOMPARE(r.items.size(), 3);
            return;
        }
        QVERIFY2(r.complete == std::optional<bool>(true), qPrintable(said));
        // With seven seconds an answer, the scan must still wait and read all five comments,
        // reporting itself complete.
        QCOMPARE(r.items.size(), comments.size());
    }

    // Authors by channel: the data names every author's channel; the rendered list shows it only in
    // the link of a channel without a handle. Two channels may show the same name.
    void authorChannels_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("data") << false;
        QTest::newRow("rendered list") << true;
    }
    void authorChannels()
    {
        QFETCH(bool, refused);
        resetSite();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The seed given to makeId. The lambda captures it by reference, so each comment's id is
        // made from the same running state in the order of calls.
        quint32 state = 77;
        auto comment = [&](const QString &author, const QString &channel, const QString &parent = QString()) {
            YtComment c;
            c.id = YouTubeFixture::makeId(state, parent);
            c.parent = parent;
            c.author = author;
            c.channelId = channel;
            c.text = QStringLiteral("맛있어 보여요 ") + author;
            c.publishedMs = now - 3600000;
            // The owner flag follows from the channel, so the reply posted under the owner's
            // channel counts as the owner's.
            c.owner = channel == YouTubeFixture::ownerChannel();
            return c;
        };
        // Two different channels share the name "@twin", so matching by name alone would merge
        // them.
        const YtComment first = comment(QStringLiteral("@twin"), QStringLiteral("UCtwinAtwinAtwinAtwinA01"));
        const QList<YtComment> comments{
            first,
            comment(QStringLiteral("@channelowner"), YouTubeFixture::ownerChannel(), first.id),
            comment(QStringLiteral("@twin"), QStringLiteral("UCtwinBtwinBtwinBtwinB02")),
            comment(QStringLiteral("김씨네 옛 채널"), QStringLiteral("UColdChannelNoHandle0003")),
        };
        // Separate ids per row, because both rows register videos in the shared fixture.
        const QString id = refused ? QStringLiteral("vAuthorsDom") : QStringLiteral("vAuthors001");
        YtVideo v{id, QStringLiteral("작성자"), false, false, comments};
        v.dataRefused = refused;
        m_site->addVideo(v);
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(id)));
        const ScanResult r = m_h->scan();
        QCOMPARE(r.items.size(), comments.size());
        QHash<QString, YtComment> byId;
        for (const YtComment &c : comments)
            byId.insert(c.id, c);
        for (const Comment &c : r.items) {
            const YtComment &src = byId.value(c.id);
            QCOMPARE(c.authorName, src.author);
            // The data names every channel, but the rendered list shows a channel only when the
            // author has no handle. For example, "@twin" yields nullopt in the rendered row, while
            // "김씨네 옛 채널" keeps its channel id.
            const bool shown = !refused || !src.author.startsWith(QLatin1Char('@'));
            QCOMPARE(c.authorId, shown ? std::optional<QString>(src.channelId) : std::nullopt);
        }
    }

    // Replies that come as threads of their own, through the data and through the rendered list.
    void nestedReplies_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("data") << false;
        QTest::newRow("rendered list") << true;
    }
    void nestedReplies()
    {
        QFETCH(bool, refused);
        resetSite();
        // Separate ids per row, for the same reason as in authorChannels.
        const QString id = refused ? QStringLiteral("vNestedDom1") : QStringLiteral("vNested0001");
        YtVideo v{id, QStringLiteral("답글 스레드"), false, false, m_mixed};
        // With this flag, replies arrive as threads of their own rather than as plain reply pages.
        v.subThreads = true;
        v.dataRefused = refused;
        m_site->setPageSize(20, 2);
        m_site->addVideo(v);
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(id)));
        const ScanResult r = m_h->scan();
        m_site->setPageSize(20, 10);
        // Both the count and the membership check match, so nothing is lost and nothing is
        // doubled.
        QCOMPARE(r.items.size(), m_mixed.size());
        QSet<QString> ids;
        for (const Comment &c : r.items)
            ids.insert(c.id);
        for (const YtComment &c : m_mixed)
            QVERIFY(ids.contains(c.id));
    }

    // The site moves to another video without a new document: the scripts follow the address.
    void navigationInsideTheDocument()
    {
        resetSite();
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(kMixed)));
        // A first full scan on the mixed video, so the second scan proves the scripts moved on to
        // the new video.
        QCOMPARE(m_h->scan().items.size(), m_mixed.size());
        // pushState changes the address without loading a new document, just as the site's own
        // navigation does.
        evaluate(m_h->browser.currentTab()->page(),
                 QStringLiteral("history.pushState({}, '', '/watch?v=%1')").arg(kBulk));
        // Up to 60 seconds for the browser to pick up the new address.
        QTRY_COMPARE_WITH_TIMEOUT(m_h->browser.address(), YouTubeFixture::watchUrl(kBulk).toString(), 60000);
        // The engine's page info must already name the new video before the second scan.
        const std::optional<SiteInfo> info = await(m_h->engine.info());
        QVERIFY(info);
        QCOMPARE(info->url, QStringLiteral("https://www.youtube.com/watch?v=") + kBulk);
        // The second scan collects the bulk video's comments, not the mixed one's.
        QCOMPARE(m_h->scan().items.size(), m_site->visibleCount(video(kBulk)));
    }

    void shortsPage()
    {
        resetSite();
        QVERIFY(m_h->open(YouTubeFixture::shortsUrl(kShort)));
        // A short's comments are collected in full, and the owner may delete them.
        const ScanResult r = m_h->scan();
        QCOMPARE(r.items.size(), m_site->visibleCount(video(kShort)));
        QVERIFY(r.canRemove);
    }

    void commentsTurnedOff()
    {
        resetSite();
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(kOff)));
        const ScanResult r = m_h->scan();
        // A video with comments off yields no items and a total of zero, not an error.
        QVERIFY(r.items.isEmpty());
        QCOMPARE(r.total, 0);
    }

    void scanOnUnsupportedPageFails()
    {
        resetSite();
        // The host's root page is not a comment page, so the scan must throw.
        QVERIFY(m_h->open(FixtureSite::url("www.youtube.com")));
        // The error is the page's message in the owner's language.
        for (const auto &[korean, text] : {std::pair(true, QStringLiteral("지원하는 댓글 화면이 아닙니다")),
                                           std::pair(false, QStringLiteral("This is not a supported comment page"))}) {
            // Each iteration switches the app language, and the error text must follow it.
            LanguageScope language(korean);
            try {
                m_h->scan();
                QFAIL("no error");
            } catch (const BrowserError &e) {
                QCOMPARE(e.description(), text);
            }
        }
    }

    void reloadDuringScan()
    {
        resetSite();
        // The 40 ms delay keeps the scan of the long list running when the reload comes at 500 ms.
        m_site->setDelayMs(40);
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(kBulk)));
        auto task = m_h->engine.scan(0, false, false, 1, std::nullopt);
        // The page is the timer's context, so the callback runs only while that page object still
        // exists.
        QTimer::singleShot(500, m_h->browser.currentTab()->page(), [this] { m_h->browser.retry(); });
        try {
            // The scan must fail with the page-changed message, not return a result.
            await(std::move(task), 60000);
            QFAIL("no error");
        } catch (const BrowserError &e) {
            QCOMPARE(e.description(), SpamEngine::pageChangedMessage());
        }
        // Reached only on the passing path, after the expected error has been caught.
        m_site->setDelayMs(0);
    }

    // Deletes only the chosen comments and reports them while it works.
    void removeChosen_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("shorts");
        QTest::addColumn<int>("bulkThreads");   // 0: the mixed list
        QTest::addColumn<int>("skip");          // spam comments passed over before choosing
        QTest::newRow("video") << "vDelete0001" << false << 0 << 0;
        QTest::newRow("short") << "sDelete0001" << true << 0 << 0;
        QTest::newRow("far down a long list") << "vDelete0002" << false << 400 << 150;
    }
    void removeChosen()
    {
        QFETCH(QString, id);
        QFETCH(bool, shorts);
        QFETCH(int, bulkThreads);
        QFETCH(int, skip);
        resetSite();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // A fresh load under its own video, so deletions here never touch the shared videos.
        QList<YtComment> comments = YouTubeFixture::load(QStringLiteral(VT_FIXTURES_DIR "/youtube/comments-mixed.json"),
                                                         now);
        // The long-list row wraps the loaded comments in 400 bulk threads.
        if (bulkThreads)
            comments = YouTubeFixture::bulk(bulkThreads, 11, now, comments);
        m_site->addVideo({id, QStringLiteral("삭제 테스트"), shorts, false, comments});
        const QUrl url = shorts ? YouTubeFixture::shortsUrl(id) : YouTubeFixture::watchUrl(id);
        QVERIFY(m_h->open(url));
        const ScanResult r = m_h->scan();
        QStringList chosen;
        int passed = 0;
        // Because of short-circuit evaluation, passed counts only spam threads. With skip 150, the
        // first 150 are passed over and the next five are chosen.
        for (const Comment &c : r.items)
            if (c.state == QLatin1String("spam") && !c.id.contains(QLatin1Char('.')) && passed++ >= skip
                && chosen.size() < 5)
                chosen << c.id;
        // A spam reply in a thread, too.
        for (const Comment &c : r.items)
            if (c.id.contains(QLatin1Char('.')) && c.state == QLatin1String("spam") && !chosen.contains(c.id)
                && chosen.size() < 6)
                chosen << c.id;
        // At least five threads are needed; a spam reply, when found, makes a sixth.
        QVERIFY(chosen.size() >= 5);

        // The task starts now, while the loop below polls its progress.
        auto task = m_h->engine.remove(chosen, url.toString());
        bool done = false;
        std::optional<RemoveResult> result;
        // The coroutine stores the result and raises done; driver keeps it alive and running while
        // the loop awaits progress snapshots.
        auto body = [&]() -> QCoro::Task<void> {
            result = co_await std::move(task);
            done = true;
        };
        auto driver = body();
        bool partial = false;   // some deleted and reported, others still to come
        QStringList goneDuring;
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 120000) {
            if (auto p = await(m_h->engine.progress())) {
                // Only delete-phase snapshots count. partial records whether any snapshot showed
                // some, but not all, of the chosen comments gone.
                if (p->phase == QLatin1String("delete") && p->gone) {
                    goneDuring = *p->gone;
                    partial = partial || (!goneDuring.isEmpty() && goneDuring.size() < chosen.size());
                }
            }
            QTest::qWait(60);
        }
        QVERIFY(done);
        // The message prints the stop text when the removal did not finish.
        QVERIFY2(!result->stopped, qPrintable(result->stopped ? result->stopped->text : QString()));
        // Sets are compared because the order of deletion is not part of the result.
        QCOMPARE(QSet<QString>(result->gone.begin(), result->gone.end()), QSet<QString>(chosen.begin(), chosen.end()));
        // Progress must have been reported part way through, not only at the end.
        QVERIFY(partial);
        for (const QString &g : goneDuring)
            QVERIFY(chosen.contains(g));
        // The fixture confirms exactly the chosen comments were deleted, no more and no fewer.
        QCOMPARE(m_site->deleted(id), QSet<QString>(chosen.begin(), chosen.end()));
        // The page now shows the rest, and a new scan finds exactly those.
        const ScanResult after = m_h->scan();
        for (const Comment &c : after.items)
            QVERIFY(!chosen.contains(c.id));
        // A rescan matches the fixture's remaining visible count.
        QCOMPARE(after.items.size(), m_site->visibleCount(*m_site->video(id)));
    }

    // A comment far down a long list the page has not loaded: it goes by the site's own action
    // request (the one its menu sends, read from the comment's data during the scan) and no page
    // of the list is loaded for it; what the site answers stops the deletion as on the menu.
    void removeFarDown_data()
    {
        // An empty text marks a row expected to succeed; otherwise it is the expected stop message
        // in Korean, with its kind.
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("viewer");
        QTest::addColumn<bool>("reply");
        QTest::addColumn<QString>("text");   // empty: deleted
        QTest::addColumn<QString>("kind");
        const int owner = int(YouTubeFixture::Viewer::Owner);
        QTest::newRow("a thread") << "vFarDown001" << owner << false << QString() << QString();
        QTest::newRow("a reply") << "vFarDown002" << owner << true << QString() << QString();
        QTest::newRow("session expired") << "vFarDown003" << int(YouTubeFixture::Viewer::StaleSession) << false
                                         << "삭제하려면 사이트에 로그인한 뒤 내 댓글 화면에서 다시 검사해 주세요."
                                         << "blocked";
        QTest::newRow("check asked") << "vFarDown004" << int(YouTubeFixture::Viewer::Challenged) << false
                                     << "삭제를 눌렀지만 댓글이 사라지지 않아 중단했습니다."
                                     << "blocked";
    }
    void removeFarDown()
    {
        QFETCH(QString, id);
        QFETCH(int, viewer);
        QFETCH(bool, reply);
        QFETCH(QString, text);
        QFETCH(QString, kind);
        resetSite(YouTubeFixture::Viewer(viewer));
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        m_site->addVideo({id, QStringLiteral("긴 목록"), false, false, YouTubeFixture::bulk(400, 23, now, m_mixed)});
        const QList<YtComment> threads = m_site->ordered(video(id), false);
        // The third thread from the end of 400, far beyond what the page has rendered.
        QString target = threads.at(threads.size() - 3).id;
        // When a reply is wanted, the search goes backward over the last 59 threads and takes the
        // last reply of the first thread that has any.
        if (reply)
            for (int i = int(threads.size()) - 1; i > int(threads.size()) - 60; --i)
                if (const QList<YtComment> replies = m_site->repliesOf(video(id), threads.at(i).id);
                    !replies.isEmpty()) {
                    target = replies.last().id;
                    break;
                }
        // Checks that a reply was actually found when one was asked for, and not otherwise.
        QCOMPARE(target.contains(QLatin1Char('.')), reply);
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(id)));
        // The full scan must come first: the removal uses the action request read from the
        // comment's data during that scan.
        QCOMPARE(m_h->scan().items.size(), m_site->visibleCount(video(id)));
        // Pages of threads the page's own list loads.
        const auto listPages = [] {
            int n = 0;
            // Each request to the next endpoint with a non-empty x-fixture-app header adds one
            // (the bool converts to 0 or 1).
            for (const HttpRequest &q : FixtureSite::shared()->requests(QStringLiteral("www.youtube.com")))
                n += q.path == QLatin1String("/youtubei/v1/next") && !q.header("x-fixture-app").isEmpty();
            return n;
        };
        // Snapshots taken so the checks below count only the removal's own requests.
        const int pagesBefore = listPages(), actionsBefore = m_site->actionRequests();
        const RemoveResult out = await(m_h->engine.remove({target}, YouTubeFixture::watchUrl(id).toString()), 60000);
        // At most one list page may load for the removal; the message prints the actual count.
        QVERIFY2(listPages() - pagesBefore <= 1, qPrintable(QString::number(listPages() - pagesBefore)));
        // Exactly one action request is sent, whether the deletion succeeds or the site refuses
        // it.
        QCOMPARE(m_site->actionRequests() - actionsBefore, 1);
        if (text.isEmpty()) {
            QVERIFY2(!out.stopped, qPrintable(out.stopped ? out.stopped->text : QString()));
            QCOMPARE(out.gone, QStringList{target});
            QCOMPARE(m_site->deleted(id), QSet<QString>{target});
        } else {
            // When the site refuses, nothing is reported gone, the stop carries its text and kind,
            // and the fixture deleted nothing.
            QVERIFY(out.gone.isEmpty());
            QVERIFY(out.stopped);
            QCOMPARE(koreanText(out.stopped->text), text);
            QCOMPARE(out.stopped->kind, kind);
            QVERIFY(m_site->deleted(id).isEmpty());
        }
    }

    void removeStops_data()
    {
        QTest::addColumn<int>("viewer");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::newRow("not the owner")
            << int(YouTubeFixture::Viewer::OtherUser) << QString()
            << "메뉴에 삭제가 없어 중단했습니다. 내 채널의 영상에 달린 댓글만 삭제할 수 있습니다."
            << "error";
        QTest::newRow("session expired") << int(YouTubeFixture::Viewer::StaleSession) << QString()
                                         << "삭제하려면 사이트에 로그인한 뒤 내 댓글 화면에서 다시 검사해 주세요."
                                         << "blocked";
        QTest::newRow("check asked") << int(YouTubeFixture::Viewer::Challenged) << QString()
                                     << "삭제를 눌렀지만 댓글이 사라지지 않아 중단했습니다."
                                     << "blocked";
        QTest::newRow("signed out") << int(YouTubeFixture::Viewer::SignedOut) << QString()
                                    << "삭제하려면 사이트에 로그인한 뒤 내 댓글 화면에서 다시 검사해 주세요."
                                    << "blocked";
        // The owner is viewing, but the address given for the removal is another video's, so the
        // page no longer matches.
        QTest::newRow("another post") << int(YouTubeFixture::Viewer::Owner)
                                      << YouTubeFixture::watchUrl(kBulk).toString()
                                      << "댓글 페이지가 바뀌었습니다. 다시 검사해 주세요."
                                      << "error";
    }
    void removeStops()
    {
        QFETCH(int, viewer);
        QFETCH(QString, url);
        QFETCH(QString, text);
        QFETCH(QString, kind);
        // The viewer row decides how the fixture answers the menu and the deletion.
        resetSite(YouTubeFixture::Viewer(viewer));
        const QString id = QStringLiteral("vRefuse0001");
        m_site->addVideo({id, QStringLiteral("남의 영상"), false, false, m_mixed});
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(id)));
        const ScanResult r = m_h->scan();
        // Threads the page shows: they go through the page's own menu.
        QWebEnginePage *page = m_h->browser.currentTab()->page();
        // The threads chosen below are deleted through the page's menu, so the page must first
        // render more than five of them within ten seconds.
        evaluate(page, "document.querySelector('ytd-comments').scrollIntoView()");
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, "document.querySelectorAll('ytd-comment-thread-renderer').length")
                                         .toInt()
                                     > 5,
                                 10000);
        QStringList chosen;
        // The first two threads in collection order; replies are skipped.
        for (const Comment &c : r.items)
            if (!c.id.contains(QLatin1Char('.')) && chosen.size() < 2)
                chosen << c.id;
        const RemoveResult out =
            await(m_h->engine.remove(chosen, url.isEmpty() ? YouTubeFixture::watchUrl(id).toString() : url), 60000);
        QVERIFY(out.gone.isEmpty());
        QVERIFY(out.stopped);
        QCOMPARE(koreanText(out.stopped->text), text);
        QCOMPARE(out.stopped->kind, kind);
        QVERIFY(m_site->deleted(id).isEmpty());
        // The stop text must be a site message key, since koreanText translated it above.
        QVERIFY(isSiteMessage(out.stopped->text));
    }

    void flagAndReveal()
    {
        resetSite();
        QVERIFY(m_h->open(YouTubeFixture::watchUrl(kMixed)));
        const ScanResult r = m_h->scan();
        // The page renders its comments once the owner scrolls to them.
        evaluate(m_h->browser.currentTab()->page(), "document.querySelector('ytd-comments').scrollIntoView()");
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(m_h->browser.currentTab()->page(),
                                          "document.querySelectorAll('ytd-comment-thread-renderer').length")
                                         .toInt()
                                     > 5,
                                 10000);
        // Index 3 must be a thread, because replies stay hidden until their thread is opened.
        const QString first = r.items.at(3).id;   // a thread: replies are not shown until opened
        // Flagging the chosen comment marks exactly one element with data-vtx-flag.
        await(m_h->engine.flag({first}, YouTubeFixture::watchUrl(kMixed).toString()));
        QCOMPARE(evaluate(m_h->browser.currentTab()->page(), "document.querySelectorAll('[data-vtx-flag]').length")
                     .toInt(),
                 1);
        // On another post's address the page marks nothing but still answers a boolean.
        await(m_h->engine.flag({first}, YouTubeFixture::watchUrl(kBulk).toString()));
        // Revealing the last collected comment must scroll the page more than 100 pixels within 60
        // seconds.
        m_h->engine.reveal(r.items.last().id);
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(m_h->browser.currentTab()->page(), "window.scrollY").toDouble() > 100, 60000);
    }
};

// Expands to the test's entry point for this class.
VT_WEB_TEST_MAIN(YouTubeTest)
#include "tst_youtube.moc"
