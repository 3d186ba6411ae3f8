// Comment records: the upsert after a scan, verdicts, AI answers and the marks.
#include "Rules/AIRules.h"
#include "Store/ScanStore.h"
#include "Store/ScanStorePass.h"
#include "Store/ScanStoreSql.h"
#include "Rules/SpamRules.h"

#include <QSet>

#include <algorithm>

#include <sqlite3.h>

using namespace vt::sql;

namespace {

// The kind stored with a verdict: the AI kind, else the word-list kind, else "spam"; empty unless spam.
QString storedKind(const Comment &c)
{
    // A comment that is not spam stores an empty string, not NULL.
    if (c.verdict() != Comment::Verdict::spam)
        return QLatin1String("");
    if (c.aiKind)
        return *c.aiKind;
    // Without an AI kind, a built-in word-list hit on the reason supplies the kind.
    if (const auto hit = SpamRules::builtinHit(c.reason))
        return hit->kind;
    return QStringLiteral("spam");
}

}   // namespace

// ---- writers ---------------------------------------------------------------------------

bool ScanStore::remember(const QString &site, const QString &post, const QList<Comment> &comments,
                         const std::optional<QString> &rules, const QDateTime &now, const TextHashes &hashes)
{
    // Goes through pass, so the upsert is either made now or held for the history's thread under
    // the name "remember".
    return pass("remember", &ScanStore::rememberNow, site, post, comments, rules, now, hashes);
}

