/*
 * Fills a PanelRecords from the store, post by post. read() and take() hand a whole post to add(),
 * which notes deleted ids, gathers the Flagged tab's pending spam and its lowest clean AI
 * probability, and files the shown list by post address. readPart() instead pages through one post
 * across calls, keeping its cursor in m_part until the post ends or endPart() drops it. append()
 * merges a later batch, and measure() stores row heights once a width is set.
 */
#include "Panel/PanelRecords.h"

#include "Panel/AIPercent.h"
#include "Panel/CommentDelegate.h"
#include "Panel/RowShape.h"

#include <algorithm>

namespace {

// Keeps the minimum of the probabilities seen. An absent prob changes nothing, and an empty lowest
// takes the first value: none, 0.4, 0.2 gives 0.2.
void lower(std::optional<double> &lowest, std::optional<double> prob)
{
    if (prob)
        lowest = lowest ? std::min(*lowest, *prob) : *prob;
}

void addHits(ScanStore &store, const ChannelPost &post, QHash<QString, QStringList> &hits)
{
    // Only posts with flagged comments ask the store for hits; a later entry replaces an earlier
    // one under the same comment id.
    if (post.flagged <= 0)
        return;
    const QHash<QString, QStringList> h = store.hits(post.url);
    for (auto it = h.constBegin(); it != h.constEnd(); ++it)
        hits.insert(it.key(), it.value());
}

}   // namespace

void PanelRecords::read(ScanStore &store, const ChannelPost &post, PanelTab tab)
{
    const QList<ScanStore::Record> recs = store.comments(post.url, commentLimit);
    // AI problems matter only to the spam tab's candidates, so other tabs skip that query.
    const QHash<QString, ScanStore::Problem> problems = tab == PanelTab::spam ? store.problems(post.url)
                                                                              : QHash<QString, ScanStore::Problem>();
    add(post.url, recs, problems, post.flagged > 0 ? store.hits(post.url) : QHash<QString, QStringList>(), tab);
}

void PanelRecords::take(const QString &url, const QList<ScanStore::Record> &records,
                        const QHash<QString, QStringList> &words, PanelTab tab)
{
    add(url, records, {}, words, tab);
}

void PanelRecords::add(const QString &url, const QList<ScanStore::Record> &recs,
                       const QHash<QString, ScanStore::Problem> &problems, const QHash<QString, QStringList> &words,
                       PanelTab tab)
{
    for (const ScanStore::Record &r : recs) {
        if (r.deletedAt)
            deletedIds.insert(r.id);
    }
    if (tab == PanelTab::spam) {
        // Pending takes the spam tab's own filter of the records, while the shown list below comes
        // from candidates(), which also weighs the problems.
        const QList<ScanStore::Record> flagged = PanelTab(PanelTab::spam).records(recs);
        for (const ScanStore::Record &r : flagged)
            lower(lowestPending, AIPercent::clean(r.aiProb));
        pending += flagged;
    }
    const QList<ScanStore::Record> list = tab == PanelTab::spam ? PanelTab::candidates(recs, problems)
                                                                : tab.records(recs);
    // The post is counted and filed even when its list is empty, so posts counts every post read.
    rows += int(list.size());
    ++posts;
    shown.insert(url, list);
    for (auto it = words.constBegin(); it != words.constEnd(); ++it)
        hits.insert(it.key(), it.value());
}

void PanelRecords::measure(const ChannelPost &post)
{
    // With no width set, heights stay empty.
    if (heights.width <= 0)
        return;
    for (const CommentListModel::Row &row : CommentListModel::rows({post}, shown, others)) {
        const RowShape shape = CommentListModel::shapeOf(row, post, hits.value(row.record.id), heights.terms);
        // Keyed by row id, so append() can merge heights measured in another batch.
        heights.byRow.insert(row.id, CommentDelegate::height(shape, heights.width));
    }
}

