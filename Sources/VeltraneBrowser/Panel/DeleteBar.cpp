/*
 * Counts and acts on the owner's picks among flagged records, where a pick is a flagged record
 * whose id is not in the unpicked set. Static helpers work out the picks, the header phrases and
 * the sets that select or deselect all. The widget keeps the flagged list, the unpicked set and a
 * pick count, and every change (setContent, the two buttons, setBlocked, clear) ends in refresh,
 * which redraws the header and enables the buttons from that count. Delete hands on the held list
 * and set, not a filtered copy. The header is drawn again whenever its label is resized, so the
 * batch note wraps at the label's width.
 */
#include "Panel/DeleteBar.h"
#include "Panel/FreeAside.h"

#include "Theme/Design.h"
#include "Panel/ProbabilityRange.h"
#include "Panel/RunText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

// Example: flagged a, b, c, d with unpicked {b}: first stops at b, and the loop keeps a, skips b,
// then keeps c and d, giving a, c, d. Ids in unpicked that no flagged record has change nothing.
QList<ScanStore::Record> DeleteBar::picks(const QList<ScanStore::Record> &flagged, const QSet<QString> &unpicked)
{
    // A long history offers a hundred thousand records: the list itself, shared, when none of it
    // is unpicked, else one copy into room made once.
    const auto first = unpicked.isEmpty()
        ? flagged.cend()
        : std::find_if(flagged.cbegin(), flagged.cend(),
                       [&](const ScanStore::Record &r) { return unpicked.contains(r.id); });
    if (first == flagged.cend())
        return flagged;
    QList<ScanStore::Record> out;
    // At least the record at first is dropped, so size - 1 is enough room.
    out.reserve(flagged.size() - 1);
    for (auto it = flagged.cbegin(); it != flagged.cend(); ++it) {
        // Records before first need no lookup, because find_if stopped at the first unpicked one.
        if (it < first || (it > first && !unpicked.contains(it->id)))
            out.append(*it);
    }
    return out;
}

// Example: 45 picks of 60 gives "45 selected", " of 60" and "30 at a time"; at exactly 30 picks
// the test is strictly above, so there is no batch note.
DeleteBar::Header DeleteBar::header(int picks, int flagged)
{
    Header h;
    h.selected = tr("%1 selected").arg(picks);
    h.of = tr(" of %1").arg(flagged);
    if (picks > batch)
        h.batch = tr("%1 at a time").arg(batch);
    return h;
}

QString DeleteBar::Header::line() const
{
    // With a batch note: "45 selected of 60 · 30 at a time".
    return selected + of + (batch.isEmpty() ? QString() : QStringLiteral(" · ") + batch);
}

QString DeleteBar::deleteTitle(int picks)
{
    // The title names at most one batch: 45 picks gives the title for 30.
    return RunText::deletion(std::min(picks, int(batch)));
}

bool DeleteBar::canSelectAll(const QList<ScanStore::Record> &flagged, const QSet<QString> &unpicked)
{
    // True when at least one flagged record is unpicked; with none unpicked, picks returns flagged
    // itself and no copy is made.
    return picks(flagged, unpicked).size() < flagged.size();
}

bool DeleteBar::canDeselectAll(const QList<ScanStore::Record> &flagged, const QSet<QString> &unpicked)
{
    return !picks(flagged, unpicked).isEmpty();
}

// Only flagged ids leave the set; ids of other records stay unpicked.
QSet<QString> DeleteBar::selectAll(const QList<ScanStore::Record> &flagged, QSet<QString> unpicked)
{
    for (const ScanStore::Record &r : flagged)
        unpicked.remove(r.id);
    return unpicked;
}

QSet<QString> DeleteBar::deselectAll(const QList<ScanStore::Record> &flagged, QSet<QString> unpicked)
{
    for (const ScanStore::Record &r : flagged)
        unpicked.insert(r.id);
    return unpicked;
}

DeleteBar::DeleteBar(QWidget *parent)
    : QWidget(parent)
    , m_header(new QLabel(this))
    , m_blocked(new QLabel(this))
    , m_selectAll(new QPushButton(this))
    , m_deselectAll(new QPushButton(this))
    , m_range(new ProbabilityRange(this))
    , m_delete(new QPushButton(this))
{
    m_header->setTextFormat(Qt::PlainText);
    m_header->setFont(Design::font(13));
    m_header->setWordWrap(true);   // a narrow panel puts the batch note on a second line
    m_header->installEventFilter(this);
    m_selectAll->setText(tr("Select all"));
    m_deselectAll->setText(tr("Deselect all"));
    for (QPushButton *b : {m_selectAll, m_deselectAll})
        b->setProperty("look", QStringLiteral("header"));
    m_delete->setProperty("look", QStringLiteral("critical"));
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(m_header, 1);
    head->addWidget(m_selectAll);
    head->addWidget(m_deselectAll);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    column->addLayout(head);
    column->addWidget(m_range);
    m_blocked->setTextFormat(Qt::PlainText);
    m_blocked->setFont(Design::font(12));
    m_blocked->setWordWrap(true);
    m_blocked->setStyleSheet(QStringLiteral("color:%1").arg(Design::muted().name()));
    m_blocked->hide();
    column->addWidget(m_blocked);
    column->addWidget(m_delete);
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        m_unpicked = selectAll(m_flagged, m_unpicked);
        // Every flagged record is now picked, so the count is set rather than counted again.
        m_picks = int(m_flagged.size());
        refresh();
        emit unpickedChanged(m_unpicked);
    });
    connect(m_deselectAll, &QPushButton::clicked, this, [this] {
        m_unpicked = deselectAll(m_flagged, m_unpicked);
        m_picks = 0;
        refresh();
        emit unpickedChanged(m_unpicked);
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // Handed on as held: a copy of a long history's picks less the unticked held the window.
        const RecordPicks handed = held();
        // The same conditions refresh uses to enable the button, checked again at the click.
        if (m_picks > 0 && !m_disabled && m_blocked->isHidden() && !handed.isEmpty())
            emit deleteRequested(handed);
    });
    connect(m_range, &ProbabilityRange::bandChanged, this, &DeleteBar::bandChanged);
}

