#pragma once
// Tells once that the window's first page is on screen: the browser's shown page has ended its
// first load and the view showing it has painted twice since (the frame the load ended in and the
// next), or painted nothing new for a moment (a still page needs no more frames). Work that would
// compete with the page's start for the window's thread or the processors (the history filling
// the post list and the panel, the expiry) waits for it. A page that is slow or never loads is not
// waited for beyond `limitMs` after the watch began.
//
//   auto *watch = new FirstPageWatch(browser, pane->webView(), FirstPageWatch::defaultLimitMs, this);
//   connect(watch, &FirstPageWatch::shown, this, [this] { fillFromHistory(); });

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class Browser;
class QWidget;

class FirstPageWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultLimitMs = 1000;
    // The view's paints after the load that show the page: the frame the load ended in and the next.
    static constexpr int framesAfterLoad = 2;
    // How long after the load, or after a paint, a page that paints no more counts as shown.
    static constexpr int stillMs = 150;

    // The browser and the view must outlive the watch or be deleted with it.
    FirstPageWatch(Browser *browser, QWidget *view, int limitMs, QObject *parent = nullptr);

    bool isShown() const { return m_shown; }

signals:
    // Once, on a later turn of the event loop than the paint that completed it.
    void shown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchPaints(QObject *widget);
    void finish();

    QPointer<Browser> m_browser;
    QList<QPointer<QObject>> m_watched;   // the view and its widgets, filtered until shown
    QTimer m_limit;
    QTimer m_still;
    bool m_sawLoading = false;
    bool m_loaded = false;
    int m_frames = 0;
    bool m_shown = false;
};
