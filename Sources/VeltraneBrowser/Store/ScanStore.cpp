// The store's connection: the lazy open with its start-up checks (links, pipes, a newer or damaged
// file, a log left beside it), the write-ahead log and the close. The tables and the upgrade of an
// older version's file are HistorySchema's, running statements ScanStoreStatements.cpp's and the
// expiry ScanStoreExpiry.cpp's.
#include "Store/ScanStore.h"
#include "Store/HistoryConnections.h"
#include "Store/HistoryFiles.h"
#include "Store/HistoryHealth.h"
#include "Store/HistorySchema.h"
#include "Store/ScanStoreSql.h"
#include "Store/WriteTurn.h"

#include "Base/DataFolder.h"
#include "Base/Fd.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

const QString memoryPath = QStringLiteral(":memory:");

// The user_version HistorySchema::migrate() brings a file to. A file of a higher one was made by
// a newer copy of the application, whose schema this one does not know: it is never changed.
constexpr qint64 kSchemaVersion = 6;

// Every local time the store reads back asks the C library for the zone's rules, and with TZ unset
// glibc looks at /etc/localtime again on each of those calls (a file system call per time, most of
// the cost of reading a post's comments). When that file is a link into the zone database, naming
// the zone it links to gives the very same rules, read once. Done before main(), while the
// process has only one thread.
void nameLocalZone()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    const QFileInfo local(QStringLiteral("/etc/localtime"));
    if (!local.isSymLink())
        return;
    const QString target = local.symLinkTarget();
    const QString marker = QStringLiteral("/zoneinfo/");
    const qsizetype at = target.lastIndexOf(marker);
    if (at < 0)
        return;
    const QString zone = target.mid(at + marker.size());
    if (zone.isEmpty() || zone.startsWith(QLatin1String("posix/")) || zone.startsWith(QLatin1String("right/")))
        return;
    const QString folder = qEnvironmentVariableIsSet("TZDIR") ? qEnvironmentVariable("TZDIR")
                                                              : QStringLiteral("/usr/share/zoneinfo");
    const QString named = QFileInfo(folder + QLatin1Char('/') + zone).canonicalFilePath();
    if (named.isEmpty() || named != local.canonicalFilePath())
        return;
    qputenv("TZ", zone.toUtf8());
}
Q_CONSTRUCTOR_FUNCTION(nameLocalZone)

// The read-only stores of this application open on each file (an export, the panel's reads):
// the end of the run lets them close first, so that the last connection to close is one that
// may remove the log.
struct Readers {
    std::mutex mutex;
    std::condition_variable changed;
    QHash<QString, int> open;
};

Readers &readers()
{
    static Readers all;
    return all;
}

void noteReader(const QString &path, int change)
{
    Readers &r = readers();
    {
        std::lock_guard lock(r.mutex);
        const int now = r.open.value(path) + change;
        if (now > 0)
            r.open.insert(path, now);
        else
            r.open.remove(path);
    }
    r.changed.notify_all();
}


// The wait for a lock another connection holds: a millisecond at a time, for `most` of them. A
// part of an upgrade holding it gives way at once. At the end of the run the waits are short.
int waitAsking(void *turn, int tries, int most)
{
    if (turn)
        static_cast<WriteTurn *>(turn)->ask();
    if (tries >= most || (turn && static_cast<WriteTurn *>(turn)->endWaitSpent()))
        return 0;
    QThread::usleep(1000);
    return 1;
}

}   // namespace

int ScanStore::waitForLock(void *turn, int tries)
{
    return waitAsking(turn, tries, 5000);
}

int ScanStore::waitBriefly(void *turn, int tries)
{
    return waitAsking(turn, tries, 100);
}

int ScanStore::waitShortly(void *turn, int tries)
{
    return waitAsking(turn, tries, windowLockWaitMs);
}

void ScanStore::setLockWait()
{
    if (!m_db)
        return;
    // The window's store beside the history's thread hands a write the file's lock keeps out to
    // that thread rather than wait for it.
    const auto wait = m_early ? &ScanStore::waitBriefly
        : holds() && m_turn   ? &ScanStore::waitShortly
                              : &ScanStore::waitForLock;
    sqlite3_busy_handler(m_db, wait, m_turn.get());
}

bool ScanStore::lockedOut() const
{
    return (m_lastRc & 0xff) == SQLITE_BUSY;
}

