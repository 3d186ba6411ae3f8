// The application started over files the owner left damaged: a history database of random bytes,
// cut in half or with one corrupt page, and an account file cut short or with a member of a type it
// does not expect. The owner's data is kept (the bytes as they were, or kept aside), and the
// window, the settings and the agent say why.
#include "Agent/AgentController.h"
#include "Await.h"
#include "Base/AppSettings.h"
#include "Base/Lang.h"
#include "DemoWindow.h"
#include "FakeService.h"
#include "FixtureSite.h"
#include "LanguageScope.h"
#include "LockingProgram.h"
#include "Panel/DeleteBar.h"
#include "Panel/PanelTabs.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Scan/PostCatalog.h"
#include "Scan/RemovalPlan.h"
#include "Scan/SpamModel.h"
#include "Service/VeltraneAccount.h"
#include "Settings/SettingsOpener.h"
#include "Settings/SettingsWindow.h"
#include "Shell/AppState.h"
#include "Shell/MainWindow.h"
#include "Shell/PostDock.h"
#include "Shell/PostDockActions.h"
#include "Shell/VeltraneBrowserApp.h"
#include "Shell/WorkspaceSidebar.h"
#include "Shell/WorkspaceView.h"
#include "StatusTexts.h"
#include "Store/PostKeys.h"
#include "Store/ScanStore.h"
#include "Store/HistoryHealth.h"
#include "Store/StoreThread.h"
#include "Store/WriteTurn.h"
#include "StoreTestData.h"
#include "TestMain.h"
#include "Theme/ElidedLabel.h"
#include "Theme/IconButton.h"
#include "WindowClicks.h"
#include "YouTubeFixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

#include <sys/stat.h>

using vt::test::FakeService;
using vt::test::filesAt;
using vt::test::FixtureSite;
using vt::test::garblePage;
using vt::test::pagesOf;
using vt::test::YouTubeFixture;
using vt::test::YtComment;

namespace {

constexpr int slow = 60000;
const QString kVideo = QStringLiteral("damagedFile1");
// Posts of their own for the deletions, so that the others keep every comment.
const QStringList kDeletedFrom{QStringLiteral("damagedFile2"), QStringLiteral("damagedFile3")};

QString dataFolder()
{
    return VeltraneAccount::dataFolder();
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool plant(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A history with a few thousand comments, written by the store itself and closed.
bool writeHistory(const QString &path)
{
    ScanStore store(path);
    return store.remember(QStringLiteral("youtube"), QStringLiteral("https://www.youtube.com/watch?v=ownerPost01"),
                          vt::test::makePage(QStringLiteral("c"), 3000), std::nullopt, QDateTime::currentDateTime());
}

// Overwrites the root page of the comments table with noise: every read of the comments meets it.
bool corruptOnePage(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    qint64 root = 0, pageSize = 0;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                           "WHERE type = 'table' AND name = 'comments'",
                           -1, &st, nullptr)
            == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW) {
        root = sqlite3_column_int64(st, 0);
        pageSize = sqlite3_column_int64(st, 1);
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    if (root < 2 || pageSize < 512)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((root - 1) * pageSize))
        return false;
    return f.write(QByteArray(int(pageSize), '\xA5')) == pageSize;
}

// Marks the file as made by a newer version of the application, with a table this one does not know.
bool makeNewer(const QString &path)
{
    sqlite3 *db = nullptr;
    const bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
            == SQLITE_OK
        && sqlite3_exec(db, "CREATE TABLE later (x); DROP INDEX comments_seen; PRAGMA user_version = 7", nullptr,
                        nullptr, nullptr)
            == SQLITE_OK;
    sqlite3_close_v2(db);
    return ok;
}

// One agent command as the control server answers it.
QJsonObject command(AppState &state, const QString &cmd, const QJsonObject &args = {})
{
    return vt::test::await(AgentController::reply(state.agent(), QJsonObject{{"cmd", cmd}, {"args", args}}), 240000);
}

// The agent's scan of the open post, asked again until the page lets one start.
QJsonObject scanByAgent(AppState &state)
{
    QJsonObject scanned;
    // Its last reply says why when no scan could start; the caller checks it.
    (void)QTest::qWaitFor(
        [&] {
        scanned = command(state, "scan");
        return scanned.value("ok").toBool();
        },
        120000);
    return scanned;
}

}   // namespace

class DamagedFilesTest : public QObject {
    Q_OBJECT

    FakeService *service = nullptr;
    YouTubeFixture *yt = nullptr;
    std::unique_ptr<AppState> state;
    std::unique_ptr<MainWindow> window;

