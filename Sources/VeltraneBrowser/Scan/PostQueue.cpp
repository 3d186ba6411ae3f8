/*
 * Runs scans of several posts one after the other on the open page. scanSelected and scanChannels
 * each check that no job runs and a browser is free, start the queue job and a history run
 * session, and hand addresses to scanPosts. For each address, scanPosts opens the post, waits for
 * its comments, scans it and writes the row's state and note into the catalog. The JobState stop
 * flag is polled between steps. m_skipped and m_runFlagged gather what the job did for the closing
 * summary, which rebuilds the rows, recounts the history, sets the status and ends the job and
 * session.
 */
#include "Scan/PostQueue.h"

#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "Scan/HistoryState.h"
#include "Scan/JobState.h"
#include "Scan/OpenPage.h"
#include "Scan/OwnerSettings.h"
#include "Scan/PostCatalog.h"
#include "Scan/ScanReport.h"
#include "Scan/StatusLine.h"
#include "Store/PostKeys.h"
#include "Store/ScanStore.h"

#include <QPointer>

#include "Base/ImageStore.h"
#include "Base/Lang.h"
#include "Base/PartialRead.h"
#include "Browser/BrowserError.h"

#include <QUuid>

#include <algorithm>

namespace {

// How many stored posts are read, both to add monitored posts to a channel scan and to refill the
// list when it ends.
constexpr int kStoredRows = 200;

// One identifier per run, set as the history's run session.
QString newSession()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString openingText()
{
    return QCoreApplication::translate("PostQueue", "Opening the post…");
}

QString couldNotOpenText()
{
    return QCoreApplication::translate("PostQueue", "Couldn't open the comments.");
}

bool unfinished(const ChannelPost &row)
{
    // Rows the queue had not settled when it ended: still waiting, or left mid-scan.
    return row.state == ChannelPost::State::waiting || row.state == ChannelPost::State::scanning;
}

// "1 stopped", "2 incomplete": the scanned rows that were read only in part.
QStringList shortfall(const QList<ChannelPost> &rows)
{
    int stopped = 0;
    int cut = 0;
    for (const ChannelPost &row : rows) {
        // Only checked rows count; each partial kind gives one entry, and a list with no partial
        // reads is empty.
        if (row.state != ChannelPost::State::done)
            continue;
        const PartialRead::Kind kind = PartialRead::kind(row.partial);
        stopped += kind == PartialRead::Kind::stopped ? 1 : 0;
        cut += kind == PartialRead::Kind::cut ? 1 : 0;
    }
    QStringList out;
    if (stopped > 0)
        out << PartialRead::count(PartialRead::Kind::stopped, stopped);
    if (cut > 0)
        out << PartialRead::count(PartialRead::Kind::cut, cut);
    return out;
}

}   // namespace

PostQueue::PostQueue(PostCatalog &catalog, OpenPage &page, JobState &jobs, StatusLine &status, ScanReport &report,
                     HistoryState &history, const OwnerSettings &settings, ScanStore &store, Browser *browser,
                     Scan scan, QObject *parent)
    : QObject(parent)
    , m_catalog(catalog)
    , m_page(page)
    , m_jobs(jobs)
    , m_status(status)
    , m_report(report)
    , m_history(history)
    , m_settings(settings)
    , m_store(store)
    , m_browser(browser)
    , m_scan(std::move(scan))
{
}

// ---- the steps of one queued post --------------------------------------------------------------

QCoro::Task<bool> PostQueue::openPost(QString url)
{
    // A replaced step skips the stop check below as well; the default one answers false without
    // loading when a stop is pending.
    if (steps.open)
        co_return co_await steps.open(url);
    if (m_jobs.stop().queue)
        co_return false;
    co_return co_await m_page.load(url, loadBudget);
}

QCoro::Task<bool> PostQueue::waitForComments()
{
    if (steps.waitForComments)
        co_return co_await steps.waitForComments();
    co_return co_await m_page.waitForComments(commentsBudget);
}

