// The review panel's comment list in the real panel: the rows' heights a worker measures with the
// records it reads are those the window measures, a long list lays out every row at once and
// keeps the owner's place through a relayout, and it shows its rows as soon as they land.
#include "ModelHarness.h"
#include "PanelFixture.h"
#include "TestMain.h"
#include "WindowClicks.h"

#include "Dashboard/StatisticsSheet.h"
#include "Panel/CommentDelegate.h"
#include "Panel/CommentListModel.h"
#include "Panel/CommentListView.h"
#include "Panel/DeleteBar.h"
#include "Panel/PanelActions.h"
#include "Panel/RowShape.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Shell/ViewParts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QThreadPool>

#include <utility>

namespace {

using Item = PanelFixture::Item;

QList<Item> flaggedItems(int count)
{
    QList<Item> items;
    for (int i = 0; i < count; ++i)
        items.append({QStringLiteral("f%1").arg(i), QStringLiteral("spam text %1").arg(i), "spam", "link"});
    return items;
}

// Whether every row has its height at the list's width: nothing left to measure or lay out.
bool settled(SpamPanel &panel)
{
    const int width = panel.list()->viewport()->width();
    for (int i = 0; i < panel.listModel()->rowCount(); ++i) {
        if (!panel.listModel()->cachedHeight(i, width))
            return false;
    }
    return true;
}

// Runs what the event loop has pending once: a layout the list asked for, posted events.
void oneTurn()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The row at the top of the list, by id, and how far above the view's top it starts. QListView's
// indexAt reads the scroll offset before it runs a layout the view has pending and the row's place
// after it: a layout that keeps the top row by moving the offset (rows above it grew) read as no row
// at all, though the view shows that row. A first call runs that layout, so both come from one.
std::pair<QString, int> place(SpamPanel &panel)
{
    QListView *view = panel.list();
    view->indexAt(QPoint());
    const QModelIndex top = view->indexAt(QPoint(view->viewport()->width() / 2, 0));
    if (!top.isValid())
        return {};
    return {panel.listModel()->row(top.row()).id, view->visualRect(top).top()};
}

int rowOf(const CommentListModel &list, const QString &commentId)
{
    for (int i = 0; i < list.rowCount(); ++i) {
        if (list.row(i).kind == CommentListModel::Kind::comment && list.row(i).record.id == commentId)
            return i;
    }
    return -1;
}

}   // namespace

class PanelListTest : public QObject {
    Q_OBJECT
private slots:
    void heightsMeasuredAsideAreTheWindows_data();
    void heightsMeasuredAsideAreTheWindows();
    void placeSurvivesARelayout_data();
    void placeSurvivesARelayout();
    void longListShowsItsRowsOnceLanded_data();
    void longListShowsItsRowsOnceLanded();
    void growingListKeepsWhatShows();
    void rowsStayAsTheyAreUnderASheet();
};

