#include "Scan/OpenPage.h"

#include "Base/Lang.h"
#include "Browser/Browser.h"
#include "Browser/BrowserTab.h"
#include "Browser/PageLoad.h"
#include "Page/SpamEngine.h"
#include "Store/PostKeys.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QWebEnginePage>

#include <chrono>

using namespace std::chrono_literals;

namespace {

std::chrono::milliseconds seconds(double s)
{
    return std::chrono::milliseconds(qint64(s * 1000));
}

}   // namespace

OpenPage::OpenPage(Browser *browser, SpamEngine *engine, OwnerSettings &owner, JobState &jobs, StatusLine &status,
                   Scan scan, QObject *parent)
    : QObject(parent)
    , m_browser(browser)
    , m_engine(engine)
    , m_owner(owner)
    , m_jobs(jobs)
    , m_status(status)
    , m_scan(std::move(scan))
    , m_scanActivity(ScanActivity::fresh(owner.aiOn()))
{
    m_pollTimer.setInterval(progressIntervalMs);
    m_pollTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pollTimer, &QTimer::timeout, this, &OpenPage::pollTick);
}

template <typename T>
void OpenPage::update(T &field, const T &value, void (OpenPage::*changed)())
{
    if (field == value)
        return;
    field = value;
    emit(this->*changed)();
}

bool OpenPage::samePage(const QUuid &pageID) const
{
    return m_browser && m_browser->pageID() == pageID;
}

void OpenPage::setInfo(const std::optional<SiteInfo> &info)
{
    update(m_info, info, &OpenPage::infoChanged);
}
void OpenPage::setProgress(const std::optional<ScanProgress> &progress)
{
    update(m_progress, progress, &OpenPage::progressChanged);
}
void OpenPage::setScanActivity(const ScanActivity &activity)
{
    update(m_scanActivity, activity, &OpenPage::scanActivityChanged);
}

void OpenPage::forgetScan()
{
    setScanActivity(ScanActivity::fresh(m_owner.aiOn()));
    setProgress(std::nullopt);
    m_hasScanned = false;
    m_lastScan = PageScan();
}

void OpenPage::markScanned(const PageScan &scan)
{
    m_hasScanned = true;
    m_lastScan = scan;
}

void OpenPage::setOpenedFromPostList(const std::optional<QString> &url)
{
    // Kept in canonical form: page tracking compares it with the canonical page address.
    const std::optional<ScanStore::PostKey> key = url ? PostKeys::canonical(*url) : std::nullopt;
    m_openedFromList = key ? std::optional<QString>(key->url) : url;
}

void OpenPage::navigationChanged()
{
    ++m_refreshSerial;   // a pending refresh is for a page that did not settle
    Browser *browser = m_browser.data();
    if (!browser)
        return;
    const QUuid id = browser->pageID();
    if (!pageID() || *pageID() != id) {
        setPageID(id);
        emit pageReplaced();
        m_jobs.leavePhase(JobState::Phase::preparing);
        setInfo(std::nullopt);
        m_status.set(m_keptLine.value_or(StatusLine::Value{}));
        // A scan or an AI pass waiting for the old page gives up.
        m_jobs.land();
    }
    if (browser->isLoading() || m_jobs.working())
        return;
    const quint64 serial = m_refreshSerial;
    QTimer::singleShot(refreshDelayMs, this, [this, id, serial] {
        if (serial == m_refreshSerial)
            refreshSite(id, serial);
    });
}

QCoro::Task<void> OpenPage::refreshSite(QUuid id, quint64 serial)
{
    QPointer<OpenPage> self(this);
    if (!m_engine)
        co_return;
    const std::optional<SiteInfo> answer = co_await m_engine->info();
    if (!self || serial != m_refreshSerial || !samePage(id))
        co_return;
    setInfo(answer);
    // The page has settled: a line kept through its loading stays, until another page replaces it.
    const bool kept = m_keptLine.has_value();
    m_keptLine.reset();
    if (m_jobs.working())
        co_return;
    const std::optional<ScanStore::PostKey> key = PostKeys::canonical(m_browser ? m_browser->address() : QString());
    const std::optional<QString> fromList = m_openedFromList;
    m_openedFromList.reset();
    if (!answer || !answer->supported) {
        m_autoScanned.reset();
    } else if (key) {
        const QString &url = key->url;
        // Choosing posts in the post list opens them without scanning; any other way of opening
        // a post scans it.
        const bool chosenFromList = selectingPosts() && fromList && *fromList == url;
        if (m_owner.scanOnOpen() && !chosenFromList && !hasScanned() && m_autoScanned != url) {
            startScanOnOpen(url, id);
            co_return;
        }
    }
    if (kept)
        co_return;
    if (!answer)
        m_status.set(tr("Works on YouTube and Instagram comment pages."), StatusKind::plain);
    else if (!answer->supported)
        m_status.set(localizedSiteMessage(answer->guide), StatusKind::plain);
    else if (!hasScanned())
        m_status.set(localizedSiteMessage(answer->intro), StatusKind::plain);
}

void OpenPage::startScanOnOpen(const QString &url, QUuid id)
{
    m_autoScanned = url;
    m_status.set(tr("Loading comments…"), StatusKind::plain);
    m_jobs.setPhase(JobState::Phase::preparing);
    QTimer::singleShot(scanOnOpenDelayMs, Qt::PreciseTimer, this, [this, id] {
        if (!samePage(id))
            return;
        m_jobs.leavePhase(JobState::Phase::preparing);
        if (m_jobs.working() || hasScanned())
            return;
        m_scan(false, true);
    });
}

// ---- progress -------------------------------------------------------------------------------

