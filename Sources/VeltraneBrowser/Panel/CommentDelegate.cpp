/*
 * Measures and paints the rows of a comment list for a Qt item view: post headings, captions,
 * comments and a thin end row. For a comment row, geometry() turns the row's shape and a width
 * into rectangles for the avatar, name, tick box, bubble, text, pill and details. height() builds
 * on geometry() and caches the result in the model per row and width; sizeHint() answers with that
 * cached height or a cheap estimate. Painting and click handling rebuild the same geometry at the
 * row's width, so hit areas match what is drawn. The measuring and drawing code must lay out text
 * with the same font, formats and width, or text would spill out of its bubble.
 */
#include "Panel/CommentDelegate.h"

#include "Panel/AIPercent.h"
#include "Panel/CommentListModel.h"
#include "Theme/Avatar.h"
#include "Theme/Design.h"
#include "Panel/PostHeading.h"
#include "Panel/RowShape.h"
#include "Panel/StoredCommentRow.h"
#include "Panel/VerdictPill.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

#include <cmath>

namespace {

// Side margin of the row; the comment column starts at kSide + kAvatar + kGap = 57 px. At a 400 px
// width the column is 400 - 57 - 20 = 323 px wide, and its text is 323 - 22 = 301 px wide.
constexpr double kSide = 20;
constexpr double kAvatar = 28;
constexpr double kGap = 9;
constexpr double kHead = 18;
constexpr double kBubblePadX = 11;
constexpr double kBubblePadY = 8;
constexpr double kLineGap = 3;
constexpr double kBottom = 16;

// height is the line heights plus the gaps between lines; width is the longest natural line, which
// lets a bubble shrink to its text.
struct Laid {
    double height = 0;
    double width = 0;
};

// Lays out plain text at a width; returns its height and the width of its longest line.
Laid layout(QTextLayout &tl, double width, double lineGap, int maxLines = -1)
{
    QTextOption opt;
    // Breaking anywhere as a fallback keeps one long unbroken word, such as a link, inside the
    // width.
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    tl.setTextOption(opt);
    tl.beginLayout();
    Laid laid;
    int lines = 0;
    for (;;) {
        QTextLine line = tl.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The gap goes only between lines: three 17 px lines with a 3 px gap give 57 px.
        if (lines > 0)
            laid.height += lineGap;
        line.setPosition(QPointF(0, laid.height));
        laid.height += line.height();
        laid.width = std::max(laid.width, line.naturalTextWidth());
        // With the default -1 the count never matches, so every line is laid. With 2 the loop ends
        // after the second line and the rest of the text is not laid out at all.
        if (++lines == maxLines)
            break;
    }
    tl.endLayout();
    return laid;
}

// The highlighted stretches of a flagged comment, as the bubble draws and measures them.
QList<QTextLayout::FormatRange> marks(const ScanStore::Record &rec, const QList<SpamRules::Range> &ranges)
{
    QList<QTextLayout::FormatRange> out;
    // Only a pending-spam comment with text gets highlights; any other comment is drawn plain.
    if (!rec.isPendingSpam() || rec.text.isEmpty())
        return out;
    QTextCharFormat fmt;
    fmt.setBackground(Design::spamHit());
    fmt.setFontWeight(QFont::DemiBold);
    for (const SpamRules::Range &range : ranges) {
        // Empty, reversed or out-of-text ranges are dropped so setFormats never gets a span past
        // the text; a range from 5 to 5 is skipped.
        if (range.start < 0 || range.end > rec.text.size() || range.end <= range.start)
            continue;
        // A range from 4 to 10 becomes start 4, length 6.
        out.append({int(range.start), int(range.end - range.start), fmt});
    }
    return out;
}

QString help(const CommentListModel &model, int row)
{
    return model.verdict(row).help;
}

double detailsHeight(const RowShape &shape, double width)
{
    // Must add up exactly as paintDetails draws: 2 px on top, the help text, then 6 px before each
    // later item. Help of 15 px plus two 13 px lines gives 2 + 15 + 6 + 13 + 6 + 13 = 55.
    const auto d = StoredCommentRow::details(shape.record, shape.verdict);
    double h = 2;
    int items = 0;
    if (!d.help.isEmpty()) {
        QTextLayout tl(d.help, Design::font(11));
        h += layout(tl, width, 0).height;
        ++items;
    }
    const double line = QFontMetricsF(Design::font(10)).height();
    for (qsizetype i = 0; i < d.lines.size(); ++i) {
        h += (items ? 6 : 0) + line;
        ++items;
    }
    return h;
}

}   // namespace

