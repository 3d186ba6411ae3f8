// Running statements: every read and write of the store goes through here (prepare, bind, step,
// the failure told in the owner's terms) and through its transactions.
#include "Store/HistoryHealth.h"
#include "Store/ScanStore.h"
#include "Store/ScanStoreSql.h"
#include "Store/WriteTurn.h"

#include <cstring>
#include <vector>

#include <sqlite3.h>

namespace {

// A long write (an upgrade's part, an expiry batch) while it holds the file: SQLite asks every
// thousand instructions whether to go on, and the answer is no once another connection waits to
// write or the upgrade is stopped.
struct Holding {
    WriteTurn *turn = nullptr;
    QString part;
    quint64 asks = 0;
    bool told = false;
    bool gaveWay = false;
};

int giveWay(void *data)
{
    auto *holding = static_cast<Holding *>(data);
    if (!holding->told) {
        holding->told = true;
        if (holding->turn->whileHolding)
            holding->turn->whileHolding(holding->part);
    }
    if (holding->turn->stopped() || holding->turn->asks() != holding->asks) {
        holding->gaveWay = true;
        return 1;
    }
    return 0;
}

}   // namespace

void ScanStore::noteFailure(int rc, const QString &detail, const QString &what)
{
    const int primary = rc & 0xff;
    if (m_health->failed()) {   // found unfit meanwhile, here or on another connection
        fail(m_health->reason());
        return;
    }
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        fail(HistoryHealth::damagedText(m_path));
        return;
    }
    if (primary == SQLITE_FULL) {
        m_lastError = tr("The history could not be saved because the disk is full: %1").arg(detail);
    } else if (primary == SQLITE_BUSY) {
        // Readers never hold up a write: only another writer does, for longer than the wait.
        m_lastError = m_access == Access::readOnly
            ? tr("The history could not be read because another program kept it locked: %1").arg(detail)
            : tr("The history could not be saved because its file stayed locked for more than 5 seconds (another copy "
                 "of Veltrane or another program may be writing to it): %1")
                  .arg(detail);
    } else if (primary == SQLITE_LOCKED) {
        m_lastError = tr("The history could not be saved because this application was still reading the same "
                         "records: %1")
                          .arg(detail);
    } else if (primary == SQLITE_READONLY) {
        m_lastError = tr("The history could not be saved because its file or folder is read-only: %1").arg(detail);
    } else {
        m_lastError = tr("History file error: %1 (%2)").arg(detail, what);
    }
}

bool ScanStore::eachStep(const QString &sql, const QVariantList &args, bool cached,
                         const std::function<bool(sqlite3_stmt *)> &row)
{
    m_lastRc = SQLITE_MISUSE;
    // Not while a statement of this connection is read row by row: closing would end it under its reader.
    if (m_db && m_stepping == 0 && m_health->failed())
        fail(m_health->reason());
    if (!m_db)
        return false;

    sqlite3_stmt *statement = cached ? m_statements.value(sql, nullptr) : nullptr;
    if (!statement) {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr);
        if (rc != SQLITE_OK || !statement) {
            if (statement)
                sqlite3_finalize(statement);
            m_lastRc = rc == SQLITE_OK ? SQLITE_MISUSE : rc;
            noteFailure(m_lastRc, QString::fromUtf8(sqlite3_errmsg(m_db)), sql.left(60));
            return false;
        }
        if (cached)
            m_statements.insert(sql, statement);
    }

    for (int i = 0; i < args.size(); ++i) {
        const QVariant &value = args.at(i);
        const int index = i + 1;
        switch (value.typeId()) {
        case QMetaType::QString: {
            const QByteArray utf8 = value.toString().toUtf8();
            sqlite3_bind_text(statement, index, utf8.constData() ? utf8.constData() : "", int(utf8.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::Bool:
            sqlite3_bind_int64(statement, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        default:   // null and anything else
            sqlite3_bind_null(statement, index);
            break;
        }
    }

    int rc = SQLITE_DONE;
    ++m_stepping;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!row(statement)) {
            rc = SQLITE_DONE;
            break;
        }
    }
    --m_stepping;
    const QString detail = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    if (cached) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    } else {
        sqlite3_finalize(statement);
    }
    m_lastRc = rc;
    if (rc != SQLITE_DONE)
        noteFailure(rc, detail, sql.left(60));   // may close a damaged connection
    return rc == SQLITE_DONE;
}