bool ScanStore::rememberNow(const QString &site, const QString &post, const QList<Comment> &comments,
                            const std::optional<QString> &rules, const QDateTime &now, const TextHashes &hashes)
{
    if (!open())
        return false;
    // Up to 40 comments a statement (at most 840 parameters, within every SQLite's limit): the kept
    // totals' triggers make SQLite save each changed page once a statement, so one statement a
    // comment would cost twice the plain insert. The rows are upserted in order, exactly as one
    // statement each would do.
    constexpr qsizetype perStatement = 40;
    // A file whose upgrade was blocked has no author_id column yet: its rows are written without.
    static const QString head = QStringLiteral(
        "INSERT INTO comments (site, id, post, hash, seen_at, first_seen_at, author, text, published_at, like_count, "
        "state, kind, reason, ai_prob, avatar, rules");
    // Sixteen base placeholders. Owner, the three count columns and author_id can add five more,
    // which is why args reserves 21 values per comment.
    static const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    // Without the columns of comments gone from their post (a blocked upgrade), rows go without them.
    static const QString goneHead = QStringLiteral(", owner");
    static const QString goneRow = QStringLiteral(", ?");
    // A comment seen again is no longer gone or being removed, and its owner flag is refreshed.
    static const QString goneTail = QStringLiteral(
        ", gone = NULL, gone_at = NULL, removing_at = NULL, owner = excluded.owner");
    // The same comment always has the same author: a page that gives no id (its rendered list
    // read instead of its data) leaves a stored id in place, unless author texts are not kept.
    // The site's count of a thread's replies as this scan read it; a reply keeps its thread.
    static const QString countHead = QStringLiteral(", reply_count, owner_replied, thread");
    static const QString countRow = QStringLiteral(", ?, ?, ?");
    // The thread COALESCE keeps a stored thread when the new scan gives none.
    static const QString countTail = QStringLiteral(
        ", reply_count = excluded.reply_count, owner_replied = excluded.owner_replied, "
        "thread = COALESCE(excluded.thread, comments.thread)");
    // Example: a scan that stores texts but gives no author id keeps the stored id. A scan that
    // does not store texts binds NULL text and NULL id, so the ELSE branch clears the stored id.
    static const QString idTail = QStringLiteral(
        ", author_id = CASE WHEN excluded.author_id IS NULL AND excluded.text IS NOT NULL THEN comments.author_id "
        "ELSE excluded.author_id END");
    // On a conflict at (site, id), deleted_at is cleared and first_seen_at keeps the earliest
    // value. kept_at, options and the three scores survive only while the hash matches, so a
    // changed text drops the keep mark and the AI answers given for the old text.
    static const QString tail = QStringLiteral(
        "\nON CONFLICT (site, id) DO UPDATE SET post = excluded.post, seen_at = excluded.seen_at, "
        "rules = excluded.rules, author = excluded.author, text = excluded.text, "
        "published_at = excluded.published_at, like_count = excluded.like_count, state = excluded.state, "
        "kind = excluded.kind, reason = excluded.reason, ai_prob = excluded.ai_prob, deleted_at = NULL, "

        "first_seen_at = COALESCE(comments.first_seen_at, excluded.first_seen_at), "
        "kept_at = CASE WHEN comments.hash = excluded.hash THEN comments.kept_at ELSE NULL END, "
        "options = CASE WHEN comments.hash = excluded.hash THEN comments.options ELSE NULL END, "
        "spam = CASE WHEN comments.hash = excluded.hash THEN comments.spam ELSE NULL END, "
        "abuse = CASE WHEN comments.hash = excluded.hash THEN comments.abuse ELSE NULL END, "
        "sexual = CASE WHEN comments.hash = excluded.hash THEN comments.sexual ELSE NULL END, "
        "avatar = CASE WHEN excluded.avatar IS NULL AND excluded.text IS NOT NULL THEN comments.avatar "
        "ELSE excluded.avatar END, "
        "hash = excluded.hash");
    // The column order here must match the order in which values are appended for each comment
    // below: the base sixteen, then owner, then the counts, then author_id.
    auto upsert = [&](qsizetype rows, bool withIds, bool withGone, bool withCounts) {
        QString sql = head + (withGone ? goneHead : QString()) + (withCounts ? countHead : QString())
            + (withIds ? QStringLiteral(", author_id) VALUES ") : QStringLiteral(") VALUES "));
        for (qsizetype i = 0; i < rows; ++i) {
            if (i)
                sql += QStringLiteral(", ");
            sql += row + (withGone ? goneRow : QString()) + (withCounts ? countRow : QString())
                + (withIds ? QStringLiteral(", ?)") : QStringLiteral(")"));
        }
        return sql + tail + (withGone ? goneTail : QString()) + (withCounts ? countTail : QString())
            + (withIds ? idTail : QString());
    };
    // Built once per process for full 40-row slices. It is indexed
    // [withIds][withGone][withCounts], the same order used at the exec below.
    static const QString full[2][2][2] =
        {{{upsert(perStatement, false, false, false), upsert(perStatement, false, false, true)},
          {upsert(perStatement, false, true, false), upsert(perStatement, false, true, true)}},
         {{upsert(perStatement, true, false, false), upsert(perStatement, true, false, true)},
          {upsert(perStatement, true, true, false), upsert(perStatement, true, true, true)}}};
    // One choice for the whole write; a write kept without texts is made without them.
    const bool storeText = !m_heldHashes && this->storeText();
    const TextHashes &known = m_heldHashes ? *m_heldHashes : hashes;
    const bool withIds = m_authorIds;
    const bool withGone = m_goneColumns;
    const bool withCounts = m_countColumns;
    // The same time fills seen_at and first_seen_at; on a conflict, the stored first_seen_at is
    // kept instead.
    const double t = seconds(now);
    const QVariant rulesValue = orNull(rules);
    // The first slice that fails stops the loop, and its false is what transaction receives.
    return transaction([&] {
        for (qsizetype from = 0; from < comments.size(); from += perStatement) {
            const qsizetype count = std::min(perStatement, comments.size() - from);
            QVariantList args;
            args.reserve(count * 21);
            for (const Comment &c : comments.mid(from, count)) {
                args << site << c.id << post << known.of(c.id, c.text) << t << t
                     << (storeText ? QVariant(c.authorName) : QVariant()) << (storeText ? QVariant(c.text) : QVariant())
                     << orNull(c.publishedAt) << orNull(c.likeCount) << c.state << storedKind(c) << c.reason
                     << orNull(c.aiProb) << (storeText ? orNull(c.avatar) : QVariant()) << rulesValue;
                if (withGone)
                    args << (c.isOwner ? 1 : 0);
                if (withCounts) {
                    const QString thread = c.threadId();
                    // Reply counts are kept only for top-level comments with a non-negative count.
                    // owner_replied also needs that count; otherwise both are NULL.
                    const bool counted = thread.isEmpty() && c.replyCount && *c.replyCount >= 0;
                    args << (counted ? QVariant(*c.replyCount) : QVariant())
                         << (counted && c.ownerReplied ? QVariant(*c.ownerReplied ? 1 : 0) : QVariant())
                         << (thread.isEmpty() ? QVariant() : QVariant(thread));
                }
                if (withIds) {
                    // An id that is blank after trimming, or any id while texts are not stored, is
                    // bound as NULL.
                    const QString id = c.authorId ? c.authorId->trimmed() : QString();
                    args << (storeText && !id.isEmpty() ? QVariant(id) : QVariant());
                }
            }
            // A full slice reuses one cached statement; the last, shorter one is prepared once.
            const bool stored = count == perStatement ? exec(full[withIds][withGone][withCounts], args)
                                                      : exec(upsert(count, withIds, withGone, withCounts), args, false);
            if (!stored)
                return false;
        }
        return true;
    });
}

