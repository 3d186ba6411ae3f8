// Start of the program to its first shown page with a big history, against the same program with
// an empty history, measured alternately in the same run: the time and the resident memory of the
// whole process tree (the program and the web engine's helpers). The histories are built here,
// once, straight into the store file (posts of 1,000 comments scanned over the last 170 days, so
// that nothing expires at the open); then, of the largest size, a realistic history over the same
// 170 days and one over a year, half of which the start must expire (put back before each start).
//
//   startup_bench [rounds] [sizes...]     default 3 rounds; sizes 100000 1000000
//
// Last, a first start: no history file at all, the start makes it (removed before each start),
// a start after a killed run: the largest history with a change left in its log beside it (put
// back before each start), and the first start after an update: the largest history as the
// previous version left it, from before the log (put back likewise), both against the same
// history as this version leaves it.
//
// "Shown" is when the page, after its load event, has produced two animation frames and tells the
// fixture site so. Goal: within 1.3x of the empty history in time, 1.2x in memory.
//
// Then the check of each history for damage that the history's thread makes at the start, against
// a plain read of the same file, and the window's wait for a deletion mark it makes as the check
// starts: held until the check passed, against the same mark written at once (which waits for it).

#include "Await.h"
#include "BigHistory.h"
#include "Store/HistoryHealth.h"
#include "Store/StoreThread.h"
#include "RealisticHistory.h"
#include "FixtureSite.h"
#include "ProcessStats.h"
#include "TestMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>

using vt::test::FixtureSite;

namespace {

using bench::median;
using bench::Sample;
using bench::treeRss;

// One start of the program over the data folder `data` (its history stays between starts).
std::optional<Sample> measure(const QString &program, const QString &data, QProcessEnvironment env,
                              const QString &marker)
{
    QTemporaryDir home;
    for (const char *sub : {"config", "cache"}) {
        QDir(home.path()).mkpath(sub);
        env.insert(QStringLiteral("XDG_%1_HOME").arg(QString(sub).toUpper()), home.filePath(sub));
    }
    env.insert("XDG_DATA_HOME", data);
    env.insert("VT_START_URL", "https://www.youtube.com/bench?run=" + marker);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());   // the web engine's start-up notes
    QElapsedTimer clock;
    clock.start();
    child.start(program, {});
    if (!child.waitForStarted())
        return std::nullopt;
    return bench::sampleShown(child, clock, marker, 180000);
}


// Milliseconds to read the whole file, and to check it for damage as the start does.
std::pair<double, double> readAndCheck(const QString &file)
{
    QElapsedTimer clock;
    clock.start();
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        while (!f.read(1 << 20).isEmpty()) { }
    }
    const double read = clock.nsecsElapsed() / 1e6;
    clock.restart();
    const HistoryHealth::Checked checked = HistoryHealth::check(file);
    const double check = clock.nsecsElapsed() / 1e6;
    if (checked.verdict != HistoryHealth::Checked::Verdict::sound)
        std::fprintf(stderr, "startup_bench: %s\n", qPrintable(checked.reason));
    return {read, check};
}

// Milliseconds the window waits for a deletion mark made as the check of its file starts, the
// mark held until the check passed or (`hold` off) written at once.
double earlyMarkWait(const QString &file, bool hold)
{
    ScanStore window(file);
    StoreThread writer(&window);
    if (!hold)
        window.detach();
    const QList<ScanStore::Post> posts = window.posts(1);
    if (posts.isEmpty())
        return -1;
    const ScanStore::PostKey post{posts.first().site, posts.first().url};
    const QStringList ids = window.recentIDs(post.url, 2);
    writer.separate();   // the check starts on the history's thread
    QElapsedTimer clock;
    clock.start();
    const bool marked = window.markRemoving(post, ids, QDateTime::currentDateTime());
    const double waited = clock.nsecsElapsed() / 1e6;
    // Written once the check passed; taken back for the next round.
    vt::test::settle(writer.run<bool>([post, ids](ScanStore &side) { return side.settleRemoving(post, ids); }));
    return marked ? waited : -1;
}

// Put back before a first start: no history file.
const QString noHistory = QStringLiteral("none");

// A copy of the history at `from` with a committed change left in its log, as a killed run leaves it.
bool copyWithLog(const QString &from, const QString &to)
{
    if (!QFile::copy(from, to))
        return false;
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(to).constData(), &db) == SQLITE_OK
        && sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "PRAGMA journal_mode = WAL; UPDATE posts SET watched = 1 WHERE rowid = 1", nullptr, nullptr,
                        nullptr)
            == SQLITE_OK;
    sqlite3_close(db);
    return ok && QFileInfo::exists(to + "-wal");
}

