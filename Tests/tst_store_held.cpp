// The window's writes the history could not take when they came: held while its file is checked
// or another program keeps it locked, made on the history's thread in order, kept in a file beside
// the history when the run ends before that, made at the next start, and a kept file that is
// damaged or not ours refused without losing anything. And the end of the run copies the log back
// into the file, so that the file alone holds the history.
#include "Store/HeldWrites.h"
#include "Store/HistoryHealth.h"
#include "Store/ScanStore.h"
#include "Store/StoreThread.h"
#include "LanguageScope.h"
#include "LockingProgram.h"
#include "OwnersDay.h"
#include "StoreTestData.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using vt::test::Files;
using vt::test::filesAt;
using vt::test::keptFiles;
using vt::test::makeComment;
using vt::test::makePage;
using vt::test::RawDb;

namespace {

const QString yt = QStringLiteral("youtube");
const QString ig = QStringLiteral("instagram");
const QString postA = QStringLiteral("https://www.youtube.com/watch?v=aaa");
const QString postB = QStringLiteral("https://www.youtube.com/watch?v=bbb");
const QString postC = QStringLiteral("https://www.youtube.com/watch?v=ccc");
const QString postE = QStringLiteral("https://www.youtube.com/watch?v=eee");
const QString postI = QStringLiteral("https://www.instagram.com/p/iii/");
constexpr int slow = 120000;

QString writerProgram()
{
    return QStringLiteral(VT_BINARY_DIR "/store_writer");
}

// A history an earlier run left: one post with 400 comments.
bool writeEarlierRun(const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    ScanStore store(path);
    return store.remember(yt, postA, makePage("c", 400), std::nullopt, QDateTime::currentDateTime())
        && store.record({yt, postA, QStringLiteral("A post"), QDateTime::currentDateTime(), 400, 40});
}

bool writeDay(ScanStore &s, const QDateTime &now, bool clearing)
{
    return vt::test::writeOwnersDay(s, now, clearing);
}

// Every row of the history's tables, in the order they were written (the time a found post was
// found is the time the write was made, and left out).
QStringList dump(const QString &path)
{
    RawDb raw(path, SQLITE_OPEN_READONLY);
    QStringList out;
    for (const char *table : {"posts", "comments", "runs", "run_items", "found", "dismissed", "comment_totals"}) {
        const QString sql = table == QLatin1String("found")
            ? QStringLiteral("SELECT url, site, title, thumbnail, address, comments FROM found ORDER BY rowid")
            : QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table));
        for (const QVariantList &row : raw.rows(sql)) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << (cell.isNull() ? QStringLiteral("NULL") : cell.toString());
            out << QLatin1String(table) + u':' + cells.join(u'|');
        }
    }
    return out;
}

// The seconds the day's writes are made at, the same for the history written directly.
QDateTime dayTime()
{
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
}

// An earlier run's history at `path`, and beside it at `direct` the same history with `days`
// (tags of owners' days) written on it directly, in order.
bool twoHistories(const QString &path, const QString &direct, const QDateTime &now, const QStringList &days)
{
    if (!writeEarlierRun(path) || !QDir().mkpath(QFileInfo(direct).absolutePath()) || !QFile::copy(path, direct))
        return false;
    ScanStore store(direct);
    for (const QString &tag : days) {
        if (!vt::test::writeOwnersDay(store, now, false, tag))
            return false;
    }
    return true;
}

// store_writer on the history in a process of its own, read up to its line that starts with
// `until` (or says an error); every line it said on the way, that one last.
QStringList startWriter(QProcess &process, const QStringList &args, const QString &until)
{
    // Its words compared in English.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VT_LANG", "en");
    process.setProcessEnvironment(env);
    process.start(writerProgram(), args);
    QStringList said;
    if (!process.waitForStarted(slow))
        return said;
    for (;;) {
        while (process.canReadLine()) {
            said << QString::fromUtf8(process.readLine()).trimmed();
            if (said.last().startsWith(until) || said.last().startsWith(QLatin1String("error")))
                return said;
        }
        if (!process.waitForReadyRead(slow))
            return said;
    }
}

// A start of the program as the window's: the writes kept beside the history are made, then it ends.
// What it said to the window.
QStringList startAndEnd(const QString &path)
{
    ScanStore window(path);
    StoreThread writer(&window);
    QStringList said;
    QObject::connect(&writer, &StoreThread::keptRefused, [&](const QString &refusal) { said << refusal; });
    window.isOpen();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(window.health()->caughtUp() && writer.heldCount() == 0, slow); }();
    QCoreApplication::processEvents();
    return said;
}

// An owner's day held for the history at `path` while another program keeps it locked for the
// whole run, and kept beside it at the end: the number of writes held.
qsizetype holdDay(const QString &path, const QDateTime &now)
{
    vt::test::LockingProgram other(path);
    if (QTest::currentTestFailed())
        return 0;
    ScanStore window(path);
    window.health()->lockWaitMs = 200;
    StoreThread writer(&window);
    window.isOpen();
    if (!QTest::qWaitFor([&] { return !window.checkWaitReason().isEmpty(); }, slow)
        || !vt::test::writeOwnersDay(window, now, false))
        return 0;
    return writer.heldCount();
}

// An owner's day held for the history at `path` once its identity was read, while another program
// writes it, and kept beside it at the end: the number of writes held.
qsizetype holdBoundDay(const QString &path, const QDateTime &now)
{
    ScanStore window(path);
    StoreThread writer(&window);
    window.isOpen();
    if (!QTest::qWaitFor([&] { return window.health()->caughtUp(); }, slow))
        return 0;
    vt::test::LockingProgram other(path, vt::test::LockingProgram::Kind::writing);
    if (QTest::currentTestFailed() || !vt::test::writeOwnersDay(window, now, false))
        return 0;
    const qsizetype held = writer.heldCount();
    writer.finish();   // before the other program lets go
    return held;
}

// The lines of the file at `path`, each with its '\n'.
QList<QByteArray> linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines;
    while (!file.atEnd())
        lines << file.readLine();
    return lines;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Another program holding the lock a writer of the file holds, until it is let go.
