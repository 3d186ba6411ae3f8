#pragma once
// Deletion: of the ticked comments on the open post, and of picked stored records post by post.
// Nothing is deleted without the owner's confirmation, and only ids that were asked for and that
// the page reports gone are recorded. Owns its progress and outcome; works on the parts it is
// given (the open page, its review, the history, the running job and the status line).
//
// A deletion on the open post, in named steps:
//   plan     this pass of the ids it is given (the owner's ticks, or a stored deletion's picks
//            found on the post) and the replies that go with their threads, those the page does
//            not show as the history knows them
//            (refused silently while another job runs, during a sign-in, on another page)
//   confirm  the owner's (or the agent's) question
//   delete   the asked comments marked in the history, then the page calls; reports of deleted
//            ids arrive meanwhile through noteDeleted() and are recorded at once (by one road:
//            OpenPage::readProgress, while the call runs and after a failed one)
//   record   the ids the page answered, the open post's list and the run in the history
//   report   the status line and the review's issue
// A deletion of stored records plans its pass over posts, confirms once, then per post opens
// it, scans it, hands the picks found on it to the deletion as above, and reports once at the end.
// A failed page call leaves through one failure path; a post that fails is logged and skipped.

#include "Base/Alerts.h"
#include "Scan/RemovalPlan.h"
#include "Scan/ScanOutcome.h"
#include "Scan/StatusKind.h"
#include "Store/ScanStore.h"
#include "Wire/Comment.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QCoro/QCoroTask>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>

class Browser;
class HistoryState;
class JobState;
class OpenPage;
class PostCatalog;
class PostReview;
class ScanReport;
class SpamEngine;
class StatusLine;
class UnsavedCheck;
struct RemoveResult;

class RemovalJob : public QObject {
    Q_OBJECT

public:
    // Answers whether the owner agreed to delete these ids; none means the owner's own alert.
    using Confirm = std::function<QCoro::Task<bool>(QStringList ids)>;

    // What a deletion works with; every object outlives the job.
    struct Inputs {
        ScanStore *store = nullptr;
        SpamEngine *engine = nullptr;
        Browser *browser = nullptr;   // only watched
        PostReview &review;
        OpenPage &page;
        PostCatalog &catalog;
        JobState &jobs;
        StatusLine &status;
        HistoryState &history;
        ScanReport &report;
        // A check the history has not taken, shown in its place: what is deleted leaves it.
        UnsavedCheck &unsaved;
        // Where questions to the owner go.
        std::function<Alerts *()> alerts;
        // The coordinator's scan of the open post (full, record, the comments it must reach
        // whatever its limit), run on each opened post.
        std::function<QCoro::Task<ScanOutcome>(bool, bool, QStringList)> scan;
        // Takes the browser away from page tracking before a job over several posts.
        std::function<void()> takeOverBrowser;
    };
    RemovalJob(Inputs inputs, QObject *parent = nullptr);

    // Progress of a deletion of stored records over several posts (posts done of all).
    struct Progress {
        qint64 done = 0;
        qint64 total = 0;
        bool operator==(const Progress &) const = default;
    };
    const std::optional<Progress> &progress() const { return m_progress; }
    void setProgress(const std::optional<Progress> &progress);

    // What a pass deletes and what the owner is asked: RemovalPlan's.
    static constexpr int pass = RemovalPlan::pass;
    using Replies = RemovalPlan::Replies;
    using PagePlan = RemovalPlan::PagePlan;
    using StoredPlan = RemovalPlan::StoredPlan;
    // Seconds a stored deletion waits for a post to load, then for its comments.
    static constexpr double loadBudget = 30;
    static constexpr double commentsBudget = 20;
    // How long a failed deletion waits for the page to stop and tell what it deleted.
    int readBackMs = 30000;
    // The ticked spam comments of the open post.
    QStringList selectedIds() const;
    // Whether the open page lets the owner delete: a supported page of a site that allows it, and
    // no site sign-in in progress.
    bool canRemove() const;

