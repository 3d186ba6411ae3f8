/*
 * Turns the model's page state and the history store's posts, runs and stored comments into the
 * JSON objects the agent reads. pageState, record, post and run each build one object from a
 * value; posts and history query the store and assemble arrays of them, and run nests record once
 * per comment. Every time goes through seconds() and the document id through uuidText(), so each
 * reply uses one time format and one id format.
 */
#include "Agent/AgentReplies.h"

#include "Base/PartialRead.h"
#include "Store/PostKeys.h"

double AgentReplies::seconds(const QDateTime &time)
{
    // An invalid (unset) time reads 0 rather than a negative epoch offset; a time 1500 ms after
    // 1970 gives 1.5.
    return time.isValid() ? double(time.toMSecsSinceEpoch()) / 1000.0 : 0.0;
}

QString AgentReplies::uuidText(const QUuid &id)
{
    // WithoutBraces drops the surrounding braces and toUpper makes the hexadecimal digits
    // upper-case.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QJsonObject AgentReplies::pageState(const PageState &state)
{
    // The map is copied key by key so "lastScan" is a JSON object of Booleans; an empty map, as
    // before any scan, gives {}.
    QJsonObject lastScan;
    for (auto it = state.lastScan.cbegin(); it != state.lastScan.cend(); ++it)
        lastScan.insert(it.key(), it.value());
    return {
        {QStringLiteral("url"), state.url},
        {QStringLiteral("documentID"), uuidText(state.documentID)},
        {QStringLiteral("items"), Comment::toJsonArray(state.items)},
        {QStringLiteral("status"), state.status},
        {QStringLiteral("busy"), state.busy},
        {QStringLiteral("hasScanned"), state.hasScanned},
        {QStringLiteral("recentOnly"), state.recentOnly},
        {QStringLiteral("lastScan"), lastScan},
    };
}

QJsonObject AgentReplies::record(const ScanStore::Record &record)
{
    QJsonObject object{
        {QStringLiteral("id"), record.id},
        {QStringLiteral("author"), record.author},
        {QStringLiteral("text"), record.text},
        {QStringLiteral("state"), record.state},
        {QStringLiteral("kind"), record.kind},
        {QStringLiteral("reason"), record.reason},
        {QStringLiteral("firstSeenAt"), seconds(record.firstSeenAt)},
        {QStringLiteral("lastSeenAt"), seconds(record.lastSeenAt)},
    };
    // Each optional field is inserted only when set, so a missing value is absent rather than
    // null; publishedAt goes in as stored, not through seconds().
    if (record.aiProb)
        object.insert(QStringLiteral("aiProb"), *record.aiProb);
    if (record.publishedAt)
        object.insert(QStringLiteral("publishedAt"), *record.publishedAt);
    if (record.likeCount)
        object.insert(QStringLiteral("likeCount"), *record.likeCount);
    // Unlike publishedAt, the deletion time is converted to fractional seconds.
    if (record.deletedAt)
        object.insert(QStringLiteral("deletedAt"), seconds(*record.deletedAt));
    // How it left the post when the owner did not pick it: "thread" or "site", as the CSV says.
    if (!record.gone.isEmpty())
        object.insert(QStringLiteral("gone"), record.gone);
    // A thread taken with replies whose ids could not be read: how many, as the CSV says.
    if (record.unreadGone > 0)
        object.insert(QStringLiteral("unreadRepliesGone"), record.unreadGone);
    if (record.avatar)
        object.insert(QStringLiteral("avatar"), *record.avatar);
    return object;
}

QJsonObject AgentReplies::post(const ScanStore::Post &post)
{
    // Every key is always present here; a missing thumbnail becomes "" through value_or.
    return {
        {QStringLiteral("site"), post.site},
        // Where the post opens (a reel's own page); the history takes it as well as the key.
        {QStringLiteral("url"), post.openAddress()},
        {QStringLiteral("title"), post.title},
        {QStringLiteral("scannedAt"), seconds(post.scannedAt)},
        {QStringLiteral("total"), post.total},
        {QStringLiteral("flagged"), post.flagged},
        {QStringLiteral("deleted"), post.deleted},
        {QStringLiteral("watched"), post.watched},
        {QStringLiteral("thumbnail"), post.thumbnail.value_or(QString())},
    };
}

QJsonObject AgentReplies::run(const ScanStore::Run &run, const QList<ScanStore::Record> &items)
{
    QJsonArray comments;
    // The run's comments go through record(), so they have the same shape as comments listed
    // elsewhere.
    for (const ScanStore::Record &item : items)
        comments.append(record(item));
    return {
        {QStringLiteral("id"), run.id},
        {QStringLiteral("session"), run.session},
        {QStringLiteral("kind"), ScanStore::Run::kindName(run.kind)},
        {QStringLiteral("at"), seconds(run.at)},
        {QStringLiteral("total"), run.total},
        {QStringLiteral("flagged"), run.flagged},
        {QStringLiteral("added"), run.added},
        {QStringLiteral("deleted"), run.deleted},
        {QStringLiteral("failed"), run.failed},
        {QStringLiteral("note"), run.note},
        // Why the scan read only part of the post; empty when it read to the end.
        {QStringLiteral("partial"), PartialRead::reason(run.partial)},
        {QStringLiteral("auto"), run.automatic},
        {QStringLiteral("comments"), comments},
    };
}

QJsonObject AgentReplies::posts(ScanStore &store)
{
    QJsonArray rows;
    // The store returns at most postLimit (200) posts, in its own order.
    for (const ScanStore::Post &p : store.posts(postLimit))
        rows.append(post(p));
    return {{QStringLiteral("posts"), rows}};
}

QJsonObject AgentReplies::history(ScanStore &store, const QString &postUrl)
{
    QJsonArray runs;
    // Each run's comments are read from the store separately, by that run's id.
    for (const ScanStore::Run &r : store.runs(postUrl))
        runs.append(run(r, store.items(r.id)));
    QJsonArray comments;
    // Comments across all runs are capped at commentLimit (5000).
    for (const ScanStore::Record &r : store.comments(postUrl, commentLimit))
        comments.append(record(r));
    const std::optional<ScanStore::Post> stored = store.post(postUrl);
    // A post the store does not hold still answers, with the address it was asked for.
    const QString address = stored ? stored->openAddress() : postUrl;
    // Unconfirmed deletions are looked up by canonical key; an address that has none gives an
    // empty list.
    const std::optional<ScanStore::PostKey> key = PostKeys::canonical(postUrl);
    return {{QStringLiteral("post"), address},
            {QStringLiteral("runs"), runs},
            {QStringLiteral("comments"), comments},
            {QStringLiteral("unconfirmed"), QJsonArray::fromStringList(key ? store.unconfirmed(*key) : QStringList())}};
}
