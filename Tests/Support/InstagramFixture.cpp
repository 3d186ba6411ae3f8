#include "InstagramFixture.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

namespace vt::test {

namespace {

const QString kHost = QStringLiteral("www.instagram.com");
// There are 64 characters here, so mediaPk and makeCode treat a post code as a base-64 number,
// with 'A' as 0 and '_' as 63.
constexpr char kCodeChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr char kAppId[] = "936619743392459";

quint32 nextRandom(quint32 &state)
{
    // Xorshift32 steps. A state of zero stays zero forever, which is why bulk() replaces a zero
    // seed with 1.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

QString makeCommentId(quint32 &state)
{
    // Comment pks are 17-digit numbers starting 179/180.
    QString id = QStringLiteral("179");
    // "179" plus 14 random digits gives a 17-digit id, such as "17904718265530012".
    for (int i = 0; i < 14; ++i)
        id += QChar(u'0' + int(nextRandom(state) % 10));
    return id;
}

QString scriptJson(const QJsonValue &v)
{
    // Compact JSON for embedding in a script tag; "</" is escaped so the text cannot close the
    // script element early.
    const QByteArray text = v.isObject() ? QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact)
                                         : QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text).replace(QStringLiteral("</"), QStringLiteral("<\\/"));
}

QByteArray setCookie(const QByteArray &name, const QByteArray &value, bool httpOnly, bool expire = false)
{
    // Max-Age=0 deletes the cookie; otherwise it lasts 31536000 seconds, 365 days, on the whole
    // .instagram.com domain.
    return name + '=' + value + "; Domain=.instagram.com; Path=/; " + (expire ? "Max-Age=0" : "Max-Age=31536000")
        + "; Secure" + (httpOnly ? "; HttpOnly" : "") + "; SameSite=None";
}

QString pictureUrl(const QString &key)
{
    return QStringLiteral("https://scontent-ssn1-1.cdninstagram.com/v/t51.2885-19/%1_n.jpg?stp=dst-jpg_s150x150")
        .arg(key);
}

// The site writes comment pks as bare numbers, longer than a double holds exactly.
HttpReply bareIds(const QJsonObject &o)
{
    // After serializing, any "pk" string of 16 or more digits loses its quotes.
    // "pk":"17912345678901234" becomes "pk":17912345678901234, while a short id such as "4242"
    // stays quoted.
    static const QRegularExpression quoted(QStringLiteral("\"pk\":\"(\\d{16,})\""));
    HttpReply reply = HttpReply::json(o);
    reply.body = QString::fromUtf8(reply.body).replace(quoted, QStringLiteral("\"pk\":\\1")).toUtf8();
    return reply;
}

HttpReply failJson(const QString &message, int status, const QJsonObject &extra = {})
{
    // Fail replies have status "fail" and a message; keys in extra are added on top and replace
    // these two if they share a name.
    QJsonObject o{{"message", message}, {"status", "fail"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return HttpReply::json(o, status);
}

}   // namespace

InstagramFixture::InstagramFixture(QObject *parent)
    : QObject(parent)
{
    // If the script file cannot be read, m_appJs stays empty and post pages carry an empty script.
    QFile app(QStringLiteral(VT_FIXTURES_DIR "/instagram/post_app.js"));
    if (app.open(QIODevice::ReadOnly))
        m_appJs = QString::fromUtf8(app.readAll());
}

QString InstagramFixture::userId(const QString &username)
{
    // The owner and friend have fixed ids, which the routes and viewerId rely on. Any other name
    // maps into 60000000000 to 60899999999.
    if (username == QLatin1String("owner"))
        return QStringLiteral("4242");
    if (username == QLatin1String("friend"))
        return QStringLiteral("5151");
    // Everyone else: a stable number from the name.
    return QString::number(60000000000ULL + (qHash(username) % 900000000ULL));
}

QString InstagramFixture::mediaPk(const QString &code)
{
    // Only the first 11 characters count, each as one base-64 digit, most significant first: "BA"
    // reads as 1 * 64 + 0 = 64.
    const QString c = code.left(11);
    quint64 n = 0;
    for (QChar ch : c)
        n = n * 64 + quint64(QByteArray(kCodeChars).indexOf(char(ch.unicode())));
    return QString::number(n);
}

QString InstagramFixture::makeCode(quint64 n)
{
    // The pk is written in base 64, most significant digit first. 7919 * 104729 is 829348951, so n
    // = 0 gives pk 3400000000000000000 and n = 1 gives 3400000000829348951. Both need 11 digits,
    // since 64^10 < pk < 64^11, so mediaPk(makeCode(n)) returns the same pk.
    quint64 pk = 3400000000000000000ULL + n * 7919ULL * 104729ULL;
    QString code;
    while (pk) {
        code.prepend(QLatin1Char(kCodeChars[pk % 64]));
        pk /= 64;
    }
    return code;
}

QList<IgComment> InstagramFixture::load(const QString &path, qint64 nowMs)
{
    QFile file(path);
    QList<IgComment> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    // Expects {"comments": [...]}, each entry with user, text, ageHours, likes, expect, and
    // optionally userId and replies. An unreadable file gives an empty list.
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).object().value("comments").toArray();
    // Mixing in the path's hash gives each file its own id sequence; the ids depend only on the
    // path and the order of comments, not on nowMs.
    quint32 state = 0x2545f491u ^ quint32(qHash(path));
    const auto read = [&](const QJsonObject &o, const QString &parent) {
        IgComment c;
        c.id = makeCommentId(state);
        c.parent = parent;
        c.username = o.value("user").toString();
        // A comment list may give another user under the same name (a name given up and taken again).
        c.userId = o.value("userId").toString(userId(c.username));
        c.text = o.value("text").toString();
        // Ages are in hours before nowMs; 1.5 hours puts the comment 5400000 ms back.
        c.publishedMs = nowMs - qint64(o.value("ageHours").toDouble() * 3600000.0);
        c.likes = o.value("likes").toInt();
        c.expect = o.value("expect").toString();
        return c;
    };
    for (const QJsonValue &v : list) {
        // Replies come right after their thread, with parent set to that thread's newly drawn id.
        const IgComment thread = read(v.toObject(), QString());
        out << thread;
        for (const QJsonValue &r : v.toObject().value("replies").toArray())
            out << read(r.toObject(), thread.id);
    }
    return out;
}

// Builds a large list by copying random top-level comments from base, newest first, with fresh
// ids. Every 9th thread (i = 0, 9, 18, ...) gets 1 to 8 replies copied from base's replies. base
// must hold at least one top-level comment, because the pick divides by tops.size().
QList<IgComment> InstagramFixture::bulk(int threads, quint32 seed, qint64 nowMs, const QList<IgComment> &base)
{
    QList<IgComment> tops, replies;
    for (const IgComment &c : base)
        (c.parent.isEmpty() ? tops : replies) << c;
    QList<IgComment> out;
    // A zero seed becomes 1, because a zero xorshift state never leaves zero.
    quint32 state = seed ? seed : 1;
    qint64 age = 0;
    for (int i = 0; i < threads; ++i) {
        IgComment c = tops.at(int(nextRandom(state) % quint32(tops.size())));
        c.id = makeCommentId(state);
        // Each thread is 30000 to 1829999 ms older than the one before it, so the output is
        // already newest first.
        age += 30000 + qint64(nextRandom(state) % 1800000);
        c.publishedMs = nowMs - age;
        // One draw in three gives no likes; otherwise a second draw gives 0 to 39. Comments
        // carrying an expect value always get 0.
        c.likes = (nextRandom(state) % 3 == 0) ? 0 : int(nextRandom(state) % 40);
        if (!c.expect.isEmpty())
            c.likes = 0;
        // The " #n" suffix keeps copied texts apart, for example "... #12".
        c.text += QStringLiteral(" #%1").arg(i + 1);
        out << c;
        const int replyCount = (i % 9 == 0) ? int(nextRandom(state) % 8) + 1 : 0;
        for (int r = 0; r < replyCount && !replies.isEmpty(); ++r) {
            IgComment reply = replies.at(int(nextRandom(state) % quint32(replies.size())));
            reply.id = makeCommentId(state);
            reply.parent = c.id;
            // Replies follow their thread at 30-second steps, and their suffix names the thread
            // and reply, such as " (10-2)".
            reply.publishedMs = c.publishedMs + 30000 * (r + 1);
            reply.likes = reply.expect.isEmpty() ? int(nextRandom(state) % 5) : 0;
            reply.text += QStringLiteral(" (%1-%2)").arg(i + 1).arg(r + 1);
            out << reply;
        }
    }
    return out;
}

void InstagramFixture::addPost(const IgPost &post)
{
    // A post with the same code is replaced where it stands, keeping its place; otherwise the post
    // is appended.
    for (IgPost &p : m_posts)
        if (p.code == post.code) {
            p = post;
            return;
        }
    m_posts << post;
}

IgPost *InstagramFixture::post(const QString &code)
{
    for (IgPost &p : m_posts)
        if (p.code == code)
            return &p;
    return nullptr;
}

bool InstagramFixture::isDeleted(const QString &code, const QString &commentId) const
{
    // m_deleted maps a post code to the set of comment ids deleted from it.
    return m_deleted.value(code).contains(commentId);
}

QList<IgComment> InstagramFixture::ordered(const IgPost &post) const
{
    QList<IgComment> tops;
    for (const IgComment &c : post.comments)
        if (c.parent.isEmpty() && !isDeleted(post.code, c.id))
            tops << c;
    // Newest first; the stable sort keeps file order between comments with the same time.
    std::stable_sort(tops.begin(), tops.end(),
                     [](const IgComment &a, const IgComment &b) { return a.publishedMs > b.publishedMs; });
    return tops;
}

QList<IgComment> InstagramFixture::shownTo(const IgPost &post, const QString &userId) const
{
    QList<IgComment> out = ordered(post);
    // Comments marked ownerOnly are hidden from everyone except the post's owner and the comment's
    // author. A signed-out viewer, with an empty id, is not the owner, so these are hidden from
    // it.
    if (userId != InstagramFixture::userId(post.ownerName))
        out.removeIf([&](const IgComment &c) { return c.ownerOnly && c.userId != userId; });
    return out;
}

QList<IgComment> InstagramFixture::repliesOf(const IgPost &post, const QString &threadId) const
{
    QList<IgComment> out;
    // The replies of a deleted thread vanish with it, even where they are not marked themselves.
    if (isDeleted(post.code, threadId))
        return out;
    for (const IgComment &c : post.comments)
        if (c.parent == threadId && !isDeleted(post.code, c.id))
            out << c;
    return out;
}

QList<IgComment> InstagramFixture::visible(const IgPost &post) const
{
    QList<IgComment> out;
    // A flat list: each visible thread, followed by its visible replies in stored order.
    for (const IgComment &t : ordered(post)) {
        out << t;
        out << repliesOf(post, t.id);
    }
    return out;
}

QList<const IgPost *> InstagramFixture::postsOf(const QString &username) const
{
    QList<const IgPost *> out;
    for (const IgPost &p : m_posts)
        if (p.ownerName == username)
            out << &p;
    std::stable_sort(out.begin(), out.end(),
                     [](const IgPost *a, const IgPost *b) { return a->takenAtMs > b->takenAtMs; });
    return out;
}

InstagramFixture::Viewer InstagramFixture::viewerOf(const HttpRequest &request) const
{
    // When following the session, a request without a sessionid cookie is signed out whatever
    // m_viewer says; otherwise m_viewer decides and the cookies are ignored.
    if (m_followSession && FixtureSite::cookie(request, "sessionid").isEmpty())
        return Viewer::SignedOut;
    return m_viewer;
}

QString InstagramFixture::viewerId(Viewer viewer)
{
    switch (viewer) {
    case Viewer::SignedOut:
        return QString();
    case Viewer::OtherUser:
        return userId(QStringLiteral("friend"));
    case Viewer::Owner:
    // A stale session still presents as the owner; only the delete handler refuses it.
    case Viewer::StaleSession:
        return userId(QStringLiteral("owner"));
    }
    return QString();
}

QJsonObject InstagramFixture::userJson(const QString &username) const
{
    return QJsonObject{{"pk", userId(username)},
                       {"pk_id", userId(username)},
                       {"id", userId(username)},
                       {"username", username},
                       {"full_name", username == QLatin1String("owner") ? QStringLiteral("Sora Kitchen") : username},
                       {"is_private", false},
                       {"is_verified", false},
                       {"profile_pic_url", pictureUrl(userId(username))},
                       {"fbid_v2", QStringLiteral("1784") + userId(username)}};
}

QJsonObject InstagramFixture::commentJson(const IgPost &post, const IgComment &c) const
{
    // The site's times are whole seconds, so the milliseconds are cut off.
    const qint64 secs = c.publishedMs / 1000;
    QJsonObject o{{"pk", c.id},
                  {"text", c.text},
                  {"type", c.parent.isEmpty() ? 0 : 2},
                  {"created_at", secs},
                  {"created_at_utc", secs},
                  {"content_type", "comment"},
                  {"status", "Active"},
                  {"bit_flags", 0},
                  {"did_report_as_spam", false},
                  {"share_enabled", false},
                  {"user_id", c.userId},
                  // The site gives the user's pk as a number and again as text.
                  {"user",
                   QJsonObject{{"pk", c.userId.toDouble()},
                               {"pk_id", c.userId},
                               {"id", c.userId},
                               {"username", c.username},
                               {"full_name", c.username},
                               {"is_private", false},
                               {"is_verified", false},
                               {"profile_pic_url", pictureUrl(c.userId)}}},
                  {"is_covered", false},
                  {"has_liked_comment", false},
                  {"comment_like_count", c.likes},
                  {"media_id", mediaPk(post.code)},
                  {"private_reply_status", 0}};
    // Threads carry their visible reply count and the first reply as a preview; has_more_tail is
    // set once there is more than one reply.
    if (c.parent.isEmpty()) {
        const QList<IgComment> replies = repliesOf(post, c.id);
        o["child_comment_count"] = int(replies.size());
        QJsonArray preview;
        if (!replies.isEmpty())
            preview.append(commentJson(post, replies.first()));
        o["preview_child_comments"] = preview;
        o["has_more_tail_child_comments"] = replies.size() > 1;
        o["has_more_head_child_comments"] = false;
    } else {
        // Replies name their thread instead of carrying counts and previews.
        o["parent_comment_id"] = c.parent;
    }
    return o;
}

QJsonObject InstagramFixture::mediaJson(const IgPost &post) const
{
    // The "id" below is "<pk>_<ownerId>", which the user-feed route takes back as its max_id
    // cursor.
    const QString pk = mediaPk(post.code);
    const QString ownerId = userId(post.ownerName);
    const QString thumb =
        QStringLiteral("https://scontent-ssn1-1.cdninstagram.com/v/t51.29350-15/%1_n.jpg?stp=dst-jpg_e35_p640x640")
            .arg(pk);
    return QJsonObject{{"code", post.code},
                       {"pk", pk},
                       {"id", pk + QLatin1Char('_') + ownerId},
                       {"taken_at", post.takenAtMs / 1000},
                       {"media_type", post.reel ? 2 : 1},
                       {"product_type", post.reel ? "clips" : "feed"},
                       {"caption",
                        QJsonObject{{"pk", pk + QStringLiteral("1")}, {"text", post.caption}, {"user_id", ownerId}}},
                       {"user", userJson(post.ownerName)},
                       {"owner", userJson(post.ownerName)},
                       {"comment_count", siteCount(post)},
                       {"like_count", 1234},
                       {"comments_disabled", false},
                       {"can_viewer_reshare", true},
                       {"image_versions2",
                        QJsonObject{
                            {"candidates", QJsonArray{QJsonObject{{"url", thumb}, {"width", 640}, {"height", 640}}}}}}};
}

QUrl InstagramFixture::postUrl(const QString &code, bool reel)
{
    return FixtureSite::url(kHost, (reel ? QStringLiteral("/reel/") : QStringLiteral("/p/")) + code + QLatin1Char('/'));
}

QUrl InstagramFixture::profileUrl(const QString &username)
{
    return FixtureSite::url(kHost, QLatin1Char('/') + username + QLatin1Char('/'));
}

QByteArray InstagramFixture::postPage(const IgPost &post, Viewer viewer) const
{
    const QJsonObject media = mediaJson(post);
    // The post's data as the page carries it: Relay's preloaded query results.
    const auto scheduled = [](const QJsonObject &bbox) {
        return QJsonObject{{"require",
                            QJsonArray{QJsonArray{"ScheduledServerJS", "handle", QJsonValue(),
                                                  QJsonArray{QJsonObject{{"__bbox", bbox}}}}}}};
    };
    const QJsonObject result{
        {"data", QJsonObject{{"xdt_api__v1__media__shortcode__web_info", QJsonObject{{"items", QJsonArray{media}}}}}}};
    // The preloader key ends in the first 8 digits of the media pk.
    const QJsonArray preloaded{QStringLiteral("adp_PolarisPostRootQueryRelayPreloader_%1")
                                   .arg(mediaPk(post.code).left(8)),
                               QJsonObject{{"__bbox", QJsonObject{{"complete", true}, {"result", result}}}}};
    const QJsonObject relay = scheduled(QJsonObject{
        {"require", QJsonArray{QJsonArray{"RelayPrefetchedStreamCache", "next", QJsonArray{}, preloaded}}}});
    const QJsonArray defines{QJsonArray{"PolarisSiteData", QJsonArray{},
                                        QJsonObject{{"country_code", "KR"}, {"device_id", "FIXTURE-DEVICE"}}, 1},
                             QJsonArray{"InstagramSecurityConfig", QJsonArray{},
                                        QJsonObject{{"csrf_token", "fixturecsrf"}}, 2},
                             QJsonArray{"DGWWebConfig", QJsonArray{},
                                        QJsonObject{{"appId", kAppId}, {"dgwVersion", "2"}}, 3}};
    const QJsonObject config = scheduled(QJsonObject{{"define", defines}});
    QJsonObject app{{"code", post.code},
                    {"pk", mediaPk(post.code)},
                    {"reel", post.reel},
                    {"appId", kAppId},
                    {"ownerId", userId(post.ownerName)}};
    // Only a signed-out page embeds comments: the first m_pageSize threads, as shownTo allows an
    // empty viewer, in app.preview. Signed-in pages carry none.
    if (viewer == Viewer::SignedOut) {
        QJsonArray preview;
        const QList<IgComment> threads = shownTo(post, QString());
        for (int i = 0; i < std::min<int>(m_pageSize, int(threads.size())); ++i)
            preview.append(commentJson(post, threads.at(i)));
        app["preview"] = preview;
    }
    const QString caption = post.caption.toHtmlEscaped();
    const QString thumb = media.value("image_versions2")
                              .toObject()
                              .value("candidates")
                              .toArray()
                              .first()
                              .toObject()
                              .value("url")
                              .toString();
    // The sign-in bar's link sends the browser back to /p/<code>/, reels included.
    const QString signInBar = viewer == Viewer::SignedOut
        ? QStringLiteral(
              "<div class=\"x1n2onr6 login-bar\"><a href=\"/accounts/login/?next=%2Fp%2F%1%2F\">Log in</a> to like or comment.</div>")
              .arg(post.code)
        : QString();
    // The positional placeholders take the short fields in one pass. The @...@ markers are
    // replaced afterwards in a fixed order, with @APPJS@ last so the script file's text is never
    // searched for the other markers.
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html><html class=\"_9dls\" lang=\"en\" dir=\"ltr\"><head><meta charset=\"utf-8\">"
            "<title>%1 on Instagram: &quot;%2&quot;</title>"
            "<meta property=\"og:image\" content=\"%3\"><meta property=\"og:url\" content=\"https://www.instagram.com/%4/%5/\">"
            "<meta property=\"al:ios:url\" content=\"instagram://media?id=%6\">"
            "<style>body{margin:0;font:14px -apple-system,sans-serif} ul{list-style:none;margin:0;padding:0} li{display:block}"
            " ._a9zj{display:flex;padding:8px 16px} ._ae5q{display:flex;gap:12px;color:#737373;font-size:12px} ._a9zf{width:24px;height:24px;cursor:pointer}"
            " button{background:none;border:0;font:inherit;cursor:pointer} [role=dialog]{position:fixed;top:30%;left:35%;width:400px;background:#fff;border-radius:12px;z-index:10}"
            " [role=dialog] button{display:block;width:100%;padding:12px;border-top:1px solid #dbdbdb} .toast{position:fixed;bottom:0;left:0;right:0;background:#262626;color:#fff;padding:12px}"
            " ._aasi{width:600px;height:600px;background:#ddd} article{display:flex} ._ae1h{width:400px;height:600px;overflow-y:auto}</style>"
            "<script type=\"application/json\" data-content-len=\"210\" data-sjs>%7</script>"
            "<script type=\"application/json\" data-content-len=\"900\" data-sjs>%8</script>"
            "</head><body><div id=\"mount_0_0_Fx\"><div class=\"x9f619\"><main role=\"main\" class=\"xvbhtw8\">"
            "<div class=\"x1qjc9v5\" @DIALOG@><article class=\"x1iyjqo2\" role=\"presentation\">"
            "<div class=\"_aasi\"><img class=\"x5yr21d\" alt=\"%2\" src=\"%3\"></div>"
            "<div class=\"_ae1h\"><header class=\"_aaqw\"><a href=\"/%1/\" role=\"link\">%1</a></header>"
            "<div class=\"_ae2s _ae3v _ae3w\"><ul class=\"_a9z6 _a9za\" id=\"vt-fixture-comments\">"
            "<div role=\"button\" class=\"_a9zj caption\"><h2><a href=\"/%1/\">%1</a></h2><h1 dir=\"auto\">%2</h1></div>"
            "</ul></div>%9</div></article></div></main></div>"
            "<script>window.__igPost = @APP@;</script><script>@APPJS@</script></body></html>")
            .arg(post.ownerName, caption, thumb, post.reel ? QStringLiteral("reel") : QStringLiteral("p"), post.code,
                 mediaPk(post.code), QStringLiteral("@CONFIG@"), QStringLiteral("@RELAY@"), QStringLiteral("@SIGNIN@"));
    // Inserted last and by name: their texts may hold "%" signs.
    return QString(html)
        .replace(QStringLiteral("@DIALOG@"),
                 post.inDialog ? QStringLiteral("role=\"dialog\" aria-modal=\"true\"") : QString())
        .replace(QStringLiteral("@SIGNIN@"), signInBar)
        .replace(QStringLiteral("@CONFIG@"), scriptJson(config))
        .replace(QStringLiteral("@RELAY@"), scriptJson(relay))
        .replace(QStringLiteral("@APP@"), scriptJson(app))
        .replace(QStringLiteral("@APPJS@"), m_appJs)
        .toUtf8();
}

