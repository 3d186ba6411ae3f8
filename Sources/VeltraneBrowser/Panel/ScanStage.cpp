/*
 * Draws the live scan stage: queued posts as rows, and the post being scanned as a larger card
 * with its stage, counts and incoming comment samples. Static helpers decide what to show and how
 * it looks, and paintContent() both measures, given a null painter, and paints. The widget listens
 * to the catalog, the job state and the open page. refresh() resizes the canvas, sets the
 * accessible line and brings a newly live card to the middle. updateMotion() runs the shared
 * motion clock only while a scan moves, and each tick repaints only the pulse and samples.
 */
#include "Panel/ScanStage.h"

#include "Panel/AIPercent.h"
#include "Base/PartialRead.h"
#include "Panel/PostHeading.h"
#include "Theme/Avatar.h"
#include "Theme/Design.h"
#include "Theme/MotionClock.h"
#include "Panel/ScanStatusText.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPad = 12;
constexpr double kSpacing = 8;
constexpr double kQueueRow = 44;
// Caps the samples area, so a card never grows past this however many samples arrive.
constexpr double kSamplesMax = 330;
constexpr double kLine = 52;   // height of one sample line
constexpr double kLineSpacing = 7;

QString titleOf(const ChannelPost &post)
{
    return PostHeading::title(post);
}

// A bare widget that hands its painting to the stage through paint; the scroll area moves it while
// the stage keeps the drawing.
class Canvas : public QWidget {
public:
    explicit Canvas(QWidget *parent)
        : QWidget(parent)
    {
    }
    std::function<void(QPainter &)> paint;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (paint)
            paint(p);
    }
};

// Card height is padding 14, head 44, gap 12, samples and padding 14. No samples means three
// 40-high placeholders, 134, for 218 in all. Four samples need 4*52 + 3*7 = 229. Seven would need
// 406 and are capped at 330.
double cardHeight(const ScanActivity &a)
{
    const double head = 44;
    double samples = a.samples.isEmpty() ? 3 * 40 + 2 * kLineSpacing
                                         : a.samples.size() * kLine + (a.samples.size() - 1) * kLineSpacing;
    samples = std::min(samples, kSamplesMax);
    return 14 + head + 12 + samples + 14;
}

// The live card's rectangle among the stage's items, or an empty one when it shows none.
QRectF liveCard(int width, const QList<ScanStage::Item> &items, const ScanActivity &a)
{
    // Mirrors paintContent()'s layout, where every item before the live one takes a queue row and
    // its spacing.
    double y = kPad;
    for (const ScanStage::Item &item : items) {
        if (item.live)
            return QRectF(kPad, y, width - 2 * kPad, cardHeight(a));
        y += kQueueRow + kSpacing;
    }
    return QRectF();
}

// The pulse of the card's stage line.
QRectF pulseDot(const QRectF &card)
{
    // Must match the dot paintLiveCard() draws, so the motion region covers it.
    const QRectF inner = card.adjusted(14, 14, -14, -14);
    return QRectF(inner.left() + 56, inner.top() + 24 + 4, 7, 7);
}

// Where the comments coming in show, and the beam sweeps.
QRectF samplesArea(const QRectF &card)
{
    // The same area paintLiveCard() clips to: the card's height less paddings, head and gap.
    const QRectF inner = card.adjusted(14, 14, -14, -14);
    return QRectF(inner.left(), inner.top() + 44 + 12, inner.width(), card.height() - 14 - 44 - 12 - 14);
}

void drawThumb(QPainter &p, const QRectF &r, const ChannelPost &post)
{
    // A rounded tile with the site's first letter upper-cased, sized from the tile's width.
    p.fillPath(Design::rounded(r, r.width() / 4), Design::elevated());
    p.setPen(Design::muted());
    p.setFont(Design::font(r.width() / 2.6, QFont::Bold));
    p.drawText(r, Qt::AlignCenter, post.site.left(1).toUpper());
}

}   // namespace

