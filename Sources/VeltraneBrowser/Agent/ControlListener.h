#pragma once
// The control server's listening socket. It hands each accepted connection's descriptor to its
// owner, which makes the connection's socket itself: nothing is made first only to be handed on.

#include <QTcpServer>

#include <functional>

class ControlListener : public QTcpServer {
    Q_OBJECT
public:
    explicit ControlListener(std::function<void(qintptr descriptor)> accept, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::function<void(qintptr)> m_accept;
};