struct OtherProgram {
    QProcess process;
    bool lock(const QString &path, const char *mode = "lock")
    {
        process.start(writerProgram(), {path, QString::fromLatin1(mode)});
        return process.waitForStarted() && process.waitForReadyRead(60000)
            && !process.readAllStandardOutput().startsWith("error");
    }
    void letGo()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.write("\n");
        process.waitForFinished(30000);
    }
    ~OtherProgram() { letGo(); }
};

}   // namespace

class StoreHeldTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_files = 0;

    QString newHistory() { return m_dir.filePath(QStringLiteral("h%1/scans.sqlite").arg(++m_files)); }

private slots:
    void keptUntilTheNextStart_data();
    void keptUntilTheNextStart();
    void damagedKeptFileIsRefused_data();
    void damagedKeptFileIsRefused();
    void lockedWriteIsHandedToTheThread();
    void heldCommentFollowsTheOwnersChoice_data();
    void heldCommentFollowsTheOwnersChoice();
    void endFoldsTheLogIn_data();
    void endFoldsTheLogIn();
    void heldWritesOutliveTheirRun_data();
    void heldWritesOutliveTheirRun();
    void replayKilledAfterEachWrite_data();
    void replayKilledAfterEachWrite();
    void copiesStartingTogetherMakeThemOnce_data();
    void copiesStartingTogetherMakeThemOnce();
    void copiesEndingBehindALockKeepTheirOwn();
    void copyStartingWhileAFileIsMadeLeavesIt();
    void keptFileNotOfItsHistoryIsRefused_data();
    void keptFileNotOfItsHistoryIsRefused();
    void keptFileCutShortIsSaid_data();
    void keptFileCutShortIsSaid();
    void keptFileThatStaysIsNotMadeAgain();
    void scanRecordBehindALockIsHeld_data();
    void scanRecordBehindALockIsHeld();
};

void StoreHeldTest::keptUntilTheNextStart_data()
{
    QTest::addColumn<bool>("clearing");
    QTest::newRow("a day's writes") << false;
    QTest::newRow("a day's writes, then the history cleared") << true;
}

// Another program keeps an earlier run's history locked for the whole run: the day's writes are
// held, and at the end kept beside the history, which is left as it was. The next start, with the
// lock gone, makes them first, before what it holds itself, and says so: the history is then the
// one the same writes made directly, and the kept file is gone.
void StoreHeldTest::keptUntilTheNextStart()
{
    QFETCH(bool, clearing);
    const QString path = newHistory();
    const QString direct = newHistory();
    QVERIFY(writeEarlierRun(path));
    QVERIFY(QDir().mkpath(QFileInfo(direct).absolutePath()));
    QVERIFY(QFile::copy(path, direct));
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    {
        ScanStore store(direct);
        QVERIFY(writeDay(store, now, clearing));
        QVERIFY(store.setWatched(postA, true));   // the next run's own write, made after
    }
    const Files before = filesAt(path);

    {
        OtherProgram other;
        QVERIFY2(other.lock(path), "the other program took no lock");
        ScanStore window(path);
        window.health()->lockWaitMs = 200;
        StoreThread writer(&window);
        window.isOpen();   // starts the check
        QTRY_VERIFY_WITH_TIMEOUT(!window.checkWaitReason().isEmpty(), slow);
        QVERIFY(writeDay(window, now, clearing));
        QVERIFY(writer.heldCount() > 15);
    }
    QCOMPARE(filesAt(path), before);
    QCOMPARE(keptFiles(path).size(), 1);
    QCOMPARE(QFile::permissions(keptFiles(path).first()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());

    ScanStore window(path);
    StoreThread writer(&window);
    QSignalSpy kept(&writer, &StoreThread::keptMade);
    QSignalSpy caughtUp(&writer, &StoreThread::caughtUp);
    window.isOpen();
    QVERIFY(window.setWatched(postA, true));   // this run's, held behind the check
    QTRY_VERIFY_WITH_TIMEOUT(window.health()->caughtUp(), slow);
    QTRY_VERIFY_WITH_TIMEOUT(!kept.isEmpty() && !caughtUp.isEmpty(), slow);
    int made = 0;
    for (const QList<QVariant> &signal : std::as_const(kept))
        made += signal.first().toInt();
    QVERIFY(made > 15);
    QVERIFY2(caughtUp.last().first().toStringList().isEmpty(),
             qPrintable(caughtUp.last().first().toStringList().join(u'\n')));
    QCOMPARE(keptFiles(path), QStringList());
    QCOMPARE(dump(path), dump(direct));
}

void StoreHeldTest::damagedKeptFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");   // what the refusal names
    QTest::newRow("cut short") << "short"
                               << "";
    QTest::newRow("not JSON") << "noise"
                              << "";
    QTest::newRow("another file's format") << "format"
                                           << "not a file of kept changes";
    QTest::newRow("a writer this history does not have") << "writer"
                                                         << "no writer of the history is named dropTable";
    QTest::newRow("an argument of another type") << "argument"
                                                 << "writes[0].args[1]";
    QTest::newRow("one argument too many") << "extra"
                                           << "not the writer's 3 arguments";
    QTest::newRow("a link in its place") << "link"
                                         << "a link";
    QTest::newRow("a folder in its place") << "folder"
                                           << "not a plain file";
}