void DeleteBar::setContent(const QList<ScanStore::Record> &flagged, const std::optional<Band> &band,
                           const QList<double> &scores, const QSet<QString> &unpicked, bool disabled,
                           std::optional<int> picks)
{
    // The bar may hold the last reference to a replaced view's flagged list.
    if (!m_flagged.isSharedWith(flagged))
        freeAside(std::exchange(m_flagged, flagged));
    m_unpicked = unpicked;
    // Example without a given count: five flagged, two of them unpicked, counts 3.
    if (picks) {
        m_picks = *picks;
    } else {
        m_picks = 0;
        for (const ScanStore::Record &r : flagged)
            m_picks += unpicked.contains(r.id) ? 0 : 1;
    }
    m_disabled = disabled;
    // The range shows, and takes the scores, only when a band is given.
    m_range->setVisible(band.has_value());
    if (band)
        m_range->setValues(band->lower, band->upper, scores);
    m_range->setEnabled(!disabled);
    refresh();
}

void DeleteBar::clear()
{
    // Already empty: nothing to hand over or redraw.
    if (m_flagged.isEmpty() && m_unpicked.isEmpty())
        return;
    freeAside(std::exchange(m_flagged, {}), std::exchange(m_unpicked, {}));
    m_picks = 0;
    refresh();
}

QString DeleteBar::headerText() const
{
    return header(m_picks, int(m_flagged.size())).line();
}

bool DeleteBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header && event->type() == QEvent::Resize)
        showHeader();
    return QWidget::eventFilter(watched, event);
}

void DeleteBar::showHeader()
{
    const Header h = header(m_picks, int(m_flagged.size()));
    // Whether the whole line fits the label as it is laid out now (the count in its weight).
    QFont bold = m_header->font();
    bold.setWeight(QFont::DemiBold);
    // A few pixels to spare: the label's own layout may round otherwise.
    const int room = m_header->contentsRect().width() - 4;
    // One line when there is no batch note, when the label has no width yet, or when the bold
    // count plus the rest in the label's font fits the room.
    const bool oneLine = h.batch.isEmpty() || room <= 0
        || QFontMetrics(bold).horizontalAdvance(h.selected)
                + QFontMetrics(m_header->font()).horizontalAdvance(h.line().mid(h.selected.size()))
            <= room;
    // Plain text in three colours would need markup; the numbers are ours, so a styled run is safe.
    m_header->setTextFormat(Qt::RichText);
    // A narrow panel may break the line between the phrases, never inside one ("30 at a / time").
    const auto whole = [](const QString &phrase) {
        // Example: " of 60" keeps its leading space as a break point and becomes " of&nbsp;60", so
        // a line can break only before a phrase.
        const bool lead = phrase.startsWith(u' ');
        QString out = phrase.mid(lead ? 1 : 0).toHtmlEscaped();
        out.replace(u' ', QStringLiteral("&nbsp;"));
        return lead ? QLatin1Char(' ') + out : out;
    };
    // Too long for one line, the batch note starts the second, without the joint.
    const QString batch = h.batch.isEmpty() ? QString()
        : oneLine                           ? QStringLiteral("&nbsp;·&nbsp;") + whole(h.batch)
                                            : QStringLiteral("<br>") + whole(h.batch);
    m_header->setText(
        QStringLiteral("<span style='color:%1;font-weight:600'>%2</span><span style='color:%3'>%4%5</span>")
            .arg(Design::text().name(), whole(h.selected), Design::muted().name(), whole(h.of), batch));
}

void DeleteBar::refresh()
{
    const int count = m_picks;
    showHeader();
    // Uses the kept count, not canSelectAll, so no pass over the flagged list is made.
    m_selectAll->setEnabled(!m_disabled && count < m_flagged.size());
    m_deselectAll->setEnabled(!m_disabled && count > 0);
    m_delete->setText(deleteTitle(count));
    m_delete->setEnabled(!m_disabled && count > 0 && m_blocked->isHidden());
}

void DeleteBar::setBlocked(const QString &why)
{
    // Skips the refresh when the text is the same and the label's visibility already matches it.
    if (why == m_blocked->text() && m_blocked->isHidden() == why.isEmpty())
        return;
    m_blocked->setText(why);
    m_blocked->setHidden(why.isEmpty());
    m_delete->setToolTip(why);
    refresh();
}

QString DeleteBar::blocked() const
{
    // A hidden label counts as no block, whatever text it still holds.
    return m_blocked->isHidden() ? QString() : m_blocked->text();
}
