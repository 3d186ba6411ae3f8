#include "Shell/FontWarmup.h"

#include "Dashboard/ScaledFont.h"
#include "Theme/Design.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace {

// Latin, Hangul and digits, as titles and comments mix them.
const QString kSample = QStringLiteral("Vlog #12 브이로그 오늘의 사진 · 1,234 comments 댓글");

}   // namespace

FontWarmup::FontWarmup(QObject *parent)
    : QObject(parent)
    , m_fonts(fonts())
{
    // A font a turn, so that the page's start is never held for long.
    m_turns.setInterval(0);
    connect(&m_turns, &QTimer::timeout, this, &FontWarmup::step);
    m_turns.start();
}

QList<QFont> FontWarmup::fonts()
{
    QList<QFont> out;
    const auto add = [&out](const QFont &font) {
        if (!out.contains(font))
            out.append(font);
    };
    // The tiles, the panel's rows and pills, the tabs and the avatars.
    for (const int size : {10, 11, 12, 13}) {
        for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold})
            add(Design::font(size, weight));
    }
    add(Design::font(15, QFont::DemiBold));
    add(Design::font(20, QFont::DemiBold));
    add(Design::font(20));
    // The application's own font, as labels and the statistics sheet scale it.
    const QFont base = QApplication::font();
    for (const double scale : {0.85, 0.92, 1.0, 1.15, 2.3}) {
        for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold}) {
            QFont font = ScaledFont::of(base, scale);
            font.setWeight(weight);
            add(font);
        }
    }
    return out;
}

void FontWarmup::warm(const QFont &font)
{
    // Measuring shapes the line (and loads the fallback face for its Hangul); drawing it sets
    // up the glyph caches the window's paints use.
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(kSample);
    QImage canvas(int(width) + 2, int(metrics.height()) + 2, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(1, metrics.ascent() + 1), kSample);
}

void FontWarmup::step()
{
    if (m_next >= m_fonts.size()) {
        m_turns.stop();
        deleteLater();
        return;
    }
    warm(m_fonts.at(m_next++));
}
