// The owner's own channel through the page bridge: the Instagram profile address, the latest
// posts of an Instagram profile and of a YouTube channel's videos and Shorts tabs, the limit,
// the stop, the refusals, and how the answer objects become posts.
#include "Await.h"
#include "BridgeHarness.h"
#include "ChannelFixture.h"
#include "InstagramFixture.h"
#include "PageTools.h"
#include "WebTestMain.h"

#include "Browser/BrowserError.h"
#include "Base/Lang.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace vt::test;

// Tests the engine's owner-channel calls, myProfile and myPosts, against an Instagram fixture and
// a YouTube channel fixture served through the shared FixtureSite, driven by a BridgeHarness that
// holds the browser and the engine. initTestCase builds the fixture content once, and init resets
// the fixture switches and the channel script file before every test. Page tests first switch to
// the site's tab with openOn, then await an engine task bounded at 60 seconds, and errorOf turns a
// BrowserError into its description for comparison. The last data-driven tests feed JSON straight
// to the static parsers foundPosts and postListing with no page involved. The metatype declaration
// lets QTest::addColumn and QFETCH carry a LoginProvider::Value, which postsStop_data needs.
Q_DECLARE_METATYPE(LoginProvider::Value)

class ChannelTest : public QObject {
    Q_OBJECT
    InstagramFixture *m_ig = nullptr;
    // Parented to the test object, so Qt deletes it along with the object; only the harness is
    // deleted by hand.
    ChannelFixture *m_yt = nullptr;
    // Created last in initTestCase and deleted in cleanupTestCase.
    BridgeHarness *m_h = nullptr;
    // Holds the script files that threeAnswerObjects and scriptErrorsAndMissingScript write, and
    // is removed with the test object.
    QTemporaryDir m_dir;

    // Opens an address in its site's tab.
    bool openOn(LoginProvider site, const QUrl &url)
    {
        // Switching is skipped when the site's tab is already current; otherwise open would load
        // the address into whatever tab was last selected.
        if (m_h->browser.currentTab() != m_h->browser.tab(site)) {
            m_h->browser.selectSite(site);
            // Waits up to 20 s for the tab to be current and idle; a timeout returns false so the
            // caller's QVERIFY fails instead of opening on the wrong tab.
            if (!QTest::qWaitFor(
                    [&] { return m_h->browser.currentTab() == m_h->browser.tab(site) && !m_h->browser.isLoading(); },
                    20000))
                return false;
        }
        return m_h->open(url);
    }
    // Path of the current tab's page, used to confirm where a redirect landed.
    QString path() const { return m_h->browser.currentTab()->page()->url().path(); }
    // The latency of a site's answers, whichever stand-in serves it.
    void setDelayMs(LoginProvider site, int ms)
    {
        if (site == LoginProvider::youtube)
            m_yt->setDelayMs(ms);
        else
            m_ig->setDelayMs(ms);
    }

    static QStringList urls(const QList<FoundPost> &posts)
    {
        QStringList out;
        for (const FoundPost &p : posts)
            out << p.url;
        return out;
    }

