#pragma once
// What the model knows of the history for its views: the totals, the counters that tell views to
// read the runs or the deletions again, why the history is off (if it is), and the runs it logs
// (a job over several posts gives its runs one session). Views listen to its signals.

#include "Scan/StatusLine.h"
#include "Store/ScanStore.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class StoreThread;

class HistoryState : public QObject {
    Q_OBJECT

public:
    // The store must outlive it; the status line hears of a history found off.
    HistoryState(ScanStore *store, StatusLine &status, QObject *parent = nullptr)
        : QObject(parent)
        , m_store(store)
        , m_status(status)
    {
    }

    const ScanStore::Stats &stats() const { return m_stats; }
    // Takes the totals; a history found off on the way is made known with them.
    void setStats(const ScanStore::Stats &stats);
    // Raised by each setStats(): totals read elsewhere meanwhile are older than those taken since.
    int statsTaken() const { return m_statsTaken; }
    // Where recount() counts: on the history's thread (none: at once, on the store itself). The
    // thread must outlive this object or be taken back before it goes.
    void countOn(StoreThread *thread) { m_thread = thread; }
    // Counts the totals again after a change to the history. Counting pending spam reads every
    // flagged comment, a tenth of a second and more on a long history, so it runs on the
    // history's thread and the totals are taken when they come back. A recount asked for while
    // one runs is made once after it, however many were asked: a burst of writes costs two
    // counts. Totals set meanwhile (setStats) are newer than a count asked for before them.
    void recount();
    // Whether a recount is under way: the totals shown may not have all the latest changes yet.
    bool counting() const { return m_counting; }
    // The session of the running job over several posts; none between jobs.
    const std::optional<QString> &runSession() const { return m_runSession; }
    void setRunSession(const std::optional<QString> &session) { m_runSession = session; }
    // Whether the runs logged now belong to an automatic scan.
    bool sessionAuto() const { return m_sessionAuto; }
    void setSessionAuto(bool on) { m_sessionAuto = on; }
    // Whether a run was logged since the flag was last cleared.
    bool loggedRun() const { return m_loggedRun; }
    void setLoggedRun(bool on) { m_loggedRun = on; }
    int runsVersion() const { return m_runsVersion; }
    void raiseRunsVersion();
    int deletionsVersion() const { return m_deletionsVersion; }
    void raiseDeletionsVersion();

    // Why the history is off for this run (the store's own words, with what to do); empty while
    // it works. Learnt whenever the model reads or writes the history.
    const QString &notice() const { return m_notice; }
    // While the file of an earlier run is checked before anything is saved to it, that it is, or
    // why the check could not read it yet; empty otherwise.
    const QString &checking() const { return m_checking; }
    // What became of the changes the last run kept for the history (saved now, or their file
    // refused and where it was put); empty when it kept none.
    const QString &keptNote() const { return m_keptNote; }
    void setKeptNote(const QString &note);
    // While the window waits for the history to take this run's changes before it closes, that
    // it does; empty otherwise. It stands before every other word of the history until then.
    const QString &closeNote() const { return m_closeNote; }
    void setCloseNote(const QString &note);
    // Publishes the store's state; the first time the history is found off, the status line
    // says so too.
    void check();
    // Why the last history write failed: the store's own reason, or a plain sentence.
    QString writeError() const;
    // What keeps the writes held for the history from it (the check of its file, another program's lock).
    QString heldReason() const;

    // Recounts a stored post and brings its row (through postCounted) and the totals up to date.
    // A post counted while writes wait for the history is counted again by syncHeld().
    void syncPost(const QString &url);
    // Recounts the posts counted while writes waited for the history, once it has taken them:
    // until then their counts lack what it held (a deletion's steps, a check's verdicts).
    void syncHeld();
    // Whether the run was stored.
    bool logRun(const ScanStore::Run &run, const QList<ScanStore::Item> &items);
    // The run with the session it belongs to, as logRun() stores it.
    ScanStore::Run inSession(const ScanStore::Run &run) const;
    // What follows a run that was logged (or tried), when it was written elsewhere.
    void runLogged();
    // The run of a scan or deletion that failed; whether it was stored (an address that is no
    // post has nothing to store).
    bool logFailedScan(const QString &url, const QString &note);
    bool logFailedRemoval(const QString &url, int count, const QString &note);

signals:
    void statsChanged();
    void runsVersionChanged();
    void deletionsVersionChanged();
    void noticeChanged();
    void checkingChanged();
    void keptNoteChanged();
    void closeNoteChanged();
    // A stored post was recounted; its row in the post list takes the counts.
    void postCounted(const QString &url, const ScanStore::Counts &counts);

private:
    // Sets a field and announces it when it changed; whether it did.
    template <typename T>
    bool update(T &field, const T &value, void (HistoryState::*changed)());

    ScanStore *m_store = nullptr;
    StatusLine &m_status;
    ScanStore::Stats m_stats;
    int m_statsTaken = 0;
    StoreThread *m_thread = nullptr;
    bool m_counting = false;
    bool m_countAgain = false;
    std::optional<QString> m_runSession;
    bool m_sessionAuto = false;
    bool m_loggedRun = false;
    int m_runsVersion = 0;
    int m_deletionsVersion = 0;
    QString m_notice;
    QString m_checking;
    QString m_keptNote;
    QString m_closeNote;
    bool m_noticeShown = false;
    QSet<QString> m_heldCounts;   // posts counted while writes waited for the history
};
