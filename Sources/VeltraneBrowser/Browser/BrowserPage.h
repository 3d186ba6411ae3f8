#pragma once
// The web page of one browser tab. Adds what the browser needs and Qt leaves out: a loading flag,
// the navigation policy hook, and page dialogs (alert, confirm, prompt) that answer at once so
// that a page can never block the application with a modal dialog.

#include <QPointer>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include <functional>
#include <optional>

class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    enum class DialogKind { alert, confirm, prompt };

    explicit BrowserPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // True from the start of a main-frame load until it succeeds, fails or stops.
    bool isLoading() const { return m_loading; }
    // Loads url. A load still running is stopped first, and url is asked for once the engine has
    // reported that stop: while one runs, and until its stop is reported, the engine reports
    // neither the next load's start nor its end, only the old page's. The stopped load's end is
    // not reported.
    void open(const QUrl &url);

    // How long open() waits for the report of a stop before it loads anyway (a test seam).
    int stopReportWaitMs = 3000;

    // Asked for every navigation; false cancels it. Unset allows everything.
    std::function<bool(const QUrl &url, NavigationType type, bool isMainFrame)> navigationPolicy;

signals:
    // loadingChanged without the loads that the navigation policy refused (the engine reports
    // their start and their stop although nothing was loaded).
    void loadStateChanged(const QWebEngineLoadingInfo &info);
    // The navigation policy refused a main-frame navigation to url (a redirect included).
    void navigationRefused(const QUrl &url);
    // A page dialog that was answered without showing it: alert returns, confirm answers
    // "Cancel" (false) and prompt gives no text. The window may show the message without blocking.
    void dialogRequested(BrowserPage::DialogKind kind, const QString &message);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;

private:
    void report(const QWebEngineLoadingInfo &info);
    void openNext();

    bool m_loading = false;
    QUrl m_refused;
    // Asked for while a stopped load's report is still to come.
    std::optional<QUrl> m_next;
    // Loaded before the stop of the load it replaced was reported.
    std::optional<QUrl> m_lateStop;
    QTimer m_stopWait;
};