bool ScanStore::rememberVerdicts(const QString &site, const QList<Comment> &comments)
{
    return pass("rememberVerdicts", &ScanStore::rememberVerdictsNow, site, comments);
}

bool ScanStore::rememberVerdictsNow(const QString &site, const QList<Comment> &comments)
{
    if (!open())
        return false;
    // Updates only rows already stored; ids the history lacks change nothing and are not reported.
    return transaction([&] {
        for (const Comment &c : comments) {
            if (!exec(QStringLiteral("UPDATE comments SET state = ?, kind = ?, reason = ?, ai_prob = ? "
                                     "WHERE site = ? AND id = ?"),
                      {c.state, storedKind(c), c.reason, orNull(c.aiProb), site, c.id}))
                return false;
        }
        return true;
    });
}

bool ScanStore::rememberAI(const QString &site, const QList<AIAnswer> &answers, const QString &options)
{
    return pass("rememberAI", &ScanStore::rememberAINow, site, answers, options);
}

bool ScanStore::rememberAINow(const QString &site, const QList<AIAnswer> &answers, const QString &options)
{
    if (!open())
        return false;
    return transaction([&] {
        for (const AIAnswer &a : answers) {
            // The hash test drops answers for a text that has changed since it was scored, leaving
            // the newer text without scores.
            if (!exec(QStringLiteral("UPDATE comments SET options = ?, spam = ?, abuse = ?, sexual = ? "
                                     "WHERE site = ? AND id = ? AND hash = ?"),
                      {options, a.score.spam, a.score.abuse, a.score.sexual, site, a.id, a.hash}))
                return false;
        }
        return true;
    });
}

bool ScanStore::markKept(const QString &site, const QStringList &ids, const QDateTime &now)
{
    return pass("markKept", &ScanStore::markKeptNow, site, ids, now);
}

bool ScanStore::markKeptNow(const QString &site, const QStringList &ids, const QDateTime &now)
{
    // stamp sets kept_at and adds ids the history does not hold to m_unheld.
    return stamp(QStringLiteral("kept_at"), site, ids, now);
}

bool ScanStore::markDeleted(const QString &site, const QStringList &ids, const QDateTime &now)
{
    return pass("markDeleted", &ScanStore::markDeletedNow, site, ids, now);
}

