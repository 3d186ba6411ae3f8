// Upgrades a history file as the application does, and holds the file in the middle of one part
// until it is killed: the test of an upgrade cut short by the process's end.
//
//   upgrade_runner <file> <part>     prints "holding" once <part> holds the file
#include "Store/ScanStore.h"
#include "Store/StoreThread.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 3) {
        out << "usage: upgrade_runner <file> <part>" << Qt::endl;
        return 2;
    }
    ScanStore store(args.at(1));
    store.setKeepDays(365 * 100);
    StoreThread writer(&store);
    const QString part = args.at(2);
    writer.turn().whileHolding = [part](const QString &at) {
        if (at != part)
            return;
        QTextStream held(stdout);
        held << "holding" << Qt::endl;
        for (;;)
            QThread::sleep(1);
    };
    // An older version's file opens once the history's thread checked it and made it ready; the
    // rest of the upgrade starts then.
    store.isOpen();
    if (!writer.separate()) {
        out << "error " << store.openError() << Qt::endl;
        return 1;
    }
    QObject::connect(&writer, &StoreThread::unfit, &app, [&] {
        out << "error " << store.openError() << Qt::endl;
        app.exit(1);
    });
    QObject::connect(&writer, &StoreThread::upgraded, &app, [&](bool complete) {
        out << (complete ? "upgraded" : "not upgraded") << Qt::endl;
        app.exit(1);   // the part never held the file
    });
    return app.exec();
}
