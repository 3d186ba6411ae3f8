/*
 * Builds the trend view: a row of range buttons with a hover date, then one row per strip holding
 * a title-and-total column beside a bar chart. The daily counts are fixed at construction; only
 * the shown range (m_days) and the hovered day (m_hovered) change. A range change goes through
 * rebuild(), which recreates every strip because bar counts and axes depend on the range. A hover
 * change goes only through restyle(), which updates button checks, totals, the date label and bar
 * colours in place. The event filter on each chart's viewport turns mouse positions into hovered
 * days.
 */
#include "Dashboard/TrendChart.h"

#include "Dashboard/DashboardModel.h"
#include "Dashboard/ScaledFont.h"
#include "Theme/Design.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The order here is the row order, and index s in m_values and m_views always belongs to
// kStrips[s]; restyle() and addStrip() rely on that.
constexpr DashboardModel::Strip kStrips[] = {DashboardModel::Strip::flagged, DashboardModel::Strip::deleted};

}   // namespace

TrendChart::TrendChart(const QList<ScanStore::DayCount> &daily, QWidget *parent)
    : TrendChart(daily, Strips::now, parent)
{
}

TrendChart::TrendChart(const QList<ScanStore::DayCount> &daily, Strips strips, QWidget *parent)
    : QWidget(parent)
    , m_daily(daily)
    , m_days(DashboardModel::initialDays)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *range = new QFrame;
    range->setObjectName(QStringLiteral("range"));
    // The chosen range in the accent, as every row of choices in the window.
    range->setStyleSheet(
        QStringLiteral(
            "QFrame#range { background: palette(alternate-base); border: 1px solid palette(mid); border-radius: 10px; }"
            "QToolButton { min-height: 26px; }")
        + Design::segmentStyle(8, 14));
    auto *rl = new QHBoxLayout(range);
    rl->setContentsMargins(3, 3, 3, 3);
    rl->setSpacing(2);
    // Button i of m_segments stands for rangeChoices().at(i); restyle() pairs them by index to
    // check the chosen one.
    for (const int d : DashboardModel::rangeChoices()) {
        auto *b = new QToolButton;
        b->setText(DashboardModel::rangeLabel(d));
        b->setCheckable(true);
        connect(b, &QToolButton::clicked, this, [this, d] { setDays(d); });
        m_segments.append(b);
        rl->addWidget(b);
    }
    header->addWidget(range);
    m_date = new QLabel;
    m_date->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(m_date);
    header->addStretch(1);
    layout->addLayout(header);
    m_strips = new QVBoxLayout;
    m_strips->setSpacing(10);
    layout->addLayout(m_strips);
    // With Strips::later there are no views yet, but restyle() still checks the initial range's
    // button and hides the date label.
    if (strips == Strips::now)
        rebuild();
    else
        restyle();
}

// The number of views made so far is the index of the next strip. The first call makes flagged and
// returns true; the second makes deleted and returns false; later calls make nothing.
bool TrendChart::addStrip()
{
    if (m_views.size() < qsizetype(std::size(kStrips))) {
        addStripRow(kStrips[m_views.size()]);
        restyle();
    }
    return m_views.size() < qsizetype(std::size(kStrips));
}

// A value outside the choices leaves the chart as it is. The hover is dropped because that day may
// not lie in the new range. rebuild() makes every strip, even on a chart built with Strips::later.
void TrendChart::setDays(int days)
{
    if (!DashboardModel::rangeChoices().contains(days))
        return;
    m_days = days;
    m_hovered.reset();
    rebuild();
}

void TrendChart::setHovered(const std::optional<QDateTime> &day)
{
    // Moves within one bar give the same day, so this skips needless restyles.
    if (day == m_hovered)
        return;
    m_hovered = day;
    restyle();
}

QString TrendChart::shownText(int strip) const
{
    return m_values.value(strip) ? m_values.at(strip)->text() : QString();
}

