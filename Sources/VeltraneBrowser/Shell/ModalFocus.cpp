#include "Shell/ModalFocus.h"

#include <QGuiApplication>
#include <QWindow>

namespace {

// What `window` stands in: its parent, or else the window it stands over.
const QWindow *above(const QWindow *window)
{
    return window->parent() ? window->parent() : window->transientParent();
}

// Whether the modal window `modal` keeps `window` from input, as Qt decides it for its own input
// events: an application-modal window blocks every other window, a window-modal one the windows it
// stands over and those inside them; the windows inside the modal one stay free.
bool blocks(const QWindow *modal, const QWindow *window)
{
    if (!modal || !window || modal == window || modal->isAncestorOf(window, QWindow::IncludeTransients))
        return false;
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    if (modal->modality() != Qt::WindowModal)
        return false;
    for (const QWindow *w = window; w; w = above(w)) {
        for (const QWindow *m = above(modal); m; m = above(m)) {
            if (m == w)
                return true;
        }
    }
    return false;
}

}   // namespace

ModalFocus::ModalFocus(QObject *parent)
    : QObject(parent)
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ModalFocus::follow);
}

void ModalFocus::follow(QWindow *focused)
{
    QWindow *modal = QGuiApplication::modalWindow();
    if (modal && modal->isVisible() && blocks(modal, focused))
        modal->requestActivate();
}
