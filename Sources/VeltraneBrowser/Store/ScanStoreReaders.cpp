// Comment records as read: what the history knows of a scan's comments, the problems and
// offenders, the statistics' lists, a post's comments in pages, and what is pending.
#include "Rules/AIRules.h"
#include "Store/RecordReader.h"
#include "Store/ScanStore.h"
#include "Store/ScanStoreSql.h"


#include <algorithm>
#include <limits>

#include <sqlite3.h>

using namespace vt::sql;

// The SQL that reads comments as the file's parts allow.

QString ScanStore::currentSql() const
{
    // With the gone columns present, rows marked gone are also left out of the current records, on
    // top of the shared seenSinceFull test. A file without those columns gets the bare test, since
    // naming gone there would fail the statement.
    return m_goneColumns ? QStringLiteral("gone IS NULL AND ") + QLatin1String(vt::sql::seenSinceFull)
                         : QString::fromLatin1(vt::sql::seenSinceFull);
}

QLatin1String ScanStore::spamLeftSql() const
{
    // Picks the fragment that matches the columns the file has. Every reader of pending spam goes
    // through this, so the choice is made in one place.
    return QLatin1String(m_goneColumns ? vt::sql::spamLeft : vt::sql::spamLeftWithoutGone);
}

QString ScanStore::pickedDeletedSql() const
{
    // Only rows with deleted_at set and, where the column exists, no gone mark count as the
    // owner's deletions. markGoneNow with Gone::withThread sets both deleted_at and gone, so
    // replies taken with their thread stay out of offenders() and topAuthors().
    return m_goneColumns ? QStringLiteral("deleted_at IS NOT NULL AND gone IS NULL")
                         : QStringLiteral("deleted_at IS NOT NULL");
}

QString ScanStore::pendingSql() const
{
    // Pending means spam still left by spamLeftSql and also inside the seenSinceFull window. Both
    // are joined as one condition for pendingIDs(), pending() and pendingSummary().
    return spamLeftSql() + QStringLiteral(" AND ") + QLatin1String(vt::sql::seenSinceFull);
}

QLatin1String ScanStore::recordSql() const
{
    // Three column lists. Without the gone columns the plain list is used whatever m_countColumns
    // says, so the count columns are only read together with the gone ones.
    if (!m_goneColumns)
        return QLatin1String(vt::sql::recordColumnsWithoutGone);
    return QLatin1String(m_countColumns ? vt::sql::recordColumnsWithCounts : vt::sql::recordColumns);
}