CommentDelegate::CommentDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

CommentDelegate::Geometry CommentDelegate::geometry(const CommentListModel &model, int row, int width)
{
    return geometry(model.shape(row), width);
}

CommentDelegate::Geometry CommentDelegate::geometry(const RowShape &shape, int width)
{
    Geometry g;
    const double colX = kSide + kAvatar + kGap;
    // Never narrower than 40 px, so a very narrow view still lays text at a positive width.
    const double colW = std::max(40.0, width - colX - kSide);
    g.avatar = QRectF(kSide, 0, kAvatar, kAvatar);
    // An 18 px box at the column's right edge; the name then gives up 24 px, the box plus a 6 px
    // gap.
    if (shape.tickBox)
        g.tick = QRectF(colX + colW - 18, 0, 18, 18);
    g.name = QRectF(colX, 0, colW - (g.tick.isEmpty() ? 0 : 24), kHead);
    const ScanStore::Record &r = shape.record;
    QTextLayout tl(StoredCommentRow::body(r), Design::font(13));
    // Same text, font and highlights as paintComment; highlights are demibold, so leaving them out
    // here would measure narrower lines than are drawn.
    tl.setFormats(marks(r, shape.ranges));
    const Laid laid = layout(tl, colW - 2 * kBubblePadX, kLineGap);
    const double top = kHead + 5;
    // The bubble hugs its text: a longest line of 60 px gives a 60 + 22 = 82 px bubble, but never
    // wider than the column.
    g.bubble = QRectF(colX, top, std::min(colW, std::ceil(laid.width) + 2 * kBubblePadX),
                      laid.height + 2 * kBubblePadY);
    g.text = g.bubble.adjusted(kBubblePadX, kBubblePadY, -kBubblePadX, -kBubblePadY);
    double y = g.bubble.bottom();
    // The pill sits 5 px under the bubble, and the details 5 px under whatever came before them.
    if (StoredCommentRow::showsPill(r, shape.verdict)) {
        g.pill = QPointF(colX, y + 5);
        y += 5 + VerdictPill::size(shape.verdict, false).height();
    }
    if (shape.expanded) {
        const double h = detailsHeight(shape, colW);
        g.details = QRectF(colX, y + 5, colW, h);
        y += 5 + h;
    }
    // Rounded up, plus 16 px of space under the row.
    g.height = int(std::ceil(y + kBottom));
    return g;
}

int CommentDelegate::height(const CommentListModel &model, int row, int width)
{
    // The model caches heights keyed by row and width, so a row is laid out once per width.
    if (const auto cached = model.cachedHeight(row, width))
        return *cached;
    const int h = height(model.shape(row), width);
    model.cacheHeight(row, width, h);
    return h;
}

int CommentDelegate::height(const RowShape &shape, int width)
{
    switch (shape.kind) {
    case CommentListModel::Kind::heading: {
        // Same text width as paintHeading: the width minus both margins, the 36 px letter square
        // and a 12 px gap.
        const double textW = std::max(40.0, width - 2 * kSide - 36 - 12);
        QTextLayout tl(shape.title, Design::font(13, QFont::DemiBold));
        const double title = layout(tl, textW, 0, 2).height;
        const double summary = QFontMetricsF(Design::font(11)).height();
        // The title (at most two lines), 4 px and the summary, at least 36 px, with 10 px above
        // and below and at least 56 px in all; 14 px more is the gap under the band. A 17 px title
        // and a 14 px summary give 35, then 36, then 56, then 70.
        return int(std::ceil(std::max(56.0, 10 + std::max(36.0, title + 4 + summary) + 10))) + 14;
    }
    case CommentListModel::Kind::comment:
        return geometry(shape, width).height;
    case CommentListModel::Kind::caption:
        return int(std::ceil(QFontMetricsF(Design::font(11, QFont::DemiBold)).height() + kBottom));
    case CommentListModel::Kind::end:
        break;
    }
    // An end row takes 1 px.
    return 1;
}

