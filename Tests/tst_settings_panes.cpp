// The settings window and its panes without the service: the tabs and their status lines, each
// pane's controls against the settings they write and the values they refuse, the keyword field,
// the AI check's sign-in prompt, and the history pane's export and clearing with their result
// lines in both languages.
#include "Contrast.h"
#include "HistoryFixture.h"
#include "LanguageScope.h"
#include "ModelHarness.h"
#include "StoreTestData.h"
#include "TestMain.h"

#include "Settings/AIPane.h"
#include "Settings/BasicPane.h"
#include "Settings/BasicPaneModel.h"
#include "Settings/SettingBinder.h"
#include "Settings/ChoicePicker.h"
#include "Settings/HistoryPane.h"
#include "Settings/HistoryPaneModel.h"
#include "Settings/SettingsButton.h"
#include "Settings/SettingsOpener.h"
#include "Settings/SettingsPrompts.h"
#include "Settings/SettingsTab.h"
#include "Settings/SettingsWindow.h"
#include "Shell/ViewParts.h"
#include "Base/AppSettings.h"
#include "Base/DataFolder.h"
#include "Theme/Design.h"

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QProgressBar>
#include <QJsonArray>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QHeaderView>
#include <QTreeView>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// Answers the settings' questions from the test, and remembers them.
class ScriptedPrompts : public SettingsPrompts {
public:
    // What saveCsv hands back: an empty optional plays the owner cancelling the save dialog, a
    // path plays the file they chose, and tests may change it between exports.
    std::optional<QString> path;
    // What confirm answers to every question; false means the owner declined, which is the
    // default.
    bool answer = false;
    // Counts calls to both saveCsv and confirm together, so a test can tell whether a question was
    // put at all and how often.
    int asked = 0;
    // Whichever was asked last: the suggested file name from saveCsv, or the question text from
    // confirm.
    QString lastText;

    // Records the suggested file name and returns path as it stands, so no dialog ever appears and
    // cancelling is just leaving path unset.
    std::optional<QString> saveCsv(QWidget *, const QString &, const QString &suggested) override
    {
        ++asked;
        lastText = suggested;
        return path;
    }
    // Only the third argument, the question's text, is kept; the title and button texts are
    // ignored, and the test's fixed answer comes back.
    bool confirm(QWidget *, const QString &, const QString &text, const QString &, const QString &) override
    {
        ++asked;
        lastText = text;
        return answer;
    }
};

// A file that cannot be opened, including one that does not exist, reads as an empty array, so a
// before/after comparison of a missing target still holds.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The history pane's export button and the result line it shows.
QAbstractButton *buttonTitled(QWidget &pane, const QString &title)
{
    // Only visible buttons with the exact text count, so the result is null until the pane shows
    // the button, and callers wait on it with QTRY; the first match in child order wins.
    for (QAbstractButton *b : pane.findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text() == title)
            return b;
    return nullptr;
}

// The result line is told apart from other labels by its leading symbol and space, a warning sign
// for failure or a check mark for success; with no such visible label the empty string comes back.
QString resultLine(QWidget &pane)
{
    for (QLabel *l : pane.findChildren<QLabel *>())
        if (l->isVisible()
            && (l->text().startsWith(QStringLiteral("\u26A0 ")) || l->text().startsWith(QStringLiteral("\u2713 "))))
            return l->text();
    return QString();
}

}   // namespace

// QTest runs each private slot in declaration order, and a slot named x_data supplies the rows
// that the slot x reads with QFETCH and QTEST.
class SettingsPanesTest : public QObject {
    Q_OBJECT
private slots:
    void tabs();
    void status_data();
    void status();
    void buttonLooks_data();
    void buttonLooks();
    void pickers_data();
    void pickers();
    void extraChoices_data();
    void extraChoices();
    void subtitles();
    void keywordField_data();
    void keywordField();
    void keywordsThroughThePane();
    void aiPrompt_data();
    void aiPrompt();
    void aiSwitchesWrite();
    void switches_data();
    void switches();
    void pickerSegmentsWrite();
    void pickerShowsAndTakesKeys_data();
    void pickerShowsAndTakesKeys();
    void unsavedSettingIsSaid_data();
    void unsavedSettingIsSaid();
    void fileDialogInTheWindowsLanguage_data();
    void fileDialogInTheWindowsLanguage();
    void historyButtons();
    void exportLines_data();
    void exportLines();
    void shownPath_data();
    void shownPath();
    void exportFailureKeepsEarlierFile_data();
    void exportFailureKeepsEarlierFile();
    void exportShowsProgressAndCancels_data();
    void exportShowsProgressAndCancels();
    void exportRefusesOwnFiles_data();
    void exportRefusesOwnFiles();
    void exportNeverReplacesWhatIsNoFile_data();
    void exportNeverReplacesWhatIsNoFile();
    void exportToFullDisk_data();
    void exportToFullDisk();
    void clearAsksFirstAndKeepsMonitored();
    void windowTabs();
    void sidebarShowsStatusWhole_data();
    void sidebarShowsStatusWhole();
    void oneSettingsWindowAtATime();
};

void SettingsPanesTest::tabs()
{
    // Exactly four tabs, and each one's raw value turns back into the same tab, so rawValue and
    // fromRawValue stay inverses.
    QCOMPARE(SettingsTab::allCases().size(), 4);
    for (const SettingsTab tab : SettingsTab::allCases())
        QCOMPARE(SettingsTab::fromRawValue(tab.rawValue()), std::optional<SettingsTab>(tab));
    // Near misses all give nullopt: the empty string, other casings, another word and a leading
    // space, so raw values match exactly with no trimming or case folding.
    for (const char *raw : {"", "AI", "Account", "settings", " ai"})
        QCOMPARE(SettingsTab::fromRawValue(QString::fromLatin1(raw)), std::nullopt);
    const SettingsTab basic = SettingsTab::basic;
    // inLanguage runs the lambda under the given language, true for Korean, and returns its
    // result, so one tab's label is read in both languages.
    QCOMPARE(inLanguage(true, [&] { return basic.label(); }), QString::fromUtf8("수집\u00B7규칙"));
    QCOMPARE(inLanguage(false, [&] { return basic.label(); }), QStringLiteral("Collecting & rules"));
    for (const SettingsTab tab : SettingsTab::allCases()) {
        QVERIFY(!inLanguage(true, [&] { return tab.subtitle(); }).isEmpty());
        QVERIFY(!inLanguage(false, [&] { return tab.subtitle(); }).isEmpty());
    }
    // The AI tab shows the footer's save note and the account tab does not; unsavedSettingIsSaid
    // shows the account tab still carries a warning when a setting could not be written.
    QVERIFY(SettingsWindow::showsSaveNote(SettingsTab::ai));
    QVERIFY(!SettingsWindow::showsSaveNote(SettingsTab::account));
}

void SettingsPanesTest::status_data()
{
    // Tab is stored as the enum's int, preset is written into the stored settings before the model
    // is built, and comments feeds the history totals for the history rows.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QVariantMap>("preset");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("comments");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("ko");
    QTest::addColumn<bool>("strong");
    // With the AI off the line is not strong whatever the sign-in; strong is true in these rows
    // only when the check is on, agreed to, and signed in.
    QTest::newRow("ai off") << int(SettingsTab::ai) << QVariantMap{{"vt.aiOn", false}} << true << 0 << "Off"
                            << "꺼짐" << false;
    QTest::newRow("ai on, signed out") << int(SettingsTab::ai) << QVariantMap{{"vt.aiOn", true}} << false << 0
                                       << "Sign-in needed"
                                       << "로그인 필요" << false;
    QTest::newRow("ai on, signed in") << int(SettingsTab::ai) << QVariantMap{{"vt.aiOn", true}} << true << 0 << "On"
                                      << "켜짐" << true;
    // An empty preset leaves the check on by default but without consent, so it asks for consent;
    // an explicit vt.aiOn of true, as in the row above, reads as plain On instead.
    QTest::newRow("ai on by default, not agreed yet")
        << int(SettingsTab::ai) << QVariantMap{} << true << 0 << "Needs your consent"
        << "동의 필요" << false;
    // A stored refusal of consent still needs consent even though the default turns the check on;
    // only vt.aiConsent true makes the default read as On.
    QTest::newRow("ai declined, on again in the file")
        << int(SettingsTab::ai) << QVariantMap{{"vt.aiConsent", false}} << true << 0 << "Needs your consent"
        << "동의 필요" << false;
    QTest::newRow("ai agreed, on by default")
        << int(SettingsTab::ai) << QVariantMap{{"vt.aiConsent", true}} << true << 0 << "On"
        << "켜짐" << true;
    // The basic tab's line joins its facts with a middle dot: the limit first (0 reads as collect
    // all), then a keyword count only when there are keywords.
    QTest::newRow("collect all") << int(SettingsTab::basic) << QVariantMap{} << false << 0 << "Collect all"
                                 << "전체 수집" << false;
    // One keyword is singular in English ("1 keyword"), two are plural; the Korean form keeps the
    // number after the word.
    QTest::newRow("300 and one keyword") << int(SettingsTab::basic)
                                         << QVariantMap{{"vt.limit", 300}, {"vt.keywords", QStringList{"casino"}}}
                                         << false << 0 << "Up to 300 · 1 keyword"
                                         << "최대 300개 · 키워드 1" << false;
    QTest::newRow("all and two keywords")
        << int(SettingsTab::basic) << QVariantMap{{"vt.keywords", QStringList{"casino", "dm me"}}} << false << 0
        << "Collect all · 2 keywords"
        << "전체 수집 · 키워드 2" << false;
    // The limit is printed as a bare number, 12345 with no thousands separator, unlike the history
    // tab's comment count below.
    QTest::newRow("limit without grouping")
        << int(SettingsTab::basic) << QVariantMap{{"vt.limit", 12345}} << false << 0 << "Up to 12345"
        << "최대 12345개" << false;
    // The history count is grouped by the locale passed in: 1234 comments read as 1,234, and the
    // kept days follow after the dot.
    QTest::newRow("history grouped") << int(SettingsTab::history) << QVariantMap{{"vt.keepDays", 180}} << false << 1234
                                     << "1,234 stored comments · 180 days"
                                     << "저장된 댓글 1,234개 · 180일 보관" << false;
    QTest::newRow("history of thousands, kept half a year")
        << int(SettingsTab::history) << QVariantMap{{"vt.keepDays", 180}} << false << 4041
        << "4,041 stored comments · 180 days"
        << "저장된 댓글 4,041개 · 180일 보관" << false;
    QTest::newRow("history of millions, kept a year") << int(SettingsTab::history) << QVariantMap{{"vt.keepDays", 365}}
                                                      << false << 1234567 << "1,234,567 stored comments · 365 days"
                                                      << "저장된 댓글 1,234,567개 · 365일 보관" << false;
    // Zero takes the plural in English ("0 stored comments"), while one takes the singular in the
    // next row.
    QTest::newRow("history empty") << int(SettingsTab::history) << QVariantMap{{"vt.keepDays", 30}} << false << 0
                                   << "0 stored comments · 30 days"
                                   << "저장된 댓글 0개 · 30일 보관" << false;
    QTest::newRow("history of one comment")
        << int(SettingsTab::history) << QVariantMap{{"vt.keepDays", 30}} << false << 1 << "1 stored comment · 30 days"
        << "저장된 댓글 1개 · 30일 보관" << false;
    // Signed in, the account tab reads as this computer; neither account row is strong.
    QTest::newRow("account signed out") << int(SettingsTab::account) << QVariantMap{} << false << 0 << "Not signed in"
                                        << "로그인 안 됨" << false;
    QTest::newRow("account device") << int(SettingsTab::account) << QVariantMap{} << true << 0 << "This computer"
                                    << "이 컴퓨터" << false;
}

