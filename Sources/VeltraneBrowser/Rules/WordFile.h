#pragma once
// The word files the rules read: where the application's own live, and how a file's text splits
// into lines.

#include <QString>
#include <QStringList>

class WordFile {
public:
    WordFile() = delete;

    // Where the application's own word files live (compiled-in resources).
    static QString resourceFolder();
    // Lines of a word file: split at every newline kind, trimmed of spaces and tabs, empty
    // lines dropped.
    static QStringList lines(const QString &content);
};
