/*
 * Turns the messages page scripts send into display text. A message is a bare code, a compact JSON
 * object holding a code and its values, or a sentence stored by older scans. read() sorts each one
 * against the kRows table. shown() then picks the translated or the English text and fills in the
 * %N placeholders. make() builds the encoded form that read() parses, and codes() and
 * argumentCount() expose the table. Codes missing from the table are shown as they came. Malformed
 * messages, or messages with the wrong number of values, become one fixed "couldn't be read"
 * sentence.
 */
#include "Base/SiteMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>

namespace {

// One table entry: the code a page script sends, the English source text marked for translation
// extraction, and how many %N values that text expects.
struct Row {
    const char *code;
    const char *english;
    int args;
};

// Codes are shared by the scripts where the two sites say the same thing.
constexpr Row kRows[] = {
    {"youtube.intro",
     QT_TRANSLATE_NOOP("SiteMessage",
                       "Press Scan for spam to load and check this video's comments. No sign-in needed."),
     0},
    {"youtube.guide",
     QT_TRANSLATE_NOOP("SiteMessage", "On youtube.com, comments are collected and checked on a video page."), 0},
    {"youtube.empty",
     QT_TRANSLATE_NOOP("SiteMessage",
                       "No comments found on this video. Comments are turned off or there are none yet."),
     0},
    {"youtube.readOnly",
     QT_TRANSLATE_NOOP(
         "SiteMessage",
         "You are not signed in, so comments were only collected and checked. To delete, sign in to YouTube and scan again on your own video."),
     0},
    {"youtube.noMenu",
     QT_TRANSLATE_NOOP("SiteMessage",
                       "Stopped: the comment's action menu was not found. (YouTube's layout may have changed.)"),
     0},
    {"youtube.noDelete",
     QT_TRANSLATE_NOOP("SiteMessage",
                       "Stopped: the menu has no Delete. You can only delete comments on your own channel's videos."),
     0},
    {"youtube.noData",
     QT_TRANSLATE_NOOP("SiteMessage", "The site didn't send the comments. Please scan again in a moment."), 0},
    {"instagram.intro",
     QT_TRANSLATE_NOOP("SiteMessage",
                       "With your own post open, press Scan for spam to load and check all its comments."),
     0},
    {"instagram.guide",
     QT_TRANSLATE_NOOP("SiteMessage", "Open one of your posts (click it on your profile) to scan it for spam here."),
     0},
    {"instagram.empty",
     QT_TRANSLATE_NOOP("SiteMessage",
                       "No comments found on this post. It has none, or this view does not show the comment list."),
     0},
    {"instagram.readOnly",
     QT_TRANSLATE_NOOP(
         "SiteMessage",
         "You are not signed in, so only the publicly shown comments were checked (replies and some comments may be missing). To delete, sign in and open your own post."),
     0},
    {"instagram.noOptions",
     QT_TRANSLATE_NOOP("SiteMessage",
                       "Stopped: the comment options button was not found. (Instagram's layout may have changed.)"),
     0},
    {"instagram.noDelete",
     QT_TRANSLATE_NOOP("SiteMessage",
                       "Stopped: the menu has no Delete. You can only delete comments on your own posts."),
     0},
    {"unsupported", QT_TRANSLATE_NOOP("SiteMessage", "This is not a supported comment page"), 0},
    {"notFound", QT_TRANSLATE_NOOP("SiteMessage", "The scanned comments were not found. Please scan again."), 0},
    {"pageChanged", QT_TRANSLATE_NOOP("SiteMessage", "The comment page changed. Please scan again."), 0},
    {"signIn",
     QT_TRANSLATE_NOOP("SiteMessage", "To delete, sign in to the site and scan again on your own comment page."), 0},
    {"notGone", QT_TRANSLATE_NOOP("SiteMessage", "Stopped: Delete was pressed but the comment did not go away."), 0},
    {"cancelled", QT_TRANSLATE_NOOP("SiteMessage", "Deletion cancelled."), 0},
    {"partialData",
     QT_TRANSLATE_NOOP(
         "SiteMessage",
         "The site didn't send some of the comments, so only part of them was collected. Please scan again."),
     0},
    {"partialReplies",
     QT_TRANSLATE_NOOP(
         "SiteMessage",
         "The site didn't send some of the replies, so only part of them was collected. Please scan again."),
     0},
    {"partialStopped",
     QT_TRANSLATE_NOOP("SiteMessage", "The scan was stopped, so only part of the comments was collected."), 0},
    {"partialShort", QT_TRANSLATE_NOOP("SiteMessage", "The page showed no more comments."), 0},
    {"instagram.preview", QT_TRANSLATE_NOOP("SiteMessage", "Instagram shows only a preview while you're signed out."),
     0},
    {"instagram.visitor",
     QT_TRANSLATE_NOOP("SiteMessage",
                       "Instagram shows this post as a visitor sees it, since you're not signed in as its owner."),
     0},
    {"youtube.visitor",
     QT_TRANSLATE_NOOP("SiteMessage",
                       "YouTube shows this video as a visitor sees it, since you're not signed in as its owner."),
     0},
    {"youtube.commentsOff",
     QT_TRANSLATE_NOOP("SiteMessage", "Comments are turned off on this video, so none could be read."), 0},
    {"skip.likes", QT_TRANSLATE_NOOP("SiteMessage", "Has likes, not checked"), 0},
    {"channel.notChannel", QT_TRANSLATE_NOOP("SiteMessage", "Couldn't open your channel page."), 0},
    {"channel.signIn",
     QT_TRANSLATE_NOOP("SiteMessage", "Couldn't load your posts: the site asks you to sign in or to confirm it's you."),
     0},
    {"channel.unreadable",
     QT_TRANSLATE_NOOP("SiteMessage", "Couldn't read your list of posts. (The site's layout may have changed.)"), 0},
    {"progress.loading", QT_TRANSLATE_NOOP("SiteMessage", "Loading comments…"), 0},
    {"progress.collecting", QT_TRANSLATE_NOOP("SiteMessage", "Collecting comments… %1"), 1},
    {"progress.collectingOf", QT_TRANSLATE_NOOP("SiteMessage", "Collecting comments… %1/%2"), 2},
    {"progress.checking", QT_TRANSLATE_NOOP("SiteMessage", "Checking comments…"), 0},
    {"progress.done", QT_TRANSLATE_NOOP("SiteMessage", "Scan complete"), 0},
    {"progress.deleting", QT_TRANSLATE_NOOP("SiteMessage", "Deleting… %1/%2"), 2},
    {"progress.deleted", QT_TRANSLATE_NOOP("SiteMessage", "Deletion complete"), 0},
    {"progress.deleteStopped", QT_TRANSLATE_NOOP("SiteMessage", "Deletion stopped"), 0},
};

// Scans stored by earlier versions keep the sentence the page scripts wrote then.
constexpr std::pair<const char16_t *, const char *> kStoredSentences[] = {
    {u"좋아요가 있어 검사에서 제외", "skip.likes"},
};

const Row *rowOf(const QString &code)
{
    // Searches the table in order and returns the first match. The pointer refers into the static
    // table, so it stays valid for the life of the program.
    for (const Row &row : kRows) {
        if (code == QLatin1String(row.code))
            return &row;
    }
    return nullptr;
}

// What a message says: a row and its values, or nothing to translate (shown as it came), or unreadable.
struct Reading {
    // The default is asIs, so an early return that sets nothing shows the message unchanged. That
    // covers a code missing from the table, and text that starts with '{' but is not valid JSON or
    // not a JSON object.
    enum Kind { asIs, known, unreadable } kind = asIs;
    const Row *row = nullptr;
    QStringList args;
};

// Strings pass through. Finite numbers print with up to 15 significant digits, so 3 gives "3" and
// 0.1 gives "0.1" rather than a long binary expansion. Booleans, objects, arrays and null give
// nothing, which makes the whole message unreadable.
std::optional<QString> valueText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble() && std::isfinite(v.toDouble()))
        return QString::number(v.toDouble(), 'g', 15);
    return std::nullopt;
}

