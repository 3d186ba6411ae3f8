#pragma once
// Another program that keeps a history file locked, as a second copy writing it would
// (store_writer's "lock"), until the test lets it go or leaves the scope. A file this process
// has open already is locked through SQLite, in a write transaction (Kind::writing): SQLite's
// own locks of this process keep any other lock off the file.
//
//   vt::test::LockingProgram other(path);
//   if (QTest::currentTestFailed())
//       return;
//   ...
//   QVERIFY(other.letGo());

#include <QProcess>
#include <QString>
#include <QTest>

namespace vt::test {

class LockingProgram {
public:
    enum class Kind { lock, writing };
    // Starts the program and waits until it holds the lock; a failure is the running test's.
    explicit LockingProgram(const QString &path, Kind kind = Kind::lock) { take(path, kind); }
    ~LockingProgram()
    {
        m_process.write("\n");
        m_process.waitForFinished(30000);
    }
    LockingProgram(const LockingProgram &) = delete;
    LockingProgram &operator=(const LockingProgram &) = delete;

    // The program lets go of the file and ends; whether it ended.
    bool letGo()
    {
        m_process.write("\n");
        return m_process.waitForFinished(30000);
    }

private:
    void take(const QString &path, Kind kind)
    {
        m_process.start(QStringLiteral(VT_BINARY_DIR "/store_writer"),
                        {path, kind == Kind::lock ? QStringLiteral("lock") : QStringLiteral("write")});
        QVERIFY(m_process.waitForStarted());
        QVERIFY2(m_process.waitForReadyRead(60000) && m_process.readAllStandardOutput().startsWith("locked"),
                 "the other program took no lock");
    }

    QProcess m_process;
};

}   // namespace vt::test