QString ScanStore::newerText(const QString &path)
{
    return tr("The history file %1 was made by a newer version of Veltrane, so it is left as it is and history is "
              "off for this run: scans are not recorded. Update Veltrane to use this history again.")
        .arg(path);
}

QString ScanStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Veltrane/scans.sqlite");
}

ScanStore::ScanStore(std::optional<QString> path, Access access, Role role)
    : m_path(path ? *path : memoryPath)
    , m_access(access)
    , m_role(role)
    , m_health(std::make_shared<HistoryHealth>())
    , m_choices(std::make_shared<HistoryChoices>())
{
}

void ScanStore::shareHealth(std::shared_ptr<HistoryHealth> health)
{
    m_health = health ? std::move(health) : std::make_shared<HistoryHealth>();
}

void ScanStore::attach(Hooks hooks)
{
    if (m_role == Role::own)
        m_role = Role::window;
    m_hooks = std::move(hooks);
    m_attached = true;
}

void ScanStore::detach()
{
    m_attached = false;
    m_hooks = {};
}

void ScanStore::shareChoices(std::shared_ptr<HistoryChoices> choices)
{
    m_choices = choices ? std::move(choices) : std::make_shared<HistoryChoices>();
}

QString ScanStore::openError() const
{
    return m_openError.isEmpty() && m_health->failed() ? m_health->reason() : m_openError;
}

int ScanStore::commitGate(void *store)
{
    auto *self = static_cast<ScanStore *>(store);
    // The window's store never checks the file itself: its writes are held until the history's
    // thread did, and nothing else of it may reach the file before.
    if (self->holds() && !self->m_health->sound())
        return 1;
    return self->m_health->awaitCheck(self->m_path, self->m_hooks.stopChecking) ? 0 : 1;
}

ScanStore::~ScanStore()
{
    close();
}

void ScanStore::close()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    if (m_db) {
        // Closing copies the log into the file, then removes the log and its index: only for a
        // file known fit, or not found unfit where the log is this run's own and holds nothing.
        // A file found unfit keeps what was beside it, and only that.
        qint64 logSize = 0;
        const bool ownEmptyLog = !m_health->logBefore()
            && HistoryFiles::lookAt(m_path + QLatin1String(HistoryFiles::sideFiles[1]), &logSize)
                == HistoryFiles::Entry::file
            && logSize == 0;
        const bool failed = m_health->failed();
        if (m_health->sound() || (!failed && ownEmptyLog))
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_close_v2(m_db);
        if (!m_connectionKey.isEmpty())
            HistoryConnections::closed(std::exchange(m_connectionKey, QString()));
        if (m_health->closed() && failed)
            m_health->removeOwnSides(m_path);
        if (m_access == Access::readOnly)
            noteReader(m_path, -1);
    }
    m_db = nullptr;
    m_early = false;
}

bool ScanStore::isOpen()
{
    return open();
}

std::optional<ScanStore::Mark> ScanStore::mark()
{
    if (!open())
        return std::nullopt;
    const Rows version = run(QStringLiteral("PRAGMA data_version"));
    if (!m_db || version.isEmpty() || version.first().isEmpty())
        return std::nullopt;
    return Mark{m_connections, vt::sql::integer(version.first().first()), sqlite3_total_changes64(m_db)};
}

void ScanStore::fail(const QString &reason)
{
    // The file stays as it is; the history is simply off for the rest of the run, on every
    // connection of this application to it.
    m_health->fail(reason);
    close();
    m_openError = reason;
    m_lastError = reason;
}

bool ScanStore::open()
{
    if (m_opened) {
        if (m_db && m_health->failed()) {   // another connection found the file unfit
            fail(m_health->reason());
        } else if (m_early && m_health->caughtUp()) {
            // Checked, and made ready on the history's thread: what is left here only reads.
            m_early = false;
            setLockWait();
            prepare(false, false);
        }
        return m_db != nullptr;
    }
    if (m_health->failed()) {
        m_opened = true;
        m_awaitsCheck = false;
        fail(m_health->reason());
        return false;
    }
    // Once checked, the file opens when the history's thread made it ready and wrote what was held.
    if (m_awaitsCheck && !m_health->caughtUp())
        return false;
    m_awaitsCheck = false;
    m_opened = true;
    if (m_access == Access::readOnly)
        return openToRead();
    return holds() ? openBesideCheck() : openToWrite();
}

