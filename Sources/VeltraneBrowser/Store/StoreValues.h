#pragma once
// The values the history hands in and out: a post's key, stored comments, runs, posts and the
// statistics. Plain data, no connection; ScanStore names each of them as its own (ScanStore::Record).

#include "Wire/AIScore.h"
#include "Wire/Comment.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace vt::store {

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

}   // namespace vt::store

// Records are moved in bulk when a list of them grows.
Q_DECLARE_TYPEINFO(vt::store::Record, Q_RELOCATABLE_TYPE);
