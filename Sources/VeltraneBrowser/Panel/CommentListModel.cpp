/*
 * Builds the flat list of rows for the comment panel from posts and their stored scan records: per
 * post with records, a heading, its pending-spam comments, an optional caption, the other
 * comments, and an end row once the post is read in full. The rows sit in lists kept the same
 * length as m_rows: per-row caches of verdict and highlighted ranges, measured heights and former
 * heights. setContent rebuilds all of them under a model reset, while append inserts rows in place
 * when they only extend what is shown. Heights belong to one width, m_heightWidth, and changing it
 * moves every measured height into m_former so it can serve as an estimate. The static helpers
 * take all their inputs as arguments, so rows can be built and shaped away from the model's
 * content; the setters for ticks, mode, focus, posts and cutting change content fields and emit
 * dataChanged.
 */
#include "Panel/CommentListModel.h"
#include "Panel/FreeAside.h"
#include "Panel/PostHeading.h"
#include "Panel/RowShape.h"

#include <algorithm>
#include <utility>

CommentListModel::CommentListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// Row ids are built from the post url plus the comment id, so the same comment keeps its id across
// rebuilds; m_expanded and Heights.byRow are keyed by them. Example: a post with 2 pending-spam
// and 3 other records, absent from others, gives heading, 2 comments, caption "Other comments 3",
// 3 comments and end, which is 8 rows.
QList<CommentListModel::Row> CommentListModel::rows(const QList<ChannelPost> &posts,
                                                    const QHash<QString, QList<ScanStore::Record>> &records,
                                                    const QHash<QString, int> &others)
{
    QList<Row> out;
    for (int p = 0; p < posts.size(); ++p) {
        const QString &url = posts.at(p).url;
        const auto it = records.constFind(url);
        // A post with no entry or an empty list gets no rows at all, not even a heading.
        if (it == records.constEnd() || it->isEmpty())
            continue;
        // Pointers into the hash's list, used only inside this iteration; each Row stores its own
        // copy of the record.
        QList<const ScanStore::Record *> flagged, rest;
        for (const ScanStore::Record &r : *it)
            (r.isPendingSpam() ? flagged : rest).append(&r);
        out.append({QStringLiteral("post:") + url, Kind::heading, p, {}, {}});
        for (const ScanStore::Record *r : flagged)
            out.append({url + QStringLiteral("|spam:") + r->id, Kind::comment, p, *r, {}});
        // others maps a url to a count of its other comments; when the url is there, that count
        // replaces the number of other records held here.
        const qsizetype restCount = others.value(url, int(rest.size()));
        // The caption only separates the two groups, so it is left out when nothing is flagged or
        // nothing else follows.
        if (!flagged.isEmpty() && restCount > 0) {
            const QString text = tr("Other comments %1").arg(restCount);
            out.append({url + QStringLiteral("|caption"), Kind::caption, p, {}, text});
        }
        for (const ScanStore::Record *r : rest)
            out.append({url + QStringLiteral("|rest:") + r->id, Kind::comment, p, *r, {}});
        if (!others.contains(url))   // a post read in part ends when its last rows are read
            out.append({url + QStringLiteral("|end"), Kind::end, p, {}, {}});
    }
    return out;
}

void CommentListModel::setContent(Content content)
{
    beginResetModel();
    QList<Row> made = rows(content.posts, content.records, content.others);
    const qsizetype count = made.size();
    // The heights are taken out before content is moved in, so m_content never carries them.
    const Heights heights = std::exchange(content.heights, Heights());
    // The old content, rows and caches are handed to freeAside together, and new caches are sized
    // to the new row count.
    freeAside(std::exchange(m_content, std::move(content)), std::exchange(m_rows, std::move(made)),
              std::exchange(m_cache, QList<Cache>(count)));
    // -1 marks a row as unmeasured in both lists; nextUnmeasured searches for it.
    m_heights = QList<int>(count, -1);
    m_former = QList<int>(count, -1);
    // Unfolded ids whose rows are gone are dropped; ids that still exist stay unfolded.
    QSet<QString> ids;
    for (const Row &r : m_rows)
        ids.insert(r.id);
    m_expanded.intersect(ids);
    // Heights are filled before endResetModel, so the view's first layout already sees them.
    fillHeights(0, heights);
    endResetModel();
}

