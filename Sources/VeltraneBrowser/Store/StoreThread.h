#pragma once
// A second connection to the window's history on a thread of its own, for the writes the window
// must never wait for: a scan's whole record, the expiry, and the long part of an upgrade (the
// indexes and totals an older version's file lacks, which read the whole history). Work runs in
// the order it was given, one piece at a time; its result comes back as a future. The thread's
// connection copies the write-ahead log back into the file now and then, so the window's own
// connection never does.
// A history without a file (kept in memory) or one that could not be opened has no second
// connection: the work then runs at once on the window's own store.
//
// The thread's first work is the check of a file of an earlier run (HistoryHealth): the writes of
// this thread's connection wait for it; the window's are held meanwhile and made here first once it
// passed, so that the window never waits for it; a file found damaged stops both and the held
// writes are never made. A check that could not read the file (another program keeps it locked)
// is made again until one does, the work given meanwhile waiting behind it.
//
// A write of the window's that finds the file locked by another writer is not waited for on the
// window's thread: it is held in the same line and made here (ScanStore::pass), tried again
// after a pause while the lock stays. Every held write is kept on disk as it is held (HeldWrites):
// those an earlier run or another copy kept are put first in line once the check passed, each
// made once; the log is copied back into the file whole at the end, so that the file alone holds
// the history.
//
// The window's store reads a file of an earlier run as it is until the check passed; then this
// thread's connection makes the quick changes of an upgrade (columns, the log switched on) before
// any other work, and the window's store ends its open reading alone. The rest of the upgrade is
// made here too, a part at a time, and each part gives way, rolled back, to a write of the window's connection
// waiting for the file (WriteTurn), so that the window neither waits for it nor loses a write. A
// part that gave way is made again once the window's writes have stopped for a while. Until
// the upgrade is done the window's store reads through the slower ways its file allows.
//
//   StoreThread writer(&store);
//   QFuture<bool> done = writer.run<bool>([](ScanStore &side) { return side.purge(); });

#include "Store/ScanStore.h"
#include "Store/WriteTurn.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class HeldWrites;
class HistoryHealth;
class QTimer;

class StoreThread : public QObject {
    Q_OBJECT
public:
    // `store` is the window's; it must outlive this. Its log's checkpoints are left to this
    // thread, and, when it has not opened yet, the expiry its open would start and the long part
    // of an upgrade too.
    explicit StoreThread(ScanStore *store, QObject *parent = nullptr);
    // Finishes the work already given, then stops; an upgrade under way is rolled back to its
    // last part made, and the next open goes on from there. The writes still held are kept in
    // their file; the log is copied back into the history file.
    ~StoreThread() override;
    // The same end, earlier: for an owner whose parts wait on this thread's work, while they
    // still live. Work given after it is made at once on the window's store. The writes still
    // held stay in their file for the next start.
    void finish();

    // Runs `work` on the thread's connection (or at once on the window's store, see above).
    // Its future ends on this object's thread: wait for it there by the event loop (a
    // continuation, co_await), never by a blocking wait; its result alone is there at once.
    template <typename T>
    QFuture<T> run(std::function<T(ScanStore &)> work)
    {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        post([this, promise, work = std::move(work)](ScanStore &store) {
            promise->addResult(work(store));
            finishHere([promise] { promise->finish(); });
        });
        return future;
    }

    // The window's store this thread writes and reads beside.
    ScanStore *store() const { return m_store; }

    // Whether the work runs on a thread of its own (known once the window's store opened). The
    // first call starts the rest of an upgrade the window's open left.
    bool separate();

    // Whether the rest of an upgrade is under way.
    bool upgrading() const { return m_upgrading; }
    // How many of the window's writes wait for the history (its check, or another program's lock).
    qsizetype heldCount() const;
    // The pause before the held writes are tried again while another writer keeps the file.
    static constexpr int heldPauseMs = 1000;
    static constexpr int longestHeldPauseMs = 16000;
    // How long the end waits for this application's readers of the history to let go.
    static constexpr int readersAtEndMs = 5000;
    // The turn the window's connection and this thread's share.
    WriteTurn &turn() { return *m_turn; }

