#pragma once
// The history file and those SQLite keeps beside it, looked at and kept without SQLite: what stands
// at each name, what the file's header promises, the owner-only modes, the folders made for it,
// and a log left beside a file that is gone. A descriptor of the file opened and closed here would
// drop the locks this process's connections hold on it: the header is read, and a log kept aside,
// only while none of them has the file open (HistoryConnections).

#include <QString>

#include <optional>

class HistoryFiles {
public:
    HistoryFiles() = delete;

    // The names SQLite adds to the history file's for its rollback journal, log and log's index.
    static constexpr const char *sideFiles[] = {"-journal", "-wal", "-shm"};

    // What lstat() finds at a path: nothing, a link, a plain file or something else (a pipe, a folder).
    enum class Entry { nothing, link, file, other };
    static Entry lookAt(const QString &path, qint64 *size = nullptr);

    // Whether the file's header promises more pages than the file holds. Only trusted when
    // no journal or log is waiting to be replayed, since those may legitimately complete it.
    static bool looksTruncated(const QString &path);
    // The user_version the file's header holds, read without SQLite: opening a file in write-ahead
    // mode, even to read it, makes its -wal and -shm files, and a newer file is never changed.
    static std::optional<qint64> headerVersion(const QString &path);

    // The file (made when missing and `create`) readable by the owner alone, narrowed by its name.
    static void keepPrivate(const QString &path, bool create);
    // A write-ahead log beside a file that is gone or empty belongs to another history (one the
    // owner moved away, damaged, without its log): replayed into a new file it would damage it. It
    // is kept aside under a name of its own, with its index, rather than removed.
    static void keepOrphanedLogAside(const QString &path);
    // Creates the missing folders of `dir` one by one, each readable by the owner only.
    static void makeFolders(const QString &dir);
};
