// The window's writes the history could not take when they came: held while its file is checked
// or another program keeps it locked, made on the history's thread in order, kept in a file beside
// the history when the run ends before that, made at the next start, and a kept file that is
// damaged or not ours refused without losing anything. And the end of the run copies the log back
// into the file, so that the file alone holds the history.
#include "Store/HeldFile.h"
#include "Store/HistoryHealth.h"
#include "Store/ScanStore.h"
#include "Store/StoreThread.h"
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
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using vt::test::Files;
using vt::test::filesAt;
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

// Each writer of the history once, as an owner's day leaves them: a scan's comments and their
// verdicts, AI answers, a kept and two deleted comments, a deletion under way and settled, a
// comment gone from the site, a step of a deletion that took a thread with its replies, a run,
// the post's row and counts, a post watched, one found, one dismissed, one forgotten; with
// `clearing`, the history cleared at the end but for the watched posts.
bool writeDay(ScanStore &s, const QDateTime &now, bool clearing)
{
    const ScanStore::PostKey post{yt, postA};
    QList<Comment> page = makePage("d", 30);
    page[2].replyCount = 2;
    page[2].ownerReplied = true;
    page[3].parent = QStringLiteral("d2");
    page[3].isOwner = true;
    page[5].authorId = QStringLiteral("UCauthor5");
    QList<Comment> verdicts{page.at(0), page.at(1)};
    verdicts[1].state = QStringLiteral("spam");
    verdicts[1].reason = QStringLiteral("keyword");
    Comment unstored = makeComment(QStringLiteral("d2.r9"), QStringLiteral("A reply read for the deletion"));
    unstored.parent = QStringLiteral("d2");
    ScanStore::Run run;
    run.session = QStringLiteral("day");
    run.site = yt;
    run.post = postA;
    run.at = now;
    run.total = 30;
    run.flagged = 3;
    run.note = QStringLiteral("a note");
    run.partial = QStringLiteral("stopped");
    ScanStore::Post row{
        yt,  postA,        QStringLiteral("A post"), now, 30, 3, true, 2, QStringLiteral("https://img.example/t.jpg"),
        now, std::nullopt, QStringLiteral("stopped")};
    const bool made = s.remember(yt, postA, page, QStringLiteral("rules-1"), now)
        && s.remember(yt, postE, makePage("e", 4), std::nullopt, now) && s.rememberVerdicts(yt, verdicts)
        && s.rememberAI(yt, {{QStringLiteral("d1"), TextHashes::hash(page.at(1).text), AIScore{0.93, 0.05, 0.0}}},
                        QStringLiteral("ai-options"))
        && s.markKept(yt, {QStringLiteral("d4")}, now) && s.markDeleted(yt, {QStringLiteral("d6")}, now)
        && s.markDeleted(post, {QStringLiteral("d7")}, now)
        && s.markRemoving(post, {QStringLiteral("d8"), QStringLiteral("d9")}, now)
        && s.settleRemoving(post, {QStringLiteral("d9")})
        && s.markGone(post, {QStringLiteral("d11")}, ScanStore::Gone::fromSite, now)
        && s.markTaken(post, {QStringLiteral("d2")}, {unstored}, {QStringLiteral("d3")}, now, {{"d2", 4}})
        && s.log(run, {ScanStore::Item{"d0", "spam", "link", "link,promo", 0.8, {"promo"}, true}}) != 0 && s.record(row)
        && s.removed(postA, 1) && s.setWatched(postA, false)
        && s.watch(ig, postI, QStringLiteral("An Instagram post"), std::nullopt)
        && s.addFound({ScanStore::Found{yt, postB, QStringLiteral("Found"), QStringLiteral("https://img.example/b.jpg"),
                                        std::nullopt, 12}})
        && s.dismiss(yt, postC, now) && s.forget(postE);
    s.syncCounts(postA);
    return made && (!clearing || s.clear(true));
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
    QVERIFY(QFileInfo::exists(HeldFile::pathOf(path)));
    QCOMPARE(QFile::permissions(HeldFile::pathOf(path)) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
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
    QVERIFY(!QFileInfo::exists(HeldFile::pathOf(path)));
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
    const QString path = newHistory();
    QVERIFY(writeEarlierRun(path));
    const QString held = HeldFile::pathOf(path);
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
    QVERIFY(QFileInfo::exists(HeldFile::pathOf(path)));
    QVERIFY(!RawDb(path, SQLITE_OPEN_READONLY).value("SELECT watched FROM posts").toBool());
    QVERIFY(other.exec("ROLLBACK"));
    ScanStore window(path);
    StoreThread writer(&window);
    window.isOpen();   // the log the other program kept beside it is checked first
    QTRY_VERIFY_WITH_TIMEOUT(window.health()->caughtUp() && window.isOpen() && window.post(postA)->watched, slow);
    QVERIFY(!QFileInfo::exists(HeldFile::pathOf(path)));
}

void StoreHeldTest::heldCommentFollowsTheOwnersChoice_data()
{
    QTest::addColumn<QString>("held");
    QTest::newRow("while the file is checked") << "checked";
    QTest::newRow("while another writer locks the file") << "locked";
    QTest::newRow("kept by the run before") << "kept";
}

// The owner stores no texts: a comment the window wrote while the history could not take it is made
// later on the history's thread, and still reaches the file without author, text, avatar or author
// id, as a write made at once would.
void StoreHeldTest::heldCommentFollowsTheOwnersChoice()
{
    QFETCH(QString, held);
    const QString path = newHistory();
    QVERIFY(writeEarlierRun(path));
    const QDateTime now = QDateTime::currentDateTime();
    Comment comment = makeComment(QStringLiteral("t1"), QStringLiteral("A text the owner keeps to themselves"));
    comment.avatar = QStringLiteral("https://img.example/a/t1.jpg");
    comment.authorId = QStringLiteral("UCprivate");
    if (held == "kept") {
        // Another program keeps the file for the whole run, while the owner still stored texts.
        OtherProgram other;
        QVERIFY2(other.lock(path), "the other program took no lock");
        ScanStore window(path);
        window.health()->lockWaitMs = 200;
        StoreThread writer(&window);
        window.isOpen();
        QTRY_VERIFY_WITH_TIMEOUT(!window.checkWaitReason().isEmpty(), slow);
        QVERIFY(window.remember(yt, postA, {comment}, std::nullopt, now));
        QCOMPARE(writer.heldCount(), 1);
    }
    {
        std::optional<RawDb> other;
        if (held == "locked")
            other.emplace(path);
        ScanStore window(path);
        window.setStoreText(false);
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

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    StoreHeldTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_held.moc"
