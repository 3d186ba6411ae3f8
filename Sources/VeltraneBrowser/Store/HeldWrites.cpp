/*
 * Keeps the writes held for the history in an append-only file for each run, beside the history,
 * and takes up files that earlier runs left so their writes can be made. begin() creates and locks
 * "<history>-held-<run>.json" under a temporary name, writes a header line and renames it into
 * place. keep() appends one numbered line per held write and wraps the write in makeOnce(), which
 * records the highest number made for each run in held_made. take() locks and reads every unlocked
 * run file and the older whole-file form, refusing those it cannot trust. drained() removes them
 * once their writes are in the history.
 */
#include "Store/HeldWrites.h"

#include "Base/DataFolder.h"
#include "Store/HeldForm.h"
#include "Store/ScanStore.h"
#include "Wire/JsonReader.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The older whole-file store uses this same format tag: version 1 is that whole-file JSON, version
// 2 this form with one line per write.
const QString kFormat = QStringLiteral("veltrane-held-writes");
constexpr qint64 kLegacyVersion = 1;
constexpr qint64 kVersion = 2;

// Returns -1 when stat fails.
qint64 inodeOf(const QString &path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_ino) : -1;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The whole file behind `fd`, or none when it could not be read.
std::optional<QByteArray> readAll(int fd, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 at = 0;
    while (at < size) {
        // pread reads from explicit offsets, so the descriptor's position does not matter. A short
        // read loops and EINTR retries. Reaching end of file before size, or any error, gives
        // nullopt.
        const ssize_t got = ::pread(fd, bytes.data() + at, size_t(size - at), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        at += got;
    }
    return bytes;
}

// fsyncs the folder that holds path so that a create, rename or unlink in it survives a crash.
// Failing to open the folder is ignored.
void syncFolder(const QString &path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

}   // namespace

HeldWrites::HeldWrites(const QString &history)
    : m_history(history)
{
}

// Closes the run's own file and every taken file without removing any of them, so their writes
// stay on disk for a later start. Closing also drops their flock.
HeldWrites::~HeldWrites()
{
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        ::close(m_fd);
    for (const Taking &taken : std::as_const(m_taken))
        ::close(taken.fd);
}

// The same path that HeldFile::pathOf gives. take() reads the file there as version 1.
QString HeldWrites::legacyPath(const QString &history)
{
    return history + QStringLiteral("-held.json");
}

// A pattern on the file name alone, matched inside the history's folder. A history "scans.db"
// gives "scans.db-held-*.json", which does not match a "….json.new" still being made.
QString HeldWrites::runPattern(const QString &history)
{
    return QFileInfo(history).fileName() + QStringLiteral("-held-*.json");
}

QString HeldWrites::runPath() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

// Once bound, begin() writes this identity into the header. A file begun earlier keeps its binding
// by inode.
void HeldWrites::bind(const QString &identity)
{
    std::lock_guard lock(m_mutex);
    m_identity = identity;
}

// Takes no lock itself, as keep() calls it while holding m_mutex. Opens the file with O_EXCL and
// O_NOFOLLOW at mode 0600, takes a non-blocking exclusive flock, writes the header, then renames
// the file without replacing. Each failure after the open unlinks the temporary file, closes it
// and clears m_path, and returns the reason.
QString HeldWrites::begin()
{
    // A name no other run has: each copy's writes stay its own.
    m_run = QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
    m_path = m_history + QStringLiteral("-held-") + m_run + QStringLiteral(".json");
    // Made and locked under a name no start takes, and only then put in place: another copy that
    // starts meanwhile never finds it unlocked (and would take it for an earlier run's).
    const QByteArray making = QFile::encodeName(m_path + QStringLiteral(".new"));
    m_fd = ::open(making.constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        const QString why = errorText(errno);
        m_path.clear();
        return why;
    }
    const auto undo = [&](const QString &why) {
        ::unlink(making.constData());
        ::close(m_fd);
        m_fd = -1;
        m_path.clear();
        return why;
    };
    // whileMaking, when set, runs after the file is created and before it is locked.
    if (whileMaking)
        whileMaking();
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        return undo(errorText(errno));
    // Numbering starts at 1 in each new file. m_size is the synced length that append() truncates
    // back to.
    m_size = 0;
    m_next = 1;
    // Bound to the identity the history holds; before that was read, to the file itself.
    const QJsonObject head{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("version"), kVersion},
                           {QStringLiteral("history"), m_history},
                           {QStringLiteral("identity"), m_identity},
                           {QStringLiteral("inode"), m_identity.isEmpty() ? inodeOf(m_history) : -1},
                           {QStringLiteral("run"), m_run},
                           {QStringLiteral("at"), QDateTime::currentMSecsSinceEpoch()}};
    if (const QString why = append(QJsonDocument(head).toJson(QJsonDocument::Compact) + '\n'); !why.isEmpty())
        return undo(why);
    const QByteArray placed = QFile::encodeName(m_path);
    // RENAME_NOREPLACE refuses to overwrite an existing file of the same name. On a file system
    // without it, a plain rename is used instead.
    int moved = ::renameat2(AT_FDCWD, making.constData(), AT_FDCWD, placed.constData(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS))   // a file system that cannot promise it
        moved = ::rename(making.constData(), placed.constData());
    if (moved != 0)
        return undo(errorText(errno));
    syncFolder(m_path);
    return QString();
}

