// The history CSV: escaping, number and date formats, the file name, and saving a whole history.
#include "Store/ExportJob.h"
#include "Store/ScanExport.h"
#include "StoreTestData.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

#include <atomic>
#include <cmath>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks the history CSV writer: field escaping and formula guarding, number and date formats, the
// dated file name, and the streamed save of a whole store. Single-record cases build one row from
// record() and read its fields back with fieldsOf(). Store cases fill a ScanStore in a temporary
// folder, save it, and compare the bytes with csv() of the same records. Later cases drive save()
// through its progress callback and through ExportJob to check cancelling, writes from another
// connection during the read, and a destination name swapped between a file and a link while
// saving.
const QString bom = QString(QChar(0xFEFF));
// The 16 column names in the order every row is written; the field indices used below follow this
// order, from site at 0 to unread_replies_gone at 15.
const QString headerLine = QStringLiteral(
    "site,post,comment_id,author,text,state,kind,reason,ai_prob,published_at,like_count,first_seen,last_seen,"
    "deleted_at,gone,unread_replies_gone");

// Baseline record whose fields hold no comma, quote or line end, so fieldsOf() can split its line.
// lastSeenAt carries 900 ms so the date cases show that milliseconds are dropped: 00:00:01.900 is
// written as 00:00:01Z.
ScanStore::Record record()
{
    ScanStore::Record r;
    r.site = QStringLiteral("youtube");
    r.post = QStringLiteral("https://www.youtube.com/watch?v=abc");
    r.id = QStringLiteral("c1");
    r.author = QStringLiteral("Ann");
    r.text = QStringLiteral("hello");
    r.state = QStringLiteral("spam");
    r.kind = QStringLiteral("spam");
    r.reason = QStringLiteral("link");
    r.firstSeenAt = QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56), QTimeZone::utc());
    r.lastSeenAt = QDateTime(QDate(2024, 5, 2), QTime(0, 0, 1, 900), QTimeZone::utc());
    return r;
}

// Splits a written line into fields for the single-record checks; a quoted field with a comma
// would come back as two parts.
QStringList fieldsOf(const QString &line)
{
    return line.split(QLatin1Char(','));   // only for lines without quoted commas
}

}   // namespace

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void emptyListIsHeaderOnly();
    void escaping_data();
    void escaping();
    void numbersAndDates();
    void fileName();
    void savesEveryRow();
    void streamedFileIsTheText_data();
    void streamedFileIsTheText();
    void postColumnOpensThePost_data();
    void postColumnOpensThePost();
    void failedSaveKeepsOldFile();
    void unusableStoreIsAFailure();
    void datesAsQtWritesThem_data();
    void datesAsQtWritesThem();
    void cancelledSaveKeepsEarlierFile_data();
    void cancelledSaveKeepsEarlierFile();
    void jobReportsProgressBesideTheWindow();
    void cancelledJobKeepsEarlierFile();
    void windowWritesDuringTheExportRead_data();
    void windowWritesDuringTheExportRead();
    void nameSwappedForALinkWhileSaving();

private:
    // Shared temporary folder for the cases that keep their store beside the others (big, small
    // and junk databases); it is removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void ExportTest::emptyListIsHeaderOnly()
{
    // An empty list still gives the byte order mark, the header and its CRLF, and nothing more.
    QCOMPARE(ScanExport::columns().size(), 16);
    QCOMPARE(ScanExport::csv({}), bom + headerLine + "\r\n");
}