    // Who asked for the deletion the owner is to confirm.
    enum class Asker { owner, agent };
    // The sentence (with its leading space) a deletion's status adds while the outcome of `n`
    // comments is unknown; none for 0.
    static QString unconfirmedSentence(qsizetype n);

    // How a deletion on the open post ended.
    struct Outcome {
        enum class Kind {
            ran,        // the page answered; `deleted` of the asked comments are gone
            refused,    // did not start and changed nothing (nothing ticked, another job, a sign-in,
                        // not the scanned page)
            declined,   // the owner said no
            failed,     // a page call failed; `reason` is the sentence the status line shows
            stopped,    // the site stopped it (`stop`, and `blocked` for a block), or the page was
                        // left before anything was deleted
        };
        Kind kind = Kind::refused;
        int deleted = 0;                 // asked comments the site deleted
        Replies replies;                 // the replies that went with their threads
        QSet<QString> goneWithThreads;   // those replies' ids
        QString stop;                    // the site's reason of its stop, without the count
        bool blocked = false;            // the site's stop was a block
        QString reason;
        // Asked comments whose outcome the page did not see (their deletion was sent, or the page
        // never told how it ended): kept under way in the history for a complete scan to settle.
        QStringList unconfirmed;
        bool operator==(const Outcome &) const = default;
    };
    // Deletes the ticked comments of the open page (the first `pass` of them) after the owner
    // confirmed, and answers how that ended; the status line and the history show it too. An
    // agent's request is confirmed with a question that says so and shows what it deletes.
    QCoro::Task<Outcome> removeSelected(Confirm confirm = {}, Asker asker = Asker::owner);
    // The same for the comments `ids` of the open page (spam it shows, in page order).
    QCoro::Task<Outcome> remove(QStringList ids, Confirm confirm = {}, Asker asker = Asker::owner);
    // Deletes picked stored records post by post (each opened and rescanned first) after one
    // confirmation for the pass; answers how many comments were deleted. A dry run deletes
    // nothing and reports what would be deleted.
    QCoro::Task<int> removeStored(RecordPicks picks, Confirm confirm = {}, bool dryRun = false);
    // The comments of the confirmed deletion of stored records under way that it has not come to
    // yet (those of the post in hand and the posts after it); 0 between deletions.
    qsizetype undeleted() const { return m_undeleted; }
    // Whether that deletion waits for the history: its check of the post in hand does, so
    // nothing of that post is deleted until the history can be read.
    bool waitsForHistory() const;
    // Whether everything the last deletion did reached the history; when not, why.
    bool lastRecorded() const { return unrecorded().isEmpty(); }
    QString lastUnrecorded() const { return unrecorded(); }
    // The deleted comments the history held no record of, so it could not mark them deleted.
    const QStringList &lastUnheld() const { return m_unheld; }
    // Ids the page reports deleted during a deletion on the open post, as they arrive.
    void noteDeleted(const QStringList &ids, const std::optional<ScanStore::PostKey> &page);

signals:
    void progressChanged();

private:
    // One deletion on the open post while it runs.
    struct OnPage {
        PagePlan plan;
        QUuid pageID;
        QString url;
        std::optional<ScanStore::PostKey> post;   // kept: a page change forgets the results
        QList<Comment> asked;                     // as they were when the page calls started
        QSet<QString> gone;                       // asked ids the page deleted
        QStringList unconfirmed;                  // asked ids left under way (Outcome::unconfirmed)
        Replies withThreads;                      // the replies that went with their threads
        QList<Comment> fetched;                   // replies of the chosen threads the scan left unread
        QList<Comment> stored;                    // what only the history knows of the chosen threads
        // Picks the page does not show (a reply the site would not serve) that leave with a chosen
        // thread: recorded as deleted with it, never sent to the page.
        QStringList riders;
        qsizetype total() const { return plan.ids.now.size() + riders.size(); }
    };
    // What the status line says at the end of a deletion, and whether the issue repeats it.
    struct Summary {
        QString text;
        StatusKind kind = StatusKind::plain;
        bool toIssue = false;
        QString runNote;   // the history run's note
    };
    // A deletion of stored records over its posts.
    struct Tour {
        int deleted = 0;
        Replies withThreads;
        QSet<QString> goneWithThreads;   // their ids
        bool blocked = false;
        QString stopText;
        qsizetype unconfirmed = 0;   // picks whose outcome the site did not show
        int found = 0;               // flagged comments the posts' checks found since the owner picked
    };

