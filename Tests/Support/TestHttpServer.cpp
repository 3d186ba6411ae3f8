/*
 * Serves HTTP/1.1 for tests on localhost, plain or over TLS. Accepted sockets feed a
 * per-connection buffer, and readFrom parses a request once its headers and its Content-Length
 * body have arrived. dispatch then hands the request to the handler of its route, together with an
 * HttpResponder. That responder writes one reply or closes the socket, and then calls finished,
 * which resumes parsing whatever is still buffered, so each connection serves one request at a
 * time, in order. Counters record the requests seen and the most handled at once. TestCertificate
 * builds a self-signed certificate by running openssl.
 */
#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QTimer>

namespace vt::test {

namespace {

// A connection whose headers exceed this size without a blank line, or whose declared body exceeds
// the body limit, is aborted.
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
constexpr qsizetype kMaxBodyBytes = 64 * 1024 * 1024;
// Qt drops a client whose TLS handshake takes over five seconds; on a loaded machine the browser's
// handshake can take longer, and the page then fails where a test waits for it. No test waits longer
// than four minutes for a page, so the fixture waits longer than that for a handshake.
constexpr int kHandshakeLimitMs = 10 * 60 * 1000;

// A status missing from the list still gets the phrase "Status", so the status line stays
// well-formed.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// For example, method "get" and path "/a" give "GET /a"; a route registered with method "*" gives
// "* /a".
QByteArray routeKey(const QByteArray &method, const QString &path)
{
    return method.toUpper() + ' ' + path.toUtf8();
}

}   // namespace

QString HttpRequest::host() const
{
    QByteArray h = header("host");
    // The port is cut after the last colon unless the value ends in ']'. So "Example.com:8080"
    // becomes "example.com", "[::1]:80" becomes "[::1]", and "[::1]" stays as it is.
    const int colon = h.lastIndexOf(':');
    if (colon > 0 && !h.endsWith(']'))
        h.truncate(colon);
    return QString::fromLatin1(h).toLower();
}

QJsonValue HttpRequest::json() const
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // Parse errors, and any document that is neither an object nor an array, give Undefined.
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(QJsonValue::Undefined);
}

HttpReply HttpReply::json(const QJsonValue &value, int status)
{
    HttpReply r;
    r.status = status;
    r.contentType = "application/json";
    // A scalar is serialised inside a one-element array and the brackets are cut off, so 5 gives
    // "[5]" and then "5".
    if (value.isObject())
        r.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        r.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else
        r.body = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    return r;
}

HttpReply HttpReply::html(const QByteArray &body, int status)
{
    HttpReply r;
    r.status = status;
    r.contentType = "text/html; charset=utf-8";
    r.body = body;
    return r;
}

HttpReply HttpReply::text(const QByteArray &body, int status)
{
    HttpReply r;
    // contentType is left at its default.
    r.status = status;
    r.body = body;
    return r;
}

HttpReply &HttpReply::withHeader(const QByteArray &name, const QByteArray &value)
{
    headers.append({name, value});
    // Returns the reply itself so calls chain; these headers are written after the standard ones.
    return *this;
}

// One accepted connection. Requests on it are answered strictly in order.
struct TestHttpServer::Connection {
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    // Cleared again by finished().
    bool waiting = false;   // a request is being handled; later ones stay buffered
    // Set once a close was asked for; parsing stops for good.
    bool closing = false;
};

// Shared by every copy of one responder, so across all copies only the first reply or close takes
// effect.
struct HttpResponder::State {
    QPointer<TestHttpServer> server;
    std::shared_ptr<TestHttpServer::Connection> conn;
    bool keepAlive = true;
    bool done = false;
};

bool HttpResponder::answered() const
{
    // A default-constructed responder, which has no state, counts as answered, so all its calls do
    // nothing.
    return !d || d->done;
}

void HttpResponder::reply(const HttpReply &r) const
{
    if (answered())
        return;
    // Content-Length always comes from the body, and the Connection header follows the request's
    // keep-alive choice.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reasonPhrase(r.status) + "\r\n";
    out += "Content-Type: " + r.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    out += d->keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const auto &[name, value] : r.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    out += r.body;
    writeRaw(out, !d->keepAlive);
}

void HttpResponder::replyAfter(int ms, const HttpReply &r) const
{
    // The copy shares the state, so a reply sent meanwhile through another copy turns the delayed
    // one into a no-op.
    const HttpResponder self = *this;
    QTimer::singleShot(ms, Qt::PreciseTimer, [self, r] { self.reply(r); });
}

void HttpResponder::closeConnection() const
{
    // Nothing is written; the socket is just closed and the request counted as finished.
    writeRaw({}, true);
}

void HttpResponder::writeRaw(const QByteArray &bytes, bool close) const
{
    if (answered())
        return;
    // Marked done before writing, so a reply re-entered from here is ignored.
    d->done = true;
    auto conn = d->conn;
    if (conn->socket) {
        if (!bytes.isEmpty())
            conn->socket->write(bytes);
        if (close) {
            conn->closing = true;
            conn->socket->disconnectFromHost();
        }
    }
    // If the server is already gone, the in-flight count and the connection are left alone.
    if (d->server)
        d->server->finished(conn);
}

TestHttpServer::TestHttpServer(QObject *parent)
    : QObject(parent)
{
    m_fallback = [](const HttpRequest &, const HttpResponder &responder) {
        responder.reply(HttpReply::text("not found", 404));
    };
}

TestHttpServer::~TestHttpServer() = default;

