/*
 * Runs veltrane-agent as a child process and speaks line-delimited JSON-RPC 2.0 with it: requests
 * go out on its standard input, and each line it writes on standard output is kept in arrival
 * order and indexed by the id it carries. Output arrives through readOutput, which is connected to
 * readyReadStandardOutput and is called once more by the waits when the process has ended, so no
 * tail of the output is lost. waitReply, waitLineCount and waitFinished spin the event loop in 20
 * ms steps until their condition holds, the deadline passes or the process stops.
 */
#include "McpSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>

namespace vt::test {

McpSession::McpSession(QObject *parent)
    : QObject(parent)
{
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &McpSession::readOutput);
}

// Closing the input first lets the agent end on its own; it is killed only if it is still running
// after 10 seconds.
McpSession::~McpSession()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
}

QString McpSession::program()
{
    return QStringLiteral(VT_BINARY_DIR "/veltrane-agent");
}

bool McpSession::start(const QStringList &arguments, const QProcessEnvironment &env)
{
    m_process.setProcessEnvironment(env);
    m_process.start(program(), arguments);
    return m_process.waitForStarted(120000);
}

void McpSession::send(const QByteArray &line)
{
    m_process.write(line + '\n');
}

QByteArray McpSession::request(const QString &method, const QJsonObject &params, QByteArray id)
{
    // A caller-given id is written into the line as it stands, so it must already be a JSON number
    // or a quoted string; otherwise the session's counter supplies the next number.
    if (id.isEmpty())
        id = QByteArray::number(m_nextId++);
    // The method is JSON-escaped by writing it as a one-element array and cutting off the
    // brackets: tools/call becomes ["tools/call"], then "tools/call" with its quotes.
    QByteArray line = "{\"jsonrpc\":\"2.0\",\"id\":" + id
        + ",\"method\":" + QJsonDocument(QJsonArray{method}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    // An empty params object leaves the member out rather than sending {}.
    if (!params.isEmpty())
        line += ",\"params\":" + QJsonDocument(params).toJson(QJsonDocument::Compact);
    send(line + '}');
    return id;
}

QByteArray McpSession::callTool(const QString &name, const QJsonObject &arguments)
{
    return request(QStringLiteral("tools/call"), {{"name", name}, {"arguments", arguments}});
}

QByteArray McpSession::idOf(const QByteArray &line)
{
    // The bridge writes the id right after the version member.
    static const QByteArray prefix = "{\"jsonrpc\":\"2.0\",\"id\":";
    if (!line.startsWith(prefix))
        return {};
    // The id runs up to the next ," after the prefix: for {"jsonrpc":"2.0","id":7,"result":{}}
    // this gives 7. A line with a different start gives an empty id.
    const qsizetype end = line.indexOf(",\"", prefix.size());
    return end < 0 ? QByteArray() : line.mid(prefix.size(), end - prefix.size());
}

void McpSession::readOutput()
{
    m_buffer += m_process.readAllStandardOutput();
    qsizetype lf;
    // Only whole lines are taken; a partial line stays in m_buffer until its newline arrives.
    while ((lf = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(lf);
        m_buffer.remove(0, lf + 1);
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        // Lines that are not JSON-RPC 2.0 with an id, including ones that fail to parse, are
        // counted as stray but are still stored and emitted.
        if (object.value("jsonrpc") != QJsonValue(QStringLiteral("2.0")) || !object.contains("id"))
            ++m_stray;
        // Lines with no readable id all go under the empty key, each one replacing the one before.
        m_byId.insert(idOf(line), m_lines.size());
        m_lines.append(line);
        emit lineReceived(line);
    }
}

QByteArray McpSession::replyLine(const QByteArray &id) const
{
    const qsizetype at = m_byId.value(id, -1);
    return at < 0 ? QByteArray() : m_lines.at(at);
}

QJsonObject McpSession::waitReply(const QByteArray &id, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!m_byId.contains(id) && !deadline.hasExpired()) {
        // Once the process has ended, no further readyRead will come, so the remaining output is
        // drained here and the wait stops.
        if (m_process.state() == QProcess::NotRunning) {
            readOutput();
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    // When no reply came, replyLine gives an empty array, which parses to an empty object.
    return QJsonDocument::fromJson(replyLine(id)).object();
}

bool McpSession::waitLineCount(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_lines.size() < count && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    readOutput();
    return m_lines.size() >= count;
}

QString McpSession::toolText(const QJsonObject &reply)
{
    // Any missing level yields an empty string rather than an error.
    return reply.value("result").toObject().value("content").toArray().at(0).toObject().value("text").toString();
}

bool McpSession::toolIsError(const QJsonObject &reply)
{
    return reply.value("result").toObject().value("isError").toBool();
}

void McpSession::closeInput()
{
    m_process.closeWriteChannel();
}

bool McpSession::waitFinished(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    readOutput();
    return m_process.state() == QProcess::NotRunning;
}

}   // namespace vt::test
