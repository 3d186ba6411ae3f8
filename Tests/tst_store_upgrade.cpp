// A file of an older version upgraded as the application does it: the window's store opens it
// once the history's own thread checked it and made the quick changes, that thread makes the rest
// while the window reads and writes, and an upgrade cut short is finished by the next open. Each ends with the very
// file the upgrade on the window's own thread makes. The expiry on that thread gives way to the
// window's writes likewise.
#include "Await.h"
#include "Store/HistoryHealth.h"
#include "Store/HistorySchema.h"
#include "Store/ScanStore.h"
#include "Store/StoreThread.h"
#include "StoreTestData.h"
#include "TestMain.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFuture>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>

using vt::test::RawDb;

namespace {

const QString yt = QStringLiteral("youtube");
const QString bulkPost = QStringLiteral("https://www.youtube.com/watch?v=bulk");
constexpr int bulkComments = 3000;   // enough for each part to be at work a while
const QDateTime written = QDateTime::fromSecsSinceEpoch(1700001000);

QString fixture(int version)
{
    QFile file(QStringLiteral(VT_FIXTURES_DIR "/store_v%1.sql").arg(version));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture of version %d", version);
    return QString::fromUtf8(file.readAll());
}

// A file as `version` left it: its fixture (versions 4 and 5 grown from version 3's as they grew
// it; 5 without the panel's order index, which came later without a version of its own), with a
// long post of comments in the columns it has.
bool makeOld(const QString &path, int version)
{
    QFile::remove(path);
    RawDb db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db.exec(fixture(std::min(version, 3))))
        return false;
    if (version >= 4
        && !db.exec("ALTER TABLE comments ADD COLUMN author_id TEXT; CREATE INDEX comments_deleted_author_id ON "
                    "comments (site, author_id) WHERE deleted_at IS NOT NULL; PRAGMA user_version = 4"))
        return false;
    if (version >= 5
        && !db.exec("CREATE INDEX comments_seen ON comments (seen_at); CREATE INDEX runs_at ON runs (at); "
                    "CREATE INDEX comments_deleted_author_avatar ON comments (site, author, avatar) WHERE deleted_at "
                    "IS NOT NULL; CREATE INDEX comments_pending_text ON comments (site, post, seen_at, ai_prob) WHERE "
                    "state = 'spam' AND deleted_at IS NULL AND text != ''; ALTER TABLE comments ADD COLUMN gone TEXT; "
                    "ALTER TABLE comments ADD COLUMN gone_at REAL; ALTER TABLE comments ADD COLUMN removing_at REAL; "
                    "ALTER TABLE comments ADD COLUMN owner INTEGER; PRAGMA user_version = 5"))
        return false;
    // Version 6 as it was before runs and posts kept why a read stopped short of the end.
    if (version >= 6
        && !db.exec(
            "ALTER TABLE comments ADD COLUMN reply_count INTEGER; ALTER TABLE comments ADD COLUMN "
            "owner_replied INTEGER; ALTER TABLE comments ADD COLUMN thread TEXT; ALTER TABLE comments ADD "
            "COLUMN unread_gone INTEGER; ALTER TABLE found ADD COLUMN comments INTEGER; PRAGMA user_version = 6"))
        return false;
    // The values of the columns this version has.
    const QHash<QString, QString> values{
        {"site", "'youtube'"},
        {"id", "'bulk' || i"},
        {"post", "'" + bulkPost + "'"},
        {"hash", "'h' || i"},
        {"seen_at", "1700000000.0 + i % 3"},
        {"first_seen_at", "1700000000.0"},
        {"author", "'viewer ' || (i % 40)"},
        {"text", "'bulk comment ' || i"},
        {"published_at", "(1700000000.0 - i) * 1000"},
        {"state", "CASE WHEN i % 10 = 0 THEN 'spam' ELSE 'ok' END"},
        {"kind", "CASE WHEN i % 10 = 0 THEN 'spam' ELSE '' END"},
        {"reason", "''"},
        {"ai_prob", "CASE WHEN i % 10 = 0 THEN 0.9 END"},
        {"deleted_at", "CASE WHEN i % 20 = 3 THEN 1700000500.0 END"},
    };
    QStringList columns;
    QStringList exprs;
    for (const QVariantList &row : db.rows("SELECT name FROM pragma_table_info('comments')")) {
        const QString name = row.first().toString();
        if (values.contains(name)) {
            columns.append(name);
            exprs.append(values.value(name));
        }
    }
    return db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO comments (%2) SELECT %3 FROM n")
                       .arg(bulkComments)
                       .arg(columns.join(", "), exprs.join(", ")))
        && db.exec(QStringLiteral("INSERT INTO posts (url, site, title, scanned_at, total, flagged) VALUES ('%1', "
                                  "'youtube', 'Bulk', 1700000002.0, %2, 300)")
                       .arg(bulkPost)
                       .arg(bulkComments));
}