// A kept file that is damaged, of another format, names writers or arguments no run of this
// program writes, or is not a plain file of its own: none of it is made, it is moved aside as it
// was (the owner can still recover it), the refusal says why and where it is, and the writes of
// this run held meanwhile are still made.
void StoreHeldTest::damagedKeptFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, said);
    const LanguageScope english(false);   // the reasons named in English
    const QString path = newHistory();
    QVERIFY(writeEarlierRun(path));
    const QString held = HeldWrites::legacyPath(path);
    const QJsonObject write{{"op", "markKept"}, {"args", QJsonArray{yt, QJsonArray{"c1"}, 1.7e12}}};
    const auto kept = [](const QJsonArray &writes, const QString &format = QStringLiteral("veltrane-held-writes")) {
        return QJsonDocument(QJsonObject{{"format", format}, {"version", 1}, {"writes", writes}}).toJson();
    };
    QByteArray planted;
    if (kind == "short")
        planted = kept({write}).chopped(9);
    else if (kind == "noise")
        planted = QByteArray("\x89PNG\r\n\x1a\n not the changes", 24);
    else if (kind == "format")
        planted = kept({write}, QStringLiteral("settings"));
    else if (kind == "writer")
        planted = kept({write, QJsonObject{{"op", "dropTable"}, {"args", QJsonArray{}}}});
    else if (kind == "argument")
        planted = kept({QJsonObject{{"op", "markKept"}, {"args", QJsonArray{yt, "c1", 1.7e12}}}});
    else if (kind == "extra")
        planted = kept({QJsonObject{{"op", "markKept"}, {"args", QJsonArray{yt, QJsonArray{"c1"}, 1.7e12, true}}}});
    if (kind == "link") {
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere-%1.json").arg(m_files));
        QFile target(elsewhere);
        QVERIFY(target.open(QIODevice::WriteOnly) && target.write(kept({write})) > 0);
        target.close();
        QVERIFY(QFile::link(elsewhere, held));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(held));
    } else {
        QFile file(held);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(planted) == planted.size());
    }

    ScanStore window(path);
    StoreThread writer(&window);
    QSignalSpy refused(&writer, &StoreThread::keptRefused);
    QSignalSpy caughtUp(&writer, &StoreThread::caughtUp);
    window.isOpen();
    QVERIFY(window.markKept(yt, {QStringLiteral("c2")}, QDateTime::currentDateTime()));
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, slow);
    QTRY_VERIFY_WITH_TIMEOUT(window.health()->caughtUp(), slow);
    const QString refusal = refused.first().first().toString();
    QVERIFY2(refusal.contains(said) && refusal.contains(u".refused-"), qPrintable(refusal));
    QVERIFY(!QFileInfo::exists(held) && !QFileInfo(held).isSymLink());
    // Moved aside as it was.
    const QStringList aside = QDir(QFileInfo(path).absolutePath())
                                  .entryList({"scans.sqlite-held.json.refused-*"}, QDir::AllEntries | QDir::System);
    QCOMPARE(aside.size(), 1);
    const QString keptAside = QFileInfo(path).absolutePath() + u'/' + aside.first();
    QVERIFY(refusal.contains(keptAside));
    if (kind == "link")
        QVERIFY(QFileInfo(keptAside).isSymLink());
    else if (kind == "folder")
        QVERIFY(QFileInfo(keptAside).isDir());
    else {
        QFile file(keptAside);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), planted);
    }
    RawDb raw(path, SQLITE_OPEN_READONLY);
    QCOMPARE(raw.count(QStringLiteral("comments WHERE kept_at IS NOT NULL")), 1);   // this run's, not the file's
    QCOMPARE(raw.value(QStringLiteral("SELECT id FROM comments WHERE kept_at IS NOT NULL")).toString(),
             QStringLiteral("c2"));
}

