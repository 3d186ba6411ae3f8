// The history keeps SQLite's locks while this process has it open. On Linux, closing any
// descriptor of a file drops every lock the process holds on it: a plain open of the history,
// its log or its index beside a connection makes that connection invisible to other programs,
// and one that reads the file and closes then takes itself for the last user and removes the
// log under the running program.
//
// Every open() of the files under watch made by anything but SQLite itself is counted here (this
// program defines open() and its kin, ahead of the C library), and the locks are read from the
// kernel's list of them; another real program (the sqlite3 shell) reads the file beside ours.
#include "StoreTestData.h"
#include "Store/ExportJob.h"
#include "Store/PostKeys.h"
#include "Store/ScanExport.h"
#include "Store/ScanStore.h"
#include "Store/StoreThread.h"
#include "InteropProgram.h"
#include "LockingProgram.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- the open() shim ------------------------------------------------------------------------

namespace {

struct Watch {
    std::mutex mutex;
    std::string file;                 // the history under watch; none while empty
    std::vector<std::string> plain;   // its files opened outside SQLite meanwhile
};

Watch &watch()
{
    static Watch w;
    return w;
}

bool watched(const char *path, const std::string &file)
{
    if (!path || file.empty())
        return false;
    const std::string name(path);
    return name == file || name == file + "-wal" || name == file + "-shm" || name == file + "-journal";
}

// Notes an open of a watched file made by code outside SQLite's own library.
void note(const char *path, const void *caller)
{
    Dl_info info{};
    const bool bySqlite = dladdr(caller, &info) && info.dli_fname && std::strstr(info.dli_fname, "libsqlite3");
    if (bySqlite)
        return;
    Watch &w = watch();
    std::lock_guard lock(w.mutex);
    if (watched(path, w.file))
        w.plain.emplace_back(path);
}

template <typename Fn>
Fn next(const char *name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

int modeOf(int flags, va_list args)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, int) : 0;
}

}   // namespace

// The C library's open() and openat() in each of their names, each noting the file first.
#define VT_NOTING_OPEN(name, ...)                                                                                      \
    {                                                                                                                  \
        static const auto real = next<decltype(&name)>(#name);                                                         \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        const int mode = modeOf(flags, args);                                                                          \
        va_end(args);                                                                                                  \
        note(path, __builtin_return_address(0));                                                                       \
        return real(__VA_ARGS__, mode);                                                                                \
    }

extern "C" {
int open(const char *path, int flags, ...)
    VT_NOTING_OPEN(open, path, flags) int open64(const char *path, int flags, ...)
        VT_NOTING_OPEN(open64, path, flags) int openat(int dir, const char *path, int flags, ...)
            VT_NOTING_OPEN(openat, dir, path, flags) int openat64(int dir, const char *path, int flags, ...)
                VT_NOTING_OPEN(openat64, dir, path, flags)
}

namespace {

// Watches `file` for the scope's length; what was opened outside SQLite meanwhile.
class PlainOpens {
public:
    explicit PlainOpens(const QString &file)
    {
        std::lock_guard lock(watch().mutex);
        watch().file = QFile::encodeName(file).toStdString();
        watch().plain.clear();
    }
    ~PlainOpens() { stop(); }
    QStringList stop()
    {
        std::lock_guard lock(watch().mutex);
        watch().file.clear();
        QStringList seen;
        for (const std::string &path : watch().plain)
            seen << QString::fromStdString(path);
        return seen;
    }
};

// ---- the kernel's locks ---------------------------------------------------------------------

// Whether process `pid` holds a lock on the file at `path` ("1: POSIX ADVISORY READ <pid>
// <major>:<minor>:<inode> <start> <end>"; "->" marks a lock waited for). The kernel hands its list
// out a few kilobytes at a time, and a line can slip between two pieces while other programs take
// and drop locks: it is read up to eight times, and one sighting counts.
bool holdsLock(qint64 pid, const QString &path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    const QByteArray inode = ':' + QByteArray::number(quint64(info.st_ino));
    const QByteArray owner = QByteArray::number(pid);
    for (int pass = 0; pass < 8; ++pass) {
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : locks.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() >= 6 && fields.at(1) != "->" && fields.at(4) == owner && fields.at(5).endsWith(inode))
                return true;
        }
    }
    return false;
}

