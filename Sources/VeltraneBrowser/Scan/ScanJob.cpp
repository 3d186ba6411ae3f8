#include "Scan/ScanJob.h"

#include "Scan/AIPass.h"

#include "Base/Alerts.h"

#include "Base/ImageStore.h"
#include "Base/Lang.h"
#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "Browser/BrowserError.h"
#include "Page/SpamEngine.h"
#include "Service/VeltraneAccount.h"
#include "Store/HistoryHealth.h"
#include "Store/PostKeys.h"
#include "Wire/DecodeError.h"

#include <QCoro/QCoroFuture>

#include <utility>

namespace {

// Thrown when Stop gave up waiting for the page.
struct Abandoned { };
// Thrown when Stop gave up waiting for the history's answer.
struct HistoryAbandoned { };

template <typename T>
QCoro::Task<void> landInto(QCoro::Task<T> task, std::shared_ptr<ScanJob::Landing<T>> out, QPointer<JobState> jobs)
{
    try {
        out->value.emplace(co_await std::move(task));
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
    if (jobs)
        jobs->land();
}

// A future awaited as a task, so that a landing can wait for it on the scan's own terms.
template <typename T>
QCoro::Task<T> settled(QFuture<T> future)
{
    T value = co_await future;
    co_return value;
}

QCoro::Task<bool> refreshAccount(QPointer<VeltraneAccount> account)
{
    if (account)
        co_await account->refresh(true);
    co_return true;
}

QString notSignedInNote()
{
    return ScanJob::tr(" The AI check is on but was skipped because you are not signed in. Sign in with your %1"
                       " account in Settings.")
        .arg(QStringLiteral("Glimora"));
}

QString stoppedText()
{
    return ScanJob::tr("The scan was stopped before the page answered. Please scan again.");
}

}   // namespace

ScanJob::ScanJob(const Inputs &in, Hooks hooks, bool full, bool record, QStringList reach)
    : m_browser(in.browser)
    , m_engine(in.engine)
    , m_store(in.store)
    , m_storeThread(in.storeThread)
    , m_account(in.account)
    , m_alerts(in.alerts)
    , m_owner(in.owner)
    , m_review(in.review)
    , m_page(in.page)
    , m_report(in.report)
    , m_history(in.history)
    , m_jobs(in.jobs)
    , m_status(in.status)
    , m_unsaved(in.unsaved)
    , m_alive(&in.jobs)
    , m_hooks(std::move(hooks))
    , m_full(full)
    , m_record(record)
    , m_reach(std::move(reach))
    , m_accountRefresh(std::make_shared<Landing<bool>>())
{
}

QCoro::Task<ScanOutcome> ScanJob::run()
{
    // Every co_await stands in a statement of its own: g++ 12 mishandles the temporaries of a
    // co_await inside a condition.
    prepare();
    const bool collected = co_await collect();
    if (!collected) {
        end();
        co_return m_outcome;
    }
    const bool judged = co_await judge();
    if (!judged) {
        end();
        co_return m_outcome;
    }
    const bool compared = co_await compare();
    if (!compared) {
        end();
        co_return m_outcome;
    }
    const bool asked = co_await askAI();
    if (!asked) {
        end();
        co_return m_outcome;
    }
    const bool stored = co_await store();
    if (stored)
        co_await report();
    end();
    co_return m_outcome;
}

QCoro::Task<bool> ScanJob::turn()
{
    co_await m_jobs.nextTurn();
    co_return m_alive != nullptr;
}

bool ScanJob::abandoned() const
{
    return m_alive && m_jobs.stop().abandon && m_serial == m_jobs.stop().scanSerial;
}

bool ScanJob::historyOnFullDisk() const
{
    return m_store->awaitsCheck() && m_store->health()->unreadForFullDisk();
}

bool ScanJob::samePage() const
{
    return m_alive && m_page.samePage(m_pageID);
}

template <typename T>
QCoro::Task<bool> ScanJob::wait(std::shared_ptr<Landing<T>> landing)
{
    while (!landing->done && !abandoned()) {
        co_await m_jobs.nextLanding();
        if (!m_alive)
            co_return false;
    }
    co_return true;
}

template <typename T>
QCoro::Task<bool> ScanJob::waitForHistory(std::shared_ptr<Landing<T>> landing)
{
    if (landing->done)
        co_return true;
    // Each try of the check that could not read the file is said as it comes.
    const QMetaObject::Connection retried = QObject::connect(&m_history, &HistoryState::checkingChanged, &m_jobs,
                                                             [jobs = &m_jobs] { jobs->land(); });
    const StatusLine::Value before = m_status.value();
    bool said = false;
    const auto sayWaiting = [this](bool waits) {
        ScanActivity a = m_page.scanActivity();
        if (a.historyWaits == waits)
            return;
        // What the check read shows while it waits, and stays shown if it ends before the
        // history took it.
        if (waits && m_shownWhileWaiting) {
            m_unsaved.set(*m_shownWhileWaiting);
            m_showsUnsaved = true;
        }
        a.historyWaits = waits;
        m_page.setScanActivity(a);
    };
    while (!landing->done && !abandoned() && samePage() && !historyOnFullDisk()) {
        // The scan's own line says what it waits for, beside the history's line under the list.
        sayWaiting(m_store->awaitsCheck() || m_store->health()->heldCount() > 0);
        if (m_store->awaitsCheck()) {
            const QString why = m_store->checkWaitReason();
            m_status.set(why.isEmpty() ? tr("Waiting for the history, which is being checked, before these comments "
                                            "are compared with it. Stop ends the scan.")
                                       : tr("Waiting for the history before these comments are compared with it. %1 "
                                            "Stop ends the scan.")
                                             .arg(why),
                         why.isEmpty() ? StatusKind::plain : StatusKind::warn);
            said = true;
        }
        co_await m_jobs.nextLanding();
        if (!m_alive)
            co_return false;
    }
    QObject::disconnect(retried);
    if (m_alive && samePage())
        sayWaiting(false);
    if (said && landing->done)
        m_status.set(before);
    co_return true;
}

void ScanJob::end()
{
    if (!m_alive)
        return;
    m_page.stopPolling();
    m_jobs.end(JobState::Job::scan);
    m_page.setProgress(std::nullopt);
}

void ScanJob::fail(std::exception_ptr error)
{
    if (!samePage())
        return;
    QString text;
    bool stopped = false;
    try {
        std::rethrow_exception(error);
    } catch (const Abandoned &) {
        text = stoppedText();
        stopped = true;
    } catch (const HistoryAbandoned &) {
        text = tr("The scan was stopped while it waited for the history, so nothing of it was saved. Please scan "
                  "again once the history can be read.");
        stopped = true;
    } catch (const BrowserError &e) {
        text = tr("Scan error: %1").arg(localizedSiteMessage(e.description()));
    } catch (const DecodeError &e) {
        text = tr("Scan error: %1")
                   .arg(localizedSiteMessage(SpamEngine::unreadableMessage() + QStringLiteral(" (") + e.message()
                                             + u')'));
    } catch (const std::exception &e) {
        text = tr("Scan error: %1").arg(localizedSiteMessage(QString::fromUtf8(e.what())));
    } catch (...) {
        text = tr("Scan error: %1").arg(QString());
    }
    m_outcome = stopped ? ScanOutcome::stopped(text) : ScanOutcome::failed(text);
    m_status.set(text, StatusKind::warn);
    m_report.report(text);
    if (m_record && m_key)
        m_history.logFailedScan(m_key->url, text);
}

void ScanJob::leftWhileWaiting()
{
    if (!m_alive)
        return;
    const QString text = tr("The check was stopped because another page was opened while it waited for the history, "
                            "so nothing of it was saved. Open the post again and check it once the history can be "
                            "read.");
    m_outcome = ScanOutcome::stopped(text);
    m_status.set(text, StatusKind::warn);
    m_page.keepLine();
}

void ScanJob::prepare()
{
    Browser *browser = m_browser.data();
    m_pageID = browser->pageID();
    m_serial = ++m_jobs.stop().scanSerial;
    m_jobs.stop().abandon = false;
    m_jobs.set(JobState::Job::scan, true);
    m_hooks.resetResults();
    m_report.begin();

    m_key = PostKeys::canonical(browser->address());
    // What an earlier check of this post read stays in view until this one has something to
    // show in its place (a deletion of those comments checks the post again first).
    if (!m_key || !m_unsaved.check() || m_unsaved.check()->post != *m_key)
        m_unsaved.clear();
    m_before = m_key ? m_store->post(m_key->url) : std::nullopt;
    m_recent = m_full ? std::nullopt : m_hooks.recentOptions(m_key);
    if (m_recent.has_value() || m_owner.sort() == SortKey::newest)
        m_status.set(tr("Switching the site's comment order to newest…"), StatusKind::plain);
    else
        m_status.set(tr("Loading comments…"), StatusKind::plain);
    m_page.startPolling(m_pageID);
    // The service account is brought up to date while the page collects: the AI gate needs it
    // right after the answer.
    if (m_owner.aiOn() && m_owner.aiConsent() != std::optional<bool>(false)) {
        m_accountAsked = true;
        landInto(refreshAccount(m_account), m_accountRefresh, m_alive);
    }
}

QCoro::Task<bool> ScanJob::collect()
{
    try {
        const bool newest = m_recent.has_value() || m_owner.sort() == SortKey::newest;
        auto out = std::make_shared<Landing<ScanResult>>();
        landInto(m_engine->scan(m_owner.limit(), newest, m_owner.noLikesOnly(), m_owner.minLikes(), m_recent, m_reach),
                 out, m_alive);
        const bool present = co_await wait(out);
        if (!present)
            co_return false;
        if (!out->done)
            throw Abandoned();
        if (out->error)
            std::rethrow_exception(out->error);
        m_result = std::move(*out->value);
    } catch (...) {
        fail(std::current_exception());
        co_return false;
    }
    co_return samePage();
}

QCoro::Task<bool> ScanJob::judge()
{
    // The page's items and verdicts, with the owner's keywords laid over them.
    m_page.stopPolling();
    const qsizetype collected = m_result.items.size();
    m_review.setComments(std::move(m_result.items));
    m_review.forgetWordBase();
    m_review.overlayWords(false);
    {
        // Counted from the judged list, not the page's last report: the panel shows these
        // while the check waits for the history.
        ScanActivity a = m_page.scanActivity();
        a.stage = ScanActivity::Stage::rules;
        a.collected = m_result.total;
        a.rulesChecked = collected;
        a.flagged = ScanActivity::spamCount(m_review.comments());
        a.samples = ScanActivity::samplesOf(m_review.comments());
        m_page.setScanActivity(a);
    }
    if (m_page.info()) {
        SiteInfo info = *m_page.info();
        info.canRemove = m_result.canRemove;
        m_page.setInfo(info);
    }
    m_review.applySort();
    m_caughtUp = m_result.caughtUp.value_or(false);
    m_report.setLastFacts({{QStringLiteral("recent"), m_recent.has_value()},
                           {QStringLiteral("caughtUp"), m_caughtUp},
                           {QStringLiteral("complete"), m_result.complete.value_or(false)},
                           {QStringLiteral("hidden"), m_result.hidden.value_or(false)},
                           {QStringLiteral("siteSorted"), m_result.siteSorted}});

    // The AI gate: on, signed in to the service, and agreed to.
    if (!m_owner.aiOn() || m_owner.aiConsent() == std::optional<bool>(false))
        co_return true;
    if (!m_accountAsked)
        landInto(refreshAccount(m_account), m_accountRefresh, m_alive);
    const bool waited = co_await wait(m_accountRefresh);
    if (!waited || !samePage())
        co_return false;
    if (!m_accountRefresh->done) {
        // Stopped while the service did not answer: the rules' results only.
    } else if (!m_account->ready()) {
        m_aiNote = notSignedInNote();
        // An owner who started the scan is taken to the account; an unattended run is not.
        if (!m_history.sessionAuto())
            m_hooks.requestAccount();
    } else if (!m_owner.aiConsent()) {
        if (m_alerts->canAsk()) {
            const bool yes = co_await AIPass::askConsent(m_alerts);
            if (!m_alive)
                co_return false;
            // The answer is the owner's whatever happened to the page meanwhile.
            m_owner.set(OwnerSettings::Key::aiConsent, yes);
            if (!yes)
                m_owner.set(OwnerSettings::Key::aiOn, false);
            if (!samePage())
                co_return false;
            m_runAI = m_owner.aiOn() && yes;
        }
    } else {
        m_runAI = m_owner.aiOn() && *m_owner.aiConsent();
    }
    co_return true;
}

QCoro::Task<bool> ScanJob::compare()
{
    m_now = QDateTime::currentDateTime();
    m_facts = ScanReport::Facts::of(m_result);
    m_facts.read = m_review.comments().size();
    if (!m_key)
        co_return true;
    // The judged list is drawn before the history is compared with it, and the hashing, the
    // history's answer and the comparison take a turn each: a long post's steps together would
    // hold the window.
    // The scanned post is recorded whatever the window does meanwhile, as below.
    const bool drawn = co_await turn();
    if (!drawn)
        co_return false;
    // Built before the suspension: g++ 12 frees temporaries of a co_await expression twice.
    QFuture<PostReview::Hashed> aside = m_review.hashTextsAside();
    PostReview::Hashed made = co_await aside;
    // The future holds the list it hashed as well: let go, or the review's next change would copy
    // every comment first.
    aside = QFuture<PostReview::Hashed>();
    if (!m_alive)
        co_return false;
    if (!m_review.takeHashes(std::move(made)))
        m_review.hashTexts();
    const bool hashed = co_await turn();
    if (!hashed)
        co_return false;
    QStringList ids;
    {
        const QList<Comment> &comments = m_review.comments();
        ids.reserve(comments.size());
        for (const Comment &c : comments)
            ids.append(c.id);
    }
    // What the history knows of the comments and of their authors' deletions, read on the
    // history's own thread: at a year of history the reads are long turns. Its work waits for
    // the check of a file an earlier run left with its log: read before, none of it would show
    // (AI answers asked again, the owner's marks unseen).
    const bool flagSpammers = m_owner.flagKnownSpammers();
    struct Recalled {
        QHash<QString, ScanStore::Known> known;
        PostReview::Offenders offenders;
    };
    const std::function<Recalled(ScanStore &)> recall =
        [site = m_key->site, ids,
         authors = flagSpammers ? m_review.offenderAuthors() : PostReview::Authors()](ScanStore &store) {
        return Recalled{store.known(site, ids), PostReview::offenders(store, site, authors)};
    };
    // The answer waits for the check, which another program's lock can hold up for as long as
    // it keeps it: the owner is told why, and Stop or another page ends the wait. A post read
    // whole is shown as read meanwhile; one read in part is not, as its rows would stand for
    // the post's others the history keeps.
    if (m_result.complete.value_or(false) && !m_recent)
        m_shownWhileWaiting = UnsavedCheck::Check{*m_key, m_review.comments(), m_now};
    auto reading = std::make_shared<Landing<Recalled>>();
    landInto(settled(m_storeThread->run<Recalled>(recall)), reading, m_alive);
    const bool present = co_await waitForHistory(reading);
    const std::optional<UnsavedCheck::Check> shown = std::exchange(m_shownWhileWaiting, std::nullopt);
    if (!present)
        co_return false;
    Recalled recalled;
    if (reading->done) {
        recalled = std::move(*reading->value);
    } else if (historyOnFullDisk() && !abandoned() && samePage()) {
        // No history to compare with until the owner frees space: the comments are judged as
        // new ones, and the scan is shown but not recorded.
        m_unrecordable = tr("The history could not be read because the disk it is on is full, so this scan was not "
                            "saved. Free some space on that disk, then scan again.");
        // Only the panel keeps what was read, as under a lock; a full disk found before the
        // check came here never made it wait.
        if (shown) {
            m_unsaved.set(*shown);
            m_showsUnsaved = true;
        }
    } else if (!samePage()) {
        leftWhileWaiting();
        co_return false;
    } else {
        fail(std::make_exception_ptr(HistoryAbandoned()));
        co_return false;
    }
    const QHash<QString, ScanStore::Known> known = std::move(recalled.known);
    const bool answered = co_await turn();
    if (!answered || !samePage())
        co_return false;
    // Each text hashed once for the whole scan: comparing, reusing, storing and the AI answers.
    const TextHashes &hashes = m_review.textHashes();
    QStringList newIds;
    QSet<QString> seenIds;
    for (const QString &id : std::as_const(ids)) {
        if (!known.contains(id) && !seenIds.contains(id)) {
            newIds.append(id);
            seenIds.insert(id);
        }
    }
    if (m_before && m_before->scannedAt.isValid() && m_before->scannedAt.toMSecsSinceEpoch() > 0) {
        m_fresh = QSet<QString>(newIds.begin(), newIds.end());
        m_added = newIds.size();
    }
    if (!known.isEmpty() && !m_caughtUp) {
        qint64 edited = 0;
        for (auto it = known.constBegin(); it != known.constEnd(); ++it)
            edited += it.value().hash != hashes.of(it.key()) ? 1 : 0;
        m_facts.storeKnewSome = true;
        m_facts.unknown = newIds.size();
        m_facts.edited = edited;
    }
    for (auto it = known.constBegin(); it != known.constEnd(); ++it) {
        if (it.value().score && it.value().hash == hashes.of(it.key()))
            m_review.noteAISeen(it.key());
    }
    if (flagSpammers)
        m_facts.repeatNote = m_review.flagOffenders(recalled.offenders);
    const QString rules = SpamRules::rulesKey(m_owner.keywords(), m_owner.noLikesOnly(), m_owner.minLikes());
    if (m_owner.skipUnchanged()) {
        const int skipped =
            m_review.skipUnchanged(known, rules,
                                   m_runAI ? std::optional<QString>(m_owner.aiOptionsKey()) : std::nullopt, m_caughtUp);
        if (!m_caughtUp)
            m_facts.skipped = skipped;
    }
    if (m_owner.aiOn())
        m_reuse = m_review.reuseAI(known);
    // Nothing is written yet: the comments go to the history with the rest of the record.
    m_rules = rules;
    m_hashes = hashes;
    co_return samePage();
}

QCoro::Task<bool> ScanJob::askAI()
{
    {
        ScanActivity a = m_page.scanActivity();
        a.flagged = ScanActivity::spamCount(m_review.comments());
        a.samples = ScanActivity::samplesOf(m_review.comments());
        m_page.setScanActivity(a);
    }
    if (!m_runAI) {
        ScanActivity a = m_page.scanActivity();
        a.aiState = ScanActivity::AIState::skipped;
        m_page.setScanActivity(a);
        co_return true;
    }
    m_aiOptions = m_owner.aiOptionsKey();
    AIPass pass({m_review, m_page, m_report, m_owner, m_jobs, m_status, m_account, m_store}, m_pageID, m_key,
                &m_answers);
    m_aiNote = co_await pass.run({}, m_reuse);
    if (!m_alive || !samePage())
        co_return false;
    for (const Comment &c : m_review.comments()) {
        if (c.aiProb)
            m_review.noteAISeen(c.id);
    }
    if (m_owner.sort() == SortKey::ai)
        m_review.applySort();
    co_return true;
}

QCoro::Task<bool> ScanJob::store()
{
    // The words once more, then the post recorded.
    m_review.overlayWords(true);
    m_facts.flagged = ScanActivity::spamCount(m_review.comments());
    {
        ScanActivity a = m_page.scanActivity();
        a.stage = ScanActivity::Stage::complete;
        a.flagged = int(m_facts.flagged);
        a.partRead = m_report.partRead(m_facts);
        m_page.setScanActivity(a);
    }
    m_page.markScanned({.recentOnly = m_caughtUp,
                        .url = m_browser ? std::optional<QString>(m_browser->address()) : std::nullopt,
                        .page = m_key});
    m_outcome = ScanOutcome::ran(m_result.total, m_facts.flagged, m_added);
    m_review.setOnlySpam(m_facts.flagged > 0);
    if (!m_key)
        co_return true;
    // The final verdicts are what shows until the history took them.
    m_shownWhileWaiting.reset();
    if (m_showsUnsaved)
        m_unsaved.set({*m_key, m_review.comments(), m_now, m_unrecordable});

    std::optional<ChannelPost> row;
    for (const ChannelPost &p : m_hooks.posts()) {
        if (p.url == m_key->url) {
            row = p;
            break;
        }
    }
    // Read before the wait below gives the event loop its turns: the window may leave the page.
    const QString title = row && !row->title.isEmpty()
        ? row->title
        : PostKeys::cleanTitle(m_browser ? m_browser->title() : QString());
    const std::optional<SiteInfo> latest = co_await m_engine->info();
    if (!m_alive)
        co_return false;
    const QList<std::optional<QString>> candidates{latest ? latest->thumbnail : std::nullopt,
                                                   m_page.info() ? m_page.info()->thumbnail : std::nullopt,
                                                   row ? row->thumbnail : std::nullopt};
    ScanStore::Post post;
    post.site = m_key->site;
    post.url = m_key->url;
    post.title = title;
    // The scan's own time: its comments were stored as seen at `now`.
    post.scannedAt = m_now;
    post.total = int(m_result.total);
    post.flagged = int(m_facts.flagged);
    post.watched = row ? row->watched : (m_before ? m_before->watched : false);
    post.deleted = row ? row->deleted : (m_before ? m_before->deleted : 0);
    post.thumbnail = ChannelPost::thumbnailOf(m_key->site, m_key->url, candidates);
    post.address = row ? row->address : std::nullopt;
    // Only an answer that says it saw every comment is a full collection.
    if (m_result.complete.value_or(false))
        post.fullAt = m_now;
    post.partial = m_facts.partial.value_or(QString());
    // A complete collection settles the post's stored comments it no longer found, in the same
    // write as the rest of the record.
    m_settle = post.fullAt && !m_caughtUp;
    m_post = post;
    co_return true;
}

QCoro::Task<void> ScanJob::report()
{
    m_facts.added = m_added;
    m_facts.aiNote = m_aiNote;
    const QString summary = m_report.publish(m_facts).text;
    if (m_post) {
        ScanStore::ScanRecord record;
        record.comments = m_review.comments();
        record.rules = m_rules;
        record.hashes = m_hashes;
        record.answers = m_answers;
        record.aiOptions = m_aiOptions;
        record.post = *m_post;
        if (m_settle) {
            QSet<QString> seen;
            seen.reserve(record.comments.size());
            for (const Comment &c : std::as_const(record.comments))
                seen.insert(c.id);
            record.completeSeen = std::move(seen);
        }
        if (m_record) {
            record.run = m_report.scanRun(*m_key, m_facts);
            record.freshItems = ScanReport::freshItems(record.comments, m_fresh);
        }
        ScanStore::Recorded written;
        written.error = m_unrecordable;
        if (m_unrecordable.isEmpty())
            written = co_await m_hooks.record(std::move(record));
        if (!m_alive)
            co_return;
        if (written.stored)
            m_unsaved.clear();
        // The run's own count, as Checks and the agent read it back from the log.
        if (written.stored && written.run != 0)
            m_outcome.flagged = written.runFlagged;
        if (written.held) {
            // The history holds none of it until the held record is made: what was read stays in view.
            m_unsaved.set({.post = *m_key, .comments = m_review.comments(), .at = m_now, .held = true});
            m_report.noteHeld(m_history.heldReason());
        } else {
            m_report.noteStored(written.stored, written.error);
            // The history will never take it (off for this run, or the write failed): what was read
            // whole stays in view, with why it is lost, so that its flagged comments can still be
            // reviewed. A part read is not, as its rows would stand for the post's others.
            if (!written.stored && m_result.complete.value_or(false) && !m_recent)
                m_unsaved.set({.post = *m_key,
                               .comments = m_review.comments(),
                               .at = m_now,
                               .lost = written.error.isEmpty() ? m_report.unsavedSentence().trimmed() : written.error});
        }
        ScanStore::Post post = *m_post;
        if (written.stored) {
            post.total = written.counts.total;
            post.flagged = written.counts.flagged;
            post.deleted += written.settledDeleted;
        }
        if (post.thumbnail)
            ImageStore::shared().prefetch(*post.thumbnail);
        m_hooks.listPost(post, int(m_added));
        m_history.recount();
        if (m_record)
            m_history.runLogged();
    }
    m_report.finish(m_key.has_value());
    m_history.check();
    if (m_key && !m_report.recorded())
        m_status.set(summary + m_report.unsavedSentence(), StatusKind::warn);
}
