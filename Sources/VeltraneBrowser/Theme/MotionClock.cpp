/*
 * Drives every registered widget motion from one single-shot timer. run() stores a frame callback
 * per widget and watches the widget and its window through an event filter. Show, hide,
 * window-state and blocking events queue reconsider(), which tells the motions whose showing
 * changed and starts or stops the timer. tick() calls the frames, flushes the visible windows'
 * paint requests to measure their cost in thread processor time, and re-arms the timer at an
 * interval derived from that cost.
 */
#include "Theme/MotionClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

// The calling thread's own processor time in milliseconds.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds both become milliseconds: 1 s and 500000 ns give 1000.5.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

}   // namespace

MotionClock &MotionClock::shared()
{
    // QPointer goes null if the clock is destroyed with the application object, so a later call
    // makes a new one.
    static QPointer<MotionClock> clock;
    if (!clock)
        clock = new MotionClock(QCoreApplication::instance());
    return *clock;
}

MotionClock::MotionClock(QObject *parent)
    : QObject(parent)
    , m_intervalMs(intervalFor(m_costMs))
{
    m_clock.start();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MotionClock::tick);
}

int MotionClock::intervalFor(double costMs)
{
    // The cost times 25, rounded up, clamped to 50..100 ms: the starting 10 ms gives 250, cut to
    // 100; 2.4 ms gives 60; 1 ms gives 25, raised to 50.
    return std::clamp(int(std::ceil(std::max(costMs, 0.0) * 25)), 50, 100);
}

double MotionClock::seconds() const
{
    return m_clock.elapsed() / 1000.0;
}

void MotionClock::run(QWidget *widget, std::function<void()> frame)
{
    if (!widget)
        return;
    // Its window now, should the widget have moved to another since it first ran.
    watch(widget->window());
    const auto it = m_motions.find(widget);
    // A widget already running only swaps its frame; its shown flag and the timer stay as they
    // are.
    if (it != m_motions.end()) {
        it->frame = std::move(frame);
        return;
    }
    m_motions.insert(widget, {std::move(frame), false});
    // The widget itself is watched for its own show and hide; its window, watched above, reports
    // minimising and blocking.
    watch(widget);
    reconsider();
}

void MotionClock::stop(QWidget *widget)
{
    if (m_motions.remove(widget))
        reconsider();
}

bool MotionClock::running(const QWidget *widget) const
{
    // The hash keys are non-const pointers; the cast serves only the lookup.
    return m_motions.contains(const_cast<QWidget *>(widget));
}

bool MotionClock::moving(const QWidget *widget) const
{
    return running(widget) && shows(widget);
}

bool MotionClock::shows(const QWidget *widget) const
{
    const QWidget *window = widget->window();
    return widget->isVisible() && !window->isMinimized() && !m_held.contains(window);
}

void MotionClock::watch(QWidget *widget)
{
    if (m_watched.contains(widget))
        return;
    m_watched.insert(widget);
    widget->installEventFilter(this);
    // A destroyed widget leaves all three sets, so no stale pointer stays behind; the connection's
    // context is the clock, so it ends with the clock.
    connect(widget, &QObject::destroyed, this, [this, widget] { forget(widget); });
}

void MotionClock::forget(QWidget *widget)
{
    m_watched.remove(widget);
    m_held.remove(widget);
    if (m_motions.remove(widget))
        reconsider();
}

bool MotionClock::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowBlocked:
        // The watched window receives WindowBlocked while a modal box blocks it, and
        // WindowUnblocked when released.
        m_held.insert(static_cast<QWidget *>(watched));
        break;
    case QEvent::WindowUnblocked:
        m_held.remove(static_cast<QWidget *>(watched));
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
        break;
    default:
        return false;
    }
    // After the event has been handled, when the widget's state says what it did.
    QMetaObject::invokeMethod(this, &MotionClock::reconsider, Qt::QueuedConnection);
    return false;
}

void MotionClock::reconsider()
{
    QList<std::function<void()>> told;
    bool any = false;
    for (auto it = m_motions.begin(); it != m_motions.end(); ++it) {
        const bool now = shows(it.key());
        if (now != it->shown) {
            it->shown = now;
            // Frames are collected and called only after the loop and the timer change, so a frame
            // that calls run() or stop() does not alter m_motions during the iteration.
            told << it->frame;
        }
        any = any || now;
    }
    // With nothing showing the timer stops and tick() stays silent until a later reconsider()
    // finds a motion showing.
    if (!any)
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start(m_intervalMs);
    for (const std::function<void()> &frame : std::as_const(told))
        frame();
}

void MotionClock::tick()
{
    const double cpu = threadCpuMs();
    QList<std::function<void()>> frames;
    QSet<QWidget *> windows;
    for (auto it = m_motions.begin(); it != m_motions.end(); ++it) {
        const bool now = shows(it.key());
        // A motion that just stopped showing gets one last frame so it can draw itself still;
        // shown is then cleared and it gets no more.
        if (now || it->shown)
            frames << it->frame;
        if (now)
            windows.insert(it.key()->window());
        it->shown = now;
    }
    for (const std::function<void()> &frame : std::as_const(frames))
        frame();
    // The frame is painted and flushed now rather than on the next turn, to know what it cost.
    for (QWidget *window : std::as_const(windows))
        QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
    const double costMs = threadCpuMs() - cpu;
    // A dearer frame counts at once, a cheaper one little by little: one cheap frame brings no
    // burst of dear ones.
    m_costMs = costMs > m_costMs ? costMs : 0.8 * m_costMs + 0.2 * costMs;
    m_intervalMs = intervalFor(m_costMs);
    // Re-armed only while some window shows, since the timer is single-shot.
    if (!windows.isEmpty())
        m_timer.start(m_intervalMs);
}
