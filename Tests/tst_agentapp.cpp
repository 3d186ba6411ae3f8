// The real program driven as an agent drives it: started headless on the fixture site with a post
// open, it writes its control file; a scan asked over HTTP with the file's token collects and
// judges the post, keeps the settings it was given and reaches the history, and a wrong token is
// refused in the run's language. Its folders may be the owner's links to folders elsewhere; a
// setting it cannot save is said in the reply.
#include "FakeService.h"
#include "FixtureSite.h"
#include "LockingProgram.h"
#include "Store/PostKeys.h"
#include "Store/ScanStore.h"
#include "StoreTestData.h"
#include "WebTestMain.h"
#include "YouTubeFixture.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>

#include <unistd.h>

using vt::test::FakeService;
using vt::test::FixtureSite;
using vt::test::YouTubeFixture;
using vt::test::YtComment;

namespace {

const QString kVideo = QStringLiteral("agentApp001");

// One command over the control server; the fixture site answers from this event loop, so the
// reply is awaited by running it.
QJsonObject post(quint16 port, const QByteArray &token, const QJsonObject &body, int *status, int timeoutMs)
{
    QNetworkAccessManager net;
    net.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/cmd").arg(port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("X-VT-Token", token);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = net.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

// A request to the control server whose reply is awaited later.
QNetworkReply *send(QNetworkAccessManager &net, quint16 port, const QByteArray &token, const QJsonObject &body)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/cmd").arg(port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("X-VT-Token", token);
    return net.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How many comments the history file holds read alone, without the log beside it: a copy of it.
qint64 commentsInTheFileAlone(const QString &path)
{
    QTemporaryDir copy;
    if (!QFile::copy(path, copy.filePath("alone.sqlite")))
        return -1;
    ScanStore alone(copy.filePath("alone.sqlite"), ScanStore::Access::readOnly);
    return alone.isOpen() ? alone.stats().comments : -1;
}

// The program run on the fixture site with its folders in a home of its own, and the control
// file it writes.
struct Program {
    QTemporaryDir home;
    QProcess process;
    QString data = home.filePath("data/Veltrane");
    quint16 port = 0;
    QByteArray token;

    Program()
    {
        for (const char *sub : {"config/Veltrane", "data/Veltrane", "cache"})
            QDir(home.path()).mkpath(sub);
        // No scan on open and no AI check: the agent's commands are the ones to see.
        QFile settings(home.filePath("config/Veltrane/settings.json"));
        if (settings.open(QIODevice::WriteOnly))
            settings.write(R"({"vt.scanOnOpen": false, "vt.aiOn": false})");
    }
    ~Program() { kill(); }
    QString history() const { return data + "/scans.sqlite"; }

    bool start(const QUrl &service)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *sub : {"config", "data", "cache"})
            env.insert(QString("XDG_%1_HOME").arg(QString(sub).toUpper()), home.filePath(sub));
        env.insert("VT_START_URL", YouTubeFixture::watchUrl(kVideo).toString());
        env.insert("VT_LANG", "en");
        env.insert("VT_SERVER_URL", service.toString());
        QFile::remove(data + "/control.json");
        process.setProcessEnvironment(env);
        process.start(VT_BINARY_DIR "/VeltraneBrowser");
        if (!process.waitForStarted()
            || !QTest::qWaitFor([&] { return QFile::exists(data + "/control.json"); }, 120000))
            return false;
        QFile control(data + "/control.json");
        if (!control.open(QIODevice::ReadOnly))
            return false;
        const QJsonObject file = QJsonDocument::fromJson(control.readAll()).object();
        port = quint16(file.value("port").toInt());
        token = file.value("token").toString().toUtf8();
        return port > 0 && !token.isEmpty();
    }
    QJsonObject command(const QJsonObject &body, int timeoutMs = 240000)
    {
        int status = 0;
        return post(port, token, body, &status, timeoutMs);
    }
    // The agent's scan of the open post, asked again until the page lets one start.
    QJsonObject scan()
    {
        QJsonObject scanned;
        // Its last reply says why when no scan could start; the caller checks it.
        (void)QTest::qWaitFor(
            [&] {
            scanned = command({{"cmd", "scan"}, {"args", QJsonObject{{"limit", 0}}}});
            return scanned.value("ok").toBool();
            },
            120000);
        return scanned;
    }
    // SIGTERM, as the session or the owner's shell ends it; empty when it ended cleanly, else how
    // it ended and the end of what it said.
    QString terminate()
    {
        ::kill(process.processId(), SIGTERM);
        if (QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 120000)
            && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return QString();
        return QStringLiteral("running %1, status %2, code %3: %4")
            .arg(process.state() != QProcess::NotRunning)
            .arg(process.exitStatus())
            .arg(process.exitCode())
            .arg(QString::fromUtf8(process.readAllStandardError().right(1500)));
    }
    void kill()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

}   // namespace

class AgentAppTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QList<YtComment> mixed =
            YouTubeFixture::load(QStringLiteral(VT_FIXTURES_DIR "/youtube/comments-mixed.json"), now);
        auto *yt = new YouTubeFixture(this);
        yt->addVideo({kVideo, QStringLiteral("Agent test video"), false, false, mixed});
        yt->install(*FixtureSite::shared());
        m_expected = int(yt->video(kVideo)->comments.size());
        m_service = new FakeService(this);
        QVERIFY(m_service->start());
    }

    // Where the program keeps its settings and its data: folders of its own, or the owner's links
    // to folders elsewhere (dotfile managers make them), or a settings folder it may not write.
    void scanOverTheControlServer_data()
    {
        QTest::addColumn<QString>("folders");
        QTest::newRow("folders of their own") << "own";
        QTest::newRow("the owner's links to folders elsewhere") << "linked";
        QTest::newRow("a settings folder linked by another user") << "foreign";
    }

    void scanOverTheControlServer()
    {
        QFETCH(QString, folders);
        if (folders == "foreign" && ::geteuid() != 0)
            QSKIP("only root can give a link to another user");
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *sub : {"config", "data", "cache"}) {
            QDir(home.path()).mkpath(sub);
            env.insert(QString("XDG_%1_HOME").arg(QString(sub).toUpper()), home.filePath(sub));
        }
        env.insert("VT_START_URL", YouTubeFixture::watchUrl(kVideo).toString());
        env.insert("VT_LANG", "en");
        env.insert("VT_SERVER_URL", m_service->url().toString());
        // The folders the files land in, whatever the program's own names lead to.
        QString config = home.filePath("config/Veltrane");
        QString data = home.filePath("data/Veltrane");
        if (folders != "own") {
            const QString elsewhere = home.filePath("dotfiles/config");
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(QFile::link(elsewhere, config));
            config = elsewhere;
        }
        if (folders == "linked") {
            const QString elsewhere = home.filePath("dotfiles/data");
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(QFile::link(elsewhere, data));
            data = elsewhere;
        }
        QVERIFY(QDir().mkpath(config));
        // No scan on open: the agent's scan is the one to see. No AI check either: the account the
        // program makes on the stand-in service would have it ask the owner first.
        QFile settings(config + "/settings.json");
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(R"({"vt.scanOnOpen": false, "vt.aiOn": false})");
        settings.close();
        if (folders == "foreign")
            QCOMPARE(::lchown(QFile::encodeName(home.filePath("config/Veltrane")).constData(), 65534, 65534), 0);

        QProcess program;
        program.setProcessEnvironment(env);
        program.start(VT_BINARY_DIR "/VeltraneBrowser");
        QVERIFY(program.waitForStarted());
        auto stopProgram = qScopeGuard([&] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished();
            }
        });

        const QString controlPath = data + "/control.json";
        QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(controlPath); }, 60000),
                 qPrintable(program.readAllStandardError().right(800)));
        QFile control(controlPath);
        QVERIFY(control.open(QIODevice::ReadOnly));
        const QJsonObject file = QJsonDocument::fromJson(control.readAll()).object();
        QCOMPARE(control.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        const quint16 port = quint16(file.value("port").toInt());
        const QByteArray token = file.value("token").toString().toUtf8();
        QVERIFY(port > 0 && !token.isEmpty());

        // Refusals speak the run's language, as every other reply to the agent.
        int status = 0;
        const QJsonObject refused = post(port, "not-the-token", {{"cmd", "snapshot"}}, &status, 10000);
        QCOMPARE(status, 403);
        QCOMPARE(refused.value("error").toString(), QStringLiteral("The connection isn't allowed."));

        // The scan is refused, changing nothing, until the post has loaded and the model knows it.
        QJsonObject scanned;
        QVERIFY(QTest::qWaitFor(
            [&] {
            scanned = post(port, token, {{"cmd", "scan"}, {"args", QJsonObject{{"limit", 0}}}}, &status, 240000);
            return scanned.value("ok").toBool();
            },
            90000));
        QCOMPARE(status, 200);
        QVERIFY2(scanned.value("ok").toBool(), qPrintable(QJsonDocument(scanned).toJson()));
        const QJsonObject state = scanned.value("result").toObject();
        QVERIFY(state.value("hasScanned").toBool());
        QCOMPARE(state.value("items").toArray().size(), m_expected);
        QVERIFY2(state.value("recorded").toBool(), qPrintable(QJsonDocument(state).toJson()));

        // The limit the agent gave is the owner's setting from now on, or the reply says it is not.
        settings.open(QIODevice::ReadOnly);
        const QJsonObject kept = QJsonDocument::fromJson(settings.readAll()).object();
        settings.close();
        if (folders == "foreign") {
            QVERIFY2(state.value("settingsError").toString().contains("another user"),
                     qPrintable(QJsonDocument(state).toJson()));
            // The status line says it as well, after the scan's own sentence, and keeps saying it.
            const QString unsaved = "Settings couldn't be saved, so changes hold only until the app closes: ";
            QVERIFY2(state.value("status").toString().contains(unsaved), qPrintable(QJsonDocument(state).toJson()));
            const QJsonObject later = post(port, token, {{"cmd", "comments"}}, &status, 60000);
            QVERIFY2(later.value("result").toObject().value("status").toString().contains(unsaved),
                     qPrintable(QJsonDocument(later).toJson()));
            QCOMPARE(kept, (QJsonObject{{"vt.scanOnOpen", false}, {"vt.aiOn", false}}));
        } else {
            QVERIFY2(!state.contains("settingsError"), qPrintable(QJsonDocument(state).toJson()));
            QCOMPARE(kept.value("vt.limit"), QJsonValue(0));
        }

        // The history holds the post, and the account made for this computer is kept, owner-only.
        const QJsonObject history = post(port, token, {{"cmd", "history"}}, &status, 60000);
        QVERIFY2(!history.value("result").toObject().contains("historyError"),
                 qPrintable(QJsonDocument(history).toJson()));
        QCOMPARE(history.value("result").toObject().value("posts").toArray().size(), 1);
        QVERIFY(QFile::exists(data + "/scans.sqlite"));
        // (Named after the stand-in service's address, so that it never replaces the real one.)
        QStringList accounts;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
            accounts = QDir(data).entryList({"account*.json"}, QDir::Files);
            return !accounts.isEmpty();
                     },
                     60000),
                 qPrintable(program.readAllStandardError().right(800)));
        QCOMPARE(QFile::permissions(data + "/" + accounts.first()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        ::kill(program.processId(), SIGTERM);
        QVERIFY(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 60000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!QFile::exists(controlPath));
    }

    // Another program keeps an earlier run's history locked the whole run: the agent's scan waits
    // for the history, its stop ends it, and the failed run it leaves cannot be saved. SIGTERM
    // ends the program cleanly with that run kept beside the history, which stays as it was; the
    // next start, with the lock gone, saves it.
    void quitKeepsWhatTheHistoryCouldNotTake()
    {
        Program program;
        {
            ScanStore earlier(program.history());
            QVERIFY(earlier.remember("youtube", "https://www.youtube.com/watch?v=earlierPost",
                                     {Comment{.id = "e1", .text = "An earlier comment", .state = "ok"}}, std::nullopt,
                                     QDateTime::currentDateTime()));
        }
        const QByteArray before = bytesOf(program.history());
        vt::test::LockingProgram other(program.history());
        if (QTest::currentTestFailed())
            return;

        QVERIFY2(program.start(m_service->url()), qPrintable(program.process.readAllStandardError().right(800)));
        // The scan is asked again until the page lets one start; then it waits for the history.
        QNetworkAccessManager net;
        net.setProxy(QNetworkProxy::NoProxy);
        std::unique_ptr<QNetworkReply> scanning;
        const QString waits = QStringLiteral("another program keeps it locked");
        QVERIFY(QTest::qWaitFor(
            [&] {
            if (!scanning || scanning->isFinished())
                scanning.reset(send(net, program.port, program.token, {{"cmd", "scan"}}));
            return program.command({{"cmd", "comments"}}, 60000)
                .value("result")
                .toObject()
                .value("status")
                .toString()
                .contains(waits);
            },
            240000));
        QVERIFY(program.command({{"cmd", "stop"}}).value("ok").toBool());
        QVERIFY(QTest::qWaitFor([&] { return scanning->isFinished(); }, 120000));
        const QJsonObject stopped = QJsonDocument::fromJson(scanning->readAll()).object();
        QVERIFY2(stopped.value("error").toString().contains("while it waited for the history"),
                 qPrintable(QJsonDocument(stopped).toJson()));

        QCOMPARE(program.terminate(), QString());
        QCOMPARE(bytesOf(program.history()), before);
        QVERIFY(!QFile::exists(program.history() + "-wal"));
        const QStringList keptFiles = vt::test::keptFiles(program.history());
        QVERIFY2(keptFiles.size() == 1, qPrintable(program.process.readAllStandardError().right(800)));
        const QString kept = keptFiles.first();
        QVERIFY(bytesOf(kept).contains("while it waited for the history"));

        QVERIFY(other.letGo());
        QVERIFY2(program.start(m_service->url()), qPrintable(program.process.readAllStandardError().right(800)));
        const QString post = PostKeys::canonical(YouTubeFixture::watchUrl(kVideo).toString())->url;
        QJsonArray runs;
        QVERIFY(QTest::qWaitFor(
            [&] {
            runs = program.command({{"cmd", "history"}, {"args", QJsonObject{{"post", post}}}})
                       .value("result")
                       .toObject()
                       .value("runs")
                       .toArray();
            return !runs.isEmpty();
            },
            120000));
        QCOMPARE(runs.size(), 1);
        QVERIFY2(QJsonDocument(runs).toJson().contains("while it waited for the history"),
                 qPrintable(QJsonDocument(runs).toJson()));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(kept), 60000);
        QCOMPARE(program.terminate(), QString());
    }

    void quitFoldsTheLogIn_data()
    {
        QTest::addColumn<bool>("otherReads");
        QTest::newRow("the program alone") << false;
        QTest::newRow("another program has the history open") << true;
    }

    // A new history, the agent's scan of the post, then SIGTERM at once: the history file alone
    // holds the scan, copied or moved without the log beside it. The log and its index are gone
    // unless another program still has the file open.
    void quitFoldsTheLogIn()
    {
        QFETCH(bool, otherReads);
        Program program;
        QVERIFY2(program.start(m_service->url()), qPrintable(program.process.readAllStandardError().right(800)));
        const QJsonObject scanned = program.scan();
        QVERIFY2(scanned.value("result").toObject().value("recorded").toBool(),
                 qPrintable(QJsonDocument(scanned).toJson()));
        QProcess other;
        if (otherReads) {
            other.start(VT_BINARY_DIR "/store_writer", {program.history(), "read"});
            QVERIFY(other.waitForStarted());
            QVERIFY(other.waitForReadyRead(60000) && other.readAllStandardOutput().startsWith("reading"));
        }
        auto letGo = qScopeGuard([&] {
            if (other.state() != QProcess::NotRunning) {
                other.write("\n");
                other.waitForFinished(30000);
            }
        });
        QCOMPARE(program.terminate(), QString());
        QCOMPARE(commentsInTheFileAlone(program.history()), qint64(m_expected));
        QCOMPARE(QFile::exists(program.history() + "-wal"), otherReads);
        QCOMPARE(QFile::exists(program.history() + "-shm"), otherReads);
    }

private:
    int m_expected = 0;
    FakeService *m_service = nullptr;
};

VT_WEB_TEST_MAIN(AgentAppTest)

#include "tst_agentapp.moc"
