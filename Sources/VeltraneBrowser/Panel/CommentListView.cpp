#include "Panel/CommentListView.h"

#include "Panel/CommentDelegate.h"
#include "Panel/CommentListModel.h"

#include <QElapsedTimer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace {

// How long a turn measures rows out of view (a long comment takes about 0.1 ms).
constexpr int kMeasureMs = 5;
// How long rows out of view wait before they are measured here: heights handed over from the
// worker that read them come first.
constexpr int kMeasureWaitMs = 100;
// Layouts in a row while the scroll bar that comes or goes changes the rows' width.
constexpr int kLayoutPasses = 3;
// How long rows appended below the view of a growing list wait to be laid out. A layout costs
// every row's height lookup (about 10 ms at 20,000 rows), a slice a few milliseconds.
constexpr int kGrowMs = 250;

}   // namespace

CommentListView::CommentListView(QWidget *parent)
    : QListView(parent)
{
    setLayoutMode(QListView::SinglePass);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
}

CommentListModel *CommentListView::listModel() const
{
    return qobject_cast<CommentListModel *>(model());
}

void CommentListView::reset()
{
    m_place.reset();
    m_stale = true;
    m_unplaced = 0;
    m_grow.stop();
    QListView::reset();
}

void CommentListView::setGrowing(bool growing)
{
    if (growing == m_growing)
        return;
    m_growing = growing;
    if (!growing && m_unplaced > 0) {
        m_grow.stop();
        scheduleDelayedItemsLayout();
    }
}

bool CommentListView::filledBelow() const
{
    const QScrollBar *bar = verticalScrollBar();
    return bar->maximum() - bar->value() >= viewport()->height();
}

void CommentListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    // Rows appended far below the view of a growing list leave the rows laid out where they are
    // (QListView would forget every row's place and lay them all out again); they join the layout
    // on the next grow tick, or as soon as the owner scrolls near them.
    const int rows = model() ? model()->rowCount(parent) : 0;
    if (m_growing && !parent.isValid() && !m_stale && end == rows - 1 && filledBelow()) {
        m_unplaced += end - start + 1;
        if (!m_grow.isActive())
            m_grow.start(kGrowMs, this);
        QAbstractItemView::rowsInserted(parent, start, end);
        return;
    }
    if (m_place && !parent.isValid() && start <= m_place->row)
        m_place->row += end - start + 1;
    m_stale = true;
    QListView::rowsInserted(parent, start, end);
}

void CommentListView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    if (m_place && !parent.isValid() && start <= m_place->row) {
        if (end >= m_place->row)
            m_place.reset();
        else
            m_place->row -= end - start + 1;
    }
    m_stale = true;
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void CommentListView::doItemsLayout()
{
    if (m_laying) {
        QListView::doItemsLayout();
        return;
    }
    CommentListModel *list = listModel();
    std::optional<Place> place = m_place;
    if (place && (!list || place->row >= list->rowCount() || list->row(place->row).id != place->id))
        place.reset();
    m_laying = true;
    for (int pass = 0; pass < kLayoutPasses; ++pass) {
        const QSize size = viewport()->size();
        if (list) {
            list->setHeightWidth(size.width());
            measureView(place ? place->row : 0, place ? place->offset : 0);
        }
        // Scrolled meanwhile by whoever follows the scroll range: the place is where it went.
        if (!layOut(place))
            place = shownPlace();
        // What shows where the estimates put it is measured before it is painted.
        if (list && measureShown())
            layOut(place);
        if (viewport()->size() == size)   // no scroll bar came or went
            break;
    }
    m_laying = false;
    m_stale = false;
    m_unplaced = 0;
    m_grow.stop();
    m_laidSize = viewport()->size();
    m_place = shownPlace();
    // Measuring goes on at once after its own layout, and starts a little later after any other.
    const bool measuring = std::exchange(m_measured, false);
    if (list && list->nextUnmeasured(0) >= 0 && (measuring || !m_measure.isActive()))
        m_measure.start(measuring ? 0 : kMeasureWaitMs, this);
}

