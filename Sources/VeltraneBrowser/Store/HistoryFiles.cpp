#include "Store/HistoryFiles.h"
#include "Store/HistoryConnections.h"

#include "Base/Fd.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first 100 bytes of a plain file (its header) and its size, read without following a link
// and without waiting on anything that is not a file (a pipe in its place).
struct Head {
    QByteArray bytes;
    qint64 size = 0;
};

std::optional<Head> readHead(const QString &path)
{
    Fd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info { };
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    Head head;
    head.size = info.st_size;
    head.bytes.resize(100);
    const ssize_t n = ::pread(file.get(), head.bytes.data(), 100, 0);
    head.bytes.resize(n > 0 ? qsizetype(n) : 0);
    if (head.bytes.size() < 100 || !head.bytes.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return std::nullopt;
    return head;
}

// The log kept aside, unless anything but a file or a link stands there.
void keepLogAsideOfMissingFile(const QString &path)
{
    const QFileInfo log(path + QStringLiteral("-wal"));
    if (!log.exists() && !log.isSymLink())
        return;
    // Anything but a file or a link there or in the file's place is left for the open to refuse.
    const QString index = path + QStringLiteral("-shm");
    if (HistoryFiles::lookAt(log.filePath()) == HistoryFiles::Entry::other
        || HistoryFiles::lookAt(path) == HistoryFiles::Entry::other
        || HistoryFiles::lookAt(index) == HistoryFiles::Entry::other)
        return;
    const QFileInfo file(path);
    if (file.exists() && file.size() > 0)
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral("-wal.orphaned-") + stamp;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral("-wal.orphaned-") + stamp + u'-' + QString::number(n);
    if (QFile::rename(log.filePath(), aside)) {
        qWarning("a history log without its file was kept aside as %s", qPrintable(aside));
        QFile::remove(index);   // the log's index only; rebuilt from the file
    }
}

}   // namespace

// Whether the file's header promises more pages than the file holds. Only trusted when
// no journal or WAL is waiting to be replayed, since those may legitimately complete it.
bool HistoryFiles::looksTruncated(const QString &path)
{
    for (const char *suffix : {"-wal", "-journal"}) {
        const QFileInfo side(path + QLatin1String(suffix));
        if (side.exists() && side.size() > 0)
            return false;
    }
    const std::optional<Head> head = readHead(path);
    if (!head)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(head->bytes.constData());
    qint64 pageSize = qFromBigEndian<quint16>(bytes + 16);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 changeCounter = qFromBigEndian<quint32>(bytes + 24);
    const quint32 pages = qFromBigEndian<quint32>(bytes + 28);
    const quint32 validFor = qFromBigEndian<quint32>(bytes + 92);
    if (pages == 0 || changeCounter != validFor)
        return false;
    return head->size < pageSize * qint64(pages);
}

// The user_version the file's header holds, read without SQLite: opening a file in write-ahead
// mode, even to read it, makes its -wal and -shm files, and a newer file is never changed.
std::optional<qint64> HistoryFiles::headerVersion(const QString &path)
{
    const std::optional<Head> head = readHead(path);
    if (!head)
        return std::nullopt;
    return qint64(qFromBigEndian<qint32>(reinterpret_cast<const uchar *>(head->bytes.constData()) + 60));
}

HistoryFiles::Entry HistoryFiles::lookAt(const QString &path, qint64 *size)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? Entry::nothing : Entry::other;
    if (size)
        *size = info.st_size;
    if (S_ISLNK(info.st_mode))
        return Entry::link;
    return S_ISREG(info.st_mode) ? Entry::file : Entry::other;
}

// The history holds the owner's comments: its file, and so the log and index SQLite makes with the
// file's mode, are the owner's alone. A missing file is made so; an existing one is narrowed by
// its name: a descriptor of it closed here would drop the locks this process's connections hold.
void HistoryFiles::keepPrivate(const QString &path, bool create)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info { };
    if (::lstat(name.constData(), &info) != 0) {
        if (errno == ENOENT && create)
            const Fd made(::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        return;
    }
    if (S_ISREG(info.st_mode) && (info.st_mode & 077) != 0)
        ::chmod(name.constData(), info.st_mode & 0700);
}

// A write-ahead log beside a file that is gone or empty belongs to another history (one the
// owner moved away, damaged, without its log): replayed into a new file it would damage it. It
// is kept aside under a name of its own, with its index, rather than removed.
void HistoryFiles::keepOrphanedLogAside(const QString &path)
{
    // While this process has the file open, the log beside it is that connection's own.
    HistoryConnections::whileUnopened(path, [&] { keepLogAsideOfMissingFile(path); });
}

// Creates the missing folders of `dir` one by one, each readable by the owner only.
void HistoryFiles::makeFolders(const QString &dir)
{
    QStringList missing;
    QString path = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    while (!QFileInfo::exists(path)) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            break;
        path = parent;
    }
    for (const QString &folder : missing) {
        if (!QDir().mkdir(folder))
            return;
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}
