// The panel model's ticks: the owner's picks and unpicks, what the bottom bar offers with their
// running counts, and handing the picks to the deletion.

#include "Panel/SpamPanelModel.h"

#include "Panel/AIPercent.h"
#include "Panel/PanelActions.h"
#include "Panel/ScanStatusText.h"

#include <QTimer>

// Equal sets return early, so neither the offer counts nor the changed signal move. The recount
// runs only on the spam tab, where the offer counts unpicks, and it runs before the assignment
// because it needs the old set.
void SpamPanelModel::setUnpicked(const QSet<QString> &ids)
{
    if (ids == m_unpicked)
        return;
    if (m_tab == PanelTab::spam)
        recount(m_unpicked, ids);
    m_unpicked = ids;
    emit changed();
}

void SpamPanelModel::setPicked(const QSet<QString> &ids)
{
    if (ids == m_picked)
        return;
    // On the comments tab the offer counts picks rather than unpicks, so only this setter adjusts
    // it there.
    if (m_tab == PanelTab::comments)
        recount(m_picked, ids);
    m_picked = ids;
    emit changed();
}

void SpamPanelModel::recount(const QSet<QString> &before, const QSet<QString> &after)
{
    // With no cached offer, or one built for another view, there is nothing to adjust: offer()
    // counts the ticks from scratch when it next rebuilds.
    if (!m_offer || m_offer->key != visibleKey())
        return;   // made afresh when next asked for
    // Only ids that changed are counted. For example, before {a,b} and after {b,c}, with a and c
    // both offered, ticked gains 1 for c and loses 1 for a, so it ends unchanged.
    for (const QString &id : after) {
        if (!before.contains(id)) {
            m_offer->ticked += m_offer->ids.contains(id) ? 1 : 0;
            m_offer->tickedUnpickable += m_offer->unpickable.contains(id) ? 1 : 0;
        }
    }
    for (const QString &id : before) {
        if (!after.contains(id)) {
            m_offer->ticked -= m_offer->ids.contains(id) ? 1 : 0;
            m_offer->tickedUnpickable -= m_offer->unpickable.contains(id) ? 1 : 0;
        }
    }
}

QString SpamPanelModel::visibleKey() const
{
    const auto [lower, upper] = band();
    // Any change of data, loaded-more state, tab or band bounds gives a new key and so invalidates
    // the cached offer, e.g. "3|0|<tab>|40|100".
    return QString::number(m_dataVersion) + u'|' + QString::number(m_moreVersion) + u'|' + m_tab.rawValue() + u'|'
        + QString::number(lower) + u'|' + QString::number(upper);
}

const SpamPanelModel::Offer &SpamPanelModel::offer() const
{
    const QString key = visibleKey();
    // This is a const method that still fills m_offer, so the cache must be declared mutable.
    if (m_offer && m_offer->key == key)
        return *m_offer;
    Offer o;
    o.key = key;
    const QList<ScanStore::Record> records = visibleList();
    // On the comments tab, records that cannot be picked stay out of records and ids but go into
    // unpickable, so that ticks on them are counted apart.
    if (m_tab == PanelTab::comments) {
        o.records.reserve(records.size());
        o.ids.reserve(records.size());
        for (const ScanStore::Record &r : records) {
            if (r.canPick()) {
                o.records.append(r);
                o.ids.insert(r.id);
            } else {
                o.unpickable.insert(r.id);
            }
        }
    } else {
        o.records = records;
        o.ids.reserve(records.size());
        for (const ScanStore::Record &r : records)
            o.ids.insert(r.id);
    }
    // The comments tab counts picks, and every other tab counts unpicks.
    const QSet<QString> &ticks = m_tab == PanelTab::comments ? m_picked : m_unpicked;
    for (const QString &id : ticks) {
        o.ticked += o.ids.contains(id) ? 1 : 0;
        o.tickedUnpickable += o.unpickable.contains(id) ? 1 : 0;
    }
    m_offer = std::move(o);
    return *m_offer;
}