// A copy of the history at `from` as the previous version left it: without the columns of the
// site's counts and the panel's order index, at its version, kept without the log.
bool copyAsOlder(const QString &from, const QString &to)
{
    if (!QFile::copy(from, to))
        return false;
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(to).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db,
                        "ALTER TABLE comments DROP COLUMN reply_count; ALTER TABLE comments DROP COLUMN owner_replied; "
                        "ALTER TABLE comments DROP COLUMN thread; ALTER TABLE found DROP COLUMN comments; "
                        "DROP INDEX comments_post_order; PRAGMA user_version = 5; PRAGMA journal_mode = DELETE",
                        nullptr, nullptr, nullptr)
            == SQLITE_OK;
    sqlite3_close(db);
    return ok && !QFileInfo::exists(to + "-wal");
}

// The history file of a start put back as it was before the start changed it.
void restore(const QString &data, const QString &pristine)
{
    if (pristine.isEmpty())
        return;
    const QString file = data + "/Veltrane/scans.sqlite";
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QString::fromLatin1(suffix));
    if (pristine == noHistory)
        return;
    for (const char *suffix : {"", "-wal", "-shm"}) {
        if (QFileInfo::exists(pristine + QString::fromLatin1(suffix)))
            QFile::copy(pristine + QString::fromLatin1(suffix), file + QString::fromLatin1(suffix));
    }
}

// A realistic history of that many comments over 170 days (nothing expires at the default
// retention of 180 days), and one over a year, half of which a start must expire.
bool addRealistic(const QTemporaryDir &dir, const QDateTime &now, int size, QStringList &folders, QStringList &labels,
                  QStringList &pristine)
{
    if (size <= 0)
        return true;
    for (const int days : {170, 365}) {
        const QString data = dir.filePath(QStringLiteral("realistic-%1").arg(days));
        QDir().mkpath(data + "/Veltrane");
        vt::test::RealisticHistory history;
        history.comments = size;
        history.days = days;
        const QString file = days > 180 ? dir.filePath(QStringLiteral("realistic-%1.sqlite").arg(days))
                                        : data + "/Veltrane/scans.sqlite";
        QElapsedTimer built;
        built.start();
        if (!history.write(file, now)) {
            std::fprintf(stderr, "startup_bench: could not build the realistic history\n");
            return false;
        }
        std::printf("realistic history of %d comments over %d days built in %.1f s\n", size, days,
                    built.elapsed() / 1000.0);
        std::fflush(stdout);
        folders.append(data);
        labels.append(days > 180 ? QStringLiteral("realistic, half expiring") : QStringLiteral("realistic"));
        pristine.append(days > 180 ? file : QString());
    }
    return true;
}

}   // namespace

