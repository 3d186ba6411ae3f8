#include "Agent/ControlConnection.h"

#include "Agent/LocalServer.h"
#include "Browser/BrowserError.h"

#include <QTcpSocket>
#include <QTimerEvent>

#include <algorithm>

namespace {

// What the socket buffers ahead of the parser.
constexpr qint64 kReadBytes = 65536;
// What one read takes from the socket's buffer.
constexpr qsizetype kChunkBytes = 16384;

QJsonObject failure(const QString &message)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
}

// Runs the handler; the connection may be gone when it returns (then nothing is sent).
QCoro::Task<void> runHandler(QPointer<ControlConnection> connection, LocalServer::Handler handler, QJsonObject payload,
                             QString path, std::function<void(ControlConnection *, const QJsonObject &)> reply)
{
    QJsonObject body;
    try {
        body = co_await handler(std::move(payload), std::move(path));
    } catch (const BrowserError &e) {
        body = failure(e.description());
    } catch (const std::exception &e) {
        body = failure(QString::fromUtf8(e.what()));
    }
    if (connection)
        reply(connection.data(), body);
}

}   // namespace

ControlConnection::ControlConnection(QTcpSocket *socket, LocalServer *server)
    : QObject(server)
    , m_server(server)
    , m_socket(socket)
{
    socket->setParent(this);
    // Qt reads ahead of us only this far: a client that floods is held back by the kernel.
    socket->setReadBufferSize(kReadBytes);
    connect(socket, &QTcpSocket::readyRead, this, &ControlConnection::read);
    connect(socket, &QTcpSocket::disconnected, this, &ControlConnection::finish);

    // One timer for both limits: a connection is mostly over before either runs out.
    m_phase.setRemainingTime(server->limits.headerMs);
    m_overall.setRemainingTime(server->limits.overallMs);
    arm();

    m_parser.acceptHead = [this](const RequestParser::Request &request) {
        if (!m_server || !LocalServer::sameToken(request.token, m_server->token()))
            return false;
        m_phase.setRemainingTime(m_server->limits.bodyMs);
        arm();
        return true;
    };
}

ControlConnection::~ControlConnection() = default;

void ControlConnection::arm()
{
    const QDeadlineTimer next = std::min(m_phase, m_overall);
    // Set for an earlier moment, it looks again then.
    if (m_timer.isActive() && m_armed <= next)
        return;
    m_armed = next;
    m_timer.start(int(std::max<qint64>(0, next.remainingTime())), this);
}

void ControlConnection::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_timer.stop();
    if (m_phase.hasExpired() || m_overall.hasExpired())
        drop();
    else
        arm();
}

void ControlConnection::read()
{
    if (m_replied || m_handling)
        return;
    // Through a buffer on the stack: the parser copies what it keeps, so nothing is made per read.
    char chunk[kChunkBytes];
    while (m_socket->bytesAvailable() > 0) {
        const qint64 n = m_socket->read(chunk, sizeof chunk);
        if (n <= 0)
            break;
        const auto state = m_parser.feed(QByteArrayView(chunk, n));
        if (state != RequestParser::State::Head && state != RequestParser::State::Body)
            break;
    }
    switch (m_parser.state()) {
    case RequestParser::State::Failed:
        if (m_parser.error() == RequestParser::tooLargeMessage())
            send(LocalServer::tooLargeBody(), 413);
        else
            send(LocalServer::badRequestBody(), 400);
        break;
    case RequestParser::State::Denied:
        send(LocalServer::forbiddenBody(), 403);
        break;
    case RequestParser::State::Done:
        handle();
        break;
    case RequestParser::State::Head:
    case RequestParser::State::Body:
        break;
    }
}

void ControlConnection::handle()
{
    m_handling = true;
    m_phase = QDeadlineTimer(QDeadlineTimer::Forever);
    if (!m_server) {
        drop();
        return;
    }
    const RequestParser::Request &request = m_parser.request();
    runHandler(this, m_server->m_handler, request.payload, request.path,
               [](ControlConnection *connection, const QJsonObject &body) { connection->send(body, 200); });
}

void ControlConnection::send(const QJsonObject &body, int status)
{
    if (m_replied || m_finished)
        return;
    m_replied = true;
    m_phase = QDeadlineTimer(QDeadlineTimer::Forever);
    if (m_server)
        m_server->answered(this);
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        finish();
        return;
    }
    m_socket->write(LocalServer::reply(body, status));
    // Closes once the reply is written; the overall limit still covers a client that never reads it.
    m_socket->disconnectFromHost();
}

void ControlConnection::drop()
{
    m_socket->abort();
    finish();
}

void ControlConnection::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    if (m_server)
        m_server->closed(this);
    deleteLater();
}