// A reader never changes the file: it only reads the parts its schema has.
bool ScanStore::openToRead()
{
    const bool memory = m_path == memoryPath;
    bool fresh = memory;
    if (!memory && !placesFit(placeNames(), true, fresh))
        return false;
    if (!memory && !headerFits())
        return false;
    if (!openConnection(true, fresh) || !connectionFits())
        return false;
    readParts();
    return m_db != nullptr;
}

// A writer of its own (or the history's thread's) checks a file of an earlier run before anything
// else, then brings its schema up to date.
bool ScanStore::openToWrite()
{
    const bool memory = m_path == memoryPath;
    bool fresh = memory;
    if (!memory) {
        makePlace();
        const QStringList names = placeNames();
        if (!placesFit(names, false, fresh))
            return false;
        if (!fresh && checkLogFirst(names) && !awaitCheck())
            return false;
    }
    if (!memory && !headerFits())
        return false;
    // Any other file of an earlier run is checked before the schema is brought up to date.
    if (!memory && !fresh && !m_health->sound() && !awaitCheck())
        return false;
    const bool create = !memory && isNewHistory(m_path);
    if (!openConnection(false, fresh) || !connectionFits())
        return false;
    return prepare(create, memory);
}

// The window's beside the history's thread never waits for the check: it reads a file of an
// earlier run at once and leaves the rest of its open until the history's thread checked the file
// and made it ready.
bool ScanStore::openBesideCheck()
{
    const bool memory = m_path == memoryPath;
    bool fresh = memory;
    if (!memory) {
        makePlace();
        const QStringList names = placeNames();
        if (!placesFit(names, false, fresh))
            return false;
        if (!fresh && checkLogFirst(names)) {
            // Made on the history's thread; the window opens its file once it passed.
            m_opened = false;
            m_awaitsCheck = true;
            if (m_hooks.whenHeld)
                m_hooks.whenHeld();
            return false;
        }
    }
    if (!memory && !headerFits())
        return false;
    const bool early = !memory && !fresh && !m_health->caughtUp();
    if (!memory && !fresh && !early && !m_health->sound() && !awaitCheck())
        return false;
    const bool create = !memory && isNewHistory(m_path);
    if (!openConnection(false, fresh))
        return false;
    if (early) {
        m_early = true;
        // Another program's lock is not waited for long while nothing may be written anyway.
        setLockWait();
    }
    if (!connectionFits())
        return false;
    if (!early)
        return prepare(create, memory);
    readParts();
    if (m_db && !HistorySchema(*this).whole()) {
        // An older version's file lacks columns its reads rely on: closed, as above, until the
        // history's thread made them.
        close();
        m_opened = false;
        m_awaitsCheck = true;
    }
    if (m_hooks.whenHeld)
        m_hooks.whenHeld();   // starts the check
    return m_db != nullptr;
}

// The history file and those SQLite keeps beside it. SQLite would write where a link leads, and
// would wait for good on a pipe: each must be a plain file of its own (placesFit()).
QStringList ScanStore::placeNames() const
{
    return {m_path, m_path + QLatin1String(HistoryFiles::sideFiles[0]),
            m_path + QLatin1String(HistoryFiles::sideFiles[1]), m_path + QLatin1String(HistoryFiles::sideFiles[2])};
}

// A writer's folder, made when missing, and no log of another history beside its file.
void ScanStore::makePlace()
{
    HistoryFiles::makeFolders(QFileInfo(m_path).absolutePath());
    HistoryFiles::keepOrphanedLogAside(m_path);
}

bool ScanStore::checkLogFirst(const QStringList &names)
{
    // A log left beside the file (a run that was killed, another copy) may hold a damaged or a
    // newer version's change, and a connection that reads it rewrites its index: it is checked
    // first through a connection that leaves both as they are.
    if (m_health->sound() || !(m_health->logBefore() || m_health->indexBefore()))
        return false;
    m_health->planCheck(HistoryFiles::lookAt(names[3]) == HistoryFiles::Entry::file, kSchemaVersion, newerText(m_path));
    return true;
}

bool ScanStore::headerFits()
{
    // The header is read without SQLite (see HistoryFiles::headerVersion()), and so only before this process
    // has a connection to the file: one that has was checked when it opened.
    bool newer = false;
    bool truncated = false;
    HistoryConnections::whileUnopened(m_path, [&] {
        const std::optional<qint64> version = HistoryFiles::headerVersion(m_path);
        newer = version && *version > kSchemaVersion;
        truncated = !newer && HistoryFiles::looksTruncated(m_path);
    });
    if (newer) {
        fail(newerText(m_path));
        return false;
    }
    if (truncated) {
        fail(HistoryHealth::damagedText(m_path));
        return false;
    }
    return true;
}

