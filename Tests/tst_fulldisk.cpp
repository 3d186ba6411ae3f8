// A history on a full disk: the check says that the disk is full (not a bare I/O error), the
// agent's scan answers, unrecorded and saying why, and freeing space lets the history open.
//
// The disk is a small tmpfs in a mount namespace of this program's own, entered before any thread
// starts (as a user namespace's root where the program is not root); the real program started
// from here shares it. Where the machine allows neither, the tests skip.
#include "StoreTestData.h"
#include "Store/ScanStore.h"
#include "Store/StoreThread.h"
#include "InteropProgram.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Why no disk of our own can be mounted here; empty when one can.
QString &noMounts()
{
    static QString why;
    return why;
}

bool writeOnce(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool done = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
    if (fd >= 0)
        ::close(fd);
    return done;
}

// Before any thread: mounts made from here on are this program's and its children's alone.
void enterMountNamespace()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS | (uid == 0 ? 0 : CLONE_NEWUSER)) != 0) {
        noMounts() = QStringLiteral("no mount namespace of our own: %1").arg(QString::fromLocal8Bit(strerror(errno)));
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

// A disk of `kb` kilobytes, filled on demand.
class SmallDisk {
public:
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
    QTemporaryDir m_dir;
    QString m_why;
    bool m_mounted = false;
};

const QString yt = QStringLiteral("youtube");

// Whether a text names the full disk rather than passing on SQLite's bare "disk I/O error".
bool namesFullDisk(const QString &text)
{
    return text.contains(QStringLiteral("disk it is on is full")) && !text.contains(QStringLiteral("I/O error"));
}

}   // namespace

class FullDiskTest : public QObject {
    Q_OBJECT
private slots:
    void checkNamesTheFullDisk();
    void agentScanAnswersOnAFullDisk();
};

// An earlier run's history on a disk that filled up meanwhile: the check cannot read it, and says
// that the disk is full; once there is room again, it reads it and the window's store opens.
void FullDiskTest::checkNamesTheFullDisk()
{
    SmallDisk disk(1024);
    if (!disk.why().isEmpty())
        QSKIP(qPrintable(disk.why()));
    const QString path = disk.filePath("scans.sqlite");
    {
        ScanStore earlier(path);
        QVERIFY(earlier.remember(yt, "https://www.youtube.com/watch?v=full1", vt::test::makePage("a", 40), std::nullopt,
                                 QDateTime::currentDateTime()));
    }
    QVERIFY(disk.fill());

    ScanStore window(path);
    StoreThread thread(&window);
    QVERIFY2(!window.isOpen() && window.awaitsCheck(), qPrintable(window.openError()));
    QFuture<int> read = thread.run<int>([](ScanStore &side) { return side.stats().comments; });
    QTRY_VERIFY_WITH_TIMEOUT(!window.checkWaitReason().isEmpty(), 120000);
    QVERIFY2(namesFullDisk(window.checkWaitReason()), qPrintable(window.checkWaitReason()));

    QVERIFY(disk.free());
    QTRY_VERIFY_WITH_TIMEOUT(read.isFinished(), 120000);
    QCOMPARE(read.result(), 40);
    QTRY_VERIFY_WITH_TIMEOUT(window.isOpen(), 120000);
    QVERIFY(window.checkWaitReason().isEmpty());
}

// The real program starts on a history whose disk is full: the agent's scan answers, with the
// comments it read, unrecorded and saying that the disk is full, as its history reply does; once
// there is room, the next scan is recorded.
void FullDiskTest::agentScanAnswersOnAFullDisk()
{
    SmallDisk disk(4096);
    if (!disk.why().isEmpty())
        QSKIP(qPrintable(disk.why()));
    vt::test::InteropProgram program(disk.filePath("data"));
    {
        ScanStore earlier(program.history());
        QVERIFY(earlier.remember(yt, "https://www.youtube.com/watch?v=full2", vt::test::makePage("a", 40), std::nullopt,
                                 QDateTime::currentDateTime()));
    }
    // Room for the control file, none for the history's index.
    QVERIFY(disk.fill(8192));
    QVERIFY(program.start());

    QCOMPARE(program.command({{"cmd", "open"}, {"args", QJsonObject{{"url", program.postUrl}}}}).value("ok").toBool(),
             true);
    QJsonObject scanned;
    // Refused while the page still loads.
    QVERIFY(QTest::qWaitFor(
        [&] {
        scanned = program.command({{"cmd", "scan"}, {"args", QJsonObject{{"limit", 0}}}});
        return scanned.isEmpty() || scanned.value("ok").toBool();
        },
        180000));
    QVERIFY2(!scanned.isEmpty(), "the scan never answered");
    const QJsonObject result = scanned.value("result").toObject();
    QVERIFY2(scanned.value("ok").toBool(), QJsonDocument(scanned).toJson().constData());
    QVERIFY(!result.value("items").toArray().isEmpty());
    QCOMPARE(result.value("recorded").toBool(true), false);
    QVERIFY2(result.value("historyError").toString().contains("disk it is on is full"),
             QJsonDocument(result).toJson().constData());
    const QJsonObject history = program.command({{"cmd", "history"}, {"args", QJsonObject{}}});
    QVERIFY2(namesFullDisk(history.value("result").toObject().value("historyError").toString()),
             QJsonDocument(history).toJson().constData());

    QVERIFY(disk.free());
    QVERIFY(QTest::qWaitFor(
        [&] {
        const QJsonObject now = program.command({{"cmd", "history"}, {"args", QJsonObject{}}});
        return !now.isEmpty() && !now.value("result").toObject().contains("historyError");
        },
        180000));
    const QJsonObject again = program.command({{"cmd", "scan"}, {"args", QJsonObject{{"limit", 0}}}});
    QVERIFY2(again.value("result").toObject().value("recorded").toBool(), QJsonDocument(again).toJson().constData());

    program.process.closeWriteChannel();
    QVERIFY(QTest::qWaitFor([&] { return program.process.state() == QProcess::NotRunning; }, 120000));
    QCOMPARE(program.process.exitCode(), 0);
}

int main(int argc, char **argv)
{
    enterMountNamespace();
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    FullDiskTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fulldisk.moc"
