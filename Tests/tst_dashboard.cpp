// The statistics sheet: the snapshot the model reads from the store, the trend's scale, date
// labels, bar widths and shown values, the tiles and list texts in both languages, and the sheet
// over an empty and a seeded history.
#include "Contrast.h"
#include "HistoryFixture.h"
#include "LanguageScope.h"
#include "ModelHarness.h"
#include "StoreTestData.h"
#include "TestMain.h"

#include "Dashboard/DashboardModel.h"
#include "Dashboard/StatisticsSheet.h"
#include "Dashboard/TrendChart.h"
#include "Shell/VeltraneBrowserApp.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QValueAxis>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

namespace {

// `days` consecutive days ending today, with the given counts from the oldest.
QList<ScanStore::DayCount> series(const QList<std::pair<int, int>> &counts)
{
    QList<ScanStore::DayCount> out;
    // Day i of n pairs is dated today minus (n - 1 - i) days, at the start of that day. With three
    // pairs, the first falls two days back and the last falls today. Each pair gives (flagged,
    // deleted).
    const QDate today = QDate::currentDate();
    for (int i = 0; i < counts.size(); ++i) {
        ScanStore::DayCount d;
        d.day = today.addDays(i - counts.size() + 1).startOfDay();
        d.flagged = counts.at(i).first;
        d.deleted = counts.at(i).second;
        out.append(d);
    }
    return out;
}

// An all-zero series of `days` entries, ending today like series().
QList<ScanStore::DayCount> zeros(int days)
{
    return series(QList<std::pair<int, int>>(days, {0, 0}));
}

}   // namespace

// QTest::qExec runs each private slot as a test. A slot ending in _data supplies the rows for the
// slot of the same name without that suffix; QFETCH and QTEST read those rows.
class DashboardTest : public QObject {
    Q_OBJECT
private slots:
    void emptyHistory();
    void seededHistory();
    void ceiling_data();
    void ceiling();
    void ticks_data();
    void ticks();
    void barWidth_data();
    void barWidth();
    void shownValuesAndHover();
    void eachStripItsOwnScale_data();
    void eachStripItsOwnScale();
    void chosenRangeStandsOut();
    void pointerPicksADay();
    void texts_data();
    void texts();
    void sheetOverEmptyHistory();
    void sheetOverSeededHistory_data();
    void sheetOverSeededHistory();
    void commentsMeanWhatIsLeft_data();
    void commentsMeanWhatIsLeft();
    void postRowClosesThenReports();
    void pageTextsShowAsText();
};

void DashboardTest::emptyHistory()
{
    ModelHarness h;
    // With nothing stored, a 90-day snapshot still carries 90 daily entries and has both site
    // keys, each with zero stats. The sheet's helpers must then hide the trend, the lists and the
    // site split.
    const PostCatalog::DashboardData data = h.model().catalog().dashboard(90, QDateTime::currentDateTime());
    QCOMPARE(data.stats, ScanStore::Stats());
    QCOMPARE(data.bySite.keys(), (QList<QString>{"instagram", "youtube"}));
    QCOMPARE(data.bySite.value("youtube"), ScanStore::Stats());
    QCOMPARE(data.daily.size(), 90);
    QVERIFY(data.topPosts.isEmpty() && data.topAuthors.isEmpty() && data.recent.isEmpty() && data.posts.isEmpty());
    QVERIFY(!DashboardModel::showsTrend(data));
    QVERIFY(!DashboardModel::showsLists(data));
    // sites() is empty here even though bySite has two keys, so sites() must depend on the counts
    // and not just list the keys.
    QVERIFY(DashboardModel::sites(data).isEmpty());
}

