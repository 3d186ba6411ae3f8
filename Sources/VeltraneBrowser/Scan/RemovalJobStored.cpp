// Deletion of stored records: one question for the pass, then post by post open, scan, pick
// and delete as on the open post, and one report at the end.
#include "Scan/RemovalJob.h"
#include "Scan/RemovalTexts.h"

#include "Browser/Browser.h"
#include "Browser/BrowserTab.h"
#include "Browser/PageLoad.h"
#include "Scan/HistoryState.h"
#include "Scan/JobState.h"
#include "Scan/OpenPage.h"
#include "Scan/PostReview.h"
#include "Scan/ScanReport.h"
#include "Scan/StatusLine.h"
#include "Sites/AuthPolicy.h"
#include "Store/PostKeys.h"
#include "Store/ReadPriority.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QCoreApplication>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QPointer>
#include <QWebEnginePage>

#include <chrono>

using namespace std::chrono_literals;

namespace {

using vt::removal::text;

QString signInText()
{
    return text(QT_TRANSLATE_NOOP("RemovalJob", "You can delete comments on your own posts after signing in."));
}

QString checkText()
{
    return text(
        QT_TRANSLATE_NOOP("RemovalJob",
                          "The site asked you to sign in or pass a check. Finish it on the page, then try again."));
}

QString openingText()
{
    return text(QT_TRANSLATE_NOOP("RemovalJob", "Opening the post…"));
}

QString couldNotOpenText()
{
    return text(QT_TRANSLATE_NOOP("RemovalJob", "Couldn't open the post."));
}

QString dryRunText(qsizetype comments, qsizetype posts, int deferred)
{
    // Each count with its noun in the form its number takes.
    QString out = RemovalJob::tr("Dry run: %1 on %2 would be deleted.", "a number of comments, then a number of posts")
                      .arg(RemovalJob::tr("%n comment(s)", "comments a dry run would delete", int(comments)),
                           RemovalJob::tr("%n post(s)", "posts a dry run would delete from", int(posts)));
    if (deferred >= 1)
        out += RemovalJob::tr(" The other %n would be left for next time.", nullptr, deferred);
    return out + text(QT_TRANSLATE_NOOP("RemovalJob", " Nothing was deleted."));
}

// The flagged comments the history holds on these posts, not deleted yet.
QSet<QString> pendingOn(ScanStore *store, const QStringList &posts)
{
    QSet<QString> out;
    if (!store)
        return out;
    for (const QString &url : posts) {
        const QStringList ids = store->pendingIDs(url);
        out.unite(QSet<QString>(ids.begin(), ids.end()));
    }
    return out;
}

// Of `ids`, those among the picks: read in the picks as given, since a set of a long history's
// picks took as long to make as a copy of them.
QSet<QString> pickedOf(const RecordPicks &picks, const QSet<QString> &ids)
{
    QSet<QString> out;
    if (ids.isEmpty())
        return out;
    picks.forEach([&](const ScanStore::Record &r) {
        if (ids.contains(r.id))
            out.insert(r.id);
    });
    return out;
}

}   // namespace

