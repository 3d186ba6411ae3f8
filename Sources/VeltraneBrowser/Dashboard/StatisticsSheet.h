#pragma once
// The statistics sheet: four totals with a per-site split, the daily trend, and the posts with the
// most deletions, the authors deleted most often and the latest deletions. It reads one snapshot
// of the history when it is made and never refreshes it. Made over the post list, it reads the
// snapshot off the window's thread and, once it arrives, makes its parts a turn each (the chart's
// strips and the lists are the costly ones) before it says it is ready(). Its post rows are
// disabled while a job runs.
//
//   auto *sheet = new StatisticsSheet(&catalog, &jobs, window);
//   connect(sheet, &StatisticsSheet::postChosen, window, [](const QString &url) { /* open it */ });
//   connect(sheet, &StatisticsSheet::ready, sheet, &QDialog::open);
//
// A post row closes the sheet and then reports the post; Return and Escape close it.

#include "Scan/JobState.h"
#include "Scan/PostCatalog.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QThread;
class TrendChart;
class QPushButton;
class QVBoxLayout;

class StatisticsSheet : public QDialog {
    Q_OBJECT
public:
    StatisticsSheet(PostCatalog *catalog, JobState *jobs, QWidget *parent = nullptr);
    // Over a given snapshot (the gallery, tests).
    StatisticsSheet(JobState *jobs, const PostCatalog::DashboardData &data, QWidget *parent = nullptr);
    ~StatisticsSheet() override;

    const PostCatalog::DashboardData &data() const { return m_data; }
    // Whether the snapshot has arrived and the sheet shows it.
    bool isReady() const { return m_ready; }
    TrendChart *trend() const { return m_trend; }
    QList<QPushButton *> postRows() const { return m_postRows; }
    // The line under the totals while nothing was scanned yet; empty once there is history.
    static QString emptyHint(const PostCatalog::DashboardData &data);

signals:
    // A post row was clicked: the sheet has closed; the post should open (at the address it was
    // found under) and be scanned.
    void postChosen(const QString &url);
    // The snapshot arrived and the sheet shows it.
    void ready();

private:
    // The sheet in steps: the header and the totals, the chart's strips, the lists of posts,
    // authors and deletions, and last the sheet put together. Each call takes the next; whether
    // one is still to come.
    bool buildStep();
    // Every step at once.
    void build();
    QWidget *buildHeader();
    QWidget *buildTotals() const;
    QWidget *buildLists();
    // The posts with the most deletions, each a row that opens it.
    void addPostRows(QVBoxLayout *column);
    void followWorking();
    // Makes the sheet's window at its size with the image it paints into, and has that image's
    // memory touched on a thread of its own, then runs `done` here: the system hands fresh memory
    // over a page at a time, and the first paint of a new 960-pixel sheet waited 35-50 ms for it
    // on a busy machine.
    void prepareWindow(const std::function<void()> &done);

    QPointer<JobState> m_jobs;
    PostCatalog::DashboardData m_data;
    int m_step = 0;
    QVBoxLayout *m_root = nullptr;
    QWidget *m_sections = nullptr;
    TrendChart *m_trend = nullptr;
    QList<QPushButton *> m_postRows;
    bool m_ready = false;
    QThread *m_toucher = nullptr;   // touching the window's image; waited for before it goes
};
