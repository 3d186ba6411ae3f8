/*
 * Groups logged runs into sessions and words them for the history list. group() joins a run to the
 * previous session only when both share a non-empty session string. The windowed group() splits
 * off the older runs first, so they never merge with the window's first session. title() gives the
 * first run's time, summary() totals a session's counts by its kind, and marked() picks sessions
 * with something flagged, failed or partial.
 */
#include "Panel/ScanSession.h"

#include "Base/PartialRead.h"
#include "Panel/RunText.h"

#include <QStringList>

QList<ScanSession> ScanSession::group(const QList<ScanStore::Run> &runs)
{
    QList<ScanSession> sessions;
    for (const ScanStore::Run &run : runs) {
        // Only neighbours join. A run without a session string was logged on its own and is
        // never taken for a part of another action.
        if (!sessions.isEmpty() && !run.session.isEmpty() && sessions.last().runs.last().session == run.session)
            sessions.last().runs.append(run);
        else
            sessions.append(ScanSession{{run}});
    }
    return sessions;
}

QList<ScanSession> ScanSession::group(const QList<ScanStore::Run> &runs, int limit)
{
    // The older runs sit at the front of the list, and a negative limit treats none as extra. With
    // 53 runs and limit 50, the first 3 are grouped apart from the last 50.
    const qsizetype extra = limit >= 0 ? qMax<qsizetype>(0, runs.size() - limit) : 0;
    QList<ScanSession> sessions = group(runs.first(extra));
    sessions.append(group(runs.sliced(extra)));
    return sessions;
}

QString ScanSession::title() const
{
    return title(QDateTime::currentDateTime());
}

QString ScanSession::title(const QDateTime &now) const
{
    if (runs.isEmpty())
        return QString();
    QString t = RunText::time(runs.first().at, now);
    if (runs.first().automatic)
        t += tr(" · automatic");
    return t;
}

QString ScanSession::summary() const
{
    if (runs.isEmpty())
        return QString();
    auto n = [](qint64 v) { return QString::number(v); };
    // A session takes its kind from its first run. A deletion sums what was asked and what went:
    // 10 asked and 7 deleted gives "Deleted 7 of 10", and 0 deleted gives "Nothing deleted".
    if (runs.first().kind == ScanStore::Run::Kind::Delete) {
        qint64 total = 0, deleted = 0;
        for (const ScanStore::Run &r : runs) {
            total += r.total;
            deleted += r.deleted;
        }
        if (deleted == 0)
            return tr("Nothing deleted");
        if (deleted < total)
            return tr("Deleted %1 of %2").arg(n(deleted), n(total));
        return tr("Deleted %1").arg(n(deleted));
    }
    qint64 ok = 0, comments = 0, added = 0, flagged = 0;
    int stopped = 0, cut = 0;
    for (const ScanStore::Run &r : runs) {
        // Failed runs add nothing to the counts but are still counted among the posts below.
        if (r.failed)
            continue;
        ++ok;
        comments += r.total;
        added += r.added;
        flagged += r.flagged;
        stopped += PartialRead::kind(r.partial) == PartialRead::Kind::stopped ? 1 : 0;
        cut += PartialRead::kind(r.partial) == PartialRead::Kind::cut ? 1 : 0;
    }
    // Every run counts as a post, failed ones too, so failed is runs minus ok: 5 runs with 2
    // failed read "5 posts" and "2 failed".
    const qint64 count = runs.size();
    const qint64 failed = count - ok;
    QStringList items;
    items.append(tr("%n post(s)", nullptr, int(count)));
    // Right after the posts, so that a narrow row never cuts it: the comments counted are not
    // all of those posts'.
    if (stopped > 0)
        items.append(PartialRead::count(PartialRead::Kind::stopped, stopped));
    if (cut > 0)
        items.append(PartialRead::count(PartialRead::Kind::cut, cut));
    // Comments show only when some run succeeded, so an all-failed session shows no comment count.
    if (ok > 0)
        items.append(tr("%n comment(s)", nullptr, int(comments)));
    if (added >= 1)
        items.append(tr("%1 new").arg(n(added)));
    if (flagged >= 1)
        items.append(tr("%1 flagged").arg(n(flagged)));
    if (failed >= 1) {
        items.append(tr("%1 failed").arg(n(failed)));
        // Why: the first failed post's reason.
        for (const ScanStore::Run &r : runs) {
            if (r.failed && !r.note.simplified().isEmpty()) {
                items.append(r.note.simplified());
                break;
            }
        }
    }
    return items.join(QStringLiteral(" · "));
}

bool ScanSession::marked() const
{
    for (const ScanStore::Run &r : runs) {
        // One flagged, failed or partly read run marks the whole session.
        if (r.flagged > 0 || r.failed || PartialRead::kind(r.partial) != PartialRead::Kind::whole)
            return true;
    }
    return false;
}
