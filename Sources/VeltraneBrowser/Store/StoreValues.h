#pragma once
// The values the history hands in and out: a post's key, stored comments, runs, posts and the
// statistics. Plain data, no connection; ScanStore names each of them as its own (ScanStore::Record).

#include "Wire/AIScore.h"
#include "Store/TextHashes.h"
#include "Wire/Comment.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace vt::store {

// How a comment left its post without the owner picking it: a reply that went with its thread
// (deleted with it), or one the site no longer shows.
enum class Gone { withThread, fromSite };

// A post's site key ("youtube" or "instagram") and its canonical address.
struct PostKey {
    QString site;
    QString url;
    bool operator==(const PostKey &) const = default;
};

// One stored comment as read back.
struct Record {
    QString site;
    QString id;
    QString post;
    QString author;
    QString text;
    std::optional<double> publishedAt;   // milliseconds since 1970
    std::optional<double> likeCount;
    QString state = QStringLiteral("ok");
    QString kind;
    QString reason;
    std::optional<double> aiProb;
    QDateTime firstSeenAt;
    QDateTime lastSeenAt;
    std::optional<QDateTime> deletedAt;
    std::optional<QString> avatar;
    // "thread": went with its thread when our deletion removed it (deleted as well); "site":
    // the site no longer shows it. Empty while it is on the post (or picked and deleted).
    QString gone;
    bool owner = false;   // written by the post's owner
    // A thread our deletion took: how many of its replies went with it without their ids
    // being read (the site's count); they have no records of their own.
    qint64 unreadGone = 0;
    QStringList hits;     // filled only by items(run)
    bool fresh = false;   // set only by items(run)

    // The stored state as the rules read it.
    Comment::Verdict verdict() const { return Comment::verdictOf(state); }
    bool isPendingSpam() const;
    bool canPick() const;
    bool operator==(const Record &) const = default;
};

// What the store remembers of a comment for a re-scan.
struct Known {
    QString hash;
    std::optional<QString> options;
    std::optional<AIScore> score;
    std::optional<QString> state;
    std::optional<QString> reason;
    std::optional<QString> rules;
    bool kept = false;
    bool operator==(const Known &) const = default;
};

// One AI answer handed to rememberAI.
struct AIAnswer {
    QString id;
    QString hash;
    AIScore score;
};

// The verdict of a comment's stored AI scores.
struct Problem {
    double prob = 0;
    QString kind;
    bool operator==(const Problem &) const = default;
};

// One calendar day of the statistics trend.
struct DayCount {
    QDateTime day;   // start of the day in the local calendar
    int deleted = 0;
    int flagged = 0;
    bool operator==(const DayCount &) const = default;
};

// An author whose comments were deleted.
struct Author {
    QString site;
    QString name;
    int deleted = 0;
    std::optional<QString> avatar;
    QString identity() const { return site + QLatin1Char(':') + name; }
    bool operator==(const Author &) const = default;
};

// One scan or deletion run.
struct Run {
    enum class Kind { Scan, Delete };
    qint64 id = 0;
    QString session;
    Kind kind = Kind::Scan;
    QString site;
    QString post;
    QDateTime at;
    int total = 0;
    int flagged = 0;
    int added = 0;
    int deleted = 0;
    bool failed = false;
    QString note;
    bool automatic = false;   // started by automatic monitoring ("auto")
    int items = 0;            // run items stored; ignored when a run is written
    // A scan whose read stopped short of the post's end: why, as the page's message code
    // (show it through localizedSiteMessage). Empty for a read to the end or to the owner's
    // limit, and for a run stored without it.
    QString partial;

    static QString kindName(Kind kind);   // "scan" / "delete"
    bool operator==(const Run &) const = default;
};

// The outcome of one comment within a run.
struct Item {
    QString id;
    QString state;
    QString kind;
    QString reason;
    std::optional<double> aiProb;
    QStringList hits;
    bool fresh = false;
    bool operator==(const Item &) const = default;
};

// One post row.
struct Post {
    QString site;
    QString url;
    QString title;
    QDateTime scannedAt;
    int total = 0;
    int flagged = 0;
    bool watched = false;
    int deleted = 0;
    std::optional<QString> thumbnail;
    std::optional<QDateTime> fullAt;
    // The address the post was found under when it differs from its key (an Instagram reel).
    std::optional<QString> address;
    // Why the post's last read stopped short of its end, as for Run::partial.
    QString partial;
    // The address that opens the post; its key stays its identity.
    QString openAddress() const { return address.value_or(url); }
    bool operator==(const Post &) const = default;
};

// A channel post found by discovery and not scanned yet.
struct Found {
    QString site;
    QString url;
    QString title;
    std::optional<QString> thumbnail;
    std::optional<QString> address;   // as for Post
    std::optional<qint64> comments;   // the site's own count of its comments, where it gave one
    bool operator==(const Found &) const = default;
};

struct Stats {
    int posts = 0;
    int watched = 0;
    int comments = 0;   // every comment the history holds, deleted ones and those gone too
    int flagged = 0;
    int deleted = 0;
    // The comments still on the posts, as each post's row counts them (its total): what the
    // window means by a post's comments.
    int onPosts = 0;
    int partial = 0;   // posts whose last read stopped short of their end
    bool operator==(const Stats &) const = default;
};

