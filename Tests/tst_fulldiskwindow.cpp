// The real window on a history whose disk is full from the start: a post opened by its address is
// checked, and the panel shows what the check read and flagged, as it does while the history is
// locked; closing the window counts what would be lost and lets the owner stay; the agent card
// says that no agent can connect, and why, until there is room for the control file again.
//
// The history and the control file are on a SmallDisk filled before each window starts; the web
// engine's own storage is kept elsewhere (a link), so that only what the application writes itself
// meets the full disk. Where the machine allows no disk of our own, the tests skip. Runs in the
// language VT_LANG gives (English unless set; CTest runs it in Korean as well).
#include "FakeService.h"
#include "FixtureSite.h"
#include "LanguageScope.h"
#include "ShownWindow.h"
#include "SmallDisk.h"
#include "StoreTestData.h"
#include "WindowClicks.h"
#include "WindowTestMain.h"
#include "YouTubeFixture.h"

#include "Agent/AgentController.h"
#include "Agent/LocalServer.h"
#include "Base/AppSettings.h"
#include "Base/DataFolder.h"
#include "Panel/CommentListModel.h"
#include "Panel/PanelTabs.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Scan/SpamModel.h"
#include "Shell/AgentSetupView.h"
#include "Shell/MainWindow.h"
#include "Shell/WorkspaceSidebar.h"
#include "Store/PostKeys.h"
#include "Store/ScanStore.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vt::test;

namespace {

constexpr int kSlow = 240000;
constexpr int kShown = 60000;

void clickTab(SpamPanel *panel, PanelTab tab)
{
    PanelTabs *tabs = panel->tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->buttonRect(tab).center().toPoint());
}

// Opens the agent card from its button at the foot of the sidebar.
AgentSetupView *openAgentCard(ShownWindow &w)
{
    WorkspaceSidebar *sidebar = w.workspace()->sidebar();
    if (AgentSetupView *open = sidebar->agentPopover(); open && open->isVisible())
        open->close();
    QTest::mouseClick(sidebar->agentButton(), Qt::LeftButton);
    AgentSetupView *card = nullptr;
    const bool shown = QTest::qWaitFor([&] { return (card = sidebar->agentPopover()) && card->isVisible(); }, kShown);
    return shown ? card : nullptr;
}

}   // namespace

class FullDiskWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SmallDisk> m_disk;
    QTemporaryDir m_web;   // the web engine's storage, off the small disk
    YouTubeFixture *m_yt = nullptr;
    FakeService *m_service = nullptr;
    int m_videos = 0;

    // A post of its own, spam and ordinary comments mixed, opened at the start: its key.
    QString openedPost()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QList<YtComment> mixed =
            YouTubeFixture::load(QStringLiteral(VT_FIXTURES_DIR "/youtube/comments-mixed.json"), now);
        const QString id = QStringLiteral("vFullDisk%1").arg(++m_videos, 3, 10, QLatin1Char('0'));
        m_yt->addVideo({id, QStringLiteral("Full disk %1").arg(m_videos), false, false,
                        YouTubeFixture::bulk(20, quint32(400 + m_videos), now, mixed)});
        const QUrl url = YouTubeFixture::watchUrl(id);
        qputenv("VT_START_URL", url.toString().toUtf8());
        return PostKeys::canonical(url.toString())->url;
    }