// What of the history process `pid` holds no lock on: empty when it holds its SQLite locks on
// the file and on the log's index.
QStringList unlocked(qint64 pid, const QString &history)
{
    QStringList missing;
    for (const QString &name : {history, history + "-shm"}) {
        if (!holdsLock(pid, name))
            missing << QFileInfo(name).fileName();
    }
    return missing;
}

// Whether another process could take the write lock a program writing the file takes
// (store_writer's "lock"): it may not while a connection of the program has the file open.
bool othersMayLock(const QString &path)
{
    QProcess other;
    other.start(QStringLiteral(VT_BINARY_DIR "/store_writer"), {path, QStringLiteral("lock")});
    if (!other.waitForStarted() || !QTest::qWaitFor([&] { return other.canReadLine(); }, 120000))
        return true;
    const QByteArray said = other.readLine().trimmed();
    other.write("\n");
    other.waitForFinished(120000);
    return said != "error locking";
}

// Another real program's query of the history: its output, or empty when it failed.
QString sqliteShell(const QString &path, const QString &sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-batch"), QStringLiteral("-cmd"), QStringLiteral(".timeout 20000"), path, sql});
    if (!shell.waitForFinished(120000) || shell.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(shell.readAllStandardError());
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

const QString yt = QStringLiteral("youtube");
const QString postA = QStringLiteral("https://www.youtube.com/watch?v=locksA");
const QString postB = QStringLiteral("https://www.youtube.com/watch?v=locksB");

// The agent's deletion of `ids` on the program's post, confirmed by the owner on the program's
// input; `meanwhile` runs at each turn of the wait.
QJsonObject confirmedDeletion(vt::test::InteropProgram &program, const QStringList &ids,
                              const std::function<void()> &meanwhile = {})
{
    bool confirmed = false;
    return program.command({{"cmd", "request_delete"},
                            {"args", QJsonObject{{"url", program.postUrl}, {"ids", QJsonArray::fromStringList(ids)}}}},
                           [&] {
        if (meanwhile)
            meanwhile();
        if (!confirmed && program.process.canReadLine() && program.process.readLine().startsWith("confirm ")) {
            program.process.write("yes\n");
            confirmed = true;
        }
    });
}


}   // namespace

class HistoryLocksTest : public QObject {
    Q_OBJECT
private slots:
    void connectionsKeepTheirLocks_data();
    void connectionsKeepTheirLocks();
    void programKeepsItsLocks_data();
    void programKeepsItsLocks();
    void scanBehindAnotherProgramsWriteIsKept_data();
    void scanBehindAnotherProgramsWriteIsKept();
    void deletionTheHistoryHasNoRecordOfIsNotRecorded();
};

// Each way this process opens a second connection beside one that has the file open: the
// readers (the post list's, the export's), the history's thread beside the window's store, and
// a second writer.
void HistoryLocksTest::connectionsKeepTheirLocks_data()
{
    QTest::addColumn<QString>("beside");
    QTest::newRow("a reader") << "reader";
    QTest::newRow("a second writer") << "writer";
    QTest::newRow("the window's store with the history's thread") << "window";
    QTest::newRow("an export") << "export";
}

void HistoryLocksTest::connectionsKeepTheirLocks()
{
    QFETCH(QString, beside);
    QTemporaryDir dir;
    const QString path = dir.filePath("scans.sqlite");
    {
        // An earlier run's file, as every start but the first finds one.
        ScanStore earlier(path);
        QVERIFY(earlier.remember(yt, postA, vt::test::makePage("a", 40), std::nullopt, QDateTime::currentDateTime()));
    }
    ScanStore first(path);
    QVERIFY(first.isOpen());
    QVERIFY(first.remember(yt, postB, vt::test::makePage("b", 30), std::nullopt, QDateTime::currentDateTime()));
    PlainOpens opens(path);

    std::unique_ptr<ScanStore> second;
    std::unique_ptr<ScanStore> window;
    std::unique_ptr<StoreThread> thread;
    if (beside == "reader") {
        second = std::make_unique<ScanStore>(path, ScanStore::Access::readOnly);
        QVERIFY(second->isOpen());
        QCOMPARE(second->stats().comments, 70);
    } else if (beside == "writer") {
        second = std::make_unique<ScanStore>(path);
        QVERIFY(second->isOpen());
        QVERIFY(second->markDeleted(yt, {"a1", "a2"}, QDateTime::currentDateTime()));
    } else if (beside == "window") {
        window = std::make_unique<ScanStore>(path);
        thread = std::make_unique<StoreThread>(window.get());
        QVERIFY(window->isOpen() || window->awaitsCheck());
        QVERIFY(thread->run<bool>([](ScanStore &side) { return side.isOpen(); }).result());
        QTRY_VERIFY_WITH_TIMEOUT(window->isOpen(), 120000);
        QVERIFY(window->markDeleted(yt, {"a1", "a2"}, QDateTime::currentDateTime()));
    } else {
        QTemporaryDir out;
        ExportJob job(&first, out.filePath("export.csv"));
        QSignalSpy finished(&job, &ExportJob::finished);
        job.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 120000);
        QVERIFY(QFileInfo(out.filePath("export.csv")).size() > 0);
    }
    QVERIFY(first.markDeleted(yt, {"b1"}, QDateTime::currentDateTime()));

    const QStringList plain = opens.stop();
    const QStringList missing = unlocked(::getpid(), path);
    QVERIFY2(missing.isEmpty(), qPrintable("no lock of this process on " + missing.join(", ")));
    QVERIFY2(plain.isEmpty(), qPrintable("opened outside SQLite: " + plain.join(", ")));
    // Another program reads and closes: it sees the commits, and the log stays with them.
    const QString deleted = beside == "reader" || beside == "export" ? "1" : "3";
    QCOMPARE(sqliteShell(path, "SELECT COUNT(*) FROM comments WHERE deleted_at IS NOT NULL;"), deleted);
    QVERIFY(QFileInfo::exists(path + "-wal"));
    QVERIFY2(!othersMayLock(path), "another program took the write lock beside this one");
    QVERIFY(first.markDeleted(yt, {"b2"}, QDateTime::currentDateTime()));
    QCOMPARE(sqliteShell(path, "SELECT COUNT(*) FROM comments WHERE deleted_at IS NOT NULL;"),
             QString::number(deleted.toInt() + 1));
}