// Everything a file holds: its schema, its version and every row of every table.
QList<QVariantList> dump(const QString &path)
{
    RawDb db(path, SQLITE_OPEN_READONLY);
    QList<QVariantList> out = db.rows(
        "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_autoindex%' ORDER BY type, "
        "name");
    out.append({db.value("PRAGMA user_version")});
    for (const QVariantList &table : db.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const QString name = table.first().toString();
        const qint64 columns = db.count(QStringLiteral("pragma_table_info('%1')").arg(name));
        QStringList order;
        for (qint64 c = 1; c <= columns; ++c)
            order.append(QString::number(c));
        out.append({name});
        // The file's own random identity, and which runs' held writes are in it: how it was written, not what.
        if (name == QLatin1String("history_identity") || name == QLatin1String("held_made"))
            continue;
        out += db.rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2").arg(name, order.join(", ")));
    }
    return out;
}

// The window's own reads, as one value to compare.
struct Reads {
    ScanStore::Stats all;
    ScanStore::Stats site;
    QList<ScanStore::Record> comments;
    QList<ScanStore::Record> pending;
    QList<ScanStore::Record> deleted;
    QList<ScanStore::Author> authors;
    QList<ScanStore::Run> runs;
    QHash<QString, int> offenders;
    bool operator==(const Reads &) const = default;
};

Reads readAll(ScanStore &store)
{
    return {store.stats(),
            store.stats(yt),
            store.comments(bulkPost, 100),
            store.pending(bulkPost),
            store.recentDeleted(20),
            store.topAuthors(5),
            store.runs(yt, 100),
            store.offenders(yt, {QStringLiteral("viewer 3"), QStringLiteral("Ann")})};
}

// One write of the window's connection, by its name.
bool writeAs(ScanStore &store, const QString &kind)
{
    if (kind == QLatin1String("deletion"))
        return store.markDeleted(ScanStore::PostKey{yt, bulkPost}, {QStringLiteral("bulk10"), QStringLiteral("bulk11")},
                                 written);
    if (kind == QLatin1String("watch"))
        return store.setWatched(bulkPost, true);
    if (kind == QLatin1String("dismissal"))
        return store.dismiss(yt, QStringLiteral("https://www.youtube.com/watch?v=gone"), written);
    if (kind == QLatin1String("run")) {
        ScanStore::Run run;
        run.session = QStringLiteral("during");
        run.site = yt;
        run.post = bulkPost;
        run.at = written;
        run.total = 7;
        return store.log(run, {ScanStore::Item{QStringLiteral("bulk20"), QStringLiteral("spam"), {}, {}, {}, {}, {}}})
            != 0;
    }
    if (kind == QLatin1String("verdicts")) {
        Comment c = vt::test::makeComment(QStringLiteral("bulk30"), QStringLiteral("bulk comment 30"),
                                          QStringLiteral("ok"), QStringLiteral("kept"));
        return store.rememberVerdicts(yt, {c});
    }
    // A new comment, with its author's id.
    Comment c = vt::test::makeComment(QStringLiteral("fresh1"), QStringLiteral("new spam"), QStringLiteral("spam"));
    c.authorId = QStringLiteral("UCfreshfreshfreshfresh01");
    return store.remember(yt, bulkPost, {c}, std::nullopt, written);
}