void TrendChart::rebuild()
{
    // Takes the first item until the layout is empty, deleting each row widget with its labels and
    // chart. The two lists are cleared next because they pointed into those rows.
    while (QLayoutItem *item = m_strips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_values.clear();
    m_views.clear();
    for (const DashboardModel::Strip strip : kStrips)
        addStripRow(strip);
    restyle();
}

void TrendChart::addStripRow(DashboardModel::Strip strip)
{
    // Both strips are cut from the same slice, so their bars line up day for day.
    const QList<ScanStore::DayCount> slice = DashboardModel::slice(m_daily, m_days);
    const QList<QDateTime> ticks = DashboardModel::ticks(slice, m_days);
    auto *row = new QWidget;
    auto *rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    QLabel *value = nullptr;
    // buildValueColumn() fills `value` through the reference, so it must run before the append
    // below.
    rl->addWidget(buildValueColumn(strip, value), 0, Qt::AlignTop);
    QChartView *view = buildStripView(strip, slice, ticks);
    rl->addWidget(view, 1);
    m_values.append(value);
    m_views.append(view);
    m_strips->addWidget(row);
}

// A strip's title over its total (set by restyle()).
QWidget *TrendChart::buildValueColumn(DashboardModel::Strip strip, QLabel *&value)
{
    auto *valueColumn = new QWidget;
    // A fixed width makes both charts start at the same x.
    valueColumn->setFixedWidth(226);
    auto *vl = new QVBoxLayout(valueColumn);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(4);
    auto *title = new QLabel(DashboardModel::stripTitle(strip));
    title->setForegroundRole(QPalette::PlaceholderText);
    value = new QLabel;
    QFont vf = value->font();
    vf = ScaledFont::of(vf, 1.7);
    value->setFont(vf);
    vl->addWidget(title);
    vl->addWidget(value);
    vl->addStretch(1);
    return valueColumn;
}

// A strip's bars by day; the deletions' strip has the dates under it.
QChartView *TrendChart::buildStripView(DashboardModel::Strip strip, const QList<ScanStore::DayCount> &slice,
                                       const QList<QDateTime> &ticks)
{
    // Only the deletions' strip is taller and shows date labels. Its y ceiling comes from
    // DashboardModel::ceiling() for that strip.
    const bool dated = strip == DashboardModel::Strip::deleted;
    const int top = DashboardModel::ceiling(slice, strip);
    const int n = int(slice.size());
    auto *set = new QBarSet(DashboardModel::stripTitle(strip));
    for (const ScanStore::DayCount &d : slice)
        set->append(strip == DashboardModel::Strip::flagged ? d.flagged : d.deleted);
    auto *series = new QBarSeries;
    series->append(set);
    auto *chart = new QChart;
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    auto *x = new QCategoryAxis;
    // Bar i sits at value i. For n = 7 the axis runs from -0.5 to 6.5 and bar 3 is centred on 3.
    // The event filter relies on this when it rounds x to an index.
    x->setRange(-0.5, n - 0.5);
    x->setGridLineVisible(false);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    if (dated) {
        // Labels at the tick days, oldest first as the axis wants them.
        for (auto it = ticks.crbegin(); it != ticks.crend(); ++it) {
            for (int i = 0; i < n; ++i) {
                if (slice.at(i).day.addSecs(43200) == *it)
                    x->append(DashboardModel::tickText(*it), i);
            }
        }
    } else {
        x->setLabelsVisible(false);
    }
    x->setLineVisible(false);
    QFont small = x->labelsFont();
    small = ScaledFont::of(small, 0.75);
    x->setLabelsFont(small);
    auto *y = new QValueAxis;
    // With two ticks, only lines at 0 and at the ceiling are drawn.
    y->setRange(0, top);
    y->setTickCount(2);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setLabelsFont(small);
    y->setLineVisible(false);
    y->setGridLineColor(palette().color(QPalette::Mid));
    y->setLabelsColor(palette().color(QPalette::PlaceholderText));
    x->setLabelsColor(palette().color(QPalette::PlaceholderText));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignRight);
    series->attachAxis(x);
    series->attachAxis(y);
    // A fixed bar width, as a share of one day's band.
    const double band = DashboardModel::chartWidth / std::max(n, 1);
    series->setBarWidth(std::min(1.0, DashboardModel::barWidth(m_days) / band));
    auto *view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    // The extra 18 pixels make room for the date labels under the deletions' strip.
    view->setFixedHeight(dated ? 82 + 18 : 64);
    view->setMouseTracking(true);
    view->viewport()->setMouseTracking(true);
    // Mouse events reach the viewport rather than the view. Tracking on both lets moves arrive
    // with no button held.
    view->viewport()->installEventFilter(this);
    view->setFrameShape(QFrame::NoFrame);
    view->setStyleSheet(QStringLiteral("background: transparent;"));
    view->setAccessibleName(DashboardModel::stripTitle(strip));
    return view;
}