QCoro::Task<ScanOutcome> PostQueue::scanPost()
{
    if (steps.scan)
        co_return co_await steps.scan();
    // The default scan is incremental and records its run.
    co_return co_await m_scan(false, true);
}

// ---- the queue ---------------------------------------------------------------------------------

QCoro::Task<void> PostQueue::scanPosts(QStringList urls)
{
    QPointer<PostQueue> self(this);
    // For each address: find where it opens, mark it scanning, reset the page's scan state, open,
    // wait for comments, scan, and settle the row unless the scan ran.
    for (const QString &url : std::as_const(urls)) {
        // A stop before the next post leaves it and the rest waiting, and marks the job as
        // skipped.
        if (m_jobs.stop().queue) {
            m_skipped = true;
            break;
        }
        std::optional<QString> address;   // where the row opens (a reel at its own page)
        // The first row with this address gives where to open; an address with no row or no open
        // address is passed over and its row left as it is.
        for (const ChannelPost &row : std::as_const(m_catalog.rows())) {
            if (row.url == url && !address)
                address = row.openAddress();
        }
        if (!address)
            continue;
        m_catalog.setRow(url, [](ChannelPost &row) { row.state = ChannelPost::State::scanning; });
        m_page.markUnscanned();
        m_page.setScanActivity(ScanActivity::fresh(m_settings.aiOn()));
        m_page.setProgress(std::nullopt);
        m_status.set(openingText(), StatusKind::plain);
        // Cleared so that, after a failed scan, it shows whether the scan logged its own run.
        m_history.setLoggedRun(false);

        bool opened = co_await openPost(*address);
        if (!self)
            co_return;
        if (opened) {
            opened = co_await waitForComments();
            if (!self)
                co_return;
            // A stop that came while waiting for comments counts as not opened.
            opened = opened && !m_jobs.stop().queue;
        }
        // Not opened under a stop puts the row back to waiting, with no history entry; otherwise
        // it is failed, with the note logged.
        if (!opened) {
            const QString note = couldNotOpenText();
            const bool stopped = m_jobs.stop().queue;
            m_skipped = m_skipped || stopped;
            m_catalog.setRow(url, [&](ChannelPost &row) {
                row.state = stopped ? ChannelPost::State::waiting : ChannelPost::State::failed;
                row.note = note;
            });
            if (!stopped)
                m_history.logFailedScan(url, note);
            continue;
        }

        const ScanOutcome scanned = co_await scanPost();
        if (!self)
            co_return;
        // A scan that ran keeps its flagged count for the summary; the row is not changed here.
        if (scanned.hasRun()) {
            m_runFlagged.insert(url, scanned.flagged);
            continue;
        }
        m_skipped = m_skipped || m_jobs.stop().queue;
        // A refusal has no sentence of its own to show. The owner's Stop ended the check before
        // its record (it waited for the history): stopped, as a Stop elsewhere reads, not failed.
        const QString note = scanned.reasonOr(couldNotOpenText());
        // Stopped only when the scan itself ended as stopped and the owner's stop is set; every
        // other outcome is a failure.
        const bool stopped = scanned.kind == ScanOutcome::Kind::stopped && m_jobs.stop().queue;
        bool marked = false;
        m_catalog.setRow(url, [&](ChannelPost &row) {
            row.state = stopped ? ChannelPost::State::stopped : ChannelPost::State::failed;
            row.note = note;
            marked = true;
        });
        // The failure is logged only if the row was found, the scan logged no run of its own, and
        // no stop is pending.
        if (marked && !m_history.loggedRun() && !m_jobs.stop().queue)
            m_history.logFailedScan(url, note);
    }
}

