/*
 * Paints one post's tile in the grid by hand: thumbnail, a title on up to two lines, a toned
 * status line and a tick box. setPost gives it the post and setLook the look (ticked, hovered,
 * focused, queue scan, site); follow turns the three look flags into Fade values, and arrive runs
 * a separate reveal that fades and lifts the whole tile in. describe writes the tooltip and the
 * accessible texts again when the post or the tile's place in the queue changes, and before each
 * tooltip. Mouse, key and menu input only become signals carrying the post or its address.
 */
#include "Shell/PostTile.h"

#include "Base/ImageStore.h"
#include "Base/PartialRead.h"
#include "Shell/PostDockModel.h"
#include "Theme/CheckGlyph.h"
#include "Theme/Design.h"
#include "Theme/PlainText.h"
#include "Theme/ServiceIcon.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>

namespace {

constexpr double kRadius = 10;
constexpr double kPad = 6;
// The thumbnail's height; the title starts 4 pixels below it.
constexpr double kThumbHeight = 48;

}   // namespace

PostTile::PostTile(const ChannelPost &post, ImageStore *images, QWidget *parent)
    : QWidget(parent)
    , m_post(post)
    , m_images(images)
{
    // Hover events let the tile repaint on enter and leave, and bring the enter and leave events
    // that are passed on as signals.
    setAttribute(Qt::WA_Hover);
    // Tab reaches the tile; a click does not move focus to it.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(PostDockModel::tileHeight);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    // The reveal value drives the opacity and offset of the whole tile in paintEvent.
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_reveal = v.toDouble();
        update();
    });
    if (m_images)
        connect(m_images, &ImageStore::versionChanged, this, qOverload<>(&QWidget::update));
    for (Fade *fade : {&m_tick, &m_hover, &m_focus}) {
        // The fade is captured by pointer; the fades are members, so they live as long as the tile
        // and its connections.
        connect(&fade->animation, &QVariantAnimation::valueChanged, this, [this, fade](const QVariant &v) {
            fade->value = v.toDouble();
            update();
        });
    }
    describe();
}

void PostTile::follow(Fade &fade, bool on)
{
    const double target = on ? 1 : 0;
    // The first call snaps to the target without animating, so a tile appears already in its
    // state.
    if (!fade.set) {
        fade.set = true;
        fade.value = target;
        return;
    }
    // Already running towards the target: left as it is, so repeated looks do not restart it.
    if (fade.animation.endValue().toDouble() == target && fade.animation.state() == QAbstractAnimation::Running)
        return;
    fade.animation.stop();
    if (fade.value == target)
        return;
    const Design::Motion quick = Design::Motion::quick();
    fade.animation.setDuration(quick.durationMs);
    fade.animation.setEasingCurve(quick.curve);
    // Starts from the value reached so far: a hover at 0.4 on its way in that ends animates from
    // 0.4 down to 0.
    fade.animation.setStartValue(fade.value);
    fade.animation.setEndValue(target);
    fade.animation.start();
}

void PostTile::setPost(const ChannelPost &post)
{
    // An equal post changes neither the texts nor the drawing.
    if (post == m_post)
        return;
    m_post = post;
    describe();
    update();
}

void PostTile::setLook(const Look &look)
{
    // The list sets every tile's look whenever any changes (a hover, a tick): the same costs nothing.
    if (look == m_look && m_tick.set)
        return;
    // The queue membership before and after decides whether the status text, and so the tooltip,
    // needs writing again.
    const bool queued = inQueue();
    m_look = look;
    follow(m_tick, look.ticked);
    follow(m_hover, look.hovered);
    follow(m_focus, look.focused);
    if (inQueue() != queued)
        describe();
    update();
}

QString PostTile::failureReason() const
{
    // Only a failed or stopped post has a reason to show; its note is simplified to one line of
    // single spaces.
    const bool ended = m_post.state == ChannelPost::State::failed || m_post.state == ChannelPost::State::stopped;
    return ended ? m_post.note.simplified() : QString();
}

