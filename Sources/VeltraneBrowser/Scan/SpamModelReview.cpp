// What the agent does on the open page: scroll to one comment.

#include "Scan/SpamModel.h"

#include "Page/SpamEngine.h"

void SpamModel::reveal(const QString &id)
{
    if (m_jobs.scanning() || m_jobs.busy() || !m_engine)
        return;
    const std::optional<QUuid> browserPage = m_browser ? std::optional<QUuid>(m_browser->pageID()) : std::nullopt;
    // Scrolls only when the browser shows the page the model follows; without a browser this side
    // is nullopt.
    if (browserPage != m_openPage.pageID())
        return;
    m_engine->reveal(id);
}

bool SpamModel::showsScannedPage() const
{
    const std::optional<QUuid> browserPage = m_browser ? std::optional<QUuid>(m_browser->pageID()) : std::nullopt;
    const std::optional<QString> address = m_browser ? std::optional<QString>(m_browser->address()) : std::nullopt;
    // True only when no job works and the browser shows both the page and the address the last
    // scan read.
    return !m_jobs.working() && m_openPage.hasScanned() && browserPage == m_openPage.pageID()
        && address == m_openPage.scannedURL();
}
