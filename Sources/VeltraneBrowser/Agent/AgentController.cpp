/*
 * Dispatches JSON commands from a LocalServer to AgentController handlers and wraps each outcome
 * as {"ok": true, "result": …} or {"ok": false, "error": …}. answer looks the name up in one fixed
 * table through command, which first runs guard. Immediate handlers run at once; waiting handlers
 * return a coroutine that replyWhenDone turns into the same envelope. Scan, deletion and history
 * replies add the history's state to what pageState builds. Page-reading commands load the page
 * script on every call and run it through PageCall, dropping any answer that comes back after the
 * tab, page or page ID changed.
 */
#include "Agent/AgentController.h"

#include "Agent/LocalServer.h"
#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "Browser/BrowserError.h"
#include "Page/PageCall.h"
#include "Page/SpamEngine.h"
#include "Rules/SortKey.h"
#include "Sites/AuthPolicy.h"
#include "Store/HistoryHealth.h"
#include "Store/PostKeys.h"
#include "Store/ScanStore.h"
#include "Wire/SiteInfo.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

#include <cmath>

namespace {

// Set by setPageScriptFile and shared by every controller in the process; while it is empty,
// pageScript reads the resource kDefaultPageScript instead.
QString g_pageScriptFile;

// The one error envelope: a thrown BrowserError or any other std::exception ends as this object,
// with "ok" false.
QJsonObject failure(const QString &message)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
}

const QString kDefaultPageScript = QStringLiteral(":/Resources/agent-page.js");

}   // namespace

// Each refusal text goes through tr, so it is in the run's language; handlers throw BrowserError
// with one of these texts, and the dispatcher turns it into the error envelope.
QString AgentController::goneMessage()
{
    return tr("The app has closed.");
}
QString AgentController::noCommandMessage()
{
    return tr("A command is needed.");
}
QString AgentController::unknownMessage()
{
    return tr("This command isn't supported.");
}
QString AgentController::signInMessage()
{
    return tr("Finish signing in, and any extra check, in the app yourself.");
}
QString AgentController::startFailedMessage()
{
    return tr("Couldn't prepare the AI connection. Restart the app.");
}
QString AgentController::notReadyMessage()
{
    return tr("Open a supported comment page, then try again.");
}
QString AgentController::scriptMissingMessage()
{
    return tr("Couldn't load the page-reading script.");
}
QString AgentController::pageChangedMessage()
{
    return tr("The page changed. Read it again.");
}
QString AgentController::pageSilentMessage()
{
    return tr("The page isn't responding. Try again.");
}
QString AgentController::pageTooLargeMessage()
{
    return tr("The page's content is too large.");
}
QString AgentController::openRefusedMessage()
{
    return tr("Finish the current task, then open a supported comment address.");
}
QString AgentController::scanRefusedMessage()
{
    return tr("A check can't start right now.");
}
QString AgentController::limitMessage()
{
    return tr("The number of comments to collect isn't valid.");
}
QString AgentController::sortMessage()
{
    return tr("The sort order isn't valid.");
}
QString AgentController::noLikesMessage()
{
    return tr("The protection of liked comments isn't valid.");
}
QString AgentController::scanFailedMessage()
{
    return tr("The check couldn't finish.");
}
QString AgentController::idsMessage()
{
    return tr("The IDs of the comments to select are needed.");
}
QString AgentController::deleteTargetMessage()
{
    return tr("Check again what to delete on the current page.");
}
QString AgentController::nothingSelectedMessage()
{
    return tr("No comments are selected.");
}
QString AgentController::postAddressMessage()
{
    return tr("A YouTube video or Instagram post address is needed.");
}
QString AgentController::notScannedMessage()
{
    return tr("This comment wasn't checked.");
}
QString AgentController::modelPendingMessage()
{
    return tr("This command isn't available yet.");
}
QString AgentController::signedOutMessage(const QString &site)
{
    return tr("The page shows the sign-in of %1: you're signed out there. Ask the user to sign in to %1 in the app, "
              "or open another page.")
        .arg(site);
}
QString AgentController::signedOutDeleteMessage(const QString &site)
{
    return tr("You're signed out of %1, so nothing can be deleted there. Ask the user to sign in to %1 in the app, "
              "then check the post again.")
        .arg(site);
}
QString AgentController::settingsUnsavedMessage(const QString &why)
{
    return tr("The scan settings you gave hold until the app closes, but couldn't be saved: %1").arg(why);
}

