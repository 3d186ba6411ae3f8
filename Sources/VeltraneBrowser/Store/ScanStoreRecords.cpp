// Comment records: the upsert after a scan, verdicts, AI answers, marks and the read queries.
#include "Rules/AIRules.h"
#include "Store/RecordReader.h"
#include "Store/ScanStore.h"
#include "Store/ScanStoreSql.h"
#include "Rules/SpamRules.h"

#include <QMap>

#include <algorithm>
#include <limits>

#include <sqlite3.h>

using namespace vt::sql;

namespace {

// The kind stored with a verdict: the AI kind, else the word-list kind, else "spam"; empty unless spam.
QString storedKind(const Comment &c)
{
    if (c.verdict() != Comment::Verdict::spam)
        return QLatin1String("");
    if (c.aiKind)
        return *c.aiKind;
    if (const auto hit = SpamRules::builtinHit(c.reason))
        return hit->kind;
    return QStringLiteral("spam");
}

QString placeholders(qsizetype count)
{
    QString text;
    text.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i) {
        if (i)
            text += QLatin1Char(',');
        text += QLatin1Char('?');
    }
    return text;
}

}   // namespace

template <typename Body>
void ScanStore::chunked(const QStringList &values, Body body)
{
    // 500 a statement keeps every IN list with its other arguments below SQLite's parameter limit.
    constexpr qsizetype slice = 500;
    for (qsizetype from = 0; from < values.size(); from += slice) {
        const QStringList part = values.mid(from, slice);
        body(placeholders(part.size()), part);
    }
}

bool ScanStore::Record::isPendingSpam() const
{
    return verdict() == Comment::Verdict::spam && !deletedAt && gone.isEmpty();
}

bool ScanStore::Record::canPick() const
{
    if (deletedAt || !gone.isEmpty())
        return false;
    return verdict() != Comment::Verdict::skip || reason == QLatin1String("unchanged")
        || reason == QLatin1String("kept");
}

// ---- writers ---------------------------------------------------------------------------

