/*
 * Defines one macro that expands to a test program's main(). It isolates the user folders, sets
 * VT_LANG to English only when it is unset, and sets VT_REDUCE_MOTION, all before the QApplication
 * exists, so anything that reads them while the application is built or after already sees them.
 * It then applies the application's theme and starts the shared fixture site. If the site fails to
 * start, the program returns 1 before any test object is built or run.
 */
#pragma once
// main() for test programs that drive the real window on the fixture sites: isolated user
// folders, English unless VT_LANG says otherwise, no animations, the application's theme.

#include "FixtureSite.h"
#include "Shell/VeltraneBrowserApp.h"
#include "TestMain.h"

#include <QApplication>
#include <QTest>

// The test object is built only after the QApplication and the fixture site exist.
// QTEST_SET_MAIN_SOURCE_PATH comes before qExec so that QFINDTESTDATA can resolve paths relative
// to the test's source.
#define VT_WINDOW_TEST_MAIN(TestObject)                                                                                \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        vt::test::isolateUserFolders();                                                                                \
        if (qEnvironmentVariableIsEmpty("VT_LANG"))                                                                    \
            qputenv("VT_LANG", "en");                                                                                  \
        qputenv("VT_REDUCE_MOTION", "1");                                                                              \
        QApplication app(argc, argv);                                                                                  \
        VeltraneBrowserApp::applyTheme(app);                                                                           \
        if (!vt::test::FixtureSite::startShared())                                                                     \
            return 1;                                                                                                  \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