bool ScanStore::connectionFits()
{
    if (HistorySchema(*this).userVersion() > kSchemaVersion) {
        fail(newerText(m_path));
        return false;
    }
    return m_db != nullptr;   // could not even read the version: damaged
}

void ScanStore::readParts()
{
    HistorySchema schema(*this);
    m_totals = schema.hasTotals();
    m_authorIds = schema.hasAuthorIds();
    m_goneColumns = schema.hasGoneColumns();
    m_countColumns = schema.hasCountColumns();
}

void ScanStore::refreshParts()
{
    if (!m_opened || !m_db)
        return;
    readParts();
    m_siteStats.reset();
}

void ScanStore::shareTurn(std::shared_ptr<WriteTurn> turn)
{
    m_turn = std::move(turn);
    setLockWait();
}

bool ScanStore::awaitCheck()
{
    if (m_health->awaitCheck(m_path, m_hooks.stopChecking))
        return true;
    if (m_health->failed()) {
        fail(m_health->reason());
    } else {
        // Not read whole: the next use checks again.
        m_opened = false;
        m_lastError = m_health->unreadReason();
    }
    return false;
}

// The history and the files beside it are plain files of their own (or none yet); fresh: the
// history is empty or not there.
bool ScanStore::placesFit(const QStringList &names, bool reader, bool &fresh)
{
    qint64 size = 0;
    for (const QString &name : names) {
        const HistoryFiles::Entry found = HistoryFiles::lookAt(name, name == m_path ? &size : nullptr);
        if (found == HistoryFiles::Entry::link) {
            fail(tr("The history file or one beside it is a link (%1 leads to %2), and history is kept only in "
                    "files of its own, so history is off and nothing is saved this run. Remove the link, then "
                    "start the application again.")
                     .arg(name, QFileInfo(name).symLinkTarget()));
            return false;
        }
        if (found == HistoryFiles::Entry::other) {
            fail(tr("The history file or one beside it is not a plain file (%1), so it is left as it is and "
                    "history is off and nothing is saved this run. Move it elsewhere, then start the application "
                    "again.")
                     .arg(name));
            return false;
        }
        if (name == m_path)
            fresh = found == HistoryFiles::Entry::nothing || size == 0;
    }
    m_health->noteSides(HistoryFiles::lookAt(names[2]) != HistoryFiles::Entry::nothing,
                        HistoryFiles::lookAt(names[3]) != HistoryFiles::Entry::nothing);
    if (!reader) {
        for (const QString &name : names)
            HistoryFiles::keepPrivate(name, name == m_path);
    }
    return true;
}