void SettingsPanesTest::status()
{
    QFETCH(int, tab);
    QFETCH(QVariantMap, preset);
    QFETCH(bool, signedIn);
    QFETCH(int, comments);
    QFETCH(bool, strong);
    // ModelHarness builds the model over stored settings made from the preset, with the account
    // signed in or not.
    ModelHarness h(preset, signedIn);
    ScanStore::Stats stats;
    stats.comments = comments;
    // The totals are set on the history directly, not counted from the store, so any number can be
    // tried, even millions of comments with no rows behind them.
    h.model().history().setStats(stats);
    // An English locale is passed for both languages, so the Korean line also groups 1234567 as
    // 1,234,567.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const SettingsTab t = SettingsTab::Value(tab);
    QTEST(inLanguage(
              false,
              [&] {
        return SettingsTab::status(t, h.model().ownerSettings(), h.model().history(), h.account(), english);
              }),
          "en");
    QTEST(inLanguage(
              true,
              [&] {
        return SettingsTab::status(t, h.model().ownerSettings(), h.model().history(), h.account(), english);
              }),
          "ko");
    // statusStrong does not take the history, so strength depends only on the settings and the
    // account.
    QCOMPARE(SettingsTab::statusStrong(t, h.model().ownerSettings(), h.account()), strong);
}

// Each kind of settings button on screen in its own colours: a primary one is filled with the
// accent (not a grey that reads as disabled), a danger one with the brand red, and a disabled
// one is its own kind at 0.4 opacity over the card.
void SettingsPanesTest::buttonLooks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("fill");
    // Blends c over the card colour per channel as bg × (1 − a) + c × a; a channel at 1.0 over one
    // at 0.0 with a = 0.4 comes out at 0.4.
    auto over = [](const QColor &c, double a) {
        const QColor bg = Design::card();
        return QColor::fromRgbF(bg.redF() * (1 - a) + c.redF() * a, bg.greenF() * (1 - a) + c.greenF() * a,
                                bg.blueF() * (1 - a) + c.blueF() * a);
    };
    using K = SettingsButton::Kind;
    QTest::newRow("primary") << int(K::primary) << true << Design::accent();
    QTest::newRow("primary, disabled") << int(K::primary) << false << over(Design::accent(), 0.4);
    QTest::newRow("danger") << int(K::danger) << true << Design::brand();
    QTest::newRow("danger, disabled") << int(K::danger) << false << over(Design::brand(), 0.4);
    // A plain button is filled with the card colour itself, so it is told apart from the card only
    // by its label and border.
    QTest::newRow("plain") << int(K::plain) << true << Design::card();
}

void SettingsPanesTest::buttonLooks()
{
    QFETCH(int, kind);
    QFETCH(bool, enabled);
    QFETCH(QColor, fill);
    // The card fills its background with Design::card, so a translucent disabled fill is blended
    // over the same colour the expected value assumed.
    QWidget card;
    card.setAutoFillBackground(true);
    QPalette pal = card.palette();
    pal.setColor(QPalette::Window, Design::card());
    card.setPalette(pal);
    // The button is a child of the card, so it is grabbed along with it and deleted with it at the
    // end of the function.
    auto *button = new SettingsButton(QStringLiteral("Done"), SettingsButton::Kind(kind), &card);
    button->setEnabled(enabled);
    button->adjustSize();
    // A 10 px margin on every side keeps the whole button inside the grabbed image.
    card.resize(button->size() + QSize(20, 20));
    button->move(10, 10);
    const QImage shot = card.grab().toImage();
    // Above the label, inside the rounded corners.
    const QColor seen = shot.pixelColor(button->geometry().center().x(), button->geometry().top() + 3);
    // Up to 3 of 255 per channel is allowed, which absorbs the rounding between the floating-point
    // blend above and the 8-bit pixels drawn.
    auto near = [](const QColor &a, const QColor &b) {
        return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
    };
    QVERIFY2(near(seen, fill), qPrintable(seen.name() + QStringLiteral(" instead of ") + fill.name()));
    // Its label stands out from its fill.
    const SettingsButton::Look look = SettingsButton::look(SettingsButton::Kind(kind), true, false);
    QVERIFY(qAbs(look.label.lightness() - look.fill.lightness()) > 120);
}

void SettingsPanesTest::pickers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("written");
    // Listed values are written; anything else is refused and stores nothing.
    const QList<std::tuple<const char *, qint64, bool>> rows{
        {"vt.limit", 0, true},          {"vt.limit", 100, true},          {"vt.limit", 1000, true},
        {"vt.limit", 250, false},       {"vt.limit", -1, false},          {"vt.postLimit", 3, true},
        {"vt.postLimit", 20, true},     {"vt.postLimit", 4, false},       {"vt.postLimit", 0, false},
        {"vt.autoScanHours", 0, true},  {"vt.autoScanHours", 6, true},    {"vt.autoScanHours", 24, true},
        {"vt.autoScanHours", 2, false}, {"vt.autoScanHours", -24, false}, {"vt.minLikes", 1, true},
        {"vt.minLikes", 50, true},      {"vt.minLikes", 0, false},        {"vt.minLikes", 7, false},
        {"vt.keepDays", 30, true},      {"vt.keepDays", 365, true},       {"vt.keepDays", 0, false},
        {"vt.keepDays", 400, false},
    };
    // Each row is named "key=value", for example "vt.limit=250".
    for (const auto &[key, value, written] : rows)
        QTest::addRow("%s=%lld", key, value) << QString::fromLatin1(key) << value << written;
}

void SettingsPanesTest::pickers()
{
    QFETCH(QString, key);
    QFETCH(qint64, value);
    QFETCH(bool, written);
    ModelHarness h;
    SpamModel &m = h.model();
    // The value before the pick is kept so that a refused pick can be shown to leave the stored
    // value exactly as it was, even when none was stored yet.
    const QJsonValue before = h.stored().value(key);
    // keyOf maps the stored name to its setting; a name it does not know fails the row here rather
    // than at the pick.
    const std::optional<OwnerSettings::Key> setting = OwnerSettings::keyOf(key);
    QVERIFY(setting);
    // pick returns whether it wrote, and the stored value is checked either way so the return and
    // the store cannot disagree.
    QCOMPARE(SettingBinder::pick(m.ownerSettings(), *setting, value), written);
    if (written)
        QCOMPARE(h.stored().value(key).toInteger(), value);
    else
        QCOMPARE(h.stored().value(key), before);
}

void SettingsPanesTest::extraChoices_data()
{
    QTest::addColumn<bool>("korean");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QStringList>("limitLabels");
    QTest::addColumn<qint64>("minLikes");
    QTest::addColumn<QStringList>("likesLabels");
    // Listed values give the plain choices; the minimum-likes current value (3 or 1) changes
    // nothing because it is listed.
    QTest::newRow("listed, en") << false << qint64(0) << QStringList{"All", "100", "300", "1000"} << qint64(3)
                                << QStringList{"1+", "3+", "5+", "10+", "50+"};
    QTest::newRow("listed, ko") << true << qint64(300) << QStringList{"전체", "100", "300", "1000"} << qint64(1)
                                << QStringList{"1개 이상", "3개 이상", "5개 이상", "10개 이상", "50개 이상"};
    // A value not in the list (2500, 7) is put first as an extra choice; English shows the limit
    // as a bare number, Korean adds its counter, and the likes extra is bare in both.
    QTest::newRow("set elsewhere, en") << false << qint64(2500) << QStringList{"2500", "All", "100", "300", "1000"}
                                       << qint64(7) << QStringList{"7", "1+", "3+", "5+", "10+", "50+"};
    QTest::newRow("set elsewhere, ko") << true << qint64(2500) << QStringList{"2500개", "전체", "100", "300", "1000"}
                                       << qint64(7) << QStringList{"7",        "1개 이상",  "3개 이상",
                                                                   "5개 이상", "10개 이상", "50개 이상"};
}

void SettingsPanesTest::extraChoices()
{
    QFETCH(bool, korean);
    QFETCH(qint64, limit);
    QFETCH(QStringList, limitLabels);
    QFETCH(qint64, minLikes);
    QFETCH(QStringList, likesLabels);
    // LanguageScope sets the language for the rest of the function, so every label below is built
    // in the row's language.
    LanguageScope language(korean);
    auto labels = [](const QList<PaneChoice> &choices) {
        QStringList out;
        for (const PaneChoice &c : choices)
            out.append(c.label);
        return out;
    };
    // limitChoices and minLikesChoices take the current value, which is what decides whether an
    // extra choice is added.
    QCOMPARE(labels(BasicPaneModel::limitChoices(limit)), limitLabels);
    QCOMPARE(labels(BasicPaneModel::minLikesChoices(minLikes)), likesLabels);
    // The value set elsewhere may be picked again; picking a listed one drops the extra choice.
    ModelHarness h({{"vt.limit", limit}});
    // The current off-list value can be picked again, because it is one of the choices shown for
    // it.
    QVERIFY(SettingBinder::pick(h.model().ownerSettings(), OwnerSettings::Key::limit, limit));
    QVERIFY(SettingBinder::pick(h.model().ownerSettings(), OwnerSettings::Key::limit, 100));
    // After picking 100 the limit is listed again, so the choices shrink back to the four listed
    // ones.
    QCOMPARE(BasicPaneModel::limitChoices(h.model().ownerSettings().limit()).size(), 4);
    // An off-list value is now refused. For rows starting at 0 or 300, 2500 was never offered; for
    // rows starting at 2500, that same value was offered only while it was current and is refused
    // now.
    QVERIFY(!SettingBinder::pick(h.model().ownerSettings(), OwnerSettings::Key::limit,
                                 limit == 0         ? 2500
                                     : limit == 300 ? 2500
                                                    : limit));
    // The automatic-scan and kept-days choices take no current value, so they never gain an extra
    // choice.
    const QStringList autoKo{"끔", "1시간", "6시간", "매일"};
    const QStringList autoEn{"Off", "1h", "6h", "Daily"};
    QCOMPARE(labels(BasicPaneModel::autoScanChoices()), korean ? autoKo : autoEn);
    const QStringList keepKo{"30일", "90일", "180일", "365일"};
    const QStringList keepEn{"30d", "90d", "180d", "365d"};
    QCOMPARE(labels(HistoryPaneModel::keepDaysChoices()), korean ? keepKo : keepEn);
}