// Each row gives a text and the field it must become. Quoting wraps a field holding a quote,
// comma, CR or LF and doubles inner quotes. A leading =, +, -, @, tab or CR gets an apostrophe
// first, and the quoting is applied afterwards. So "\rx" becomes "'\rx" inside quotes, and
// "=A1,B1" is guarded and then quoted for its comma. An = later in the text is left alone.
void ExportTest::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "hello"
                           << "hello";
    QTest::newRow("quote and comma") << "say \"hi\", ok"
                                     << "\"say \"\"hi\"\", ok\"";
    QTest::newRow("LF") << "a\nb"
                        << "\"a\nb\"";
    QTest::newRow("CR") << "a\rb"
                        << "\"a\rb\"";
    QTest::newRow("CRLF") << "a\r\nb"
                          << "\"a\r\nb\"";
    QTest::newRow("formula") << "=SUM(A1)"
                             << "'=SUM(A1)";
    QTest::newRow("plus") << "+1"
                          << "'+1";
    QTest::newRow("minus") << "-1"
                           << "'-1";
    QTest::newRow("at") << "@cmd"
                        << "'@cmd";
    QTest::newRow("tab") << "\tx"
                         << "'\tx";
    QTest::newRow("leading CR") << "\rx"
                                << "\"'\rx\"";
    QTest::newRow("formula with comma") << "=A1,B1"
                                        << "\"'=A1,B1\"";
    QTest::newRow("formula later") << "a=b"
                                   << "a=b";
    QTest::newRow("empty") << ""
                           << "";
}

void ExportTest::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    // escape() is checked on its own and then inside a whole csv() row, so both paths give the
    // same field.
    QCOMPARE(ScanExport::escape(text), written);
    ScanStore::Record r = record();
    r.text = text;
    const QString csv = ScanExport::csv({r});
    QVERIFY(csv.startsWith(bom + headerLine + "\r\n"));
    QVERIFY(csv.endsWith("\r\n"));
    // The escaped text must sit between author and state, which shows it fills exactly one column
    // even when it holds a comma or line end.
    QVERIFY2(csv.contains(",Ann," + written + ",spam,"), qPrintable(csv));
}

void ExportTest::numbersAndDates()
{
    ScanStore::Record r = record();
    // The AI probability is written with three decimals: 0.9876 rounds to 0.988, and 1 below
    // becomes 1.000.
    r.aiProb = 0.9876;
    r.likeCount = 12;
    // published_at is a millisecond count, not a QDateTime; its .789 is dropped, so it is written
    // the same as first_seen.
    r.publishedAt = 1714566896789.0;   // 2024-05-01T12:34:56.789Z
    r.deletedAt = QDateTime(QDate(2024, 5, 3), QTime(8, 0), QTimeZone::utc());
    QStringList fields = fieldsOf(ScanExport::line(r));
    QCOMPARE(fields.size(), 16);
    QCOMPARE(fields.at(8), QStringLiteral("0.988"));
    QCOMPARE(fields.at(9), QStringLiteral("2024-05-01T12:34:56Z"));
    QCOMPARE(fields.at(10), QStringLiteral("12"));
    QCOMPARE(fields.at(11), QStringLiteral("2024-05-01T12:34:56Z"));
    QCOMPARE(fields.at(12), QStringLiteral("2024-05-02T00:00:01Z"));
    QCOMPARE(fields.at(13), QStringLiteral("2024-05-03T08:00:00Z"));
    // gone and unread_replies_gone are empty when the record has no value for them.
    QCOMPARE(fields.at(14), QString());
    QCOMPARE(fields.at(15), QString());

    r.aiProb = 1;
    // A fractional like count loses its fraction: 12.9 is written as 12, and -3.7 below as -3
    // before the apostrophe guard.
    r.likeCount = 12.9;
    fields = fieldsOf(ScanExport::line(r));
    QCOMPARE(fields.at(8), QStringLiteral("1.000"));
    QCOMPARE(fields.at(10), QStringLiteral("12"));

    // Resetting the optional fields leaves their columns empty rather than writing zero or an
    // epoch date.
    r.aiProb.reset();
    r.likeCount = -3.7;   // a negative number gets the apostrophe like any leading "-"
    r.publishedAt.reset();
    r.deletedAt.reset();
    fields = fieldsOf(ScanExport::line(r));
    QCOMPARE(fields.at(8), QString());
    QCOMPARE(fields.at(9), QString());
    QCOMPARE(fields.at(10), QStringLiteral("'-3"));
    QCOMPARE(fields.at(13), QString());
    // A comment no longer on its post says how it went.
    r.gone = QStringLiteral("thread");
    QCOMPARE(fieldsOf(ScanExport::line(r)).at(14), QStringLiteral("thread"));

    // An infinite like count is left empty, while 1e20 is written out in full digits with no
    // exponent form.
    r.likeCount = qInf();
    QCOMPARE(fieldsOf(ScanExport::line(r)).at(10), QString());
    r.likeCount = 1e20;
    QCOMPARE(fieldsOf(ScanExport::line(r)).at(10), QStringLiteral("100000000000000000000"));
}

