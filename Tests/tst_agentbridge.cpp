// veltrane-agent mcp as an MCP client sees it: the command line, JSON-RPC lines and their
// errors, ids echoed as written, the tool list, what a tool call sends to the application and
// how its reply, refusal or absence becomes the tool result, at most 16 calls at a time, and
// the end of input. The application is the stand-in control server in this process.
#include "ControlStandIn.h"
#include "McpSession.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using vt::test::ControlStandIn;
using vt::test::McpSession;

namespace {

// Ping with the string id "sentinel", sent after each probe line. Its reply marks the point where
// every earlier line has been handled, provided the bridge answers lines in the order they arrive,
// which lines() and overlongLine() rely on.
const QByteArray kSentinel = "{\"jsonrpc\":\"2.0\",\"id\":\"sentinel\",\"method\":\"ping\"}";

// Builds the exact error reply expected from the bridge. The id is raw JSON text wrapped in
// brackets because QJsonDocument::fromJson accepts only an object or an array at top level. For
// example, "q" with its quotes becomes ["q"], whose first element is the string q, and null
// becomes [null]. Very large ids parse to a double here, so comparing the whole object cannot tell
// them apart; lines() checks the raw id text separately.
QJsonObject errorReply(const QByteArray &id, int code, const char *message)
{
    const QJsonDocument idDoc = QJsonDocument::fromJson("[" + id + "]");
    return {{"jsonrpc", "2.0"},
            {"id", idDoc.array().at(0)},
            {"error", QJsonObject{{"code", code}, {"message", message}}}};
}

// Same bracket wrapping as errorReply. Ping rows pass an empty result, so the expected reply is
// {"jsonrpc":"2.0","id":<id>,"result":{}}.
QJsonObject resultReply(const QByteArray &id, const QJsonObject &result)
{
    const QJsonDocument idDoc = QJsonDocument::fromJson("[" + id + "]");
    return {{"jsonrpc", "2.0"}, {"id", idDoc.array().at(0)}, {"result", result}};
}

// Expected result of initialize. The "initialize, any version" row asks for another protocol
// version and still expects exactly this object, so the bridge's answer does not depend on the
// version the client requests.
const QJsonObject kInitialized{{"protocolVersion", "2024-11-05"},
                               {"capabilities", QJsonObject{{"tools", QJsonObject{}}}},
                               {"serverInfo", QJsonObject{{"name", "veltrane"}, {"version", "0.3.0"}}}};

}   // namespace

// QTest runs each private slot as a test and cleanup() after every one. Sessions made by
// startBridge() belong to the test object and must be recorded in m_sessions so that cleanup() can
// end and check them.
class AgentBridgeTest : public QObject {
    Q_OBJECT

    // Sessions check at the end that stdout carried protocol lines only.
    QList<McpSession *> m_sessions;

    // A failed start only logs a warning. The session is still recorded and returned, so the test
    // goes on with it and cleanup() still closes and checks it.
    McpSession *startBridge(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        auto *session = new McpSession(this);
        m_sessions.append(session);
        if (!session->start({QStringLiteral("mcp")}, env))
            qWarning("veltrane-agent did not start");
        return session;
    }

private slots:
    // Closing stdin is the end of input the bridge exits on, so waitFinished() must succeed before
    // strayLines() is read. The explicit delete frees each session after its own test rather than
    // at the end of the run. Clearing the list afterwards keeps the next test's cleanup() from
    // touching deleted sessions.
    void cleanup()
    {
        for (McpSession *session : std::as_const(m_sessions)) {
            session->closeInput();
            QVERIFY(session->waitFinished());
            QCOMPARE(session->strayLines(), 0);
            delete session;
        }
        m_sessions.clear();
    }

