// Runs with their items, posts, found and dismissed posts, and the history-wide deletions.
#include "Store/RecordReader.h"
#include "Store/ScanStore.h"
#include "Store/ScanStorePass.h"
#include "Store/ScanStoreSql.h"

#include <QSet>

#include <algorithm>

#include <sqlite3.h>

using namespace vt::sql;

namespace {

// How many of a post's newest runs logNow keeps. Each new log deletes the post's older runs and
// their items in the same transaction.
constexpr int keptRuns = 40;

// A file whose upgrade was blocked has no column of why a read stopped short: read as none.
QString runColumns(bool withPartial)
{
    // The select list has 15 columns: thirteen from runs, a correlated count of the run's items at
    // index 13, and partial (or NULL) at index 14. The caller appends the FROM clause, so the
    // trailing space matters.
    return QStringLiteral(
               "SELECT id, session, kind, site, post, at, total, flagged, added, deleted, failed, note, auto, "
               "(SELECT COUNT(*) FROM run_items WHERE run = runs.id), ")
        + (withPartial ? QStringLiteral("partial ") : QStringLiteral("NULL "));
}
// Twelve columns in the order readPost expects, with address at index 10 and partial (or NULL) at
// index 11. The caller appends the FROM clause directly after the trailing space.
QString postColumns(bool withPartial)
{
    return QStringLiteral("SELECT site, url, title, scanned_at, total, flagged, watched, deleted, thumbnail, full_at, "
                          "address, ")
        + (withPartial ? QStringLiteral("partial ") : QStringLiteral("NULL "));
}

// Yields nullopt, so that readAll drops the row, when there are fewer than 14 columns or when id,
// session, kind, site, post or the time has the wrong storage type. The time may be stored as
// integer or real seconds. The later columns go through the lenient integer and text helpers and
// are not type-checked.
std::optional<ScanStore::Run> readRun(const QVariantList &row)
{
    if (row.size() < 14 || !isInteger(row.at(0)) || !isText(row.at(1)) || !isText(row.at(2)) || !isText(row.at(3))
        || !isText(row.at(4)) || !(isReal(row.at(5)) || isInteger(row.at(5))))
        return std::nullopt;
    ScanStore::Run r;
    // The kind is checked before anything is filled in, so a row whose kind is neither "scan" nor
    // "delete" is rejected whole.
    const QString kind = row.at(2).toString();
    if (kind == QLatin1String("scan"))
        r.kind = ScanStore::Run::Kind::Scan;
    else if (kind == QLatin1String("delete"))
        r.kind = ScanStore::Run::Kind::Delete;
    else
        return std::nullopt;
    r.id = row.at(0).toLongLong();
    r.session = row.at(1).toString();
    r.site = row.at(3).toString();
    r.post = row.at(4).toString();
    r.at = date(row.at(5).toDouble());
    r.total = int(integer(row.at(6)));
    r.flagged = int(integer(row.at(7)));
    r.added = int(integer(row.at(8)));
    r.deleted = int(integer(row.at(9)));
    // failed and auto are stored as integers, and any nonzero value reads as true.
    r.failed = integer(row.at(10)) != 0;
    r.note = text(row.at(11));
    r.automatic = integer(row.at(12)) != 0;
    r.items = int(integer(row.at(13)));
    // value(14) rather than at(14), so a 14-column row does not index out of range.
    r.partial = text(row.value(14));
    return r;
}

// Rejects rows with fewer than 10 columns, non-text site, url or title, a non-numeric scan time,
// or total and flagged that are not stored as integers. Those two are strict, unlike the lenient
// fields after them.
std::optional<ScanStore::Post> readPost(const QVariantList &row)
{
    if (row.size() < 10 || !isText(row.at(0)) || !isText(row.at(1)) || !isText(row.at(2))
        || !(isReal(row.at(3)) || isInteger(row.at(3))) || !isInteger(row.at(4)) || !isInteger(row.at(5)))
        return std::nullopt;
    ScanStore::Post p;
    p.site = row.at(0).toString();
    p.url = row.at(1).toString();
    p.title = row.at(2).toString();
    p.scannedAt = date(row.at(3).toDouble());
    p.total = int(row.at(4).toLongLong());
    p.flagged = int(row.at(5).toLongLong());
    p.watched = integer(row.at(6)) != 0;
    p.deleted = int(integer(row.at(7)));
    p.thumbnail = optText(row.at(8));
    // fullAt stays empty unless column 9 holds a real, so NULL leaves the post without a full-scan
    // time.
    if (isReal(row.at(9)))
        p.fullAt = date(row.at(9).toDouble());
    // Address is read only when the row is long enough to carry it.
    if (row.size() > 10)
        p.address = optText(row.at(10));
    p.partial = text(row.value(11));
    return p;
}

// Applies the reader to each row in order and keeps only the rows it accepts, so malformed rows
// disappear from the result without any error.
template <typename T, typename Read>
QList<T> readAll(const QList<QVariantList> &rows, Read read)
{
    QList<T> result;
    for (const QVariantList &row : rows) {
        if (auto value = read(row))
            result.append(std::move(*value));
    }
    return result;
}

}   // namespace