Reading read(const QString &message)
{
    Reading r;
    // Only text that starts with '{' is tried as JSON. Anything else is a bare code or a stored
    // sentence.
    if (message.startsWith(u'{')) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(message.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return r;
        const QJsonObject o = doc.object();
        const QJsonValue code = o.value(QLatin1String("code"));
        const QJsonValue args = o.value(QLatin1String("args"));
        // A non-string code, or an args member that is present but is not an array, makes the
        // message unreadable. Absent or null args mean no values, since toArray() then yields an
        // empty array.
        if (!code.isString() || !(args.isArray() || args.isUndefined() || args.isNull())) {
            r.kind = Reading::unreadable;
            return r;
        }
        r.row = rowOf(code.toString());
        if (!r.row)
            return r;   // a newer script's code: shown as it came
        for (const QJsonValue &v : args.toArray()) {
            const std::optional<QString> text = valueText(v);
            if (!text) {
                r.kind = Reading::unreadable;
                return r;
            }
            r.args.append(*text);
        }
        // The value count must match the row exactly. For example, "progress.deleting" with one
        // value or with three values is unreadable, rather than shown with a stray %2.
        r.kind = r.args.size() == r.row->args ? Reading::known : Reading::unreadable;
        return r;
    }
    // Plain text is first looked up as a code. Failing that, it is compared with the sentences
    // older scans stored, each of which maps back to a code.
    r.row = rowOf(message);
    if (!r.row) {
        for (const auto &[sentence, code] : kStoredSentences) {
            if (message == QStringView(sentence))
                r.row = rowOf(QLatin1String(code));
        }
    }
    if (r.row)
        r.kind = r.row->args == 0 ? Reading::known : Reading::unreadable;
    return r;
}

