// The upgrade of a file made by an older version: the quick changes the open makes itself, and
// the parts that read the whole history (indexes, the kept totals), made one transaction each,
// at the open or by another connection beside the window.
#include "Store/HistorySchema.h"
#include "Store/HeldWrites.h"
#include "Store/ScanStore.h"
#include "Store/ScanStoreSql.h"

#include <cstring>
#include <iterator>

#include <sqlite3.h>

using namespace vt::sql;

namespace {

// Kept totals per site, so that the statistics need not count the whole history. Triggers keep
// them in step with every change, including those of an older copy of the application.
const char *const totalsTable =
    "CREATE TABLE IF NOT EXISTS comment_totals (site TEXT PRIMARY KEY, comments INTEGER NOT NULL DEFAULT 0, "
    "deleted INTEGER NOT NULL DEFAULT 0)";
const char *const totalsTriggers[] = {
    "CREATE TRIGGER comment_totals_insert AFTER INSERT ON comments BEGIN "
    "INSERT INTO comment_totals (site, comments, deleted) VALUES (new.site, 1, new.deleted_at IS NOT NULL) "
    "ON CONFLICT (site) DO UPDATE SET comments = comments + 1, deleted = deleted + excluded.deleted; END",
    totalsDeleteTrigger,
    "CREATE TRIGGER comment_totals_update AFTER UPDATE OF site, deleted_at ON comments "
    "WHEN old.site IS NOT new.site OR (old.deleted_at IS NULL) != (new.deleted_at IS NULL) BEGIN "
    "UPDATE comment_totals SET comments = comments - 1, deleted = deleted - (old.deleted_at IS NOT NULL) "
    "WHERE site = old.site; "
    "INSERT INTO comment_totals (site, comments, deleted) VALUES (new.site, 1, new.deleted_at IS NOT NULL) "
    "ON CONFLICT (site) DO UPDATE SET comments = comments + 1, deleted = deleted + excluded.deleted; END",
};

// What an upgrade makes, in the order it makes it; each part is one transaction. A version is
// raised with the last part it brought, so that a file cut off part way keeps its old version
// and is upgraded again; the parts are made only where missing, so nothing is made twice.
enum class Kind { runs, index, totals, columns, held };
struct Part {
    Kind kind;
    const char *name;
    const char *sql;
    qint64 version;   // the file's version once this part is made; 0: none
};

const Part parts[] = {
    // The runs regrouped into sessions (quick: posts and runs only; the open makes it).
    {Kind::runs, "runs", "", 2},
    // First what the window's statistics read (until they are made, it counts the whole table),
    // with the deleted comments' index the totals are counted from.
    {Kind::index, "comments_deleted_author",
     "CREATE INDEX IF NOT EXISTS comments_deleted_author ON comments (site, author) WHERE deleted_at IS NOT NULL", 0},
    {Kind::totals, "comment_totals", "", 0},
    {Kind::index, "comments_pending_seen",
     "CREATE INDEX IF NOT EXISTS comments_pending_seen ON comments (site, post, seen_at) "
     "WHERE state = 'spam' AND deleted_at IS NULL",
     0},
    // A post's comments and its pending spam, the panel's first reads.
    {Kind::index, "comments_post", "CREATE INDEX IF NOT EXISTS comments_post ON comments (post, seen_at)", 0},
    {Kind::index, "comments_pending",
     "CREATE INDEX IF NOT EXISTS comments_pending ON comments (post) WHERE state = 'spam' AND deleted_at IS NULL", 0},
    // A post's records in the order the panel shows them, with what tells whether one is still
    // shown: a rescan gives most of a long post one time seen, and without this its first
    // screen sorted every record by date. An index alone, so the version stays (older copies
    // open the file and keep it up).
    {Kind::index, "comments_post_order",
     "CREATE INDEX IF NOT EXISTS comments_post_order ON comments "
     "(post, seen_at DESC, COALESCE(published_at, 0) DESC, deleted_at, gone)",
     0},
    // The statistics' deletions and new spam by time.
    {Kind::index, "comments_deleted_at",
     "CREATE INDEX IF NOT EXISTS comments_deleted_at ON comments (deleted_at) WHERE deleted_at IS NOT NULL", 0},
    {Kind::index, "comments_spam_first",
     "CREATE INDEX IF NOT EXISTS comments_spam_first ON comments (first_seen_at) WHERE state = 'spam'", 3},
    // Deletions by the author's id (its column is added by the open).
    {Kind::index, "comments_deleted_author_id",
     "CREATE INDEX IF NOT EXISTS comments_deleted_author_id ON comments (site, author_id) WHERE deleted_at IS NOT "
     "NULL",
     4},
    // The retention's time indexes (expired comments found without reading the table), and
    // indexes the statistics' authors and the panel's count of pending spam are read from alone.
    {Kind::index, "comments_seen", "CREATE INDEX IF NOT EXISTS comments_seen ON comments (seen_at)", 0},
    {Kind::index, "runs_at", "CREATE INDEX IF NOT EXISTS runs_at ON runs (at)", 0},
    // The owner's own deletions by author (a reply that left with its thread is not one of them):
    // an index alone, so the version stays. Files made before it keep an unused index by the
    // same columns without the thread condition.
    {Kind::index, "comments_picked_author_avatar",
     "CREATE INDEX IF NOT EXISTS comments_picked_author_avatar ON comments (site, author, avatar) "
     "WHERE deleted_at IS NOT NULL AND gone IS NULL",
     0},
    {Kind::index, "comments_pending_text",
     "CREATE INDEX IF NOT EXISTS comments_pending_text ON comments (site, post, seen_at, ai_prob) "
     "WHERE state = 'spam' AND deleted_at IS NULL AND text != ''",
     5},
    // The site's own counts: a thread's replies (with whether the owner wrote one, and a reply's
    // thread) and a found post's comments. Columns alone: the open adds them, this raises the version.
    {Kind::columns, "thread_counts", "", 6},
    // The history's identity and the numbers of the held writes made in it (HeldWrites): small
    // tables alone, made by the open too, so the version stays (older copies open the file and
    // leave them be).
    {Kind::held, "held_made", "", 0},
};

const char *const totalsNames[] = {"comment_totals", "comment_totals_insert", "comment_totals_delete",
                                   "comment_totals_update"};

}   // namespace