// Only the ticked posts make the queue; an unticked one waits for nothing.
bool PostTile::inQueue() const
{
    return m_look.queueScan && m_look.ticked;
}

void PostTile::describe()
{
    const QString name = PostDockModel::name(m_post);
    const QString reason = failureReason();
    const QString status = PostDockModel::statusText(PostDockModel::status(m_post, inQueue()));
    QStringList tip{name, status};
    if (!reason.isEmpty())
        tip << reason;
    else if (m_post.scannedAt)
        tip << PostDockModel::scanned(*m_post.scannedAt, QDateTime::currentDateTime());
    // The partial-read reason is left out when there is a failure reason, which already explains
    // the scan.
    if (reason.isEmpty() && !m_post.partial.isEmpty())
        tip << PartialRead::reason(m_post.partial);
    setToolTip(PlainText::toolTip(tip.join(QLatin1Char('\n'))));
    setAccessibleName(name);
    // The reason is added after the status so a screen reader hears both.
    setAccessibleDescription(reason.isEmpty() ? status : status + QLatin1Char(' ') + reason);
}

bool PostTile::event(QEvent *event)
{
    // The tooltip says "Today" of a scan today: written afresh when it shows.
    if (event->type() == QEvent::ToolTip)
        describe();
    return QWidget::event(event);
}

void PostTile::arrive(int order)
{
    // With reduced motion the tile shows at once, with no delay and no fade.
    if (Design::reduceMotion()) {
        m_reveal = 1;
        update();
        return;
    }
    // Held invisible until the delayed start; a tile arriving as number 3 waits 90 ms.
    m_reveal = 0;
    const Design::Motion spring = Design::Motion::spring();
    m_fade.setDuration(spring.durationMs);
    m_fade.setEasingCurve(spring.curve);
    QPointer<PostTile> self(this);
    // The timer's lambda checks the tile again before starting the fade.
    QTimer::singleShot(PostDockModel::arrivalDelayMs(order), this, [self] {
        if (self)
            self->m_fade.start();
    });
}

QStringList PostTile::titleLines(const QString &title, const QFont &font, double width)
{
    // Simplified first, so runs of whitespace and line breaks do not open extra lines.
    const QString text = title.simplified();
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList out;
    layout.beginLayout();
    // Only the first line is laid out; everything after it goes on the second line, elided at the
    // right, so the title never takes more than two.
    QTextLine first = layout.createLine();
    if (first.isValid()) {
        first.setLineWidth(width);
        out << text.mid(first.textStart(), first.textLength()).trimmed();
        const QString rest = text.mid(first.textStart() + first.textLength()).trimmed();
        if (!rest.isEmpty())
            out << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
    }
    layout.endLayout();
    return out;
}

const QStringList &PostTile::titleLinesIn(const QFont &font, double width)
{
    const QString title = PostDockModel::name(m_post);
    TitleLines &kept = m_titleLines;
    // The title, font and width are kept with the lines; the layout is done again only when one of
    // them changes.
    if (kept.width != width || kept.title != title || kept.font != font)
        kept = {title, font, width, titleLines(title, font, width)};
    return kept.lines;
}

QRect PostTile::tickArea()
{
    // A 30 by 30 square over the thumbnail's top-left corner; the glyph drawn in it is 20 by 20,
    // centred at (21, 21).
    return QRect(6, 6, 30, 30);
}

void PostTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A tile on its way in is drawn fainter and a little lower.
    p.setOpacity(m_reveal);
    // At reveal 0 the tile is drawn 6 pixels lower; at 1 it is in place.
    p.translate(0, 6 * (1 - m_reveal));

    const QRectF box = QRectF(rect());
    const QPainterPath shape = Design::rounded(box, kRadius);
    // Focus over hover over nothing, each fading in and out.
    const double focus = m_focus.value;
    // Hover fades out as focus fades in: hover 1 with focus 0.5 gives 0.5. A disabled tile shows
    // no hover.
    const double hover = isEnabled() ? m_hover.value * (1 - focus) : 0;
    if (hover > 0)
        p.fillPath(shape, Design::faded(Design::surface(), hover));
    if (focus > 0) {
        p.fillPath(shape, Design::faded(Design::focusFill(), focus));
        Design::innerStroke(p, box, kRadius, Design::faded(Design::focusBorder(), focus), 1.5);
    }

    const QRectF inner = box.adjusted(kPad, kPad, -kPad, -kPad);
    double y = inner.top();
    paintThumbnail(p, QRectF(inner.left(), y, inner.width(), kThumbHeight));
    // Four pixels between the thumbnail and the title.
    y += kThumbHeight + 4;

    // The title, on up to two lines; the tooltip has all of it.
    const QFont titleFont = Design::font(11, m_look.focused ? QFont::DemiBold : QFont::Medium);
    p.setFont(titleFont);
    // A focused tile's title is drawn stronger, in weight and colour.
    p.setPen(m_look.focused ? Design::text() : Design::secondary());
    const QFontMetricsF tm(titleFont);
    for (const QString &line : titleLinesIn(titleFont, inner.width())) {
        p.drawText(QRectF(inner.left(), y, inner.width(), tm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += tm.height();
    }
    // The status starts where a second title line would end, even when the title fits one line, so
    // the status lines of a row stand level.
    y = inner.top() + kThumbHeight + 4 + 2 * tm.height() + 4;
    paintStatus(p, inner, y);

    // The tick over the thumbnail's corner.
    const QRectF tick = QRectF(tickArea());
    const QRectF glyph(tick.center().x() - 10, tick.center().y() - 10, 20, 20);
    // A faint backing of the canvas colour under the check keeps it readable over a light
    // thumbnail.
    p.fillPath(Design::rounded(glyph, 5), Design::faded(Design::canvas(), 0.8));
    CheckGlyph::paint(p, glyph, m_look.ticked ? CheckGlyph::State::on : CheckGlyph::State::off);
}

// The thumbnail, dimmed while the post is not ticked; the site's icon while there is none.
void PostTile::paintThumbnail(QPainter &p, const QRectF &thumb)
{
    p.save();
    const double dim = PostDockModel::thumbnailOpacity(false);
    // Between 0.45 and 1 by the tick fade: halfway through, 0.45 + 0.55 × 0.5 = 0.725, times the
    // tile's own opacity.
    p.setOpacity(p.opacity() * (dim + (PostDockModel::thumbnailOpacity(true) - dim) * m_tick.value));
    const QPainterPath clip = Design::rounded(thumb, 7);
    p.setClipPath(clip);
    p.fillPath(clip, Design::surface());
    QImage image;
    if (m_images && m_post.thumbnail) {
        image = m_images->atHand(*m_post.thumbnail);
        // Asked for only when not already loading; it appears through the store's versionChanged
        // and a repaint.
        if (image.isNull() && !m_images->isLoading(*m_post.thumbnail))
            m_images->prefetch(*m_post.thumbnail);
    }
    if (!image.isNull()) {
        // Filled to the area, cut at the sides or the top and bottom.
        const QSizeF size = QSizeF(image.size()).scaled(thumb.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(thumb.center().x() - size.width() / 2, thumb.center().y() - size.height() / 2, size.width(),
                           size.height()),
                    image);
    } else {
        // The site's icon is drawn fainter than a thumbnail would be.
        p.setOpacity(p.opacity() * 0.6);
        ServiceIcon::paint(p, m_look.site, QRectF(thumb.center().x() - 9, thumb.center().y() - 9, 18, 18));
    }
    p.restore();
}

// Under the title, from the line at y.
void PostTile::paintStatus(QPainter &p, const QRectF &inner, double y)
{
    // The status line, part by part in its tones. When it is too long for the tile, the count of
    // comments moves to the line below (in place of the date, which the tooltip keeps), so that
    // the flagged count is never cut.
    QFont small = Design::font(10);
    small.setStyleHint(QFont::SansSerif);
    p.setFont(small);
    const QFontMetricsF sm(small);
    // The status is built again at each paint with the current queue state.
    QList<PostDockModel::Part> parts = PostDockModel::status(m_post, inQueue());
    double wanted = 0;
    for (const PostDockModel::Part &part : parts)
        wanted += sm.horizontalAdvance(part.text);
    QString below;
    if (const QString reason = failureReason(); !reason.isEmpty())
        below = reason;
    // The count moves only when the line is too wide, there are at least three parts (count,
    // separator and more) and no failure reason takes the line below: "12 comments · 2 flagged"
    // keeps "2 flagged" and moves "12 comments".
    if (wanted > inner.width() && parts.size() >= 3 && below.isEmpty()) {
        below = parts.takeFirst().text;
        parts.removeFirst();   // the separator
    }
    const auto drawParts = [&](const QList<PostDockModel::Part> &line, double top) {
        double x = inner.left();
        for (const PostDockModel::Part &part : line) {
            // Once a part reaches the right edge, the parts after it are not drawn.
            const double room = inner.right() - x;
            if (room <= 0)
                break;
            const QString text = sm.elidedText(part.text, Qt::ElideRight, room);
            p.setPen(part.tone == PostDockModel::Tone::accent ? Design::accent() : Design::muted());
            p.drawText(QRectF(x, top, room, sm.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
            // Moves on by the width of the text as drawn, which is shorter when elided.
            x += sm.horizontalAdvance(text);
        }
    };
    drawParts(parts, y);
    // Four pixels between the status line and the line below.
    y += sm.height() + 4;

    // A failed scan's reason, or the moved count, or the time of the last scan.
    if (!below.isEmpty()) {
        // A failure reason is drawn in the secondary colour, a moved count in the muted one.
        p.setPen(failureReason().isEmpty() ? Design::muted() : Design::secondary());
        p.drawText(QRectF(inner.left(), y, inner.width(), sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   sm.elidedText(below, Qt::ElideRight, inner.width()));
    } else if (m_post.scannedAt) {
        p.setPen(Design::muted());
        const QString when = PostDockModel::scanned(*m_post.scannedAt, QDateTime::currentDateTime());
        p.drawText(QRectF(inner.left(), y, inner.width(), sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   sm.elidedText(when, Qt::ElideRight, inner.width()));
    }
}

void PostTile::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Where the press began is kept, to compare with where the release lands.
    m_pressedOnTick = tickArea().contains(event->position().toPoint());
    // Accepted, so the release of this press comes to this tile.
    event->accept();
}

void PostTile::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the tile does nothing here.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool onTick = tickArea().contains(event->position().toPoint());
    // A press that starts on the tick and ends elsewhere (or the other way round) does nothing.
    if (onTick != m_pressedOnTick)
        return;
    // A click on the tick asks for a tick; anywhere else on the tile asks to open the post.
    if (onTick)
        emit tickRequested(m_post);
    else
        emit openRequested(m_post);
}

void PostTile::keyPressEvent(QKeyEvent *event)
{
    // Space ticks and Return or Enter opens, as a click on the tick or the tile does.
    if (event->key() == Qt::Key_Space)
        emit tickRequested(m_post);
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit openRequested(m_post);
    else
        QWidget::keyPressEvent(event);
}

void PostTile::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    // The post is copied, so the actions act on the post as it stood when the menu opened, and the
    // tile is checked again before emitting.
    const ChannelPost post = m_post;
    QPointer<PostTile> self(this);
    // Asks for the opposite of the watched state the menu showed.
    menu.addAction(PostDockModel::monitorText(post.watched), this, [self, post] {
        if (self)
            emit self->monitorRequested(post.url, !post.watched);
    });
    menu.addAction(PostDockModel::removeText(), this, [self, post] {
        if (self)
            emit self->removeRequested(post);
    });
    // exec runs the menu to its end before this method returns.
    menu.exec(event->globalPos());
}

void PostTile::enterEvent(QEnterEvent *)
{
    // Carries only the address, which hoverAfterLeave compares when the pointer leaves.
    emit entered(m_post.url);
}

void PostTile::leaveEvent(QEvent *)
{
    emit left(m_post.url);
}
