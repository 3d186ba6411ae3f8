// The first start after an update over a year of history: a realistic history of a million
// comments (RealisticHistory's) in a file made by each older version the store still upgrades
// (versions 0 to 4 as their fixtures lay them out, and "5": the newest version without the
// panel's order index, which came without a version of its own). For each, on copies of the same
// file in the same run:
//   before: the window's store opens the file on the window's thread and upgrades it there, as
//           the application did;
//   now:    the model is made over the store as the application makes it, and its first turn
//           opens the history; while the upgrade runs, the window reads (the statistics, the post
//           list, the longest post's first screen in the panel and its count of pending spam)
//           every 50 ms and marks a comment deleted every second during the first ten seconds.
//           Also printed: when the window's read of the post list first found the posts.
// Printed for each: the window's longest wait (its event loop's longest gap) against the goal of
// 50 ms, the longest read of each kind and write of the window, the same reads on the upgraded
// file (what they cost without any upgrade), how long the upgrade took, whether it ended with the
// same schema as before and with totals that agree with the comments; and every SQL statement
// that took 20 ms or more, on the thread that ran it.
//
//   upgrade_bench [comments, default 1000000] [versions, default 0,1,2,3,4,5]

#include "RealisticHistory.h"
#include "StallProbe.h"
#include "TestMain.h"

#include "Base/AppSettings.h"
#include "Base/HeapTrim.h"
#include "Scan/SpamModel.h"
#include "Service/VeltraneAccount.h"
#include "Store/ScanStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

// ---- every statement's time, on any connection ------------------------------------------

struct Timed {
    bool window = false;
    double ms = 0;
    QByteArray sql;
};

QMutex timedLock;
QList<Timed> timed;
Qt::HANDLE windowThread = nullptr;

int noteStatement(unsigned type, void *, void *statement, void *elapsed)
{
    if (type != SQLITE_TRACE_PROFILE)
        return 0;
    const double ms = double(*static_cast<sqlite3_int64 *>(elapsed)) / 1e6;
    if (ms < 20)
        return 0;
    QByteArray sql(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
    sql = sql.simplified().left(100);
    QMutexLocker lock(&timedLock);
    timed.append({QThread::currentThreadId() == windowThread, ms, sql});
    return 0;
}

// Every connection the process opens from now on reports its statements' times.
int traceConnection(sqlite3 *db, const char **, const struct sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, noteStatement, nullptr);
    return SQLITE_OK;
}

void printTimed(const char *how)
{
    QMutexLocker lock(&timedLock);
    for (const Timed &t : std::as_const(timed))
        std::printf("    %s %-7s %8.1f ms  %s\n", how, t.window ? "window" : "history", t.ms, t.sql.constData());
    timed.clear();
}

void forgetTimed()
{
    QMutexLocker lock(&timedLock);
    timed.clear();
}

// ---- the files ----------------------------------------------------------------------------

bool exec(sqlite3 *db, const QByteArray &sql)
{
    char *error = nullptr;
    const bool ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "upgrade_bench: %s: %s\n", error ? error : "?", sql.left(80).constData());
    sqlite3_free(error);
    return ok;
}

QList<QByteArray> texts(sqlite3 *db, const QByteArray &sql)
{
    QList<QByteArray> out;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QByteArray row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (c)
                row += '|';
            row += reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        }
        out.append(row);
    }
    sqlite3_finalize(st);
    return out;
}

qint64 number(sqlite3 *db, const QByteArray &sql)
{
    const QList<QByteArray> rows = texts(db, sql);
    return rows.isEmpty() ? -1 : rows.first().toLongLong();
}

struct Db {
    explicit Db(const QString &path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
        if (db)
            sqlite3_busy_timeout(db, 5000);
    }
    ~Db() { sqlite3_close(db); }
    sqlite3 *db = nullptr;
};