// One waiting row per canonical key, the first post winning, with site and address made canonical
// and the note and added count cleared; posts with no key are dropped.
QList<ChannelPost> PostQueue::queueOf(const QList<ChannelPost> &posts)
{
    QList<ChannelPost> queue;
    QSet<QString> taken;
    for (const ChannelPost &post : posts) {
        const std::optional<ScanStore::PostKey> key = PostKeys::canonical(post.url);
        if (!key || taken.contains(key->url))
            continue;
        taken.insert(key->url);
        ChannelPost row = post;
        row.site = key->site;
        row.url = key->url;
        row.state = ChannelPost::State::waiting;
        row.note.clear();
        row.added = 0;
        queue.append(row);
    }
    return queue;
}

QList<ChannelPost> PostQueue::withEarlierRows(const QList<ChannelPost> &old) const
{
    // Rows the queue left unfinished take back their earlier version by address. Earlier rows the
    // queue never held follow in their old order.
    QList<ChannelPost> rows = m_catalog.rows();
    QSet<QString> listed;
    for (ChannelPost &row : rows) {
        if (unfinished(row)) {
            for (const ChannelPost &before : old) {
                if (before.url == row.url) {
                    row = before;
                    break;
                }
            }
        }
        listed.insert(row.url);
    }
    for (const ChannelPost &before : old)
        if (!listed.contains(before.url))
            rows.append(before);
    return rows;
}

QCoro::Task<void> PostQueue::scanSelected(QList<ChannelPost> posts)
{
    // Does nothing while a job runs, with no browser, while an account is signing in, or when no
    // post has a canonical key.
    if (m_jobs.working() || !m_browser || m_browser->accounts()->isAuthenticating())
        co_return;
    const QList<ChannelPost> queue = queueOf(posts);
    if (queue.isEmpty())
        co_return;

    m_report.setIssue(QString());
    m_jobs.start(JobState::Job::queue);
    m_history.setRunSession(newSession());
    m_history.setSessionAuto(false);
    m_runFlagged.clear();
    m_skipped = false;
    emit browserNeeded();
    // The list before the queue, restored around the queue's results once it ends.
    const QList<ChannelPost> old = m_catalog.rows();
    m_catalog.setRows(queue);
    QStringList urls;
    for (const ChannelPost &row : std::as_const(queue))
        urls.append(row.url);

    QPointer<PostQueue> self(this);
    co_await scanPosts(urls);
    if (!self)
        co_return;

    int done = 0;
    int failed = 0;
    int flagged = 0;
    // The tallies and the stop check read the queue's rows before the earlier rows replace them.
    const QStringList partly = shortfall(m_catalog.rows());
    for (const ChannelPost &row : std::as_const(m_catalog.rows())) {
        if (row.state == ChannelPost::State::done) {
            ++done;
            flagged += flaggedBy(row);
        } else if (row.state == ChannelPost::State::failed) {
            ++failed;
        }
    }
    const int queued = int(queue.size());
    const bool cut = stopCut(m_catalog.rows());

    m_catalog.setRows(withEarlierRows(old));
    m_history.recount();

    // A checked post that was read only in part says so beside the count, not only as "Stopped".
    QString summary = tr("%1/%n post(s) checked", nullptr, queued).arg(done);
    for (const QString &part : partly)
        summary += QStringLiteral(" · ") + part;
    summary += tr(" · %n flagged", nullptr, flagged);
    if (cut)
        summary += tr(" · Stopped");
    m_status.set(summary, failed == 0 && flagged == 0 && partly.isEmpty() ? StatusKind::ok : StatusKind::warn);
    if (failed > 0)
        m_report.report(tr("%n post(s) could not be checked. See their statuses.", nullptr, failed));
    // The job ends and the page progress and run session are cleared on the way out.
    m_jobs.end(JobState::Job::queue);
    m_page.setProgress(std::nullopt);
    m_history.setRunSession(std::nullopt);
    m_history.setSessionAuto(false);
}

// ---- channel scans -----------------------------------------------------------------------------

