/*
 * Keeps outside text from being read as markup: tooltips are escaped into rich text, and labels
 * are forced to plain text.
 */
#include "Theme/PlainText.h"

#include <QLabel>
#include <QTextDocument>

QString PlainText::toolTip(const QString &text)
{
    if (text.isEmpty())
        return text;
    // The text is escaped into a rich-text paragraph, so its angle brackets and entities show
    // literally.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QLabel *PlainText::label(const QString &text, int size, const QColor &color, QFont::Weight weight)
{
    // The label is made without a parent; the caller places it in a layout or widget.
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(size);
    f.setWeight(weight);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}