bool ScanStore::markDeletedNow(const QString &site, const QStringList &ids, const QDateTime &now)
{
    return stamp(QStringLiteral("deleted_at"), site, ids, now);
}

bool ScanStore::markDeleted(const PostKey &post, const QStringList &ids, const QDateTime &now)
{
    // An empty list returns true without going through pass.
    if (ids.isEmpty())
        return true;
    return pass("markPostDeleted", &ScanStore::markPostDeletedNow, post, ids, now);
}

bool ScanStore::markPostDeletedNow(const PostKey &post, const QStringList &ids, const QDateTime &now)
{
    if (!open())
        return false;
    // removed is given the number of ids passed in, not the number of rows that stamp changed.
    return transaction(
        [&] { return stamp(QStringLiteral("deleted_at"), post.site, ids, now) && removed(post.url, int(ids.size())); });
}

// Runs `head` + "(ids)" over the ids in slices; `head` ends with "id IN ".
bool ScanStore::updateIds(const QString &head, const QVariantList &args, const QStringList &ids)
{
    // Every slice runs even after one fails, since exec is evaluated before && ok; the result is
    // false if any slice failed.
    bool ok = true;
    chunked(ids, [&](const QString &marks, const QStringList &part) {
        QVariantList all = args;
        for (const QString &id : part)
            all.append(id);
        ok = exec(head + QLatin1Char('(') + marks + QLatin1Char(')'), all, false) && ok;
    });
    return ok;
}

bool ScanStore::markRemoving(const PostKey &post, const QStringList &ids, const QDateTime &now)
{
    return pass("markRemoving", &ScanStore::markRemovingNow, post, ids, now);
}

bool ScanStore::markRemovingNow(const PostKey &post, const QStringList &ids, const QDateTime &now)
{
    // A file whose upgrade was blocked keeps no such marks this run; the next run adds them.
    if (ids.isEmpty() || (open() && !m_goneColumns))
        return true;
    if (!open())
        return false;
    return transaction([&] {
        return updateIds(QStringLiteral("UPDATE comments SET removing_at = ? WHERE site = ? AND id IN "),
                         {seconds(now), post.site}, ids);
    });
}

bool ScanStore::settleRemoving(const PostKey &post, const QStringList &ids)
{
    return pass("settleRemoving", &ScanStore::settleRemovingNow, post, ids);
}

bool ScanStore::settleRemovingNow(const PostKey &post, const QStringList &ids)
{
    if (ids.isEmpty() || (open() && !m_goneColumns))
        return true;
    if (!open())
        return false;
    // Clears removing_at for the ids, undoing markRemoving without marking anything deleted.
    return transaction([&] {
        return updateIds(QStringLiteral("UPDATE comments SET removing_at = NULL WHERE site = ? AND id IN "),
                         {post.site}, ids);
    });
}

namespace {

QString goneText(ScanStore::Gone why)
{
    // Any value other than withThread is written as "site".
    return why == ScanStore::Gone::withThread ? QStringLiteral("thread") : QStringLiteral("site");
}

}   // namespace

bool ScanStore::markGone(const PostKey &post, const QStringList &ids, Gone why, const QDateTime &now)
{
    return pass("markGone", &ScanStore::markGoneNow, post, ids, why, now);
}

