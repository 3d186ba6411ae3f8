/*
 * Keeps the writes a run could not make in one JSON file beside the history, and reads them back.
 * save() writes the whole list with a format tag, a version and the history path through
 * DataFolder::write, or removes the file when the list is empty. load() reads the file up to
 * largestBytes, checks the format and version, and turns each entry into a write through
 * ScanStore::replay. Every read or decode failure lands in one catch, after which the file is
 * moved aside and a refusal message is returned with no writes.
 */
#include "Store/HeldFile.h"

#include "Base/DataFolder.h"
#include "Store/ScanStore.h"
#include "Wire/JsonReader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kFormat = QStringLiteral("veltrane-held-writes");
constexpr qint64 kVersion = 1;

}   // namespace

QString HeldFile::pathOf(const QString &history)
{
    // The file sits next to the history under a fixed suffix: a history "scans.db" gives
    // "scans.db-held.json".
    return history + QStringLiteral("-held.json");
}

QString HeldFile::save(const QString &history, const QList<QJsonObject> &writes)
{
    // An empty list leaves no file at all, so a later load() finds nothing and returns no writes
    // and no refusal.
    if (writes.isEmpty()) {
        remove(history);
        return QString();
    }
    QJsonArray list;
    for (const QJsonObject &write : writes)
        list.append(write);
    const QJsonObject file{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("version"), kVersion},
                           {QStringLiteral("history"), history},
                           {QStringLiteral("writes"), list}};
    // The result is DataFolder::write's message, passed through as it comes.
    return DataFolder::write(pathOf(history), QJsonDocument(file).toJson(QJsonDocument::Compact));
}

HeldFile::Loaded HeldFile::load(const QString &history)
{
    Loaded loaded;
    const QString path = pathOf(history);
    // A dangling symlink makes exists() false, but it is not treated as absent: it goes on to
    // DataFolder::read like any other file.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return loaded;
    QString why;
    try {
        // A failed read becomes a DecodeError with no path, so read errors and decode errors share
        // the one catch below.
        const std::optional<QByteArray> bytes = DataFolder::read(path, largestBytes, &why);
        if (!bytes)
            throw DecodeError(QString(), why);
        const JsonReader r(JsonReader::parse(*bytes, largestBytes));
        if (r.string(QStringLiteral("format")) != kFormat)
            throw DecodeError(r.pathOf(QStringLiteral("format")), QStringLiteral("not a file of kept changes"));
        if (r.integer(QStringLiteral("version")) != kVersion)
            throw DecodeError(r.pathOf(QStringLiteral("version")), QStringLiteral("a version this one does not know"));
        const QJsonArray list = JsonReader::toArray(r.object().value(QStringLiteral("writes")),
                                                    r.pathOf(QStringLiteral("writes")));
        QList<HistoryHealth::Held> writes;
        writes.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString at = JsonReader::elementPath(r.pathOf(QStringLiteral("writes")), i);
            if (!list.at(i).isObject())
                throw DecodeError(at, QStringLiteral("not an object"));
            // Any entry that ScanStore::replay cannot decode throws, so one bad entry refuses the
            // whole file. Each write is stored together with the object it came from.
            writes.append({ScanStore::replay(list.at(i).toObject(), at), list.at(i).toObject()});
        }
        loaded.writes = std::move(writes);
        return loaded;
    } catch (const DecodeError &e) {
        why = e.message();
    }
    // Nothing of it is made, and nothing of it is lost: the owner finds it beside the history.
    QString moved;
    const QString aside = DataFolder::moveAside(path,
                                                QStringLiteral(".refused-")
                                                    + QDateTime::currentDateTime().toString(
                                                        QStringLiteral("yyyyMMdd-HHmmss")),
                                                &moved);
    qWarning("the changes kept for the history in %s were refused: %s", qPrintable(path), qPrintable(why));
    // An empty aside means the move failed. The message then names the original path, with the
    // move's own error from moved in place of a new name.
    loaded.refusal = aside.isEmpty()
        ? tr("The changes kept for the history at the end of the last run could not be read (%1: %2), so none of "
             "them were saved to it. The file could not be moved aside either (%3); move it elsewhere to keep it.")
              .arg(path, why, moved)
        : tr("The changes kept for the history at the end of the last run could not be read (%1), so none of them "
             "were saved to it. The file was kept as %2.")
              .arg(why, aside);
    return loaded;
}

void HeldFile::remove(const QString &history)
{
    const QString path = pathOf(history);
    if (!DataFolder::isLink(path) && !QFileInfo(path).isFile())
        return;
    QFile::remove(path);
}