bool TestHttpServer::listen()
{
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &TestHttpServer::accept);
    // Port 0 lets the system choose a free port; port() reads it back.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

bool TestHttpServer::listenTls(const QSslCertificate &cert, const QSslKey &key)
{
    auto *server = new QSslServer(this);
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(cert);
    config.setPrivateKey(key);
    // No client certificate is asked for, and ALPN offers only HTTP/1.1.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    config.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
    server->setSslConfiguration(config);
    server->setHandshakeTimeout(kHandshakeLimitMs);
    m_server = server;
    m_tls = true;
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &TestHttpServer::accept);
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 TestHttpServer::port() const
{
    // 0 until listen() or listenTls() has been called.
    return m_server ? m_server->serverPort() : 0;
}

QUrl TestHttpServer::url(const QString &path) const
{
    QUrl u;
    u.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    u.setHost(QStringLiteral("127.0.0.1"));
    u.setPort(port());
    // For example, "/a?b=1" gives path "/a" and query "b=1".
    const int q = path.indexOf(u'?');
    u.setPath(q < 0 ? path : path.left(q));
    if (q >= 0)
        u.setQuery(path.mid(q + 1));
    return u;
}

void TestHttpServer::route(const QByteArray &method, const QString &path, Handler handler)
{
    // A later route with the same method and path replaces the earlier one.
    m_routes.insert(routeKey(method, path), std::move(handler));
}

void TestHttpServer::setFallback(Handler handler)
{
    m_fallback = std::move(handler);
}

void TestHttpServer::resetCounters()
{
    m_requests.clear();
    m_requestCount = 0;
    // Reset to the current in-flight count rather than zero, so requests still open keep counting.
    m_maxInFlight = m_inFlight;
}

void TestHttpServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto conn = std::make_shared<Connection>();
        conn->socket = socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, conn] { readFrom(conn); });
        // On disconnect the socket is deleted, and the Connection's QPointer then reads null.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes may have arrived before readyRead was connected, and no further signal would come
        // for them.
        if (socket->bytesAvailable() > 0)
            readFrom(conn);
    }
}

void TestHttpServer::readFrom(const std::shared_ptr<Connection> &conn)
{
    if (!conn->socket)
        return;
    conn->buffer += conn->socket->readAll();
    // While a request is being handled, later ones stay in the buffer until finished() resumes the
    // loop.
    while (!conn->waiting && !conn->closing) {
        const qsizetype headerEnd = conn->buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            if (conn->buffer.size() > kMaxHeaderBytes)
                conn->socket->abort();
            return;
        }
        // Lines split on '\n' and trimmed, so both CRLF and bare LF line ends parse.
        const QList<QByteArray> lines = conn->buffer.left(headerEnd).split('\n');
        HttpRequest request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        if (first.size() < 3) {
            conn->socket->abort();
            return;
        }
        request.method = first[0].toUpper();
        request.target = first[1];
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        bool ok = true;
        // A missing Content-Length means an empty body.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong(&ok);
        if (!ok || length < 0 || length > kMaxBodyBytes) {
            conn->socket->abort();
            return;
        }
        // Waits for the whole body: with headerEnd 100 and length 20, at least 124 bytes must be
        // buffered.
        if (conn->buffer.size() < headerEnd + 4 + length)
            return;
        request.body = conn->buffer.mid(headerEnd + 4, length);
        conn->buffer.remove(0, headerEnd + 4 + length);
        // A placeholder host lets QUrl read the target as a path and a query.
        const QUrl parsed(QString::fromUtf8("http://x" + request.target));
        request.path = parsed.path();
        request.query = QUrlQuery(parsed);
        dispatch(conn, std::move(request));
    }
}

void TestHttpServer::dispatch(const std::shared_ptr<Connection> &conn, HttpRequest request)
{
    conn->waiting = true;
    ++m_requestCount;
    ++m_inFlight;
    m_maxInFlight = std::max(m_maxInFlight, m_inFlight);
    m_requests.append(request);
    emit requestReceived(request);

    HttpResponder responder;
    responder.d = std::make_shared<HttpResponder::State>();
    responder.d->server = this;
    responder.d->conn = conn;
    responder.d->keepAlive = request.header("connection").toLower() != "close";

    // Lookup order: the exact method, then the "*" route, then the fallback.
    Handler handler = m_routes.value(routeKey(request.method, request.path));
    if (!handler)
        handler = m_routes.value(routeKey("*", request.path));
    if (!handler)
        handler = m_fallback;
    handler(request, responder);
}

void TestHttpServer::finished(const std::shared_ptr<Connection> &conn)
{
    --m_inFlight;
    conn->waiting = false;
    if (conn->socket && !conn->closing && !conn->buffer.isEmpty())
        QTimer::singleShot(0, this, [this, conn] { readFrom(conn); });
}

// Any failure returns an empty certificate and key.
TestCertificate TestCertificate::make(const QStringList &hosts)
{
    TestCertificate out;
    QTemporaryDir dir;
    if (!dir.isValid())
        return out;
    QStringList names;
    for (const QString &host : hosts)
        names << QStringLiteral("DNS:") + host;
    names << QStringLiteral("IP:127.0.0.1");
    const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
    const QString certPath = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=") + hosts.value(0, QStringLiteral("localhost")),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + names.join(u','),
                   QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath});
    // Waits up to 60 s for openssl to exit; a timeout or non-zero exit returns the empty result.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return out;
    QFile certFile(certPath);
    QFile keyFile(keyPath);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return out;
    out.certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
    out.key = QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
    return out;
}

}   // namespace vt::test
