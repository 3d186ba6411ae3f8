#pragma once
// Whether one history file may be written, shared by every connection of this application to it.
// A file that existed before the run is checked once, whole (PRAGMA quick_check on a connection of
// its own), before the first write: a write of the history's thread that comes earlier waits for the
// check, and one of the window's is held in line and made on that thread once the check passed
// (hold()), so that the window never waits for it. Once any
// connection finds the file damaged, of a newer version or otherwise unfit, every connection stops:
// no write, no checkpoint, and the file, its log and the log's index are left as they are.
//
//   auto health = std::make_shared<HistoryHealth>();
//   window.shareHealth(health);
//   side.shareHealth(health);
//   health->awaitCheck(path);   // on the history's own thread, first

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>

class ScanStore;

class HistoryHealth {
public:
    // Whether the file is known fit: checked whole, or made by this run.
    bool sound() const { return m_state.load() == State::sound; }
    // Why the history is off for every connection; empty while it is not.
    QString reason() const;
    bool failed() const { return m_state.load() == State::failed; }

    // Nothing to check: the file is new or kept in memory.
    void markSound();
    // Stops every connection; the first reason stays.
    void fail(const QString &reason);
    // Checks the file at `path` unless that was done or is under way elsewhere (then waits for
    // it); whether the file may be written.
    bool awaitCheck(const QString &path);
    // How the check reads a file with a log left beside it: the log's index only read when
    // `keepIndex`, and a version above `newest` (a newer copy's change in the log) taken for unfit
    // with `newerText`. Set before the check starts.
    void planCheck(bool keepIndex, qint64 newest, const QString &newerText);

    // A write that must not wait for the check, on a store of its own.
    using Write = std::function<bool(ScanStore &)>;
    enum class Hold {
        writeNow,   // the file is fit and every write held before was made
        held,       // taken in line: writeHeld() makes it once the check passed
        refused,    // the file is unfit: never written
    };
    Hold hold(Write write);
    // After the check passed, on the history's thread: makes the writes held, in order, on
    // `store`; from then on none is held. How many were made, and the reasons of those that failed.
    struct Made {
        int writes = 0;
        QStringList failures;
    };
    Made writeHeld(ScanStore &store);
    // Whether writes are held no more: the file is fit and those held were made.
    bool caughtUp() const;
    // Called on the checking thread as the check starts: lets a test hold it there. Set before.
    std::function<void()> whileChecking;

    // Which of the log and its index were beside the file before this run first opened it (noted
    // once): those SQLite makes for a file found unfit are taken away again by the last to close.
    void noteSides(bool log, bool index);
    bool logBefore() const { return m_logBefore.load(); }
    bool indexBefore() const { return m_indexBefore.load(); }
    bool unchecked() const { return m_state.load() == State::unchecked; }
    // A connection opened, or closed: whether it was the last one open.
    void opened() { m_open.fetch_add(1); }
    bool closed() { return m_open.fetch_sub(1) == 1; }
    // Removes the empty log and the index this run made beside a file found unfit.
    void removeOwnSides(const QString &path) const;

    // The reason quick_check gives for the file at `path`; empty when it is sound. With
    // `keepIndex` the log's index is only read, never written (a file not yet known fit), and
    // `version` takes the user_version read through the log.
    static QString check(const QString &path, bool keepIndex = false, qint64 *version = nullptr);
    // The address SQLite opens the file at `path` by to read it without writing it.
    static QByteArray readOnlyName(const QString &path, bool keepIndex);

private:
    enum class State { unchecked, checking, sound, failed };
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    std::atomic<State> m_state{State::unchecked};
    QString m_reason;
    bool m_keepIndex = false;
    qint64 m_newest = LLONG_MAX;
    QString m_newerText;
    QList<Write> m_held;
    bool m_caughtUp = false;
    std::atomic<bool> m_sidesNoted{false};
    std::atomic<bool> m_logBefore{false};
    std::atomic<bool> m_indexBefore{false};
    std::atomic<int> m_open{0};
};
