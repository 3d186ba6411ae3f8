/*
 * Fills a ScanStore with a fixed history of flagged, deleted and ordinary comments over seven days
 * on three posts, and returns the URLs and expected totals for tests to compare against. Each
 * day's page is stored with remember() and its deletions marked with markDeleted(), both at that
 * day's time. After that the three posts are recorded, their removed counts applied and their
 * counts synced, and the first YouTube post is set as watched.
 */
#include "HistoryFixture.h"

#include "StoreTestData.h"

#include <QHash>

namespace vt::test {

SeededHistory seedHistory(ScanStore &store, const QDateTime &now)
{
    SeededHistory h;
    h.youtubePost = QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ");
    h.youtubeUntitled = QStringLiteral("https://www.youtube.com/watch?v=abcdefghijk");
    h.instagramPost = QStringLiteral("https://www.instagram.com/p/CxYz123/");
    const QString yt = QStringLiteral("youtube");
    const QString ig = QStringLiteral("instagram");
    const QStringList spammers{QStringLiteral("@casino_king"), QStringLiteral("@free.money"), QStringLiteral("@dm_me")};

    struct Day {
        int ago;
        int flagged;
        int deleted;
    };
    // Day 3 holds the peak: 7 flagged comments, of which 5 were deleted.
    const QList<Day> days{{1, 2, 1}, {3, 7, 5}, {6, 1, 0}, {9, 4, 2}, {15, 3, 3}, {22, 2, 1}, {38, 6, 4}};
    int serial = 0;
    QHash<QString, int> removedOn;
    for (const Day &day : days) {
        const QDateTime at = now.addDays(-day.ago);
        const bool onInstagram = day.ago % 2 == 0;
        const QString site = onInstagram ? ig : yt;
        const QString post = onInstagram ? h.instagramPost : (day.ago == 9 ? h.youtubeUntitled : h.youtubePost);
        QList<Comment> page;
        QStringList deleted;
        for (int i = 0; i < day.flagged; ++i) {
            ++serial;
            Comment c = makeComment(QStringLiteral("s%1").arg(serial),
                                    QStringLiteral("Win big at the casino, message me on telegram %1").arg(serial),
                                    QStringLiteral("spam"), QStringLiteral("promo"));
            // The author cycles through the three spammers with serial % 3.
            c.authorName = spammers.at(serial % spammers.size());
            if (serial == 3)
                c.authorName.clear();   // a comment whose author was not captured
            if (serial == 5)
                c.text.clear();   // one stored without its text
            c.order = i;
            page.append(c);
            // The first day.deleted flagged comments of each day are the ones marked deleted.
            if (i < day.deleted)
                deleted.append(c.id);
        }
        for (int i = 0; i < 3; ++i) {
            ++serial;
            Comment c = makeComment(QStringLiteral("ok%1").arg(serial), QStringLiteral("Great video, thanks!"));
            // Ordinary comments take the order numbers after the day's flagged ones.
            c.order = day.flagged + i;
            page.append(c);
        }
        // The page and its deletions are stamped with the same day's time.
        store.remember(site, post, page, std::nullopt, at);
        store.markDeleted(site, deleted, at);
        removedOn[post] += int(deleted.size());
        h.comments += int(page.size());
        h.deleted += int(deleted.size());
        // Only days within 30 days count, so day 38's 6 are left out and peakDay ends at 7, from
        // day 3.
        if (day.ago < 30)
            h.peakDay = std::max({h.peakDay, day.flagged, int(deleted.size())});
    }
    store.record(ScanStore::Post{yt,
                                 h.youtubePost,
                                 QStringLiteral("How I edit my videos (full walkthrough)"),
                                 now.addDays(-1),
                                 0,
                                 0,
                                 false,
                                 0,
                                 {},
                                 {}});
    store.record(ScanStore::Post{yt, h.youtubeUntitled, QString(), now.addDays(-9), 0, 0, false, 0, {}, {}});
    store.record(ScanStore::Post{
        ig, h.instagramPost, QStringLiteral("Sunset at the harbour"), now.addDays(-2), 0, 0, false, 0, {}, {}});
    // Each post's deletions counted on it, then its comments and pending spam counted again, as the
    // window does after a deletion.
    for (const QString &url : {h.youtubePost, h.youtubeUntitled, h.instagramPost}) {
        // The removed counts come out as 9 for the YouTube post (days 1, 3, 15), 2 for the
        // untitled one (day 9) and 5 for Instagram (days 6, 22, 38).
        store.removed(url, removedOn.value(url));
        store.syncCounts(url);
    }
    store.setWatched(h.youtubePost, true);
    return h;
}

}   // namespace vt::test
