/*
 * Hands each accepted socket descriptor straight to the constructor's callback, bypassing
 * QTcpServer's pending queue.
 */
#include "Agent/ControlListener.h"

ControlListener::ControlListener(std::function<void(qintptr descriptor)> accept, QObject *parent)
    : QTcpServer(parent)
    , m_accept(std::move(accept))
{
}

void ControlListener::incomingConnection(qintptr descriptor)
{
    m_accept(descriptor);
}