bool PanelRecords::readPart(ScanStore &store, const ChannelPost &post, PanelTab tab, int rows)
{
    // The Deleted tab reads the post's deleted records alone (few among its records); its
    // offset counts them.
    const int page = std::max(1, rows);
    // Counts only rows new to the list; flagged rows already listed ahead are not counted twice.
    int added = 0;
    // A different post, or none in progress, starts a fresh cursor. The post is counted once and
    // listed in others with 0 until the Comments tab's outline says more.
    if (!m_part || m_part->url != post.url) {
        m_part = Part{post.url, 0, {}, {}};
        ++posts;
        others.insert(post.url, 0);
        // The flagged comments come from the outline at once and count toward the rows asked for:
        // asking 20 rows with 8 flagged leaves 12 to page in.
        if (tab == PanelTab::comments) {
            // The flagged comments come first in the list: all of them with the first part.
            const ScanStore::Outline outline = store.outline(post.url, commentLimit);
            m_part->ahead = tab.records(outline.pending);
            others.insert(post.url, outline.others);
            added += int(m_part->ahead.size());
        }
        addHits(store, post, hits);
    }
    bool end = false;
    // Reads pages of at least one record until enough new rows are in. A page shorter than asked,
    // or reaching commentLimit, ends the post.
    while (!end && added < rows) {
        const QList<ScanStore::Record> recs = tab == PanelTab::deleted
            ? store.deletedComments(post.url, commentLimit, m_part->offset, page)
            : store.comments(post.url, commentLimit, m_part->offset, page);
        m_part->offset += int(recs.size());
        end = recs.size() < page || m_part->offset >= commentLimit;
        for (const ScanStore::Record &r : recs) {
            if (r.deletedAt)
                deletedIds.insert(r.id);
        }
        for (const ScanStore::Record &r : tab.records(recs)) {
            m_part->reached.append(r);
            // A pending spam record already listed ahead moves to reached without counting again,
            // so it shows once and in order.
            const auto ahead = r.isPendingSpam()
                ? std::find_if(m_part->ahead.begin(), m_part->ahead.end(),
                               [&r](const ScanStore::Record &a) { return a.id == r.id; })
                : m_part->ahead.end();
            if (ahead != m_part->ahead.end())
                m_part->ahead.erase(ahead);   // shown from the first part on
            else
                ++added;
        }
    }
    // The records reached, followed by the flagged ones not yet reached, make the post's list.
    shown.insert(post.url, m_part->reached + m_part->ahead);
    this->rows += added;
    // A finished post is no longer in part: its others entry goes and the cursor resets, so the
    // next call starts a new post.
    if (end) {
        others.remove(post.url);
        m_part.reset();
    }
    return end;
}

void PanelRecords::append(const PanelRecords &later)
{
    // A later post's list replaces any list under the same address, while the counts add up.
    for (auto it = later.shown.constBegin(); it != later.shown.constEnd(); ++it)
        shown.insert(it.key(), it.value());
    pending += later.pending;
    lower(lowestPending, later.lowestPending);
    for (auto it = later.hits.constBegin(); it != later.hits.constEnd(); ++it)
        hits.insert(it.key(), it.value());
    deletedIds.unite(later.deletedIds);
    heights.add(later.heights);
    rows += later.rows;
    posts += later.posts;
}

void PanelRecords::endPart()
{
    // Dropping the others entry as well keeps the post from still showing as read in part.
    if (m_part)
        others.remove(m_part->url);
    m_part.reset();
}

QSet<QString> PanelRecords::shownIds() const
{
    QSet<QString> ids;
    for (const auto &list : shown) {
        for (const ScanStore::Record &r : list)
            ids.insert(r.id);
    }
    return ids;
}

bool PanelRecords::anyShown() const
{
    // A post filed with an empty list does not count.
    return std::any_of(shown.constBegin(), shown.constEnd(), [](const auto &l) { return !l.isEmpty(); });
}