// The third tr argument is the plural count that fills %n and picks the plural form, and %1 then
// takes why; heldMessage(3, reason) gives the three-change sentence followed by reason.
QString AgentController::heldMessage(qsizetype held, const QString &why)
{
    return tr("%n change(s) of this run wait for the history and are not in it yet: they are saved to it as soon as it "
              "can be written, or kept beside it for the next start. %1",
              "", int(held))
        .arg(why);
}

AgentController::AgentController(Browser *browser, AgentParts model, ScanStore *store, ControlFile file,
                                 QObject *parent)
    : QObject(parent)
    , m_browser(browser)
    , m_model(std::move(model))
    , m_store(store)
{
    // The server's callback holds only a QPointer, so a request that arrives after this controller
    // is destroyed finds null and gets goneMessage instead of touching freed memory.
    QPointer<AgentController> self(this);
    m_server = new LocalServer([self](QJsonObject payload, QString) { return answer(self, std::move(payload)); },
                               std::move(file), this);
    // A start that throws leaves the controller working without a server: a null m_server marks
    // that state, and unreachable and error() report m_error.
    try {
        m_server->start();
    } catch (const std::exception &) {
        delete m_server;
        m_server = nullptr;
        m_error = startFailedMessage();
    }
}

AgentController::~AgentController() = default;

QString AgentController::unreachable()
{
    if (!m_server)
        return m_error;
    // Because of the short-circuit, the control file is written again only when the last write
    // left an error; an empty result from that retry counts as reachable.
    if (m_server->controlFileError().isEmpty() || m_server->writeControlFile().isEmpty())
        return QString();
    const QString path = m_server->controlFile().path();
    // A full disk gets its own advice; any other write failure appends the server's error text
    // after the path.
    if (m_server->controlFileOnFullDisk())
        return tr("An agent cannot connect to this window: its control file %1 could not be written because the "
                  "disk it is on is full. Free some space on that disk, then open this again.")
            .arg(path);
    return tr("An agent cannot connect to this window: its control file %1 could not be written (%2).")
        .arg(path, m_server->controlFileError());
}

namespace {

QJsonObject success(const QJsonValue &result)
{
    // Filled in on a copy of one made envelope: building the object anew costs more than most
    // commands do.
    static const QJsonObject envelope{{QStringLiteral("ok"), true}, {QStringLiteral("result"), QJsonValue()}};
    QJsonObject reply = envelope;
    reply[QStringLiteral("result")] = result;
    return reply;
}

// The result of a command that has nothing more to say.
QJsonObject done()
{
    // stop and reveal return this as their result, so the agent sees {"ok": true, "result": {"ok":
    // true}}.
    static const QJsonObject result{{QStringLiteral("ok"), true}};
    return result;
}

// The reply once a waiting command is done; its refusal becomes the failure reply.
QCoro::Task<QJsonObject> replyWhenDone(QCoro::Task<QJsonValue> result)
{
    // An exception thrown anywhere in the handler's coroutine comes out at this co_await, so it
    // becomes a failure reply here instead of escaping into the server.
    try {
        co_return success(co_await std::move(result));
    } catch (const BrowserError &e) {
        co_return failure(e.description());
    } catch (const std::exception &e) {
        co_return failure(QString::fromUtf8(e.what()));
    }
}

}   // namespace

// Turns both kinds of Answer into one awaitable task, for callers that always want a task.
QCoro::Task<QJsonObject> AgentController::reply(QPointer<AgentController> controller, QJsonObject body)
{
    LocalServer::Answer out = answer(std::move(controller), std::move(body));
    if (auto *later = std::get_if<QCoro::Task<QJsonObject>>(&out))
        co_return co_await std::move(*later);
    co_return std::get<QJsonObject>(std::move(out));
}

LocalServer::Answer AgentController::answer(QPointer<AgentController> controller, QJsonObject body)
{
    if (!controller)
        return failure(goneMessage());
    const QJsonValue cmd = body.value(QStringLiteral("cmd"));
    if (!cmd.isString())
        return failure(noCommandMessage());
    // Missing or ill-typed arguments are no arguments.
    QJsonObject args = body.value(QStringLiteral("args")).toObject();
    // The try covers the lookup, the guard and immediate handlers; what a waiting handler throws
    // reaches replyWhenDone through its task.
    try {
        const Command command = controller->command(cmd.toString());
        if (const auto *immediate = std::get_if<Immediate>(&command))
            return success((controller->**immediate)(args));
        return replyWhenDone((controller->*std::get<Waiting>(command))(std::move(args)));
    } catch (const BrowserError &e) {
        return failure(e.description());
    } catch (const std::exception &e) {
        return failure(QString::fromUtf8(e.what()));
    }
}

