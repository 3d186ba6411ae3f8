/*
 * Keeps the application's files private and never reached through a link someone put in their
 * place. open() checks or makes a folder owned by this user and narrows it to 0700. write(),
 * read() and moveAside() act only on a name's own entry. write() gets a descriptor of the checked
 * folder from open(), creates a uniquely named temporary file in it and renames that over the
 * target, so a reader sees the old file or the new one whole. moveAside() picks a free name with
 * taken() and moves there with renameNoReplace(), and holds() compares paths after resolved() has
 * followed their links.
 */
#include "Base/DataFolder.h"
#include "Base/Fd.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The message of the current errno; call it before anything else can change errno.
QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Loops because write may store fewer bytes than asked: 100 bytes written as 60 then 40 take two
// turns. An interrupted call is retried; any other failure returns false with errno set.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

// Whether anything, a link that leads nowhere too, has this name.
bool taken(const QByteArray &path)
{
    // lstat looks at the name itself, so a dangling link counts as taken; any error other than
    // ENOENT, a denied search for instance, also counts as taken, so the name is not used.
    struct stat info { };
    return ::lstat(path.constData(), &info) == 0 || errno != ENOENT;
}

// Renames without replacing: a name taken meanwhile fails with EEXIST. Where the file system
// cannot rename so, a second hard link and the removal of the first do the same.
bool renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS means the kernel or file system lacks RENAME_NOREPLACE; any other error,
    // EEXIST among them, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // link fails with EEXIST when the name is taken, which keeps the same no-replace rule.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    // Both names now lead to the file; if the old one cannot go, the new one is removed so the
    // file stays only where it was, and errno keeps the first unlink's reason.
    if (::unlink(from.constData()) != 0) {
        const int saved = errno;
        ::unlink(to.constData());
        errno = saved;
        return false;
    }
    return true;
}

// Where `target` leads: links followed, also when it, or the last of its links, does not exist yet.
QString resolved(QString target)
{
    // At most 40 links are followed, so a loop of links ends. canonicalFilePath is empty for a
    // missing path; a link is then replaced by its target and tried again.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    // For a missing file, its parent's canonical path plus its name: with link leading to /data,
    // /home/u/link/new.txt gives /data/new.txt. With the parent missing too, the absolute path is
    // only cleaned.
    const QFileInfo info(target);
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : parent + QLatin1Char('/') + info.fileName();
}

}   // namespace

QString DataFolder::path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Veltrane");
}

int DataFolder::open(const QString &folder, QString *why, bool make)
{
    const QByteArray name = QFile::encodeName(folder);
    struct stat info { };
    if (::lstat(name.constData(), &info) == 0) {
        // The owner's own link is where the owner keeps the folder; one made by someone else
        // would lead this user's files wherever that user chose.
        if (S_ISLNK(info.st_mode) && info.st_uid != ::geteuid() && info.st_uid != 0) {
            *why = QStringLiteral("%1 is a link made by another user").arg(folder);
            return -1;
        }
    } else {
        // A missing folder is made only when make allows it; any other lstat failure is reported
        // at once.
        if (errno != ENOENT || !make) {
            *why = QStringLiteral("%1: %2").arg(folder, lastError());
            return -1;
        }
        const QString parent = QFileInfo(folder).absolutePath();
        // The parents get default modes; only the folder itself gets 0700. EEXIST is accepted
        // because another process may make the folder between the lstat and the mkdir.
        if (!QDir().mkpath(parent)) {
            *why = QStringLiteral("cannot create %1").arg(parent);
            return -1;
        }
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
            *why = QStringLiteral("%1: %2").arg(folder, lastError());
            return -1;
        }
    }
    // O_DIRECTORY fails on anything that is not a directory, a link's target included. The checks
    // below run on this descriptor, so they concern the very directory opened and not a name that
    // could change.
    Fd fd(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        *why = QStringLiteral("%1: %2").arg(folder, lastError());
        return -1;
    }
    if (::fstat(fd.get(), &info) != 0) {
        *why = lastError();
        return -1;
    }
    // Checked on the opened directory, so an allowed link must still lead to this user's own
    // folder.
    if (info.st_uid != ::geteuid()) {
        *why = QStringLiteral("%1 belongs to another user").arg(folder);
        return -1;
    }
    // The folder holds the sign-in tokens and the history: the owner's alone.
    if ((info.st_mode & 07777) != 0700 && ::fchmod(fd.get(), 0700) != 0) {
        *why = lastError();
        return -1;
    }
    // release hands the descriptor to the caller; on every failure above, Fd closes it.
    return fd.release();
}

