/*
 * Draws a 270-degree arc that turns on the shared MotionClock's ticks. setRunning() registers or
 * removes the motion; under reduced motion it is never registered, and a spinner that is stopped
 * or not showing keeps its angle.
 */
#include "Theme/Spinner.h"

#include "Theme/Design.h"
#include "Theme/MotionClock.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

Spinner::Spinner(int side, qreal arc, qreal penWidth, QColor (*color)(), QWidget *parent)
    : QWidget(parent)
    , m_arc(arc)
    , m_penWidth(penWidth)
    , m_color(color)
{
    setFixedSize(side, side);
}

int Spinner::step(int intervalMs)
{
    // Degrees per tick grow with the interval in steps of 30, from 30 to 90: 50 ms gives 30, 100
    // ms gives 60, so the turning speed stays about the same.
    return std::clamp(int(std::lround(intervalMs * 0.6 / 30)) * 30, 30, 90);
}

void Spinner::setRunning(bool on)
{
    if (m_hideWhenStill)
        setVisible(on);
    MotionClock &clock = MotionClock::shared();
    if (!on || Design::reduceMotion()) {
        clock.stop(this);
        return;
    }
    clock.run(this, [this] {
        const MotionClock &clock = MotionClock::shared();
        if (!clock.moving(this))
            return;   // it stays where it stopped
        // Kept in 0..359, so the angle never grows without bound.
        m_angle = (m_angle + step(clock.intervalMs())) % 360;
        update();
    });
}

bool Spinner::running() const
{
    return MotionClock::shared().running(this);
}

void Spinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_color(), m_penWidth, Qt::SolidLine, Qt::RoundCap));
    // Centres the arc's square in the widget, leaving equal margins for the pen.
    const qreal inset = (width() - m_arc) / 2;
    // Qt arc angles are in sixteenths of a degree; a negative start makes the arc turn clockwise
    // as m_angle grows.
    p.drawArc(QRectF(inset, inset, m_arc, m_arc), -m_angle * 16, 270 * 16);
}
