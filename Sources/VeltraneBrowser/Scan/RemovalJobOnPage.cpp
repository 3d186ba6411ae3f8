// Deletion on the open post, in named steps: plan, confirm, delete, record, report (see RemovalJob.h).
#include "Scan/RemovalJob.h"
#include "Scan/RemovalTexts.h"

#include "Base/Lang.h"
#include "Browser/Browser.h"
#include "Browser/BrowserError.h"
#include "Page/SpamEngine.h"
#include "Scan/HistoryState.h"
#include "Scan/JobState.h"
#include "Scan/OpenPage.h"
#include "Scan/PostCatalog.h"
#include "Scan/PostReview.h"
#include "Scan/ScanReport.h"
#include "Scan/StatusLine.h"
#include "Store/PostKeys.h"
#include "Wire/DecodeError.h"
#include "Wire/RemoveResult.h"
#include "Wire/ScanProgress.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QPointer>

#include <chrono>
#include <exception>

using namespace std::chrono_literals;

QCoro::Task<RemovalJob::Outcome> RemovalJob::removeSelected(Confirm confirm, Asker asker)
{
    return remove(selectedIds(), std::move(confirm), asker);
}

QCoro::Task<RemovalJob::Outcome> RemovalJob::remove(QStringList ids, Confirm confirm, Asker asker)
{
    return removeOnPage(std::move(ids), {}, std::move(confirm), asker);
}