void PanelListTest::heightsMeasuredAsideAreTheWindows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("verdict");   // rule, ai (a pill with its percent), cleared (by AI), deleted
    QTest::addColumn<QString>("keyword");   // the owner's keyword, highlighted in a flagged text
    QTest::addColumn<QString>("hit");       // a word the scan matched in the text, highlighted too
    QTest::addColumn<PanelTab>("tab");
    QTest::addColumn<bool>("unfolded");
    QTest::addColumn<bool>("tickBox");
    const QString korean = QStringLiteral(
        "지금 바로 텔레그램으로 연락 주세요. 하루 만에 투자금 두 배, 원금 보장! 선착순 "
        "열 분만 받습니다. 이 영상 정말 잘 봤어요 감사합니다");
    const QString english = QStringLiteral(
        "Earn money fast!!! message me on telegram for the investment plan, guaranteed returns every "
        "week and nothing to lose, only ten places left so write to me now before it is too late");
    const QString emoji = QStringLiteral("🎉🔥 Free gift cards for everyone 🎁🎁 click the link 👉👉 and enjoy 😀😀😀 "
                                         "👨‍👩‍👧‍👦 🇰🇷");
    const QString word = QString(QStringLiteral("buyfollowersnow")).repeated(30);
    const PanelTab flagged = PanelTab::spam;
    const PanelTab comments = PanelTab::comments;
    const PanelTab deleted = PanelTab::deleted;
    const QString none;
    QTest::newRow("Korean") << korean << "rule" << none << none << flagged << false << true;
    QTest::newRow("English, an AI pill") << english << "ai" << none << none << flagged << false << true;
    QTest::newRow("emoji") << emoji << "rule" << none << none << flagged << false << true;
    QTest::newRow("one very long word") << word << "rule" << none << none << flagged << false << true;
    QTest::newRow("highlighted words") << english << "rule"
                                       << "telegram" << none << flagged << false << true;
    QTest::newRow("words the scan matched") << english << "rule" << none << "telegram" << flagged << false << true;
    QTest::newRow("highlighted Korean words") << korean << "ai"
                                              << "투자금" << none << flagged << false << true;
    QTest::newRow("unfolded") << english << "ai" << none << none << flagged << true << true;
    QTest::newRow("unfolded, Korean, highlighted") << korean << "rule"
                                                   << "텔레그램" << none << flagged << true << true;
    QTest::newRow("Comments tab, flagged") << english << "rule"
                                           << "telegram" << none << comments << false << true;
    QTest::newRow("Comments tab, cleared by AI") << korean << "cleared" << none << none << comments << false << true;
    QTest::newRow("Deleted tab") << emoji << "deleted" << none << none << deleted << false << false;
    QTest::newRow("Deleted tab, unfolded") << word << "deleted" << none << none << deleted << true << false;
}

