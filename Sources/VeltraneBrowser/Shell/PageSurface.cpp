#include "Shell/PageSurface.h"

#include "Shell/WebViewHost.h"

#include <QApplication>
#include <QEvent>
#include <QOpenGLWidget>
#include <QVBoxLayout>
#include <QWindow>

PageSurface::PageSurface(WebViewHost *view, QWebEnginePage *page, QWidget *pane)
    : QWidget(nullptr)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    // X11's is the focus seen to follow a click into a window set into another.
    const bool x11 = QGuiApplication::platformName() == u"xcb";
    // A window of its own, made a surface of the graphics API from the start. The view draws
    // through that API from its page's first frame on, which may come at once or much later (a
    // blank first page, a refused address, a site that cannot be reached), and Qt makes a window
    // such a surface as it is created with a widget inside that draws so: a hidden one that draws
    // as the view does stands in until then. It does nothing where the platform cannot draw so.
    // The window has no parent meanwhile: Qt would compose the parent's window through that API.
    auto *drawsLikeTheView = x11 ? new QOpenGLWidget(this) : nullptr;
    if (drawsLikeTheView)
        drawsLikeTheView->hide();
    create();
    view->showPage(page);
    if (windowHandle()->surfaceType() == QSurface::RasterSurface || !x11) {
        // Painted as a widget, or where the focus would not follow: an ordinary child.
        delete drawsLikeTheView;
        setParent(pane, Qt::Widget);
        return;
    }
    // Set into a plain window, not straight into the pane's: Qt hands the activation of a widget
    // window nested in another widget window to the outer one, and the page would never get the
    // keyboard.
    auto *holder = new QWindow;
    windowHandle()->setParent(holder);
    m_placed = QWidget::createWindowContainer(holder, pane);
    m_placed->installEventFilter(this);
    windowHandle()->installEventFilter(this);
    // The display moves its focus between the page's window and the pane's a little after the
    // click or the key that asked: keys typed meanwhile reach the window that had it, and are sent
    // on from there.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { sendKeys(nullptr, nullptr); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        QWindow *outer = m_placed->window()->windowHandle();
        if (now && now->window() == m_placed->window() && outer && QGuiApplication::focusWindow() == windowHandle()) {
            outer->requestActivate();
            sendKeys(windowHandle(), outer);
        }
    });
}

void PageSurface::sendKeys(QWindow *from, QWindow *to)
{
    // The page's own window is watched all along.
    if (m_keysFrom && m_keysFrom != windowHandle())
        m_keysFrom->removeEventFilter(this);
    m_keysFrom = from;
    m_keysTo = to;
    if (m_keysFrom && m_keysFrom != windowHandle())
        m_keysFrom->installEventFilter(this);
}

bool PageSurface::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_placed) {
        // The container sizes the window; the widget learns it from the platform only once the
        // window is shown, and a window whose widget stayed empty is never shown.
        if (type == QEvent::Resize && size() != m_placed->size())
            resize(m_placed->size());
        else if (type == QEvent::Show)
            show();
    }
    if (watched == m_keysFrom && m_keysTo && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
        QCoreApplication::sendEvent(m_keysTo, event);
        return true;
    }
    if (watched == m_keysFrom && type == QEvent::MouseButtonPress)
        sendKeys(nullptr, nullptr);
    // A click into the page asks the display for the keyboard.
    if (watched == windowHandle() && type == QEvent::MouseButtonPress
        && QGuiApplication::focusWindow() != windowHandle())
        sendKeys(m_placed->window()->windowHandle(), windowHandle());
    return QWidget::eventFilter(watched, event);
}