// The lookup scans this table in order, so with a duplicate name the first entry wins; a name that
// is not here gets unknownMessage.
const QList<std::pair<QString, AgentController::Command>> &AgentController::commands()
{
    static const QList<std::pair<QString, Command>> table{
        {QStringLiteral("snapshot"), &AgentController::snapshot},
        {QStringLiteral("inspect"), &AgentController::inspect},
        {QStringLiteral("scroll"), &AgentController::scroll},
        {QStringLiteral("open"), &AgentController::open},
        {QStringLiteral("comments"), &AgentController::comments},
        {QStringLiteral("scan"), &AgentController::scan},
        {QStringLiteral("select"), &AgentController::select},
        {QStringLiteral("request_delete"), &AgentController::requestDelete},
        {QStringLiteral("stop"), &AgentController::stop},
        {QStringLiteral("history"), &AgentController::history},
        {QStringLiteral("reveal"), &AgentController::reveal},
    };
    return table;
}

AgentController::Command AgentController::command(const QString &cmd) const
{
    // m_browser is a QPointer and turns null once the Browser is destroyed; checking it here keeps
    // guard from dereferencing it.
    if (!m_browser)
        throw BrowserError(goneMessage());
    // guard runs before the name lookup, so an unknown command during a sign-in gets signInMessage
    // rather than unknownMessage.
    guard(cmd);
    for (const auto &[name, command] : commands()) {
        if (name == cmd)
            return command;
    }
    throw BrowserError(unknownMessage());
}

QCoro::Task<QJsonValue> AgentController::handle(QString cmd, QJsonObject args)
{
    const Command found = command(cmd);
    if (const auto *immediate = std::get_if<Immediate>(&found))
        co_return (this->**immediate)(args);
    co_return co_await (this->*std::get<Waiting>(found))(std::move(args));
}

void AgentController::guard(const QString &cmd) const
{
    // "stop" must always work, also to interrupt a scan during a sign-in; the history is read from
    // this computer and needs no site.
    if (cmd == QLatin1String("stop") || cmd == QLatin1String("history"))
        return;
    // accounts() may be null; then no sign-in is checked for.
    if (m_browser->accounts() && m_browser->accounts()->isAuthenticating())
        throw BrowserError(signInMessage());
    // A sign-in page the site shows by itself (the owner is signed out there) holds nothing to
    // read or check; the agent may still open another page or read what it has.
    static const QStringList onThePage{QStringLiteral("snapshot"), QStringLiteral("inspect"),
                                       QStringLiteral("scroll"),   QStringLiteral("scan"),
                                       QStringLiteral("select"),   QStringLiteral("request_delete"),
                                       QStringLiteral("reveal")};
    const BrowserTab *tab = m_browser->currentTab();
    // The URL comes from the current tab's page. With no tab or no page it is empty and nothing is
    // refused here. "open" and "comments" are missing from the list, so they still run on a
    // sign-in page.
    const QUrl url = tab && tab->page() ? tab->page()->url() : QUrl();
    if (!url.isEmpty() && AuthPolicy::isAuthentication(url) && onThePage.contains(cmd)) {
        const std::optional<LoginProvider> site = AuthPolicy::provider(url);
        // Uses the host when AuthPolicy names no provider for that sign-in URL.
        throw BrowserError(signedOutMessage(site ? site->displayName() : url.host()));
    }
}

// ---- checks ------------------------------------------------------------------------------