    // Only an exact, lower-case "mcp" as the first argument runs the bridge, and arguments after
    // it are ignored. An empty list, another case, or "mcp" in second place gets the usage line on
    // stderr and exit code 1.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("runs");
        QTest::newRow("mcp") << QStringList{"mcp"} << true;
        QTest::newRow("mcp and more") << QStringList{"mcp", "--verbose", "x"} << true;
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("upper case") << QStringList{"MCP"} << false;
        QTest::newRow("other") << QStringList{"serve", "mcp"} << false;
    }

    // Uses a local McpSession rather than startBridge(), so cleanup() does not check it. A running
    // bridge must write exactly one line, the ping reply, with an empty stderr. A refused start
    // must write nothing to stdout.
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, runs);
        McpSession session;
        // start() succeeds even for refused arguments, because the process is launched and only
        // then exits with 1.
        QVERIFY(session.start(arguments));
        if (runs)
            session.request("ping");
        session.closeInput();
        QVERIFY(session.waitFinished());
        QCOMPARE(session.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(session.process().exitCode(), runs ? 0 : 1);
        QCOMPARE(session.process().readAllStandardError(),
                 runs ? QByteArray() : QByteArray("Usage: veltrane-agent mcp\n"));
        QCOMPARE(session.lines().size(), runs ? 1 : 0);
    }

    // Started with standard input closed, the bridge sees the end of input at once instead of
    // reading whatever file takes descriptor 0.
    void closedInput()
    {
        // In "sh -c script arg", arg becomes $0, so the script execs McpSession::program() with
        // "mcp". The <&- redirection closes descriptor 0 before exec. The bridge must then exit
        // with 0 within 60 seconds and write nothing to stdout.
        QProcess sh;
        sh.start("sh", {"-c", "exec \"$0\" mcp <&-", McpSession::program()});
        QVERIFY(sh.waitForFinished(60000));
        QCOMPARE(sh.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sh.exitCode(), 0);
        QCOMPARE(sh.readAllStandardOutput(), QByteArray());
    }

    // Each line, then a ping: what comes before the ping's reply is the line's answer.
    void lines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("rawId");   // as it must appear in the reply; empty: no reply
        QTest::addColumn<QJsonObject>("reply");

        // Stays empty for rows that expect no reply. lines() returns before it would compare this
        // value.
        const QJsonObject none;
        // A line that cannot be parsed has no readable id, so the error goes out with id null and
        // code -32700.
        QTest::newRow("not json") << QByteArray("{\"jsonrpc\":") << QByteArray("null")
                                  << errorReply("null", -32700, "Parse error");
        // The JSON structure is well formed, but the 0xff byte is not valid UTF-8. The line still
        // counts as a parse error rather than as a request with an odd method name.
        QTest::newRow("not utf-8") << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"p\xffng\"}")
                                   << QByteArray("null") << errorReply("null", -32700, "Parse error");
        QTest::newRow("bare number") << QByteArray("5") << QByteArray("null")
                                     << errorReply("null", -32600, "Invalid Request");
        QTest::newRow("empty array") << QByteArray("[]") << QByteArray("null")
                                     << errorReply("null", -32600, "Invalid Request");
        // A batch array is rejected as a whole with one Invalid Request and id null. Its single
        // valid ping is not answered on its own.
        QTest::newRow("batch") << QByteArray("[{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}]")
                               << QByteArray("null") << errorReply("null", -32600, "Invalid Request");
        // Once the line is an object with a usable id, validation errors echo that id, 7 here,
        // instead of null.
        QTest::newRow("no method") << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":7}") << QByteArray("7")
                                   << errorReply("7", -32600, "Invalid Request");
        QTest::newRow("method not a string") << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":3}")
                                             << QByteArray("7") << errorReply("7", -32600, "Invalid Request");
        QTest::newRow("other version") << QByteArray("{\"jsonrpc\":\"1.0\",\"id\":7,\"method\":\"ping\"}")
                                       << QByteArray("7") << errorReply("7", -32600, "Invalid Request");
        QTest::newRow("params a string") << QByteArray(
            "{\"jsonrpc\":\"2.0\",\"id\":7,\"method\":\"ping\",\"params\":\"x\"}")
                                         << QByteArray("7") << errorReply("7", -32600, "Invalid Request");
        // An object is not an acceptable id, so it is not echoed and the error carries null.
        QTest::newRow("id an object") << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":{},\"method\":\"ping\"}")
                                      << QByteArray("null") << errorReply("null", -32600, "Invalid Request");
        // Having no id, this line looks like a notification, but its method is not a string. It
        // still gets an Invalid Request, unlike the valid notifications below, which get no reply.
        QTest::newRow("invalid notification") << QByteArray("{\"jsonrpc\":\"2.0\",\"method\":1}") << QByteArray("null")
                                              << errorReply("null", -32600, "Invalid Request");
        QTest::newRow("unknown method") << QByteArray(
            "{\"jsonrpc\":\"2.0\",\"id\":\"q\",\"method\":\"resources/list\"}")
                                        << QByteArray("\"q\"") << errorReply("\"q\"", -32601, "Method not found");
        QTest::newRow("notification") << QByteArray("{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}")
                                      << QByteArray() << none;
        QTest::newRow("cancellation") << QByteArray("{\"jsonrpc\":\"2.0\",\"method\":\"notifications/cancelled\","
                                                    "\"params\":{\"requestId\":3}}")
                                      << QByteArray() << none;
        // Without an id, even a known method such as tools/call is a notification, so it gets no
        // reply and no error.
        QTest::newRow("unknown notification")
            << QByteArray("{\"jsonrpc\":\"2.0\",\"method\":\"tools/call\"}") << QByteArray() << none;
        // A line with result and no method is a response from the client. It is ignored without an
        // answer.
        QTest::newRow("a client's response")
            << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":4,\"result\":{}}") << QByteArray() << none;
        QTest::newRow("blank") << QByteArray("  \t") << QByteArray() << none;
        QTest::newRow("ping") << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}") << QByteArray("1")
                              << resultReply("1", {});
        // A trailing carriage return is removed before parsing, so CRLF input behaves like LF
        // input.
        QTest::newRow("ping with crlf") << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}\r")
                                        << QByteArray("1") << resultReply("1", {});
        // 9007199254740993 cannot be held exactly in a double. The reply must carry the id's
        // digits as written, which only the raw-text check in lines() can confirm.
        QTest::newRow("id beyond doubles")
            << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":9007199254740993,\"method\":\"ping\"}")
            << QByteArray("9007199254740993") << resultReply("9007199254740993", {});
        QTest::newRow("id beyond 64 bits")
            << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":123456789012345678901234567890,\"method\":\"ping\"}")
            << QByteArray("123456789012345678901234567890") << resultReply("123456789012345678901234567890", {});
        // The id is echoed verbatim as 1.50, while the parsed comparison uses 1.5 because both
        // sides are numbers. The spacing and the id appearing before jsonrpc must not matter.
        QTest::newRow("id as written") << QByteArray("{\"id\" : 1.50 ,\"jsonrpc\":\"2.0\",\"method\":\"ping\"}")
                                       << QByteArray("1.50") << resultReply("1.5", {});
        QTest::newRow("escaped id") << QByteArray(
            "{\"jsonrpc\":\"2.0\",\"\\u0069d\":\"a\\u00e9\\\"\",\"method\":\"ping\"}")
                                    << QByteArray("\"a\\u00e9\\\"\"") << resultReply("\"a\\u00e9\\\"\"", {});
        // An explicit null id makes this a request, not a notification, so it is answered with id
        // null.
        QTest::newRow("id null") << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":null,\"method\":\"ping\"}")
                                 << QByteArray("null") << resultReply("null", {});
        QTest::newRow("initialize, any version") << QByteArray(
            "{\"jsonrpc\":\"2.0\",\"id\":0,\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"2099-01-01\"}}")
                                                 << QByteArray("0") << resultReply("0", kInitialized);
    }

    // Every line written before the sentinel's reply is the answer to the probe line, so all lines
    // except the last are taken. The contains() check demands the id's raw text right after "id":
    // with no space and followed by a comma. That pins down both the exact text and that another
    // member follows the id. The object comparison then checks everything else.
    void lines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, rawId);
        QFETCH(QJsonObject, reply);
        McpSession *bridge = startBridge();
        bridge->send(line);
        bridge->send(kSentinel);
        QVERIFY(!bridge->waitReply("\"sentinel\"").isEmpty());
        const QList<QByteArray> before = bridge->lines().mid(0, bridge->lines().size() - 1);
        if (rawId.isEmpty()) {
            QCOMPARE(before, QList<QByteArray>());
            return;
        }
        QCOMPARE(before.size(), 1);
        QVERIFY2(before[0].contains("\"id\":" + rawId + ","), before[0].constData());
        QCOMPARE(QJsonDocument::fromJson(before[0]).object(), reply);
    }

    // QJsonObject::keys() returns keys in sorted order, so the four-key list is alphabetical. It
    // proves each schema has exactly these members. Each required name must also be defined under
    // properties. The names are compared as an ordered list, so tool order is fixed, and the
    // indexes used below depend on it.
    void toolList()
    {
        McpSession *bridge = startBridge();
        const QJsonArray tools =
            bridge->waitReply(bridge->request("tools/list")).value("result").toObject().value("tools").toArray();
        QStringList names;
        for (const QJsonValue &tool : tools) {
            names << tool["name"].toString();
            const QJsonObject schema = tool["inputSchema"].toObject();
            QCOMPARE(schema.keys(), QStringList({"additionalProperties", "properties", "required", "type"}));
            QCOMPARE(schema["type"], QJsonValue("object"));
            QCOMPARE(schema["additionalProperties"], QJsonValue(false));
            for (const QJsonValue &required : schema["required"].toArray())
                QVERIFY(schema["properties"].toObject().contains(required.toString()));
        }
        QCOMPARE(names,
                 QStringList({"veltrane_page", "veltrane_inspect", "veltrane_open", "veltrane_scan",
                              "veltrane_comments", "veltrane_select", "veltrane_request_delete", "veltrane_stop",
                              "veltrane_scroll", "veltrane_reveal", "veltrane_history"}));
        // Index 6 is veltrane_request_delete by the order checked just above. Its description is
        // compared word for word.
        QCOMPARE(
            tools[6]["description"].toString(),
            "Request deletion of selected spam IDs. Shows a confirmation in the app that the human must answer; "
            "never approve it with another tool. A timeout means outcome unknown, do not retry automatically. "
            "Deleting a comment that starts a thread also deletes its replies; the reply's withThreads counts them "
            "(replies, unflagged, owner; unread: those only the site's count knows, and ownerInUnread: yes, no or "
            "unknown whether the owner wrote one of those). unconfirmed lists comments whose deletion was sent "
            "without the site showing the outcome: a complete scan settles them.");
        // Index 3 is veltrane_scan. Its sort property may take only these five values, in this
        // order.
        QCOMPARE(tools[3]["inputSchema"]["properties"]["sort"]["enum"].toArray(),
                 QJsonArray({"page", "newest", "oldest", "likes", "ai"}));
    }

    // Each tool maps to a command name by dropping the veltrane_ prefix, except veltrane_page,
    // which sends snapshot. The body sent is always {"cmd": ..., "args": ...}. One row per tool
    // forwards the same arguments object.
    void forwarding_data()
    {
        QTest::addColumn<QJsonObject>("params");
        QTest::addColumn<QJsonObject>("sent");
        const QJsonObject args{{"selector", "#c"}, {"n", 2}};
        const QStringList methods{"snapshot",       "inspect", "open",   "scan",   "comments", "select",
                                  "request_delete", "stop",    "scroll", "reveal", "history"};
        const QStringList tools{"veltrane_page",     "veltrane_inspect", "veltrane_open",           "veltrane_scan",
                                "veltrane_comments", "veltrane_select",  "veltrane_request_delete", "veltrane_stop",
                                "veltrane_scroll",   "veltrane_reveal",  "veltrane_history"};
        for (int i = 0; i < tools.size(); ++i)
            QTest::newRow(qPrintable(tools[i])) << QJsonObject{{"name", tools[i]}, {"arguments", args}}
                                                << QJsonObject{{"cmd", methods[i]}, {"args", args}};
        // The application checks arguments; the bridge passes them on, or {} when there are none.
        QTest::newRow("no arguments") << QJsonObject{{"name", "veltrane_scan"}}
                                      << QJsonObject{{"cmd", "scan"}, {"args", QJsonObject{}}};
        QTest::newRow("arguments not an object") << QJsonObject{{"name", "veltrane_scan"}, {"arguments", QJsonArray{1}}}
                                                 << QJsonObject{{"cmd", "scan"}, {"args", QJsonObject{}}};
        QTest::newRow("out of schema") << QJsonObject{{"name", "veltrane_scroll"},
                                                      {"arguments", QJsonObject{{"dy", "far"}}}}
                                       << QJsonObject{{"cmd", "scroll"}, {"args", QJsonObject{{"dy", "far"}}}};
    }

    // Exactly one body must reach the application, equal to the row's expected body. With no
    // handler set, the test expects the tool text to parse back to that same body and not to be
    // marked as an error.
    void forwarding()
    {
        QFETCH(QJsonObject, params);
        QFETCH(QJsonObject, sent);
        ControlStandIn app;
        QVERIFY(app.start());
        McpSession *bridge = startBridge();
        const QJsonObject reply = bridge->waitReply(bridge->request("tools/call", params));
        QCOMPARE(app.bodies(), QList<QJsonObject>({sent}));
        QVERIFY(!McpSession::toolIsError(reply));
        QCOMPARE(QJsonDocument::fromJson(McpSession::toolText(reply).toUtf8()).object(), sent);
    }

    // The text is always JSON text. A result is written compactly, and strings keep their quotes
    // and escapes. When ok is true without a result, the text is "null". When an error member is
    // present, with or without ok, its value becomes the text and isError is true. When ok is not
    // the Boolean true and there is no error member, or the answer is empty, the text falls back
    // to the quoted "Request failed".
    void results_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isError");
        QTest::newRow("result object") << ControlStandIn::ok(QJsonObject{{"url", "u"}}) << "{\"url\":\"u\"}" << false;
        QTest::newRow("result list") << ControlStandIn::ok(QJsonArray{1, "a"}) << "[1,\"a\"]" << false;
        QTest::newRow("result string") << ControlStandIn::ok("done") << "\"done\"" << false;
        QTest::newRow("no result") << QJsonObject{{"ok", true}} << "null" << false;
        QTest::newRow("refusal") << ControlStandIn::refusal("검사한 댓글이 아닙니다.") << "\"검사한 댓글이 아닙니다.\""
                                 << true;
        // The quote marks and the newline in the refusal come back escaped, because the refusal is
        // carried as a JSON string literal.
        QTest::newRow("refusal with quotes") << ControlStandIn::refusal("a \"b\"\n") << "\"a \\\"b\\\"\\n\"" << true;
        QTest::newRow("error object") << QJsonObject{{"ok", false}, {"error", QJsonObject{{"code", 3}}}}
                                      << "{\"code\":3}" << true;
        QTest::newRow("error without ok") << QJsonObject{{"error", "x"}} << "\"x\"" << true;
        QTest::newRow("ok not a Boolean") << QJsonObject{{"ok", "true"}, {"result", 1}} << "\"Request failed\"" << true;
        QTest::newRow("empty") << QJsonObject{} << "\"Request failed\"" << true;
    }

    // The handler answers every command with the row's answer. The tool result must have exactly
    // content and isError, and content must hold a single text item.
    void results()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, text);
        QFETCH(bool, isError);
        ControlStandIn app;
        QVERIFY(app.start());
        app.setHandler(
            [answer](const QString &, const QJsonObject &, const ControlStandIn::Answer &reply) { reply(answer); });
        McpSession *bridge = startBridge();
        const QJsonObject reply = bridge->waitReply(bridge->callTool("veltrane_comments", {}));
        QCOMPARE(reply["result"].toObject().keys(), QStringList({"content", "isError"}));
        QCOMPARE(reply["result"]["content"].toArray().size(), 1);
        QCOMPARE(reply["result"]["content"][0]["type"], QJsonValue("text"));
        QCOMPARE(McpSession::toolText(reply), text);
        QCOMPARE(McpSession::toolIsError(reply), isError);
    }

    // No row carries a usable tool name: params is missing or a list, the name is missing or not a
    // string, or it is unknown, or it differs only in letter case.
    void unknownTool_data()
    {
        QTest::addColumn<QByteArray>("params");   // JSON text; empty: no params
        QTest::newRow("no params") << QByteArray();
        QTest::newRow("params a list") << QByteArray(",\"params\":[\"veltrane_page\"]");
        QTest::newRow("no name") << QByteArray(",\"params\":{\"arguments\":{}}");
        QTest::newRow("name not a string") << QByteArray(",\"params\":{\"name\":1}");
        QTest::newRow("unknown name") << QByteArray(",\"params\":{\"name\":\"veltrane_delete_all\"}");
        QTest::newRow("name in other case") << QByteArray(",\"params\":{\"name\":\"Veltrane_page\"}");
    }

    // The request line is built by concatenation so that malformed params can be sent as written.
    // The application is running, so any forwarded body would show in bodies(). Unlike texts that
    // come from the application, "Unknown tool" is expected without JSON quotes.
    void unknownTool()
    {
        QFETCH(QByteArray, params);
        ControlStandIn app;
        QVERIFY(app.start());
        McpSession *bridge = startBridge();
        bridge->send("{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"tools/call\"" + params + "}");
        const QJsonObject reply = bridge->waitReply("5");
        QCOMPARE(McpSession::toolText(reply), QString("Unknown tool"));
        QVERIFY(McpSession::toolIsError(reply));
        QCOMPARE(app.bodies().size(), 0);
    }

    // The bridge's own refusals speak the language the window speaks: VT_LANG, as the agent
    // setup box passes it, or else the user's language, as the application decides it.
    void applicationAbsent_data()
    {
        // Each row gives the expected text for two failures: no control file, and a control file
        // with nothing answering.
        QTest::addColumn<QString>("vtLang");     // "-": not set
        QTest::addColumn<QString>("language");   // the user's LANG
        QTest::addColumn<QString>("notRunning");
        QTest::addColumn<QString>("unreachable");
        const QString koAbsent = "\"Glimora 앱을 먼저 실행해 주세요.\"", koGone = "\"앱에 연결하지 못했습니다.\"";
        const QString enAbsent = "\"Start Glimora first.\"", enGone = "\"Couldn't reach the app.\"";
        QTest::newRow("VT_LANG ko") << "ko"
                                    << "en_US.UTF-8" << koAbsent << koGone;
        QTest::newRow("VT_LANG en over a Korean user") << "en"
                                                       << "ko_KR.UTF-8" << enAbsent << enGone;
        QTest::newRow("Korean user") << "-"
                                     << "ko_KR.UTF-8" << koAbsent << koGone;
        QTest::newRow("English user") << "-"
                                      << "en_US.UTF-8" << enAbsent << enGone;
    }
    // Every variable that could decide the language is removed, so only VT_LANG and LANG choose
    // it. The control file is deleted so the first call finds no application. The bridge is
    // started before the application, so the second call succeeding shows that the control file is
    // looked up per call, not only at startup.
    void applicationAbsent()
    {
        QFETCH(QString, vtLang);
        QFETCH(QString, language);
        QFETCH(QString, notRunning);
        QFETCH(QString, unreachable);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"VT_LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            env.remove(name);
        if (vtLang != "-")
            env.insert("VT_LANG", vtLang);
        env.insert("LANG", language);
        // Removing the control file from the data folder is what makes the first call report that
        // the application is not running.
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Veltrane/control.json");
        McpSession *bridge = startBridge(env);
        QJsonObject reply = bridge->waitReply(bridge->callTool("veltrane_page", {}));
        QCOMPARE(McpSession::toolText(reply), notRunning);
        QVERIFY(McpSession::toolIsError(reply));

        // Started after the bridge, then gone without removing its file.
        QString file;
        {
            ControlStandIn app;
            QVERIFY(app.start());
            app.setHandler([](const QString &, const QJsonObject &, const ControlStandIn::Answer &answer) {
                answer(ControlStandIn::ok(QJsonObject{{"hasScanned", false}}));
            });
            reply = bridge->waitReply(bridge->callTool("veltrane_comments", {}));
            QCOMPARE(McpSession::toolText(reply), QString("{\"hasScanned\":false}"));
            // The file's content is kept and written back after stop() with owner-only
            // permissions. The file then exists whatever stop() did with it, while nothing answers
            // at the address it describes.
            file = app.controlFile();
            QFile copy(file);
            QVERIFY(copy.open(QIODevice::ReadOnly));
            const QByteArray content = copy.readAll();
            app.stop();
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            out.write(content);
        }
        reply = bridge->waitReply(bridge->callTool("veltrane_comments", {}));
        QCOMPARE(McpSession::toolText(reply), unreachable);
        QVERIFY(McpSession::toolIsError(reply));
        // The file is removed here, because the application object that wrote it is already gone.
        QFile::remove(file);
    }

    // A call whose arguments are over the application's body limit is not sent: the agent
    // reads that it was too large, in the window's language, not that the app is unreachable.
    void requestTooLarge_data()
    {
        QTest::addColumn<QString>("vtLang");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << "en"
                            << "\"The request was too large for the app. Ask for fewer items at once.\"";
        QTest::newRow("ko") << "ko"
                            << "\"요청이 너무 커서 앱에 보내지 못했습니다. 한 번에 더 적게 요청하세요.\"";
    }
    // The loop stops at the first count where count × 24 reaches 3 × 1024 × 1024 + 4096 = 3149824,
    // which is 131243 ids. Each id is 25 characters, or 28 bytes in JSON with its quotes and
    // comma, so the serialized arguments exceed that product. The zero-padded eight-digit counter
    // keeps every id the same length.
    void requestTooLarge()
    {
        QFETCH(QString, vtLang);
        QFETCH(QString, text);
        ControlStandIn app;
        QVERIFY(app.start());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VT_LANG", vtLang);
        McpSession *bridge = startBridge(env);
        QJsonArray ids;
        for (int i = 0; ids.size() * 24 < 3 * 1024 * 1024 + 4096; ++i)
            ids.append(QString("Ugz%1AaBbCcDdEeFfGg").arg(i, 8, 10, QLatin1Char('0')));
        QJsonObject reply = bridge->waitReply(bridge->callTool("veltrane_select", {{"ids", ids}}));
        QCOMPARE(McpSession::toolText(reply), text);
        QVERIFY(McpSession::toolIsError(reply));
        // The oversized call must be refused inside the bridge, with nothing reaching the
        // application.
        QCOMPARE(app.bodies().size(), 0);
        // The next call of ordinary size goes through.
        app.setHandler([](const QString &, const QJsonObject &, const ControlStandIn::Answer &answer) {
            answer(ControlStandIn::ok(QJsonObject{{"hasScanned", false}}));
        });
        reply = bridge->waitReply(bridge->callTool("veltrane_comments", {}));
        QCOMPARE(McpSession::toolText(reply), QString("{\"hasScanned\":false}"));
    }

    // MCP hosts pass few variables: with HOME alone the control file is still found.
    void homeOnly()
    {
        QTemporaryDir home;
        ControlStandIn app;
        QVERIFY(app.start(home.filePath(".local/share")));
        QProcessEnvironment env;
        env.insert("HOME", home.path());
        env.insert("PATH", qEnvironmentVariable("PATH"));
        McpSession *bridge = startBridge(env);
        const QJsonObject reply = bridge->waitReply(bridge->callTool("veltrane_stop", {}));
        QVERIFY(!McpSession::toolIsError(reply));
        QCOMPARE(app.bodies().size(), 1);
    }

    // Sixteen calls reach the application at once; the others wait, and every reply finds
    // its caller whatever order the application answers in.
    void concurrency()
    {
        ControlStandIn app;
        QVERIFY(app.start());
        QList<ControlStandIn::Answer> held;
        app.setHandler([&held](const QString &cmd, const QJsonObject &args, const ControlStandIn::Answer &answer) {
            // The wrapper copies cmd, args and the answer callback, and ignores its own argument.
            // Its reply echoes the call's arguments, so each reply's text shows which call it
            // belongs to.
            held.append([=](const QJsonObject &) {
                answer(ControlStandIn::ok(QJsonObject{{"cmd", cmd}, {"args", args}}));
            });
        });
        McpSession *bridge = startBridge();
        constexpr int kCalls = 40;
        QList<QByteArray> ids;
        for (int i = 0; i < kCalls; ++i)
            ids << bridge->callTool("veltrane_inspect", {{"selector", QString("#c%1").arg(i)}});

        int answered = 0;
        while (answered < kCalls) {
            QTRY_COMPARE_WITH_TIMEOUT(held.size(), std::min(16, kCalls - answered), 60000);
            // Nothing more arrives while sixteen are open, however long we wait for it.
            QTest::qWait(200);
            QCOMPARE(app.inFlight(), std::min(16, kCalls - answered));
            // Answer the newest first.
            const QList<ControlStandIn::Answer> batch = held;
            held.clear();
            // Answers are released in reverse arrival order, so replies can only reach their
            // callers by id, not by position.
            for (auto it = batch.crbegin(); it != batch.crend(); ++it)
                (*it)({});
            answered += int(batch.size());
        }
        QCOMPARE(app.maxInFlight(), 16);
        // Each request id must get back the selector it was sent with, which proves that
        // out-of-order answers were matched to the right callers.
        for (int i = 0; i < kCalls; ++i) {
            const QJsonObject reply = bridge->waitReply(ids[i]);
            QCOMPARE(QJsonDocument::fromJson(McpSession::toolText(reply).toUtf8())["args"]["selector"].toString(),
                     QString("#c%1").arg(i));
        }
        // Calls reach the application in the order they were made.
        for (int i = 0; i < kCalls; ++i)
            QCOMPARE(app.bodies().at(i).value("args").toObject().value("selector").toString(), QString("#c%1").arg(i));
    }

    // The end of input waits for calls still running, queued ones included.
    void endOfInput()
    {
        ControlStandIn app;
        QVERIFY(app.start());
        QList<ControlStandIn::Answer> held;
        app.setHandler([&held](const QString &, const QJsonObject &, const ControlStandIn::Answer &answer) {
            held.append(answer);
        });
        McpSession *bridge = startBridge();
        QList<QByteArray> ids;
        for (int i = 0; i < 18; ++i)
            ids << bridge->callTool("veltrane_scan", {});
        QTRY_COMPARE_WITH_TIMEOUT(held.size(), 16, 60000);
        bridge->closeInput();
        QTest::qWait(200);
        QCOMPARE(bridge->process().state(), QProcess::Running);
        // The spy is created before any answer is released, so a finished signal emitted between
        // the two batches would be counted.
        QSignalSpy finished(&bridge->process(), &QProcess::finished);
        auto answerAll = [&held] {
            const auto batch = held;
            held.clear();
            for (const auto &answer : batch)
                answer(ControlStandIn::ok("scanned"));
        };
        answerAll();
        QTRY_COMPARE_WITH_TIMEOUT(held.size(), 2, 60000);
        QCOMPARE(finished.size(), 0);
        answerAll();
        QVERIFY(bridge->waitFinished());
        QCOMPARE(bridge->process().exitCode(), 0);
        for (const QByteArray &id : ids)
            QCOMPARE(McpSession::toolText(bridge->waitReply(id)), QString("\"scanned\""));
    }

    // A line without an end that outgrows every sensible request is dropped, not buffered.
    void overlongLine()
    {
        McpSession *bridge = startBridge();
        const QByteArray chunk(1024 * 1024, 'x');
        for (int i = 0; i < 17; ++i)
            bridge->process().write(chunk);
        bridge->send("");
        bridge->send(kSentinel);
        QVERIFY(!bridge->waitReply("\"sentinel\"").isEmpty());
        QCOMPARE(bridge->lines().size(), 2);
        QCOMPARE(QJsonDocument::fromJson(bridge->lines()[0]).object(), errorReply("null", -32700, "Parse error"));
    }
};

// isolateUserFolders() runs before the QCoreApplication exists. qExec then runs every private slot
// of the test object, with cleanup() after each one.
int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    AgentBridgeTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_agentbridge.moc"
