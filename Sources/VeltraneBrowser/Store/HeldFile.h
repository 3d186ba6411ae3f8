#pragma once
// The writes still held for the history when a run ends (its file could not be checked, or
// another program kept it locked), kept beside it until a later start makes them:
// "<history>-held.json", the owner's alone, written whole or not at all (DataFolder). Read back
// strictly: a file that is damaged, too large or not a plain file of its own is refused and
// moved aside under a name of its own, and nothing of it is made.
//
//   HeldFile::save(store.path(), health->keptWrites());   // at the end of the run
//   const HeldFile::Loaded kept = HeldFile::load(store.path());
//   health->holdFirst(kept.writes);                        // made once the check passed

#include "Store/HistoryHealth.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QList>
#include <QString>

class HeldFile {
    Q_DECLARE_TR_FUNCTIONS(HeldFile)

public:
    HeldFile() = delete;

    static QString pathOf(const QString &history);
    // Keeps `writes`, in order, in place of the file, or removes it when there are none. Empty
    // when done, else why not (the earlier file then stays as it was).
    static QString save(const QString &history, const QList<QJsonObject> &writes);

    struct Loaded {
        QList<HistoryHealth::Held> writes;   // in order; none when no file was kept or it was refused
        QString refusal;                     // why the file was refused, and where it was put
    };
    static Loaded load(const QString &history);
    // Removes the file once its writes are in the history.
    static void remove(const QString &history);

    // The largest file read back: a kept scan of tens of thousands of comments is a few MiB.
    static constexpr qint64 largestBytes = 256 * 1024 * 1024;
};