// Reads the stored facts for each comment id in chunks, so each statement stays within its
// parameter count. Ids the history lacks are absent from the result, and a closed store gives an
// empty hash.
QHash<QString, ScanStore::Known> ScanStore::known(const QString &site, const QStringList &ids)
{
    QHash<QString, Known> result;
    if (!open())
        return result;
    chunked(ids, [&](const QString &marks, const QStringList &part) {
        QVariantList args{site};
        for (const QString &id : part)
            args.append(id);
        // The statement text changes with the chunk's length, so it is run with false as the third
        // argument, like the other statements built per slice.
        const Rows rows = run(QStringLiteral("SELECT id, hash, options, spam, abuse, sexual, state, reason, rules, "
                                             "kept_at FROM comments WHERE site = ? AND id IN (")
                                  + marks + QLatin1Char(')'),
                              args, false);
        for (const Row &row : rows) {
            // Rows with fewer than ten columns, or with a non-text id or hash, are skipped rather
            // than read as empty values.
            if (row.size() < 10 || !isText(row.at(0)) || !isText(row.at(1)))
                continue;
            Known k;
            k.hash = row.at(1).toString();
            k.options = optText(row.at(2));
            // A score is set only when spam, abuse and sexual are all real numbers; a partly
            // filled row leaves score unset.
            if (isReal(row.at(3)) && isReal(row.at(4)) && isReal(row.at(5)))
                k.score = AIScore{row.at(3).toDouble(), row.at(4).toDouble(), row.at(5).toDouble()};
            k.state = optText(row.at(6));
            k.reason = optText(row.at(7));
            k.rules = optText(row.at(8));
            // kept is true for any non-null kept_at, whatever its type.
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
    // Only comments with a spam score that are neither deleted nor kept can be problems.
    const Rows rows = run(QStringLiteral("SELECT id, spam, abuse, sexual, options FROM comments WHERE post = ? AND "
                                         "spam IS NOT NULL AND deleted_at IS NULL AND kept_at IS NULL"),
                          {post});
    for (const Row &row : rows) {
        if (row.size() < 5 || !isText(row.at(0)) || !isReal(row.at(1)))
            continue;
        // The row counts only when spam is real; a missing abuse or sexual score reads as 0.0.
        const AIScore score{row.at(1).toDouble(), isReal(row.at(2)) ? row.at(2).toDouble() : 0.0,
                            isReal(row.at(3)) ? row.at(3).toDouble() : 0.0};
        const QString options = text(row.at(4));
        // Spam is always judged. Abuse and sexual join only when the stored options text contains
        // their word as a substring. Example: options "spam,sexual" give kinds {spam, sexual}, so
        // the abuse score plays no part in the verdict.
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
    // Empty author names are dropped before the query, so they are never counted.
    QStringList names;
    for (const QString &a : authors) {
        if (!a.isEmpty())
            names.append(a);
    }
    // The author_id filter is added only when the caller asks for rows stored without an id and
    // the file has that column. On a file without it, every matching row counts.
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
            // Authors with no picked deletions produce no group, so they are absent from the
            // result rather than zero.
            if (row.size() >= 2 && isText(row.at(0)) && isInteger(row.at(1)))
                result.insert(row.at(0).toString(), int(row.at(1).toLongLong()));
        }
    });
    return result;
}

QHash<QString, int> ScanStore::offenderIds(const QString &site, const QStringList &authorIds)
{
    QHash<QString, int> result;
    // Without the author_id column there is nothing to match, so the result is empty.
    if (!open() || !m_authorIds)
        return result;
    QStringList ids;
    for (const QString &id : authorIds) {
        // Ids that are blank after trimming are skipped, but the others are bound as given,
        // untrimmed.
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

// Keeps the first column of each row when it is text; rows with anything else there are dropped.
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
    // Newest deletion first; rowid descending orders the comments that share one deletion time.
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
    // INDEXED BY makes SQLite fail the statement when the named index is missing. That is why
    // sqlite_master is asked first and the hint is used only when the index exists.
    const QString from = made.isEmpty() ? QStringLiteral("comments")
                                        : QStringLiteral("comments INDEXED BY comments_picked_author_avatar");
    // One row per site and author. COUNT(*) is the number of picked deletions, MAX(avatar) picks a
    // single avatar for the group, and ties in count are ordered alphabetically by author.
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
    // The range ends today in local time. Example: days = 7 on the 10th gives first = the 4th,
    // covering the 4th through the 10th.
    const QDate first = now.toLocalTime().date().addDays(1 - days);
    const QDateTime start = first.startOfDay();
    if (!first.isValid() || !start.isValid())
        return result;

    // Day starts in the local calendar, computed once; each time is placed by a binary search.
    QList<QDate> dayList;
    QList<double> starts;
    // A day whose start cannot be formed is skipped. dayList and starts may then be shorter than
    // days, but they always have the same length and stay in ascending order.
    for (int i = 0; i < days; ++i) {
        const QDate day = first.addDays(i);
        const QDateTime dayStart = day.startOfDay();
        if (!day.isValid() || !dayStart.isValid())
            continue;
        dayList.append(day);
        starts.append(seconds(dayStart));
    }
    const QDateTime after = first.addDays(days).startOfDay();
    // Times at or after the start of the day after the range are ignored; if that start cannot be
    // formed, no time is cut off.
    const double end = after.isValid() ? seconds(after) : std::numeric_limits<double>::infinity();
    auto bucket = [&](const QString &sql) {
        QList<int> counts(starts.size(), 0);
        each(sql, {seconds(start)}, true, [&](const Row &row) {
            if (row.size() >= 2 && isReal(row.first()) && isInteger(row.at(1))) {
                const double t = row.first().toDouble();
                if (t >= end)
                    return true;
                // upper_bound finds the first day start later than t, and the day before it holds
                // t. Example: starts [100, 200, 300] with t = 250 give position 2, so bucket 1. t
                // = 200 also lands in bucket 1, because a time on a day's start belongs to that
                // day. A t before every start is dropped.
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
    // Flagged counts spam comments by the time they were first seen, not by later sightings.
    const auto flagged = bucket(QStringLiteral("SELECT first_seen_at, COUNT(*) FROM comments WHERE state = 'spam' AND "
                                               "first_seen_at >= ? GROUP BY first_seen_at"));
    // deleted and flagged each have one entry per element of starts, which matches dayList index
    // for index.
    for (qsizetype i = 0; i < dayList.size(); ++i)
        result.append(DayCount{dayList.at(i).startOfDay(), deleted.at(i), flagged.at(i)});
    return result;
}

QList<ScanStore::Record> ScanStore::comments(const QString &post, int limit)
{
    if (!open())
        return {};
    // Deleted records and current ones together: newest sighting first, then newest publication,
    // then rowid. The paged readers, outline() and firstUnread() share this filter and order, so
    // their positions agree.
    return readRecords(recordSql()
                           + QStringLiteral("FROM comments WHERE post = ? AND (deleted_at IS "
                                            "NOT NULL OR ")
                           + currentSql()
                           + QStringLiteral(") ORDER BY seen_at DESC, COALESCE(published_at, 0) DESC, rowid LIMIT ?"),
                       {post, limit});
}

QList<ScanStore::Record> ScanStore::comments(const QString &post, int limit, int offset, int count)
{
    // A page never reaches past the first limit records. Example: limit 100, offset 90 and count
    // 20 give count 10; offset 100 gives 0 and an empty list.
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
    // Here limit bounds the window of records that comments(post, limit) would show, while offset
    // and count page only through the deleted ones inside it. typeof(d) = 'real' keeps the rows
    // whose deleted_at is a real number. Any non-positive limit or count, or a negative offset,
    // gives an empty list.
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
    // The first read takes the spam-state records, and RecordReader skips any it rejects. The
    // typeof(deleted_at) != 'real' and text tests leave deleted and empty records out of both
    // halves.
    RecordReader reader;
    const bool read = eachStep(recordSql() + first
                                   + QStringLiteral("typeof(state) = 'text' AND state = 'spam' ORDER BY seen_at DESC, "
                                                    "COALESCE(published_at, 0) DESC, rowid"),
                               {post, limit}, true, [&](sqlite3_stmt *statement) {
                                   if (auto r = reader.read(statement))
                                       outline.pending.append(std::move(*r));
                                   return true;
                               });
    // The count of the rest runs only when the first read succeeded; otherwise others keeps its
    // default.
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
    // Not-deleted ids, newest first. Where published_at is null, first_seen_at times 1000 is used
    // in the ordering instead.
    return texts(run(QStringLiteral("SELECT id FROM comments WHERE post = ? AND deleted_at IS NULL ORDER BY "
                                    "COALESCE(published_at, first_seen_at * 1000) DESC, rowid DESC LIMIT ?"),
                     {post, limit}));
}

QStringList ScanStore::pendingIDs(const QString &post)
{
    if (!open())
        return {};
    // Ids only, under the same pending condition as pending().
    return texts(run(QStringLiteral("SELECT id FROM comments WHERE post = ? AND ") + pendingSql(), {post}));
}

QStringList ScanStore::unconfirmed(const PostKey &post)
{
    // Lists comments whose removal was begun but which are neither recorded as deleted nor marked
    // gone, oldest row first. Without the gone columns no such marks exist, so the list is empty.
    if (!open() || !m_goneColumns)
        return {};
    return texts(run(QStringLiteral("SELECT id FROM comments WHERE site = ? AND post = ? AND removing_at IS NOT NULL "
                                    "AND deleted_at IS NULL AND gone IS NULL ORDER BY rowid"),
                     {post.site, post.url}));
}

QList<ScanStore::Record> ScanStore::pending(const QString &post)
{
    if (!open())
        return {};
    // Full records for the same set as pendingIDs(), in the comments() order.
    return readRecords(recordSql() + QStringLiteral("FROM comments WHERE post = ? AND ") + pendingSql()
                           + QStringLiteral(" ORDER BY seen_at DESC, COALESCE(published_at, 0) DESC, rowid"),
                       {post});
}

ScanStore::PendingSummary ScanStore::pendingSummary(const QString &site, const QStringList &posts, int perPost)
{
    PendingSummary summary;
    if (!open())
        return summary;
    // Keeps the smallest probability seen across both counting paths; a missing probability leaves
    // it unchanged.
    const auto lower = [&summary](const std::optional<double> &prob) {
        if (prob)
            summary.lowestProb = summary.lowestProb ? std::min(*summary.lowestProb, *prob) : *prob;
    };
    // A post with more records than comments() reads counts only those it reads: its pending
    // comments up to the first record left out, in the same order.
    QStringList whole;
    for (const QString &post : posts) {
        // With perPost at INT_MAX no cut is looked for. Otherwise firstUnread gives the key of the
        // first record comments() would leave out, or nothing when the post holds no more than
        // perPost records.
        const std::optional<RecordKey> cut = perPost < INT_MAX ? firstUnread(post, perPost) : std::nullopt;
        if (!cut) {
            whole.append(post);
            continue;
        }
        // Rows seen before the cut's seen_at sort after it in the descending order, so the seen_at
        // >= bound only narrows the scan. RecordKey::before then decides, on the full key, which
        // of the remaining rows come before the cut.
        each(QStringLiteral("SELECT seen_at, COALESCE(published_at, 0), rowid, ai_prob FROM comments WHERE site = ? "
                            "AND post = ? AND text != '' AND seen_at >= ? AND ")
                 + pendingSql(),
             {site, post, cut->seenAt}, true,
             [&](const Row &row) {
            if (row.size() < 4)
                return true;
            // Null times read as 0, as COALESCE does in the ordering.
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
        // A group counts when its seen_at is at or after the post's full_at. When the post has no
        // posts row, full_at reads as 0 and every group counts. Example: full_at 500 with groups
        // at seen_at 400 (3 rows) and 600 (2 rows) adds 2. COALESCE(SUM(n), 0) gives 0 when no
        // group is left.
        const Rows rows =
            run(QStringLiteral("SELECT COALESCE(SUM(n), 0), MIN(lowest) FROM (SELECT post, seen_at, COUNT(*) "
                               "AS n, MIN(ai_prob) AS lowest FROM comments WHERE site = ? AND post IN (")
                    + marks + QStringLiteral(") AND text != '' AND ") + spamLeftSql()
                    + QStringLiteral(" GROUP BY post, seen_at) AS g WHERE g.seen_at >= COALESCE((SELECT full_at FROM "
                                     "posts WHERE posts.url = g.post), 0)"),
                args, false);
        // A failed read yields no usable row and adds nothing.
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
    // The second read finds the record at position perPost in the comments() order, which is the
    // first one that a read of perPost records leaves out.
    const Rows rows = run(QStringLiteral(
                              "SELECT seen_at, COALESCE(published_at, 0), rowid FROM comments WHERE post = ? "
                              "AND (deleted_at IS NOT NULL OR ")
                              + currentSql()
                              + QStringLiteral(") ORDER BY seen_at DESC, COALESCE(published_at, 0) DESC, rowid "
                                               "LIMIT 1 OFFSET ?"),
                          {post, perPost});
    // This can still be empty, because the deleted-or-current filter may leave the post with no
    // more than perPost records.
    if (rows.isEmpty() || rows.first().size() < 3)
        return std::nullopt;
    const Row &row = rows.first();
    return RecordKey{optReal(row.at(0)).value_or(0), optReal(row.at(1)).value_or(0), integer(row.at(2))};
}

QList<ScanStore::Record> ScanStore::allComments(int limit)
{
    if (!open())
        return {};
    // Every record, grouped by site and post, newest sighting first within a post.
    return readRecords(recordSql() + QStringLiteral("FROM comments ORDER BY site, post, seen_at DESC, rowid LIMIT ?"),
                       {limit});
}

QList<ScanStore::Record> ScanStore::readRecords(const QString &sql, const QVariantList &args)
{
    QList<Record> result;
    RecordReader reader;
    // Rows that RecordReader rejects are skipped, so the list may be shorter than the rows the
    // statement returned.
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
    // All keys are read before any record, so this statement has finished before the callback
    // first runs.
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
                                         // A callback returning false ends the current read and
                                         // the loop, and eachComment still returns true; only a
                                         // failed read returns false.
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