// Writes the whole line, retrying after EINTR and short writes, and then fdatasyncs. Any failure
// truncates the file back to m_size, the length after the last whole line. A write that returns 0
// is reported as ENOSPC.
QString HeldWrites::append(const QByteArray &line)
{
    qint64 at = 0;
    while (at < line.size()) {
        const ssize_t put = ::write(m_fd, line.constData() + at, size_t(line.size() - at));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            const QString why = errorText(put < 0 ? errno : ENOSPC);
            // Nothing of a write that did not fit stays.
            while (::ftruncate(m_fd, m_size) != 0 && errno == EINTR) { }
            return why;
        }
        at += put;
    }
    if (::fdatasync(m_fd) != 0) {
        const QString why = errorText(errno);
        while (::ftruncate(m_fd, m_size) != 0 && errno == EINTR) { }
        return why;
    }
    // m_size grows only once the line is synced.
    m_size += line.size();
    return QString();
}

// On success the held write is replaced by one that goes through makeOnce() with this run's name
// and the line's number, so a copy of the same write taken up from this file is made at most once.
QString HeldWrites::keep(HistoryHealth::Held &held)
{
    std::lock_guard lock(m_mutex);
    // Once one is lost, a later one made without it would leave a hole in what the history gets:
    // every write after it is refused with it until the history took those held before.
    if (!m_lostWhy.isEmpty()) {
        ++m_lost;
        return tr("a change before it could not be kept: %1").arg(m_lostWhy);
    }
    const auto lose = [this](const QString &why) {
        m_lostWhy = why;
        m_lost = 1;
        return why;
    };
    // An empty kept object means the write has no data form, and it counts as lost, just as a
    // failed append does.
    if (held.kept.isEmpty())
        return lose(tr("the change cannot be kept as data"));
    // The run's file is made only when the first write needs it. A failed begin() loses that write
    // and blocks every later one.
    if (m_fd < 0) {
        if (const QString why = begin(); !why.isEmpty())
            return lose(why);
    }
    QJsonObject line = held.kept;
    line.insert(QStringLiteral("n"), m_next);
    QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact);
    // A line larger than half of largestBytes is refused before it is written, and every write
    // after it is refused too.
    if (bytes.size() > largestBytes / 2)
        return lose(tr("the change is too large to be kept"));
    if (const QString why = append(bytes + '\n'); !why.isEmpty())
        return lose(why);
    held.write = [run = m_run, number = m_next, write = std::move(held.write)](ScanStore &store) {
        return makeOnce(store, run, number, write);
    };
    // m_next advances only after the line is on disk, so the numbers have no gaps and match
    // read()'s check that the i-th write line carries n == i.
    ++m_next;
    return QString();
}

