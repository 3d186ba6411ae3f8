#pragma once
// The application as the owner runs it, in a process of its own: interop_app (its window, model,
// history and control server on the fixture site, the owner's deletion question answered on its
// input), with its settings and cache in a home of its own and its data where the test says.
//
//   vt::test::InteropProgram program;          // data in the home too
//   QVERIFY(program.start());
//   program.command({{"cmd", "scan"}, {"args", QJsonObject{{"limit", 0}}}});

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace vt::test {

struct InteropProgram {
    QTemporaryDir home;
    QProcess process;
    QString data;   // its "Veltrane" data folder
    QString postUrl;
    quint16 port = 0;
    QByteArray token;

    // `dataHome` is its XDG_DATA_HOME; none puts it in the home.
    explicit InteropProgram(const QString &dataHome = QString())
        : data((dataHome.isEmpty() ? home.filePath("data") : dataHome) + "/Veltrane")
    {
        QDir().mkpath(data);
        for (const char *sub : {"config/Veltrane", "cache"})
            QDir(home.path()).mkpath(sub);
    }
    ~InteropProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    QString history() const { return data + "/scans.sqlite"; }

    // Started, and ready for commands once it said so and wrote its control file.
    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        env.insert("XDG_DATA_HOME", QFileInfo(data).path());
        env.insert("VT_LANG", "en");
        process.setProcessEnvironment(env);
        process.start(VT_BINARY_DIR "/interop_app");
        if (!process.waitForStarted() || !QTest::qWaitFor([&] { return process.canReadLine(); }, 180000))
            return false;
        const QList<QByteArray> ready = process.readLine().trimmed().split(' ');
        if (ready.size() != 3 || ready.at(0) != "ready")
            return false;
        port = quint16(ready.at(1).toUInt());
        postUrl = QString::fromUtf8(ready.at(2));
        QFile control(data + "/control.json");
        if (!control.open(QIODevice::ReadOnly))
            return false;
        token = QJsonDocument::fromJson(control.readAll()).object().value("token").toString().toUtf8();
        return port > 0 && !token.isEmpty();
    }

    // A command over the control server, `meanwhile` run at each turn of the wait; an empty object
    // when no answer came within `waitMs`.
    QJsonObject command(const QJsonObject &body, const std::function<void()> &meanwhile = {}, int waitMs = 300000)
    {
        QNetworkAccessManager net;
        net.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/cmd").arg(port)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("X-VT-Token", token);
        std::unique_ptr<QNetworkReply> reply(net.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        const bool answered = QTest::qWaitFor(
            [&] {
            if (meanwhile)
                meanwhile();
            return reply->isFinished();
            },
            waitMs);
        return answered ? QJsonDocument::fromJson(reply->readAll()).object() : QJsonObject();
    }
};

}   // namespace vt::test