bool ScanStore::each(const QString &sql, const QVariantList &args, bool cached,
                     const std::function<bool(const Row &)> &row)
{
    Row values;
    // A short text the same as the row before's in its column (a post's address, a state) is
    // kept from that row instead of being made again.
    constexpr int kKeptBytes = 96;
    struct Kept {
        char bytes[kKeptBytes];
        int size = -1;   // none: the column's value is no text kept from its bytes
    };
    std::vector<Kept> before;
    return eachStep(sql, args, cached, [&](sqlite3_stmt *statement) {
        const int count = sqlite3_column_count(statement);
        values.resize(count);
        before.resize(size_t(count));
        for (int c = 0; c < count; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                values[c] = QVariant(qint64(sqlite3_column_int64(statement, c)));
                before[size_t(c)].size = -1;
                break;
            case SQLITE_FLOAT:
                values[c] = QVariant(sqlite3_column_double(statement, c));
                before[size_t(c)].size = -1;
                break;
            case SQLITE_TEXT: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, c));
                const int bytes = sqlite3_column_bytes(statement, c);
                Kept &last = before[size_t(c)];
                if (last.size == bytes && (bytes == 0 || std::memcmp(last.bytes, text, size_t(bytes)) == 0))
                    break;
                values[c] = QVariant(QString::fromUtf8(text, bytes));
                last.size = bytes <= kKeptBytes ? bytes : -1;
                if (last.size > 0)
                    std::memcpy(last.bytes, text, size_t(bytes));
                break;
            }
            default:
                values[c] = QVariant();
                before[size_t(c)].size = -1;
                break;
            }
        }
        return row(values);
    });
}

ScanStore::Rows ScanStore::run(const QString &sql, const QVariantList &args, bool cached)
{
    Rows rows;
    each(sql, args, cached, [&](const Row &row) {
        rows.append(row);
        return true;
    });
    return rows;
}

bool ScanStore::exec(const QString &sql, const QVariantList &args, bool cached)
{
    return each(sql, args, cached, [](const Row &) { return true; });
}

bool ScanStore::transaction(const std::function<bool()> &body)
{
    if (!m_db)
        return false;
    // Inside another transaction, a batch is part of it: the outer one commits or rolls back.
    if (m_depth > 0)
        return body();
    // IMMEDIATE takes the write lock up front, so a second copy waits at the start
    // rather than failing half way through the batch.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    ++m_depth;
    const bool done = body();
    --m_depth;
    if (done && m_db && exec(QStringLiteral("COMMIT")))
        return true;
    const QString reason = m_lastError;
    if (m_db && !sqlite3_get_autocommit(m_db))
        exec(QStringLiteral("ROLLBACK"));
    m_lastError = reason;   // the rollback's own result does not hide the cause
    return false;
}

bool ScanStore::givingWay(const QString &part, const std::function<bool()> &body, bool &gaveWay)
{
    Holding holding{m_turn.get(), part};
    const QString earlier = m_lastError;
    const bool done = transaction([&] {
        // Watched from here on: waits for the file before it was held were no one's turn.
        if (holding.turn) {
            holding.asks = holding.turn->asks();
            sqlite3_progress_handler(m_db, 1000, &giveWay, &holding);
        }
        const bool ok = body();
        if (m_db)
            sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        return ok;
    });
    gaveWay = holding.gaveWay;
    if (gaveWay)
        m_lastError = earlier;
    return done && !gaveWay;
}
