// The post dock's view logic as tables in both languages (header, search, actions, tile status
// and scan time, grid, arrivals), the confirmation before a post is removed from the list, and
// the dock widget over a real spam model and post list model: ticking, opening, search and the
// lock while the model works.
#include "Await.h"
#include "LanguageScope.h"
#include "LockingProgram.h"
#include "ModelHarness.h"
#include "ScriptedAlerts.h"
#include "TestMain.h"

#include "Posts/PostDesk.h"
#include "Shell/PostDock.h"
#include "Shell/PostDockActions.h"
#include "Shell/PostDockModel.h"
#include "Shell/PostTile.h"
#include "Theme/HeaderButton.h"
#include "Theme/IconButton.h"
#include "Theme/WorkspaceButton.h"
#include "Shell/ViewParts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <optional>

using namespace vt::test;

// Registers the input struct as a meta type so the actions and empty-hint tables can hold it in a
// column and QFETCH can read it back. Without it, QTest::addColumn<In> would not compile.
Q_DECLARE_METATYPE(PostDockModel::ActionsInput)
Q_DECLARE_METATYPE(ChannelPost)

namespace {

// Builds a distinct watch address per letter by repeating the letter eleven times as the id. For
// example, yt('D') ends in "v=DDDDDDDDDDD", which the search row "watch?v=ddd" matches only
// because the search ignores case.
QString yt(char c)
{
    return QStringLiteral("https://www.youtube.com/watch?v=") + QString(11, QChar::fromLatin1(c));
}

// Builds a list post for the tables. Defaults: done, no scan time, zero counts, not monitored.
// Fields not set here, such as the site's own comment count or a partial reason, keep
// ChannelPost's own values.
ChannelPost post(const QString &url, const QString &title, ChannelPost::State state = ChannelPost::State::done,
                 std::optional<QDateTime> scannedAt = std::nullopt, int total = 0, int flagged = 0,
                 bool watched = false)
{
    ChannelPost p;
    // Any address that contains "instagram" gets that site and every other address gets the other
    // one, so the tests pick a post's site through its address alone.
    p.site = url.contains(QLatin1String("instagram")) ? QStringLiteral("instagram") : QStringLiteral("youtube");
    p.url = url;
    p.title = title;
    p.state = state;
    p.scannedAt = scannedAt;
    p.total = total;
    p.flagged = flagged;
    p.watched = watched;
    return p;
}

// Flattens rows to their addresses in list order, so a comparison checks both which posts are
// listed and their order.
QStringList urls(const QList<ChannelPost> &rows)
{
    QStringList out;
    for (const ChannelPost &r : rows)
        out << r.url;
    return out;
}

// Reads the dock's tiles in the order tiles() returns them, which the tests treat as the grid's
// order.
QStringList tileUrls(const PostDock &dock)
{
    QStringList out;
    for (const PostTile *tile : dock.tiles())
        out << tile->post().url;
    return out;
}

// The owner's right click on a tile, and the entry of its menu named `text` chosen.
void chooseFromMenu(PostTile *tile, const QString &text)
{
    // The timer is started before the event is sent. If the tile opens its menu in a nested loop,
    // sendEvent does not return until the menu closes, so the choice has to come from a timer
    // firing inside that loop. It polls every 10 ms until a popup stands.
    QTimer pick;
    pick.setInterval(10);
    // The lambda holds the timer by reference. Once the timer is destroyed at the end of this
    // function, its connection goes with it.
    QObject::connect(&pick, &QTimer::timeout, [&pick, text] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // No popup yet: wait for the next tick rather than stopping, so a menu that opens a little
        // late is still found.
        if (!menu)
            return;
        // Stops at the first menu found, so only one choice is made even if the choice opens
        // another popup.
        pick.stop();
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                // Makes the entry active, and Return then triggers it the way a keyboard choice
                // would. Both happen inside the menu's own event handling.
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // No entry has that text: the menu is closed so its loop ends and the test goes on.
        // Nothing is chosen, so a later check such as the number of questions asked shows the
        // miss.
        menu->close();
    });
    pick.start();
    // The event carries the tile's centre in local and global coordinates, as a real right click
    // would, so the menu opens over the tile.
    const QPoint at = tile->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tile->mapToGlobal(at));
    QApplication::sendEvent(tile, &event);
}

// Builds a stored record whose scan time is rank+1 minutes in the past, so a lower rank is newer.
// Rank 0 is 60 s ago and rank 2 is 180 s ago; rank -1 is now. The tables rely on this: ranks 0, 1,
// 2 list as A, B, C, and rank -1 puts D before them. The flagged count equals the rank, out of a
// total of 10.
ScanStore::Post stored(const QString &url, const QString &title, int rank)
{
    ScanStore::Post p;
    p.site = QStringLiteral("youtube");
    p.url = url;
    p.title = title;
    p.scannedAt = QDateTime::currentDateTime().addSecs(-60 * (rank + 1));
    p.total = 10;
    p.flagged = rank;
    return p;
}

}   // namespace

