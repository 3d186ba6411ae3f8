#pragma once
// The loopback control endpoint that an AI agent on this computer talks to.
//
// Listens on 127.0.0.1 (any port) and takes exactly one request per connection: "POST /cmd" with
// the run's token in "X-VT-Token" and one JSON object as body (RequestParser has the rules). The
// token is checked as soon as the headers are in, so a wrong one is answered 403 before any body
// is read; a malformed request is answered 400; an accepted one goes to the handler and its
// object comes back as a 200 reply. Every reply closes the connection.
//
// The port is open to every local user, so the limits are part of the server: at most
// maxConnections at once (a new one displaces one that has not sent its headers yet, never one
// whose request has come or that showed the token), the headers within headerMs of connecting,
// the body within bodyMs after them, and no connection lives longer than overallMs. The control
// file (ControlFile) tells the agent bridge the port and the token; stop() removes it while it
// still holds this run's token.
//
//   LocalServer server([](QJsonObject payload, QString path) -> LocalServer::Answer { ... });
//   server.start();   // throws BrowserError
//   ...
//   server.stop();

#include "Agent/ControlFile.h"
#include "Agent/RequestParser.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <variant>

class ControlConnection;
class ControlListener;

class LocalServer : public QObject {
    Q_OBJECT
public:
    using Request = RequestParser::Request;
    // The reply object when the handler knows it at once, else the task that gives it.
    using Answer = std::variant<QJsonObject, QCoro::Task<QJsonObject>>;
    // Runs on the GUI thread; cannot fail: every failure is a field of the returned object.
    using Handler = std::function<Answer(QJsonObject payload, QString path)>;

    struct Limits {
        int maxConnections = 64;
        int headerMs = 10 * 1000;
        int bodyMs = 60 * 1000;
        int overallMs = 310 * 1000;
    };

    explicit LocalServer(Handler handler, ControlFile file = ControlFile(), QObject *parent = nullptr);
    ~LocalServer() override;

    // Checks the data folder, listens and writes the control file. Throws BrowserError when the
    // folder is unfit or nothing can listen; a control file that cannot be written is logged and
    // kept in controlFileError() (the agent then finds no running application).
    void start();
    // Writes the control file again after it could not be; empty once it is written.
    QString writeControlFile();
    // Why the control file is not written; empty once it is.
    QString controlFileError() const { return m_fileError; }
    // Whether it is not written because the disk it goes on is full.
    bool controlFileOnFullDisk() const { return m_fileDiskFull; }
    // Stops listening and removes the control file if it still holds this run's token. Requests
    // already accepted are still answered.
    void stop();

    // Set before start(); tests shorten them.
    Limits limits;

    quint16 port() const;
    QString token() const { return m_token; }
    const ControlFile &controlFile() const { return m_file; }
    // Connections counted against the limit: accepted and not answered yet.
    int openConnections() const { return int(m_open.size()); }

    // The whole reply: the fixed head with the status and the body's length, then the body.
    static QByteArray reply(const QJsonObject &body, int status);
    // Two random version-4 UUIDs from the system's cryptographic source, upper case, joined:
    // 72 characters.
    static QString makeToken();
    // Equality that takes the same time wherever the texts differ.
    static bool sameToken(const QString &given, const QString &expected);

    // In the run's language, as every reply to the agent.
    static QJsonObject badRequestBody();   // {"ok": false, "error": "The request isn't valid."}
    static QJsonObject tooLargeBody();     // {"ok": false, "error": "The request is too large."}
    static QJsonObject forbiddenBody();    // {"ok": false, "error": "The connection isn't allowed."}

signals:
    // A connection was answered or dropped (tests wait on it).
    void connectionClosed();

private:
    friend class ControlConnection;
    void accept(qintptr descriptor);
    // Full: frees a slot for a newcomer if one may go.
    void makeRoom();
    void answered(ControlConnection *connection);
    void closed(ControlConnection *connection);

    // Shared with the connections whose answer is still to come: a handler that is a coroutine
    // keeps its captures in the handler object.
    std::shared_ptr<const Handler> m_handler;
    ControlFile m_file;
    QString m_token;
    QString m_fileError;
    bool m_fileDiskFull = false;
    ControlListener *m_listener;
    // Oldest first.
    QList<ControlConnection *> m_open;
    bool m_stopped = false;
};
