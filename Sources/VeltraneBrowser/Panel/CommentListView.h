#pragma once
// The review panel's comment list (over a CommentListModel, drawn by CommentDelegate). It lays
// every row out in one pass, which costs little because the rows' heights are known ahead:
// measured where their records were read, or kept for the width. A row not measured at the
// list's width (rows read on the window's thread, another width, a row unfolded) counts at an
// estimate until it is measured here: the rows in view before they show, the others a few
// milliseconds a turn, once the heights a reading worker hands over had time to come. Every
// relayout keeps the row at the top of the view where it was, so that the owner's place never
// moves under them. While a long read keeps appending rows (setGrowing), rows appended below the
// view join the layout a few times a second instead of with every slice: laying every row out
// again for each slice would cost more than taking the slices.

#include <QBasicTimer>
#include <QListView>
#include <QString>

#include <optional>

class CommentListModel;

class CommentListView : public QListView {
    Q_OBJECT
public:
    explicit CommentListView(QWidget *parent = nullptr);

    // The width of the rows once the list is longer than its view (its scroll bar shown), which
    // rows measured elsewhere are measured at; -1 until the list is shown.
    int rowWidth() const { return m_rowWidth; }

    // Whether more rows keep coming at the list's end; once not, the rows that waited are laid
    // out at once.
    void setGrowing(bool growing);
    bool growing() const { return m_growing; }
    // Rows appended that wait to be laid out (none while the list is not growing).
    int unplacedRows() const { return m_unplaced; }

    void doItemsLayout() override;
    void reset() override;

signals:
    void rowWidthChanged(int width);

protected:
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void timerEvent(QTimerEvent *event) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    // The row at the top of the view, and how far into it the view's top is.
    struct Place {
        int row = -1;
        QString id;
        int offset = 0;
    };

    CommentListModel *listModel() const;
    // The place shown, once the rows are laid out.
    std::optional<Place> shownPlace() const;
    // Measures the rows the view shows from the row at its top down (and up, at the list's
    // end) that are not measured at the width; whether there were any.
    bool measureView(int top, int offset);
    // Measures the rows in view as laid out now; whether there were any to measure.
    bool measureShown();
    // Measures rows not measured yet, the place's first, for a few milliseconds.
    void measureSome();
    // Lays out and puts the place back where it was in the view; false, and the place left, when
    // the scroll was moved meanwhile by whoever follows the scroll range.
    bool layOut(const std::optional<Place> &place);
    // Whether the rows laid out reach at least a view's height below the view.
    bool filledBelow() const;

    std::optional<Place> m_place;
    bool m_laying = false;
    bool m_measured = false;   // the layout asked for follows rows measured out of view
    // The rows' positions are gone (rows came or went) until the next layout.
    bool m_stale = true;
    QSize m_laidSize;   // the viewport's at the last layout
    int m_rowWidth = -1;
    QBasicTimer m_measure;
    bool m_growing = false;
    int m_unplaced = 0;
    QBasicTimer m_grow;   // lays out the rows that waited
};