bool CommentListView::layOut(const std::optional<Place> &place)
{
    QScrollBar *bar = verticalScrollBar();
    const int before = bar->value();
    QListView::doItemsLayout();
    if (bar->value() != std::clamp(before, bar->minimum(), bar->maximum()))
        return false;
    // The same row at the top; as far into it as before, if it is still as tall.
    const QRect rect = place ? visualRect(model()->index(place->row, 0, rootIndex())) : QRect();
    if (rect.isValid())
        bar->setValue(bar->value() + rect.top() + std::min(place->offset, std::max(0, rect.height() - 1)));
    return true;
}

std::optional<CommentListView::Place> CommentListView::shownPlace() const
{
    CommentListModel *list = listModel();
    const QModelIndex top = list ? indexAt(QPoint(viewport()->width() / 2, 0)) : QModelIndex();
    if (!top.isValid())
        return std::nullopt;
    return Place{top.row(), list->row(top.row()).id, -visualRect(top).top()};
}

bool CommentListView::measureView(int top, int offset)
{
    CommentListModel *list = listModel();
    const int width = viewport()->width();
    const int rows = list->rowCount();
    const int need = viewport()->height() + offset;
    bool measured = false;
    const auto heightOf = [&](int row) {
        if (const std::optional<int> known = list->cachedHeight(row, width))
            return *known;
        measured = true;
        return CommentDelegate::height(*list, row, width);
    };
    int filled = 0;
    for (int row = std::max(0, top); row < rows && filled < need; ++row)
        filled += heightOf(row);
    // At the list's end the view shows rows above the one at its top as well.
    for (int row = std::min(top, rows) - 1; row >= 0 && filled < need; --row)
        filled += heightOf(row);
    return measured;
}

bool CommentListView::measureShown()
{
    CommentListModel *list = listModel();
    const int width = viewport()->width();
    if (!list || list->heightWidth() != width)
        return false;
    const QModelIndex top = indexAt(QPoint(width / 2, 0));
    if (!top.isValid())
        return false;
    bool measured = false;
    for (int row = top.row(); row < list->rowCount(); ++row) {
        if (visualRect(list->index(row)).top() >= viewport()->height())
            break;
        if (!list->cachedHeight(row, width)) {
            CommentDelegate::height(*list, row, width);
            measured = true;
        }
    }
    return measured;
}

void CommentListView::measureSome()
{
    CommentListModel *list = listModel();
    if (!list || !isVisible())
        return;   // the next layout goes on
    const int width = viewport()->width();
    if (list->heightWidth() != width) {
        scheduleDelayedItemsLayout();   // which measures what shows at the width first
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const int from = m_place ? m_place->row : 0;
    int row = list->nextUnmeasured(from);
    if (row < 0)
        row = list->nextUnmeasured(0);
    bool measured = false;
    while (row >= 0) {
        CommentDelegate::height(*list, row, width);
        measured = true;
        if (clock.elapsed() >= kMeasureMs)
            break;
        row = list->nextUnmeasured(row + 1);
        if (row < 0)
            row = list->nextUnmeasured(0);
    }
    if (measured) {
        m_measured = true;
        scheduleDelayedItemsLayout();
    }
}

bool CommentListView::viewportEvent(QEvent *event)
{
    // The rows look the same whether the window is active or not: a sheet or a question opening
    // over the window does not paint every row in view again.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        return false;
    return QListView::viewportEvent(event);
}

void CommentListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    const int width = maximumViewportSize().width() - verticalScrollBar()->sizeHint().width();
    if (width != m_rowWidth) {
        m_rowWidth = width;
        emit rowWidthChanged(width);
    }
    // Laid out again at once, at a new width too (QListView would not): the rows in view are
    // measured before they show. (The view and its viewport both say when they are resized.)
    if (!m_laying && model() && viewport()->size() != m_laidSize) {
        scheduleDelayedItemsLayout();
        executeDelayedItemsLayout();
    }
}

void CommentListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    if (m_laying || m_stale)
        return;
    m_place = shownPlace();
    // Scrolled near the rows that wait: they are laid out now.
    if (m_unplaced > 0 && !filledBelow()) {
        doItemsLayout();
        return;
    }
    // Rows scrolled to that were laid out at an estimate are measured before they show.
    if (measureShown())
        doItemsLayout();
}

void CommentListView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_measure.timerId()) {
        m_measure.stop();
        measureSome();
        return;
    }
    if (event->timerId() == m_grow.timerId()) {
        m_grow.stop();
        if (m_unplaced > 0)
            scheduleDelayedItemsLayout();
        return;
    }
    QListView::timerEvent(event);
}