int CommentDelegate::estimate(const CommentListModel &model, int row, int width)
{
    // A height the model remembers for the row comes first; only without one is the row guessed.
    if (const std::optional<int> former = model.formerHeight(row))
        return *former;
    const CommentListModel::Row &r = model.row(row);
    if (r.kind != CommentListModel::Kind::comment)
        return r.kind == CommentListModel::Kind::heading ? 72 : r.kind == CommentListModel::Kind::caption ? 31 : 1;
    // Lines of about 7 px a letter, 19 px apart; a pill under a flagged or deleted comment.
    const double textW = std::max(40.0, width - (kSide + kAvatar + kGap) - kSide - 2 * kBubblePadX);
    // At 400 px the text is 301 px wide, so 200 letters make 1400 / 301 ≈ 4.65, rounded up to 5
    // lines.
    const double lines = std::max(1.0, std::ceil(double(r.record.text.size()) * 7.0 / textW));
    const double pill = r.record.isPendingSpam() || r.record.deletedAt ? 5 + 32 : 0;
    // For those 5 lines and no pill: 18 + 5 + 16 + 95 - 3 + 0 + 16 = 147.
    return int(kHead + 5 + 2 * kBubblePadY + lines * 19 - kLineGap + pill + kBottom);
}

int CommentDelegate::viewWidth(const QStyleOptionViewItem &option)
{
    // The viewport's width rather than the cell's, so every row is measured at one width and
    // matches the cache key.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        return view->viewport()->width();
    return option.rect.width();
}

QSize CommentDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const CommentListModel *>(index.model());
    const int width = viewWidth(option);
    if (!model)
        return {width, 0};
    // The list lays every row out at once: a row not measured at the width counts at its
    // estimate until the list measures it.
    const std::optional<int> known = model->cachedHeight(index.row(), width);
    return {width, known ? *known : estimate(*model, index.row(), width)};
}

void CommentDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const CommentListModel *>(index.model());
    if (!model)
        return;
    paintRow(*painter, option.rect, *model, index.row());
}

