// The history's tables: made where missing, and the columns later versions added to older files.
#include "Store/HistorySchema.h"
#include "Store/ScanStore.h"
#include "Store/ScanStoreSql.h"

#include <algorithm>

namespace {

// The columns later versions added to the tables of the first.
const QList<std::pair<QString, QString>> postColumns = {
    {QStringLiteral("watched"), QStringLiteral("INTEGER NOT NULL DEFAULT 0")},
    {QStringLiteral("deleted"), QStringLiteral("INTEGER NOT NULL DEFAULT 0")},
    {QStringLiteral("thumbnail"), QStringLiteral("TEXT")},
    {QStringLiteral("full_at"), QStringLiteral("REAL")},
    {QStringLiteral("address"), QStringLiteral("TEXT")},
};
const QList<std::pair<QString, QString>> foundColumns = {
    {QStringLiteral("address"), QStringLiteral("TEXT")},
};
const QList<std::pair<QString, QString>> commentColumns = {
    {QStringLiteral("author"), QStringLiteral("TEXT")},        {QStringLiteral("text"), QStringLiteral("TEXT")},
    {QStringLiteral("published_at"), QStringLiteral("REAL")},  {QStringLiteral("like_count"), QStringLiteral("REAL")},
    {QStringLiteral("state"), QStringLiteral("TEXT")},         {QStringLiteral("kind"), QStringLiteral("TEXT")},
    {QStringLiteral("reason"), QStringLiteral("TEXT")},        {QStringLiteral("ai_prob"), QStringLiteral("REAL")},
    {QStringLiteral("first_seen_at"), QStringLiteral("REAL")}, {QStringLiteral("deleted_at"), QStringLiteral("REAL")},
    {QStringLiteral("avatar"), QStringLiteral("TEXT")},        {QStringLiteral("rules"), QStringLiteral("TEXT")},
    {QStringLiteral("kept_at"), QStringLiteral("REAL")},
};

}   // namespace

// Makes the posts and comments tables first, brings their columns up to the lists above, then
// makes runs, run_items, found and dismissed with the runs' two indexes. It returns false at the
// first CREATE that fails; the column additions' own results are not checked, and whole() is what
// later tells whether they took.
bool HistorySchema::create()
{
    // With no connection every step is false, so the chain stops before any statement is sent.
    auto step = [this](const char *sql) { return m_store.m_db && m_store.exec(QString::fromLatin1(sql), {}, false); };

    // No address column here: a new file gets it from addMissingColumns below, just as an older
    // one does.
    if (!step("CREATE TABLE IF NOT EXISTS posts (url TEXT PRIMARY KEY, site TEXT NOT NULL, title TEXT NOT NULL, "
              "scanned_at REAL NOT NULL, total INTEGER NOT NULL, flagged INTEGER NOT NULL, "
              "watched INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0, thumbnail TEXT, full_at REAL)"))
        return false;
    if (!step("CREATE TABLE IF NOT EXISTS comments (site TEXT NOT NULL, id TEXT NOT NULL, post TEXT NOT NULL, "
              "hash TEXT NOT NULL, options TEXT, spam REAL, abuse REAL, sexual REAL, seen_at REAL NOT NULL, "
              "author TEXT, text TEXT, published_at REAL, like_count REAL, state TEXT, kind TEXT, reason TEXT, "
              "ai_prob REAL, first_seen_at REAL, deleted_at REAL, avatar TEXT, rules TEXT, kept_at REAL, "
              "PRIMARY KEY (site, id))"))
        return false;
    // On a freshly made file only posts.address is absent, so this is the one ALTER a new history
    // runs.
    addMissingColumns(QStringLiteral("posts"), postColumns);
    addMissingColumns(QStringLiteral("comments"), commentColumns);
    addGoneColumns();
    // Set from a fresh count rather than from addGoneColumns()'s result, so the store's flag shows
    // what the file holds even when the addition failed.
    m_store.m_goneColumns = hasGoneColumns();
    // The comments' own indexes are made with the other parts of an upgrade (migrate()).
    return step(
               "CREATE TABLE IF NOT EXISTS runs (id INTEGER PRIMARY KEY AUTOINCREMENT, session TEXT NOT NULL, "
               "kind TEXT NOT NULL, site TEXT NOT NULL, post TEXT NOT NULL, at REAL NOT NULL, "
               "total INTEGER NOT NULL DEFAULT 0, flagged INTEGER NOT NULL DEFAULT 0, added INTEGER NOT NULL DEFAULT 0, "
               "deleted INTEGER NOT NULL DEFAULT 0, failed INTEGER NOT NULL DEFAULT 0, note TEXT NOT NULL DEFAULT '', "
               "auto INTEGER NOT NULL DEFAULT 0)")
        && step("CREATE TABLE IF NOT EXISTS run_items (run INTEGER NOT NULL, id TEXT NOT NULL, state TEXT NOT NULL, "
                "kind TEXT NOT NULL DEFAULT '', reason TEXT NOT NULL DEFAULT '', ai_prob REAL, "
                "fresh INTEGER NOT NULL DEFAULT 0, hits TEXT, PRIMARY KEY (run, id)) WITHOUT ROWID")
        && step("CREATE TABLE IF NOT EXISTS found (url TEXT PRIMARY KEY, site TEXT NOT NULL, title TEXT NOT NULL, "
                "thumbnail TEXT, found_at REAL NOT NULL)")
        && (addMissingColumns(QStringLiteral("found"), foundColumns), true)
        && step("CREATE TABLE IF NOT EXISTS dismissed (url TEXT PRIMARY KEY, site TEXT NOT NULL, at REAL NOT NULL)")
        && step("CREATE INDEX IF NOT EXISTS runs_post ON runs (post, id)")
        && step("CREATE INDEX IF NOT EXISTS runs_site ON runs (site, id)");
}