QCoro::Task<void> PostQueue::scanChannels(bool automatic)
{
    // Same guards as scanSelected; with no signed-in site, a warning goes to the status and issue
    // lines and no job starts.
    if (m_jobs.working() || !m_browser || m_browser->accounts()->isAuthenticating())
        co_return;
    const QList<LoginProvider> sites = m_catalog.providers();
    if (sites.isEmpty()) {
        const QString text = tr("Sign in to YouTube or Instagram on the left first.");
        m_status.set(text, StatusKind::warn);
        m_report.setIssue(text);
        co_return;
    }

    m_report.setIssue(QString());
    m_jobs.start(JobState::Job::queue);
    m_history.setRunSession(newSession());
    m_history.setSessionAuto(automatic);
    // The stop flag is cleared before the sites are walked, and the list starts empty so each
    // site's rows are appended in turn.
    m_jobs.stop().queue = false;
    m_runFlagged.clear();
    m_skipped = false;
    m_catalog.setRows({});
    QStringList notes;
    QPointer<PostQueue> self(this);

    for (const LoginProvider site : sites) {
        // Sites after a stop are skipped but the loop goes on, so endChannels still runs.
        if (m_jobs.stop().queue) {
            m_skipped = true;
            continue;
        }
        const QString name = site.displayName();
        m_status.set(tr("Finding your latest %1 posts…").arg(name), StatusKind::plain);
        QList<FoundPost> found;
        std::optional<QString> failure;
        try {
            // No limit, so the owner's post limit applies.
            found = (co_await m_catalog.discover(site, std::nullopt)).posts;
        } catch (const BrowserError &e) {
            failure = e.description();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!self)
            co_return;
        // A Stop during the discovery may have cut the list of posts short.
        m_skipped = m_skipped || m_jobs.stop().queue;
        // A failed site adds a note unless a stop is pending, and none of its posts are scanned.
        if (failure) {
            if (!m_jobs.stop().queue)
                notes.append(name + QStringLiteral(": ") + localizedSiteMessage(*failure));
            continue;
        }
        // Canonical addresses match the store's and the rows'; an address with no key is left as
        // found.
        for (FoundPost &post : found)
            if (const std::optional<ScanStore::PostKey> key = PostKeys::canonical(post.url))
                post.url = key->url;
        if (found.isEmpty() && !m_jobs.stop().queue)
            notes.append(name + tr(": no posts found."));

        QStringList urls;
        // withChannel appends this site's new rows and fills `urls` with every candidate to scan,
        // listed or not.
        m_catalog.setRows(withChannel(site, found, urls));
        co_await scanPosts(urls);
        if (!self)
            co_return;
    }

    endChannels(notes);
}

QList<ChannelPost> PostQueue::withChannel(LoginProvider site, const QList<FoundPost> &found, QStringList &urls) const
{
    const QString raw = site.rawValue();
    // The found posts, then the monitored ones; one candidate per address (a Shorts and a
    // watch address of one video are one post once made canonical).
    const QList<ScanStore::Post> stored = m_store.posts(kStoredRows);
    QHash<QString, ScanStore::Post> storedByUrl;
    for (const ScanStore::Post &p : stored)
        storedByUrl.insert(p.url, p);
    QList<FoundPost> candidates;
    QSet<QString> seen;
    // Found posts come first, then this site's watched stored posts, each address once.
    for (const FoundPost &post : std::as_const(found)) {
        if (seen.contains(post.url))
            continue;
        seen.insert(post.url);
        candidates.append(post);
    }
    for (const ScanStore::Post &p : stored) {
        if (!p.watched || p.site != raw || seen.contains(p.url))
            continue;
        seen.insert(p.url);
        candidates.append(FoundPost{p.url, p.title, p.thumbnail});
    }
    QSet<QString> listed;
    for (const ChannelPost &row : std::as_const(m_catalog.rows()))
        listed.insert(row.url);
    QList<ChannelPost> rows = m_catalog.rows();
    for (const FoundPost &c : std::as_const(candidates)) {
        urls.append(c.url);
        // An address already in the list is still scanned but gets no second row.
        if (listed.contains(c.url))
            continue;
        const auto known = storedByUrl.constFind(c.url);
        const bool isStored = known != storedByUrl.constEnd();
        ChannelPost row;
        row.site = raw;
        row.url = c.url;
        // The found title wins; the stored title is used only when the found one is empty.
        row.title = !c.title.isEmpty() ? c.title : isStored ? known->title : QString();
        row.watched = isStored && known->watched;
        row.deleted = isStored ? known->deleted : 0;
        row.siteComments = c.comments;
        // The found thumbnail is tried before the stored one, and any result is prefetched for the
        // list.
        row.thumbnail = ChannelPost::thumbnailOf(raw, c.url, {c.thumb, isStored ? known->thumbnail : std::nullopt});
        if (row.thumbnail)
            ImageStore::shared().prefetch(*row.thumbnail);
        rows.append(row);
    }
    return rows;
}

