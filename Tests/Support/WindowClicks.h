#pragma once
// The owner's clicks in the real window, made through Qt's test API: ticking comments in the
// review panel by their tick boxes, and answering the message box the window shows.
//
//   QTRY_COMPARE(listedComments(panel, post), 3);
//   const QStringList ids = tickComments(panel, 2);
//   const int row = clickShownTick(panel);   // where the list is scrolled to
//   QMessageBox *box = nullptr;
//   QTRY_VERIFY((box = shownQuestion()));
//   QVERIFY(answerQuestion(box, "Delete 2"));

#include "Panel/CommentDelegate.h"
#include "Panel/CommentListModel.h"
#include "Panel/SpamPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListView>
#include <QMessageBox>
#include <QTest>

#include <functional>

namespace vt::test {

// The comment rows the panel's list shows that `accept` takes, or of the post `post`.
inline int listedComments(SpamPanel *panel, const std::function<bool(const ScanStore::Record &)> &accept)
{
    int n = 0;
    for (int i = 0; i < panel->listModel()->rowCount(); ++i) {
        const CommentListModel::Row &row = panel->listModel()->row(i);
        n += row.kind == RowKind::comment && accept(row.record) ? 1 : 0;
    }
    return n;
}
inline int listedComments(SpamPanel *panel, const QString &post)
{
    return listedComments(panel, [&post](const ScanStore::Record &r) { return r.post == post; });
}

// Ticks the first `count` comment rows of the panel's list (those `accept` takes, when given)
// with mouse clicks on their tick boxes; returns their ids (fewer when the list has fewer rows).
inline QStringList tickComments(SpamPanel *panel, int count,
                                const std::function<bool(const ScanStore::Record &)> &accept = {})
{
    QListView *list = panel->list();
    QStringList picks;
    for (int row = 0; row < panel->listModel()->rowCount() && picks.size() < count; ++row) {
        const ScanStore::Record &record = panel->listModel()->row(row).record;
        const QString id = record.id;
        if (id.isEmpty() || (accept && !accept(record)))
            continue;
        const QModelIndex index = panel->listModel()->index(row);
        // Scroll to the row until its tick box shows, and click it then, as the owner would.
        QPoint tick;
        const auto tickShown = [&] {
            list->scrollTo(index);
            const QRect rect = list->visualRect(index);
            if (rect.height() <= 0)
                return false;
            const auto g = CommentDelegate::geometry(*panel->listModel(), row, rect.width());
            tick = rect.topLeft() + g.tick.center().toPoint();
            return list->viewport()->rect().contains(tick) && list->indexAt(tick) == index;
        };
        if (!QTest::qWaitFor(tickShown, 60000))
            break;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tick);
        picks << id;
    }
    return picks;
}

// Clicks the tick box of the first comment that shows one where the list is scrolled to, as the
// owner would without scrolling; returns its row, or -1 when no tick box shows.
inline int clickShownTick(SpamPanel *panel)
{
    QListView *list = panel->list();
    CommentListModel *model = panel->listModel();
    const QModelIndex top = list->indexAt(QPoint(list->viewport()->width() / 2, 0));
    for (int row = top.isValid() ? top.row() : model->rowCount(); row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        const QRect rect = list->visualRect(index);
        if (rect.top() >= list->viewport()->height())
            break;
        if (!model->hasTickBox(row))
            continue;
        const QPoint tick = rect.topLeft()
            + CommentDelegate::geometry(*model, row, rect.width()).tick.center().toPoint();
        if (!list->viewport()->rect().contains(tick) || list->indexAt(tick) != index)
            continue;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tick);
        return row;
    }
    return -1;
}

// The message box the application shows now as its modal question, if any.
inline QMessageBox *shownQuestion()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

// Clicks the box's button with this text, as the owner would; false when it has none.
inline bool answerQuestion(QMessageBox *box, const QString &button)
{
    for (QAbstractButton *b : box->buttons()) {
        if (b->text() == button && b->isVisible() && b->isEnabled()) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

}   // namespace vt::test
