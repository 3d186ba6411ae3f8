#pragma once
// The first text a process lays out in a font pays for finding the font (fontconfig), opening its
// files, setting up its shaping (HarfBuzz) and rasterising glyphs, and the first Korean text in
// any font loads the large CJK face as well: tens of milliseconds that would otherwise land in the
// first fill of the post list and the panel, or in the statistics sheet's first paint. The window
// starts this as it opens; it lays out and draws a line of Latin and Hangul in each font the
// views draw with, one font a turn, while the first page loads.
//
//   new FontWarmup(this);   // deletes itself when done, or goes with its parent

#include <QFont>
#include <QList>
#include <QObject>
#include <QTimer>

class FontWarmup : public QObject {
    Q_OBJECT
public:
    explicit FontWarmup(QObject *parent = nullptr);

    // The fonts the views draw their lists, tiles and sheets with, each once.
    static QList<QFont> fonts();
    // Lays out and draws the sample line in `font`.
    static void warm(const QFont &font);

private:
    void step();

    QList<QFont> m_fonts;
    qsizetype m_next = 0;
    QTimer m_turns;
};
