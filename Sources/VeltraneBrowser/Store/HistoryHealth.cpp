#include "Store/HistoryHealth.h"
#include "Store/HistoryConnections.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>
#include <QUrl>

#include <cerrno>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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

HistoryHealth::Hold HistoryHealth::hold(Write write, const QJsonObject &kept, QString *why)
{
    std::lock_guard lock(m_mutex);
    if (m_state.load() == State::failed)
        return Hold::refused;
    if (m_caughtUp)
        return Hold::writeNow;
    Held held{std::move(write), kept};
    if (const QString unkept = keeping ? keeping(held) : QString(); !unkept.isEmpty()) {
        if (why)
            *why = unkept;
        return Hold::unkept;
    }
    m_held.append(std::move(held));
    return Hold::held;
}

bool HistoryHealth::handOver(Write write, const QJsonObject &kept, QString *why)
{
    std::lock_guard lock(m_mutex);
    if (m_state.load() == State::failed)
        return false;
    Held held{std::move(write), kept};
    if (const QString unkept = keeping ? keeping(held) : QString(); !unkept.isEmpty()) {
        if (why)
            *why = unkept;
        return false;
    }
    m_held.append(std::move(held));
    m_caughtUp = false;
    return true;
}

void HistoryHealth::holdFirst(const QList<Held> &writes)
{
    std::lock_guard lock(m_mutex);
    if (m_state.load() == State::failed || writes.isEmpty())
        return;
    m_held = writes + m_held;
    m_caughtUp = false;
}

QList<QJsonObject> HistoryHealth::keptWrites(qsizetype *lost) const
{
    std::lock_guard lock(m_mutex);
    QList<QJsonObject> out;
    out.reserve(m_held.size());
    qsizetype none = 0;
    for (const Held &held : m_held) {
        if (held.kept.isEmpty())
            ++none;
        else
            out.append(held.kept);
    }
    if (lost)
        *lost = none;
    return out;
}

bool HistoryHealth::caughtUp() const
{
    std::lock_guard lock(m_mutex);
    return m_caughtUp;
}

qsizetype HistoryHealth::heldCount() const
{
    std::lock_guard lock(m_mutex);
    return m_held.size();
}

QString HistoryHealth::unreadReason() const
{
    std::lock_guard lock(m_mutex);
    return m_unread;
}

bool HistoryHealth::unreadForFullDisk() const
{
    std::lock_guard lock(m_mutex);
    return m_unreadFull;
}

bool HistoryHealth::unreadForLock() const
{
    std::lock_guard lock(m_mutex);
    return m_unreadLocked;
}

bool HistoryHealth::awaitCheck(const QString &path, const std::function<bool()> &stopped)
{
    std::unique_lock lock(m_mutex);
    const quint64 tries = m_tries;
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
            // Another caller's check that ended without a verdict while this one waited answers
            // this one too.
            if (m_tries != tries || (stopped && stopped()))
                return false;
            m_state.store(State::checking);
            const bool keepIndex = m_keepIndex;
            const qint64 newest = m_newest;
            const QString newerText = m_newerText;
            const int wait = lockWaitMs;
            lock.unlock();
            if (whileChecking)
                whileChecking();
            Checked checked = check(path, keepIndex, stopped, wait);
            if (checked.verdict == Checked::Verdict::sound && checked.version > newest) {
                checked.verdict = Checked::Verdict::unfit;
                checked.reason = newerText;
            }
            lock.lock();
            if (m_state.load() != State::checking) {   // found unfit elsewhere meanwhile
                m_done.notify_all();
                break;
            }
            switch (checked.verdict) {
            case Checked::Verdict::sound:
                m_state.store(State::sound);
                m_unread.clear();
                m_unreadFull = false;
                m_unreadLocked = false;
                break;
            case Checked::Verdict::unfit:
                m_reason = checked.reason;
                m_state.store(State::failed);
                m_held.clear();
                break;
            case Checked::Verdict::unread:
                // Not passed: the writes stay held for a later check.
                m_unread = checked.reason;
                m_unreadFull = checked.diskFull;
                m_unreadLocked = checked.locked;
                m_state.store(State::unchecked);
                ++m_tries;
                break;
            }
            m_done.notify_all();
            if (checked.verdict == Checked::Verdict::unread)
                return false;
            // What the check's own connection made beside a file it found unfit goes with it,
            // unless a connection of this application still reads through it (its close takes it).
            if (checked.verdict == Checked::Verdict::unfit && m_open.load() == 0) {
                lock.unlock();
                removeOwnSides(path);
                lock.lock();
            }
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
    // Another program that has the history open keeps a lock on it, and one reading through the
    // log a lock on its index: what it uses stays.
    const QString index = path + QStringLiteral("-shm");
    if (lockedByOthers(path) || lockedByOthers(index))
        return;
    const QString log = path + QStringLiteral("-wal");
    struct stat info { };
    if (!m_logBefore.load() && ::lstat(QFile::encodeName(log).constData(), &info) == 0 && S_ISREG(info.st_mode)
        && info.st_size == 0)
        QFile::remove(log);
    if (!m_indexBefore.load())
        QFile::remove(index);
}