bool ScanStore::markGoneNow(const PostKey &post, const QStringList &ids, Gone why, const QDateTime &now)
{
    if (ids.isEmpty() || (open() && !m_goneColumns))
        return true;
    if (!open())
        return false;
    // A comment recorded as deleted stays so.
    if (why == Gone::fromSite) {
        // Gone from the site sets only gone and gone_at. deleted_at stays NULL, so these comments
        // never count as the owner's deletions.
        return transaction([&] {
            return updateIds(QStringLiteral("UPDATE comments SET gone = ?, gone_at = ? WHERE site = ? AND post = ? "
                                            "AND deleted_at IS NULL AND id IN "),
                             {goneText(why), seconds(now), post.site, post.url}, ids);
        });
    }
    // Our deletion took them off the post: deleted, and counted with the post's deletions.
    qint64 taken = 0;
    // Counted before the update, since afterwards deleted_at is set and the same query would find
    // none. Only rows not already deleted reach removed(). Example: five ids, two of them deleted
    // earlier, give taken = 3.
    chunked(ids, [&](const QString &marks, const QStringList &part) {
        QVariantList args{post.site, post.url};
        for (const QString &id : part)
            args.append(id);
        const Rows rows = run(QStringLiteral("SELECT COUNT(*) FROM comments WHERE site = ? AND post = ? AND "
                                             "deleted_at IS NULL AND id IN (")
                                  + marks + QLatin1Char(')'),
                              args);
        taken += rows.isEmpty() || rows.first().isEmpty() ? 0 : integer(rows.first().first());
    });
    return transaction([&] {
        return updateIds(QStringLiteral("UPDATE comments SET gone = ?, gone_at = ?, deleted_at = ? WHERE site = ? AND "
                                        "post = ? AND deleted_at IS NULL AND id IN "),
                         {goneText(why), seconds(now), seconds(now), post.site, post.url}, ids)
            && removed(post.url, int(taken));
    });
}

bool ScanStore::markTaken(const PostKey &post, const QStringList &deleted, const QList<Comment> &unstored,
                          const QStringList &replies, const QDateTime &now, const QHash<QString, qint64> &unreadGone)
{
    return pass("markTaken", &ScanStore::markTakenNow, post, deleted, unstored, replies, now, unreadGone);
}

bool ScanStore::markTakenNow(const PostKey &post, const QStringList &deleted, const QList<Comment> &unstored,
                             const QStringList &replies, const QDateTime &now, const QHash<QString, qint64> &unreadGone)
{
    if (!open())
        return false;
    // Only positive counts are written; zero or negative values leave unread_gone as it was.
    const auto counted = [&] {
        // A file whose upgrade was blocked keeps no such counts this run.
        if (!m_countColumns)
            return true;
        for (auto it = unreadGone.constBegin(); it != unreadGone.constEnd(); ++it) {
            if (it.value() > 0
                && !exec(QStringLiteral("UPDATE comments SET unread_gone = ? WHERE site = ? AND post = ? AND id = ?"),
                         {it.value(), post.site, post.url, it.key()}, false))
                return false;
        }
        return true;
    };
    return transaction([&] {
        // Empty deleted or unstored lists skip those writes. replies goes to markGone as given,
        // and counted runs last, within the same transaction call.
        return (deleted.isEmpty() || markDeleted(post, deleted, now))
            && (unstored.isEmpty() || remember(post.site, post.url, unstored, std::nullopt, now))
            && markGone(post, replies, Gone::withThread, now) && counted();
    });
}

QList<ScanStore::Record> ScanStore::threadReplies(const QString &site, const QString &post, const QStringList &threads)
{
    QList<Record> out;
    if (!open())
        return out;
    // A reply's id is its thread's id and a dot: the ids from "<thread>." up to "<thread>/".
    for (const QString &thread : threads) {
        // Ids with a dot are already replies and cannot head a thread.
        if (thread.isEmpty() || thread.contains(QLatin1Char('.')))
            continue;
        // '/' follows '.' in character order, so every id beginning with "<thread>." lies strictly
        // between the two bounds. Example: thread "abc" matches "abc.1" and "abc.9x", but not
        // "abc" or "abcd".
        out += readRecords(recordSql()
                               + QStringLiteral("FROM comments WHERE site = ? AND id > ? AND id < ? AND post = ? AND "
                                                "deleted_at IS NULL AND ")
                               + currentSql() + QStringLiteral(" ORDER BY rowid"),
                           {site, thread + QLatin1Char('.'), thread + QLatin1Char('/'), post});
    }
    return out;
}

