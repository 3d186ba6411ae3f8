#pragma once
// Keeps the keyboard with an open modal question. On X11 Qt asks the display for the keyboard on
// every click into a window, a window the question blocks included: a click into the page or the
// panel behind a window-modal box would make the main window the active one, whose keys Qt drops
// as blocked, and leave the box on top without them (Escape and Return would do nothing until the
// box itself was clicked). Whenever a window the shown modal window blocks takes the keyboard, the
// modal window is activated again.

#include <QObject>

class QWindow;

class ModalFocus : public QObject {
    Q_OBJECT
public:
    explicit ModalFocus(QObject *parent = nullptr);

private:
    void follow(QWindow *focused);
};