// ---- runs ------------------------------------------------------------------------------

qint64 ScanStore::log(const Run &run, const QList<Item> &items)
{
    // Until the file's check passed, the history's thread logs it then; its id is not known here.
    return pass("log", &ScanStore::logNow, run, items);
}

// Inserts the run, then its items under the new id, then trims the post's history, all inside one
// transaction callback. It returns 0 when the store won't open or any step fails, and the new row
// id otherwise.
qint64 ScanStore::logNow(const Run &run, const QList<Item> &items)
{
    if (!open())
        return 0;
    qint64 id = 0;
    const bool ok = transaction([&] {
        QVariantList args{run.session,     Run::kindName(run.kind),
                          run.site,        run.post,
                          seconds(run.at), run.total,
                          run.flagged,     run.added,
                          run.deleted,     run.failed,
                          run.note,        run.automatic};
        // The partial argument is added only when the 13-placeholder insert below is chosen,
        // keeping argument and placeholder counts equal. An empty partial is stored as NULL.
        if (m_countColumns)
            args << (run.partial.isEmpty() ? QVariant() : QVariant(run.partial));
        if (!exec(m_countColumns
                      ? QStringLiteral("INSERT INTO runs (session, kind, site, post, at, total, flagged, added, "
                                       "deleted, failed, note, auto, partial) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                       "?, ?, ?, ?, ?)")
                      : QStringLiteral("INSERT INTO runs (session, kind, site, post, at, total, flagged, added, "
                                       "deleted, failed, note, auto) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  args))
            return false;
        // The id is only ours when the insert really added a row.
        if (sqlite3_changes(m_db) != 1)
            return false;
        // Captured before the item loop because every item row references it.
        id = sqlite3_last_insert_rowid(m_db);
        for (const Item &item : items) {
            // INSERT OR REPLACE means a repeated item id within one run overwrites the earlier
            // entry. Hits are joined with newlines, and an empty list is stored as NULL; items()
            // and hits() split them again.
            if (!exec(QStringLiteral("INSERT OR REPLACE INTO run_items (run, id, state, kind, reason, ai_prob, fresh, "
                                     "hits) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {id, item.id, item.state, item.kind, item.reason, orNull(item.aiProb), item.fresh,
                       item.hits.isEmpty() ? QVariant() : QVariant(item.hits.join(QLatin1Char('\n')))}))
                return false;
        }
        // ?1 is the post and ?2 is keptRuns. The clause matches the post's runs outside its
        // keptRuns highest ids. With 41 runs of ids 1 to 41, only id 1 matches. Items go first
        // because their subquery finds them through the runs rows that the second statement
        // deletes.
        const QString older = QStringLiteral(
            "post = ?1 AND id NOT IN (SELECT id FROM runs WHERE post = ?1 ORDER BY id DESC LIMIT ?2)");
        return exec(QStringLiteral("DELETE FROM run_items WHERE run IN (SELECT id FROM runs WHERE ") + older
                        + QLatin1Char(')'),
                    {run.post, keptRuns})
            && exec(QStringLiteral("DELETE FROM runs WHERE ") + older, {run.post, keptRuns});
    });
    return ok ? id : 0;
}

// Every run of the post, oldest first by id.
QList<ScanStore::Run> ScanStore::runs(const QString &post)
{
    if (!open())
        return {};
    return readAll<Run>(run(runColumns(m_countColumns) + QStringLiteral("FROM runs WHERE post = ? ORDER BY id"),
                            {post}),
                        readRun);
}

// The union of the site's limit newest runs and, for each post, its newest non-failed scan run. A
// post's last good scan is therefore kept even when it falls outside the limit. For example, with
// limit 2 and runs 1 to 5, where post A's last good scan is run 1, the result is runs 1, 4 and 5.
QList<ScanStore::Run> ScanStore::runs(const QString &site, int limit)
{
    if (!open())
        return {};
    return readAll<Run>(
        run(runColumns(m_countColumns)
                + QStringLiteral(
                    "FROM runs WHERE site = ?1 AND (id IN (SELECT id FROM runs WHERE site = ?1 ORDER BY id "
                    "DESC LIMIT ?2)\n  OR id IN (SELECT MAX(id) FROM runs WHERE site = ?1 AND kind = "
                    "'scan' AND failed = 0 GROUP BY post)) ORDER BY id"),
            {site, limit}),
        readRun);
}

// Inner joins drop items whose comment row no longer matches the run's site and id. Spam comes
// first, then newest published, with unpublished comments sorted as time 0 and so last, then
// insertion order.
QList<ScanStore::Record> ScanStore::items(qint64 runId)
{
    QList<Record> result;
    if (!open())
        return result;
    RecordReader reader;
    eachStep(
        QStringLiteral(
            "SELECT c.site, c.id, c.post, c.author, c.text, c.published_at, c.like_count, i.state, i.kind, i.reason, "
            "i.ai_prob, c.first_seen_at, c.seen_at, c.deleted_at, c.avatar,\n       i.fresh, i.hits\n"
            "FROM run_items i JOIN runs r ON r.id = i.run JOIN comments c ON c.site = r.site AND c.id = i.id\n"
            "WHERE i.run = ? ORDER BY (i.state = 'spam') DESC, COALESCE(c.published_at, 0) DESC, c.rowid"),
        {runId}, true, [&](sqlite3_stmt *statement) {
            // The reader fills the comment's base columns; columns 15 and 16 come from the run's
            // item row.
            auto record = reader.read(statement, RecordReader::kBaseColumns);
            // Every path returns true, so a row the reader rejects, or a short result, never ends
            // the walk with a stop signal.
            if (!record || sqlite3_column_count(statement) < 17)
                return true;
            // The run's own columns where the comment's gone and owner would be.
            record->fresh = sqlite3_column_type(statement, 15) == SQLITE_INTEGER
                && sqlite3_column_int64(statement, 15) != 0;
            // Hits stay untouched unless the column is text, so a NULL stored for an empty list
            // never becomes a list holding one empty string.
            if (sqlite3_column_type(statement, 16) == SQLITE_TEXT)
                record->hits = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 16)),
                                                 sqlite3_column_bytes(statement, 16))
                                   .split(QLatin1Char('\n'));
            result.append(std::move(*record));
            return true;
        });
    return result;
}