SpamPanelModel::Bar SpamPanelModel::bar() const
{
    Bar b;
    // Removal progress takes precedence over every other bar, but only while all the parts are
    // present.
    if (const std::optional<RemovalJob::Progress> removal = m_parts.complete() ? m_parts.removal->progress()
                                                                               : std::nullopt) {
        b.kind = Bar::Kind::progress;
        const ScanStatusText::State state = ScanStatusText::of(*m_parts.jobs, *m_parts.removal, *m_parts.openPage,
                                                               m_parts.store);
        b.line = ScanStatusText::removalLine(state);
        // A fraction is set only for more than one item, so a single-item removal shows no
        // fraction.
        if (removal->total > 1)
            b.fraction = double(removal->done) / double(removal->total);
        return b;
    }
    // Nothing is offered from the records of the tab or site left, until the new ones land.
    if (scanning() || !shownCurrent())
        return b;
    const bool busy = working();
    if (m_tab == PanelTab::spam && m_records.anyShown()) {
        const Offer &o = offer();
        b.kind = Bar::Kind::flagged;
        b.flagged = o.records;
        bool anyProb = false;
        // Scores appear only if at least one shown record has a clean probability. Then every
        // shown record adds one score, with orFull filling in the missing ones.
        for (const auto &list : m_records.shown) {
            for (const ScanStore::Record &r : list)
                anyProb = anyProb || AIPercent::clean(r.aiProb).has_value();
        }
        if (anyProb) {
            b.band = band();
            for (const auto &list : m_records.shown) {
                for (const ScanStore::Record &r : list)
                    b.scores.append(AIPercent::orFull(r.aiProb));
            }
        }
        b.unpicked = m_unpicked;
        // With 10 offered records and 3 of them unpicked, this gives 7 picks.
        b.picks = int(o.records.size()) - o.ticked;
        b.disabled = busy || reading();
        b.blocked = deleteBlocked();
        return b;
    }
    // The comments bar appears only when some pick lies in the visible offer, whether pickable or
    // not.
    if (m_tab == PanelTab::comments && !m_picked.isEmpty() && (offer().ticked > 0 || offer().tickedUnpickable > 0)) {
        const Offer &o = offer();
        b.kind = Bar::Kind::comments;
        b.flagged = o.records;
        // Turns the picks into offered ids minus picks, so that the bar receives an unpicked set
        // on both tabs.
        b.unpicked = o.ids;
        for (const QString &id : m_picked)
            b.unpicked.remove(id);
        b.picks = o.ticked;
        b.disabled = busy;
        b.blocked = deleteBlocked();
    }
    return b;
}

void SpamPanelModel::writeUnpicked(const QSet<QString> &unpicked)
{
    if (m_tab == PanelTab::comments) {
        const QSet<QString> &ids = offer().ids;
        // Picks outside the visible offer are kept, and every visible id not unpicked becomes
        // picked. For example, picked {x,a}, ids {a,b,c} and unpicked {c} give {x,a,b}.
        setPicked((m_picked - ids) + (ids - unpicked));
    } else {
        setUnpicked(unpicked);
    }
}

void SpamPanelModel::prepareOffer()
{
    // Made while the window is idle, so that the owner's first tick finds it.
    QTimer::singleShot(0, this, [this] {
        if (m_tab != PanelTab::deleted && !scanning())
            offer();
    });
}

void SpamPanelModel::remove(const RecordPicks &picks)
{
    // Without actions, while work runs, or with nothing picked, nothing is removed.
    if (!m_actions || working() || picks.isEmpty())
        return;
    m_actions->removeStored(picks);
}

void SpamPanelModel::deletePicks(const RecordPicks &picks)
{
    if (m_tab != PanelTab::comments) {
        remove(picks);
        return;
    }
    QList<ScanStore::Record> out;
    picks.forEach([&](ScanStore::Record r) {
        // Each record arrives as a copy, so marking it spam with the reason "picked" leaves the
        // caller's picks untouched. Records already pending as spam keep their own state and
        // reason.
        if (!r.isPendingSpam()) {
            r.state = Comment::verdictText(Comment::Verdict::spam);
            r.reason = QStringLiteral("picked");
        }
        out.append(std::move(r));
    });
    remove(out);
}