bool DataFolder::isLink(const QString &path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

QString DataFolder::write(const QString &path, const QByteArray &bytes, int *error)
{
    const QFileInfo target(path);
    QString why;
    // Taken at once: the clean-up may change errno.
    const auto failure = [&] {
        const int code = errno;
        if (error)
            *error = code;
        return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(code)));
    };
    // The folder is checked or made through open(); every later step names files relative to this
    // descriptor.
    Fd dir(open(target.absolutePath(), &why));
    if (dir.get() < 0) {
        if (error)
            *error = errno;
        return why;
    }
    const QByteArray name = QFile::encodeName(target.fileName());
    // The target's name plus a random UUID keeps the temporary file in the same folder, so the
    // rename below stays on one file system.
    const QByteArray temporary = name + '.' + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
    // O_EXCL with O_NOFOLLOW fails on any entry already at that name, a link included, instead of
    // opening it.
    Fd file(::openat(dir.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.get() < 0)
        return failure();
    // The mode given to open is narrowed by the umask only; make it exact.
    const bool written = ::fchmod(file.get(), 0600) == 0 && writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    // close is checked too, since it can report a failed write; on any failure the temporary file
    // is removed and the target is untouched.
    if (!written || ::close(file.release()) != 0) {
        why = failure();
        ::unlinkat(dir.get(), temporary.constData(), 0);
        return why;
    }
    // A rename replaces whatever has the name, a link too, and never writes where it leads.
    if (::renameat(dir.get(), temporary.constData(), dir.get(), name.constData()) != 0) {
        why = failure();
        ::unlinkat(dir.get(), temporary.constData(), 0);
        return why;
    }
    ::fsync(dir.get());
    return QString();
}

std::optional<QByteArray> DataFolder::read(const QString &path, qint64 limit, QString *why)
{
    // O_NOFOLLOW makes a link fail with ELOOP; O_NONBLOCK keeps the open of a pipe from waiting
    // for a writer, and such a file is refused below.
    Fd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        *why = errno == ELOOP ? QStringLiteral("it is a link, not a file of its own") : lastError();
        return std::nullopt;
    }
    struct stat info { };
    if (::fstat(file.get(), &info) != 0) {
        *why = lastError();
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        *why = QStringLiteral("it is not a plain file");
        return std::nullopt;
    }
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *why = lastError();
            return std::nullopt;
        }
        if (n == 0)
            break;
        // Checked before appending, so no more than limit bytes are ever held: with limit 10, a
        // 10-byte file is read and an 11-byte one refused.
        if (bytes.size() + n > limit) {
            *why = QStringLiteral("it is larger than %1 bytes").arg(limit);
            return std::nullopt;
        }
        bytes.append(chunk, n);
    }
    return bytes;
}

QString DataFolder::moveAside(const QString &path, const QString &suffix, QString *why)
{
    const QByteArray from = QFile::encodeName(path);
    const QString stem = path + suffix;
    // Tries path+suffix, then the same with -2 up to -999, so a.db with .old gives a.db.old, then
    // a.db.old-2. A name taken between taken() and the rename fails with EEXIST, and the next name
    // is tried.
    for (int n = 1; n < 1000; ++n) {
        const QString aside = n == 1 ? stem : stem + u'-' + QString::number(n);
        const QByteArray to = QFile::encodeName(aside);
        if (taken(to))
            continue;
        if (renameNoReplace(from, to)) {
            // A kept file is the owner's alone, whatever it was before.
            Fd kept(::open(to.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            struct stat info { };
            // Only a plain file is narrowed, keeping just its owner bits: 0644 becomes 0600. A
            // moved link is not opened, because of O_NOFOLLOW.
            if (kept.get() >= 0 && ::fstat(kept.get(), &info) == 0 && S_ISREG(info.st_mode))
                ::fchmod(kept.get(), info.st_mode & 0700);
            return aside;
        }
        if (errno != EEXIST) {
            *why = lastError();
            return QString();
        }
    }
    *why = QStringLiteral("no free name beside %1").arg(path);
    return QString();
}

bool DataFolder::holds(const QString &folder, const QString &target)
{
    const QString root = resolved(folder);
    const QString where = resolved(target);
    // The slash keeps a sibling with a longer name out: /x/data holds /x/data/f and /x/data
    // itself, but not /x/data2/f.
    return where == root || where.startsWith(root + QLatin1Char('/'));
}
