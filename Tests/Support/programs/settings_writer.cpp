// Writes settings from its own process, for the settings store's two-copies test and for what
// the application's own store writes aside just before it ends.
//
//   settings_writer <file> <tag> <n>   prints "ready", waits for a line on stdin, then n times
//                                      writes "vt.<tag>.<i>" = i and "vt.<tag>" = i; prints "done"
//   settings_writer aside <n> quit|return
//                                      writes "vt.aside.<i>" = i aside through the application's
//                                      store n times, prints "done", then ends as a quit ends the
//                                      window's event loop, or returns from main at once
#include "Base/AppSettings.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() >= 4 && args.at(1) == QLatin1String("aside")) {
        const int rounds = args.at(2).toInt();
        for (int i = 0; i < rounds; ++i)
            AppSettings::shared().setValueAside(QStringLiteral("vt.aside.%1").arg(i), i);
        out << "done" << Qt::endl;
        if (args.at(3) == QLatin1String("quit")) {
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
            return app.exec();
        }
        return 0;
    }
    if (args.size() < 4) {
        out << "usage: settings_writer <file> <tag> <n>" << Qt::endl;
        return 2;
    }
    AppSettings settings(args.at(1));
    const QString tag = QStringLiteral("vt.") + args.at(2);
    const int rounds = args.at(3).toInt();
    out << "ready" << Qt::endl;
    QTextStream in(stdin);
    in.readLine();   // both copies start together
    for (int i = 0; i < rounds; ++i) {
        if (!settings.setValue(tag + QLatin1Char('.') + QString::number(i), i) || !settings.setValue(tag, i)) {
            out << "failed " << i << Qt::endl;
            return 1;
        }
    }
    out << "done" << Qt::endl;
    return 0;
}