qint64 HistorySchema::userVersion()
{
    const ScanStore::Rows version = m_store.run(QStringLiteral("PRAGMA user_version"), {}, false);
    if (!version.isEmpty() && !version.first().isEmpty() && isInteger(version.first().first()))
        return version.first().first().toLongLong();
    return 0;
}

std::optional<qint64> HistorySchema::readVersion()
{
    const ScanStore::Rows version = m_store.run(QStringLiteral("PRAGMA user_version"), {}, false);
    if (m_store.m_lastRc != SQLITE_DONE || version.isEmpty() || version.first().isEmpty()
        || !isInteger(version.first().first()))
        return std::nullopt;
    return version.first().first().toLongLong();
}

void HistorySchema::migrate()
{
    const qint64 current = userVersion();
    // One transaction each, so that a crash part way leaves the old version to migrate again.
    if (current < 2 && !migrateRuns(current))
        return;
    addAuthorIdColumn();
    addCountColumns();
    HeldWrites::makeTables(m_store);
    // The other parts read the whole history, seconds each on a long one: left to another
    // connection when asked, except in a history without comments, where they take no time.
    if (m_store.m_role != ScanStore::Role::own && hasComments())
        return;
    while (m_store.m_db && upgradeStep() == Upgrade::more) { }
}

bool HistorySchema::hasComments()
{
    return !m_store.run(QStringLiteral("SELECT 1 FROM comments LIMIT 1"), {}, false).isEmpty();
}

bool HistorySchema::migrateRuns(qint64 current)
{
    return m_store.transaction([&] {
        if (current != 1) {
            if (!m_store
                     .exec(QStringLiteral(
                               "INSERT INTO runs (session, kind, site, post, at, total, flagged)\n"
                               "SELECT 'legacy:' || url, 'scan', site, url, scanned_at, total, flagged FROM posts\n"
                               "WHERE scanned_at > 0 AND NOT EXISTS (SELECT 1 FROM runs WHERE runs.post = posts.url) "
                               "ORDER BY scanned_at"),
                           {}, false))
                return false;
        }
        const ScanStore::Rows legacy =
            m_store.run(QStringLiteral(
                            "SELECT id, site, at FROM runs WHERE session LIKE 'legacy:%' ORDER BY site, at, id"),
                        {}, false);
        if (m_store.m_lastRc != SQLITE_DONE)
            return false;
        QString previousSite;
        double previousAt = 0;
        QString session;
        bool first = true;
        for (const ScanStore::Row &row : legacy) {
            if (row.size() < 3 || !isInteger(row.at(0)) || !isText(row.at(1))
                || !(isReal(row.at(2)) || isInteger(row.at(2))))
                continue;
            const qint64 id = row.at(0).toLongLong();
            const QString site = row.at(1).toString();
            const double at = row.at(2).toDouble();
            if (first || site != previousSite || at - previousAt > 300) {
                session = QStringLiteral("legacy:") + site + QLatin1Char(':') + QString::number(id);
                first = false;
            }
            previousSite = site;
            previousAt = at;
            if (!m_store.exec(QStringLiteral("UPDATE runs SET session = ? WHERE id = ?"), {session, id}))
                return false;
        }
        return m_store.exec(QStringLiteral(
                                "UPDATE runs SET note = '' WHERE kind = 'scan' AND failed = 0 AND total = 0"),
                            {}, false)
            && m_store.exec(QStringLiteral("PRAGMA user_version = 2"), {}, false);
    });
}

