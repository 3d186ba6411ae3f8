#pragma once
// Carries out an agent's commands against the browser, the spam model and the history.
//
// Owns the control server (LocalServer) and answers every request it accepts: the body
// {"cmd": name, "args": {...}} becomes {"ok": true, "result": value} or {"ok": false, "error": text}.
// "scan" adds "recorded" (whether its results reached the history) to the page state, and
// "historyError" when they did not, and "settingsError" when the settings it was given could not
// be saved; "history" and every reply with the page state add "historyError" while the history is
// off.
// Every command but "stop" and "history" is refused while a site sign-in is in progress: the
// owner completes it in the window. On a sign-in page a site shows by itself (signed out there)
// the commands that read or act on the page are refused, saying so; a deletion on a post page of a
// site the owner is signed out of asks for the sign-in. "open" waits for the running task, but
// ends a check that waits for the history as the owner's opening of another page does. A deletion
// asked for by an agent goes through the same confirmation in the window as one the owner starts.
// The dispatcher's own texts, like the control server's refusals, are in the run's language (the
// window's, which the agent setup gives the bridge too); the model's status line and refusals
// pass through.
//
// Each command is one handler. Reading the open page ("snapshot", "inspect", "scroll") runs
// Resources/agent-page.js in its own world "vt-agent"; that script never hands back form values,
// cookies or sign-in fields and caps what it returns.

#include "Agent/AgentParts.h"
#include "Agent/AgentReplies.h"
#include "Agent/ControlFile.h"
#include "Agent/LocalServer.h"
#include "Sites/LoginProvider.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>
#include <variant>

class Browser;
class ScanStore;
struct SiteInfo;

class AgentController : public QObject {
    Q_OBJECT
public:
    // Starts the control server at once; when it cannot start, error() says so and the
    // application runs on without agent control. `store` is the model's history.
    AgentController(Browser *browser, AgentParts model, ScanStore *store, ControlFile file = ControlFile(),
                    QObject *parent = nullptr);
    ~AgentController() override;

    LocalServer *server() const { return m_server; }
    QString error() const { return m_error; }
    // Why no agent can reach this window, in the owner's words; empty when one can. A control
    // file that could not be written is tried again first (space may have been freed meanwhile).
    QString unreachable();

    // The request handler: a whole body in, the reply object out. Never throws.
    static QCoro::Task<QJsonObject> reply(QPointer<AgentController> controller, QJsonObject body);
    // The same for the control server: a command that needs no waiting is answered at once.
    static LocalServer::Answer answer(QPointer<AgentController> controller, QJsonObject body);
    // One command; throws BrowserError with the text of a refusal.
    QCoro::Task<QJsonValue> handle(QString cmd, QJsonObject args);

    // The scan settings an agent may change; every one is checked before any is applied.
    struct ScanArguments {
        std::optional<int> limit;
        std::optional<QString> sort;
        std::optional<bool> noLikesOnly;
        bool operator==(const ScanArguments &) const = default;
    };
    static ScanArguments scanArguments(const QJsonObject &args);
    // "ids": an array of strings (may be empty).
    static QStringList ids(const QJsonObject &args);
    // The address "open" goes to: "url" resolved against the current page, a supported site,
    // not a sign-in page.
    static QUrl openTarget(const QJsonObject &args, const QString &base);

    // The page script; tests point this at another file ("" restores the resource).
    static void setPageScriptFile(const QString &path);
    // A page script that has not answered after this long fails.
    int pageScriptTimeoutMs = 60000;
    // The largest answer taken from the page script.
    static constexpr qsizetype pageAnswerChars = 2 * 1024 * 1024;

