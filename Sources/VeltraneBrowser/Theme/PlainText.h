#pragma once
// Texts from pages, sites and people are shown as they are, never as markup: labels take
// Qt::PlainText, and tooltips (which Qt reads as markup whenever a text looks like it) take
// toolTip().

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;

class PlainText {
public:
    PlainText() = delete;

    // A tooltip that shows `text` literally (empty stays empty: no tooltip).
    static QString toolTip(const QString &text);

    // A label showing `text` literally at a pixel size, colour and weight (no word wrap).
    static QLabel *label(const QString &text, int size, const QColor &color, QFont::Weight weight = QFont::Normal);
};