// A post in scanning state wins. During a tour nothing else is current; outside one, the catalog's
// current row is.
std::optional<ChannelPost> ScanStage::current(const QList<ChannelPost> &posts, bool touring,
                                              const std::optional<ChannelPost> &currentPost)
{
    for (const ChannelPost &p : posts) {
        if (p.state == ChannelPost::State::scanning)
            return p;
    }
    if (touring)
        return std::nullopt;
    return currentPost;
}

QList<ChannelPost> ScanStage::queue(const QList<ChannelPost> &posts, bool touring)
{
    return touring ? posts : QList<ChannelPost>();
}

QList<ScanStage::Item> ScanStage::items(const QList<ChannelPost> &posts, bool touring,
                                        const std::optional<ChannelPost> &currentPost)
{
    const std::optional<ChannelPost> now = current(posts, touring, currentPost);
    const QList<ChannelPost> q = queue(posts, touring);
    QList<Item> out;
    // Outside a tour the queue is empty and only the current post shows, as the live card. During
    // a tour every post is listed, and the one whose url matches the current post is live.
    if (q.isEmpty() && now)
        out.append({*now, true});
    for (const ChannelPost &p : q)
        out.append({p, now && now->url == p.url});
    return out;
}

QString ScanStage::stageLabel(const ScanActivity &a)
{
    switch (a.stage) {
    case ScanActivity::Stage::connecting:
        return tr("Opening the post");
    case ScanActivity::Stage::collecting:
        return tr("Collecting comments");
    case ScanActivity::Stage::rules:
        return tr("Checking rules");
    case ScanActivity::Stage::ai: {
        const QString base = tr("AI check");
        // The checked/total progress shows only once the AI total is known.
        if (a.aiTotal < 1)
            return base;
        return base + u' ' + QString::number(a.aiChecked) + u'/' + QString::number(a.aiTotal);
    }
    // Complete falls through to "Finishing".
    case ScanActivity::Stage::complete:
        break;
    }
    return tr("Finishing");
}

QString ScanStage::countsText(const ScanActivity &a)
{
    if (a.collected < 1)
        return QString();
    QString t = tr("%n comment(s)", nullptr, int(a.collected));
    if (a.flagged > 0)
        t += tr(" · %1 flagged").arg(a.flagged);
    return t;
}

ScanStage::Mark ScanStage::queueMark(const ChannelPost &post)
{
    switch (post.state) {
    case ChannelPost::State::failed:
        // Failed and stopped posts get a semibold mark without a check. A done post gets a check,
        // and is semibold in text colour only when something was flagged.
        return {tr("Scan failed"), true, Design::text(), false};
    case ChannelPost::State::stopped:
        return {PartialRead::mark(PartialRead::stoppedCode), true, Design::text(), false};
    case ChannelPost::State::done: {
        QString t = tr("%n comment(s)", nullptr, post.total);
        if (post.flagged > 0)
            t += tr(" · %1 flagged").arg(post.flagged);
        const bool any = post.flagged > 0;
        return {t, any, any ? Design::text() : Design::muted(), true};
    }
    case ChannelPost::State::waiting:
    case ChannelPost::State::scanning:
        break;
    }
    // Waiting and scanning posts read as queued, muted and without a check.
    return {tr("Queued"), false, Design::muted(), false};
}

double ScanStage::sampleOpacity(int index, int count)
{
    if (count <= 0)
        return 1;
    // Older samples, at lower indexes, fade: four samples get 0.475, 0.65, 0.825 and 1.0.
    return 0.3 + 0.7 * double(index + 1) / double(count);
}

ScanStage::Trailing ScanStage::trailing(const Comment &comment, bool inspecting)
{
    // Spam always shows its badge; any other comment shows dots only while it is being inspected.
    if (comment.verdict() == Comment::Verdict::spam)
        return Trailing::badge;
    return inspecting ? Trailing::dots : Trailing::none;
}

QString ScanStage::badgeText(const Comment &comment)
{
    const std::optional<double> p = AIPercent::clean(comment.aiProb);
    // Without a usable AI probability the badge says Flagged instead of a percent.
    if (!p)
        return tr("Flagged");
    return QString::number(AIPercent::of(*p)) + u'%';
}

