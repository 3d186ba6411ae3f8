// Writes to a history file from its own process, for the store's crash, disk-full and
// two-copies tests. Prints one line per step so the test knows where it is.
//
//   store_writer <file> crash                 commit a small scan, then a huge one (to be killed)
//   store_writer <file> fsize <bytes>         commit a small scan, then a huge one past a file size limit
//   store_writer <file> copies <tag> <n>      n scans of 200 comments under ids <tag>-..., each with a run
//   store_writer <file> lock                  holds the lock a program writing the file holds, until a line
//                                             comes on its input (or it ends)
//   store_writer <file> read                  keeps a connection that read the file open, likewise
//   store_writer <file> hold <now> <tag> [full|hole|gap]
//                                             the window's store while another program locks the file:
//                                             an owner's day of writes at <now> (seconds), held; with
//                                             "full", one more past a file size limit set then ("hole":
//                                             a limit a small write after it still fits under; "gap":
//                                             waits for a line on its input once the file of its
//                                             writes is made, before it is locked); ends
//                                             at a line on its input or SIGTERM (which it takes as the
//                                             application does: it ends normally)
//   store_writer <file> start [<n>]           starts as the window does and waits until the writes
//                                             kept beside the history are made; killed (SIGKILL) right
//                                             after the <n>th is committed
//   store_writer <file> write                 keeps a write transaction open through SQLite, likewise (a
//                                             second copy writing the file the program has open)
#include "OwnersDay.h"
#include "Store/HeldWrites.h"
#include "Store/HistoryHealth.h"
#include "Store/ScanStore.h"
#include "Store/StoreThread.h"
#include "StoreTestData.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void say(const QString &line)
{
    QTextStream out(stdout);
    out << line << Qt::endl;
}

int quitPipe[2] = {-1, -1};

void quitOnSignal(int)
{
    const char byte = 1;
    (void)!::write(quitPipe[1], &byte, 1);
}