// After the check passed, another program writes the history and does not let go: the window's
// writes are not waited for on its thread but handed to the history's thread, each returning as
// made, none in the file yet; the window's later writes line up behind them, so that none
// overtakes another. Once the program lets go they are made in their order. With the program
// still holding the file at the end, they are kept for the next start instead.
void StoreHeldTest::lockedWriteIsHandedToTheThread()
{
    const QString path = newHistory();
    QVERIFY(writeEarlierRun(path));
    const QDateTime now = QDateTime::currentDateTime();
    const ScanStore::PostKey post{yt, postA};
    RawDb other(path);   // outlives the run: it may keep the file past its end
    {
        ScanStore window(path);
        StoreThread writer(&window);
        QSignalSpy caughtUp(&writer, &StoreThread::caughtUp);
        QVERIFY(window.isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(window.health()->sound(), slow);
        QTRY_VERIFY_WITH_TIMEOUT(window.health()->caughtUp(), slow);
        QVERIFY(other.exec("BEGIN IMMEDIATE"));

        QVERIFY(window.markDeleted(post, {QStringLiteral("c5")}, now));
        QVERIFY(window.setWatched(postA, true));
        QVERIFY(window.setWatched(postA, false));
        QVERIFY(window.markKept(yt, {QStringLiteral("c6")}, now));
        QVERIFY2(window.lastError().isEmpty(), qPrintable(window.lastError()));
        QCOMPARE(writer.heldCount(), 4);
        QVERIFY(!window.post(postA)->watched);
        QCOMPARE(window.post(postA)->deleted, 0);

        QVERIFY(other.exec("COMMIT"));
        QTRY_VERIFY_WITH_TIMEOUT(writer.heldCount() == 0 && !caughtUp.isEmpty(), slow);
        QVERIFY(caughtUp.last().first().toStringList().isEmpty());
        QCOMPARE(window.post(postA)->deleted, 1);
        QVERIFY(!window.post(postA)->watched);   // in their order
        QVERIFY(window.comments(postA, 1000).size() == 400);

        // The program writes again and keeps the file until after the end.
        QVERIFY(other.exec("BEGIN IMMEDIATE"));
        QVERIFY(window.setWatched(postA, true));
        QCOMPARE(writer.heldCount(), 1);
    }
    QCOMPARE(keptFiles(path).size(), 1);
    QVERIFY(!RawDb(path, SQLITE_OPEN_READONLY).value("SELECT watched FROM posts").toBool());
    QVERIFY(other.exec("ROLLBACK"));
    ScanStore window(path);
    StoreThread writer(&window);
    window.isOpen();   // the log the other program kept beside it is checked first
    QTRY_VERIFY_WITH_TIMEOUT(window.health()->caughtUp() && window.isOpen() && window.post(postA)->watched, slow);
    QCOMPARE(keptFiles(path), QStringList());
}

void StoreHeldTest::heldCommentFollowsTheOwnersChoice_data()
{
    QTest::addColumn<QString>("held");
    QTest::newRow("while the file is checked") << "checked";
    QTest::newRow("while another writer locks the file") << "locked";
    QTest::newRow("kept by the run before") << "kept";
    QTest::newRow("kept by a run that stored none, texts stored since") << "keptWithout";
}

// The owner stores no texts: a comment the window wrote while the history could not take it is made
// later on the history's thread, and still reaches the file without author, text, avatar or author
// id, as a write made at once would. Kept for the next start, none of them is kept on disk either,
// and the comment is made without them even when the owner stores texts again by then.
void StoreHeldTest::heldCommentFollowsTheOwnersChoice()
{
    QFETCH(QString, held);
    const QString path = newHistory();
    QVERIFY(writeEarlierRun(path));
    const QDateTime now = QDateTime::currentDateTime();
    Comment comment = makeComment(QStringLiteral("t1"), QStringLiteral("A text the owner keeps to themselves"));
    comment.avatar = QStringLiteral("https://img.example/a/t1.jpg");
    comment.authorId = QStringLiteral("UCprivate");
    if (held.startsWith("kept")) {
        // Another program keeps the file for the whole run, while the owner still stored texts
        // (or stored none already).
        OtherProgram other;
        QVERIFY2(other.lock(path), "the other program took no lock");
        ScanStore window(path);
        window.setStoreText(held == "kept");
        window.health()->lockWaitMs = 200;
        StoreThread writer(&window);
        window.isOpen();
        QTRY_VERIFY_WITH_TIMEOUT(!window.checkWaitReason().isEmpty(), slow);
        QVERIFY(window.remember(yt, postA, {comment}, std::nullopt, now));
        QCOMPARE(writer.heldCount(), 1);
    }
    if (held == "keptWithout") {
        QCOMPARE(keptFiles(path).size(), 1);
        QFile file(keptFiles(path).first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray kept = file.readAll();
        for (const QString &secret : {comment.text, comment.authorName, *comment.avatar, *comment.authorId})
            QVERIFY2(!kept.contains(secret.toUtf8()), qPrintable(secret));
    }
    {
        std::optional<RawDb> other;
        if (held == "locked")
            other.emplace(path);
        ScanStore window(path);
        window.setStoreText(held == "keptWithout");
        StoreThread writer(&window);
        QSignalSpy caughtUp(&writer, &StoreThread::caughtUp);
        QSemaphore entered;
        QSemaphore gate;
        const auto letGo = qScopeGuard([&] { gate.release(); });
        if (held == "checked")
            window.health()->whileChecking = [&] {
                entered.release();
                gate.tryAcquire(1, slow);
            };
        window.isOpen();
        if (held == "checked") {
            QVERIFY(entered.tryAcquire(1, slow));
            QVERIFY(window.remember(yt, postA, {comment}, std::nullopt, now));
            QCOMPARE(writer.heldCount(), 1);
            gate.release();
        }
        if (held == "locked") {
            QTRY_VERIFY_WITH_TIMEOUT(window.health()->caughtUp(), slow);
            QVERIFY(other->exec("BEGIN IMMEDIATE"));
            QVERIFY(window.remember(yt, postA, {comment}, std::nullopt, now));
            QCOMPARE(writer.heldCount(), 1);
            QVERIFY(other->exec("COMMIT"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!caughtUp.isEmpty() && writer.heldCount() == 0, slow);
        QVERIFY2(caughtUp.last().first().toStringList().isEmpty(),
                 qPrintable(caughtUp.last().first().toStringList().join(u'\n')));
    }
    RawDb raw(path, SQLITE_OPEN_READONLY);
    QCOMPARE(raw.count(QStringLiteral("comments WHERE id = 't1' AND hash IS NOT NULL")), qint64(1));
    QCOMPARE(raw.count(QStringLiteral("comments WHERE id = 't1' AND (author IS NOT NULL OR text IS NOT NULL OR "
                                      "avatar IS NOT NULL OR author_id IS NOT NULL)")),
             qint64(0));
}

void StoreHeldTest::endFoldsTheLogIn_data()
{
    QTest::addColumn<QString>("beside");
    QTest::newRow("nothing else open") << "";
    QTest::newRow("a reader of this application reading at the end") << "reader";
    QTest::newRow("another program has the file open") << "program";
}

// A new history, two scans through the history's thread, then the end: the log is copied into the
// file, so that a copy of the file alone holds both scans; and the log and its index are gone,
// unless another program still has the file open (then they stay, for it).
void StoreHeldTest::endFoldsTheLogIn()
{
    QFETCH(QString, beside);
    const QString path = newHistory();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    OtherProgram other;
    std::unique_ptr<QThread> reader;
    {
        ScanStore window(path);
        StoreThread writer(&window);
        QVERIFY(window.isOpen());
        for (const char *prefix : {"a", "b"}) {
            const QString name = QString::fromLatin1(prefix);
            QFuture<bool> recorded = writer.run<bool>([name](ScanStore &side) {
                ScanStore::ScanRecord scan;
                scan.comments = makePage(name, name == QLatin1String("a") ? 47 : 4327);
                scan.post = {yt,
                             QStringLiteral("https://www.youtube.com/watch?v=") + name,
                             name,
                             QDateTime::currentDateTime(),
                             int(scan.comments.size()),
                             0};
                return side.recordScan(scan).stored;
            });
            QTRY_VERIFY_WITH_TIMEOUT(recorded.isFinished(), slow);
            QVERIFY(recorded.result());
        }
        QVERIFY(QFileInfo(path + "-wal").size() > 0);
        if (beside == "program")
            QVERIFY2(other.lock(path, "read"), "the other program could not read the file");
        if (beside == "reader") {
            // Reads on until the file alone holds the history, which the end makes so.
            reader.reset(QThread::create([path] {
                ScanStore read(path, ScanStore::Access::readOnly);
                read.eachComment([&](const ScanStore::Record &) {
                    // The test checks the file itself once the end has been made.
                    (void)QTest::qWaitFor(
                        [&] {
                        QTemporaryDir copy;
                        if (!QFile::copy(path, copy.filePath("alone.sqlite")))
                            return false;
                        RawDb alone(copy.filePath("alone.sqlite"), SQLITE_OPEN_READONLY);
                        return alone.count(QStringLiteral("comments")) == 47 + 4327;
                        },
                        slow);
                    return false;
                });
            }));
            reader->start();
            QTRY_VERIFY_WITH_TIMEOUT(!ScanStore::waitForReaders(path, 0), slow);
        }
    }
    if (reader)
        QVERIFY(reader->wait(slow));
    QTemporaryDir copy;
    QVERIFY(QFile::copy(path, copy.filePath("alone.sqlite")));
    RawDb alone(copy.filePath("alone.sqlite"), SQLITE_OPEN_READONLY);
    QCOMPARE(alone.count(QStringLiteral("comments")), qint64(47 + 4327));
    QCOMPARE(alone.count(QStringLiteral("posts")), qint64(2));
    const bool stays = beside == "program";
    QCOMPARE(QFileInfo::exists(path + "-wal"), stays);
    QCOMPARE(QFileInfo::exists(path + "-shm"), stays);
}

void StoreHeldTest::heldWritesOutliveTheirRun_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("killMs");   // after SIGTERM
    QTest::newRow("its own end") << "end" << 0;
    QTest::newRow("SIGTERM, then SIGKILL at once") << "kill" << 0;
    QTest::newRow("SIGKILL 10 ms after SIGTERM") << "kill" << 10;
    QTest::newRow("SIGKILL 100 ms after SIGTERM") << "kill" << 100;
    QTest::newRow("SIGKILL 400 ms after SIGTERM") << "kill" << 400;
    QTest::newRow("SIGKILL alone") << "kill" << -1;
    QTest::newRow("the disk full before the end, a write past it") << "full" << 0;
    QTest::newRow("the disk full before the end, a smaller write after the one past it") << "hole" << 0;
}

// The program holds an owner's day of writes while another program keeps the history locked,
// and ends however it ends: killed soon after it was asked to end, or with the disk full. None of
// what it held is lost: the next start makes every write, once. A write that no longer fits on
// the disk is refused whole (the caller is told why), and leaves what was kept before it whole; a
// write after it is refused with it even when it would fit, so that the history never gets it
// without the one before, and the window says how many were lost.
void StoreHeldTest::heldWritesOutliveTheirRun()
{
    QFETCH(QString, end);
    QFETCH(int, killMs);
    const QString path = newHistory();
    const QString direct = newHistory();
    const QDateTime now = dayTime();
    QVERIFY(twoHistories(path, direct, now, {QString()}));
    const QStringList before = dump(path);
    {
        vt::test::LockingProgram other(path);
        QProcess program;
        QStringList args{path, "hold", QString::number(now.toSecsSinceEpoch()), QString()};
        if (end == "full" || end == "hole")
            args << end;
        const QStringList said = startWriter(program, args, "held");
        QVERIFY2(!said.isEmpty() && said.last().startsWith("held"), qPrintable(said.join(u'\n')));
        if (end == "full" || end == "hole") {
            // Each write past the full disk refused, for the disk's reason, and the window told
            // how many of them were lost.
            const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
            const QStringList answers = said.filter(QRegularExpression("^(kept|refused)"));
            QCOMPARE(answers.size(), end == "hole" ? 2 : 1);
            for (const QString &answer : answers)
                QVERIFY2(answer.startsWith("refused") && answer.contains(tooLarge), qPrintable(said.join(u'\n')));
            const QStringList told = said.filter(QRegularExpression("^said "));
            QVERIFY2(!told.isEmpty() && told.last().contains(tooLarge)
                         && told.last().contains(QStringLiteral("%1 change").arg(answers.size())),
                     qPrintable(said.join(u'\n')));
        }
        if (end == "kill") {
            if (killMs >= 0) {
                ::kill(pid_t(program.processId()), SIGTERM);
                // The kill comes this long after the end began, wherever the end is by then.
                QThread::msleep(ulong(killMs));
            }
            ::kill(pid_t(program.processId()), SIGKILL);
        } else {
            program.write("\n");
        }
        QVERIFY(program.waitForFinished(slow));
        QVERIFY(other.letGo());
    }
    QCOMPARE(dump(path), before);   // nothing made yet
    const QStringList said = startAndEnd(path);
    QVERIFY2(said.isEmpty(), qPrintable(said.join(u'\n')));
    QCOMPARE(keptFiles(path), QStringList());
    QCOMPARE(dump(path), dump(direct));
}

void StoreHeldTest::replayKilledAfterEachWrite_data()
{
    QTest::addColumn<int>("killAfter");
    QTest::addColumn<bool>("earlier");   // the file as an earlier version kept it, at the end of its run
    // An owner's day is 20 writes: killed after each, the last before its file is removed.
    for (int n = 1; n <= 20; ++n)
        QTest::addRow("killed after write %d", n) << n << false;
    for (int n : {1, 11, 20})
        QTest::addRow("an earlier version's file, killed after write %d", n) << n << true;
}

// The next start makes the writes an earlier run kept and is killed right after one of them was
// committed: the start after it makes the rest, none twice, and removes the file.
void StoreHeldTest::replayKilledAfterEachWrite()
{
    QFETCH(int, killAfter);
    QFETCH(bool, earlier);
    const QString path = newHistory();
    const QString direct = newHistory();
    const QDateTime now = dayTime();
    QVERIFY(twoHistories(path, direct, now, {QString()}));
    QCOMPARE(holdDay(path, now), qsizetype(20));
    QCOMPARE(keptFiles(path).size(), 1);
    if (earlier) {
        // The same writes in the file an earlier version kept: one object, the writes unnumbered.
        QFile kept(keptFiles(path).first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = kept.readAll().split('\n');
        kept.close();
        QVERIFY(kept.remove());
        QJsonArray writes;
        for (const QByteArray &line : lines.mid(1, lines.size() - 2)) {
            QJsonObject write = QJsonDocument::fromJson(line).object();
            write.remove("n");
            writes.append(write);
        }
        QFile file(path + "-held.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            QJsonDocument(
                QJsonObject{{"format", "veltrane-held-writes"}, {"version", 1}, {"history", path}, {"writes", writes}})
                .toJson(QJsonDocument::Compact));
    }

    QProcess program;
    const QStringList said = startWriter(program, {path, "start", QString::number(killAfter)}, "caught up");
    QVERIFY(program.state() == QProcess::NotRunning || program.waitForFinished(slow));
    QVERIFY2(program.exitStatus() == QProcess::CrashExit, qPrintable(said.join(u'\n')));
    QCOMPARE(keptFiles(path).size(), 1);

    QVERIFY(startAndEnd(path).isEmpty());
    QCOMPARE(keptFiles(path), QStringList());
    QCOMPARE(dump(path), dump(direct));
}

void StoreHeldTest::copiesStartingTogetherMakeThemOnce_data()
{
    QTest::addColumn<int>("copies");
    QTest::newRow("two copies") << 2;
    QTest::newRow("three copies") << 3;
}

// Copies of the program start together beside the writes an earlier run kept: each write is made
// once, whichever copy makes it.
void StoreHeldTest::copiesStartingTogetherMakeThemOnce()
{
    QFETCH(int, copies);
    const QString path = newHistory();
    const QString direct = newHistory();
    const QDateTime now = dayTime();
    QVERIFY(twoHistories(path, direct, now, {QString()}));
    QCOMPARE(holdDay(path, now), qsizetype(20));

    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < copies; ++i) {
        programs.push_back(std::make_unique<QProcess>());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_MESSAGE_PATTERN", "%{time process} %{pid} %{message}");
        programs.back()->setProcessEnvironment(env);
        programs.back()->start(writerProgram(), {path, "start"});
    }
    QString said;
    for (const auto &program : programs) {
        const bool ended = program->state() == QProcess::NotRunning || program->waitForFinished(slow);
        if (!ended) {
            program->kill();
            program->waitForFinished();
        }
        said += QString::fromUtf8(program->readAllStandardOutput() + program->readAllStandardError());
        QVERIFY2(ended && program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0, qPrintable(said));
    }
    QVERIFY2(keptFiles(path).isEmpty(), qPrintable(said));
    QVERIFY2(dump(path) == dump(direct), qPrintable(said));
}

// Two copies of the program hold writes of their own while another program keeps the history
// locked, and both end before it lets go: the next start makes the writes of both, in the order
// they began.
void StoreHeldTest::copiesEndingBehindALockKeepTheirOwn()
{
    const QString path = newHistory();
    const QString direct = newHistory();
    const QDateTime now = dayTime();
    QVERIFY(twoHistories(path, direct, now, {"a", "b"}));
    {
        vt::test::LockingProgram other(path);
        QProcess first;
        QProcess second;
        const QString at = QString::number(now.toSecsSinceEpoch());
        QVERIFY(startWriter(first, {path, "hold", at, "a"}, "held").last().startsWith("held"));
        QVERIFY(startWriter(second, {path, "hold", at, "b"}, "held").last().startsWith("held"));
        first.write("\n");
        QVERIFY(first.waitForFinished(slow));
        second.write("\n");
        QVERIFY(second.waitForFinished(slow));
        QCOMPARE(keptFiles(path).size(), 2);
        QVERIFY(other.letGo());
    }
    QVERIFY(startAndEnd(path).isEmpty());
    QCOMPARE(keptFiles(path), QStringList());
    QCOMPARE(dump(path), dump(direct));
}

// A copy of the program starts while another makes the file of its held writes: it leaves that
// file to the copy that makes it (locked before any other copy can see it), and the writes kept
// in it are made at the next start.
void StoreHeldTest::copyStartingWhileAFileIsMadeLeavesIt()
{
    const QString path = newHistory();
    const QString direct = newHistory();
    const QDateTime now = dayTime();
    QVERIFY(twoHistories(path, direct, now, {QString()}));
    QProcess first;
    {
        std::optional<vt::test::LockingProgram> other;
        other.emplace(path);
        if (QTest::currentTestFailed())
            return;
        const QStringList making =
            startWriter(first, {path, "hold", QString::number(now.toSecsSinceEpoch()), QString(), "gap"}, "making");
        QVERIFY2(!making.isEmpty() && making.last() == "making", qPrintable(making.join(u'\n')));
        QVERIFY(other->letGo());
        other.reset();

        // The second copy starts, finds the history free, and ends.
        QProcess second;
        const QStringList said = startWriter(second, {path, "start"}, "caught up");
        QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(slow));
        QVERIFY2(said.filter(QRegularExpression("^said ")).isEmpty() && !said.isEmpty() && said.last() == "caught up",
                 qPrintable(said.join(u'\n')));

        // The first copy goes on while yet another program writes the history, and ends before it
        // lets go.
        vt::test::LockingProgram writing(path, vt::test::LockingProgram::Kind::writing);
        if (QTest::currentTestFailed())
            return;
        first.write("\n");
        QStringList held;
        for (QString line; (line = QString::fromUtf8(first.readLine()).trimmed()), !line.startsWith("held");) {
            if (!line.isEmpty())
                held << line;
            QVERIFY2(first.canReadLine() || first.waitForReadyRead(slow), qPrintable(held.join(u'\n')));
        }
        first.write("\n");
        QVERIFY(first.waitForFinished(slow));
        QCOMPARE(keptFiles(path).size(), 1);
        QVERIFY(writing.letGo());
    }
    QVERIFY(startAndEnd(path).isEmpty());
    QCOMPARE(keptFiles(path), QStringList());
    QCOMPARE(dump(path), dump(direct));
}

void StoreHeldTest::keptFileNotOfItsHistoryIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("korean");    // the window's language
    QTest::addColumn<QString>("said");   // what the refusal names
    QTest::newRow("another history's file beside it") << "another" << false << "kept for another history";
    QTest::newRow("its file beside another history in its place") << "replaced" << false << "kept for another history";
    QTest::newRow("an earlier version's file of another history") << "legacy" << false << "kept for another history";
    QTest::newRow("every write twice") << "twice" << false << "not numbered in order";
    QTest::newRow("the writes in reverse order") << "reverse" << false << "not numbered in order";
    QTest::newRow("writable by other users") << "writable" << false << "open to other users";
    QTest::newRow("owned by another user") << "owner" << false << "owned by another user";
    QTest::newRow("another history's file beside it, in Korean")
        << "another" << true << "(1번째 줄.identity: 다른 기록을 위해 보관된 파일)";
    QTest::newRow("the writes in reverse order, in Korean") << "reverse" << true << "번호가 순서대로 매겨져 있지 않음";
    QTest::newRow("writable by other users, in Korean") << "writable" << true << "다른 사용자도 접근할 수 있음";
}

