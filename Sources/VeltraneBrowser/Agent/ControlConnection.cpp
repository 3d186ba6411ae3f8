#include "Agent/ControlConnection.h"

#include "Agent/LocalServer.h"
#include "Browser/BrowserError.h"

#include <QCoro/QCoroFuture>
#include <QPromise>
#include <QThreadPool>
#include <QTimerEvent>

#include <algorithm>

#include <sys/ioctl.h>

namespace {

// What the socket buffers ahead of the parser.
constexpr qint64 kReadBytes = 65536;
// What one read takes from the socket's buffer.
constexpr qsizetype kChunkBytes = 16384;

QJsonObject failure(const QString &message)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
}

}   // namespace

ControlConnection::ControlConnection(LocalServer *server)
    : QTcpSocket(server)
    , m_server(server)
{
    // Qt reads ahead of us only this far: a client that floods is held back by the kernel.
    setReadBufferSize(kReadBytes);
    connect(this, &QTcpSocket::readyRead, this, &ControlConnection::readRequest);
    connect(this, &QTcpSocket::disconnected, this, &ControlConnection::finish);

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

ControlConnection::~ControlConnection()
{
    // Closed while this part still stands: the socket's own destructor would otherwise report
    // the close to a connection already gone.
    if (state() != QAbstractSocket::UnconnectedState)
        abort();
}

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
        QTcpSocket::timerEvent(event);
        return;
    }
    m_timer.stop();
    if (m_phase.hasExpired() || m_overall.hasExpired())
        drop();
    else
        arm();
}

void ControlConnection::readRequest()
{
    if (m_replied || m_handling)
        return;
    // Through a buffer on the stack: the parser copies what it keeps, so nothing is made per read.
    char chunk[kChunkBytes];
    while (bytesAvailable() > 0) {
        const qint64 n = read(chunk, sizeof chunk);
        if (n <= 0)
            break;
        const auto parsed = m_parser.feed(QByteArrayView(chunk, n));
        if (parsed != RequestParser::State::Head && parsed != RequestParser::State::Body)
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
    QJsonObject body;
    try {
        std::shared_ptr<const LocalServer::Handler> handler = m_server->m_handler;
        LocalServer::Answer answer = (*handler)(request.payload, request.path);
        if (auto *later = std::get_if<QCoro::Task<QJsonObject>>(&answer)) {
            answerLater(std::move(*later), std::move(handler));
            return;
        }
        // Known at once: answered in this turn, with no coroutine in between.
        body = std::get<QJsonObject>(std::move(answer));
    } catch (const BrowserError &e) {
        body = failure(e.description());
    } catch (const std::exception &e) {
        body = failure(QString::fromUtf8(e.what()));
    }
    send(body, 200);
}

QCoro::Task<void> ControlConnection::answerLater(QCoro::Task<QJsonObject> answer,
                                                 std::shared_ptr<const LocalServer::Handler> handler)
{
    Q_UNUSED(handler)   // held until the answer comes
    // The connection may be gone when the answer comes; then nothing is sent.
    QPointer<ControlConnection> self(this);
    QJsonObject body;
    try {
        body = co_await std::move(answer);
    } catch (const BrowserError &e) {
        body = failure(e.description());
    } catch (const std::exception &e) {
        body = failure(QString::fromUtf8(e.what()));
    }
    if (!self || m_replied || m_finished)
        co_return;
    // An answer worth waiting for can be long (a post's whole history, a page of thousands of
    // comments): it is written out on a pool thread, not the window's.
    auto promise = std::make_shared<QPromise<QByteArray>>();
    QFuture<QByteArray> written = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, body = std::move(body)] {
        promise->addResult(LocalServer::reply(body, 200));
        promise->finish();
    });
    const QByteArray reply = co_await written;
    if (self)
        send(reply);
}

void ControlConnection::send(const QJsonObject &body, int status)
{
    send(LocalServer::reply(body, status));
}

void ControlConnection::send(const QByteArray &reply)
{
    if (m_replied || m_finished)
        return;
    m_replied = true;
    m_phase = QDeadlineTimer(QDeadlineTimer::Forever);
    if (m_server)
        m_server->answered(this);
    if (state() != QAbstractSocket::ConnectedState) {
        finish();
        return;
    }
    write(reply);
    // Handed to the system now rather than on the next turn of the event loop: a reply that fits
    // its buffer, as most do, is gone at once and the socket closes right here. A longer one
    // goes on as the client reads; the overall limit still covers a client that never does.
    flush();
    disconnectFromHost();
}

void ControlConnection::catchUp()
{
    if (!readingHead())
        return;
    // Only when bytes wait: with none, waiting even no time would report a time-out.
    int waiting = 0;
    if (::ioctl(int(socketDescriptor()), FIONREAD, &waiting) == 0 && waiting > 0)
        waitForReadyRead(0);
}

bool ControlConnection::showsToken() const
{
    const std::optional<QString> token = m_parser.tokenSoFar();
    return token && m_server && LocalServer::sameToken(*token, m_server->token());
}

void ControlConnection::drop()
{
    abort();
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