void HistoryLocksTest::programKeepsItsLocks_data()
{
    QTest::addColumn<bool>("earlier");   // the program starts on an earlier run's history
    QTest::newRow("a new history") << false;
    QTest::newRow("an earlier run's history") << true;
}

// The program itself, idle, during a scan and during a deletion: it holds its locks throughout,
// another program that reads and closes leaves its log and sees every deletion it recorded, and
// may not lock the file whole; the file is sound after the end.
void HistoryLocksTest::programKeepsItsLocks()
{
    QFETCH(bool, earlier);
    vt::test::InteropProgram program;
    if (earlier) {
        ScanStore before(program.history());
        QVERIFY(before.remember(yt, postA, vt::test::makePage("a", 40), std::nullopt, QDateTime::currentDateTime()));
    }
    QVERIFY(program.start());
    const qint64 pid = program.process.processId();
    const QString history = program.history();

    // Idle: the window and the post list have the history open once it is there.
    QStringList missing;
    const bool held = QTest::qWaitFor(
        [&] {
        missing = unlocked(pid, history);
        return missing.isEmpty();
        },
        120000);
    QVERIFY2(held, qPrintable("idle, no lock of the program on " + missing.join(", ")));

    // Every look while it works finds its locks.
    QStringList lost;
    const auto looking = [&] {
        const QStringList now = unlocked(pid, history);
        if (!now.isEmpty() && lost.isEmpty())
            lost = now;
    };
    QCOMPARE(program.command({{"cmd", "open"}, {"args", QJsonObject{{"url", program.postUrl}}}}).value("ok").toBool(),
             true);
    QJsonObject scanned;
    const bool didScan = QTest::qWaitFor(
        [&] {
        scanned = program.command({{"cmd", "scan"}, {"args", QJsonObject{{"limit", 0}}}}, looking);
        return scanned.value("ok").toBool();
        },
        180000);
    QVERIFY2(didScan, QJsonDocument(scanned).toJson().constData());
    QVERIFY2(lost.isEmpty(), qPrintable("during the scan, no lock of the program on " + lost.join(", ")));
    QVERIFY(sqliteShell(history, "SELECT COUNT(*) FROM comments;").toInt() > 0);
    QVERIFY(QFileInfo::exists(history + "-wal"));
    QVERIFY2(!othersMayLock(history), "another program took the write lock beside the program");

    QStringList ids;
    for (const QJsonValue &item : scanned.value("result").toObject().value("items").toArray()) {
        if (item.toObject().value("state").toString() == "spam" && ids.size() < 3)
            ids << item.toObject().value("id").toString();
    }
    QVERIFY(!ids.isEmpty());
    const QJsonObject removed = confirmedDeletion(program, ids, looking);
    const QJsonObject result = removed.value("result").toObject();
    QVERIFY2(removed.value("ok").toBool() && result.value("recorded").toBool(),
             QJsonDocument(removed).toJson().constData());
    QVERIFY2(lost.isEmpty(), qPrintable("during the deletion, no lock of the program on " + lost.join(", ")));
    const int deleted = result.value("deleted").toInt();
    QCOMPARE(deleted, int(ids.size()));

    // Another program reads and closes, twice: every recorded deletion is there to read, and the
    // program's log stays.
    const QString count = "SELECT COUNT(*) FROM comments WHERE deleted_at IS NOT NULL;";
    for (int look = 0; look < 2; ++look) {
        QCOMPARE(sqliteShell(history, count), QString::number(deleted));
        QVERIFY(QFileInfo::exists(history + "-wal"));
    }
    missing = unlocked(pid, history);
    QVERIFY2(missing.isEmpty(), qPrintable("after another program read, no lock on " + missing.join(", ")));
    // And one that writes a row meanwhile: the program's end keeps it, in a sound file.
    const QString other = "SELECT COUNT(*) FROM found WHERE title = 'another program';";
    QCOMPARE(sqliteShell(history,
                         "INSERT INTO found (url, site, title, found_at) VALUES "
                         "('https://www.youtube.com/watch?v=otherProgram', 'youtube', 'another program', 1);"
                             + other),
             QStringLiteral("1"));

    program.process.closeWriteChannel();   // the end of its input quits it as the window's close does
    QVERIFY(QTest::qWaitFor([&] { return program.process.state() == QProcess::NotRunning; }, 120000));
    QCOMPARE(program.process.exitCode(), 0);
    QCOMPARE(sqliteShell(history, "PRAGMA integrity_check;"), QStringLiteral("ok"));
    QCOMPARE(sqliteShell(history, count), QString::number(deleted));
    QCOMPARE(sqliteShell(history, other), QStringLiteral("1"));
}

