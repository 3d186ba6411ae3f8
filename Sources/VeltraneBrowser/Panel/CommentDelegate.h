#pragma once
// Paints the rows of the comment list: post headings, comment bubbles with their verdict pill,
// tick box and unfolding details, captions. Row heights are measured once per width and kept in
// the model; texts are laid out as plain text. A row is measured from its shape alone, so that
// a worker measures the rows it reads exactly as the window's thread does.

#include "Panel/StoredCommentRow.h"

#include <QRectF>
#include <QString>
#include <QStyledItemDelegate>

class CommentListModel;
struct ChannelPost;
struct RowShape;

class CommentDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CommentDelegate(QObject *parent = nullptr);

    // Where the parts of a comment row lie for a row width (row-local coordinates).
    struct Geometry {
        QRectF avatar;
        QRectF name;
        QRectF tick;   // empty without a tick box
        QRectF bubble;
        QRectF text;
        QPointF pill;     // top-left of the pill; meaningful when it shows
        QRectF details;   // empty when folded
        int height = 0;
    };
    static Geometry geometry(const CommentListModel &model, int row, int width);
    static Geometry geometry(const RowShape &shape, int width);
    // A row's height at a width: kept in the model, else measured and kept.
    static int height(const CommentListModel &model, int row, int width);
    // A row's height at a width, measured on any thread.
    static int height(const RowShape &shape, int width);
    // What the list lays a row out at until it is measured at the width: its former height, else
    // a guess from its text's length.
    static int estimate(const CommentListModel &model, int row, int width);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The height of a row, measured or estimated, as the list lays it out (see CommentListView).
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Paints one row of the model into a rectangle, for the list and for pictures of it.
    static void paintRow(QPainter &painter, const QRectF &rect, const CommentListModel &model, int row);

private:
    static int viewWidth(const QStyleOptionViewItem &option);
    // The kinds of row, each at the row's origin.
    static void paintCaption(QPainter &p, const QString &caption, double w);
    static void paintHeading(QPainter &p, const ChannelPost &post, bool highlighted, double w, double height);
    static void paintComment(QPainter &p, const CommentListModel &model, int row, double w);
    static void paintHeadLine(QPainter &p, const CommentListModel &model, int row, const Geometry &g);
    static void paintDetails(QPainter &p, const StoredCommentRow::Details &d, const QRectF &area);
};