QString HeldWrites::unkeptText(const QString &why)
{
    return tr("A change could not be kept on disk while the history waits (%1), so it was not saved.").arg(why);
}

// %n is m_lost, which counts the first lost write and each write refused after it.
QString HeldWrites::lostText() const
{
    std::lock_guard lock(m_mutex);
    return tr("%n change(s) made while the history waits could not be kept on disk (%1) and were not saved: once "
              "one is lost, those after it are refused too, so that none is saved without it.",
              "", m_lost)
        .arg(m_lostWhy);
}

// In one transaction, creates the identity table and inserts a random id only when the table is
// empty, then creates held_made. Calling it again keeps the id already there.
bool HeldWrites::makeTables(ScanStore &store)
{
    // Two 64-bit random values, each written in hex and padded to 16 digits, give a 32-character
    // id.
    const QString identity = QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0')
        + QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
    return store.transaction([&] {
        return store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS history_identity (id TEXT NOT NULL)"), {}, false)
            && store.exec(QStringLiteral("INSERT INTO history_identity (id) SELECT ?1 "
                                         "WHERE NOT EXISTS (SELECT 1 FROM history_identity)"),
                          {identity}, false)
            && store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS held_made (run TEXT PRIMARY KEY, "
                                         "made INTEGER NOT NULL) WITHOUT ROWID"),
                          {}, false);
    });
}

// nullopt when the store cannot open, the query does not finish with SQLITE_DONE, or the table has
// no row.
std::optional<QString> HeldWrites::identity(ScanStore &store)
{
    if (!store.open())
        return std::nullopt;
    const ScanStore::Rows rows = store.run(QStringLiteral("SELECT id FROM history_identity LIMIT 1"), {}, false);
    if (store.m_lastRc != SQLITE_DONE || rows.isEmpty() || rows.first().isEmpty())
        return std::nullopt;
    return rows.first().first().toString();
}

// Skips the write when held_made already records this run at this number or higher. Otherwise it
// makes the write and records the number in the same transaction, so the two commit together. For
// example, with 5 recorded, writes 1 to 5 are skipped, write 6 is made, and 6 is recorded.
bool HeldWrites::makeOnce(ScanStore &store, const QString &run, qint64 number, const HistoryHealth::Write &write)
{
    if (!store.open())
        return false;
    const auto record = [&] {
        // MAX keeps the recorded number from going down when a lower number is recorded later.
        return store.exec(QStringLiteral("INSERT INTO held_made (run, made) VALUES (?1, ?2) "
                                         "ON CONFLICT (run) DO UPDATE SET made = MAX(made, excluded.made)"),
                          {run, number}, false);
    };
    bool failed = false;
    bool made = false;
    const bool done = store.transaction([&] {
        const ScanStore::Rows rows = store.run(QStringLiteral("SELECT made FROM held_made WHERE run = ?1"), {run},
                                               false);
        // A failed lookup aborts the transaction, and the code below reads m_lastRc to decide
        // whether the failure is transient.
        if (store.m_lastRc != SQLITE_DONE)
            return false;
        if (!rows.isEmpty() && !rows.first().isEmpty() && rows.first().first().toLongLong() >= number)
            return true;   // made before: by a run killed since, or another copy
        if (!write(store)) {
            failed = true;
            return false;
        }
        made = true;
        return record();
    });
    if (done) {
        if (made && whenMade)
            whenMade();
        return true;
    }
    // The file's state, not the write's: busy with another copy, its log's index contended, a
    // read error, the disk full. The write stays held and is tried again.
    const int primary = store.m_lastRc & 0xff;
    const bool transient = primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_PROTOCOL
        || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL;
    // The number is recorded in a separate transaction so that later replays skip this write. The
    // error is saved first and restored after, since that transaction would overwrite it.
    if (failed && !transient) {
        // Never made again: it failed as it would have then.
        const QString why = store.lastError();
        store.transaction(record);
        store.m_lastError = why;
        return false;
    }
    // Nothing of it is in (the file was busy with another copy, or could not be read or
    // committed): it stays held and is tried again.
    store.m_lastRc = SQLITE_BUSY;
    return false;
}