bool HistoryHealth::lockedByOthers(const QString &path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // The kernel's list of every lock held ("1: POSIX ADVISORY WRITE <pid> <major>:<minor>:<inode>
    // <start> <end>"). Read rather than asked through a descriptor of the file: closing any
    // descriptor of it would drop the locks SQLite holds in this process. Matched by the inode
    // alone (some file systems report another device there); unreadable, the file counts as used.
    // The kernel hands the list out a few kilobytes at a time, and a line can slip between two of
    // them while other locks come and go (a lock held throughout was missed in 7 % of single reads
    // beside twelve programs taking and dropping locks): it is read up to eight times, and one
    // sighting counts.
    const QByteArray inode = ':' + QByteArray::number(quint64(info.st_ino));
    const QByteArray own = QByteArray::number(qint64(::getpid()));
    for (int pass = 0; pass < 8; ++pass) {
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly))
            return true;
        for (const QByteArray &line : locks.readAll().split('\n')) {
            QList<QByteArray> fields = line.simplified().split(' ');
            fields.removeAll("->");   // a lock waited for
            // An OFD lock names no process (-1): it may be anyone's.
            if (fields.size() >= 6 && fields.at(5).endsWith(inode) && fields.at(4) != own)
                return true;
        }
    }
    return false;
}

QByteArray HistoryHealth::readOnlyName(const QString &path, bool keepIndex)
{
    return "file:" + QUrl::toPercentEncoding(path, "/") + "?mode=ro"
        + (keepIndex ? QByteArrayLiteral("&readonly_shm=1") : QByteArray());
}

HistoryHealth::Checked HistoryHealth::check(const QString &path, bool keepIndex, const std::function<bool()> &stopped,
                                            int lockWaitMs)
{
    // A connection that may only read the log's index gets no view SQLite trusts in two cases, and
    // so fails where any reader would read: beside a log that SQLite reads nothing from (its 32-byte
    // header alone, as a run killed just after the log was emptied leaves it, or a header that is
    // not a log's) SQLite tries again and again and gives up with "locking protocol", every time;
    // and while another program writes, its readers can have moved every read mark past the end of
    // the log this connection saw, and it may not set one of its own ("readonly"). Either way the file is
    // checked again through a connection that may write the index: with another program on the
    // file it takes a read mark as every reader does, else it makes the index again from the log.
    // The file and the log are only read either way. A log of its header alone is seen at once.
    //
    // An index that was there when the check was planned can be gone by now: another copy of the
    // program that had the file open folded its log and removed both at its end. A connection that
    // may only read an index that is not there fails "unable to open" every time: it is made again
    // then, as for a file whose log nobody left.
    const QString log = path + QStringLiteral("-wal");
    const QString index = path + QStringLiteral("-shm");
    if (keepIndex && QFileInfo(log).isFile() && QFileInfo(log).size() == logHeaderBytes)
        keepIndex = false;
    if (keepIndex && !QFileInfo::exists(index))
        keepIndex = false;
    int primary = SQLITE_OK;
    QString detail;
    Checked checked = checkOnce(path, keepIndex, stopped, lockWaitMs, &primary, &detail);
    if (keepIndex && checked.verdict == Checked::Verdict::unread
        && (primary == SQLITE_PROTOCOL || primary == SQLITE_READONLY
            || (primary == SQLITE_CANTOPEN && !QFileInfo::exists(index))))
        checked = checkOnce(path, false, stopped, lockWaitMs, &primary, &detail);
    if (checked.verdict == Checked::Verdict::unread)
        qWarning("history file %s could not be checked: %s", qPrintable(path), qPrintable(detail));
    return checked;
}