QCoro::Task<int> RemovalJob::removeStored(RecordPicks picks, Confirm confirm, bool dryRun)
{
    if (m_jobs.working() || authenticating() || picks.isEmpty())
        co_return 0;
    const StoredPlan plan = RemovalPlan::planStored(picks);
    if (dryRun) {
        // Nothing is opened, asked or written: only what this pass would delete is told.
        m_status.set(dryRunText(plan.ids.size(), plan.posts.size(), plan.records.deferred()), StatusKind::plain);
        co_return 0;
    }
    // The question is prepared off the window's turn: a second click meanwhile asks nothing more.
    if (m_confirming)
        co_return 0;
    QPointer<RemovalJob> self(this);
    m_confirming = true;
    const bool yes = co_await confirmStored(plan, std::move(confirm));
    if (!self)
        co_return 0;
    m_confirming = false;
    if (!yes) {
        m_status.set(vt::removal::cancelledText(), StatusKind::plain);
        co_return 0;
    }
    // Another job may have started while the question was open.
    if (m_jobs.working())
        co_return 0;

    startStored(plan.posts.size());
    Tour tour;
    // More than a pass, every flagged comment of these posts picked: those their checks find
    // meanwhile are offered with the rest next time, and "next time" counts them.
    const QSet<QString> before = plan.records.later().empty() ? QSet<QString>() : pendingOn(m_store, plan.posts);
    const bool everyPicked = !before.isEmpty() && pickedOf(picks, before).size() == before.size();
    for (qsizetype i = 0; i < plan.posts.size() && !stopAsked() && tour.stopText.isEmpty(); ++i) {
        const QString &url = plan.posts.at(i);
        const QList<ScanStore::Record> picks = plan.byPost.value(url);
        m_undeleted = 0;
        for (qsizetype rest = i; rest < plan.posts.size(); ++rest)
            m_undeleted += plan.byPost.value(plan.posts.at(rest)).size();
        setProgress(Progress{i, plan.posts.size()});
        std::optional<QString> failure = co_await openPost(url, picks);
        if (!self)
            co_return 0;
        QStringList ids, riders;
        if (!failure)
            failure = pick(url, picks, tour, ids, riders);
        if (failure) {
            failed(url, picks.size(), *failure);
            continue;
        }
        co_await deletePicked(std::move(ids), std::move(riders), tour);
        if (!self)
            co_return 0;
    }
    if (everyPicked) {
        const QSet<QString> fresh = pendingOn(m_store, plan.posts) - before;
        tour.found += int((fresh - pickedOf(picks, fresh)).size());
    }
    reportStored(plan, tour);
    endStored();
    co_return tour.deleted;
}

QCoro::Task<bool> RemovalJob::confirmStored(const StoredPlan &plan, Confirm confirm)
{
    if (confirm)
        co_return co_await confirm(plan.ids);
    // The open post's threads: the replies its scan did not read are read for the question.
    QPointer<RemovalJob> self(this);
    QList<Comment> read;
    const std::optional<QString> scanned = m_page.hasScanned() ? m_page.scannedURL() : std::nullopt;
    std::optional<ScanStore::PostKey> open = PostKeys::canonical(scanned.value_or(QString()));
    if (!scanned || !open || !plan.byPost.contains(open->url))
        open.reset();
    if (open) {
        QStringList ids;
        for (const ScanStore::Record &r : plan.byPost.value(open->url))
            ids.append(r.id);
        read = co_await readReplies(ids, *scanned);
        if (!self)
            co_return false;
    }
    const QList<Comment> known = !open ? QList<Comment>()
        : read.isEmpty()               ? m_review.comments()
                                       : m_review.comments() + read;
    const Replies replies = co_await storedPlanRepliesAside(plan, open, known);
    if (!self)
        co_return false;
    co_return co_await alerts()->ask(RemovalPlan::question(int(plan.ids.size()), replies)) == 1;
}

RemovalJob::Replies RemovalJob::storedPlanReplies(ScanStore *store, const StoredPlan &plan,
                                                  const std::optional<ScanStore::PostKey> &open,
                                                  const QList<Comment> &known)
{
    Replies out;
    StoredPlan rest = plan;
    if (open && plan.byPost.contains(open->url)) {
        QStringList ids;
        for (const ScanStore::Record &r : plan.byPost.value(open->url))
            ids.append(r.id);
        QList<Comment> all = known;
        // The open post's list may lack a picked thread or its replies: the history knows them.
        if (store)
            all += RemovalPlan::fromHistory(*store, *open, all, ids);
        out += RemovalPlan::count(RemovalPlan::threadsOf(all, ids));
        out += RemovalPlan::unread(all, ids);
        rest.posts.removeAll(open->url);
    }
    if (store)
        out += RemovalPlan::storedReplies(*store, rest);
    return out;
}