    // The open post's steps. `riders`: see OnPage.
    QCoro::Task<Outcome> removeOnPage(QStringList ids, QStringList riders, Confirm confirm, Asker asker);
    void begin();
    std::optional<OnPage> planOnPage(const QStringList &ids, const QStringList &riders) const;
    QCoro::Task<bool> confirmOnPage(OnPage &job, Confirm confirm, Asker asker);
    // Reads the replies of the chosen threads that the scan did not, so that the question counts
    // them exactly and the history records them as they leave; what the page could not read the
    // history fills, and the site's counts stand for the rest.
    QCoro::Task<void> readUnread(OnPage &job);
    // Of the threads of `ids`, the replies the open post's scan did not read, as the page at url has them.
    QCoro::Task<QList<Comment>> readReplies(QStringList ids, QString url);
    // The open post's comments, the replies read for the deletion and those the history adds.
    QList<Comment> known(const OnPage &job) const;
    // Marks the asked comments in the history, starts polling; answers the ids to outline.
    QStringList startOnPage(OnPage &job);
    QCoro::Task<RemoveResult> deleteOnPage(const OnPage &job, QStringList flagIds);
    // After a failed page call on the same page: what the page deleted until it stopped, read
    // from its progress and recorded. True when its deletion ended (the rest is known to stay).
    QCoro::Task<bool> readBack(const OnPage &job);
    Outcome fail(const OnPage &job, std::exception_ptr error, bool pageEnded);
    // `answered`: the page told how its deletion ended (else the asked ids it did not report
    // deleted stay under way).
    void collectGone(OnPage &job, const RemoveResult &result, bool answered);
    // What the page's answer did, and what the status line says of it.
    Outcome outcomeOf(const OnPage &job, const RemoveResult &result) const;
    Summary summarize(const OnPage &job, const RemoveResult &result, const Outcome &outcome) const;
    void recordRun(const OnPage &job, const Summary &summary, bool moved);
    void report(Summary summary);
    void end();

    // The stored records' steps.
    QCoro::Task<bool> confirmStored(const StoredPlan &plan, Confirm confirm);
    // The replies that go with the threads of a stored deletion: the open post's scan knows its
    // threads best (replies that name their thread, replies it did not read); the history the rest.
    // `open`: the open post when it has picks; `known`: its comments and the replies read for the
    // question. Reads `store` only, on whichever thread it belongs to.
    static Replies storedPlanReplies(ScanStore *store, const StoredPlan &plan,
                                     const std::optional<ScanStore::PostKey> &open, const QList<Comment> &known);
    // The same read on a worker over a connection of its own: the picks' threads on a long history
    // held the window for as long.
    QCoro::Task<Replies> storedPlanRepliesAside(StoredPlan plan, std::optional<ScanStore::PostKey> open,
                                                QList<Comment> known);
    void startStored(qint64 posts);
    // Opens and scans the post of `picks`; why not, when it could not.
    QCoro::Task<std::optional<QString>> openPost(QString url, QList<ScanStore::Record> picks);
    QCoro::Task<std::optional<QString>> scanPost(QStringList reach);
    // Ticks the picks found on the post for the owner to see; `ids`: those found, in page order;
    // `riders`: picks not found whose thread is among them (see OnPage).
    std::optional<QString> pick(const QString &url, const QList<ScanStore::Record> &picks, Tour &tour, QStringList &ids,
                                QStringList &riders);
    QCoro::Task<void> deletePicked(QStringList ids, QStringList riders, Tour &tour);
    void failed(const QString &url, qsizetype count, const QString &note);
    void reportStored(const StoredPlan &plan, const Tour &tour);
    void endStored();