    // The texts an agent reads, in the run's language.
    static QString goneMessage();        // "The app has closed."
    static QString noCommandMessage();   // "A command is needed."
    static QString unknownMessage();     // "This command isn't supported."
    static QString signInMessage();      // "Finish signing in, and any extra check, in the app yourself."
    // "The page shows the sign-in of <site>: you're signed out there. …"
    static QString signedOutMessage(const QString &site);
    // "You're signed out of <site>, so nothing can be deleted there. …"
    static QString signedOutDeleteMessage(const QString &site);
    static QString startFailedMessage();       // "Couldn't prepare the AI connection. Restart the app."
    static QString notReadyMessage();          // "Open a supported comment page, then try again."
    static QString scriptMissingMessage();     // "Couldn't load the page-reading script."
    static QString pageChangedMessage();       // "The page changed. Read it again."
    static QString pageSilentMessage();        // "The page isn't responding. Try again."
    static QString pageTooLargeMessage();      // "The page's content is too large."
    static QString openRefusedMessage();       // "Finish the current task, then open a supported comment address."
    static QString scanRefusedMessage();       // "A check can't start right now."
    static QString limitMessage();             // "The number of comments to collect isn't valid."
    static QString sortMessage();              // "The sort order isn't valid."
    static QString noLikesMessage();           // "The protection of liked comments isn't valid."
    static QString scanFailedMessage();        // "The check couldn't finish."
    static QString idsMessage();               // "The IDs of the comments to select are needed."
    static QString deleteTargetMessage();      // "Check again what to delete on the current page."
    static QString nothingSelectedMessage();   // "No comments are selected."
    static QString postAddressMessage();       // "A YouTube video or Instagram post address is needed."
    static QString notScannedMessage();        // "This comment wasn't checked."
    static QString modelPendingMessage();      // "This command isn't available yet."
    // "The scan settings you gave hold until the app closes, but couldn't be saved: <why>"
    static QString settingsUnsavedMessage(const QString &why);
    // "<n> changes of this run wait for the history, ... <why>"
    static QString heldMessage(qsizetype held, const QString &why);

private:
    // A command answers at once or waits (on the page, the owner or a scan).
    using Immediate = QJsonValue (AgentController::*)(const QJsonObject &args);
    using Waiting = QCoro::Task<QJsonValue> (AgentController::*)(QJsonObject args);
    using Command = std::variant<Immediate, Waiting>;
    static const QList<std::pair<QString, Command>> &commands();
    // The command named `cmd` once it may run; throws BrowserError with the refusal.
    Command command(const QString &cmd) const;

    // Refuses `cmd` while a site sign-in runs, or on a sign-in page when it needs the page.
    void guard(const QString &cmd) const;

    QCoro::Task<QJsonValue> snapshot(QJsonObject args);
    QCoro::Task<QJsonValue> inspect(QJsonObject args);
    QCoro::Task<QJsonValue> scroll(QJsonObject args);
    QJsonValue open(const QJsonObject &args);
    QJsonValue comments(const QJsonObject &args);
    QCoro::Task<QJsonValue> scan(QJsonObject args);
    QJsonValue select(const QJsonObject &args);
    QCoro::Task<QJsonValue> requestDelete(QJsonObject args);
    QJsonValue stop(const QJsonObject &args);
    QCoro::Task<QJsonValue> history(QJsonObject args);
    QJsonValue reveal(const QJsonObject &args);

    QCoro::Task<QJsonValue> runPageScript(QString method, QJsonObject args);
    static QString pageScript();
    QJsonObject pageState() const;
    // Adds why the history is off, when it is, and the changes that wait for it.
    QJsonObject withHistoryState(QJsonObject reply) const;
    // How many of this run's changes wait for the history, and why.
    qsizetype held() const;
    QString heldReason() const;
    // The open post's comments whose deletion was sent without the site showing its outcome.
    QStringList unconfirmedHere() const;

    // What the dispatcher reads and asks of the spam model's parts (AgentControllerModel.cpp).
    bool modelWorking() const;
    // The open post's own check waits for the history: opening another page ends it, as the
    // owner's would.
    bool modelScanWaitsForHistory() const;
    // The open page's site when the owner is signed out of it.
    std::optional<LoginProvider> signedOutSite() const;
    std::optional<SiteInfo> modelInfo() const;
    void modelFillPageState(AgentReplies::PageState &state) const;
    // Why the arguments could not be saved in the settings file (they still hold for this run);
    // empty when they were, or when there were none.
    QString modelApply(const ScanArguments &arguments);
    // Scans the open post whole and records the run; the failure text, or none on success.
    QCoro::Task<std::optional<QString>> modelScan();
    // Whether the last scan reached the history; when not, why (may be empty).
    bool modelScanRecorded(QString *why) const;
    // Whether the last scan read every comment of its post and reached the history: the scan
    // that settles what the history holds of the post.
    bool modelScanComplete() const;
    // Whether everything the last deletion did reached the history; when not, why.
    bool modelRemovalRecorded(QString *why) const;
    bool modelCanRemove() const;
    void modelSelect(const QStringList &ids);
    QStringList modelSelectedIds() const;
    // What a deletion did: how many ticked comments went, and the replies that went with their
    // threads ({replies, unflagged, owner}).
    struct Removed {
        int deleted = 0;
        QJsonObject withThreads;
        QStringList unconfirmed;
    };
    // Deletes the ticked comments after the owner's confirmation.
    QCoro::Task<Removed> modelRemoveSelected();
    void modelStopScan();
    bool modelHasComment(const QString &id) const;
    void modelReveal(const QString &id);

    QPointer<Browser> m_browser;
    AgentParts m_model;
    ScanStore *m_store;
    LocalServer *m_server = nullptr;
    QString m_error;
};
