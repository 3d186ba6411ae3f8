#include "Browser/BrowserPage.h"


BrowserPage::BrowserPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    // The stop's report is all but certain; should it never come, the load asked for still goes.
    m_stopWait.setSingleShot(true);
    connect(&m_stopWait, &QTimer::timeout, this, [this] {
        // Loaded before the stop's report: should the report still come, the engine reports
        // nothing of this load, which is then asked for again.
        m_lateStop = m_next;
        openNext();
    });
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        const bool started = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
        if (m_next && !started) {
            // The end of the load stopped to make way is the page before's, no news: the load
            // asked for follows. Asked from the engine's own report, a load can re-enter it, so
            // the next turn asks.
            m_loading = false;
            QMetaObject::invokeMethod(this, &BrowserPage::openNext, Qt::QueuedConnection);
            return;
        }
        if (m_lateStop && !started) {
            // The stop came after the page gave up waiting for it: the load asked for meanwhile
            // went unreported, so it goes again, now that the engine is free.
            m_loading = false;
            m_next = std::exchange(m_lateStop, std::nullopt);
            QMetaObject::invokeMethod(this, &BrowserPage::openNext, Qt::QueuedConnection);
            return;
        }
        if (started)
            m_lateStop.reset();   // the engine did report the load asked for
        report(info);
    });
}

void BrowserPage::report(const QWebEngineLoadingInfo &info)
{
    if (!m_refused.isEmpty() && info.url() == m_refused) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            m_refused.clear();
        return;
    }
    m_loading = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
    emit loadStateChanged(info);
}

void BrowserPage::open(const QUrl &url)
{
    if (m_next) {
        m_next = url;   // the stop is still to be reported: the latest address goes then
        return;
    }
    if (!m_loading) {
        load(url);
        return;
    }
    m_next = url;
    m_stopWait.start(stopReportWaitMs);
    triggerAction(QWebEnginePage::Stop);
}

void BrowserPage::openNext()
{
    m_stopWait.stop();
    if (!m_next)
        return;
    const QUrl url = *std::exchange(m_next, std::nullopt);
    load(url);
}

bool BrowserPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (navigationPolicy && !navigationPolicy(url, type, isMainFrame)) {
        if (isMainFrame) {
            m_refused = url;
            emit navigationRefused(url);
        }
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

void BrowserPage::javaScriptAlert(const QUrl &, const QString &msg)
{
    emit dialogRequested(DialogKind::alert, msg);
}

bool BrowserPage::javaScriptConfirm(const QUrl &, const QString &msg)
{
    emit dialogRequested(DialogKind::confirm, msg);
    return false;
}

bool BrowserPage::javaScriptPrompt(const QUrl &, const QString &msg, const QString &, QString *)
{
    emit dialogRequested(DialogKind::prompt, msg);
    return false;
}
