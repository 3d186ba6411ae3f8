// The model's side of the owner's settings: the effects a set sets off on the open page and the
// history.
#include "Scan/SpamModel.h"

#include "Scan/OwnerSettings.h"

// The settings are read once, after their effects are wired, so that reading runs them as a
// later set would.
void SpamModel::readSettings()
{
    OwnerSettings *o = m_owner.get();
    connect(o, &OwnerSettings::applied, this, [this, o](OwnerSettings::Effect effect) {
        switch (effect) {
        case OwnerSettings::Effect::words:
            wordsChanged();
            break;
        case OwnerSettings::Effect::sort:
            m_review.applySort();
            break;
        case OwnerSettings::Effect::keepDays:
            m_store->setKeepDays(o->keepDays());
            // Before the upkeep has started, it expires with the new retention itself.
            if (m_upkeep == Upkeep::started)
                purgeInSteps();
            break;
        case OwnerSettings::Effect::storeText:
            m_store->setStoreText(o->storeText());
            break;
        case OwnerSettings::Effect::notifications:
            m_autoScans->requestNotifications();
            break;
        case OwnerSettings::Effect::none:
        case OwnerSettings::Effect::consent:
            break;
        }
    });
    o->read();
}

void SpamModel::purgeInSteps(qint64 before, int rows)
{
    // A store that cannot open has nothing to purge; one that waits for its check purges after it.
    if (!m_store->isOpen() && !m_store->awaitsCheck())
        return;
    struct Step {
        bool more = false;
        bool gaveWay = false;
        qint64 removed = 0;
    };
    const qint64 earlier = std::max<qint64>(0, before);
    const int batch = rows > 0 ? rows : StoreThread::expiryBatch;
    QFuture<Step> step = m_storeThread->run<Step>([batch](ScanStore &store) {
        if (!store.isOpen())
            return Step{};
        const qint64 was = store.purged();
        const bool ok = store.purgeSome(batch);
        return Step{ok && store.purgePending(), store.purgeGaveWay(), store.purged() - was};
    });
    step.then(this, [this, earlier, batch](const Step &done) {
        const qint64 removed = earlier + done.removed;
        if (done.more) {
            // A batch that gave way to the window's writes is made smaller, so that one fits
            // between them; one that went through grows back.
            const int next = done.gaveWay ? std::max(StoreThread::expiryBatch / 16, batch / 2)
                                          : std::min(StoreThread::expiryBatch, batch * 2);
            purgeInSteps(removed, next);
            return;
        }
        // An expiry that removed nothing leaves the totals as they were: no count over the history.
        if (removed > 0) {
            m_history.recount();
            m_history.raiseRunsVersion();
            // The list would go on counting the comments of posts the history no longer has.
            m_catalog->dropExpired();
        }
    });
}

// ---- keyword edits and re-judging ------------------------------------------------------

void SpamModel::addKeywords(const QString &text)
{
    m_owner->addKeywords(text);
}

void SpamModel::removeKeyword(const QString &word)
{
    m_owner->removeKeyword(word);
}

void SpamModel::wordsChanged()
{
    if (!m_openPage.hasScanned() || m_jobs.working())
        return;
    const QList<int> changed = m_review.overlayWords(true);
    const std::optional<ScanStore::PostKey> page = m_openPage.scannedPage();
    if (changed.isEmpty() || !page)
        return;
    QList<Comment> verdicts;
    verdicts.reserve(changed.size());
    for (const int i : changed)
        verdicts.append(m_review.comments().at(i));
    m_store->rememberVerdicts(page->site, verdicts);
    m_history.syncPost(page->url);
}