// Kept writes that are not their history's as the run held them (another history's, or one that
// took its place; writes repeated or reordered) are refused whole, said, and moved aside: the
// history is left as it was, but for this run's own write.
void StoreHeldTest::keptFileNotOfItsHistoryIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, korean);
    QFETCH(QString, said);
    const QString path = newHistory();
    const QDateTime now = dayTime();
    if (kind == "owner" && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    if (kind == "writable" || kind == "owner") {
        // The run's own file, made another's or open to others since.
        QVERIFY(writeEarlierRun(path));
        QCOMPARE(holdDay(path, now), qsizetype(20));
        const QByteArray kept = QFile::encodeName(keptFiles(path).first());
        QVERIFY(kind == "writable" ? ::chmod(kept.constData(), 0622) == 0
                                   : ::chown(kept.constData(), 65534, 65534) == 0);
    } else if (kind == "replaced") {
        // The day was held for a history since moved away: another history is in its place.
        QVERIFY(writeEarlierRun(path));
        QCOMPARE(holdDay(path, now), qsizetype(20));
        const QString other = newHistory();
        QVERIFY(writeEarlierRun(other));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(other, path));
    } else if (kind == "another") {
        const QString other = newHistory();
        QVERIFY(writeEarlierRun(other));
        QCOMPARE(holdDay(other, now), qsizetype(20));
        QVERIFY(writeEarlierRun(path));
        const QString kept = keptFiles(other).first();
        QVERIFY(QFile::rename(kept, QFileInfo(path).absolutePath() + QStringLiteral("/scans.sqlite-held-0.json")));
    } else if (kind == "identity") {
        QVERIFY(writeEarlierRun(path));
        QCOMPARE(holdDay(path, now), qsizetype(20));
        QFile file(keptFiles(path).first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        const qsizetype end = bytes.indexOf('\n');
        QJsonObject head = QJsonDocument::fromJson(bytes.left(end)).object();
        head.insert("identity", "0123456789abcdef0123456789abcdef");
        head.insert("inode", -1);
        bytes.replace(0, end, QJsonDocument(head).toJson(QJsonDocument::Compact));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    } else if (kind == "legacy") {
        QVERIFY(writeEarlierRun(path));
        const QJsonObject write{{"op", "markKept"}, {"args", QJsonArray{yt, QJsonArray{"c1"}, 1.7e12}}};
        QFile file(HeldWrites::legacyPath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"format", "veltrane-held-writes"},
                                             {"version", 1},
                                             {"history", m_dir.filePath("elsewhere/scans.sqlite")},
                                             {"writes", QJsonArray{write}}})
                       .toJson());
    } else {
        QVERIFY(writeEarlierRun(path));
        QCOMPARE(holdDay(path, now), qsizetype(20));
        QFile file(keptFiles(path).first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        lines.removeLast();
        const QByteArray head = lines.takeFirst();
        QList<QByteArray> changed;
        if (kind == "twice") {
            for (const QByteArray &line : std::as_const(lines))
                changed << line << line;
        } else {
            changed = QList<QByteArray>(lines.crbegin(), lines.crend());
        }
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(head + '\n' + changed.join('\n') + '\n');
    }
    const QStringList before = dump(path);
    const QStringList files = keptFiles(path);
    QCOMPARE(files.size(), 1);
    QByteArray planted;
    {
        QFile file(files.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        planted = file.readAll();
    }

    const QStringList refusals = inLanguage(korean, [&] { return startAndEnd(path); });
    QCOMPARE(refusals.size(), 1);
    QVERIFY2(refusals.first().contains(said) && refusals.first().contains(u".refused-"), qPrintable(refusals.first()));
    QCOMPARE(dump(path), before);
    QCOMPARE(keptFiles(path), QStringList());
    // Kept aside as it was.
    const QStringList aside = QDir(QFileInfo(path).absolutePath()).entryList({"*.refused-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile file(QFileInfo(path).absolutePath() + u'/' + aside.first());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), planted);
}

void StoreHeldTest::keptFileCutShortIsSaid_data()
{
    QTest::addColumn<int>("line");   // the line cut short: the first holds what binds the file, each after one write
    QTest::newRow("in its first write") << 2;
    QTest::newRow("in the middle") << 12;
    QTest::newRow("in its last write") << 21;
}

// A kept file that ends in a line cut short (a kill as it was written, or the file cut since): the
// writes before it are made, as those of the same file cut at the line's start, and the window
// says the file was cut and how many were made.
void StoreHeldTest::keptFileCutShortIsSaid()
{
    QFETCH(int, line);
    const LanguageScope english(false);   // what is said, read in English
    const QString path = newHistory();
    const QString whole = newHistory();
    const QDateTime now = dayTime();
    QVERIFY(writeEarlierRun(path));
    QCOMPARE(holdBoundDay(path, now), qsizetype(20));
    QCOMPARE(keptFiles(path).size(), 1);
    const QString kept = keptFiles(path).first();
    const QList<QByteArray> lines = linesOf(kept);
    QCOMPARE(lines.size(), 21);
    // The same history beside it, with its file cut at the line's start.
    QVERIFY(QDir().mkpath(QFileInfo(whole).absolutePath()));
    for (const QString &side : {QString(), QStringLiteral("-wal")}) {
        if (QFileInfo::exists(path + side))
            QVERIFY(QFile::copy(path + side, whole + side));
    }
    const QByteArray before = lines.mid(0, line - 1).join();
    QVERIFY(writeFile(whole + kept.mid(path.size()), before));
    QVERIFY(writeFile(kept, before + lines.at(line - 1).left(lines.at(line - 1).size() / 2)));

    const QStringList said = startAndEnd(path);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(kept) && said.first().contains(u"cut short")
                 && said.first().contains(QStringLiteral(" %1 whole change").arg(line - 2)),
             qPrintable(said.first()));
    QCOMPARE(keptFiles(path), QStringList());
    const QStringList fromWhole = startAndEnd(whole);
    QVERIFY2(fromWhole.isEmpty(), qPrintable(fromWhole.join(u'\n')));
    QCOMPARE(keptFiles(whole), QStringList());
    QCOMPARE(dump(path), dump(whole));
}

// The file of writes an earlier run kept cannot be removed once they are made (the owner made it
// immutable): the start says so, and the next one makes none of them again.
void StoreHeldTest::keptFileThatStaysIsNotMadeAgain()
{
    const QString path = newHistory();
    const QString direct = newHistory();
    const QDateTime now = dayTime();
    QVERIFY(twoHistories(path, direct, now, {QString()}));
    QCOMPARE(holdDay(path, now), qsizetype(20));
    const QString kept = keptFiles(path).first();
    const auto immutable = [&](bool on) {
        const int fd = ::open(QFile::encodeName(kept).constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
            && ::ioctl(fd, FS_IOC_SETFLAGS, &(flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL)) == 0;
        if (fd >= 0)
            ::close(fd);
        return done;
    };
    if (!immutable(true))
        QSKIP("this file system or user cannot make a file immutable");
    const auto mutableAgain = qScopeGuard([&] { immutable(false); });

    for (int start = 0; start < 2; ++start) {
        const QStringList said = startAndEnd(path);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(kept) && said.first().contains(u"could not be removed"),
                 qPrintable(said.first()));
        QCOMPARE(dump(path), dump(direct));
    }
}

void StoreHeldTest::scanRecordBehindALockIsHeld_data()
{
    QTest::addColumn<bool>("restart");   // the run ends before the other program lets go
    QTest::addColumn<bool>("texts");
    QTest::newRow("made once the lock goes") << false << true;
    QTest::newRow("made at the next start") << true << true;
    QTest::newRow("kept without texts, made at the next start") << true << false;
}

// A scan's whole record that another program's write keeps out of the history (past the wait for a
// lock) goes the way every other write goes: held behind the window's writes before it, kept on disk
// (without texts when the owner stores none), and made once, in order, this run or the next: the
// history ends as the one the same writes reached directly.
void StoreHeldTest::scanRecordBehindALockIsHeld()
{
    QFETCH(bool, restart);
    QFETCH(bool, texts);
    QTemporaryDir dir;
    const QString path = dir.filePath("held/scans.sqlite");
    const QString direct = dir.filePath("direct/scans.sqlite");
    const QDateTime now = dayTime();
    const ScanStore::PostKey post{yt, postA};
    ScanStore::ScanRecord scan;
    scan.comments = makePage("s", 30);
    for (qsizetype i = 0; i < scan.comments.size(); i += 3) {
        scan.comments[i].state = QStringLiteral("spam");
        scan.comments[i].hits = {QStringLiteral("word")};
    }
    scan.rules = QStringLiteral("rules");
    scan.post = {yt, postA, QStringLiteral("A post"), now, 30, 10};
    ScanStore::Run run;
    run.session = QStringLiteral("S1");
    run.site = yt;
    run.post = postA;
    run.at = now;
    scan.run = run;
    for (const Comment &c : std::as_const(scan.comments))
        scan.freshItems.append({c.id, c.state, QString(), c.reason, c.aiProb, c.hits, true});
    QVERIFY(writeEarlierRun(path) && QDir().mkpath(QFileInfo(direct).absolutePath()) && QFile::copy(path, direct));
    {
        ScanStore store(direct);
        store.setStoreText(texts);
        QVERIFY(store.markDeleted(post, {QStringLiteral("c5")}, now));
        const ScanStore::Recorded made = store.recordScan(scan);
        QVERIFY(made.stored && made.run > 0);
    }

    RawDb other(path);
    {
        ScanStore window(path);
        window.setStoreText(texts);
        StoreThread writer(&window);
        QSignalSpy caughtUp(&writer, &StoreThread::caughtUp);
        QVERIFY(window.isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(window.health()->sound() && window.health()->caughtUp(), slow);
        QVERIFY(other.exec("BEGIN IMMEDIATE"));
        QVERIFY(window.markDeleted(post, {QStringLiteral("c5")}, now));
        QCOMPARE(writer.heldCount(), 1);
        const ScanStore::Recorded recorded =
            writer.run<ScanStore::Recorded>([scan](ScanStore &side) { return side.recordScan(scan); }).result();
        QVERIFY2(recorded.held && !recorded.stored, qPrintable(recorded.error));
        QCOMPARE(writer.heldCount(), 2);
        QCOMPARE(keptFiles(path).size(), 1);
        QFile kept(keptFiles(path).first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray written = kept.readAll();
        QVERIFY(written.contains("\"recordScan\""));
        QCOMPARE(written.contains(scan.comments.first().text.toUtf8()), texts);
        if (!restart) {
            QVERIFY(other.exec("COMMIT"));
            QTRY_VERIFY_WITH_TIMEOUT(writer.heldCount() == 0 && !caughtUp.isEmpty(), slow);
            QVERIFY(caughtUp.last().first().toStringList().isEmpty());
        }
    }
    if (restart) {
        QCOMPARE(keptFiles(path).size(), 1);
        QVERIFY(other.exec("COMMIT"));
        QVERIFY(startAndEnd(path).isEmpty());
    }
    QCOMPARE(keptFiles(path), QStringList());
    QCOMPARE(dump(path), dump(direct));
}

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    // The files the tests plant are the owner's alone, as the program's own are.
    ::umask(077);
    QCoreApplication app(argc, argv);
    StoreHeldTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_held.moc"
