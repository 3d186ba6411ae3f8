// The agent command dispatcher on the fixture site: the reply envelope, the sign-in guard, every
// refusal text, the page script in its own world (what it reads and what it never gives away),
// the history replies from a real store, and one request end to end over the control server.
#include "Await.h"
#include "LanguageScope.h"
#include "BridgeHarness.h"
#include "FixtureSite.h"
#include "LockingProgram.h"
#include "PageTools.h"
#include "ScriptedAlerts.h"
#include "StoreTestData.h"
#include "WebTestMain.h"
#include "YouTubeFixture.h"

#include "Agent/AgentController.h"
#include "Agent/AgentReplies.h"
#include "Agent/LocalServer.h"
#include "Base/Lang.h"
#include "Browser/BrowserError.h"
#include "ModelHarness.h"
#include "Scan/OwnerSettings.h"
#include "Scan/RemovalJob.h"
#include "Scan/SpamModel.h"
#include "Shell/ViewParts.h"
#include "Store/ScanStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QScopeGuard>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

using vt::test::await;
using vt::test::FixtureSite;
using vt::test::SiteFailure;
using vt::test::YouTubeFixture;
using vt::test::YtComment;

namespace {

// The longest wait, in milliseconds, for one reply, socket step or page condition: 60000 ms is one
// minute. live() waits four times as long (240000 ms), and scannedPost retries a scan within one
// such span.
constexpr int kSlowMs = 60000;

// A watch page with everything the agent must never see: typed form values, a sign-in form,
// a comment draft, cookies and storage.
const QByteArray kSecretPage = R"(<!doctype html><html><head><title>Secret test - YouTube</title></head><body>
<h1 id="headline">Visible headline</h1>
<p class="desc">Plain description text</p>
<a href="/watch?v=next">Next video</a>
<button aria-label="Like this">Like</button>
<form id="login"><input type="email" name="email" value="owner@mail.example">
<input type="password" name="pw" value="hunter2-secret"><label>Remember</label></form>
<input id="search" type="text" value="typed-search-secret">
<textarea id="draft">draft-textarea-secret</textarea>
<div contenteditable="true" id="box">editable-draft-secret</div>
<input autocomplete="one-time-code" value="otp-secret">
<div hidden>hidden-secret</div>
<div style="display:none"><p>undisplayed-text</p></div>
<div id="long"></div>
<script>
document.cookie = "SID=cookie-secret; path=/";
try { localStorage.setItem("k", "storage-secret"); } catch (e) {}
const long = document.getElementById("long");
for (let i = 0; i < 3000; i++) { const p = document.createElement("p"); p.textContent = "filler line " + i + " with words"; long.appendChild(p); }
for (let i = 0; i < 400; i++) { const a = document.createElement("a"); a.href = "/watch?v=v" + i; a.textContent = "link " + i; long.appendChild(a); }
document.body.style.minHeight = "20000px";
</script></body></html>)";

// Every value kSecretPage plants in a typed field, a draft, a one-time code, a cookie, local
// storage or a hidden element. The snapshot and inspect tests check that the serialized answer
// contains none of them. "undisplayed-text" is not listed here: it is checked apart, and only
// against the snapshot's text.
const QStringList kSecrets = {"owner@mail.example",    "hunter2-secret",        "typed-search-secret",
                              "draft-textarea-secret", "editable-draft-secret", "otp-secret",
                              "cookie-secret",         "storage-secret",        "hidden-secret"};

// The post that initTestCase stocks with the mixed fixture comments; scannedPost opens and scans
// it unless it is given another video.
const QString kPostVideo = QStringLiteral("vAgentPost1");
// A flagged thread with the owner's reply, a viewer's and a flagged reply, then an ordinary
// thread; one video for each way the agent deletes it.
const QStringList kThreadVideos{QStringLiteral("vAgentThrd1"), QStringLiteral("vAgentThrd2")};

// The model's refusal of a selection that is not of the scanned page's spam comments.
QString reviewMessage()
{
    // byLanguage picks the Korean or the English text by the language in force when it is called,
    // so the expected refusal follows any LanguageScope that is active.
    return byLanguage(QStringLiteral("현재 페이지의 검사 결과를 다시 확인해 주세요."),
                      QStringLiteral("Please review this page's scan results again."));
}

// Walks the page state's "items" array in order and collects the "id" of each object that `keep`
// accepts. A missing "items" value converts to an empty array, which gives an empty list rather
// than a failure.
QStringList idsOf(const QJsonObject &state, const std::function<bool(const QJsonObject &)> &keep)
{
    QStringList out;
    for (const QJsonValue &v : state.value(QStringLiteral("items")).toArray()) {
        if (keep(v.toObject()))
            out << v.toObject().value(QStringLiteral("id")).toString();
    }
    return out;
}

// An exact match on "spam". An item without a "state" reads as an empty string and so counts as
// not spam.
bool isSpam(const QJsonObject &item)
{
    return item.value(QStringLiteral("state")).toString() == QLatin1String("spam");
}

// Wraps the value in a one-element array so that scalars and null serialize too. The compact
// output is what the value column of pageScriptFailures expects, such as "[42]" or "[null]". The
// secret checks search this whole text.
QString jsonText(const QJsonValue &value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

}   // namespace

// Runs two dispatchers. m_agent drives m_models' model and m_store and is used for page reading
// and argument checks. m_liveAgent drives a model that follows the browser; scannedPost builds it
// on first use for the commands that need a real scanned post. Short-lived controllers in single
// tests each take their own control file under m_data.
class AgentTest : public QObject {
    Q_OBJECT
private:
    // Temporary folder that holds each controller's control file; each controller gets a distinct
    // subpath, so their servers do not collide.
    std::unique_ptr<QTemporaryDir> m_data;
    // Engine and browser shared by m_agent, m_liveAgent and most tests; the current page carries
    // over from one test to the next unless a test opens another.
    std::unique_ptr<vt::test::BridgeHarness> m_web;
    ModelHarness m_models;   // the model the commands will drive, over its own settings and history
    // A store constructed without a file path. m_agent and the short-lived controllers of several
    // tests share it.
    ScanStore m_store{std::nullopt};
    std::unique_ptr<AgentController> m_agent;
    // A model that follows the browser, and its dispatcher, for the commands on a real post.
    YouTubeFixture *m_yt = nullptr;
    // Built with scanning on open and the AI switched off, so a scan starts only through the
    // agent's own "scan" command.
    std::unique_ptr<ModelHarness> m_live;
    std::unique_ptr<AgentController> m_liveAgent;
    // Stands in for the window's questions to the owner: `answer` sets the button chosen, `asked`
    // counts the questions and `last` keeps the most recent one, so tests can check what the owner
    // was asked.
    vt::test::ScriptedAlerts m_alerts;

    // The reply object for one request body.
    QJsonObject send(const QJsonObject &body) { return await(AgentController::reply(m_agent.get(), body), kSlowMs); }
    // Puts `cmd` and `args` into one request body for m_agent; args defaults to an empty object.
    QJsonObject command(const QString &cmd, const QJsonObject &args = {})
    {
        return send({{QStringLiteral("cmd"), cmd}, {QStringLiteral("args"), args}});
    }
    // Reduces a reply to one string, "<ok>" when accepted and otherwise the refusal text, so every
    // data row can compare a single column. A refusal without an "error" field reads as an empty
    // string.
    static QString error(const QJsonObject &reply)
    {
        return reply.value(QStringLiteral("ok")).toBool() ? QStringLiteral("<ok>")
                                                          : reply.value(QStringLiteral("error")).toString();
    }
    // The "result" member; it is undefined for refusals, and it converts to an empty object or
    // array in the callers.
    static QJsonValue result(const QJsonObject &reply) { return reply.value(QStringLiteral("result")); }

    // One request over the control server of `agent`, as an agent's bridge sends it; the whole reply.
    static QByteArray exchange(AgentController &agent, const QByteArray &body)
    {
        // The control file gives the port and the token. When it cannot be read the exchange
        // returns nothing, and the caller's checks then fail on the empty bytes.
        const std::optional<QJsonObject> file = agent.server()->controlFile().read();
        if (!file)
            return {};
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(file->value(QStringLiteral("port")).toInt()));
        if (!socket.waitForConnected(kSlowMs))
            return {};
        // A hand-built HTTP/1.1 request. The token travels in the X-VT-Token header, and
        // Content-Length is the body's byte count, so the server knows where the JSON ends.
        socket.write("POST /cmd HTTP/1.1\r\nContent-Type: application/json\r\nX-VT-Token: "
                     + file->value(QStringLiteral("token")).toString().toUtf8()
                     + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray received;
        // The server ends the exchange by closing the connection. Each pass drains what has
        // arrived, because readAll empties the buffer, and the loop stops once the socket is
        // unconnected.
        const bool closed = QTest::qWaitFor(
            [&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
            },
            kSlowMs);
        // Picks up bytes that arrived between the last poll and the close. If the close never
        // came, the partial bytes are dropped, so a cut-off reply is never taken for a whole one.
        received += socket.readAll();
        return closed ? received : QByteArray();
    }

    // The same request envelope as command(), but sent to m_liveAgent, with a four-minute bound
    // for scans and deletions on the fixture site.
    QJsonObject live(const QString &cmd, const QJsonObject &args = {})
    {
        return await(AgentController::reply(m_liveAgent.get(),
                                            {{QStringLiteral("cmd"), cmd}, {QStringLiteral("args"), args}}),
                     kSlowMs * 4);
    }