bool HistorySchema::hasTotals()
{
    const ScanStore::Rows rows =
        m_store.run(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE (type = 'table' AND name = "
                                   "'comment_totals') OR (type = 'trigger' AND name IN ('comment_totals_insert', "
                                   "'comment_totals_delete', 'comment_totals_update'))"),
                    {}, false);
    return !rows.isEmpty() && !rows.first().isEmpty() && integer(rows.first().first()) == 4;
}

bool HistorySchema::countTotals()
{
    // Also repairs a file whose totals went missing: everything is made again from the comments.
    auto step = [this](const char *sql) { return m_store.exec(QString::fromLatin1(sql), {}, false); };
    if (!step("DROP TRIGGER IF EXISTS comment_totals_insert") || !step("DROP TRIGGER IF EXISTS comment_totals_delete")
        || !step("DROP TRIGGER IF EXISTS comment_totals_update") || !step(totalsTable)
        || !step("DELETE FROM comment_totals")
        // Counted from indexes alone: the key's (every comment's site) and the deleted comments'.
        // Counting the deletions beside the sites would read every row of the table.
        || !step("INSERT INTO comment_totals (site, comments, deleted) SELECT site, COUNT(*), 0 FROM comments GROUP BY "
                 "site")
        || !step("UPDATE comment_totals SET deleted = (SELECT COUNT(*) FROM comments WHERE comments.site = "
                 "comment_totals.site AND deleted_at IS NOT NULL)"))
        return false;
    for (const char *sql : totalsTriggers) {
        if (!step(sql))
            return false;
    }
    return true;
}

bool HistorySchema::hasAuthorIds()
{
    const ScanStore::Rows rows =
        m_store.run(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('comments') WHERE name = 'author_id'"), {},
                    false);
    return !rows.isEmpty() && !rows.first().isEmpty() && integer(rows.first().first()) == 1;
}

bool HistorySchema::addAuthorIdColumn()
{
    // The author's stable id beside the display name; comments stored before it have none.
    if (hasAuthorIds())
        return true;
    return m_store.transaction([&] {
        const ScanStore::Rows has =
            m_store.run(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('comments') WHERE name = 'author_id'"),
                        {}, false);
        if (has.isEmpty() || has.first().isEmpty() || !isInteger(has.first().first()))
            return false;
        return has.first().first().toLongLong() == 1
            || m_store.exec(QStringLiteral("ALTER TABLE comments ADD COLUMN author_id TEXT"), {}, false);
    });
}

namespace {

struct CountColumn {
    const char *table;
    const char *name;
    const char *type;
};
const CountColumn countColumns[] = {
    {"comments", "reply_count", "INTEGER"},
    {"comments", "owner_replied", "INTEGER"},
    {"comments", "thread", "TEXT"},
    {"found", "comments", "INTEGER"},
    // On a thread our deletion took: how many of its replies went with it unread (by the site's
    // count), their ids never known. A column alone: an older copy leaves it be.
    {"comments", "unread_gone", "INTEGER"},
    // Why a scan's read (and a post's last one) stopped short of the post's end: the page's
    // message code; none for a read to the end or to the owner's limit. Columns alone, as above.
    {"runs", "partial", "TEXT"},
    {"posts", "partial", "TEXT"},
};

}   // namespace

bool HistorySchema::hasCountColumns()
{
    QStringList terms;
    for (const CountColumn &column : countColumns)
        terms << QStringLiteral("(SELECT COUNT(*) FROM pragma_table_info('%1') WHERE name = '%2')")
                     .arg(QLatin1String(column.table), QLatin1String(column.name));
    const ScanStore::Rows rows = m_store.run(QStringLiteral("SELECT ") + terms.join(QStringLiteral(" + ")), {}, false);
    return !rows.isEmpty() && !rows.first().isEmpty()
        && integer(rows.first().first()) == qint64(std::size(countColumns));
}