    template <typename T>
    QString errorOf(QCoro::Task<T> task)
    {
        // Any exception other than BrowserError propagates out of the test.
        try {
            await(std::move(task), 60000);
        } catch (const BrowserError &e) {
            return e.description();
        }
        // A task that finishes without throwing yields this marker, so a QCOMPARE against an
        // expected message fails and shows why.
        return QStringLiteral("<no error>");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Taken once so post timestamps step back exactly one hour each: post 3 is now minus
        // 10,800,000 ms.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        m_ig = new InstagramFixture(this);
        for (int i = 1; i <= 40; ++i) {
            IgPost p;
            // Owner posts get codes 101 to 140; postsRefused opens code 101, the first of them.
            p.code = InstagramFixture::makeCode(100 + i);
            // Every fourth post is a reel, 10 of the 40, so the expected post address has to
            // follow that flag.
            p.reel = i % 4 == 0;
            p.caption = QStringLiteral("게시물 %1번\n#해시태그 #요리").arg(i);
            p.takenAtMs = now - qint64(i) * 3600000;
            m_ig->addPost(p);
        }
        // A post under the "friend" account, which is what the OtherUser viewer expects as its
        // profile; postsOf("owner") leaves it out, which is why a limit of 60 still yields 40.
        m_ig->addPost({InstagramFixture::makeCode(200),
                       false,
                       QStringLiteral("친구 게시물"),
                       QStringLiteral("friend"),
                       now,
                       false,
                       {}});
        m_ig->install(*FixtureSite::shared());
        m_yt = new ChannelFixture(this);
        // 75 videos and 40 Shorts; youtubePosts rebuilds the same lists with the same make calls
        // to get the expected ids in order.
        m_yt->setVideos(ChannelFixture::make(QStringLiteral("v"), 75));
        m_yt->setShorts(ChannelFixture::make(QStringLiteral("s"), 40));
        m_yt->install(*FixtureSite::shared());
        m_h = new BridgeHarness;
    }
    void cleanupTestCase() { delete m_h; }
    // init does not reset bracketData or unknownFormat, so the tests that set those restore them
    // with scope guards.
    void init()
    {
        m_ig->setViewer(InstagramFixture::Viewer::Owner);
        m_ig->setDelayMs(0);
        m_ig->setApiMoved(false);
        m_ig->setReadsChallenged(false);
        m_yt->setInlineData(true);
        m_yt->setSignedIn(true);
        m_yt->setProfileTarget(QStringLiteral("/@sorakitchen"));
        m_yt->setDelayMs(0);
        m_yt->setOldVideoFormat(false);
        // Run before every test, so a script file set by one test never reaches the next.
        SpamEngine::setChannelScriptFile(QString());
    }

    void instagramProfile_data()
    {
        QTest::addColumn<int>("viewer");
        QTest::addColumn<QString>("profile");
        // The viewer goes in as an int because only LoginProvider::Value is declared as a
        // metatype; instagramProfile casts it back.
        QTest::newRow("owner") << int(InstagramFixture::Viewer::Owner) << "https://www.instagram.com/owner/";
        QTest::newRow("another account") << int(InstagramFixture::Viewer::OtherUser)
                                         << "https://www.instagram.com/friend/";
    }
    void instagramProfile()
    {
        QFETCH(int, viewer);
        QFETCH(QString, profile);
        m_ig->setViewer(InstagramFixture::Viewer(viewer));
        QVERIFY(openOn(LoginProvider::instagram, FixtureSite::url("www.instagram.com")));
        // The expected profile depends on who is signed in: the owner's own address, or the
        // friend's address for the other account.
        QCOMPARE(await(m_h->engine.myProfile(), 60000), std::optional<QString>(profile));
    }

    // Signed out, the site's root is its sign-in page: the channel call refuses it.
    void instagramProfileSignedOut()
    {
        m_ig->setViewer(InstagramFixture::Viewer::SignedOut);
        QVERIFY(openOn(LoginProvider::instagram, FixtureSite::url("www.instagram.com")));
        // The sign-in redirect is checked first, so the refusal that follows is known to come from
        // that page.
        QCOMPARE(path(), QStringLiteral("/accounts/login/"));
        QCOMPARE(errorOf(m_h->engine.myProfile()), SpamEngine::channelMessage());
    }

    void profileRefusedOnYouTube()
    {
        QVERIFY(openOn(LoginProvider::youtube, FixtureSite::url("www.youtube.com", "/@sorakitchen/videos")));
        // Refused even on the owner's own YouTube channel page, because the profile call only
        // serves Instagram.
        QCOMPARE(errorOf(m_h->engine.myProfile()), SpamEngine::channelMessage());
    }