    // The fixture post open and scanned through the agent's own "scan" with `args`; its page state.
    QJsonObject scannedPost(YouTubeFixture::Viewer viewer = YouTubeFixture::Viewer::Owner,
                            const QString &video = kPostVideo, const QJsonObject &args = {})
    {
        // The fixture is installed again on every call, and the viewer is set before the load,
        // because the page the fixture serves depends on the viewer at load time.
        m_yt->install(*FixtureSite::shared());
        m_yt->setViewer(viewer);
        // m_live and m_liveAgent are made once and then kept, so ticks, settings and the history
        // carry over between the tests that use them; the tests reset what they change.
        if (!m_live) {
            m_live = std::make_unique<ModelHarness>(
                QVariantMap{{QStringLiteral("vt.scanOnOpen"), false}, {QStringLiteral("vt.aiOn"), false}});
            m_live->useBrowser(&m_web->engine, &m_web->browser);
            m_live->model().setAlerts(&m_alerts);
            // Its control file lies under "live", apart from m_agent's.
            m_liveAgent = std::make_unique<AgentController>(&m_web->browser, ViewParts::agent(m_live->model()),
                                                            &m_live->store(),
                                                            ControlFile(m_data->path() + QStringLiteral("/live")));
        }
        SpamModel *model = &m_live->model();
        // Each navigation of the shared browser tells the live model that its page changed.
        // cleanup() clears this hook so the other tests' navigations do not reach the model.
        m_web->browser.onNavigate = [model] { model->openPage().navigationChanged(); };
        // A fresh load each time: the viewer decides what the page allows.
        if (!m_web->open(
                QUrl(YouTubeFixture::watchUrl(video).toString() + QStringLiteral("&n=") + QString::number(++m_loads))))
            return {};
        // scan is retried until it is accepted. Each refused attempt changes nothing, so polling
        // is harmless. The page state comes back on success and an empty object after kSlowMs,
        // which makes the caller's checks fail.
        QJsonObject reply;
        // Refused, changing nothing, until the model knows the post.
        const bool scanned = QTest::qWaitFor(
            [&] {
            reply = live(QStringLiteral("scan"), args);
            return reply.value(QStringLiteral("ok")).toBool();
            },
            kSlowMs);
        return scanned ? result(reply).toObject() : QJsonObject();
    }
    // Counts scannedPost's loads for the "&n=" suffix; it only grows during a run.
    int m_loads = 0;

    // initTestCase serves kSecretPage at /watch, and so does cleanup after any test that let the
    // fixture post take that path, so this address always yields the secret page.
    bool openSecretPage()
    {
        return m_web->open(FixtureSite::url(QStringLiteral("www.youtube.com"), QStringLiteral("/watch?v=secret")));
    }

private slots:
    // The fixture data must exist before the browser harness and m_agent are built, so that the
    // first request already meets the fixture site.
    void initTestCase()
    {
        m_data = std::make_unique<QTemporaryDir>();
        // Registers the secret page at /watch. scannedPost's install takes this path over, and
        // cleanup registers it again after each test.
        FixtureSite::shared()->page(QStringLiteral("www.youtube.com"), QStringLiteral("/watch"), kSecretPage);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        m_yt = new YouTubeFixture(this);
        // Loads the mixed comments with publish times measured from `now`, so their ages are
        // relative to this run.
        const QList<YtComment> mixed =
            YouTubeFixture::load(QStringLiteral(VT_FIXTURES_DIR "/youtube/comments-mixed.json"), now);
        m_yt->addVideo({kPostVideo, QStringLiteral("Agent post"), false, false, mixed});
        // Only top-level comments by others are sorted. A "contact", "gambling" or "loan" label
        // makes one spam, and no label makes one plain; any other label is left out.
        QList<YtComment> spam, plain;
        for (const YtComment &c : mixed) {
            if (!c.parent.isEmpty() || c.owner)
                continue;
            if (QStringList{"contact", "gambling", "loan"}.contains(c.expect))
                spam.append(c);
            else if (c.expect.isEmpty())
                plain.append(c);
        }
        // The thread videos need two spam comments (spam.at(0) and spam.at(1)) and one plain
        // comment, so the test stops here if the fixture lacks them.
        QVERIFY(spam.size() >= 2 && !plain.isEmpty());
        for (const QString &id : kThreadVideos) {
            // A seed per video from the hash of its id, made odd by "| 1". make() captures it by
            // reference, so each makeId call for that video works from the same seed variable.
            quint32 seed = qHash(id) | 1u;
            // Each comment made for this video is stamped one minute earlier than the one before:
            // the thread at now-60 s, the owner's reply at now-120 s, and so on.
            qint64 at = now;
            const auto make = [&](const YtComment &base, const QString &parent, const QString &text) {
                YtComment c = base;
                c.id = YouTubeFixture::makeId(seed, parent);
                c.parent = parent;
                c.owner = c.pinned = false;
                c.likes = 0;
                c.publishedMs = (at -= 60000);
                // An empty text keeps the base comment's own text, so the thread and the spam
                // reply keep their flagged wording.
                if (!text.isEmpty())
                    c.text = text;
                return c;
            };
            // The thread is a top-level copy of the first spam comment with a new id; make()
            // clears the owner, pinned and like fields.
            const YtComment thread = make(spam.at(0), {}, {});
            // The owner's reply is marked by the owner flag, author and owner channel, which is
            // how the deletion tests find one owner reply among the thread's three.
            YtComment mine = make(plain.at(0), thread.id, QStringLiteral("Thanks, the recipe is in the description"));
            mine.owner = true;
            mine.author = QStringLiteral("@owner");
            mine.channelId = YouTubeFixture::ownerChannel();
            // Five comments in this order: the flagged thread, the owner's reply, a viewer's
            // reply, a flagged reply and a plain top-level comment.
            // requestDeleteCountsStoredReplies reads indices 0 to 3 by position, so the order must
            // stay.
            m_yt->addVideo({id,
                            QStringLiteral("Thread post ") + id,
                            false,
                            false,
                            {thread, mine,
                             make(plain.at(0), thread.id, QStringLiteral("Greetings from Busan, watching every week")),
                             make(spam.at(1), thread.id, {}),
                             make(plain.at(0), {}, QStringLiteral("The music in the background is lovely"))}});
        }
        // Built after the fixture site holds its pages and videos.
        m_web = std::make_unique<vt::test::BridgeHarness>();
        // The main dispatcher reads m_models' model through ViewParts::agent and answers history
        // from m_store.
        m_agent = std::make_unique<AgentController>(&m_web->browser, ViewParts::agent(m_models.model()), &m_store,
                                                    ControlFile(m_data->path() + QStringLiteral("/Veltrane")));
        // A non-null server and an empty error together show that the control server started on
        // the control file given.
        QVERIFY(m_agent->server());
        QVERIFY(m_agent->error().isEmpty());
    }

    // Undoes what single tests leave behind for the next test.
    void cleanup()
    {
        // Clears the script path that pageScriptFailures and pageChangedWhileReading set, so later
        // page commands do not run their test scripts.
        AgentController::setPageScriptFile(QString());
        // The fixture post takes over /watch; the other tests read the secret page there.
        m_web->browser.onNavigate = {};
        FixtureSite::shared()->page(QStringLiteral("www.youtube.com"), QStringLiteral("/watch"), kSecretPage);
    }
    // The agent is reset before the harness whose model it drives.
    void cleanupTestCase()
    {
        m_liveAgent.reset();
        m_live.reset();
    }

