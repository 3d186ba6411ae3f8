/*
 * Makes every decision of the post dock as static functions of plain inputs: texts, enabled flags,
 * the grid's rectangles, the search's result and a tile's status line. None of them keeps state,
 * so the widgets may call them in any order and at every repaint. Texts go through tr under the
 * PostDockModel context. status returns the status line as toned parts, which statusText joins for
 * tooltips and PostTile lays out part by part; actions and emptyHint both read one ActionsInput.
 */
#include "Shell/PostDockModel.h"

#include "Base/DateText.h"
#include "Base/PartialRead.h"

#include "Panel/RunText.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

QString PostDockModel::caption()
{
    return tr("POSTS");
}

QString PostDockModel::selectAllText()
{
    return tr("Select all");
}

QString PostDockModel::deselectAllText()
{
    return tr("Deselect all");
}

QString PostDockModel::searchText()
{
    return tr("Search posts");
}

PostDockModel::Header PostDockModel::header(const HeaderInput &in)
{
    Header h;
    // With no posts every flag stays false, so both select buttons are disabled even when nothing
    // is locked or running.
    h.showCount = in.count > 0;
    if (!h.showCount)
        return h;
    const bool idle = !in.locked && !in.working;
    h.selectAllEnabled = idle && !in.allChecked;
    h.deselectAllEnabled = idle && in.ticked > 0;
    return h;
}

QList<ChannelPost> PostDockModel::visible(const QList<ChannelPost> &posts, const QString &query, const QLocale &locale)
{
    // A query of spaces only counts as blank and returns every post unchanged.
    const QString needle = query.trimmed();
    if (needle.isEmpty())
        return posts;
    // Case folding under the user's locale (Turkish dotted and dotless i, for one).
    const QString folded = locale.toLower(needle);
    // Posts are appended in the order given, so the search keeps the list's order.
    QList<ChannelPost> out;
    for (const ChannelPost &p : posts) {
        // A substring of the lowered title or the lowered address is enough; "CAT" matches a title
        // holding "Concatenate".
        if (locale.toLower(p.title).contains(folded) || locale.toLower(p.url).contains(folded))
            out.append(p);
    }
    return out;
}

QHash<QString, ChannelPost> PostDockModel::liveCopies(const QList<ChannelPost> &modelPosts)
{
    QHash<QString, ChannelPost> out;
    for (const ChannelPost &p : modelPosts) {
        // The first row with an address wins; insert would let a later duplicate replace it.
        if (!out.contains(p.url))
            out.insert(p.url, p);
    }
    return out;
}

std::optional<QString> PostDockModel::focusAfterNavigation(const std::optional<QString> &focused,
                                                           const std::optional<QString> &openPost)
{
    return openPost ? openPost : focused;
}

std::optional<QString> PostDockModel::hoverAfterLeave(const std::optional<QString> &hovered, const QString &url)
{
    // If the pointer has already entered another tile whose enter came before this leave, the
    // hover on that tile is kept.
    if (hovered && *hovered == url)
        return std::nullopt;
    return hovered;
}

QList<QRect> PostDockModel::grid(int width, int count)
{
    QList<QRect> out;
    if (count <= 0)
        return out;
    // Width 500: (500 + 8) / (118 + 8) = 4 columns. Width 100 gives 0, raised to one column; a
    // negative width counts as 0.
    const int columns = std::max(1, (std::max(width, 0) + spacing) / (minTileWidth + spacing));
    // Width 500 with 4 columns: (500 - 24) / 4 = 119. Width 100: 100 is raised to 118, so a lone
    // tile can be wider than the width given.
    const int tileWidth = std::max(minTileWidth, (width - spacing * (columns - 1)) / columns);
    for (int i = 0; i < count; ++i) {
        const int column = i % columns;
        const int row = i / columns;
        // Row by row: with 4 columns, tile 5 (index 5) is at column 1, row 1, so x = 127 and y =
        // 136.
        out.append(QRect(column * (tileWidth + spacing), row * (tileHeight + spacing), tileWidth, tileHeight));
    }
    return out;
}

QList<PostDockModel::Part> PostDockModel::status(const ChannelPost &post, bool queueScan)
{
    using State = ChannelPost::State;
    // The checks run in this order, so a waiting post outside a queue scan falls through to its
    // scanned or never-scanned line.
    if (post.state == State::waiting && queueScan)
        return {{tr("Queued"), Tone::muted}};
    if (post.state == State::scanning)
        return {{tr("Scanning"), Tone::accent}};
    if (post.state == State::failed)
        return {{tr("Scan failed"), Tone::accent}};
    // A stopped scan shows the partial-read mark for the stopped code instead of a count.
    if (post.state == State::stopped)
        return {{PartialRead::mark(PartialRead::stoppedCode), Tone::accent}};
    // Never scanned: when the site's count is known it comes first, clamped to INT_MAX because
    // tr's %n count is an int.
    if (!post.scannedAt) {
        const Part never{post.watched ? tr("Not scanned · Monitoring") : tr("Not scanned"), Tone::muted};
        // The site's own count, where its list of posts gave one.
        if (post.siteComments)
            return {{tr("%n comment(s)", nullptr, int(std::min<qint64>(*post.siteComments, INT_MAX))), Tone::muted},
                    {QStringLiteral(" · "), Tone::muted},
                    never};
        return {never};
    }
    // A scanned post with 12 comments, 2 flagged, a partial mark and monitoring: "12 comments · 2
    // flagged · mark · Monitoring", where the count, flagged and mark each stand in their own
    // part.
    QList<Part> parts{{tr("%n comment(s)", nullptr, post.total), Tone::muted}};
    if (post.flagged > 0) {
        parts.append({QStringLiteral(" · "), Tone::muted});
        parts.append({tr("%n flagged", nullptr, post.flagged), Tone::accent});
    }
    // The count is only what the last scan read. After the flagged count, which stays first
    // when the count moves to the line below.
    if (const QString mark = PartialRead::mark(post.partial); !mark.isEmpty()) {
        parts.append({QStringLiteral(" · "), Tone::muted});
        parts.append({mark, Tone::accent});
    }
    if (post.watched)
        parts.append({tr(" · Monitoring"), Tone::muted});
    return parts;
}

