#pragma once
// Whether one history file may be written, shared by every connection of this application to it.
// A file that existed before the run is checked once, whole (PRAGMA quick_check on a connection of
// its own), before the first write: a write of the history's thread that comes earlier waits for the
// check, and one of the window's is held in line and made on that thread once the check passed
// (hold()), so that the window never waits for it. A check that could not read the file (another
// program keeps it locked, a read error) has not passed: the writes stay held, unreadReason() says
// why, and a later check tries again. Once any
// connection finds the file damaged, of a newer version or otherwise unfit, every connection stops:
// no write, no checkpoint, and the file, its log and the log's index are left as they are.
//
//   auto health = std::make_shared<HistoryHealth>();
//   window.shareHealth(health);
//   side.shareHealth(health);
//   health->awaitCheck(path);   // on the history's own thread, first

#include <QJsonObject>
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
    // it); whether the file may be written. False as well when the check could not read the file
    // (failed() tells the two apart); the next call checks again. `stopped` ends a check under
    // way, or spares it, as the application ends.
    bool awaitCheck(const QString &path, const std::function<bool()> &stopped = {});
    // Why the last check could not read the file; empty once a check read it, or before any failed so.
    QString unreadReason() const;
    // Whether the last check could not read the file because the disk it is on is full: waiting
    // for it is waiting for the owner to free space.
    bool unreadForFullDisk() const;
    // Whether it could not because another program kept the file locked.
    bool unreadForLock() const;
    // How long a check waits for a lock another program holds on the file before it gives up
    // (and is tried again later). Set before the check starts.
    int lockWaitMs = 5000;
    // How the check reads a file with a log left beside it: the log's index only read when
    // `keepIndex`, and a version above `newest` (a newer copy's change in the log) taken for unfit
    // with `newerText`. Set before the check starts.
    void planCheck(bool keepIndex, qint64 newest, const QString &newerText);

    // A write that must not wait for the check, on a store of its own, and the same as data
    // (`kept`: the writer's name and arguments, for the file the writes still held at the end of
    // the run are kept in; empty for one that cannot be kept).
    using Write = std::function<bool(ScanStore &)>;
    struct Held {
        Write write;
        QJsonObject kept;
    };
    enum class Hold {
        writeNow,   // the file is fit and every write held before was made
        held,       // taken in line: writeHeld() makes it once the check passed
        refused,    // the file is unfit: never written
        unkept,     // it could not be kept on disk as it is held (`why` says why): refused too
    };
    Hold hold(Write write, const QJsonObject &kept = {}, QString *why = nullptr);
    // A write of the window's that found the file locked by another writer: held like those
    // above, made on the history's thread after them, and the window's next writes wait behind
    // it, so that none overtakes another. False once the file is unfit (never written), or when
    // it could not be kept (`why`).
    bool handOver(Write write, const QJsonObject &kept = {}, QString *why = nullptr);
    // Keeps each write as it is held, in the order held (HeldWrites), and may make its write
    // another; empty, or why it could not be kept. Set before the first write is held.
    std::function<QString(Held &)> keeping;
    // Called on the history's thread once every write held was made, before another is held.
    std::function<void()> drained;
    // Writes an earlier run kept, put before every write held now.
    void holdFirst(const QList<Held> &writes);
    // After the check passed, on the history's thread: makes the writes held, in order, on
    // `store`; from then on none is held. How many were made, and the reasons of those that failed.
    // A write the file's lock kept out (`blocked`) stays held, with those after it, for a later try.
    struct Made {
        int writes = 0;
        QStringList failures;
        bool blocked = false;
    };
    // A template so that the health needs nothing of the store it hands the writes to.
    template <typename Store>
    Made writeHeld(Store &store);
    // Whether writes are held no more: the file is fit and those held were made.
    bool caughtUp() const;
    // How many writes are held.
    qsizetype heldCount() const;
    // The writes held, as data, in order; `lost` counts those that cannot be kept.
    QList<QJsonObject> keptWrites(qsizetype *lost = nullptr) const;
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
    // Removes the empty log and the index this run made beside a file found unfit, unless another
    // program has the file or that index open.
    void removeOwnSides(const QString &path) const;

    // What quick_check makes of the file at `path`. With `keepIndex` the log's index is only read,
    // never written (a file not yet known fit), unless SQLite cannot read through it so (a log
    // that holds nothing it reads; read marks another program's readers moved): then the index is
    // written as any reader's is, and made again from the log when no other program has it.
    struct Checked {
        enum class Verdict { sound, unfit, unread };
        Verdict verdict = Verdict::sound;
        QString reason;          // why it is unfit, or could not be read
        qint64 version = 0;      // the user_version, read through the log
        bool diskFull = false;   // could not be read because the disk is full
        bool locked = false;     // could not be read because another program kept it locked
    };
    static Checked check(const QString &path, bool keepIndex = false, const std::function<bool()> &stopped = {},
                         int lockWaitMs = 5000);
    // Whether a process other than this one holds a lock on the file at `path` (one that has the
    // history open, or its log's index).
    static bool lockedByOthers(const QString &path);
    // The address SQLite opens the file at `path` by to read it without writing it.
    static QByteArray readOnlyName(const QString &path, bool keepIndex);
    // Why the history is off: the file at `path` is damaged.
    static QString damagedText(const QString &path);
    // Why nothing is written yet: the check of a file of an earlier run could not read it.
    static QString unreadText(const QString &path, bool locked, const QString &detail);
    // Why nothing is written yet: the disk the file at `path` is on is full.
    static QString fullDiskText(const QString &path);
    // Whether a failure of SQLite's (its code `primary`, the system's `error`) on the file at
    // `path` comes of a full disk: SQLite says so only for its writes, a read that must grow the
    // log's index fails as an I/O error.
    static bool diskFull(const QString &path, int primary, int error);