// The connection itself, set up before anything is read through it.
bool ScanStore::openConnection(bool reader, bool fresh)
{
    const QByteArray file = m_path.toUtf8();
    sqlite3 *db = nullptr;
    const QString key = m_path == memoryPath ? QString() : HistoryConnections::opening(m_path);
    // A store is used by one thread at a time, so its connection goes without SQLite's own lock
    // around every call: reading a record makes dozens of them.
    const int rc = sqlite3_open_v2(file.constData(), &db,
                                   (reader ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
                                       | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        if (db)
            sqlite3_close_v2(db);
        if (!key.isEmpty())
            HistoryConnections::closed(key);
        fail(tr("The history file could not be opened, so history is off and nothing is saved this run (%1): %2. "
                "Check that its folder exists and can be written to, then start the application again.")
                 .arg(m_path, detail));
        return false;
    }
    m_db = db;
    m_connectionKey = key;
    ++m_connections;
    m_health->opened();
    if (reader)
        noteReader(m_path, 1);
    sqlite3_extended_result_codes(m_db, 1);
    // A file found unfit keeps its log as it is; closing copies it back only once the file is
    // known fit (close()).
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A file of an earlier run is checked whole before anything is written to it.
    if (fresh && !reader)
        m_health->markSound();
    if (!reader)
        sqlite3_commit_hook(m_db, &commitGate, this);
    // A second copy of the application waits for the other's write instead of failing at once.
    // Looked at every millisecond: the other writer beside the window (the history's own thread)
    // holds the file for milliseconds, and SQLite's own wait sleeps up to 100 ms at a time.
    setLockWait();
    return true;
}

QString ScanStore::checkWaitReason() const
{
    return awaitsCheck() && !m_health->failed() ? m_health->unreadReason() : QString();
}

// The schema made or brought up to date, the log switched on and a first batch of the expiry.
bool ScanStore::prepare(bool create, bool memory)
{
    if (!(create ? createHistory() : HistorySchema(*this).create())) {
        if (m_db)   // not already failed as damaged
            fail(tr("The history file could not be prepared, so history is off and nothing is saved this run (%1): %2 "
                    "Check the free disk space and the file's permissions, then start the application again.")
                     .arg(m_path, m_lastError));
        return false;
    }
    if (!create)
        HistorySchema(*this).migrate();
    if (!m_db)
        return false;
    refreshParts();
    // The reads at the start go through indexes alone; one row of the table itself makes sure
    // its pages can be read before anything relies on them.
    exec(QStringLiteral("SELECT rowid FROM comments NOT INDEXED LIMIT 1"), {}, false);
    if (!m_db)
        return false;
    if (!memory)
        useWriteAheadLog();
    if (!m_db)
        return false;
    // Only a first batch: a long expiry goes on in batches the owner runs.
    if (m_role == Role::own && m_purgeAtOpen)
        purgeSome();
    return m_db != nullptr;
}

bool ScanStore::isNewHistory(const QString &path)
{
    // An empty file left with its rollback journal is opened the usual way, which replays it.
    const QFileInfo journal(path + QLatin1String(HistoryFiles::sideFiles[0]));
    return QFileInfo(path).size() == 0 && !(journal.exists() && journal.size() > 0);
}

bool ScanStore::createHistory()
{
    // The log first and every table and index in one transaction: the file is written once,
    // not synced to the disk for each of them, and the window's first start is not held up.
    useWriteAheadLog();
    if (!m_db)
        return false;
    // A part migrate() could not make is left to the next open, as in an older file.
    return transaction([&] {
        HistorySchema schema(*this);
        if (!schema.create())
            return false;
        schema.migrate();
        return m_db != nullptr;
    });
}

void ScanStore::useWriteAheadLog()
{
    // Switched only once the file proved readable, so that a damaged file stays byte for byte
    // as it was. With the log, a reader (the export) never holds up the window's writes and a
    // writer never holds up a reader. A file another copy keeps locked stays as it is for now.
    const Rows mode = run(QStringLiteral("PRAGMA journal_mode = WAL"), {}, false);
    if (!m_db || mode.isEmpty() || mode.first().isEmpty()
        || mode.first().first().toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        m_lastError.clear();
        return;
    }
    // A commit reaches the log without waiting for the disk; the file stays whole after a crash
    // of the program, and a power loss can only take back the last commits.
    exec(QStringLiteral("PRAGMA synchronous = NORMAL"), {}, false);
    // The log is cut back to this size once copied into the file.
    exec(QStringLiteral("PRAGMA journal_size_limit = 16777216"), {}, false);
    if (m_db && !m_checkpoints)
        sqlite3_wal_autocheckpoint(m_db, 0);
}

void ScanStore::setCheckpoints(bool on)
{
    m_checkpoints = on;
    if (m_db)
        sqlite3_wal_autocheckpoint(m_db, on ? 1000 : 0);
}

bool ScanStore::waitForReaders(const QString &path, int ms)
{
    Readers &r = readers();
    std::unique_lock lock(r.mutex);
    return r.changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !r.open.contains(path); });
}

bool ScanStore::foldLog()
{
    if (!m_opened || !m_db || !m_health->sound())
        return false;
    // TRUNCATE waits (through the busy handler) for the readers still on the log, and leaves it
    // empty; what it copied stays in the file even when a reader kept it from the end.
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;
    if ((rc & 0xff) != SQLITE_BUSY)
        noteFailure(rc, QString::fromUtf8(sqlite3_errmsg(m_db)), QStringLiteral("checkpoint"));
    return false;
}

bool ScanStore::checkpoint()
{
    if (!m_opened || !m_db || !m_health->sound())
        return false;
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy only means another connection checkpoints right now.
    if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY)
        return true;
    noteFailure(rc, QString::fromUtf8(sqlite3_errmsg(m_db)), QStringLiteral("checkpoint"));
    return false;
}
