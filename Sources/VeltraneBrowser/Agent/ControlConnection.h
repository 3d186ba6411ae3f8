#pragma once
// One connection of the control server, the socket itself: reads one request through
// RequestParser under the server's time limits, checks its token when the headers are in, runs
// the handler and writes one reply (an answer the handler gives later is written out as JSON on a
// pool thread, since it can be long). Deletes itself when it closes or a limit runs out.

#include "Agent/LocalServer.h"
#include "Agent/RequestParser.h"

#include <QBasicTimer>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>

class ControlConnection : public QTcpSocket {
    Q_OBJECT
public:
    // The time limits run from here; setSocketDescriptor() then takes the accepted connection.
    explicit ControlConnection(LocalServer *server);
    ~ControlConnection() override;

    // Still reading its header block: may be displaced by a newer connection.
    bool readingHead() const { return m_parser.state() == RequestParser::State::Head && !m_replied && !m_finished; }
    // Closes at once, without a reply.
    void drop();
    // Reads at once what the peer sent and is not read yet, as the next turn of the event loop
    // would: a request already here is answered or refused, not left waiting.
    void catchUp();
    // Still reading its header block and nothing of it has come.
    bool silent() const { return readingHead() && m_parser.buffered() == 0; }
    // The header block so far holds this run's token.
    bool showsToken() const;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // Sets the one timer to the nearer of the two limits.
    void arm();
    void readRequest();
    void handle();
    // Sends the answer when it comes; `handler` is kept until then.
    QCoro::Task<void> answerLater(QCoro::Task<QJsonObject> answer, std::shared_ptr<const LocalServer::Handler> handler);
    void send(const QJsonObject &body, int status);
    // The whole reply as written (LocalServer::reply).
    void send(const QByteArray &reply);
    void finish();

    QPointer<LocalServer> m_server;
    RequestParser m_parser;
    QDeadlineTimer m_phase;     // headers, then body; none while the request is answered
    QDeadlineTimer m_overall;   // the connection's whole life
    QBasicTimer m_timer;        // runs out at `m_armed`, the nearer of the two
    QDeadlineTimer m_armed;
    bool m_handling = false;
    bool m_replied = false;
    bool m_finished = false;
};
