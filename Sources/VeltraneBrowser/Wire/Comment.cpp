/*
 * Turns one collected comment into JSON and back, and maps its free-text state onto a small
 * verdict enum. Decoding goes through a JsonReader over the object, so a missing or mistyped
 * required field throws DecodeError with the field's path. Two extra checks reject a bad parent
 * and a negative reply count. Encoding writes every required field and leaves out absent
 * optionals, so decode then encode keeps absent fields absent. The two verdict functions share the
 * same three strings.
 */
#include "Wire/Comment.h"

Comment Comment::fromJson(const QJsonValue &value, const QString &path)
{
    const JsonReader r(value, path);
    Comment c;
    c.id = r.string(QStringLiteral("id"));
    c.text = r.string(QStringLiteral("text"));
    c.authorName = r.string(QStringLiteral("authorName"));
    c.parent = r.optionalString(QStringLiteral("parent"));
    // A reply names another comment; an empty or its own id says nothing that can be trusted.
    if (c.parent && (c.parent->isEmpty() || *c.parent == c.id))
        throw DecodeError(r.pathOf(QStringLiteral("parent")), QStringLiteral("not another comment's id"));
    c.replyCount = r.optionalInteger(QStringLiteral("replyCount"));
    if (c.replyCount && *c.replyCount < 0)
        throw DecodeError(r.pathOf(QStringLiteral("replyCount")), QStringLiteral("negative"));
    c.ownerReplied = r.optionalBoolean(QStringLiteral("ownerReplied"));
    c.authorId = r.optionalString(QStringLiteral("authorId"));
    c.publishedAt = r.optionalNumber(QStringLiteral("publishedAt"));
    c.likeCount = r.optionalNumber(QStringLiteral("likeCount"));
    c.order = r.integer(QStringLiteral("order"));
    c.state = r.string(QStringLiteral("state"));
    c.reason = r.string(QStringLiteral("reason"));
    c.score = r.number(QStringLiteral("score"));
    // An object without "checked" decodes as ticked for deletion, not unticked.
    c.checked = r.booleanOr(QStringLiteral("checked"), true);
    c.aiKind = r.optionalString(QStringLiteral("aiKind"));
    c.aiProb = r.optionalNumber(QStringLiteral("aiProb"));
    c.knownSpammer = r.booleanOr(QStringLiteral("knownSpammer"), false);
    c.isOwner = r.booleanOr(QStringLiteral("isOwner"), false);
    c.avatar = r.optionalString(QStringLiteral("avatar"));
    // A missing "hits" becomes an empty list, and toJson always writes "hits", so a round trip
    // turns an absent key into [].
    c.hits = r.optionalStrings(QStringLiteral("hits")).value_or(QStringList());
    return c;
}

Comment Comment::fromJsonBytes(const QByteArray &json, qsizetype maxBytes)
{
    // No path is passed, so a DecodeError's path starts at the root of these bytes.
    return fromJson(JsonReader::parse(json, maxBytes));
}

QList<Comment> Comment::listFromJson(const QJsonValue &value, const QString &path)
{
    const QJsonArray array = JsonReader::toArray(value, path);
    QList<Comment> out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        out.append(fromJson(array.at(i), JsonReader::elementPath(path, i)));
    return out;
}

QJsonObject Comment::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("text"), text);
    o.insert(QStringLiteral("authorName"), authorName);
    if (parent)
        o.insert(QStringLiteral("parent"), *parent);
    if (replyCount)
        o.insert(QStringLiteral("replyCount"), *replyCount);
    if (ownerReplied)
        o.insert(QStringLiteral("ownerReplied"), *ownerReplied);
    if (authorId)
        o.insert(QStringLiteral("authorId"), *authorId);
    if (publishedAt)
        o.insert(QStringLiteral("publishedAt"), *publishedAt);
    if (likeCount)
        o.insert(QStringLiteral("likeCount"), *likeCount);
    o.insert(QStringLiteral("order"), order);
    o.insert(QStringLiteral("state"), state);
    o.insert(QStringLiteral("reason"), reason);
    o.insert(QStringLiteral("score"), score);
    // "checked" is written even at its default of true, unlike the optionals above.
    o.insert(QStringLiteral("checked"), checked);
    if (aiKind)
        o.insert(QStringLiteral("aiKind"), *aiKind);
    if (aiProb)
        o.insert(QStringLiteral("aiProb"), *aiProb);
    o.insert(QStringLiteral("knownSpammer"), knownSpammer);
    o.insert(QStringLiteral("isOwner"), isOwner);
    if (avatar)
        o.insert(QStringLiteral("avatar"), *avatar);
    o.insert(QStringLiteral("hits"), QJsonArray::fromStringList(hits));
    return o;
}

QString Comment::threadId() const
{
    if (parent)
        return *parent;
    // When parent is set it wins. Otherwise an id "abc.def" gives "abc". An id with no dot (-1) or
    // with its dot first (0) gives an empty string, meaning a thread.
    const qsizetype dot = id.indexOf(QLatin1Char('.'));
    return dot > 0 ? id.left(dot) : QString();
}

QJsonArray Comment::toJsonArray(const QList<Comment> &comments)
{
    QJsonArray out;
    for (const Comment &c : comments)
        out.append(c.toJson());
    return out;
}

Comment::Verdict Comment::verdictOf(QStringView text)
{
    // Built once from verdictText, so both directions use identical text. Matching is exact and
    // case-sensitive, so "Spam" and "" both give other.
    static const QString spam = verdictText(Verdict::spam);
    static const QString ok = verdictText(Verdict::ok);
    static const QString skip = verdictText(Verdict::skip);
    if (text == spam)
        return Verdict::spam;
    if (text == ok)
        return Verdict::ok;
    if (text == skip)
        return Verdict::skip;
    return Verdict::other;
}

QString Comment::verdictText(Verdict verdict)
{
    static const QString spam = QStringLiteral("spam");
    static const QString ok = QStringLiteral("ok");
    static const QString skip = QStringLiteral("skip");
    switch (verdict) {
    case Verdict::spam:
        return spam;
    case Verdict::ok:
        return ok;
    case Verdict::skip:
        return skip;
    case Verdict::other:
        break;
    }
    // Only other reaches here, so setVerdict(other) writes an empty state, which verdictOf reads
    // back as other.
    return {};
}
