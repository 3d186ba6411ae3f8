#pragma once
// A small disk of the test's own, to fill up: a tmpfs in a mount namespace of this program's
// own, entered before any thread starts (as a user namespace's root where the program is not
// root); the programs started from here share it. Where the machine allows neither, why() says
// so and the test skips.
//
//   int main(...) { vt::test::SmallDisk::enterMountNamespace(); ... }
//   vt::test::SmallDisk disk(1024);
//   if (!disk.why().isEmpty())
//       QSKIP(qPrintable(disk.why()));
//   QVERIFY(disk.fill());

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace vt::test {

class SmallDisk {
public:
    // Before any thread: mounts made from here on are this program's and its children's alone.
    static void enterMountNamespace()
    {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0) {
            noMounts() =
                QStringLiteral("no mount namespace of our own: %1").arg(QString::fromLocal8Bit(strerror(errno)));
            return;
        }
        if (uid != 0
            && !(writeOnce("/proc/self/setgroups", "deny")
                 && writeOnce("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
                 && writeOnce("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))) {
            noMounts() = QStringLiteral("the user namespace could not be mapped");
            return;
        }
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            noMounts() = QStringLiteral("mounts stay shared: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    }

    // A disk of `kb` kilobytes.
    explicit SmallDisk(int kb)
    {
        m_why = noMounts();
        if (!m_why.isEmpty())
            return;
        const QByteArray options = "size=" + QByteArray::number(kb) + "k,mode=0755";
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0)
            m_why = QStringLiteral("no tmpfs could be mounted: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        else
            m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    QString why() const { return m_why; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Fills the disk but `leave` bytes.
    bool fill(qint64 leave = 0)
    {
        const int fd = ::open(QFile::encodeName(filePath("filler")).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const QByteArray block(4096, 'x');
        off_t size = 0;
        for (ssize_t n = 0; fd >= 0 && (n = ::write(fd, block.constData(), size_t(block.size()))) > 0;)
            size += n;
        const bool full = fd >= 0 && errno == ENOSPC && ::ftruncate(fd, std::max<off_t>(0, size - leave)) == 0;
        if (fd >= 0)
            ::close(fd);
        return full;
    }
    bool free() { return QFile::remove(filePath("filler")); }

private:
    // Why no disk of our own can be mounted here; empty when one can.
    static QString &noMounts()
    {
        static QString why;
        return why;
    }
    static bool writeOnce(const char *path, const QByteArray &text)
    {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        const bool done = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
        if (fd >= 0)
            ::close(fd);
        return done;
    }

    QTemporaryDir m_dir;
    QString m_why;
    bool m_mounted = false;
};

}   // namespace vt::test