// Waits, on the history's thread, while a part holds the file.
bool waitWhile(const std::function<bool()> &condition)
{
    const QDeadlineTimer deadline(60000);
    while (condition() && !deadline.hasExpired())
        QThread::msleep(1);
    return !condition();
}

// What the window's thread does to the file through SQLite: the most pages one of its connections
// wrote, and how many whole-file checks ran on it. Every connection opened after watch() reports.
struct WindowThreadSql {
    std::atomic<Qt::HANDLE> thread{nullptr};
    std::atomic<int> pagesWritten{0};
    std::atomic<int> checks{0};
};
WindowThreadSql windowSql;

int noteStatement(unsigned type, void *, void *statement, void *)
{
    if (type != SQLITE_TRACE_PROFILE || QThread::currentThreadId() != windowSql.thread.load())
        return 0;
    auto *st = static_cast<sqlite3_stmt *>(statement);
    int pages = 0;
    int highest = 0;
    sqlite3_db_status(sqlite3_db_handle(st), SQLITE_DBSTATUS_CACHE_WRITE, &pages, &highest, 0);
    windowSql.pagesWritten.store(std::max(windowSql.pagesWritten.load(), pages));
    if (std::strstr(sqlite3_sql(st), "quick_check"))
        windowSql.checks.fetch_add(1);
    return 0;
}

int traceConnection(sqlite3 *db, const char **, const struct sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, noteStatement, nullptr);
    return SQLITE_OK;
}

}   // namespace

class StoreUpgradeTest : public QObject {
    Q_OBJECT
private slots:
    void upgradesBesideTheWindow_data();
    void upgradesBesideTheWindow();
    void cutShortUpgradeIsFinishedAtTheNextOpen_data();
    void cutShortUpgradeIsFinishedAtTheNextOpen();
    void expiryGivesWayToTheWindow();
    void upgradedOnceALeftLogIsChecked();
    void checkAndUpgradeStayOffTheWindow_data();
    void checkAndUpgradeStayOffTheWindow();
    void olderFileKeepsEveryRow_data();
    void olderFileKeepsEveryRow();

private:
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // A copy of `original` upgraded on the opening thread, the way every part was once made.
    QString reference(const QString &original, const QString &kind = QString())
    {
        const QString path = original + QStringLiteral(".reference") + kind;
        QFile::remove(path);
        if (!QFile::copy(original, path))
            qFatal("no copy of %s", qPrintable(original));
        ScanStore store(path);
        store.setKeepDays(365 * 100);   // the fixtures' times are old
        store.setPurgeAtOpen(false);
        if (!store.isOpen() || (!kind.isEmpty() && !writeAs(store, kind)))
            qFatal("no reference for %s", qPrintable(original));
        return path;
    }
};

void StoreUpgradeTest::upgradesBesideTheWindow_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("part");   // what the history's thread makes while the window reads and writes
    QTest::addColumn<QString>("write");
    QTest::newRow("version 0, a post's index") << 0 << "comments_post"
                                               << "dismissal";
    QTest::newRow("version 1, the totals") << 1 << "comment_totals"
                                           << "watch";
    QTest::newRow("version 2, the totals") << 2 << "comment_totals"
                                           << "deletion";
    QTest::newRow("version 3, the authors' ids") << 3 << "comments_deleted_author_id"
                                                 << "run";
    QTest::newRow("version 4, the time index") << 4 << "comments_seen"
                                               << "verdicts";
    QTest::newRow("version 5, the panel's order") << 5 << "comments_post_order"
                                                  << "comment";
}

