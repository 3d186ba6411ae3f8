// Deletion: the state both deletions share, and what is written to the history as the site
// deletes (each reported id at once, the replies that left with their threads, the run) with the
// report, which tells a failed write. What a pass deletes and what the owner is asked is
// RemovalPlan's; running on the open post is RemovalJobOnPage.cpp's, the stored deletion
// RemovalJobStored.cpp's.
#include "Scan/RemovalJob.h"

#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "Scan/HistoryState.h"
#include "Scan/JobState.h"
#include "Scan/OpenPage.h"
#include "Scan/PostCatalog.h"
#include "Scan/PostReview.h"
#include "Scan/ScanReport.h"
#include "Scan/StatusLine.h"
#include "Scan/UnsavedCheck.h"

RemovalJob::RemovalJob(Inputs inputs, QObject *parent)
    : QObject(parent)
    , m_store(inputs.store)
    , m_engine(inputs.engine)
    , m_browser(inputs.browser)
    , m_review(inputs.review)
    , m_page(inputs.page)
    , m_catalog(inputs.catalog)
    , m_jobs(inputs.jobs)
    , m_status(inputs.status)
    , m_history(inputs.history)
    , m_report(inputs.report)
    , m_unsaved(inputs.unsaved)
    , m_alerts(std::move(inputs.alerts))
    , m_scan(std::move(inputs.scan))
    , m_takeOverBrowser(std::move(inputs.takeOverBrowser))
{
}

QStringList RemovalJob::selectedIds() const
{
    return RemovalPlan::selectedIn(m_review.comments());
}

bool RemovalJob::authenticating() const
{
    return m_browser && m_browser->accounts()->isAuthenticating();
}

bool RemovalJob::canRemove() const
{
    if (authenticating())
        return false;
    if (!m_page.info() || !m_page.info()->supported)
        return false;
    return m_page.info()->canRemove;
}

bool RemovalJob::stopAsked() const
{
    return m_jobs.stop().queue;
}

Alerts *RemovalJob::alerts() const
{
    return m_alerts ? m_alerts() : Alerts::shared();
}

void RemovalJob::setProgress(const std::optional<Progress> &progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    emit progressChanged();
}

bool RemovalJob::samePage(const QUuid &pageID) const
{
    return m_browser && m_browser->pageID() == pageID;
}

void RemovalJob::noteWritten(bool written)
{
    if (!written && m_unrecorded.isEmpty())
        m_unrecorded = m_history.writeError();
    // A deletion the history has no record of is not in it, whatever the write said.
    if (written)
        m_unheld.append(m_store->unheld());
}

QString RemovalJob::unrecorded() const
{
    if (!m_unrecorded.isEmpty() || m_unheld.isEmpty())
        return m_unrecorded;
    return tr("it holds no record of %n of the deleted comments (their check was not saved to it), so their deletion "
              "is not in it.",
              "", int(m_unheld.size()));
}

QString RemovalJob::unrecordedSentence() const
{
    const QString why = unrecorded();
    if (why.isEmpty())
        return QString();
    // A history that is off was explained once already (and stays in the settings).
    if (!m_history.notice().isEmpty())
        return tr(
            " These deletions were not recorded: history is off for this run (Settings › History says why and what to do).");
    return tr(" These deletions were not fully recorded in the history: ") + why;
}

QStringList RemovalJob::settledOf(const QStringList &asked, const QSet<QString> &deleted) const
{
    QStringList out;
    for (const QString &id : asked) {
        if (deleted.contains(id) || (!m_unsure.contains(id) && !m_markedBefore.contains(id)))
            out.append(id);
    }
    return out;
}

QStringList RemovalJob::unconfirmedOf(const QStringList &asked, const QSet<QString> &deleted,
                                      const QStringList &settled)
{
    const QSet<QString> known(settled.begin(), settled.end());
    QStringList out;
    for (const QString &id : asked) {
        if (!deleted.contains(id) && !known.contains(id))
            out.append(id);
    }
    return out;
}

QString RemovalJob::unconfirmedSentence(qsizetype n)
{
    if (n < 1)
        return QString();
    return u' '
        + tr("Whether the site deleted %n more is not known yet: the next check of all of the post's comments will "
             "tell.",
             nullptr, int(n));
}

void RemovalJob::noteUnsure(const QStringList &ids)
{
    for (const QString &id : ids) {
        if (m_asked.contains(id) && !m_deletedNow.contains(id))
            m_unsure.insert(id);
    }
}