void HistoryLocksTest::scanBehindAnotherProgramsWriteIsKept_data()
{
    QTest::addColumn<bool>("restart");   // the program ends before the other program lets go
    QTest::newRow("the lock goes while it runs") << false;
    QTest::newRow("it ends first, the next start makes it") << true;
}

// Another program opens a write on the history after the program's start (a database browser
// with an unsaved edit) and keeps it past the program's wait for a lock. A whole scan meanwhile is
// whole and held, not lost; the deletion of its comments waits behind it; once the file is free,
// this run or the next, the history holds the scan, its run and every deletion, each once.
void HistoryLocksTest::scanBehindAnotherProgramsWriteIsKept()
{
    QFETCH(bool, restart);
    vt::test::InteropProgram program;
    {
        ScanStore before(program.history());
        QVERIFY(before.remember(yt, postA, vt::test::makePage("a", 40), std::nullopt, QDateTime::currentDateTime()));
    }
    QVERIFY(program.start());
    const QString history = program.history();
    QVERIFY(QTest::qWaitFor([&] { return unlocked(program.process.processId(), history).isEmpty(); }, 120000));
    QCOMPARE(program.command({{"cmd", "open"}, {"args", QJsonObject{{"url", program.postUrl}}}}).value("ok").toBool(),
             true);
    QJsonObject scanned;
    auto other = std::make_unique<vt::test::LockingProgram>(history, vt::test::LockingProgram::Kind::writing);
    if (QTest::currentTestFailed())
        return;
    const bool didScan = QTest::qWaitFor(
        [&] {
        scanned = program.command({{"cmd", "scan"}, {"args", QJsonObject{{"limit", 0}}}});
        return scanned.value("ok").toBool();
        },
        180000);
    QVERIFY2(didScan, QJsonDocument(scanned).toJson().constData());
    const QJsonObject scan = scanned.value("result").toObject();
    const QString said = QJsonDocument(scan).toJson();
    QVERIFY2(scan.value("complete").toBool(), qPrintable(said));
    QVERIFY2(!scan.value("recorded").toBool(true), qPrintable(said));
    QVERIFY2(scan.value("held").toInt() >= 1, qPrintable(said));
    QVERIFY2(scan.value("historyError").toString().contains("waits for the history"), qPrintable(said));
    const QJsonArray items = scan.value("items").toArray();
    QVERIFY(items.size() > 10);
    QStringList ids;
    for (const QJsonValue &item : items) {
        if (item.toObject().value("state").toString() == "spam" && ids.size() < 3)
            ids << item.toObject().value("id").toString();
    }
    QVERIFY(!ids.isEmpty());

    const QJsonObject removed = confirmedDeletion(program, ids);
    const QJsonObject result = removed.value("result").toObject();
    QVERIFY2(removed.value("ok").toBool(), QJsonDocument(removed).toJson().constData());
    QCOMPARE(result.value("deleted").toInt(), int(ids.size()));
    // Not in the history yet: it waits behind the scan, never called recorded.
    QVERIFY2(!result.value("recorded").toBool(true) && result.value("held").toInt() > scan.value("held").toInt(),
             QJsonDocument(result).toJson().constData());

    if (restart) {
        // Ended as the desktop's logout ends it: what waits is kept beside the history.
        program.process.terminate();
        QVERIFY(QTest::qWaitFor([&] { return program.process.state() == QProcess::NotRunning; }, 120000));
        QCOMPARE(program.process.exitCode(), 0);
        QCOMPARE(QDir(program.data).entryList({"scans.sqlite-held-*"}).size(), 1);
    }
    QVERIFY(other->letGo());
    other.reset();
    if (restart)
        QVERIFY(program.start());

    // The post's comments as read, once each; the scan's run and the deletion's; every deletion.
    const QString key = PostKeys::canonical(program.postUrl)->url;
    const QString comments = QStringLiteral("SELECT COUNT(*) FROM comments WHERE post = '%1';").arg(key);
    const QString deleted =
        QStringLiteral("SELECT COUNT(*) FROM comments WHERE post = '%1' AND deleted_at IS NOT NULL;").arg(key);
    const QString runs =
        QStringLiteral("SELECT kind, COUNT(*) FROM runs WHERE post = '%1' GROUP BY kind ORDER BY kind;").arg(key);
    QString seen;
    const bool made = QTest::qWaitFor(
        [&] {
        seen = sqliteShell(history, comments) + " / " + sqliteShell(history, deleted) + " / "
            + sqliteShell(history, runs).replace('\n', ' ');
        return seen == QStringLiteral("%1 / %2 / delete|1 scan|1").arg(items.size()).arg(ids.size());
        },
        120000);
    QVERIFY2(made, qPrintable(seen));
    const QJsonObject after = program.command({{"cmd", "history"}, {"args", QJsonObject{{"post", program.postUrl}}}});
    QVERIFY2(!after.value("result").toObject().contains("held"), QJsonDocument(after).toJson().constData());

    program.process.closeWriteChannel();
    QVERIFY(QTest::qWaitFor([&] { return program.process.state() == QProcess::NotRunning; }, 120000));
    QCOMPARE(sqliteShell(history, "PRAGMA integrity_check;"), QStringLiteral("ok"));
    QCOMPARE(sqliteShell(history, comments), QString::number(items.size()));
    QCOMPARE(sqliteShell(history, deleted), QString::number(ids.size()));
    QVERIFY(QDir(program.data).entryList({"scans.sqlite-held*"}).isEmpty());
}

