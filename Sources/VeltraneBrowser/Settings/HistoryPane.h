#pragma once
// The history pane: retention, CSV export, clearing, and the result line of the last of them.

#include <QPointer>
#include <QWidget>

class HistoryPaneModel;
class HistoryState;
class JobState;
class OwnerSettings;
class PostCatalog;
class QProgressBar;
class ScanStore;
class SettingsPrompts;
class QVBoxLayout;

class HistoryPane : public QWidget {
    Q_OBJECT
public:
    // Exports from the store and clears through the post list (HistoryPaneModel).
    HistoryPane(OwnerSettings *settings, ScanStore *store, HistoryState *history, JobState *jobs, PostCatalog *catalog,
                SettingsPrompts *prompts, QWidget *parent = nullptr);

    HistoryPaneModel *paneModel() const { return m_pane; }

private:
    void rebuild();

    QPointer<OwnerSettings> m_settings;
    QPointer<HistoryState> m_history;
    QPointer<JobState> m_jobs;
    HistoryPaneModel *m_pane;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    QPointer<QProgressBar> m_progress;   // shown while an export runs
};
