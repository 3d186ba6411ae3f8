// Expiry: what is older than the kept days leaves the history, in batches that give way to the
// window's own writes.
#include "Store/ScanStore.h"
#include "Store/ScanStoreSql.h"
#include "Store/WriteTurn.h"

#include <QDateTime>
#include <QThread>

#include <algorithm>

#include <sqlite3.h>

bool ScanStore::purge()
{
    if (!m_opened || !m_db)
        return false;
    do {
        if (!purgeSome())
            return false;
        // The write it gave way to takes the file first.
        while (m_purgeGaveWay && m_turn && m_turn->quietMs() < 2)
            QThread::usleep(500);
    } while (m_purgePending);
    return true;
}

bool ScanStore::purgeSome(int rows)
{
    if (!m_opened || !m_db)
        return false;
    const double cutoff = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 + double(keepDays()) * -86400.0;
    const QVariantList args{cutoff};
    const int batch = std::max(1, rows);
    // The expired comments are looked for before the file is held: where an upgrade has still to
    // make the time index they are read for through the whole table, and no other connection's
    // write need wait for that. Each is deleted only if it is still expired then.
    QVariantList expired;
    m_purgePending = false;
    m_purgeGaveWay = false;
    if (!each(QStringLiteral("SELECT rowid FROM comments WHERE seen_at < ?1 LIMIT ?2"), {cutoff, batch}, true,
              [&](const Row &row) {
        if (!row.isEmpty() && vt::sql::isInteger(row.first()))
            expired.append(row.first());
        return true;
        }))
        return false;
    // Each batch is a transaction of its own, so that a second copy's writes wait for one batch
    // at most, and a crash keeps what was done. The window's own writes do not even wait for it:
    // the batch gives way to them, rolled back, and is made again after.
    qint64 removed = 0;
    bool gaveWay = false;
    const bool ok = givingWay(
        QStringLiteral("expiry"),
        [&] {
        constexpr qsizetype slice = 500;   // within SQLite's limit of parameters
        for (qsizetype from = 0; from < expired.size(); from += slice) {
            const QVariantList part = expired.mid(from, slice);
            QString marks = QStringLiteral("?");
            marks += QStringLiteral(", ?").repeated(part.size() - 1);
            if (!exec(QStringLiteral("DELETE FROM comments WHERE seen_at < ? AND rowid IN (") + marks + u')',
                      args + part, false))
                return false;
            removed += sqlite3_changes(m_db);
        }
        if (expired.size() >= batch)
            return true;
        return exec(QStringLiteral("DELETE FROM posts WHERE scanned_at < ? AND watched = 0"), args)
            && exec(QStringLiteral("DELETE FROM found WHERE found_at < ?"), args)
            && exec(QStringLiteral("DELETE FROM dismissed WHERE at < ?"), args)
            && exec(QStringLiteral("DELETE FROM run_items WHERE run IN (SELECT id FROM runs WHERE at < ?)"), args)
            && exec(QStringLiteral("DELETE FROM runs WHERE at < ?"), args);
        },
        gaveWay);
    m_purgeGaveWay = gaveWay;
    if (ok)
        m_purged += removed;
    m_purgePending = gaveWay || (ok && expired.size() >= batch);
    return ok || gaveWay;
}