// Collects every kept file for this history except the current run's and those already taken: the
// legacy path when present, then every name matching runPattern. Each is opened without following
// links, locked without blocking, and checked to be a regular file owned by this user, closed to
// group and others, and no larger than largestBytes. Files that are read keep their descriptor and
// lock in m_taken until drained(). Files that fail are closed and refused.
HeldWrites::Taken HeldWrites::take(const QString &identity)
{
    std::lock_guard lock(m_mutex);
    Taken taken;
    const QDir folder(QFileInfo(m_history).absolutePath());
    const QStringList names = folder.entryList({runPattern(m_history)},
                                               QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList paths;
    // A symlink at the legacy path is listed too, so that it is refused rather than skipped.
    if (QFileInfo::exists(legacyPath(m_history)) || QFileInfo(legacyPath(m_history)).isSymLink())
        paths << legacyPath(m_history);
    for (const QString &name : std::as_const(names))
        paths << folder.filePath(name);
    struct Read {
        qint64 at = 0;
        QString path;
        QList<HistoryHealth::Held> writes;
    };
    QList<Read> reads;
    for (const QString &path : std::as_const(paths)) {
        if (path == m_path
            || std::any_of(m_taken.cbegin(), m_taken.cend(), [&](const Taking &t) { return t.path == path; }))
            continue;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT)   // made and removed by another copy meanwhile
            continue;
        if (fd < 0) {
            // O_NOFOLLOW fails with ELOOP on a symlink, which is reported as a link and moved
            // aside.
            taken.refusals << refuse(path, errno == ELOOP ? tr("a link") : errorText(errno));
            continue;
        }
        // Another copy's, while it runs or makes them.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        struct stat info { };
        // Locking after the open can lose a race with a copy that unlinked the file while it held
        // the lock; a link count of zero catches this.
        if (::fstat(fd, &info) != 0 || info.st_nlink == 0) {   // made and removed meanwhile
            ::close(fd);
            continue;
        }
        QString why;
        std::optional<QByteArray> bytes;
        if (!S_ISREG(info.st_mode))
            why = tr("not a plain file");
        // Writes another user could have put there are not the owner's to make.
        else if (info.st_uid != ::geteuid())
            why = tr("owned by another user");
        else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            why = tr("open to other users");
        else if (info.st_size > largestBytes)
            why = tr("larger than %1 bytes").arg(largestBytes);
        else if (!(bytes = readAll(fd, info.st_size)))
            why = errorText(errno);
        if (why.isEmpty()) {
            try {
                bool cut = false;
                // read() throws DecodeError on a bad header or line, and the catch sends the file
                // to refusal with none of its writes taken.
                Read read{0, path, this->read(path, *bytes, identity, &cut)};
                const QJsonObject head = QJsonDocument::fromJson(bytes->left(bytes->indexOf('\n'))).object();
                // The header's start time orders the runs. The legacy file is set to 0, so it
                // sorts first.
                read.at = path == legacyPath(m_history) ? 0 : head.value(QStringLiteral("at")).toInteger();
                if (cut) {
                    qWarning("the changes kept for the history in %s end in a line cut short", qPrintable(path));
                    taken.refusals << tr("The changes an earlier run kept for the history in %1 end in a line cut "
                                         "short: the %n whole change(s) before it are saved to the history, what the "
                                         "cut line held could not be read and is not.",
                                         "", int(read.writes.size()))
                                          .arg(path);
                }
                reads.append(std::move(read));
                // The descriptor stays open so the lock holds until drained() removes the file.
                m_taken.append({path, fd});
                continue;
            } catch (const DecodeError &e) {
                why = e.message();
            }
        }
        ::close(fd);
        taken.refusals << refuse(path, why);
    }
    // Earlier runs' first, in the order they began.
    std::stable_sort(reads.begin(), reads.end(), [](const Read &a, const Read &b) { return a.at < b.at; });
    for (const Read &read : std::as_const(reads))
        taken.writes += read.writes;
    // Counts only the files taken, not the ones refused.
    taken.files = int(reads.size());
    return taken;
}