// Maps each comment id to its hit list across all the post's runs. Rows come in ascending run
// order and insert replaces, so the latest run's hits win for an id seen more than once.
QHash<QString, QStringList> ScanStore::hits(const QString &post)
{
    QHash<QString, QStringList> result;
    if (!open())
        return result;
    const Rows rows = run(QStringLiteral("SELECT i.id, i.hits FROM run_items i JOIN runs r ON r.id = i.run WHERE "
                                         "r.post = ? AND i.hits IS NOT NULL ORDER BY i.run"),
                          {post});
    for (const Row &row : rows) {
        if (row.size() >= 2 && isText(row.at(0)) && isText(row.at(1)))
            result.insert(row.at(0).toString(), row.at(1).toString().split(QLatin1Char('\n')));
    }
    return result;
}

// ---- posts -----------------------------------------------------------------------------

bool ScanStore::record(const Post &post)
{
    return pass("record", &ScanStore::recordNow, post);
}

// Upserts the post, then overwrites partial, then drops its found and dismissed rows, in one
// transaction. On insert, a missing address falls back to the found row's address, so the found
// delete must come after the upsert. On conflict, watched and deleted keep their stored values, an
// empty title keeps the old one, and a NULL thumbnail or full_at keeps the old one.
bool ScanStore::recordNow(const Post &post)
{
    if (!open())
        return false;
    return transaction([&] {
        return exec(QStringLiteral(
                        "INSERT INTO posts (url, site, title, scanned_at, total, flagged, watched, deleted, thumbnail, "
                        "full_at, address) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                        "COALESCE(?11, (SELECT address FROM found WHERE url = ?1)))\n"
                        "ON CONFLICT (url) DO UPDATE SET site = excluded.site, scanned_at = excluded.scanned_at, "
                        "address = COALESCE(?11, posts.address, excluded.address), "
                        "total = excluded.total, flagged = excluded.flagged, "
                        "title = CASE WHEN excluded.title = '' THEN posts.title ELSE excluded.title END, "
                        "thumbnail = COALESCE(excluded.thumbnail, posts.thumbnail), "
                        "full_at = COALESCE(excluded.full_at, posts.full_at)"),
                    {post.url, post.site, post.title, seconds(post.scannedAt), post.total, post.flagged, post.watched,
                     post.deleted, orNull(post.thumbnail), post.fullAt ? QVariant(seconds(*post.fullAt)) : QVariant(),
                     orNull(post.address)})
            // Each read says afresh whether it reached the post's end.
            && (!m_countColumns
                || exec(QStringLiteral("UPDATE posts SET partial = ? WHERE url = ?"),
                        {post.partial.isEmpty() ? QVariant() : QVariant(post.partial), post.url}))
            && exec(QStringLiteral("DELETE FROM found WHERE url = ?"), {post.url})
            && exec(QStringLiteral("DELETE FROM dismissed WHERE url = ?"), {post.url});
    });
}

