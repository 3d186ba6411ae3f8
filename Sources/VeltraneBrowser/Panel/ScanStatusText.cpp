/*
 * Turns the state of the model's parts into one-line status texts and a progress fraction for a
 * running scan or deletion. Each of the two of() overloads copies what its texts read into a
 * State, and the text functions then work on that plain value. The store is asked why the history
 * waits only when the activity says it does. The parts of a line are joined with " · ".
 */
#include "Panel/ScanStatusText.h"

#include "Scan/JobState.h"
#include "Scan/OpenPage.h"
#include "Scan/PostCatalog.h"
#include "Scan/RemovalJob.h"
#include "Store/HistoryHealth.h"
#include "Store/ScanStore.h"

namespace {

QString n(qint64 v)
{
    return QString::number(v);
}

// Counts the posts that have left the queue, whatever their outcome: done, failed or stopped.
qint64 finished(const QList<ChannelPost> &posts)
{
    qint64 count = 0;
    for (const ChannelPost &p : posts) {
        if (p.state == ChannelPost::State::done || p.state == ChannelPost::State::failed
            || p.state == ChannelPost::State::stopped)
            ++count;
    }
    return count;
}

// The number of the post in hand: the finished ones, plus the one being scanned.
qint64 position(const QList<ChannelPost> &posts)
{
    // For example, with 5 posts, 2 finished and one scanning, this gives 3; qMin keeps the result
    // at most the list's size. With nothing scanning it gives the finished count, so 5 of 5 once
    // all are through.
    const qint64 done = finished(posts);
    for (const ChannelPost &p : posts) {
        if (p.state == ChannelPost::State::scanning)
            return qMin<qint64>(done + 1, posts.size());
    }
    return done;
}

}   // namespace

ScanStatusText::State ScanStatusText::of(const OpenPage &page, const JobState &jobs, const PostCatalog &catalog)
{
    State s;
    s.activity = page.scanActivity();
    s.touring = jobs.touring();
    s.posts = catalog.rows();
    s.busy = jobs.busy();
    return s;
}

ScanStatusText::State ScanStatusText::of(const JobState &jobs, const RemovalJob &removal, const OpenPage &page,
                                         const ScanStore *store)
{
    State s;
    s.busy = jobs.busy();
    if (const std::optional<RemovalJob::Progress> &progress = removal.progress())
        s.removal = std::make_pair(progress->done, progress->total);
    s.activity = page.scanActivity();
    // historyWhy is filled only while the scan waits on the history; otherwise it stays empty.
    if (s.activity.historyWaits)
        s.historyWhy = historyWhy(store);
    return s;
}

QString ScanStatusText::historyWhy(const ScanStore *store)
{
    // With no store there is nothing to explain, so the text is empty.
    if (!store)
        return QString();
    const std::shared_ptr<HistoryHealth> health = store->health();
    if (!store->awaitsCheck())   // fit, and its writes held: another writer kept the file
        return health && health->heldCount() > 0 ? tr("another program keeps it locked") : QString();
    // Before the store has recorded a reason for the unread history, the wait is put down to the
    // check still running.
    if (!health || health->unreadReason().isEmpty())
        return tr("it is being checked");
    if (health->unreadForFullDisk())
        return tr("the disk it is on is full");
    return health->unreadForLock() ? tr("another program keeps it locked") : tr("it could not be read yet");
}

QString ScanStatusText::stageText(const ScanActivity &a)
{
    if (a.historyWaits)
        return tr("Waiting for the history");
    switch (a.stage) {
    case ScanActivity::Stage::connecting:
        return tr("Opening the post");
    case ScanActivity::Stage::collecting:
        return tr("Collecting comments");
    case ScanActivity::Stage::ai:
        // A count is shown only once the total is known: aiChecked 3 with aiTotal 10 reads "AI
        // 3/10", and a total of 0 falls back to the plain label.
        if (a.aiTotal > 0)
            return QStringLiteral("AI ") + n(a.aiChecked) + u'/' + n(a.aiTotal);
        return tr("AI check");
    case ScanActivity::Stage::rules:
    // The rules and complete stages leave the switch and share the generic "Checking" text.
    case ScanActivity::Stage::complete:
        break;
    }
    return tr("Checking");
}

QStringList ScanStatusText::stageCounts(const ScanActivity &a)
{
    QStringList parts;
    if (a.collected > 0)
        parts.append(tr("%n comment(s)", nullptr, int(a.collected)));
    if (a.flagged > 0)
        parts.append(tr("%1 flagged").arg(n(a.flagged)));
    return parts;
}

QString ScanStatusText::scanLine(const State &s)
{
    QStringList parts{stageText(s.activity)};
    if (s.touring) {
        // For example, "post 3/5": the post in hand, as position() counts it, over all posts.
        const QString queue = n(position(s.posts)) + u'/' + n(s.posts.size());
        parts.append(tr("post %1").arg(queue));
    }
    parts.append(stageCounts(s.activity));
    return parts.join(QStringLiteral(" · "));
}

std::optional<double> ScanStatusText::scanFraction(const State &s)
{
    // A queue of two or more posts measures finished posts, so 2 of 5 gives 0.4, and this takes
    // precedence over AI progress. Otherwise the AI count is used, clamped to 0..1.
    if (s.touring && s.posts.size() >= 2)
        return double(finished(s.posts)) / double(s.posts.size());
    if (s.activity.stage == ScanActivity::Stage::ai && s.activity.aiTotal > 0)
        return qMin(double(qMax<qint64>(0, s.activity.aiChecked)) / double(s.activity.aiTotal), 1.0);
    return std::nullopt;
}

QString ScanStatusText::removalLine(const State &s)
{
    QStringList parts;
    if (s.busy)
        parts.append(tr("Deleting"));
    else
        parts.append(tr("Finding the comments to delete"));
    // The done count is zero-based here, so it is shown plus one: done 1 of 3 reads "post 2/3". A
    // single-post deletion shows no count.
    if (s.removal && s.removal->second > 1) {
        const QString at = n(s.removal->first + 1) + u'/' + n(s.removal->second);
        parts.append(tr("post %1").arg(at));
    }
    // Its check of the post waits: nothing more is deleted until the history can be read.
    if (s.activity.historyWaits)
        parts.append(s.historyWhy.isEmpty() ? tr("Waiting for the history")
                                            : tr("Waiting for the history: %1").arg(s.historyWhy));
    return parts.join(QStringLiteral(" · "));
}