void SettingsPanesTest::subtitles()
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QCOMPARE(inLanguage(
                 false,
                 [&] {
        // Counts come per category by name and are grouped by the locale passed in: 1234 reads as
        // 1,234.
        return BasicPaneModel::builtinSubtitle({{"abuse", 1234}, {"sexual", 56}}, english);
                 }),
             QStringLiteral(
                 "Finds 1,234 abusive and 56 sexual words. Comments the AI has checked keep the AI's verdict."));
    QCOMPARE(inLanguage(
                 true,
                 [&] {
        // With no count for "sexual" the sentence still names that category, with 0.
        return BasicPaneModel::builtinSubtitle({{"abuse", 12}}, english);
                 }),
             QStringLiteral("욕설 12개와 성적 표현 0개를 찾습니다. AI가 본 댓글은 AI의 판정을 따릅니다."));
    // The likes threshold is printed as a bare number; the Korean row shows 1000 with no
    // separator.
    QCOMPARE(inLanguage(false, [] { return BasicPaneModel::likesSubtitle(7); }),
             QStringLiteral("Comments with 7 or more likes are left alone and not checked."));
    QCOMPARE(inLanguage(true, [] { return BasicPaneModel::likesSubtitle(1000); }),
             QStringLiteral("좋아요가 1000개 이상이면 검사하지 않고 남겨 둡니다."));
}

void SettingsPanesTest::keywordField_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("enabled");
    // enabled is what canAdd says about the raw text, which is not the same as whether anything is
    // added; after is the list once Return has been pressed.
    QTest::addColumn<QStringList>("after");   // starting from {"casino"}
    QTest::newRow("empty") << "" << false << QStringList{"casino"};
    QTest::newRow("one letter") << "a" << false << QStringList{"casino"};
    // Blanks around a single letter are trimmed before the length is judged, so it stays too
    // short.
    QTest::newRow("one letter between blanks") << "  a\t" << false << QStringList{"casino"};
    QTest::newRow("one syllable") << "욕" << false << QStringList{"casino"};
    QTest::newRow("two syllables") << "바보" << true << QStringList{"casino", "바보"};
    // A family emoji made of several code points joined by zero-width joiners counts as one
    // character here, so it is too short like a single letter.
    QTest::newRow("one emoji of several code points")
        << "\U0001F468\u200D\U0001F469\u200D\U0001F467" << false << QStringList{"casino"};
    // The button is enabled, yet neither one-letter word is added, since each word is judged on
    // its own after the split.
    QTest::newRow("two one-letter words") << "a,b" << true << QStringList{"casino"};
    // A duplicate enables the button but leaves the list as it was, without a second copy.
    QTest::newRow("a duplicate") << "casino" << true << QStringList{"casino"};
    // Input splits at commas and line breaks, each word is trimmed, and the list is kept sorted;
    // "DM me" sorts before "bb", upper case first.
    QTest::newRow("several, sorted") << " zz top , DM me\nbb" << true << QStringList{"DM me", "bb", "casino", "zz top"};
    // The trailing line break counts toward canAdd's length, enabling the button, but the word
    // left after splitting is one letter and is not added.
    QTest::newRow("line break kept for the count") << "a\n" << true << QStringList{"casino"};
}

void SettingsPanesTest::keywordField()
{
    QFETCH(QString, input);
    QFETCH(bool, enabled);
    QFETCH(QStringList, after);
    // canAdd is judged on the raw field text, blanks and separators included, before any
    // splitting.
    QCOMPARE(BasicPaneModel::canAdd(input), enabled);
    LanguageScope english(false);
    ModelHarness h({{"vt.keywords", QStringList{"casino"}}});
    BasicPane pane(&h.model().ownerSettings());
    pane.keywordField()->setText(input);
    // Return runs the add even while the button is disabled, and always empties the field.
    QTest::keyClick(pane.keywordField(), Qt::Key_Return);
    // The comparison is on the keywords the settings hold afterwards, in sorted order.
    QCOMPARE(h.model().ownerSettings().keywords(), after);
    QCOMPARE(pane.keywordField()->text(), QString());
}

void SettingsPanesTest::keywordsThroughThePane()
{
    LanguageScope korean(true);
    // The likes rule starts off, so the pane begins without its likes picker.
    ModelHarness h({{"vt.keywords", QStringList{"casino", "telegram"}}, {"vt.noLikesOnly", false}});
    BasicPane pane(&h.model().ownerSettings());
    // Removing a chip removes the word from the settings.
    h.model().removeKeyword("casino");
    QCOMPARE(h.stored().value("vt.keywords").toArray().size(), 1);
    // The likes picker appears only while the rule is on.
    QTRY_COMPARE_WITH_TIMEOUT(pane.findChildren<QComboBox *>().size(), 0, 30000);
    h.model().ownerSettings().set(OwnerSettings::Key::noLikesOnly, true);
    QTRY_COMPARE_WITH_TIMEOUT(pane.findChildren<QComboBox *>().size(), 1, 30000);
    h.model().ownerSettings().set(OwnerSettings::Key::noLikesOnly, false);
    QTRY_COMPARE_WITH_TIMEOUT(pane.findChildren<QComboBox *>().size(), 0, 30000);
    // Switching the rule on and off leaves the minimum likes at its default of 1, so showing the
    // picker did not write a value.
    QCOMPARE(h.model().ownerSettings().minLikes(), 1);
}

void SettingsPanesTest::aiPrompt_data()
{
    QTest::addColumn<bool>("aiOn");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<bool>("devices");
    QTest::addColumn<int>("prompt");
    // In these rows no prompt appears when the check is off, when signed in, or on the test
    // server; with the check on, device accounts ask to retry and otherwise sign-in is asked.
    QTest::newRow("off, signed out") << false << false << false << true << int(AIPane::Prompt::none);
    QTest::newRow("on, signed in") << true << true << false << true << int(AIPane::Prompt::none);
    QTest::newRow("on, test server") << true << false << true << false << int(AIPane::Prompt::none);
    QTest::newRow("on, device accounts") << true << false << false << true << int(AIPane::Prompt::deviceRetry);
    QTest::newRow("on, sign-in needed") << true << false << false << false << int(AIPane::Prompt::signIn);
}

void SettingsPanesTest::aiPrompt()
{
    QFETCH(bool, aiOn);
    QFETCH(bool, signedIn);
    QFETCH(bool, testMode);
    QFETCH(bool, devices);
    // prompt is a pure function of the four flags, so no pane or model is built for it.
    QTEST(int(AIPane::prompt(aiOn, signedIn, testMode, devices)), "prompt");
}

void SettingsPanesTest::aiSwitchesWrite()
{
    LanguageScope english(false);
    // The check starts on, so its two kind switches start enabled.
    ModelHarness h({{"vt.aiOn", true}});
    AIPane pane(&h.model().ownerSettings(), &h.account());
    QList<QAbstractButton *> switches;
    // Checkable buttons are taken in child order, which puts the check first and then the kinds,
    // as the count below notes.
    for (QAbstractButton *b : pane.findChildren<QAbstractButton *>()) {
        if (b->isCheckable())
            switches.append(b);
    }
    QCOMPARE(switches.size(), 3);   // the check, abuse, sexual
    // Turning off the abuse kind writes false at once, before anything is rebuilt.
    switches.at(1)->click();
    QCOMPARE(h.stored().value("vt.aiAbuse"), QJsonValue(false));
    switches.at(0)->click();
    QCOMPARE(h.stored().value("vt.aiOn"), QJsonValue(false));
    // Off: the kinds are fixed but keep their values.
    QTRY_VERIFY_WITH_TIMEOUT(
        ![&] {
            for (QAbstractButton *b : pane.findChildren<QAbstractButton *>())
                if (b->isCheckable() && b->accessibleName() == "Sexual content")
                    return b->isEnabled();
            return true;
        }(),
        30000);
    // With the check off, the sexual kind keeps its default of true and the abuse kind keeps the
    // false set above.
    QCOMPARE(h.model().ownerSettings().aiSexual(), true);
    QCOMPARE(h.model().ownerSettings().aiAbuse(), false);
    // The English subtitle for the check switched off.
    QCOMPARE(AIPane::subtitle(false), QStringLiteral("Off. Only the keyword rules are used."));
}

void SettingsPanesTest::switches_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    // Each row names the pane, the switch's accessible name and the stored key it writes.
    QTest::newRow("AI check") << "ai"
                              << "AI check"
                              << "vt.aiOn";
    QTest::newRow("abuse") << "ai"
                           << "Abuse"
                           << "vt.aiAbuse";
    QTest::newRow("sexual") << "ai"
                            << "Sexual content"
                            << "vt.aiSexual";
    QTest::newRow("liked comments") << "basic"
                                    << "Skip comments with likes"
                                    << "vt.noLikesOnly";
    QTest::newRow("built-in words") << "basic"
                                    << "Built-in words"
                                    << "vt.builtinWords";
}