    void instagramPosts_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("more");   // what the listing says of posts after these
        // Fewer than the owner's 40 posts, so the listing reports that more follow.
        QTest::newRow("five") << 5 << 5 << true;
        QTest::newRow("more than one page") << 35 << 35 << true;
        // Exactly all 40: the listing reaches the end and says so.
        QTest::newRow("as many as there are") << 40 << 40 << false;
        // The limit is capped by the 40 owner posts, with the friend's post left out.
        QTest::newRow("more than there are") << 60 << 40 << false;
        // Nothing is read, so nothing is said about the end either, and more stays true.
        QTest::newRow("none") << 0 << 0 << true;
    }
    void instagramPosts()
    {
        QFETCH(int, limit);
        QFETCH(int, expected);
        QFETCH(bool, more);
        QVERIFY(openOn(LoginProvider::instagram, InstagramFixture::profileUrl("owner")));
        const PostListing listing = await(m_h->engine.myPosts(QStringLiteral("instagram"), limit), 60000);
        const QList<FoundPost> &posts = listing.posts;
        QCOMPARE(posts.size(), expected);
        QCOMPARE(listing.more, more);
        const QList<const IgPost *> mine = m_ig->postsOf(QStringLiteral("owner"));
        // Posts are checked index by index, so the engine must return them in the same order
        // postsOf gives.
        for (int i = 0; i < posts.size(); ++i) {
            const IgPost *p = mine.at(i);
            QCOMPARE(posts.at(i).url, InstagramFixture::postUrl(p->code, p->reel).toString());
            // The title is the caption's first line, without the hashtag line after the newline.
            QCOMPARE(posts.at(i).title, p->caption.section(u'\n', 0, 0));
            QVERIFY(posts.at(i).thumb && posts.at(i).thumb->startsWith(QLatin1String("https://")));
            // The list's own count of the post's comments.
            QCOMPARE(posts.at(i).comments, std::optional<qint64>(m_ig->visible(*p).size()));
        }
    }

    // "/profile" leads to the signed-in owner's channel, under a handle or a channel id.
    void youtubeProfileRedirect_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("handle") << "/@sorakitchen";
        QTest::newRow("channel id") << "/channel/UCfixtureOwnerChannel0001/featured";
    }
    void youtubeProfileRedirect()
    {
        QFETCH(QString, target);
        // The fixture redirects /profile to this target, so the final path shows the redirect was
        // followed.
        m_yt->setProfileTarget(target);
        QVERIFY(openOn(LoginProvider::youtube, FixtureSite::url("www.youtube.com", "/profile")));
        QCOMPARE(path(), target);
        // Signed out, the same address must end up on the Google accounts host instead of a
        // channel.
        m_yt->setSignedIn(false);
        QVERIFY(openOn(LoginProvider::youtube, FixtureSite::url("www.youtube.com", "/profile")));
        QCOMPARE(m_h->browser.currentTab()->page()->url().host(), QStringLiteral("accounts.google.com"));
    }

    void youtubePosts_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("oldFormat");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("bracketData");   // window["ytInitialData"] = ... instead of var ytInitialData = ...
        QTest::addColumn<bool>("more");          // what the listing says of posts after these
        // Rows below the tab's total (75 videos, 40 Shorts) expect more to be true; rows that
        // reach or pass the total expect false and get exactly the total.
        QTest::newRow("videos, one batch") << "/@sorakitchen/videos" << false << 7 << 7 << false << true;
        QTest::newRow("videos, three batches") << "/@sorakitchen/videos" << false << 70 << 70 << false << true;
        QTest::newRow("videos, to the last") << "/@sorakitchen/videos" << false << 75 << 75 << false << false;
        // The channel-id form of the address must list the same 75 videos as the handle form.
        QTest::newRow("videos, all") << "/channel/UCfixtureOwnerChannel0001/videos" << false << 100 << 75 << false
                                     << false;
        QTest::newRow("videos, older format") << "/@sorakitchen/videos" << true << 45 << 45 << false << true;
        QTest::newRow("shorts") << "/@sorakitchen/shorts" << false << 35 << 35 << false << true;
        QTest::newRow("shorts, all") << "/@sorakitchen/shorts" << false << 50 << 40 << false << false;
        QTest::newRow("videos, data set on window") << "/@sorakitchen/videos" << false << 45 << 45 << true << true;
        QTest::newRow("shorts, older format") << "/@sorakitchen/shorts" << true << 33 << 33 << false << true;
    }
    void youtubePosts()
    {
        QFETCH(QString, page);
        QFETCH(bool, oldFormat);
        QFETCH(int, limit);
        QFETCH(int, expected);
        QFETCH(bool, bracketData);
        QFETCH(bool, more);
        m_yt->setOldVideoFormat(oldFormat);
        m_yt->setBracketData(bracketData);
        // Restores the flag even when a QCOMPARE returns early, because init does not reset it.
        const auto restore = qScopeGuard([this] { m_yt->setBracketData(false); });
        QVERIFY(openOn(LoginProvider::youtube, FixtureSite::url("www.youtube.com", page)));
        const PostListing listing = await(m_h->engine.myPosts(QStringLiteral("youtube"), limit), 60000);
        const QList<FoundPost> &posts = listing.posts;
        QCOMPARE(posts.size(), expected);
        QCOMPARE(listing.more, more);
        const bool shorts = page.endsWith(QLatin1String("/shorts"));
        const QList<YtUpload> uploads = shorts ? ChannelFixture::make(QStringLiteral("s"), 40)
                                               : ChannelFixture::make(QStringLiteral("v"), 75);
        for (int i = 0; i < posts.size(); ++i) {
            // The address form follows the tab: /shorts/<id> on the Shorts tab, watch?v=<id> on
            // the videos tab.
            const QString want = shorts ? QStringLiteral("https://www.youtube.com/shorts/") + uploads.at(i).id
                                        : QStringLiteral("https://www.youtube.com/watch?v=") + uploads.at(i).id;
            QCOMPARE(posts.at(i).url, want);
            QCOMPARE(posts.at(i).title, uploads.at(i).title);
            // The thumbnail must lie under the upload's own id on i.ytimg.com, not just be any
            // image address.
            QVERIFY(posts.at(i).thumb
                    && posts.at(i).thumb->startsWith(QStringLiteral("https://i.ytimg.com/vi/") + uploads.at(i).id));
            QVERIFY(!posts.at(i).comments);   // the channel's list counts no comments
        }
    }

    // A stop while the posts are read ends the listing with what was read; a new call starts afresh.
    void postsStop_data()
    {
        QTest::addColumn<LoginProvider::Value>("site");
        QTest::addColumn<QUrl>("page");
        QTest::addColumn<int>("delayMs");   // latency of the site's answers while the stop lands
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("atLeast");   // posts read before the stop
        // 400 ms of latency for Instagram and 500 ms for YouTube keep answers pending when the
        // stop arrives, so fewer than the limit are read; atLeast is 1 and 30 respectively.
        QTest::newRow("instagram") << LoginProvider::instagram << InstagramFixture::profileUrl("owner") << 400 << 40
                                   << 1;
        QTest::newRow("youtube") << LoginProvider::youtube
                                 << FixtureSite::url("www.youtube.com", "/@sorakitchen/videos") << 500 << 75 << 30;
    }
    void postsStop()
    {
        QFETCH(LoginProvider::Value, site);
        QFETCH(QUrl, page);
        QFETCH(int, delayMs);
        QFETCH(int, limit);
        QFETCH(int, atLeast);
        setDelayMs(site, delayMs);
        QVERIFY(openOn(site, page));
        auto task = m_h->engine.myPosts(LoginProvider(site).rawValue(), limit);
        // The stop fires 150 ms in. The engine is the timer's context object, so the lambda is
        // dropped if the engine goes away first.
        QTimer::singleShot(150, &m_h->engine, [this] { m_h->engine.stopReadingPosts(); });
        const PostListing listing = await(std::move(task), 60000);
        const qsizetype read = listing.posts.size();
        // On failure the count actually read is printed.
        QVERIFY2(read >= atLeast && read < limit, qPrintable(QString::number(read)));
        // A listing cut short by the stop does not say where the channel ends.
        QVERIFY(listing.more);
        // A new call starts afresh.
        setDelayMs(site, 0);
        QCOMPARE(await(m_h->engine.myPosts(LoginProvider(site).rawValue(), limit), 60000).posts.size(), limit);
    }

    // Without the site's data, the page itself: the navigation's profile link, the profile's
    // grid, the channel tab's rendered grid.
    void fromThePageWhenTheDataIsMissing()
    {
        // With the site's data moved, both the profile and the posts have to come from the
        // rendered page, and the expected results match the data-driven tests.
        m_ig->setApiMoved(true);
        QVERIFY(openOn(LoginProvider::instagram, FixtureSite::url("www.instagram.com")));
        QCOMPARE(await(m_h->engine.myProfile(), 60000),
                 std::optional<QString>(QStringLiteral("https://www.instagram.com/owner/")));
        QVERIFY(openOn(LoginProvider::instagram, InstagramFixture::profileUrl("owner")));
        const QList<FoundPost> ig = await(m_h->engine.myPosts(QStringLiteral("instagram"), 5), 60000).posts;
        const QList<const IgPost *> mine = m_ig->postsOf(QStringLiteral("owner"));
        QCOMPARE(ig.size(), 5);
        for (int i = 0; i < ig.size(); ++i) {
            QCOMPARE(ig.at(i).url, InstagramFixture::postUrl(mine.at(i)->code, mine.at(i)->reel).toString());
            QCOMPARE(ig.at(i).title, mine.at(i)->caption.section(u'\n', 0, 0));
        }
        // Without inline data the YouTube posts come from the rendered grid; only each address's
        // trailing id is checked, not its full form.
        m_yt->setInlineData(false);
        for (const QString &tab : {QStringLiteral("videos"), QStringLiteral("shorts")}) {
            QVERIFY(openOn(LoginProvider::youtube, FixtureSite::url("www.youtube.com", "/@sorakitchen/" + tab)));
            const QList<FoundPost> yt = await(m_h->engine.myPosts(QStringLiteral("youtube"), 10), 60000).posts;
            const QList<YtUpload> uploads =
                ChannelFixture::make(tab == QLatin1String("shorts") ? QStringLiteral("s") : QStringLiteral("v"), 10);
            QCOMPARE(yt.size(), 10);
            for (int i = 0; i < yt.size(); ++i) {
                QVERIFY2(yt.at(i).url.endsWith(uploads.at(i).id), qPrintable(yt.at(i).url));
                QCOMPARE(yt.at(i).title, uploads.at(i).title);
            }
        }
    }

    // Uploads in a format the script cannot read: an error that says so, not an empty list.
    void youtubeUnknownFormat()
    {
        // The language check must match the engine's own, or the expected message is in the wrong
        // language.
        const QString text = (Lang::system()
                                  ? QStringLiteral("내 게시물 목록을 읽지 못했습니다. (사이트 화면이 바뀌었을 수 있음)")
                                  : QStringLiteral(
                                      "Couldn't read your list of posts. (The site's layout may have changed.)"));
        m_yt->setUnknownFormat(true);
        const auto restore = qScopeGuard([this] { m_yt->setUnknownFormat(false); });
        // Both the inline-data path and the rendered-page path must give the same error, not an
        // empty list.
        for (const bool inlineData : {true, false}) {
            m_yt->setInlineData(inlineData);
            QVERIFY(openOn(LoginProvider::youtube, FixtureSite::url("www.youtube.com", "/@sorakitchen/videos")));
            QCOMPARE(errorOf(m_h->engine.myPosts(QStringLiteral("youtube"), 5)), text);
        }
        m_yt->setInlineData(true);
    }

    // The site asks for a check: the listing stops with that, not with an empty list.
    void instagramAsksForACheck()
    {
        const QString text =
            (Lang::system()
                 ? QStringLiteral("로그인이 필요하거나 사이트가 확인을 요청해 내 게시물을 불러오지 못했습니다.")
                 : QStringLiteral("Couldn't load your posts: the site asks you to sign in or to confirm it's you."));
        QVERIFY(openOn(LoginProvider::instagram, InstagramFixture::profileUrl("owner")));
        // Turned on after the profile has opened, so the page loads but the reads behind it are
        // challenged; the profile call then gets the same message.
        m_ig->setReadsChallenged(true);
        QCOMPARE(errorOf(m_h->engine.myPosts(QStringLiteral("instagram"), 5)), text);
        QVERIFY(openOn(LoginProvider::instagram, FixtureSite::url("www.instagram.com")));
        QCOMPARE(errorOf(m_h->engine.myProfile()), text);
    }

    // The page must be the asked site's channel tab or profile.
    void postsRefused_data()
    {
        QTest::addColumn<int>("site");
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("asked");
        // A YouTube channel tab asked for as Instagram; the YouTube root; an Instagram post page;
        // and the Instagram sign-in page. All four give the channel message.
        QTest::newRow("other site") << int(LoginProvider::youtube)
                                    << FixtureSite::url("www.youtube.com", "/@sorakitchen/videos") << "instagram";
        QTest::newRow("not a channel tab")
            << int(LoginProvider::youtube) << FixtureSite::url("www.youtube.com", "/") << "youtube";
        QTest::newRow("not a profile") << int(LoginProvider::instagram)
                                       << InstagramFixture::postUrl(InstagramFixture::makeCode(101)) << "instagram";
        QTest::newRow("sign-in page") << int(LoginProvider::instagram)
                                      << FixtureSite::url("www.instagram.com", "/accounts/login/") << "instagram";
    }
    void postsRefused()
    {
        QFETCH(int, site);
        QFETCH(QUrl, url);
        QFETCH(QString, asked);
        // The row's int is cast back to a Value and wrapped in a LoginProvider to pick the tab.
        QVERIFY(openOn(LoginProvider(LoginProvider::Value(site)), url));
        QCOMPARE(errorOf(m_h->engine.myPosts(asked, 5)), SpamEngine::channelMessage());
    }

    // Three answer objects: one with only a url, one with only a title, one with a url, a
    // number as title and a thumb: two posts.
    void threeAnswerObjects()
    {
        const QString file = m_dir.filePath(QStringLiteral("channel-three.js"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Objects without a url are dropped; a title that is not a string leaves the title empty;
        // a thumb string is kept.
        f.write(
            "return [{url: 'https://www.youtube.com/watch?v=aaaaaaaaaaa'}, {title: 'only a title'},"
            " {url: 'https://www.youtube.com/watch?v=ccccccccccc', title: 5, thumb: 'https://i.ytimg.com/vi/c/hq.jpg'}];");
        f.close();
        // The engine runs this file in place of its own channel script, until init resets it.
        SpamEngine::setChannelScriptFile(file);
        QVERIFY(openOn(LoginProvider::youtube, FixtureSite::url("www.youtube.com", "/@sorakitchen/videos")));
        const QList<FoundPost> posts = await(m_h->engine.myPosts(QStringLiteral("youtube"), 5), 60000).posts;
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts.at(0),
                 (FoundPost{QStringLiteral("https://www.youtube.com/watch?v=aaaaaaaaaaa"), QString(), std::nullopt}));
        QCOMPARE(posts.at(1),
                 (FoundPost{QStringLiteral("https://www.youtube.com/watch?v=ccccccccccc"), QString(),
                            QStringLiteral("https://i.ytimg.com/vi/c/hq.jpg")}));
    }

    void answersThatAreNoPosts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count");
        QTest::newRow("null") << QByteArray("null") << 0;
        QTest::newRow("a string") << QByteArray("\"https://www.youtube.com/watch?v=x\"") << 0;
        QTest::newRow("an object") << QByteArray("{\"url\": \"https://a/\"}") << 0;
        // One non-object element makes the parser reject the whole answer, so even the valid
        // object before it is not kept.
        QTest::newRow("an array with a number") << QByteArray("[{\"url\": \"https://a/\"}, 3]") << 0;
        // The entry whose url is a number is dropped and the other is kept; its null thumb leaves
        // it without a thumb, as the loop below checks.
        QTest::newRow("url not a string")
            << QByteArray("[{\"url\": 3}, {\"url\": \"https://b/\", \"thumb\": null}]") << 1;
        QTest::newRow("empty") << QByteArray("[]") << 0;
    }
    void answersThatAreNoPosts()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        // Wrapping the row in brackets lets fromJson take top-level scalars such as null or a bare
        // string; first() unwraps the value again.
        const QJsonValue v = QJsonDocument::fromJson("[" + json + "]").array().first();
        const QList<FoundPost> posts = SpamEngine::foundPosts(v);
        QCOMPARE(posts.size(), count);
        for (const FoundPost &p : posts)
            QVERIFY(!p.thumb);
    }

    // Only a listing that says so ends the channel: an answer in the older form (the posts alone)
    // or one whose "more" is anything but false may have more.
    void listingEnds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("more");
        const QByteArray post = "{\"url\": \"https://www.youtube.com/watch?v=aaaaaaaaaaa\"}";
        // Only a JSON false ends the channel. The text "false", a missing member, a bare array and
        // null all leave more true.
        QTest::newRow("the end") << "{\"posts\": [" + post + "], \"more\": false}" << 1 << false;
        QTest::newRow("not said") << "{\"posts\": [" + post + "]}" << 1 << true;
        QTest::newRow("said as a text") << "{\"posts\": [" + post + "], \"more\": \"false\"}" << 1 << true;
        QTest::newRow("the posts alone") << "[" + post + "]" << 1 << true;
        // More is still read when posts is not a list: the answer yields no posts and says the
        // channel ends.
        QTest::newRow("posts not a list") << QByteArray("{\"posts\": 3, \"more\": false}") << 0 << false;
        QTest::newRow("null") << QByteArray("null") << 0 << true;
    }
    void listingEnds()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        QFETCH(bool, more);
        const QJsonValue v = QJsonDocument::fromJson("[" + json + "]").array().first();
        const PostListing listing = SpamEngine::postListing(v);
        QCOMPARE(listing.posts.size(), count);
        QCOMPARE(listing.more, more);
    }

    // A post's comment count is taken only when it is one: a whole number of at least 0. Anything
    // else leaves the post without a count, never with a wrong one, and the post is kept.
    void commentCounts_data()
    {
        QTest::addColumn<QByteArray>("value");   // the "comments" member's JSON, empty: none
        QTest::addColumn<qint64>("count");       // -1: none
        QTest::newRow("a count") << QByteArray("47") << qint64(47);
        QTest::newRow("none yet") << QByteArray("0") << qint64(0);
        // JSON numbers are doubles, so 12.0 has no fraction and counts as 12, while 4.5 does not.
        QTest::newRow("written as a fraction-free real") << QByteArray("12.0") << qint64(12);
        QTest::newRow("absent") << QByteArray() << qint64(-1);
        QTest::newRow("null") << QByteArray("null") << qint64(-1);
        QTest::newRow("a text") << QByteArray("\"47\"") << qint64(-1);
        QTest::newRow("negative") << QByteArray("-3") << qint64(-1);
        QTest::newRow("a fraction") << QByteArray("4.5") << qint64(-1);
        QTest::newRow("too large") << QByteArray("1e12") << qint64(-1);
        QTest::newRow("an object") << QByteArray("{\"count\": 3}") << qint64(-1);
        QTest::newRow("true") << QByteArray("true") << qint64(-1);
    }
    void commentCounts()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, count);
        // Builds a one-post array and adds the comments member only when the row gives one, which
        // is how the absent row is formed.
        QByteArray json = "[{\"url\": \"https://www.instagram.com/p/Cabc/\", \"title\": \"t\"";
        if (!value.isEmpty())
            json += ", \"comments\": " + value;
        json += "}]";
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        // Guards against a row whose JSON does not parse, so the failure is not mistaken for a
        // parser result.
        QVERIFY(doc.isArray());
        const QList<FoundPost> posts = SpamEngine::foundPosts(doc.array());
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().url, QStringLiteral("https://www.instagram.com/p/Cabc/"));
        // The row's -1 means the post carries no count at all.
        QCOMPARE(posts.first().comments, count < 0 ? std::nullopt : std::optional<qint64>(count));
    }

    // The script's own errors reach the caller as their text; a missing script is a refusal.
    void scriptErrorsAndMissingScript()
    {
        QVERIFY(openOn(LoginProvider::youtube, FixtureSite::url("www.youtube.com", "/@sorakitchen/videos")));
        const QString file = m_dir.filePath(QStringLiteral("channel-throws.js"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("throw new Error('boom');");
        f.close();
        SpamEngine::setChannelScriptFile(file);
        // The Error thrown by the script reaches the caller as its message text alone.
        QCOMPARE(errorOf(m_h->engine.myPosts(QStringLiteral("youtube"), 5)), QStringLiteral("boom"));
        // This file is never written, so loading the script fails and the call gives the generic
        // channel refusal.
        SpamEngine::setChannelScriptFile(m_dir.filePath(QStringLiteral("missing.js")));
        QCOMPARE(errorOf(m_h->engine.myPosts(QStringLiteral("youtube"), 5)), SpamEngine::channelMessage());
    }

    // A reload while the listing waits for the site ends it with the page-changed message.
    void reloadWhileReading()
    {
        // 800 ms of latency keeps the first answer pending when the retry fires at 200 ms.
        m_yt->setDelayMs(800);
        QVERIFY(openOn(LoginProvider::youtube, FixtureSite::url("www.youtube.com", "/@sorakitchen/videos")));
        auto task = m_h->engine.myPosts(QStringLiteral("youtube"), 75);
        QTimer::singleShot(200, &m_h->engine, [this] { m_h->browser.retry(); });
        // The pending listing must end with the page-changed message rather than hang or return
        // partial posts.
        QCOMPARE(errorOf(std::move(task)), SpamEngine::pageChangedMessage());
        m_yt->setDelayMs(0);
    }
};

VT_WEB_TEST_MAIN(ChannelTest)
#include "tst_channel.moc"
