/*
 * Counts, per folder-resolved key, the process's open connections to each history file under one
 * mutex: opening() adds one, closed() takes one away and drops the key at zero, and
 * whileUnopened() runs its callback only while the key is absent.
 */
#include "Store/HistoryConnections.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace {

struct Registry {
    std::mutex mutex;
    QHash<QString, int> open;
};

Registry &registry()
{
    static Registry all;
    return all;
}

}   // namespace

QString HistoryConnections::keyOf(const QString &path)
{
    const QFileInfo file(path);
    // canonicalFilePath() is empty for a folder that does not exist yet, so the cleaned absolute
    // folder stands in.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(file.absolutePath()) : folder) + QLatin1Char('/') + file.fileName();
}

QString HistoryConnections::opening(const QString &path)
{
    const QString key = keyOf(path);
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    ++r.open[key];
    return key;
}

void HistoryConnections::closed(const QString &key)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    const auto at = r.open.find(key);
    if (at == r.open.end())
        return;
    // The key is removed at zero, so contains() means at least one connection is open.
    if (--at.value() <= 0)
        r.open.erase(at);
}

bool HistoryConnections::whileUnopened(const QString &path, const std::function<void()> &plain)
{
    const QString key = keyOf(path);
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    if (r.open.contains(key))
        return false;
    // `plain` runs under the mutex, so opening() blocks meanwhile; it must not call these
    // functions itself.
    plain();
    return true;
}
