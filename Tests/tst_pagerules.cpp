// The page-side rules on their own: spam verdicts for Korean and English comments (with the
// usual disguises and the innocent look-alikes), the likes rule, and the date reading of time.js.
#include "Await.h"
#include "TestHttpServer.h"
#include "TestMain.h"

#include "Page/PageCall.h"
#include "Base/Lang.h"
#include "LanguageScope.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

using vt::test::await;

// Runs the rule scripts spam.js and time.js on an empty local page. Their joined text is put in
// front of every call body, so each call in the vtx world evaluates them afresh and then calls
// VtxSpam or VtxTime on the named arguments.
class PageRulesTest : public QObject {
    Q_OBJECT
    vt::test::TestHttpServer m_server;
    // Created in initTestCase with the test object as parent, and shared by every call.
    QWebEnginePage *m_page = nullptr;
    // Both rule files, joined in load order: spam first, then time.
    QString m_scripts;

    // Returns the verdict of VtxSpam.judge for one comment item. The owner names go in as a JSON
    // array and become a Set in the page; the verdict comes back as JSON text and is parsed into a
    // QJsonObject.
    QJsonObject judge(const QJsonObject &item, const QJsonObject &opts, const QStringList &owners = {})
    {
        // The scripts and the call's own line are joined with a newline, so the return never
        // shares a line with the end of time.js.
        const auto a = await(
            PageCall::run(m_page, QStringLiteral("vtx"),
                          m_scripts
                              + QStringLiteral("\nreturn JSON.stringify(VtxSpam.judge(item, opts, new Set(owners)));"),
                          {{"item", item}, {"opts", opts}, {"owners", QJsonArray::fromStringList(owners)}}));
        // A verdict that is not a JSON object would come back as an empty QJsonObject. Its state
        // would then read as an empty string and fail every comparison.
        return QJsonDocument::fromJson(a.text->toUtf8()).object();
    }

private slots:
    void initTestCase()
    {
        // spam.js is loaded before time.js. Both must be readable, or the whole test case fails
        // here.
        for (const char *name : {"spam", "time"}) {
            // The files come from the compiled-in resources under :/Resources/ext.
            QFile f(QStringLiteral(":/Resources/ext/%1.js").arg(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The "\n;\n" separator ends the last statement of each file. A file without a final
            // semicolon, or a next file starting with a bracket, therefore cannot run into the
            // following one.
            m_scripts += QString::fromUtf8(f.readAll()) + QStringLiteral("\n;\n");
        }
        // The rules need only a document to run in, so the page at "/" is empty.
        m_server.route("GET", QStringLiteral("/"), [](const vt::test::HttpRequest &, const vt::test::HttpResponder &r) {
            r.reply(vt::test::HttpReply::html("<html><body></body></html>"));
        });
        QVERIFY(m_server.listen());
        m_page = new QWebEnginePage(this);
        QSignalSpy loaded(m_page, &QWebEnginePage::loadFinished);
        m_page->load(m_server.url());
        // Every call in the tests runs only after this load has finished.
        QVERIFY(loaded.wait(60000));
    }

    void verdicts_data()
    {
        // Author and text fill the item judged in verdicts(). Every row except the promotional
        // author and the owner look-alike uses the plain author "@a".
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");   // expected among the reasons; empty: not spam
        // A messenger name, an ID of letters and digits, and an invitation together make a contact
        // verdict.
        QTest::newRow("kakao id") << "@a"
                                  << "카톡 아이디 vip8282 추가하시면 무료 리딩방 초대"
                                  << "contact";
        // The messenger's name typed with spaces between its syllables must still count as
        // contact.
        QTest::newRow("telegram spaced out") << "@a"
                                             << "텔 레 그 램 @rich777 으로 연락 주세요"
                                             << "contact";
        // A zero-width space (U+200B) splits the messenger's name and must not hide it.
        QTest::newRow("zero-width inside") << "@a"
                                           << "카\u200B톡 아이디 abc123 추가"
                                           << "contact";
        // Full-width Latin letters must be read as the plain letters they stand for.
        QTest::newRow("full-width latin") << "@a"
                                          << "ＤＭ ｍｅ ｏｎ ＷｈａｔｓＡｐｐ"
                                          << "contact";
        // A phone number in hyphen-separated groups is enough for contact, with only one other
        // word around it.
        QTest::newRow("phone number") << "@a"
                                      << "상담 010-1234-5678"
                                      << "contact";
        // English trading bait with an accuracy percentage gives invest.
        QTest::newRow("signals") << "@a"
                                 << "Crypto signals with 90% accuracy, join now"
                                 << "invest";
        // The Korean investment row carries no contact detail at all and still gives invest.
        QTest::newRow("leading room") << "@a"
                                      << "코인 선물 리딩방 수익 보장"
                                      << "invest";
        // Korean betting words with a first-deposit percentage give gambling.
        QTest::newRow("toto") << "@a"
                              << "안전 놀이터 추천 첫충 20%"
                              << "gambling";
        // The English casino row needs only a free offer and the word casino.
        QTest::newRow("casino") << "@a"
                                << "Free spins at the best online casino"
                                << "gambling";
        // The Korean and English loan offers in these two rows both give loan.
        QTest::newRow("loan") << "@a"
                              << "무직자 당일 대출 가능"
                              << "loan";
        QTest::newRow("payday") << "@a"
                                << "Instant payday loan, no credit check"
                                << "loan";
        // A monthly earning from work at home gives sidejob.
        QTest::newRow("side job") << "@a"
                                  << "재택 부업으로 월 300 벌어요"
                                  << "sidejob";
        // The English form with a daily dollar amount gives sidejob too.
        QTest::newRow("work from home") << "@a"
                                        << "I earn $500 a day working from home"
                                        << "sidejob";
        // An age-rating marker with free viewing gives adult.
        QTest::newRow("adult") << "@a"
                               << "19금 영상 무료로 보세요"
                               << "adult";
        // An emoji age marker at the end joins the English offer.
        QTest::newRow("hot singles") << "@a"
                                     << "Hot singles near you 🔞"
                                     << "adult";
        // A notice of having won counts as impersonation; no separate prize code is expected, in
        // either language.
        QTest::newRow("prize") << "@a"
                               << "축하합니다 이벤트에 당첨되셨습니다"
                               << "impersonation";
        QTest::newRow("winner") << "@a"
                                << "Congratulations, you have been selected as a winner!"
                                << "impersonation";
        // A thankful story of money recovered gives testimonial.
        QTest::newRow("testimonial ko") << "@a"
                                        << "선생님 덕분에 원금 회복하고 수익 봤어요"
                                        << "testimonial";
        // The English testimonial names a person the writer thanks for profits.
        QTest::newRow("testimonial en") << "@a"
                                        << "Thanks to Mr. John Carter my portfolio doubled"
                                        << "testimonial";
        // An offer to buy subscribers cheaply gives promo.
        QTest::newRow("promo") << "@a"
                               << "구독자 구매 최저가"
                               << "promo";
        // A known short-link host gives link.
        QTest::newRow("shortener") << "@a"
                                   << "여기 보세요 bit.ly/abc"
                                   << "link";
        // A domain with a space before its dot still gives link.
        QTest::newRow("spaced domain") << "@a"
                                       << "visit spinwin .club today"
                                       << "link";
        // The text itself is harmless. Only the author's name, built from a messenger word and a
        // profit room, makes it spam with the code author.
        QTest::newRow("promotional author") << "@텔레그램_수익방"
                                            << "좋은 영상이네요"
                                            << "author";
        // verdicts() passes "@channelowner" as the owner. This author differs only by a digit 1 in
        // place of the letter l, and that alone gives impersonation.
        QTest::newRow("look-alike of the owner") << "@channe1owner"
                                                 << "안녕하세요"
                                                 << "impersonation";
        // Self-promotion: a request (subscribe, check out, give me a chance) with a target (my channel or
        // music, a link, the writer as an artist), in its many spellings.
        QTest::newRow("subscribe to my channel") << "@a"
                                                 << "Subscribe to my channel for daily covers!"
                                                 << "promo";
        // The short form "sub" aimed at the writer counts like the full word.
        QTest::newRow("sub to me") << "@a"
                                   << "sub to me guys"
                                   << "promo";
        // A letter dropped from subscribe must still be caught.
        QTest::newRow("misspelt subscribe") << "@a"
                                            << "pls suscribe to me"
                                            << "promo";
        // Accented letters (ï, ê) must be read as the plain ones.
        QTest::newRow("accented letters") << "@a"
                                          << "Subscrïbe to mê for daily edits"
                                          << "promo";
        // Spaces and a digit inside the trade of subscriptions do not hide it.
        QTest::newRow("sub4sub") << "@a"
                                 << "sub 4 sub anyone?"
                                 << "promo";
        // Capitals and a request with no target still give promo.
        QTest::newRow("please subscribe") << "@a"
                                          << "SUBSCRIBE PLEASE!!!"
                                          << "promo";
        // A referral code is promotion in itself.
        QTest::newRow("referral code") << "@a"
                                       << "join with my referral code ABC123"
                                       << "promo";
        // Subscribing back is offered as a trade.
        QTest::newRow("subscribe back") << "@a"
                                        << "I'll subscribe back to everyone"
                                        << "promo";
        // A subscription traded for views of the reader's videos.
        QTest::newRow("subscribe traded") << "@a"
                                          << "subscribe and i will watch your videos too"
                                          << "promo";
        // A request aimed at the writer's own new song.
        QTest::newRow("check out my new song") << "@a"
                                               << "Check out my new song, it's up now"
                                               << "promo";
        // "our" counts like "my".
        QTest::newRow("our covers") << "@a"
                                    << "check out our acoustic covers!!"
                                    << "promo";
        // Several words between "my" and the work must not break the match.
        QTest::newRow("words between my and the work") << "@a"
                                                       << "go check out my late night piano cover"
                                                       << "promo";
        // A request to watch a video the writer made.
        QTest::newRow("something I made") << "@a"
                                          << "please watch this new video I made"
                                          << "promo";
        // The raw text still holds HTML entities (&#39; and &lt;), and the row requires promo all
        // the same.
        QTest::newRow("text with entities") << "@a"
                                            << "I&#39;m a young rapper, check it out&lt;3"
                                            << "promo";
        // The bare opening of a share card, with nothing after it, gives promo.
        QTest::newRow("share card") << "@a"
                                    << "Check out this playlist on YouTube: "
                                    << "promo";
        // The writer presents as an artist and asks for a chance.
        QTest::newRow("artist asking for a chance") << "@a"
                                                    << "I'm a 17 year old rapper, give me a chance and check it out"
                                                    << "promo";
        // An apology for spamming does not excuse the request that follows.
        QTest::newRow("sorry for the spam") << "@a"
                                            << "sorry for the spam but check out my channel"
                                            << "promo";
        // A watch path with no host, after like-and-subscribe.
        QTest::newRow("bare watch address") << "@a"
                                            << "Like and subscribe! /watch?v=Qx7rT2mZpLk"
                                            << "promo";
        // The short-link host has a space in place of its dot. Compare the site's own short-link
        // row further down, which keeps its dot and stays ok.
        QTest::newRow("cut-down short address") << "@a"
                                                << "guys go and share youtu be/AbCdEf12 with your friends"
                                                << "promo";
        // Likes are asked for this very comment so the writer's music gets seen.
        QTest::newRow("like this comment so others see") << "@a"
                                                         << "Please like this comment so more people can see my music"
                                                         << "promo";
        // Help asked for growing the writer's channel.
        QTest::newRow("help my channel grow") << "@a"
                                              << "help me grow my channel, every sub counts"
                                              << "promo";
        // Calls to action in capitals, one after another.
        QTest::newRow("calls to action in a row") << "@a"
                                                  << "daily edits here, WATCH, LIKE, SUBSCRIBE"
                                                  << "promo";
        // A conditional request to subscribe is still a request.
        QTest::newRow("if you like it subscribe") << "@a"
                                                  << "If you like it, subscribe"
                                                  << "promo";
        // A new channel asking for support.
        QTest::newRow("new channel asking for support") << "@a"
                                                        << "I just started my channel, would love some support!"
                                                        << "promo";
        // The writer's own video, to be watched on the writer's channel.
        QTest::newRow("watch it on my channel") << "@a"
                                                << "My new music video is out!! watch it on my channel"
                                                << "promo";
        // A link pointed to on the writer's page.
        QTest::newRow("link on my page") << "@a"
                                         << "I just uploaded my first song, link on my page!"
                                         << "promo";
        // A search for a quoted name on another service, after the writer calls themselves an
        // artist.
        QTest::newRow("search my name") << "@a"
                                        << "I'm an upcoming artist, search \"Lil Dreams\" on spotify"
                                        << "promo";
        // The writer's newest work, offered in a misspelling-free short request.
        QTest::newRow("check my stuff") << "@a"
                                        << "real hip hop here, check my newest stuff"
                                        << "promo";
        // A follow-for-follow trade.
        QTest::newRow("follow for follow") << "@a"
                                           << "f4f? follow me back 🙏"
                                           << "promo";
        // The writer's bio as the target.
        QTest::newRow("link in my bio") << "@a"
                                        << "Nice pic! check my bio"
                                        << "promo";
        // A handle on which to promote.
        QTest::newRow("promote it on a handle") << "@a"
                                                << "Promote it on @growpage_official"
                                                << "promo";
        // Subscribers sold with a messenger contact; promo must be among the codes, whatever else
        // joins it.
        QTest::newRow("views sold with a contact") << "@a"
                                                   << "Need real subscribers? message me on telegram"
                                                   << "promo";
        // Views sold at an address; promo must be among the codes, even though a domain is
        // present.
        QTest::newRow("views sold at a link") << "@a"
                                              << "buy real youtube views cheap at viewsnow.net"
                                              << "promo";
        // The Korean request with "my channel" as its target.
        QTest::newRow("korean my channel") << "@a"
                                           << "제 채널 구독 부탁드려요!"
                                           << "promo";
        // The Korean offer to subscribe back.
        QTest::newRow("korean mutual subscribing") << "@a"
                                                   << "구독하면 맞구독 갑니다"
                                                   << "promo";
        // A Korean request with crying letters, but with no target named.
        QTest::newRow("korean request") << "@a"
                                        << "구독 좀 해주세요 ㅠㅠ"
                                        << "promo";
        // A Korean invitation to visit the channel. Compare the city invitation near the end,
        // which stays ok.
        QTest::newRow("korean visit the channel") << "@a"
                                                  << "채널 놀러 오세요~"
                                                  << "promo";
        // A Korean request to watch the writer's video. Compare the row with the same opening and
        // no request, which stays ok.
        QTest::newRow("korean my video") << "@a"
                                         << "제 영상도 한번 봐주세요 ㅎㅎ"
                                         << "promo";
        // A Korean request to love "our" channel.
        QTest::newRow("korean love my channel") << "@a"
                                                << "저희 채널도 많이 사랑해주세요"
                                                << "promo";
        // A Korean apology for promotion, followed by the invitation anyway.
        QTest::newRow("korean sorry for the promotion") << "@a"
                                                        << "홍보 죄송합니다 저희 채널도 놀러와 주세요"
                                                        << "promo";
        // A Korean new creator asking for support.
        QTest::newRow("korean new creator") << "@a"
                                            << "초보 유튜버입니다 응원 부탁드려요"
                                            << "promo";
        // The Korean follow-first and follow-back words.
        QTest::newRow("korean follow back") << "@a"
                                            << "선팔하고 갑니다 맞팔해요"
                                            << "promo";
        // Disguised addresses and other sites.
        QTest::newRow("star for the dot") << "@a"
                                          << "grow fast with starviews*com"
                                          << "link";
        // The dot spelt out as a word.
        QTest::newRow("dot spelt out") << "@a"
                                       << "go to freegems dot com"
                                       << "link";
        // A space after the dot.
        QTest::newRow("space after the dot") << "@a"
                                             << "she used getmoreviews. com"
                                             << "link";
        // Both www and the dots spaced out.
        QTest::newRow("spaced www") << "@a"
                                    << "more at w w w. hiddennews. net"
                                    << "link";
        // An ending that names a store.
        QTest::newRow("store") << "@a"
                               << "Dress like her at fashiondeals.store"
                               << "link";
        // An address with a referral path and query.
        QTest::newRow("game referral") << "@a"
                                       << "Play free at marketwar.com/ref?id=123"
                                       << "link";
        // A request to follow on another site gives contact.
        QTest::newRow("follow me on twitter") << "@a"
                                              << "follow me on twitter for more beats"
                                              << "contact";
        // An invitation to add the writer on another site, with a name.
        QTest::newRow("add me on facebook") << "@a"
                                            << "add me on facebook: Jenny Smith"
                                            << "contact";
        // A site prefix and colon before a handle.
        QTest::newRow("handle of another site") << "@a"
                                                << "IG: jenny.beats_"
                                                << "contact";
        // The writer's handle on another site.
        QTest::newRow("my snap") << "@a"
                                 << "my snap is @jenny_b"
                                 << "contact";
        // An international number in + form with no separators.
        QTest::newRow("international number") << "@a"
                                              << "+447700900123 call me baby"
                                              << "contact";
        // A direct message asked for in return for a shoutout.
        QTest::newRow("dm for a shoutout") << "@a"
                                           << "DM us for a shoutout"
                                           << "contact";
        // Prize lures and adult offers.
        QTest::newRow("gift card survey") << "@a"
                                          << "Free $50 Amazon gift card, just complete a quick survey here"
                                          << "impersonation";
        // A free currency generator at a domain; impersonation must be among the codes.
        QTest::newRow("free robux") << "@a"
                                    << "free robux generator: robuxnow.xyz"
                                    << "impersonation";
        // A giveaway on the writer's page.
        QTest::newRow("giveaway on my page") << "@a"
                                             << "Free iphone giveaway on my page"
                                             << "impersonation";
        // Like-and-share to win a prize.
        QTest::newRow("like and share to win") << "@a"
                                               << "Like and share this post to win a free phone"
                                               << "impersonation";
        // Paid surveys at home give sidejob.
        QTest::newRow("paid surveys") << "@a"
                                      << "get paid to take surveys from home"
                                      << "sidejob";
        // An offer to click the writer's profile turns the word into adult. Compare the praise
        // rows below.
        QTest::newRow("sexy with an offer") << "@a"
                                            << "sexy girls waiting for you, click my profile"
                                            << "adult";
        // Private photos offered on the profile.
        QTest::newRow("private photos") << "@a"
                                        << "see my private photos on my profile"
                                        << "adult";
        // The Korean adult offer uses the same adjective as the Korean praise row below, but adds
        // an invitation and a profile click.
        QTest::newRow("korean sexy with an offer") << "@a"
                                                   << "섹시한 영상 보러 오세요 프로필 클릭"
                                                   << "adult";
        // Someone else's name or channel sent to, likes begged for the comment itself.
        QTest::newRow("check out a name") << "@a"
                                          << "everyone check out Lil Zed, he raps better than anyone"
                                          << "promo";
        // A condition before the request does not hide it.
        QTest::newRow("check out a name after a condition") << "@a"
                                                            << "if you like this then check out moonbeatz"
                                                            << "promo";
        // A name to search on another site.
        QTest::newRow("search a name elsewhere") << "@a"
                                                 << "Search for DJ Moonlight on youtube"
                                                 << "promo";
        // A video title in quotes as the target.
        QTest::newRow("title in quotes") << "@a"
                                         << "guys watch youtube video \"Kid Rhymes - Lost\" plz"
                                         << "promo";
        // Likes begged for this comment itself.
        QTest::newRow("like this comment if") << "@a"
                                              << "Like this comment if you love Eminem"
                                              << "promo";
        // A question, then likes begged for this comment.
        QTest::newRow("who is watching, with a request") << "@a"
                                                         << "Who is watching in 2025? Like this so I know I'm not alone"
                                                         << "promo";
        // Two calls to action after an announcement in capitals.
        QTest::newRow("two calls to action") << "@a"
                                             << "NEW REMIX OUT!! check it out and subscribe"
                                             << "promo";
        // The writer's channel with no direct request.
        QTest::newRow("my channel to everyone") << "@a"
                                                << "Hey guys, my channel has new videos every friday"
                                                << "promo";
        // A cover on the writer's channel, with no request.
        QTest::newRow("a cover on my channel") << "@a"
                                               << "I uploaded a cover of this on my channel"
                                               << "promo";
        // A polite request to consider subscribing.
        QTest::newRow("please consider subscribing") << "@a"
                                                     << "we are two friends making skits, please consider subscribing"
                                                     << "promo";
        // A subscription wished for, not demanded.
        QTest::newRow("would love a sub") << "@a"
                                          << "cool video, i'd love it if you subbed to me"
                                          << "promo";
        // A request for help with a subscriber goal.
        QTest::newRow("help with a goal") << "@a"
                                          << "help me please, I want 1000 subscribers by june"
                                          << "promo";
        // Feedback asked on the writer's work, goals of subscribers, work offered to who likes the song.
        QTest::newRow("feedback on a cover I made")
            << "@a"
            << "Hey guys I made a cover of this song, let me know what you think!"
            << "promo";
        // Thoughts asked on the writer's first video.
        QTest::newRow("thoughts on my first video")
            << "@a"
            << "I just uploaded my first music video, would love to hear your thoughts"
            << "promo";
        // A subscriber count the writer needs to reach.
        QTest::newRow("a subscriber goal") << "@a"
                                           << "I need 50 more subscribers to hit 1k!"
                                           << "promo";
        // A subscriber target with a plea.
        QTest::newRow("every sub counts") << "@a"
                                          << "Im trying to reach 100 subscribers, every sub counts"
                                          << "promo";
        // A promise that the reader will like the writer's songs.
        QTest::newRow("you will like my songs") << "@a"
                                                << "If you like rap, you will like my songs"
                                                << "promo";
        // A shoutout offered to whoever subscribes.
        QTest::newRow("whoever subscribes to me") << "@a"
                                                  << "Anyone who subscribes to me gets a shoutout"
                                                  << "promo";
        // Praise first, then the writer's band and a search on another service.
        QTest::newRow("my band's record")
            << "@a"
            << "Love this song! Also, my band just released our first EP, search it on spotify"
            << "promo";
        // A singer asking for a shot.
        QTest::newRow("a singer asking for a shot") << "@a"
                                                    << "I'm 14 and I sing, please give me a shot"
                                                    << "promo";
        // An open admission of plugging.
        QTest::newRow("plugging my music") << "@a"
                                           << "just plugging my music, hope you dont mind"
                                           << "promo";
        // A request to follow the writer's page elsewhere. Compare the later row about a private
        // page, which stays ok.
        QTest::newRow("go follow my page") << "@a"
                                           << "Go follow my instagram"
                                           << "promo";
        // Bare, stretched, misspelt and spaced-out requests.
        QTest::newRow("bare subscribe") << "@a"
                                        << "SUBSCRIBE guys!!"
                                        << "promo";
        // An arrow with a misspelt request.
        QTest::newRow("arrow and a misspelling") << "@a"
                                                 << "<--- subscibe"
                                                 << "promo";
        // Repeated letters inside "sub".
        QTest::newRow("stretched sub") << "@a"
                                       << "subbbbb to me"
                                       << "promo";
        // Letters typed one by one, with the words run together.
        QTest::newRow("letters typed apart") << "@a"
                                             << "S u b s c r i b e t o m e"
                                             << "promo";
        // A misspelt check aimed at the writer's videos.
        QTest::newRow("misspelt check out") << "@a"
                                            << "chek out my vids"
                                            << "promo";
        // Money, hacks, chain posts and sermons.
        QTest::newRow("money while sleeping") << "@a"
                                              << "I make money while sleeping, ask me how"
                                              << "sidejob";
        // A daily dollar amount from home, plus an offer to explain.
        QTest::newRow("dollars a day") << "@a"
                                       << "earn 300 dollars a day from home, just ask"
                                       << "sidejob";
        // Free codes with numbered steps give impersonation.
        QTest::newRow("hack with steps") << "@a"
                                         << "Free iTunes codes, step 1: visit my profile"
                                         << "impersonation";
        // A game hack offering unlimited currency.
        QTest::newRow("game hack") << "@a"
                                   << "new fortnite hack, get unlimited vbucks free"
                                   << "impersonation";
        // A channel for sale with a contact gives promo.
        QTest::newRow("selling a channel") << "@a"
                                           << "selling this channel, offers via skype"
                                           << "promo";
        // A chain post with a threat of bad luck.
        QTest::newRow("chain post") << "@a"
                                    << "Copy and paste this on 5 videos or you will have bad luck for 10 years"
                                    << "promo";
        // A long religious appeal gives promo. Compare the prayer in a lyric below, which stays
        // ok.
        QTest::newRow("sermon")
            << "@a"
            << "Jesus died on the cross for your sins. Repent and be born again, for the Lord is coming and "
               "hell awaits those who reject the gospel of Christ. Pray today and you will have eternal life."
            << "promo";
        // Addresses under endings outside the common list.
        QTest::newRow("country ending") << "@a"
                                        << "free movies at qwzx.tk"
                                        << "link";
        // A two-level ending outside the common list.
        QTest::newRow("two-level country ending") << "@a"
                                                  << "watch it free on moviesnow.us.mn"
                                                  << "link";
        // An address with a path after a short ending.
        QTest::newRow("address with a path") << "@a"
                                             << "get it at shortlink.it/abc"
                                             << "link";
        // http typed apart, with a spaced dot.
        QTest::newRow("http typed apart") << "@a"
                                          << "h t t p :// ptab. it/x1y2z"
                                          << "link";
        // A stray capital letter glued after com, inside hearts.
        QTest::newRow("stray letter after com") << "@a"
                                                << "♥♥♥StreamHere.comI♥♥♥"
                                                << "link";
        // DOT written in capitals, glued to both sides.
        QTest::newRow("dot glued in") << "@a"
                                      << "free tools at HackTools24DOTcom"
                                      << "link";
        // Ordinary comments that share words with spam.
        QTest::newRow("online class") << "@a"
                                      << "온라인 강의 문의는 어디로 하나요?"
                                      << "";
        // Shares its first two syllables with the messenger name in "telegram spaced out", and
        // must stay ok.
        QTest::newRow("television") << "@a"
                                    << "텔레비전에서 보고 왔어요"
                                    << "";
        // The same opening as the English testimonial, but about a recipe.
        QTest::newRow("recipe thanks") << "@a"
                                       << "Thanks to your recipe I made three batches"
                                       << "";
        // The Korean testimonial's opening word plus a number, about weight lost.
        QTest::newRow("diet") << "@a"
                              << "덕분에 3kg 뺐어요"
                              << "";
        // A full address on the site's own domain gives no link verdict.
        QTest::newRow("youtube link") << "@a"
                                      << "See also https://www.youtube.com/watch?v=abc"
                                      << "";
        // Rude text with none of the listed signals stays ok, with a score of 0.
        QTest::newRow("abuse is for the AI") << "@a"
                                             << "이런 쓰레기 영상 왜 올림"
                                             << "";
        // A fan's words that share a word with the offers above.
        QTest::newRow("sexy as praise") << "@a"
                                        << "sexy shakira"
                                        << "";
        // Praise with an intensifier.
        QTest::newRow("so sexy") << "@a"
                                 << "god she is so sexy"
                                 << "";
        // Korean praise with an emoji.
        QTest::newRow("korean sexy as praise") << "@a"
                                               << "언니 너무 섹시해요 💋"
                                               << "";
        // The adjective of the Korean adult offer, with no offer attached.
        QTest::newRow("korean sexy as praise, adjective") << "@a"
                                                          << "섹시한 언니 최고"
                                                          << "";
        // Free money as a saying.
        QTest::newRow("free money, a saying") << "@a"
                                              << "that's free money right here"
                                              << "";
        // Kisses written as x's.
        QTest::newRow("kisses") << "@a"
                                << "Love you Katy xxx"
                                << "";
        // Bought views as an accusation, not as an offer.
        QTest::newRow("bought views, an accusation") << "@a"
                                                     << "She obviously buys views, nobody watches this"
                                                     << "";
        // Bought views as a question.
        QTest::newRow("buy views, a question") << "@a"
                                               << "did he buy views? the likes don't add up"
                                               << "";
        // More views asked about.
        QTest::newRow("more views, a question") << "@a"
                                                << "How does this have more views?"
                                                << "";
        // Subscribing reported in the past tense, to the owner's channel.
        QTest::newRow("subscribed") << "@a"
                                    << "I just subscribed to your channel!"
                                    << "";
        // "your channel" as the target, not the writer's.
        QTest::newRow("will subscribe to yours") << "@a"
                                                 << "I'll subscribe to your channel, love it"
                                                 << "";
        // "sub" meaning subtitles.
        QTest::newRow("subtitles") << "@a"
                                   << "English sub please, love this channel"
                                   << "";
        // "my playlist" is not a work of the writer.
        QTest::newRow("listening on my playlist") << "@a"
                                                  << "I listen to it on my playlist every day"
                                                  << "";
        // A lure-like opening with nothing offered.
        QTest::newRow("you won't believe") << "@a"
                                           << "You won't believe how good this is"
                                           << "";
        // "go" and "my" with no request between them.
        QTest::newRow("going to work") << "@a"
                                       << "I go to my work every day listening to this"
                                       << "";
        // The writer's playlist again, with a longer sentence.
        QTest::newRow("my playlist") << "@a"
                                     << "This song is on my playlist, I listen to it every day"
                                     << "";
        // "your music", with a request for more aimed at the owner.
        QTest::newRow("my kids and your music") << "@a"
                                                << "My kids love your music, please make more"
                                                << "";
        // "check out" aimed at a moment of the video.
        QTest::newRow("moment of the video") << "@a"
                                             << "I'm a drummer, check out the fill at 2:10"
                                             << "";
        // A reply to a friend's handle.
        QTest::newRow("reply to a friend") << "@a"
                                           << "@maria check this out, it's our song"
                                           << "";
        // A request to subscribe to another named creator stays ok, unlike the "check out a name"
        // rows, which are promo.
        QTest::newRow("someone else's channel asked for") << "@a"
                                                          << "Please subscribe to PewDiePie"
                                                          << "";
        // A request to subscribe to this channel.
        QTest::newRow("fan of the channel") << "@a"
                                            << "Everyone subscribe to this channel, it deserves more"
                                            << "";
        // The owner's other channel.
        QTest::newRow("the owner's other channel") << "@a"
                                                   << "Check out his other channel, the cooking one is great"
                                                   << "";
        // Sharing announced, not asked for.
        QTest::newRow("sharing, not asking") << "@a"
                                             << "I'm going to share this on facebook"
                                             << "";
        // Follow-me words quoted from a lyric.
        QTest::newRow("lyrics") << "@a"
                                << "Follow me, follow me, I love this lyric"
                                << "";
        // "Thumbs up if" without likes for the comment.
        QTest::newRow("thumbs up if") << "@a"
                                      << "Thumbs up if you're watching in 2015"
                                      << "";
        // "Like if" without "this comment".
        QTest::newRow("like if, not this comment") << "@a"
                                                   << "Like if you think she is the best singer ever"
                                                   << "";
        // The subscribe button mentioned, not pressed for.
        QTest::newRow("subscribe button") << "@a"
                                          << "Subscribe button is broken lol"
                                          << "";
        // A fan's wish for the owner's subscriber count. Compare the goal rows, which are promo.
        QTest::newRow("a fan's wish for subscribers") << "@a"
                                                      << "I hope she will hit 50k subscribers soon"
                                                      << "";
        // "every view counts" for the song. Compare "every sub counts", which is promo.
        QTest::newRow("every view counts for the song") << "@a"
                                                        << "every view counts, lets get this to 1 billion"
                                                        << "";
        // Singing by the writer, with no work offered.
        QTest::newRow("singing along") << "@a"
                                       << "I sing this song every day in the shower"
                                       << "";
        // An opinion asked about the video's ending.
        QTest::newRow("a viewer's opinion asked") << "@a"
                                                  << "Let me know what you think about the ending, I cried"
                                                  << "";
        // A cover made for family, not offered.
        QTest::newRow("a cover for family") << "@a"
                                            << "I made a cover of this for my sister's wedding"
                                            << "";
        // An assurance of no spam, with nothing asked.
        QTest::newRow("no spam meant") << "@a"
                                       << "I promise I'm not trying to spam, I just love this song"
                                       << "";
        // "single" as in the hot singles offer.
        QTest::newRow("single mom") << "@a"
                                    << "my single mom loved this song"
                                    << "";
        // Subscribers counted, not asked for.
        QTest::newRow("counting subscribers") << "@a"
                                              << "He has more subscribers than views"
                                              << "";
        // Finally being able to subscribe.
        QTest::newRow("finally subscribed") << "@a"
                                            << "got my account back so I can finally subscribe :)"
                                            << "";
        // The artist's other albums, not the writer's.
        QTest::newRow("the artist's own albums") << "@a"
                                                 << "I need to check out his other albums"
                                                 << "";
        // A prayer in passing.
        QTest::newRow("a prayer in a lyric") << "@a"
                                             << "this song makes me pray to god for better days"
                                             << "";
        // A dollar amount a day in a story.
        QTest::newRow("money in a story") << "@a"
                                          << "she is getting $200 dinners a day"
                                          << "";
        // A slash between words must not read as a path.
        QTest::newRow("slash between words") << "@a"
                                             << "Nice logic. Some/many people agree"
                                             << "";
        // A full stop with no space after it must not read as a domain.
        QTest::newRow("no space after a full stop") << "@a"
                                                    << "love it.so good, do.it again"
                                                    << "";
        // The site's own short-link address, with its dot in place, stays ok.
        QTest::newRow("the site's own short link") << "@a"
                                                   << "who decides? http://youtu.be/AbCdEf12"
                                                   << "";
        // A full stop ending a sentence before a capital letter.
        QTest::newRow("end of a sentence") << "@a"
                                           << "Loved it so. Me and my sister sing it daily"
                                           << "";
        // The writer's page mentioned with no request.
        QTest::newRow("my instagram") << "@a"
                                      << "my instagram is private now lol"
                                      << "";
        // Korean subscribe in the past, with a goodbye.
        QTest::newRow("korean subscribed") << "@a"
                                           << "구독 누르고 갑니다~"
                                           << "";
        // "제" with a favourite song.
        QTest::newRow("korean favourite song") << "@a"
                                               << "제 최애 노래예요"
                                               << "";
        // "제" with a karaoke number.
        QTest::newRow("korean karaoke") << "@a"
                                        << "제 노래방 18번 곡이에요"
                                        << "";
        // The writer's video mentioned without a request.
        QTest::newRow("korean my video, no request") << "@a"
                                                     << "제 영상에도 이 노래 썼어요, 좋아요!"
                                                     << "";
        // An invitation to a city, not to a channel.
        QTest::newRow("korean come to a city") << "@a"
                                               << "부산 놀러오세요!"
                                               << "";
        // The channel browsed, not offered.
        QTest::newRow("korean browsing the channel") << "@a"
                                                     << "이 채널 구경하다가 왔어요"
                                                     << "";
        // A Korean request for subtitles.
        QTest::newRow("korean subtitles") << "@a"
                                          << "영어 자막 부탁드려요"
                                          << "";
        // An empty text stays ok with a score of 0.
        QTest::newRow("empty") << "@a"
                               << ""
                               << "";
    }
    void verdicts()
    {
        QFETCH(QString, author);
        QFETCH(QString, text);
        QFETCH(QString, code);
        // likeCount 0 and empty options keep the likes rule out of play. "@channelowner" is the
        // only owner.
        const QJsonObject v = judge({{"id", "x"}, {"text", text}, {"authorName", author}, {"likeCount", 0}}, {},
                                    {QStringLiteral("@channelowner")});
        // The reason is a comma-separated list of codes. SkipEmptyParts turns an empty reason into
        // an empty list.
        const QStringList codes = v.value("reason").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (code.isEmpty()) {
            QCOMPARE(v.value("state").toString(), QStringLiteral("ok"));
            // An ok verdict must carry exactly zero, not just a low score.
            QCOMPARE(v.value("score").toDouble(), 0.0);
        } else {
            QCOMPARE(v.value("state").toString(), QStringLiteral("spam"));
            // Other codes may join the expected one. On failure the whole reason is printed.
            QVERIFY2(codes.contains(code), qPrintable(v.value("reason").toString()));
            // Every spam verdict scores between 0.5 and 1 inclusive.
            QVERIFY(v.value("score").toDouble() >= 0.5 && v.value("score").toDouble() <= 1.0);
        }
    }

    void specialCases_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QJsonObject>("opts");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("reason");
        // Its likeCount of 3 is what the likes rows compare against minLikes.
        const QJsonObject spam{{"id", "x"},
                               {"text", "카톡 아이디 vip8282 추가"},
                               {"authorName", "@a"},
                               {"likeCount", 3}};
        QJsonObject owner = spam;
        // The same contact text, written by the owner.
        owner["isOwner"] = true;
        // Harmless text with siteSpam set, and no likeCount.
        QJsonObject flagged{{"id", "x"}, {"text", "nice video"}, {"authorName", "@a"}, {"siteSpam", true}};
        QJsonObject unknownLikes = spam;
        // Without likeCount the item's likes are unknown.
        unknownLikes.remove("likeCount");
        // Owner comments stay ok with an empty reason, even with contact text.
        QTest::newRow("owner is never spam") << owner << QJsonObject{} << "ok"
                                             << "";
        // The site's own marking gives the reason code "youtube" on harmless text.
        QTest::newRow("site's own marking") << flagged << QJsonObject{} << "spam"
                                            << "youtube";
        // 3 likes reach a minimum of 1, so the comment is skipped. The reason is a message code,
        // checked through its translation.
        QTest::newRow("liked, likes rule on") << spam << QJsonObject{{"noLikesOnly", true}, {"minLikes", 1}} << "skip"
                                              << "좋아요가 있어 검사에서 제외";
        // 3 likes fall below a minimum of 5, so the comment is judged as usual.
        QTest::newRow("below the minimum") << spam << QJsonObject{{"noLikesOnly", true}, {"minLikes", 5}} << "spam"
                                           << "contact";
        // Unknown likes are not taken as enough, so the comment is judged.
        QTest::newRow("likes unknown") << unknownLikes << QJsonObject{{"noLikesOnly", true}, {"minLikes", 1}} << "spam"
                                       << "contact";
    }
    void specialCases()
    {
        QFETCH(QJsonObject, item);
        QFETCH(QJsonObject, opts);
        QFETCH(QString, state);
        QFETCH(QString, reason);
        // No owners are passed here.
        const QJsonObject v = judge(item, opts);
        QCOMPARE(v.value("state").toString(), state);
        // A spam reason holds one or more comma-separated codes.
        if (state == QLatin1String("spam"))
            QVERIFY(v.value("reason").toString().split(',').contains(reason));
        else if (state == QLatin1String("skip"))   // a message code: what the owner reads
            QCOMPARE(inLanguage(true, [&] { return localizedSiteMessage(v.value("reason").toString()); }), reason);
        else
            QCOMPARE(v.value("reason").toString(), reason);
    }

    // The rows give relative times, one absolute date and one unreadable word.
    void times_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("agoMs");   // -1: absolute date below; -2: unreadable
        // 3 × 86,400,000 = 259,200,000 ms.
        QTest::newRow("days") << "3 days ago" << 3 * 86400000.0;
        // Two weeks are 14 days, 1,209,600,000 ms; the edited suffix is ignored.
        QTest::newRow("edited") << "2 weeks ago (edited)" << 14 * 86400000.0;
        // 5 × 3,600,000 = 18,000,000 ms.
        QTest::newRow("korean hours") << "5시간 전" << 5 * 3600000.0;
        // A month counts as 30 days, 2,592,000,000 ms; the suffix follows with no space.
        QTest::newRow("korean edited") << "1개월 전(수정됨)" << 30 * 86400000.0;
        // "just now" gives exactly 0.
        QTest::newRow("just now") << "방금 전" << 0.0;
        // A year counts as 365 days, 31,536,000,000 ms.
        QTest::newRow("one year") << "1 year ago" << 365 * 86400000.0;
        // A Korean dotted date is absolute, so the difference is checked against the date itself.
        QTest::newRow("korean date") << "2026. 3. 1." << -1.0;
        // An unreadable word gives null.
        QTest::newRow("garbage") << "soon" << -2.0;
    }
    void times()
    {
        QFETCH(QString, text);
        QFETCH(double, agoMs);
        // now is fixed, so every result is exact. The body returns now − t, or null when nothing
        // could be read.
        const auto a = await(PageCall::run(
            m_page, QStringLiteral("vtx"),
            m_scripts
                + QStringLiteral(
                    "\nconst now = 1780000000000; const t = VtxTime.parse(text, now); return JSON.stringify(t === null ? null : now - t);"),
            {{"text", text}}));
        // fromJson accepts only an array or object at the top level, so the bare number or null is
        // wrapped in brackets and taken back out at index 0.
        const QJsonValue v = QJsonDocument::fromJson("[" + a.text->toUtf8() + "]").array().at(0);
        if (agoMs == -2.0)
            QVERIFY(v.isNull());
        else if (agoMs == -1.0)
            QCOMPARE(1780000000000.0 - v.toDouble(),
                     double(QDateTime(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch()));
        else
            QCOMPARE(v.toDouble(), agoMs);
    }
};

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    QApplication app(argc, argv);
    PageRulesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagerules.moc"
