// scripts/demo.sh as the owner starts it, in a copy of the project whose build and stand-ins are
// small scripts: each start begins with an empty history, and nothing kept beside the last run's
// history is saved into it; the accounts earlier starts made on the stand-in service go with it,
// the demo's settings and other accounts stay.
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes, bool program = false)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return !program || file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}   // namespace

class DemoScriptTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithAnEmptyHistory_data();
    void startsWithAnEmptyHistory();
};

void DemoScriptTest::startsWithAnEmptyHistory_data()
{
    QTest::addColumn<QString>("file");   // in the demo's data folder, from the run before
    QTest::addColumn<bool>("stays");
    QTest::newRow("the history") << "scans.sqlite" << false;
    QTest::newRow("its log") << "scans.sqlite-wal" << false;
    QTest::newRow("its log's index") << "scans.sqlite-shm" << false;
    QTest::newRow("the changes an earlier version kept beside it") << "scans.sqlite-held.json" << false;
    QTest::newRow("the changes a run kept beside it") << "scans.sqlite-held-3f09a2c4d81e67b5.json" << false;
    QTest::newRow("the settings") << "settings.json" << true;
    // The stand-in service listens on another port at each start.
    QTest::newRow("the account an earlier start made on the stand-in service")
        << "account-127.0.0.1-41234.json" << false;
    QTest::newRow("the account on the real service") << "account.json" << true;
    QTest::newRow("the account on another service") << "account-api.example.com-8443.json" << true;
}

void DemoScriptTest::startsWithAnEmptyHistory()
{
    QFETCH(QString, file);
    QFETCH(bool, stays);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString source = QStringLiteral(VT_SOURCE_DIR "/scripts/demo.sh");
    QFile script(source);
    QVERIFY(script.open(QIODevice::ReadOnly));
    QVERIFY(writeFile(root.filePath("scripts/demo.sh"), script.readAll(), true));
    // Set-up and build have nothing to do here.
    QVERIFY(writeFile(root.filePath("scripts/setup.sh"), "exit 0\n", true));
    QVERIFY(writeFile(root.filePath("scripts/build.sh"), "exit 0\n", true));
    // The stand-ins print what the application needs to reach them and wait to be stopped.
    QVERIFY(writeFile(root.filePath("build/fixture_site"),
                      "#!/bin/sh\necho 'export QTWEBENGINE_CHROMIUM_FLAGS=--none'\nexec sleep 120\n", true));
    QVERIFY(writeFile(root.filePath("build/fake_service"), "#!/bin/sh\necho 'http://127.0.0.1:9/'\nexec sleep 120\n",
                      true));
    // The application writes down what its data folder holds when it starts.
    QVERIFY(writeFile(root.filePath("build/VeltraneBrowser"),
                      "#!/bin/sh\nls -A \"$XDG_DATA_HOME/Veltrane\" > \"$XDG_DATA_HOME/../found.txt\"\n", true));
    const QString data = root.filePath("build/demo/data/Veltrane");
    QVERIFY(writeFile(QDir(data).filePath(file), "from the run before"));

    QProcess demo;
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.start(QStringLiteral("bash"), {root.filePath("scripts/demo.sh")});
    QVERIFY(demo.waitForStarted());
    QVERIFY2(demo.waitForFinished(60000), "the demo did not end with its window");
    QVERIFY2(demo.exitStatus() == QProcess::NormalExit && demo.exitCode() == 0, demo.readAll().constData());

    QFile found(root.filePath("build/demo/found.txt"));
    QVERIFY2(found.open(QIODevice::ReadOnly), "the application was not started");
    const QStringList seen = QString::fromUtf8(found.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(seen.contains(file), stays);
    QCOMPARE(QFile::exists(QDir(data).filePath(file)), stays);
}

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    DemoScriptTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_demoscript.moc"
