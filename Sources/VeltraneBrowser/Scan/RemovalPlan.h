#pragma once
// What a deletion pass deletes and what the owner is asked: the plans of the deletion on the open
// post and of stored records, the replies that go with the chosen threads, the questions.

#include "Base/Alerts.h"
#include "Scan/RecordPicks.h"
#include "Store/ScanStore.h"
#include "Wire/Comment.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <ranges>
#include <span>

class RemovalPlan {
    // The deletion's texts keep the context they are translated in.
    Q_DECLARE_TR_FUNCTIONS(RemovalJob)

public:
    // Every deletion works in passes of at most `pass` comments or stored records.
    static constexpr int pass = 30;
    static const QString &idOf(const QString &id) { return id; }
    static const QString &idOf(const ScanStore::Record &r) { return r.id; }
    template <typename T>
    struct Plan {
        QList<T> now;   // this pass
        // Those left for a later pass, read in the list given, which is shared rather than copied
        // (the owner's picks of a long history are a hundred thousand records), less the unticked.
        auto later() const
        {
            return std::span<const T>(given.constData(), given.size()).subspan(from)
                | std::views::filter([this](const T &item) { return isPicked(item); });
        }
        int deferred() const
        {
            return unpicked.isEmpty() ? int(given.size() - from) : int(std::ranges::distance(later()));
        }
        bool isPicked(const T &item) const { return unpicked.isEmpty() || !unpicked.contains(idOf(item)); }
        QList<T> given;
        QSet<QString> unpicked;   // ids of `given` the owner left out
        qsizetype from = 0;
    };
    // The first pass of `items`, less those whose ids are in `unpicked`.
    template <typename T>
    static Plan<T> plan(const QList<T> &items, const QSet<QString> &unpicked = {})
    {
        Plan<T> out;
        out.given = items;
        out.unpicked = unpicked;
        if (unpicked.isEmpty()) {
            out.now = items.mid(0, pass);
            out.from = out.now.size();
            return out;
        }
        for (; out.from < items.size() && out.now.size() < pass; ++out.from) {
            if (out.isPicked(items.at(out.from)))
                out.now.append(items.at(out.from));
        }
        return out;
    }

    // The replies the site deletes with the chosen comments: deleting a comment that starts a
    // thread takes the whole thread. Replies chosen themselves are not counted. Wide counts: the
    // site's count of a thread's replies is the page's word, up to 2^53.
    struct Replies {
        qint64 count = 0;
        qint64 unflagged = 0;   // not flagged as spam
        qint64 owner = 0;       // written by the owner
        // Of `count`, those the scan did not read (the site's own count), whether the site shows
        // that the owner wrote one of those, and whether some are of a thread where the site does
        // not say.
        qint64 unread = 0;
        bool ownerUnread = false;
        bool ownerUnknown = false;
        bool operator==(const Replies &) const = default;
        Replies &operator+=(const Replies &other);
    };
    // Of `comments`, the replies that go with the threads of `ids`, by thread.
    static QHash<QString, QList<Comment>> threadsOf(const QList<Comment> &comments, const QStringList &ids);
    static Replies count(const QHash<QString, QList<Comment>> &threads);
    // The replies of the chosen threads of `ids` that the site counts but `comments` lacks.
    static Replies unread(const QList<Comment> &comments, const QStringList &ids);
    // What the history holds of the threads of `ids` on `post` and `known` lacks: a thread `known`
    // does not show (with the site's count of its replies at the last scan), and the stored
    // replies of each thread whose replies `known` does not hold in full. The site deletes those
    // with their thread whether or not the page showed them.
    static QList<Comment> fromHistory(ScanStore &store, const ScanStore::PostKey &post, const QList<Comment> &known,
                                      const QStringList &ids);

    // The ticked spam comments of `comments`, in page order.
    static QStringList selectedIn(const QList<Comment> &comments);
    // A deletion on the open post: this pass of the ticked spam comments, the rest deferred, and
    // the replies that go with their threads.
    struct PagePlan {
        Plan<QString> ids;
        QHash<QString, QList<Comment>> threads;
        Replies replies;
    };
    static PagePlan planPage(const QList<Comment> &comments);
    // The same for the comments `ids` of `comments`, in the order given.
    static PagePlan planPage(const QList<Comment> &comments, const QStringList &ids);
    // A deletion of stored records: this pass, by post in the order the posts first come.
    struct StoredPlan {
        Plan<ScanStore::Record> records;
        QStringList posts;
        QHash<QString, QList<ScanStore::Record>> byPost;
        QStringList ids;
    };
    static StoredPlan planStored(const RecordPicks &picks);
    // The replies the site deletes with the picked threads, as the history knows them: those a
    // scan collected, and the rest of each thread's replies by the site's count at that scan.
    static Replies storedReplies(ScanStore &store, const StoredPlan &plan);

    // The confirmation of a deletion of `count` comments and the replies that go with them;
    // "Delete <count>" is the second button.
    static Alerts::Question question(int count, Replies replies);
    static Alerts::Question question(int count) { return question(count, Replies()); }
    // The confirmation of a deletion the connected agent asked for: says so, names the post and
    // shows the comments it would delete.
    static Alerts::Question agentQuestion(const QList<Comment> &chosen, Replies replies, const QString &post);
    // How many chosen comments the agent's question shows by name.
    static constexpr int agentShown = 5;
    // The sentence a deletion's status ends with when `n` replies left with their threads.
    static QString wentWithThreadsText(qint64 n);
};
