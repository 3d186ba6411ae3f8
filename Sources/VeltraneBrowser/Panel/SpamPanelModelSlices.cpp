// The panel model's slicing: the Flagged tab of a long history and the count over every post read
// on a worker, handed over in slices that the window takes post by post within a turn's budget.

#include "Panel/SpamPanelModel.h"

#include "Panel/FreeAside.h"
#include "Panel/SpamPanelModelAside.h"
#include "Store/ReadPriority.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>

#include <algorithm>
#include <utility>

void SpamPanelModel::readFlaggedAside(const std::shared_ptr<Aside> &aside, const CommentListModel::Heights &sizing,
                                      const QList<ChannelPost> &listed)
{
    // What the Flagged tab's read will hold in all, so that its lists grow once.
    m_expectedRows = 0;
    QStringList urls;
    for (const ChannelPost &p : listed) {
        m_expectedRows += std::max(0, std::min(p.flagged, commentLimit));
        urls.append(p.url);
    }
    readAside(listed, urls, aside, sizing);
}

void SpamPanelModel::showFirst(PanelRecords read, const std::shared_ptr<Aside> &aside)
{
    // The first screen now, the later posts in slices; the list keeps its rows until the first
    // screen replaces them. The summary over every post comes from the worker; meanwhile the one
    // read for this site before stays, else what is read so far counts.
    const QString key = aside->key;
    read.summary = shownSummary();
    addUnsaved(read);
    const QSet<QString> cut = key == m_shownKey ? cutOf(read) : QSet<QString>();
    if (cut.isEmpty() || m_cutDelay <= 0) {
        apply(read, key);
        return;
    }
    // The deleted rows fade out first; the slices wait for the first screen.
    aside->held = true;
    m_cutting = cut;
    emit changed();
    QTimer::singleShot(m_cutDelay, this, [this, aside, read, key] {
        if (m_aside != aside)
            return;
        aside->held = false;
        apply(read, key);
        if (m_aside == aside)
            m_slice.start();
    });
}

std::optional<ScanStore::PendingSummary> SpamPanelModel::shownSummary() const
{
    if (m_shownKey.section(u'|', 0, 0) != m_site)
        return std::nullopt;
    if (m_records.summary)
        return m_records.summary;
    if (m_shownKey.section(u'|', 1) != PanelTab(PanelTab::spam).rawValue())
        return std::nullopt;
    // The Flagged tab read every post: its records are the summary.
    ScanStore::PendingSummary summary;
    summary.count = int(m_records.pending.size());
    summary.lowestProb = m_records.lowestPending;
    return summary;
}

QSet<QString> SpamPanelModel::cutOf(const PanelRecords &read) const
{
    QSet<QString> cut;
    if (m_tab == PanelTab::deleted || read.deletedIds.isEmpty())
        return cut;
    for (auto it = read.shown.constBegin(); it != read.shown.constEnd(); ++it) {
        for (const ScanStore::Record &r : m_records.shown.value(it.key())) {
            if (read.deletedIds.contains(r.id))
                cut.insert(r.id);
        }
    }
    return cut.isEmpty() ? cut : cut - read.shownIds();
}

std::optional<PanelRecords> SpamPanelModel::readFirstScreen(ScanStore &reader, QList<ChannelPost> &later, PanelTab tab,
                                                            int rows, const CommentListModel::Heights &sizing,
                                                            const std::atomic_bool &stop)
{
    PanelRecords screen;
    screen.heights = sizing;
    if (tab != PanelTab::spam) {
        for (const ChannelPost &p : std::as_const(later)) {
            ReadPriority::giveWay(stop);
            if (stop.load())
                return std::nullopt;
            if (screen.rows >= rows || screen.partPost()) {
                screen.unread.append(p.url);
                continue;
            }
            screen.readPart(reader, p, tab, rows - screen.rows);
            screen.measure(p);
        }
        later.clear();
        return screen;
    }
    // Posts up to about firstRows rows and firstScreenComments comments, at least one.
    qint64 comments = 0;
    qsizetype taken = 0;
    for (const ChannelPost &p : std::as_const(later)) {
        const qint64 size = std::max(0, p.total);
        if (taken > 0 && (screen.rows >= firstRows || comments + size > firstScreenComments))
            break;
        ReadPriority::giveWay(stop);
        if (stop.load())
            return std::nullopt;
        screen.read(reader, p, tab);
        screen.measure(p);
        comments += size;
        ++taken;
    }
    later.remove(0, taken);
    return screen;
}