void ExportTest::fileName()
{
    // The name carries only the local date as year-month-day with zero padding; the time of day,
    // even 23:59, has no effect.
    QCOMPARE(ScanExport::fileName(QDateTime(QDate(2026, 12, 9), QTime(23, 59))),
             QStringLiteral("veltrane-history-2026-12-09.csv"));
    QCOMPARE(ScanExport::fileName(QDateTime(QDate(2026, 1, 2), QTime(0, 0))),
             QStringLiteral("veltrane-history-2026-01-02.csv"));
}

void ExportTest::savesEveryRow()
{
    // More rows than the 200,000 a list would have held: every one is written.
    ScanStore store(m_dir.filePath("big.sqlite"));
    // Enough rows to go past 200,000, so every row must come from the streamed write.
    const int rows = 205000;
    const auto page = vt::test::makePage("c", rows);
    QVERIFY(store.remember("youtube", "https://www.youtube.com/watch?v=abc", page, std::nullopt,
                           QDateTime::currentDateTime()));
    const QString path = m_dir.filePath("history.csv");
    const auto result = ScanExport::save(store, path);
    QVERIFY2(!result.failed, qPrintable(result.message));
    QCOMPARE(result.rows, rows);
    QCOMPARE(result.message, QStringLiteral("Saved to history.csv."));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The byte order mark U+FEFF is stored as the three UTF-8 bytes EF BB BF at the very start.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                             "site,post,comment_id,"));
    // One CRLF ends the header and one ends each row, so 205000 rows give 205001 line ends.
    QCOMPARE(bytes.count("\r\n"), rows + 1);
    // The streamed file equals the text made from the whole list.
    QVERIFY(bytes == ScanExport::csv(store.allComments(rows)).toUtf8());
}

void ExportTest::streamedFileIsTheText_data()
{
    // One comment of a two-post history changed by SQL; every other row stays as written.
    QTest::addColumn<QString>("change");
    // An empty change leaves the store as the helper wrote it; each other row is a SET clause
    // applied to the one comment with id a1.
    QTest::newRow("as written") << "";
    QTest::newRow("quotes, a comma and a line end") << "text = 'say \"hi\", ok' || char(13, 10) || 'end'";
    QTest::newRow("a formula for an author") << "author = '=cmd()'";
    QTest::newRow("a leading CR") << "text = char(13) || 'x'";
    QTest::newRow("a leading tab") << "reason = char(9) || 'why'";
    QTest::newRow("Korean and an emoji") << "text = '스팸 아님 😀 ok'";
    QTest::newRow("bytes that are no UTF-8") << "text = CAST(X'61EDA0BD62C0' AS TEXT)";
    QTest::newRow("a negative AI score") << "ai_prob = -0.5";
    QTest::newRow("negative likes") << "like_count = -3.7";
    QTest::newRow("huge likes") << "like_count = 1e20";
    QTest::newRow("published before 1970") << "published_at = -86400500.0";
    QTest::newRow("published after 9999") << "published_at = 3.0e14";
    QTest::newRow("first seen before 1970") << "first_seen_at = -5.25";
    QTest::newRow("deleted in the year 10000") << "deleted_at = 253402300800.5";
    QTest::newRow("gone with its thread") << "gone = 'thread', unread_gone = 7";
    QTest::newRow("a reason with a comma") << "reason = 'link, repeated'";
    QTest::newRow("an empty state") << "state = ''";
    QTest::newRow("no state") << "state = NULL";
}

