#include "Shell/PageSurface.h"

#include "Shell/WebViewHost.h"

#include <QApplication>
#include <QEvent>
#include <QVBoxLayout>
#include <QWindow>

PageSurface::PageSurface(WebViewHost *view, QWebEnginePage *page, QWidget *pane)
    : QWidget(nullptr)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    // A window of its own while the first page goes in: Qt turns it into a surface of the graphics
    // API as the view starts drawing through it, and leaves it a plain one where the page is
    // painted as a widget. It has no parent meanwhile: Qt would compose the parent's window through
    // that API too.
    create();
    view->showPage(page);
    // X11's is the focus seen to follow a click into a window set into another.
    if (windowHandle()->surfaceType() == QSurface::RasterSurface || QGuiApplication::platformName() != u"xcb") {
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