void SettingsPanesTest::switches()
{
    QFETCH(QString, pane);
    QFETCH(QString, name);
    QFETCH(QString, key);
    LanguageScope english(false);
    // The check is on here, so the AI pane's kind switches can be clicked.
    ModelHarness h({{"vt.aiOn", true}});
    std::unique_ptr<QWidget> widget;
    // The pane is never shown, so the lookup below uses isVisibleTo(widget) rather than isVisible.
    if (pane == "ai")
        widget = std::make_unique<AIPane>(&h.model().ownerSettings(), &h.account());
    else
        widget = std::make_unique<BasicPane>(&h.model().ownerSettings());
    // Switches are found by accessible name and must be checkable and visible inside the pane; a
    // switch hidden by another setting is not found.
    auto find = [&]() -> QAbstractButton * {
        for (QAbstractButton *b : widget->findChildren<QAbstractButton *>())
            if (b->isCheckable() && b->isVisibleTo(widget.get()) && b->accessibleName() == name)
                return b;
        return nullptr;
    };
    // Two rounds flip the switch and flip it back, proving both directions and that the rebuilt
    // pane's new switch is found anew each round.
    for (int round = 0; round < 2; ++round) {
        QAbstractButton *button = nullptr;
        // The button is looked up again each round, since a pointer from the previous round may
        // belong to a pane that has since been rebuilt.
        QTRY_VERIFY_WITH_TIMEOUT((button = find()) != nullptr, 30000);
        const bool before = button->isChecked();
        button->click();
        // The stored value is checked right after the click, before the rebuild, so the write does
        // not wait for the pane.
        QCOMPARE(h.stored().value(key), QJsonValue(!before));
        QTRY_VERIFY_WITH_TIMEOUT(find() && find()->isChecked() == !before,
                                 30000);   // the rebuilt pane shows the stored value
    }
}

void SettingsPanesTest::pickerSegmentsWrite()
{
    LanguageScope korean(true);
    // A limit of 2500 is not listed, so the picker starts with five labels, the extra one first.
    ModelHarness h({{"vt.limit", 2500}});
    BasicPane pane(&h.model().ownerSettings());
    ChoicePicker *limit = nullptr;
    // The picker is found by its Korean accessible name because the language is Korean; the last
    // one matching wins.
    for (ChoicePicker *p : pane.findChildren<ChoicePicker *>())
        if (p->accessibleName() == QStringLiteral("수집 개수"))
            limit = p;
    QVERIFY(limit);
    QCOMPARE(limit->labels(), (QStringList{"2500개", "전체", "100", "300", "1000"}));
    // Emitting picked as a segment would, 300 is a listed value and is stored.
    emit limit->picked(300);
    QCOMPARE(h.stored().value("vt.limit"), QJsonValue(300));
    // 77 was never a choice, so the binder refuses it and 300 stays stored.
    emit limit->picked(77);   // never offered: refused
    QCOMPARE(h.stored().value("vt.limit"), QJsonValue(300));
    // Once rebuilt, the picker drops the 2500 extra, since 300 is listed, and shows the four
    // listed labels with 300 current.
    auto shown = [&] {
        const QStringList listed{"전체", "100", "300", "1000"};
        for (ChoicePicker *p : pane.findChildren<ChoicePicker *>())
            if (p->isVisibleTo(&pane) && p->accessibleName() == QStringLiteral("수집 개수"))
                return p->labels() == listed && p->current() == 300;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(shown(), 30000);
}

using vt::test::contrast;

void SettingsPanesTest::pickerShowsAndTakesKeys_data()
{
    QTest::addColumn<bool>("korean");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("next");
    // name is the limit picker's accessible name, next the picker that follows it in Tab order.
    QTest::newRow("ko") << true << "수집 개수"
                        << "채널 스캔 게시물 수";
    QTest::newRow("en") << false << "How many to collect"
                        << "Posts per channel scan";
}

// The picked segment stands out from the others as drawn, and the keyboard reaches and moves it
// in the real settings window (the pane is rebuilt after every pick).
void SettingsPanesTest::pickerShowsAndTakesKeys()
{
    QFETCH(bool, korean);
    QFETCH(QString, name);
    QFETCH(QString, next);
    LanguageScope language(korean);
    ModelHarness h({{"vt.limit", 300}});
    ScriptedPrompts prompts;
    // The window gets the model's settings parts, starts on the basic tab, has no parent and uses
    // the scripted prompts.
    SettingsWindow window(ViewParts::settings(h.model()), SettingsTab::basic, nullptr, &prompts);
    window.show();
    // Keyboard checks need the window active, or key clicks would not reach the focused segment.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto picker = [&](const QString &named) -> ChoicePicker * {
        for (ChoicePicker *p : window.findChildren<ChoicePicker *>())
            if (p->isVisibleTo(&window) && p->accessibleName() == named)
                return p;
        return nullptr;
    };
    auto segments = [](ChoicePicker *p) { return p->findChildren<QAbstractButton *>(); };
    ChoicePicker *limit = picker(name);
    QVERIFY(limit);
    // 300 is listed, so there are four segments with no extra choice.
    QCOMPARE(segments(limit).size(), 4);

    // As rendered: each segment's fill sampled beside its text, its text as the pixel furthest from the fill.
    const QImage image = limit->grab().toImage();
    QCOMPARE(image.size(), limit->size());
    QList<QRgb> fills, texts;
    for (QAbstractButton *segment : segments(limit)) {
        const QRect r = segment->geometry();
        // The fill is sampled 2 px inside the segment's left edge at mid height, where the label's
        // text is not drawn.
        const QRgb fill = image.pixel(r.left() + 2, r.center().y());
        QRgb text = fill;
        // The text colour is taken as the pixel in the segment's rectangle that contrasts most
        // with its fill, starting from the fill itself.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (contrast(image.pixel(x, y), fill) > contrast(text, fill))
                    text = image.pixel(x, y);
        fills.append(fill);
        texts.append(text);
    }
    // Index 2 is 300 in the order All, 100, 300, 1000.
    const int chosen = 2;   // 300
    QVERIFY(segments(limit).at(chosen)->isChecked());
    for (int i = 0; i < fills.size(); ++i) {
        // Each segment's text must reach a contrast of at least 4.5 against its own fill, and the
        // picked fill at least 3 against every other segment's fill.
        QVERIFY2(contrast(texts.at(i), fills.at(i)) >= 4.5, qPrintable(QString::number(i)));
        if (i != chosen)
            QVERIFY2(contrast(fills.at(chosen), fills.at(i)) >= 3,
                     qPrintable(QStringLiteral("%1: %2").arg(i).arg(contrast(fills.at(chosen), fills.at(i)))));
    }

    // Focus lands on the picked segment; arrows, Home and End pick, and the focus stays on the
    // rebuilt picker after each pick.
    limit->setFocus();
    QCOMPARE(QApplication::focusWidget(), segments(limit).at(chosen));
    // Keys go to whatever has focus now, because each pick rebuilds the pane and the widget
    // focused before may be gone.
    auto press = [&](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    // Finds the visible picker by name and requires both its current value and that focus sits on
    // the checked segment holding that value.
    auto focusedOn = [&](const QString &named, qint64 value) {
        ChoicePicker *p = picker(named);
        if (!p || p->current() != value)
            return false;
        for (int i = 0; i < p->choices().size(); ++i)
            if (p->choices().at(i).value == value)
                return QApplication::focusWidget() == segments(p).at(i) && segments(p).at(i)->isChecked();
        return false;
    };
    // Right from 300 picks the next value, 1000; the store changes at once and focus follows once
    // the pane is rebuilt.
    press(Qt::Key_Right);
    QCOMPARE(h.model().ownerSettings().limit(), qint64(1000));
    QTRY_VERIFY_WITH_TIMEOUT(focusedOn(name, 1000), 30000);
    // At the last segment Right does not wrap around: the limit stays 1000.
    press(Qt::Key_Right);   // already the last
    QCOMPARE(h.model().ownerSettings().limit(), qint64(1000));
    // Home picks the first choice, All, stored as 0.
    press(Qt::Key_Home);
    QCOMPARE(h.model().ownerSettings().limit(), qint64(0));
    QTRY_VERIFY_WITH_TIMEOUT(focusedOn(name, 0), 30000);
    // At the first segment Left does not wrap to the end; End then picks 1000.
    press(Qt::Key_Left);   // already the first
    press(Qt::Key_End);
    QTRY_VERIFY_WITH_TIMEOUT(focusedOn(name, 1000), 30000);
    // Left from 1000 picks 300 again, the starting value.
    press(Qt::Key_Left);
    QCOMPARE(h.model().ownerSettings().limit(), qint64(300));
    QTRY_VERIFY_WITH_TIMEOUT(focusedOn(name, 300), 30000);
    // One Tab stop per picker: the next one's picked segment, not another segment of this one.
    press(Qt::Key_Tab);
    // Tab lands on the next picker's segment for its current post limit, not on another segment of
    // the limit picker.
    QVERIFY(focusedOn(next, h.model().ownerSettings().postLimit()));
    press(Qt::Key_Backtab);
    QVERIFY(focusedOn(name, 300));
    // The window is closed before the harness it reads from is destroyed at the end of the scope.
    window.done(QDialog::Accepted);
}

void SettingsPanesTest::unsavedSettingIsSaid_data()
{
    QTest::addColumn<bool>("korean");
    QTest::addColumn<QString>("saves");
    // The footer's warning is followed by the settings file's path, so only its start is compared.
    QTest::addColumn<QString>("unsaved");   // how the warning begins
    QTest::addColumn<QString>("picker");
    QTest::newRow("en") << false << "✓ Settings save automatically"
                        << "⚠ Settings couldn't be saved, so changes hold only until the app closes: "
                        << "How many to collect";
    QTest::newRow("ko") << true << "✓ 설정은 자동으로 저장됩니다"
                        << "⚠ 설정을 저장하지 못해 변경 내용은 앱을 닫을 때까지만 유지됩니다: "
                        << "수집 개수";
}

// A setting picked in the window that cannot be written is said in the window's footer, which
// otherwise promises that settings save by themselves, and in the status line after whatever it
// says meanwhile; the pick holds for this run. Once writing works again, the footer says so
// again and the status line says only its own line.
void SettingsPanesTest::unsavedSettingIsSaid()
{
    QFETCH(bool, korean);
    QFETCH(QString, saves);
    QFETCH(QString, unsaved);
    QFETCH(QString, picker);
    LanguageScope language(korean);
    // The limit starts at 300, so the picker's segments are All, 100, 300 and 1000.
    ModelHarness h({{"vt.limit", 300}});
    ScriptedPrompts prompts;
    SettingsWindow window(ViewParts::settings(h.model()), SettingsTab::basic, nullptr, &prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(window.saveNote(), saves);
    // Returns the i-th segment of the visible picker with the given name, or null while it is not
    // there, since the pane is rebuilt after each pick.
    auto segment = [&](int i) -> QAbstractButton * {
        for (ChoicePicker *p : window.findChildren<ChoicePicker *>())
            if (p->isVisibleTo(&window) && p->accessibleName() == picker)
                return p->findChildren<QAbstractButton *>().value(i);
        return nullptr;
    };

    // A folder where the file should be: it cannot be replaced.
    const QString file = h.settings().filePath();
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file + "/in-the-way"));
    QVERIFY(segment(3));
    // Segment 3 is 1000.
    QTest::mouseClick(segment(3), Qt::LeftButton);
    // The pick holds in memory even though it could not be written.
    QCOMPARE(h.model().ownerSettings().limit(), qint64(1000));
    QTRY_VERIFY_WITH_TIMEOUT(window.saveNote().startsWith(unsaved), 30000);
    // The warning names the settings file's path, so the owner can find what is in the way.
    QVERIFY2(window.saveNote().contains(file), qPrintable(window.saveNote()));
    // mid(2) drops the footer's leading symbol and space; the status line carries the same words
    // without them.
    const QString said = window.saveNote().mid(2);
    QCOMPARE(h.model().statusLine().text(), said);
    QCOMPARE(h.model().statusLine().kind(), StatusKind::warn);
    // A line set meanwhile (a scan's) does not hide it.
    const QString scanned = QStringLiteral("Checked 3 comments; no suspected spam.");
    // A scan's ok line set afterwards keeps the warning appended after a space, and the kind stays
    // warn.
    h.model().statusLine().set(scanned, StatusKind::ok);
    QCOMPARE(h.model().statusLine().text(), scanned + u' ' + said);
    QCOMPARE(h.model().statusLine().kind(), StatusKind::warn);
    // It says so on the account tab too, where the footer otherwise says nothing.
    window.setTab(SettingsTab::account);
    QCOMPARE(window.saveNote().mid(2), said);
    window.setTab(SettingsTab::basic);

    // With the folder gone, the settings file can be written again.
    QVERIFY(QDir(file).removeRecursively());
    // The pane is built anew after each pick.
    QTRY_VERIFY_WITH_TIMEOUT(segment(1) && segment(1)->isVisible(), 30000);
    // Segment 1 is 100.
    QTest::mouseClick(segment(1), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window.saveNote(), saves, 30000);
    // The new pick reaches the store, so saving works again.
    QCOMPARE(h.stored().value("vt.limit").toInteger(), 100);
    // And the status line no longer says it.
    QTRY_COMPARE_WITH_TIMEOUT(h.model().statusLine().text(), scanned, 30000);
    QCOMPARE(h.model().statusLine().kind(), StatusKind::ok);
    window.done(QDialog::Accepted);
}