QSet<QString> HistorySchema::columnsOf(const QString &table)
{
    QSet<QString> have;
    for (const ScanStore::Row &row :
         m_store.run(QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')'), {}, false)) {
        // Skips short rows and any whose name field is not text.
        if (row.size() >= 2 && vt::sql::isText(row.at(1)))
            have.insert(row.at(1).toString());
    }
    return have;
}

// Checks only columns and the existence of tables; indexes and the kept totals are parts of the
// upgrade and are not asked for here.
bool HistorySchema::whole()
{
    const auto holds = [this](const QString &table, const QList<std::pair<QString, QString>> &columns) {
        const QSet<QString> have = columnsOf(table);
        // A table that does not exist reads as an empty set and counts as not whole.
        return !have.isEmpty()
            && std::all_of(columns.cbegin(), columns.cend(), [&](const auto &c) { return have.contains(c.first); });
    };
    return holds(QStringLiteral("posts"), postColumns) && holds(QStringLiteral("comments"), commentColumns)
        && holds(QStringLiteral("found"), foundColumns) && !columnsOf(QStringLiteral("runs")).isEmpty()
        && !columnsOf(QStringLiteral("run_items")).isEmpty() && !columnsOf(QStringLiteral("dismissed")).isEmpty()
        && hasGoneColumns() && hasAuthorIds() && hasCountColumns();
}

// Reads the columns once, then adds each listed name that is absent, as "ALTER TABLE t ADD COLUMN
// name type". A failed ALTER is ignored and the loop goes on.
void HistorySchema::addMissingColumns(const QString &table, const QList<std::pair<QString, QString>> &columns)
{
    const QSet<QString> have = columnsOf(table);
    for (const auto &[name, type] : columns) {
        if (!have.contains(name))
            m_store.exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + name
                             + QLatin1Char(' ') + type,
                         {}, false);
    }
}

namespace {

// Each entry is "name type". The name is its first word and is used for the presence check, while
// the whole entry follows ADD COLUMN. The four names must match the IN list in hasGoneColumns(),
// whose count is compared with this list's size.
const QStringList goneColumns{QStringLiteral("gone TEXT"), QStringLiteral("gone_at REAL"),
                              QStringLiteral("removing_at REAL"), QStringLiteral("owner INTEGER")};

}   // namespace

// The first check runs outside any transaction. The columns are read again inside it, because
// another connection may have added some in between, and adding an existing column would fail the
// whole transaction.
bool HistorySchema::addGoneColumns()
{
    if (hasGoneColumns())
        return true;
    // One write for all of them: another copy writing meanwhile is waited for once.
    return m_store.transaction([&] {
        QSet<QString> have;
        for (const ScanStore::Row &row : m_store.run(QStringLiteral("PRAGMA table_info(comments)"), {}, false)) {
            if (row.size() >= 2 && vt::sql::isText(row.at(1)))
                have.insert(row.at(1).toString());
        }
        for (const QString &column : goneColumns) {
            // For "gone_at REAL", section(u' ', 0, 0) gives "gone_at".
            if (!have.contains(column.section(u' ', 0, 0))
                && !m_store.exec(QStringLiteral("ALTER TABLE comments ADD COLUMN ") + column, {}, false))
                return false;
        }
        return true;
    });
}

// True only when all four names are found. A failed read or an empty result gives false.
bool HistorySchema::hasGoneColumns()
{
    const ScanStore::Rows rows = m_store.run(QStringLiteral(
                                                 "SELECT COUNT(*) FROM pragma_table_info('comments') WHERE name IN "
                                                 "('gone', 'gone_at', 'removing_at', 'owner')"),
                                             {}, false);
    return !rows.isEmpty() && !rows.first().isEmpty() && vt::sql::integer(rows.first().first()) == goneColumns.size();
}