AgentController::ScanArguments AgentController::scanArguments(const QJsonObject &args)
{
    // A key is checked only when present; an absent key leaves its optional empty.
    ScanArguments out;
    if (args.contains(QStringLiteral("limit"))) {
        const QJsonValue v = args.value(QStringLiteral("limit"));
        // A JSON number with no fraction; a Boolean is no number here.
        const double d = v.isDouble() ? v.toDouble() : std::nan("");
        // NaN fails every comparison, so a non-number is refused. Examples: 2.5 is in range but
        // differs from floor 2.0, so it is refused; 100000 passes; 100001 is refused.
        if (!(d >= 0 && d <= 100000) || d != std::floor(d))
            throw BrowserError(limitMessage());
        out.limit = int(d);
    }
    if (args.contains(QStringLiteral("sort"))) {
        const QJsonValue v = args.value(QStringLiteral("sort"));
        // The string must be one SortKey::fromRawValue accepts; the raw string is kept, not the
        // parsed key.
        if (!v.isString() || !SortKey::fromRawValue(v.toString()))
            throw BrowserError(sortMessage());
        out.sort = v.toString();
    }
    if (args.contains(QStringLiteral("noLikesOnly"))) {
        const QJsonValue v = args.value(QStringLiteral("noLikesOnly"));
        if (!v.isBool())
            throw BrowserError(noLikesMessage());
        out.noLikesOnly = v.toBool();
    }
    return out;
}

QStringList AgentController::ids(const QJsonObject &args)
{
    // A missing "ids" is undefined and is refused like a non-array. An empty array gives an empty
    // list. One non-string element refuses the whole list. Duplicates are kept.
    const QJsonValue v = args.value(QStringLiteral("ids"));
    if (!v.isArray())
        throw BrowserError(idsMessage());
    QStringList list;
    for (const QJsonValue &id : v.toArray()) {
        if (!id.isString())
            throw BrowserError(idsMessage());
        list.append(id.toString());
    }
    return list;
}

QUrl AgentController::openTarget(const QJsonObject &args, const QString &base)
{
    const QJsonValue text = args.value(QStringLiteral("url"));
    // An empty object or a non-string "url" is refused. pageURL resolves the text against base and
    // yields nothing for an address it won't take. A sign-in address is refused as well.
    if (args.isEmpty() || !text.isString())
        throw BrowserError(openRefusedMessage());
    const std::optional<QUrl> url = Browser::pageURL(text.toString(), base);
    if (!url || AuthPolicy::isAuthentication(*url))
        throw BrowserError(openRefusedMessage());
    return *url;
}

// ---- commands -----------------------------------------------------------------------------

QCoro::Task<QJsonValue> AgentController::snapshot(QJsonObject args)
{
    // The command name becomes the script's method; args reach the script without any check here.
    return runPageScript(QStringLiteral("snapshot"), std::move(args));
}

QCoro::Task<QJsonValue> AgentController::inspect(QJsonObject args)
{
    return runPageScript(QStringLiteral("inspect"), std::move(args));
}

QCoro::Task<QJsonValue> AgentController::scroll(QJsonObject args)
{
    return runPageScript(QStringLiteral("scroll"), std::move(args));
}

QJsonValue AgentController::open(const QJsonObject &args)
{
    // While the model works, this is the only case that still opens: the running work is a check
    // that waits for the history.
    if (modelWorking() && !modelScanWaitsForHistory())
        throw BrowserError(openRefusedMessage());
    const QUrl url = openTarget(args, m_browser->address());
    m_browser->open(url.toString());
    // Returns before the load finishes; "loading" tells the agent the page is not ready yet, and
    // scan refuses while isLoading holds.
    return QJsonObject{{QStringLiteral("url"), url.toString()}, {QStringLiteral("loading"), true}};
}

QJsonValue AgentController::comments(const QJsonObject &)
{
    return pageState();
}

QCoro::Task<QJsonValue> AgentController::scan(QJsonObject args)
{
    // A scan is refused while the model works, while a page loads, or on a site the model doesn't
    // support.
    if (modelWorking() || m_browser->isLoading())
        throw BrowserError(scanRefusedMessage());
    const std::optional<SiteInfo> info = modelInfo();
    if (!info || !info->supported)
        throw BrowserError(scanRefusedMessage());
    // All of them are checked before any setting changes.
    const QString unsaved = modelApply(scanArguments(args));
    // The controller or the browser may be destroyed while the scan runs; both are checked after
    // the await, before pageState dereferences them.
    QPointer<AgentController> self(this);
    const std::optional<QString> failed = co_await modelScan();
    if (!self || !m_browser)
        throw BrowserError(goneMessage());
    if (failed)
        throw BrowserError(unsaved.isEmpty() ? *failed : *failed + u' ' + settingsUnsavedMessage(unsaved));
    QJsonObject state = pageState();
    // A scan that was not written to the history must not read as recorded.
    QString why;
    const bool recorded = modelScanRecorded(&why);
    state.insert(QStringLiteral("recorded"), recorded);
    // "historyError" is added only when a reason was given; an unrecorded scan with an empty
    // reason carries only "recorded": false. Inserting it replaces any "historyError" that
    // pageState set.
    if (!recorded && !why.isEmpty())
        state.insert(QStringLiteral("historyError"), why);
    if (const qsizetype waiting = held(); waiting > 0)
        state.insert(QStringLiteral("held"), waiting);
    // Whether it read every comment, and what only such a scan settles: deletions of this post
    // sent without the site showing their outcome.
    state.insert(QStringLiteral("complete"), modelScanComplete());
    state.insert(QStringLiteral("unconfirmed"), QJsonArray::fromStringList(unconfirmedHere()));
    if (!unsaved.isEmpty())
        state.insert(QStringLiteral("settingsError"), settingsUnsavedMessage(unsaved));
    co_return state;
}