// A row's height as a worker measures it, where it reads the Flagged tab's later posts and for
// any row on a pool thread, is the height the window's thread measures for the same row and
// width, to the pixel.
void PanelListTest::heightsMeasuredAsideAreTheWindows()
{
    QFETCH(QString, text);
    QFETCH(QString, verdict);
    QFETCH(QString, keyword);
    QFETCH(QString, hit);
    QFETCH(PanelTab, tab);
    QFETCH(bool, unfolded);
    QFETCH(bool, tickBox);
    ModelHarness h;
    if (!keyword.isEmpty())
        h.model().ownerSettings().set(OwnerSettings::Key::keywords, QStringList{keyword});
    const QDateTime now = QDateTime::currentDateTime();
    // A newer post fills the first screen, which the window reads: the post under test is read
    // by the worker.
    PanelFixture::post(h.store(), PanelFixture::youtubeUrl(1), "first", flaggedItems(70), now);
    Item item{QStringLiteral("x"), text};
    if (verdict == QLatin1String("rule")) {
        item.state = QStringLiteral("spam");
        item.reason = QStringLiteral("contact,invest");
    } else if (verdict == QLatin1String("ai")) {
        item = Item{item.id, text, "spam", "AI", AIScore{0.93, 0, 0}, 0.93, "spam"};
    } else if (verdict == QLatin1String("cleared")) {
        item.ai = AIScore{0.12, 0, 0};
    } else {
        item.state = QStringLiteral("spam");
        item.reason = QStringLiteral("link");
        item.deleted = true;
    }
    const QString url = PanelFixture::youtubeUrl(2);
    PanelFixture::post(h.store(), url, "A title long enough to take the heading's second line in the panel, and more",
                       {item, Item{"y", "thanks for the video"}}, now.addSecs(-60));
    if (!hit.isEmpty()) {
        const ScanStore::Run run = PanelFixture::run("s1", ScanStore::Run::Kind::Scan, url, now.addSecs(-60), 2, 1);
        QVERIFY(h.store().log(run, {ScanStore::Item{item.id, item.state, {}, item.reason, {}, {hit}, false}}) > 0);
    }

    PanelActions actions(&h.store());
    SpamPanel panel(ViewParts::panel(h.model()), &actions);
    panel.resize(420, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    SpamPanelModel *vm = panel.viewModel();
    vm->setAsideFrom(0);
    vm->setTab(tab);
    vm->load();
    QTRY_VERIFY_WITH_TIMEOUT(vm->shownCurrent() && !vm->reading() && !vm->counting(), 30000);
    vm->loadUpTo(url);
    CommentListModel *list = panel.listModel();
    const int row = rowOf(*list, QStringLiteral("x"));
    QVERIFY(row >= 0);
    const int heading = list->headingRow(url);
    // The rows are measured at the width they have once the list is longer than its view.
    const int width = panel.list()->rowWidth();
    if (tab == PanelTab::spam)
        QCOMPARE(panel.list()->viewport()->width(), width);

    if (unfolded)
        list->toggleExpanded(row);
    const RowShape shape = list->shape(row);
    QCOMPARE(shape.tickBox, tickBox);
    QCOMPARE(shape.expanded, unfolded);
    QCOMPARE(!shape.ranges.isEmpty(), !keyword.isEmpty() || !hit.isEmpty());
    QCOMPARE(shape.verdict.percent.has_value(), verdict == QLatin1String("ai"));
    const int here = CommentDelegate::height(shape, width);
    const int headingHere = CommentDelegate::height(list->shape(heading), width);
    QVERIFY(here > 60);

    if (tab == PanelTab::spam && !unfolded) {
        // Measured by the worker as it read the post, and laid out at that height unmeasured.
        const CommentListModel::Heights &handed = vm->heights();
        QVERIFY(handed.byRow.contains(list->row(row).id));
        QCOMPARE(handed.byRow.value(list->row(row).id), here);
        QCOMPARE(handed.byRow.value(list->row(heading).id), headingHere);
        QCOMPARE(list->cachedHeight(row, width), std::optional<int>(here));
    }
    // The shape a worker makes of the row's record is the window's.
    if (!unfolded) {
        const RowShape made = CommentListModel::shapeOf(list->row(row), list->postOf(row),
                                                        vm->hits().value(QStringLiteral("x")), vm->rowTerms());
        QCOMPARE(made.verdict, shape.verdict);
        QCOMPARE(made.ranges, shape.ranges);
        QCOMPARE(made.tickBox, shape.tickBox);
    }
    // The same row measured on a pool thread.
    int there = -1;
    int headingThere = -1;
    QThreadPool pool;
    pool.start([&] {
        there = CommentDelegate::height(shape, width);
        headingThere = CommentDelegate::height(list->shape(heading), width);
    });
    pool.waitForDone();
    QCOMPARE(there, here);
    QCOMPARE(headingThere, headingHere);
    // The list lays the row out at its height.
    if (width == panel.list()->viewport()->width())
        QTRY_COMPARE_WITH_TIMEOUT(panel.list()->visualRect(list->index(row)).height(), here, 60000);
}

// What lays the list out again while the owner is far down a long Comments list.
enum class Relayout { tick, narrower, wider };

void PanelListTest::placeSurvivesARelayout_data()
{
    QTest::addColumn<Relayout>("relayout");
    QTest::addRow("a tick brings up the delete bar") << Relayout::tick;
    QTest::addRow("a narrower, shorter pane") << Relayout::narrower;
    QTest::addRow("a wider, taller window") << Relayout::wider;
}

// The owner far down a long list (far more than a few hundred rows) stays where they were when
// the list is laid out again: the same row at the top, at the same place after a tick.
void PanelListTest::placeSurvivesARelayout()
{
    QFETCH(Relayout, relayout);
    ModelHarness h;
    PanelFixture::history(h.store(), 10, 3000, QDateTime::currentDateTime());
    PanelActions actions(&h.store());
    SpamPanel panel(ViewParts::panel(h.model()), &actions);
    panel.resize(420, 800);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    SpamPanelModel *vm = panel.viewModel();
    QCOMPARE(vm->tab(), PanelTab(PanelTab::comments));
    QTRY_VERIFY_WITH_TIMEOUT(vm->shownCurrent(), 30000);
    QListView *view = panel.list();
    QScrollBar *scroll = view->verticalScrollBar();
    CommentListModel *list = panel.listModel();
    // The owner scrolls to the list's end until it holds some thousands of rows.
    for (int turn = 0; turn < 100 && list->rowCount() < 2400 && vm->canLoadMore(); ++turn) {
        view->scrollToBottom();
        QApplication::processEvents();
    }
    QVERIFY2(list->rowCount() >= 2400, qPrintable(QString::number(list->rowCount())));
    QTRY_VERIFY_WITH_TIMEOUT(settled(panel), 60000);
    const int far = list->rowCount() * 3 / 4;
    view->scrollTo(list->index(far), QAbstractItemView::PositionAtTop);
    scroll->setValue(scroll->value() + 40);   // partway into the row
    QTRY_VERIFY_WITH_TIMEOUT(settled(panel), 60000);
    const std::pair<QString, int> before = place(panel);
    const int value = scroll->value();
    QVERIFY(!before.first.isEmpty());
    QVERIFY2(view->indexAt(QPoint(10, 0)).row() > 1000,
             qPrintable(QString::number(view->indexAt(QPoint(10, 0)).row())));
    QVERIFY(!panel.deleteBar()->isVisible());

    switch (relayout) {
    case Relayout::tick: {
        const int row = vt::test::clickShownTick(&panel);
        QVERIFY(row >= far - 5);
        QCOMPARE(vm->picked(), QSet<QString>{list->row(row).record.id});
        QVERIFY(panel.deleteBar()->isVisible());
        break;
    }
    case Relayout::narrower:
        panel.resize(380, 620);
        break;
    case Relayout::wider:
        panel.resize(560, 1000);
        break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(settled(panel), 60000);
    for (int i = 0; i < 5; ++i)
        oneTurn();
    const std::pair<QString, int> after = place(panel);
    QCOMPARE(after.first, before.first);
    if (relayout == Relayout::tick) {
        QCOMPARE(after.second, before.second);
        QCOMPARE(scroll->value(), value);
    }
}

void PanelListTest::longListShowsItsRowsOnceLanded_data()
{
    QTest::addColumn<bool>("reload");
    QTest::addRow("the Flagged tab read") << false;
    QTest::addRow("the Flagged view read again, scrolled down") << true;
}

// A long Flagged list read on a worker: once its records have landed and the event loop has run
// what it had pending once, every row is laid out, the rows at the scroll place show and a click
// hits their tick boxes, there and at the list's end.
void PanelListTest::longListShowsItsRowsOnceLanded()
{
    QFETCH(bool, reload);
    ModelHarness h;
    PanelFixture::history(h.store(), 30, 9000, QDateTime::currentDateTime());
    PanelActions actions(&h.store());
    SpamPanel panel(ViewParts::panel(h.model()), &actions);
    panel.resize(420, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    SpamPanelModel *vm = panel.viewModel();
    vm->setAsideFrom(0);
    vm->setCutDelay(0);
    QListView *view = panel.list();
    QScrollBar *scroll = view->verticalScrollBar();
    CommentListModel *list = panel.listModel();
    const auto landed = [&] {
        return vm->shownCurrent() && vm->tab() == PanelTab::spam && !vm->reading() && !vm->counting();
    };
    vm->setTab(PanelTab::spam);
    QTRY_VERIFY_WITH_TIMEOUT(landed(), 30000);
    int at = 0;
    if (reload) {
        QTRY_VERIFY_WITH_TIMEOUT(scroll->maximum() > 20 * view->viewport()->height(), 30000);
        scroll->setValue(scroll->maximum() / 2);
        at = scroll->value();
        const int version = vm->dataVersion();
        vm->load();   // as after a deletion elsewhere
        QVERIFY(vm->reading());
        QTRY_VERIFY_WITH_TIMEOUT(landed() && vm->dataVersion() > version, 30000);
    }
    QVERIFY(list->rowCount() > 900);

    oneTurn();
    QVERIFY(view->visualRect(list->index(list->rowCount() - 1)).isValid());
    QVERIFY(scroll->maximum() > 20 * view->viewport()->height());
    QCOMPARE(scroll->value(), at);
    const int row = vt::test::clickShownTick(&panel);
    QVERIFY(row >= 0);
    QCOMPARE(vm->unpicked(), QSet<QString>{list->row(row).record.id});
    // At the list's end at once.
    QTest::qWait(QApplication::doubleClickInterval() + 50);   // not the second click of a double click
    view->scrollToBottom();
    const int last = vt::test::clickShownTick(&panel);
    QVERIFY(last > row + 100);
    QCOMPARE(vm->unpicked().size(), 2);
}

// While a long Flagged read keeps appending rows, the row at the top of the view never moves,
// the rows far below wait to be laid out, and an owner who scrolls to the end of the rows shown
// sees the rows that came at once.
void PanelListTest::growingListKeepsWhatShows()
{
    ModelHarness h;
    PanelFixture::history(h.store(), 30, 9000, QDateTime::currentDateTime());
    PanelActions actions(&h.store());
    SpamPanel panel(ViewParts::panel(h.model()), &actions);
    panel.resize(420, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    SpamPanelModel *vm = panel.viewModel();
    vm->setAsideFrom(0);
    vm->setCutDelay(0);
    vm->setSliceBudgetMs(0);   // a post a turn
    CommentListView *view = panel.list();
    CommentListModel *list = panel.listModel();
    vm->setTab(PanelTab::spam);
    // Turn by turn (a turn takes one post), until the first screen shows; the later posts follow.
    QElapsedTimer clock;
    clock.start();
    while (!(vm->shownCurrent() && list->rowCount() > 0) && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    QVERIFY(vm->reading());
    std::pair<QString, int> top = place(panel);
    QVERIFY(!top.first.isEmpty());
    bool waited = false;
    bool scrolled = false;
    clock.restart();
    while (vm->reading() && clock.elapsed() < 60000) {
        const int rows = list->rowCount();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        QCOMPARE(place(panel), top);
        if (list->rowCount() == rows || view->unplacedRows() == 0)
            continue;
        waited = true;
        QVERIFY(!view->visualRect(list->index(list->rowCount() - 1)).isValid());
        if (!scrolled) {
            scrolled = true;
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
            QCOMPARE(view->unplacedRows(), 0);
            QVERIFY(view->visualRect(list->index(list->rowCount() - 1)).isValid());
            top = place(panel);
        }
    }
    QVERIFY(!vm->reading());
    QVERIFY(waited);
    QVERIFY(scrolled);
    oneTurn();
    QCOMPARE(view->unplacedRows(), 0);
    QVERIFY(view->visualRect(list->index(list->rowCount() - 1)).isValid());
}

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    qputenv("VT_LANG", "en");
    qputenv("VT_REDUCE_MOTION", "1");
    QApplication app(argc, argv);
    PanelListTest test;
    return QTest::qExec(&test, argc, argv);
}

// The statistics sheet opening over the window, and closing, leaves the list's rows as they are
// painted: they look the same whether the window is active or not, and painting every row in
// view again made most of the sheet's first turn.
void PanelListTest::rowsStayAsTheyAreUnderASheet()
{
    ModelHarness h;
    PanelFixture::history(h.store(), 30, 900, QDateTime::currentDateTime());
    PanelActions actions(&h.store());
    SpamPanel panel(ViewParts::panel(h.model()), &actions);
    panel.resize(420, 700);
    panel.show();
    panel.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    SpamPanelModel *vm = panel.viewModel();
    vm->setTab(PanelTab::spam);
    QTRY_VERIFY_WITH_TIMEOUT(vm->shownCurrent() && !vm->reading() && !vm->counting(), 30000);
    // Every row measured and placed, and what that left to paint painted: what is counted below
    // is only what the sheet's coming and going brings.
    QTRY_VERIFY_WITH_TIMEOUT(settled(panel) && panel.list()->unplacedRows() == 0, 30000);
    oneTurn();
    panel.list()->viewport()->repaint();
    oneTurn();
    QVERIFY(panel.listModel()->rowCount() > 10);

    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } paints;
    panel.list()->viewport()->installEventFilter(&paints);
    auto *sheet = new StatisticsSheet(&h.model().catalog(), &h.model().jobs(), &panel);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(sheet, &StatisticsSheet::ready, sheet, &QDialog::open);
    QTRY_VERIFY_WITH_TIMEOUT(sheet->isVisible(), 30000);
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isActiveWindow(), 30000);
    oneTurn();
    QCOMPARE(paints.count, 0);
    sheet->close();
    panel.activateWindow();   // as the desktop gives the window back its focus
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    oneTurn();
    QCOMPARE(paints.count, 0);
}

#include "tst_panel_list.moc"
