// A history on a full disk: the check says that the disk is full (not a bare I/O error), the
// agent's scan answers, unrecorded and saying why, and freeing space lets the history open.
//
// The disk is a SmallDisk, which the real program started from here shares; where the machine
// allows none, the tests skip.
#include "StoreTestData.h"
#include "Store/ScanStore.h"
#include "Store/StoreThread.h"
#include "InteropProgram.h"
#include "SmallDisk.h"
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

#include <memory>

namespace {

using vt::test::SmallDisk;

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
    SmallDisk::enterMountNamespace();
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    FullDiskTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fulldisk.moc"