int ScanStage::badgePercent(const Comment &comment)
{
    return AIPercent::orFull(comment.aiProb);
}

double ScanStage::pulseOpacity(double t, bool calm)
{
    // Calm holds full opacity; otherwise the pulse swings between 0.35 and 1, repeating every
    // π/2.6, about 1.2 s.
    return calm ? 1.0 : 0.35 + 0.65 * std::abs(std::sin(2.6 * t));
}

double ScanStage::dotOpacity(int i, double t, bool calm)
{
    // Each dot lags the one before by 0.9 radians, so they light in turn; a negative sine clamps
    // to the 0.25 floor.
    return calm ? 0.7 : 0.25 + 0.75 * std::max(0.0, std::sin(5 * t - 0.9 * i));
}

bool ScanStage::moves(const ScanActivity &activity)
{
    // The connecting stage has nothing moving, so the clock is not run for it.
    return activity.stage != ScanActivity::Stage::connecting;
}

QRegion ScanStage::motionRegion(int width, const QList<Item> &items, const ScanActivity &activity)
{
    const QRectF card = liveCard(width, items, activity);
    if (card.isEmpty())
        return QRegion();
    // Only the pulse dot and the samples area change from tick to tick, so only they are
    // repainted.
    return QRegion(pulseDot(card).toAlignedRect()) + QRegion(samplesArea(card).toAlignedRect());
}

// With a null painter nothing is drawn, and the returned height sizes the canvas.
int ScanStage::paintContent(QPainter *painter, int width, const QList<Item> &items, const ScanActivity &a, bool calm,
                            double t)
{
    double y = kPad;
    const double w = width - 2 * kPad;
    for (const Item &item : items) {
        if (!item.live) {
            if (painter)
                paintQueueRow(*painter, QRectF(kPad, y, w, kQueueRow), item.post);
            y += kQueueRow + kSpacing;
            continue;
        }
        const double h = cardHeight(a);
        if (painter)
            paintLiveCard(*painter, QRectF(kPad, y, w, h), item.post, a, calm, t);
        y += h + kSpacing;
    }
    // The last item's spacing is dropped and the bottom padding added: two queue rows give 12 +
    // 2*52 - 8 + 12 = 120, and no items give 24.
    return int(std::ceil(y - (items.isEmpty() ? 0 : kSpacing) + kPad));
}

