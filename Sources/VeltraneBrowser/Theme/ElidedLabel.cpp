/*
 * Fits a text into a fixed number of lines. shownLines() lays the simplified text out with
 * QTextLayout, keeps every line but the last whole and elides what remains onto the last one.
 * fit() redoes this on each new text, resize or font change and sets the tooltip whenever
 * something was cut.
 */
#include "Theme/ElidedLabel.h"

#include "Theme/PlainText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTextLayout>

ElidedLabel::ElidedLabel(int lines, QWidget *parent)
    : QLabel(parent)
    , m_lines(std::max(1, lines))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Its width is what the layout gives: a long text is cut, never widens the row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Line spacing times lines plus 2: a 16 px spacing and 2 lines give 34, whatever the text.
    setFixedHeight(QFontMetrics(font()).lineSpacing() * m_lines + 2);
}

void ElidedLabel::setFullText(const QString &text)
{
    // An equal non-empty text skips the relayout; an empty one always refits, which clears the
    // text and tooltip.
    if (text == m_full && !text.isEmpty())
        return;
    m_full = text;
    fit();
}

QStringList ElidedLabel::shownLines(const QString &text, const QFont &font, int width, int lines)
{
    QStringList out;
    const QString whole = text.simplified();
    if (whole.isEmpty() || width <= 0)
        return out;
    QTextLayout layout(whole, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int at = 0;
    // Stops at lines - 1 so the last line is always left for elision; with one line the loop does
    // nothing and the whole text goes to elidedText.
    while (out.size() < lines - 1) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        out << whole.mid(line.textStart(), line.textLength()).trimmed();
        // `at` marks where the laid-out lines end; everything after it, however long, goes onto
        // the elided last line.
        at = line.textStart() + line.textLength();
    }
    layout.endLayout();
    const QString rest = whole.mid(at).trimmed();
    if (!rest.isEmpty())
        out << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
    return out;
}

void ElidedLabel::fit()
{
    const QStringList lines = shownLines(m_full, font(), contentsRect().width(), m_lines);
    const QString shown = lines.join(QLatin1Char('\n'));
    QLabel::setText(shown);
    // Whole in the tooltip whenever the lines do not hold it.
    const bool cut = !m_full.isEmpty() && lines.join(QLatin1Char(' ')) != m_full.simplified();
    setToolTip(cut ? PlainText::toolTip(m_full) : QString());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fit();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        setFixedHeight(QFontMetrics(font()).lineSpacing() * m_lines + 2);
        fit();
    }
}
