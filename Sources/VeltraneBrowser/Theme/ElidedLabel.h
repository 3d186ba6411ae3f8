#pragma once
// A plain-text label of a fixed number of lines: a longer text is wrapped into them, its last line
// cut with an ellipsis, and shown whole in the tooltip. Its height never depends on the text, so
// nothing beside or below it moves when the text changes.
//
//   auto *line = new ElidedLabel(2, parent);
//   line->setFullText(status);

#include <QLabel>
#include <QString>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(int lines, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_full; }
    // The lines `text` takes at `width` in `font`, at most `lines`, the last cut with an ellipsis.
    static QStringList shownLines(const QString &text, const QFont &font, int width, int lines);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fit();

    int m_lines;
    QString m_full;
};