void DashboardTest::seededHistory()
{
    ModelHarness h;
    const QDateTime now = QDateTime::currentDateTime();
    // seedHistory reports its own totals, so the checks below compare against them rather than
    // against fixed numbers.
    const vt::test::SeededHistory seeded = vt::test::seedHistory(h.store(), now);
    const PostCatalog::DashboardData data = h.model().catalog().dashboard(90, now);
    QCOMPARE(data.stats.comments, seeded.comments);
    QCOMPARE(data.stats.deleted, seeded.deleted);
    QCOMPARE(data.stats.posts, 3);
    QCOMPARE(data.stats.watched, 1);
    // youtube holds two of the three seeded posts and instagram one. sites() below lists youtube
    // first.
    QCOMPARE(data.bySite.value("youtube").posts, 2);
    QCOMPARE(data.bySite.value("instagram").posts, 1);
    QCOMPARE(data.bySite.value("youtube").comments + data.bySite.value("instagram").comments, seeded.comments);
    QCOMPARE(DashboardModel::sites(data), (QStringList{"youtube", "instagram"}));
    QCOMPARE(data.daily.size(), 90);
    // The series ends on today's start, the same day start series() uses, so snapshot days and
    // test days compare directly.
    QCOMPARE(data.daily.last().day, now.date().startOfDay());
    int deletedInSeries = 0;
    for (const ScanStore::DayCount &d : data.daily)
        deletedInSeries += d.deleted;
    // Summing the deletions across the 90 days gives the seeded total, so every seeded deletion
    // falls within the window.
    QCOMPARE(deletedInSeries, seeded.deleted);
    QVERIFY(!data.topPosts.isEmpty() && data.topPosts.size() <= 5);
    QVERIFY(!data.topAuthors.isEmpty() && data.topAuthors.size() <= 5);
    QCOMPARE(data.recent.size(), 10);
    // The snapshot keeps ten recent deletions, but only five of them are shown.
    QCOMPARE(DashboardModel::recentShown(data).size(), 5);
    // Recent deletions come newest first: each deletedAt is no earlier than the one after it.
    for (int i = 1; i < data.recent.size(); ++i)
        QVERIFY(*data.recent.at(i - 1).deletedAt >= *data.recent.at(i).deletedAt);
    QCOMPARE(data.posts.size(), 3);
    QCOMPARE(data.posts.value(seeded.instagramPost).site, QStringLiteral("instagram"));
    QVERIFY(DashboardModel::showsTrend(data));
    // Over the last 30 days the scale equals the scale of a single day holding only the seeded
    // peak, so the peak lies inside that range.
    QCOMPARE(DashboardModel::ceiling(DashboardModel::slice(data.daily, 30)),
             DashboardModel::ceiling(series({{seeded.peakDay, 0}})));
}

void DashboardTest::ceiling_data()
{
    QTest::addColumn<int>("peak");
    QTest::addColumn<int>("top");
    // Each pair is (peak, expected top of the scale). Zero is lifted to 1 and peaks up to 6 are
    // kept. Larger peaks round up to the next step: 7 to 8, 13 to 15, 31 to 40, 101 to 120, 1001
    // to 1200. An exact step such as 10, 100 or 1000 stays.
    const QList<std::pair<int, int>> rows{{0, 1},     {1, 1},     {3, 3},      {5, 5},      {6, 6},
                                          {7, 8},     {9, 10},    {10, 10},    {11, 12},    {13, 15},
                                          {21, 25},   {26, 30},   {31, 40},    {61, 80},    {81, 100},
                                          {100, 100}, {101, 120}, {999, 1000}, {1001, 1200}};
    for (const auto &[peak, top] : rows)
        QTest::addRow("peak %d", peak) << peak << top;
}

void DashboardTest::ceiling()
{
    QFETCH(int, peak);
    QFETCH(int, top);
    // The peak counts whichever strip holds it; both strips share the scale.
    QCOMPARE(DashboardModel::ceiling(series({{0, 0}, {peak, 0}, {1, 1}})), top);
    // The same peak, placed in the deleted strip, must give the same top.
    QCOMPARE(DashboardModel::ceiling(series({{0, peak}, {0, 0}})), top);
}

void DashboardTest::ticks_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QList<int>>("placesBack");
    // placesBack counts days back from the newest day in the slice. At 30 days the ticks are five
    // days apart starting two back; at 90 days they are fifteen apart starting seven back.
    QTest::newRow("7 days: every day") << 7 << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("30 days") << 30 << QList<int>{2, 7, 12, 17, 22, 27};
    QTest::newRow("90 days") << 90 << QList<int>{7, 22, 37, 52, 67, 82};
}

void DashboardTest::ticks()
{
    QFETCH(int, days);
    QFETCH(QList<int>, placesBack);
    // slice() keeps the newest `days` entries of the 90-day series, so index size - 1 - back is
    // `back` days before today.
    const QList<ScanStore::DayCount> slice = DashboardModel::slice(zeros(90), days);
    QCOMPARE(slice.size(), days);
    QList<QDateTime> expected;
    for (const int back : placesBack)
        expected.append(slice.at(slice.size() - 1 - back).day.addSecs(43200));
    QCOMPARE(DashboardModel::ticks(slice, days), expected);
    QCOMPARE(expected.first().time(), QTime(12, 0));
}

void DashboardTest::barWidth_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("radius");
    // Each row gives days, bar width and corner radius. At 30 days the width is 678/30 × 0.62 =
    // 14.012. At 7 days the same formula would give about 60, but the width stops at 24. The
    // radius is a third of the width but at most 3, so it stays 3 until the width drops below 9.
    QTest::newRow("7") << 7 << 24.0 << 3.0;
    QTest::newRow("30") << 30 << 14.012 << 3.0;
    // 678/90 × 0.62 ≈ 4.671 wide, so the radius is width/3 ≈ 1.557.
    QTest::newRow("90") << 90 << 678.0 / 90 * 0.62 << 678.0 / 90 * 0.62 / 3;
    // At 400 days the formula gives about 1.05, so the lower limit of 2 applies and the radius is
    // 2/3.
    QTest::newRow("never under 2") << 400 << 2.0 << 2.0 / 3;
    // Zero days falls back to the widest bar and full radius rather than dividing by zero.
    QTest::newRow("no days") << 0 << 24.0 << 3.0;
}