// A post of the queue other than the live one: its picture, title and mark.
void ScanStage::paintQueueRow(QPainter &p, const QRectF &r, const ChannelPost &post)
{
    p.save();
    // Waiting posts are drawn dimmer than the others.
    p.setOpacity(post.state == ChannelPost::State::waiting ? 0.45 : 0.85);
    p.fillPath(Design::rounded(r, 12), Design::card());
    drawThumb(p, QRectF(r.left() + 12, r.center().y() - 14, 28, 28), post);
    const Mark mark = queueMark(post);
    const QFont mf = Design::font(11, mark.semibold ? QFont::DemiBold : QFont::Normal);
    // The mark is measured first and the title takes the rest; a check adds 20 px after the text.
    const double markW = QFontMetricsF(mf).horizontalAdvance(mark.text) + (mark.check ? 20 : 0);
    const QFont tf = Design::font(12, QFont::Medium);
    // The title's width is the row less the left pad 12, thumb 28, gaps 10 and 8, the mark and the
    // right pad 12, but never below 10.
    const double titleW = std::max(10.0, r.width() - 12 - 28 - 10 - 8 - markW - 12);
    p.setFont(tf);
    p.setPen(Design::secondary());
    p.drawText(QRectF(r.left() + 50, r.top(), titleW, r.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(tf).elidedText(titleOf(post), Qt::ElideRight, titleW));
    p.setFont(mf);
    p.setPen(mark.color);
    const QRectF mr(r.right() - 12 - markW, r.top(), markW, r.height());
    p.drawText(mr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, mark.text);
    if (mark.check) {
        // The check sits in the last 14 px of the mark's rectangle.
        const QRectF c(mr.right() - 14, r.center().y() - 7, 14, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(Design::secondary());
        p.drawEllipse(c);
        p.setPen(QPen(Design::card(), 1.6));
        p.drawPolyline(QPolygonF(
            {c.topLeft() + QPointF(3.5, 7), c.topLeft() + QPointF(6, 9.5), c.topLeft() + QPointF(10.5, 4.5)}));
    }
    p.restore();
}

// The live card: the post, its stage line, and the comments coming in under a sweeping beam.
void ScanStage::paintLiveCard(QPainter &p, const QRectF &card, const ChannelPost &post, const ScanActivity &a,
                              bool calm, double t)
{
    p.save();
    const QPainterPath shape = Design::rounded(card, 16);
    // Four growing, faint layers shifted 6 px down make a soft shadow; where they overlap, the
    // alpha builds up toward the card.
    for (int i = 4; i >= 1; --i) {
        QColor shadow(Qt::black);
        shadow.setAlphaF(0.35 / 6);
        p.fillPath(Design::rounded(card.translated(0, 6).adjusted(-i * 2, -i * 2, i * 2, i * 2), 16 + i * 2), shadow);
    }
    p.fillPath(shape, Design::surface());
    p.setPen(QPen(Design::strongBorder(), 1));
    p.drawPath(Design::rounded(card.adjusted(0.5, 0.5, -0.5, -0.5), 15.5));
    const QRectF inner = card.adjusted(14, 14, -14, -14);
    drawThumb(p, QRectF(inner.topLeft(), QSizeF(44, 44)), post);
    const double colX = inner.left() + 56;
    const double colW = inner.right() - colX;
    const QFont tf = Design::font(13, QFont::DemiBold);
    p.setFont(tf);
    p.setPen(Design::text());
    p.drawText(QRectF(colX, inner.top(), colW, 18), Qt::AlignLeft | Qt::TextSingleLine,
               QFontMetricsF(tf).elidedText(titleOf(post), Qt::ElideRight, colW));
    // Stage line: pulse, label, counts.
    const double ly = inner.top() + 24;
    p.setPen(Qt::NoPen);
    p.setBrush(Design::faded(Design::accent(), pulseOpacity(t, calm)));
    p.drawEllipse(pulseDot(card));
    const QFont sf = Design::font(11, QFont::DemiBold);
    const QString label = stageLabel(a);
    p.setFont(sf);
    p.setPen(Design::text());
    p.drawText(QRectF(colX + 14, ly, colW, 15), Qt::AlignLeft | Qt::TextSingleLine, label);
    const QString counts = countsText(a);
    if (!counts.isEmpty()) {
        p.setFont(Design::font(11));
        p.setPen(Design::secondary());
        p.drawText(QRectF(colX + 14 + QFontMetricsF(sf).horizontalAdvance(label) + 7, ly, colW, 15),
                   Qt::AlignLeft | Qt::TextSingleLine, counts);
    }
    // Samples, bottom-aligned once there are any, cut at the top.
    const QRectF area = samplesArea(card);
    // The clip cuts the samples and the beam at the area's edges; the restore at the end lifts it.
    p.setClipRect(area);
    if (a.samples.isEmpty()) {
        const double op[3] = {0.75, 0.55, 0.35};
        for (int i = 0; i < 3; ++i)
            p.fillPath(Design::rounded(QRectF(area.left(), area.top() + i * (40 + kLineSpacing), area.width(), 40), 10),
                       Design::faded(Design::card(), op[i]));
    } else {
        const int n = int(a.samples.size());
        // Samples stack up from the area's bottom, newest last. Those reaching above the top are
        // cut, and those wholly above are skipped.
        double sy = area.bottom() - (n * kLine + (n - 1) * kLineSpacing);
        for (int i = 0; i < n; ++i, sy += kLine + kLineSpacing) {
            const QRectF lr(area.left(), sy, area.width(), kLine);
            if (lr.bottom() < area.top())
                continue;
            p.save();
            p.setOpacity(sampleOpacity(i, n));
            paintSample(p, lr, a.samples.at(i), a, calm, t);
            p.restore();
        }
    }
    if (!calm) {
        // The sweeping beam: a band sliding down every 2.4 s.
        const double progress = std::fmod(t, 2.4) / 2.4;
        const double top = area.top() + progress * (area.height() + 90) - 90;
        QLinearGradient g(0, top, 0, top + 90);
        g.setColorAt(0, QColor(255, 255, 255, 0));
        g.setColorAt(1, QColor(255, 255, 255, int(0.09 * 255)));
        p.fillRect(QRectF(area.left(), top, area.width(), 90), g);
        p.fillRect(QRectF(area.left(), top + 89, area.width(), 1), QColor(255, 255, 255, int(0.5 * 255)));
    }
    p.restore();
}

// One comment coming in: its author's picture, name and text, and its badge or the dots of a check.
void ScanStage::paintSample(QPainter &p, const QRectF &lr, const Comment &c, const ScanActivity &a, bool calm, double t)
{
    const bool flagged = c.verdict() == Comment::Verdict::spam;
    // Risk colour comes from the AI percent and tints both the flagged outline and the badge.
    const QColor risk = Design::risk(badgePercent(c));
    p.fillPath(Design::rounded(lr, 10), Design::card());
    if (flagged) {
        p.setPen(QPen(Design::faded(risk, 0.8), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Design::rounded(lr.adjusted(0.5, 0.5, -0.5, -0.5), 9.5));
    }
    Avatar::paint(p, QRectF(lr.left() + 10, lr.center().y() - 12, 24, 24), c.authorName);
    double trailW = 0;
    // Dots show only for comments whose id is in the activity's inspecting set.
    const Trailing trail = trailing(c, a.inspecting.contains(c.id));
    if (trail == Trailing::badge) {
        const QString bt = badgeText(c);
        const QFont bf = Design::font(11, QFont::Bold);
        trailW = QFontMetricsF(bf).horizontalAdvance(bt) + 16;
        const QRectF br(lr.right() - 10 - trailW, lr.center().y() - 11, trailW, 22);
        p.fillPath(Design::rounded(br, 11), Design::faded(risk, 0.34));
        p.setPen(QPen(Design::faded(risk, 0.85), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Design::rounded(br.adjusted(0.5, 0.5, -0.5, -0.5), 10.5));
        p.setFont(bf);
        p.setPen(Design::text());
        p.drawText(br, Qt::AlignCenter, bt);
    } else if (trail == Trailing::dots) {
        trailW = 18;
        p.setPen(Qt::NoPen);
        for (int d = 0; d < 3; ++d) {
            p.setBrush(Design::faded(Design::accent(), dotOpacity(d, t, calm)));
            p.drawEllipse(QRectF(lr.right() - 10 - trailW + d * 7, lr.center().y() - 2, 4, 4));
        }
    }
    const double tx = lr.left() + 10 + 24 + 9;
    // The text column runs from after the avatar to before the trailing badge or dots, at least 10
    // px wide.
    const double tw = std::max(10.0, lr.right() - 10 - trailW - 6 - tx);
    const QFont af = Design::font(10, QFont::DemiBold);
    p.setFont(af);
    p.setPen(Design::muted());
    const QString author = c.authorName.isEmpty() ? tr("(no name)") : c.authorName;
    p.drawText(QRectF(tx, lr.top() + 7, tw, 13), Qt::AlignLeft | Qt::TextSingleLine,
               QFontMetricsF(af).elidedText(author, Qt::ElideRight, tw));
    const QFont cf = Design::font(12);
    p.setFont(cf);
    p.setPen(flagged ? Design::text() : Design::secondary());
    p.drawText(QRectF(tx, lr.top() + 22, tw, 24), Qt::AlignLeft | Qt::TextSingleLine,
               QFontMetricsF(cf).elidedText(c.text.simplified(), Qt::ElideRight, tw));
}

ScanStage::ScanStage(PostCatalog *catalog, JobState *jobs, OpenPage *page, QWidget *parent)
    : QScrollArea(parent)
    , m_catalog(catalog)
    , m_jobs(jobs)
    , m_page(page)
    , m_canvas(new Canvas(this))
    , m_calm(Design::reduceMotion())
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setWidget(m_canvas);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Design::panel());
    setPalette(pal);
    viewport()->setPalette(pal);
    m_canvas->setPalette(pal);
    m_canvas->setAutoFillBackground(true);
    // Draws nothing until every part is there. Calm comes from whether the shared clock runs for
    // this canvas, and time from the clock.
    static_cast<Canvas *>(m_canvas)->paint = [this](QPainter &p) {
        if (!complete())
            return;
        const MotionClock &clock = MotionClock::shared();
        paintContent(&p, m_canvas->width(), shownItems(), m_page->scanActivity(), !clock.moving(m_canvas),
                     clock.seconds());
    };
    // Connected only when every part exists; otherwise refresh() returns early and the stage stays
    // blank.
    if (complete()) {
        connect(m_catalog, &PostCatalog::rowsChanged, this, &ScanStage::refresh);
        connect(m_jobs, &JobState::changed, this, &ScanStage::refresh);
        for (auto signal : {&OpenPage::scanActivityChanged, &OpenPage::infoChanged})
            connect(m_page, signal, this, &ScanStage::refresh);
    }
    refresh();
}

void ScanStage::setCalm(bool calm)
{
    m_calm = calm;
    // The clock is started or stopped before the repaint, so the repaint already uses the new
    // setting.
    updateMotion();
    m_canvas->update();
}

bool ScanStage::animating() const
{
    return MotionClock::shared().moving(m_canvas);
}

QList<ScanStage::Item> ScanStage::shownItems() const
{
    return items(m_catalog->rows(), m_jobs->touring(), m_catalog->currentRow());
}

void ScanStage::refresh()
{
    if (!complete())
        return;
    const QList<Item> list = shownItems();
    const int w = viewport()->width();
    // Measures only, with a null painter and time 0, to size the canvas.
    const int h = paintContent(nullptr, w, list, m_page->scanActivity(), m_calm, 0);
    // At least the viewport's height, so the background fills the view.
    m_canvas->resize(w, std::max(h, viewport()->height()));
    setAccessibleName(ScanStatusText::scanLine(ScanStatusText::of(*m_page, *m_jobs, *m_catalog)));
    // Bring the live card to the middle when the current post changes to another one.
    std::optional<QString> now;
    const QRectF card = liveCard(w, list, m_page->scanActivity());
    for (const Item &item : list)
        if (item.live)
            now = item.post.url;
    // Scrolls only when the live post changes, with a margin of half the viewport so the card's
    // middle comes to the middle of the view.
    if (now && now != m_lastCurrent)
        ensureVisible(0, int(card.center().y()), 0, viewport()->height() / 2);
    // Keeps the last live post even while none is live, so the same post coming back does not
    // scroll again.
    if (now)
        m_lastCurrent = now;
    updateMotion();
    m_canvas->update();
}

void ScanStage::updateMotion()
{
    // Moves only when not calm, visible, complete, while a scan or tour runs, the stage moves and
    // a live card is shown.
    bool live = !m_calm && isVisible() && complete() && (m_jobs->scanning() || m_jobs->touring())
        && moves(m_page->scanActivity());
    if (live) {
        const QList<Item> list = shownItems();
        live = std::any_of(list.cbegin(), list.cend(), [](const Item &item) { return item.live; });
    }
    if (!live) {
        MotionClock::shared().stop(m_canvas);
        return;
    }
    // Each tick repaints only the motion region of the live card.
    MotionClock::shared().run(m_canvas, [this] {
        if (complete())
            m_canvas->update(motionRegion(m_canvas->width(), shownItems(), m_page->scanActivity()));
    });
}

void ScanStage::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    refresh();
}

void ScanStage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    refresh();
}

void ScanStage::hideEvent(QHideEvent *event)
{
    QScrollArea::hideEvent(event);
    // A hidden stage stops the clock; showEvent()'s refresh() starts it again.
    MotionClock::shared().stop(m_canvas);
}