bool ScanStore::remember(const QString &site, const QString &post, const QList<Comment> &comments,
                         const std::optional<QString> &rules, const QDateTime &now, const TextHashes &hashes)
{
    if (const std::optional<bool> early = held(
            [=](ScanStore &s) { return s.remember(site, post, comments, rules, now, hashes); }))
        return *early;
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
    static const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    // Without the columns of comments gone from their post (a blocked upgrade), rows go without them.
    static const QString goneHead = QStringLiteral(", owner");
    static const QString goneRow = QStringLiteral(", ?");
    static const QString goneTail = QStringLiteral(
        ", gone = NULL, gone_at = NULL, removing_at = NULL, owner = excluded.owner");
    // The same comment always has the same author: a page that gives no id (its rendered list
    // read instead of its data) leaves a stored id in place, unless author texts are not kept.
    // The site's count of a thread's replies as this scan read it; a reply keeps its thread.
    static const QString countHead = QStringLiteral(", reply_count, owner_replied, thread");
    static const QString countRow = QStringLiteral(", ?, ?, ?");
    static const QString countTail = QStringLiteral(
        ", reply_count = excluded.reply_count, owner_replied = excluded.owner_replied, "
        "thread = COALESCE(excluded.thread, comments.thread)");
    static const QString idTail = QStringLiteral(
        ", author_id = CASE WHEN excluded.author_id IS NULL AND excluded.text IS NOT NULL THEN comments.author_id "
        "ELSE excluded.author_id END");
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
    static const QString full[2][2][2] =
        {{{upsert(perStatement, false, false, false), upsert(perStatement, false, false, true)},
          {upsert(perStatement, false, true, false), upsert(perStatement, false, true, true)}},
         {{upsert(perStatement, true, false, false), upsert(perStatement, true, false, true)},
          {upsert(perStatement, true, true, false), upsert(perStatement, true, true, true)}}};
    const bool withIds = m_authorIds;
    const bool withGone = m_goneColumns;
    const bool withCounts = m_countColumns;
    const double t = seconds(now);
    const QVariant rulesValue = orNull(rules);
    return transaction([&] {
        for (qsizetype from = 0; from < comments.size(); from += perStatement) {
            const qsizetype count = std::min(perStatement, comments.size() - from);
            QVariantList args;
            args.reserve(count * 21);
            for (const Comment &c : comments.mid(from, count)) {
                args << site << c.id << post << hashes.of(c.id, c.text) << t << t
                     << (storeText ? QVariant(c.authorName) : QVariant()) << (storeText ? QVariant(c.text) : QVariant())
                     << orNull(c.publishedAt) << orNull(c.likeCount) << c.state << storedKind(c) << c.reason
                     << orNull(c.aiProb) << (storeText ? orNull(c.avatar) : QVariant()) << rulesValue;
                if (withGone)
                    args << (c.isOwner ? 1 : 0);
                if (withCounts) {
                    const QString thread = c.threadId();
                    const bool counted = thread.isEmpty() && c.replyCount && *c.replyCount >= 0;
                    args << (counted ? QVariant(*c.replyCount) : QVariant())
                         << (counted ? QVariant(c.ownerReplied ? 1 : 0) : QVariant())
                         << (thread.isEmpty() ? QVariant() : QVariant(thread));
                }
                if (withIds) {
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
    if (const std::optional<bool> early = held([=](ScanStore &s) { return s.rememberVerdicts(site, comments); }))
        return *early;
    if (!open())
        return false;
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
    if (const std::optional<bool> early = held([=](ScanStore &s) { return s.rememberAI(site, answers, options); }))
        return *early;
    if (!open())
        return false;
    return transaction([&] {
        for (const AIAnswer &a : answers) {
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
    if (const std::optional<bool> early = held([=](ScanStore &s) { return s.markKept(site, ids, now); }))
        return *early;
    return stamp(QStringLiteral("kept_at"), site, ids, now);
}

bool ScanStore::markDeleted(const QString &site, const QStringList &ids, const QDateTime &now)
{
    if (const std::optional<bool> early = held([=](ScanStore &s) { return s.markDeleted(site, ids, now); }))
        return *early;
    return stamp(QStringLiteral("deleted_at"), site, ids, now);
}

bool ScanStore::markDeleted(const PostKey &post, const QStringList &ids, const QDateTime &now)
{
    if (ids.isEmpty())
        return true;
    if (const std::optional<bool> early = held([=](ScanStore &s) { return s.markDeleted(post, ids, now); }))
        return *early;
    if (!open())
        return false;
    return transaction(
        [&] { return stamp(QStringLiteral("deleted_at"), post.site, ids, now) && removed(post.url, int(ids.size())); });
}

// Runs `head` + "(ids)" over the ids in slices; `head` ends with "id IN ".
bool ScanStore::updateIds(const QString &head, const QVariantList &args, const QStringList &ids)
{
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
    if (const std::optional<bool> early = held([=](ScanStore &s) { return s.markRemoving(post, ids, now); }))
        return *early;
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
    if (const std::optional<bool> early = held([=](ScanStore &s) { return s.settleRemoving(post, ids); }))
        return *early;
    if (ids.isEmpty() || (open() && !m_goneColumns))
        return true;
    if (!open())
        return false;
    return transaction([&] {
        return updateIds(QStringLiteral("UPDATE comments SET removing_at = NULL WHERE site = ? AND id IN "),
                         {post.site}, ids);
    });
}

namespace {

QString goneText(ScanStore::Gone why)
{
    return why == ScanStore::Gone::withThread ? QStringLiteral("thread") : QStringLiteral("site");
}

}   // namespace

bool ScanStore::markGone(const PostKey &post, const QStringList &ids, Gone why, const QDateTime &now)
{
    if (const std::optional<bool> early = held([=](ScanStore &s) { return s.markGone(post, ids, why, now); }))
        return *early;
    if (ids.isEmpty() || (open() && !m_goneColumns))
        return true;
    if (!open())
        return false;
    // A comment recorded as deleted stays so.
    if (why == Gone::fromSite) {
        return transaction([&] {
            return updateIds(QStringLiteral("UPDATE comments SET gone = ?, gone_at = ? WHERE site = ? AND post = ? "
                                            "AND deleted_at IS NULL AND id IN "),
                             {goneText(why), seconds(now), post.site, post.url}, ids);
        });
    }
    // Our deletion took them off the post: deleted, and counted with the post's deletions.
    qint64 taken = 0;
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
                          const QStringList &replies, const QDateTime &now)
{
    if (const std::optional<bool> early = held(
            [=](ScanStore &s) { return s.markTaken(post, deleted, unstored, replies, now); }))
        return *early;
    if (!open())
        return false;
    return transaction([&] {
        return (deleted.isEmpty() || markDeleted(post, deleted, now))
            && (unstored.isEmpty() || remember(post.site, post.url, unstored, std::nullopt, now))
            && markGone(post, replies, Gone::withThread, now);
    });
}

QList<ScanStore::Record> ScanStore::threadReplies(const QString &site, const QString &post, const QStringList &threads)
{
    QList<Record> out;
    if (!open())
        return out;
    // A reply's id is its thread's id and a dot: the ids from "<thread>." up to "<thread>/".
    for (const QString &thread : threads) {
        if (thread.isEmpty() || thread.contains(QLatin1Char('.')))
            continue;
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
        if (id.isEmpty() || id.contains(QLatin1Char('.')) || out.contains(id))
            continue;
        Thread thread;
        QSet<QString> seen;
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
            if (!counts.isEmpty() && counts.first().size() >= 2 && isInteger(counts.first().at(0))
                && counts.first().at(0).toLongLong() >= 0) {
                thread.siteReplies = counts.first().at(0).toLongLong();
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
    if (!m_goneColumns)
        return out;
    const bool read = each(QStringLiteral("SELECT id, removing_at FROM comments WHERE site = ? AND post = ? AND "
                                          "deleted_at IS NULL AND gone IS NULL"),
                           {post.site, post.url}, false, [&](const Row &row) {
                               if (row.size() < 2 || !isText(row.at(0)))
                                   return true;
                               const QString id = row.at(0).toString();
                               if (!seen.contains(id))
                                   (isReal(row.at(1)) ? out.deleted : out.gone).append(id);
                               return true;
                           });
    if (!read)
        return std::nullopt;
    if (out.deleted.isEmpty() && out.gone.isEmpty())
        return out;
    const bool ok = transaction([&] {
        // Our deletion of these was under way when it was cut short: the site took them.
        return updateIds(QStringLiteral(
                             "UPDATE comments SET deleted_at = ?, removing_at = NULL WHERE site = ? AND id IN "),
                         {seconds(now), post.site}, out.deleted)
            && removed(post.url, int(out.deleted.size()))
            && updateIds(QStringLiteral("UPDATE comments SET gone = ?, gone_at = ? WHERE site = ? AND id IN "),
                         {goneText(Gone::fromSite), seconds(now), post.site}, out.gone);
    });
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
    chunked(ids, [&](const QString &marks, const QStringList &part) {
        QVariantList args{seconds(now), site};
        for (const QString &id : part)
            args.append(id);
        ok = exec(QStringLiteral("UPDATE comments SET ") + column + QStringLiteral(" = ? WHERE site = ? AND id IN (")
                      + marks + QLatin1Char(')'),
                  args, false)
            && ok;
    });
    return ok;
}

// ---- readers ---------------------------------------------------------------------------

QHash<QString, ScanStore::Known> ScanStore::known(const QString &site, const QStringList &ids)
{
    QHash<QString, Known> result;
    if (!open())
        return result;
    chunked(ids, [&](const QString &marks, const QStringList &part) {
        QVariantList args{site};
        for (const QString &id : part)
            args.append(id);
        const Rows rows = run(QStringLiteral("SELECT id, hash, options, spam, abuse, sexual, state, reason, rules, "
                                             "kept_at FROM comments WHERE site = ? AND id IN (")
                                  + marks + QLatin1Char(')'),
                              args, false);
        for (const Row &row : rows) {
            if (row.size() < 10 || !isText(row.at(0)) || !isText(row.at(1)))
                continue;
            Known k;
            k.hash = row.at(1).toString();
            k.options = optText(row.at(2));
            if (isReal(row.at(3)) && isReal(row.at(4)) && isReal(row.at(5)))
                k.score = AIScore{row.at(3).toDouble(), row.at(4).toDouble(), row.at(5).toDouble()};
            k.state = optText(row.at(6));
            k.reason = optText(row.at(7));
            k.rules = optText(row.at(8));
            k.kept = !row.at(9).isNull();
            result.insert(row.at(0).toString(), k);
        }
    });
    return result;
}

QHash<QString, ScanStore::Problem> ScanStore::problems(const QString &post)
{
    QHash<QString, Problem> result;
    if (!open())
        return result;
    const Rows rows = run(QStringLiteral("SELECT id, spam, abuse, sexual, options FROM comments WHERE post = ? AND "
                                         "spam IS NOT NULL AND deleted_at IS NULL AND kept_at IS NULL"),
                          {post});
    for (const Row &row : rows) {
        if (row.size() < 5 || !isText(row.at(0)) || !isReal(row.at(1)))
            continue;
        const AIScore score{row.at(1).toDouble(), isReal(row.at(2)) ? row.at(2).toDouble() : 0.0,
                            isReal(row.at(3)) ? row.at(3).toDouble() : 0.0};
        const QString options = text(row.at(4));
        QStringList kinds{QStringLiteral("spam")};
        for (const char *kind : {"abuse", "sexual"}) {
            if (options.contains(QLatin1String(kind)))
                kinds.append(QLatin1String(kind));
        }
        const auto verdict = AIRules::verdict(score, kinds);
        result.insert(row.at(0).toString(), Problem{verdict.prob, verdict.kind});
    }
    return result;
}

QHash<QString, int> ScanStore::offenders(const QString &site, const QStringList &authors, bool storedWithoutId)
{
    QHash<QString, int> result;
    if (!open())
        return result;
    QStringList names;
    for (const QString &a : authors) {
        if (!a.isEmpty())
            names.append(a);
    }
    const QString only = storedWithoutId && m_authorIds ? QStringLiteral(" AND author_id IS NULL") : QString();
    chunked(names, [&](const QString &marks, const QStringList &part) {
        QVariantList args{site};
        for (const QString &name : part)
            args.append(name);
        const Rows rows = run(QStringLiteral("SELECT author, COUNT(*) FROM comments WHERE site = ? AND ")
                                  + pickedDeletedSql() + QStringLiteral(" AND author IN (") + marks
                                  + QStringLiteral(")") + only + QStringLiteral(" GROUP BY author"),
                              args, false);
        for (const Row &row : rows) {
            if (row.size() >= 2 && isText(row.at(0)) && isInteger(row.at(1)))
                result.insert(row.at(0).toString(), int(row.at(1).toLongLong()));
        }
    });
    return result;
}

QHash<QString, int> ScanStore::offenderIds(const QString &site, const QStringList &authorIds)
{
    QHash<QString, int> result;
    if (!open() || !m_authorIds)
        return result;
    QStringList ids;
    for (const QString &id : authorIds) {
        if (!id.trimmed().isEmpty())
            ids.append(id);
    }
    chunked(ids, [&](const QString &marks, const QStringList &part) {
        QVariantList args{site};
        for (const QString &id : part)
            args.append(id);
        const Rows rows = run(QStringLiteral("SELECT author_id, COUNT(*) FROM comments WHERE site = ? AND ")
                                  + pickedDeletedSql() + QStringLiteral(" AND author_id IN (") + marks
                                  + QStringLiteral(") GROUP BY author_id"),
                              args, false);
        for (const Row &row : rows) {
            if (row.size() >= 2 && isText(row.at(0)) && isInteger(row.at(1)))
                result.insert(row.at(0).toString(), int(row.at(1).toLongLong()));
        }
    });
    return result;
}

namespace {

QStringList texts(const QList<QVariantList> &rows)
{
    QStringList result;
    for (const QVariantList &row : rows) {
        if (!row.isEmpty() && isText(row.first()))
            result.append(row.first().toString());
    }
    return result;
}

}   // namespace

QList<ScanStore::Record> ScanStore::recentDeleted(int limit)
{
    if (!open())
        return {};
    return readRecords(recordSql()
                           + QStringLiteral("FROM comments WHERE deleted_at IS NOT NULL ORDER BY deleted_at DESC, "
                                            "rowid DESC LIMIT ?"),
                       {limit});
}

QList<ScanStore::Author> ScanStore::topAuthors(int limit)
{
    QList<Author> result;
    if (!open())
        return result;
    // Read from the index of the owner's deletions by author and avatar alone: left to itself,
    // SQLite takes the smaller index by author and reads each row's avatar from the table, ten
    // times slower. A file whose upgrade has not made that index yet is read the plain way.
    const Rows made = run(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = "
                                         "'comments_picked_author_avatar'"));
    const QString from = made.isEmpty() ? QStringLiteral("comments")
                                        : QStringLiteral("comments INDEXED BY comments_picked_author_avatar");
    const Rows rows = run(QStringLiteral("SELECT site, author, COUNT(*), MAX(avatar) FROM ") + from
                              + QStringLiteral(" WHERE ") + pickedDeletedSql()
                              + QStringLiteral(" AND author IS NOT NULL AND author != '' GROUP BY site, author "
                                               "ORDER BY COUNT(*) DESC, author LIMIT ?"),
                          {limit});
    for (const Row &row : rows) {
        if (row.size() < 4 || !isText(row.at(0)) || !isText(row.at(1)) || !isInteger(row.at(2)))
            continue;
        result.append(
            Author{row.at(0).toString(), row.at(1).toString(), int(row.at(2).toLongLong()), optText(row.at(3))});
    }
    return result;
}

QList<ScanStore::DayCount> ScanStore::daily(int days, const QDateTime &now)
{
    QList<DayCount> result;
    if (days < 1 || !open())
        return result;
    const QDate first = now.toLocalTime().date().addDays(1 - days);
    const QDateTime start = first.startOfDay();
    if (!first.isValid() || !start.isValid())
        return result;

    // Day starts in the local calendar, computed once; each time is placed by a binary search.
    QList<QDate> dayList;
    QList<double> starts;
    for (int i = 0; i < days; ++i) {
        const QDate day = first.addDays(i);
        const QDateTime dayStart = day.startOfDay();
        if (!day.isValid() || !dayStart.isValid())
            continue;
        dayList.append(day);
        starts.append(seconds(dayStart));
    }
    const QDateTime after = first.addDays(days).startOfDay();
    const double end = after.isValid() ? seconds(after) : std::numeric_limits<double>::infinity();
    auto bucket = [&](const QString &sql) {
        QList<int> counts(starts.size(), 0);
        each(sql, {seconds(start)}, true, [&](const Row &row) {
            if (row.size() >= 2 && isReal(row.first()) && isInteger(row.at(1))) {
                const double t = row.first().toDouble();
                if (t >= end)
                    return true;
                const auto it = std::upper_bound(starts.cbegin(), starts.cend(), t);
                if (it != starts.cbegin())
                    counts[std::distance(starts.cbegin(), it) - 1] += int(row.at(1).toLongLong());
            }
            return true;
        });
        return counts;
    };
    // Read from the time indexes, one row per distinct time (a deletion's or a scan's comments share one).
    const auto deleted = bucket(
        QStringLiteral("SELECT deleted_at, COUNT(*) FROM comments WHERE deleted_at >= ? GROUP BY deleted_at"));
    const auto flagged = bucket(QStringLiteral("SELECT first_seen_at, COUNT(*) FROM comments WHERE state = 'spam' AND "
                                               "first_seen_at >= ? GROUP BY first_seen_at"));
    for (qsizetype i = 0; i < dayList.size(); ++i)
        result.append(DayCount{dayList.at(i).startOfDay(), deleted.at(i), flagged.at(i)});
    return result;
}

QList<ScanStore::Record> ScanStore::comments(const QString &post, int limit)
{
    if (!open())
        return {};
    return readRecords(recordSql()
                           + QStringLiteral("FROM comments WHERE post = ? AND (deleted_at IS "
                                            "NOT NULL OR ")
                           + currentSql()
                           + QStringLiteral(") ORDER BY seen_at DESC, COALESCE(published_at, 0) DESC, rowid LIMIT ?"),
                       {post, limit});
}

QList<ScanStore::Record> ScanStore::comments(const QString &post, int limit, int offset, int count)
{
    count = std::min(count, limit - offset);
    if (offset < 0 || count <= 0 || !open())
        return {};
    return readRecords(recordSql()
                           + QStringLiteral("FROM comments WHERE post = ? AND (deleted_at IS "
                                            "NOT NULL OR ")
                           + currentSql()
                           + QStringLiteral(") ORDER BY seen_at DESC, COALESCE(published_at, 0) DESC, rowid LIMIT ? "
                                            "OFFSET ?"),
                       {post, count, offset});
}

QList<ScanStore::Record> ScanStore::deletedComments(const QString &post, int limit, int offset, int count)
{
    if (offset < 0 || count <= 0 || limit <= 0 || !open())
        return {};
    // The deleted ones are picked out where the post's first records are found, so that only
    // they are read again whole.
    return readRecords(recordSql()
                           + QStringLiteral(
                               "FROM comments WHERE rowid IN (SELECT r FROM (SELECT rowid AS r, deleted_at AS d "
                               "FROM comments WHERE post = ? AND (deleted_at IS NOT NULL OR ")
                           + currentSql()
                           + QStringLiteral(
                               ") ORDER BY seen_at DESC, COALESCE(published_at, 0) DESC, rowid LIMIT ?) WHERE "
                               "typeof(d) = 'real') ORDER BY seen_at DESC, COALESCE(published_at, 0) DESC, rowid "
                               "LIMIT ? OFFSET ?"),
                       {post, limit, count, offset});
}

ScanStore::Outline ScanStore::outline(const QString &post, int limit)
{
    Outline outline;
    if (!open())
        return outline;
    // Of the same records as comments(post, limit); the tests on the values' types are those a
    // record is read with, so that the count equals what reading every record would show.
    const QString first = QStringLiteral("FROM comments WHERE rowid IN (SELECT rowid FROM comments WHERE post = ? AND "
                                         "(deleted_at IS NOT NULL OR ")
        + currentSql()
        + QStringLiteral(") ORDER BY seen_at DESC, COALESCE(published_at, 0) DESC, rowid LIMIT ?) AND typeof(site) = "
                         "'text' AND typeof(id) = 'text' AND typeof(post) = 'text' AND typeof(seen_at) = 'real' AND "
                         "typeof(deleted_at) != 'real' AND typeof(text) = 'text' AND text != '' AND ");
    RecordReader reader;
    const bool read = eachStep(recordSql() + first
                                   + QStringLiteral("typeof(state) = 'text' AND state = 'spam' ORDER BY seen_at DESC, "
                                                    "COALESCE(published_at, 0) DESC, rowid"),
                               {post, limit}, true, [&](sqlite3_stmt *statement) {
                                   if (auto r = reader.read(statement))
                                       outline.pending.append(std::move(*r));
                                   return true;
                               });
    const Rows others = read ? run(QStringLiteral("SELECT COUNT(*) ") + first
                                       + QStringLiteral("NOT (typeof(state) = 'text' AND state = 'spam')"),
                                   {post, limit})
                             : Rows();
    if (!others.isEmpty() && !others.first().isEmpty())
        outline.others = int(integer(others.first().first()));
    return outline;
}

QStringList ScanStore::recentIDs(const QString &post, int limit)
{
    if (!open())
        return {};
    return texts(run(QStringLiteral("SELECT id FROM comments WHERE post = ? AND deleted_at IS NULL ORDER BY "
                                    "COALESCE(published_at, first_seen_at * 1000) DESC, rowid DESC LIMIT ?"),
                     {post, limit}));
}

QStringList ScanStore::pendingIDs(const QString &post)
{
    if (!open())
        return {};
    return texts(run(QStringLiteral("SELECT id FROM comments WHERE post = ? AND ") + pendingSql(), {post}));
}

QList<ScanStore::Record> ScanStore::pending(const QString &post)
{
    if (!open())
        return {};
    return readRecords(recordSql() + QStringLiteral("FROM comments WHERE post = ? AND ") + pendingSql()
                           + QStringLiteral(" ORDER BY seen_at DESC, COALESCE(published_at, 0) DESC, rowid"),
                       {post});
}

ScanStore::PendingSummary ScanStore::pendingSummary(const QString &site, const QStringList &posts, int perPost)
{
    PendingSummary summary;
    if (!open())
        return summary;
    const auto lower = [&summary](const std::optional<double> &prob) {
        if (prob)
            summary.lowestProb = summary.lowestProb ? std::min(*summary.lowestProb, *prob) : *prob;
    };
    // A post with more records than comments() reads counts only those it reads: its pending
    // comments up to the first record left out, in the same order.
    QStringList whole;
    for (const QString &post : posts) {
        const std::optional<RecordKey> cut = perPost < INT_MAX ? firstUnread(post, perPost) : std::nullopt;
        if (!cut) {
            whole.append(post);
            continue;
        }
        each(QStringLiteral("SELECT seen_at, COALESCE(published_at, 0), rowid, ai_prob FROM comments WHERE site = ? "
                            "AND post = ? AND text != '' AND seen_at >= ? AND ")
                 + pendingSql(),
             {site, post, cut->seenAt}, true,
             [&](const Row &row) {
            if (row.size() < 4)
                return true;
            const RecordKey key{optReal(row.at(0)).value_or(0), optReal(row.at(1)).value_or(0), integer(row.at(2))};
            if (key.before(*cut)) {
                ++summary.count;
                lower(optReal(row.at(3)));
            }
            return true;
        });
    }
    // Grouped by post and sighting time first (a scan's comments share one), so that each post's
    // last full scan is looked up once a group.
    chunked(whole, [&](const QString &marks, const QStringList &part) {
        QVariantList args{site};
        for (const QString &post : part)
            args.append(post);
        const Rows rows =
            run(QStringLiteral("SELECT COALESCE(SUM(n), 0), MIN(lowest) FROM (SELECT post, seen_at, COUNT(*) "
                               "AS n, MIN(ai_prob) AS lowest FROM comments WHERE site = ? AND post IN (")
                    + marks + QStringLiteral(") AND text != '' AND ") + spamLeftSql()
                    + QStringLiteral(" GROUP BY post, seen_at) AS g WHERE g.seen_at >= COALESCE((SELECT full_at FROM "
                                     "posts WHERE posts.url = g.post), 0)"),
                args, false);
        if (rows.isEmpty() || rows.first().size() < 2)
            return;
        summary.count += int(integer(rows.first().at(0)));
        lower(optReal(rows.first().at(1)));
    });
    return summary;
}

std::optional<ScanStore::RecordKey> ScanStore::firstUnread(const QString &post, int perPost)
{
    // Most posts hold fewer rows than that in all: the post's index tells without the table.
    if (run(QStringLiteral("SELECT 1 FROM comments WHERE post = ? LIMIT 1 OFFSET ?"), {post, perPost}).isEmpty())
        return std::nullopt;
    const Rows rows = run(QStringLiteral(
                              "SELECT seen_at, COALESCE(published_at, 0), rowid FROM comments WHERE post = ? "
                              "AND (deleted_at IS NOT NULL OR ")
                              + currentSql()
                              + QStringLiteral(") ORDER BY seen_at DESC, COALESCE(published_at, 0) DESC, rowid "
                                               "LIMIT 1 OFFSET ?"),
                          {post, perPost});
    if (rows.isEmpty() || rows.first().size() < 3)
        return std::nullopt;
    const Row &row = rows.first();
    return RecordKey{optReal(row.at(0)).value_or(0), optReal(row.at(1)).value_or(0), integer(row.at(2))};
}

QList<ScanStore::Record> ScanStore::allComments(int limit)
{
    if (!open())
        return {};
    return readRecords(recordSql() + QStringLiteral("FROM comments ORDER BY site, post, seen_at DESC, rowid LIMIT ?"),
                       {limit});
}

QList<ScanStore::Record> ScanStore::readRecords(const QString &sql, const QVariantList &args)
{
    QList<Record> result;
    RecordReader reader;
    eachStep(sql, args, true, [&](sqlite3_stmt *statement) {
        if (auto r = reader.read(statement))
            result.append(std::move(*r));
        return true;
    });
    return result;
}

bool ScanStore::eachComment(const std::function<bool(const Record &)> &row)
{
    if (!open())
        return false;
    // Post by post, one short read each, so that a reader on another connection never keeps
    // the application's writes waiting for the whole history.
    QList<std::pair<QString, QString>> keys;
    if (!each(QStringLiteral("SELECT DISTINCT site, post FROM comments ORDER BY site, post"), {}, false,
              [&](const Row &values) {
        if (values.size() >= 2 && isText(values.at(0)) && isText(values.at(1)))
            keys.append({values.at(0).toString(), values.at(1).toString()});
        return true;
        }))
        return false;
    RecordReader reader;
    bool stopped = false;
    for (const auto &[site, post] : std::as_const(keys)) {
        const bool ok = eachStep(recordSql()
                                     + QStringLiteral(
                                         "FROM comments WHERE site = ?1 AND post = ?2 ORDER BY seen_at DESC, rowid"),
                                 {site, post}, true, [&](sqlite3_stmt *statement) {
                                     if (const auto r = reader.read(statement)) {
                                         stopped = !row(*r);
                                         return !stopped;
                                     }
                                     return true;
                                 });
        if (!ok)
            return false;
        if (stopped)
            return true;
    }
    return true;
}