void DashboardTest::barWidth()
{
    QFETCH(int, days);
    QFETCH(double, width);
    QFETCH(double, radius);
    // Compared within 1e-9 because the widths come from floating-point division.
    QVERIFY(qAbs(DashboardModel::barWidth(days) - width) < 1e-9);
    QVERIFY(qAbs(DashboardModel::cornerRadius(days) - radius) < 1e-9);
}

void DashboardTest::shownValuesAndHover()
{
    const QList<ScanStore::DayCount> daily = series({{1, 0}, {3, 0}, {0, 2}, {0, 0}});
    const auto flagged = DashboardModel::Strip::flagged;
    const auto deleted = DashboardModel::Strip::deleted;
    // With no hovered day, each strip shows its sum over the slice: flagged 1 + 3 + 0 + 0 = 4,
    // deleted 0 + 0 + 2 + 0 = 2.
    QCOMPARE(DashboardModel::shownValue(daily, flagged, std::nullopt), 4);
    QCOMPARE(DashboardModel::shownValue(daily, deleted, std::nullopt), 2);
    // Hovering the second day shows only that day's counts: 3 flagged, 0 deleted.
    QCOMPARE(DashboardModel::shownValue(daily, flagged, daily.at(1).day), 3);
    QCOMPARE(DashboardModel::shownValue(daily, deleted, daily.at(1).day), 0);
    // A day outside the slice falls back to the sums.
    QCOMPARE(DashboardModel::shownValue(daily, flagged, daily.at(0).day.addDays(-5)), 4);
    // dayAt maps any time within a day, here 15:00 on the third day, to that day's start. A time
    // one minute before the first day maps to no day.
    QCOMPARE(DashboardModel::dayAt(daily, daily.at(2).day.addSecs(3600 * 15)), std::optional(daily.at(2).day));
    QCOMPARE(DashboardModel::dayAt(daily, daily.at(0).day.addSecs(-60)), std::nullopt);
    // Only older days have counts: the visible range scales 0 to 1.
    QList<ScanStore::DayCount> old = series(QList<std::pair<int, int>>(90, {0, 0}));
    // Only the oldest of 90 days has deletions, so a 30-day slice leaves it out (the top falls to
    // 1) and a 90-day slice includes it (the top is 40).
    old[0].deleted = 40;
    QCOMPARE(DashboardModel::ceiling(DashboardModel::slice(old, 30)), 1);
    QCOMPARE(DashboardModel::ceiling(DashboardModel::slice(old, 90)), 40);

    LanguageScope english(false);
    // The chart opens on 30 days. Text 1 is the deleted strip's shown value, which is 0 because
    // the 40 lies outside the range.
    TrendChart chart(old);
    QCOMPARE(chart.days(), 30);
    QCOMPARE(chart.shownText(1), QStringLiteral("0"));
    chart.setDays(90);
    QCOMPARE(chart.shownText(1), QStringLiteral("40"));
    // Hovering the day that holds all 40 deletions shows 40, the same as the sum. Hovering the
    // next day shows its own 0.
    chart.setHovered(old.at(0).day);
    QCOMPARE(chart.shownText(1), QStringLiteral("40"));
    chart.setHovered(old.at(1).day);
    QCOMPARE(chart.shownText(1), QStringLiteral("0"));
    chart.setDays(7);   // a new range drops the hovered day
    QCOMPARE(chart.hovered(), std::nullopt);
    chart.setDays(12);   // not a choice
    QCOMPARE(chart.days(), 7);
}

// Each strip is drawn on its own scale: a few deletions beside hundreds of detections still rise.
void DashboardTest::eachStripItsOwnScale_data()
{
    // Every other day of the 30 is {1, 0}, so the peak day on index 20 decides both tops.
    QTest::addColumn<int>("flagged");   // the peak day's counts
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("flaggedTop");
    QTest::addColumn<int>("deletedTop");
    QTest::newRow("many detected, few deleted") << 800 << 4 << 800 << 4;
    QTest::newRow("more deleted than detected") << 3 << 50 << 3 << 50;
    // With nothing deleted, the deleted axis still tops out at 1, as ceiling() lifts zero, so the
    // axis keeps a nonzero span.
    QTest::newRow("nothing deleted") << 12 << 0 << 12 << 1;
}

void DashboardTest::eachStripItsOwnScale()
{
    QFETCH(int, flagged);
    QFETCH(int, deleted);
    QFETCH(int, flaggedTop);
    QFETCH(int, deletedTop);
    QList<std::pair<int, int>> counts(30, {1, 0});
    counts[20] = {flagged, deleted};
    TrendChart chart(series(counts));
    // Two views: index 0 is the flagged strip and index 1 the deleted strip. Each view has its own
    // chart and vertical axis.
    QCOMPARE(chart.views().size(), 2);
    const auto top = [&](int strip) {
        const QList<QAbstractAxis *> axes = chart.views().at(strip)->chart()->axes(Qt::Vertical);
        // -1 stands for a view with no vertical axis, which fails the comparisons below.
        return axes.isEmpty() ? -1.0 : static_cast<QValueAxis *>(axes.first())->max();
    };
    QCOMPARE(top(0), double(flaggedTop));
    QCOMPARE(top(1), double(deletedTop));
}