// Runs under QtTest. Each private slot is a test, and a slot named with a _data suffix fills the
// rows its namesake runs once each.
class PostDockTest : public QObject {
    Q_OBJECT
private slots:
    // Inputs are the post count, the ticked count, whether all are ticked, the lock and a running
    // model job. Outputs are three flags. In the rows, the count shows whenever there are posts;
    // "Select all" needs an unticked post and "Deselect all" a ticked one; either the lock or a
    // job disables both.
    void header_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("ticked");
        QTest::addColumn<bool>("allChecked");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("working");
        QTest::addColumn<bool>("showCount");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<bool>("deselectAll");
        // With no posts, the header shows only its caption: no count, and neither select button is
        // usable.
        QTest::newRow("no posts: caption alone") << 0 << 0 << false << false << false << false << false << false;
        QTest::newRow("some ticked") << 5 << 2 << false << false << false << true << true << true;
        QTest::newRow("all ticked") << 5 << 5 << true << false << false << true << false << true;
        QTest::newRow("none ticked") << 5 << 0 << false << false << false << true << true << false;
        // The lock wins over the tick counts: 2 of 5 ticked would enable both buttons, yet both
        // are off.
        QTest::newRow("locked") << 5 << 2 << false << true << false << true << false << false;
        QTest::newRow("model working") << 5 << 2 << false << false << true << true << false << false;
    }
    void header()
    {
        QFETCH(int, count);
        QFETCH(int, ticked);
        QFETCH(bool, allChecked);
        QFETCH(bool, locked);
        QFETCH(bool, working);
        // The braces fill the header input in declaration order (count, ticked, allChecked,
        // locked, working), so the struct's member order must stay as the columns list it.
        const PostDockModel::Header h = PostDockModel::header({count, ticked, allChecked, locked, working});
        QTEST(h.showCount, "showCount");
        QTEST(h.selectAllEnabled, "selectAll");
        QTEST(h.deselectAllEnabled, "deselectAll");
    }

    // The search keeps the list order and never changes the list itself.
    void visible_data()
    {
        // Each row gives a query and the addresses expected in the list order A, B, C, D, whatever
        // order the matches are found in.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty") << "" << QStringList{yt('A'), yt('B'), yt('C'), yt('D')};
        // A query of only whitespace counts as empty and shows every post, including D with its
        // empty title.
        QTest::newRow("spaces only") << "  \t\n " << QStringList{yt('A'), yt('B'), yt('C'), yt('D')};
        QTest::newRow("lower case finds upper case") << "kimchi" << QStringList{yt('A'), yt('C')};
        QTest::newRow("spaces around") << "  Kimchi  " << QStringList{yt('A'), yt('C')};
        // The address is searched as well as the title: D has no title and is found only by its
        // lowercased id.
        QTest::newRow("address") << "watch?v=ddd" << QStringList{yt('D')};
        QTest::newRow("Korean") << "김치" << QStringList{yt('B')};
        // A query with no match gives an empty list rather than falling back to the whole list.
        QTest::newRow("nothing") << "ramen" << QStringList{};
    }
    // The locale is given explicitly as English here, so the case-insensitive matches in the table
    // are checked under that locale. The long-list test calls visible without one.
    void visible()
    {
        QFETCH(QString, query);
        const QList<ChannelPost> list{post(yt('A'), "KIMCHI stew"), post(yt('B'), "김치찌개 레시피"),
                                      post(yt('C'), "Quick kimchi"), post(yt('D'), "")};
        QTEST(urls(PostDockModel::visible(list, query, QLocale(QLocale::English))), "shown");
    }

    // Each row gives an input, the language, and four strings that flatten the form, load, scan
    // and sign-in parts. A hidden part is written as "-", so whatever a hidden button would hold
    // is not checked.
    void actions_data()
    {
        using In = PostDockModel::ActionsInput;
        QTest::addColumn<In>("in");
        QTest::addColumn<bool>("korean");
        QTest::addColumn<QString>("form");     // the progress form: "progress, stop on|off"; else "idle"
        QTest::addColumn<QString>("load");     // text | on/off | prominent/plain | full/natural; "-" when not shown
        QTest::addColumn<QString>("scan");     // text | on/off | tooltip; "-" when not shown
        QTest::addColumn<QString>("signIn");   // text | on/off; "-" when not shown
        // Designated initializers leave every unnamed member at its default, so this input is a
        // signed-out, idle site with no posts, none ticked and no lock.
        const In none{.siteName = "YouTube"};
        // Signed out, a load would only ask for the sign-in that stands there already.
        QTest::newRow("no posts, not signed in") << none << false << "idle"
                                                 << "-"
                                                 << "-"
                                                 << "Sign in to YouTube|on";
        // With no posts, loading is the main action: "Load latest posts", prominent and across the
        // full row.
        QTest::newRow("no posts, signed in") << In{.siteName = "YouTube", .signedIn = true} << false << "idle"
                                             << "Load latest posts|on|prominent|full"
                                             << "-"
                                             << "-";
        // While a load runs, the load button turns into "Stop loading" and stays enabled. It also
        // turns plain, although it still spans the full row.
        QTest::newRow("no posts, loading")
            << In{.siteName = "YouTube", .working = true, .findingPosts = true} << false << "idle"
            << "Stop loading|on|plain|full"
            << "-"
            << "-";
        // The lock leaves the sign-in visible but disabled.
        QTest::newRow("no posts, not signed in, locked")
            << In{.siteName = "Instagram", .locked = true} << false << "idle"
            << "-"
            << "-"
            << "Sign in to Instagram|off";
        // With posts but nothing ticked, the check stays visible and disabled, and its tooltip
        // says what to do. The load button changes to "Load 30 more", plain and of natural width.
        QTest::newRow("posts, none ticked")
            << In{.siteName = "YouTube", .count = 3, .signedIn = true} << false << "idle"
            << "Load 30 more|on|plain|natural"
            << "Check for spam|off|Tick the posts to check."
            << "-";
        // The check's text carries the ticked count, here "Check 2", and its tooltip changes to
        // describe the run.
        QTest::newRow("posts, two ticked")
            << In{.siteName = "YouTube", .count = 3, .ticked = 2, .signedIn = true} << false << "idle"
            << "Load 30 more|on|plain|natural"
            << "Check 2 for spam|on|Checks the ticked posts one by one."
            << "-";
        // The lock disables both buttons but keeps their texts and look.
        QTest::newRow("posts, two ticked, locked")
            << In{.siteName = "YouTube", .count = 3, .ticked = 2, .signedIn = true, .locked = true} << false << "idle"
            << "Load 30 more|off|plain|natural"
            << "Check 2 for spam|off|Checks the ticked posts one by one."
            << "-";
        // Loading more disables the check, even with two ticked.
        QTest::newRow("posts, loading more")
            << In{.siteName = "YouTube", .count = 3, .ticked = 2, .working = true, .findingPosts = true} << false
            << "idle"
            << "Stop loading|on|plain|natural"
            << "Check 2 for spam|off|Checks the ticked posts one by one."
            << "-";
        // Preparing the AI check shows the progress form, with its stop disabled. The load stays
        // enabled.
        QTest::newRow("AI check being prepared")
            << In{.siteName = "YouTube", .count = 3, .signedIn = true, .preparing = true} << false
            << "progress, stop off"
            << "Load 30 more|on|plain|natural"
            << "Check for spam|off|Tick the posts to check."
            << "-";
        // A queue run shows the progress form with an enabled stop and disables load and check.
        QTest::newRow("queue scan")
            << In{.siteName = "YouTube", .count = 3, .signedIn = true, .working = true, .touring = true} << false
            << "progress, stop on"
            << "Load 30 more|off|plain|natural"
            << "Check for spam|off|Tick the posts to check."
            << "-";
        // The removal flag wins over the scanning and touring flags also set: no progress form,
        // and both buttons disabled.
        QTest::newRow("deletion with a scan flag set") << In{.siteName = "YouTube",
                                                             .count = 3,
                                                             .ticked = 1,
                                                             .signedIn = true,
                                                             .working = true,
                                                             .scanning = true,
                                                             .touring = true,
                                                             .removing = true}
                                                       << false << "idle"
                                                       << "Load 30 more|off|plain|natural"
                                                       << "Check 1 for spam|off|Checks the ticked posts one by one."
                                                       << "-";
        // Signed out, more posts come only after a sign-in, which stands where loading would.
        QTest::newRow("posts, signed out") << In{.siteName = "YouTube", .count = 3, .ticked = 2} << false << "idle"
                                           << "-"
                                           << "Check 2 for spam|on|Checks the ticked posts one by one."
                                           << "Sign in to YouTube|on";
        // A fully listed channel still shows no load while signed out. The sign-in stays, disabled
        // by the lock.
        QTest::newRow("posts, signed out, the whole channel listed, locked")
            << In{.siteName = "Instagram", .count = 1, .locked = true, .listedWhole = true} << false << "idle"
            << "-"
            << "Check for spam|off|Tick the posts to check."
            << "Sign in to Instagram|off";
        // In Korean the check's text has no count when nothing is ticked, and the sign-in reads
        // with the site name first.
        QTest::newRow("Korean, posts, signed out") << In{.siteName = "Instagram", .count = 1} << true << "idle"
                                                   << "-"
                                                   << "스팸 검사|off|검사할 게시물을 체크하세요."
                                                   << "Instagram 로그인|on";
        // After a load that found nothing new, another load would only say so again.
        QTest::newRow("posts, nothing more to load")
            << In{.siteName = "YouTube", .count = 3, .ticked = 2, .signedIn = true, .nothingMore = true} << false
            << "idle"
            << "Load 30 more|off|plain|natural"
            << "Check 2 for spam|on|Checks the ticked posts one by one."
            << "-";
        // With no posts and nothing more to load, the load keeps its prominent, full-width look
        // but is disabled.
        QTest::newRow("no posts, signed in, nothing to load")
            << In{.siteName = "YouTube", .signedIn = true, .nothingMore = true} << false << "idle"
            << "Load latest posts|off|prominent|full"
            << "-"
            << "-";
        // The last load read the channel to its end and listed every post: nothing more to offer.
        QTest::newRow("posts, the whole channel listed")
            << In{.siteName = "YouTube", .count = 3, .ticked = 2, .signedIn = true, .listedWhole = true} << false
            << "idle"
            << "-"
            << "Check 2 for spam|on|Checks the ticked posts one by one."
            << "-";
        // Even after the whole channel was listed, a running load still offers "Stop loading".
        QTest::newRow("posts, the whole channel listed, loading")
            << In{.siteName = "YouTube", .count = 3, .working = true, .findingPosts = true, .listedWhole = true}
            << false << "idle"
            << "Stop loading|on|plain|natural"
            << "Check for spam|off|Tick the posts to check."
            << "-";
        // A fully listed but empty channel keeps the first load enabled, unlike a fully listed
        // channel with posts, where the load is hidden.
        QTest::newRow("no posts, an empty channel listed")
            << In{.siteName = "YouTube", .signedIn = true, .listedWhole = true} << false << "idle"
            << "Load latest posts|on|prominent|full"
            << "-"
            << "-";
        // The Korean form of the disabled "Load 30 more".
        QTest::newRow("Korean, nothing more to load")
            << In{.siteName = "YouTube", .count = 3, .signedIn = true, .nothingMore = true} << true << "idle"
            << "30개 더 불러오기|off|plain|natural"
            << "스팸 검사|off|검사할 게시물을 체크하세요."
            << "-";
        // Korean, signed out, no posts: only the sign-in shows, as for the English row at the top.
        QTest::newRow("Korean, no posts, not signed in") << In{.siteName = "Instagram"} << true << "idle"
                                                         << "-"
                                                         << "-"
                                                         << "Instagram 로그인|on";
        // The Korean check text puts the ticked count first.
        QTest::newRow("Korean, two ticked")
            << In{.siteName = "YouTube", .count = 3, .ticked = 2, .signedIn = true} << true << "idle"
            << "30개 더 불러오기|on|plain|natural"
            << "2개 스팸 검사|on|체크한 게시물을 차례로 검사합니다."
            << "-";
        // Korean, loading: the load button becomes the Korean "Stop loading" and the check stays
        // disabled.
        QTest::newRow("Korean, none ticked, loading")
            << In{.siteName = "YouTube", .count = 3, .working = true, .findingPosts = true} << true << "idle"
            << "불러오기 중지|on|plain|natural"
            << "스팸 검사|off|검사할 게시물을 체크하세요."
            << "-";
    }
    // Each row runs under a LanguageScope set by its Korean flag, so every text from PostDockModel
    // comes in that language for the row and the language is restored afterwards.
    void actions()
    {
        QFETCH(PostDockModel::ActionsInput, in);
        QFETCH(bool, korean);
        LanguageScope language(korean);
        const PostDockModel::Actions a = PostDockModel::actions(in);
        auto on = [](bool b) { return b ? QStringLiteral("on") : QStringLiteral("off"); };
        // The progress form is flattened to "progress, stop on" or "progress, stop off", and to
        // "idle" without it.
        QTEST(a.progress ? QStringLiteral("progress, stop ") + on(a.stopEnabled) : QStringLiteral("idle"), "form");
        // A shown load becomes text, on/off, prominent/plain and full/natural joined by '|'. For
        // example: "Load 30 more|on|plain|natural".
        QTEST(a.showLoad ? QStringList({a.loadText, on(a.loadEnabled), a.loadProminent ? "prominent" : "plain",
                                        a.loadFullWidth ? "full" : "natural"})
                               .join(u'|')
                         : QStringLiteral("-"),
              "load");
        QTEST(a.showScan ? QStringList({a.scanText, on(a.scanEnabled), a.scanTip}).join(u'|') : QStringLiteral("-"),
              "scan");
        QTEST(a.showSignIn ? QStringList({a.signInText, on(a.signInEnabled)}).join(u'|') : QStringLiteral("-"),
              "signIn");
        // The stop's label does not depend on the row's input, only on the language.
        QCOMPARE(a.stopText, korean ? QStringLiteral("중지") : QStringLiteral("Stop"));
        // The load tooltip is compared only when the load is neither in its stop form nor next to
        // a running load, because those rows carry another tip.
        if (!a.stopLoading && !in.findingPosts)
            QCOMPARE(a.loadTip,
                     korean ? QStringLiteral("이 채널에서 아직 검사하지 않은 최신 게시물을 30개 더 불러옵니다.")
                            : QStringLiteral("Loads the next 30 posts you haven't scanned yet on this channel."));
    }

    // The empty list says what to do first: sign in, or load the posts; nothing once there are
    // posts or while they load.
    void emptyHint_data()
    {
        using In = PostDockModel::ActionsInput;
        // The rows check the hint text per language. An empty string means no hint is shown.
        QTest::addColumn<In>("in");
        QTest::addColumn<bool>("korean");
        QTest::addColumn<QString>("hint");
        QTest::newRow("not signed in") << In{.siteName = "YouTube"} << false
                                       << "Sign in to YouTube, then load your latest posts and pick the ones to check.";
        // The Korean hint puts the site name first, as the sign-in button does.
        QTest::newRow("not signed in, ko")
            << In{.siteName = "Instagram"} << true
            << "Instagram에 로그인한 다음 최신 게시물을 불러와 검사할 게시물을 고르세요.";
        QTest::newRow("signed in") << In{.siteName = "YouTube", .signedIn = true} << false
                                   << "Load your latest posts and pick the ones to check.";
        QTest::newRow("signed in, ko") << In{.siteName = "YouTube", .signedIn = true} << true
                                       << "최신 게시물을 불러와 검사할 게시물을 고르세요.";
        // While posts are loading, the empty list shows no hint, even with no posts yet.
        QTest::newRow("loading") << In{.siteName = "YouTube", .signedIn = true, .working = true, .findingPosts = true}
                                 << false << "";
        // One post is enough to hide the hint, even signed out and in Korean.
        QTest::newRow("posts") << In{.siteName = "YouTube", .count = 1} << true << "";
    }
    // The hint is read from the same input type as the action buttons, so both follow the same
    // sign-in and loading flags.
    void emptyHint()
    {
        QFETCH(PostDockModel::ActionsInput, in);
        QFETCH(bool, korean);
        LanguageScope language(korean);
        QTEST(PostDockModel::emptyHint(in), "hint");
    }

    // The status line of a tile: "Queued" only during a queue scan, never during a deletion of
    // stored records; counts without grouping and without a singular form. Before its first check
    // a post the site's list counted shows that count; once checked, the check's own.
    void status_data()
    {
        using S = ChannelPost::State;
        // Two days ago is far enough back that no row's text depends on the scan time; the status
        // line shows counts, not dates.
        const QDateTime when = QDateTime::currentDateTime().addDays(-2);
        // Sets the count the site's own list gave for the post, which the status shows until the
        // post's first check.
        const auto counted = [](ChannelPost p, qint64 comments) {
            p.siteComments = comments;
            return p;
        };
        // The last scan read only part of the post, for the page's reason.
        const auto partly = [](ChannelPost p, const QString &reason) {
            p.partial = reason;
            return p;
        };
        // The "instagram" in this address makes post() give it that site, so these rows cover a
        // site that reports comment counts.
        const QString ig = QStringLiteral("https://www.instagram.com/p/Cabc/");
        QTest::addColumn<ChannelPost>("post");
        QTest::addColumn<bool>("touring");
        QTest::addColumn<bool>("removing");
        QTest::addColumn<bool>("korean");
        QTest::addColumn<QString>("text");
        // The accent parts are joined with no separator. For example, "938 flaggedStopped" is the
        // part "938 flagged" followed by the part "Stopped".
        QTest::addColumn<QString>("accent");   // the parts drawn in the accent colour
        // Waiting during a queue run reads "Queued" with no accent.
        QTest::newRow("waiting in a queue") << post(yt('A'), "", S::waiting) << true << false << false << "Queued"
                                            << "";
        // Queued needs a queue run with no removal running. With both flags set, a waiting post
        // with no scan reads "Not scanned".
        QTest::newRow("waiting during a deletion of stored records")
            << post(yt('A'), "", S::waiting) << true << true << false << "Not scanned"
            << "";
        // With no job running, a waiting post that was scanned before shows that scan's counts
        // instead of "Queued".
        QTest::newRow("waiting, no job, scanned before")
            << post(yt('A'), "", S::waiting, when, 12) << false << false << false << "12 comments"
            << "";
        // While a post is scanning, its status is only "Scanning", in the accent, and its earlier
        // counts are hidden.
        QTest::newRow("scanning") << post(yt('A'), "", S::scanning, when, 12) << true << false << false << "Scanning"
                                  << "Scanning";
        QTest::newRow("failed") << post(yt('A'), "", S::failed) << true << false << false << "Scan failed"
                                << "Scan failed";
        // The done state alone is not a scan: with no scan time, the post reads "Not scanned".
        QTest::newRow("never scanned") << post(yt('A'), "") << false << false << false << "Not scanned"
                                       << "";
        // Monitoring is appended after a " · " separator and is never accented.
        QTest::newRow("never scanned, monitored") << post(yt('A'), "", S::done, std::nullopt, 0, 0, true) << false
                                                  << false << false << "Not scanned · Monitoring"
                                                  << "";
        // Only the flagged count takes the accent; the comment count and "Monitoring" stay plain.
        QTest::newRow("flagged and monitored") << post(yt('A'), "", S::done, when, 120, 3, true) << false << false
                                               << false << "120 comments · 3 flagged · Monitoring"
                                               << "3 flagged";
        // A zero flagged count is left out instead of reading "0 flagged".
        QTest::newRow("nothing flagged") << post(yt('A'), "", S::done, when, 120, 0, true) << false << false << false
                                         << "120 comments · Monitoring"
                                         << "";
        // A count of one uses the singular noun, "1 comment".
        QTest::newRow("one comment, no grouping")
            << post(yt('A'), "", S::done, when, 1) << false << false << false << "1 comment"
            << "";
        // Large counts are written without thousands separators, and "flagged" keeps one form for
        // any number.
        QTest::newRow("large count") << post(yt('A'), "", S::done, when, 12345, 1200) << false << false << false
                                     << "12345 comments · 1200 flagged"
                                     << "1200 flagged";
        // Before the first check, the site's count stands first and "Not scanned" follows it.
        QTest::newRow("counted by the site, not checked")
            << counted(post(ig, ""), 47) << false << false << false << "47 comments · Not scanned"
            << "";
        QTest::newRow("counted one, monitored") << counted(post(ig, "", S::done, std::nullopt, 0, 0, true), 1) << false
                                                << false << false << "1 comment · Not scanned · Monitoring"
                                                << "";
        // A site count of zero is still shown, so zero is not taken as an unknown count.
        QTest::newRow("counted none") << counted(post(ig, ""), 0) << false << false << false
                                      << "0 comments · Not scanned"
                                      << "";
        // Once checked, the check's own total replaces the site's: 52 is shown, not 47.
        QTest::newRow("counted, then checked")
            << counted(post(ig, "", S::done, when, 52, 2), 47) << false << false << false << "52 comments · 2 flagged"
            << "2 flagged";
        // When queued, the site count is dropped and only "Queued" shows.
        QTest::newRow("counted, queued") << counted(post(ig, "", S::waiting), 47) << true << false << false << "Queued"
                                         << "";
        // A scan stopped part way adds "Stopped" in the accent after the counts and before
        // "Monitoring".
        QTest::newRow("stopped part way, flagged and monitored")
            << partly(post(yt('A'), "", S::done, when, 1674, 938, true), "partialStopped") << false << false << false
            << "1674 comments · 938 flagged · Stopped · Monitoring"
            << "938 flaggedStopped";
        // With nothing flagged, the partial reason is the only accented part.
        QTest::newRow("replies not sent, nothing flagged")
            << partly(post(yt('A'), "", S::done, when, 45), "partialReplies") << false << false << false
            << "45 comments · Incomplete"
            << "Incomplete";
        // Queued wins over the partial marker and the counts.
        QTest::newRow("stopped part way, queued again")
            << partly(post(yt('A'), "", S::waiting, when, 1674, 938), "partialStopped") << true << false << false
            << "Queued"
            << "";
        QTest::newRow("Korean, stopped part way")
            << partly(post(yt('A'), "", S::done, when, 1674, 938), "partialStopped") << false << false << true
            << "댓글 1674 · 의심 938 · 중지됨"
            << "의심 938중지됨";
        // The "partialData" reason gives its own Korean label, accented like the others.
        QTest::newRow("Korean, incomplete") << partly(post(yt('A'), "", S::done, when, 45), "partialData") << false
                                            << false << true << "댓글 45 · 일부만 읽음"
                                            << "일부만 읽음";
        QTest::newRow("Korean, counted by the site")
            << counted(post(ig, ""), 47) << false << false << true << "댓글 47 · 검사 전"
            << "";
        QTest::newRow("Korean, queued") << post(yt('A'), "", S::waiting) << true << false << true << "대기 중"
                                        << "";
        QTest::newRow("Korean, scanning") << post(yt('A'), "", S::scanning) << true << false << true << "검사 중"
                                          << "검사 중";
        QTest::newRow("Korean, failed") << post(yt('A'), "", S::failed) << false << false << true << "검사 실패"
                                        << "검사 실패";
        // Waiting with both a queue run and a removal reads as not scanned, with the Korean
        // monitoring marker appended.
        QTest::newRow("Korean, never scanned, monitored")
            << post(yt('A'), "", S::waiting, std::nullopt, 0, 0, true) << true << true << true << "검사 전 · 모니터링"
            << "";
        QTest::newRow("Korean, flagged and monitored") << post(yt('A'), "", S::done, when, 120, 3, true) << false
                                                       << false << true << "댓글 120 · 의심 3 · 모니터링"
                                                       << "의심 3";
    }
    // The two job flags are first combined by queueScan into the single flag that status takes.
    // statusText then joins the parts into one line, while the loop gathers the accented parts on
    // their own.
    void status()
    {
        QFETCH(ChannelPost, post);
        QFETCH(bool, touring);
        QFETCH(bool, removing);
        QFETCH(bool, korean);
        LanguageScope language(korean);
        const QList<PostDockModel::Part> parts = PostDockModel::status(post,
                                                                       PostDockModel::queueScan(touring, removing));
        QTEST(PostDockModel::statusText(parts), "text");
        QString accent;
        for (const PostDockModel::Part &p : parts)
            if (p.tone == PostDockModel::Tone::accent)
                accent += p.text;
        QTEST(accent, "accent");
    }

    // Expected texts follow a fixed "now" in the afternoon, so every row's scan time is 15:05:30
    // on a day counted back from it.
    void scanned_data()
    {
        QTest::addColumn<bool>("korean");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QString>("text");
        // A scan earlier the same day reads "Today" plus a 12-hour time with AM/PM.
        QTest::newRow("today") << false << 0 << "Today 3:05 PM";
        // Any earlier day drops "Today" and shows the month and day before the time.
        QTest::newRow("yesterday") << false << 1 << "Mar 13, 3:05 PM";
        QTest::newRow("Korean, today") << true << 0 << "오늘 오후 3:05";
        QTest::newRow("Korean, yesterday") << true << 1 << "3월 13일 오후 3:05";
        // Even a year back no year is shown: the text has the same month-and-day form as a day
        // back.
        QTest::newRow("last year") << false << 365 << "Mar 14, 3:05 PM";
    }
    // In the interface language whatever the system locale says.
    void scanned()
    {
        QFETCH(bool, korean);
        LanguageScope language(korean);
        QFETCH(int, daysAgo);
        // A fixed "now" keeps the rows stable; scanned takes "now" as an argument instead of
        // reading the clock.
        const QDateTime now(QDate(2026, 3, 14), QTime(18, 30));
        const QDateTime when(now.date().addDays(-daysAgo), QTime(15, 5, 30));   // seconds are not shown
        QTEST(PostDockModel::scanned(when, now), "text");
    }

    // Every fixed text of the dock and of the removal question in both languages, in the order the
    // test lists them.
    void texts_data()
    {
        QTest::addColumn<bool>("korean");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("question");   // the removal's title and text for a post named "<b>title</b>"
        // The last two words are the question's buttons in index order: Cancel is 0 and Remove is
        // 1. removeFromList_data answers by these indexes.
        QTest::newRow("English")
            << false << QStringList{"POSTS",   "Select all",      "Deselect all",     "Search posts", "Scan this post",
                                    "Monitor", "Stop monitoring", "Remove from list", "Cancel",       "Remove"}
            << QStringList{"Remove this post from the list?",
                           "<b>title</b>\n\nIts scan and deletion history on this computer is deleted "
                           "too, and loading posts will not bring it back."};
        QTest::newRow("Korean")
            << true << QStringList{"게시물",        "전체 선택",     "전체 해제",       "게시물 검색", "스캔 대상",
                                   "모니터링 켜기", "모니터링 끄기", "목록에서 지우기", "취소",        "지우기"}
            << QStringList{"이 게시물을 목록에서 지울까요?",
                           "<b>title</b>\n\n이 컴퓨터에 저장된 이 게시물의 검사 기록과 삭제 기록도 함께 "
                           "지워지고, 게시물을 불러올 때 다시 나타나지 않습니다."};
    }
    // The question is built for a title holding markup, so the test can check that the title comes
    // into the text exactly as given.
    void texts()
    {
        QFETCH(bool, korean);
        LanguageScope language(korean);
        // The title is given with its markup, and the question's text must start with it as it
        // stands.
        const Alerts::Question q = PostDockModel::removeQuestion(QStringLiteral("<b>title</b>"));
        QTEST(QStringList({PostDockModel::caption(), PostDockModel::selectAllText(), PostDockModel::deselectAllText(),
                           PostDockModel::searchText(), PostDockModel::tickText(), PostDockModel::monitorText(false),
                           PostDockModel::monitorText(true), PostDockModel::removeText()})
                  + q.buttons,
              "texts");
        QTEST(QStringList({q.title, q.text}), "question");
        // A title that holds a placeholder is shown as it is.
        QVERIFY(PostDockModel::removeQuestion(QStringLiteral("50% off %1 %2"))
                    .text.startsWith(QStringLiteral("50% off %1 %2\n\n")));
        // The removing answer is never the default nor Escape's, and the title stays plain text.
        QCOMPARE(q.destructive, PostDockModel::removeButton);
        // Index 0 is Cancel, so a destructive index other than 0 keeps removal off the first
        // button.
        QVERIFY(q.destructive != 0);
        QVERIFY(q.text.startsWith(QStringLiteral("<b>title</b>\n")));
    }

    // The grid's columns are at least 118 wide with 8 between them; tiles are 128 high.
    void grid_data()
    {
        // Rows give the width, tile count, expected columns and tile width. Every row's height is
        // 128 and the gap is 8.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("tileWidth");
        // Narrower than one column, the single column keeps its 118 width and goes past the given
        // width instead of shrinking.
        QTest::newRow("narrow") << 100 << 3 << 1 << 118;
        QTest::newRow("one column exactly") << 118 << 2 << 1 << 118;
        // 244 is exactly 118 + 8 + 118, the least width for two columns.
        QTest::newRow("two columns") << 244 << 3 << 2 << 118;
        // 600 wide: four columns need 4×118 + 3×8 = 496 and five would need 622, so there are
        // four. The spare width is shared: (600 − 24) / 4 = 144 per tile.
        QTest::newRow("wide") << 600 << 9 << 4 << 144;
        // No tiles give no cells at all, so the loop and index checks below are skipped.
        QTest::newRow("no tiles") << 600 << 0 << 0 << 0;
    }
    // One cell per tile, each 128 high and of the row's width. The first row holds min(columns,
    // count) cells, the second row starts at 128 + 8 = 136, and the second cell starts one tile
    // plus one gap to the right.
    void grid()
    {
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(int, tileWidth);
        const QList<QRect> cells = PostDockModel::grid(width, count);
        QCOMPARE(cells.size(), count);
        if (count == 0)
            return;
        int inFirstRow = 0;
        for (const QRect &r : cells) {
            QCOMPARE(r.width(), tileWidth);
            QCOMPARE(r.height(), 128);
            // Counts the cells whose top is 0, which is the first row, so the column count is
            // checked without knowing how the cells are ordered within a row.
            inFirstRow += r.top() == 0 ? 1 : 0;
        }
        QCOMPARE(inFirstRow, std::min(columns, count));
        if (count > columns)
            QCOMPARE(cells.at(columns).topLeft(), QPoint(0, 136));
        if (columns > 1)
            QCOMPARE(cells.at(1).left(), tileWidth + 8);
    }

    // A tile's title on up to two lines that fit its width, and the whole of it in the tooltip.
    void titleLines_data()
    {
        // The split uses the application's font at a width of 140. "Cut" means the last line ends
        // with the ellipsis character.
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");   // the second line ends with an ellipsis
        QTest::newRow("short") << "Onion curry" << 1 << false;
        // A mixed Korean and Latin title that is too long for one line is split onto two lines
        // without loss.
        QTest::newRow("two lines") << "양파 카레 만들기 | Onion curry" << 2 << false;
        QTest::newRow("longer than two lines")
            << "The long title of a post about the market at the weekend, the stalls, the people and the food we ate"
            << 2 << true;
        // A single 60-letter word with no spaces still fits within two lines and is cut, so
        // breaking does not depend on spaces.
        QTest::newRow("one long word") << QString(60, u'W') << 2 << true;
        // Runs of spaces and the line break are collapsed, so this title fits on one line.
        QTest::newRow("spaces and breaks") << "  Onion\n   curry  " << 1 << false;
    }
    // Checks the line count, that every line fits the width, the ellipsis, that nothing is lost
    // when not cut, and that the tooltip opens with the whole title.
    void titleLines()
    {
        QFETCH(QString, title);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        const QFont font = QApplication::font();
        const double width = 140;
        const QStringList shown = PostTile::titleLines(title, font, width);
        QCOMPARE(shown.size(), lines);
        const QFontMetricsF metrics(font);
        for (const QString &line : shown)
            QVERIFY2(metrics.horizontalAdvance(line) <= width + 0.5, qPrintable(line));
        QCOMPARE(shown.last().endsWith(QChar(0x2026)), cut);
        if (!cut) {
            // Nothing of the title is lost between the lines.
            QString joined = shown.join(QString());
            // Spaces are removed on both sides before comparing, because a break may drop the
            // space it falls on and simplified() collapses the runs in the title.
            QCOMPARE(joined.remove(u' '), title.simplified().remove(u' '));
        }

        ChannelPost post;
        post.site = QStringLiteral("youtube");
        post.url = QStringLiteral("https://www.youtube.com/watch?v=AAAAAAAAAAA");
        post.title = title;
        // The tile is built without a parent, only to read the tooltip it sets from its post.
        PostTile tile(post, nullptr);
        // The tooltip is rich text, so it is turned into plain text and simplified before checking
        // that it starts with the title.
        const QString tip = QTextDocumentFragment::fromHtml(tile.toolTip()).toPlainText().simplified();
        QVERIFY2(tip.startsWith(title.simplified()), qPrintable(tip));
    }

    // A tile keeps its title's lines between paints: after its title, its focus (the title's
    // weight) or its width changed, it paints what a new tile in that state paints.
    void tileTitleFollowsItsPost_data()
    {
        // Each row changes one of the three inputs the title's lines depend on: the text, the
        // focus (which sets the weight) and the width.
        QTest::addColumn<QString>("change");
        QTest::newRow("a new title") << "title";
        QTest::newRow("focused") << "focus";
        QTest::newRow("narrower") << "width";
    }
    void tileTitleFollowsItsPost()
    {
        QFETCH(QString, change);
        ChannelPost before = post(yt('A'), "Onion curry with a long title about the market");
        PostTile tile(before, nullptr);
        // Starts at 180 wide and the dock's tile height, so the long title breaks differently at
        // 120.
        tile.resize(180, PostDockModel::tileHeight);
        (void)tile.grab();   // painted once as it was
        ChannelPost after = before;
        PostTile::Look look;
        int width = 180;
        if (change == "title")
            after.title = "양파 카레 만들기 | Kimchi pancake";
        else if (change == "focus")
            look.focused = true;
        else
            width = 120;
        // The post, the look and then the size are applied, so the tile gets the same three
        // changes a fresh tile is built with.
        tile.setPost(after);
        tile.setLook(look);
        tile.resize(width, PostDockModel::tileHeight);
        PostTile fresh(after, nullptr);
        fresh.setLook(look);
        fresh.resize(width, PostDockModel::tileHeight);
        // The pixels must equal those of a fresh tile in the final state. Lines kept from the
        // first paint would show as a difference here.
        QCOMPARE(tile.grab().toImage(), fresh.grab().toImage());
    }

    // Twenty posts arriving at once start within 0.36 s, the last eight together.
    void arrivalDelays()
    {
        // Delays for the first twenty arrivals of one batch, in the order they arrive.
        QList<int> delays;
        for (int order = 0; order < 20; ++order)
            delays << PostDockModel::arrivalDelayMs(order);
        // Each arrival waits 30 ms more than the one before: order n waits 30·n ms.
        QCOMPARE(delays.mid(0, 4), QList<int>({0, 30, 60, 90}));
        QCOMPARE(delays.at(12), 360);
        // From order 12 the delay stays at 12 × 30 = 360 ms, so the last eight of twenty start
        // together.
        QCOMPARE(delays.mid(12), QList<int>(8, 360));
    }

    // Live copies (the first of a repeated address wins), the focus after navigation and the
    // hover after a late leave.
    void viewState()
    {
        // B lies between the two copies of A, so the check shows that the first A is kept even
        // when a repeat comes later.
        const QHash<QString, ChannelPost> live = PostDockModel::liveCopies(
            {post(yt('A'), "first", ChannelPost::State::scanning), post(yt('B'), "b"), post(yt('A'), "second")});
        QCOMPARE(live.size(), 2);
        QCOMPARE(live.value(yt('A')).title, QString("first"));
        // When the second argument holds an address, it becomes the focus; with none, the first
        // address stays focused.
        QCOMPARE(PostDockModel::focusAfterNavigation(yt('A'), yt('B')), std::optional<QString>(yt('B')));
        QCOMPARE(PostDockModel::focusAfterNavigation(yt('A'), std::nullopt), std::optional<QString>(yt('A')));
        // B's enter came before A's leave: B stays highlighted.
        QCOMPARE(PostDockModel::hoverAfterLeave(yt('B'), yt('A')), std::optional<QString>(yt('B')));
        // The leave of the post that is still hovered clears the hover.
        QCOMPARE(PostDockModel::hoverAfterLeave(yt('A'), yt('A')), std::nullopt);
        // A post with an empty title is named by its address.
        QCOMPARE(PostDockModel::name(post(yt('C'), "")), yt('C'));
    }

    // "Remove from list" forgets the post only when the owner chose the removing button, and
    // never while the model works.
    void removeFromList_data()
    {
        // The answer is the button index the scripted alert returns, with -1 for a closed alert.
        // "Asked" says whether a question was shown at all.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("working");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("forgotten");
        QTest::newRow("removing answer") << 1 << false << true << true;
        QTest::newRow("cancel") << 0 << false << true << false;
        QTest::newRow("alert closed") << -1 << false << true << false;
        // While the model works, the removal is refused before any question is asked.
        QTest::newRow("model working") << 1 << true << false << false;
    }
    void removeFromList()
    {
        QFETCH(int, answer);
        QFETCH(bool, working);
        QFETCH(bool, asked);
        QFETCH(bool, forgotten);
        // A harness with its own store and model, and scripted alerts in place of real dialogs, so
        // the answer comes from the row and the questions are counted.
        ModelHarness h;
        ScriptedAlerts alerts;
        alerts.answer = answer;
        h.model().setAlerts(&alerts);
        // The title holds markup, so the question text is checked to carry it as it stands.
        QVERIFY(h.store().record(stored(yt('A'), "<img src=x> first", 0)));
        QVERIFY(h.store().record(stored(yt('B'), "second", 1)));
        PostDesk desk(ViewParts::desk(h.model()));
        // Fills the desk from the store. With A newer than B, the first post is A.
        desk.refresh();
        // The scan job is set on or off before the removal is asked, so the working row meets a
        // busy model.
        h.model().jobs().set(JobState::Job::scan, working);
        const ChannelPost target = desk.posts().first();
        // removeFromList gives an asynchronous answer; await waits for it, for up to 60 s, and
        // yields whether the post was forgotten.
        const bool done = await(PostDock::removeFromList(ViewParts::dock(h.model()), &desk, target), 60000);
        QCOMPARE(done, forgotten);
        QCOMPARE(alerts.asked, asked ? 1 : 0);
        if (asked)
            QVERIFY(alerts.last.text.startsWith(QStringLiteral("<img src=x> first")));
        // The store record and the desk's list must agree with that answer: both lose A, or both
        // keep it.
        QCOMPARE(h.store().post(yt('A')).has_value(), !forgotten);
        QCOMPARE(urls(desk.posts()).contains(yt('A')), !forgotten);
    }

    // A post the owner removes from the list through its tile's menu leaves the list at once, also
    // while another program keeps the history locked and the history holds the removal until the
    // lock goes; a load of the channel's posts meanwhile does not bring it back, and the list stays
    // so once the history took the removal.
    void removedPostLeavesAtOnce_data()
    {
        // Rows cross a lock held by another program on the history with a load of the channel
        // while the removal waits.
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("load");
        QTest::newRow("history free") << false << false;
        QTest::newRow("a load after it") << false << true;
        QTest::newRow("another program locks the history") << true << false;
        QTest::newRow("a load while another program locks the history") << true << true;
    }
    void removedPostLeavesAtOnce()
    {
        QFETCH(bool, locked);
        QFETCH(bool, load);
        ModelHarness h;
        ScriptedAlerts alerts;
        alerts.answer = PostDockModel::removeButton;
        h.model().setAlerts(&alerts);
        QVERIFY(h.store().record(stored(yt('A'), "Kimchi stew", 0)));
        QVERIFY(h.store().record(stored(yt('B'), "Ramen", 1)));
        QVERIFY(h.store().record(stored(yt('C'), "Bibimbap", 2)));
        PostDesk desk(ViewParts::desk(h.model()));
        // A dock over the desk, with no other parts given, is enough for tiles and their menus.
        PostDock dock(ViewParts::dock(h.model()), nullptr, &desk, nullptr);
        dock.resize(640, 420);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        // appear lets the history into the list, so the three stored posts become tiles in scan
        // order.
        dock.appear();
        QCOMPARE(tileUrls(dock), QStringList({yt('A'), yt('B'), yt('C')}));
        std::optional<LockingProgram> other;
        if (locked) {
            // Another program takes a write lock on the store's file. If it could not, the helper
            // has failed the test and the test returns here.
            other.emplace(h.store().path(), LockingProgram::Kind::writing);
            if (QTest::currentTestFailed())
                return;
        }
        // Tile 1 is B, the middle post, so the check below shows that the list keeps its order
        // around the gap.
        chooseFromMenu(dock.tiles().at(1), PostDockModel::removeText());
        // The menu entry asks exactly once. The scripted answer is the removing button, so the
        // removal goes ahead.
        QCOMPARE(alerts.asked, 1);
        if (locked)
            QVERIFY(h.model().storeThread().heldCount() > 0);   // the removal waits for the history
        QStringList left{yt('A'), yt('C')};
        // B leaves the tiles right after the answer, before the store has taken the removal.
        QCOMPARE(tileUrls(dock), left);
        if (load) {
            // What a load of the channel's posts takes in: the removed post among them.
            QCOMPARE(h.model().catalog().addDiscovered({{yt('B'), "Ramen"}, {yt('D'), "Japchae"}}), 1);
            desk.refresh();
            left << yt('D');
            QCOMPARE(tileUrls(dock), left);
        }
        // The other program lets go of the lock, so held writes can reach the store.
        if (other)
            QVERIFY(other->letGo());
        // Waits until the store no longer has B and every held write is done, then checks that B
        // is in the dismissed set, which keeps later loads from bringing it back.
        QTRY_VERIFY_WITH_TIMEOUT(!h.store().post(yt('B')), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(h.model().storeThread().heldCount(), 0, 60000);
        QVERIFY(h.store().dismissed().contains(yt('B')));
        QCOMPARE(tileUrls(dock), left);
        // The catalog's candidates match the tiles: after the store's write, B is not added back
        // to the list.
        QCOMPARE(urls(h.model().catalog().candidates()), left);
    }

    // The dock over a real model: the tick and the rest of the tile do different things, the
    // search filters and closes with Escape, and nothing reacts while the model works.
    // During a queue scan only the ticked posts wait their turn; the others say what they are.
    void onlyTickedTilesAreQueued()
    {
        // The rows are put straight into the catalog rather than the store. Both are waiting, with
        // no titles and no scan times.
        ModelHarness h;
        QList<ChannelPost> rows;
        for (const char c : {'A', 'B'}) {
            ChannelPost row;
            row.site = "youtube";
            row.url = yt(c);
            row.state = ChannelPost::State::waiting;
            rows << row;
        }
        h.model().catalog().setRows(rows);
        PostDesk desk(ViewParts::desk(h.model()));
        desk.refresh();
        PostDock dock(ViewParts::dock(h.model()), nullptr, &desk, nullptr);
        dock.resize(640, 420);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        dock.appear();
        QCOMPARE(dock.tiles().size(), 2);
        // A click on the tick area of A unticks it, since posts start ticked.
        QTest::mouseClick(dock.tiles().first(), Qt::LeftButton, {}, PostTile::tickArea().center());
        QVERIFY(!desk.checked().contains(yt('A')));
        // A queue run starts. Only the posts still ticked should wait their turn.
        h.model().jobs().set(JobState::Job::queue, true);
        // The tile's status reaches its accessible description a little later, hence the wait of
        // up to 30 s.
        QTRY_COMPARE_WITH_TIMEOUT(dock.tiles().at(1)->accessibleDescription(), QString("Queued"), 30000);
        // A is waiting too, but it is unticked, so it reads "Not scanned" and not "Queued".
        QCOMPARE(dock.tiles().first()->accessibleDescription(), QString("Not scanned"));
        h.model().jobs().set(JobState::Job::queue, false);
    }

    // The owner's ticks on the tiles are there again after a restart (a new post list model and
    // dock over the same settings and history), and "Check N" counts them.
    void ticksComeBackAfterARestart()
    {
        // The harness lives across both runs, so the second desk and dock see the same settings
        // and history as the first.
        ModelHarness h;
        QVERIFY(h.store().record(stored(yt('A'), "Kimchi stew", 0)));
        QVERIFY(h.store().record(stored(yt('B'), "Ramen", 1)));
        QVERIFY(h.store().record(stored(yt('C'), "Bibimbap", 2)));
        // Reads each tile's tick from its look, in tile order.
        const auto ticks = [](const PostDock &dock) {
            QStringList out;
            for (const PostTile *tile : dock.tiles())
                out << (tile->look().ticked ? "on" : "off");
            return out;
        };
        // One run of the window: a post list model and its dock, shown.
        const auto show = [](PostDock &dock) {
            dock.resize(640, 420);
            dock.show();
            const bool exposed = QTest::qWaitForWindowExposed(&dock);
            dock.appear();
            return exposed;
        };
        {
            PostDesk desk(ViewParts::desk(h.model()));
            PostDock dock(ViewParts::dock(h.model()), nullptr, &desk, nullptr);
            QVERIFY(show(dock));
            // Posts start ticked on the very first run.
            QCOMPARE(ticks(dock), QStringList({"on", "on", "on"}));
            QTest::mouseClick(dock.tiles().at(1), Qt::LeftButton, {}, PostTile::tickArea().center());
            // Waits for the untick of B to reach the tile's look.
            QTRY_COMPARE_WITH_TIMEOUT(ticks(dock), QStringList({"on", "off", "on"}), 30000);
        }
        // A new desk and dock over the same model stand for a restart: B must come back unticked.
        PostDesk desk(ViewParts::desk(h.model()));
        PostDock dock(ViewParts::dock(h.model()), nullptr, &desk, nullptr);
        QVERIFY(show(dock));
        QCOMPARE(ticks(dock), QStringList({"on", "off", "on"}));
        // Two ticked posts give "Check 2 for spam" right after the restart.
        QCOMPARE(dock.actionsArea()->scanButton()->text(), QString("Check 2 for spam"));
    }

    // Until the window lets the history in (appear()), what happens in the model leaves the list
    // as it is: no stored post comes in early, and no empty-list hint claims there are none.
    void listWaitsForItsFirstFill_data()
    {
        // The rows either change the catalog's rows or run and end a scan job before appear is
        // called.
        QTest::addColumn<bool>("jobEnds");   // else the model's rows change
        QTest::newRow("rows change") << false;
        QTest::newRow("a job ends") << true;
    }
    void listWaitsForItsFirstFill()
    {
        QFETCH(bool, jobEnds);
        ModelHarness h;
        QVERIFY(h.store().record(stored(yt('A'), "Kimchi stew", 0)));
        QVERIFY(h.store().record(stored(yt('B'), "Ramen", 1)));
        PostDesk desk(ViewParts::desk(h.model()));
        PostDock dock(ViewParts::dock(h.model()), nullptr, &desk, nullptr);
        dock.resize(640, 420);
        // Shown but not yet appeared, the dock must not take anything from the history.
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        if (jobEnds) {
            // Starting and ending a scan job is one trigger that could refill the list early.
            h.model().jobs().set(JobState::Job::scan, true);
            h.model().jobs().set(JobState::Job::scan, false);
        } else {
            // Setting rows on the catalog is the other trigger. C is then added to the two stored
            // posts after appear.
            h.model().catalog().setRows({post(yt('C'), "Bibimbap")});
        }
        // Before appear, the desk and the dock stay empty, and no empty-list hint claims there are
        // no posts.
        QVERIFY(desk.posts().isEmpty());
        QVERIFY(dock.tiles().isEmpty());
        QCOMPARE(dock.emptyHintText(), QString());
        dock.appear();
        // After appear: the two stored posts, plus C when the rows were set.
        QCOMPARE(dock.tiles().size(), jobEnds ? 2 : 3);
        QVERIFY(dock.appeared());
    }

    // The window reads the stored posts aside while its first page loads, and the first fill
    // takes them; anything written to the history after that read (on the window's connection or
    // the history's thread) is in the list all the same, also a write the history held while
    // another program kept it locked, once it took it. A fill asked for before the read came
    // waits for it, saying nothing of an empty list meanwhile.
    void firstFillTakesWhatWasReadAside_data()
    {
        // "since" names what is written after the read aside: nothing, a scanned post, a found
        // post, or a scan recorded on the history's thread. "early" asks for the fill before the
        // read came back.
        QTest::addColumn<QString>("since");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QStringList>("listed");
        const QString a = yt('A'), b = yt('B'), c = yt('C'), d = yt('D');
        QTest::newRow("nothing written since") << "nothing" << false << QStringList{a, b, c};
        // A post scanned since the read is the newest, so it comes first.
        QTest::newRow("a post scanned since") << "scanned" << false << QStringList{d, a, b, c};
        QTest::newRow("a post scanned while another program locks the history")
            << "scanned" << true << QStringList{d, a, b, c};
        // A post found without a scan goes after the scanned ones.
        QTest::newRow("a post found since") << "found" << false << QStringList{a, b, c, d};
        QTest::newRow("a post found while another program locks the history")
            << "found" << true << QStringList{a, b, c, d};
        QTest::newRow("a scan recorded on the history's thread since") << "thread" << false << QStringList{d, a, b, c};
        QTest::newRow("asked before the read came") << "early" << false << QStringList{a, b, c};
    }
    // Writes of each kind are made after the read aside and must still reach the first fill, the
    // tiles and the catalog's candidates.
    void firstFillTakesWhatWasReadAside()
    {
        QFETCH(QString, since);
        QFETCH(bool, locked);
        QFETCH(QStringList, listed);
        ModelHarness h;
        QVERIFY(h.store().record(stored(yt('A'), "Kimchi stew", 0)));
        QVERIFY(h.store().record(stored(yt('B'), "Ramen", 1)));
        QVERIFY(h.store().record(stored(yt('C'), "Bibimbap", 2)));
        PostDesk desk(ViewParts::desk(h.model()));
        PostDock dock(ViewParts::dock(h.model()), nullptr, &desk, nullptr);
        dock.resize(640, 420);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        PostCatalog &catalog = h.model().catalog();
        // Starts the read of stored posts aside. Except in the early row, the test waits for the
        // read to finish before writing.
        catalog.readStoredAside();
        if (since != "early")
            QTRY_VERIFY_WITH_TIMEOUT(!catalog.readingStored(), 30000);
        // Rank -1 gives D a scan time of now, newer than A, B and C.
        const ScanStore::Post newest = stored(yt('D'), "Japchae", -1);
        std::optional<LockingProgram> other;
        if (locked) {
            other.emplace(h.store().path(), LockingProgram::Kind::writing);
            if (QTest::currentTestFailed())
                return;
        }
        if (since == "scanned") {
            QVERIFY(h.store().record(newest));
        } else if (since == "found") {
            // A found post with no scan time, written straight to the store.
            QVERIFY(h.store().addFound({ScanStore::Found{"youtube", yt('D'), "Japchae", std::nullopt}}));
        } else if (since == "thread") {
            // The write is made through the history's thread rather than the window's connection,
            // to cover the "thread" row.
            QVERIFY(h.model().storeThread().separate());
            // The write returns a future. Its answer is delivered on this thread's loop, so the
            // wait below keeps that loop turning.
            QFuture<bool> written = h.model().storeThread().run<bool>(
                [newest](ScanStore &s) { return s.record(newest); });
            // Its answer ends on this thread's loop.
            QTRY_VERIFY_WITH_TIMEOUT(written.isFinished(), 30000);
            QVERIFY(written.result());
        }
        if (locked)
            QVERIFY(h.model().storeThread().heldCount() > 0);   // the write waits for the history
        // appear asks for the first fill. In the early row the read has not come back yet.
        dock.appear();
        if (since == "early") {
            // The fill waits for the read, and no hint says the list is empty meanwhile.
            QVERIFY(catalog.fillWaits());
            QCOMPARE(dock.emptyHintText(), QString());
        }
        if (other)
            QVERIFY(other->letGo());
        // Waits up to 60 s, since a locked row's write lands only after the other program let go.
        QTRY_COMPARE_WITH_TIMEOUT(urls(desk.posts()), listed, 60000);
        QStringList tiles;
        for (const PostTile *tile : dock.tiles())
            tiles << tile->post().url;
        QCOMPARE(tiles, listed);
        QCOMPARE(urls(catalog.candidates()), listed);
        // Once the list is filled, no fill is left waiting.
        QVERIFY(!catalog.fillWaits());
    }

    // The first fill's totals are read on the history's thread; totals taken on the window
    // meanwhile (a scan's, a deletion's) are newer and stay.
    void firstFillTotals_data()
    {
        // Rows say whether newer totals are set on the window while the history's thread still
        // holds its read.
        QTest::addColumn<bool>("takenMeanwhile");
        QTest::newRow("read aside") << false;
        QTest::newRow("newer totals taken meanwhile") << true;
    }
    void firstFillTotals()
    {
        QFETCH(bool, takenMeanwhile);
        ModelHarness h;
        QVERIFY(h.store().record(stored(yt('A'), "Kimchi stew", 0)));
        QVERIFY(h.store().record(stored(yt('B'), "Ramen", 1)));
        PostDesk desk(ViewParts::desk(h.model()));
        PostDock dock(ViewParts::dock(h.model()), nullptr, &desk, nullptr);
        // appear without show is enough for the two tiles to be filled.
        dock.appear();
        QCOMPARE(dock.tiles().size(), 2);
        // The totals a correct first fill should leave in place when nothing newer is taken.
        ScanStore::Stats expected = h.store().stats();
        QCOMPARE(expected.posts, 2);
        // The history's thread has read them; their answer waits for the window's next turn.
        const auto idle = [&] {
            QVERIFY(vt::test::settle(h.model().storeThread().run<bool>([](ScanStore &) { return true; })));
        };
        idle();
        // Writes C and sets the newer totals on the window, so the answer still on its way from
        // the history's thread is the older one.
        if (takenMeanwhile) {
            QVERIFY(h.store().record(stored(yt('C'), "Bibimbap", 2)));
            expected = h.store().stats();
            h.model().history().setStats(expected);
        }
        idle();
        // Delivers the posted answer from the history's thread, then checks that it did not
        // replace the newer totals.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(h.model().history().stats(), expected);
    }

    // A long list makes its tiles a few at a time: every post gets one tile, in list order, at its
    // place in the grid, also when the search changes what is shown before all are made.
    void longListFillsItsGrid_data()
    {
        // The query and the number of posts it should show out of 90.
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("shown");
        QTest::newRow("every post") << QString() << 90;
        // "stew 1" matches Stew 1 and Stew 10 to Stew 19, 11 posts, since case is ignored.
        QTest::newRow("searched while it fills") << QStringLiteral("stew 1") << 11;   // 1, 10-19
    }
    void longListFillsItsGrid()
    {
        QFETCH(QString, query);
        QFETCH(int, shown);
        ModelHarness h;
        for (int i = 0; i < 90; ++i) {
            // The index is zero-padded to ten digits, so i = 7 gives "p0000000007" and each of the
            // 90 addresses is distinct.
            const QString url = QStringLiteral("https://www.youtube.com/watch?v=p%1").arg(i, 10, 10, QChar(u'0'));
            // Rank i makes post i older than post i−1, so the list runs 0 to 89.
            QVERIFY(h.store().record(stored(url, QStringLiteral("Stew %1").arg(i), i)));
        }
        PostDesk desk(ViewParts::desk(h.model()));
        PostDock dock(ViewParts::dock(h.model()), nullptr, &desk, nullptr);
        dock.resize(640, 360);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        dock.appear();
        // The query is set right after appear, while the tiles are still being made a few at a
        // time.
        dock.setQuery(query);
        const QList<ChannelPost> expected = PostDockModel::visible(desk.posts(), query);
        QCOMPARE(expected.size(), shown);
        // Waits for tile making to finish, then checks each tile's post, cell and visibility
        // against visible() and grid().
        QTRY_COMPARE_WITH_TIMEOUT(dock.tiles().size(), shown, 30000);
        QVERIFY(!dock.makingTiles());
        // The cells are computed from the width of the tiles' parent, which the dock lays them out
        // in.
        const QList<QRect> cells = PostDockModel::grid(dock.tiles().first()->parentWidget()->width(), shown);
        for (int i = 0; i < shown; ++i) {
            const PostTile *tile = dock.tiles().at(i);
            QCOMPARE(tile->post().url, expected.at(i).url);
            QCOMPARE(tile->geometry(), cells.at(i));
            QVERIFY(tile->isVisibleTo(&dock));
        }
        // QRect::bottom() is inclusive, so the parent's height is the last cell's bottom plus one.
        QCOMPARE(dock.tiles().first()->parentWidget()->height(), cells.last().bottom() + 1);
    }

    void dockWidget()
    {
        ModelHarness h;
        QVERIFY(h.store().record(stored(yt('A'), "Kimchi stew", 0)));
        QVERIFY(h.store().record(stored(yt('B'), "Ramen", 1)));
        QVERIFY(h.store().record(stored(yt('C'), "kimchi pancake", 2)));
        PostDesk desk(ViewParts::desk(h.model()));
        PostDock dock(ViewParts::dock(h.model()), nullptr, &desk, nullptr);
        dock.resize(640, 420);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        dock.appear();
        QCOMPARE(dock.tiles().size(), 3);
        // The select-all button shows but is disabled, because every post starts ticked.
        QVERIFY(dock.selectAllButton()->isVisibleTo(&dock));
        QVERIFY(!dock.selectAllButton()->isEnabled());   // all ticked at first
        QCOMPARE(dock.actionsArea()->scanButton()->text(), QString("Check 3 for spam"));

        PostTile *first = dock.tiles().first();
        QCOMPARE(first->post().url, yt('A'));
        // A click on the tick area unticks A without picking it: the pick count stays 0.
        QTest::mouseClick(first, Qt::LeftButton, {}, PostTile::tickArea().center());
        QVERIFY(!desk.checked().contains(yt('A')));
        QCOMPARE(desk.picks(), 0);
        QVERIFY(dock.selectAllButton()->isEnabled());
        QCOMPARE(dock.actionsArea()->scanButton()->text(), QString("Check 2 for spam"));
        // The first tile is read again from the dock rather than kept from before the click.
        first = dock.tiles().first();
        // A click near the tile's bottom, away from the tick, focuses and picks A and leaves its
        // tick alone.
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() / 2, first->height() - 10));
        QCOMPARE(desk.focused(), std::optional<QString>(yt('A')));
        QCOMPARE(desk.picks(), 1);
        QVERIFY(!desk.checked().contains(yt('A')));
        QVERIFY(dock.tiles().first()->look().focused);

        dock.setSearching(true);
        QVERIFY(dock.searchField()->isVisibleTo(&dock));
        // The query is trimmed and matched without case, so only the two kimchi posts stay.
        QTest::keyClicks(dock.searchField(), QStringLiteral(" KIMCHI "));
        QCOMPARE(dock.tiles().size(), 2);
        // Escape closes the search, clears the query and brings back all three tiles.
        QTest::keyClick(dock.searchField(), Qt::Key_Escape);
        QVERIFY(!dock.searching());
        QCOMPARE(dock.query(), QString());
        QCOMPARE(dock.tiles().size(), 3);

        // While the model works, a click on a tile or its tick changes nothing.
        h.model().jobs().set(JobState::Job::removal, true);
        // During the removal job the tiles and buttons are disabled, so neither click changes
        // ticks or picks.
        first = dock.tiles().first();
        QVERIFY(!first->isEnabled());
        QVERIFY(!dock.deselectAllButton()->isEnabled());
        QVERIFY(!dock.actionsArea()->scanButton()->isEnabled());
        QTest::mouseClick(first, Qt::LeftButton, {}, PostTile::tickArea().center());
        // The click lands on B's body, away from its tick. The pick count stays at 1.
        QTest::mouseClick(dock.tiles().at(1), Qt::LeftButton, {}, QPoint(60, 100));
        QVERIFY(!desk.checked().contains(yt('A')));
        QCOMPARE(desk.picks(), 1);
        h.model().jobs().set(JobState::Job::removal, false);

        // "No more posts to load." and an enabled "Load 30 more" never stand together; another
        // site starts afresh.
        QVERIFY(dock.actionsArea()->loadButton()->isEnabled());
        // The status for nothing more to load keeps the "Load 30 more" text but disables the
        // button.
        h.model().catalog().setDiscoveryStatus(PostCatalog::nothingMoreToLoad());
        QCOMPARE(dock.actionsArea()->loadButton()->text(), QString("Load 30 more"));
        QVERIFY(!dock.actionsArea()->loadButton()->isEnabled());
        // An empty discovery status enables the load again.
        h.model().catalog().setDiscoveryStatus(QString());
        QVERIFY(dock.actionsArea()->loadButton()->isEnabled());
        QCOMPARE(dock.emptyHintText(), QString());

        // An open search stays open when the list empties, though its button goes.
        dock.setSearching(true);
        // Forgetting all three posts and refreshing empties the list while the search is still
        // open.
        for (const QString &u : {yt('A'), yt('B'), yt('C')})
            h.model().catalog().forget(u);
        desk.refresh();
        QCOMPARE(dock.tiles().size(), 0);
        QVERIFY(dock.searching());
        QVERIFY(dock.searchField()->isVisibleTo(&dock));
        // With no posts the search and select buttons hide, but the open search field stays.
        QVERIFY(!dock.searchButton()->isVisibleTo(&dock));
        QVERIFY(!dock.selectAllButton()->isVisibleTo(&dock));
        // No posts and no sign-in: the sign-in stands alone across the row, with no load beside
        // it that would only ask for the same sign-in.
        PostDockActions *actions = dock.actionsArea();
        QVERIFY(actions->signInButton()->isVisibleTo(&dock));
        QVERIFY(!actions->loadButton()->isVisibleTo(&dock));
        QVERIFY(!actions->scanButton()->isVisibleTo(&dock));
        // The sign-in's width follows a later layout pass, so the test waits for it to span the
        // actions' width.
        QTRY_COMPARE(actions->signInButton()->width(), actions->width());
        // ... and the empty grid says what to do.
        QCOMPARE(dock.emptyHintText(),
                 QString("Sign in to YouTube, then load your latest posts and pick the ones to check."));
    }

    // Stop and the buttons that follow the run share the foot of the dock: a click aimed at Stop
    // that lands just after the run ended starts nothing; a moment later the check's button works.
    void clickMeantForStopStartsNothing_data()
    {
        // The job is kept as an int because the enum is not registered as a column type, and is
        // cast back below.
        QTest::addColumn<int>("job");
        QTest::newRow("a queue of posts ends") << int(JobState::Job::queue);
        QTest::newRow("the check of the open post ends") << int(JobState::Job::scan);
    }
    void clickMeantForStopStartsNothing()
    {
        QFETCH(int, job);
        ModelHarness h;
        QVERIFY(h.store().record(stored(yt('A'), "Kimchi stew", 0)));
        QVERIFY(h.store().record(stored(yt('B'), "Ramen", 1)));
        PostDesk desk(ViewParts::desk(h.model()));
        PostDock dock(ViewParts::dock(h.model()), nullptr, &desk, nullptr);
        dock.resize(640, 420);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
        dock.appear();
        PostDockActions *actions = dock.actionsArea();
        // Spies on all three requests, to show that the late click starts none of them.
        QSignalSpy scans(actions, &PostDockActions::scanRequested);
        QSignalSpy loads(actions, &PostDockActions::loadRequested);
        QSignalSpy signIns(actions, &PostDockActions::signInRequested);

        // Starting the job brings up Stop in the actions area.
        h.model().jobs().start(JobState::Job(job));
        WorkspaceButton *stop = actions->stopButton();
        QTRY_VERIFY(stop->isVisible() && stop->isEnabled());
        // Stop's centre in the actions area's coordinates, to find what stands at that point once
        // the job has ended.
        const QPoint aimed = stop->mapTo(actions, stop->rect().center());
        // Ending the job hides Stop at once, and the check's button now stands where Stop was.
        h.model().jobs().end(JobState::Job(job));
        QVERIFY(!stop->isVisible());
        // What stands there now is the check's button, its text already the ticked posts'.
        WorkspaceButton *scan = actions->scanButton();
        QCOMPARE(actions->childAt(aimed), scan);
        QCOMPARE(scan->text(), QString("Check 2 for spam"));
        // A click at once on that point asks for nothing and starts no job.
        QTest::mouseClick(scan, Qt::LeftButton, {}, scan->mapFrom(actions, aimed));
        QCOMPARE(scans.size(), 0);
        QCOMPARE(loads.size() + signIns.size(), 0);
        QVERIFY(!h.model().jobs().working());

        // After a short while the check's button becomes enabled, and a plain click then asks for
        // one scan.
        QTRY_VERIFY(scan->isEnabled());
        QTest::mouseClick(scan, Qt::LeftButton);
        QCOMPARE(scans.size(), 1);
    }

    // And the other way: the second click of a double click on Check lands where Stop has just
    // come up and stops nothing; Stop aimed at a moment later stops the check. The clicks go to the
    // window at one point, so each reaches whatever stands there when it comes. Keys go to the
    // focus, which stays in the area: a second Space reaches no other button, and Tab then Space
    // stop the check.
    void secondPressOnCheckStopsNothing_data()
    {
        // Three ways to press Check twice quickly.
        QTest::addColumn<QString>("how");
        QTest::newRow("a double click") << "double click";
        QTest::newRow("two quick clicks") << "two clicks";
        QTest::newRow("Space twice") << "keys";
    }
    void secondPressOnCheckStopsNothing()
    {
        QFETCH(QString, how);
        ModelHarness h;
        QVERIFY(h.store().record(stored(yt('A'), "Kimchi stew", 0)));
        QVERIFY(h.store().record(stored(yt('B'), "Ramen", 1)));
        PostDesk desk(ViewParts::desk(h.model()));
        PostDock dock(ViewParts::dock(h.model()), nullptr, &desk, nullptr);
        dock.resize(640, 420);
        dock.show();
        // Waits for the window to become active, not just exposed, so that key presses reach the
        // focused button.
        QVERIFY(QTest::qWaitForWindowActive(&dock));
        dock.appear();
        PostDockActions *actions = dock.actionsArea();
        // Without a browser the queue cannot open posts: its job starts as the queue starts it.
        QObject listening;
        // listening gives the connection a lifetime: it is destroyed before h, so the lambda that
        // refers to h is disconnected first. The request starts the queue job itself.
        connect(actions, &PostDockActions::scanRequested, &listening,
                [&h] { h.model().jobs().start(JobState::Job::queue); });
        QSignalSpy scans(actions, &PostDockActions::scanRequested);
        QSignalSpy stops(actions, &PostDockActions::stopRequested);

        // Clicks and keys go to the window, so each one reaches whatever stands at the point, or
        // holds the focus, at the moment it arrives.
        QWindow *window = dock.windowHandle();
        WorkspaceButton *scan = actions->scanButton();
        QTRY_VERIFY(scan->isVisible() && scan->isEnabled());
        QCOMPARE(scan->text(), QString("Check 2 for spam"));
        // The dock is the window here, so the point in dock coordinates is also the point in the
        // window.
        const QPoint aimed = scan->mapTo(&dock, scan->rect().center());
        WorkspaceButton *stop = actions->stopButton();
        if (how == "keys") {
            // The focus is put on Check, so each Space press goes to the focused button.
            scan->setFocus(Qt::TabFocusReason);
            QTest::keyClick(window, Qt::Key_Space);
            QTest::keyClick(window, Qt::Key_Space);
        } else {
            if (how == "double click") {
                // The double click's second press comes while Stop is already up at that point.
                QTest::mouseDClick(window, Qt::LeftButton, {}, aimed);
            } else {
                QTest::mouseClick(window, Qt::LeftButton, {}, aimed);
                QTest::mouseClick(window, Qt::LeftButton, {}, aimed);
            }
            // By now Stop stands at the point the clicks were aimed at.
            QCOMPARE(dock.childAt(aimed), stop);
        }
        // One scan was asked for and nothing was stopped: the second press reached Stop before it
        // took clicks, or reached Check again with no effect.
        QCOMPARE(scans.size(), 1);
        QCOMPARE(stops.size(), 0);
        QVERIFY(!h.model().jobs().stop().queue);
        // Neither Space opened the search.
        QVERIFY(!dock.searching());

        // Once Stop takes clicks, the check still runs, and Stop stops it.
        QTRY_VERIFY(stop->isEnabled());
        // The queue is still running and has not been told to stop.
        QVERIFY(h.model().jobs().touring());
        QVERIFY(!h.model().jobs().stop().queue);
        if (how == "keys") {
            // Tab moves the focus from Check to Stop, and the next Space stops the queue.
            QTest::keyClick(window, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), stop);
            QTest::keyClick(window, Qt::Key_Space);
        } else {
            // The same point now reaches an enabled Stop, which asks once and sets the queue's
            // stop flag.
            QTest::mouseClick(window, Qt::LeftButton, {}, aimed);
        }
        QCOMPARE(stops.size(), 1);
        QVERIFY(h.model().jobs().stop().queue);
        // Ends the queue job that the connected lambda started.
        h.model().jobs().end(JobState::Job::queue);
    }
};

int main(int argc, char **argv)
{
    // Called before the application object exists, for the isolated user folders the test's
    // settings and history use.
    vt::test::isolateUserFolders();
    // English is the default interface language, so the tests with no LanguageScope, such as the
    // dock tests, expect English texts.
    qputenv("VT_LANG", "en");
    QApplication app(argc, argv);
    PostDockTest test;
    // Runs every private slot of the test object, each _data slot feeding its test's rows.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_postdock.moc"