void SettingsPanesTest::fileDialogInTheWindowsLanguage_data()
{
    QTest::addColumn<bool>("korean");
    // A Documents folder decides where the dialog opens: there if present, else the home folder.
    QTest::addColumn<bool>("documents");   // the home folder has a Documents folder
    QTest::addColumn<QString>("exportTitle");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("folderType");
    // These three columns are the texts of Qt's file dialog list, read in the window's language
    // for the note file made below.
    QTest::addColumn<QString>("modified");   // of a file last changed on 5 March 2026 at 14:07
    QTest::addColumn<QString>("size");       // of a file of 4 bytes
    QTest::addColumn<QString>("fileType");
    // Without Documents first: Qt remembers the last folder its dialog showed for the process.
    QTest::newRow("en, no Documents folder") << false << false << "Export"
                                             << "&Save"
                                             << "Cancel"
                                             << "Folder"
                                             << "3/5/26 2:07 PM"
                                             << "4 bytes"
                                             << "CSV document";
    QTest::newRow("ko, no Documents folder") << true << false << "내보내기"
                                             << "저장(&S)"
                                             << "취소"
                                             << "폴더"
                                             << "26. 3. 5. 오후 2:07"
                                             << "4 바이트"
                                             << "CSV 문서";
    QTest::newRow("en") << false << true << "Export"
                        << "&Save"
                        << "Cancel"
                        << "Folder"
                        << "3/5/26 2:07 PM"
                        << "4 bytes"
                        << "CSV document";
    QTest::newRow("ko") << true << true << "내보내기"
                        << "저장(&S)"
                        << "취소"
                        << "폴더"
                        << "26. 3. 5. 오후 2:07"
                        << "4 바이트"
                        << "CSV 문서";
}

// The history pane's Export opens the desktop's own save dialog in a folder the owner knows
// (Documents, else home, never where the program happened to start), and Qt's texts in it read
// in the window's language: its buttons, a folder's type, a file's size and date. Cancelled,
// nothing is written.
void SettingsPanesTest::fileDialogInTheWindowsLanguage()
{
    QFETCH(bool, korean);
    QFETCH(bool, documents);
    QFETCH(QString, exportTitle);
    QFETCH(QString, save);
    QFETCH(QString, cancel);
    LanguageScope language(korean);
    // Documents is removed first so each row starts from a known state, and made again only for
    // rows that want it.
    const QString docs = QDir::home().filePath(QStringLiteral("Documents"));
    QVERIFY(QDir(docs).removeRecursively());
    if (documents)
        QVERIFY(QDir().mkpath(docs));
    // The guard removes Documents when the function ends, whether it passes or fails.
    auto cleanUp = qScopeGuard([&] { QDir(docs).removeRecursively(); });
    const QString start = documents ? docs : QDir::homePath();
    // The process's own folder must differ from where the dialog should open, or the folder check
    // could not tell them apart.
    QVERIFY(QDir::current() != QDir(start));
    // The "kept" folder gives the list a folder row whose type column can be checked.
    const QString folder = QDir(start).filePath(QStringLiteral("kept"));
    QVERIFY(QDir().mkpath(folder));
    auto removeFolder = qScopeGuard([&] { QDir(folder).removeRecursively(); });
    // The dialog lists CSV files only.
    const QString note = QDir(start).filePath(QStringLiteral("earlier.csv"));
    QFile noteFile(note);
    QVERIFY(noteFile.open(QIODevice::WriteOnly));
    noteFile.write("a,b\n");
    QVERIFY(noteFile.flush());
    // A fixed modification time makes the modified column predictable; the date text is checked in
    // both languages.
    QVERIFY(noteFile.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    noteFile.close();
    auto removeNote = qScopeGuard([&] { QFile::remove(note); });

    ModelHarness h;
    vt::test::seedHistory(h.store(), QDateTime::currentDateTime());
    // No prompts are passed, so the export goes through the window's own prompts, which show a
    // QFileDialog the timer below can find.
    SettingsWindow window(ViewParts::settings(h.model()), SettingsTab::history);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QAbstractButton *exportButton = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((exportButton = buttonTitled(window, exportTitle)) && exportButton->isEnabled(), 30000);

    QStringList buttons;
    QStringList cut;   // the columns not shown whole
    QString shownFolder;
    QHash<QString, QStringList> rows;   // name -> the texts of its columns
    bool answered = false;
    // The dialog may hold the click until it closes, so a timer started before the click looks for
    // it every 50 ms.
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            shownFolder = dialog->directory().absolutePath();
            // A dialog in the wrong folder is rejected at once, so the test fails on the folder
            // comparison instead of waiting.
            if (shownFolder != QDir(start).absolutePath()) {
                look.stop();
                answered = true;
                dialog->reject();
                return;
            }
            // The list is read on a thread of Qt's: looked at again until both rows are in.
            auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            if (!view || !view->model())
                return;
            rows.clear();
            const QModelIndex root = view->rootIndex();
            // Every row and column under the view's root is read; a row's first column, its name,
            // is the key.
            for (int r = 0; r < view->model()->rowCount(root); ++r) {
                QStringList texts;
                for (int c = 0; c < view->model()->columnCount(root); ++c)
                    texts << view->model()->index(r, c, root).data().toString();
                rows.insert(texts.value(0), texts);
            }
            // Both rows must have their type and date columns filled, or the next tick tries
            // again.
            if (rows.value(QStringLiteral("kept")).value(2).isEmpty()
                || rows.value(QStringLiteral("earlier.csv")).value(3).isEmpty())
                return;
            look.stop();
            // Every column within the list's width, as wide as its title and what it shows.
            QHeaderView *header = view->header();
            const QFontMetrics titleFont(header->font());
            const QFontMetrics textFont(view->font());
            for (int c = 0; c < header->count(); ++c) {
                const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
                // A column is cut if its right edge passes the viewport's width.
                if (header->sectionViewportPosition(c) + header->sectionSize(c) > view->viewport()->width())
                    cut << title + QStringLiteral(": past the list's edge");
                // The widest text counts the column's title and, except in the name column, every
                // row's text in the view's font.
                int widest = titleFont.horizontalAdvance(title);
                for (const QStringList &texts : std::as_const(rows))
                    widest = std::max(widest, c > 0 ? textFont.horizontalAdvance(texts.value(c)) : 0);
                if (header->sectionSize(c) < widest)
                    cut << title + QStringLiteral(": narrower than what it shows");
            }
            // The texts of the dialog's buttons are collected so they can be compared in the
            // window's language.
            for (QAbstractButton *b : dialog->findChild<QDialogButtonBox *>()->buttons())
                buttons << b->text();
            answered = true;
            dialog->reject();
        }
    });
    look.start(50);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    // Up to 60 s allows for the dialog's list being filled on another thread.
    QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
    QCOMPARE(shownFolder, QDir(start).absolutePath());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    // Both lists are sorted, so the order of the dialog's buttons does not matter.
    buttons.sort();
    QStringList expected{save, cancel};
    expected.sort();
    QCOMPARE(buttons, expected);
    QTEST(rows.value(QStringLiteral("kept")).value(2), "folderType");
    QTEST(rows.value(QStringLiteral("earlier.csv")).value(3), "modified");
    QTEST(rows.value(QStringLiteral("earlier.csv")).value(1), "size");
    QTEST(rows.value(QStringLiteral("earlier.csv")).value(2), "fileType");
    window.done(QDialog::Accepted);
    // The note is still the only CSV file, so rejecting the dialog wrote nothing.
    QCOMPARE(QDir(start).entryList(QStringList{QStringLiteral("*.csv")}, QDir::Files), QStringList{"earlier.csv"});
}

void SettingsPanesTest::historyButtons()
{
    ModelHarness h;
    SpamModel &m = h.model();
    // An empty history can be neither exported nor cleared.
    QVERIFY(!HistoryPaneModel::canExport(m.history()));
    QVERIFY(!HistoryPaneModel::canClear(m.history(), m.jobs()));
    ScanStore::Stats stats;
    stats.posts = 1;
    m.history().setStats(stats);
    // One post with no comments allows clearing but not exporting, since only comments make the
    // export.
    QVERIFY(!HistoryPaneModel::canExport(m.history()));
    QVERIFY(HistoryPaneModel::canClear(m.history(), m.jobs()));
    // A running removal job stops clearing; switching it off again allows it.
    m.jobs().set(JobState::Job::removal, true);
    QVERIFY(!HistoryPaneModel::canClear(m.history(), m.jobs()));
    m.jobs().set(JobState::Job::removal, false);
    stats.comments = 3;
    m.history().setStats(stats);
    // Three comments make the history exportable.
    QVERIFY(HistoryPaneModel::canExport(m.history()));
}