// Returns true when at least one row took a height. Rows that already have a height, and rows
// absent from byRow, keep their current value.
bool CommentListModel::fillHeights(int first, const Heights &heights)
{
    if (heights.byRow.isEmpty())
        return false;
    if (m_heightWidth < 0)   // not laid out yet: at the width the rows were measured at
        setHeightWidth(heights.width);
    // Heights measured at another width or under other terms are refused whole.
    if (!heights.fits(m_heightWidth, terms()))
        return false;
    bool took = false;
    for (int i = first; i < m_rows.size(); ++i) {
        // An unfolded row is measured here.
        if (m_heights.at(i) >= 0 || m_expanded.contains(m_rows.at(i).id))
            continue;
        m_heights[i] = heights.byRow.value(m_rows.at(i).id, -1);
        took = took || m_heights.at(i) >= 0;
    }
    return took;
}

void CommentListModel::append(const QHash<QString, QList<ScanStore::Record>> &records,
                              const QHash<QString, int> &others, const QHash<QString, QStringList> &hits,
                              const Heights *heights)
{
    // The counts of other comments are replaced as a whole, not merged.
    m_content.others = others;
    // The new comments' extra words: they are highlighted, and measured, by them.
    if (!hits.isEmpty()) {
        for (const QList<ScanStore::Record> &list : records) {
            for (const ScanStore::Record &r : list) {
                const auto it = hits.constFind(r.id);
                if (it != hits.constEnd())
                    m_content.hits.insert(r.id, *it);
            }
        }
    }
    // A working copy, because the last post's records are taken out of it below.
    QHash<QString, QList<ScanStore::Record>> added = records;
    // Fallback: merges the added records into a copy of the content and resets the whole model.
    auto remake = [&] {
        Content content = m_content;
        for (auto it = added.constBegin(); it != added.constEnd(); ++it)
            content.records.insert(it.key(), it.value());
        if (heights)
            content.heights = *heights;
        setContent(std::move(content));
    };
    // More of the last post, read in part before: its new rows follow its rows.
    if (!m_rows.isEmpty()) {
        const int post = m_rows.last().post;
        const QString &url = m_content.posts.at(post).url;
        if (added.contains(url)) {
            const QList<ScanStore::Record> list = added.take(url);
            const QList<Row> now = rows({m_content.posts.at(post)}, {{url, list}}, others);
            // Walks back from the last row to the first row of the last shown post.
            int first = int(m_rows.size()) - 1;
            while (first > 0 && m_rows.at(first - 1).post == post)
                --first;
            const int had = int(m_rows.size()) - first;
            // The new rows must begin with exactly the rows the post had, same ids and captions.
            // Example: had 4 rows (heading, comment, caption "Other comments 5", comment) and now
            // 6 with those four first, so 2 rows are appended; a caption whose count changed
            // breaks the match.
            bool same = now.size() >= had;
            for (int i = 0; same && i < had; ++i)
                same = now.at(i).id == m_rows.at(first + i).id && now.at(i).caption == m_rows.at(first + i).caption;
            // The last post's records are stored before either branch, so remake also sees them.
            m_content.records.insert(url, list);
            if (!same) {   // not a continuation of its rows: the list is made again
                remake();
                return;
            }
            if (now.size() > had) {
                const int at = int(m_rows.size());
                beginInsertRows(QModelIndex(), at, at + int(now.size()) - had - 1);
                for (qsizetype i = had; i < now.size(); ++i) {
                    Row r = now.at(i);
                    // rows() was given a one-post list, so its rows carry post 0 and are set back
                    // to the real index.
                    r.post = post;
                    m_rows.append(std::move(r));
                }
                m_cache.resize(m_rows.size());
                m_heights.resize(m_rows.size(), -1);
                m_former.resize(m_rows.size(), -1);
                if (heights)
                    fillHeights(at, *heights);
                endInsertRows();
            }
        }
    }
    // The remaining posts; the last post's list was already taken out, so it is not listed again.
    const QList<Row> more = rows(m_content.posts, added, others);
    if (more.isEmpty())
        return;
    // The new rows are only appended when their first post comes after the last shown one; post
    // indices are from the full list, so order can be compared.
    const bool after = m_rows.isEmpty() || more.first().post > m_rows.last().post;
    if (!after) {   // not behind the shown posts: the list is made again
        remake();
        return;
    }
    for (auto it = added.constBegin(); it != added.constEnd(); ++it)
        m_content.records.insert(it.key(), it.value());
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(more.size()) - 1);
    m_rows += more;
    m_cache.resize(m_rows.size());
    m_heights.resize(m_rows.size(), -1);
    m_former.resize(m_rows.size(), -1);
    if (heights)
        fillHeights(first, *heights);
    endInsertRows();
}