RemovalJob::Replies RemovalJob::settleThreads(const std::optional<ScanStore::PostKey> &post, const QStringList &settled,
                                              const QSet<QString> &deleted)
{
    // What the site is known to have kept is pending again; the rest stays under way.
    if (post)
        noteWritten(m_store->settleRemoving(*post, settled));
    QHash<QString, QList<Comment>> gone;
    for (auto it = m_threads.constBegin(); it != m_threads.constEnd(); ++it) {
        for (const Comment &c : it.value()) {
            if (m_goneWithThread.contains(c.id))
                gone[it.key()].append(c);
        }
    }
    Replies replies = RemovalPlan::count(gone);
    for (auto it = m_unreadOf.constBegin(); it != m_unreadOf.constEnd(); ++it) {
        if (deleted.contains(it.key()))
            replies += it.value();
    }
    return replies;
}

void RemovalJob::recordDeleted(const ScanStore::PostKey &post, QStringList fresh)
{
    if (!fresh.isEmpty()) {
        // Asked replies left the site with their thread: recorded now, not when the page reaches them.
        for (qsizetype i = 0, n = fresh.size(); i < n; ++i) {
            for (const QString &reply : m_askedReplies.value(fresh.at(i))) {
                if (!m_deletedNow.contains(reply) && !fresh.contains(reply)) {
                    m_deletedNow.insert(reply);
                    fresh.append(reply);
                }
            }
        }
        // The site took each deleted thread's replies with it: they left the post with it.
        QStringList replies;
        for (const QString &id : fresh) {
            for (const Comment &c : m_threads.value(id)) {
                if (!m_asked.contains(c.id) && !m_goneWithThread.contains(c.id)) {
                    m_goneWithThread.insert(c.id);
                    replies.append(c.id);
                }
            }
        }
        m_catalog.setRow(post.url, [&](ChannelPost &row) { row.deleted += int(fresh.size() + replies.size()); });
        m_unsaved.forget(post, fresh + replies);
        // Replies the scan left unread enter the history as they leave.
        QList<Comment> unstored;
        for (const QString &id : std::as_const(replies)) {
            const auto found = m_fetched.constFind(id);
            if (found != m_fetched.constEnd())
                unstored.append(*found);
        }
        // Replies that left with a thread while the site would not serve them: counted on the thread.
        QHash<QString, qint64> unreadGone;
        for (const QString &id : std::as_const(fresh)) {
            const auto unread = m_unreadOf.constFind(id);
            if (unread != m_unreadOf.constEnd() && unread->unread > 0)
                unreadGone.insert(id, unread->unread);
        }
        // Committed at once and whole: what the site deleted is on disk before the next report.
        noteWritten(m_store->markTaken(post, fresh, unstored, replies, QDateTime::currentDateTime(), unreadGone));
        for (const Comment &c : std::as_const(unstored))
            m_fetched.remove(c.id);
    }
    m_history.syncPost(post.url);
    m_history.raiseDeletionsVersion();
}

void RemovalJob::recordRun(const OnPage &job, const Summary &summary, bool moved)
{
    const qsizetype n = job.gone.size();
    // What the site deleted is recorded for the scanned post even when the owner has moved on;
    // only the open page's list and status are left to the new page.
    if (!moved) {
        QList<Comment> left = m_review.comments();
        left.removeIf(
            [&job, this](const Comment &c) { return job.gone.contains(c.id) || m_goneWithThread.contains(c.id); });
        m_review.setComments(left);
        if (n > 0)
            m_review.setJustKept({});
    }
    if (!job.post)
        return;
    ScanStore::Run run;
    run.kind = ScanStore::Run::Kind::Delete;
    run.site = job.post->site;
    run.post = job.post->url;
    run.at = QDateTime::currentDateTime();
    run.total = int(job.total());
    run.deleted = int(n);
    run.failed = n == 0;
    run.note = summary.runNote;
    QList<ScanStore::Item> items;
    for (const Comment &c : job.asked) {
        if (!job.gone.contains(c.id))
            continue;
        items.append({c.id, c.state, ScanReport::runItemKind(c), c.reason, c.aiProb, c.hits, false});
    }
    noteWritten(m_history.logRun(run, items));
}

void RemovalJob::report(Summary summary)
{
    // What the site deleted and the history did not take must not read as done.
    if (!unrecorded().isEmpty()) {
        summary.text += unrecordedSentence();
        summary.kind = StatusKind::warn;
        summary.toIssue = true;
    }
    m_status.set(summary.text, summary.kind);
    if (summary.toIssue)
        m_report.report(summary.text);
}

void RemovalJob::noteDeleted(const QStringList &ids, const std::optional<ScanStore::PostKey> &page)
{
    // Recorded only while a deletion runs, for its own post and the ids it asked for.
    if (!m_post || !page || *page != *m_post)
        return;
    QStringList fresh;
    for (const QString &id : ids) {
        if (m_asked.contains(id) && !m_deletedNow.contains(id)) {
            m_deletedNow.insert(id);
            fresh.append(id);
        }
    }
    if (!fresh.isEmpty())
        recordDeleted(*page, fresh);
}