private:
    // A write-ahead log's header; its frames follow.
    static constexpr qint64 logHeaderBytes = 32;
    // One read of the file for check(); `primary` and `detail` get SQLite's answer.
    static Checked checkOnce(const QString &path, bool keepIndex, const std::function<bool()> &stopped, int lockWaitMs,
                             int *primary, QString *detail);

    enum class State { unchecked, checking, sound, failed };
    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    std::atomic<State> m_state{State::unchecked};
    QString m_reason;
    QString m_unread;
    bool m_unreadFull = false;
    bool m_unreadLocked = false;
    quint64 m_tries = 0;   // checks that ended without a verdict
    bool m_keepIndex = false;
    qint64 m_newest = LLONG_MAX;
    QString m_newerText;
    QList<Held> m_held;
    bool m_caughtUp = false;
    std::atomic<bool> m_sidesNoted{false};
    std::atomic<bool> m_logBefore{false};
    std::atomic<bool> m_indexBefore{false};
    std::atomic<int> m_open{0};
};

template <typename Store>
HistoryHealth::Made HistoryHealth::writeHeld(Store &store)
{
    Made made;
    for (;;) {
        Held next;
        {
            std::lock_guard lock(m_mutex);
            if (m_state.load() != State::sound)
                return made;
            if (m_held.isEmpty()) {
                m_caughtUp = true;
                if (drained)
                    drained();
                return made;
            }
            // Stays held, and so kept at an end that comes meanwhile, until it was made.
            next = m_held.first();
        }
        const bool done = next.write(store);
        std::lock_guard lock(m_mutex);
        // Another writer kept the file: this one and those after it are tried again later.
        if (!done && store.lockedOut()) {
            made.blocked = true;
            return made;
        }
        if (m_state.load() != State::sound)   // found unfit meanwhile: nothing more is made
            return made;
        m_held.removeFirst();
        ++made.writes;
        if (!done)
            made.failures << store.lastError();
    }
}
