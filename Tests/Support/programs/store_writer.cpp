// Writes to a history file from its own process, for the store's crash, disk-full and
// two-copies tests. Prints one line per step so the test knows where it is.
//
//   store_writer <file> crash                 commit a small scan, then a huge one (to be killed)
//   store_writer <file> fsize <bytes>         commit a small scan, then a huge one past a file size limit
//   store_writer <file> copies <tag> <n>      n scans of 200 comments under ids <tag>-..., each with a run
//   store_writer <file> lock                  holds the lock a program writing the file holds, until a line
//                                             comes on its input (or it ends)
//   store_writer <file> read                  keeps a connection that read the file open, likewise
//   store_writer <file> write                 keeps a write transaction open through SQLite, likewise (a
//                                             second copy writing the file the program has open)
#include "Store/ScanStore.h"
#include "StoreTestData.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void say(const QString &line)
{
    QTextStream out(stdout);
    out << line << Qt::endl;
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
