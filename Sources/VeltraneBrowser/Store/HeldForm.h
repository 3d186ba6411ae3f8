#pragma once
// A write of the history as data: the writer's name and its arguments in JSON, so that a write
// held for the history's thread can be kept on disk and made by a later start. Read back
// strictly: anything but what keep() writes is refused (DecodeError), naming where it is wrong.
//
//   const QJsonObject kept = HeldForm::form("markKept", {HeldForm::keep(site), HeldForm::keep(ids), ...});
//   HistoryHealth::Write write = HeldForm::replay(kept);   // made on any store of the file

#include "Store/HistoryHealth.h"
#include "Store/StoreValues.h"
#include "Store/TextHashes.h"
#include "Wire/Comment.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ScanStore;

class HeldForm {
public:
    HeldForm() = delete;

    using PostKey = vt::store::PostKey;
    using AIAnswer = vt::store::AIAnswer;
    using Run = vt::store::Run;
    using Item = vt::store::Item;
    using Post = vt::store::Post;
    using Found = vt::store::Found;
    using Gone = vt::store::Gone;

    static QJsonObject form(const char *name, const QJsonArray &args);
    static QJsonValue keep(const QString &value);
    static QJsonValue keep(const QStringList &value);
    static QJsonValue keep(const QDateTime &value);
    static QJsonValue keep(bool value);
    static QJsonValue keep(int value);
    static QJsonValue keep(const std::optional<QString> &value);
    static QJsonValue keep(const QList<Comment> &value);
    static QJsonValue keep(const TextHashes &value);
    static QJsonValue keep(const QList<AIAnswer> &value);
    static QJsonValue keep(const PostKey &value);
    static QJsonValue keep(Gone value);
    static QJsonValue keep(const QHash<QString, qint64> &value);
    static QJsonValue keep(const Run &value);
    static QJsonValue keep(const std::optional<Run> &value);
    static QJsonValue keep(const std::optional<QStringList> &value);
    static QJsonValue keep(const QList<Item> &value);
    static QJsonValue keep(const Post &value);
    static QJsonValue keep(const QList<Found> &value);

    // The same write without what the owner chose not to store: no comment's text, author name,
    // author id or avatar, only each text's hash, and made so (as a direct write would be) whatever
    // the choice when it is made.
    static QJsonObject withoutTexts(const QJsonObject &kept);

    // The write a form gives, made on any store of the file; throws DecodeError on data no writer
    // of the store gave, naming `path`.
    static HistoryHealth::Write replay(const QJsonObject &kept, const QString &path = QString());

private:
    static void unkeep(const QJsonValue &value, const QString &path, QString &out);
    static void unkeep(const QJsonValue &value, const QString &path, QStringList &out);
    static void unkeep(const QJsonValue &value, const QString &path, QDateTime &out);
    static void unkeep(const QJsonValue &value, const QString &path, bool &out);
    static void unkeep(const QJsonValue &value, const QString &path, int &out);
    static void unkeep(const QJsonValue &value, const QString &path, std::optional<QString> &out);
    static void unkeep(const QJsonValue &value, const QString &path, QList<Comment> &out);
    static void unkeep(const QJsonValue &value, const QString &path, TextHashes &out);
    static void unkeep(const QJsonValue &value, const QString &path, QList<AIAnswer> &out);
    static void unkeep(const QJsonValue &value, const QString &path, PostKey &out);
    static void unkeep(const QJsonValue &value, const QString &path, Gone &out);
    static void unkeep(const QJsonValue &value, const QString &path, QHash<QString, qint64> &out);
    static void unkeep(const QJsonValue &value, const QString &path, Run &out);
    static void unkeep(const QJsonValue &value, const QString &path, std::optional<Run> &out);
    static void unkeep(const QJsonValue &value, const QString &path, std::optional<QStringList> &out);
    static void unkeep(const QJsonValue &value, const QString &path, QList<Item> &out);
    static void unkeep(const QJsonValue &value, const QString &path, Post &out);
    static void unkeep(const QJsonValue &value, const QString &path, QList<Found> &out);
    // The write `write` makes with the arguments in `args`.
    template <typename Result, typename... Params>
    static HistoryHealth::Write replayOf(Result (ScanStore::*write)(Params...), const QJsonArray &args,
                                         const QString &path);
};