// Counts the post's live, undeleted comments and its pending ones, then writes both into the posts
// row. The counts are returned even when the write is held or fails; a closed store returns zeros.
ScanStore::Counts ScanStore::syncCounts(const QString &post)
{
    Counts counts;
    // A store that waits for its file's check (closed meanwhile) counts nothing, but the count
    // is still held for the history's thread.
    const bool readable = open();
    if (readable) {
        const Rows rows =
            run(QStringLiteral("SELECT (SELECT COUNT(*) FROM comments WHERE post = ?1 AND deleted_at IS NULL AND ")
                    + currentSql() + QStringLiteral("),\n       (SELECT COUNT(*) FROM comments WHERE post = ?1 AND ")
                    + pendingSql() + QLatin1Char(')'),
                {post});
        if (!rows.isEmpty() && rows.first().size() >= 2) {
            counts.total = int(integer(rows.first().at(0)));
            counts.flagged = int(integer(rows.first().at(1)));
        }
    }
    // Until the file's check passed, or while another writer keeps it, the history's thread
    // counts them again then.
    const auto recount = [post](ScanStore &s) {
        s.syncCounts(post);
        return true;
    };
    // Describes the deferred call by name and argument so that it can be kept.
    const auto kept = [&] { return HeldForm::form("syncCounts", QJsonArray{HeldForm::keep(post)}); };
    // held runs first. The update is tried only when nothing was held and the read succeeded, and
    // a failed update hands the recount over instead of returning an error.
    if (!held(recount, kept) && readable
        && !exec(QStringLiteral("UPDATE posts SET total = ?, flagged = ? WHERE url = ?"),
                 {counts.total, counts.flagged, post}))
        handedOver(recount, kept);
    return counts;
}

bool ScanStore::removed(const QString &post, int count)
{
    return pass("removed", &ScanStore::removedNow, post, count);
}

// Subtracts count from flagged and total, floored at 0, and adds it to deleted. For example,
// flagged 2, total 10 and count 3 give flagged 0, total 7 and deleted +3. A count of zero or less
// succeeds without touching the row, but only after the store has opened.
bool ScanStore::removedNow(const QString &post, int count)
{
    if (!open())
        return false;
    // A negative count would raise the counters and lower the deletions; nothing was removed.
    if (count <= 0)
        return true;
    return exec(QStringLiteral("UPDATE posts SET flagged = MAX(0, flagged - ?), total = MAX(0, total - ?), "
                               "deleted = deleted + ? WHERE url = ?"),
                {count, count, count, post});
}

bool ScanStore::setWatched(const QString &url, bool on)
{
    return pass("setWatched", &ScanStore::setWatchedNow, url, on);
}

// Watching only sets the flag. Unwatching also deletes the post when it was never scanned
// (watchNow inserts scanned_at 0) and has no comments, so a bare watch placeholder disappears
// while scanned history stays.
bool ScanStore::setWatchedNow(const QString &url, bool on)
{
    if (!open())
        return false;
    if (!exec(QStringLiteral("UPDATE posts SET watched = ? WHERE url = ?"), {on, url}))
        return false;
    if (on)
        return true;
    return exec(QStringLiteral("DELETE FROM posts WHERE url = ?1 AND scanned_at <= 0 AND NOT EXISTS (SELECT 1 FROM "
                               "comments WHERE post = ?1)"),
                {url});
}

bool ScanStore::watch(const QString &site, const QString &url, const QString &title,
                      const std::optional<QString> &thumbnail)
{
    return pass("watch", &ScanStore::watchNow, site, url, title, thumbnail);
}

