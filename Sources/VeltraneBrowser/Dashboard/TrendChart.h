#pragma once
// The trend section of the statistics sheet: the 7/30/90-day range control, the hovered date,
// and two bar strips (detected, deleted) on one shared scale. Reads only its snapshot.

#include "Dashboard/DashboardModel.h"
#include "Store/ScanStore.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <optional>

class QChartView;
class QLabel;
class QHBoxLayout;
class QVBoxLayout;
class QToolButton;

class TrendChart : public QWidget {
    Q_OBJECT
public:
    // Whether the strips are made with the chart, or one at each addStrip(), so that a sheet
    // made in steps makes each chart view in a turn of its own.
    enum class Strips { now, later };

    explicit TrendChart(const QList<ScanStore::DayCount> &daily, QWidget *parent = nullptr);
    TrendChart(const QList<ScanStore::DayCount> &daily, Strips strips, QWidget *parent = nullptr);

    // Makes the next strip of a chart made with its strips later; whether one is still to come.
    bool addStrip();

    int days() const { return m_days; }
    void setDays(int days);
    std::optional<QDateTime> hovered() const { return m_hovered; }
    void setHovered(const std::optional<QDateTime> &day);
    // The values beside the two strips as shown.
    QString shownText(int strip) const;
    // The two strips' chart views, detected first.
    QList<QChartView *> views() const { return m_views; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    // The rows of the strips made so far (none: the chart's first), for the days shown.
    void addStripRow(DashboardModel::Strip strip);
    QWidget *buildValueColumn(DashboardModel::Strip strip, QLabel *&value);
    QChartView *buildStripView(DashboardModel::Strip strip, const QList<ScanStore::DayCount> &slice,
                               const QList<QDateTime> &ticks);
    void restyle();

    QList<ScanStore::DayCount> m_daily;
    int m_days;
    std::optional<QDateTime> m_hovered;
    QList<QToolButton *> m_segments;
    QLabel *m_date;
    QList<QLabel *> m_values;
    QList<QChartView *> m_views;
    QVBoxLayout *m_strips;
};