void PostQueue::endChannels(const QStringList &notes)
{
    QList<ChannelPost> rows;
    int scanned = 0;
    int flagged = 0;
    QSet<QString> listed;
    for (const ChannelPost &row : std::as_const(m_catalog.rows())) {
        // Rows not reached are dropped from the final list and from the counts.
        if (unfinished(row))
            continue;
        rows.append(row);
        listed.insert(row.url);
        if (row.state == ChannelPost::State::done) {
            ++scanned;
            flagged += flaggedBy(row);
        }
    }
    // Only the posts this run scanned, before the stored ones join the list.
    const QStringList partly = shortfall(rows);
    const bool cut = stopCut(rows);
    // Stored posts not already in the list follow as done rows.
    for (const ScanStore::Post &p : m_store.posts(kStoredRows))
        if (!listed.contains(p.url))
            rows.append(PostCatalog::row(p, ChannelPost::State::done));
    m_catalog.setRows(rows);
    m_history.recount();

    QString tail;
    if (!partly.isEmpty())
        tail += tr(" Not read to the end: %1.").arg(partly.join(QStringLiteral(", ")));
    if (cut)
        tail += tr(" Stopped.");
    // Each failure or no-posts note is added to the status line and reported on its own as well.
    for (const QString &note : std::as_const(notes))
        tail += u' ' + note;
    for (const QString &note : std::as_const(notes))
        m_report.report(note);
    // With nothing scanned, the warning is also reported, unless a stop caused it.
    if (scanned == 0) {
        const QString none = tr("No posts were scanned.");
        m_status.set(none + tail, StatusKind::warn);
        if (!m_jobs.stop().queue)
            m_report.report(none);
    } else if (flagged >= 1) {
        const QString hint = tr(" Open a post to review and delete.");
        m_status.set(tr("Scanned %n post(s) and flagged %1.", nullptr, scanned).arg(flagged) + hint + tail,
                     StatusKind::warn);
    } else {
        m_status.set(tr("Scanned %n post(s); no suspected spam.", nullptr, scanned) + tail,
                     notes.isEmpty() && partly.isEmpty() ? StatusKind::ok : StatusKind::warn);
    }
    m_jobs.end(JobState::Job::queue);
    m_page.setProgress(std::nullopt);
    m_history.setRunSession(std::nullopt);
    m_history.setSessionAuto(false);
}

int PostQueue::flaggedBy(const ChannelPost &row) const
{
    const auto run = m_runFlagged.constFind(row.url);
    // The count this job's run gave for the post, or the row's own count when the post was not run
    // in this job.
    return run != m_runFlagged.constEnd() ? int(*run) : row.flagged;
}

bool PostQueue::stopCut(const QList<ChannelPost> &rows) const
{
    // No stop means nothing was cut. A skipped post or site counts as cut, and so does any checked
    // row whose read was stopped.
    if (!m_jobs.stop().queue)
        return false;
    if (m_skipped)
        return true;
    return std::any_of(rows.begin(), rows.end(), [](const ChannelPost &row) {
        return row.state == ChannelPost::State::done && PartialRead::kind(row.partial) == PartialRead::Kind::stopped;
    });
}