QByteArray InstagramFixture::profilePage(const QString &username) const
{
    // The grid shows at most the 12 newest posts, while the header counts all of them; with 15
    // posts it reads "15 posts" above 12 tiles.
    const QList<const IgPost *> posts = postsOf(username);
    QString grid;
    for (int i = 0; i < std::min<int>(12, int(posts.size())); ++i) {
        const IgPost *p = posts.at(i);
        const QString thumb = mediaJson(*p)
                                  .value("image_versions2")
                                  .toObject()
                                  .value("candidates")
                                  .toArray()
                                  .first()
                                  .toObject()
                                  .value("url")
                                  .toString();
        grid +=
            QStringLiteral(
                "<div class=\"_aabd _aa8k _al3l\"><a class=\"x1i10hfl _a6hd\" href=\"/%1/%2/\" role=\"link\" tabindex=\"0\">"
                "<div class=\"_aagu\"><div class=\"_aagv\"><img alt=\"%3\" class=\"x5yr21d\" crossorigin=\"anonymous\" src=\"%4\"></div></div></a></div>")
                .arg(p->reel ? QStringLiteral("reel") : QStringLiteral("p"), p->code, p->caption.toHtmlEscaped(),
                     thumb);
    }
    // The profile's root component receives the user's id and name, as the site's own page gives
    // them.
    const QJsonObject props{
        {"props", QJsonObject{{"id", userId(username)}, {"profile_id", userId(username)}, {"username", username}}}};
    const QJsonObject bbox{
        {"require",
         QJsonArray{QJsonArray{"PolarisProfilePostsTabRoot.react", "render", QJsonArray{}, QJsonArray{props}}}}};
    const QJsonObject data{{"require",
                            QJsonArray{QJsonArray{"ScheduledServerJS", "handle", QJsonValue(),
                                                  QJsonArray{QJsonObject{{"__bbox", bbox}}}}}}};
    const QString html =
        QStringLiteral(
            "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>%1 (@%1) • Instagram photos and videos</title>"
            "<meta property=\"og:url\" content=\"https://www.instagram.com/%1/\">"
            "<meta property=\"og:image\" content=\"https://scontent-ssn1-1.cdninstagram.com/v/t51.2885-19/profile_%1.jpg\">"
            "<style>body{margin:0;font:14px sans-serif} ._aabd{display:inline-block;width:300px;height:300px;background:#eee;margin:2px} img{width:100px;height:100px}</style>"
            "<script type=\"application/json\" data-sjs>%2</script></head><body><div id=\"mount_0_0_Pr\"><main role=\"main\">"
            "<header><h2 dir=\"auto\">%1</h2><ul><li><span>%3 posts</span></li></ul></header>"
            "<div class=\"xg7h5cd\"><div style=\"display:flex;flex-direction:column;padding-bottom:0px\" id=\"vt-fixture-grid\">%4</div></div>"
            "</main></div></body></html>")
            .arg(username, scriptJson(data), QString::number(posts.size()), grid);
    return html.toUtf8();
}