// Runs the event loop until `done`, at most two minutes; whether it came.
bool runUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(120000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

int hold(QCoreApplication &app, const QStringList &args)
{
    ScanStore window(args.at(1));
    window.health()->lockWaitMs = 200;
    StoreThread writer(&window);
    QObject::connect(&writer, &StoreThread::keptRefused,
                     [](const QString &said) { say(QStringLiteral("said ") + said); });
    window.isOpen();
    if (!runUntil([&] { return !window.checkWaitReason().isEmpty(); })) {
        say(QStringLiteral("error the file was not locked"));
        return 1;
    }
    const QDateTime now = QDateTime::fromSecsSinceEpoch(args.value(3).toLongLong());
    const QString tag = args.value(4);
    const QString disk = args.value(5);
    if (disk == QLatin1String("gap")) {
        // The file of its writes is made, not yet locked: it waits there for a line on its input.
        HeldWrites::whileMaking = [] {
            say(QStringLiteral("making"));
            char c = 0;
            while (::read(0, &c, 1) == 1 && c != '\n') { }
        };
    }
    if (!vt::test::writeOwnersDay(window, now, false, tag)) {
        say(QStringLiteral("error ") + window.lastError());
        return 1;
    }
    if (disk == QLatin1String("full") || disk == QLatin1String("hole")) {
        // The disk is full from here on: nothing grows past what is written now.
        std::signal(SIGXFSZ, SIG_IGN);
        qint64 largest = 0;
        const QFileInfo history(args.at(1));
        for (const QFileInfo &file :
             QDir(history.absolutePath()).entryInfoList({history.fileName() + QStringLiteral("-held-*.json")}))
            largest = std::max(largest, file.size());
        // "hole": room for a small write, not for a scan's.
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = rlim_t(largest + (disk == QLatin1String("hole") ? 400 : 0));
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool kept = window.remember(QStringLiteral("youtube"), vt::test::dayPost(tag, 'z'),
                                          vt::test::makePage(QStringLiteral("z") + tag, 50), std::nullopt, now);
        say(kept ? QStringLiteral("kept") : QStringLiteral("refused ") + window.lastError());
        if (disk == QLatin1String("hole")) {
            const bool after = window.setWatched(vt::test::dayPost(tag, 'a'), true);
            say(after ? QStringLiteral("kept") : QStringLiteral("refused ") + window.lastError());
        }
        // What the window is told of them.
        QCoreApplication::processEvents();
    }
    say(QStringLiteral("held %1").arg(writer.heldCount()));
    if (::pipe(quitPipe) != 0)
        return 1;
    std::signal(SIGTERM, quitOnSignal);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QSocketNotifier quit(quitPipe[0], QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    QObject::connect(&quit, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    app.exec();
    return 0;
}

int start(const QStringList &args)
{
    int made = 0;
    const int killAfter = args.value(3).toInt();
    if (killAfter > 0)
        HeldWrites::whenMade = [&made, killAfter] {
            if (++made == killAfter)
                std::raise(SIGKILL);
        };
    ScanStore window(args.at(1));
    StoreThread writer(&window);
    QObject::connect(&writer, &StoreThread::keptRefused,
                     [](const QString &said) { say(QStringLiteral("said ") + said); });
    window.isOpen();
    if (!runUntil([&] { return window.health()->caughtUp() && writer.heldCount() == 0; })) {
        say(QStringLiteral("error not caught up"));
        return 1;
    }
    QCoreApplication::processEvents();   // what it said of the files it took
    say(QStringLiteral("caught up"));
    return 0;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        say(QStringLiteral("usage: store_writer <file> crash | fsize <bytes> | copies <tag> <n> | lock | read"));
        return 2;
    }
    if (args.at(2) == QLatin1String("lock")) {
        // A write lock over SQLite's lock bytes: no one reads or writes the file meanwhile.
        const int fd = ::open(QFile::encodeName(args.at(1)).constData(), O_RDWR | O_CLOEXEC);
        struct flock lock { };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000;
        lock.l_len = 512;
        if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0) {
            say(QStringLiteral("error locking"));
            return 1;
        }
        say(QStringLiteral("locked"));
        QTextStream(stdin).readLine();
        return 0;
    }
    if (args.at(2) == QLatin1String("hold"))
        return hold(app, args);
    if (args.at(2) == QLatin1String("start"))
        return start(args);
    if (args.at(2) == QLatin1String("write")) {
        vt::test::RawDb db(args.at(1));
        if (!db.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            say(QStringLiteral("error writing"));
            return 1;
        }
        say(QStringLiteral("locked"));
        QTextStream(stdin).readLine();
        return db.exec(QStringLiteral("COMMIT")) ? 0 : 1;
    }
    if (args.at(2) == QLatin1String("read")) {
        vt::test::RawDb db(args.at(1), SQLITE_OPEN_READONLY);
        if (db.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toLongLong() <= 0) {
            say(QStringLiteral("error reading"));
            return 1;
        }
        say(QStringLiteral("reading"));
        QTextStream(stdin).readLine();
        return 0;
    }
    ScanStore store(args.at(1));
    const QString mode = args.at(2);
    const QString site = QStringLiteral("youtube");
    const QString small = QStringLiteral("https://www.youtube.com/watch?v=small");
    const QString big = QStringLiteral("https://www.youtube.com/watch?v=big");

    if (mode == QLatin1String("crash") || mode == QLatin1String("fsize")) {
        if (!store.remember(site, small, vt::test::makePage(QStringLiteral("s"), 500), std::nullopt,
                            QDateTime::currentDateTime())) {
            say(QStringLiteral("error ") + store.lastError());
            return 1;
        }
        say(QStringLiteral("committed"));
        if (mode == QLatin1String("fsize")) {
            // Writing past the limit fails with EFBIG instead of killing the process.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = rlim_t(args.value(3).toLongLong());
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        const QList<Comment> page = vt::test::makePage(QStringLiteral("b"), 300000);
        say(QStringLiteral("writing"));
        const bool ok = store.remember(site, big, page, std::nullopt, QDateTime::currentDateTime());
        say(ok ? QStringLiteral("done") : QStringLiteral("error ") + store.lastError());
        // The store must stay usable after a failed batch.
        const bool after = store.remember(site, small, vt::test::makePage(QStringLiteral("s"), 500), std::nullopt,
                                          QDateTime::currentDateTime());
        say(after ? QStringLiteral("usable") : QStringLiteral("stuck ") + store.lastError());
        return ok ? 0 : 3;
    }

    if (mode == QLatin1String("copies")) {
        const QString tag = args.value(3);
        const int scans = args.value(4).toInt();
        for (int i = 0; i < scans; ++i) {
            const QString post = QStringLiteral("https://www.youtube.com/watch?v=%1%2").arg(tag).arg(i);
            const auto page = vt::test::makePage(QStringLiteral("%1-%2-").arg(tag).arg(i), 200);
            if (!store.remember(site, post, page, std::nullopt, QDateTime::currentDateTime())) {
                say(QStringLiteral("error ") + store.lastError());
                return 1;
            }
            ScanStore::Run run;
            run.session = tag;
            run.site = site;
            run.post = post;
            run.at = QDateTime::currentDateTime();
            run.total = int(page.size());
            QList<ScanStore::Item> items;
            for (const Comment &c : page)
                items.append(ScanStore::Item{c.id, c.state, QString(), c.reason, std::nullopt, {}, true});
            if (store.log(run, items) == 0) {
                say(QStringLiteral("error ") + store.lastError());
                return 1;
            }
        }
        say(QStringLiteral("done"));
        return 0;
    }
    say(QStringLiteral("unknown mode"));
    return 2;
}
