/*
 * Replaces a file by writing a temporary sibling and renaming it over the name. The folder is held
 * open by descriptor, so the name is always looked up in the same folder. open() records the
 * folder's device and inode and requires the name to be absent or a writable regular file. It then
 * creates a uniquely named temporary with O_EXCL and opens m_file on it. Writes go to that file
 * between open() and commit(). commit() syncs it, checks that the folder path still leads to the
 * same folder and the name is still a file, then renames. cancel(), also called by the destructor,
 * removes the temporary.
 */
#include "Store/PinnedSaveFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A path ending in '/' gives an empty name, which open() refuses with EISDIR.
PinnedSaveFile::PinnedSaveFile(const QString &path)
    : m_folderPath(QFileInfo(path).absolutePath())
    , m_name(QFileInfo(path).fileName())
{
}

// cancel() needs the folder descriptor for unlinkat, so the descriptor is closed only after it.
PinnedSaveFile::~PinnedSaveFile()
{
    cancel();
    if (m_folder >= 0)
        ::close(m_folder);
}

PinnedSaveFile::Status PinnedSaveFile::fail(int error)
{
    m_error = error;
    m_errorString = qt_error_string(error);
    return Status::failed;
}

// Does not follow a symlink, so a link at the name is notAFile. An absent name is ok, since a new
// file is simply made there. With permissions, the name must also be writable by the effective
// user, and its mode bits, including setuid/setgid/sticky, are returned.
PinnedSaveFile::Status PinnedSaveFile::lookAtName(mode_t *permissions)
{
    struct stat info { };
    if (::fstatat(m_folder, QFile::encodeName(m_name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Status::ok : fail(errno);
    if (!S_ISREG(info.st_mode))
        return Status::notAFile;
    if (permissions) {
        // A file the owner may not write is not replaced either.
        if (::faccessat(m_folder, QFile::encodeName(m_name).constData(), W_OK, AT_EACCESS) != 0)
            return fail(errno);
        *permissions = info.st_mode & 07777;
    }
    return Status::ok;
}

PinnedSaveFile::Status PinnedSaveFile::open()
{
    if (m_name.isEmpty())
        return fail(EISDIR);
    // O_PATH: the folder serves only as the base for the *at calls.
    m_folder = ::open(QFile::encodeName(m_folderPath).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return fail(errno);
    struct stat folder { };
    if (::fstat(m_folder, &folder) != 0)
        return fail(errno);
    m_folderDevice = folder.st_dev;
    m_folderInode = folder.st_ino;
    // A new file gets what the umask leaves of 0666, one in place of another that one's permissions.
    mode_t permissions = 0;
    if (const Status name = lookAtName(&permissions); name != Status::ok)
        return name;
    int fd = -1;
    // Names like "notes.txt.0a3f9c", 24 random bits as six hex digits. Only EEXIST leads to
    // another try, up to 100 in all.
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        m_temp = QStringLiteral("%1.%2").arg(m_name).arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16,
                                                         QLatin1Char('0'));
        fd = ::openat(m_folder, QFile::encodeName(m_temp).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            m_temp.clear();
            return fail(errno);
        }
    }
    if (fd < 0) {
        m_temp.clear();
        return fail(EEXIST);
    }
    // Zero means no earlier file, and the umask result of 0666 stays.
    if (permissions)
        ::fchmod(fd, permissions);
    m_file.setFileName(m_folderPath + QLatin1Char('/') + m_temp);
    // Unbuffered, so each write reaches the descriptor that fsync in commit() flushes.
    if (!m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        cancel();
        return fail(EBADF);
    }
    return Status::ok;
}

PinnedSaveFile::Status PinnedSaveFile::commit()
{
    if (m_temp.isEmpty() || !m_file.isOpen())
        return fail(EBADF);
    // On the disk before it takes the name: a crash leaves the earlier file, never an empty one.
    // A file system that cannot sync (EINVAL) is no failure; a write it refuses now is.
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const int error = errno;
        cancel();
        return fail(error);
    }
    m_file.close();
    struct stat folder { };
    // The path is stat'ed afresh. If the folder was renamed or replaced, its device or inode
    // differ and nothing is renamed.
    if (::stat(QFile::encodeName(m_folderPath).constData(), &folder) != 0 || folder.st_dev != m_folderDevice
        || folder.st_ino != m_folderInode) {
        cancel();
        return Status::moved;
    }
    // Checks the name again, since it may have become a link or folder after open().
    if (const Status name = lookAtName(); name != Status::ok) {
        cancel();
        return name;
    }
    if (::renameat(m_folder, QFile::encodeName(m_temp).constData(), m_folder, QFile::encodeName(m_name).constData())
        != 0) {
        const int error = errno;
        cancel();
        return fail(error);
    }
    // Clearing the name means a later cancel() or the destructor has nothing to unlink.
    m_temp.clear();
    return Status::ok;
}

// Also runs after a failed open or commit. Once the temporary is cleared, a repeat call only
// closes m_file.
void PinnedSaveFile::cancel()
{
    m_file.close();
    if (!m_temp.isEmpty() && m_folder >= 0)
        ::unlinkat(m_folder, QFile::encodeName(m_temp).constData(), 0);
    m_temp.clear();
}
