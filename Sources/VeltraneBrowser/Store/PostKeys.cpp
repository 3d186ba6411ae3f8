// Keys shared by the store and its callers: the canonical post key and the cleaned page title.
#include "Store/PostKeys.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString youtube = QStringLiteral("youtube");
const QString instagram = QStringLiteral("instagram");

QString watchKey(const QString &id)
{
    return QStringLiteral("https://www.youtube.com/watch?v=") + id;
}

QString postKey(const QString &code)
{
    return QStringLiteral("https://www.instagram.com/p/") + code + QLatin1Char('/');
}

// A tab or any Unicode space separator counts; line ends do not, unlike what trimmed() removes.
bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Drops only those characters from both ends; a text of nothing else gives an empty one.
QString trimSpaces(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isSpaceOrTab(text.at(from)))
        ++from;
    while (to > from && isSpaceOrTab(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

}   // namespace

bool PostKeys::isKeyId(QStringView id)
{
    // Ids go into a URL unencoded, so only the sites' own alphabet is allowed:
    // anything like "&", "#", "/" or "?" would make a key that parses back differently.
    if (id.isEmpty() || id.size() > 64)
        return false;
    for (QChar c : id) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-'
            || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<PostKeys::PostKey> PostKeys::canonical(const QString &address)
{
    // Only the host is compared without case: "/Watch" is no post, and the scheme is never looked
    // at.
    const QUrl url(address);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString host = url.host().toLower();
    const QString path = url.path(QUrl::FullyDecoded);
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    auto youtubeKey = [](const QString &id) -> std::optional<PostKey> {
        if (!isKeyId(id))
            return std::nullopt;
        return PostKey{youtube, watchKey(id)};
    };

    // Only the first segment is the id: youtu.be/abc/more keys abc.
    if (host == QLatin1String("youtu.be")) {
        if (segments.isEmpty())
            return std::nullopt;
        return youtubeKey(segments.first());
    }
    if (host == QLatin1String("www.youtube.com") || host == QLatin1String("youtube.com")
        || host == QLatin1String("m.youtube.com")) {
        // The first "v" decides: an empty or bad one gives none even when a later one is good.
        if (path == QLatin1String("/watch")) {
            const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
            for (const auto &item : items) {
                if (item.first == QLatin1String("v")) {
                    if (item.second.isEmpty())
                        return std::nullopt;
                    return youtubeKey(item.second);
                }
            }
            return std::nullopt;
        }
        if (segments.size() == 2
            && (segments.first() == QLatin1String("shorts") || segments.first() == QLatin1String("live")))
            return youtubeKey(segments.at(1));
        return std::nullopt;
    }
    if (host == QLatin1String("www.instagram.com") || host == QLatin1String("instagram.com")) {
        // The first p, reel or reels segment anywhere decides, so /owner/p/abc keys abc; a bad
        // code after it gives none without looking further.
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const QString &s = segments.at(i);
            if (s == QLatin1String("p") || s == QLatin1String("reel") || s == QLatin1String("reels")) {
                if (i + 1 >= segments.size() || !isKeyId(segments.at(i + 1)))
                    return std::nullopt;
                return PostKey{instagram, postKey(segments.at(i + 1))};
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QString PostKeys::cleanTitle(const QString &title)
{
    QString t = title.trimmed();
    // The counter runs to the first ")": "(3) Title" becomes "Title" and "(1)(2) Title" becomes
    // "(2) Title"; "(new) Title" stays.
    if (t.startsWith(QLatin1Char('('))) {
        const qsizetype close = t.indexOf(QLatin1Char(')'));
        if (close > 0) {
            bool numeric = true;
            // Code points, so a digit beyond the Basic Multilingual Plane is tested whole.
            const auto inside = QStringView(t).mid(1, close - 1).toUcs4();
            for (char32_t c : inside) {
                if (!QChar::isNumber(c)) {
                    numeric = false;
                    break;
                }
            }
            if (numeric)
                t = trimSpaces(t.mid(close + 1));
        }
    }
    // Cut once and only with this case: "x - YouTube - YouTube" keeps one.
    const QLatin1String suffix(" - YouTube");
    if (t.endsWith(suffix))
        t.chop(suffix.size());
    // An Instagram post's page is titled 'owner on Instagram: "caption"': the post's own title is
    // its caption's first line, cut as the site's list of posts is read.
    static const QRegularExpression instagram(QStringLiteral("^.+? on Instagram: \"(.*)\"$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    // The whole title must match: the owner runs to the first ' on Instagram: "', the caption to
    // the last quote, lines included.
    if (const QRegularExpressionMatch m = instagram.match(t); m.hasMatch()) {
        QString caption;
        // Lines are trimmed one by one; the first that is not blank is the caption.
        for (const QString &line : m.captured(1).split(QLatin1Char('\n'))) {
            caption = line.trimmed();
            if (!caption.isEmpty())
                break;
        }
        // A 101-character caption becomes its first 99 and an ellipsis, 100 in all; counted in
        // UTF-16 units.
        if (caption.size() > 100)
            caption = caption.left(99) + QChar(0x2026);
        // All-blank caption lines give no title of their own: the whole text is returned.
        if (!caption.isEmpty())
            return caption;
    }
    return trimSpaces(t);
}
