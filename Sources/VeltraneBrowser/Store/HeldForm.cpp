/*
 * Converts each history writer's arguments to JSON and back, so a held write can be stored and
 * later rebuilt as a callable. The keep() overloads turn each argument type into a QJsonValue, and
 * form() wraps them with the writer's name. replay() looks that name up in a fixed table.
 * replayOf() checks the argument count, decodes each argument through the matching unkeep() into a
 * tuple typed from the member function's parameters, and returns a closure calling the ScanStore
 * writer. withoutTexts() strips comment texts and author details and stores a hash per comment id,
 * which replay() installs on the store for the duration of the call.
 */
#include "Store/HeldForm.h"

#include "Store/ScanStore.h"

#include "Wire/JsonReader.h"

#include <QHash>

#include <climits>
#include <memory>
#include <tuple>
#include <utility>

namespace {

// The keys of a form object: the writer's name, its positional arguments, and the id-to-hash map
// that withoutTexts() adds.
const QString kOp = QStringLiteral("op");
const QString kArgs = QStringLiteral("args");
const QString kHashes = QStringLiteral("hashes");

// The comments among a writer's arguments, by the writer's name: what the owner's choice not to
// store texts takes out of a held write.
const QHash<QString, int> commentsAt{{QStringLiteral("remember"), 2},
                                     {QStringLiteral("rememberVerdicts"), 1},
                                     {QStringLiteral("markTaken"), 2},
                                     {QStringLiteral("recordScan"), 0}};

// An empty optional is written as JSON null.
QJsonValue keepOptional(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

QJsonValue keepOptional(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

// A time is written as milliseconds since the epoch, held in a double. A missing or invalid time
// becomes null, so an invalid QDateTime and an empty optional are kept alike.
QJsonValue keepTime(const std::optional<QDateTime> &value)
{
    return value && value->isValid() ? QJsonValue(double(value->toMSecsSinceEpoch())) : QJsonValue();
}

// The reverse of keepTime(): an absent value gives nullopt, anything else must be an integer count
// of milliseconds. Callers that need a plain QDateTime turn nullopt into an invalid one.
std::optional<QDateTime> timeOf(const QJsonValue &value, const QString &path)
{
    if (JsonReader::isAbsent(value))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(JsonReader::toInteger(value, path));
}

// Reads a 64-bit integer and refuses any value that does not fit in int rather than truncating it:
// 3000000000 throws "out of range".
int intOf(const QJsonValue &value, const QString &path)
{
    const qint64 n = JsonReader::toInteger(value, path);
    if (n < INT_MIN || n > INT_MAX)
        throw DecodeError(path, QStringLiteral("out of range"));
    return int(n);
}

// Only the type is checked here; the caller reads the object's contents.
QJsonObject objectOf(const QJsonValue &value, const QString &path)
{
    if (!value.isObject())
        throw DecodeError(path, QStringLiteral("not an object"));
    return value.toObject();
}

}   // namespace

// The name must match a key of the table in replay(), or that form is refused when it is read
// back.
QJsonObject HeldForm::form(const char *name, const QJsonArray &args)
{
    return QJsonObject{{kOp, QString::fromLatin1(name)}, {kArgs, args}};
}

QJsonValue HeldForm::keep(const QString &value)
{
    return value;
}

QJsonValue HeldForm::keep(const QStringList &value)
{
    return QJsonArray::fromStringList(value);
}

// Goes through keepTime(), so an invalid time is written as null, and unkeep() reads null back as
// an invalid QDateTime.
QJsonValue HeldForm::keep(const QDateTime &value)
{
    return keepTime(value);
}

QJsonValue HeldForm::keep(bool value)
{
    return value;
}

QJsonValue HeldForm::keep(int value)
{
    return value;
}

QJsonValue HeldForm::keep(const std::optional<QString> &value)
{
    return keepOptional(value);
}

QJsonValue HeldForm::keep(const QList<Comment> &value)
{
    return Comment::toJsonArray(value);
}

// Whatever the value, null is written, and the matching unkeep() accepts nothing else. The hashes
// of stripped texts travel in the form's hashes key instead.
QJsonValue HeldForm::keep(const TextHashes &)
{
    // Made again from the texts when they are written.
    return QJsonValue();
}

// Each answer becomes an object holding its id, its hash and the three scores; unkeep() reads the
// scores back through AIScore::fromJson.
QJsonValue HeldForm::keep(const QList<AIAnswer> &value)
{
    QJsonArray out;
    for (const AIAnswer &a : value)
        out.append(QJsonObject{{QStringLiteral("id"), a.id},
                               {QStringLiteral("hash"), a.hash},
                               {QStringLiteral("score"),
                                QJsonObject{{QStringLiteral("spam"), a.score.spam},
                                            {QStringLiteral("abuse"), a.score.abuse},
                                            {QStringLiteral("sexual"), a.score.sexual}}}});
    return out;
}

QJsonValue HeldForm::keep(const PostKey &value)
{
    return QJsonObject{{QStringLiteral("site"), value.site}, {QStringLiteral("url"), value.url}};
}

// Any value other than withThread is written as "fromSite". unkeep() accepts only these two
// strings.
QJsonValue HeldForm::keep(vt::store::Gone value)
{
    return value == vt::store::Gone::withThread ? QStringLiteral("withThread") : QStringLiteral("fromSite");
}

// Each key becomes an object member with its count as the value. unkeep() requires every value to
// be an integer.
QJsonValue HeldForm::keep(const QHash<QString, qint64> &value)
{
    QJsonObject out;
    for (auto it = value.constBegin(); it != value.constEnd(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// The kind is written by name through Run::kindName(). unkeep() accepts only the Scan and Delete
// names.
QJsonValue HeldForm::keep(const Run &value)
{
    return QJsonObject{{QStringLiteral("id"), value.id},
                       {QStringLiteral("session"), value.session},
                       {QStringLiteral("kind"), Run::kindName(value.kind)},
                       {QStringLiteral("site"), value.site},
                       {QStringLiteral("post"), value.post},
                       {QStringLiteral("at"), keepTime(value.at)},
                       {QStringLiteral("total"), value.total},
                       {QStringLiteral("flagged"), value.flagged},
                       {QStringLiteral("added"), value.added},
                       {QStringLiteral("deleted"), value.deleted},
                       {QStringLiteral("failed"), value.failed},
                       {QStringLiteral("note"), value.note},
                       {QStringLiteral("automatic"), value.automatic},
                       {QStringLiteral("partial"), value.partial}};
}

QJsonValue HeldForm::keep(const std::optional<Run> &value)
{
    return value ? keep(*value) : QJsonValue();
}

QJsonValue HeldForm::keep(const std::optional<QStringList> &value)
{
    return value ? keep(*value) : QJsonValue();
}

// aiProb is written as null when empty; unkeep() requires every other field.
QJsonValue HeldForm::keep(const QList<Item> &value)
{
    QJsonArray out;
    for (const Item &i : value)
        out.append(QJsonObject{{QStringLiteral("id"), i.id},
                               {QStringLiteral("state"), i.state},
                               {QStringLiteral("kind"), i.kind},
                               {QStringLiteral("reason"), i.reason},
                               {QStringLiteral("aiProb"), keepOptional(i.aiProb)},
                               {QStringLiteral("hits"), QJsonArray::fromStringList(i.hits)},
                               {QStringLiteral("fresh"), i.fresh}});
    return out;
}

// scannedAt and fullAt both go through keepTime(). unkeep() turns a null scannedAt into an invalid
// time but keeps fullAt optional.
QJsonValue HeldForm::keep(const Post &value)
{
    return QJsonObject{{QStringLiteral("site"), value.site},
                       {QStringLiteral("url"), value.url},
                       {QStringLiteral("title"), value.title},
                       {QStringLiteral("scannedAt"), keepTime(value.scannedAt)},
                       {QStringLiteral("total"), value.total},
                       {QStringLiteral("flagged"), value.flagged},
                       {QStringLiteral("watched"), value.watched},
                       {QStringLiteral("deleted"), value.deleted},
                       {QStringLiteral("thumbnail"), keepOptional(value.thumbnail)},
                       {QStringLiteral("fullAt"), keepTime(value.fullAt)},
                       {QStringLiteral("address"), keepOptional(value.address)},
                       {QStringLiteral("partial"), value.partial}};
}

// comments is an optional count, written as null when empty and read back with optionalInteger.
QJsonValue HeldForm::keep(const QList<Found> &value)
{
    QJsonArray out;
    for (const Found &f : value)
        out.append(QJsonObject{{QStringLiteral("site"), f.site},
                               {QStringLiteral("url"), f.url},
                               {QStringLiteral("title"), f.title},
                               {QStringLiteral("thumbnail"), keepOptional(f.thumbnail)},
                               {QStringLiteral("address"), keepOptional(f.address)},
                               {QStringLiteral("comments"), f.comments ? QJsonValue(*f.comments) : QJsonValue()}});
    return out;
}

// Each unkeep() is the reverse of the keep() for the same type. It fills `out` in place and throws
// DecodeError naming `path` when the type is wrong.
void HeldForm::unkeep(const QJsonValue &value, const QString &path, QString &out)
{
    out = JsonReader::toString(value, path);
}

void HeldForm::unkeep(const QJsonValue &value, const QString &path, QStringList &out)
{
    out = JsonReader::toStrings(value, path);
}

void HeldForm::unkeep(const QJsonValue &value, const QString &path, QDateTime &out)
{
    // Null becomes an invalid QDateTime, matching keep(), which writes an invalid time as null.
    out = timeOf(value, path).value_or(QDateTime());
}

void HeldForm::unkeep(const QJsonValue &value, const QString &path, bool &out)
{
    out = JsonReader::toBool(value, path);
}

void HeldForm::unkeep(const QJsonValue &value, const QString &path, int &out)
{
    out = intOf(value, path);
}

void HeldForm::unkeep(const QJsonValue &value, const QString &path, std::optional<QString> &out)
{
    out = JsonReader::isAbsent(value) ? std::nullopt : std::optional<QString>(JsonReader::toString(value, path));
}

void HeldForm::unkeep(const QJsonValue &value, const QString &path, QList<Comment> &out)
{
    out = Comment::listFromJson(value, path);
}

// Only null is accepted, since that is all keep() writes for this type; the result is always an
// empty TextHashes.
void HeldForm::unkeep(const QJsonValue &value, const QString &path, TextHashes &out)
{
    if (!JsonReader::isAbsent(value))
        throw DecodeError(path, QStringLiteral("not null"));
    out = TextHashes();
}

// out is cleared first, so a reused list holds only what the array gives. Each element's path
// names its index, so an error points at the bad answer.
void HeldForm::unkeep(const QJsonValue &value, const QString &path, QList<AIAnswer> &out)
{
    const QJsonArray array = JsonReader::toArray(value, path);
    out.clear();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const JsonReader r(array.at(i), JsonReader::elementPath(path, i));
        out.append(
            AIAnswer{r.string(QStringLiteral("id")), r.string(QStringLiteral("hash")),
                     AIScore::fromJson(r.object().value(QStringLiteral("score")), r.pathOf(QStringLiteral("score")))});
    }
}

void HeldForm::unkeep(const QJsonValue &value, const QString &path, PostKey &out)
{
    const JsonReader r(value, path);
    out = PostKey{r.string(QStringLiteral("site")), r.string(QStringLiteral("url"))};
}

// Strict: any other string throws instead of falling back to one of the two ways.
void HeldForm::unkeep(const QJsonValue &value, const QString &path, vt::store::Gone &out)
{
    const QString text = JsonReader::toString(value, path);
    if (text == QLatin1String("withThread"))
        out = vt::store::Gone::withThread;
    else if (text == QLatin1String("fromSite"))
        out = vt::store::Gone::fromSite;
    else
        throw DecodeError(path, QStringLiteral("not a way a comment leaves its post"));
}

// The error path for each value is `path` followed by '.' and its key, so a bad count names its
// own member.
void HeldForm::unkeep(const QJsonValue &value, const QString &path, QHash<QString, qint64> &out)
{
    const QJsonObject object = objectOf(value, path);
    out.clear();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        out.insert(it.key(), JsonReader::toInteger(it.value(), path + u'.' + it.key()));
}

// The kind is checked before out is reset, so an unknown kind throws with out untouched. An error
// in a later field leaves out partly filled.
void HeldForm::unkeep(const QJsonValue &value, const QString &path, Run &out)
{
    const JsonReader r(value, path);
    const QString kind = r.string(QStringLiteral("kind"));
    if (kind != Run::kindName(Run::Kind::Scan) && kind != Run::kindName(Run::Kind::Delete))
        throw DecodeError(r.pathOf(QStringLiteral("kind")), QStringLiteral("not a kind of run"));
    out = Run();
    out.id = r.integer(QStringLiteral("id"));
    out.session = r.string(QStringLiteral("session"));
    out.kind = kind == Run::kindName(Run::Kind::Scan) ? Run::Kind::Scan : Run::Kind::Delete;
    out.site = r.string(QStringLiteral("site"));
    out.post = r.string(QStringLiteral("post"));
    out.at = timeOf(r.object().value(QStringLiteral("at")), r.pathOf(QStringLiteral("at"))).value_or(QDateTime());
    // The four counts share one loop through pointers to out's fields. Each goes through intOf, so
    // a value outside int's range throws.
    for (auto [key, field] : {std::pair{"total", &out.total}, std::pair{"flagged", &out.flagged},
                              std::pair{"added", &out.added}, std::pair{"deleted", &out.deleted}})
        *field = intOf(r.object().value(QLatin1String(key)), r.pathOf(QLatin1String(key)));
    out.failed = r.boolean(QStringLiteral("failed"));
    out.note = r.string(QStringLiteral("note"));
    out.automatic = r.boolean(QStringLiteral("automatic"));
    out.partial = r.string(QStringLiteral("partial"));
}

// Null gives an empty optional. Otherwise a full Run is decoded first and moved in only after
// that, so a failed decode leaves out as it was.
void HeldForm::unkeep(const QJsonValue &value, const QString &path, std::optional<Run> &out)
{
    if (JsonReader::isAbsent(value)) {
        out.reset();
        return;
    }
    Run run;
    unkeep(value, path, run);
    out = std::move(run);
}

void HeldForm::unkeep(const QJsonValue &value, const QString &path, std::optional<QStringList> &out)
{
    out = JsonReader::isAbsent(value) ? std::nullopt : std::optional<QStringList>(JsonReader::toStrings(value, path));
}

void HeldForm::unkeep(const QJsonValue &value, const QString &path, QList<Item> &out)
{
    const QJsonArray array = JsonReader::toArray(value, path);
    out.clear();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const JsonReader r(array.at(i), JsonReader::elementPath(path, i));
        out.append(Item{r.string(QStringLiteral("id")), r.string(QStringLiteral("state")),
                        r.string(QStringLiteral("kind")), r.string(QStringLiteral("reason")),
                        r.optionalNumber(QStringLiteral("aiProb")), r.strings(QStringLiteral("hits")),
                        r.boolean(QStringLiteral("fresh"))});
    }
}

// Rebuilt from a default Post, and it reads the same twelve keys that keep(const Post &) writes.
void HeldForm::unkeep(const QJsonValue &value, const QString &path, Post &out)
{
    const JsonReader r(value, path);
    out = Post();
    out.site = r.string(QStringLiteral("site"));
    out.url = r.string(QStringLiteral("url"));
    out.title = r.string(QStringLiteral("title"));
    out.scannedAt = timeOf(r.object().value(QStringLiteral("scannedAt")), r.pathOf(QStringLiteral("scannedAt")))
                        .value_or(QDateTime());
    for (auto [key, field] :
         {std::pair{"total", &out.total}, std::pair{"flagged", &out.flagged}, std::pair{"deleted", &out.deleted}})
        *field = intOf(r.object().value(QLatin1String(key)), r.pathOf(QLatin1String(key)));
    out.watched = r.boolean(QStringLiteral("watched"));
    out.thumbnail = r.optionalString(QStringLiteral("thumbnail"));
    out.fullAt = timeOf(r.object().value(QStringLiteral("fullAt")), r.pathOf(QStringLiteral("fullAt")));
    out.address = r.optionalString(QStringLiteral("address"));
    out.partial = r.string(QStringLiteral("partial"));
}

void HeldForm::unkeep(const QJsonValue &value, const QString &path, QList<Found> &out)
{
    const QJsonArray array = JsonReader::toArray(value, path);
    out.clear();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const JsonReader r(array.at(i), JsonReader::elementPath(path, i));
        out.append(Found{r.string(QStringLiteral("site")), r.string(QStringLiteral("url")),
                         r.string(QStringLiteral("title")), r.optionalString(QStringLiteral("thumbnail")),
                         r.optionalString(QStringLiteral("address")), r.optionalInteger(QStringLiteral("comments"))});
    }
}

// Decodes one argument per parameter of the writer, in order, into a tuple of the parameters'
// decayed types, so each element picks its unkeep() overload at compile time. A count mismatch
// throws before any argument is read. The tuple is held by a shared_ptr, so every copy of the
// returned Write uses one set of decoded arguments. The writer's result, converted to bool, is the
// write's success.
template <typename Result, typename... Params>
HistoryHealth::Write HeldForm::replayOf(Result (ScanStore::*write)(Params...), const QJsonArray &args,
                                        const QString &path)
{
    if (args.size() != qsizetype(sizeof...(Params)))
        throw DecodeError(path, QStringLiteral("not the writer's %1 arguments").arg(sizeof...(Params)));
    auto values = std::make_shared<std::tuple<std::decay_t<Params>...>>();
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (unkeep(args.at(qsizetype(I)), JsonReader::elementPath(path, qsizetype(I)), std::get<I>(*values)), ...);
    }
    (std::index_sequence_for<Params...>{});
    // The store is bound only when the write is made, so the same Write can run against any
    // ScanStore.
    return [write, values](ScanStore &store) {
        return bool(std::apply([&](const auto &...v) { return (store.*write)(v...); }, *values));
    };
}

// Arguments are decoded here, when the form is read, so a bad form is refused at once rather than
// when its write is made.
HistoryHealth::Write HeldForm::replay(const QJsonObject &kept, const QString &path)
{
    using Replay = HistoryHealth::Write (*)(const QJsonArray &, const QString &);
    // Every writer that goes through pass(), by the name it gives there.
    static const QHash<QString, Replay> writers{
        {QStringLiteral("remember"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::rememberNow, a, p); }},
        {QStringLiteral("rememberVerdicts"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::rememberVerdictsNow, a, p); }},
        {QStringLiteral("rememberAI"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::rememberAINow, a, p); }},
        {QStringLiteral("markKept"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::markKeptNow, a, p); }},
        {QStringLiteral("markDeleted"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::markDeletedNow, a, p); }},
        {QStringLiteral("markPostDeleted"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::markPostDeletedNow, a, p); }},
        {QStringLiteral("markRemoving"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::markRemovingNow, a, p); }},
        {QStringLiteral("settleRemoving"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::settleRemovingNow, a, p); }},
        {QStringLiteral("markGone"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::markGoneNow, a, p); }},
        {QStringLiteral("markTaken"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::markTakenNow, a, p); }},
        {QStringLiteral("log"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::logNow, a, p); }},
        {QStringLiteral("recordScan"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::recordScanNow, a, p); }},
        {QStringLiteral("record"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::recordNow, a, p); }},
        {QStringLiteral("removed"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::removedNow, a, p); }},
        {QStringLiteral("setWatched"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::setWatchedNow, a, p); }},
        {QStringLiteral("watch"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::watchNow, a, p); }},
        {QStringLiteral("addFound"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::addFoundNow, a, p); }},
        {QStringLiteral("dismiss"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::dismissNow, a, p); }},
        {QStringLiteral("forget"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::forgetNow, a, p); }},
        {QStringLiteral("clear"),
         [](const QJsonArray &a, const QString &p) { return replayOf(&ScanStore::clearNow, a, p); }},
        // The post's counts, counted again when it is made.
        {QStringLiteral("syncCounts"),
         [](const QJsonArray &a, const QString &p) {
        // This entry is written by hand: it takes exactly one argument, decodes it as the post's
        // string, and returns a write that calls syncCounts and always reports success.
        if (a.size() != 1)
            throw DecodeError(p, QStringLiteral("not the writer's 1 arguments"));
        QString post;
        unkeep(a.at(0), JsonReader::elementPath(p, 0), post);
        return HistoryHealth::Write([post](ScanStore &store) {
            store.syncCounts(post);
            return true;
        });
         }},
        };
    // An op with no entry in the table throws at the op's path and names the op that was read.
    const JsonReader r(kept, path);
    const QString op = r.string(kOp);
    const auto found = writers.constFind(op);
    if (found == writers.constEnd())
        throw DecodeError(r.pathOf(kOp), QStringLiteral("no writer of the history is named %1").arg(op));
    HistoryHealth::Write write = found.value()(JsonReader::toArray(r.object().value(kArgs), r.pathOf(kArgs)),
                                               r.pathOf(kArgs));
    // A form without a hashes key is replayed as it is; one that has the key came through
    // withoutTexts().
    if (JsonReader::isAbsent(r.object().value(kHashes)))
        return write;
    // Kept without texts: made without them, each text's hash as it was.
    const QJsonObject hashes = objectOf(r.object().value(kHashes), r.pathOf(kHashes));
    // Each comment id is put with an empty text and its stored hash. The TextHashes is shared, so
    // it lives as long as any copy of the closure.
    auto known = std::make_shared<TextHashes>();
    for (auto it = hashes.constBegin(); it != hashes.constEnd(); ++it)
        known->put(it.key(), QString(), JsonReader::toString(it.value(), r.pathOf(kHashes) + u'.' + it.key()));
    // The hashes are set on the store only around the call and cleared after it, so other writes
    // on the same store do not see them.
    return [write = std::move(write), known](ScanStore &store) {
        store.m_heldHashes = known.get();
        const bool done = write(store);
        store.m_heldHashes = nullptr;
        return done;
    };
}