QHash<QString, ScanStore::Thread> ScanStore::threads(const QString &site, const QString &post,
                                                     const QStringList &threads)
{
    QHash<QString, Thread> out;
    if (!open())
        return out;
    for (const QString &id : threads) {
        // Duplicate thread ids are read once.
        if (id.isEmpty() || id.contains(QLatin1Char('.')) || out.contains(id))
            continue;
        Thread thread;
        QSet<QString> seen;
        // seen keeps a reply that is found both by its id prefix and by its thread column from
        // being listed twice.
        for (const Record &r : threadReplies(site, post, {id})) {
            seen.insert(r.id);
            thread.replies.append(r);
        }
        if (m_countColumns) {
            // Replies that name their thread (ids of their own, as on Instagram).
            for (const Record &r : readRecords(recordSql()
                                                   + QStringLiteral("FROM comments WHERE site = ? AND post = ? AND "
                                                                    "thread = ? AND deleted_at IS NULL AND ")
                                                   + currentSql() + QStringLiteral(" ORDER BY rowid"),
                                               {site, post, id})) {
                if (!seen.contains(r.id)) {
                    seen.insert(r.id);
                    thread.replies.append(r);
                }
            }
            const Rows counts = run(QStringLiteral("SELECT reply_count, owner_replied FROM comments WHERE site = ? "
                                                   "AND id = ? AND post = ?"),
                                    {site, id, post});
            // A count no page could have given (a damaged file) is no count.
            if (!counts.isEmpty() && counts.first().size() >= 2 && isInteger(counts.first().at(0))
                && counts.first().at(0).toLongLong() >= 0
                && counts.first().at(0).toLongLong() <= qint64(JsonReader::maxMagnitude)) {
                // siteReplies is set only from a valid count; ownerReplied also needs an integer
                // owner_replied.
                thread.siteReplies = counts.first().at(0).toLongLong();
                if (isInteger(counts.first().at(1)))
                    thread.ownerReplied = integer(counts.first().at(1)) != 0;
            }
        }
        out.insert(id, thread);
    }
    return out;
}