// A file of `version` holding the source's rows: the version's fixture schema (its rows taken
// out again), the source's rows copied into the columns it has; version 4 adds the author id
// to version 3's; version 5 is the source without the panel's order index (it keeps the count
// columns of version 6, which an upgrade adds without reading the rows).
bool makeVersion(int version, const QString &source, const QString &target)
{
    QFile::remove(target);
    if (version == 5) {
        if (!QFile::copy(source, target))
            return false;
        Db file(target);
        return file.db && exec(file.db, "DROP INDEX comments_post_order; PRAGMA user_version = 5");
    }
    QFile fixture(QStringLiteral(VT_FIXTURES_DIR "/store_v%1.sql").arg(std::min(version, 3)));
    if (!fixture.open(QIODevice::ReadOnly))
        return false;
    Db file(target);
    if (!file.db || !exec(file.db, fixture.readAll()))
        return false;
    const QList<QByteArray> tables =
        texts(file.db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    for (const QByteArray &table : tables) {
        if (!exec(file.db, "DELETE FROM " + table))
            return false;
    }
    if (!exec(file.db, "ATTACH " + QByteArray("'") + source.toUtf8() + "' AS src") || !exec(file.db, "BEGIN"))
        return false;
    for (const QByteArray &table : tables) {
        if (table == "comment_totals")   // the comments' triggers count them as they arrive
            continue;
        const QList<QByteArray> columns = texts(file.db,
                                                "SELECT m.name FROM pragma_table_info('" + table
                                                    + "', 'main') m JOIN pragma_table_info('" + table
                                                    + "', 'src') s ON s.name = m.name ORDER BY m.cid");
        const QByteArray list = columns.join(", ");
        if (!exec(file.db, "INSERT INTO main." + table + " (" + list + ") SELECT " + list + " FROM src." + table))
            return false;
    }
    if (!exec(file.db, "COMMIT") || !exec(file.db, "DETACH src"))
        return false;
    if (version == 4
        && !exec(file.db,
                 "ALTER TABLE comments ADD COLUMN author_id TEXT; CREATE INDEX comments_deleted_author_id ON "
                 "comments (site, author_id) WHERE deleted_at IS NOT NULL; PRAGMA user_version = 4"))
        return false;
    return true;
}

QList<QByteArray> schemaOf(const QString &path)
{
    Db file(path, SQLITE_OPEN_READONLY);
    QList<QByteArray> out = texts(file.db,
                                  "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE "
                                  "'sqlite_%' ORDER BY type, name");
    out.append("version " + QByteArray::number(number(file.db, "PRAGMA user_version")));
    return out;
}

// Whether the file is at the newest version with every part of it.
bool upgraded(sqlite3 *db)
{
    return number(db, "PRAGMA user_version") == 6
        && number(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'comments_post_order'") == 1
        && number(db,
                  "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN ('comments_post', "
                  "'comments_deleted_author', 'comments_pending', 'comments_pending_seen', 'comments_deleted_at', "
                  "'comments_spam_first', 'comments_deleted_author_id', 'comments_seen', 'runs_at', "
                  "'comments_picked_author_avatar', 'comments_pending_text')")
        == 11;
}

// Whether the kept totals agree with the comments themselves.
bool totalsAgree(const QString &path)
{
    Db file(path, SQLITE_OPEN_READONLY);
    return texts(file.db, "SELECT site, comments, deleted FROM comment_totals WHERE comments > 0 ORDER BY site")
        == texts(file.db, "SELECT site, COUNT(*), COUNT(deleted_at) FROM comments GROUP BY site ORDER BY site");
}

// ---- the two ways -------------------------------------------------------------------------

struct Outcome {
    double longestMs = 0;
    double longestCpuMs = 0;
    double longestReadyMs = -1;
    double longestReadMs[4] = {};   // by kind, as readOnce() numbers them
    double longestWriteMs = 0;
    int reads = 0;
    int writes = 0;
    int refused = 0;
    double upgradeS = 0;
    double openMs = -1;     // the model made over the history, its open (the quick changes) with it
    double listedMs = -1;   // the window's first read of the post list that found the posts
    bool complete = false;
    QList<double> upgradedReads;   // the reads' longest on the upgraded file
};

// What the window works on while the upgrade runs.
struct Work {
    QString site;
    QString post;          // the longest post
    QStringList pending;   // ids of its comments the window marks deleted
};

// The window's reads at its start: the statistics, the post list, the longest post's first
// screen in the panel and the panel's count of its pending spam.
const char *const readNames[4] = {"statistics", "post list", "first screen", "pending count"};

void readOnce(ScanStore &store, const Work &work, int kind)
{
    switch (kind) {
    case 0:
        store.stats();
        break;
    case 1:
        store.posts(200);
        break;
    case 2:
        store.comments(work.post, 20000, 0, 100);
        break;
    default:
        store.pendingSummary(work.site, {work.post});
        break;
    }
}

// The longest of three of each read on a file that has every part, for the waits' scale.
QList<double> readsUpgraded(ScanStore &store, const Work &work)
{
    QList<double> longest(4, 0);
    for (int round = 0; round < 3; ++round) {
        for (int kind = 0; kind < 4; ++kind) {
            QElapsedTimer took;
            took.start();
            readOnce(store, work, kind);
            longest[kind] = std::max(longest[kind], double(took.nsecsElapsed()) / 1e6);
        }
    }
    return longest;
}

Outcome before(const QString &path, const Work &work)
{
    Outcome o;
    StallProbe probe;
    QEventLoop loop;
    QElapsedTimer clock;
    probe.start();
    QTimer::singleShot(0, &loop, [&] {
        clock.start();
        ScanStore store(path);
        store.setKeepDays(365);
        store.setPurgeAtOpen(false);
        store.setCheckpoints(false);
        store.isOpen();
        o.upgradeS = double(clock.nsecsElapsed()) / 1e9;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
    });
    loop.exec();
    probe.stop();
    o.longestMs = probe.longestMs();
    o.longestCpuMs = probe.longestCpuMs();
    o.longestReadyMs = probe.longestReadyMs();
    Db look(path, SQLITE_OPEN_READONLY);
    o.complete = upgraded(look.db);
    ScanStore done(path);
    done.setKeepDays(365);
    done.setPurgeAtOpen(false);
    if (done.isOpen())
        o.upgradedReads = readsUpgraded(done, work);
    return o;
}

Outcome now(const QString &path, const Work &work, const QString &folder)
{
    Outcome o;
    AppSettings settings(folder + QStringLiteral("/settings.json"));
    settings.setValue(QStringLiteral("vt.keepDays"), 365);
    VeltraneAccount account(QUrl(QStringLiteral("http://127.0.0.1:9")), QString());
    ScanStore store(path);
    Db look(path, SQLITE_OPEN_READONLY);
    StallProbe probe;
    QEventLoop loop;
    QElapsedTimer clock;
    probe.start();
    clock.start();
    {
        QElapsedTimer made;
        made.start();
        // Its retention's expiry opens the history at once, as at the application's start.
        SpamModel model(nullptr, nullptr, &account, &store, &settings);
        o.openMs = double(made.nsecsElapsed()) / 1e6;
        QTimer chores;
        int turn = 0;
        qint64 lastCheck = 0;
        QObject::connect(&chores, &QTimer::timeout, &loop, [&] {
            const qint64 at = clock.nsecsElapsed();
            QElapsedTimer took;
            took.start();
            if (o.listedMs < 0 && !store.posts(200).isEmpty())
                o.listedMs = double(clock.nsecsElapsed()) / 1e6;
            took.restart();
            const int kind = turn++ % 4;
            readOnce(store, work, kind);
            o.longestReadMs[kind] = std::max(o.longestReadMs[kind], double(took.nsecsElapsed()) / 1e6);
            ++o.reads;
            if (at < 10'000'000'000 && at / 1'000'000'000 >= o.writes && o.writes < work.pending.size()) {
                took.restart();
                const bool ok = store.markDeleted(ScanStore::PostKey{work.site, work.post}, {work.pending.at(o.writes)},
                                                  QDateTime::currentDateTime());
                o.longestWriteMs = std::max(o.longestWriteMs, double(took.nsecsElapsed()) / 1e6);
                ++o.writes;
                o.refused += ok ? 0 : 1;
            }
            if (at - lastCheck > 200'000'000) {
                lastCheck = at;
                if (upgraded(look.db)) {
                    o.complete = true;
                    loop.quit();
                } else if (at > 1800'000'000'000) {
                    loop.quit();
                }
            }
        });
        chores.start(50);
        loop.exec();
        o.upgradeS = double(clock.nsecsElapsed()) / 1e9;
        probe.stop();
    }
    o.longestMs = probe.longestMs();
    o.longestCpuMs = probe.longestCpuMs();
    o.longestReadyMs = probe.longestReadyMs();
    return o;
}

void print(const char *how, const Outcome &o)
{
    std::printf("  %s: longest wait of the window %.1f ms (goal under 50 ms; its own processor time %.1f ms, waiting "
                "for a processor %.1f ms), upgrade %s in %.1f s",
                how, o.longestMs, o.longestCpuMs, o.longestReadyMs, o.complete ? "done" : "NOT done", o.upgradeS);
    if (o.openMs >= 0)
        std::printf("; the model made and the history opened in %.1f ms", o.openMs);
    if (o.listedMs >= 0)
        std::printf("; the post list first read whole after %.0f ms", o.listedMs);
    if (o.reads > 0) {
        std::printf("; %d reads, longest", o.reads);
        for (int kind = 0; kind < 4; ++kind)
            std::printf("%s %s %.1f ms", kind ? "," : "", readNames[kind], o.longestReadMs[kind]);
        std::printf("; %d deletion marks, longest %.1f ms, %d refused", o.writes, o.longestWriteMs, o.refused);
    }
    if (!o.upgradedReads.isEmpty()) {
        std::printf("; the same reads on the upgraded file, longest of three:");
        for (int kind = 0; kind < 4; ++kind)
            std::printf("%s %s %.1f ms", kind ? "," : "", readNames[kind], o.upgradedReads.at(kind));
    }
    std::printf("\n");
    std::fflush(stdout);
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

}   // namespace

int main(int argc, char *argv[])
{
    vt::test::isolateUserFolders();
    HeapTrim::hold();   // as the application does at its start
    QCoreApplication app(argc, argv);
    windowThread = QThread::currentThreadId();
    const int size = app.arguments().value(1).toInt() > 0 ? app.arguments().value(1).toInt() : 1000000;
    QList<int> versions;
    for (const QString &v : app.arguments().value(2, QStringLiteral("0,1,2,3,4,5")).split(u','))
        versions.append(v.toInt());

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.sqlite"));
    vt::test::RealisticHistory history;
    history.comments = size;
    QElapsedTimer built;
    built.start();
    if (!history.write(source, QDateTime::currentDateTime())) {
        std::fprintf(stderr, "upgrade_bench: could not build the history\n");
        return 1;
    }
    Work work;
    {
        Db file(source, SQLITE_OPEN_READONLY);
        const QList<QByteArray> longest =
            texts(file.db, "SELECT site, post FROM comments GROUP BY post ORDER BY COUNT(*) DESC LIMIT 1");
        if (longest.isEmpty())
            return 1;
        work.site = QString::fromUtf8(longest.first().split('|').value(0));
        work.post = QString::fromUtf8(longest.first().split('|').value(1));
        for (const QByteArray &id : texts(file.db,
                                          "SELECT id FROM comments WHERE post = '" + work.post.toUtf8()
                                              + "' AND deleted_at IS NULL ORDER BY rowid LIMIT 10"))
            work.pending.append(QString::fromUtf8(id));
    }
    std::printf("history of %d comments built in %.1f s (%.0f MB); load %.2f\n", size, built.elapsed() / 1000.0,
                double(QFileInfo(source).size()) / 1e6, loadAverage());
    std::fflush(stdout);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));

    const QString made = dir.filePath(QStringLiteral("old.sqlite"));
    const QString work1 = dir.filePath(QStringLiteral("before.sqlite"));
    const QString work2 = dir.filePath(QStringLiteral("now.sqlite"));
    for (const int version : std::as_const(versions)) {
        built.restart();
        if (!makeVersion(version, source, made)) {
            std::fprintf(stderr, "upgrade_bench: could not make a file of version %d\n", version);
            return 1;
        }
        forgetTimed();
        std::printf("version %d%s: %.0f MB, made in %.1f s; load %.2f\n", version,
                    version == 5 ? " without the panel's order index" : "", double(QFileInfo(made).size()) / 1e6,
                    built.elapsed() / 1000.0, loadAverage());
        std::fflush(stdout);

        QFile::remove(work1);
        if (!QFile::copy(made, work1))
            return 1;
        const Outcome was = before(work1, work);
        print("before (upgraded on the window's thread)", was);
        printTimed("before");
        const QList<QByteArray> schemaBefore = schemaOf(work1);
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(work1 + QLatin1String(suffix));

        QFile::remove(work2);
        if (!QFile::copy(made, work2))
            return 1;
        const Outcome is = now(work2, work, dir.path());
        print("now", is);
        printTimed("now");
        const bool sameSchema = schemaOf(work2) == schemaBefore;
        const bool agree = totalsAgree(work2);
        const double floor = was.upgradedReads.isEmpty()
            ? 0
            : *std::max_element(was.upgradedReads.cbegin(), was.upgradedReads.cend());
        std::printf("  version %d: window's longest wait %.1f ms before, %.1f ms now (%.0fx shorter; goal under 50 ms; "
                    "its longest read on the upgraded file %.1f ms); schema as before: %s; totals agree with the "
                    "comments: %s\n",
                    version, was.longestMs, is.longestMs, was.longestMs / std::max(0.1, is.longestMs), floor,
                    sameSchema ? "yes" : "NO", agree ? "yes" : "NO");
        std::fflush(stdout);
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(work2 + QLatin1String(suffix));
    }
    return 0;
}