// Only grows; all four parallel lists are reserved together so later appends resize them alike.
void CommentListModel::reserve(int rows)
{
    if (rows <= m_rows.capacity())
        return;
    m_rows.reserve(rows);
    m_cache.reserve(rows);
    m_heights.reserve(rows);
    m_former.reserve(rows);
}

void CommentListModel::setFetcher(std::function<bool()> canFetch, std::function<void()> fetch)
{
    m_canFetch = std::move(canFetch);
    m_fetch = std::move(fetch);
}

// Only the top level fetches; without a canFetch callback nothing more is fetched.
bool CommentListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_canFetch && m_canFetch();
}

void CommentListModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && m_fetch)
        m_fetch();
}

// Any comment's tick may differ, so every row is marked changed.
void CommentListModel::setTicks(const QSet<QString> &ticks)
{
    if (ticks == m_content.ticks)
        return;
    m_content.ticks = ticks;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

void CommentListModel::setMode(PickMode mode, const QSet<QString> &ticks)
{
    // With the same mode only the ticks can change.
    if (mode == m_content.mode) {
        setTicks(ticks);
        return;
    }
    m_content.mode = mode;
    m_content.ticks = ticks;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

void CommentListModel::setFocused(const std::optional<QString> &url)
{
    if (url == m_content.focused)
        return;
    m_content.focused = url;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

void CommentListModel::setPosts(const QList<ChannelPost> &posts)
{
    // Only takes posts with the same count, urls and titles in order and something else different;
    // otherwise nothing happens. Only heading rows are marked changed.
    if (posts.size() != m_content.posts.size() || posts == m_content.posts)
        return;
    for (qsizetype i = 0; i < posts.size(); ++i) {
        if (posts.at(i).url != m_content.posts.at(i).url || posts.at(i).title != m_content.posts.at(i).title)
            return;
    }
    m_content.posts = posts;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).kind == Kind::heading)
            emit dataChanged(index(i), index(i));
    }
}

void CommentListModel::setCutting(const QSet<QString> &ids)
{
    if (ids == m_content.cutting)
        return;
    m_content.cutting = ids;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

// Linear scan; -1 when the post has no heading, as for a post without records.
int CommentListModel::headingRow(const QString &url) const
{
    const QString id = QStringLiteral("post:") + url;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).id == id)
            return i;
    }
    return -1;
}

bool CommentListModel::hasTickBox(int index) const
{
    return tickBoxOf(m_rows.at(index), m_content.mode);
}

