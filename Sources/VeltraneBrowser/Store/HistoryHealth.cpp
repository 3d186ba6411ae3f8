#include "Store/HistoryHealth.h"

#include "Store/ScanStore.h"
#include "Store/ScanStoreSql.h"

#include <QFile>
#include <QUrl>

#include <sqlite3.h>
#include <sys/stat.h>

QString HistoryHealth::reason() const
{
    std::lock_guard lock(m_mutex);
    return m_reason;
}

void HistoryHealth::markSound()
{
    std::lock_guard lock(m_mutex);
    if (m_state.load() == State::unchecked) {
        m_state.store(State::sound);
        m_caughtUp = m_held.isEmpty();   // a new file: nothing was held
    }
    m_done.notify_all();
}

void HistoryHealth::fail(const QString &reason)
{
    std::lock_guard lock(m_mutex);
    if (m_state.load() != State::failed) {
        m_reason = reason;
        m_state.store(State::failed);
    }
    m_held.clear();   // never written
    m_caughtUp = false;
    m_done.notify_all();
}

void HistoryHealth::planCheck(bool keepIndex, qint64 newest, const QString &newerText)
{
    std::lock_guard lock(m_mutex);
    m_keepIndex = keepIndex;
    m_newest = newest;
    m_newerText = newerText;
}

HistoryHealth::Hold HistoryHealth::hold(Write write)
{
    std::lock_guard lock(m_mutex);
    if (m_state.load() == State::failed)
        return Hold::refused;
    if (m_caughtUp)
        return Hold::writeNow;
    m_held.append(std::move(write));
    return Hold::held;
}

HistoryHealth::Made HistoryHealth::writeHeld(ScanStore &store)
{
    Made made;
    for (;;) {
        QList<Write> writes;
        {
            std::lock_guard lock(m_mutex);
            if (m_state.load() != State::sound)
                return made;
            if (m_held.isEmpty()) {
                m_caughtUp = true;
                return made;
            }
            writes.swap(m_held);
        }
        for (const Write &write : std::as_const(writes)) {
            ++made.writes;
            if (!write(store))
                made.failures << store.lastError();
        }
    }
}

bool HistoryHealth::caughtUp() const
{
    std::lock_guard lock(m_mutex);
    return m_caughtUp;
}

bool HistoryHealth::awaitCheck(const QString &path)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        switch (m_state.load()) {
        case State::sound:
            return true;
        case State::failed:
            return false;
        case State::checking:
            m_done.wait(lock);
            break;
        case State::unchecked: {
            m_state.store(State::checking);
            const bool keepIndex = m_keepIndex;
            const qint64 newest = m_newest;
            const QString newerText = m_newerText;
            lock.unlock();
            if (whileChecking)
                whileChecking();
            qint64 version = 0;
            QString damage = check(path, keepIndex, &version);
            if (damage.isEmpty() && version > newest)
                damage = newerText;
            lock.lock();
            if (m_state.load() == State::checking) {
                m_reason = damage;
                m_state.store(damage.isEmpty() ? State::sound : State::failed);
                if (!damage.isEmpty())
                    m_held.clear();
            }
            m_done.notify_all();
            break;
        }
        }
    }
}

void HistoryHealth::noteSides(bool log, bool index)
{
    if (m_sidesNoted.exchange(true))
        return;
    m_logBefore.store(log);
    m_indexBefore.store(index);
}

void HistoryHealth::removeOwnSides(const QString &path) const
{
    const QString log = path + QStringLiteral("-wal");
    struct stat info { };
    if (!m_logBefore.load() && ::lstat(QFile::encodeName(log).constData(), &info) == 0 && S_ISREG(info.st_mode)
        && info.st_size == 0)
        QFile::remove(log);
    if (!m_indexBefore.load())
        QFile::remove(path + QStringLiteral("-shm"));
}

QByteArray HistoryHealth::readOnlyName(const QString &path, bool keepIndex)
{
    return "file:" + QUrl::toPercentEncoding(path, "/") + "?mode=ro"
        + (keepIndex ? QByteArrayLiteral("&readonly_shm=1") : QByteArray());
}

QString HistoryHealth::check(const QString &path, bool keepIndex, qint64 *version)
{
    sqlite3 *db = nullptr;
    const QByteArray name = readOnlyName(path, keepIndex);
    int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    QStringList found;
    if (rc == SQLITE_OK) {
        // Never the one that copies the log into the file, even when the others are gone.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt *statement = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(20)", -1, &statement, nullptr);
        while (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
            const auto *line = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            if (line && qstrcmp(line, "ok") != 0)
                found << QString::fromUtf8(line);
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_finalize(statement);
        if (rc == SQLITE_OK && version
            && sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK) {
            if (sqlite3_step(statement) == SQLITE_ROW)
                *version = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
        }
    }
    const int primary = rc & 0xff;
    sqlite3_close_v2(db);
    if (!found.isEmpty() || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        qWarning("history file %s is damaged: %s", qPrintable(path), qPrintable(found.join(u"; ")));
        return vt::sql::damagedText(path);
    }
    // A file that cannot be read now (locked by another program) is not taken for damaged: the
    // connections meet that themselves.
    return QString();
}