void InstagramFixture::releaseHeld()
{
    // The hold is lifted before answering, so deletes that arrive meanwhile are answered at once
    // instead of being held again.
    m_holdAfter = -1;
    // The held list is taken out whole, leaving m_held empty. Each held request then goes through
    // the same checks in arrival order, and none of them is added to m_answeredDeletes.
    const QList<std::pair<HttpRequest, HttpResponder>> held = std::exchange(m_held, {});
    for (const auto &[req, r] : held)
        m_answerDelete(req, r);
}

void InstagramFixture::install(FixtureSite &site)
{
    // The handlers may outlive the fixture; once it is gone, each one closes the connection
    // instead of touching freed state.
    QPointer<InstagramFixture> self(this);
    const auto later = [self](const HttpResponder &r, const HttpReply &reply) {
        // With m_delayMs above 0, every API answer is delayed by that much; pages are always
        // answered at once.
        if (self && self->m_delayMs > 0)
            r.replyAfter(self->m_delayMs, reply);
        else
            r.reply(reply);
    };
    // The viewer's cookies travel with every page; following the session, a browser without
    // one gets none.
    const auto withCookies = [self](const HttpRequest &q, HttpReply reply) {
        if (!self)
            return reply;
        const Viewer viewer = self->viewerOf(q);
        const QString id = viewerId(viewer);
        // Without a viewer and without following the session, the browser's session cookies are
        // expired so it signs out. When following the session, they are left as they are.
        if (id.isEmpty()) {
            if (!self->m_followSession) {
                reply.withHeader("Set-Cookie", setCookie("sessionid", "", true, true));
                reply.withHeader("Set-Cookie", setCookie("ds_user_id", "", false, true));
            }
        } else {
            reply.withHeader("Set-Cookie", setCookie("sessionid", id.toLatin1() + "%3Afixture%3A12", true));
            reply.withHeader("Set-Cookie", setCookie("ds_user_id", id.toLatin1(), false));
        }
        // The CSRF cookie is always set; the delete handler requires the same value in its
        // x-csrftoken header.
        reply.withHeader("Set-Cookie", setCookie("csrftoken", "fixturecsrf", false));
        return reply;
    };
    // Who asks: the session's user, or none.
    const auto asker = [](const HttpRequest &q) -> QString {
        if (FixtureSite::cookie(q, "sessionid").isEmpty())
            return QString();
        // The user is whatever ds_user_id says once any sessionid is present; the two cookies are
        // not checked against each other.
        return QString::fromLatin1(FixtureSite::cookie(q, "ds_user_id"));
    };
    // A post answers under /p/ and /reel/ alike, as the site's own do.
    const auto postFor = [self, withCookies](const HttpRequest &q, const HttpResponder &r) {
        if (!self)
            return r.closeConnection();
        // For "/p/CODE/", section 0 is empty and section 1 is "p" or "reel", so section 2 is the
        // code.
        IgPost *p = self->post(q.path.section(u'/', 2, 2));
        if (!p)
            return r.reply(
                withCookies(q,
                            HttpReply::html("<html><body><h2>Sorry, this page isn't available.</h2></body></html>",
                                            404)));
        r.reply(withCookies(q, HttpReply::html(self->postPage(*p, self->viewerOf(q)))));
    };
    site.routePrefix(kHost, "GET", QStringLiteral("/p/"), postFor);
    site.routePrefix(kHost, "GET", QStringLiteral("/reel/"), postFor);
    // Only these two profiles are served; other names get no route from this fixture.
    for (const QString &user : {QStringLiteral("owner"), QStringLiteral("friend")}) {
        site.route(kHost, "GET", QLatin1Char('/') + user + QLatin1Char('/'),
                   [self, withCookies, user](const HttpRequest &q, const HttpResponder &r) {
            if (!self)
                return r.closeConnection();
            r.reply(withCookies(q, HttpReply::html(self->profilePage(user))));
        });
    }
    // The feed with the navigation bar when signed in; the sign-in form otherwise.
    site.route(kHost, "GET", QStringLiteral("/"), [self, withCookies](const HttpRequest &q, const HttpResponder &r) {
        if (!self)
            return r.closeConnection();
        const QString viewer = viewerId(self->viewerOf(q));
        // A signed-out home page redirects to the sign-in path, still setting cookies on the
        // redirect.
        if (viewer.isEmpty())
            return r.reply(withCookies(q, FixtureSite::redirect(QStringLiteral("/accounts/login/"))));
        // viewerId gives only the owner's or the friend's id, so any id that is not the owner's is
        // the friend.
        const QString me = viewer == userId(QStringLiteral("owner")) ? QStringLiteral("owner")
                                                                     : QStringLiteral("friend");
        const QString html =
            QStringLiteral(
                "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Instagram</title></head><body><div id=\"mount_0_0_Hm\">"
                "<div class=\"x1iyjqo2\"><div class=\"x9f619\" role=\"navigation\">"
                "<a href=\"/\" role=\"link\"><svg aria-label=\"Home\"></svg><span>Home</span></a>"
                "<a href=\"/explore/\" role=\"link\"><svg aria-label=\"Explore\"></svg><span>Explore</span></a>"
                "<a href=\"/reels/\" role=\"link\"><svg aria-label=\"Reels\"></svg><span>Reels</span></a>"
                "<a href=\"/direct/inbox/\" role=\"link\"><svg aria-label=\"Direct\"></svg><span>Messages</span></a>"
                "<a href=\"/%1/\" role=\"link\"><img alt=\"%1's profile picture\" src=\"%2\"><span>Profile</span></a>"
                "</div><main role=\"main\"><article><a href=\"/friend/\">friend</a><p>A post in the feed</p></article></main></div></div></body></html>")
                .arg(me, pictureUrl(viewer));
        r.reply(withCookies(q, HttpReply::html(html.toUtf8())));
    });

    site.routePrefix(kHost, "GET", QStringLiteral("/api/v1/media/"),
                     [self, later, asker](const HttpRequest &q, const HttpResponder &r) {
        if (!self)
            return r.closeConnection();
        // Checks run in order: a moved API (refused unless the x-fixture-page header is sent), a
        // challenge on reads, a signed-in asker, then the app id header.
        if (self->m_apiMoved && q.header("x-fixture-page").isEmpty())
            return later(r, failJson(QStringLiteral("Sorry, this page isn't available."), 404));
        if (self->m_readsChallenged)
            return later(r,
                         failJson(QStringLiteral("checkpoint_required"), 400,
                                  {{"checkpoint_url", "/challenge/action/AXH3fixture/"}, {"lock", true}}));
        const QString who = asker(q);
        if (who.isEmpty())
            return later(r, failJson(QStringLiteral("login_required"), 401, {{"require_login", true}}));
        if (q.header("x-ig-app-id") != kAppId)
            return later(r, failJson(QStringLiteral("useragent mismatch"), 400));
        // "/api/v1/media/<pk>/comments/" splits into [api, v1, media, <pk>, comments]; reply
        // requests add <thread> and child_comments after it.
        const QStringList parts = q.path.split(u'/', Qt::SkipEmptyParts);   // api v1 media <pk> ...
        const QString pk = parts.value(3);
        IgPost *p = nullptr;
        // The last post whose pk matches wins.
        for (IgPost &x : self->m_posts)
            if (mediaPk(x.code) == pk)
                p = &x;
        if (!p)
            return later(r, failJson(QStringLiteral("Media not found or unavailable"), 400));
        if (parts.value(4) == QLatin1String("info")) {
            return later(r,
                         HttpReply::json(QJsonObject{{"items", QJsonArray{self->mediaJson(*p)}},
                                                     {"num_results", 1},
                                                     {"more_available", false},
                                                     {"status", "ok"}}));
        }
        if (parts.value(4) != QLatin1String("comments"))
            return later(r, failJson(QStringLiteral("Sorry, this page isn't available."), 404));
        // Counts thread and reply pages alike, but not requests refused by the checks above.
        ++self->m_commentRequests;
        if (parts.size() >= 7 && parts.value(6) == QLatin1String("child_comments")) {
            const QList<IgComment> replies = self->repliesOf(*p, parts.value(5));
            // m_repliesFromHead picks which parameter carries the offset; a cursor in the other
            // one is read as 0.
            const bool head = self->m_repliesFromHead;
            // A cursor sent in the other direction's parameter is ignored, as the site does.
            const int offset =
                q.query.queryItemValue(head ? QStringLiteral("min_id") : QStringLiteral("max_id")).toInt();
            QJsonArray items;
            // With 5 replies, a page size of 2 and offset 2, items 2 and 3 are sent, more is true,
            // left is 1, and the next cursor is "4".
            for (int i = offset; i < std::min<int>(offset + self->m_replyPageSize, int(replies.size())); ++i)
                items.append(self->commentJson(*p, replies.at(i)));
            const bool more = offset + self->m_replyPageSize < replies.size();
            const int left = std::max<int>(0, int(replies.size()) - offset - self->m_replyPageSize);
            QJsonObject out{{"child_comments", items},
                            {"child_comment_count", int(replies.size())},
                            {"has_more_tail_child_comments", more && !head},
                            {"has_more_head_child_comments", more && head},
                            {head ? "num_head_child_comments" : "num_tail_child_comments", left},
                            {"status", "ok"}};
            if (more)
                out[head ? "next_min_child_cursor" : "next_max_child_cursor"] = QString::number(
                    offset + self->m_replyPageSize);
            // A set reply failure replaces the answer, handing failRequest the body that would
            // have been sent.
            if (self->m_failReplies != SiteFailure::None)
                return FixtureSite::failRequest(r, self->m_failReplies, bareIds(out).body);
            return later(r, bareIds(out));
        }
        const QList<IgComment> threads = self->shownTo(*p, who);
        int offset = 0, round = 0;
        // The cursor is this route's own JSON, holding the next offset and the round; it is read
        // fully decoded from the query.
        const QString cursor = q.query.queryItemValue(QStringLiteral("min_id"), QUrl::FullyDecoded);
        if (!cursor.isEmpty()) {
            const QJsonObject c = QJsonDocument::fromJson(cursor.toUtf8()).object();
            offset = c.value("server_cursor").toString().toInt();
            round = c.value("round").toInt();
        }
        // Any page starting at or beyond m_failFrom fails: through failRequest when a failure mode
        // is set, otherwise with the site's wait-and-retry message.
        if (self->m_failFrom >= 0 && offset >= self->m_failFrom) {
            if (self->m_failHow != SiteFailure::None)
                return FixtureSite::failRequest(r, self->m_failHow, "{\"comments\": [], \"status\": \"ok\"}");
            return later(r, failJson(QStringLiteral("Please wait a few minutes before you try again."), 400));
        }
        QJsonArray items;
        for (int i = offset; i < std::min<int>(offset + self->m_pageSize, int(threads.size())); ++i)
            items.append(self->commentJson(*p, threads.at(i)));
        // With 25 threads and a page size of 10, pages start at 0, 10 and 20; the third is the
        // last.
        const bool last = offset + self->m_pageSize >= threads.size();
        // With m_loops, the last page points back to offset 0 with the round raised by one. Paging
        // so goes on until the round reaches 1000, after which the last page really is last.
        const bool loop = last && self->m_loops && round < 1000;
        const bool more = !last || loop;
        // has_more_comments is always false; further pages are signalled only by
        // has_more_headload_comments and next_min_id.
        QJsonObject out{{"comments", items},
                        {"comment_count", self->siteCount(*p)},
                        {"has_more_headload_comments", more},
                        {"has_more_comments", false},
                        {"caption_is_edited", false},
                        {"comment_likes_enabled", true},
                        {"media_header_display", "none"},
                        {"can_view_more_preview_comments", false},
                        {"status", "ok"}};
        if (more)
            out["next_min_id"] = QString::fromUtf8(
                QJsonDocument(QJsonObject{{"server_cursor", QString::number(loop ? 0 : offset + self->m_pageSize)},
                                          {"is_server_cursor_inverse", true},
                                          {"round", loop ? round + 1 : round}})
                    .toJson(QJsonDocument::Compact));
        later(r, bareIds(out));
    });

    // Kept as a member so releaseHeld can answer held requests later with the same checks. These
    // run in order: signed in, CSRF header, stale session, path, the comment existing and not yet
    // deleted, the asker being the post owner or the author, then the post's refuseDelete.
    m_answerDelete = [self, later, asker](const HttpRequest &q, const HttpResponder &r) {
        if (!self)
            return r.closeConnection();
        const QString who = asker(q);
        if (who.isEmpty())
            return later(r, failJson(QStringLiteral("login_required"), 401, {{"require_login", true}}));
        if (q.header("x-csrftoken") != "fixturecsrf")
            return later(r, failJson(QStringLiteral("CSRF token missing or incorrect"), 403));
        if (self->m_viewer == Viewer::StaleSession)
            return later(r,
                         failJson(QStringLiteral("checkpoint_required"), 400,
                                  {{"checkpoint_url", "/challenge/action/AXH3fixture/"}, {"lock", true}}));
        // "/api/v1/web/comments/<pk>/delete/<id>/" splits into [api, v1, web, comments, <pk>,
        // delete, <id>].
        const QStringList parts = q.path.split(u'/', Qt::SkipEmptyParts);   // api v1 web comments <pk> delete <c>
        IgPost *p = nullptr;
        for (IgPost &x : self->m_posts)
            if (mediaPk(x.code) == parts.value(4))
                p = &x;
        const QString id = parts.value(6);
        if (!p || parts.value(5) != QLatin1String("delete"))
            return later(r, failJson(QStringLiteral("Sorry, this page isn't available."), 404));
        const IgComment *c = nullptr;
        for (const IgComment &x : p->comments)
            if (x.id == id)
                c = &x;
        if (!c || self->isDeleted(p->code, id))
            return later(r, failJson(QStringLiteral("Comment not found"), 400));
        if (who != userId(p->ownerName) && who != c->userId)
            return later(r, failJson(QStringLiteral("You cannot delete this comment"), 403));
        if (p->refuseDelete)
            return later(r, failJson(QStringLiteral("Couldn't delete comment"), 400, {{"feedback_required", false}}));
        // Deleting a thread also marks all of its replies. Because deleted ids are kept, deleting
        // the same comment again gets "Comment not found".
        self->m_deleted[p->code].insert(id);
        if (c->parent.isEmpty())
            for (const IgComment &x : p->comments)
                if (x.parent == id)
                    self->m_deleted[p->code].insert(x.id);
        later(r, HttpReply::json(QJsonObject{{"status", "ok"}}));
    };
    site.routePrefix(kHost, "POST", QStringLiteral("/api/v1/web/comments/"),
                     [self](const HttpRequest &q, const HttpResponder &r) {
        if (!self)
            return r.closeConnection();
        ++self->m_deleteRequests;
        // Once m_answeredDeletes reaches m_holdAfter, further deletes wait in m_held with no reply
        // until releaseHeld. With m_holdAfter 2, the first two are answered and the third onward
        // is held. m_deleteRequests counts them all.
        if (self->m_holdAfter >= 0 && self->m_answeredDeletes >= self->m_holdAfter) {
            self->m_held.append({q, r});
            return;
        }
        ++self->m_answeredDeletes;
        self->m_answerDelete(q, r);
    });

    site.routePrefix(kHost, "GET", QStringLiteral("/api/v1/users/"),
                     [self, later, asker](const HttpRequest &q, const HttpResponder &r) {
        if (!self)
            return r.closeConnection();
        if (self->m_apiMoved && q.header("x-fixture-page").isEmpty())
            return later(r, failJson(QStringLiteral("Sorry, this page isn't available."), 404));
        if (self->m_readsChallenged)
            return later(r,
                         failJson(QStringLiteral("checkpoint_required"), 400,
                                  {{"checkpoint_url", "/challenge/action/AXH3fixture/"}, {"lock", true}}));
        if (asker(q).isEmpty())
            return later(r, failJson(QStringLiteral("login_required"), 401, {{"require_login", true}}));
        const QStringList parts = q.path.split(u'/', Qt::SkipEmptyParts);   // api v1 users <pk> info | web_profile_info
        // Lookup by name through the query; a name other than owner or friend gets 404 with a null
        // user.
        if (parts.value(3) == QLatin1String("web_profile_info")) {
            const QString name = q.query.queryItemValue(QStringLiteral("username"));
            if (name != QLatin1String("owner") && name != QLatin1String("friend"))
                return later(r,
                             HttpReply::json(QJsonObject{{"data", QJsonObject{{"user", QJsonValue()}}},
                                                         {"status", "ok"}},
                                             404));
            return later(r,
                         HttpReply::json(
                             QJsonObject{{"data",
                                          QJsonObject{{"user",
                                                       QJsonObject{{"id", userId(name)},
                                                                   {"username", name},
                                                                   {"edge_owner_to_timeline_media",
                                                                    QJsonObject{{"count",
                                                                                 int(self->postsOf(name).size())}}}}}}},
                                         {"status", "ok"}}));
        }
        // "/api/v1/users/<pk>/info" answers only for the owner's and the friend's ids.
        for (const QString &name : {QStringLiteral("owner"), QStringLiteral("friend")})
            if (parts.value(3) == userId(name) && parts.value(4) == QLatin1String("info"))
                return later(r, HttpReply::json(QJsonObject{{"user", self->userJson(name)}, {"status", "ok"}}));
        later(r, failJson(QStringLiteral("User not found"), 404));
    });

    site.routePrefix(kHost, "GET", QStringLiteral("/api/v1/feed/user/"),
                     [self, later, asker](const HttpRequest &q, const HttpResponder &r) {
        if (!self)
            return r.closeConnection();
        if (self->m_apiMoved && q.header("x-fixture-page").isEmpty())
            return later(r, failJson(QStringLiteral("Sorry, this page isn't available."), 404));
        if (self->m_readsChallenged)
            return later(r,
                         failJson(QStringLiteral("checkpoint_required"), 400,
                                  {{"checkpoint_url", "/challenge/action/AXH3fixture/"}, {"lock", true}}));
        // Feed requests are counted after the moved and challenge checks but before the sign-in
        // check.
        ++self->m_feedRequests;
        if (asker(q).isEmpty())
            return later(r, failJson(QStringLiteral("login_required"), 401, {{"require_login", true}}));
        const QString pk = q.path.split(u'/', Qt::SkipEmptyParts).value(4);
        QString name;
        for (const QString &n : {QStringLiteral("owner"), QStringLiteral("friend")})
            if (userId(n) == pk)
                name = n;
        if (name.isEmpty())
            return later(r, failJson(QStringLiteral("User not found"), 404));
        const QList<const IgPost *> posts = self->postsOf(name);
        // The page size is kept between 1 and 33; a missing count reads as 0 and so becomes 1.
        const int count = std::clamp(q.query.queryItemValue(QStringLiteral("count")).toInt(), 1, 33);
        int offset = 0;
        const QString maxId = q.query.queryItemValue(QStringLiteral("max_id"));
        if (!maxId.isEmpty()) {
            // max_id must be the id of one of this user's posts, and the page starts right after
            // it; an unknown id is refused with 400.
            offset = -1;
            for (int i = 0; i < posts.size(); ++i)
                if (self->mediaJson(*posts.at(i)).value("id").toString() == maxId)
                    offset = i + 1;
            if (offset < 0)
                return later(r, failJson(QStringLiteral("Invalid max_id"), 400));
        }
        QJsonArray items;
        for (int i = offset; i < std::min<int>(offset + count, int(posts.size())); ++i)
            items.append(self->mediaJson(*posts.at(i)));
        // With 5 posts and count 2, pages hold posts 0–1, 2–3 and 4. Each non-final page's
        // next_max_id is the id of its last post.
        const bool more = offset + count < posts.size();
        QJsonObject out{{"items", items}, {"num_results", items.size()}, {"more_available", more}, {"status", "ok"}};
        if (more)
            out["next_max_id"] = items.last().toObject().value("id").toString();
        later(r, HttpReply::json(out));
    });
}

}   // namespace vt::test
