#pragma once
// The one clock of the window's running motions (the spinners, the scan stage's pulse and beam).
//
// Every motion draws its next frame on the same tick, so that the window is painted and flushed
// once for all of them; each frame is painted at once and what it cost the window's thread is
// measured (the thread's own processor time: the program's workers, busy with a scan, are not the
// frame's), and the next tick waits long enough that the motion takes at most a 25th of that
// thread, but never longer than a tenth of a second: a spinner must still be seen to turn. The
// clock ticks only while a motion shows: its widget is shown, its window is neither minimised nor
// held by a question box. A motion that stops showing is told once, so that it can draw itself
// still.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>

class QWidget;

class MotionClock : public QObject {
    Q_OBJECT
public:
    static MotionClock &shared();

    // `widget` moves: `frame` marks what moves for repainting (QWidget::update of its parts) on
    // every tick, and once each time the motion starts or stops showing, when moving() tells
    // which picture to draw. Running it again only replaces `frame`.
    void run(QWidget *widget, std::function<void()> frame);
    // It no longer moves (the widget repaints itself still as it stops it).
    void stop(QWidget *widget);
    bool running(const QWidget *widget) const;
    // Whether `widget`'s motion shows now: it runs, the widget is shown and its window is neither
    // minimised nor held by a question box.
    bool moving(const QWidget *widget) const;
    // Whether the clock ticks at all (it does only while some motion shows).
    bool ticking() const { return m_timer.isActive(); }

    // The clock's time for time-driven motions, in seconds.
    double seconds() const;
    // The pause between two frames now.
    int intervalMs() const { return m_intervalMs; }
    // The pause after frames that cost the window's thread `costMs` of processor time each: they
    // take at most a 25th of it, at most 20 frames a second and at least 10.
    static int intervalFor(double costMs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MotionClock(QObject *parent = nullptr);
    void tick();
    // Tells the motions whose showing changed, and starts or stops the ticks.
    void reconsider();
    void watch(QWidget *widget);
    void forget(QWidget *widget);
    bool shows(const QWidget *widget) const;

    struct Motion {
        std::function<void()> frame;
        bool shown = false;   // what the last frame drew
    };
    QHash<QWidget *, Motion> m_motions;
    QSet<const QWidget *> m_watched;   // the motions' widgets and windows, followed by eventFilter
    QSet<const QWidget *> m_held;      // windows a question box holds
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_costMs = 10;   // what a frame costs, until one was measured
    int m_intervalMs;
};