QJsonValue AgentController::select(const QJsonObject &args)
{
    modelSelect(ids(args));
    return pageState();
}

QCoro::Task<QJsonValue> AgentController::requestDelete(QJsonObject args)
{
    const QJsonValue url = args.value(QStringLiteral("url"));
    // The "url" must equal the current address exactly; a deletion meant for another page, for
    // example one ending in v=a while v=b is open, is refused.
    if (!url.isString() || url.toString() != m_browser->address())
        throw BrowserError(deleteTargetMessage());
    if (!modelCanRemove()) {
        // Signed out, the site lets nobody delete: the sign-in is what is missing, not another check.
        if (const std::optional<LoginProvider> site = signedOutSite())
            throw BrowserError(signedOutDeleteMessage(site->displayName()));
        throw BrowserError(deleteTargetMessage());
    }
    // The selection is replaced by these IDs, and what the model then holds decides; an empty ids
    // array ends in nothingSelectedMessage.
    modelSelect(ids(args));
    if (modelSelectedIds().isEmpty())
        throw BrowserError(nothingSelectedMessage());
    QPointer<AgentController> self(this);
    // Waits through the owner's confirmation and the deletion itself.
    const Removed removed = co_await modelRemoveSelected();
    if (!self || !m_browser)
        throw BrowserError(goneMessage());
    QJsonObject state = pageState();
    // The owner may decline, or the site may refuse: the agent must not take it for done.
    state.insert(QStringLiteral("deleted"), removed.deleted);
    // The site took the replies of each deleted thread with it; they are not in "deleted".
    state.insert(QStringLiteral("withThreads"), removed.withThreads);
    // Sent without the site showing the outcome: neither deleted nor kept, until a complete scan.
    state.insert(QStringLiteral("unconfirmed"), QJsonArray::fromStringList(removed.unconfirmed));
    // Nor a deletion the history did not take for recorded, or has not yet: a change that waits
    // for it waits behind every change held before it.
    QString why;
    bool recorded = modelRemovalRecorded(&why);
    const qsizetype waiting = held();
    // A removal that is recorded but still has held changes waits behind them. Example: recorded
    // true and 2 held gives recorded false, why = heldMessage(2, reason) and "held": 2. An
    // unrecorded removal keeps its own reason.
    if (recorded && waiting > 0) {
        recorded = false;
        why = heldMessage(waiting, heldReason());
    }
    state.insert(QStringLiteral("recorded"), recorded);
    // Unlike scan, "historyError" is added even when why is empty.
    if (!recorded)
        state.insert(QStringLiteral("historyError"), why);
    if (waiting > 0)
        state.insert(QStringLiteral("held"), waiting);
    // Deleted on the site, but the history has no record of them to mark.
    if (const QStringList unheld = m_model.removal->lastUnheld(); !unheld.isEmpty())
        state.insert(QStringLiteral("notInHistory"), QJsonArray::fromStringList(unheld));
    co_return state;
}

QJsonValue AgentController::stop(const QJsonObject &)
{
    // guard never refuses "stop", so this runs even during a sign-in.
    modelStopScan();
    return done();
}