// The chosen range stands out from the others as drawn (it once differed by a shade of grey).
void DashboardTest::chosenRangeStandsOut()
{
    LanguageScope english(false);
    TrendChart chart(series(QList<std::pair<int, int>>(30, {1, 0})));
    // A fixed size, with the widget shown but kept off screen, gives grab() a laid-out picture
    // without opening a window.
    chart.resize(904, 260);
    chart.setAttribute(Qt::WA_DontShowOnScreen);
    chart.show();
    // The three range buttons are expected in order, and the middle one is the 30-day choice.
    const QList<QToolButton *> segments = chart.findChildren<QToolButton *>();
    QCOMPARE(segments.size(), 3);
    // The check is retried until the middle segment reports checked, since the state may settle
    // only after the widget is shown.
    QTRY_VERIFY_WITH_TIMEOUT(segments.at(1)->isChecked(), 30000);   // 30 days at first
    const QImage image = chart.grab().toImage();
    QList<QRgb> fills;
    for (QToolButton *segment : segments) {
        const QRect r(segment->mapTo(&chart, QPoint(0, 0)), segment->size());
        // The sampled pixel lies 3 px inside the left edge at mid-height, so it reads the button's
        // fill and not its label text.
        fills.append(image.pixel(r.left() + 3, r.center().y()));
    }
    // Each unchosen segment must differ from the chosen one by a contrast of at least 3, as
    // vt::test::contrast measures it. On failure, the measured value is printed.
    for (int i : {0, 2})
        QVERIFY2(vt::test::contrast(fills.at(1), fills.at(i)) >= 3,
                 qPrintable(QString::number(vt::test::contrast(fills.at(1), fills.at(i)))));
}