// Another program took the scanned comments out of the history (the sqlite3 shell, a clean-up of
// its own): the deletion of some of them changes no row, and is never called recorded; the reply
// names the comments the history holds no record of, the status line says how many.
void HistoryLocksTest::deletionTheHistoryHasNoRecordOfIsNotRecorded()
{
    vt::test::InteropProgram program;
    QVERIFY(program.start());
    const QString history = program.history();
    QCOMPARE(program.command({{"cmd", "open"}, {"args", QJsonObject{{"url", program.postUrl}}}}).value("ok").toBool(),
             true);
    QJsonObject scanned;
    QVERIFY(QTest::qWaitFor(
        [&] {
        scanned = program.command({{"cmd", "scan"}, {"args", QJsonObject{{"limit", 0}}}});
        return scanned.value("ok").toBool();
        },
        180000));
    QVERIFY(scanned.value("result").toObject().value("recorded").toBool());
    QStringList ids;
    for (const QJsonValue &item : scanned.value("result").toObject().value("items").toArray()) {
        if (item.toObject().value("state").toString() == "spam" && ids.size() < 3)
            ids << item.toObject().value("id").toString();
    }
    QVERIFY(ids.size() == 3);
    const QString key = PostKeys::canonical(program.postUrl)->url;
    QCOMPARE(sqliteShell(history,
                         QStringLiteral("DELETE FROM comments WHERE id IN ('%1', '%2'); SELECT changes();")
                             .arg(ids.at(0), ids.at(1))),
             QStringLiteral("2"));

    const QJsonObject removed = confirmedDeletion(program, ids);
    const QJsonObject result = removed.value("result").toObject();
    const QByteArray said = QJsonDocument(removed).toJson();
    QVERIFY2(removed.value("ok").toBool() && result.value("deleted").toInt() == 3, said.constData());
    QVERIFY2(!result.value("recorded").toBool(true), said.constData());
    QCOMPARE(result.value("notInHistory").toArray(), QJsonArray::fromStringList(ids.mid(0, 2)));
    QVERIFY2(result.value("historyError").toString().contains("no record of 2 of the deleted comments"),
             said.constData());
    QVERIFY2(result.value("status").toString().contains("no record of 2 of the deleted comments"), said.constData());
    QCOMPARE(sqliteShell(history,
                         QStringLiteral("SELECT COUNT(*) FROM comments WHERE post = '%1' AND deleted_at IS NOT NULL;")
                             .arg(key)),
             QStringLiteral("1"));
}

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    HistoryLocksTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_historylocks.moc"
