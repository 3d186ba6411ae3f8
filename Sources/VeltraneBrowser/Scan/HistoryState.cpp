/*
 * Keeps the history figures views read, and emits a signal only when a value really changes,
 * through update(). recount() reads the totals on the history's thread when there is one and folds
 * any requests made during a count into one more count; m_statsTaken lets totals set meanwhile win
 * over a late answer. check() mirrors the store's wait reason and open error. The logging methods
 * give each run the job's session or a fresh one, store it, and raise runsVersion so views read
 * the runs again.
 */
#include "Scan/HistoryState.h"

#include "Store/PostKeys.h"
#include "Store/StoreThread.h"

#include <QUuid>

#include <utility>

template <typename T>
bool HistoryState::update(T &field, const T &value, void (HistoryState::*changed)())
{
    if (field == value)
        return false;
    field = value;
    emit(this->*changed)();
    return true;
}

void HistoryState::setStats(const ScanStore::Stats &stats)
{
    // Raised before the comparison, so even unchanged totals make a count started earlier stale.
    ++m_statsTaken;
    check();
    update(m_stats, stats, &HistoryState::statsChanged);
}

void HistoryState::recount()
{
    if (m_counting) {
        m_countAgain = true;
        return;
    }
    if (!m_thread) {
        setStats(m_store->stats());
        return;
    }
    m_counting = true;
    m_countAgain = false;
    // Example: taken is 5; a setStats() while counting makes m_statsTaken 6, and the count's
    // answer is dropped.
    const int taken = m_statsTaken;
    QFuture<ScanStore::Stats> counted = m_thread->run<ScanStore::Stats>([](ScanStore &store) { return store.stats(); });
    counted.then(this, [this, taken](const ScanStore::Stats &stats) {
        m_counting = false;
        if (m_statsTaken == taken)
            setStats(stats);
        // However many recounts were asked during the count, the flag makes exactly one more.
        if (m_countAgain)
            recount();
    });
}

void HistoryState::raiseRunsVersion()
{
    ++m_runsVersion;
    emit runsVersionChanged();
}

void HistoryState::raiseDeletionsVersion()
{
    ++m_deletionsVersion;
    emit deletionsVersionChanged();
}

void HistoryState::setKeptNote(const QString &note)
{
    update(m_keptNote, note, &HistoryState::keptNoteChanged);
}

void HistoryState::setCloseNote(const QString &note)
{
    update(m_closeNote, note, &HistoryState::closeNoteChanged);
}

void HistoryState::check()
{
    const QString waits = m_store->checkWaitReason();
    // When the store awaits no check this is the wait reason, possibly empty; when it awaits one,
    // the reason if any, else the checking sentence.
    update(m_checking, !m_store->awaitsCheck() || !waits.isEmpty() ? waits : tr("Checking the history…"),
           &HistoryState::checkingChanged);
    // The status line hears of a new, non-empty notice only once for this object's life.
    if (!update(m_notice, m_store->openError(), &HistoryState::noticeChanged))
        return;
    // Said once in the status line; the notice itself stays where the owner looks for it.
    if (!m_notice.isEmpty() && !m_noticeShown) {
        m_noticeShown = true;
        m_status.set(m_notice, StatusKind::warn);
    }
}

QString HistoryState::writeError() const
{
    const QString reason = m_store->lastError();
    return reason.isEmpty() ? tr("The history file could not be written.") : reason;
}

QString HistoryState::heldReason() const
{
    const QString waits = m_store->checkWaitReason();
    return !waits.isEmpty() ? waits : tr("Another program keeps the history file %1 locked.").arg(m_store->path());
}

void HistoryState::syncPost(const QString &url)
{
    const ScanStore::Counts counts = m_store->syncCounts(url);
    // Counts made while the thread holds writes lack what it holds; syncHeld() redoes them.
    if (m_thread && m_thread->heldCount() > 0)
        m_heldCounts.insert(url);
    emit postCounted(url, counts);
    recount();
}

void HistoryState::syncHeld()
{
    // The set is emptied before the loop, so posts re-added by syncPost() while still held wait
    // for the next call.
    for (const QString &url : std::exchange(m_heldCounts, {}))
        syncPost(url);
}

ScanStore::Run HistoryState::inSession(const ScanStore::Run &run) const
{
    ScanStore::Run stored = run;
    // A run outside a multi-post job is a session of its own.
    stored.session = m_runSession ? *m_runSession : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    stored.automatic = m_sessionAuto;
    return stored;
}

void HistoryState::runLogged()
{
    m_loggedRun = true;
    check();
    raiseRunsVersion();
}

bool HistoryState::logRun(const ScanStore::Run &run, const QList<ScanStore::Item> &items)
{
    const bool logged = m_store->log(inSession(run), items) != 0;
    // Called whether or not the store took the run: the history state and the runs list are
    // refreshed either way.
    runLogged();
    return logged;
}

namespace {

std::optional<ScanStore::Run> failedRun(const QString &url, ScanStore::Run::Kind kind, const QString &note)
{
    const std::optional<ScanStore::PostKey> key = PostKeys::canonical(url);
    if (!key)
        return std::nullopt;
    ScanStore::Run run;
    run.kind = kind;
    run.site = key->site;
    run.post = key->url;
    run.at = QDateTime::currentDateTime();
    run.failed = true;
    run.note = note;
    return run;
}

}   // namespace

bool HistoryState::logFailedScan(const QString &url, const QString &note)
{
    const std::optional<ScanStore::Run> run = failedRun(url, ScanStore::Run::Kind::Scan, note);
    // An address with no canonical post key has nothing to store and counts as stored.
    return !run || logRun(*run, {});
}

bool HistoryState::logFailedRemoval(const QString &url, int count, const QString &note)
{
    std::optional<ScanStore::Run> run = failedRun(url, ScanStore::Run::Kind::Delete, note);
    if (!run)
        return true;
    // The deletion's run carries in total the number of comments it tried to remove.
    run->total = count;
    return logRun(*run, {});
}
