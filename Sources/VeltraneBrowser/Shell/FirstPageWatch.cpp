/*
 * Calls finish once, from whichever comes first: the limit timer, the still timer, or enough
 * paints after the browser's loading flag goes from true to false. The event filter sits on the
 * view and every widget under it, including widgets added later, until finish removes it from each
 * one still alive.
 */
#include "Shell/FirstPageWatch.h"

#include "Browser/Browser.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>

#include <algorithm>

FirstPageWatch::FirstPageWatch(Browser *browser, QWidget *view, int limitMs, QObject *parent)
    : QObject(parent)
    , m_browser(browser)
{
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, &FirstPageWatch::finish);
    // A negative limit counts as 0, so such a watch ends on the next turn of the event loop.
    m_limit.start(std::max(0, limitMs));
    m_still.setSingleShot(true);
    m_still.setInterval(stillMs);
    connect(&m_still, &QTimer::timeout, this, &FirstPageWatch::finish);
    if (m_browser) {
        // A load already under way when the watch begins counts as seen, so its end still starts
        // the paint count.
        m_sawLoading = m_browser->isLoading();
        connect(m_browser, &Browser::isLoadingChanged, this, [this] {
            if (m_browser->isLoading()) {
                m_sawLoading = true;
            } else if (m_sawLoading && !m_loaded) {
                m_loaded = true;
                m_still.start();
            }
        });
    }
    // The page's frames are painted by a widget the view makes for the page it shows.
    if (view)
        watchPaints(view);
}

void FirstPageWatch::watchPaints(QObject *widget)
{
    widget->installEventFilter(this);
    m_watched.append(widget);
    for (QObject *child : widget->children()) {
        if (child->isWidgetType())
            watchPaints(child);
    }
}

bool FirstPageWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (m_shown)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child && child->isWidgetType())
            watchPaints(child);
    } else if (event->type() == QEvent::Paint && m_loaded) {
        // With framesAfterLoad at 2, the first paint after the load restarts the still timer and
        // the second ends the watch.
        if (++m_frames >= framesAfterLoad) {
            // After the paint itself, which this filter sees before it happens.
            m_still.stop();
            QMetaObject::invokeMethod(this, &FirstPageWatch::finish, Qt::QueuedConnection);
        } else {
            m_still.start();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FirstPageWatch::finish()
{
    // Both timers and the queued call can reach this, so the flag keeps shown to a single
    // emission.
    if (m_shown)
        return;
    m_shown = true;
    m_limit.stop();
    m_still.stop();
    for (const QPointer<QObject> &widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    emit shown();
}