private slots:
    void initTestCase()
    {
        m_disk = std::make_unique<SmallDisk>(8192);
        if (!m_disk->why().isEmpty())
            QSKIP(qPrintable(m_disk->why()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_disk->filePath("data")));
        QVERIFY(QDir().mkpath(DataFolder::path()));
        QVERIFY(QFile::link(m_web.path(), DataFolder::path() + QStringLiteral("/web")));
        m_yt = new YouTubeFixture(this);
        m_yt->install(*FixtureSite::shared());
        m_service = new FakeService(this);
        QVERIFY(m_service->start());
        qputenv("VT_SERVER_URL", m_service->url().toString().toUtf8());
        AppSettings::shared().setValue(QStringLiteral("vt.scanOnOpen"), true);
        AppSettings::shared().setValue(QStringLiteral("vt.aiOn"), false);
        // A history of an earlier run, on the disk that fills up before each window starts.
        ScanStore earlier(ScanStore::defaultPath());
        QVERIFY(earlier.remember(QStringLiteral("youtube"), QStringLiteral("https://www.youtube.com/watch?v=earlier"),
                                 makePage(QStringLiteral("e"), 10), std::nullopt, QDateTime::currentDateTime()));
    }

    void init() { QVERIFY(m_disk->fill()); }

    void cleanup()
    {
        m_disk->free();
        qunsetenv("VT_START_URL");
    }

    // The check of a post opened by its address cannot be compared with the history nor saved:
    // its comments and flagged ones show in the panel all the same, as the check's line counts
    // them. Closing asks first, counting what would be lost: the owner stays, with the check still
    // in view, then quits, and the loss is said on stderr too.
    void checkShowsWhatItReadAndClosingCountsIt()
    {
        const QString post = openedPost();
        QApplication::setQuitOnLastWindowClosed(false);
        const auto quits = qScopeGuard([] { QApplication::setQuitOnLastWindowClosed(true); });
        ShownWindow w;
        SpamPanel *panel = w.panel();
        QTRY_VERIFY_WITH_TIMEOUT(w.model()->openPage().hasScanned() && !w.model()->jobs().working(), kSlow);
        QVERIFY(!w.model()->store()->isOpen());
        const qint64 read = w.model()->openPage().scanActivity().rulesChecked;
        const int flagged = w.model()->openPage().scanActivity().flagged;
        QVERIFY(read > 0);
        QVERIFY(flagged > 0);

        QTRY_COMPARE_WITH_TIMEOUT(panel->tabs()->count(PanelTab::comments), int(read), kShown);
        QCOMPARE(panel->tabs()->count(PanelTab::spam), flagged);
        QCOMPARE(panel->emptyHintText(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(panel->viewModel()->tab(), PanelTab::spam, kShown);
        QTRY_COMPARE_WITH_TIMEOUT(listedComments(panel, post), flagged, kShown);
        clickTab(panel, PanelTab::comments);
        QTRY_COMPARE_WITH_TIMEOUT(listedComments(panel, post), int(read), kShown);

        // As the owner reads it: each count, and why they are lost.
        QCOMPARE(w.model()->storeThread().heldCount(), 0);
        const QString title = byLanguage(QStringLiteral("마지막 검사가 저장되지 않았습니다"),
                                         QStringLiteral("The last check is not saved"));
        const QString text =
            byLanguage(QStringLiteral("마지막 검사에서 읽은 댓글 %1개(그중 의심 %2개)를 기록에 저장하지 "
                                      "못했습니다. 지금 종료하면 사라집니다.\n\n기록이 있는 디스크가 가득 차서 "
                                      "기록을 읽지 못했기 때문에 이번 검사는 저장되지 않았습니다. 그 디스크의 "
                                      "공간을 확보한 뒤 다시 검사해 주세요."),
                       QStringLiteral("The %1 comments the last check read, %2 of them flagged, are not saved to "
                                      "the history and are lost if you quit now.\n\nThe history could not be read "
                                      "because the disk it is on is full, so this scan was not saved. Free some "
                                      "space on that disk, then scan again."))
                .arg(read)
                .arg(flagged);
        const QString stay = byLanguage(QStringLiteral("머무르기"), QStringLiteral("Stay"));
        const QString quit = byLanguage(QStringLiteral("버리고 종료"), QStringLiteral("Quit and lose them"));

        w.window->close();
        QMessageBox *box = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((box = shownQuestion()) != nullptr, kShown);
        QCOMPARE(box->text(), title);
        QCOMPARE(box->informativeText(), text);
        QVERIFY(answerQuestion(box, stay));
        QTRY_VERIFY_WITH_TIMEOUT(!shownQuestion(), kShown);
        QVERIFY(w.window->isVisible());
        QCOMPARE(panel->tabs()->count(PanelTab::comments), int(read));

        // Closed again, as often as the owner clicks until the window asks once more: the
        // answer is taken a turn after the box went.
        const auto askedAgain = [&] {
            if (!shownQuestion())
                w.window->close();
            return (box = shownQuestion()) != nullptr;
        };
        QVERIFY(QTest::qWaitFor(askedAgain, kShown));
        QCOMPARE(box->informativeText(), text);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The %1 comments the last check read of %2 are lost: ")
                                                    .arg(read)
                                                    .arg(QRegularExpression::escape(post))));
        QVERIFY(answerQuestion(box, quit));
        QTRY_VERIFY_WITH_TIMEOUT(!w.window->isVisible(), kShown);
    }

    // The control file cannot be written on the full disk: the agent card says that no agent can
    // connect, and why. Once there is room, opening the card writes it, and the card says no more.
    void agentCardSaysWhyNoAgentCanConnect()
    {
        ShownWindow w;
        LocalServer *server = w.state.agent()->server();
        QVERIFY(server);
        const QString path = server->controlFile().path();
        QVERIFY(!QFile::exists(path));

        AgentSetupView *card = openAgentCard(w);
        QVERIFY(card);
        const QString full =
            byLanguage(QStringLiteral("에이전트가 이 창에 연결할 수 없습니다. 제어 파일 %1이(가) 있는 디스크가 가득 "
                                      "차서 파일을 쓰지 못했습니다. 그 디스크의 공간을 확보한 뒤 이 안내를 다시 "
                                      "열어 주세요."),
                       QStringLiteral("An agent cannot connect to this window: its control file %1 could not be "
                                      "written because the disk it is on is full. Free some space on that disk, "
                                      "then open this again."))
                .arg(path);
        QCOMPARE(card->shownProblem(), full);
        QTRY_VERIFY_WITH_TIMEOUT(card->configShownWhole(), kShown);

        QVERIFY(m_disk->free());
        card = openAgentCard(w);
        QVERIFY(card);
        QCOMPARE(card->shownProblem(), QString());
        const std::optional<QJsonObject> written = server->controlFile().read();
        QVERIFY(written);
        QCOMPARE(written->value(QStringLiteral("port")).toInt(), int(server->port()));
        QCOMPARE(written->value(QStringLiteral("token")).toString(), server->token());
    }
};

int main(int argc, char *argv[])
{
    SmallDisk::enterMountNamespace();
    vt::test::isolateUserFolders();
    if (qEnvironmentVariableIsEmpty("VT_LANG"))
        qputenv("VT_LANG", "en");
    qputenv("VT_REDUCE_MOTION", "1");
    QApplication app(argc, argv);
    VeltraneBrowserApp::applyTheme(app);
    if (!vt::test::FixtureSite::startShared())
        return 1;
    FullDiskWindowTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fulldiskwindow.moc"