void ExportTest::streamedFileIsTheText()
{
    // The file is written straight as bytes; it stays what the whole text of the same records
    // (csv(), made field by field) gives, byte for byte.
    QFETCH(QString, change);
    QTemporaryDir dir;
    const QString history = dir.filePath("history.sqlite");
    const QDateTime now = QDateTime::currentDateTime();
    {
        ScanStore store(history);
        QVERIFY(store.remember("youtube", "https://www.youtube.com/watch?v=abc", vt::test::makePage("a", 4),
                               std::nullopt, now));
        QVERIFY(store.remember("instagram", "https://www.instagram.com/p/RRR/", vt::test::makePage("b", 3),
                               std::nullopt, now.addSecs(-60)));
        ScanStore::Post reel;
        reel.site = QStringLiteral("instagram");
        reel.url = QStringLiteral("https://www.instagram.com/p/RRR/");
        // The post found at a reel address gives the two-post history a stored address, so the
        // check covers csv() given addresses().
        reel.address = QStringLiteral("https://www.instagram.com/reel/RRR/");
        reel.title = QStringLiteral("T");
        reel.scannedAt = now;
        reel.total = 3;
        QVERIFY(store.record(reel));
    }
    if (!change.isEmpty()) {
        vt::test::RawDb db(history);
        // The change goes straight into SQL so the stored value can be one the store itself would
        // not write, such as a NULL state or a time before 1970.
        QVERIFY(db.exec("UPDATE comments SET " + change + " WHERE id = 'a1'"));
    }
    ScanStore store(history);
    const QString path = dir.filePath("history.csv");
    const auto result = ScanExport::save(store, path);
    QVERIFY2(!result.failed, qPrintable(result.message));
    // Four comments from the first post and three from the second give seven rows.
    QCOMPARE(result.rows, 7);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splitting both sides at each LF lets QCOMPARE point at the first line that differs instead
    // of one long byte string.
    const QList<QByteArray> written = file.readAll().split('\n');
    const QList<QByteArray> expected = ScanExport::csv(store.allComments(100), store.addresses()).toUtf8().split('\n');
    QCOMPARE(written, expected);
}

void ExportTest::postColumnOpensThePost_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("address");   // where it was found; empty when at its key
    QTest::addColumn<QString>("written");
    // When the post was found under another address, that address is written in the post column;
    // otherwise the key itself is written.
    QTest::newRow("reel found under its own page") << "instagram"
                                                   << "https://www.instagram.com/p/RRR/"
                                                   << "https://www.instagram.com/reel/RRR/"
                                                   << "https://www.instagram.com/reel/RRR/";
    QTest::newRow("post at its key") << "instagram"
                                     << "https://www.instagram.com/p/PPP/"
                                     << ""
                                     << "https://www.instagram.com/p/PPP/";
    QTest::newRow("video") << "youtube"
                           << "https://www.youtube.com/watch?v=abc"
                           << ""
                           << "https://www.youtube.com/watch?v=abc";
}

void ExportTest::postColumnOpensThePost()
{
    // The "post" column holds the address that opens the post; the columns and their order stay,
    // and every row of the post carries the same value.
    QFETCH(QString, site);
    QFETCH(QString, key);
    QFETCH(QString, address);
    QFETCH(QString, written);
    QTemporaryDir dir;
    ScanStore store(dir.filePath("posts.sqlite"));
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(store.remember(site, key, vt::test::makePage("c", 3), std::nullopt, now));
    ScanStore::Post post;
    post.site = site;
    post.url = key;
    post.title = QStringLiteral("T");
    post.scannedAt = now;
    post.total = 3;
    // An empty address in the data leaves post.address unset, which is the case where the post was
    // found at its key.
    if (!address.isEmpty())
        post.address = address;
    QVERIFY(store.record(post));
    const QString path = dir.filePath("history.csv");
    const auto result = ScanExport::save(store, path);
    QVERIFY2(!result.failed, qPrintable(result.message));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece after the final CRLF, so the header and three rows give
    // four lines.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.first(), headerLine);   // fromUtf8 drops the byte order mark
    // Each row starts with the site and the expected post value, which shows the post column is
    // still the second one.
    for (const QString &line : lines.mid(1))
        QVERIFY2(line.startsWith(site + QLatin1Char(',') + written + QLatin1Char(',')), qPrintable(line));
}

