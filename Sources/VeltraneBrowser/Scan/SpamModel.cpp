#include "Scan/SpamModel.h"

#include "Base/AppSettings.h"
#include "Base/ImageStore.h"
#include "Browser/Browser.h"
#include "Page/SpamEngine.h"
#include "Scan/PostCatalog.h"
#include "Scan/RemovalJob.h"
#include "Service/VeltraneAccount.h"

#include <QUuid>

SpamModel::SpamModel(SpamEngine *engine, Browser *browser, VeltraneAccount *account, ScanStore *store,
                     AppSettings *settings, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_browser(browser)
    , m_account(account ? account : new VeltraneAccount(this))
    , m_ownStore(store ? nullptr : std::make_unique<ScanStore>())
    , m_store(store ? store : m_ownStore.get())
    , m_settings(settings ? settings : &AppSettings::shared())
{
    m_storeThread = std::make_unique<StoreThread>(m_store);
    connect(m_storeThread.get(), &StoreThread::unfit, this, [this] {
        m_store->isOpen();   // stops the window's connection too
        m_history.check();
    });
    connect(m_storeThread.get(), &StoreThread::checkChanged, &m_history, &HistoryState::check);
    // What the window wrote while the file was checked is in it now: views read it again.
    connect(m_storeThread.get(), &StoreThread::caughtUp, this, [this](const QStringList &failures) {
        if (!failures.isEmpty())
            m_statusLine.set(tr("A change made while the history was being checked could not be saved. %1")
                                 .arg(failures.first()),
                             StatusKind::error);
        // The posts counted meanwhile lack what was held: their rows take the history's counts first.
        m_history.syncHeld();
        m_history.raiseDeletionsVersion();
        m_history.raiseRunsVersion();
        m_catalog->addStored();
        yieldUntakenCheck();
        m_history.check();
        m_history.recount();
    });
    // What the last run could not save is saved now, or its file was refused: the owner hears of it.
    connect(m_storeThread.get(), &StoreThread::keptMade, this, [this](int count) {
        m_keptMade += count;
        const QString said = tr("%n change(s) the last run could not save to the history were saved to it now.", "",
                                m_keptMade);
        m_history.setKeptNote(said);
        m_statusLine.set(said, StatusKind::ok);
    });
    connect(m_storeThread.get(), &StoreThread::keptRefused, this, [this](const QString &refusal) {
        m_history.setKeptNote(QStringLiteral("\u26A0 ") + refusal);
        m_statusLine.set(refusal, StatusKind::warn);
    });
    // A setting that could not be saved holds for this run only: the status line says so from the
    // failed write until one succeeds, whatever it says meanwhile.
    const auto standUnsaved = [this] {
        const QString why = m_owner->saveError();
        m_statusLine.setStanding(why.isEmpty() ? QString() : OwnerSettings::unsavedText(why));
    };
    connect(m_owner.get(), &OwnerSettings::saveErrorChanged, this, standUnsaved);
    standUnsaved();
    readSettings();
    m_store->setKeepDays(m_owner->keepDays());
    m_store->setStoreText(m_owner->storeText());
    QTimer::singleShot(0, this, [this] {
        if (m_upkeep == Upkeep::due)
            startUpkeep();
    });
    connect(&m_review, &PostReview::verdictsStored, this, [this](const QString &url) { m_history.syncPost(url); });
    // The totals are counted on the history's thread, the first fill's as well as those after a change.
    m_history.countOn(m_storeThread.get());
    connect(m_catalog.get(), &PostCatalog::totalsChanged, &m_history, &HistoryState::recount);
    connect(m_catalog.get(), &PostCatalog::filled, &m_history, &HistoryState::recount);
    connect(m_catalog.get(), &PostCatalog::runsChanged, this, [this] { m_history.raiseRunsVersion(); });
    connect(m_catalog.get(), &PostCatalog::deletionsChanged, this, [this] { m_history.raiseDeletionsVersion(); });
    connect(m_catalog.get(), &PostCatalog::accountNeeded, this, &SpamModel::raiseAccountRequest);
    connect(m_catalog.get(), &PostCatalog::browserNeeded, this, &SpamModel::takeOverBrowser);
    connect(m_queue.get(), &PostQueue::browserNeeded, this, &SpamModel::takeOverBrowser);
    connect(&m_openPage, &OpenPage::pageReplaced, this, &SpamModel::resetResults);
    connect(&m_openPage, &OpenPage::deletedReported, m_removalJob.get(), &RemovalJob::noteDeleted);
    connect(&m_history, &HistoryState::postCounted, m_catalog.get(), &PostCatalog::takeCounts);
}

SpamModel::~SpamModel()
{
    // The parts below wait on the history's thread (its answers reach them queued): its work ends
    // while they all still live, before the members go in reverse order.
    m_storeThread->finish();
}

void SpamModel::holdUpkeep()
{
    if (m_upkeep == Upkeep::due)
        m_upkeep = Upkeep::held;
}

void SpamModel::startUpkeep()
{
    if (m_upkeep == Upkeep::started)
        return;
    m_upkeep = Upkeep::started;
    purgeInSteps();
    ImageStore::pruneInBackground(m_owner->keepDays());
}

// ---- published state ----------------------------------------------------------------------

void SpamModel::raiseAccountRequest()
{
    ++m_accountRequest;
    emit accountRequestChanged();
}

// ---- results ------------------------------------------------------------------------------

void SpamModel::resetResults()
{
    m_review.setComments({});
    m_openPage.forgetScan();
    m_review.setOnlySpam(false);
    clearReview();
    m_review.forgetPage();
}

void SpamModel::clearReview()
{
    m_review.clearMarks();
    m_scanReport.setIssue(QString());
}

void SpamModel::yieldUntakenCheck()
{
    // A running check hands its own over to the history or keeps it, as it ends.
    const std::optional<UnsavedCheck::Check> &check = m_unsaved.check();
    if (!check || m_jobs.scanning())
        return;
    // A record held for the history is in it once every held write is made.
    if (check->held) {
        if (m_storeThread->heldCount() == 0)
            m_unsaved.clear();
        return;
    }
    if (m_store->post(check->post.url))
        m_unsaved.clear();
}

// ---- the parts and where questions go ----------------------------------------------------

void SpamModel::takeOverBrowser()
{
    m_openPage.dropRefresh();   // the page refresh in wait (and its scan on open) is not the job's
    m_jobs.stop().queue = false;
    m_jobs.leavePhase(JobState::Phase::preparing);
}

PostCatalog &SpamModel::catalog() const
{
    return *m_catalog;
}
PostQueue &SpamModel::queue() const
{
    return *m_queue;
}
AutoScanSchedule &SpamModel::autoScans() const
{
    return *m_autoScans;
}

RemovalJob &SpamModel::removalJob() const
{
    return *m_removalJob;
}

Alerts *SpamModel::alerts() const
{
    return m_alerts ? m_alerts : Alerts::shared();
}

// ---- the open page for the agent ------------------------------------------------------------

void SpamModel::reveal(const QString &id)
{
    if (m_jobs.scanning() || m_jobs.busy() || !m_engine)
        return;
    const std::optional<QUuid> browserPage = m_browser ? std::optional<QUuid>(m_browser->pageID()) : std::nullopt;
    if (browserPage != m_openPage.pageID())
        return;
    m_engine->reveal(id);
}

bool SpamModel::showsScannedPage() const
{
    const std::optional<QUuid> browserPage = m_browser ? std::optional<QUuid>(m_browser->pageID()) : std::nullopt;
    const std::optional<QString> address = m_browser ? std::optional<QString>(m_browser->address()) : std::nullopt;
    return !m_jobs.working() && m_openPage.hasScanned() && browserPage == m_openPage.pageID()
        && address == m_openPage.scannedURL();
}