QCoro::Task<QJsonValue> AgentController::history(QJsonObject args)
{
    const QJsonValue post = args.value(QStringLiteral("post"));
    // Without a "post" string, the list of posts is built on the calling thread.
    if (!post.isString())
        co_return withHistoryState(AgentReplies::posts(*m_store));
    // An address that PostKeys::canonical can't map to a post key yields nullopt and is refused.
    const std::optional<ScanStore::PostKey> key = PostKeys::canonical(post.toString());
    if (!key)
        throw BrowserError(postAddressMessage());
    // A post's runs and comments run to tens of thousands of records: read and built on the
    // history's own thread. A history that is off or being checked answers at once (empty, and why).
    StoreThread *thread = m_model.storeThread;
    // Builds on the calling thread when there is no store thread, when the thread serves another
    // store, or when the history awaits its check or is closed; in those states the answer comes
    // at once.
    if (!thread || thread->store() != m_store || m_store->awaitsCheck() || !m_store->isOpen())
        co_return withHistoryState(AgentReplies::history(*m_store, key->url));
    QPointer<AgentController> self(this);
    // The lambda captures only the URL by value and works on the store it is handed, so the worker
    // never touches this controller.
    QFuture<QJsonObject> built = thread->run<QJsonObject>(
        [url = key->url](ScanStore &store) { return AgentReplies::history(store, url); });
    QJsonObject reply = co_await built;
    // Only the controller is checked after the await; m_store is used as it stands.
    if (!self)
        throw BrowserError(goneMessage());
    co_return withHistoryState(std::move(reply));
}

QJsonObject AgentController::withHistoryState(QJsonObject reply) const
{
    // An empty list from a history that is off, or not yet read, is no empty history.
    if (m_store->awaitsCheck()) {
        const QString waits = m_store->checkWaitReason();
        reply.insert(QStringLiteral("historyError"),
                     !waits.isEmpty() ? waits
                                      : tr("The history is being checked before anything is saved to it; what it shows "
                                           "may still lack the latest changes. Ask again in a moment."));
    } else if (!m_store->isOpen()) {
        reply.insert(QStringLiteral("historyError"), m_store->openError());
    }
    // What it shows lacks the changes that wait for it.
    if (const qsizetype waiting = held(); waiting > 0) {
        reply.insert(QStringLiteral("held"), waiting);
        if (!m_store->awaitsCheck() && m_store->isOpen())
            reply.insert(QStringLiteral("historyError"), heldMessage(waiting, heldReason()));
    }
    return reply;
}

qsizetype AgentController::held() const
{
    // A failed health object reports zero held, so replies then carry no "held" count.
    return m_store->health()->failed() ? 0 : m_store->health()->heldCount();
}

QString AgentController::heldReason() const
{
    const QString waits = m_store->checkWaitReason();
    // When no check is pending with a reason, the wait is put down to a lock on the history file,
    // and the store's path is named.
    return !waits.isEmpty() ? waits : tr("Another program keeps the history file %1 locked.").arg(m_store->path());
}

std::optional<LoginProvider> AgentController::signedOutSite() const
{
    // nullopt when the current address has no login provider, when there is no accounts object, or
    // when that site's status is anything but signedOut.
    const std::optional<LoginProvider> site = LoginProvider::site(QUrl(m_browser->address()));
    if (!site || !m_browser->accounts() || m_browser->accounts()->status(*site) != LoginStatus::signedOut)
        return std::nullopt;
    return site;
}

QStringList AgentController::unconfirmedHere() const
{
    const std::optional<ScanStore::PostKey> key = PostKeys::canonical(m_browser->address());
    // An address that isn't a post key gives an empty list and no store lookup.
    return key ? m_store->unconfirmed(*key) : QStringList();
}

QJsonValue AgentController::reveal(const QJsonObject &args)
{
    const QJsonValue id = args.value(QStringLiteral("id"));
    // A busy model, a non-string id and an unknown comment all get the same notScannedMessage.
    if (modelWorking() || !id.isString() || !modelHasComment(id.toString()))
        throw BrowserError(notScannedMessage());
    modelReveal(id.toString());
    return done();
}

QJsonObject AgentController::pageState() const
{
    // The browser fills the address and page ID, the model fills the rest, and AgentReplies turns
    // the result into JSON.
    AgentReplies::PageState state;
    state.url = m_browser->address();
    state.documentID = m_browser->pageID();
    modelFillPageState(state);
    QJsonObject reply = AgentReplies::pageState(state);
    // Whatever the page shows, the agent learns that nothing of it reaches the history.
    if (const QString off = m_store->openError(); !off.isEmpty())
        reply.insert(QStringLiteral("historyError"), off);
    return reply;
}