void ExportTest::failedSaveKeepsOldFile()
{
    ScanStore store(m_dir.filePath("small.sqlite"));
    QVERIFY(store.remember("youtube", "https://www.youtube.com/watch?v=abc", vt::test::makePage("c", 3), std::nullopt,
                           QDateTime::currentDateTime()));
    // A folder that does not exist makes the write itself fail.
    const auto result = ScanExport::save(store, m_dir.filePath("no/such/folder/history.csv"));
    QVERIFY(result.failed);
    QVERIFY2(result.message.startsWith("Couldn't save. "), qPrintable(result.message));
    // The message has to carry a reason after its fixed prefix.
    QCOMPARE(result.message.size() > QStringLiteral("Couldn't save. ").size(), true);
    // The reason travels as data: the owner's line is made from it, not cut out of the message.
    QVERIFY(result.failure);
    // A missing folder is classed as a write failure, unlike the damaged-store case below.
    QCOMPARE(result.failure->kind, ScanExport::Failure::Kind::write);
    QCOMPARE(result.message, QStringLiteral("Couldn't save. ") + result.failure->reason);
}

void ExportTest::unusableStoreIsAFailure()
{
    // Eight kilobytes of the letter x is not a database the store can read.
    QFile junk(m_dir.filePath("junk.sqlite"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'x'));
    junk.close();
    ScanStore store(junk.fileName());
    const QString path = m_dir.filePath("empty.csv");
    const auto result = ScanExport::save(store, path);
    QVERIFY(result.failed);   // not a header-only file claimed as the history
    QVERIFY2(result.message.contains("damaged"), qPrintable(result.message));
    QVERIFY(result.failure);
    // The reason comes from reading the store, so its kind is anything but write.
    QVERIFY2(result.failure->kind != ScanExport::Failure::Kind::write, qPrintable(result.failure->reason));
    QVERIFY2(result.failure->reason.contains("damaged"), qPrintable(result.failure->reason));
    // A failed read must create no file at the chosen path.
    QVERIFY(!QFile::exists(path));
}

void ExportTest::datesAsQtWritesThem_data()
{
    QTest::addColumn<QDateTime>("at");
    // Rows cover the epoch, leap days, a non-leap century, times before 1970, the year limits,
    // local time and a half-hour offset; each one is written as its UTC time.
    QTest::newRow("epoch") << QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    QTest::newRow("leap day, last millisecond")
        << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), QTimeZone::utc());
    QTest::newRow("century leap day") << QDateTime(QDate(2000, 2, 29), QTime(12, 0), QTimeZone::utc());
    QTest::newRow("not a leap year") << QDateTime(QDate(2100, 3, 1), QTime(0, 0, 1), QTimeZone::utc());
    QTest::newRow("before 1970") << QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 500), QTimeZone::utc());
    QTest::newRow("last second of 9999") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), QTimeZone::utc());
    QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 1), QTime(0, 0), QTimeZone::utc());
    QTest::newRow("local time") << QDateTime(QDate(2026, 7, 1), QTime(9, 30, 15, 250), Qt::LocalTime);
    QTest::newRow("an offset") << QDateTime(QDate(2026, 1, 1), QTime(0, 30), QTimeZone(5 * 3600 + 1800));
}