    // Stores comments of a post as deleted and brings its row, counts and readers up to date.
    void recordDeleted(const ScanStore::PostKey &post, QStringList fresh);
    // Clears the marks of `settled` (asked comments known to be deleted or still on the site) and
    // answers the replies that went with their threads. `deleted`: the asked comments the site
    // deleted.
    Replies settleThreads(const std::optional<ScanStore::PostKey> &post, const QStringList &settled,
                          const QSet<QString> &deleted);
    // Of the asked ids the page answered for, those whose fate is known: deleted, or not deleted
    // and not sent to the site by this deletion or one before it whose outcome is still open.
    QStringList settledOf(const QStringList &asked, const QSet<QString> &deleted) const;
    // The asked ids left under way: neither deleted nor in `settled`.
    static QStringList unconfirmedOf(const QStringList &asked, const QSet<QString> &deleted,
                                     const QStringList &settled);
    // Ids the page reports as sent without seeing them go.
    void noteUnsure(const QStringList &ids);
    // Keeps the reason of the first history write of this deletion that failed.
    void noteWritten(bool written);
    // The sentence the status line ends with when the history did not take it all.
    QString unrecordedSentence() const;
    bool samePage(const QUuid &pageID) const;
    bool authenticating() const;
    bool stopAsked() const;
    Alerts *alerts() const;

    ScanStore *m_store = nullptr;
    SpamEngine *m_engine = nullptr;
    QPointer<Browser> m_browser;
    PostReview &m_review;
    OpenPage &m_page;
    PostCatalog &m_catalog;
    JobState &m_jobs;
    StatusLine &m_status;
    HistoryState &m_history;
    ScanReport &m_report;
    UnsavedCheck &m_unsaved;
    std::function<Alerts *()> m_alerts;
    std::function<QCoro::Task<ScanOutcome>(bool, bool, QStringList)> m_scan;
    std::function<void()> m_takeOverBrowser;

    std::optional<Progress> m_progress;
    qsizetype m_undeleted = 0;
    // A stored deletion's question is being prepared: another click waits for its answer.
    bool m_confirming = false;
    QSet<QString> m_deletedNow;
    // While the page calls run: the ids asked for and the post they belong to. Reports of other
    // ids or another post are not recorded.
    QSet<QString> m_asked;
    std::optional<ScanStore::PostKey> m_post;
    // The replies of each asked thread, as the scan saw them, and those recorded as gone with it.
    QHash<QString, QList<Comment>> m_threads;
    QSet<QString> m_goneWithThread;
    // Asked replies by their asked thread: deleted the moment their thread is.
    QHash<QString, QStringList> m_askedReplies;
    // Asked ids the page sent to the site without seeing them go, and those the history held as
    // under way from an earlier deletion: a page that cannot find or did not reach one of those
    // does not tell that the site kept it.
    QSet<QString> m_unsure;
    QSet<QString> m_markedBefore;
    // The replies of each asked thread that the scan did not read, by the site's count.
    QHash<QString, Replies> m_unreadOf;
    // Replies read for the deletion, not in the history yet: stored as they leave with their thread.
    QHash<QString, Comment> m_fetched;
    // Why a history write of the running deletion failed; empty while they all landed.
    QString m_unrecorded;
    QStringList m_unheld;
    // Why the running deletion did not all reach the history (a failed write, or comments it holds no record of).
    QString unrecorded() const;
};