void StoreUpgradeTest::upgradesBesideTheWindow()
{
    QFETCH(int, version);
    QFETCH(QString, part);
    QFETCH(QString, write);
    const QString path = file(QStringLiteral("beside-%1.sqlite").arg(version));
    QVERIFY(makeOld(path, version));
    const QString before = reference(path);
    const QString after = reference(path, write);

    ScanStore store(path);
    store.setKeepDays(365 * 100);
    StoreThread writer(&store);
    QSignalSpy upgraded(&writer, &StoreThread::upgraded);
    WriteTurn &turn = writer.turn();
    QSemaphore held;
    std::atomic<int> attempts{0};
    turn.whileHolding = [&](const QString &at) {
        if (at != part || attempts.fetch_add(1) > 0)
            return;
        held.release();
        // Holds the file until the window's write waits for it.
        const quint64 asks = turn.asks();
        waitWhile([&] { return turn.asks() == asks && !turn.stopped(); });
    };
    // Opens once the history's thread checked the file and made its quick changes.
    QTRY_VERIFY_WITH_TIMEOUT(store.isOpen(), 60000);
    QVERIFY(writer.separate());
    QTRY_VERIFY_WITH_TIMEOUT(writer.upgrading(), 60000);
    QVERIFY2(held.tryAcquire(1, 60000), "the part was never made");

    // While the part holds the file, the window reads what the whole upgrade would show...
    ScanStore whole(before);
    whole.setKeepDays(365 * 100);
    QCOMPARE(readAll(store), readAll(whole));
    // ...and its write goes first: the part gives way and is made again after it. Where the part
    // takes longer to give way than the window waits (a busy machine), the write is handed to the
    // history's thread and made right after the part: nothing is lost either way.
    QVERIFY2(writeAs(store, write), qPrintable(store.lastError()));
    ScanStore withWrite(after);
    withWrite.setKeepDays(365 * 100);
    const bool madeAtOnce = readAll(store) == readAll(withWrite);
    QTRY_VERIFY_WITH_TIMEOUT(upgraded.size() > 0, 60000);
    QCOMPARE(upgraded.first().first().toBool(), true);
    if (madeAtOnce)
        QVERIFY(attempts.load() >= 2);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(store), readAll(withWrite), 60000);
    QVERIFY(!writer.upgrading());
    QCOMPARE(readAll(store), readAll(withWrite));
    QCOMPARE(dump(path), dump(after));
    QCOMPARE(RawDb(path).value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

void StoreUpgradeTest::cutShortUpgradeIsFinishedAtTheNextOpen_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("part");   // the part under way when the upgrade is cut short
    QTest::addColumn<qint64>("left");    // the file's version then: that of the parts made whole
    QTest::newRow("the history's thread stops") << "stopped" << 2 << "comments_pending_seen" << qint64(2);
    QTest::newRow("the process ends") << "killed" << 3 << "comments_seen" << qint64(4);
    QTest::newRow("another copy holds the file") << "locked" << 4 << "comments_seen" << qint64(4);
}

