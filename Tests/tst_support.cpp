// The test harness itself: awaiting coroutines must return values, rethrow and time out.
#include "Await.h"
#include "TestHttpServer.h"
#include "TestMain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslError>
#include <QSslSocket>

#include <QTest>
#include <QTimer>
#include <QCoro/QCoroTimer>

using namespace std::chrono_literals;

namespace {

// Resolves to value after a 10 ms timer; the QTimer lives in the coroutine frame, so it survives
// the suspension at co_await.
QCoro::Task<int> later(int value)
{
    QTimer timer;
    timer.start(10ms);
    co_await timer;
    co_return value;
}

// Awaits later(0) before throwing, so the exception is raised after a resumption rather than when
// the task starts, which is the case await must rethrow.
QCoro::Task<int> failing()
{
    co_await later(0);
    throw std::runtime_error("boom");
}

// The one-hour timer keeps this task unfinished well past the 100 ms limit passed to await below.
QCoro::Task<int> never()
{
    QTimer timer;
    timer.start(1h);
    co_await timer;
    co_return 0;
}

// The sslErrors handler lets the https rows accept the test certificate; the caller owns the
// returned reply and deletes it.
QNetworkReply *get(QNetworkAccessManager &net, const QUrl &url)
{
    QNetworkReply *reply = net.get(QNetworkRequest(url));
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply] { reply->ignoreSslErrors(); });
    return reply;
}

}   // namespace

using vt::test::HttpReply;
using vt::test::HttpRequest;
using vt::test::HttpResponder;

class SupportTest : public QObject {
    Q_OBJECT
private slots:
    void awaitReturnsTheValue() { QCOMPARE(vt::test::await(later(7)), 7); }
    void awaitRethrows() { QVERIFY_THROWS_EXCEPTION(std::runtime_error, vt::test::await(failing())); }
    // A task that never ends fails the one check and returns: the program goes on to the next test.
    void awaitTimesOut()
    {
        QEXPECT_FAIL("", "the task never ends", Continue);
        QCOMPARE(vt::test::await(never(), 100), 0);
    }

    // Each row runs the test once, over plain HTTP and over TLS.
    void serverAnswersRoutesAndCountsInFlight_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::newRow("http") << false;
        QTest::newRow("https") << true;
    }

    void serverAnswersRoutesAndCountsInFlight()
    {
        QFETCH(bool, tls);
        vt::test::TestHttpServer server;
        if (tls) {
            const auto cert = vt::test::TestCertificate::make({QStringLiteral("localhost")});
            QVERIFY(!cert.isNull());
            QVERIFY(server.listenTls(cert.certificate, cert.key));
        } else {
            QVERIFY(server.listen());
        }
        // Held until all three have arrived, so all three are in flight at once.
        QList<QPair<HttpResponder, QByteArray>> held;
        // The handler keeps a copy of each responder and answers none until the third /slow
        // request arrives, then answers all three; /missing has no route.
        server.route("GET", QStringLiteral("/slow"), [&held](const HttpRequest &req, const HttpResponder &r) {
            // The body echoes the query value, so /slow?n=2 yields "slow 2", which the comparison
            // below expects at index 2.
            held.append({r, "slow " + req.query.queryItemValue(QStringLiteral("n")).toUtf8()});
            if (held.size() == 3)
                for (const auto &[responder, body] : held)
                    responder.replyAfter(10, HttpReply::text(body));
        });
        QNetworkAccessManager net;
        QList<QNetworkReply *> replies;
        for (int i = 0; i < 3; ++i)
            replies << get(net, server.url(QStringLiteral("/slow?n=%1").arg(i)));
        replies << get(net, server.url(QStringLiteral("/missing")));
        // The replies are awaited in turn; each gets up to 60 seconds to finish.
        for (QNetworkReply *reply : replies)
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 60000);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(replies[i]->readAll(), QByteArray("slow ") + QByteArray::number(i));
        QCOMPARE(replies[3]->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        // Three /slow requests plus /missing make four.
        QCOMPARE(server.requestCount(), 4);
        // At least three, since the three /slow requests are all held open together; /missing may
        // overlap them too.
        QVERIFY(server.maxInFlight() >= 3);
        // Once every reply has finished, nothing should remain counted as open.
        QCOMPARE(server.inFlight(), 0);
        qDeleteAll(replies);
    }

    // A client slow to begin its TLS handshake, as the browser is on a loaded machine, is still
    // served: the server keeps the connection past Qt's default five-second handshake limit.
    void tlsServerWaitsForASlowHandshake()
    {
        const auto cert = vt::test::TestCertificate::make({QStringLiteral("localhost")});
        QVERIFY(!cert.isNull());
        vt::test::TestHttpServer server;
        QVERIFY(server.listenTls(cert.certificate, cert.key));
        server.route("GET", QStringLiteral("/"),
                     [](const HttpRequest &, const HttpResponder &r) { r.reply(HttpReply::text("served")); });
        QSslSocket client;
        // Verification is off so the test certificate does not stop the handshake.
        client.setPeerVerifyMode(QSslSocket::VerifyNone);
        // Records a disconnect, which would mean the server gave up on the silent client.
        QSignalSpy dropped(&client, &QAbstractSocket::disconnected);
        client.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        QVERIFY(client.waitForConnected(60000));
        // Silent for longer than Qt's default limit; a drop in that time is the fault.
        QVERIFY2(!dropped.wait(8000), "the server dropped a client slow to begin its handshake");
        // The handshake begins only after the eight silent seconds have passed.
        client.startClientEncryption();
        // Stops waiting on either success or a dropped connection, so a failed handshake reports
        // its error string at once instead of using the full timeout.
        QTRY_VERIFY_WITH_TIMEOUT(client.isEncrypted() || client.state() != QAbstractSocket::ConnectedState, 60000);
        QVERIFY2(client.isEncrypted(), qPrintable(client.errorString()));
        client.write("GET / HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
        QByteArray answer;
        // Appends each read, since the response may arrive in several pieces.
        QTRY_VERIFY_WITH_TIMEOUT((answer += client.readAll()).endsWith("served"), 60000);
        QVERIFY(answer.startsWith("HTTP/1.1 200"));
    }

    void serverCanDropTheConnection()
    {
        vt::test::TestHttpServer server;
        QVERIFY(server.listen());
        server.route("*", QStringLiteral("/drop"),
                     [](const HttpRequest &, const HttpResponder &r) { r.closeConnection(); });
        QNetworkAccessManager net;
        QNetworkReply *reply = get(net, server.url(QStringLiteral("/drop")));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 60000);
        // With no response at all, the reply must finish with an error.
        QVERIFY(reply->error() != QNetworkReply::NoError);
        delete reply;
    }
};

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    SupportTest test;
    // Runs every private slot of the test object, and data-driven ones once per row.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_support.moc"