void OpenPage::startPolling(QUuid pageID)
{
    ++m_pollSerial;
    m_pollBusy = false;
    m_pollPage = pageID;
    m_pollTimer.start();
}

void OpenPage::stopPolling()
{
    ++m_pollSerial;   // an answer still on its way is dropped
    m_pollBusy = false;
    m_pollTimer.stop();
}

void OpenPage::pollTick()
{
    if (!samePage(m_pollPage)) {
        stopPolling();
        return;
    }
    if (m_pollBusy || !m_engine)
        return;
    m_pollBusy = true;
    pollOnce(m_pollSerial);
}

QCoro::Task<void> OpenPage::pollOnce(quint64 serial)
{
    QPointer<OpenPage> self(this);
    const ProgressRead read = co_await readProgress(m_pollPage);
    if (!self || serial != m_pollSerial)
        co_return;
    m_pollBusy = false;
    if (!read.progress)
        co_return;
    mirrorProgress(*read.progress);
    // Recorded (or refused by the history, which the deletion reports): the page goes on.
    if (read.progress->phase == QLatin1String("delete") && read.progress->gone && m_engine)
        m_engine->acknowledge(read.progress->gone->size());
}

QCoro::Task<OpenPage::ProgressRead> OpenPage::readProgress(QUuid pageID)
{
    if (!m_engine)
        co_return ProgressRead();
    QPointer<OpenPage> self(this);
    const quint64 serial = m_pollSerial;
    ProgressRead read;
    try {
        read.progress = co_await m_engine->progress();
        read.answered = true;
    } catch (...) {
        // A failed read is tried again by the caller.
    }
    // An answer to polling stopped or restarted meanwhile, or of a page left, adds nothing.
    if (!self || serial != m_pollSerial || !samePage(pageID))
        co_return ProgressRead();
    if (read.progress && read.progress->gone)
        emit deletedReported(*read.progress->gone, PostKeys::canonical(scannedURL().value_or(QString())));
    co_return read;
}

// ---- opening a post for a run ------------------------------------------------------------------

QCoro::Task<bool> OpenPage::load(QString url, double timeout)
{
    QPointer<Browser> browser = m_browser;
    if (!browser)
        co_return false;
    QPointer<OpenPage> self(this);
    // Whether it opened, and whether the site wants a sign-in, is read from this load itself and
    // where it ended after its redirects: while it runs, the tab still shows the page before it
    // (perhaps a sign-in page left there), and that says nothing about this one.
    const std::unique_ptr<PageLoad> watch = browser->openWatched(url);
    if (!watch || timeout <= 0)
        co_return false;
    const auto refused = [&browser, &watch] {
        return !browser->error().isEmpty() || watch->toSignIn() || watch->failed();
    };
    QElapsedTimer clock;
    clock.start();
    while (true) {
        co_await QCoro::sleepFor(250ms);
        if (!self || !browser || m_jobs.stop().queue || refused())
            co_return false;
        if (watch->ended()) {
            // The page must stay put a moment: a script may send it on (to a sign-in as well).
            co_await QCoro::sleepFor(800ms);
            if (!self || !browser || refused())
                co_return false;
            if (watch->ended() && !watch->page()->url().isEmpty())
                co_return true;
        }
        if (clock.elapsed() >= qint64(timeout * 1000))
            co_return false;
    }
}

QCoro::Task<bool> OpenPage::waitForComments(double timeout)
{
    if (timeout <= 0 || m_jobs.stop().queue || !m_engine)
        co_return false;
    QPointer<OpenPage> self(this);
    QPointer<SpamEngine> engine = m_engine;
    // The budget is time, the page's calls included: a page that does not answer uses it up in
    // one call instead of one call per try. Stop ends the wait, a call in flight too.
    QElapsedTimer clock;
    clock.start();
    const qint64 budgetMs = qint64(timeout * 1000);
    const auto left = [&clock, budgetMs] { return budgetMs - clock.elapsed(); };
    JobState *jobs = &m_jobs;
    const std::function<bool()> stopped = [self, jobs] { return !self || jobs->stop().queue; };
    while (engine) {
        const std::optional<SiteInfo> answer = co_await engine->info(int(std::max<qint64>(1, left())), stopped);
        if (!self || m_jobs.stop().queue)
            co_return false;
        if (answer && answer->supported) {
            co_await QCoro::sleepFor(answer->site == QLatin1String("youtube") ? seconds(0.3) : seconds(2.0));
            if (!self)
                co_return false;
            if (m_browser && !m_browser->isLoading()) {
                setInfo(answer);
                setPageID(m_browser->pageID());
                co_return true;
            }
            co_return false;
        }
        if (left() <= 0)
            co_return false;
        co_await QCoro::sleepFor(std::chrono::milliseconds(std::min<qint64>(500, left())));
        if (!self || m_jobs.stop().queue || left() <= 0)
            co_return false;
    }
    co_return false;
}

void OpenPage::mirrorProgress(const ScanProgress &p)
{
    setProgress(p);
    if (m_jobs.scanning() && !m_jobs.aiChecking()) {
        ScanActivity activity = scanActivity();
        if (p.collected)
            activity.collected = *p.collected;
        if (p.flagged)
            activity.flagged = *p.flagged;
        if (p.samples && !p.samples->isEmpty())
            activity.samples = *p.samples;
        if (p.phase == QLatin1String("collect")) {
            activity.stage = ScanActivity::Stage::collecting;
        } else if (p.phase == QLatin1String("check") || p.phase == QLatin1String("done")) {
            activity.stage = ScanActivity::Stage::rules;
            activity.rulesChecked = p.count;
        }
        setScanActivity(activity);
    }
    if (const std::optional<StatusLine::Value> line = StatusLine::progressLine(p))
        m_status.set(line->text, line->kind);
}
