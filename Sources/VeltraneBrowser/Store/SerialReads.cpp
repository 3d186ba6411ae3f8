/*
 * Runs reads one at a time on the global thread pool. A read asked for while one runs replaces any
 * waiting read, and the queued completion starts the waiting one.
 */
#include "Store/SerialReads.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <utility>

SerialReads::SerialReads(QObject *parent)
    : QObject(parent)
{
}

void SerialReads::start(std::function<void()> read)
{
    if (m_running) {
        // With three calls during one read, only the third runs next.
        m_next = std::move(read);
        return;
    }
    run(std::move(read));
}

void SerialReads::drop()
{
    m_next = nullptr;
}

void SerialReads::run(std::function<void()> read)
{
    m_running = true;
    // If this object is destroyed mid-read, the queued completion skips ended().
    QPointer<SerialReads> self(this);
    QThreadPool::globalInstance()->start([self, read = std::move(read)] {
        read();
        // The next read starts from the window's thread, which owns this.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
            if (self)
                self->ended();
            },
            Qt::QueuedConnection);
    });
}

void SerialReads::ended()
{
    m_running = false;
    if (m_next)
        run(std::exchange(m_next, nullptr));
}