QCoro::Task<RemovalJob::Replies>
RemovalJob::storedPlanRepliesAside(StoredPlan plan, std::optional<ScanStore::PostKey> open, QList<Comment> known)
{
    // A history in memory has no other connection; one being checked reads nothing yet.
    ScanStore *store = m_store;
    if (!store || store->awaitsCheck() || !store->isOpen() || store->path() == QStringLiteral(":memory:"))
        co_return storedPlanReplies(store, plan, open, known);
    auto promise = std::make_shared<QPromise<Replies>>();
    QFuture<Replies> answer = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, path = store->path(), plan, open, known] {
        {
            // The owner waits for the question: the rereads that follow the history's changes give way.
            const ReadPriority::Ahead ahead;
            ScanStore reader(path, ScanStore::Access::readOnly);
            promise->addResult(storedPlanReplies(&reader, plan, open, known));
        }
        // Ended on the window's thread, where the answer is awaited.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [promise] { promise->finish(); }, Qt::QueuedConnection);
    });
    co_return co_await answer;
}

void RemovalJob::startStored(qint64 posts)
{
    m_report.setIssue(QString());
    m_unrecorded.clear();
    m_unheld.clear();
    m_jobs.start(JobState::Job::deletion);
    m_history.setRunSession(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    m_history.setSessionAuto(false);
    if (m_takeOverBrowser)
        m_takeOverBrowser();
    setProgress(Progress{0, posts});
}

QCoro::Task<std::optional<QString>> RemovalJob::openPost(QString url, QList<ScanStore::Record> picks)
{
    // Its scan goes on past the owner's limit until it has seen every pick: a limit that ends
    // before one would leave it out of the deletion while its thread takes it off the site.
    QStringList reach;
    for (const ScanStore::Record &r : picks)
        reach.append(r.id);
    // A post the open page has scanned already is deleted from as it is, when its list holds
    // every pick.
    const std::optional<ScanStore::PostKey> here = PostKeys::canonical(m_browser ? m_browser->address() : QString());
    if (m_page.hasScanned() && here && here->url == url) {
        QSet<QString> missing(reach.begin(), reach.end());
        for (const Comment &c : m_review.comments())
            missing.remove(c.id);
        if (missing.isEmpty())
            co_return std::nullopt;
        co_return co_await scanPost(std::move(reach));
    }
    QPointer<RemovalJob> self(this);
    m_status.set(openingText(), StatusKind::plain);
    // Opened where it was found (a reel at its own page); the key stays what it is known by.
    // Worked out before the await: a temporary inside a co_await's operands is not safe here.
    QString address = url;
    if (m_store) {
        if (const std::optional<ScanStore::Post> stored = m_store->post(url))
            address = stored->openAddress();
    }
    const bool loaded = co_await m_page.load(address, loadBudget);
    if (!self || !loaded)
        co_return couldNotOpenText();
    const bool ready = co_await m_page.waitForComments(commentsBudget);
    if (!self || !ready)
        co_return couldNotOpenText();
    // Stop: the post is not logged (failed() leaves it out).
    if (stopAsked())
        co_return couldNotOpenText();
    co_return co_await scanPost(std::move(reach));
}

QCoro::Task<std::optional<QString>> RemovalJob::scanPost(QStringList reach)
{
    QPointer<RemovalJob> self(this);
    const ScanOutcome scanned = co_await m_scan(true, false, std::move(reach));
    if (!self)
        co_return std::nullopt;
    // A refusal has no sentence of its own to record.
    if (!scanned.hasRun() || stopAsked())
        co_return scanned.reasonOr(couldNotOpenText());
    co_return std::nullopt;
}

std::optional<QString> RemovalJob::pick(const QString &url, const QList<ScanStore::Record> &picks, Tour &tour,
                                        QStringList &ids, QStringList &riders)
{
    // The owner sees the picks ticked on the rescanned post; the deletion is given them as ids.
    m_review.applyPicks(picks, url);
    QSet<QString> picked;
    for (const ScanStore::Record &r : picks)
        picked.insert(r.id);
    QSet<QString> shown;
    for (const Comment &c : m_review.comments()) {
        shown.insert(c.id);
        if (c.verdict() == Comment::Verdict::spam && picked.contains(c.id))
            ids.append(c.id);
    }
    if (ids.isEmpty())
        return tr("Not found on the post.");
    // A reply the site would not serve leaves with its thread all the same.
    if (m_store && picked.size() > ids.size()) {
        const ScanStore::PostKey post{picks.first().site, url};
        for (const Comment &c : RemovalPlan::fromHistory(*m_store, post, m_review.comments(), ids)) {
            if (picked.contains(c.id) && !shown.contains(c.id) && ids.contains(c.threadId()))
                riders.append(c.id);
        }
    }
    if (!canRemove()) {
        tour.blocked = true;
        return signInText();
    }
    return std::nullopt;
}

QCoro::Task<void> RemovalJob::deletePicked(QStringList ids, QStringList riders, Tour &tour)
{
    QPointer<RemovalJob> self(this);
    // The site may send the page to a sign-in as it deletes: watched from before, so that a
    // sign-in page still loading is not missed behind the post's address.
    const PageLoad watch(m_browser && m_browser->currentTab() ? m_browser->currentTab()->page() : nullptr);
    const Outcome done = co_await removeOnPage(
        std::move(ids), std::move(riders), [](QStringList) -> QCoro::Task<bool> { co_return true; }, Asker::owner);
    if (!self)
        co_return;
    tour.deleted += done.deleted;
    tour.withThreads += done.replies;
    tour.goneWithThreads += done.goneWithThreads;
    tour.unconfirmed += done.unconfirmed.size();
    for (double waited = 0;
         watch.started() && !watch.ended() && !watch.toSignIn() && !stopAsked() && waited < loadBudget;
         waited += 0.25) {
        co_await QCoro::sleepFor(250ms);
        if (!self)
            co_return;
    }
    if (done.blocked) {
        // The site's own reason; the run's count is added once in the summary.
        tour.stopText = done.stop;
    } else if (watch.toSignIn() || (watch.page() && AuthPolicy::isAuthentication(watch.page()->url()))) {
        tour.stopText = checkText();
    }
}

void RemovalJob::failed(const QString &url, qsizetype count, const QString &note)
{
    if (!stopAsked())
        noteWritten(m_history.logFailedRemoval(url, int(count), note));
}

void RemovalJob::reportStored(const StoredPlan &plan, const Tour &tour)
{
    m_history.recount();
    // A pick the page did not find whose thread it deleted went with the thread: counted there, once.
    const auto id = [](const ScanStore::Record &r) { return r.id; };
    const qsizetype left = vt::removal::stillLeft(plan.records.now, tour.goneWithThreads, id) - tour.deleted;
    const int later = vt::removal::stillLeft(plan.records.later(), tour.goneWithThreads, id) + tour.found;
    Summary out{QString(), StatusKind::warn, false};
    if (!tour.stopText.isEmpty()) {
        out.text = tour.stopText + (tour.deleted >= 1 ? vt::removal::deletedSuffix(tour.deleted) : QString());
        out.toIssue = true;
    } else if (left == 0) {
        out.text = vt::removal::deletedText(tour.deleted, later);
        out.kind = StatusKind::ok;
    } else {
        QString reason;
        if (stopAsked())
            reason = tr(" Stopped.");
        else if (!tour.blocked)
            reason = tr(" They were not found on the post or could not be deleted.");
        else
            reason = u' ' + signInText();
        // A run that deleted nothing, or could not for want of a sign-in, leaves "next time" to
        // the owner.
        out.text = tr("%1 deleted; %2 remain.").arg(tour.deleted).arg(left) + reason
            + (tour.blocked || tour.deleted < 1 ? QString() : vt::removal::deferredTail(later));
    }
    out.text += unconfirmedSentence(tour.unconfirmed);
    if (tour.withThreads.count > 0)
        out.text += u' ' + RemovalPlan::wentWithThreadsText(tour.withThreads.count);
    report(out);
}

bool RemovalJob::waitsForHistory() const
{
    return m_undeleted > 0 && m_page.scanActivity().historyWaits;
}

void RemovalJob::endStored()
{
    m_undeleted = 0;
    m_jobs.end(JobState::Job::deletion);
    setProgress(std::nullopt);
    m_page.setProgress(std::nullopt);
    m_history.setRunSession(std::nullopt);
    m_history.setSessionAuto(false);
}