    void start()
    {
        state = std::make_unique<AppState>();
        window = std::make_unique<MainWindow>(state.get(), &AppSettings::shared());
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(!state->browser()->isLoading() && !state->browser()->address().isEmpty(), slow);
    }

    void quit()
    {
        window.reset();
        state.reset();
    }

    // The settings window opened from the sidebar's button, moved to `tab` through its row.
    SettingsWindow *settingsOn(SettingsTab tab)
    {
        WorkspaceSidebar *sidebar = window->workspace()->sidebar();
        for (IconButton *b : sidebar->findChildren<IconButton *>())
            if (b->label() == byLanguage("검사 설정", "Scan settings"))
                b->click();
        SettingsWindow *settings = window->workspace()->settings()->window();
        if (!settings)
            return nullptr;
        for (QAbstractButton *row : settings->findChildren<QAbstractButton *>())
            if (row->accessibleName().startsWith(tab.label() + ", "))
                row->click();
        return settings;
    }

    static QString labelText(QWidget *root, const QString &name)
    {
        QLabel *label = root ? root->findChild<QLabel *>(name) : nullptr;
        return label ? label->text() : QString();
    }

    // The post list's status line under the browser.
    QStringList dockLines() const
    {
        QStringList lines;
        // A line cut to its row is read whole, as its tooltip shows it.
        for (QLabel *label : window->workspace()->dock()->findChildren<QLabel *>())
            if (label->isVisible())
                lines << (qobject_cast<ElidedLabel *>(label) ? qobject_cast<ElidedLabel *>(label)->fullText()
                                                             : label->text());
        return lines;
    }

private slots:
    void initTestCase()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QList<YtComment> mixed =
            YouTubeFixture::load(QStringLiteral(VT_FIXTURES_DIR "/youtube/comments-mixed.json"), now);
        yt = new YouTubeFixture(this);
        yt->addVideo({kVideo, QStringLiteral("Damaged files video"), false, false, mixed});
        for (const QString &video : kDeletedFrom)
            yt->addVideo({video, QStringLiteral("Deleted from"), false, false, mixed});
        yt->install(*FixtureSite::shared());
    }

    void init()
    {
        qputenv("VT_START_URL", YouTubeFixture::watchUrl(kVideo).toString().toUtf8());
        // The agent's scan is the one to see, by the rules alone: no question to the owner.
        AppSettings::shared().setValue("vt.scanOnOpen", false);
        AppSettings::shared().setValue("vt.aiOn", false);
        QDir data(dataFolder());
        for (const QString &name :
             data.entryList({"scans.sqlite*", "account*"}, QDir::Files | QDir::Hidden | QDir::System))
            QVERIFY(data.remove(name));
    }

    void cleanup()
    {
        quit();
        qunsetenv("VT_START_URL");
    }

    void damagedHistory_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("said");     // what the notice says, in Korean and English
        QTest::addColumn<QStringList>("advice");   // and what to do
        const QStringList damaged{QStringLiteral("손상"), QStringLiteral("damaged")};
        const QStringList moveIt{QStringLiteral("다른 곳으로 옮기"), QStringLiteral("move the file elsewhere")};
        QTest::newRow("random bytes") << "random" << damaged << moveIt;
        QTest::newRow("cut in half") << "half" << damaged << moveIt;
        QTest::newRow("one corrupt page") << "page" << damaged << moveIt;
        // One that no read at the start meets: found by the check before the first write.
        QTest::newRow("a corrupt page deep in the comments") << "deep" << damaged << moveIt;
        // A killed run's log beside it: the window reads nothing through it before the check.
        QTest::newRow("a corrupt page deep in, a log left beside") << "deepWithLog" << damaged << moveIt;
        // Opened as the history, it would keep the application waiting for good.
        QTest::newRow("a pipe in its place")
            << "pipe" << QStringList{QStringLiteral("일반 파일이 아니"), QStringLiteral("not a plain file")}
            << QStringList{QStringLiteral("다른 곳으로 옮기"), QStringLiteral("Move it elsewhere")};
        // Sound, but of a schema this version does not know: nothing is added to it.
        QTest::newRow("made by a newer version")
            << "newer" << QStringList{QStringLiteral("더 새로운 버전"), QStringLiteral("newer version")}
            << QStringList{QStringLiteral("업데이트"), QStringLiteral("Update Veltrane")};
        QTest::newRow("a newer version's change in a log left beside")
            << "newerInLog" << QStringList{QStringLiteral("더 새로운 버전"), QStringLiteral("newer version")}
            << QStringList{QStringLiteral("업데이트"), QStringLiteral("Update Veltrane")};
    }

    // The file and those beside it stay byte for byte; the status line says once that history is off, the post
    // list keeps saying it, the settings' history tab says why and what to do, the agent's
    // history reply and its scan reply say that nothing was recorded.
    void damagedHistory()
    {
        QFETCH(QString, damage);
        const QString path = ScanStore::defaultPath();
        if (damage == "pipe") {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (damage == "random") {
            QByteArray noise(96 * 1024, '\0');
            QRandomGenerator(27).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
            QVERIFY(plant(path, noise));
        } else {
            QVERIFY(writeHistory(path));
            QFile f(path);
            QVERIFY(f.size() > 100000);
            if (damage == "half")
                QVERIFY(f.resize(f.size() / 2));
            else if (damage == "newer")
                QVERIFY(makeNewer(path));
            else if (damage == "deep" || damage == "deepWithLog")
                QVERIFY(garblePage(path, pagesOf(path, "comments", "leaf").value(20)));
            else if (damage == "newerInLog")
                QVERIFY(vt::test::leaveInLog(path, "CREATE TABLE later (x); PRAGMA user_version = 99"));
            else
                QVERIFY(corruptOnePage(path));
            if (damage == "deepWithLog")
                QVERIFY(vt::test::leaveInLog(
                    path, "INSERT INTO found (url, site, title, found_at) VALUES ('u', 'youtube', 't', 1)"));
        }
        const vt::test::Files before = filesAt(path);

        state = std::make_unique<AppState>();
        QStringList statuses;
        QObject listening;   // ends the connection with this test's locals
        onStatusText(state->spam()->statusLine(), &listening, [&](const QString &text) { statuses << text; });
        window = std::make_unique<MainWindow>(state.get(), &AppSettings::shared());
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(!state->spam()->history().notice().isEmpty(), slow);
        const QString notice = state->spam()->history().notice();
        QFETCH(QStringList, said);
        QFETCH(QStringList, advice);
        QVERIFY2(notice.contains(path) && notice.contains(byLanguage(said.at(0), said.at(1))), qPrintable(notice));
        QVERIFY2(notice.contains(byLanguage(advice.at(0), advice.at(1))), qPrintable(notice));
        QCOMPARE(statuses.count(notice), 1);
        QTRY_VERIFY_WITH_TIMEOUT(dockLines().contains(QStringLiteral("\u26A0 ") + notice), slow);

        // Settings: the history tab's status line and its pane.
        SettingsWindow *settings = settingsOn(SettingsTab::history);
        QVERIFY(settings);
        QCOMPARE(settings->tab(), SettingsTab::history);
        QTRY_COMPARE_WITH_TIMEOUT(settings->statusShown(SettingsTab::history).isEmpty(), false, slow);
        QCOMPARE(settings->statusShown(SettingsTab::history).replace(u'\n', QStringLiteral(" · ")),
                 byLanguage("기록 꺼짐 · 파일을 읽지 못함", "History off · file unreadable"));
        QTRY_COMPARE_WITH_TIMEOUT(labelText(settings->pane(), "historyNotice"), QStringLiteral("\u26A0 ") + notice,
                                  slow);
        settings->close();

        // The agent: the history is off, not empty.
        const QJsonObject history = command(*state, "history");
        QVERIFY(history.value("ok").toBool());
        QCOMPARE(history.value("result").toObject().value("posts").toArray().size(), 0);
        QCOMPARE(history.value("result").toObject().value("historyError").toString(), notice);
        QCOMPARE(command(*state, "comments").value("result").toObject().value("historyError").toString(), notice);

        // A scan runs by the rules, and says it was not recorded.
        const QJsonObject scanned = scanByAgent(*state);
        QVERIFY(scanned.value("ok").toBool());
        const QJsonObject result = scanned.value("result").toObject();
        QVERIFY(result.value("hasScanned").toBool());
        QVERIFY(!result.value("items").toArray().isEmpty());
        QCOMPARE(result.value("recorded").toBool(true), false);
        QCOMPARE(result.value("historyError").toString(), notice);
        QVERIFY2(result.value("status").toString().contains(byLanguage("기록되지 않았습니다", "was not recorded")),
                 qPrintable(result.value("status").toString()));
        QCOMPARE(state->spam()->statusLine().kind(), StatusKind::warn);
        QCOMPARE(command(*state, "history").value("result").toObject().value("historyError").toString(), notice);

        quit();
        QCOMPARE(filesAt(path), before);
    }

    void historyIsCheckedBesideTheWindow_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("readAtOnce");   // the post list shows the history while it is checked
        // A read of the window's opens its store between the check's end and the history's
        // thread's word of it.
        QTest::addColumn<bool>("readBetween");
        // A killed run's change in the log left beside it: the window reads nothing through it first.
        QTest::newRow("a log left beside") << "log" << false << false;
        QTest::newRow("a log left beside, read as the check ends") << "log" << false << true;
        // The first start after an update, over a history from before the log: the window reads
        // it once the schema's new columns and the log were made on the history's thread.
        QTest::newRow("an older version's file") << "older" << false << false;
        QTest::newRow("this version's file") << "" << true << false;
    }

    // A sound history of an earlier run is checked on the history's thread, held there from its
    // start until the post list shows: meanwhile the post list's line says that the history is
    // being checked, and so does the agent's history reply; once it passed, the post list shows
    // what the file holds (an older version's file upgraded), the line goes and the history stays on.
    void historyIsCheckedBesideTheWindow()
    {
        QFETCH(QString, left);
        QFETCH(bool, readAtOnce);
        QFETCH(bool, readBetween);
        const QString path = ScanStore::defaultPath();
        QVERIFY(writeHistory(path));
        const QString post = QStringLiteral("https://www.youtube.com/watch?v=ownerPost01");
        const QString row = QStringLiteral("INSERT INTO posts (url, site, title, scanned_at, total, flagged) "
                                           "VALUES ('%1', 'youtube', 'Seen in the history', %2, 3000, 300)")
                                .arg(post)
                                .arg(QDateTime::currentSecsSinceEpoch());
        if (left == "log") {
            QVERIFY(vt::test::leaveInLog(path, qPrintable(row)));
            QVERIFY(QFileInfo::exists(path + "-wal"));
        } else {
            vt::test::RawDb raw(path);
            QVERIFY(raw.exec(row));
            if (left == "older")
                QVERIFY(raw.exec("ALTER TABLE comments DROP COLUMN reply_count; ALTER TABLE comments DROP COLUMN "
                                 "owner_replied; ALTER TABLE comments DROP COLUMN thread; ALTER TABLE found DROP "
                                 "COLUMN comments; DROP INDEX comments_post_order; PRAGMA user_version = 5; "
                                 "PRAGMA journal_mode = DELETE"));
        }

        state = std::make_unique<AppState>();
        ScanStore *store = state->spam()->store();
        // Nothing was read yet: the check is held from its start until the post list shows.
        QVERIFY(!store->awaitsCheck() && !store->health()->sound());
        QSemaphore entered, gate;
        store->health()->whileChecking = [&] {
            entered.release();
            gate.tryAcquire(1, 120000);
        };
        const auto released = qScopeGuard([&] { gate.release(); });
        QSignalSpy filled(&state->spam()->catalog(), &PostCatalog::filled);
        window = std::make_unique<MainWindow>(state.get(), &AppSettings::shared());
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(entered.available() > 0, slow);   // the window started it
        const auto listed = [&] {
            for (const ChannelPost &row : state->spam()->catalog().rows())
                if (row.url == post)
                    return row.title;
            return QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(filled.size() > 0, slow);
        QVERIFY(store->awaitsCheck());
        QCOMPARE(listed(), readAtOnce ? QStringLiteral("Seen in the history") : QString());
        const QString checking = byLanguage("기록을 확인하는 중…", "Checking the history…");
        QTRY_VERIFY_WITH_TIMEOUT(dockLines().contains(checking), slow);
        QVERIFY(state->spam()->history().notice().isEmpty());   // not off
        // The agent is told that the history is not checked yet, not that it is all there is.
        const QJsonObject early = command(*state, "history").value("result").toObject();
        QCOMPARE(early.value("posts").toArray().size(), readAtOnce ? 1 : 0);
        QVERIFY(!early.value("historyError").toString().isEmpty());
        gate.release();
        if (readBetween) {
            // No event is handled until the check passed and the held writes were made: the
            // history's thread's word of it is still on its way when the window reads.
            const QDeadlineTimer deadline(slow);
            while (!store->health()->caughtUp() && !deadline.hasExpired())
                QThread::msleep(1);
            QVERIFY(store->health()->caughtUp());
            QVERIFY(store->isOpen());
            QVERIFY(!store->awaitsCheck());
        }
        QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringLiteral("Seen in the history"), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!dockLines().contains(checking), slow);
        QVERIFY(!store->awaitsCheck());
        QVERIFY2(state->spam()->history().notice().isEmpty(), qPrintable(state->spam()->history().notice()));
        const QJsonObject later = command(*state, "history").value("result").toObject();
        QCOMPARE(later.value("posts").toArray().size(), 1);
        QVERIFY(!later.contains("historyError"));
    }

    void lockedHistoryWaitsAndSaysWhy_data()
    {
        QTest::addColumn<bool>("damaged");   // what the check finds once it can read the file
        QTest::newRow("sound") << false;
        QTest::newRow("damaged deep in") << true;
    }

    // Another program keeps the history locked at the start: the check cannot read it, so nothing
    // is saved to it. The post list's line and the agent say why, and the history is not said to
    // be off. Once the program lets go, the check is made again: a sound history records the
    // agent's scan, a damaged one is off and stays byte for byte as it was.
    void lockedHistoryWaitsAndSaysWhy()
    {
        QFETCH(bool, damaged);
        const QString path = ScanStore::defaultPath();
        QVERIFY(writeHistory(path));
        if (damaged)
            QVERIFY(garblePage(path, pagesOf(path, "comments", "leaf").value(20)));
        const vt::test::Files before = filesAt(path);
        vt::test::LockingProgram other(path);
        if (QTest::currentTestFailed())
            return;

        state = std::make_unique<AppState>();
        state->spam()->store()->health()->lockWaitMs = 300;   // each try gives up soon
        window = std::make_unique<MainWindow>(state.get(), &AppSettings::shared());
        window->show();
        const QString because = byLanguage("다른 프로그램이 잠가 두었습니다", "another program keeps it locked");
        const auto said = [&] { return dockLines().join(u'\n').contains(because); };
        QTRY_VERIFY_WITH_TIMEOUT(said(), slow);
        QVERIFY(dockLines().join(u'\n').contains(path));
        QVERIFY(state->spam()->history().notice().isEmpty());   // held, not off
        const QString told = command(*state, "history").value("result").toObject().value("historyError").toString();
        QVERIFY2(told.contains(because) && told.contains(path), qPrintable(told));
        QCOMPARE(filesAt(path), before);

        QVERIFY(other.letGo());   // the other program lets go
        if (damaged) {
            QTRY_VERIFY_WITH_TIMEOUT(!state->spam()->history().notice().isEmpty(), slow);
            const QString notice = state->spam()->history().notice();
            QVERIFY2(notice.contains(byLanguage("손상", "damaged")), qPrintable(notice));
            QTRY_VERIFY_WITH_TIMEOUT(dockLines().contains(QStringLiteral("\u26A0 ") + notice), slow);
            QVERIFY(!said());
            quit();
            QCOMPARE(filesAt(path), before);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!said() && !state->spam()->store()->awaitsCheck(), slow);
        QVERIFY(state->spam()->history().notice().isEmpty());
        const QJsonObject scanned = scanByAgent(*state);
        QVERIFY(scanned.value("ok").toBool());
        QCOMPARE(scanned.value("result").toObject().value("recorded").toBool(false), true);
        QVERIFY(!command(*state, "history").value("result").toObject().contains("historyError"));
    }

    void longLineAtTheListsFoot_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("said");   // a part of the line, in the window's language
        QTest::newRow("the history unread while another program keeps it locked")
            << "locked" << byLanguage("다른 프로그램이 잠가 두었습니다", "another program keeps it locked");
        QTest::newRow("the changes kept at the last quit refused")
            << "refused" << byLanguage("보관해 두었습니다", "The file was kept as");
    }

    // A long line under the post list (why the history waits, or why the changes the last run
    // kept were refused) shows in the row's two lines, whole in its tooltip, and the buttons above
    // it stay where they were when it comes and goes: none moves under the pointer.
    void longLineAtTheListsFoot()
    {
        QFETCH(QString, cause);
        QFETCH(QString, said);
        const QString path = ScanStore::defaultPath();
        QVERIFY(writeHistory(path));
        std::unique_ptr<vt::test::LockingProgram> other;
        if (cause == "locked") {
            other = std::make_unique<vt::test::LockingProgram>(path);
            if (QTest::currentTestFailed())
                return;
        } else {
            QFile kept(path + QStringLiteral("-held.json"));
            QVERIFY(kept.open(QIODevice::WriteOnly));
            QVERIFY(kept.write("not the changes") > 0);
        }
        state = std::make_unique<AppState>();
        state->spam()->store()->health()->lockWaitMs = 300;
        window = std::make_unique<MainWindow>(state.get(), &AppSettings::shared());
        window->resize(1280, 720);
        window->show();
        PostDock *dock = window->workspace()->dock();
        auto *actions = dock->findChild<PostDockActions *>();
        QVERIFY(actions);
        QTRY_VERIFY2_WITH_TIMEOUT(dock->statusText().contains(said), qPrintable(dock->statusText()), slow);
        const QString whole = dock->statusText();
        // The label that shows it: its text begins as the line does.
        const auto shownIn = [&]() -> QLabel * {
            for (QLabel *label : dock->findChildren<QLabel *>())
                if (label->isVisible() && !label->text().isEmpty() && whole.startsWith(label->text().left(12)))
                    return label;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownIn() && shownIn()->width() > 0, slow);
        QLabel *line = shownIn();
        // What it shows, wrapped at its width, takes two lines at most and fits its height; the whole
        // line is in the tooltip.
        const QFontMetrics metrics(line->font());
        const QRect room = line->contentsRect();
        const int lines =
            metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, line->text()).height()
            / metrics.lineSpacing();
        QVERIFY2(lines <= 2 && lines * metrics.lineSpacing() <= room.height(),
                 qPrintable(QStringLiteral("%1 lines in a label of %2 px: %3")
                                .arg(lines)
                                .arg(room.height())
                                .arg(line->text())));
        QVERIFY2(line->toolTip().contains(whole.toHtmlEscaped()), qPrintable(line->toolTip()));
        const int at = actions->mapTo(window.get(), QPoint()).y();
        if (!other)
            return;
        // The program lets go: the line goes, and the buttons stay.
        QVERIFY(other->letGo());
        QTRY_VERIFY_WITH_TIMEOUT(!dock->statusText().contains(said), slow);
        QTRY_VERIFY_WITH_TIMEOUT(!state->spam()->store()->awaitsCheck(), slow);
        QCOMPARE(actions->mapTo(window.get(), QPoint()).y(), at);
    }

    // The agent's scan while another program keeps the history locked for good: the page is
    // judged, then the scan waits for the history and the status line says why; the agent's
    // stop ends it within its grace, and its scan reply says so instead of waiting for the lock.
    void agentScanOfALockedHistoryStops()
    {
        const QString path = ScanStore::defaultPath();
        QVERIFY(writeHistory(path));
        vt::test::LockingProgram other(path);
        if (QTest::currentTestFailed())
            return;

        state = std::make_unique<AppState>();
        state->spam()->store()->health()->lockWaitMs = 300;
        window = std::make_unique<MainWindow>(state.get(), &AppSettings::shared());
        window->show();
        SpamModel *spam = state->spam();
        QTRY_VERIFY_WITH_TIMEOUT(spam->openPage().info() && spam->openPage().info()->supported
                                     && !state->browser()->isLoading() && !spam->jobs().working(),
                                 slow);
        auto scan = std::make_unique<QCoro::Task<QJsonObject>>(
            AgentController::reply(state->agent(), QJsonObject{{"cmd", "scan"}}));
        const QString because = byLanguage("다른 프로그램이 잠가 두었습니다", "another program keeps it locked");
        QTRY_VERIFY_WITH_TIMEOUT(spam->statusLine().text().contains(because), slow);
        QVERIFY(spam->jobs().scanning());
        QVERIFY(command(*state, "stop").value("ok").toBool());
        const QJsonObject scanned = vt::test::await(std::move(*scan), slow);
        QVERIFY(!scanned.value("ok").toBool());
        const QString error = scanned.value("error").toString();
        QVERIFY2(error.contains(byLanguage("기록을 기다리는 동안", "while it waited for the history")),
                 qPrintable(error));
        QVERIFY(!spam->jobs().working());
    }

    // The run ends while the history's thread still counts the history for the post list: that
    // work ends while every part of the window that waits on its answers still lives, not after
    // they went (an answer would reach a part already gone).
    void endWhileTheHistoryCounts()
    {
        QVERIFY(writeHistory(ScanStore::defaultPath()));
        start();
        SpamModel *spam = state->spam();
        QTRY_VERIFY_WITH_TIMEOUT(spam->storeThread().separate() && spam->store()->health()->caughtUp(), slow);
        std::atomic<bool> historyGone{false};
        std::atomic<bool> goneFirst{false};
        QObject::connect(&spam->history(), &QObject::destroyed, [&historyGone] { historyGone = true; });
        WriteTurn *turn = &spam->storeThread().turn();
        // Work under way on the thread until its end begins, or the parts went first.
        QFuture<bool> busy = spam->storeThread().run<bool>([&, turn](ScanStore &) {
            const QDeadlineTimer ceiling(slow);
            while (!turn->stopped() && !historyGone && !ceiling.hasExpired())
                QThread::msleep(1);
            goneFirst = historyGone.load();
            return true;
        });
        spam->history().recount();   // its answer waits behind that work
        quit();
        QVERIFY(busy.isFinished());
        QVERIFY(!goneFirst);
    }

    // A sound history that refuses one write of a scan (here the run, as a full disk would):
    // the history stays on, and the scan says it was not fully recorded, and why.
    void refusedWriteIsNotReportedAsRecorded()
    {
        const QString path = ScanStore::defaultPath();
        QVERIFY(writeHistory(path));
        vt::test::RawDb raw(path);
        QVERIFY(raw.exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON runs BEGIN SELECT RAISE(ABORT, 'no room for the run'); END"));

        start();
        const QJsonObject scanned = scanByAgent(*state);
        QVERIFY(scanned.value("ok").toBool());
        const QJsonObject result = scanned.value("result").toObject();
        QVERIFY(result.value("hasScanned").toBool());
        QCOMPARE(result.value("recorded").toBool(true), false);
        QVERIFY2(result.value("historyError").toString().contains("no room for the run"),
                 qPrintable(result.value("historyError").toString()));
        const QString status = result.value("status").toString();
        QVERIFY2(status.contains(byLanguage("기록에 다 저장되지 않았습니다", "not fully recorded"))
                     && status.contains("no room for the run"),
                 qPrintable(status));
        QCOMPARE(state->spam()->statusLine().kind(), StatusKind::warn);
        // The history itself is on, and holds nothing of that scan: a scan's record is stored
        // whole or not at all, so no comments are left without their post and run.
        QVERIFY(state->spam()->history().notice().isEmpty());
        const QJsonObject history = command(*state, "history").value("result").toObject();
        QVERIFY(!history.contains("historyError"));
        QVERIFY(history.value("posts").toArray().isEmpty());

        // Without the refusal the same scan is recorded.
        QVERIFY(raw.exec("DROP TRIGGER refuse"));
        const QJsonObject again = command(*state, "scan").value("result").toObject();
        QCOMPARE(again.value("recorded").toBool(false), true);
        QVERIFY(!again.contains("historyError"));
    }

    void checkTheHistoryNeverTakesStaysInView_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("video");
        // Off for the run: nothing of the file is read or written.
        QTest::newRow("history off, a newer version's file") << "newer" << kDeletedFrom.at(0);
        // On, but the scan's record is refused: the post is in it no more than above.
        QTest::newRow("the scan's record refused") << "refused" << kDeletedFrom.at(1);
    }

    // A check whose record the history never takes still shows what it flagged in the panel, in
    // the numbers its tile and the panel's foot give; the owner can review it and delete what is
    // picked after the question, and the deletion says it was not recorded.
    void checkTheHistoryNeverTakesStaysInView()
    {
        QFETCH(QString, damage);
        QFETCH(QString, video);
        const QString path = ScanStore::defaultPath();
        QVERIFY(writeHistory(path));
        if (damage == "newer") {
            QVERIFY(makeNewer(path));
        } else {
            vt::test::RawDb raw(path);
            QVERIFY(raw.exec(
                "CREATE TRIGGER refuse BEFORE INSERT ON runs BEGIN SELECT RAISE(ABORT, 'no room for the run'); END"));
        }
        const vt::test::Files before = filesAt(path);
        const auto checkOnOpen = qScopeGuard([] { AppSettings::shared().setValue("vt.scanOnOpen", false); });
        AppSettings::shared().setValue("vt.scanOnOpen", true);
        const QUrl url = YouTubeFixture::watchUrl(video);
        const QString post = PostKeys::canonical(url.toString())->url;

        vt::test::DemoWindow w;
        QVERIFY(w.signIn());
        w.browser()->open(url.toString());
        SpamPanel *panel = w.panel();
        // The check on open ran whole and flagged some.
        QTRY_VERIFY_WITH_TIMEOUT(w.tile(post) && w.tile(post)->post().flagged > 0 && !w.model()->jobs().working(),
                                 vt::test::DemoWindow::kSlow);
        const int flagged = w.tile(post)->post().flagged;
        QTRY_COMPARE_WITH_TIMEOUT(panel->tabs()->count(PanelTab::spam), flagged, slow);
        QCOMPARE(panel->viewModel()->tab(), PanelTab::spam);
        QTRY_COMPARE_WITH_TIMEOUT(vt::test::listedComments(panel, post), flagged, slow);

        // Reviewed and deleted as the owner confirms it: on the site, and said unrecorded.
        DeleteBar *bar = panel->deleteBar();
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible() && bar->deleteButton()->isEnabled(), slow);
        const QList<ScanStore::Record> picks = bar->picks();
        const int asked = int(RemovalPlan::planStored(picks).ids.size());
        QVERIFY(asked > 0);
        QVERIFY(yt->deleted(video).isEmpty());
        QTest::mouseClick(bar->deleteButton(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = vt::test::shownQuestion()) != nullptr, slow);
        QVERIFY(vt::test::answerQuestion(box, RemovalPlan::question(asked).buttons.at(1)));
        QTRY_COMPARE_WITH_TIMEOUT(yt->deleted(video).size(), asked, vt::test::DemoWindow::kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(!w.model()->jobs().working(), vt::test::DemoWindow::kSlow);
        const QString said = w.model()->statusLine().text();
        QVERIFY2(said.contains(damage == "newer" ? byLanguage("기록되지 않았습니다", "were not recorded")
                                                 : byLanguage("기록에 다 저장되지", "not fully recorded")),
                 qPrintable(said));
        // What was deleted is off the post: no longer offered, nor counted as flagged.
        QTRY_COMPARE_WITH_TIMEOUT(panel->tabs()->count(PanelTab::spam), flagged - asked, slow);
        QCOMPARE(panel->tabs()->count(PanelTab::deleted), asked);
        QCOMPARE(int(yt->deleted(video).size()), asked);
        if (damage == "newer")
            QCOMPARE(filesAt(path), before);
    }

    void damagedAccountFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("cut short") << "short";
        QTest::newRow("extra non-string member") << "member";
    }

    // A file cut short is kept aside, byte for byte, before the new device account is saved, and
    // the account pane, its tab and the window's account row say so; a member of a type the
    // file does not expect is ignored and the owner stays signed in with the same file.
    void damagedAccountFile()
    {
        QFETCH(QString, kind);
        const QString path = VeltraneAccount::defaultStore(VeltraneAccount::configuredServer());
        const QString email = QStringLiteral("owner-%1@example.com").arg(kind);
        const QString token = service->addAccount(email, "password1");
        const QByteArray whole = QStringLiteral(R"({"token":"%1","email":"%2","server":"%3","plan":2})")
                                     .arg(token, email, service->url().toString())
                                     .toUtf8();
        const QByteArray planted = kind == "short" ? whole.left(whole.indexOf("\"server\"") + 5) : whole;
        QVERIFY(plant(path, planted));

        start();
        VeltraneAccount *account = state->spam()->account();
        WorkspaceSidebar *sidebar = window->workspace()->sidebar();
        if (kind == "member") {
            QVERIFY(account->hasToken());
            QCOMPARE(account->emailText(), email);
            QVERIFY(account->fileNotice().isEmpty());
            QTRY_COMPARE_WITH_TIMEOUT(sidebar->shownAccountRow().subtitle, byLanguage("계정 관리", "Manage account"),
                                      slow);
            SettingsWindow *settings = settingsOn(SettingsTab::account);
            QVERIFY(settings);
            QTRY_VERIFY_WITH_TIMEOUT(!settings->statusShown(SettingsTab::account).isEmpty()
                                         && settings->statusShown(SettingsTab::account).remove(u'\n') == email,
                                     slow);
            QVERIFY(labelText(settings->pane(), "accountFileNotice").isEmpty());
            settings->close();
            quit();
            QCOMPARE(bytesOf(path), planted);
            return;
        }

        // The start-up refresh makes a device account; the old file goes aside first.
        QTRY_VERIFY_WITH_TIMEOUT(account->hasToken() && !account->keptAside().isEmpty(), slow);
        const QString aside = account->keptAside();
        QCOMPARE(QFileInfo(aside).absolutePath(), QFileInfo(path).absolutePath());
        QCOMPARE(bytesOf(aside), planted);
        QVERIFY(service->tokenValid(QJsonDocument::fromJson(bytesOf(path)).object().value("token").toString()));
        const QString notice = account->fileNotice();
        QVERIFY2(notice.contains(aside) && notice.contains(byLanguage("잘려", "cut short")), qPrintable(notice));

        const QString unreadable = byLanguage("계정 파일을 읽지 못함", "Account file unreadable");
        QTRY_COMPARE_WITH_TIMEOUT(sidebar->shownAccountRow().subtitle, byLanguage("계정 확인 필요", "Check account"),
                                  slow);
        SettingsWindow *settings = settingsOn(SettingsTab::account);
        QVERIFY(settings);
        QCOMPARE(settings->tab(), SettingsTab::account);
        QTRY_VERIFY_WITH_TIMEOUT(!settings->statusShown(SettingsTab::account).isEmpty()
                                     && settings->statusShown(SettingsTab::account).replace(u'\n', u' ') == unreadable,
                                 slow);
        QTRY_COMPARE_WITH_TIMEOUT(labelText(settings->pane(), "accountFileNotice"), QStringLiteral("\u26A0 ") + notice,
                                  slow);
        settings->close();
        quit();
        QCOMPARE(bytesOf(aside), planted);
    }

public:
    void setService(FakeService *s) { service = s; }
};

int main(int argc, char *argv[])
{
    vt::test::isolateUserFolders();
    QApplication app(argc, argv);
    VeltraneBrowserApp::applyTheme(app);
    if (!FixtureSite::startShared())
        return 1;
    FakeService service;
    if (!service.start())
        return 1;
    qputenv("VT_SERVER_URL", service.url().toString().toUtf8());
    DamagedFilesTest test;
    test.setService(&service);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_damagedfiles.moc"
