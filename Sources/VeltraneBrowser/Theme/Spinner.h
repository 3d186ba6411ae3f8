#pragma once
// A small turning arc for work in progress, on the window's motion clock; still when the owner
// asked for reduced motion, and while the window waits on a question.

#include <QColor>
#include <QWidget>

class Spinner : public QWidget {
    Q_OBJECT
public:
    // `side` the widget's square size, `arc` the circle's diameter inside it.
    // `color` is read at each paint, so the arc follows the palette.
    Spinner(int side, qreal arc, qreal penWidth, QColor (*color)(), QWidget *parent = nullptr);

    // Turns while on; `hideWhenStill` also hides it while off.
    void setRunning(bool on);
    void setHideWhenStill(bool hide) { m_hideWhenStill = hide; }
    bool running() const;

    // How far the arc turns in a frame that follows the last by `intervalMs`: about 600 degrees a
    // second in steps of 30, and no step over a quarter turn when frames come far apart.
    static int step(int intervalMs);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_angle = 0;
    qreal m_arc;
    qreal m_penWidth;
    QColor (*m_color)();
    bool m_hideWhenStill = true;
};