    // A cmd that is absent, a number or null is "no command"; names are matched case-sensitively;
    // args that are not an object count as none, so a known command still succeeds.
    void envelope_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("no cmd") << QByteArray("{}") << AgentController::noCommandMessage();
        QTest::newRow("cmd a number") << QByteArray("{\"cmd\":5}") << AgentController::noCommandMessage();
        QTest::newRow("cmd null") << QByteArray("{\"cmd\":null}") << AgentController::noCommandMessage();
        QTest::newRow("unknown") << QByteArray("{\"cmd\":\"dance\"}") << AgentController::unknownMessage();
        QTest::newRow("case matters") << QByteArray("{\"cmd\":\"History\"}") << AgentController::unknownMessage();
        QTest::newRow("args an array is no args")
            << QByteArray("{\"cmd\":\"history\",\"args\":[1]}") << QStringLiteral("<ok>");
        QTest::newRow("args missing") << QByteArray("{\"cmd\":\"history\"}") << QStringLiteral("<ok>");
    }

    // The body goes through fromJson().object(), so input that does not parse to an object reaches
    // the dispatcher as an empty object.
    void envelope()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        const QJsonObject reply = send(QJsonDocument::fromJson(body).object());
        QCOMPARE(AgentTest::error(reply), error);
        // Accepted or refused, the envelope has exactly two keys, "ok" and one other, which the
        // "<ok>" and refusal rows both check.
        QCOMPARE(reply.keys().size(), 2);
    }

    // The agent reads the control server's refusals in the window's language.
    void refusalsInTheWindowsLanguage_data()
    {
        // Each text is written out literally, so a wrong translation or a text left in the wrong
        // language fails here, not just a changed message function.
        QTest::addColumn<bool>("korean");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown, English")
            << false << QByteArray("{\"cmd\":\"dance\"}") << "This command isn't supported.";
        QTest::newRow("unknown, Korean") << true << QByteArray("{\"cmd\":\"dance\"}") << "지원하지 않는 명령입니다.";
        QTest::newRow("bad address, English")
            << false << QByteArray("{\"cmd\":\"history\",\"args\":{\"post\":\"https://example.com/x\"}}")
            << "A YouTube video or Instagram post address is needed.";
        QTest::newRow("bad address, Korean")
            << true << QByteArray("{\"cmd\":\"history\",\"args\":{\"post\":\"https://example.com/x\"}}")
            << "YouTube 영상이나 Instagram 게시물 주소가 필요합니다.";
    }
    void refusalsInTheWindowsLanguage()
    {
        QFETCH(bool, korean);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // The language switch lasts only for this test's scope, so the English rows and the other
        // tests are unaffected.
        LanguageScope language(korean);
        const QJsonObject reply = send(QJsonDocument::fromJson(body).object());
        QCOMPARE(reply.value("ok"), QJsonValue(false));
        QCOMPARE(AgentTest::error(reply), error);
    }

    // A reply asked of a null controller settles with the "gone" refusal instead of touching a
    // dispatcher.
    void dispatcherGone()
    {
        const QJsonObject reply = await(
            AgentController::reply(nullptr, {{QStringLiteral("cmd"), QStringLiteral("stop")}}));
        QCOMPARE(error(reply), AgentController::goneMessage());
    }

    // The commands' own checks, before they need anything of the model.
    void refusals_data()
    {
        // Each row is refused by the command's own argument check or by the model's refusal, both
        // reached with the secret page open.
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("history of an unsupported address")
            << "history" << QByteArray("{\"post\":\"https://example.com/x\"}") << AgentController::postAddressMessage();
        QTest::newRow("history of a channel page")
            << "history" << QByteArray("{\"post\":\"https://www.youtube.com/@me\"}")
            << AgentController::postAddressMessage();
        QTest::newRow("delete without url")
            << "request_delete" << QByteArray("{\"ids\":[\"a\"]}") << AgentController::deleteTargetMessage();
        QTest::newRow("delete url a number")
            << "request_delete" << QByteArray("{\"url\":5,\"ids\":[]}") << AgentController::deleteTargetMessage();
        QTest::newRow("delete of another page")
            << "request_delete" << QByteArray("{\"url\":\"https://www.youtube.com/watch?v=other\",\"ids\":[]}")
            << AgentController::deleteTargetMessage();
        // The placeholder becomes the page's current address in refusals(); with a trailing slash
        // added, it no longer matches the open page and is refused.
        QTest::newRow("delete url with trailing slash")
            << "request_delete" << QByteArray("{\"url\":\"%ADDRESS%/\",\"ids\":[]}")
            << AgentController::deleteTargetMessage();
        // Stop is always accepted, also with nothing running.
        QTest::newRow("stop") << "stop" << QByteArray("{}") << QStringLiteral("<ok>");
        // The model knows no supported page here, and no comment of that id.
        QTest::newRow("scan off a known post") << "scan" << QByteArray("{}") << AgentController::scanRefusedMessage();
        QTest::newRow("reveal of an unknown id")
            << "reveal" << QByteArray("{\"id\":\"x\"}") << AgentController::notScannedMessage();
        QTest::newRow("reveal without id") << "reveal" << QByteArray("{}") << AgentController::notScannedMessage();
        // The model's own refusal passes through: it has no scanned results here.
        QTest::newRow("select") << "select" << QByteArray("{\"ids\":[\"a\"]}") << reviewMessage();
        QTest::newRow("select without ids") << "select" << QByteArray("{}") << AgentController::idsMessage();
    }

    // The secret page is opened first because, with no supported page, the dispatcher refuses with
    // its not-ready text, as notReadyWithoutSupportedPage shows.
    void refusals()
    {
        QFETCH(QString, cmd);
        QFETCH(QByteArray, args);
        QFETCH(QString, error);
        QVERIFY(openSecretPage());
        args.replace("%ADDRESS%", m_web->browser.address().toUtf8());
        QCOMPARE(AgentTest::error(command(cmd, QJsonDocument::fromJson(args).object())), error);
    }

    // Limit takes whole numbers from 0 to 100000 in any JSON spelling (5.0 and 1e3 pass).
    // Fractions, negatives, values over 100000, 1e300 and non-numbers are refused. The last row
    // shows that limit is checked before sort.
    void scanArguments_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("none") << QByteArray("{}") << QString();
        QTest::newRow("all valid") << QByteArray("{\"limit\":100000,\"sort\":\"ai\",\"noLikesOnly\":true}")
                                   << QString();
        QTest::newRow("limit 0") << QByteArray("{\"limit\":0}") << QString();
        QTest::newRow("limit 5.0") << QByteArray("{\"limit\":5.0}") << QString();
        QTest::newRow("limit 1e3") << QByteArray("{\"limit\":1e3}") << QString();
        const QString limit = AgentController::limitMessage();
        for (const char *bad : {"100001", "-1", "1.5", "true", "\"10\"", "null", "[]", "1e300"})
            QTest::newRow(qPrintable(QStringLiteral("limit %1").arg(QLatin1String(bad))))
                << QByteArray("{\"limit\":") + bad + "}" << limit;
        for (const char *bad : {"\"Newest\"", "\"\"", "1", "null"})
            QTest::newRow(qPrintable(QStringLiteral("sort %1").arg(QLatin1String(bad))))
                << QByteArray("{\"sort\":") + bad + "}" << AgentController::sortMessage();
        for (const char *bad : {"1", "\"true\"", "null"})
            QTest::newRow(qPrintable(QStringLiteral("noLikesOnly %1").arg(QLatin1String(bad))))
                << QByteArray("{\"noLikesOnly\":") + bad + "}" << AgentController::noLikesMessage();
        QTest::newRow("valid limit, bad sort")
            << QByteArray("{\"limit\":10,\"sort\":\"x\"}") << AgentController::sortMessage();
        QTest::newRow("bad limit and bad sort: limit first") << QByteArray("{\"limit\":-5,\"sort\":\"x\"}") << limit;
    }

    // scanArguments throws BrowserError on the first bad value. The QVERIFY2 fails any row that
    // expected a refusal but was accepted, and only the all-valid row compares the parsed struct.
    void scanArguments()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, error);
        try {
            const auto parsed = AgentController::scanArguments(QJsonDocument::fromJson(args).object());
            QVERIFY2(error.isEmpty(), "accepted");
            if (args.contains("100000"))
                QCOMPARE(parsed, (AgentController::ScanArguments{100000, QStringLiteral("ai"), true}));
        } catch (const BrowserError &e) {
            QCOMPARE(e.description(), error);
        }
    }

    // ids must be an array of strings only. An empty array is accepted, while a bare string or any
    // non-string element is refused.
    void ids_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty array") << QByteArray("{\"ids\":[]}") << true;
        QTest::newRow("strings") << QByteArray("{\"ids\":[\"a\",\"b\"]}") << true;
        QTest::newRow("missing") << QByteArray("{}") << false;
        QTest::newRow("a string") << QByteArray("{\"ids\":\"a\"}") << false;
        QTest::newRow("a number inside") << QByteArray("{\"ids\":[\"a\",1]}") << false;
        QTest::newRow("null inside") << QByteArray("{\"ids\":[null]}") << false;
    }

    void ids()
    {
        QFETCH(QByteArray, args);
        QFETCH(bool, ok);
        try {
            AgentController::ids(QJsonDocument::fromJson(args).object());
            QVERIFY(ok);
        } catch (const BrowserError &e) {
            QVERIFY(!ok);
            QCOMPARE(e.description(), AgentController::idsMessage());
        }
    }

    void openTarget_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("url");   // "" when refused
        const QString base = QStringLiteral("https://www.youtube.com/watch?v=abc");
        QTest::newRow("absolute") << QByteArray("{\"url\":\"https://www.youtube.com/watch?v=x\"}")
                                  << "https://www.youtube.com/watch?v=x";
        QTest::newRow("relative") << QByteArray("{\"url\":\"/watch?v=y\"}") << "https://www.youtube.com/watch?v=y";
        QTest::newRow("instagram") << QByteArray("{\"url\":\"instagram.com/p/C1/\"}")
                                   << "https://www.instagram.com/p/C1/";
        QTest::newRow("other site") << QByteArray("{\"url\":\"https://example.com/\"}") << QString();
        QTest::newRow("sign-in page") << QByteArray("{\"url\":\"https://accounts.google.com/ServiceLogin\"}")
                                      << QString();
        QTest::newRow("instagram sign-in")
            << QByteArray("{\"url\":\"https://www.instagram.com/accounts/login/\"}") << QString();
        QTest::newRow("no args") << QByteArray("{}") << QString();
        QTest::newRow("url a number") << QByteArray("{\"url\":1}") << QString();
    }

    // An empty url column means a refusal is expected, and the refusal must then carry
    // openRefusedMessage.
    void openTarget()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, url);
        try {
            const QUrl target = AgentController::openTarget(QJsonDocument::fromJson(args).object(),
                                                            QStringLiteral("https://www.youtube.com/watch?v=abc"));
            QCOMPARE(target.toString(), url);
        } catch (const BrowserError &e) {
            QVERIFY2(url.isEmpty(), qPrintable(e.description()));
            QCOMPARE(e.description(), AgentController::openRefusedMessage());
        }
    }

    // The page script reads what is shown and nothing anyone typed or the site keeps.
    void snapshotKeepsSecrets()
    {
        QVERIFY(openSecretPage());
        const QJsonObject reply = command(QStringLiteral("snapshot"));
        QCOMPARE(error(reply), QStringLiteral("<ok>"));
        const QJsonObject snap = result(reply).toObject();
        QCOMPARE(snap.value(QStringLiteral("url")).toString(), m_web->browser.address());
        QCOMPARE(snap.value(QStringLiteral("title")).toString(), QStringLiteral("Secret test - YouTube"));
        const QString text = snap.value(QStringLiteral("text")).toString();
        QVERIFY(text.contains(QStringLiteral("Visible headline")));
        QVERIFY(text.contains(QStringLiteral("Plain description text")));
        QVERIFY(text.size() <= 20000);
        QVERIFY(!text.contains(QStringLiteral("undisplayed-text")));
        QVERIFY(snap.value(QStringLiteral("truncated")).toBool());
        QVERIFY(snap.value(QStringLiteral("links")).toArray().size() <= 100);
        QCOMPARE(
            snap.value(QStringLiteral("links")).toArray().first().toObject().value(QStringLiteral("text")).toString(),
            QStringLiteral("Next video"));
        const QString all = jsonText(snap);
        QVERIFY(all.size() <= 256 * 1024);
        for (const QString &secret : kSecrets)
            QVERIFY2(!all.contains(secret), qPrintable(secret));
    }

    // Selector problems arrive as an "error" field inside an accepted result, not as an envelope
    // refusal. The 1e9 limit must still yield at most 50 elements.
    void inspect_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("expect");   // a key of the answer, or an "error" value
        QTest::newRow("headline") << QByteArray("{\"selector\":\"#headline\"}") << "elements";
        QTest::newRow("bad selector") << QByteArray("{\"selector\":\"[[[\"}") << "invalid selector";
        QTest::newRow("no selector") << QByteArray("{}") << "selector required";
        QTest::newRow("selector a number") << QByteArray("{\"selector\":5}") << "selector required";
        QTest::newRow("inputs") << QByteArray("{\"selector\":\"input, textarea, [contenteditable]\",\"limit\":1000}")
                                << "elements";
        QTest::newRow("every paragraph, limit clamped")
            << QByteArray("{\"selector\":\"p\",\"limit\":1e9}") << "elements";
    }

    // Every row expects "<ok>" at the envelope level; errors of the page script are read from the
    // answer object.
    void inspect()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, expect);
        QVERIFY(openSecretPage());
        const QJsonObject reply = command(QStringLiteral("inspect"), QJsonDocument::fromJson(args).object());
        QCOMPARE(error(reply), QStringLiteral("<ok>"));
        const QJsonObject answer = result(reply).toObject();
        if (expect != QLatin1String("elements")) {
            QCOMPARE(answer.value(QStringLiteral("error")).toString(), expect);
            return;
        }
        const QJsonArray elements = answer.value(QStringLiteral("elements")).toArray();
        QVERIFY(!elements.isEmpty());
        QVERIFY(elements.size() <= 50);
        const QString all = jsonText(answer);
        for (const QString &secret : kSecrets)
            QVERIFY2(!all.contains(secret), qPrintable(secret));
        if (args.contains("headline"))
            QCOMPARE(elements.first().toObject().value(QStringLiteral("text")).toString(),
                     QStringLiteral("Visible headline"));
    }

    // The body's 20000-pixel minimum height is why the bottom lies past 1000 pixels.
    void scroll()
    {
        QVERIFY(openSecretPage());
        QJsonObject reply = command(QStringLiteral("scroll"), {{QStringLiteral("to"), QStringLiteral("bottom")}});
        QCOMPARE(error(reply), QStringLiteral("<ok>"));
        QVERIFY(result(reply).toObject().value(QStringLiteral("moved")).toBool());
        QVERIFY(result(reply).toObject().value(QStringLiteral("scrollY")).toInt() > 1000);
        const int bottom = result(reply).toObject().value(QStringLiteral("scrollY")).toInt();
        // A step is clamped to 100000 pixels.
        reply = command(QStringLiteral("scroll"), {{QStringLiteral("by"), -1e12}});
        // A step of -1e12 moves at most 100000 pixels, so from a bottom of, say, 19000 the result
        // is max(0, 19000 - 100000) = 0.
        QCOMPARE(result(reply).toObject().value(QStringLiteral("scrollY")).toInt(), std::max(0, bottom - 100000));
        reply = command(QStringLiteral("scroll"), {{QStringLiteral("to"), QStringLiteral("top")}});
        QCOMPARE(result(reply).toObject().value(QStringLiteral("scrollY")).toInt(), 0);
        reply = command(QStringLiteral("scroll"), {{QStringLiteral("selector"), QStringLiteral("::nope")}});
        QCOMPARE(result(reply).toObject().value(QStringLiteral("error")).toString(),
                 QStringLiteral("invalid selector"));
    }

    // The script file's own failures reach the agent; the script's value passes through untouched.
    void pageScriptFailures_data()
    {
        // In the page script, `method` and `args` are in scope, as the "sees its arguments" row
        // shows: inspect with x = 7 gives ["inspect", 7]. window.__vtx reads as undefined there.
        QTest::addColumn<QByteArray>("script");   // empty: no file at all
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("value");
        QTest::newRow("missing") << QByteArray() << AgentController::scriptMissingMessage() << QString();
        QTest::newRow("throws") << QByteArray("throw new Error('boom in page');") << QStringLiteral("boom in page")
                                << QString();
        QTest::newRow("returns nothing") << QByteArray("return;") << QStringLiteral("<ok>") << QStringLiteral("[null]");
        QTest::newRow("returns a number")
            << QByteArray("return 42;") << QStringLiteral("<ok>") << QStringLiteral("[42]");
        QTest::newRow("sees its arguments")
            << QByteArray("return [method, args.x];") << QStringLiteral("<ok>") << QStringLiteral("[[\"inspect\",7]]");
        QTest::newRow("own world") << QByteArray("return typeof window.__vtx;") << QStringLiteral("<ok>")
                                   << QStringLiteral("[\"undefined\"]");
    }

    // The path is set even when no file was written, which is how the missing-file row is
    // produced.
    void pageScriptFailures()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, error);
        QFETCH(QString, value);
        QVERIFY(openSecretPage());
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/agent-page.js");
        if (!script.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(script);
        }
        AgentController::setPageScriptFile(path);
        const QJsonObject reply = command(QStringLiteral("inspect"), {{QStringLiteral("x"), 7}});
        if (error == QLatin1String("<ok>")) {
            QCOMPARE(AgentTest::error(reply), error);
            QCOMPARE(jsonText(result(reply)), value);
        } else {
            // A thrown error is only required to appear inside the refusal, since the refusal
            // wraps the script's message.
            QVERIFY2(AgentTest::error(reply).contains(error), qPrintable(AgentTest::error(reply)));
        }
    }

    // A page change while the script runs drops its value.
    void pageChangedWhileReading()
    {
        QVERIFY(openSecretPage());
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/agent-page.js");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("await new Promise(r => setTimeout(r, 20000)); return 'late';");
        file.close();
        AgentController::setPageScriptFile(path);
        // The reply is started directly and kept pending, so the navigation happens while the
        // script still runs.
        auto pending = AgentController::reply(m_agent.get(), {{QStringLiteral("cmd"), QStringLiteral("snapshot")}});
        QTimer::singleShot(300, this, [this] {
            m_web->browser.open(
                FixtureSite::url(QStringLiteral("www.youtube.com"), QStringLiteral("/watch?v=moved")).toString());
        });
        QCOMPARE(error(await(std::move(pending), kSlowMs)), AgentController::pageChangedMessage());
    }

    // The commands that read and set the model: the page state, the refusals while it works,
    // the scan settings (all checked before any is stored), opening a page, reveal.
    void modelCommands()
    {
        QVERIFY(openSecretPage());
        SpamModel &model = m_models.model();
        Comment spam = vt::test::makeComment(QStringLiteral("c1"), QStringLiteral("casino"), QStringLiteral("spam"));
        model.review().setComments({spam, vt::test::makeComment(QStringLiteral("c2"), QStringLiteral("fine"))});
        // recentOnly set here is the value the "recentOnly" field must echo.
        model.openPage().markScanned({.recentOnly = true});
        model.scanReport().setLastFacts({{QStringLiteral("complete"), true}, {QStringLiteral("siteSorted"), false}});
        model.statusLine().set(QStringLiteral("done"), StatusKind::ok);
        QJsonObject state = result(command(QStringLiteral("comments"))).toObject();
        QCOMPARE(state.value(QStringLiteral("url")).toString(), m_web->browser.address());
        const QJsonArray items = state.value(QStringLiteral("items")).toArray();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).toObject().value(QStringLiteral("id")).toString(), QStringLiteral("c1"));
        QCOMPARE(state.value(QStringLiteral("status")).toString(), QStringLiteral("done"));
        QCOMPARE(state.value(QStringLiteral("hasScanned")), QJsonValue(true));
        QCOMPARE(state.value(QStringLiteral("recentOnly")), QJsonValue(true));
        QCOMPARE(state.value(QStringLiteral("busy")), QJsonValue(false));
        QCOMPARE(state.value(QStringLiteral("lastScan")).toObject(),
                 (QJsonObject{{QStringLiteral("complete"), true}, {QStringLiteral("siteSorted"), false}}));

        // While the model works: busy, and no page change, scan or reveal.
        model.jobs().set(JobState::Job::scan, true);
        QCOMPARE(result(command(QStringLiteral("comments"))).toObject().value(QStringLiteral("busy")),
                 QJsonValue(true));
        QCOMPARE(error(command(QStringLiteral("open"), {{QStringLiteral("url"), QStringLiteral("/watch?v=b")}})),
                 AgentController::openRefusedMessage());
        QCOMPARE(error(command(QStringLiteral("scan"))), AgentController::scanRefusedMessage());
        // While busy, even a scanned id gets the same text as an unknown one; after the flag is
        // cleared, the same request succeeds.
        QCOMPARE(error(command(QStringLiteral("reveal"), {{QStringLiteral("id"), QStringLiteral("c1")}})),
                 AgentController::notScannedMessage());
        model.jobs().set(JobState::Job::scan, false);
        // A scanned comment passes the check.
        QCOMPARE(error(command(QStringLiteral("reveal"), {{QStringLiteral("id"), QStringLiteral("c1")}})),
                 QStringLiteral("<ok>"));

        // On a supported post: one bad argument stores none of them.
        SiteInfo info;
        // A supported youtube page lets scan reach its argument checks instead of the scan
        // refusal.
        info.site = QStringLiteral("youtube");
        info.supported = true;
        model.openPage().setInfo(info);
        model.ownerSettings().set(OwnerSettings::Key::limit, 0);
        model.ownerSettings().set(OwnerSettings::Key::sort, QStringLiteral("page"));
        model.ownerSettings().set(OwnerSettings::Key::noLikesOnly, false);
        // limit 200 is valid and sort "sideways" is not. The check comes before storing, so limit
        // stays 0 and sort stays "page".
        QCOMPARE(error(command(QStringLiteral("scan"),
                               {{QStringLiteral("limit"), 200}, {QStringLiteral("sort"), QStringLiteral("sideways")}})),
                 AgentController::sortMessage());
        QCOMPARE(model.ownerSettings().limit(), qint64(0));
        QCOMPARE(model.ownerSettings().get(OwnerSettings::Key::sort).toString(), QStringLiteral("page"));
        // Good ones are stored like the owner's own changes before the scan starts.
        command(QStringLiteral("scan"),
                {{QStringLiteral("limit"), 200},
                 {QStringLiteral("sort"), QStringLiteral("newest")},
                 {QStringLiteral("noLikesOnly"), true}});
        QCOMPARE(model.ownerSettings().limit(), qint64(200));
        QCOMPARE(model.ownerSettings().get(OwnerSettings::Key::sort).toString(), QStringLiteral("newest"));
        QVERIFY(model.ownerSettings().noLikesOnly());
        // m_models outlives this test, so the page info and comments are cleared before the open
        // step and the later tests.
        model.openPage().setInfo(std::nullopt);
        model.review().setComments({});

        // An idle model lets the agent open a post.
        const QJsonObject opened = result(command(QStringLiteral("open"),
                                                  {{QStringLiteral("url"), QStringLiteral("/watch?v=opened")}}))
                                       .toObject();
        QCOMPARE(opened.value(QStringLiteral("url")).toString(),
                 FixtureSite::url(QStringLiteral("www.youtube.com"), QStringLiteral("/watch?v=opened")).toString());
        QTRY_COMPARE_WITH_TIMEOUT(m_web->browser.address(), opened.value(QStringLiteral("url")).toString(), kSlowMs);
    }

    void notReadyWithoutSupportedPage()
    {
        // A harness that has opened nothing, so there is no supported page and snapshot must be
        // refused as not ready.
        vt::test::BridgeHarness fresh;
        ModelHarness models;
        AgentController agent(&fresh.browser, ViewParts::agent(models.model()), &m_store,
                              ControlFile(m_data->path() + QStringLiteral("/other")));
        const QJsonObject reply = await(
            AgentController::reply(&agent, {{QStringLiteral("cmd"), QStringLiteral("snapshot")}}));
        QCOMPARE(error(reply), AgentController::notReadyMessage());
    }

    // Once the model's parts are gone, every command that needs them refuses with the same text.
    void modelGone_data()
    {
        // The address placeholder becomes the browser's current address in modelGone(), so
        // request_delete passes its own target check and reaches the missing model.
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<QJsonObject>("args");
        const QJsonObject none;
        QTest::newRow("open") << "open" << QJsonObject{{QStringLiteral("url"), QStringLiteral("/watch?v=gone")}};
        QTest::newRow("comments") << "comments" << none;
        QTest::newRow("scan") << "scan" << none;
        QTest::newRow("select") << "select" << QJsonObject{{QStringLiteral("ids"), QJsonArray()}};
        QTest::newRow("request_delete") << "request_delete"
                                        << QJsonObject{{QStringLiteral("url"), QStringLiteral("%ADDRESS%")},
                                                       {QStringLiteral("ids"), QJsonArray()}};
        QTest::newRow("stop") << "stop" << none;
        QTest::newRow("reveal") << "reveal" << QJsonObject{{QStringLiteral("id"), QStringLiteral("c1")}};
    }

    // The harness is destroyed after the controller is built, so each command here finds no model
    // and must refuse with the pending-model text.
    void modelGone()
    {
        QFETCH(QString, cmd);
        QFETCH(QJsonObject, args);
        if (args.value(QStringLiteral("url")) == QLatin1String("%ADDRESS%"))
            args.insert(QStringLiteral("url"), m_web->browser.address());
        auto models = std::make_unique<ModelHarness>();
        AgentController agent(&m_web->browser, ViewParts::agent(models->model()), &m_store,
                              ControlFile(m_data->path() + QStringLiteral("/gone")));
        models.reset();
        const QJsonObject reply = await(
            AgentController::reply(&agent, {{QStringLiteral("cmd"), cmd}, {QStringLiteral("args"), args}}));
        QCOMPARE(error(reply), AgentController::modelPendingMessage());
    }

    // During a site sign-in every command but "stop" and "history" (read from this computer) gets
    // the sign-in text, unknown ones too.
    void signInGuard_data()
    {
        // "no-such-command" is refused with the sign-in text too, so the guard is checked before
        // the command lookup.
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<bool>("refused");
        for (const char *cmd : {"snapshot", "inspect", "scroll", "open", "comments", "scan", "select", "request_delete",
                                "reveal", "no-such-command"})
            QTest::newRow(cmd) << cmd << true;
        QTest::newRow("history") << "history" << false;
        QTest::newRow("stop") << "stop" << false;
    }

    void signInGuard()
    {
        QFETCH(QString, cmd);
        QFETCH(bool, refused);
        // A harness of its own, so the sign-in it starts does not change the shared browser.
        vt::test::BridgeHarness signingIn;
        ModelHarness models;
        AgentController agent(&signingIn.browser, ViewParts::agent(models.model()), &m_store,
                              ControlFile(m_data->path() + QStringLiteral("/guard")));
        signingIn.browser.signIn(LoginProvider::youtube);
        // Confirms that a sign-in is really in progress before the guard is tested.
        QVERIFY(signingIn.browser.accounts()->isAuthenticating());
        const QJsonObject reply = await(AgentController::reply(&agent, {{QStringLiteral("cmd"), cmd}}));
        if (refused)
            QCOMPARE(error(reply), AgentController::signInMessage());
        else
            QCOMPARE(error(reply), QStringLiteral("<ok>"));
    }

    // A signed-out site that shows its sign-in page by itself is no sign-in in progress: the
    // history, the page state, opening another page and Stop work; what needs the page says that
    // the owner is signed out there.
    void siteShowsItsSignInPage_data()
    {
        // Commands that need the page are refused as signed out; history, comments, stop and open
        // still work.
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<bool>("refused");
        for (const char *cmd : {"snapshot", "inspect", "scroll", "scan", "select", "request_delete", "reveal"})
            QTest::newRow(cmd) << cmd << true;
        for (const char *cmd : {"history", "comments", "stop", "open"})
            QTest::newRow(cmd) << cmd << false;
    }

    void siteShowsItsSignInPage()
    {
        QFETCH(QString, cmd);
        QFETCH(bool, refused);
        // The fixture redirects this path to the login page, so the browser lands there on its
        // own, without the app starting a sign-in.
        FixtureSite::shared()->route(QStringLiteral("www.instagram.com"), "GET", QStringLiteral("/signed-out-home"),
                                     [](const vt::test::HttpRequest &, const vt::test::HttpResponder &r) {
            r.reply(FixtureSite::redirect(QStringLiteral("/accounts/login/?next=%2F")));
        });
        vt::test::BridgeHarness signedOut;
        ModelHarness models;
        AgentController agent(&signedOut.browser, ViewParts::agent(models.model()), &m_store,
                              ControlFile(m_data->path() + QStringLiteral("/signed-out")));
        signedOut.browser.open(QStringLiteral("https://www.instagram.com/signed-out-home"));
        QTRY_VERIFY_WITH_TIMEOUT(!signedOut.browser.isLoading()
                                     && signedOut.browser.address().contains(QStringLiteral("/accounts/login/")),
                                 kSlowMs);
        // The login page reached by redirect must not count as a sign-in in progress, or the
        // sign-in guard would answer instead.
        QVERIFY(!signedOut.browser.accounts()->isAuthenticating());
        QJsonObject args;
        // Only the commands that would otherwise fail their own argument checks get arguments, so
        // each row reaches the signed-out check.
        if (cmd == QLatin1String("open"))
            args.insert(QStringLiteral("url"), QStringLiteral("https://www.youtube.com/watch?v=elsewhere"));
        else if (cmd == QLatin1String("select") || cmd == QLatin1String("request_delete"))
            args.insert(QStringLiteral("ids"), QJsonArray{QStringLiteral("c1")});
        const QJsonObject reply = await(
            AgentController::reply(&agent, {{QStringLiteral("cmd"), cmd}, {QStringLiteral("args"), args}}));
        if (refused) {
            QCOMPARE(error(reply), AgentController::signedOutMessage(QStringLiteral("Instagram")));
        } else {
            QCOMPARE(error(reply), QStringLiteral("<ok>"));
            if (cmd == QLatin1String("history"))
                QVERIFY(result(reply).toObject().value(QStringLiteral("posts")).isArray());
        }
    }

    // A default PageState still gives a document id in the form 8-4-4-4-12 of uppercase hex
    // digits, and empty values of the right types. 36 characters is 32 hex digits plus 4 hyphens.
    void pageStateShape()
    {
        AgentReplies::PageState state;
        QJsonObject reply = AgentReplies::pageState(state);
        QCOMPARE(reply.value(QStringLiteral("url")).toString(), QString());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(reply.value(QStringLiteral("documentID")).toString())
                    .hasMatch());
        QCOMPARE(reply.value(QStringLiteral("items")).toArray(), QJsonArray());
        QCOMPARE(reply.value(QStringLiteral("lastScan")).toObject(), QJsonObject());
        QCOMPARE(reply.value(QStringLiteral("hasScanned")), QJsonValue(false));
        QCOMPARE(reply.value(QStringLiteral("busy")), QJsonValue(false));
        QCOMPARE(reply.value(QStringLiteral("recentOnly")), QJsonValue(false));
        QCOMPARE(reply.value(QStringLiteral("status")).toString(), QString());

        state.documentID = QUuid::createUuid();
        Comment c = vt::test::makeComment(QStringLiteral("c1"), QStringLiteral("hello"), QStringLiteral("spam"));
        c.aiProb = 0.9;
        state.items = {c, vt::test::makeComment(QStringLiteral("c2"), QStringLiteral("fine"))};
        state.lastScan = {{QStringLiteral("complete"), true}, {QStringLiteral("siteSorted"), false}};
        state.hasScanned = true;
        reply = AgentReplies::pageState(state);
        const QJsonArray items = reply.value(QStringLiteral("items")).toArray();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).toObject().value(QStringLiteral("aiProb")).toDouble(), 0.9);
        // The second comment was made without an AI probability, and its item has neither an
        // aiProb nor a publishedAt key.
        QVERIFY(!items.at(1).toObject().contains(QStringLiteral("aiProb")));
        QVERIFY(!items.at(1).toObject().contains(QStringLiteral("publishedAt")));
        QCOMPARE(reply.value(QStringLiteral("lastScan")).toObject().value(QStringLiteral("complete")),
                 QJsonValue(true));
        QCOMPARE(reply.value(QStringLiteral("documentID")).toString().size(), 36);
    }

    // The history replies from a real store: types, absent values, kinds and the comment limit.
    void history()
    {
        // A store without a file path, used only by this test.
        ScanStore store(std::nullopt);
        const QString url = QStringLiteral("https://www.youtube.com/watch?v=hist1");
        // 1765000000500 ms, which the posts list reports in seconds as 1765000000.5.
        const QDateTime scanned = QDateTime::fromMSecsSinceEpoch(1765000000500);
        ScanStore::Post post;
        post.site = QStringLiteral("youtube");
        post.url = url;
        post.title = QStringLiteral("History post");
        post.scannedAt = scanned;
        post.total = 3;
        post.flagged = 1;
        QVERIFY(store.record(post));
        // One comment more than commentLimit, so the post's comment list must be cut to exactly
        // commentLimit.
        QList<Comment> page = vt::test::makePage(QStringLiteral("h"), AgentReplies::commentLimit + 1);
        page[0].aiProb = std::nullopt;
        QVERIFY(store.remember(QStringLiteral("youtube"), url, page, std::nullopt, scanned));
        // Only h1 is marked deleted, 10 s after the scan, so exactly one listed comment carries
        // deletedAt.
        QVERIFY(store.markDeleted(QStringLiteral("youtube"), {QStringLiteral("h1")}, scanned.addSecs(10)));
        ScanStore::Run scan;
        scan.session = QStringLiteral("s1");
        scan.site = QStringLiteral("youtube");
        scan.post = url;
        scan.at = scanned;
        scan.total = 3;
        scan.partial = QStringLiteral("partialStopped");   // the owner stopped it part way
        // log returns a positive value when it stores the run, which is what the > 0 checks rely
        // on.
        QVERIFY(store.log(scan,
                          {ScanStore::Item{QStringLiteral("h0"),
                                           QStringLiteral("spam"),
                                           QStringLiteral("rule"),
                                           QStringLiteral("link"),
                                           0.75,
                                           {},
                                           true}})
                > 0);
        // The removal copies the scan run, clears partial, becomes a Delete run and is logged 10 s
        // later, so the runs list holds the scan first and the removal second.
        ScanStore::Run removal = scan;
        removal.partial.clear();
        removal.kind = ScanStore::Run::Kind::Delete;
        removal.deleted = 1;
        removal.at = scanned.addSecs(10);
        QVERIFY(store.log(removal,
                          {ScanStore::Item{
                              QStringLiteral("h1"), QStringLiteral("spam"), QString(), QString(), {}, {}, false}})
                > 0);

        // The thumbnail is an empty string rather than absent, and watched is false for a post
        // recorded without either.
        const QJsonObject list = AgentReplies::posts(store);
        const QJsonObject row = list.value(QStringLiteral("posts")).toArray().first().toObject();
        QCOMPARE(row.value(QStringLiteral("thumbnail")), QJsonValue(QString()));
        QCOMPARE(row.value(QStringLiteral("scannedAt")).toDouble(), 1765000000.5);
        QCOMPARE(row.value(QStringLiteral("watched")), QJsonValue(false));
        QCOMPARE(row.value(QStringLiteral("total")), QJsonValue(3));

        // Through the dispatcher: any form of the address finds the canonical post.
        AgentController agent(&m_web->browser, ViewParts::agent(m_models.model()), &store,
                              ControlFile(m_data->path() + QStringLiteral("/history")));
        const QJsonObject reply = await(
            AgentController::reply(&agent,
                                   {{QStringLiteral("cmd"), QStringLiteral("history")},
                                    {QStringLiteral("args"),
                                     QJsonObject{
                                         {QStringLiteral("post"), QStringLiteral("https://youtu.be/hist1")}}}}));
        // A youtu.be short address resolves to the canonical watch address.
        QCOMPARE(error(reply), QStringLiteral("<ok>"));
        const QJsonObject history = result(reply).toObject();
        QCOMPARE(history.value(QStringLiteral("post")).toString(), url);
        const QJsonArray runs = history.value(QStringLiteral("runs")).toArray();
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs.at(0).toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("scan"));
        QCOMPARE(runs.at(1).toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("delete"));
        QCOMPARE(runs.at(0).toObject().value(QStringLiteral("auto")), QJsonValue(false));
        // A scan that read only part of the post says why; one that read it whole, nothing.
        QCOMPARE(runs.at(0).toObject().value(QStringLiteral("partial")).toString(),
                 localizedSiteMessage(QStringLiteral("partialStopped")));
        QCOMPARE(runs.at(1).toObject().value(QStringLiteral("partial")), QJsonValue(QString()));
        // The run's comment keeps its aiProb of 0.75, while the post's comment list never carries
        // aiProb, as the loop below checks.
        const QJsonObject item = runs.at(0).toObject().value(QStringLiteral("comments")).toArray().first().toObject();
        QCOMPARE(item.value(QStringLiteral("id")).toString(), QStringLiteral("h0"));
        QCOMPARE(item.value(QStringLiteral("aiProb")).toDouble(), 0.75);
        const QJsonArray comments = history.value(QStringLiteral("comments")).toArray();
        QCOMPARE(comments.size(), AgentReplies::commentLimit);
        int deleted = 0;
        for (const QJsonValue &v : comments) {
            const QJsonObject c = v.toObject();
            if (c.contains(QStringLiteral("deletedAt"))) {
                ++deleted;
                QCOMPARE(c.value(QStringLiteral("id")).toString(), QStringLiteral("h1"));
            }
            QVERIFY(c.value(QStringLiteral("firstSeenAt")).isDouble());
            QVERIFY(!c.contains(QStringLiteral("aiProb")));
        }
        QCOMPARE(deleted, 1);

        // A number is no address: the list of posts.
        const QJsonObject byNumber = await(
            AgentController::reply(&agent,
                                   {{QStringLiteral("cmd"), QStringLiteral("history")},
                                    {QStringLiteral("args"), QJsonObject{{QStringLiteral("post"), 5}}}}));
        QVERIFY(result(byNumber).toObject().contains(QStringLiteral("posts")));
    }

    // Whether the open post lets the agent delete: the owner's post does (an empty pick then ends
    // with "nothing selected"); someone else's post, or a signed-out viewer, is refused before any
    // tick changes, the signed-out one asking for the sign-in. The owner is asked nothing either way.
    void canRemove_data()
    {
        // The viewer is stored as an int, since the enum cannot be a test column.
        QTest::addColumn<int>("viewer");
        QTest::addColumn<QString>("error");
        QTest::newRow("the owner's post")
            << int(YouTubeFixture::Viewer::Owner) << AgentController::nothingSelectedMessage();
        QTest::newRow("another user's post")
            << int(YouTubeFixture::Viewer::OtherUser) << AgentController::deleteTargetMessage();
        QTest::newRow("signed out") << int(YouTubeFixture::Viewer::SignedOut)
                                    << AgentController::signedOutDeleteMessage("YouTube");
    }
    // An empty request_delete on a scanned post. The owner's post ends at "nothing selected", and
    // the others are refused by the post check; in no case is the owner asked.
    void canRemove()
    {
        QFETCH(int, viewer);
        QFETCH(QString, error);
        const QJsonObject state = scannedPost(YouTubeFixture::Viewer(viewer));
        QVERIFY(state.value(QStringLiteral("hasScanned")).toBool());
        const auto ticked = [](const QJsonObject &item) { return item.value(QStringLiteral("checked")).toBool(); };
        QVERIFY(!idsOf(state, isSpam).isEmpty());
        const int asked = m_alerts.asked;
        const QJsonObject reply = live(QStringLiteral("request_delete"),
                                       {{QStringLiteral("url"), state.value(QStringLiteral("url"))},
                                        {QStringLiteral("ids"), QJsonArray()}});
        QCOMPARE(AgentTest::error(reply), error);
        QCOMPARE(m_alerts.asked, asked);
        // A refused request must leave every tick as it was before the request.
        if (error != AgentController::nothingSelectedMessage())
            QCOMPARE(idsOf(result(live(QStringLiteral("comments"))).toObject(), ticked), idsOf(state, ticked));
    }

    // A scan that cannot show the post whole tells the agent so: not complete, what was read in
    // its status, and the post's history as it was; its run in the history counts what it read,
    // not the post's stored total. A signed-out read that reaches the site's count is complete.
    void partReadToTheAgent_data()
    {
        // -1 means the site serves every thread to a signed-out browser; 5 stops after five
        // threads.
        QTest::addColumn<int>("threads");   // threads the site serves a browser signed out; -1: all
        QTest::addColumn<bool>("complete");
        QTest::newRow("the site stops after five threads") << 5 << false;
        QTest::newRow("every comment up to the site's count") << -1 << true;
    }
    // A full owner scan first sets the stored total. A signed-out scan with the thread limit then
    // reads less, and both the reply and the history must show a part read.
    void partReadToTheAgent()
    {
        QFETCH(int, threads);
        QFETCH(bool, complete);
        const QJsonObject whole = scannedPost();
        QCOMPARE(whole.value(QStringLiteral("complete")), QJsonValue(true));
        // Finds the post's stored total in the posts list and returns -1 when the post is missing,
        // which fails the comparisons.
        const auto storedTotal = [this] {
            for (const QJsonValue &v :
                 result(live(QStringLiteral("history"))).toObject().value(QStringLiteral("posts")).toArray())
                if (v.toObject().value(QStringLiteral("url")).toString().contains(kPostVideo))
                    return v.toObject().value(QStringLiteral("total")).toInt();
            return -1;
        };
        const int before = storedTotal();
        QCOMPARE(before, whole.value(QStringLiteral("items")).toArray().size());

        m_yt->video(kPostVideo)->signedOutThreads = threads;
        // The scope guard restores -1 even when a check fails, so the later tests read the post
        // whole.
        const auto restore = qScopeGuard([this] { m_yt->video(kPostVideo)->signedOutThreads = -1; });
        const QJsonObject state = scannedPost(YouTubeFixture::Viewer::SignedOut);
        QCOMPARE(state.value(QStringLiteral("complete")), QJsonValue(complete));
        QCOMPARE(state.value(QStringLiteral("recorded")), QJsonValue(true));
        const qsizetype read = state.value(QStringLiteral("items")).toArray().size();
        const QString status = state.value(QStringLiteral("status")).toString();
        const QString readOf =
            byLanguage(QStringLiteral("게시물 댓글 %1개 중 %2개만 수집했습니다.").arg(before).arg(read),
                       QStringLiteral("Read %1 of the post's %2 comments.").arg(read).arg(before));
        // The "Read X of the post's Y comments" text must appear exactly when the scan is
        // incomplete; with before = 12 and read = 5 it reads "Read 5 of the post's 12 comments."
        QVERIFY2(status.contains(readOf) != complete, qPrintable(status));
        QCOMPARE(read < before, !complete);
        // The stored total must stay at the full count, so a part read never shrinks the post's
        // total.
        QCOMPARE(storedTotal(), before);

        const QJsonObject history = result(live(QStringLiteral("history"),
                                                {{QStringLiteral("post"), state.value(QStringLiteral("url"))}}))
                                        .toObject();
        const QJsonArray runs = history.value(QStringLiteral("runs")).toArray();
        QVERIFY(!runs.isEmpty());
        // The last run counts what this scan read, and its flagged count matches the spam items
        // shown.
        const QJsonObject last = runs.last().toObject();
        QCOMPARE(last.value(QStringLiteral("kind")).toString(), QStringLiteral("scan"));
        QCOMPARE(last.value(QStringLiteral("partial")).toString().isEmpty(), complete);
        QCOMPARE(last.value(QStringLiteral("total")).toInt(), int(read));
        QCOMPARE(last.value(QStringLiteral("flagged")).toInt(), int(idsOf(state, isSpam).size()));
    }

    // Picking on a scanned post: exactly the chosen spam comments in page order, the model's
    // refusal (in the interface language) leaving every tick as it was, an empty pick, and
    // scrolling to a comment.
    void selectAndReveal()
    {
        const QJsonObject state = scannedPost();
        const QStringList spam = idsOf(state, isSpam);
        const QStringList others = idsOf(state, [](const QJsonObject &item) { return !isSpam(item); });
        QVERIFY(spam.size() >= 3 && !others.isEmpty());
        const auto picked = [](const QJsonValue &page) {
            return idsOf(page.toObject(), [](const QJsonObject &item) {
                return isSpam(item) && item.value(QStringLiteral("checked")).toBool();
            });
        };

        QJsonObject reply = live(QStringLiteral("select"),
                                 {{QStringLiteral("ids"), QJsonArray{spam.at(2), spam.at(0)}}});
        QCOMPARE(error(reply), QStringLiteral("<ok>"));
        QCOMPARE(picked(result(reply)), (QStringList{spam.at(0), spam.at(2)}));

        reply = live(QStringLiteral("select"), {{QStringLiteral("ids"), QJsonArray{spam.at(1), others.first()}}});
        QCOMPARE(error(reply), reviewMessage());
        QCOMPARE(picked(result(live(QStringLiteral("comments")))), (QStringList{spam.at(0), spam.at(2)}));

        QCOMPARE(picked(result(live(QStringLiteral("select"), {{QStringLiteral("ids"), QJsonArray()}}))),
                 QStringList());

        // The page is scrolled to the top first, so the reveal is shown by scrollY passing 300.
        BrowserPage *page = m_web->browser.currentTab()->page();
        QCOMPARE(vt::test::evaluate(page, QStringLiteral("window.scrollTo(0, 0); window.scrollY")).toInt(), 0);
        QCOMPARE(error(live(QStringLiteral("reveal"), {{QStringLiteral("id"), spam.constLast()}})),
                 QStringLiteral("<ok>"));
        QTRY_VERIFY_WITH_TIMEOUT(vt::test::evaluate(page, QStringLiteral("window.scrollY")).toDouble() > 300, kSlowMs);
        QCOMPARE(error(live(QStringLiteral("reveal"), {{QStringLiteral("id"), QStringLiteral("no-such-comment")}})),
                 AgentController::notScannedMessage());
    }

    // A deletion the agent asks for is put to the owner in the window; the reply counts what the
    // site deleted, and a declined one says 0 and leaves the post as it was. A deletion the
    // history did not take reads as not recorded, with the history's reason.
    void requestDelete_data()
    {
        // Each row chooses the owner's answer, whether the history refuses the deleted marks, and
        // whether another program holds the history's lock during the request.
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("locked");   // another program keeps the history locked meanwhile
        QTest::newRow("the owner confirms") << true << false << false;
        QTest::newRow("the owner cancels") << false << false << false;
        QTest::newRow("the history refuses the marks") << true << true << false;
        QTest::newRow("another program keeps the history locked") << true << false << true;
    }
    // The owner's answer and what the history took reach the agent; deletions that wait for a
    // history another program keeps locked are not recorded yet, the reply and the history's
    // say how many changes wait, and they reach the history once the program lets go.
    void requestDelete()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, refused);
        QFETCH(bool, locked);
        const QJsonObject state = scannedPost();
        const QStringList spam = idsOf(state, isSpam);
        QVERIFY(spam.size() >= 2);
        const QStringList picks{spam.at(0), spam.at(1)};
        const QSet<QString> before = m_yt->deleted(kPostVideo);
        // 1 presses the confirm button and 0 cancels; `asked` is saved to show that exactly one
        // question was put.
        m_alerts.answer = confirm ? 1 : 0;
        const int asked = m_alerts.asked;
        vt::test::RawDb raw(m_live->store().path());
        if (refused)
            QVERIFY(raw.exec(
                "CREATE TRIGGER refuse BEFORE UPDATE OF deleted_at ON comments BEGIN SELECT RAISE(ABORT, 'no room for the marks'); END"));
        auto dropped = qScopeGuard([&] { raw.exec("DROP TRIGGER IF EXISTS refuse"); });
        std::unique_ptr<vt::test::LockingProgram> other;
        if (locked) {
            other = std::make_unique<vt::test::LockingProgram>(m_live->store().path(),
                                                               vt::test::LockingProgram::Kind::writing);
            if (QTest::currentTestFailed())
                return;
        }

        const QJsonObject reply = live(QStringLiteral("request_delete"),
                                       {{QStringLiteral("url"), state.value(QStringLiteral("url"))},
                                        {QStringLiteral("ids"), QJsonArray{picks.at(0), picks.at(1)}}});
        QCOMPARE(error(reply), QStringLiteral("<ok>"));
        QCOMPARE(m_alerts.asked, asked + 1);
        // The confirm button names the count: two picks give "Delete 2".
        QCOMPARE(m_alerts.last.buttons.value(1), byLanguage(QStringLiteral("2개 삭제"), QStringLiteral("Delete 2")));
        const QJsonObject after = result(reply).toObject();
        QCOMPARE(after.value(QStringLiteral("deleted")), QJsonValue(confirm ? 2 : 0));
        // recorded is true only when nothing refused or held the marks; the message shows the
        // history's error on failure.
        QVERIFY2(after.value(QStringLiteral("recorded")) == QJsonValue(!refused && !locked),
                 qPrintable(after.value(QStringLiteral("historyError")).toString()));
        QVERIFY2(after.value(QStringLiteral("historyError")).toString().contains("no room for the marks") == refused,
                 qPrintable(after.value(QStringLiteral("historyError")).toString()));
        if (locked) {
            const int held = after.value(QStringLiteral("held")).toInt();
            QVERIFY2(held > 0, qPrintable(jsonText(after)));
            const QString waits = AgentController::heldMessage(held,
                                                               AgentController::tr(
                                                                   "Another program keeps the history file %1 locked.")
                                                                   .arg(m_live->store().path()));
            // The held text is built from the held count and the lock message naming the store
            // path, and the reply and the history's own reply must match it exactly.
            QCOMPARE(after.value(QStringLiteral("historyError")).toString(), waits);
            // The history's own reply names them, and lacks them, until the program lets go.
            QJsonObject history = result(live(QStringLiteral("history"))).toObject();
            QCOMPARE(history.value(QStringLiteral("held")).toInt(), held);
            QCOMPARE(history.value(QStringLiteral("historyError")).toString(), waits);
            QVERIFY(other->letGo());
            // The assignment inside the QTRY keeps the last history read, so the checks after it
            // see the state once the marks got through.
            QTRY_VERIFY_WITH_TIMEOUT(!(history = result(live(QStringLiteral("history"))).toObject())
                                          .contains(QStringLiteral("held")),
                                     kSlowMs);
            QVERIFY2(!history.contains(QStringLiteral("historyError")), qPrintable(jsonText(history)));
            const QJsonObject stored = result(live(QStringLiteral("history"),
                                                   {{QStringLiteral("post"), state.value(QStringLiteral("url"))}}))
                                           .toObject();
            QStringList deleted;
            for (const QJsonValue &v : stored.value(QStringLiteral("comments")).toArray())
                if (v.toObject().contains(QStringLiteral("deletedAt")))
                    deleted << v.toObject().value(QStringLiteral("id")).toString();
            QVERIFY2(deleted.contains(picks.at(0)) && deleted.contains(picks.at(1)), qPrintable(deleted.join(' ')));
        }
        // The ids still in the page state after the request.
        const QStringList left = idsOf(after, [](const QJsonObject &) { return true; });
        // The set difference leaves only what the fixture site deleted during this request.
        const QSet<QString> gone = m_yt->deleted(kPostVideo) - before;
        if (confirm) {
            QCOMPARE(gone, QSet<QString>(picks.cbegin(), picks.cend()));
            QVERIFY(!left.contains(picks.at(0)) && !left.contains(picks.at(1)));
        } else {
            QVERIFY(gone.isEmpty());
            QVERIFY(left.contains(picks.at(0)) && left.contains(picks.at(1)));
        }
    }

    // The agent's limited scan left a flagged thread's replies unread; the history holds them from
    // a complete scan. Whether or not the site serves them now, the owner's box and the agent's
    // reply count them as the history knows them, the owner's own among them and none unread, and
    // the history records each as gone with its thread.
    void requestDeleteCountsStoredReplies_data()
    {
        QTest::addColumn<QString>("video");
        QTest::addColumn<bool>("repliesFail");
        QTest::newRow("reply pages answering") << kThreadVideos.at(0) << false;
        QTest::newRow("reply pages failing") << kThreadVideos.at(1) << true;
    }
    // The first, full scan stores the thread and its three replies. The second, with limit 1,
    // reads only the thread, yet the deletion must count the stored replies.
    void requestDeleteCountsStoredReplies()
    {
        QFETCH(QString, video);
        QFETCH(bool, repliesFail);
        const QList<YtComment> comments = m_yt->video(video)->comments;
        const QString thread = comments.at(0).id;
        const QStringList replies{comments.at(1).id, comments.at(2).id, comments.at(3).id};
        // The spam ids are the thread and the flagged reply (index 3), in page order.
        QCOMPARE(idsOf(scannedPost(YouTubeFixture::Viewer::Owner, video), isSpam),
                 (QStringList{thread, replies.at(2)}));
        // m_live persists, so the site failure and the limit of 1 are undone even when a check
        // fails.
        const auto restore = qScopeGuard([this] {
            m_yt->setFailure(SiteFailure::None);
            m_live->model().ownerSettings().set(OwnerSettings::Key::limit, 0);
        });
        // Only for the failing row, the fixture site fails from here on, which covers the reply
        // pages.
        if (repliesFail)
            m_yt->setFailure(SiteFailure::ServerError, -1, true);
        const QJsonObject state = scannedPost(YouTubeFixture::Viewer::Owner, video, {{QStringLiteral("limit"), 1}});
        QCOMPARE(idsOf(state, [](const QJsonObject &) { return true; }), QStringList{thread});
        Comment chosen;
        // A copy of the model's own thread comment, used to rebuild the exact question the owner
        // should see.
        for (const Comment &c : m_live->model().review().comments())
            if (c.id == thread)
                chosen = c;
        m_alerts.answer = 1;
        const int asked = m_alerts.asked;

        const QJsonObject reply = live(QStringLiteral("request_delete"),
                                       {{QStringLiteral("url"), state.value(QStringLiteral("url"))},
                                        {QStringLiteral("ids"), QJsonArray{thread}}});
        QCOMPARE(error(reply), QStringLiteral("<ok>"));
        QCOMPARE(m_alerts.asked, asked + 1);
        // Replies{3, 2, 1}: three stored replies, two of them unflagged (the owner's and the
        // viewer's), one of them the owner's.
        QCOMPARE(m_alerts.last.text,
                 RemovalPlan::agentQuestion({chosen}, RemovalJob::Replies{3, 2, 1},
                                            QStringLiteral("Thread post ") + video)
                     .text);
        const QJsonObject after = result(reply).toObject();
        QCOMPARE(after.value(QStringLiteral("deleted")), QJsonValue(1));
        QCOMPARE(after.value(QStringLiteral("withThreads")).toObject(),
                 (QJsonObject{{QStringLiteral("replies"), 3},
                              {QStringLiteral("unflagged"), 2},
                              {QStringLiteral("owner"), 1},
                              {QStringLiteral("unread"), 0},
                              {QStringLiteral("ownerInUnread"), QStringLiteral("no")}}));

        const QJsonObject history = result(live(QStringLiteral("history"),
                                                {{QStringLiteral("post"), state.value(QStringLiteral("url"))}}))
                                        .toObject();
        QHash<QString, QJsonObject> listed;
        for (const QJsonValue &v : history.value(QStringLiteral("comments")).toArray())
            listed.insert(v.toObject().value(QStringLiteral("id")).toString(), v.toObject());
        for (const QString &id : replies) {
            QCOMPARE(listed.value(id).value(QStringLiteral("gone")).toString(), QStringLiteral("thread"));
            QVERIFY(listed.value(id).contains(QStringLiteral("deletedAt")));
        }
        QVERIFY(listed.value(thread).contains(QStringLiteral("deletedAt")));
        QCOMPARE(listed.value(thread).value(QStringLiteral("unreadRepliesGone")).toInt(0), 0);
        // The post's deleted count is 4: the thread plus its three replies.
        QCOMPARE(m_live->store().post(history.value(QStringLiteral("post")).toString())->deleted, 4);
    }

    // The whole road: the control file, an HTTP request, the dispatcher, the reply.
    void overHttp()
    {
        // Goes through the real control file, token and socket, not AgentController::reply.
        const QByteArray received = exchange(*m_agent, "{\"cmd\":\"history\",\"args\":{}}");
        QVERIFY2(received.startsWith("HTTP/1.1 200 OK\r\n"), received.constData());
        // The body starts after the first blank line, the "\r\n\r\n" separator, hence the offset
        // of 4.
        const QJsonObject reply = QJsonDocument::fromJson(received.mid(received.indexOf("\r\n\r\n") + 4)).object();
        QCOMPARE(reply.value(QStringLiteral("ok")), QJsonValue(true));
        QVERIFY(result(reply).toObject().value(QStringLiteral("posts")).isArray());
    }

    // A post's history is read and written out beside the window (its runs and comments run to
    // tens of thousands of records), and arrives byte for byte as the window would have made it.
    void postHistoryOverHttp()
    {
        ModelHarness models;
        ScanStore &store = models.store();
        const QString url = QStringLiteral("https://www.youtube.com/watch?v=histHttp1");
        // Recent, so that the model's expiry leaves them alone.
        const QDateTime scanned = QDateTime::currentDateTime().addDays(-1);
        QList<Comment> page = vt::test::makePage(QStringLiteral("w"), 1200);
        page[3].aiProb = 0.93;
        QVERIFY(store.remember(QStringLiteral("youtube"), url, page, std::nullopt, scanned));
        QVERIFY(store.markDeleted(ScanStore::PostKey{QStringLiteral("youtube"), url}, {QStringLiteral("w10")},
                                  scanned.addSecs(30)));
        QVERIFY(store.record(ScanStore::Post{
            QStringLiteral("youtube"), url, QStringLiteral("Over HTTP"), scanned, 1200, 120, true, 1, {}, {}}));
        const ScanStore::Run run{.session = QStringLiteral("s1"),
                                 .site = QStringLiteral("youtube"),
                                 .post = url,
                                 .at = scanned,
                                 .total = 1200};
        QList<ScanStore::Item> items;
        for (int i = 0; i < 1200; i += 10)
            items.append({QStringLiteral("w%1").arg(i),
                          QStringLiteral("spam"),
                          QStringLiteral("rule"),
                          QStringLiteral("link"),
                          0.5 + i / 4000.0,
                          {QStringLiteral("link")},
                          i % 20 == 0});
        QVERIFY(store.log(run, items) > 0);
        // The expected bytes are built in this thread from the same history reply and status 200,
        // so the served reply must match byte for byte.
        const QByteArray expected = LocalServer::reply({{QStringLiteral("ok"), true},
                                                        {QStringLiteral("result"), AgentReplies::history(store, url)}},
                                                       200);

        AgentController agent(&m_web->browser, ViewParts::agent(models.model()), &store,
                              ControlFile(m_data->path() + QStringLiteral("/beside")));
        const QByteArray received =
            exchange(agent, "{\"cmd\":\"history\",\"args\":{\"post\":\"https://youtu.be/histHttp1\"}}");
        // The sizes are compared first, so a mismatch reports two lengths instead of two large
        // byte arrays.
        QCOMPARE(received.size(), expected.size());
        QVERIFY(received == expected);
    }

    // A plain file where the control file's folder should be leaves the controller without a
    // server and with the start-failed text.
    void serverThatCannotStart()
    {
        // A file where the data folder should be.
        const QString taken = m_data->path() + QStringLiteral("/taken");
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        AgentController agent(&m_web->browser, ViewParts::agent(m_models.model()), &m_store, ControlFile(taken));
        QVERIFY(!agent.server());
        QCOMPARE(agent.error(), AgentController::startFailedMessage());
    }
};

VT_WEB_TEST_MAIN(AgentTest)

#include "tst_agent.moc"
