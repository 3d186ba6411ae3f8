#pragma once
// The helper programs built beside the tests (fixture_site, fake_service), started by benchmarks
// as processes of their own, so that their work is not counted as the application's.
//
//   QProcess site;
//   if (!vt::test::startFixtureSite(site, {"--video", "vBench5000c:5000"}))
//       return 1;

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vt::test {

// Starts a helper program and returns the first line it prints.
inline QString startHelper(QProcess &process, const QString &name, const QStringList &args)
{
    process.start(QStringLiteral(VT_BINARY_DIR "/") + name, args);
    if (!process.waitForStarted(10000))
        return {};
    while (!process.canReadLine() && process.waitForReadyRead(20000)) { }
    return QString::fromUtf8(process.readLine()).trimmed();
}

// Starts fixture_site and points the web engine of this process at it; false when it did not start.
inline bool startFixtureSite(QProcess &process, const QStringList &args)
{
    // Its first line: export QTWEBENGINE_CHROMIUM_FLAGS='...'
    const QString line = startHelper(process, QStringLiteral("fixture_site"), args);
    const qsizetype open = line.indexOf(u'\''), close = line.lastIndexOf(u'\'');
    if (open < 0 || close <= open)
        return false;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", line.mid(open + 1, close - open - 1).toUtf8());
    return true;
}

}   // namespace vt::test
