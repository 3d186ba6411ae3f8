// The control server over real loopback connections: replies and their exact bytes, the token
// checked before the body, the time and connection limits, and the control file's rules.
#include "TestMain.h"

#include "Agent/ControlFile.h"
#include "Agent/LocalServer.h"
#include "Browser/BrowserError.h"

#include <QCoro/QCoroTimer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// A ceiling, not a pause: every wait ends as soon as its event comes. A loaded machine can take
// many seconds to move a 16 MiB reply through one thread.
constexpr int kWaitMs = 120000;

struct Reply {
    int status = 0;
    QByteArray head;
    QJsonObject body;
    bool any = false;
};

Reply parseReply(const QByteArray &bytes)
{
    Reply reply;
    reply.any = !bytes.isEmpty();
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return reply;
    reply.head = bytes.left(end + 4);
    reply.status = bytes.mid(9, 3).toInt();
    reply.body = QJsonDocument::fromJson(bytes.mid(end + 4)).object();
    return reply;
}

// A raw client: connects, writes, and collects everything until the server closes.
class Client {
public:
    explicit Client(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_received += m_socket.readAll(); });
        QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] { m_closed = true; });
    }
    bool connected() { return m_socket.waitForConnected(kWaitMs); }
    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    bool waitClosed(int ms = kWaitMs)
    {
        return QTest::qWaitFor([this] { return m_closed; }, ms);
    }
    bool closed() const { return m_closed; }
    QByteArray received() const { return m_received; }
    Reply reply() const { return parseReply(m_received); }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
    bool m_closed = false;
};

// A client on a plain blocking socket: a flood of them is made from a helper thread while the
// server's thread is held, so that the server meets all of it at once.
class RawClient {
public:
    explicit RawClient(quint16 port)
        : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0;
    }
    ~RawClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool connected() const { return m_connected; }
    bool send(const QByteArray &bytes)
    {
        return bytes.isEmpty() || ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }
    // Takes what has come without waiting; true once the server closed the connection.
    bool closed()
    {
        char chunk[4096];
        while (!m_closed) {
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0)
                m_received.append(chunk, n);
            else if (n == 0)
                m_closed = true;
            else if (errno == ECONNRESET)
                m_closed = m_reset = true;
            else if (errno != EINTR)
                break;
        }
        return m_closed;
    }
    // Closed at once, without a reply (an abort).
    bool reset() const { return m_reset; }
    Reply reply() const { return parseReply(m_received); }

private:
    int m_fd = -1;
    bool m_connected = false;
    bool m_closed = false;
    bool m_reset = false;
    QByteArray m_received;
};

QByteArray request(const QString &token, const QByteArray &body, const QByteArray &extra = QByteArray())
{
    return "POST /cmd HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nX-VT-Token: " + token.toUtf8()
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra + "\r\n" + body;
}

const QByteArray kStop = "{\"cmd\":\"stop\",\"args\":{}}";

mode_t modeOf(const QString &path)
{
    struct stat info { };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

}   // namespace

class AgentServerTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_home;
    QList<QJsonObject> m_payloads;
    int m_handlerDelayMs = 0;

    QString folder() const { return m_home->path() + QStringLiteral("/data/Veltrane"); }

    std::unique_ptr<LocalServer> makeServer()
    {
        auto server = std::make_unique<LocalServer>(
            [this](QJsonObject payload, QString path) -> QCoro::Task<QJsonObject> {
                m_payloads.append(payload);
                if (m_handlerDelayMs > 0)
                    co_await QCoro::sleepFor(std::chrono::milliseconds(m_handlerDelayMs));
                co_return QJsonObject{{QStringLiteral("ok"), true},
                                      {QStringLiteral("result"),
                                       QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("echo"), payload}}}};
            },
            ControlFile(folder()));
        return server;
    }

    Reply roundTrip(LocalServer &server, const QByteArray &bytes)
    {
        Client client(server.port());
        if (!client.connected())
            return {};
        client.send(bytes);
        if (!client.waitClosed())
            return {};
        return client.reply();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_payloads.clear();
        m_handlerDelayMs = 0;
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        const QString bad = QStringLiteral("The request isn't valid.");
        const QString denied = QStringLiteral("The connection isn't allowed.");
        // %TOKEN% stands for the run's token.
        QTest::newRow("valid") << request(QStringLiteral("%TOKEN%"), kStop) << 200 << QString();
        QTest::newRow("token with spaces") << request(QStringLiteral("  %TOKEN%\t"), kStop) << 200 << QString();
        QTest::newRow("extra bytes after body")
            << request(QStringLiteral("%TOKEN%"), kStop) + "junk" << 200 << QString();
        QTest::newRow("wrong token") << request(QStringLiteral("nope"), kStop) << 403 << denied;
        QTest::newRow("token in lower case") << request(QStringLiteral("%token%"), kStop) << 403 << denied;
        QTest::newRow("token cut short") << request(QStringLiteral("%TOKEN%").chopped(1), kStop) << 403 << denied;
        QTest::newRow("no token") << QByteArray("POST /cmd HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}") << 400 << bad;
        QTest::newRow("origin with right token")
            << request(QStringLiteral("%TOKEN%"), kStop, "Origin: http://a.example\r\n") << 400 << bad;
        QTest::newRow("GET") << QByteArray("GET /cmd HTTP/1.1\r\n\r\n") << 400 << bad;
        QTest::newRow("body an array") << request(QStringLiteral("%TOKEN%"), "[1]") << 400 << bad;
        QTest::newRow("header without end") << QByteArray(9000, 'x') << 400 << bad;
        // Refused from its declared length, before any of the body is read.
        QTest::newRow("body over the limit")
            << QByteArray("POST /cmd HTTP/1.1\r\nX-VT-Token: %TOKEN%\r\nContent-Length: 3145729\r\n\r\n{") << 413
            << QStringLiteral("The request is too large.");
        // A bad body with a wrong token is never read: the token decides first.
        QTest::newRow("wrong token, bad body") << request(QStringLiteral("nope"), "not json") << 403 << denied;
    }

    void replies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, error);
        auto server = makeServer();
        server->start();
        bytes.replace("%TOKEN%", server->token().toUtf8());
        bytes.replace("%token%", server->token().toLower().toUtf8());
        const Reply reply = roundTrip(*server, bytes);
        QCOMPARE(reply.status, status);
        const QByteArray json = QJsonDocument(reply.body).toJson(QJsonDocument::Compact);
        QCOMPARE(reply.head,
                 "HTTP/1.1 " + QByteArray::number(status) + " OK\r\nContent-Type: application/json\r\nContent-Length: "
                     + QByteArray::number(json.size()) + "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n");
        if (status == 200) {
            QCOMPARE(m_payloads.size(), 1);
            QCOMPARE(m_payloads.first().value(QStringLiteral("cmd")).toString(), QStringLiteral("stop"));
            QCOMPARE(reply.body.value(QStringLiteral("result")).toObject().value(QStringLiteral("path")).toString(),
                     QStringLiteral("/cmd"));
        } else {
            QVERIFY(m_payloads.isEmpty());
            QCOMPARE(reply.body, (QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}}));
        }
    }

    // A wrong token is answered as soon as the headers are in, though the body never comes.
    void forbiddenBeforeBody()
    {
        auto server = makeServer();
        server->start();
        Client client(server->port());
        QVERIFY(client.connected());
        client.send("POST /cmd HTTP/1.1\r\nX-VT-Token: wrong\r\nContent-Length: 3000000\r\n\r\n{\"cmd\":");
        QVERIFY(client.waitClosed());
        QCOMPARE(client.reply().status, 403);
        QVERIFY(m_payloads.isEmpty());
    }

    // Header and body in many small writes (one byte at a time across CR LF CR LF) get one reply.
    void trickled()
    {
        auto server = makeServer();
        server->start();
        const QByteArray bytes = request(server->token(), kStop);
        Client client(server->port());
        QVERIFY(client.connected());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            client.send(bytes.mid(i, 1));
            if (i % 16 == 0)
                QCoreApplication::processEvents();
            QVERIFY(!client.closed());
        }
        QVERIFY(client.waitClosed());
        QCOMPARE(client.reply().status, 200);
        QCOMPARE(m_payloads.size(), 1);
    }

    // Each limit closes the connection without a reply.
    void timeLimits_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nothing sent: headers") << "header" << QByteArray();
        QTest::newRow("half a header: headers") << "header" << QByteArray("POST /cmd HTTP/1.1\r\nX-VT-To");
        QTest::newRow("half a body: body") << "body" << QByteArray("%HEAD%{\"cmd\":");
        QTest::newRow("handler too slow: overall") << "overall" << QByteArray("%HEAD%{\"cmd\":\"stop\"}");
    }

    void timeLimits()
    {
        QFETCH(QString, limit);
        QFETCH(QByteArray, bytes);
        auto server = makeServer();
        // The limit under test is short, the others far away.
        server->limits.headerMs = limit == QLatin1String("header") ? 200 : 600000;
        server->limits.bodyMs = limit == QLatin1String("body") ? 200 : 600000;
        server->limits.overallMs = limit == QLatin1String("overall") ? 300 : 600000;
        m_handlerDelayMs = 600000;
        server->start();
        bytes.replace("%HEAD%",
                      "POST /cmd HTTP/1.1\r\nX-VT-Token: " + server->token().toUtf8()
                          + "\r\nContent-Length: 15\r\n\r\n");
        QSignalSpy closed(server.get(), &LocalServer::connectionClosed);
        Client client(server->port());
        QVERIFY(client.connected());
        client.send(bytes);
        QVERIFY(client.waitClosed());
        QVERIFY(client.received().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, kWaitMs);
        QCOMPARE(server->openConnections(), 0);
    }

    // At the limit a new connection displaces the oldest one still waiting for its headers, so a
    // valid request gets through idle connections; when every slot is busy answering, it is refused.
    void connectionLimit()
    {
        auto server = makeServer();
        server->limits.maxConnections = 4;
        server->limits.headerMs = 600000;
        server->start();
        std::vector<std::unique_ptr<Client>> idle;
        for (int i = 0; i < 6; ++i) {
            idle.push_back(std::make_unique<Client>(server->port()));
            QVERIFY(idle.back()->connected());
            idle.back()->send("POST /cmd");
        }
        QTRY_VERIFY_WITH_TIMEOUT(idle[0]->closed() && idle[1]->closed(), kWaitMs);
        QCOMPARE(server->openConnections(), 4);
        QCOMPARE(roundTrip(*server, request(server->token(), kStop)).status, 200);
        QTRY_VERIFY_WITH_TIMEOUT(idle[2]->closed(), kWaitMs);
        QVERIFY(!idle[5]->closed());
        QVERIFY(server->openConnections() <= 4);
        idle.clear();

        // Four requests in their handler fill every slot; a fifth connection is closed at once.
        QTRY_COMPARE_WITH_TIMEOUT(server->openConnections(), 0, kWaitMs);
        m_handlerDelayMs = 600000;
        std::vector<std::unique_ptr<Client>> busy;
        for (int i = 0; i < 4; ++i) {
            busy.push_back(std::make_unique<Client>(server->port()));
            QVERIFY(busy.back()->connected());
            busy.back()->send(request(server->token(), kStop));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_payloads.size(), 5, kWaitMs);
        Client extra(server->port());
        QVERIFY(extra.connected());
        extra.send(request(server->token(), kStop));
        QVERIFY(extra.waitClosed());
        QVERIFY(extra.received().isEmpty());
        for (const auto &client : busy)
            QVERIFY(!client->closed());
    }

    // A flood of connections without the token never costs a request that has come: when the
    // server is full, what the waiting connections sent is read before one of them yields, and
    // one that showed the token never yields. Met all at once: the slots full of the flood, then
    // the request, then twice as much flood again.
    void floodKeepsRequests_data()
    {
        QTest::addColumn<QByteArray>("flood");   // what each connection of the flood sends
        QTest::addColumn<bool>("split");         // the request's head stops after its token until the flood is in
        const QByteArray partial = "POST /cmd HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        QTest::newRow("silent connections") << QByteArray() << false;
        QTest::newRow("partial heads") << partial << false;
        QTest::newRow("wrong tokens") << request(QStringLiteral("wrong"), kStop) << false;
        QTest::newRow("silent connections, the request's head in two parts") << QByteArray() << true;
        QTest::newRow("partial heads, the request's head in two parts") << partial << true;
    }

    void floodKeepsRequests()
    {
        QFETCH(QByteArray, flood);
        QFETCH(bool, split);
        constexpr int kSlots = 8;
        auto server = makeServer();
        server->limits.maxConnections = kSlots;
        server->limits.headerMs = 600000;
        server->start();
        const quint16 port = server->port();
        const QByteArray whole = request(server->token(), kStop);
        const qsizetype cut = whole.indexOf("\r\n", whole.indexOf("X-VT-Token")) + 2;
        std::vector<std::unique_ptr<RawClient>> flooding;
        std::unique_ptr<RawClient> agent;
        bool sent = true;
        std::unique_ptr<QThread> helper(QThread::create([&] {
            const auto wave = [&](int count) {
                for (int i = 0; i < count; ++i) {
                    flooding.push_back(std::make_unique<RawClient>(port));
                    sent = sent && flooding.back()->connected() && flooding.back()->send(flood);
                }
            };
            wave(kSlots);
            agent = std::make_unique<RawClient>(port);
            sent = sent && agent->connected() && agent->send(split ? whole.first(cut) : whole);
            wave(2 * kSlots);
        }));
        helper->start();
        QVERIFY(helper->wait(kWaitMs));   // the server's thread is held meanwhile
        QVERIFY(sent);

        if (split) {
            // Every slot stays taken by a silent or partial connection: the flood is all in once
            // as many as came beyond the slots are closed.
            const auto closedCount = [&] {
                int n = agent->closed() ? 1 : 0;
                for (const auto &c : flooding)
                    n += c->closed() ? 1 : 0;
                return n;
            };
            QTRY_COMPARE_WITH_TIMEOUT(closedCount(), int(flooding.size()) + 1 - kSlots, kWaitMs);
            QVERIFY2(!agent->closed(), "the request that showed the token was dropped");
            QVERIFY(agent->send(whole.sliced(cut)));
        }
        QTRY_VERIFY_WITH_TIMEOUT(agent->closed(), kWaitMs);
        QVERIFY2(!agent->reset(), "the request was dropped without a reply");
        QCOMPARE(agent->reply().status, 200);
        QCOMPARE(m_payloads.size(), 1);
        QCOMPARE(m_payloads.first().value(QStringLiteral("cmd")).toString(), QStringLiteral("stop"));
        QVERIFY(server->openConnections() <= kSlots);
    }

    // When every slot holds a header that showed the token, a newcomer is refused rather than
    // one of them cut; each then finishes and is answered.
    void tokenHeadsAreNeverDisplaced()
    {
        auto server = makeServer();
        server->limits.maxConnections = 3;
        server->limits.headerMs = 600000;
        server->start();
        const QByteArray whole = request(server->token(), kStop);
        const qsizetype cut = whole.indexOf("\r\n", whole.indexOf("X-VT-Token")) + 2;
        std::vector<std::unique_ptr<Client>> agents;
        for (int i = 0; i < 3; ++i) {
            agents.push_back(std::make_unique<Client>(server->port()));
            QVERIFY(agents.back()->connected());
            agents.back()->send(whole.first(cut));
        }
        QTRY_COMPARE_WITH_TIMEOUT(server->openConnections(), 3, kWaitMs);
        for (int i = 0; i < 3; ++i) {
            Client newcomer(server->port());
            QVERIFY(newcomer.connected());
            QVERIFY(newcomer.waitClosed());
            QVERIFY(newcomer.received().isEmpty());
        }
        for (const auto &agent : agents) {
            QVERIFY(!agent->closed());
            agent->send(whole.sliced(cut));
        }
        for (const auto &agent : agents) {
            QVERIFY(agent->waitClosed());
            QCOMPARE(agent->reply().status, 200);
        }
        QCOMPARE(m_payloads.size(), 3);
    }

    // A handler answers at once or later and may throw either way; a reply far larger than the
    // socket takes in one write still arrives whole before the connection closes.
    void answerForms_data()
    {
        QTest::addColumn<bool>("later");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<int>("padding");
        QTest::newRow("at once") << false << false << 0;
        QTest::newRow("later") << true << false << 0;
        QTest::newRow("at once, throws") << false << true << 0;
        QTest::newRow("later, throws") << true << true << 0;
        QTest::newRow("at once, 16 MiB") << false << false << (16 << 20);
        QTest::newRow("later, 16 MiB") << true << false << (16 << 20);
    }

    void answerForms()
    {
        QFETCH(bool, later);
        QFETCH(bool, throws);
        QFETCH(int, padding);
        const QJsonObject body{{QStringLiteral("ok"), true},
                               {QStringLiteral("result"), QString(padding, QLatin1Char('p'))}};
        const QString refusal = QStringLiteral("Refused by the handler.");
        LocalServer server(
            [&](QJsonObject, QString) -> LocalServer::Answer {
                if (!later) {
                    if (throws)
                        throw BrowserError(refusal);
                    return body;
                }
                return [](bool throws, QJsonObject body, QString refusal) -> QCoro::Task<QJsonObject> {
                    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                    if (throws)
                        throw BrowserError(refusal);
                    co_return body;
                }(throws, body, refusal);
            },
            ControlFile(folder()));
        server.start();
        const Reply reply = roundTrip(server, request(server.token(), kStop));
        QCOMPARE(reply.status, 200);
        if (throws)
            QCOMPARE(reply.body, (QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), refusal}}));
        else
            QCOMPARE(reply.body, body);
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, kWaitMs);
    }

    // A server that goes away closes every connection it holds, whatever each was doing, and
    // answers none.
    void serverGone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("payloads");   // requests that reached the handler
        QTest::newRow("nothing sent") << QByteArray() << 0;
        QTest::newRow("half a header") << QByteArray("POST /cmd HTTP/1.1\r\nX-VT-To") << 0;
        QTest::newRow("half a body") << QByteArray("%HEAD%{\"cmd\":") << 0;
        QTest::newRow("in the handler") << QByteArray("%REQUEST%") << 1;
    }

    void serverGone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, payloads);
        auto server = makeServer();
        m_handlerDelayMs = 600000;
        server->start();
        bytes.replace("%HEAD%",
                      "POST /cmd HTTP/1.1\r\nX-VT-Token: " + server->token().toUtf8()
                          + "\r\nContent-Length: 15\r\n\r\n");
        bytes.replace("%REQUEST%", request(server->token(), kStop));
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < 3; ++i) {
            clients.push_back(std::make_unique<Client>(server->port()));
            QVERIFY(clients.back()->connected());
            clients.back()->send(bytes);
        }
        QTRY_COMPARE_WITH_TIMEOUT(server->openConnections(), 3, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_payloads.size(), 3 * payloads, kWaitMs);
        server.reset();
        for (const auto &client : clients) {
            QVERIFY(client->waitClosed());
            QVERIFY(client->received().isEmpty());
        }
    }

    void listensOnLoopbackOnly()
    {
        auto server = makeServer();
        server->start();
        QVERIFY(server->port() > 0);
        QTcpSocket other;
        // Any address of this machine other than 127.0.0.1 is refused.
        other.connectToHost(QHostAddress(QStringLiteral("127.0.0.2")), server->port());
        QVERIFY(!other.waitForConnected(5000));
    }

    void token()
    {
        static const QRegularExpression form(
            QStringLiteral("^([0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}){2}$"));
        const QString a = LocalServer::makeToken();
        const QString b = LocalServer::makeToken();
        QCOMPARE(a.size(), 72);
        QVERIFY2(form.match(a).hasMatch(), qPrintable(a));
        QVERIFY(a != b);
        QVERIFY(LocalServer::sameToken(a, a));
        QVERIFY(!LocalServer::sameToken(b, a));
        QVERIFY(!LocalServer::sameToken(a.left(71), a));
        QVERIFY(!LocalServer::sameToken(a + QLatin1Char('0'), a));
        QVERIFY(!LocalServer::sameToken(QString(), a));
        QVERIFY(!LocalServer::sameToken(a.toLower(), a));
    }

    // start() writes the file whole, owner-only, with no temporary left; stop() removes it.
    void controlFileWritten()
    {
        auto server = makeServer();
        server->start();
        const QString path = folder() + QStringLiteral("/control.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(object.value(QStringLiteral("port")).toInt(), int(server->port()));
        QCOMPARE(object.value(QStringLiteral("token")).toString(), server->token());
        QCOMPARE(object.value(QStringLiteral("pid")).toInteger(), QCoreApplication::applicationPid());
        QCOMPARE(modeOf(path), mode_t(0600));
        QCOMPARE(modeOf(folder()), mode_t(0700));
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("control.json")});
        server->stop();
        QVERIFY(!QFile::exists(path));
        // After stop nothing listens any more.
        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, server->port());
        QVERIFY(!late.waitForConnected(5000));
    }

    // A file that a later run wrote, or that is not ours at all, stays.
    void stopLeavesOtherFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("another run's token") << QByteArray("{\"port\":1,\"token\":\"OTHER\",\"pid\":1}");
        QTest::newRow("not JSON") << QByteArray("garbage");
        QTest::newRow("token not a string") << QByteArray("{\"token\":5}");
        QTest::newRow("an array") << QByteArray("[]");
    }

    void stopLeavesOtherFiles()
    {
        QFETCH(QByteArray, content);
        auto server = makeServer();
        server->start();
        const QString path = server->controlFile().path();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        server->stop();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }

    void stopWithoutFile()
    {
        auto server = makeServer();
        server->start();
        QVERIFY(QFile::remove(server->controlFile().path()));
        server->stop();
        QVERIFY(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A folder of ours that others could read is narrowed. The owner's own link to a folder
    // elsewhere is followed: the control file is written there, owner-only, and removed at the
    // stop. A link that another user made is refused.
    void folderRules()
    {
        QVERIFY(QDir().mkpath(folder()));
        QVERIFY(::chmod(QFile::encodeName(folder()).constData(), 0755) == 0);
        auto server = makeServer();
        server->start();
        QCOMPARE(modeOf(folder()), mode_t(0700));
        server->stop();

        const QString real = m_home->path() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(real));
        const QString linked = m_home->path() + QStringLiteral("/linked");
        QVERIFY(QFile::link(real, linked));
        const auto nothing = [](QJsonObject, QString) -> QCoro::Task<QJsonObject> { co_return QJsonObject(); };
        {
            LocalServer ours(nothing, ControlFile(linked));
            ours.start();
            const std::optional<QJsonObject> written = ControlFile(real).read();
            QVERIFY(written);
            QCOMPARE(written->value(QStringLiteral("token")).toString(), ours.token());
            QCOMPARE(modeOf(real + QStringLiteral("/control.json")), mode_t(0600));
            QCOMPARE(modeOf(real), mode_t(0700));
            ours.stop();
            QVERIFY(QDir(real).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }

        if (::geteuid() != 0)
            QSKIP("only root can give a link to another user");
        QCOMPARE(::lchown(QFile::encodeName(linked).constData(), 65534, 65534), 0);
        LocalServer refused(nothing, ControlFile(linked));
        QVERIFY_THROWS_EXCEPTION(BrowserError, refused.start());
        QVERIFY(QDir(real).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A control.json that is a link is replaced, never written through.
    void linkedFileReplaced()
    {
        QVERIFY(QDir().mkpath(folder()));
        const QString target = m_home->path() + QStringLiteral("/target");
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("keep");
        t.close();
        QVERIFY(QFile::link(target, folder() + QStringLiteral("/control.json")));
        auto server = makeServer();
        server->start();
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), QByteArray("keep"));
        QVERIFY(!QFileInfo(folder() + QStringLiteral("/control.json")).isSymLink());
        QCOMPARE(ControlFile(folder()).read()->value(QStringLiteral("token")).toString(), server->token());
    }

    // A rename that fails leaves no temporary file behind.
    void failedRenameCleansUp()
    {
        // A non-empty folder in the file's place cannot be renamed over.
        QVERIFY(QDir().mkpath(folder() + QStringLiteral("/control.json/inside")));
        const ControlFile file(folder());
        QVERIFY(!file.write(1234, QStringLiteral("T"), 1).isEmpty());
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("control.json")});
        // The server still runs; only the agent cannot find it.
        auto server = makeServer();
        server->start();
        QCOMPARE(roundTrip(*server, request(server->token(), kStop)).status, 200);
    }
};

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    AgentServerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_agentserver.moc"