// A new post is inserted as an unscanned placeholder with zero counts, watched set, and the found
// row's address. An existing post only gets watched = 1, keeping its title and thumbnail. The
// dismissal is removed in the same transaction.
bool ScanStore::watchNow(const QString &site, const QString &url, const QString &title,
                         const std::optional<QString> &thumbnail)
{
    if (!open())
        return false;
    return transaction([&] {
        return exec(QStringLiteral(
                        "INSERT INTO posts (url, site, title, scanned_at, total, flagged, watched, deleted, "
                        "thumbnail, address) VALUES (?1, ?2, ?3, 0, 0, 0, 1, 0, ?4, (SELECT address FROM found "
                        "WHERE url = ?1))\n"
                        "ON CONFLICT (url) DO UPDATE SET watched = 1"),
                    {url, site, title, orNull(thumbnail)})
            && exec(QStringLiteral("DELETE FROM dismissed WHERE url = ?"), {url});
    });
}

// Returns the first row readPost accepts, and nullopt when the url is absent or its row is
// malformed.
std::optional<ScanStore::Post> ScanStore::post(const QString &url)
{
    if (!open())
        return std::nullopt;
    for (const Row &row : run(postColumns(m_countColumns) + QStringLiteral("FROM posts WHERE url = ?"), {url})) {
        if (auto p = readPost(row))
            return p;
    }
    return std::nullopt;
}

// Only rows where both url and address are text are included.
QHash<QString, QString> ScanStore::addresses()
{
    QHash<QString, QString> out;
    if (!open())
        return out;
    for (const Row &row : run(QStringLiteral("SELECT url, address FROM posts WHERE address IS NOT NULL"))) {
        if (row.size() >= 2 && isText(row.at(0)) && isText(row.at(1)))
            out.insert(row.at(0).toString(), row.at(1).toString());
    }
    return out;
}

// Watched posts first, then the most recently scanned. SQLite treats a negative limit as no limit.
QList<ScanStore::Post> ScanStore::posts(int limit)
{
    if (!open())
        return {};
    return readAll<Post>(run(postColumns(m_countColumns)
                                 + QStringLiteral("FROM posts ORDER BY watched DESC, scanned_at DESC LIMIT ?"),
                             {limit}),
                         readPost);
}

// Only posts with at least one deletion, the most deletions first, with flagged and scan time
// breaking ties.
QList<ScanStore::Post> ScanStore::topPosts(int limit)
{
    if (!open())
        return {};
    return readAll<Post>(run(postColumns(m_countColumns)
                                 + QStringLiteral("FROM posts WHERE deleted > 0 ORDER BY deleted DESC, "
                                                  "flagged DESC, scanned_at DESC LIMIT ?"),
                             {limit}),
                         readPost);
}