HistoryHealth::Checked HistoryHealth::checkOnce(const QString &path, bool keepIndex,
                                                const std::function<bool()> &stopped, int lockWaitMs, int *primaryCode,
                                                QString *detailText)
{
    struct Waiting {
        const std::function<bool()> *stopped;
        int lockWaitMs;
        bool isStopped() const { return *stopped && (*stopped)(); }
    } waiting{&stopped, lockWaitMs};
    sqlite3 *db = nullptr;
    const QByteArray name = readOnlyName(path, keepIndex);
    const QString key = HistoryConnections::opening(path);
    int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    QStringList found;
    Checked checked;
    if (rc == SQLITE_OK) {
        // Never the one that copies the log into the file, even when the others are gone.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A lock another program holds is waited for a while, a millisecond at a time.
        sqlite3_busy_handler(
            db,
            [](void *data, int tries) {
            const auto *w = static_cast<const Waiting *>(data);
            if (tries >= w->lockWaitMs || w->isStopped())
                return 0;
            QThread::usleep(1000);
            return 1;
            },
            &waiting);
        // A long file's check ends as soon as the application does.
        sqlite3_progress_handler(
            db, 100000, [](void *data) { return static_cast<const Waiting *>(data)->isStopped() ? 1 : 0; }, &waiting);
        sqlite3_stmt *statement = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(20)", -1, &statement, nullptr);
        while (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
            const auto *line = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            if (line && qstrcmp(line, "ok") != 0)
                found << QString::fromUtf8(line);
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_finalize(statement);
        if (rc == SQLITE_OK) {
            rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
            if (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
                checked.version = sqlite3_column_int64(statement, 0);
            if (rc == SQLITE_OK)
                rc = sqlite3_finalize(statement);
        }
    }
    const int primary = rc & 0xff;
    const QString detail = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    const int error = db ? sqlite3_system_errno(db) : 0;
    *primaryCode = primary;
    *detailText = detail;
    sqlite3_close_v2(db);
    HistoryConnections::closed(key);
    if (!found.isEmpty() || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        qWarning("history file %s is damaged: %s", qPrintable(path), qPrintable(found.join(u"; ")));
        checked.verdict = Checked::Verdict::unfit;
        checked.reason = damagedText(path);
    } else if (rc != SQLITE_OK) {
        // A file that could not be read whole (locked by another program, a read error) has not
        // passed: it is checked again later.
        checked.verdict = Checked::Verdict::unread;
        checked.diskFull = diskFull(path, primary, error);
        checked.locked = !checked.diskFull && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
        checked.reason = checked.diskFull ? fullDiskText(path) : unreadText(path, checked.locked, detail);
    }
    return checked;
}

// Worded as the store's other messages, with which they are translated.
QString HistoryHealth::damagedText(const QString &path)
{
    return QCoreApplication::translate(
               "ScanStore",
               "The history file is damaged, so history is off for this run: scans are not recorded. The file was left "
               "as it is: %1. To start a new history, quit the application and move the file elsewhere (keep it, so it "
               "can be recovered); a new one is made at the next start.")
        .arg(path);
}

QString HistoryHealth::unreadText(const QString &path, bool locked, const QString &detail)
{
    const QString why = locked ? QCoreApplication::translate("ScanStore", "another program keeps it locked") : detail;
    return QCoreApplication::translate("ScanStore",
                                       "The history file %1 could not be read to check it (%2), so nothing is saved to "
                                       "it yet: what this run records is kept and saved once a check reads the whole "
                                       "file. It is tried again every few seconds; if another program has the file "
                                       "open, close it.")
        .arg(path, why);
}

QString HistoryHealth::fullDiskText(const QString &path)
{
    return QCoreApplication::translate("ScanStore",
                                       "The history file %1 could not be read to check it because the disk it is on "
                                       "is full, so nothing is saved to it yet. Free some space on that disk: the "
                                       "file is tried again every few seconds, and the changes kept meanwhile are "
                                       "saved once it is read.")
        .arg(path);
}

bool HistoryHealth::diskFull(const QString &path, int primary, int error)
{
    if (primary == SQLITE_FULL)
        return true;
    if (primary != SQLITE_IOERR && primary != SQLITE_CANTOPEN)
        return false;
    if (error == ENOSPC || error == EDQUOT)
        return true;
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    return disk.isValid() && disk.bytesAvailable() == 0;
}