// Loops over the views made so far, not all of kStrips, so a chart that is partly built styles
// only its existing strips. Totals come from shownValue(), which is given the hovered day when
// there is one.
void TrendChart::restyle()
{
    const QList<ScanStore::DayCount> slice = DashboardModel::slice(m_daily, m_days);
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments.at(i)->setChecked(DashboardModel::rangeChoices().at(i) == m_days);
    m_date->setText(m_hovered ? DashboardModel::hoveredText(*m_hovered) : QString());
    m_date->setVisible(m_hovered.has_value());
    for (int s = 0; s < m_views.size(); ++s) {
        const DashboardModel::Strip strip = kStrips[s];
        m_values.at(s)->setText(QLocale().toString(DashboardModel::shownValue(slice, strip, m_hovered)));
        const auto series = m_views.at(s)->chart()->series();
        // A view without a series or bar set keeps only its total.
        if (series.isEmpty())
            continue;
        auto *bars = static_cast<QBarSeries *>(series.constFirst());
        if (bars->barSets().isEmpty())
            continue;
        QBarSet *set = bars->barSets().constFirst();
        QColor colour = strip == DashboardModel::Strip::flagged ? palette().color(QPalette::PlaceholderText)
                                                                : palette().color(QPalette::Text);
        set->setBorderColor(Qt::transparent);
        // Clears the previous hover's selection before the new one. While a day is hovered, every
        // bar is faded to 30% and the matching bar is selected so that it draws in full colour.
        set->deselectAllBars();
        if (m_hovered) {
            QColor faded = colour;
            faded.setAlphaF(0.3);
            set->setColor(faded);
            set->setSelectedColor(colour);
            for (int i = 0; i < slice.size(); ++i) {
                if (slice.at(i).day == *m_hovered)
                    set->selectBar(i);
            }
        } else {
            set->setColor(colour);
        }
    }
}

// Only events on a strip's viewport are handled. Leave clears the hover. A move maps the widget
// point to scene, chart and then value coordinates, rounds x to the nearest day index, and hovers
// that day only inside the plot area and the slice. The event is always passed on so the charts
// still receive it.
bool TrendChart::eventFilter(QObject *watched, QEvent *event)
{
    for (QChartView *view : std::as_const(m_views)) {
        if (view->viewport() != watched)
            continue;
        if (event->type() == QEvent::Leave) {
            setHovered(std::nullopt);
        } else if (event->type() == QEvent::MouseMove) {
            const auto *move = static_cast<QMouseEvent *>(event);
            QChart *chart = view->chart();
            const QPointF scene = view->mapToScene(move->position().toPoint());
            const QPointF at = chart->mapToValue(chart->mapFromScene(scene));
            const QList<ScanStore::DayCount> slice = DashboardModel::slice(m_daily, m_days);
            const int index = int(std::lround(at.x()));
            if (chart->plotArea().contains(chart->mapFromScene(scene)) && index >= 0 && index < slice.size())
                setHovered(slice.at(index).day);
            else
                setHovered(std::nullopt);
        }
    }
    return QWidget::eventFilter(watched, event);
}