// The pending spam (with its text) of some posts: how many, and the lowest AI probability.
struct PendingSummary {
    int count = 0;
    std::optional<double> lowestProb;
    bool operator==(const PendingSummary &) const = default;
};

struct Counts {
    int total = 0;
    int flagged = 0;
    bool operator==(const Counts &) const = default;
};

// A thread of a post as the history knows it: its replies still on the post that a scan
// collected, and the site's own count of its replies at the last scan (none where the site
// gave none) with whether the site showed that the owner wrote one of them (none where it
// did not say).
struct Thread {
    QList<Record> replies;
    std::optional<qint64> siteReplies;
    std::optional<bool> ownerReplied;
    bool operator==(const Thread &) const = default;
};

// After a complete scan of a post that saw `seen`: each stored comment of the post it did not
// see is recorded as deleted where our deletion of it was under way, as gone with its thread
// where our deletion took its thread (then or before), otherwise as gone from the site. None
// when the history could not take it.
struct Unseen {
    QStringList deleted;
    QStringList gone;
    QStringList withThread;
};

// What comments(post, limit) holds apart from its order: its pending spam with a text (in
// its order), and how many of its other comments are neither deleted nor without a text.
struct Outline {
    QList<Record> pending;
    int others = 0;
    bool operator==(const Outline &) const = default;
};

// What a scan leaves in the history: its comments with their verdicts and AI answers, the
// post's row and, for a recorded scan, its run. The run's total and flagged count are the
// post's as stored; `items` makes its items from the post's pending spam as stored.
struct ScanRecord {
    QList<Comment> comments;
    std::optional<QString> rules;
    TextHashes hashes;
    QList<AIAnswer> answers;
    QString aiOptions;
    Post post;   // its scannedAt is the comments' sighting time
    std::optional<Run> run;
    // The run's items of the comments new since the post's last scan; the comments still pending
    // after the record are listed before them, as they stand then.
    QList<Item> freshItems;
    // With a complete collection: the ids it saw; the post's other stored comments are
    // settled as deleted (our deletion was under way) or gone from the site.
    std::optional<QSet<QString>> completeSeen;
};

struct Recorded {
    bool stored = false;
    // Not written yet: held behind the writes before it, kept on disk, and made once the file
    // takes it (another program's lock, the check of the file), this run or the next.
    bool held = false;
    Counts counts;            // the post's counts after the record
    qint64 run = 0;           // the run's id, when one was logged
    int runFlagged = 0;       // the flagged comments that run counts (of those read, when it stopped short)
    QString error;            // why it was not stored, when asked for
    int settledDeleted = 0;   // unseen comments settled as deleted by us, with their threads too
};

// Where a record stands in the order comments() reads: newest seen first, then newest
// published, then stored first.
struct RecordKey {
    double seenAt = 0;
    double publishedAt = 0;
    qint64 rowid = 0;
    bool before(const RecordKey &o) const
    {
        if (seenAt != o.seenAt)
            return seenAt > o.seenAt;
        if (publishedAt != o.publishedAt)
            return publishedAt > o.publishedAt;
        return rowid < o.rowid;
    }
};

// ---- of ScanStore itself ----

// How a store uses its file: the application's own, or a second reader beside it (another
// thread's export) that never changes the file: no schema, no upgrade, no purge.
enum class Access { readWrite, readOnly };

// Which connection to its file a writer is:
// - own: the only one (a test, a tool, another program): at its open it checks a file of an
//   earlier run, brings it up to date whole and runs a first batch of the expiry;
// - window: the window's, with StoreThread beside it (attach()): it never waits for the check
//   of a file of an earlier run nor for another writer's lock, its writes held for the
//   history's thread meanwhile (see attach()), and leaves the expiry and the long part of an
//   upgrade to that thread;
// - history: StoreThread's own beside the window's: it makes those, and the writes held.
enum class Role { own, window, history };

// What StoreThread gives the two stores it works with, in one call each (attach()).
struct Hooks {
    // The window's: told of each write it holds, and of the open of a file still to be
    // checked (to have the check started).
    std::function<void()> whenHeld;
    // The history's: whether a check it would wait for is to end, or not start (the
    // application ends).
    std::function<bool()> stopChecking;
};

// The file as this connection sees it: two equal marks say that nothing was written to it in
// between, by this connection or any other. None while the history is not open.
struct Mark {
    qint64 connection = 0;   // which opening of the file
    qint64 others = 0;       // the file's data version: other connections' commits
    qint64 own = 0;          // this connection's changes
    bool operator==(const Mark &) const = default;
};

// What one step of an upgrade made (HistorySchema::upgradeStep()).
enum class Upgrade {
    done,      // nothing is left to make
    more,      // a part was made; others are left
    gaveWay,   // the part gave way to another connection's write (rolled back; make it again)
    failed,    // the file could not be written (locked by another copy, full); the next open goes on
};

}   // namespace vt::store

// Records are moved in bulk when a list of them grows.
Q_DECLARE_TYPEINFO(vt::store::Record, Q_RELOCATABLE_TYPE);
