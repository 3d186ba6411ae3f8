#pragma once
// One round of a benchmark in a program of its own, so that each round starts as the
// application does. The child's own lines (those starting with `tag`) are shown as they come;
// the rest of its error output is kept for a failure.

#include <QByteArray>
#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

#include <cstdio>

struct ChildRound {
    QByteArray out;    // its standard output, whole
    QByteArray log;    // its error output, whole
    bool ok = false;   // ended by itself, with 0
};

inline ChildRound runChildRound(const QString &program, const QStringList &args, const QByteArray &tag, int limitMs,
                                const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                                const char *indent = "")
{
    ChildRound round;
    QProcess p;
    p.setProcessEnvironment(env);
    QObject::connect(&p, &QProcess::readyReadStandardOutput, [&] { round.out += p.readAllStandardOutput(); });
    QObject::connect(&p, &QProcess::readyReadStandardError, [&] {
        const QByteArray more = p.readAllStandardError();
        for (const QByteArray &line : more.split('\n'))
            if (line.startsWith(tag))
                std::fprintf(stderr, "%s%s\n", indent, line.constData());
        round.log += more;
    });
    p.start(program, args);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    if (p.state() != QProcess::NotRunning)
        loop.exec();
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    round.out += p.readAllStandardOutput();
    round.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return round;
}
