// The scan of the open post (its steps are ScanJob's) and the owner's Stop, the AI pass of a scan
// (its steps are AIPass's), and whether a rescan may collect only the newest comments.
#include "Scan/SpamModel.h"

#include "Scan/AIPass.h"
#include "Scan/ScanJob.h"

#include "Browser/Browser.h"
#include "Page/SpamEngine.h"
#include "Service/VeltraneAccount.h"

#include <memory>

#include <QCoro/QCoroFuture>

QCoro::Task<ScanStore::Recorded> SpamModel::recordScan(ScanStore::ScanRecord scan)
{
    QFuture<ScanStore::Recorded> written = m_storeThread->run<ScanStore::Recorded>(
        [scan = std::move(scan)](ScanStore &store) {
        ScanStore::Recorded done = store.recordScan(scan);
        if (!done.stored && !done.held && done.error.isEmpty())
            done.error = store.lastError();
        return done;
    });
    co_return co_await written;
}

QCoro::Task<ScanOutcome> SpamModel::scan(bool full, bool record, QStringList reach)
{
    // Refusals change nothing, not even the status line.
    using Refusal = ScanOutcome::Refusal;
    if (m_jobs.scanning() || m_jobs.busy())
        co_return ScanOutcome::refused(Refusal::busy);
    Browser *browser = m_browser.data();
    if (browser && browser->accounts() && browser->accounts()->isAuthenticating())
        co_return ScanOutcome::refused(Refusal::signingIn);
    const std::optional<SiteInfo> &info = m_openPage.info();
    if (!info)
        co_return ScanOutcome::refused(Refusal::notReady);
    if (!info->supported)
        co_return ScanOutcome::refused(Refusal::unsupported);
    if (!browser || browser->isLoading() || !m_engine)
        co_return ScanOutcome::refused(Refusal::notReady);
    if (!m_openPage.pageID() || *m_openPage.pageID() != browser->pageID())
        co_return ScanOutcome::refused(Refusal::otherPage);
    ScanJob::Hooks hooks{
        [this] { resetResults(); },
        [this](const std::optional<ScanStore::PostKey> &page) { return recentOptions(page); },
        [this] { raiseAccountRequest(); },
        [this] { return m_catalog->rows(); },
        [this](const ScanStore::Post &post, int added) { m_catalog->listPost(post, added); },
        [this](ScanStore::ScanRecord record) { return recordScan(std::move(record)); },
    };
    ScanJob job({browser, m_engine, m_store, m_storeThread.get(), m_account, alerts(), *m_owner, m_review, m_openPage,
                 m_scanReport, m_history, m_jobs, m_statusLine, m_unsaved},
                std::move(hooks), full, record, std::move(reach));
    const ScanOutcome outcome = co_await job.run();
    co_return outcome;
}

void SpamModel::stopScan()
{
    ScanActivity a = m_openPage.scanActivity();
    a.interrupted = true;
    m_openPage.setScanActivity(a);
    if (m_jobs.touring())
        m_jobs.stop().queue = true;
    if (!m_jobs.aiChecking()) {
        if (m_engine)
            m_engine->stop();
    } else {
        m_jobs.stop().ai = true;
    }
    // A page or a service that does not answer the stop is not waited for beyond a short grace.
    if (m_jobs.scanning()) {
        const quint64 serial = m_jobs.stop().scanSerial;
        QTimer::singleShot(stopGraceMs, this, [this, serial] {
            if (m_jobs.scanning() && serial == m_jobs.stop().scanSerial) {
                m_jobs.stop().abandon = true;
                m_jobs.land();
            }
        });
    }
}

QCoro::Task<QString> SpamModel::aiPass(QUuid pageID, std::optional<ScanStore::PostKey> page,
                                       QHash<QString, ScanStore::Known> known, Reuse before,
                                       QList<ScanStore::AIAnswer> *answers)
{
    AIPass pass({m_review, m_openPage, m_scanReport, *m_owner, m_jobs, m_statusLine, m_account, m_store}, pageID,
                std::move(page), answers);
    const QString sentence = co_await pass.run(std::move(known), before);
    co_return sentence;
}

std::optional<Recent> SpamModel::recentOptions(const std::optional<ScanStore::PostKey> &page,
                                               const QDateTime &now) const
{
    if (!page || !m_account->hasToken())
        return std::nullopt;
    const std::optional<ScanStore::Post> post = m_store->post(page->url);
    if (!post || !post->watched)
        return std::nullopt;
    if (m_owner->limit() == 0) {
        // Collected whole at least every 7 days. A full collection "in the future" means the
        // clock was set back; treating it as recent would skip full collections until then.
        if (!post->fullAt || !post->fullAt->isValid() || *post->fullAt > now
            || post->fullAt->secsTo(now) > incrementalWindowSeconds)
            return std::nullopt;
    }
    const QStringList known = m_store->recentIDs(page->url, knownIdsLimit);
    if (known.isEmpty())
        return std::nullopt;
    Recent recent;
    recent.known = known;
    recent.need = m_store->pendingIDs(page->url);
    recent.stopAtKnown = stopAtKnown;
    return recent;
}