// Deleted comments and PickMode::none never get a box; pending spam always does; other comments
// only in picked mode and when canPick allows it.
bool CommentListModel::tickBoxOf(const Row &row, PickMode mode)
{
    if (row.kind != Kind::comment || row.record.deletedAt || mode == PickMode::none)
        return false;
    if (row.record.isPendingSpam())
        return true;
    return mode == PickMode::picked && row.record.canPick();
}

// In unpicked mode the set holds the ids left unticked, so a comment absent from it reads as
// ticked.
bool CommentListModel::ticked(int index) const
{
    const QString &id = m_rows.at(index).record.id;
    switch (m_content.mode) {
    case PickMode::picked:
        return m_content.ticks.contains(id);
    case PickMode::unpicked:
        return !m_content.ticks.contains(id);
    case PickMode::none:
        break;
    }
    return false;
}

void CommentListModel::setTicked(int index, bool on)
{
    if (!hasTickBox(index))
        return;
    const QString &id = m_rows.at(index).record.id;
    QSet<QString> ticks = m_content.ticks;
    // Ticking inserts in picked mode and removes in unpicked mode. Example: unpicked, on = true,
    // so the id is removed from the set.
    if ((m_content.mode == PickMode::picked) == on)
        ticks.insert(id);
    else
        ticks.remove(id);
    if (ticks == m_content.ticks)
        return;
    // Only the rows of this comment change (it may be listed under one post only once).
    m_content.ticks = ticks;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).kind == Kind::comment && m_rows.at(i).record.id == id)
            emit dataChanged(this->index(i), this->index(i));
    }
    // Carries the whole new set, not just the changed id.
    emit ticksChanged(ticks);
}

bool CommentListModel::highlighted(int index) const
{
    const Row &r = m_rows.at(index);
    return r.kind == Kind::heading && m_content.focused && *m_content.focused == m_content.posts.at(r.post).url;
}

bool CommentListModel::cut(int index) const
{
    return m_content.cutting.contains(m_rows.at(index).record.id);
}

// Hands out a writable slot from a const method, so verdicts and ranges are worked out on first
// use and kept until setContent replaces the caches.
CommentListModel::Cache &CommentListModel::cache(int index) const
{
    return m_cache[index];
}

const Verdict &CommentListModel::verdict(int index) const
{
    Cache &c = cache(index);
    if (!c.verdict)
        c.verdict = verdictOf(m_rows.at(index).record, terms());
    return *c.verdict;
}

Verdict CommentListModel::verdictOf(const ScanStore::Record &record, const Terms &terms)
{
    // In the Flagged tab every AI verdict shows at or above its threshold.
    return Verdict::of(record, terms.mode == PickMode::unpicked ? QMap<QString, int>() : terms.thresholds);
}

QStringList CommentListModel::hits(int index) const
{
    const ScanStore::Record &r = m_rows.at(index).record;
    return wordsOf(r, m_content.hits.value(r.id), terms());
}

QStringList CommentListModel::wordsOf(const ScanStore::Record &record, const QStringList &extraHits, const Terms &terms)
{
    // Record hits, then extra hits, then the terms' keywords; duplicates are kept.
    QStringList words = record.hits;
    words += extraHits;
    words += terms.keywords;
    return words;
}

const QList<SpamRules::Range> &CommentListModel::ranges(int index) const
{
    Cache &c = cache(index);
    if (!c.ranges) {
        const ScanStore::Record &r = m_rows.at(index).record;
        // Only pending spam gets highlighted ranges; other comments keep an empty list.
        c.ranges = r.isPendingSpam() ? rangesOf(r, hits(index)) : QList<SpamRules::Range>();
    }
    return *c.ranges;
}

QList<SpamRules::Range> CommentListModel::rangesOf(const ScanStore::Record &record, const QStringList &words)
{
    return record.isPendingSpam() ? SpamRules::ranges(words, record.text) : QList<SpamRules::Range>();
}