// Turns a file's bytes into held writes, each wrapped in makeOnce() with a run name and a number.
// The legacy form uses "v1-" followed by the first 32 hex digits of the bytes' SHA-256 as its run
// name, so the same file taken up again is recognised in held_made, and it numbers its entries
// from 1 by position. The line form takes its run name from the header.
QList<HistoryHealth::Held> HeldWrites::read(const QString &path, const QByteArray &bytes, const QString &identity,
                                            bool *cut) const
{
    QList<HistoryHealth::Held> writes;
    if (path == legacyPath(m_history)) {
        // An earlier version's: written whole at the end of its run, unnumbered, bound by its path.
        const JsonReader r(JsonReader::parse(bytes, largestBytes));
        if (r.string(QStringLiteral("format")) != kFormat)
            throw DecodeError(r.pathOf(QStringLiteral("format")), tr("not a file of kept changes"));
        if (r.integer(QStringLiteral("version")) != kLegacyVersion)
            throw DecodeError(r.pathOf(QStringLiteral("version")), tr("a version this one does not know"));
        const std::optional<QString> history = r.optionalString(QStringLiteral("history"));
        // A legacy file with no history field is accepted; one that names another history is
        // refused.
        if (history && QFileInfo(*history).absoluteFilePath() != QFileInfo(m_history).absoluteFilePath())
            throw DecodeError(r.pathOf(QStringLiteral("history")), tr("kept for another history"));
        const QString run = QStringLiteral("v1-")
            + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(32));
        const QJsonArray list = JsonReader::toArray(r.object().value(QStringLiteral("writes")),
                                                    r.pathOf(QStringLiteral("writes")));
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString at = JsonReader::elementPath(r.pathOf(QStringLiteral("writes")), i);
            if (!list.at(i).isObject())
                throw DecodeError(at, tr("not an object"));
            HistoryHealth::Write write = HeldForm::replay(list.at(i).toObject(), at);
            writes.append(
                {[run, number = qint64(i + 1), write](ScanStore &store) { return makeOnce(store, run, number, write); },
                 list.at(i).toObject()});
        }
        return writes;
    }
    // Splitting on '\n' leaves an empty last element when the file ends in a newline: "a\nb\n"
    // gives ["a","b",""]. Anything else in that last element is a cut line, and it is dropped
    // either way.
    QList<QByteArray> lines = bytes.split('\n');
    // A line cut short (a kill as it was written, or the file cut since) was never a whole write:
    // those before it are made, and the cut is said.
    if (cut)
        *cut = !lines.last().isEmpty();
    lines.removeLast();
    const QString first = tr("line %1").arg(1);
    if (lines.isEmpty())
        throw DecodeError(first, tr("no first line"));
    const JsonReader head(JsonReader::parse(lines.first(), largestBytes), first);
    if (head.string(QStringLiteral("format")) != kFormat)
        throw DecodeError(head.pathOf(QStringLiteral("format")), tr("not a file of kept changes"));
    if (head.integer(QStringLiteral("version")) != kVersion)
        throw DecodeError(head.pathOf(QStringLiteral("version")), tr("a version this one does not know"));
    const QString bound = head.string(QStringLiteral("identity"));
    // A header with no identity must name the history's absolute path and carry the inode the
    // history had at begin(). A header with an identity must equal the identity passed to take().
    const bool ours = bound.isEmpty() ? QFileInfo(head.string(QStringLiteral("history"))).absoluteFilePath()
                == QFileInfo(m_history).absoluteFilePath()
            && head.integer(QStringLiteral("inode")) == inodeOf(m_history)
                                      : bound == identity;
    if (!ours)
        throw DecodeError(head.pathOf(QStringLiteral("identity")), tr("kept for another history"));
    const QString run = head.string(QStringLiteral("run"));
    // Names starting "v1-" are reserved for legacy files, so the two kinds never share a row in
    // held_made.
    if (run.isEmpty() || run.startsWith(QLatin1String("v1-")))
        throw DecodeError(head.pathOf(QStringLiteral("run")), tr("not a run's name"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString at = tr("line %1").arg(i + 1);
        const JsonReader line(JsonReader::parse(lines.at(i), largestBytes), at);
        // Numbered in the order they were held: one twice, or out of order, is not a run's.
        if (line.integer(QStringLiteral("n")) != i)
            throw DecodeError(line.pathOf(QStringLiteral("n")), tr("not numbered in order"));
        QJsonObject kept = line.object();
        // n is removed so that the kept object is the plain form HeldForm::replay reads.
        kept.remove(QStringLiteral("n"));
        HistoryHealth::Write write = HeldForm::replay(kept, at);
        writes.append(
            {[run, number = qint64(i), write](ScanStore &store) { return makeOnce(store, run, number, write); }, kept});
    }
    return writes;
}