    // The pause before a check that could not read the file is made again; doubled each time, up
    // to the longest.
    static constexpr int checkPauseMs = 1000;
    static constexpr int longestCheckPauseMs = 16000;

    // Rows of one expiry step on the thread: short, so that a write of the window waits little.
    static constexpr int expiryBatch = 100;
    // The quiet the window's writes leave before a part that gave way is made again; doubled each
    // time it gives way again, up to the longest, so that steady writes do not make it again and
    // again in vain.
    static constexpr int quietMs = 250;
    static constexpr int longestQuietMs = 2000;

signals:
    // The upgrade ended: every part made, or not (the file was locked or could not be written; the
    // next open goes on).
    void upgraded(bool complete);
    // The check at the start found the file unfit: every connection to it has stopped.
    void unfit();
    // The check at the start began, or a try could not read the file and it is to be tried
    // again: ScanStore::checkWaitReason() says why.
    void checkChanged();
    // The check at the start passed and the window's writes held until then are in the file,
    // but for those whose reasons `failures` gives; a window's store that waited for it opens at
    // its next read. Not sent when no check was needed (a new file) and no write was held.
    void caughtUp(const QStringList &failures);
    // The changes an earlier run kept for the history were made in it (`count` of them, failures
    // among them are in caughtUp's), or their file was refused (`refusal` says why and where it
    // is), or a change could not be kept on disk, or a file whose changes were made not removed.
    void keptMade(int count);
    void keptRefused(const QString &refusal);

private:
    void post(std::function<void(ScanStore &)> job);
    // Ends an answer's future on this object's thread, where the window attaches its
    // continuations: in this Qt, one attached while another thread ends the future can run twice
    // (the second time on a spent promise). The result itself is there at once for a blocking read.
    void finishHere(std::function<void()> finish);
    // On the thread: the check at the start, made until it read the file, then the held writes;
    // `windowHeld`: the window's store waited for it.
    void check(ScanStore *side, const std::shared_ptr<HistoryHealth> &health, const QString &path, bool windowHeld);
    // On the thread: puts the writes earlier runs kept first in line, once the history's identity
    // could be read (false until then).
    bool takeKept(ScanStore *side);
    // Tells the window, on this object's thread.
    void sayRefused(const QString &refusal);
    // On the thread: makes the writes held, then keeps those still held in their file (when one
    // was read or written); a lock that kept one out has them tried again later.
    void makeHeld(ScanStore *side, const std::shared_ptr<HistoryHealth> &health, bool windowHeld);
    // Has the thread make the writes held after the check passed (a write the file's lock kept
    // out of the window's connection), unless under way.
    void catchUp();
    // Starts the rest of an upgrade the window's open left, unless under way or none is left.
    void startUpgrade();
    // On the thread: makes the next part of the upgrade, then the one after, behind other work.
    void upgradeStep();
    // On the thread: makes the part that gave way again once the window's writes have stopped.
    void resumeUpgrade();

    ScanStore *m_store;
    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;   // lives on the thread; its queued calls are the work
    std::unique_ptr<ScanStore> m_side;
    std::shared_ptr<WriteTurn> m_turn = std::make_shared<WriteTurn>();
    bool m_decided = false;
    bool m_finished = false;
    bool m_upgrading = false;
    QString m_log;
    QTimer *m_resume = nullptr;   // on the thread, like the two below
    int m_quietMs = quietMs;
    bool m_gaveWay = false;   // the last part tried gave way
    bool m_catchingUp = false;
    int m_heldPauseMs = heldPauseMs;
    // The held writes on disk; none for a history in memory.
    std::shared_ptr<HeldWrites> m_heldWrites;
    // On the thread: whether earlier runs' writes were taken, and how many of them are still to be made.
    bool m_keptTaken = false;
    qsizetype m_keptLeft = 0;
};
