#pragma once
// The writes held for the history while it cannot take them (the check of an earlier run's file,
// another program's lock), kept on disk as they are held and made in their history exactly once,
// whatever is killed when and however many copies of the program run.
//
// A run that holds writes keeps them in a file of its own beside the history,
// "<history>-held-<run>.json", owner-only: a first line binding it to its history (the identity
// the history holds, or, before that could be read, the history's path and inode), then one line a
// write, numbered from 1, appended and synced to the disk before the write returns; a write that
// does not fit leaves the file as it was and is refused, and so is every write after it until
// those held before were made (none is made without the one before). The run keeps the file
// locked (flock, not a lock of the history's), made and locked under a name of its own before it
// is put in place, so that another copy never finds it unlocked. A write is made in the history in
// the same transaction that records its run's number there: a replay skips what is in, a second
// copy finds it made. A later start takes every such file no running copy holds, and an earlier
// version's "<history>-held.json", refuses whole (moved aside) one that is damaged, not the
// owner's own and private, bound to another history or numbered out of order, says one that ends
// in a line cut short (the whole lines before it are made), and removes each once its writes are in.
//
//   auto held = std::make_shared<HeldWrites>(path);
//   health->keeping = [held](HistoryHealth::Held &write) { return held->keep(write); };
//   const HeldWrites::Taken earlier = held->take(*HeldWrites::identity(side));   // after the check
//   health->holdFirst(earlier.writes);

#include "Store/HistoryHealth.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

class ScanStore;

class HeldWrites {
    Q_DECLARE_TR_FUNCTIONS(HeldWrites)

public:
    explicit HeldWrites(const QString &history);
    // Lets go of the files: those with writes still to be made stay for the next start.
    ~HeldWrites();
    HeldWrites(const HeldWrites &) = delete;
    HeldWrites &operator=(const HeldWrites &) = delete;

    // An earlier version's file, kept at the end of a run only.
    static QString legacyPath(const QString &history);
    // The files a run keeps its writes in: "<history>-held-*.json".
    static QString runPattern(const QString &history);
    // This run's file while it holds writes not yet made; empty otherwise.
    QString runPath() const;

    // Keeps `held` in this run's file, numbered, and makes its write one made once. Empty when it
    // is kept, else why not (the file then stays as it was).
    QString keep(HistoryHealth::Held &held);
    // The history's identity, once read: files begun from now on are bound to it.
    void bind(const QString &identity);

    struct Taken {
        QList<HistoryHealth::Held> writes;   // in order, each made once
        QStringList refusals;                // the files refused, why, and where they were put
        int files = 0;
    };
    // Takes the files of earlier runs (and of copies that ended) for the history whose identity
    // is `identity`: locked until their writes were made.
    Taken take(const QString &identity);
    // Every write held was made: the files whose writes are all in go (what could not be removed
    // is said; it is never made again).
    QStringList drained();

    // Why a write was refused: it could not be kept while the history waits (`why`).
    static QString unkeptText(const QString &why);
    // What the window says of the writes refused since the first that could not be kept (those
    // after it are refused with it until every write held before was made): how many, and why.
    QString lostText() const;

    // Makes the tables of the history's identity (made once) and of the held writes made in it.
    static bool makeTables(ScanStore &store);
    // The history's identity, made once with its tables; none while it cannot be read.
    static std::optional<QString> identity(ScanStore &store);
    // Makes `write` unless the history records `number` of `run` made, and records it in the same
    // transaction. A write that fails for any other reason than a lock is recorded too: it is
    // never tried again.
    static bool makeOnce(ScanStore &store, const QString &run, qint64 number, const HistoryHealth::Write &write);
    // Called after each held write committed (a test stops the program there).
    static inline std::function<void()> whenMade;
    // Called once a run's file is made, before it is locked (a test holds the program there).
    static inline std::function<void()> whileMaking;

    // The largest file read back: a kept scan of tens of thousands of comments is a few MiB.
    static constexpr qint64 largestBytes = 256 * 1024 * 1024;

private:
    struct Taking {
        QString path;
        int fd = -1;
    };
    // Reads one file taken; throws DecodeError when it is refused. `cut`: it ends in a line cut short.
    QList<HistoryHealth::Held> read(const QString &path, const QByteArray &bytes, const QString &identity,
                                    bool *cut) const;
    QString begin();
    QString append(const QByteArray &line);
    QString refuse(const QString &path, const QString &why) const;

    QString m_history;
    mutable std::mutex m_mutex;
    QString m_identity;
    QString m_run;
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_next = 1;
    QString m_lostWhy;   // why the first write lost was not kept
    int m_lost = 0;
    QList<Taking> m_taken;
};