// Only writers listed in commentsAt carry comments; every other form is returned unchanged. For
// those writers, the comment list at the listed argument index is rewritten: each text and author
// name is emptied, author id and avatar are removed, and a hashes object mapping each comment id
// to the hash of its original text is added. For example, a "remember" form has its comments at
// argument 2.
QJsonObject HeldForm::withoutTexts(const QJsonObject &kept)
{
    const auto at = commentsAt.constFind(kept.value(kOp).toString());
    if (at == commentsAt.constEnd())
        return kept;
    QJsonArray args = kept.value(kArgs).toArray();
    QJsonArray comments = args.at(at.value()).toArray();
    QJsonObject hashes;
    for (qsizetype i = 0; i < comments.size(); ++i) {
        QJsonObject c = comments.at(i).toObject();
        // Comments that share an id keep only the last one's hash, since the object holds one
        // value per key.
        hashes.insert(c.value(QStringLiteral("id")).toString(),
                      TextHashes::hash(c.value(QStringLiteral("text")).toString()));
        c.insert(QStringLiteral("text"), QString());
        c.insert(QStringLiteral("authorName"), QString());
        c.remove(QStringLiteral("authorId"));
        c.remove(QStringLiteral("avatar"));
        comments[i] = c;
    }
    args[at.value()] = comments;
    QJsonObject out = kept;
    out.insert(kArgs, args);
    out.insert(kHashes, hashes);
    return out;
}