QString PostDockModel::statusText(const QList<Part> &parts)
{
    QString out;
    for (const Part &p : parts)
        out += p.text;
    return out;
}

QString PostDockModel::scanned(const QDateTime &date, const QDateTime &now)
{
    // Both times are taken to local time before the dates are compared, so a scan just before
    // local midnight is not called today just after it.
    const QDateTime local = date.toLocalTime();
    if (local.date() == now.toLocalTime().date())
        return tr("Today %1").arg(DateText::clock(local.time()));
    return DateText::monthDayClock(local);
}

QString PostDockModel::name(const ChannelPost &post)
{
    return post.title.isEmpty() ? post.openAddress() : post.title;
}

QString PostDockModel::tickText()
{
    return tr("Scan this post");
}

int PostDockModel::arrivalDelayMs(int order)
{
    // Thirty milliseconds per place, clamped: order 5 waits 150 ms, order 40 no longer than order
    // 12's 360 ms, a negative order 0.
    return std::clamp(order, 0, 12) * 30;
}

QString PostDockModel::monitorText(bool watched)
{
    if (watched)
        return tr("Stop monitoring");
    return tr("Monitor");
}

QString PostDockModel::removeText()
{
    return tr("Remove from list");
}

Alerts::Question PostDockModel::removeQuestion(const QString &name)
{
    // removeButton, 1, is the index of "Remove" in the button list.
    return {tr("Remove this post from the list?"),
            tr("%1\n\nIts scan and deletion history on this computer is deleted too, and loading posts will not "
               "bring it back.")
                .arg(name),
            {tr("Cancel"), tr("Remove")},
            removeButton};
}

QString PostDockModel::emptyHint(const ActionsInput &in)
{
    // Empty while there are posts or while posts are being found, whether signed in or not.
    if (in.count > 0 || in.findingPosts)
        return {};
    if (!in.signedIn)
        return tr("Sign in to %1, then load your latest posts and pick the ones to check.").arg(in.siteName);
    return tr("Load your latest posts and pick the ones to check.");
}

PostDockModel::Actions PostDockModel::actions(const ActionsInput &in)
{
    Actions a;
    const bool hasPosts = in.count > 0;
    // A deletion of stored records never shows the progress form, even while a scan, a preparation
    // or a tour runs.
    a.progress = !in.removing && (in.scanning || in.preparing || in.touring);
    a.stopText = tr("Stop");
    // Stop can be clicked only for a scan or a tour; during a preparation it shows disabled.
    a.stopEnabled = in.scanning || in.touring;

    a.stopLoading = in.findingPosts;
    // With no posts the load button spans the row; showScan is false then, so it stands alone or
    // beside sign-in.
    a.loadFullWidth = !hasPosts;
    if (in.findingPosts) {
        a.loadText = tr("Stop loading");
        a.loadEnabled = true;
    } else {
        a.loadText = hasPosts ? tr("Load 30 more") : tr("Load latest posts");
        a.loadTip = tr("Loads the next 30 posts you haven't scanned yet on this channel.");
        // Another load would only say the same again; choosing another site clears it.
        a.loadEnabled = !in.locked && !in.working && !in.nothingMore;
        // Prominent only as the first step of an empty, signed-in list; with posts listed the scan
        // button is the prominent one.
        a.loadProminent = !hasPosts && in.signedIn;
        // Every post of the channel is listed: there is nothing more to offer. Signed out, posts
        // come only after a sign-in, which takes the load button's place: a load would only say so.
        a.showLoad = in.signedIn && (!hasPosts || !in.listedWhole);
    }

    const bool idle = !in.locked && !in.working;
    if (hasPosts) {
        a.showScan = true;
        a.scanText = RunText::scan(in.ticked);
        // Scanning needs at least one ticked post and nothing locked or running.
        a.scanEnabled = idle && in.ticked > 0;
        a.scanTip = in.ticked > 0 ? tr("Checks the ticked posts one by one.") : tr("Tick the posts to check.");
    }
    // Sign-in is hidden while posts are being found, even when signed out.
    if (!in.signedIn && !in.findingPosts) {
        a.showSignIn = true;
        a.signInText = tr("Sign in to %1").arg(in.siteName);
        a.signInEnabled = idle;
        // With posts it sits beside the scan button at its natural width.
        a.signInFullWidth = !hasPosts;
    }
    return a;
}