void SpamPanelModel::readAside(const QList<ChannelPost> &later, const QStringList &counted,
                               const std::shared_ptr<Aside> &aside, const CommentListModel::Heights &sizing)
{
    QPointer<SpamPanelModel> self(this);
    const QString path = m_parts.store->path();
    const QString site = m_site;
    const PanelTab tab = m_tab;
    const int sliceRows = m_sliceRows;
    // One read at a time: the reloads asked for meanwhile wait for it, the newest in place of the others.
    m_reads.start([self, aside, path, site, tab, later = QList<ChannelPost>(later), counted, sliceRows, sizing,
                   workers = m_workers]() mutable {
        ++*workers;
        struct Working {
            std::atomic_int &n;
            ~Working() { --n; }
        } working{*workers};
        // The worker never waits for the window: it hands each slice over and wakes the window,
        // which takes one a turn; a read that was ended is dropped.
        const auto wake = [&] {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, aside] {
                if (self && self->m_aside == aside)
                    self->m_slice.start();
                },
                Qt::QueuedConnection);
        };
        // The rows' heights are measured where they are read: the window lays them out as they are.
        auto hand = [&](Aside::Slice &slice, bool last) {
            {
                QMutexLocker lock(&aside->mutex);
                if (!slice.urls.isEmpty())
                    aside->ready.append(std::move(slice));
                aside->done = last;
            }
            slice = Aside::Slice();
            wake();
        };
        // A read the owner waits for (the statistics sheet) goes first, each step of this one waiting for it.
        ReadPriority::giveWay(aside->stop);
        ScanStore reader(path, ScanStore::Access::readOnly);
        if (aside->waitsFirst) {
            std::optional<QList<ScanStore::Run>> runs;
            if (!aside->runsKey.isEmpty())
                runs = reader.runs(site, runLimit);
            std::optional<PanelRecords> screen = readFirstScreen(reader, later, tab, aside->firstRows, sizing,
                                                                 aside->stop);
            if (!screen)
                return;
            {
                QMutexLocker lock(&aside->mutex);
                aside->first = std::move(screen);
                aside->runs = std::move(runs);
            }
            wake();
        }
        // The count over every post a part at a time: a read ended meanwhile, and one the owner
        // waits for, wait for no more than a part of it.
        Aside::Slice slice;
        ScanStore::PendingSummary summary;
        for (qsizetype from = 0; from < counted.size(); from += summaryPosts) {
            ReadPriority::giveWay(aside->stop);
            if (aside->stop.load())
                return;
            const ScanStore::PendingSummary part = reader.pendingSummary(site, counted.mid(from, summaryPosts),
                                                                         commentLimit);
            summary.count += part.count;
            if (part.lowestProb)
                summary.lowestProb = std::min(summary.lowestProb.value_or(*part.lowestProb), *part.lowestProb);
        }
        {
            QMutexLocker lock(&aside->mutex);
            aside->summary = summary;
        }
        hand(slice, false);
        for (const ChannelPost &p : later) {
            ReadPriority::giveWay(aside->stop);
            if (aside->stop.load())
                return;
            PanelRecords post;
            post.heights = sizing;
            post.read(reader, p, tab);
            // Only a whole read's cut needs the deleted ids; they go here, where they were made.
            post.deletedIds.clear();
            post.measure(p);
            // A long post goes in a slice of its own, so that no slice holds much more than
            // sliceRows rows but for a post longer than that.
            if (!slice.urls.isEmpty() && slice.rows + post.rows > sliceRows)
                hand(slice, false);
            slice.rows += post.rows;
            slice.posts.append(std::move(post));
            slice.urls.append(p.url);
            if (slice.rows >= sliceRows)
                hand(slice, false);
        }
        hand(slice, true);
    });
}

void SpamPanelModel::applySlice(PanelRecords &records, const QStringList &urls)
{
    records.deletedIds.clear();   // only a whole read's cut needs them
    const QString before = visibleKey();
    const bool offerKept = m_offer && m_offer->key == before && m_tab == PanelTab::spam;
    if (m_records.pending.capacity() < m_expectedRows) {   // grown once, not by doubling
        m_records.pending.reserve(m_expectedRows);
        m_records.hits.reserve(m_expectedRows);
        // A post's heading, caption and end row have heights too.
        m_records.heights.byRow.reserve(m_expectedRows + 3 * int(posts().size()));
    }
    m_records.append(records);
    ++m_moreVersion;
    m_visibleList.reset();
    // The slice's posts follow every post read: what the bar offers grows by theirs, so
    // that the end of the read costs no pass over every row.
    const QString after = visibleKey();
    if (offerKept && after.section(u'|', 2) == before.section(u'|', 2)) {
        const QHash<QString, QList<ScanStore::Record>> v = visible(urls);
        m_offer->key = after;
        if (m_offer->records.capacity() < m_expectedRows) {   // grown once, not by doubling
            m_offer->records.reserve(m_expectedRows);
            m_offer->ids.reserve(m_expectedRows);
        }
        for (const QString &url : urls) {
            for (const ScanStore::Record &r : v.value(url)) {
                m_offer->records.append(r);
                if (m_offer->ids.contains(r.id))
                    continue;
                m_offer->ids.insert(r.id);
                m_offer->ticked += m_unpicked.contains(r.id) ? 1 : 0;
            }
        }
    }
    emit appended(urls);
}