void DashboardTest::pointerPicksADay()
{
    QList<std::pair<int, int>> counts(30, {1, 0});
    // Only the newest day differs ({4, 2}), so hovering it is told apart from the sums: flagged 29
    // × 1 + 4 = 33, deleted 2.
    counts[29] = {4, 2};
    const QList<ScanStore::DayCount> daily = series(counts);
    LanguageScope english(false);
    TrendChart chart(daily);
    chart.resize(904, 260);
    chart.setAttribute(Qt::WA_DontShowOnScreen);
    chart.show();
    QChartView *bottom = chart.views().at(1);
    // plotArea is only sized once the chart has laid itself out after show(), so the test waits
    // for a usable width before aiming at it.
    QTRY_VERIFY_WITH_TIMEOUT(bottom->chart()->plotArea().width() > 100, 30000);
    auto move = [&](QPointF at) {
        // Points are given in chart coordinates, mapped through the scene into view coordinates.
        // QChartView is a QGraphicsView, so mouse events are delivered to its viewport.
        const QPointF local = bottom->mapFromScene(bottom->chart()->mapToScene(at));
        QMouseEvent event(QEvent::MouseMove, local, bottom->viewport()->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(bottom->viewport(), &event);
    };
    // The plot area is read once after layout. Both strips share the x placement, so picking on
    // the bottom strip sets the hovered day for the whole chart.
    const QRectF plot = bottom->chart()->plotArea();
    // The newest day sits at the right end of the plot.
    move(QPointF(plot.right() - 2, plot.center().y()));
    QCOMPARE(chart.hovered(), std::optional(daily.last().day));
    QCOMPARE(chart.shownText(0), QStringLiteral("4"));
    QCOMPARE(chart.shownText(1), QStringLiteral("2"));
    // Outside the plotted days: no day.
    move(QPointF(plot.left() - 30, plot.center().y()));
    // With no day hovered, the flagged text returns to the 30-day sum of 33.
    QCOMPARE(chart.hovered(), std::nullopt);
    QCOMPARE(chart.shownText(0), QStringLiteral("33"));
    move(QPointF(plot.left() + 2, plot.center().y()));
    QCOMPARE(chart.hovered(), std::optional(daily.first().day));
    QEvent leave(QEvent::Leave);
    // Leaving the viewport clears the hovered day as well.
    QCoreApplication::sendEvent(bottom->viewport(), &leave);
    QCOMPARE(chart.hovered(), std::nullopt);
}

void DashboardTest::texts_data()
{
    QTest::addColumn<bool>("korean");
    QTest::addColumn<int>("watched");
    QTest::addColumn<QString>("posts");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("noAuthor");
    QTest::addColumn<QString>("noText");
    QTest::addColumn<QString>("deletedAt");   // dates in the interface language, whatever the system locale
    QTest::addColumn<QString>("hovered");
    QTest::addColumn<QString>("tick");
    // The "detail" column uses an explicit US English locale, so its numbers keep the 1,234
    // grouping in both languages. The Korean watched count 1234 in "posts" shows no separator.
    QTest::newRow("en") << false << 0 << "Posts"
                        << "1,234 flagged · 5,000 comments"
                        << "30d"
                        << "(no author)"
                        << "(no text stored)"
                        << "3/7 3:04 PM"
                        << "Sat, Mar 7"
                        << "3/7";
    QTest::newRow("en monitored") << false << 3 << "Posts · 3 monitored"
                                  << "1,234 flagged · 5,000 comments"
                                  << "30d"
                                  << "(no author)"
                                  << "(no text stored)"
                                  << "3/7 3:04 PM"
                                  << "Sat, Mar 7"
                                  << "3/7";
    QTest::newRow("ko") << true << 0 << "게시물"
                        << "의심 1,234 · 댓글 5,000"
                        << "30일"
                        << "(작성자 없음)"
                        << "(저장된 본문 없음)"
                        << "3. 7. 오후 3:04"
                        << "3월 7일 (토)"
                        << "3. 7.";
    QTest::newRow("ko monitored") << true << 1234 << "게시물 · 모니터링 1234"
                                  << "의심 1,234 · 댓글 5,000"
                                  << "30일"
                                  << "(작성자 없음)"
                                  << "(저장된 본문 없음)"
                                  << "3. 7. 오후 3:04"
                                  << "3월 7일 (토)"
                                  << "3. 7.";
}

void DashboardTest::texts()
{
    QFETCH(bool, korean);
    QFETCH(int, watched);
    // LanguageScope switches the interface language for the rest of this test row, and every text
    // helper below follows it.
    LanguageScope language(korean);
    ScanStore::Stats stats;
    stats.watched = watched;
    // The Posts tile label adds the monitored count only when watched is nonzero (rows 0 versus 3
    // and 1234).
    QTEST(DashboardModel::tileLabel(DashboardModel::Field::posts, stats), "posts");
    ScanStore::Post post;
    post.url = "https://www.youtube.com/watch?v=abcdefghijk";
    post.flagged = 1234;
    post.total = 5000;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTEST(DashboardModel::postDetail(post, english), "detail");
    // A post with no title falls back to its URL as the title.
    QCOMPARE(DashboardModel::postTitle(post), post.url);
    QTEST(DashboardModel::rangeLabel(30), "range");
    ScanStore::Record record;
    // A default Record has no author, text or deletedAt. The helpers give placeholders for the
    // first two and an empty time for the third.
    QTEST(DashboardModel::recentAuthor(record), "noAuthor");
    QTEST(DashboardModel::recentText(record), "noText");
    QCOMPARE(DashboardModel::recentTime(record), QString());
    // 15:04 on 7 March 2026 is a Saturday. The row expects the interface language's short date and
    // 12-hour time, whatever the system locale is.
    record.deletedAt = QDateTime(QDate(2026, 3, 7), QTime(15, 4));
    QTEST(DashboardModel::recentTime(record), "deletedAt");
    // The hovered label and the tick both format only the date. The time part (midnight or noon)
    // is never shown.
    QTEST(DashboardModel::hoveredText(QDateTime(QDate(2026, 3, 7), QTime(0, 0))), "hovered");
    QTEST(DashboardModel::tickText(QDateTime(QDate(2026, 3, 7), QTime(12, 0))), "tick");
    // Not among the listed posts: no tooltip.
    record.post = "https://www.instagram.com/p/unlisted/";
    // An empty DashboardData lists no posts, so no record can be matched and the tooltip stays
    // empty.
    QCOMPARE(DashboardModel::recentTooltip(record, PostCatalog::DashboardData()), QString());
}

void DashboardTest::sheetOverEmptyHistory()
{
    ModelHarness h;
    LanguageScope english(false);
    // This constructor, taking the catalog and job state, loads the snapshot itself. isReady()
    // turns true once that read finishes, so the test polls for it.
    StatisticsSheet sheet(&h.model().catalog(), &h.model().jobs());
    QTRY_VERIFY_WITH_TIMEOUT(sheet.isReady(), 30000);   // read off the window's thread
    QVERIFY(!sheet.trend());
    QVERIFY(sheet.postRows().isEmpty());
    // The sheet keeps a width of 960 even with nothing to show.
    QCOMPARE(sheet.width(), 960);
    // The four tiles are found by object name "tileValue". Over an empty history, each shows 0.
    const QList<QLabel *> values = sheet.findChildren<QLabel *>("tileValue");
    QCOMPARE(values.size(), 4);
    for (QLabel *v : values)
        QCOMPARE(v->text(), QStringLiteral("0"));
}

void DashboardTest::sheetOverSeededHistory_data()
{
    QTest::addColumn<bool>("korean");
    QTest::newRow("ko") << true;
    QTest::newRow("en") << false;
}

void DashboardTest::sheetOverSeededHistory()
{
    QFETCH(bool, korean);
    ModelHarness h;
    const QDateTime now = QDateTime::currentDateTime();
    vt::test::seedHistory(h.store(), now);
    // A post with flagged comments and no deletion is not among the posts with the most deletions.
    const QString flaggedOnly = QStringLiteral("https://www.youtube.com/watch?v=flaggedOnly");
    // A post with flagged comments and no deletions. topPosts below must still hold exactly three
    // posts, each with deletions, so this one is left out.
    QVERIFY(h.store().record(
        ScanStore::Post{"youtube", flaggedOnly, "Flagged, nothing deleted", now, 9, 6, false, 0, {}, {}}));
    LanguageScope language(korean);
    StatisticsSheet sheet(&h.model().catalog(), &h.model().jobs());
    QTRY_VERIFY_WITH_TIMEOUT(sheet.isReady(), 30000);   // read off the window's thread
    // Read over a connection of its own, the snapshot is the window's own read.
    const PostCatalog::DashboardData here = h.model().catalog().dashboard(DashboardModel::snapshotDays,
                                                                          QDateTime::currentDateTime());
    QCOMPARE(sheet.data().stats, here.stats);
    QCOMPARE(sheet.data().bySite, here.bySite);
    QCOMPARE(sheet.data().daily, here.daily);
    QCOMPARE(sheet.data().topPosts, here.topPosts);
    QCOMPARE(sheet.data().topAuthors, here.topAuthors);
    QCOMPARE(sheet.data().recent, here.recent);
    QCOMPARE(sheet.data().posts, here.posts);
    QVERIFY(sheet.trend());
    QCOMPARE(sheet.trend()->days(), 30);
    QCOMPARE(sheet.postRows().size(), sheet.data().topPosts.size());
    QCOMPARE(sheet.data().topPosts.size(), 3);
    // Made a part a turn, it looks as the sheet made at once over the same snapshot.
    {
        // The second constructor builds the sheet at once from a given snapshot. Both sheets are
        // shown off screen, and the test waits until their sizes and their grabbed pictures match
        // pixel for pixel.
        StatisticsSheet whole(&h.model().jobs(), sheet.data());
        for (StatisticsSheet *s : {&sheet, &whole}) {
            s->setAttribute(Qt::WA_DontShowOnScreen);
            s->show();
        }
        QTRY_COMPARE_WITH_TIMEOUT(sheet.size(), whole.size(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(sheet.grab().toImage() == whole.grab().toImage(), 30000);
        // The sheet is hidden again so that later checks run on the sheet as it was before it was
        // shown.
        sheet.hide();
    }
    for (const ScanStore::Post &post : sheet.data().topPosts)
        QVERIFY2(post.deleted > 0, qPrintable(post.url));
    // The tiles' per-site counts name their sites: posts, comments, flagged, deleted.
    QStringList split;
    // siteCount labels come in tile order: posts, comments, flagged, deleted, youtube before
    // instagram. "YouTube 3" counts the two seeded posts plus flaggedOnly.
    for (const QLabel *l : sheet.findChildren<QLabel *>("siteCount"))
        split.append(l->text());
    const ScanStore::Stats yt = sheet.data().bySite.value("youtube"), ig = sheet.data().bySite.value("instagram");
    QCOMPARE(split,
             (QStringList{"YouTube 3", "Instagram 1", "YouTube " + QLocale().toString(yt.onPosts),
                          "Instagram " + QLocale().toString(ig.onPosts), "YouTube " + QString::number(yt.flagged),
                          "Instagram " + QString::number(ig.flagged), "YouTube " + QString::number(yt.deleted),
                          "Instagram " + QString::number(ig.deleted)}));
    // The snapshot stays as it was while the store changes.
    const int before = sheet.data().stats.comments;
    // Clearing the store does not change the sheet's snapshot, which was read once.
    h.store().clear(false);
    QCOMPARE(sheet.data().stats.comments, before);
    // Post rows rest while a job runs.
    h.model().jobs().set(JobState::Job::scan, true);
    for (QPushButton *row : sheet.postRows())
        QVERIFY(!row->isEnabled());
    h.model().jobs().set(JobState::Job::scan, false);
    for (QPushButton *row : sheet.postRows())
        QVERIFY(row->isEnabled());
}

void DashboardTest::commentsMeanWhatIsLeft_data()
{
    QTest::addColumn<bool>("korean");
    QTest::addColumn<QString>("way");   // how comments left the YouTube post of 47
    QTest::addColumn<int>("left");      // still on it
    QTest::addColumn<int>("deleted");   // counted as its deletions
    QTest::addColumn<int>("flagged");   // its pending spam
    for (const bool korean : {false, true}) {
        const char *lang = korean ? "ko" : "en";
        // Each row gives the way comments leave the 47-comment post and the expected result. The
        // owner deleting m1–m24 leaves 47 − 24 = 23 with 24 deletions. Taking m1 with its replies
        // m2–m4 leaves 43 with 4 deletions. Deleting m1–m2 and rescanning with fewer comments
        // leaves 40 with 2 deletions.
        QTest::addRow("%s, deleted by the owner", lang) << korean << "owner" << 23 << 24 << 3;
        QTest::addRow("%s, replies went with their thread", lang) << korean << "thread" << 43 << 4 << 5;
        QTest::addRow("%s, gone from the site", lang) << korean << "site" << 40 << 2 << 5;
    }
}

// Every count of comments on the sheet means the comments still on the posts, as the post list and
// the panel count them: its Comments tile and the tile's split by site add up its post rows' counts,
// however comments left a post (deleted, with their thread, or no longer on the site).
void DashboardTest::commentsMeanWhatIsLeft()
{
    QFETCH(bool, korean);
    QFETCH(QString, way);
    QFETCH(int, left);
    QFETCH(int, deleted);
    QFETCH(int, flagged);
    ModelHarness h;
    ScanStore &store = h.store();
    const QDateTime first = QDateTime::currentDateTime().addDays(-2);
    const QDateTime later = first.addDays(1);
    // A complete scan of a post, as the window records one.
    const auto scan = [&](const QString &site, const QString &url, const QList<Comment> &page, const QDateTime &at) {
        // completeSeen holds every id on the page, which marks the scan as complete, so comments
        // missing from a later scan count as gone. The lambda returns whether the store kept the
        // record.
        ScanStore::ScanRecord record;
        record.comments = page;
        record.post = ScanStore::Post{site, url, site + QStringLiteral(" post"), at, 0, 0, false, 0, {}, at};
        QSet<QString> seen;
        for (const Comment &c : page)
            seen.insert(c.id);
        record.completeSeen = seen;
        return store.recordScan(record).stored;
    };
    const ScanStore::PostKey yt{"youtube", "https://www.youtube.com/watch?v=leftOnPost"};
    const ScanStore::PostKey ig{"instagram", "https://www.instagram.com/p/LeftOnPost/"};
    const QList<Comment> page = vt::test::makePage("m", 47);   // every tenth spam
    QVERIFY(scan(yt.site, yt.url, page, first));
    // ids(a, b) builds the comment ids "m" + a through "m" + b, inclusive.
    const auto ids = [](int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << QStringLiteral("m%1").arg(i);
        return out;
    };
    if (way == QLatin1String("owner")) {
        QVERIFY(store.markDeleted(yt, ids(1, 24), later));
    } else if (way == QLatin1String("thread")) {
        // markTaken removes m1 together with m2–m4 as its thread. All four count as deletions.
        QVERIFY(store.markTaken(yt, {"m1"}, {}, ids(2, 4), later));
    } else {
        QVERIFY(store.markDeleted(yt, ids(1, 2), later));
        // The next complete scan no longer finds m42 to m46 on the site.
        QVERIFY(scan(yt.site, yt.url, page.mid(0, 1) + page.mid(3, 39), later));
    }
    QVERIFY(scan(ig.site, ig.url, vt::test::makePage("i", 5), first));
    // The instagram post has five comments and one deletion, so 4 are left. This gives the fixed
    // "Instagram 4" and "Instagram 1" below.
    QVERIFY(store.markDeleted(ig, {"i1"}, later));
    // The window counts a post again after each deletion.
    store.syncCounts(yt.url);
    store.syncCounts(ig.url);
    // After syncCounts, each post's total is the number of comments left on it, and the tiles must
    // agree with that.
    QCOMPARE(store.post(yt.url)->total, left);
    QCOMPARE(store.post(ig.url)->total, 4);

    LanguageScope language(korean);
    StatisticsSheet sheet(&h.model().catalog(), &h.model().jobs());
    QTRY_VERIFY_WITH_TIMEOUT(sheet.isReady(), 30000);
    // Each tile's title with its value and its split by site, as shown.
    QHash<QString, QStringList> tiles;
    // Each tile is the parent of its tileValue label. Its first QLabel child is taken as the tile
    // title and becomes the hash key, with the value and the site counts after it.
    for (const QLabel *value : sheet.findChildren<QLabel *>("tileValue")) {
        QStringList shown{value->text()};
        for (const QLabel *site : value->parentWidget()->findChildren<QLabel *>("siteCount"))
            shown << site->text();
        tiles.insert(value->parentWidget()->findChildren<QLabel *>().first()->text(), shown);
    }
    const QLocale here;
    QCOMPARE(tiles.value(korean ? "댓글" : "Comments"),
             (QStringList{here.toString(left + 4), "YouTube " + here.toString(left), "Instagram 4"}));
    QCOMPARE(tiles.value(korean ? "스팸 의심" : "Flagged"),
             (QStringList{here.toString(flagged + 1), "YouTube " + here.toString(flagged), "Instagram 1"}));
    QCOMPARE(tiles.value(korean ? "삭제" : "Deleted"),
             (QStringList{here.toString(deleted + 1), "YouTube " + here.toString(deleted), "Instagram 1"}));
    // The post rows, most deletions first: each counts the comments left on its post.
    QStringList rows;
    for (const QPushButton *row : sheet.postRows()) {
        QStringList texts;
        for (const QLabel *l : row->findChildren<QLabel *>())
            texts << l->text();
        rows << texts.join(u'|');
    }
    // Post row detail text in each language, with counts formatted by QString::arg, so no grouping
    // is applied.
    const auto detail = [&](int spam, int comments) {
        return korean ? QStringLiteral("의심 %1 · 댓글 %2").arg(spam).arg(comments)
                      : QStringLiteral("%1 flagged · %2 comments").arg(spam).arg(comments);
    };
    QCOMPARE(rows,
             (QStringList{QStringLiteral("Y|youtube post|%1|%2").arg(detail(flagged, left)).arg(deleted),
                          QStringLiteral("I|instagram post|%1|1").arg(detail(1, 4))}));
}

void DashboardTest::postRowClosesThenReports()
{
    ModelHarness h;
    vt::test::seedHistory(h.store(), QDateTime::currentDateTime());
    LanguageScope english(false);
    StatisticsSheet sheet(&h.model().catalog(), &h.model().jobs());
    QTRY_VERIFY_WITH_TIMEOUT(sheet.isReady(), 30000);   // read off the window's thread
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    sheet.show();
    QVERIFY(!sheet.postRows().isEmpty());
    // Starts true, so the check below only passes if the handler ran and saw the sheet hidden.
    bool visibleWhenReported = true;
    QString chosen;
    // The handler records whether the sheet was still visible when postChosen fired. The sheet
    // must close before it reports the chosen post.
    connect(&sheet, &StatisticsSheet::postChosen, this, [&](const QString &url) {
        visibleWhenReported = sheet.isVisible();
        chosen = url;
    });
    sheet.postRows().first()->click();
    // The first row belongs to the first top post, and the dialog ends as Accepted.
    QCOMPARE(chosen, sheet.data().topPosts.first().url);
    QVERIFY(!visibleWhenReported);
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
}

// Titles and comments come from the pages: every place the sheet shows them, a tooltip too,
// shows the text a person would read on the page, never its markup rendered.
void DashboardTest::pageTextsShowAsText()
{
    ModelHarness h;
    const QDateTime now = QDateTime::currentDateTime();
    // The seeded history is set an hour back so the markup post, recorded at now, is the newest
    // entry.
    vt::test::seedHistory(h.store(), now.addSecs(-3600));
    const QString url = QStringLiteral("https://www.youtube.com/watch?v=markup");
    // The title and first comment hold tags and entities. If rendered as markup, they would show
    // different text from the source string.
    const QString title = QStringLiteral("<b>Bold</b> &amp; <img src=\"x.png\"> <i>giveaway</i>");
    QList<Comment> page = vt::test::makePage("m", 3);
    page[0].text = QStringLiteral("<a href=\"https://spam.example\">free</a> &lt;3");
    QVERIFY(h.store().remember("youtube", url, page, std::nullopt, now));
    QVERIFY(h.store().record(ScanStore::Post{"youtube", url, title, now, 3, 3, false, 0, {}, {}}));
    // Deleting two of the three comments puts the markup comment among the recent deletions and
    // the post among the top posts.
    QVERIFY(h.store().markDeleted("youtube", {page[0].id, page[1].id}, now));
    LanguageScope english(false);
    StatisticsSheet sheet(&h.model().catalog(), &h.model().jobs());
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    sheet.show();
    QTRY_VERIFY_WITH_TIMEOUT(sheet.isReady(), 60000);

    // What a tooltip or label shows: Qt renders a text that looks like markup as markup.
    auto shown = [](const QString &text, Qt::TextFormat format) {
        // This mirrors Qt's display: RichText, or AutoText that Qt::mightBeRichText accepts, is
        // drawn as HTML, here reduced to its plain text. Anything else is shown as written.
        const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
        if (!rich)
            return text;
        QTextDocument doc;
        doc.setHtml(text);
        return doc.toPlainText();
    };
    QStringList tips;
    for (QWidget *w : sheet.findChildren<QWidget *>()) {
        if (!w->toolTip().isEmpty())
            tips << shown(w->toolTip(), Qt::AutoText).replace(QChar::Nbsp, u' ');
    }
    // Some tooltip must read exactly as the raw title, tags included. That only happens if the
    // sheet escapes the title before Qt renders it.
    QVERIFY2(tips.contains(title), qPrintable(tips.join(" | ")));
    QStringList texts;
    for (QLabel *l : sheet.findChildren<QLabel *>())
        texts << shown(l->text(), l->textFormat());
    bool commentShown = false;
    // Only the first 20 characters are matched, so a label that shortens the comment still counts.
    for (const QString &t : std::as_const(texts))
        commentShown = commentShown || t.startsWith(page[0].text.left(20));
    QVERIFY2(commentShown, qPrintable(texts.join(" | ")));
}

int main(int argc, char **argv)
{
    // User folders are isolated before QApplication exists, so no test touches a real profile.
    vt::test::isolateUserFolders();
    QApplication app(argc, argv);
    // Pixel checks such as chosenRangeStandsOut depend on the colours this theme sets.
    VeltraneBrowserApp::applyTheme(app);   // the window's colours, as the pictures are checked
    DashboardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dashboard.moc"
