/*
 * Renders each named settings, statistics or trend view to an image, in English or Korean. Each
 * call builds its own settings file and scan store in a temporary directory, seeds history (except
 * for the empty-statistics view), starts a fake service with an account client, and then builds
 * the spam model. It then builds the widget the view name picks, shows it off-screen and grabs it.
 * Every object lives on the stack, so nothing carries over between calls.
 */
#include "SettingsGallery.h"

#include "Await.h"
#include "FakeService.h"
#include "HistoryFixture.h"
#include "LanguageScope.h"

#include "Base/AppSettings.h"
#include "Dashboard/StatisticsSheet.h"
#include "Dashboard/TrendChart.h"
#include "Scan/SpamModel.h"
#include "Service/VeltraneAccount.h"
#include "Settings/AccountPane.h"
#include "Settings/AccountPaneState.h"
#include "Settings/SettingsPrompts.h"
#include "Settings/SettingsWindow.h"
#include "Shell/ViewParts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <memory>

namespace vt::test {

namespace {

// The gallery never asks anything.
class SilentPrompts : public SettingsPrompts {
public:
    std::optional<QString> saveCsv(QWidget *, const QString &, const QString &) override { return std::nullopt; }
    // Every confirmation is declined, and saveCsv never picks a file, so no picture can block on a
    // dialog or write anywhere.
    bool confirm(QWidget *, const QString &, const QString &, const QString &, const QString &) override
    {
        return false;
    }
};

// Lets queued rebuilds and layouts settle.
void settle()
{
    // Five passes of at most 50 ms each, because events handled in one pass can post more events
    // that only a later pass reaches.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

QImage picture(QWidget *widget)
{
    // The widget is laid out and polished as if shown, but no window appears on screen; grab()
    // then paints it into an image.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->show();
    settle();
    return widget->grab().toImage();
}

}   // namespace

// The only names renderSettingsView accepts; any other name yields a null image.
QStringList settingsGalleryViews()
{
    return {QStringLiteral("settings-ai"),
            QStringLiteral("settings-basic"),
            QStringLiteral("settings-history"),
            QStringLiteral("settings-account"),
            QStringLiteral("settings-account-email"),
            QStringLiteral("settings-account-signed-in"),
            QStringLiteral("statistics"),
            QStringLiteral("statistics-empty"),
            QStringLiteral("trend")};
}

QImage renderSettingsView(const QString &view, bool korean)
{
    if (!settingsGalleryViews().contains(view))
        return {};
    LanguageScope language(korean);
    // Declared before the settings and store so that it is destroyed after them; its files are
    // removed when the call returns.
    QTemporaryDir dir;
    AppSettings settings(dir.filePath(QStringLiteral("settings.json")));
    settings.setValue(QStringLiteral("vt.keywords"),
                      QStringList{QStringLiteral("telegram"), QStringLiteral("카지노"), QStringLiteral("free money")});
    settings.setValue(QStringLiteral("vt.limit"), 300);
    settings.setValue(QStringLiteral("vt.noLikesOnly"), true);
    settings.setValue(QStringLiteral("vt.minLikes"), 5);
    ScanStore store(dir.filePath(QStringLiteral("scans.sqlite")));
    const QDateTime now = QDateTime::currentDateTime();
    // The empty-statistics view skips seeding, so its sheet reads an empty store.
    if (view != QLatin1String("statistics-empty")) {
        const SeededHistory seeded = seedHistory(store, now);
        // One post's last check was stopped while the page collected.
        if (std::optional<ScanStore::Post> post = store.post(seeded.youtubePost)) {
            post->partial = QStringLiteral("partialStopped");
            store.record(*post);
        }
    }

    FakeService service;
    service.start();
    // False only for the email view.
    service.deviceAccounts = view != QLatin1String("settings-account-email");
    // Opening the window would fetch a device account; keep the signed-out card in the picture.
    if (view != QLatin1String("settings-account-signed-in"))
        service.fail(QStringLiteral("api/device/new"), FakeService::Fault::withStatus(503), -1);
    VeltraneAccount account(QUrl(service.url()), QString());
    // Any exception from sign-in or refresh is swallowed, and the window is still built from
    // whatever state the account reached.
    try {
        if (view == QLatin1String("settings-account-signed-in")) {
            service.addAccount(QStringLiteral("owner@example.com"), QStringLiteral("correct horse"));
            await(account.authenticate(false, QStringLiteral("owner@example.com"), QStringLiteral("correct horse")));
        }
        await(account.refresh(false));
    } catch (...) {
        // A picture of whatever state the client reached.
    }
    SpamModel model(nullptr, nullptr, &account, &store, &settings);
    model.history().setStats(store.stats());
    SilentPrompts prompts;

    // Both statistics views wait up to 60 s for the sheet, polling in 50 ms slices; on timeout the
    // picture is taken anyway.
    if (view == QLatin1String("statistics") || view == QLatin1String("statistics-empty")) {
        StatisticsSheet sheet(&model.catalog(), &model.jobs());
        // Its figures are read off the window's thread; the picture waits for them.
        const QDeadlineTimer until(60000);
        while (!sheet.isReady() && !until.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return picture(&sheet);
    }
    if (view == QLatin1String("trend")) {
        // A 90-day window ending now, drawn 904 px wide at the chart's own preferred height.
        TrendChart chart(model.catalog().dashboard(90, now).daily);
        chart.resize(904, chart.sizeHint().height());
        return picture(&chart);
    }
    // The default covers "settings-ai"; the startsWith test below sends all three account views to
    // the account tab.
    SettingsTab tab = SettingsTab::ai;
    if (view == QLatin1String("settings-basic"))
        tab = SettingsTab::basic;
    else if (view == QLatin1String("settings-history"))
        tab = SettingsTab::history;
    else if (view.startsWith(QLatin1String("settings-account")))
        tab = SettingsTab::account;
    SettingsWindow window(ViewParts::settings(model), tab, nullptr, &prompts);
    if (view == QLatin1String("settings-account-email")) {
        // If the pane is not an AccountPane the cast gives null and the email step is skipped.
        if (auto *pane = qobject_cast<AccountPane *>(window.pane())) {
            pane->state()->setEmail(QStringLiteral("owner@example.com"));
            pane->state()->sendCode();
            QDeadlineTimer deadline(20000);
            // Blocks until an event arrives or 20 ms pass, and stops once the code request is no
            // longer busy or after 20 s.
            while (pane->state()->busy() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        }
    }
    return picture(&window);
}

}   // namespace vt::test