// With m_totals, every site's figures are built in three grouped queries and cached. Without it,
// one seven-subquery select is run for the requested scope. A site absent from the cache yields
// zeroed Stats.
ScanStore::Stats ScanStore::stats(const std::optional<QString> &site)
{
    Stats s;
    if (!open())
        return s;
    if (m_totals) {
        // Every site's counts in one pass, kept until the file changes: the statistics ask for
        // the whole history and for each site, one after the other.
        const Rows version = run(QStringLiteral("PRAGMA data_version"));
        const qint64 mark = version.isEmpty() || version.first().isEmpty() ? -1 : integer(version.first().first());
        const qint64 changes = sqlite3_total_changes64(m_db);
        // data_version moves when another connection commits, and total_changes64 moves with this
        // connection's own writes. The cache is rebuilt when either differs, or when there is no
        // cache yet.
        if (mark < 0 || !m_siteStats || mark != m_statsMark || changes != m_statsChanges) {
            QHash<QString, Stats> bySite;
            // First pass: posts, watched posts, summed post totals and partial posts per site.
            // Without the partial column that figure is 0.
            bool ok = each(QStringLiteral(
                               "SELECT site, COUNT(*), COALESCE(SUM(watched = 1), 0), COALESCE(SUM(total), 0), ")
                               + (m_countColumns ? QStringLiteral("COALESCE(SUM(partial IS NOT NULL), 0) ")
                                                 : QStringLiteral("0 "))
                               + QStringLiteral("FROM posts GROUP BY site"),
                           {}, true, [&](const Row &row) {
                               if (row.size() >= 5 && isText(row.at(0))) {
                                   Stats &st = bySite[row.at(0).toString()];
                                   st.posts = int(integer(row.at(1)));
                                   st.watched = int(integer(row.at(2)));
                                   st.onPosts = int(integer(row.at(3)));
                                   st.partial = int(integer(row.at(4)));
                               }
                               return true;
                           });
            // Each query runs only if the previous one succeeded. Any failure returns empty Stats
            // and leaves the old cache and marks untouched.
            ok = ok
                && each(QStringLiteral("SELECT site, comments, deleted FROM comment_totals"), {}, true,
                        [&](const Row &row) {
                if (row.size() >= 3 && isText(row.at(0))) {
                    Stats &st = bySite[row.at(0).toString()];
                    st.comments = int(integer(row.at(1)));
                    st.deleted = int(integer(row.at(2)));
                }
                return true;
                   });
            // Pending spam counted per post and sighting time (a scan's comments share one), so
            // that each post's last full scan is looked up once a group instead of once a comment.
            ok = ok
                && each(QStringLiteral("SELECT site, SUM(n) FROM (SELECT site, post, seen_at, COUNT(*) AS n FROM "
                                       "comments WHERE ")
                            + spamLeftSql()
                            + QStringLiteral(
                                " GROUP BY site, post, seen_at) AS g WHERE g.seen_at >= COALESCE((SELECT full_at "
                                "FROM posts WHERE posts.url = g.post), 0) GROUP BY site"),
                        {}, true, [&](const Row &row) {
                            if (row.size() >= 2 && isText(row.at(0)))
                                bySite[row.at(0).toString()].flagged = int(integer(row.at(1)));
                            return true;
                        });
            if (!ok)
                return s;
            m_siteStats = bySite;
            m_statsMark = mark;
            m_statsChanges = changes;
        }
        if (site)
            return m_siteStats->value(*site);
        // Positional aggregate initialisation, so the order here must follow Stats' member order:
        // posts, watched, comments, flagged, deleted, onPosts, partial.
        for (const Stats &st : std::as_const(*m_siteStats))
            s = Stats{s.posts + st.posts,     s.watched + st.watched, s.comments + st.comments, s.flagged + st.flagged,
                      s.deleted + st.deleted, s.onPosts + st.onPosts, s.partial + st.partial};
        return s;
    }
    // Both fragments bind the site as ?1. Without a site, whereAnd is a bare " WHERE", so the
    // following condition reads directly after it, as in "FROM posts WHERE watched = 1".
    const QString where = site ? QStringLiteral(" WHERE site = ?1") : QString();
    const QString whereAnd = site ? QStringLiteral(" WHERE site = ?1 AND") : QStringLiteral(" WHERE");
    const QString sql = QStringLiteral("SELECT (SELECT COUNT(*) FROM posts") + where
        + QStringLiteral("), (SELECT COUNT(*) FROM posts") + whereAnd
        + QStringLiteral(" watched = 1), (SELECT COUNT(*) FROM comments") + where
        + QStringLiteral("), (SELECT COUNT(*) FROM comments") + whereAnd + QLatin1Char(' ') + pendingSql()
        + QStringLiteral("), (SELECT COUNT(*) FROM comments") + whereAnd + QStringLiteral(" deleted_at IS NOT NULL)")
        + QStringLiteral(", (SELECT COALESCE(SUM(total), 0) FROM posts") + where + QLatin1Char(')')
        + (m_countColumns
               ? QStringLiteral(", (SELECT COUNT(*) FROM posts") + whereAnd + QStringLiteral(" partial IS NOT NULL)")
               : QStringLiteral(", 0"));
    // The site is bound only when the fragments above contain ?1.
    const Rows rows = run(sql, site ? QVariantList{*site} : QVariantList{});
    if (!rows.isEmpty() && rows.first().size() >= 7) {
        const Row &row = rows.first();
        // The seven subqueries come out in the same order as the Stats fields.
        s = Stats{int(integer(row.at(0))), int(integer(row.at(1))), int(integer(row.at(2))), int(integer(row.at(3))),
                  int(integer(row.at(4))), int(integer(row.at(5))), int(integer(row.at(6)))};
    }
    return s;
}

// ---- found and dismissed ---------------------------------------------------------------

bool ScanStore::addFound(const QList<Found> &found)
{
    return pass("addFound", &ScanStore::addFoundNow, found);
}

