// What the dispatcher reads and asks of the spam model's parts. Every member refuses with
// modelPendingMessage() once a part is gone.
#include "Agent/AgentController.h"

#include "Browser/BrowserError.h"
#include "Wire/SiteInfo.h"

namespace {

[[noreturn]] void pending()
{
    throw BrowserError(AgentController::modelPendingMessage());
}

// Whether the owner wrote one of the replies that went unread, as the owner's question put it.
QString ownerInUnread(const RemovalJob::Replies &replies)
{
    if (replies.unread < 1)
        return QStringLiteral("no");
    if (replies.ownerUnread)
        return QStringLiteral("yes");
    return replies.ownerUnknown ? QStringLiteral("unknown") : QStringLiteral("no");
}

}   // namespace

bool AgentController::modelWorking() const
{
    if (!m_model.complete())
        pending();
    return m_model.jobs->working();
}

bool AgentController::modelScanWaitsForHistory() const
{
    if (!m_model.complete())
        pending();
    // A check run on its own, not a queue's step: a queue opens its posts itself.
    return m_model.jobs->job() == JobState::Job::scan && m_model.openPage->scanActivity().historyWaits;
}

std::optional<SiteInfo> AgentController::modelInfo() const
{
    if (!m_model.complete())
        pending();
    return m_model.openPage->info();
}

void AgentController::modelFillPageState(AgentReplies::PageState &state) const
{
    if (!m_model.complete())
        pending();
    state.items = m_model.review->comments();
    state.status = m_model.statusLine->text();
    state.busy = m_model.jobs->working();
    state.hasScanned = m_model.openPage->hasScanned();
    state.recentOnly = m_model.openPage->recentOnly();
    const QHash<QString, bool> &facts = m_model.scanReport->lastFacts();
    state.lastScan.clear();
    for (auto it = facts.cbegin(); it != facts.cend(); ++it)
        state.lastScan.insert(it.key(), it.value());
}

// Stored like the owner's own changes; the arguments were all checked before.
QString AgentController::modelApply(const ScanArguments &arguments)
{
    if (!m_model.complete())
        pending();
    OwnerSettings &settings = *m_model.settings;
    QString unsaved;
    // Each write reports for itself: a later one may succeed where an earlier one failed.
    const auto apply = [&](OwnerSettings::Key key, const QVariant &value) {
        settings.set(key, value);
        if (unsaved.isEmpty())
            unsaved = settings.saveError();
    };
    if (arguments.limit)
        apply(OwnerSettings::Key::limit, *arguments.limit);
    if (arguments.sort)
        apply(OwnerSettings::Key::sort, *arguments.sort);
    if (arguments.noLikesOnly)
        apply(OwnerSettings::Key::noLikesOnly, *arguments.noLikesOnly);
    return unsaved;
}

// model.scan(full: true, record: true): nothing when it ran, else why not
QCoro::Task<std::optional<QString>> AgentController::modelScan()
{
    if (!m_model.complete())
        pending();
    // Its own copy: the dispatcher may be gone when the scan ends.
    const AgentParts model = m_model;
    const ScanOutcome outcome = co_await model.scan(true, true);
    if (!model.complete())
        pending();
    if (outcome.hasRun())
        co_return std::nullopt;
    if (outcome.kind == ScanOutcome::Kind::refused)
        co_return scanRefusedMessage();
    co_return outcome.reasonOr(scanFailedMessage());
}

bool AgentController::modelScanRecorded(QString *why) const
{
    if (!m_model.complete())
        pending();
    *why = m_model.scanReport->unsaved();
    return m_model.scanReport->recorded();
}

bool AgentController::modelScanComplete() const
{
    if (!m_model.complete())
        pending();
    // A whole read stays whole when the history could not take it: "recorded" says that apart.
    return m_model.scanReport->lastFacts().value(QStringLiteral("complete"));
}

bool AgentController::modelRemovalRecorded(QString *why) const
{
    if (!m_model.complete())
        pending();
    *why = m_model.removal->lastUnrecorded();
    return m_model.removal->lastRecorded();
}

bool AgentController::modelCanRemove() const
{
    if (!m_model.complete())
        pending();
    return m_model.removal->canRemove();
}

// Its own refusal passes through.
void AgentController::modelSelect(const QStringList &ids)
{
    if (!m_model.complete())
        pending();
    m_model.review->selectReviewed(ids);
}

QStringList AgentController::modelSelectedIds() const
{
    if (!m_model.complete())
        pending();
    return m_model.removal->selectedIds();
}

// No confirmation of its own: the model asks the owner in the window. The count is the model's
// own, so a declined or refused deletion reads 0.
QCoro::Task<AgentController::Removed> AgentController::modelRemoveSelected()
{
    if (!m_model.complete())
        pending();
    const AgentParts model = m_model;
    const RemovalJob::Outcome outcome = co_await model.removal->removeSelected({}, RemovalJob::Asker::agent);
    if (!model.complete())
        pending();
    const RemovalJob::Replies &replies = outcome.replies;
    co_return Removed{outcome.deleted,
                      QJsonObject{{QStringLiteral("replies"), replies.count},
                                  {QStringLiteral("unflagged"), replies.unflagged},
                                  {QStringLiteral("owner"), replies.owner},
                                  {QStringLiteral("unread"), replies.unread},
                                  {QStringLiteral("ownerInUnread"), ownerInUnread(replies)}},
                      outcome.unconfirmed};
}

// model.stopScan()
void AgentController::modelStopScan()
{
    if (!m_model.complete())
        pending();
    m_model.stop();
}

bool AgentController::modelHasComment(const QString &id) const
{
    if (!m_model.complete())
        pending();
    for (const Comment &c : m_model.review->comments()) {
        if (c.id == id)
            return true;
    }
    return false;
}

void AgentController::modelReveal(const QString &id)
{
    if (!m_model.complete())
        pending();
    m_model.reveal(id);
}