// ---- the page script ----------------------------------------------------------------------

void AgentController::setPageScriptFile(const QString &path)
{
    g_pageScriptFile = path;
}

QString AgentController::pageScript()
{
    // Read on every call: small, and a changed file takes effect at once.
    QFile file(g_pageScriptFile.isEmpty() ? kDefaultPageScript : g_pageScriptFile);
    // A missing file gets scriptMissingMessage; a file that exists but can't be opened passes
    // QFile's own error string through.
    if (!file.exists())
        throw BrowserError(scriptMissingMessage());
    if (!file.open(QIODevice::ReadOnly))
        throw BrowserError(file.errorString());
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(file.readAll());
    // Text that isn't valid UTF-8 is refused like a missing script, not run with replacement
    // characters.
    if (decoder.hasError())
        throw BrowserError(scriptMissingMessage());
    return text;
}

QCoro::Task<QJsonValue> AgentController::runPageScript(QString method, QJsonObject args)
{
    // The browser and page are held as QPointers, so samePage sees null once either one is
    // destroyed during the await.
    QPointer<Browser> browser = m_browser;
    BrowserTab *tab = browser->currentTab();
    QPointer<QWebEnginePage> page = tab ? tab->page() : nullptr;
    // Only a page whose host has a SpamEngine adapter, and that isn't loading, is read.
    if (!page || browser->isLoading() || !SpamEngine::adapter(page->url().host()))
        throw BrowserError(notReadyMessage());
    // Taken before the call; samePage compares it afterwards, so a reload or navigation under the
    // same tab counts as a change.
    const QUuid pageID = browser->pageID();
    const QString body = pageScript();

    // True only while the browser and page are alive, the page ID is unchanged, and the current
    // tab still shows this same page object.
    const auto samePage = [browser, page, pageID] {
        return browser && page && browser->pageID() == pageID && browser->currentTab()
            && browser->currentTab()->page() == page.data();
    };
    PageCall::Options options;
    options.timeoutMs = pageScriptTimeoutMs;
    options.maxChars = pageAnswerChars;
    options.stillValid = samePage;
    options.abortSender = browser.data();
    // A SIGNAL string is matched against Browser's signal signature at run time, so it must match
    // that declaration exactly.
    options.abortSignal = SIGNAL(currentTabChanged(BrowserPage *));

    // Built before the await: g++ 12 cannot keep string-literal arrays across one.
    const QString world = QString::fromUtf8("vt-agent");
    QJsonObject named;
    named.insert(QString::fromUtf8("method"), method);
    named.insert(QString::fromUtf8("args"), args);
    PageCall::Answer answer;
    try {
        answer = co_await PageCall::run(page.data(), world, body, named, options);
    } catch (const PageCall::Error &e) {
        switch (e.kind) {
        case PageCall::Error::PageChanged:
            throw BrowserError(pageChangedMessage());
        case PageCall::Error::Timeout:
            // A timeout on an unchanged page means the page didn't answer; if the page changed in
            // the meantime, the agent is told to read it again.
            throw BrowserError(samePage() ? pageSilentMessage() : pageChangedMessage());
        case PageCall::Error::TooLarge:
            throw BrowserError(pageTooLargeMessage());
        case PageCall::Error::Script:
        case PageCall::Error::BadCall:
        case PageCall::Error::Stopped:
            throw BrowserError(e.message);
        }
        // Reached for an error kind the switch doesn't list.
        throw BrowserError(e.message);
    }
    // Checked again after a successful answer: an answer from a page that changed meanwhile is
    // discarded.
    if (!samePage())
        throw BrowserError(pageChangedMessage());
    // No answer text becomes a JSON null.
    if (!answer.text)
        co_return QJsonValue();
    // A string answer is taken as it is, without JSON parsing.
    if (answer.type == QLatin1String("string"))
        co_return QJsonValue(*answer.text);
    // Any JSON value, inside an array so that a bare number or null parses too.
    QByteArray json = answer.text->toUtf8();
    // Examples: "42" becomes [42] and yields 42, and "null" yields null. Text that doesn't parse
    // gives an empty array and so a null value.
    json.prepend('[').append(']');
    const QJsonArray wrapped = QJsonDocument::fromJson(json).array();
    const QJsonValue value = wrapped.isEmpty() ? QJsonValue() : wrapped.first();
    co_return value;
}
