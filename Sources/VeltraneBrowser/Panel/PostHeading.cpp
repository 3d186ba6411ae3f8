/*
 * Builds a post's heading: its title, or its open address when the title is empty, and a summary
 * of the last scan's counts joined by middle dots.
 */
#include "Panel/PostHeading.h"

#include "Base/PartialRead.h"

#include <QStringList>

QString PostHeading::title(const ChannelPost &post)
{
    return post.title.isEmpty() ? post.openAddress() : post.title;
}

QString PostHeading::summary(const ChannelPost &post)
{
    // A post never scanned shows only this, with no counts.
    if (!post.scannedAt)
        return tr("Not scanned");
    QStringList parts{tr("%n comment(s)", nullptr, post.total)};
    // Zero counts are left out: 12 comments, 0 flagged and 3 deleted give "12 comments · 3
    // deleted".
    if (post.flagged >= 1)
        parts.append(tr("%n flagged", nullptr, post.flagged));
    if (post.deleted >= 1)
        parts.append(tr("%n deleted", nullptr, post.deleted));
    // The counts are only what the last scan read.
    if (const QString mark = PartialRead::mark(post.partial); !mark.isEmpty())
        parts.append(mark);
    return parts.join(QStringLiteral(" · "));
}