QString HeldWrites::refuse(const QString &path, const QString &why) const
{
    // Nothing of it is made, and nothing of it is lost: the owner finds it beside the history.
    QString moved;
    const QString aside = DataFolder::moveAside(path,
                                                QStringLiteral(".refused-")
                                                    + QDateTime::currentDateTime().toString(
                                                        QStringLiteral("yyyyMMdd-HHmmss")),
                                                &moved);
    qWarning("the changes kept for the history in %s were refused: %s", qPrintable(path), qPrintable(why));
    return aside.isEmpty()
        ? tr("The changes an earlier run kept for the history could not be read (%1: %2), so none of them were saved "
             "to it. The file could not be moved aside either (%3); move it elsewhere to keep it.")
              .arg(path, why, moved)
        : tr("The changes an earlier run kept for the history could not be read (%1), so none of them were saved to "
             "it. The file was kept as %2.")
              .arg(why, aside);
}

// Under the lock, hands over every taken file and the current run's file, clears the loss state,
// then unlinks each file and closes its descriptor. When an unlink fails, the message is returned
// but nothing is made twice: held_made already records those writes, so makeOnce() skips them if
// the file is read again.
QStringList HeldWrites::drained()
{
    std::lock_guard lock(m_mutex);
    QStringList said;
    QList<Taking> files = m_taken;
    if (m_fd >= 0)
        files.append({m_path, m_fd});
    m_taken.clear();
    m_fd = -1;
    m_path.clear();
    // Nothing is held any more: a write from now on leaves no hole.
    m_lostWhy.clear();
    m_lost = 0;
    for (const Taking &file : std::as_const(files)) {
        // Removed while still locked: no other copy takes it up in between.
        if (::unlink(QFile::encodeName(file.path).constData()) != 0 && errno != ENOENT) {
            const QString why = errorText(errno);
            qWarning("the changes kept in %s are in the history, but the file could not be removed: %s",
                     qPrintable(file.path), qPrintable(why));
            said << tr("The changes kept in %1 are saved to the history, but the file could not be removed (%2). "
                       "They are not saved again; remove the file to stop this message.")
                        .arg(file.path, why);
        }
        ::close(file.fd);
    }
    // One folder sync covers every unlink, since all these files sit in the history's folder.
    if (!files.isEmpty())
        syncFolder(m_history);
    return said;
}