int main(int argc, char *argv[])
{
    vt::test::isolateUserFolders();
    QApplication app(argc, argv);
    FixtureSite *site = FixtureSite::startShared();
    if (!site)
        return 1;
    const QStringList args = app.arguments().mid(1);
    const int rounds = std::max(1, args.value(0).toInt() > 0 ? args.value(0).toInt() : 3);
    QList<int> sizes{0};
    for (const QString &a : args.mid(1))
        sizes.append(a.toInt());
    if (sizes.size() == 1)
        sizes << 100000 << 1000000;
    site->page(
        "www.youtube.com", "/bench",
        "<!doctype html><html><head><title>Bench</title></head><body><h1 style='background:#c00;color:#fff'>Page</h1>"
        "<p>A local page for the start.</p><script>"
        "addEventListener('load', () => requestAnimationFrame(() => requestAnimationFrame(() => {"
        "  fetch('/bench-shown' + location.search); })));</script></body></html>");
    site->page("www.youtube.com", "/bench-shown", "ok");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("VeltraneBrowser");

    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    QStringList folders;
    QStringList labels;
    QStringList pristine;   // a history copied back before each start (the start changes it), or empty
    for (const int size : sizes) {
        const QString data = dir.filePath(QStringLiteral("data-%1").arg(size));
        QDir().mkpath(data + "/Veltrane");
        folders.append(data);
        labels.append(QStringLiteral("%1 comments").arg(size, 7));
        pristine.append(QString());
        if (size <= 0)
            continue;
        vt::test::BigHistory history;
        history.comments = size;
        history.days = 170;
        QElapsedTimer built;
        built.start();
        if (!history.write(data + "/Veltrane/scans.sqlite", now)) {
            std::fprintf(stderr, "startup_bench: could not build the history of %d comments\n", size);
            return 1;
        }
        std::printf("history of %d comments built in %.1f s\n", size, built.elapsed() / 1000.0);
        std::fflush(stdout);
    }
    if (!addRealistic(dir, now, sizes.last(), folders, labels, pristine))
        return 1;
    {
        const QString data = dir.filePath(QStringLiteral("first"));
        QDir().mkpath(data + "/Veltrane");
        folders.append(data);
        labels.append(QStringLiteral("first start, no history"));
        pristine.append(noHistory);
    }
    // Its own index in the lists, and that of the same history without a log.
    qsizetype leftLog = -1;
    const qsizetype largest = sizes.size() - 1;
    if (sizes.last() > 0) {
        const QString data = dir.filePath(QStringLiteral("leftlog"));
        const QString copy = dir.filePath(QStringLiteral("leftlog.sqlite"));
        QDir().mkpath(data + "/Veltrane");
        if (!copyWithLog(folders.at(largest) + "/Veltrane/scans.sqlite", copy)) {
            std::fprintf(stderr, "startup_bench: could not leave a log beside the history\n");
            return 1;
        }
        leftLog = folders.size();
        folders.append(data);
        labels.append(QStringLiteral("%1 comments, a log left beside").arg(sizes.last(), 7));
        pristine.append(copy);
    }
    qsizetype older = -1;
    if (sizes.last() > 0) {
        const QString data = dir.filePath(QStringLiteral("older"));
        const QString copy = dir.filePath(QStringLiteral("older.sqlite"));
        QDir().mkpath(data + "/Veltrane");
        if (!copyAsOlder(folders.at(largest) + "/Veltrane/scans.sqlite", copy)) {
            std::fprintf(stderr, "startup_bench: could not make the previous version's history\n");
            return 1;
        }
        older = folders.size();
        folders.append(data);
        labels.append(QStringLiteral("%1 comments, first start after an update").arg(sizes.last(), 7));
        pristine.append(copy);
    }
    // A first start of each sets up its profile folders, so that every measured start is alike.
    for (int i = 0; i < folders.size(); ++i) {
        restore(folders.at(i), pristine.at(i));
        measure(program, folders.at(i), env, QStringLiteral("warm-%1").arg(i));
    }

    QList<QList<double>> ms(folders.size()), rss(folders.size());
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < folders.size(); ++i) {
            restore(folders.at(i), pristine.at(i));
            const auto s = measure(program, folders.at(i), env, QStringLiteral("r%1-%2").arg(round).arg(i));
            if (!s) {
                std::fprintf(stderr, "startup_bench: a start with %s did not show its page\n",
                             qPrintable(labels.at(i)));
                return 1;
            }
            ms[i] << s->ms;
            rss[i] << s->rssMiB;
            std::printf("round %d, %s: %.0f ms, %.0f MiB\n", round + 1, qPrintable(labels.at(i)), s->ms, s->rssMiB);
            std::fflush(stdout);
        }
    }
    const double baseMs = median(ms.at(0));
    const double baseRss = median(rss.at(0));
    std::printf("empty history: first shown page %.0f ms, %.0f MiB\n", baseMs, baseRss);
    for (int i = 1; i < folders.size(); ++i)
        std::printf("%s: first shown page %.0f ms (%.2fx the empty history, goal under 1.3x), "
                    "%.0f MiB (%.2fx, goal under 1.2x)\n",
                    qPrintable(labels.at(i)), median(ms.at(i)), median(ms.at(i)) / baseMs, median(rss.at(i)),
                    median(rss.at(i)) / baseRss);
    if (leftLog >= 0)
        std::printf("%s: first shown page %.0f ms, %.2fx the same history without a log (%.0f ms)\n",
                    qPrintable(labels.at(leftLog)), median(ms.at(leftLog)),
                    median(ms.at(leftLog)) / std::max(0.001, median(ms.at(largest))), median(ms.at(largest)));
    if (older >= 0)
        std::printf("%s: first shown page %.0f ms, %.2fx the same history of this version (%.0f ms)\n",
                    qPrintable(labels.at(older)), median(ms.at(older)),
                    median(ms.at(older)) / std::max(0.001, median(ms.at(largest))), median(ms.at(largest)));
    for (int i = 1; i < folders.size(); ++i) {
        restore(folders.at(i), pristine.at(i));
        const QString file = folders.at(i) + "/Veltrane/scans.sqlite";
        QList<double> read, check;
        for (int round = 0; round < rounds; ++round) {
            const auto [r, c] = readAndCheck(file);
            read << r;
            check << c;
        }
        std::printf("%s: damage check at the start %.0f ms on the history's thread (%.2fx a plain read of its "
                    "%.0f MiB file, %.2fx the empty history's start), the window not waiting for it\n",
                    qPrintable(labels.at(i)), median(check), median(check) / std::max(0.001, median(read)),
                    QFileInfo(file).size() / 1048576.0, median(check) / baseMs);
        QList<double> held, direct;
        for (int round = 0; round < rounds; ++round) {
            direct << earlyMarkWait(file, false);
            held << earlyMarkWait(file, true);
        }
        if (median(direct) < 0 || median(held) < 0)   // no post to mark
            continue;
        std::printf("%s: the window's wait for a deletion mark made as the check starts %.1f ms (held until the "
                    "check passed) against %.1f ms written at once (%.3fx)\n",
                    qPrintable(labels.at(i)), median(held), median(direct),
                    median(held) / std::max(0.001, median(direct)));
    }
    return 0;
}