std::optional<ScanStore::Unseen> ScanStore::settleUnseen(const PostKey &post, const QSet<QString> &seen,
                                                         const QDateTime &now)
{
    if (!open())
        return std::nullopt;
    Unseen out;
    // Without the gone columns nothing is marked, and the empty result is returned as success.
    if (!m_goneColumns)
        return out;
    // A reply names its thread, or (YouTube) starts with its id and a dot.
    QHash<QString, QString> threadOf;
    const QString sql = QStringLiteral("SELECT id, removing_at, ")
        + (m_countColumns ? QStringLiteral("thread") : QStringLiteral("NULL"))
        + QStringLiteral(" FROM comments WHERE site = ? AND post = ? AND deleted_at IS NULL AND gone IS NULL");
    const bool read = each(sql, {post.site, post.url}, false, [&](const Row &row) {
        if (row.size() < 3 || !isText(row.at(0)))
            return true;
        const QString id = row.at(0).toString();
        // Comments the scan saw are left alone. The rest are split by removing_at: a real time
        // means our deletion was under way, and anything else means the site took them.
        if (seen.contains(id))
            return true;
        (isReal(row.at(1)) ? out.deleted : out.gone).append(id);
        // Without a thread column, the thread is the part of the id before its first dot. An id
        // with neither a thread nor a dot is its own thread and is not recorded as a reply.
        const QString thread = isText(row.at(2)) ? row.at(2).toString() : id.section(QLatin1Char('.'), 0, 0);
        if (thread != id)
            threadOf.insert(id, thread);
        return true;
    });
    if (!read)
        return std::nullopt;
    if (out.deleted.isEmpty() && out.gone.isEmpty())
        return out;
    // Our deletion of a thread took its replies with it, whenever it was recorded.
    if (!threadOf.isEmpty()) {
        // deleted holds both the ids settled as deleted now and every id of the post deleted
        // before, so a reply whose thread was deleted in an earlier run also moves from gone to
        // withThread.
        QSet<QString> deleted(out.deleted.begin(), out.deleted.end());
        if (!each(QStringLiteral("SELECT id FROM comments WHERE site = ? AND post = ? AND deleted_at IS NOT NULL"),
                  {post.site, post.url}, false, [&](const Row &row) {
                      if (!row.isEmpty() && isText(row.at(0)))
                          deleted.insert(row.at(0).toString());
                      return true;
                  }))
            return std::nullopt;
        out.gone.removeIf([&](const QString &id) {
            const auto thread = threadOf.constFind(id);
            if (thread == threadOf.constEnd() || !deleted.contains(*thread))
                return false;
            out.withThread.append(id);
            return true;
        });
    }
    // removed() counts the deleted and withThread comments, but not the plain gone ones.
    const bool ok = transaction([&] {
        // Our deletion of these was under way when it was cut short: the site took them.
        return updateIds(QStringLiteral(
                             "UPDATE comments SET deleted_at = ?, removing_at = NULL WHERE site = ? AND id IN "),
                         {seconds(now), post.site}, out.deleted)
            && updateIds(QStringLiteral("UPDATE comments SET gone = ?, gone_at = ?, deleted_at = ?, removing_at = "
                                        "NULL WHERE site = ? AND id IN "),
                         {goneText(Gone::withThread), seconds(now), seconds(now), post.site}, out.withThread)
            && removed(post.url, int(out.deleted.size() + out.withThread.size()))
            && updateIds(QStringLiteral("UPDATE comments SET gone = ?, gone_at = ? WHERE site = ? AND id IN "),
                         {goneText(Gone::fromSite), seconds(now), post.site}, out.gone);
    });
    // Any failure, in the reads or in the transaction, gives nullopt rather than a partial result.
    if (!ok)
        return std::nullopt;
    return out;
}

// `column` is one of our own column names, never data.
bool ScanStore::stamp(const QString &column, const QString &site, const QStringList &ids, const QDateTime &now)
{
    if (!open())
        return false;
    bool ok = true;
    qint64 changed = 0;
    chunked(ids, [&](const QString &marks, const QStringList &part) {
        QVariantList args{seconds(now), site};
        for (const QString &id : part)
            args.append(id);
        ok = exec(QStringLiteral("UPDATE comments SET ") + column + QStringLiteral(" = ? WHERE site = ? AND id IN (")
                      + marks + QLatin1Char(')'),
                  args, false)
            && ok;
        // Changes are summed over the slices so the total can be compared with the number of ids
        // given.
        changed += sqlite3_changes64(m_db);
    });
    // A comment the history does not hold is not marked by this: said, never taken for marked.
    if (ok && changed < ids.size()) {
        // Example: ids {a, b, c} with only a and b stored give changed 2, so c is appended to
        // m_unheld. An id repeated in ids or already in m_unheld is appended only once.
        QSet<QString> held;
        chunked(ids, [&](const QString &marks, const QStringList &part) {
            QVariantList args{site};
            for (const QString &id : part)
                args.append(id);
            ok = each(
                     QStringLiteral("SELECT id FROM comments WHERE site = ? AND id IN (") + marks + QLatin1Char(')'),
                     args, false,
                     [&](const Row &row) {
                held.insert(row.at(0).toString());
                return true;
                     })
                && ok;
        });
        // pass clears m_unheld only at depth 0, so the list gathers unheld ids across every stamp
        // of one outer write.
        held.unite(QSet<QString>(m_unheld.cbegin(), m_unheld.cend()));
        for (const QString &id : ids) {
            if (!held.contains(id)) {
                held.insert(id);
                m_unheld.append(id);
            }
        }
    }
    return ok;
}
