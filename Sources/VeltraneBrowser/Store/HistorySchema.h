#pragma once
// The history's tables on one store's connection: made where missing, and those of a file made by an
// older version brought up to date.
//
// A store's open makes the quick changes of an upgrade every read and write relies on (tables,
// columns, the runs' sessions). The parts that read the whole history (the comments' indexes, the
// kept totals: seconds each on a long one) are made one transaction each: a store beside StoreThread
// (the window's, the history's) leaves them to upgradeStep() on the history's connection, and until
// they are made reads through the slower ways its file allows. A history without comments is made
// whole at once; a store of its own always makes the whole upgrade at its open.
//
// It works through the store's own statements and transactions, and notes in it what it made.
//
//   HistorySchema schema(side);
//   while (schema.upgradeStep() == HistorySchema::Upgrade::more) { }

#include "Store/StoreValues.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

class ScanStore;

class HistorySchema {
public:
    explicit HistorySchema(ScanStore &store)
        : m_store(store)
    {
    }

    // ---- the tables (HistorySchema.cpp) -----------------------------------------------------
    // Makes the tables where missing, with the columns later versions added to those of the first.
    bool create();
    // Whether the file has every table and column the reads rely on (an older version's lacks some
    // until the quick changes of its upgrade are made).
    bool whole();
    // The columns of comments no longer on their post, added in one step.
    bool addGoneColumns();
    bool hasGoneColumns();

    // ---- the upgrade of an older version's file (HistorySchemaUpgrade.cpp) -------------------
    // Whether parts of an upgrade are still to be made (opens the file).
    bool upgradePending();
    using Upgrade = vt::store::Upgrade;
    // Makes the next missing part of an upgrade, in one transaction of its own, raising the file's
    // version with the last part of that version: a file cut off part way keeps its version and
    // is upgraded on from there. Gives way as soon as a connection sharing the turn waits to write.
    Upgrade upgradeStep();
    // The quick changes of an upgrade, then its parts unless they are left for later.
    void migrate();
    qint64 userVersion();
    // Which of the later parts the file has.
    bool hasTotals();
    bool hasAuthorIds();
    // The site's counts beside the comments and the found posts, and a reply's thread.
    bool hasCountColumns();

private:
    void addMissingColumns(const QString &table, const QList<std::pair<QString, QString>> &columns);
    QSet<QString> columnsOf(const QString &table);

    std::optional<qint64> readVersion();   // none when it could not be read
    bool migrateRuns(qint64 current);
    bool hasComments();
    // The index of the first part missing from a file of `version`, or -1.
    int nextPart(qint64 version);
    bool countTotals();
    bool addAuthorIdColumn();
    bool addCountColumns();

    ScanStore &m_store;
};