// All entries of one call share a single found_at. INSERT OR IGNORE leaves a conflicting stored
// row, with its earlier time and fields, unchanged. The column choice is read once, so the
// statement and its argument list always agree.
bool ScanStore::addFoundNow(const QList<Found> &found)
{
    if (!open())
        return false;
    const double now = seconds(QDateTime::currentDateTimeUtc());
    // A file whose upgrade was blocked keeps no counts this run.
    const bool withCounts = m_countColumns;
    return transaction([&] {
        for (const Found &f : found) {
            QVariantList args{f.url, f.site, f.title, orNull(f.thumbnail), now, orNull(f.address)};
            if (withCounts)
                args << (f.comments ? QVariant(*f.comments) : QVariant());
            if (!exec(withCounts ? QStringLiteral("INSERT OR IGNORE INTO found (url, site, title, thumbnail, found_at, "
                                                  "address, comments) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                 : QStringLiteral("INSERT OR IGNORE INTO found (url, site, title, thumbnail, found_at, "
                                                  "address) VALUES (?, ?, ?, ?, ?, ?)"),
                      args))
                return false;
        }
        return true;
    });
}

QList<ScanStore::Found> ScanStore::found()
{
    QList<Found> result;
    if (!open())
        return result;
    // Rows come back in insertion order. Without the count column a NULL stands in its place, so
    // every row has six columns.
    const QString sql = m_countColumns
        ? QStringLiteral("SELECT site, url, title, thumbnail, address, comments FROM found ORDER BY rowid")
        : QStringLiteral("SELECT site, url, title, thumbnail, address, NULL FROM found ORDER BY rowid");
    for (const Row &row : run(sql)) {
        if (row.size() < 6 || !isText(row.at(0)) || !isText(row.at(1)) || !isText(row.at(2)))
            continue;
        // A count only where one of at least 0 was stored.
        const std::optional<qint64> comments = isInteger(row.at(5)) && row.at(5).toLongLong() >= 0
            ? std::optional(row.at(5).toLongLong())
            : std::nullopt;
        result.append(Found{row.at(0).toString(), row.at(1).toString(), row.at(2).toString(), optText(row.at(3)),
                            optText(row.at(4)), comments});
    }
    return result;
}

bool ScanStore::dismiss(const QString &site, const QString &url, const QDateTime &now)
{
    return pass("dismiss", &ScanStore::dismissNow, site, url, now);
}

// REPLACE refreshes the time and site for a url already dismissed.
bool ScanStore::dismissNow(const QString &site, const QString &url, const QDateTime &now)
{
    if (!open())
        return false;
    return exec(QStringLiteral("INSERT OR REPLACE INTO dismissed (url, site, at) VALUES (?, ?, ?)"),
                {url, site, seconds(now)});
}

QSet<QString> ScanStore::dismissed(const std::optional<QString> &site)
{
    QSet<QString> result;
    if (!open())
        return result;
    // All dismissed urls, or only those of the given site.
    const Rows rows = site ? run(QStringLiteral("SELECT url FROM dismissed WHERE site = ?"), {*site})
                           : run(QStringLiteral("SELECT url FROM dismissed"));
    for (const Row &row : rows) {
        if (!row.isEmpty() && isText(row.first()))
            result.insert(row.first().toString());
    }
    return result;
}

// ---- deletion --------------------------------------------------------------------------

bool ScanStore::forget(const QString &post)
{
    return pass("forget", &ScanStore::forgetNow, post);
}

// Removes the post's comments, post row, found row, run items and runs in one transaction. Items
// go before runs because their subquery finds them through the runs rows. Dismissed rows are left
// as they are.
bool ScanStore::forgetNow(const QString &post)
{
    if (!open())
        return false;
    return transaction([&] {
        return exec(QStringLiteral("DELETE FROM comments WHERE post = ?"), {post})
            && exec(QStringLiteral("DELETE FROM posts WHERE url = ?"), {post})
            && exec(QStringLiteral("DELETE FROM found WHERE url = ?"), {post})
            && exec(QStringLiteral("DELETE FROM run_items WHERE run IN (SELECT id FROM runs WHERE post = ?)"), {post})
            && exec(QStringLiteral("DELETE FROM runs WHERE post = ?"), {post});
    });
}

bool ScanStore::clear(bool keepWatched)
{
    return pass("clear", &ScanStore::clearNow, keepWatched);
}

// Empties comments and history inside one transaction. With keepWatched, watched posts stay but
// their counts, full_at and partial are reset, and found and dismissed are kept; without it,
// posts, found and dismissed are emptied too.
bool ScanStore::clearNow(bool keepWatched)
{
    if (!open())
        return false;
    const bool ok = transaction([&] {
        // Without its delete trigger the table is emptied at once instead of row by row; the
        // totals are emptied with it, all in the one transaction.
        if (m_totals
            && (!exec(QStringLiteral("DROP TRIGGER IF EXISTS comment_totals_delete"), {}, false)
                || !exec(QStringLiteral("DELETE FROM comments")) || !exec(QStringLiteral("DELETE FROM comment_totals"))
                || !exec(QString::fromLatin1(totalsDeleteTrigger), {}, false)))
            return false;
        // Without m_totals this is the real emptying of comments; with it, the table is already
        // empty here.
        if (!exec(QStringLiteral("DELETE FROM comments")) || !exec(QStringLiteral("DELETE FROM run_items"))
            || !exec(QStringLiteral("DELETE FROM runs")))
            return false;
        if (keepWatched)
            return exec(QStringLiteral("DELETE FROM posts WHERE watched = 0"))
                && exec(m_countColumns
                            ? QStringLiteral("UPDATE posts SET total = 0, flagged = 0, deleted = 0, full_at = NULL, "
                                             "partial = NULL")
                            : QStringLiteral("UPDATE posts SET total = 0, flagged = 0, deleted = 0, full_at = NULL"));
        return exec(QStringLiteral("DELETE FROM posts")) && exec(QStringLiteral("DELETE FROM found"))
            && exec(QStringLiteral("DELETE FROM dismissed"));
    });
    if (!ok)
        return false;
    // Space is given back as a courtesy; the deletion itself already stands.
    const QString before = m_lastError;
    // VACUUM cannot run inside a transaction, so it comes after the commit. Its failure restores
    // the earlier error text and still reports success.
    if (!exec(QStringLiteral("VACUUM"), {}, false) && m_db)
        m_lastError = before;
    return true;
}

// Stores a whole scan in one transaction: comments, AI answers, the post, settlement of unseen
// comments when the scan saw everything, the synced counts, and the run log. Any failure resets
// every output field, so the caller never sees figures from a scan that was not stored.
ScanStore::Recorded ScanStore::recordScan(const ScanRecord &scan)
{
    Recorded out;
    if (!open())
        return out;
    const QString &site = scan.post.site;
    const QString &url = scan.post.url;
    out.stored = transaction([&] {
        if (!remember(site, url, scan.comments, scan.rules, scan.post.scannedAt, scan.hashes))
            return false;
        if (!scan.answers.isEmpty() && !rememberAI(site, scan.answers, scan.aiOptions))
            return false;
        if (!record(scan.post))
            return false;
        if (scan.completeSeen) {
            const std::optional<Unseen> unseen = settleUnseen(PostKey{site, url}, *scan.completeSeen,
                                                              scan.post.scannedAt);
            if (!unseen)
                return false;
            // Counts both the comments settled as deleted and those settled with their thread.
            out.settledDeleted = int(unseen->deleted.size() + unseen->withThread.size());
        }
        out.counts = syncCounts(url);
        // syncCounts and pending report no status, so the last SQLite result code is checked;
        // anything but SQLITE_DONE fails the scan.
        if (m_lastRc != SQLITE_DONE)
            return false;
        if (!scan.run)
            return true;
        const QList<Record> stillPending = pending(url);
        if (m_lastRc != SQLITE_DONE)
            return false;
        // The run's figures are replaced with the stored ones: total from the synced count and
        // flagged from the comments still pending.
        Run run = *scan.run;
        run.total = out.counts.total;
        run.flagged = int(stillPending.size());
        // A run that stopped short counts what it read, not every comment stored of the post.
        if (!run.partial.isEmpty()) {
            // Ids are deduplicated. Read comments a, b, b and c give a total of 3, and pending
            // records b and x give flagged 1.
            QSet<QString> read;
            read.reserve(scan.comments.size());
            for (const Comment &c : scan.comments)
                read.insert(c.id);
            run.total = int(read.size());
            run.flagged = int(std::count_if(stillPending.begin(), stillPending.end(),
                                            [&read](const Record &r) { return read.contains(r.id); }));
        }
        out.runFlagged = run.flagged;
        // The item builder is given the still-pending records; without one the run logs no items.
        // A zero id from log fails the transaction callback.
        out.run = log(run, scan.items ? scan.items(stillPending) : QList<Item>());
        return out.run != 0;
    });
    if (!out.stored) {
        out.settledDeleted = 0;
        out.counts = {};
        out.run = 0;
        out.runFlagged = 0;
    }
    return out;
}