bool HistorySchema::addCountColumns()
{
    if (hasCountColumns())
        return true;
    // One write for all of them, as for the columns of comments gone from their post.
    return m_store.transaction([&] {
        for (const CountColumn &column : countColumns) {
            const ScanStore::Rows has =
                m_store.run(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('%1') WHERE name = '%2'")
                                .arg(QLatin1String(column.table), QLatin1String(column.name)),
                            {}, false);
            if (has.isEmpty() || has.first().isEmpty() || !isInteger(has.first().first()))
                return false;
            if (has.first().first().toLongLong() == 0
                && !m_store.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                     .arg(QLatin1String(column.table), QLatin1String(column.name),
                                          QLatin1String(column.type)),
                                 {}, false))
                return false;
        }
        return true;
    });
}

int HistorySchema::nextPart(qint64 version)
{
    QSet<QString> names;
    const bool read = m_store.each(QStringLiteral(
                                       "SELECT name FROM sqlite_master WHERE type IN ('table', 'index', 'trigger')"),
                                   {}, false, [&](const ScanStore::Row &row) {
                                       if (!row.isEmpty() && isText(row.first()))
                                           names.insert(row.first().toString());
                                       return true;
                                   });
    if (!read)
        return -1;
    for (int i = 0; i < int(std::size(parts)); ++i) {
        const Part &part = parts[i];
        bool missing = false;
        switch (part.kind) {
        case Kind::runs:
            missing = version < part.version;
            break;
        case Kind::index:
            missing = !names.contains(QLatin1String(part.name)) || version < part.version;
            break;
        case Kind::columns:
            missing = version < part.version || !hasCountColumns();
            break;
        case Kind::held:
            missing = !names.contains(QStringLiteral("held_made"))
                || !names.contains(QStringLiteral("history_identity"));
            break;
        case Kind::totals:
            // A file of an older version has its totals counted again, once.
            missing = !m_store.m_countedTotals && version < 3;
            for (const char *name : totalsNames)
                missing = missing || !names.contains(QLatin1String(name));
            break;
        }
        if (missing)
            return i;
    }
    return -1;
}

bool HistorySchema::upgradePending()
{
    if (m_store.m_access == ScanStore::Access::readOnly || !m_store.open())
        return false;
    const std::optional<qint64> version = readVersion();
    return version && nextPart(*version) >= 0;
}

HistorySchema::Upgrade HistorySchema::upgradeStep()
{
    if (m_store.m_access == ScanStore::Access::readOnly || !m_store.open())
        return Upgrade::failed;
    const std::optional<qint64> version = readVersion();
    if (!version)
        return Upgrade::failed;
    const int next = nextPart(*version);
    if (next < 0)
        return m_store.m_lastRc == SQLITE_DONE ? Upgrade::done : Upgrade::failed;
    const Part &part = parts[next];
    if (part.kind == Kind::runs) {
        if (!migrateRuns(*version))
            return Upgrade::failed;
    } else {
        bool gaveWay = false;
        const bool made = m_store.givingWay(
            QString::fromLatin1(part.name),
            [&] {
            bool ok = true;
            if (part.kind == Kind::totals) {
                ok = countTotals();
            } else if (part.kind == Kind::columns) {
                ok = addCountColumns();
            } else if (part.kind == Kind::held) {
                ok = HeldWrites::makeTables(m_store);
            } else {
                // The columns an index is over, where an open blocked by another copy left them out.
                if (std::strcmp(part.name, "comments_deleted_author_id") == 0)
                    ok = addAuthorIdColumn();
                else if (std::strcmp(part.name, "comments_post_order") == 0)
                    ok = addGoneColumns();
                ok = ok && m_store.exec(QString::fromLatin1(part.sql), {}, false);
            }
            if (!ok)
                return false;
            if (part.version == 0)
                return true;
            // Never lowers a newer version.
            const std::optional<qint64> now = readVersion();
            return now
                && (*now >= part.version
                    || m_store.exec(QStringLiteral("PRAGMA user_version = %1").arg(part.version), {}, false));
            },
            gaveWay);
        if (gaveWay)
            return Upgrade::gaveWay;
        if (!made)
            return Upgrade::failed;
        if (part.kind == Kind::totals)
            m_store.m_countedTotals = true;
    }
    const std::optional<qint64> now = readVersion();
    if (!now)
        return Upgrade::failed;
    const int after = nextPart(*now);
    if (after < 0)
        return m_store.m_lastRc == SQLITE_DONE ? Upgrade::done : Upgrade::failed;
    return Upgrade::more;
}