void ExportTest::datesAsQtWritesThem()
{
    QFETCH(QDateTime, at);
    ScanStore::Record r = record();
    r.firstSeenAt = at;
    r.lastSeenAt = at;
    r.deletedAt = at;
    r.publishedAt = double(at.toMSecsSinceEpoch());
    // QDateTime fields are converted to UTC and written in ISO form without milliseconds: 00:30 at
    // +05:30 becomes 19:00 of the previous day.
    const QString expected = at.toUTC().toString(Qt::ISODate);
    // published_at rounds its milliseconds down to the whole second, toward earlier times. So
    // 23:59:59.500 before 1970 is -500 ms, floor(-0.5) is -1, and the field reads 23:59:59, not
    // the next second.
    const QString published = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(double(at.toMSecsSinceEpoch()) / 1000.0))
                                                                 * 1000,
                                                             QTimeZone::utc())
                                  .toUTC()
                                  .toString(Qt::ISODate);
    const QStringList fields = fieldsOf(ScanExport::line(r));
    QCOMPARE(fields.at(9), published);
    QCOMPARE(fields.at(11), expected);
    QCOMPARE(fields.at(12), expected);
    QCOMPARE(fields.at(13), expected);
}

void ExportTest::cancelledSaveKeepsEarlierFile_data()
{
    // Progress is reported at 0 and then at multiples of progressStep; the callback returns false
    // at the stopAt report, which asks save() to stop.
    QTest::addColumn<qint64>("stopAt");   // rows written when the owner cancels
    QTest::newRow("before the first row") << qint64(0);
    QTest::newRow("part way") << ScanExport::progressStep * 2;
}

void ExportTest::cancelledSaveKeepsEarlierFile()
{
    QFETCH(qint64, stopAt);
    QTemporaryDir dir;
    ScanStore store(dir.filePath("history.sqlite"));
    QVERIFY(store.remember("youtube", "https://www.youtube.com/watch?v=abc", vt::test::makePage("c", 9000),
                           std::nullopt, QDateTime::currentDateTime()));
    const QString path = dir.filePath("history.csv");
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier export\r\n");
    earlier.close();

    QList<qint64> seen;
    const auto result = ScanExport::save(store, path, [&](qint64 done, qint64 total) {
        seen.append(done);
        // Returning true keeps the save going; the check on total makes sure the callback is given
        // the store's full count of 9000.
        return total == 9000 && done < stopAt;
    });
    QVERIFY(result.cancelled);
    QVERIFY(!result.failed);
    // The last report seen is the one that cancelled, so no report follows a cancel.
    QCOMPARE(seen.last(), stopAt);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("an earlier export\r\n"));
    // Only the earlier file is left, with no temporary file named after it.
    QCOMPARE(QDir(dir.path()).entryList({"*.csv*"}, QDir::Files), QStringList{"history.csv"});   // no partial file
}

void ExportTest::jobReportsProgressBesideTheWindow()
{
    QTemporaryDir dir;
    ScanStore store(dir.filePath("history.sqlite"));
    const int rows = 9000;
    QVERIFY(store.remember("youtube", "https://www.youtube.com/watch?v=abc", vt::test::makePage("c", rows),
                           std::nullopt, QDateTime::currentDateTime()));
    const QString path = dir.filePath("history.csv");
    // The job runs the save away from the calling thread, and its signals reach this thread
    // through the event loop that QTRY_COMPARE_WITH_TIMEOUT keeps spinning.
    ExportJob job(&store, path);
    QSignalSpy progress(&job, &ExportJob::progress);
    QSignalSpy finished(&job, &ExportJob::finished);
    job.start();
    // running() is already true right after start() and turns false once finished has been
    // emitted.
    QVERIFY(job.running());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
    QVERIFY(!job.running());
    // finished carries the save's Result as its first argument.
    const auto result = finished.first().first().value<ScanExport::Result>();
    QVERIFY2(!result.failed && !result.cancelled, qPrintable(result.message));
    QCOMPARE(result.rows, rows);
    // From nothing to every row, never backwards, every row of the total.
    QVERIFY(progress.size() >= 3);
    // Starts below zero so that a first report of 0 passes the not-backwards check.
    qint64 last = -1;
    for (const QList<QVariant> &p : progress) {
        QVERIFY(p.at(0).toLongLong() >= last);
        QCOMPARE(p.at(1).toLongLong(), qint64(rows));
        last = p.at(0).toLongLong();
    }
    QCOMPARE(progress.first().at(0).toLongLong(), 0);
    QCOMPARE(last, qint64(rows));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The job's file equals csv() of the same rows, as with a direct save().
    QVERIFY(file.readAll() == ScanExport::csv(store.allComments(rows)).toUtf8());
}

