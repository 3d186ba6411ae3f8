#include "Store/ReadPriority.h"

#include <QMutex>
#include <QWaitCondition>

namespace {

QMutex gate;
QWaitCondition left;
int running = 0;   // guarded by gate

}   // namespace

ReadPriority::Ahead::Ahead()
{
    const QMutexLocker lock(&gate);
    ++running;
}

ReadPriority::Ahead::~Ahead()
{
    const QMutexLocker lock(&gate);
    if (--running == 0)
        left.wakeAll();
}

void ReadPriority::giveWay(const std::atomic_bool &stop)
{
    QMutexLocker lock(&gate);
    // The stop flag is set without a wake: it is looked at again now and then.
    while (running > 0 && !stop.load())
        left.wait(&gate, 50);
}
