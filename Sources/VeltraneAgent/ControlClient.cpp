/*
 * Sends one JSON command as a hand-built HTTP/1.1 POST to the local control server and delivers
 * the answer as a JSON object through `finished`. `start` looks up the endpoint, queues the head
 * and body, and arms a single-shot timer. `readReply` collects bytes, finds the end of the head
 * and Content-Length, and finishes once the body is complete, while `ended` handles the connection
 * closing. Every outcome, timer expiry included, goes through `finish`, whose `m_done` guard lets
 * the signal fire once before the object deletes itself.
 */
#include "ControlClient.h"

#include "ControlFileReader.h"

#include <QJsonDocument>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <algorithm>

ControlClient::ControlClient(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    // The timer fires only when no data has restarted it within the idle limit or the overall
    // deadline, whichever is shorter; expiry counts as an unreachable app.
    connect(&m_timer, &QTimer::timeout, this, [this] { finish(unreachable()); });
}

QJsonObject ControlClient::notRunning()
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), tr("Start Glimora first.")}};
}

QJsonObject ControlClient::unreachable()
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), tr("Couldn't reach the app.")}};
}

QJsonObject ControlClient::tooLarge()
{
    return {{QStringLiteral("ok"), false},
            {QStringLiteral("error"), tr("The request was too large for the app. Ask for fewer items at once.")}};
}

ControlClient *ControlClient::request(const QString &path, const QJsonObject &body, double timeoutSeconds,
                                      QObject *parent)
{
    // The constructor is private and the object deletes itself after `finished`, so the caller
    // connects to that signal right after this returns.
    auto *client = new ControlClient(parent);
    client->start(path, body, timeoutSeconds);
    return client;
}

void ControlClient::start(const QString &path, const QJsonObject &body, double timeoutSeconds)
{
    const std::optional<ControlFileReader::Endpoint> endpoint = ControlFileReader::read();
    if (!endpoint) {
        // Queued, not direct, so `finished` comes after `request` has returned and the caller has
        // had a chance to connect.
        QMetaObject::invokeMethod(
            this, [this] { finish(notRunning()); }, Qt::QueuedConnection);
        return;
    }

    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // The application would refuse it before reading it whole, and the refusal may be lost while
    // the rest is still being written: it is not sent at all.
    if (payload.size() > kMaxRequestBytes) {
        QMetaObject::invokeMethod(
            this, [this] { finish(tooLarge()); }, Qt::QueuedConnection);
        return;
    }
    // The path goes into the request line as raw UTF-8, and the Host header always names
    // 127.0.0.1.
    QByteArray head = "POST " + path.toUtf8() + " HTTP/1.1\r\n";
    head += "Host: 127.0.0.1:" + QByteArray::number(endpoint->port) + "\r\n";
    head += "X-VT-Token: " + endpoint->token + "\r\n";
    head += "Content-Type: application/json\r\n";
    head += "Content-Length: " + QByteArray::number(payload.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";

    // Example: timeoutSeconds 30 gives an idle limit of 30000 ms and an overall deadline of 31000
    // ms.
    m_idleMs = qint64(timeoutSeconds * 1000);
    m_deadline = QDeadlineTimer(qint64((timeoutSeconds + 1) * 1000), Qt::PreciseTimer);
    restartTimer();

    m_socket = new QTcpSocket(this);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QTcpSocket::readyRead, this, &ControlClient::readReply);
    connect(m_socket, &QTcpSocket::disconnected, this, &ControlClient::ended);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            readReply();   // a reply may end with the connection
        ended();
    });
    m_socket->connectToHost(QHostAddress(QHostAddress::LocalHost), endpoint->port);
    m_socket->write(head + payload);
}

void ControlClient::restartTimer()
{
    // QTimer takes an int, hence the clamp. Example: with a 30000 ms idle limit and 5000 ms left
    // before the deadline, the timer runs for 5000 ms; an expired deadline gives 0.
    m_timer.start(int(std::clamp<qint64>(std::min(m_idleMs, m_deadline.remainingTime()), 0, INT_MAX)));
}

void ControlClient::readReply()
{
    // The errorOccurred lambda can call this after `finish` has run, so `m_done` stops a second
    // result.
    if (m_done || !m_socket)
        return;
    m_reply += m_socket->readAll();
    // An oversized reply is given up entirely rather than passed on in part.
    if (m_reply.size() > kMaxReplyBytes) {
        finish(unreachable());
        return;
    }
    // The head is parsed only once, when the blank line first appears; later chunks are only
    // appended.
    if (m_headEnd < 0) {
        m_headEnd = m_reply.indexOf("\r\n\r\n");
        if (m_headEnd >= 0) {
            // Splitting on '\n' leaves a '\r' at each line end, which `trimmed` removes. Names
            // compare case-insensitively. If Content-Length repeats, the last one wins. A bad or
            // negative value means the body runs until the server closes.
            for (const QByteArray &line : m_reply.left(m_headEnd).split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
                    bool ok = false;
                    const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&ok);
                    m_contentLength = ok && length >= 0 ? length : -1;
                }
            }
        }
    }
    // Each incomplete chunk restarts the idle timer, which is still capped by the deadline.
    if (replyComplete())
        finish(replyObject());
    else
        restartTimer();
}

bool ControlClient::replyComplete() const
{
    // Example: if the blank line starts at index 100, the body starts at 104, and with
    // Content-Length 20 the reply is complete at 124 bytes.
    return m_headEnd >= 0 && m_contentLength >= 0 && m_reply.size() - (m_headEnd + 4) >= m_contentLength;
}

void ControlClient::ended()
{
    if (m_done)
        return;
    m_reply += m_socket->readAll();
    // On close, the reply counts only if the head arrived and the length was absent or fully met;
    // a close mid-head or mid-body gives unreachable.
    finish(m_headEnd >= 0 && (m_contentLength < 0 || replyComplete()) ? replyObject() : unreachable());
}

QJsonObject ControlClient::replyObject() const
{
    // Bytes past Content-Length are dropped. The status line is never checked, so a JSON object
    // body passes through under any status.
    QByteArray body = m_reply.mid(m_headEnd + 4);
    if (m_contentLength >= 0)
        body.truncate(m_contentLength);
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    return doc.isObject() ? doc.object() : unreachable();
}

void ControlClient::finish(const QJsonObject &reply)
{
    if (m_done)
        return;
    m_done = true;
    m_timer.stop();
    if (m_socket) {
        // The socket is disconnected before `abort` so that the signals it raises do not re-enter
        // `ended` or `readReply`.
        m_socket->disconnect(this);
        m_socket->abort();
    }
    emit finished(reply);
    deleteLater();
}
