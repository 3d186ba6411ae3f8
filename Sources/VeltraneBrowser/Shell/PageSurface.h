#pragma once
// Where the browser pane's web view lives. Where the platform draws the page through its graphics
// API, Qt composes a window that holds the view through that API on every flush, the whole window
// each time however small the change: its whole image copied, uploaded and drawn again, so that a
// spinner's frame or a tab's click costs what a repaint of the whole window does. On X11 the view
// gets a native window of its own instead, whatever its first page and whenever it first draws,
// set into the pane through a window container: the rest of the window then flushes only what
// changed, and the page's frames compose only the page. The display's focus follows a click into
// that window a little later than the click, and keys typed in between are sent on to where they
// were meant for. Elsewhere, and where the platform paints the page as an ordinary widget
// (offscreen, as in most tests), the view stays an ordinary child.
//
// It holds the view and whatever covers the page (the pane's shield while a site's data goes).
// With a window of its own it is no child of the pane: the pane deletes it (before the container,
// which would otherwise delete its window under it).

#include <QPointer>
#include <QWidget>

class QWebEnginePage;
class QWindow;
class WebViewHost;

class PageSurface : public QWidget {
    Q_OBJECT
public:
    // Shows `page` in `view` at once: how the platform draws it says where the view lives.
    PageSurface(WebViewHost *view, QWebEnginePage *page, QWidget *pane);

    // What the pane lays out: this surface itself, or the container of its window.
    QWidget *placed() const { return m_placed; }
    // Whether the page has a native window of its own.
    bool ownWindow() const { return m_placed != this; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Keys that reach `from` go on to `to` until the display's focus moves (none: they stay).
    void sendKeys(QWindow *from, QWindow *to);

    QWidget *m_placed = this;
    QPointer<QWindow> m_keysFrom;
    QPointer<QWindow> m_keysTo;
};