QCoro::Task<RemovalJob::Outcome> RemovalJob::removeOnPage(QStringList ids, QStringList riders, Confirm confirm,
                                                          Asker asker)
{
    // Every co_await stands in a statement of its own: g++ 12 mishandles the temporaries of a
    // co_await inside a condition.
    using Kind = Outcome::Kind;
    begin();
    std::optional<OnPage> job = planOnPage(ids, riders);
    if (!job)
        co_return Outcome{};
    QPointer<RemovalJob> self(this);
    m_jobs.start(JobState::Job::removal);
    const bool yes = co_await confirmOnPage(*job, std::move(confirm), asker);
    if (!self)
        co_return Outcome{};
    if (!yes) {
        m_status.set(vt::removal::cancelledText(), StatusKind::plain);
        end();
        co_return Outcome{Kind::declined};
    }
    if (!samePage(job->pageID) || m_browser->address() != job->url) {
        end();
        co_return Outcome{Kind::stopped};
    }

    QStringList flagIds = startOnPage(*job);
    RemoveResult result;
    std::exception_ptr error;
    try {
        result = co_await deleteOnPage(*job, std::move(flagIds));
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return Outcome{};
    // Reports still on their way add nothing: the answer below holds every id they could.
    m_page.stopPolling();

    // A page change fails the call; what the progress reports recorded before it is kept below.
    const bool moved = !samePage(job->pageID);
    Outcome outcome;
    if (error && !moved) {
        const bool ended = co_await readBack(*job);
        if (!self)
            co_return Outcome{};
        outcome = fail(*job, error, ended);
    } else {
        // A call that failed as the page went away did not say how the comment in hand ended.
        collectGone(*job, result, !error);
        if (moved && job->gone.isEmpty()) {
            outcome = outcomeOf(*job, RemoveResult());
            outcome.kind = Kind::stopped;
        } else {
            outcome = outcomeOf(*job, result);
            const Summary summary = summarize(*job, result, outcome);
            recordRun(*job, summary, moved);
            if (!moved)
                report(summary);
        }
    }
    end();
    co_return outcome;
}

void RemovalJob::begin()
{
    m_deletedNow.clear();
    m_goneWithThread.clear();
    m_unsure.clear();
    m_markedBefore.clear();
    // A deletion of stored records keeps what failed to be written over all its posts.
    if (!m_jobs.touring()) {
        m_unrecorded.clear();
        m_unheld.clear();
    }
}

std::optional<RemovalJob::OnPage> RemovalJob::planOnPage(const QStringList &ids, const QStringList &riders) const
{
    OnPage job;
    job.plan = RemovalPlan::planPage(m_review.comments(), ids);
    job.riders = riders;
    if (job.plan.ids.now.isEmpty() || m_jobs.busy() || m_jobs.scanning() || !canRemove())
        return std::nullopt;
    if (!m_browser || !m_engine || !m_page.pageID() || *m_page.pageID() != m_browser->pageID())
        return std::nullopt;
    if (!m_page.scannedURL() || m_browser->address() != *m_page.scannedURL())
        return std::nullopt;
    job.pageID = m_browser->pageID();
    job.url = *m_page.scannedURL();
    job.post = PostKeys::canonical(job.url);
    return job;
}

QCoro::Task<QList<Comment>> RemovalJob::readReplies(QStringList ids, QString url)
{
    QStringList threads;
    for (const QString &id : ids) {
        if (RemovalPlan::unread(m_review.comments(), {id}).unread > 0)
            threads.append(id);
    }
    if (threads.isEmpty() || !m_engine || !m_browser)
        co_return QList<Comment>();
    QPointer<RemovalJob> self(this);
    const QUuid pageID = m_browser->pageID();
    QList<Comment> read;
    try {
        read = co_await m_engine->replies(threads, url);
    } catch (...) {
        // The site's counts stand in for what could not be read.
        co_return QList<Comment>();
    }
    if (!self || !samePage(pageID))
        co_return QList<Comment>();
    QSet<QString> have;
    for (const Comment &c : m_review.comments())
        have.insert(c.id);
    const QSet<QString> chosen(threads.begin(), threads.end());
    QList<Comment> out;
    for (Comment &c : read) {
        if (!chosen.contains(c.threadId()) || have.contains(c.id))
            continue;
        have.insert(c.id);
        c.checked = false;
        out.append(c);
    }
    co_return out;
}

QCoro::Task<void> RemovalJob::readUnread(OnPage &job)
{
    QPointer<RemovalJob> self(this);
    QList<Comment> read = co_await readReplies(job.plan.ids.now, job.url);
    if (!self)
        co_return;
    job.fetched = std::move(read);
    const QStringList &ids = job.plan.ids.now;
    if (m_store && job.post)
        job.stored = RemovalPlan::fromHistory(*m_store, *job.post, known(job), ids);
    // A rider leaves only with a thread of this pass, as the history places it.
    job.riders.removeIf([&](const QString &id) {
        return std::none_of(job.stored.cbegin(), job.stored.cend(),
                            [&](const Comment &c) { return c.id == id && ids.contains(c.threadId()); });
    });
    if (job.fetched.isEmpty() && job.stored.isEmpty())
        co_return;
    const QList<Comment> all = known(job);
    const QStringList chosen = ids + job.riders;
    job.plan.threads = RemovalPlan::threadsOf(all, chosen);
    job.plan.replies = RemovalPlan::count(job.plan.threads);
    job.plan.replies += RemovalPlan::unread(all, chosen);
}

QList<Comment> RemovalJob::known(const OnPage &job) const
{
    if (job.fetched.isEmpty() && job.stored.isEmpty())
        return m_review.comments();
    return m_review.comments() + job.fetched + job.stored;
}

QCoro::Task<bool> RemovalJob::confirmOnPage(OnPage &job, Confirm confirm, Asker asker)
{
    QPointer<RemovalJob> self(this);
    co_await readUnread(job);
    if (!self)
        co_return false;
    const QStringList &ids = job.plan.ids.now;
    if (confirm)
        co_return co_await confirm(ids);
    if (asker == Asker::owner)
        co_return co_await alerts()->ask(RemovalPlan::question(int(ids.size()), job.plan.replies)) == 1;
    QList<Comment> chosen;
    for (const QString &id : ids) {
        const QList<Comment> &comments = m_review.comments();
        const auto found = std::find_if(comments.begin(), comments.end(),
                                        [&id](const Comment &c) { return c.id == id; });
        if (found != comments.end())
            chosen.append(*found);
    }
    QString title = PostKeys::cleanTitle(m_browser->title());
    for (const ChannelPost &p : m_catalog.rows()) {
        if (job.post && p.url == job.post->url && !p.title.isEmpty())
            title = p.title;
    }
    co_return co_await alerts()->ask(RemovalPlan::agentQuestion(chosen, job.plan.replies, title)) == 1;
}

QStringList RemovalJob::startOnPage(OnPage &job)
{
    const QStringList &ids = job.plan.ids.now;
    m_asked = QSet<QString>(ids.begin(), ids.end());
    for (const QString &id : std::as_const(job.riders))
        m_asked.insert(id);
    m_post = job.post;
    m_threads = job.plan.threads;
    m_askedReplies.clear();
    m_unreadOf.clear();
    m_fetched.clear();
    for (const Comment &c : job.fetched)
        m_fetched.insert(c.id, c);
    const QList<Comment> all = known(job);
    for (const QString &id : ids) {
        const Replies unreadHere = RemovalPlan::unread(all, {id});
        if (unreadHere.count > 0)
            m_unreadOf.insert(id, unreadHere);
    }
    for (const Comment &c : all) {
        const QString thread = c.threadId();
        if (m_asked.contains(c.id) && !thread.isEmpty() && m_asked.contains(thread))
            m_askedReplies[thread].append(c.id);
    }
    // Marked before the page starts: a deletion cut short still tells a later scan which
    // comments we were deleting. Those an earlier deletion left under way stay so unless this
    // one sees them go or kept.
    if (job.post) {
        for (const QString &id : m_store->unconfirmed(*job.post)) {
            if (m_asked.contains(id))
                m_markedBefore.insert(id);
        }
        noteWritten(m_store->markRemoving(*job.post, ids, QDateTime::currentDateTime()));
    }
    m_page.startPolling(job.pageID);
    m_report.setIssue(QString());
    m_status.set(tr("Deleting…"), StatusKind::warn);

    // The asked comments as they are now: the run's items even if the page goes away meanwhile.
    QStringList flagIds;
    for (const Comment &c : m_review.comments()) {
        if (!m_asked.contains(c.id))
            continue;
        job.asked.append(c);
        // What our own checks flagged (not the site's marking) is outlined on the page meanwhile.
        if (c.aiKind || c.knownSpammer || c.reason.startsWith(QLatin1String("custom:"))
            || c.reason.startsWith(QLatin1String("dict:")) || m_review.restored().contains(c.id))
            flagIds.append(c.id);
    }
    for (const Comment &c : std::as_const(job.stored)) {
        if (job.riders.contains(c.id))
            job.asked.append(c);
    }
    return flagIds;
}

QCoro::Task<RemoveResult> RemovalJob::deleteOnPage(const OnPage &job, QStringList flagIds)
{
    QPointer<RemovalJob> self(this);
    const QStringList ids = job.plan.ids.now;
    const QString url = job.url;
    SpamEngine *engine = m_engine;
    if (!flagIds.isEmpty())
        co_await engine->flag(flagIds, url);
    if (!self)
        co_return RemoveResult();
    co_return co_await engine->remove(ids, url, true);
}

QCoro::Task<bool> RemovalJob::readBack(const OnPage &job)
{
    QPointer<RemovalJob> self(this);
    QPointer<SpamEngine> engine = m_engine;
    QElapsedTimer clock;
    clock.start();
    while (engine) {
        // The ids the page reports deleted arrive through noteDeleted(), as while the call ran.
        const OpenPage::ProgressRead read = co_await m_page.readProgress(job.pageID);
        if (!self || !samePage(job.pageID))
            co_return false;
        const std::optional<ScanProgress> &progress = read.progress;
        if (progress && progress->unsure)
            noteUnsure(*progress->unsure);
        // No deletion under way any more (the page answered without one, or its own ended).
        if (read.answered && (!progress || progress->phase != QLatin1String("delete")))
            co_return true;
        if (clock.elapsed() >= readBackMs)
            co_return false;
        co_await QCoro::sleepFor(250ms);
        if (!self)
            co_return false;
    }
    co_return false;
}

RemovalJob::Outcome RemovalJob::fail(const OnPage &job, std::exception_ptr error, bool pageEnded)
{
    QString reason;
    try {
        std::rethrow_exception(error);
    } catch (const BrowserError &e) {
        reason = e.description();
    } catch (const DecodeError &e) {
        reason = SpamEngine::unreadableMessage() + QStringLiteral(" (") + e.message() + u')';
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
    }
    // Comments that progress reports recorded as deleted before the failure stay recorded. A
    // page that did not stop in time may still take the one in hand, and one that stopped may
    // have sent it without seeing it go: those stay marked as under way, so that the next
    // complete scan settles them by what the site still shows.
    const QStringList &asked = job.plan.ids.now;
    const QStringList settled = pageEnded ? settledOf(asked, m_deletedNow) : QStringList();
    Outcome out{Outcome::Kind::failed, int(m_deletedNow.size())};
    out.replies = settleThreads(job.post, settled, m_deletedNow);
    out.goneWithThreads = m_goneWithThread;
    out.unconfirmed = unconfirmedOf(asked, m_deletedNow, settled);
    const QString text = tr("Delete error: %1").arg(localizedSiteMessage(reason))
        + (m_deletedNow.isEmpty() ? QString() : vt::removal::deletedSuffix(m_deletedNow.size()))
        + unconfirmedSentence(out.unconfirmed.size());
    out.reason = text;
    if (!m_deletedNow.isEmpty()) {
        QList<Comment> left = m_review.comments();
        left.removeIf(
            [this](const Comment &c) { return m_deletedNow.contains(c.id) || m_goneWithThread.contains(c.id); });
        m_review.setComments(left);
    }
    noteWritten(m_history.logFailedRemoval(job.url, int(job.total()), text));
    m_status.set(text + unrecordedSentence(), StatusKind::warn);
    m_report.report(text + unrecordedSentence());
    return out;
}

void RemovalJob::collectGone(OnPage &job, const RemoveResult &result, bool answered)
{
    // Only ids that were asked for count, whatever else the page claims.
    noteUnsure(result.unsure);
    job.gone = m_deletedNow;
    QStringList fresh;
    for (const QString &id : result.gone) {
        if (!m_asked.contains(id) || job.gone.contains(id))
            continue;
        job.gone.insert(id);
        fresh.append(id);
    }
    if (job.post && !job.gone.isEmpty())
        recordDeleted(*job.post, fresh);
    job.gone.unite(m_deletedNow);
    const QStringList settled = answered ? settledOf(job.plan.ids.now, job.gone)
                                         : QStringList(job.gone.begin(), job.gone.end());
    job.withThreads = settleThreads(job.post, settled, job.gone);
    job.unconfirmed = unconfirmedOf(job.plan.ids.now, job.gone, settled);
}

RemovalJob::Outcome RemovalJob::outcomeOf(const OnPage &job, const RemoveResult &result) const
{
    Outcome out{result.stopped ? Outcome::Kind::stopped : Outcome::Kind::ran, int(job.gone.size()), job.withThreads,
                m_goneWithThread};
    out.unconfirmed = job.unconfirmed;
    if (result.stopped) {
        out.stop = localizedSiteMessage(result.stopped->text);
        out.blocked = result.stopped->reason() == Stopped::Reason::blocked;
    }
    return out;
}

RemovalJob::Summary RemovalJob::summarize(const OnPage &job, const RemoveResult &result, const Outcome &outcome) const
{
    const qsizetype n = outcome.deleted;
    const qsizetype remain = job.total() - n;
    Summary out;
    if (result.stopped) {
        out.text = outcome.stop + (n > 0 ? vt::removal::deletedSuffix(n) : QString());
        if (outcome.blocked) {
            out.kind = StatusKind::warn;
            out.toIssue = true;
        } else if (result.stopped->reason() == Stopped::Reason::error) {
            out.kind = StatusKind::warn;
            out.toIssue = true;
        }
    } else if (remain < 1) {
        out.text = vt::removal::deletedText(n,
                                            vt::removal::stillLeft(job.plan.ids.later(), m_goneWithThread,
                                                                   [](const QString &id) { return id; }));
        out.kind = StatusKind::ok;
    } else {
        out.text = tr("%1 deleted; %2 still remain.").arg(n).arg(remain);
        out.kind = StatusKind::warn;
        out.toIssue = true;
    }
    out.text += unconfirmedSentence(job.unconfirmed.size());
    if (outcome.replies.count > 0)
        out.text += u' ' + RemovalPlan::wentWithThreadsText(outcome.replies.count);
    // The run's note: none for a deletion that did all it was asked.
    out.runNote = !result.stopped && n == job.total() ? QString() : out.text;
    return out;
}

void RemovalJob::end()
{
    m_page.stopPolling();
    m_asked.clear();
    m_unsure.clear();
    m_markedBefore.clear();
    m_post.reset();
    m_threads.clear();
    m_askedReplies.clear();
    m_unreadOf.clear();
    m_fetched.clear();
    m_jobs.end(JobState::Job::removal);
    m_page.setProgress(std::nullopt);
}