void ExportTest::cancelledJobKeepsEarlierFile()
{
    QTemporaryDir dir;
    const QString history = dir.filePath("history.sqlite");
    ScanStore store(history);
    QVERIFY(store.remember("youtube", "https://www.youtube.com/watch?v=abc", vt::test::makePage("c", 5000),
                           std::nullopt, QDateTime::currentDateTime()));
    const QString path = dir.filePath("history.csv");
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier export\r\n");
    earlier.close();

    // Another copy holds the file while the export starts, so that the cancel surely comes first.
    vt::test::RawDb other(history);
    // The exclusive transaction holds the database, so the job's reader cannot start before
    // cancel() is called and COMMIT lets it go on.
    QVERIFY(other.exec("BEGIN EXCLUSIVE"));
    ExportJob job(&store, path);
    QSignalSpy finished(&job, &ExportJob::finished);
    job.start();
    job.cancel();
    QVERIFY(other.exec("COMMIT"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
    const auto result = finished.first().first().value<ScanExport::Result>();
    QVERIFY(result.cancelled);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("an earlier export\r\n"));
    QCOMPARE(QDir(dir.path()).entryList({"*.csv*"}, QDir::Files), QStringList{"history.csv"});
    // The history itself was never changed by the export's reader.
    QCOMPARE(store.stats().comments, 5000);
}

void ExportTest::windowWritesDuringTheExportRead_data()
{
    QTest::addColumn<QString>("write");
    // Each row names one kind of write made by the window connection while the export's read is in
    // progress.
    QTest::newRow("deletion mark") << "deleted";
    QTest::newRow("a scan's comments") << "scan";
    QTest::newRow("a run") << "run";
    QTest::newRow("a scan's whole record") << "record";
}

void ExportTest::windowWritesDuringTheExportRead()
{
    // The export's thread reads a post in one statement; the window writes while that read is
    // under way (here from inside it, where its progress is told), and must neither wait for the
    // read to end nor be refused.
    QFETCH(QString, write);
    QTemporaryDir dir;
    const QString post = QStringLiteral("https://www.youtube.com/watch?v=abc");
    ScanStore window(dir.filePath("history.sqlite"));
    QVERIFY(
        window.remember("youtube", post, vt::test::makePage("c", 5000), std::nullopt, QDateTime::currentDateTime()));
    // The export reads through its own read-only connection, while the window keeps its writable
    // one on the same file.
    ScanStore reader(window.path(), ScanStore::Access::readOnly);
    bool wrote = false;
    bool tried = false;
    const ScanExport::Result result = ScanExport::save(reader, dir.filePath("history.csv"), [&](qint64 done, qint64) {
        // The write is made once, at the first report after row zero, when the read has already
        // begun.
        if (done != ScanExport::progressStep)
            return true;
        tried = true;
        const QDateTime now = QDateTime::currentDateTime();
        if (write == QLatin1String("deleted")) {
            wrote = window.markDeleted(ScanStore::PostKey{"youtube", post}, {"c7"}, now);
        } else if (write == QLatin1String("scan")) {
            wrote = window.remember("youtube", post, vt::test::makePage("n", 300), std::nullopt, now);
        } else if (write == QLatin1String("run")) {
            ScanStore::Run run;
            run.session = "s";
            run.site = "youtube";
            run.post = post;
            run.at = now;
            // log() returns a nonzero value when the run is stored.
            wrote = window.log(run, {}) != 0;
        } else {
            ScanStore::ScanRecord record;
            record.comments = vt::test::makePage("r", 300);
            record.post.site = "youtube";
            // The whole scan record goes to another post, so this case writes beside the post
            // being read.
            record.post.url = "https://www.youtube.com/watch?v=other";
            record.post.title = "Other";
            record.post.scannedAt = now;
            wrote = window.recordScan(record).stored;
        }
        return true;
    });
    QVERIFY(tried);
    QVERIFY2(wrote, qPrintable(window.lastError()));
    QVERIFY2(!result.failed, qPrintable(result.message));
    // The 300 comments added to the same post during the read are not counted.
    QCOMPARE(result.rows, 5000);   // the export shows the history as it was when its read began
    // The window's connection ends without an error after writing during the read.
    QVERIFY(window.lastError().isEmpty());
}

void ExportTest::nameSwappedForALinkWhileSaving()
{
    // Someone who can write the export folder swaps the chosen name between a plain file and a link
    // to a pipe while exports save there, one after another: the pipe stays a pipe.
    QTemporaryDir dir;
    ScanStore store(dir.filePath("history.sqlite"));
    QVERIFY(store.remember("youtube", "https://www.youtube.com/watch?v=abc", vt::test::makePage("c", 200), std::nullopt,
                           QDateTime::currentDateTime()));
    QTemporaryDir folder;
    // The named pipe is made in its own folder with mode 0600; the test fails at once if it cannot
    // be made.
    const QByteArray pipe = QFile::encodeName(folder.filePath("pipe"));
    QVERIFY(::mkfifo(pipe.constData(), 0600) == 0);
    const QString path = folder.filePath("history.csv");
    // lstat does not follow links, so a link or a plain file left at the pipe's name counts as the
    // pipe being replaced.
    auto isPipe = [&] {
        struct stat info { };
        return ::lstat(pipe.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    };

    std::atomic_bool stop = false;
    std::thread swapper([&] {
        const QByteArray name = QFile::encodeName(path);
        const QByteArray link = QFile::encodeName(folder.filePath("link.tmp"));
        const QByteArray plain = QFile::encodeName(folder.filePath("plain.tmp"));
        // Each turn first puts a new link to the pipe in place of the chosen name, then a new
        // empty plain file. Each rename replaces the name in one step, so a save always finds one
        // or the other.
        while (!stop) {
            ::unlink(link.constData());
            if (::symlink(pipe.constData(), link.constData()) == 0)
                ::rename(link.constData(), name.constData());
            const int fd = ::open(plain.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
                ::rename(plain.constData(), name.constData());
            }
        }
    });
    // If a check leaves the function early, the guard still stops the thread and joins it.
    auto join = qScopeGuard([&] {
        stop = true;
        swapper.join();
    });
    QElapsedTimer clock;
    clock.start();
    int exports = 0;
    QStringList odd;   // failures that are no refusal
    // Saves run until the pipe is lost, 400 saves are done, or 30 seconds pass, whichever comes
    // first.
    while (isPipe() && exports < 400 && clock.elapsed() < 30000) {
        const ScanExport::Result result = ScanExport::save(store, path);
        ++exports;
        // A save may be refused when it meets the link; any other failure is collected to show at
        // the end.
        if (result.failed && result.failure->kind != ScanExport::Failure::Kind::refused)
            odd.append(result.message);
    }
    // The guard is dismissed and the thread joined here, so the folder no longer changes while it
    // is checked.
    join.dismiss();
    stop = true;
    swapper.join();
    QVERIFY2(isPipe(), qPrintable(QStringLiteral("replaced after %1 exports").arg(exports)));
    QVERIFY2(odd.isEmpty(), qPrintable(odd.join('\n')));
    // No export left its unfinished file beside the name or the pipe.
    const QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : left)
        QVERIFY2(QStringList({"pipe", "history.csv", "link.tmp", "plain.tmp"}).contains(entry), qPrintable(entry));
}

int main(int argc, char **argv)
{
    // User folders are isolated before the application object exists, so the tests do not touch
    // the real user's files.
    vt::test::isolateUserFolders();
    // The messages the tests compare, such as "Couldn't save. " and "damaged", are in English, so
    // VT_LANG is set to en before the application starts.
    qputenv("VT_LANG", "en");
    QCoreApplication app(argc, argv);
    ExportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_export.moc"