void StoreUpgradeTest::cutShortUpgradeIsFinishedAtTheNextOpen()
{
    QFETCH(QString, how);
    QFETCH(int, version);
    QFETCH(QString, part);
    QFETCH(qint64, left);
    const QString path = file(QStringLiteral("cut-%1.sqlite").arg(how));
    QVERIFY(makeOld(path, version));
    const QString whole = reference(path);
    auto has = [&](const QString &name) {
        return RawDb(path).count(QStringLiteral("sqlite_master WHERE name = '%1'").arg(name)) == 1;
    };

    if (how == QLatin1String("killed")) {
        QProcess runner;
        runner.start(QStringLiteral(VT_BINARY_DIR "/upgrade_runner"), {path, part});
        QVERIFY(runner.waitForStarted());
        QByteArray out;
        while (!out.contains("holding")) {
            QVERIFY2(runner.waitForReadyRead(60000), out.constData());
            out += runner.readAllStandardOutput();
        }
        runner.kill();
        QVERIFY(runner.waitForFinished(120000));
    } else {
        ScanStore store(path);
        store.setKeepDays(365 * 100);
        auto writer = std::make_unique<StoreThread>(&store);
        QSignalSpy upgraded(writer.get(), &StoreThread::upgraded);
        QSemaphore held;
        WriteTurn &turn = writer->turn();
        turn.whileHolding = [&](const QString &at) {
            if (at != part)
                return;
            held.release();
            waitWhile([&] { return !turn.stopped(); });
        };
        QVERIFY(!store.isOpen());   // opens once the history's thread made the file ready
        RawDb other(path);
        if (how == QLatin1String("locked")) {
            // Another copy writes through the whole upgrade: it takes the file once the quick
            // changes were made, before the window's turn starts the rest.
            QVERIFY(waitWhile([&] { return !store.health()->caughtUp(); }));
            QVERIFY(other.exec("BEGIN IMMEDIATE"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(store.isOpen(), 60000);
        QVERIFY(writer->separate());
        if (how == QLatin1String("stopped")) {
            QTRY_VERIFY_WITH_TIMEOUT(writer->upgrading(), 60000);
            QVERIFY2(held.tryAcquire(1, 60000), "the part was never made");
            writer.reset();   // the application ends
        } else {
            QVERIFY(upgraded.wait(60000));
            QCOMPARE(upgraded.first().first().toBool(), false);
            QVERIFY(other.exec("COMMIT"));
        }
        // The window's store still reads the file as it is.
        ScanStore done(whole);
        done.setKeepDays(365 * 100);
        QCOMPARE(readAll(store), readAll(done));
    }
    QVERIFY(!has(part));
    QCOMPARE(RawDb(path).value("PRAGMA user_version").toLongLong(), left);

    {
        ScanStore next(path);   // the next start
        next.setKeepDays(365 * 100);
        next.setPurgeAtOpen(false);
        QVERIFY(next.isOpen());
    }
    QVERIFY(has(part));
    QCOMPARE(dump(path), dump(whole));
    QCOMPARE(RawDb(path).value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

// An older version's file with a killed run's log beside it: the window's store opens once the
// history's thread checked it, and the rest of the upgrade is made then, whole.
void StoreUpgradeTest::upgradedOnceALeftLogIsChecked()
{
    const QString path = file(QStringLiteral("leftlog-0.sqlite"));
    QVERIFY(makeOld(path, 0));
    QVERIFY(vt::test::leaveInLog(path, "UPDATE posts SET title = 'Seen through the log'"));
    ScanStore store(path);
    store.setKeepDays(365 * 100);
    StoreThread writer(&store);
    QSignalSpy upgraded(&writer, &StoreThread::upgraded);
    QSignalSpy caughtUp(&writer, &StoreThread::caughtUp);
    QVERIFY(!store.isOpen());
    QVERIFY(store.awaitsCheck());
    QVERIFY(caughtUp.wait(60000));
    QVERIFY(store.isOpen());
    QTRY_COMPARE_WITH_TIMEOUT(upgraded.size(), 1, 60000);
    QCOMPARE(upgraded.first().first().toBool(), true);
    QVERIFY(!HistorySchema(store).upgradePending());
    QVERIFY(!store.posts(10).isEmpty());
    QCOMPARE(store.posts(10).first().title, QStringLiteral("Seen through the log"));
    QCOMPARE(RawDb(path).value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

void StoreUpgradeTest::checkAndUpgradeStayOffTheWindow_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("logged");   // the file keeps its changes in a write-ahead log
    // The file has every column the reads use, so that the window reads it during the check; it
    // lacks the panel's order index (which came without a version of its own).
    QTest::addColumn<bool>("columns");
    QTest::newRow("version 3, before the log") << 3 << false << false;
    QTest::newRow("version 5, with the log") << 5 << true << false;
    QTest::newRow("version 5, every column") << 5 << true << true;
}

// The first start after an update: while the check of the older version's file is held on the
// history's thread, the window's store reads nothing of it yet where it lacks columns the reads
// rely on (all of it otherwise) and its writes are held, without waiting. No connection of the window's thread writes a page of
// the file or checks it: the schema's new columns, the log and the rest of the upgrade are made on
// the history's thread. Once the check passed the window reads it, and the file is what the whole
// upgrade with the window's write makes.
void StoreUpgradeTest::checkAndUpgradeStayOffTheWindow()
{
    QFETCH(int, version);
    QFETCH(bool, logged);
    QFETCH(bool, columns);
    const QString path = file(QStringLiteral("offwindow-%1-%2.sqlite").arg(version).arg(columns));
    QVERIFY(makeOld(path, version));
    if (columns) {
        {
            ScanStore whole(path);
            whole.setKeepDays(365 * 100);
            whole.setPurgeAtOpen(false);
            QVERIFY(whole.isOpen());
        }
        QVERIFY(
            RawDb(path).exec(QStringLiteral("DROP INDEX comments_post_order; PRAGMA user_version = %1").arg(version)));
    }
    if (logged)
        QVERIFY(RawDb(path).exec("PRAGMA journal_mode = WAL"));
    const QString before = reference(path);
    const QString after = reference(path, QStringLiteral("deletion"));
    const Reads whole = [&] {
        ScanStore upgraded(before);
        upgraded.setKeepDays(365 * 100);
        return readAll(upgraded);
    }();

    static const bool watching = sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection)) == SQLITE_OK;
    QVERIFY(watching);
    windowSql.thread = QThread::currentThreadId();
    windowSql.pagesWritten = 0;
    windowSql.checks = 0;
    const auto unwatch = qScopeGuard([] { windowSql.thread = nullptr; });

    ScanStore store(path);
    store.setKeepDays(365 * 100);
    StoreThread writer(&store);
    QSignalSpy caughtUp(&writer, &StoreThread::caughtUp);
    QSignalSpy upgraded(&writer, &StoreThread::upgraded);
    QSemaphore entered;
    QSemaphore gate;
    std::atomic<bool> released{false};
    store.health()->whileChecking = [&] {
        entered.release();
        gate.tryAcquire(1, 120000);   // a window that waits for the check is let go in the end
    };
    const auto letGo = qScopeGuard([&] { gate.release(); });

    QCOMPARE(store.isOpen(), columns);
    QVERIFY(entered.tryAcquire(1, 120000));   // the check is under way, on the history's thread
    QVERIFY(store.awaitsCheck());
    QVERIFY(store.openError().isEmpty());
    QCOMPARE(store.posts(10).isEmpty(), !columns);
    QVERIFY2(writeAs(store, QStringLiteral("deletion")), qPrintable(store.lastError()));
    QVERIFY2(!released, "the window waited for the check");

    released = true;
    gate.release();
    QVERIFY(caughtUp.wait(120000));
    QVERIFY(store.isOpen());
    QVERIFY(!store.awaitsCheck());
    QVERIFY(!store.posts(10).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(upgraded.size(), 1, 120000);
    QCOMPARE(upgraded.first().first().toBool(), true);
    QCOMPARE(windowSql.pagesWritten.load(), 0);
    QCOMPARE(windowSql.checks.load(), 0);
    windowSql.thread = nullptr;
    ScanStore withWrite(after);
    withWrite.setKeepDays(365 * 100);
    QCOMPARE(readAll(store), readAll(withWrite));
    QVERIFY(readAll(store) != whole);   // the deletion is in it
    QCOMPARE(dump(path), dump(after));
    QCOMPARE(RawDb(path).value("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
}

void StoreUpgradeTest::expiryGivesWayToTheWindow()
{
    // A whole file whose comments are all past a retention of 180 days.
    const QString path = file(QStringLiteral("expiry.sqlite"));
    QVERIFY(makeOld(path, 5));
    {
        ScanStore whole(path);
        whole.setKeepDays(365 * 100);
        QVERIFY(whole.isOpen());
    }
    ScanStore store(path);
    store.setKeepDays(365 * 100);
    StoreThread writer(&store);
    WriteTurn &turn = writer.turn();
    QSemaphore held;
    std::atomic<int> attempts{0};
    turn.whileHolding = [&](const QString &at) {
        if (at != QLatin1String("expiry") || attempts.fetch_add(1) > 0)
            return;
        held.release();
        // Holds the file until the window's write waits for it.
        const quint64 asks = turn.asks();
        waitWhile([&] { return turn.asks() == asks; });
    };
    QVERIFY(store.isOpen());
    const qint64 stored = RawDb(path).count("comments");
    using Batch = std::pair<bool, bool>;   // done, gave way
    QFuture<Batch> batch = writer.run<Batch>([](ScanStore &side) {
        side.setKeepDays(180);
        const bool ok = side.isOpen() && side.purgeSome(100);
        return Batch{ok, side.purgeGaveWay()};
    });
    QVERIFY2(held.tryAcquire(1, 60000), "the batch never held the file");

    // The window's write goes first: the batch gives way, rolled back whole, and stays to do.
    QVERIFY2(writeAs(store, QStringLiteral("watch")), qPrintable(store.lastError()));
    QVERIFY(vt::test::settle(batch));
    QCOMPARE(batch.result(), Batch(true, true));
    QCOMPARE(RawDb(path).count("comments"), stored);

    QFuture<bool> rest = writer.run<bool>([](ScanStore &side) { return side.purge(); });
    QVERIFY(vt::test::settle(rest));
    QVERIFY(rest.result());
    RawDb db(path);
    QCOMPARE(db.count("comments"), 0);
    QCOMPARE(db.value("SELECT watched FROM posts").toLongLong(), 1);   // the write stayed
    QCOMPARE(db.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

// Every table's columns, and its rows in them in one order; with `columns`, in those columns.
struct Tables {
    QHash<QString, QStringList> columns;
    QHash<QString, QList<QVariantList>> rows;
};
Tables tablesOf(const QString &path, const QHash<QString, QStringList> &columns = {})
{
    RawDb db(path, SQLITE_OPEN_READONLY);
    Tables out;
    for (const QVariantList &table : db.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                             "'sqlite%'")) {
        const QString name = table.first().toString();
        QStringList names = columns.value(name);
        if (!columns.contains(name)) {
            for (const QVariantList &c : db.rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(name)))
                names << QLatin1Char('"') + c.first().toString() + QLatin1Char('"');
        }
        QStringList order;
        for (int c = 1; c <= names.size(); ++c)
            order << QString::number(c);
        out.columns.insert(name, names);
        out.rows.insert(name,
                        db.rows(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3")
                                    .arg(names.join(", "), name, order.join(", "))));
    }
    return out;
}

// A file of an earlier version opened by this one: every row of every table stays as it was in
// the columns it had, the site's counts and the reasons of reads stopped short come in as columns
// without a value, the file is at the newest version, and a count and a reason written then are
// read back.
void StoreUpgradeTest::olderFileKeepsEveryRow_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("beside");   // the upgrade's parts made by the history's own thread
    QTest::newRow("version 6") << 6 << false;
    QTest::newRow("version 6, beside the window") << 6 << true;
    QTest::newRow("version 5") << 5 << false;
    QTest::newRow("version 5, beside the window") << 5 << true;
    QTest::newRow("version 4") << 4 << false;
    QTest::newRow("version 2") << 2 << false;
}

void StoreUpgradeTest::olderFileKeepsEveryRow()
{
    QFETCH(int, version);
    QFETCH(bool, beside);
    const QString path = file(QStringLiteral("counts-%1-%2.sqlite").arg(version).arg(beside));
    QVERIFY(makeOld(path, version));
    {
        RawDb db(path);
        QVERIFY(db.exec("INSERT INTO found (url, site, title, thumbnail, found_at) VALUES "
                        "('https://www.instagram.com/p/Cold1/', 'instagram', 'Found before', NULL, 1700000000.0)"));
    }
    const Tables before = tablesOf(path);
    {
        ScanStore store(path);
        store.setKeepDays(365 * 100);
        store.setPurgeAtOpen(false);
        std::unique_ptr<StoreThread> writer;
        if (beside) {
            writer = std::make_unique<StoreThread>(&store);
            QSignalSpy upgraded(writer.get(), &StoreThread::upgraded);
            QTRY_VERIFY_WITH_TIMEOUT(store.isOpen(), 60000);
            QVERIFY(writer->separate());
            QTRY_COMPARE_WITH_TIMEOUT(upgraded.size(), 1, 60000);
            QCOMPARE(upgraded.first().first().toBool(), true);
        }
        QVERIFY(store.isOpen());
        const QList<ScanStore::Found> found = store.found();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().comments, std::nullopt);
        ScanStore::Found counted{QStringLiteral("instagram"),
                                 QStringLiteral("https://www.instagram.com/p/Cnew1/"),
                                 QStringLiteral("Found now"),
                                 std::nullopt,
                                 std::nullopt,
                                 47};
        QVERIFY(store.addFound({counted}));
        QCOMPARE(store.found().value(1), counted);
        // The stored post was read whole as far as anyone knows; a read stopped now says so.
        QCOMPARE(store.post(bulkPost)->partial, QString());
        ScanStore::Run stopped;
        stopped.session = QStringLiteral("now");
        stopped.site = yt;
        stopped.post = bulkPost;
        stopped.at = written;
        stopped.partial = QStringLiteral("partialStopped");
        QVERIFY(store.log(stopped, {}) > 0);
        QCOMPARE(store.runs(bulkPost).last().partial, stopped.partial);
    }
    RawDb db(path, SQLITE_OPEN_READONLY);
    QCOMPARE(db.value("PRAGMA user_version").toLongLong(), 6);
    QCOMPARE(db.value("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    for (const char *column : {"reply_count", "owner_replied", "thread", "unread_gone"})
        QCOMPARE(db.count(QStringLiteral("pragma_table_info('comments') WHERE name = '%1'").arg(column)), 1);
    for (const char *table : {"runs", "posts"})
        QCOMPARE(db.count(QStringLiteral("pragma_table_info('%1') WHERE name = 'partial'").arg(table)), 1);
    QCOMPARE(db.count("posts WHERE partial IS NOT NULL"), 0);
    QCOMPARE(db.count("comments WHERE reply_count IS NOT NULL OR owner_replied IS NOT NULL OR thread IS NOT NULL"), 0);
    // Every row as it was, in the columns the file had (the totals of a file before version 3 are
    // counted again).
    const Tables after = tablesOf(path, before.columns);
    for (auto it = before.rows.constBegin(); it != before.rows.constEnd(); ++it) {
        if (it.key() == QLatin1String("comment_totals") && version < 3)
            continue;
        QList<QVariantList> now = after.rows.value(it.key());
        if (it.key() == QLatin1String("found"))
            now.removeIf([](const QVariantList &row) { return row.value(0) == "https://www.instagram.com/p/Cnew1/"; });
        if (it.key() == QLatin1String("runs"))
            now.removeIf([](const QVariantList &row) { return row.contains(QVariant(QStringLiteral("now"))); });
        QVERIFY2(now == *it, qPrintable(it.key()));
    }
    QVERIFY(!before.rows.value("comments").isEmpty());
}

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    StoreUpgradeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_upgrade.moc"
