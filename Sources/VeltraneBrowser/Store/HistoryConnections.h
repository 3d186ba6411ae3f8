#pragma once
// This process's SQLite connections to each history file.
//
// On Linux, closing any descriptor of a file drops every lock the process holds on it, and SQLite
// never takes its locks again: its connections would go unseen by other programs (one that reads
// the history and closes takes itself for the last user and removes the log under them). So the
// history, its log and its index are opened with a plain descriptor only while no connection of
// this process has the file open, and no connection opens meanwhile.
//
//   const QString key = HistoryConnections::opening(path);   // before sqlite3_open_v2()
//   ...
//   HistoryConnections::closed(key);                          // after sqlite3_close_v2()
//   HistoryConnections::whileUnopened(path, [&] { /* open, read, close */ });

#include <QString>

#include <functional>

class HistoryConnections {
public:
    // Counts a connection to `path` about to open; the key to give closed().
    static QString opening(const QString &path);
    static void closed(const QString &key);

    // Runs `plain` while no connection of this process has `path` open, holding new connections
    // back meanwhile; false, without running it, while one has.
    static bool whileUnopened(const QString &path, const std::function<void()> &plain);

private:
    // The file's folder as the system resolves it, and its name: two spellings of one folder (a
    // link the owner made to it) are one file.
    static QString keyOf(const QString &path);
};
