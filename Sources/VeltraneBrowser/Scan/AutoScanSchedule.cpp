/*
 * Runs the automatic channel scan on a timer. start() arms a loop coroutine that waits the first
 * delay and then calls ifDue() every periodMs until stop() or the object's end. ifDue() scans only
 * when the settings make a scan due, no job is working, the application is not the active one but
 * its window is on screen, no sign-in or load is under way, and the catalog has providers. It then
 * records the time, awaits channelScan, counts the rows this run scanned and posts one desktop
 * notice. Each start() hands the loop its own shared flag, so a loop from an earlier start ends by
 * itself.
 */
#include "Scan/AutoScanSchedule.h"

#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "Scan/DesktopNotifier.h"
#include "Scan/JobState.h"
#include "Scan/OwnerSettings.h"
#include "Scan/PostCatalog.h"

#include <QCoro/QCoroTimer>
#include <QGuiApplication>
#include <QWindow>

#include <chrono>
#include <cmath>

namespace {

// Upper bound of a first delay, in seconds (one day); both firstDelay() and start() clamp to it.
constexpr double kLongestFirstDelay = 86400;

}   // namespace

const QString AutoScanSchedule::noticeKey = QStringLiteral("vt.autoscan");

AutoScanSchedule::AutoScanSchedule(OwnerSettings &settings, JobState &jobs, PostCatalog &catalog, Browser *browser,
                                   ChannelScan scan, QObject *parent)
    : QObject(parent)
    , channelScan(std::move(scan))
    , m_settings(settings)
    , m_jobs(jobs)
    , m_catalog(catalog)
    , m_browser(browser)
{
}

double AutoScanSchedule::firstDelay(const QByteArray &value)
{
    bool ok = false;
    // An unreadable value or NaN gives defaultFirst; anything else is clamped to 0..86400, so "-5"
    // checks at once and "1e6" waits a day.
    const double seconds = value.trimmed().toDouble(&ok);
    if (!ok || std::isnan(seconds))
        return defaultFirst;
    return std::clamp(seconds, 0.0, kLongestFirstDelay);
}

void AutoScanSchedule::start(double firstCheck)
{
    // Turns the previous loop's flag false first, so it ends at its next check and two loops never
    // run together.
    stop();
    if (std::isnan(firstCheck))
        firstCheck = defaultFirst;
    // A fresh flag per start: an old loop keeps its own pointer and sees only its own flag go
    // false.
    m_alive = std::make_shared<bool>(true);
    loop(m_alive, std::clamp(firstCheck, 0.0, kLongestFirstDelay));
}

void AutoScanSchedule::stop()
{
    if (m_alive)
        *m_alive = false;
    m_alive.reset();
}

bool AutoScanSchedule::running() const
{
    return m_alive && *m_alive;
}

QCoro::Task<void> AutoScanSchedule::loop(std::shared_ptr<bool> alive, double firstCheck)
{
    QPointer<AutoScanSchedule> self(this);
    // Seconds to milliseconds, e.g. 2.5 becomes 2500.
    co_await QCoro::sleepFor(std::chrono::milliseconds(qint64(firstCheck * 1000)));
    while (*alive && self) {
        co_await ifDue();
        // Checked again after the await: stop() or the object's destruction may have come while
        // ifDue() ran.
        if (!*alive || !self)
            co_return;
        co_await QCoro::sleepFor(std::chrono::milliseconds(periodMs));
    }
}

// Uses the window set by setBrowserWindow(), else the first visible top-level window of a GUI
// application; true only for a visible, exposed, unminimized window.
bool AutoScanSchedule::windowOnScreen() const
{
    if (!m_browser)
        return false;
    QWindow *window = m_browserWindow.data();
    if (!window && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->isVisible()) {
                window = w;
                break;
            }
        }
    }
    if (!window || !window->isVisible() || !window->isExposed())
        return false;
    return !(window->windowStates() & Qt::WindowMinimized);
}

QCoro::Task<void> AutoScanSchedule::ifDue()
{
    const QDateTime now = QDateTime::currentDateTime();
    // An autoScanHours below 1 turns automatic scans off.
    if (m_settings.autoScanHours() < 1 || !m_settings.autoScanTimeDue(now) || m_jobs.working())
        co_return;
    // A set applicationActive hook replaces Qt's application state; either way a scan never starts
    // while the application is active, nor without a GUI application.
    if (applicationActive) {
        if (applicationActive())
            co_return;
    } else {
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            co_return;
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            co_return;
    }
    if (!windowOnScreen())
        co_return;
    // Not from under a sign-in page either: the owner, away for a moment, may be halfway through it.
    if (!m_browser || m_browser->accounts()->isAuthenticating() || m_browser->accounts()->signInShown()
        || m_browser->isLoading())
        co_return;
    if (m_catalog.providers().isEmpty())
        co_return;
    // Written first, so that a run that fails or is stopped still counts as the last one.
    m_settings.setLastAutoScan(now);
    // channelScan may outlive this object; self tells whether it is still there afterwards.
    QPointer<AutoScanSchedule> self(this);
    if (channelScan)
        co_await channelScan();
    if (!self)
        co_return;
    // Only the posts this run scanned count: rows scanned before it (the history the list shows
    // after the run) do not. Stored scan times may have whole seconds only.
    const QDateTime since = now.addSecs(-1);
    int scanned = 0;
    int flagged = 0;
    for (const ChannelPost &p : m_catalog.rows()) {
        if (p.state == ChannelPost::State::done && p.scannedAt && *p.scannedAt >= since) {
            ++scanned;
            flagged += p.flagged;
        }
    }
    const Notice told = notice(scanned, flagged);
    notify(told.title, told.body);
}

AutoScanSchedule::Notice AutoScanSchedule::notice(int scanned, int flagged)
{
    // Example: scanned 3, flagged 2 gives "2 suspected comments" and "Scanned 3 posts
    // automatically. Review and delete in the app."; flagged 0 gives "No suspected comments".
    if (scanned == 0) {
        // Nothing could be scanned: saying "no suspected comments" would sound like all is well.
        return {tr("Automatic scan failed"), tr("The automatic scan couldn't scan any posts. Check the app.")};
    }
    const QString body = tr("Scanned %n post(s) automatically.", nullptr, scanned);
    if (flagged >= 1)
        return {tr("%n suspected comment(s)", nullptr, flagged), body + tr(" Review and delete in the app.")};
    return {tr("No suspected comments"), body};
}

DesktopNotifier *AutoScanSchedule::notifier() const
{
    // A notifier set on this object wins; otherwise the shared one.
    return m_notifier ? m_notifier : &DesktopNotifier::shared();
}

void AutoScanSchedule::notify(const QString &title, const QString &body)
{
    notifier()->post(noticeKey, title, body);
}

void AutoScanSchedule::setBrowserWindow(QWindow *window)
{
    m_browserWindow = window;
}