void SpamPanelModel::takeFirstScreen(const std::shared_ptr<Aside> &aside)
{
    std::optional<PanelRecords> first;
    std::optional<QList<ScanStore::Run>> runs;
    {
        QMutexLocker lock(&aside->mutex);
        first = std::exchange(aside->first, std::nullopt);
        runs = std::exchange(aside->runs, std::nullopt);
    }
    if (!first)
        return;   // the worker's hand-over wakes it again
    aside->waitsFirst = false;
    if (runs) {
        m_runs = std::move(*runs);
        m_runsKey = aside->runsKey;
    }
    showFirst(*first, aside);
    freeAside(std::move(*first));
    if (m_aside == aside && !aside->held)
        m_slice.start();
}

void SpamPanelModel::takeSummary(const std::shared_ptr<Aside> &aside, const ScanStore::PendingSummary &summary,
                                 bool next)
{
    // The count over every post, in a turn of its own.
    aside->counting = false;
    m_records.summary = summary;
    emit changed();
    if (m_aside == aside && next)
        m_slice.start();
}

void SpamPanelModel::takeSlice()
{
    const std::shared_ptr<Aside> aside = m_aside;
    if (!aside || aside->held)
        return;
    if (aside->waitsFirst) {
        takeFirstScreen(aside);
        return;
    }
    std::optional<Aside::Slice> slice;
    std::optional<ScanStore::PendingSummary> summary;
    bool more = false;
    bool done = false;
    {
        QMutexLocker lock(&aside->mutex);
        summary = std::exchange(aside->summary, std::nullopt);
        if (!summary && !aside->ready.isEmpty())
            slice = aside->ready.takeFirst();
        more = !aside->ready.isEmpty() || aside->summary;
        done = aside->done;
    }
    if (summary) {
        takeSummary(aside, *summary, more || done);
        return;
    }
    // Post by post while the turn lasts less than sliceBudgetMs, so that no turn holds much more
    // than one post's work beyond it; what is left of a slice stays first in line.
    QElapsedTimer clock;
    clock.start();
    bool took = false;
    QList<PanelRecords> applied;
    while (slice) {
        took = true;
        int next = 0;
        while (next < slice->urls.size()) {
            PanelRecords &post = slice->posts[next];
            applySlice(post, {slice->urls.at(next)});
            // What the worker made and the window has no share of goes on a worker: freed here
            // it would wait for the reading worker's heap.
            applied.append(std::move(post));
            ++next;
            if (m_aside != aside) {
                freeAside(std::move(applied), std::move(*slice));
                return;   // ended by a listener
            }
            if (clock.elapsed() >= m_sliceBudgetMs)
                break;
        }
        QMutexLocker lock(&aside->mutex);
        if (next < slice->urls.size()) {
            slice->posts.remove(0, next);
            slice->urls.remove(0, next);
            aside->ready.prepend(std::move(*slice));
            slice.reset();
        } else {
            slice.reset();
            if (clock.elapsed() < m_sliceBudgetMs && !aside->ready.isEmpty())
                slice = aside->ready.takeFirst();
        }
        more = !aside->ready.isEmpty();
        done = aside->done;
    }
    freeAside(std::move(applied));
    if (took) {
        // The next slices, or the end, on a later turn; else the worker's next hand-over wakes it.
        if (more || done)
            m_slice.start();
        return;
    }
    if (!done)
        return;
    m_aside.reset();
    // Every post of the Flagged tab is read: its counts come from the records now.
    if (aside->rows)
        m_records.summary.reset();
    emit changed();
    prepareOffer();
}

bool SpamPanelModel::reading() const
{
    return m_aside && (m_aside->rows || m_aside->waitsFirst);
}

bool SpamPanelModel::counting() const
{
    return m_aside && m_aside->counting;
}

void SpamPanelModel::endReading()
{
    m_slice.stop();
    m_reads.drop();
    if (!m_aside)
        return;
    m_aside->stop.store(true);
    m_aside.reset();
    // What was read so far is no whole view: the next load reads again whatever its key.
    m_loadedKey.clear();
}