void CommentDelegate::paintRow(QPainter &p, const QRectF &rect, const CommentListModel &model, int row)
{
    const CommentListModel::Row &r = model.row(row);
    p.save();
    // From here on every helper draws in row coordinates from 0,0, as geometry() measures;
    // restore() undoes the shift and any opacity change.
    p.translate(rect.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    const double w = rect.width();
    switch (r.kind) {
    case CommentListModel::Kind::end:
        break;
    case CommentListModel::Kind::caption:
        paintCaption(p, r.caption, w);
        break;
    case CommentListModel::Kind::heading:
        paintHeading(p, model.postOf(row), model.highlighted(row), w, rect.height());
        break;
    case CommentListModel::Kind::comment:
        paintComment(p, model, row, w);
        break;
    }
    p.restore();
}

// A caption over the rows that follow, with a line to the row's end.
void CommentDelegate::paintCaption(QPainter &p, const QString &caption, double w)
{
    const QFont font = Design::font(11, QFont::DemiBold);
    p.setFont(font);
    p.setPen(Design::muted());
    const double tw = QFontMetricsF(font).horizontalAdvance(caption);
    const double h = QFontMetricsF(font).height();
    p.drawText(QRectF(kSide, 0, tw + 1, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    // The rule starts 10 px after the caption and ends at the right margin; on a row too narrow
    // for it, its width is 0.
    p.fillRect(QRectF(kSide + tw + 10, h / 2, std::max(0.0, w - 2 * kSide - tw - 10), 1), Design::border());
}

// A post's heading: its site's letter, title and summary.
void CommentDelegate::paintHeading(QPainter &p, const ChannelPost &post, bool highlighted, double w, double height)
{
    // The band leaves its last 14 px empty, the gap height() added under it.
    const double h = height - 14;
    p.fillRect(QRectF(0, 0, w, h), highlighted ? Design::card() : Design::panel());
    p.fillRect(QRectF(0, h - 1, w, 1), Design::border());
    const QRectF thumb(kSide, 10, 36, 36);
    p.fillPath(Design::rounded(thumb, 8), Design::elevated());
    p.setPen(Design::muted());
    p.setFont(Design::font(13, QFont::Bold));
    p.drawText(thumb, Qt::AlignCenter, post.site.left(1).toUpper());
    const double textX = kSide + 36 + 12;
    const double textW = std::max(40.0, w - textX - kSide);
    QTextLayout tl(PostHeading::title(post), Design::font(13, QFont::DemiBold));
    // Same width and two-line cap as height(), so the summary lands where the measured height
    // expects.
    const double th = layout(tl, textW, 0, 2).height;
    p.setPen(Design::text());
    tl.draw(&p, QPointF(textX, 10));
    p.setPen(Design::muted());
    const QFont sf = Design::font(11);
    p.setFont(sf);
    const QString summary = QFontMetricsF(sf).elidedText(PostHeading::summary(post), Qt::ElideRight, textW);
    p.drawText(QRectF(textX, 10 + th + 4, textW, QFontMetricsF(sf).height()), Qt::AlignLeft | Qt::TextSingleLine,
               summary);
}

// A comment: the author's picture, the head line, the bubble and its footer.
void CommentDelegate::paintComment(QPainter &p, const CommentListModel &model, int row, double w)
{
    const ScanStore::Record &rec = model.row(row).record;
    // Rebuilt at the row's width in whole pixels, the same kind of width sizeHint() measures at.
    const Geometry g = geometry(model, row, int(w));
    const bool flagged = rec.isPendingSpam();
    const bool dimmed = rec.deletedAt.has_value();
    const std::optional<int> tintPct = StoredCommentRow::tintPercent(rec);
    const std::optional<QColor> tint = tintPct ? std::optional<QColor>(Design::risk(*tintPct)) : std::nullopt;
    // A cut row is drawn at 35% opacity, all except its strike line.
    const double opacity = model.cut(row) ? 0.35 : 1.0;
    p.setOpacity(opacity);
    // Avatar: the author's initial on a round badge.
    Avatar::paint(p, g.avatar, rec.author);
    paintHeadLine(p, model, row, g);
    // Bubble.
    const QPainterPath bubble = Design::bubble(g.bubble);
    p.fillPath(bubble, flagged ? Design::surface() : Design::card());
    if (flagged) {
        p.setPen(QPen(tint ? Design::faded(*tint, 0.75) : Design::strongBorder(), 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel inset keeps the 1 px stroke inside the filled bubble.
        p.drawPath(Design::bubble(g.bubble.adjusted(0.5, 0.5, -0.5, -0.5)));
    }
    QTextLayout tl(StoredCommentRow::body(rec), Design::font(13));
    tl.setFormats(marks(rec, model.ranges(row)));
    // The text rectangle is the bubble minus its padding, so it is at least as wide as the longest
    // measured line and the lines break where geometry() broke them.
    layout(tl, g.text.width(), kLineGap);
    p.setPen(flagged ? Design::text() : dimmed ? Design::muted() : Design::secondary());
    tl.draw(&p, g.text.topLeft());
    if (model.cut(row)) {
        // The strike line is drawn at full opacity, 4 px past each side of the bubble, and the
        // row's opacity is set back after it.
        p.setOpacity(1);
        const QRectF strike(g.bubble.left() - 4, g.bubble.center().y() - 1, g.bubble.width() + 8, 2);
        p.fillPath(Design::rounded(strike, 1), Design::brand());
        p.setOpacity(opacity);
    }
    // Footer: the verdict pill and the unfolded details.
    const Verdict &v = model.verdict(row);
    if (StoredCommentRow::showsPill(rec, v))
        VerdictPill::paint(p, g.pill, v, false, tint);
    if (!g.details.isEmpty())
        paintDetails(p, StoredCommentRow::details(rec, v), g.details);
}

// The head line: the author's name, the date and the tick box.
void CommentDelegate::paintHeadLine(QPainter &p, const CommentListModel &model, int row, const Geometry &g)
{
    const ScanStore::Record &rec = model.row(row).record;
    const bool dimmed = rec.deletedAt.has_value();
    const QString author = StoredCommentRow::author(rec.author);
    const QFont nameFont = Design::font(11, QFont::DemiBold);
    const QFontMetricsF nfm(nameFont);
    const QString meta = StoredCommentRow::meta(rec);
    const QFont metaFont = Design::font(10);
    // The date's width includes the 6 px gap before it.
    const double metaW = meta.isEmpty() ? 0 : QFontMetricsF(metaFont).horizontalAdvance(meta) + 6;
    // The name is shortened to leave room for the date, but is never given less than 10 px.
    const QString name = nfm.elidedText(author, Qt::ElideRight, std::max(10.0, g.name.width() - metaW));
    const double nameW = nfm.horizontalAdvance(name);
    p.setFont(nameFont);
    p.setPen(dimmed ? Design::muted() : Design::text());
    p.drawText(QRectF(g.name.left(), 0, nameW + 1, kHead), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    if (!meta.isEmpty()) {
        p.setFont(metaFont);
        p.setPen(Design::muted());
        p.drawText(QRectF(g.name.left() + nameW + 6, 0, metaW, kHead),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, meta);
    }
    if (!g.tick.isEmpty()) {
        const bool on = model.ticked(row);
        const QRectF box = g.tick.adjusted(1, 1, -1, -1);
        // A ticked box is filled with no outline; an unticked one is an outline only.
        p.setPen(on ? Qt::NoPen : QPen(Design::muted(), 1.2));
        p.setBrush(on ? Design::text() : Qt::NoBrush);
        p.drawPath(Design::rounded(box, 4));
        if (on) {
            QPen pen(Design::panel(), 2);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            QPainterPath tick;
            // The check mark: a short stroke down, then a long one up to the top right.
            tick.moveTo(box.left() + 4, box.center().y());
            tick.lineTo(box.left() + 7, box.bottom() - 4.5);
            tick.lineTo(box.right() - 3.5, box.top() + 4.5);
            p.drawPath(tick);
        }
    }
}

// The unfolded details: the help line, then a label and value per line.
void CommentDelegate::paintDetails(QPainter &p, const StoredCommentRow::Details &d, const QRectF &area)
{
    // Starts 2 px down, as detailsHeight counts.
    double y = area.top() + 2;
    bool first = true;
    if (!d.help.isEmpty()) {
        QTextLayout hl(d.help, Design::font(11));
        const double hh = layout(hl, area.width(), 0).height;
        p.setPen(Design::secondary());
        hl.draw(&p, QPointF(area.left(), y));
        y += hh;
        first = false;
    }
    const QFont df = Design::font(10);
    const double lh = QFontMetricsF(df).height();
    p.setFont(df);
    for (const auto &[label, value] : d.lines) {
        if (!first)
            y += 6;
        first = false;
        const QRectF line(area.left(), y, area.width(), lh);
        p.setPen(Design::muted());
        p.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label);
        p.setPen(Design::secondary());
        // Label and value share one rectangle, the label on the left and the value on the right.
        p.drawText(line, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, value);
        y += lh;
    }
}

bool CommentDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    auto *list = qobject_cast<CommentListModel *>(model);
    // Only the release of a button over a comment row is handled here; anything else goes on.
    if (!list || event->type() != QEvent::MouseButtonRelease
        || list->row(index.row()).kind != CommentListModel::Kind::comment)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const Geometry g = geometry(*list, index.row(), option.rect.width());
    // The click in row coordinates, to test against geometry().
    const QPointF at = mouse->position() - QPointF(option.rect.topLeft());
    // The tick box takes clicks 4 px beyond each edge, so the hit area is 26 px square.
    if (!g.tick.isEmpty() && g.tick.adjusted(-4, -4, 4, 4).contains(at)) {
        list->setTicked(index.row(), !list->ticked(index.row()));
        return true;
    }
    if (Design::bubble(g.bubble).contains(at)) {
        list->toggleExpanded(index.row());
        // The row's height changes when the details open or close, so the view is told to ask for
        // its size again.
        emit sizeHintChanged(index);
        return true;
    }
    return false;
}

bool CommentDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    const auto *list = qobject_cast<const CommentListModel *>(index.model());
    if (!list || !event || list->row(index.row()).kind != CommentListModel::Kind::comment)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const Geometry g = geometry(*list, index.row(), option.rect.width());
    const QPointF at = event->pos() - QPointF(option.rect.topLeft());
    const Verdict &v = list->verdict(index.row());
    QString text = StoredCommentRow::tooltip();
    // A verdict's help shows only over its pill and only when it has text; elsewhere the row's
    // general tooltip shows.
    if (StoredCommentRow::showsPill(list->row(index.row()).record, v)
        && QRectF(g.pill, VerdictPill::size(v, false)).contains(at) && !help(*list, index.row()).isEmpty())
        text = help(*list, index.row());
    // Shown literally: a site's message is never read as markup.
    QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), view);
    // Returning true means the event was handled here, so the default tooltip is not shown as
    // well.
    return true;
}
