#include "Agent/LocalServer.h"
#include "Agent/RequestParser.h"

#include "Agent/ControlConnection.h"
#include "Agent/ControlListener.h"
#include "Browser/BrowserError.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>

#include <cerrno>

LocalServer::LocalServer(Handler handler, ControlFile file, QObject *parent)
    : QObject(parent)
    , m_handler(std::make_shared<const Handler>(std::move(handler)))
    , m_file(std::move(file))
    , m_token(makeToken())
    , m_listener(new ControlListener([this](qintptr descriptor) { accept(descriptor); }, this))
{
}

LocalServer::~LocalServer()
{
    stop();
}

void LocalServer::start()
{
    const QString unfit = m_file.prepareFolder();
    if (!unfit.isEmpty())
        throw BrowserError(unfit);
    if (!m_listener->listen(QHostAddress::LocalHost, 0))
        throw BrowserError(m_listener->errorString());
    const QString notWritten = writeControlFile();
    if (!notWritten.isEmpty())
        qWarning("The agent control file %s was not written: %s", qPrintable(m_file.path()), qPrintable(notWritten));
}

QString LocalServer::writeControlFile()
{
    if (m_stopped || !m_listener->isListening())
        return m_fileError;
    int error = 0;
    m_fileError = m_file.write(port(), m_token, QCoreApplication::applicationPid(), &error);
    m_fileDiskFull = !m_fileError.isEmpty() && (error == ENOSPC || error == EDQUOT);
    return m_fileError;
}

void LocalServer::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    const bool listened = m_listener->isListening();
    m_listener->close();
    if (listened)
        m_file.removeIfOwned(m_token);
}

quint16 LocalServer::port() const
{
    return m_listener->serverPort();
}

void LocalServer::accept(qintptr descriptor)
{
    if (m_open.size() >= limits.maxConnections)
        makeRoom();
    if (m_open.size() >= limits.maxConnections) {
        QTcpSocket refused;
        if (refused.setSocketDescriptor(descriptor))
            refused.abort();
        return;
    }
    auto *connection = new ControlConnection(this);
    if (!connection->setSocketDescriptor(descriptor)) {
        connection->deleteLater();
        return;
    }
    m_open.append(connection);
}

void LocalServer::makeRoom()
{
    // What has come is read first: a request whose bytes are here but not read yet is answered
    // (or refused for its own faults), never cut for a newcomer.
    QList<QPointer<ControlConnection>> waiting;
    for (ControlConnection *c : std::as_const(m_open)) {
        if (c->readingHead())
            waiting.append(c);
    }
    for (const QPointer<ControlConnection> &c : std::as_const(waiting)) {
        if (c)
            c->catchUp();
    }
    if (m_open.size() < limits.maxConnections)
        return;
    // Then one still waiting for its headers yields, never one that showed the token: the oldest
    // that sent part of a header without it, else the oldest that sent nothing (an agent's
    // request just connecting is the youngest of those). When none may go, the newcomer is refused.
    const auto first = [this](const auto &may) {
        const auto it = std::find_if(m_open.cbegin(), m_open.cend(), may);
        return it == m_open.cend() ? nullptr : *it;
    };
    ControlConnection *yields = first(
        [](const ControlConnection *c) { return c->readingHead() && !c->silent() && !c->showsToken(); });
    if (!yields)
        yields = first([](const ControlConnection *c) { return c->silent(); });
    if (yields)
        yields->drop();
}

void LocalServer::answered(ControlConnection *connection)
{
    m_open.removeOne(connection);
}

void LocalServer::closed(ControlConnection *connection)
{
    m_open.removeOne(connection);
    emit connectionClosed();
}

QByteArray LocalServer::reply(const QJsonObject &body, int status)
{
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    const QByteArray status3 = QByteArray::number(status);
    const QByteArray length = QByteArray::number(json.size());
    static constexpr QByteArrayView kStart = "HTTP/1.1 ";
    static constexpr QByteArrayView kType = " OK\r\nContent-Type: application/json\r\nContent-Length: ";
    static constexpr QByteArrayView kClose = "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n";
    // Made in one piece, so that the socket gets it in one write.
    QByteArray out;
    out.reserve(kStart.size() + status3.size() + kType.size() + length.size() + kClose.size() + json.size());
    out.append(kStart).append(status3).append(kType).append(length).append(kClose).append(json);
    return out;
}

QString LocalServer::makeToken()
{
    QString token;
    for (int i = 0; i < 2; ++i) {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        QByteArray bytes(reinterpret_cast<const char *>(words), sizeof words);
        bytes[6] = char((uchar(bytes[6]) & 0x0F) | 0x40);   // version 4: random
        bytes[8] = char((uchar(bytes[8]) & 0x3F) | 0x80);   // RFC 4122 variant
        token += QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces).toUpper();
    }
    return token;
}

bool LocalServer::sameToken(const QString &given, const QString &expected)
{
    // On the text's own units: nothing is made for each request.
    char16_t difference = given.size() == expected.size() ? 0 : 1;
    // Always walk the expected token whole, whatever the given one holds.
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= expected.at(i).unicode() ^ (i < given.size() ? given.at(i).unicode() : char16_t(0));
    return difference == 0;
}

QJsonObject LocalServer::badRequestBody()
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), RequestParser::badRequestMessage()}};
}

QJsonObject LocalServer::tooLargeBody()
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), RequestParser::tooLargeMessage()}};
}

QJsonObject LocalServer::forbiddenBody()
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), tr("The connection isn't allowed.")}};
}