void SettingsPanesTest::exportLines_data()
{
    QTest::addColumn<bool>("korean");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("failedPrefix");
    QTest::addColumn<QString>("cleared");
    QTest::addColumn<QString>("question");
    // saved takes the path as %1, and the failure line begins with the prefix and goes on with the
    // reason.
    QTest::newRow("en") << false << "Saved to %1."
                        << "Couldn't save. "
                        << "History cleared."
                        << "0 stored comments and the post records will be removed. This cannot be undone.";
    QTest::newRow("ko") << true << "%1에 저장했습니다."
                        << "저장하지 못했습니다. "
                        << "기록을 지웠습니다."
                        << "저장된 댓글 0개와 게시물 기록을 지웁니다. 되돌릴 수 없습니다.";
}

void SettingsPanesTest::exportLines()
{
    QFETCH(bool, korean);
    LanguageScope language(korean);
    ModelHarness h;
    vt::test::seedHistory(h.store(), QDateTime::currentDateTime());
    ScriptedPrompts prompts;
    // The pane model takes the store, the history totals, the jobs, the catalog and the prompts;
    // no widget is made for it.
    HistoryPaneModel pane(h.model().store(), &h.model().history(), &h.model().jobs(), &h.model().catalog(), &prompts);

    // Cancelling changes nothing.
    pane.exportHistory(nullptr, QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    QCOMPARE(prompts.lastText, QStringLiteral("veltrane-history-2026-12-10.csv"));
    QCOMPARE(pane.message(), QString());

    // A failure line, then a success replaces it: it names the folder too, the home folder as ~.
    QTemporaryDir dir(QDir::home().filePath(QStringLiteral("exports-XXXXXX")));
    const QString shown = QStringLiteral("~/") + QFileInfo(dir.path()).fileName() + QStringLiteral("/out.csv");
    // A plain file named not-a-folder stands where the export wants a folder, so writing beneath
    // it fails.
    QFile blocker(dir.filePath("not-a-folder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompts.path = dir.filePath("not-a-folder/out.csv");
    pane.exportHistory(nullptr);
    // The export finishes on its own time, so the test waits until exporting() turns false.
    QTRY_VERIFY_WITH_TIMEOUT(!pane.exporting(), 60000);
    QVERIFY(pane.failed());
    QFETCH(QString, failedPrefix);
    // The line must carry something after the prefix, the reason for the failure.
    QVERIFY2(pane.message().startsWith(failedPrefix) && pane.message().size() > failedPrefix.size(),
             qPrintable(pane.message()));

    prompts.path = dir.filePath("out.csv");
    pane.exportHistory(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!pane.exporting(), 60000);
    QVERIFY(!pane.failed());
    QFETCH(QString, saved);
    // Success replaces the failure line, with the home folder shown as ~.
    QCOMPARE(pane.message(), saved.arg(shown));
    const QByteArray csv = readAll(dir.filePath("out.csv"));
    QVERIFY(csv.contains("casino"));
    // Lines end with CR LF, and the seeded history gives more than ten of them.
    QVERIFY(csv.count("\r\n") > 10);

    // Cancelling again keeps the earlier line.
    prompts.path.reset();
    pane.exportHistory(nullptr);
    QCOMPARE(pane.message(), saved.arg(shown));

    // currentDataTag names the row, so the expected cleared line follows the row's language.
    QCOMPARE(HistoryPaneModel::clearedMessage(),
             QTest::currentDataTag() == QByteArray("en") ? QStringLiteral("History cleared.")
                                                         : QStringLiteral("기록을 지웠습니다."));
    // The question for zero comments, in the row's language.
    QTEST(HistoryPaneModel::clearText(0), "question");
}

void SettingsPanesTest::shownPath_data()
{
    // %H the home folder.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    // Inside home the home part becomes ~.
    QTest::newRow("in Documents") << "%H/Documents/veltrane-history-2026-12-13.csv"
                                  << "~/Documents/veltrane-history-2026-12-13.csv";
    QTest::newRow("in home itself") << "%H/x.csv"
                                    << "~/x.csv";
    // The dots are resolved before comparing with home, so Documents/.. leaves the file in home
    // itself.
    QTest::newRow("spelled with dots") << "%H/Documents/../x.csv"
                                       << "~/x.csv";
    QTest::newRow("outside home") << "/srv/share/x.csv"
                                  << "/srv/share/x.csv";
    // A sibling whose name only starts with home's name is not inside home, so its path stays
    // whole.
    QTest::newRow("a folder whose name starts as home's") << "%H-other/x.csv"
                                                          << "%H-other/x.csv";
}

void SettingsPanesTest::shownPath()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    const QString home = QDir::homePath();
    // replace changes the fetched copies, turning %H into the real home path on both sides.
    QCOMPARE(HistoryPaneModel::shownPath(path.replace("%H", home)), shown.replace("%H", home));
}

void SettingsPanesTest::exportFailureKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("fault");
    // The store row breaks reading the history; the folder rows block writing the file.
    QTest::newRow("history cannot be read") << "store";
    // A read-only folder stops everyone but root; root is stopped by an immutable folder.
    QTest::newRow("folder not writable") << (geteuid() != 0 ? "folder" : "immutable");
}

void SettingsPanesTest::exportFailureKeepsEarlierFile()
{
    QFETCH(QString, fault);
    LanguageScope english(false);
    QTemporaryDir dir;
    const QString target = dir.filePath("history.csv");
    QFile earlier(target);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier export\r\n");
    earlier.close();

    ModelHarness h;
    // A directory at the database's path leaves nothing to read, so the export fails before it
    // writes.
    if (fault == "store")   // a folder where the database file should be
        QVERIFY(QDir().mkpath(h.folder() + "/scans.sqlite"));
    else
        vt::test::seedHistory(h.store(), QDateTime::currentDateTime());
    // The folder keeps read and enter rights only, so no new file can be made in it.
    if (fault == "folder")
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The guard clears the immutable flag even if a check fails, so the temporary folder can still
    // be deleted.
    auto unlock = qScopeGuard([&] {
        if (fault == "immutable")
            QProcess::execute("chattr", {"-i", dir.path()});
    });
    // If chattr cannot set the flag, the row is skipped rather than failed.
    if (fault == "immutable" && QProcess::execute("chattr", {"+i", dir.path()}) != 0)
        QSKIP("this file system or container cannot make a folder immutable");
    ScriptedPrompts prompts;
    prompts.path = target;
    HistoryPaneModel pane(h.model().store(), &h.model().history(), &h.model().jobs(), &h.model().catalog(), &prompts);
    pane.exportHistory(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!pane.exporting(), 60000);
    // Write rights come back before the checks, so a failing check still leaves a folder that can
    // be removed.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(pane.failed());
    QVERIFY(pane.message().startsWith("Couldn't save. "));
    // The earlier export is untouched, and no other file was left beside it.
    QCOMPARE(readAll(target), QByteArray("an earlier export\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"history.csv"});
}

void SettingsPanesTest::exportShowsProgressAndCancels_data()
{
    QTest::addColumn<bool>("korean");
    QTest::addColumn<QString>("exportTitle");
    QTest::addColumn<QString>("cancelTitle");
    QTest::addColumn<QString>("cancelled");
    QTest::newRow("en") << false << "Export"
                        << "Cancel"
                        << "Export cancelled.";
    QTest::newRow("ko") << true << "내보내기"
                        << "취소"
                        << "내보내기를 취소했습니다.";
}

void SettingsPanesTest::exportShowsProgressAndCancels()
{
    QFETCH(bool, korean);
    QFETCH(QString, exportTitle);
    QFETCH(QString, cancelTitle);
    LanguageScope language(korean);
    ModelHarness h;
    vt::test::seedHistory(h.store(), QDateTime::currentDateTime());
    // The history is given the store's real totals, so the pane enables Export.
    h.model().history().setStats(h.store().stats());
    QTemporaryDir dir;
    const QString target = dir.filePath("history.csv");
    QFile earlier(target);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier export\r\n");
    earlier.close();
    ScriptedPrompts prompts;
    prompts.path = target;
    HistoryPane pane(&h.model().ownerSettings(), h.model().store(), &h.model().history(), &h.model().jobs(),
                     &h.model().catalog(), &prompts);
    pane.resize(700, 600);
    pane.show();
    auto button = [&](const QString &title) -> QAbstractButton * {
        for (QAbstractButton *b : pane.findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text() == title)
                return b;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(button(exportTitle), 30000);

    // A long post keeps the export busy for a while (a writer no longer holds up its reads): the
    // owner cancels it part way.
    QVERIFY(h.store().remember("youtube", "https://www.youtube.com/watch?v=longpost001",
                               vt::test::makePage("long", 300000), std::nullopt, QDateTime::currentDateTime()));
    QTest::mouseClick(button(exportTitle), Qt::LeftButton);
    // While exporting, Cancel replaces Export and the progress bar shows.
    QTRY_VERIFY_WITH_TIMEOUT(button(cancelTitle), 30000);
    QVERIFY(pane.paneModel()->exporting());
    QProgressBar *bar = pane.findChild<QProgressBar *>();
    QVERIFY(bar && bar->isVisible());
    QVERIFY(!button(exportTitle));
    QTest::mouseClick(button(cancelTitle), Qt::LeftButton);
    // The cancel finishes on its own, so the test waits for exporting() to turn false before
    // reading the line.
    QTRY_VERIFY_WITH_TIMEOUT(!pane.paneModel()->exporting(), 60000);
    QTEST(pane.paneModel()->message(), "cancelled");
    // Export comes back, and the earlier file is untouched, with no partial file left beside it.
    QTRY_VERIFY_WITH_TIMEOUT(button(exportTitle), 30000);
    QCOMPARE(readAll(target), QByteArray("an earlier export\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"history.csv"});

    // Without Cancel the same button writes the file, and the bar went to the end on the way.
    QTest::mouseClick(button(exportTitle), Qt::LeftButton);
    // The spy is made after the click, which is enough because the export runs on after the click
    // returns.
    QSignalSpy progress(pane.paneModel(), &HistoryPaneModel::exportProgress);
    QTRY_VERIFY_WITH_TIMEOUT(!pane.paneModel()->exporting(), 60000);
    QVERIFY(!pane.paneModel()->failed());
    // The file starts with the UTF-8 byte-order mark and then the header row.
    QVERIFY(readAll(target).startsWith("\xEF\xBB\xBF"
                                       "site,post,"));
    QVERIFY(!progress.isEmpty());
    // The last progress signal carries equal first and second arguments, the bar at its end.
    QCOMPARE(progress.last().at(0).toLongLong(), progress.last().at(1).toLongLong());
}

void SettingsPanesTest::exportRefusesOwnFiles_data()
{
    // %H the history file, %F its folder and %N that folder's name, %D the data folder, %S the
    // settings file. A link: the dialog answers a link elsewhere that leads to the target. Through
    // another name of a folder: the dialog answers the target reached through another mount of
    // `folder` (root only) or through a link to it.
    QTest::addColumn<QString>("target");
    // link: the prompt answers a symbolic link elsewhere that points at the target, not the target
    // itself.
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("hard");         // a hard link, another name of the very file
    QTest::addColumn<QString>("through");   // "", "mount" or "link"
    QTest::addColumn<QString>("folder");
    QTest::newRow("the history file") << "%H" << false << false << ""
                                      << "";
    QTest::newRow("the history file, spelled otherwise") << "%F/../%N/.//scans.sqlite" << false << false << ""
                                                         << "";
    QTest::newRow("a link to the history file") << "%H" << true << false << ""
                                                << "";
    QTest::newRow("a link to its journal") << "%H-journal" << true << false << ""
                                           << "";
    QTest::newRow("the account file") << "%D/account.json" << false << false << ""
                                      << "";
    QTest::newRow("a new file in the data folder") << "%D/history.csv" << false << false << ""
                                                   << "";
    QTest::newRow("a link into the data folder") << "%D/history.csv" << true << false << ""
                                                 << "";
    QTest::newRow("the settings file") << "%S" << false << false << ""
                                       << "";
    QTest::newRow("a hard link to the history file") << "%H" << false << true << ""
                                                     << "";
    QTest::newRow("a data subfolder through another mount of the data folder")
        << "%D/sub/history.csv" << false << false << "mount"
        << "%D";
    QTest::newRow("a data subfolder through a link to the data folder")
        << "%D/sub/history.csv" << false << false << "link"
        << "%D";
    QTest::newRow("the journal, not made yet, through another mount of its folder")
        << "%H-journal" << false << false << "mount"
        << "%F";
}

void SettingsPanesTest::exportRefusesOwnFiles()
{
    QFETCH(QString, target);
    QFETCH(bool, link);
    QFETCH(bool, hard);
    QFETCH(QString, through);
    QFETCH(QString, folder);
    LanguageScope english(false);
    ModelHarness h;
    vt::test::seedHistory(h.store(), QDateTime::currentDateTime());
    h.model().history().setStats(h.store().stats());
    const QString history = h.store().path();
    // sub is made in the data folder for the rows that reach it through another mount or a link.
    QVERIFY(QDir().mkpath(DataFolder::path() + "/sub"));
    // An account file with content gives the account-file row something the export must not
    // replace.
    QFile account(DataFolder::path() + "/account.json");
    QVERIFY(account.open(QIODevice::WriteOnly));
    account.write("{\"token\":\"t\"}");
    account.close();
    const QString historyFolder = QFileInfo(history).absolutePath();
    // Expands the placeholders; "%F/../%N/.//scans.sqlite" goes up out of the history's folder and
    // back in by name, reaching the same file spelled otherwise.
    const auto expand = [&](QString pattern) {
        return pattern.replace("%H", history)
            .replace("%F", historyFolder)
            .replace("%N", QFileInfo(historyFolder).fileName())
            .replace("%D", DataFolder::path())
            .replace("%S", AppSettings::defaultPath());
    };
    target = expand(target);
    folder = expand(folder);
    QTemporaryDir elsewhere;
    ScriptedPrompts prompts;
    prompts.path = target;
    if (link) {
        prompts.path = elsewhere.filePath("export.csv");
        // A symbolic link elsewhere points at the target, which may not exist yet, as in the
        // journal row.
        QVERIFY(QFile::link(target, *prompts.path));
    }
    if (hard) {
        prompts.path = elsewhere.filePath("export.csv");
        // POSIX link makes a second name for the very same file, which must succeed for the row to
        // mean anything.
        QVERIFY(::link(QFile::encodeName(target).constData(), QFile::encodeName(*prompts.path).constData()) == 0);
    }
    const QString other = elsewhere.filePath("other");
    // The guard detaches the extra mount on any exit, so the temporary folder can be removed.
    auto unmount = qScopeGuard([&] {
        if (through == "mount")
            ::umount2(QFile::encodeName(other).constData(), MNT_DETACH);
    });
    if (through == "mount") {
        QVERIFY(QDir().mkpath(other));
        // A bind mount shows the folder again at other; without root this fails and the row is
        // skipped.
        if (::mount(QFile::encodeName(folder).constData(), QFile::encodeName(other).constData(), nullptr, MS_BIND,
                    nullptr)
            != 0)
            QSKIP("another mount of a folder can be made only by root");
    } else if (through == "link") {
        QVERIFY(QFile::link(folder, other));
    }
    // The target is reached through other: "%D/sub/history.csv" with folder "%D" becomes
    // other/sub/history.csv.
    if (!through.isEmpty())
        prompts.path = other + target.mid(folder.size());
    // Whether the target existed and what it held are kept, so the checks can show the refused
    // export changed nothing.
    const bool existed = QFileInfo::exists(target);
    const QByteArray before = readAll(target);

    HistoryPane pane(&h.model().ownerSettings(), h.model().store(), &h.model().history(), &h.model().jobs(),
                     &h.model().catalog(), &prompts);
    pane.resize(700, 600);
    pane.show();
    QTRY_VERIFY_WITH_TIMEOUT(buttonTitled(pane, "Export"), 60000);
    QTest::mouseClick(buttonTitled(pane, "Export"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!pane.paneModel()->exporting(), 60000);
    // The export must fail, and its line must say the target is one of the program's own files.
    QVERIFY2(pane.paneModel()->failed(), qPrintable(pane.paneModel()->message()));
    QTRY_VERIFY2_WITH_TIMEOUT(resultLine(pane).startsWith("\u26A0 Couldn't save. ") && resultLine(pane).contains("own"),
                              qPrintable(resultLine(pane)), 60000);
    QCOMPARE(QFileInfo::exists(target), existed);
    QCOMPARE(readAll(target), before);
    // The history is as it was.
    QCOMPARE(h.store().stats(), h.model().history().stats());
    QVERIFY(h.store().isOpen());
}

void SettingsPanesTest::exportNeverReplacesWhatIsNoFile_data()
{
    // What stands at the chosen name: the export would rename its finished file over it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("link");   // the name is a link to it
    QTest::newRow("a pipe") << "pipe" << false;
    QTest::newRow("a link to a pipe") << "pipe" << true;
    QTest::newRow("a socket") << "socket" << false;
    QTest::newRow("a device") << "device" << false;
    QTest::newRow("a link to a device") << "device" << true;
}

void SettingsPanesTest::exportNeverReplacesWhatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, link);
    LanguageScope english(false);
    QTemporaryDir dir;
    // Never the system's own nodes: each is made here, a device only by root (one like the null
    // device, which a failing export would replace with a file of its own).
    const QString node = dir.filePath("history.csv");
    const QByteArray name = QFile::encodeName(node);
    // The bound socket stays open for the whole test and the guard closes it on any exit.
    int socketFd = -1;
    auto closeSocket = qScopeGuard([&] {
        if (socketFd >= 0)
            ::close(socketFd);
    });
    // The node's file type is kept so it can be checked afterwards that the node itself is still
    // there.
    mode_t type = 0;
    if (kind == "pipe") {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
        type = S_IFIFO;
    } else if (kind == "socket") {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        // The name must fit in sun_path with room for the terminating zero, which the
        // zero-initialised address already holds.
        QVERIFY(size_t(name.size()) < sizeof at.sun_path);
        std::memcpy(at.sun_path, name.constData(), size_t(name.size()));
        QVERIFY(::bind(socketFd, reinterpret_cast<const sockaddr *>(&at), sizeof at) == 0);
        type = S_IFSOCK;
    } else {
        // Making a character device needs root, so without it the row is skipped.
        if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("a device can be made only by root");
        type = S_IFCHR;
    }
    QString chosen = node;
    // In the link rows the chosen name is a symbolic link to the node, and the message names that
    // link.
    if (link) {
        chosen = dir.filePath("export.csv");
        QVERIFY(QFile::link(node, chosen));
    }
    // The listing includes System entries so that pipes, sockets and devices are counted too.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    ModelHarness h;
    vt::test::seedHistory(h.store(), QDateTime::currentDateTime());
    h.model().history().setStats(h.store().stats());
    ScriptedPrompts prompts;
    prompts.path = chosen;
    HistoryPane pane(&h.model().ownerSettings(), h.model().store(), &h.model().history(), &h.model().jobs(),
                     &h.model().catalog(), &prompts);
    pane.resize(700, 600);
    pane.show();
    QTRY_VERIFY_WITH_TIMEOUT(buttonTitled(pane, "Export"), 60000);
    QTest::mouseClick(buttonTitled(pane, "Export"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!pane.paneModel()->exporting(), 60000);
    QVERIFY2(pane.paneModel()->failed(), qPrintable(pane.paneModel()->message()));
    // The expected message names the chosen file, whether it is the node or the link to it.
    QTRY_COMPARE_WITH_TIMEOUT(resultLine(pane),
                              QStringLiteral("\u26A0 Couldn't save. history.csv is a device, pipe or socket, not a "
                                             "file. Choose another name.")
                                  .replace("history.csv", QFileInfo(chosen).fileName()),
                              60000);
    struct stat after { };
    // lstat does not follow links, so this checks the node at history.csv itself kept its type.
    QVERIFY(::lstat(name.constData(), &after) == 0);
    QCOMPARE(after.st_mode & S_IFMT, type);
    // Nothing was left beside it either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
}

void SettingsPanesTest::exportToFullDisk_data()
{
    QTest::addColumn<bool>("korean");
    QTest::addColumn<QString>("said");
    QTest::newRow("en") << false << "Couldn't save. The disk is full.";
    QTest::newRow("ko") << true << "저장하지 못했습니다. 디스크가 가득 찼습니다.";
}

void SettingsPanesTest::exportToFullDisk()
{
    QFETCH(bool, korean);
    QFETCH(QString, said);
    LanguageScope language(korean);
    QTemporaryDir dir;
    // A disk of its own, small enough to fill.
    if (::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=256k,mode=0700")
        != 0)
        QSKIP("a small disk can be mounted only by root");
    auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH); });
    const QString target = dir.filePath("history.csv");
    QFile earlier(target);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier export\r\n");
    earlier.close();
    QFile filler(dir.filePath("filler"));
    // The filler is written unbuffered, so the loop stops at the first short write, once the disk
    // is full.
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) { }
    filler.close();

    ModelHarness h;
    vt::test::seedHistory(h.store(), QDateTime::currentDateTime());
    h.model().history().setStats(h.store().stats());
    ScriptedPrompts prompts;
    prompts.path = target;
    HistoryPane pane(&h.model().ownerSettings(), h.model().store(), &h.model().history(), &h.model().jobs(),
                     &h.model().catalog(), &prompts);
    pane.resize(700, 600);
    pane.show();
    const QString exportTitle = korean ? QStringLiteral("내보내기") : QStringLiteral("Export");
    QTRY_VERIFY_WITH_TIMEOUT(buttonTitled(pane, exportTitle), 60000);
    QTest::mouseClick(buttonTitled(pane, exportTitle), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!pane.paneModel()->exporting(), 60000);
    QVERIFY2(pane.paneModel()->failed(), qPrintable(pane.paneModel()->message()));
    // Only the start is compared, the full-disk sentence after the warning sign.
    QTRY_VERIFY2_WITH_TIMEOUT(resultLine(pane).startsWith("\u26A0 " + said), qPrintable(resultLine(pane)), 60000);
    QCOMPARE(readAll(target), QByteArray("an earlier export\r\n"));
    // Only the filler and the earlier export remain, so the failed export left no file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"filler", "history.csv"}));
}

void SettingsPanesTest::clearAsksFirstAndKeepsMonitored()
{
    LanguageScope english(false);
    ModelHarness h;
    const vt::test::SeededHistory seeded = vt::test::seedHistory(h.store(), QDateTime::currentDateTime());
    h.model().history().setStats(h.store().stats());
    ScriptedPrompts prompts;
    HistoryPaneModel pane(h.model().store(), &h.model().history(), &h.model().jobs(), &h.model().catalog(), &prompts);

    // Declined: one question with the seeded number of comments, nothing removed and no line
    // shown.
    prompts.answer = false;
    pane.confirmClear(nullptr);
    QCOMPARE(prompts.asked, 1);
    QCOMPARE(prompts.lastText,
             QStringLiteral("%1 stored comments and the post records will be removed. This cannot be "
                            "undone.")
                 .arg(seeded.comments));
    QCOMPARE(h.store().stats().comments, seeded.comments);
    QCOMPARE(pane.message(), QString());

    // While a job runs nothing is cleared, and the line says so.
    prompts.answer = true;
    // A running scan stops clearing even after a yes, and the line says why.
    h.model().jobs().set(JobState::Job::scan, true);
    pane.confirmClear(nullptr);
    QVERIFY(pane.failed());
    QCOMPARE(pane.message(),
             QStringLiteral("Couldn't clear the history. Try again when the scan or deletion has ended."));
    QCOMPARE(h.store().stats().comments, seeded.comments);
    h.model().jobs().set(JobState::Job::scan, false);

    // Cleared: comments are gone but the one watched post stays, so monitoring goes on.
    pane.confirmClear(nullptr);
    QVERIFY(!pane.failed());
    QCOMPARE(pane.message(), QStringLiteral("History cleared."));
    const ScanStore::Stats after = h.store().stats();
    QCOMPARE(after.comments, 0);
    QCOMPARE(after.posts, 1);
    QCOMPARE(after.watched, 1);
    QVERIFY(h.store().post(seeded.youtubePost).has_value());
    // The history's totals catch up with the store on their own time, so the test waits for them.
    QTRY_COMPARE_WITH_TIMEOUT(h.model().history().stats(), after, 30000);
}

void SettingsPanesTest::windowTabs()
{
    LanguageScope english(false);
    ModelHarness h({{"vt.aiOn", true}});
    vt::test::seedHistory(h.store(), QDateTime::currentDateTime());
    ScriptedPrompts prompts;
    SettingsWindow window(ViewParts::settings(h.model()), SettingsTab::ai, nullptr, &prompts);
    // The window takes a fixed size before it is ever shown.
    QCOMPARE(window.size(), QSize(860, 640));
    QVERIFY(qobject_cast<AIPane *>(window.pane()));
    // "Sign in" in the AI pane moves to the account tab without closing.
    emit static_cast<AIPane *>(window.pane())->openAccount();
    QCOMPARE(window.tab(), SettingsTab(SettingsTab::account));
    window.setTab(SettingsTab::basic);
    QVERIFY(qobject_cast<BasicPane *>(window.pane()));
    window.setTab(SettingsTab::history);
    QVERIFY(qobject_cast<HistoryPane *>(window.pane()));
    // Shown: the totals are counted again once, and come from the history's thread.
    QCOMPARE(h.model().history().stats().comments, 0);
    // WA_DontShowOnScreen lets show() run its handling without drawing a window on screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(h.model().history().stats().comments > 0, 30000);
    // The harness is not signed in here, so the AI tab reads as needing sign-in.
    QCOMPARE(window.statusShown(SettingsTab::ai), QStringLiteral("Sign-in needed"));
    // The sidebar may break the line where the status joins its facts with " · ", so the breaks
    // are turned back before comparing.
    QCOMPARE(window.statusShown(SettingsTab::history).replace(u'\n', QStringLiteral(" · ")),
             SettingsTab::status(SettingsTab::history, h.model().ownerSettings(), h.model().history(), h.account()));
    // The sidebar follows the model.
    h.model().ownerSettings().set(OwnerSettings::Key::aiOn, false);
    QCOMPARE(window.statusShown(SettingsTab::ai), QStringLiteral("Off"));
    // Return in a text field belongs to the field; elsewhere it closes the window.
    window.setTab(SettingsTab::basic);
    auto *field = static_cast<BasicPane *>(window.pane())->keywordField();
    field->setFocus();
    field->setText("spammy");
    QTest::keyClick(field, Qt::Key_Return);
    // Return was taken by the field, so the window stays open and the word is added.
    QVERIFY(window.isVisible());
    QVERIFY(h.model().ownerSettings().keywords().contains("spammy"));
    window.done(QDialog::Accepted);
}

// Every status of the window's list of tabs reads whole in its row, in both languages: a long one
// goes on in a second line (broken where its facts are joined, or between words), none is cut.
void SettingsPanesTest::sidebarShowsStatusWhole_data()
{
    // The same rows as status, whose en and ko columns are not used here; both languages are tried
    // in each row.
    status_data();
}

void SettingsPanesTest::sidebarShowsStatusWhole()
{
    QFETCH(int, tab);
    QFETCH(QVariantMap, preset);
    QFETCH(bool, signedIn);
    QFETCH(int, comments);
    const SettingsTab t = SettingsTab::Value(tab);
    // A fresh harness and window are built for each language, so nothing carries over from the
    // first pass.
    for (const bool korean : {false, true}) {
        LanguageScope language(korean);
        ModelHarness h(preset, signedIn);
        ScriptedPrompts prompts;
        SettingsWindow window(ViewParts::settings(h.model()), t, nullptr, &prompts);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        // Totals set after the window's own count are the newer ones.
        ScanStore::Stats stats;
        stats.comments = comments;
        h.model().history().setStats(stats);
        // The status text is built here without a locale argument, the same way the window's
        // sidebar is compared against it.
        const QString status = SettingsTab::status(t, h.model().ownerSettings(), h.model().history(), h.account());
        const QString shown = window.statusShown(t);
        // The label is found by the exact text the sidebar shows; the last visible match wins.
        QLabel *label = nullptr;
        for (QLabel *l : window.findChildren<QLabel *>())
            if (l->isVisible() && l->text() == shown)
                label = l;
        QVERIFY2(label, qPrintable(shown));
        const QString said = QStringLiteral("%1 shows \"%2\" in %3 px").arg(status, shown).arg(label->width());
        // Whole: the same words in the same order, a line break standing for a joint or a space.
        const auto words = [](QString text) {
            return text.replace(u'\n', u' ').replace(QStringLiteral(" · "), QStringLiteral(" "));
        };
        QVERIFY2(words(shown) == words(status), qPrintable(said));
        // Each line must be non-empty, must not start or end with a dot, and must fit in the
        // label's content width.
        for (const QString &line : shown.split(u'\n')) {
            QVERIFY2(!line.isEmpty() && !line.startsWith(QStringLiteral("·")) && !line.endsWith(QStringLiteral("·")),
                     qPrintable(said));
            QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width(), qPrintable(said));
        }
        // The row holds all its lines.
        QTRY_VERIFY2_WITH_TIMEOUT(label->height() >= label->sizeHint().height()
                                      && label->geometry().bottom() <= label->parentWidget()->contentsRect().bottom(),
                                  qPrintable(said), 30000);
    }
}

void SettingsPanesTest::oneSettingsWindowAtATime()
{
    ModelHarness h;
    QWidget mainWindow;
    ScriptedPrompts prompts;
    // The opener makes settings windows for the main window, using the scripted prompts.
    SettingsOpener opener(ViewParts::settings(h.model()), &mainWindow, &prompts);
    QVERIFY(!opener.window());
    // open returns the window it shows, so a fresh request gives a non-null window on the asked
    // tab.
    QVERIFY(opener.open(SettingsTab::account));
    QCOMPARE(opener.window()->tab(), SettingsTab(SettingsTab::account));
    // Asked again while open: the same window moves to the asked tab.
    SettingsWindow *first = opener.window();
    first->setTab(SettingsTab::basic);
    opener.open(SettingsTab::account);
    QCOMPARE(opener.window(), first);
    QCOMPARE(first->tab(), SettingsTab(SettingsTab::account));
    // open hands back the same window, now moved to the asked tab.
    QCOMPARE(opener.open(SettingsTab::ai), first);
    QCOMPARE(first->tab(), SettingsTab(SettingsTab::ai));
    // Closed, it is gone; the next request makes a new one.
    first->accept();
    // The window pointer clears after the window closes, not at once, so the test waits for it.
    QTRY_VERIFY_WITH_TIMEOUT(!opener.window(), 30000);
    QVERIFY(opener.open(SettingsTab::history));
    QCOMPARE(opener.window()->tab(), SettingsTab(SettingsTab::history));
    opener.window()->accept();
}

int main(int argc, char **argv)
{
    // Called before the QApplication is made; qExec then runs every private slot with its rows.
    vt::test::isolateUserFolders();
    QApplication app(argc, argv);
    SettingsPanesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_panes.moc"