// Puts the values in at %1, %2, ... in one pass, so that a value holding "%2" stays as it is.
QString filled(const QString &text, const QStringList &args)
{
    // Reserves room for the template's length; filled-in values may grow the string past it.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only a single digit after '%' is a placeholder, so "%10" reads as %1 followed by "0". A
        // %0, or a number above the count of values, is copied literally. For example, "Deleting…
        // %1/%2" with values "3" and "%1" gives "Deleting… 3/%1".
        if (text.at(i) == u'%' && i + 1 < text.size() && text.at(i + 1).isDigit()) {
            const int n = text.at(i + 1).digitValue();
            if (n >= 1 && n <= args.size()) {
                out += args.at(n - 1);
                ++i;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

QString shown(const QString &message, bool translated)
{
    // The same reading serves both languages; translated only decides which text is produced from
    // it.
    const Reading r = read(message);
    switch (r.kind) {
    case Reading::asIs:
        return message;
    case Reading::unreadable:
        return translated
            ? SiteMessage::unreadableText()
            : QString::fromUtf8(QT_TRANSLATE_NOOP("SiteMessage", "The page sent a message that couldn't be read."));
    case Reading::known:
        break;
    }
    // translate() looks up the row's English source in the SiteMessage context, so a row's text
    // must stay identical to what QT_TRANSLATE_NOOP marked. With no translation installed, it
    // returns the English text.
    const QString text = translated ? QCoreApplication::translate("SiteMessage", r.row->english)
                                    : QString::fromUtf8(r.row->english);
    return filled(text, r.args);
}

}   // namespace

QString SiteMessage::text(const QString &message)
{
    return shown(message, true);
}

QString SiteMessage::english(const QString &message)
{
    return shown(message, false);
}

// True only for a table code with exactly the values it needs. Codes missing from the table (shown
// as they came) and unreadable messages both give false.
bool SiteMessage::isKnown(const QString &message)
{
    return read(message).kind == Reading::known;
}

QStringList SiteMessage::codes()
{
    QStringList out;
    for (const Row &row : kRows)
        out.append(QLatin1String(row.code));
    return out;
}

// Returns -1 for a code missing from the table, which is distinct from 0 for a code that takes no
// values.
int SiteMessage::argumentCount(const QString &code)
{
    const Row *row = rowOf(code);
    return row ? row->args : -1;
}

QString SiteMessage::make(const QString &code, const QVariantList &args)
{
    // With no values, the bare code itself is the message. A code that needs values but is made
    // without them therefore reads back as unreadable.
    if (args.isEmpty())
        return code;
    // QJsonObject orders its keys alphabetically. For example, make("progress.deleting", {3, 10})
    // gives {"args":[3,10],"code":"progress.deleting"}, which text() turns into "Deleting… 3/10".
    // A value that becomes neither a JSON string nor a number makes the message unreadable later.
    const QJsonObject o{{QStringLiteral("code"), code}, {QStringLiteral("args"), QJsonArray::fromVariantList(args)}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString SiteMessage::unreadableText()
{
    // This is the translated counterpart of the English sentence written out in shown().
    return tr("The page sent a message that couldn't be read.");
}