// Builds the same shape as shapeOf but from the model's own content, and sets expanded, which
// shapeOf leaves false; that is why fillHeights skips unfolded rows.
RowShape CommentListModel::shape(int index) const
{
    const Row &r = m_rows.at(index);
    RowShape s;
    s.kind = r.kind;
    if (r.kind == Kind::heading)
        s.title = PostHeading::title(postOf(index));
    if (r.kind != Kind::comment)
        return s;
    s.record = r.record;
    s.verdict = verdict(index);
    s.ranges = ranges(index);
    s.tickBox = hasTickBox(index);
    s.expanded = expanded(index);
    return s;
}

RowShape CommentListModel::shapeOf(const Row &row, const ChannelPost &post, const QStringList &extraHits,
                                   const Terms &terms)
{
    RowShape s;
    s.kind = row.kind;
    if (row.kind == Kind::heading)
        s.title = PostHeading::title(post);
    if (row.kind != Kind::comment)
        return s;
    s.record = row.record;
    s.verdict = verdictOf(row.record, terms);
    s.ranges = rangesOf(row.record, wordsOf(row.record, extraHits, terms));
    s.tickBox = tickBoxOf(row, terms.mode);
    return s;
}

bool CommentListModel::expanded(int index) const
{
    return m_expanded.contains(m_rows.at(index).id);
}

void CommentListModel::toggleExpanded(int index)
{
    const QString &id = m_rows.at(index).id;
    // remove returns false when the id was absent, and the id is then inserted.
    if (!m_expanded.remove(id))
        m_expanded.insert(id);
    // The old height moves to m_former so the row keeps a size to estimate from until it is
    // measured again; only the size hint is marked changed.
    if (m_heights.at(index) >= 0)
        m_former[index] = std::exchange(m_heights[index], -1);
    emit dataChanged(this->index(index), this->index(index), {Qt::SizeHintRole});
}

// A const method that resets every measured height whenever the width changes, moving each one
// into m_former.
void CommentListModel::setHeightWidth(int width) const
{
    if (width == m_heightWidth)
        return;
    for (qsizetype i = 0; i < m_heights.size(); ++i) {
        if (m_heights.at(i) >= 0)
            m_former[i] = std::exchange(m_heights[i], -1);
    }
    m_heightWidth = width;
}

std::optional<int> CommentListModel::cachedHeight(int index, int width) const
{
    // No value when the width differs from the heights' width, the index is out of range, or the
    // row is unmeasured.
    if (width != m_heightWidth || index < 0 || index >= m_heights.size() || m_heights.at(index) < 0)
        return std::nullopt;
    return m_heights.at(index);
}

void CommentListModel::cacheHeight(int index, int width, int height) const
{
    // A different width first drops the heights of all other rows.
    setHeightWidth(width);
    if (index >= 0 && index < m_heights.size())
        m_heights[index] = height;
}

std::optional<int> CommentListModel::formerHeight(int index) const
{
    if (index < 0 || index >= m_former.size() || m_former.at(index) < 0)
        return std::nullopt;
    return m_former.at(index);
}

// from is clamped into range. Example: heights [10, -1, 12] give 1 from 0 and -1 from 2.
int CommentListModel::nextUnmeasured(int from) const
{
    const auto it = std::find(m_heights.cbegin() + std::clamp<qsizetype>(from, 0, m_heights.size()), m_heights.cend(),
                              -1);
    return it == m_heights.cend() ? -1 : int(it - m_heights.cbegin());
}

int CommentListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CommentListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (r.kind) {
        case Kind::heading:
            // A heading with an empty title shows its url; end rows show an empty string.
            return m_content.posts.at(r.post).title.isEmpty() ? m_content.posts.at(r.post).url
                                                              : m_content.posts.at(r.post).title;
        case Kind::comment:
            return r.record.text;
        case Kind::caption:
            return r.caption;
        case Kind::end:
            break;
        }
        return QString();
    case Qt::UserRole:
        // The row id, so a view can recognise a row across resets.
        return r.id;
    default:
        break;
    }
    return {};
}
