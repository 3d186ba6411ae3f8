#include "Settings/HistoryPaneModel.h"

#include "Scan/HistoryState.h"
#include "Scan/JobState.h"
#include "Scan/OwnerSettings.h"
#include "Scan/PostCatalog.h"
#include "Settings/SettingsPrompts.h"
#include "Store/ExportJob.h"
#include "Store/ScanExport.h"

#include <QDir>
#include <QFileInfo>

HistoryPaneModel::HistoryPaneModel(ScanStore *store, HistoryState *history, JobState *jobs, PostCatalog *catalog,
                                   SettingsPrompts *prompts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_history(history)
    , m_jobs(jobs)
    , m_catalog(catalog)
    , m_prompts(prompts)
{
}

QList<PaneChoice> HistoryPaneModel::keepDaysChoices()
{
    QList<PaneChoice> choices;
    for (const int d : OwnerSettings::keepDaysPresets())
        choices.append({d, tr("%1d", "a number of days").arg(d)});
    return choices;
}

bool HistoryPaneModel::canExport(const HistoryState &history)
{
    return history.stats().comments > 0;
}

bool HistoryPaneModel::canClear(const HistoryState &history, const JobState &jobs)
{
    return !jobs.working() && (history.stats().posts > 0 || history.stats().comments > 0);
}

QString HistoryPaneModel::clearTitle()
{
    return tr("Clear all scan history");
}

QString HistoryPaneModel::clearText(int comments)
{
    return tr("%n stored comment(s) and the post records will be removed. This cannot be undone.", nullptr, comments);
}

QString HistoryPaneModel::savedMessage(const QString &path)
{
    return tr("Saved to %1.").arg(shownPath(path));
}

QString HistoryPaneModel::shownPath(const QString &path)
{
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString home = QDir::cleanPath(QDir::homePath());
    if (home != QStringLiteral("/") && full.startsWith(home + QLatin1Char('/')))
        return QDir::toNativeSeparators(QStringLiteral("~") + full.mid(home.size()));
    return QDir::toNativeSeparators(full);
}

QString HistoryPaneModel::failedMessage(const QString &reason)
{
    return tr("Couldn't save. %1").arg(reason);
}

QString HistoryPaneModel::clearedMessage()
{
    return tr("History cleared.");
}

QString HistoryPaneModel::cancelledMessage()
{
    return tr("Export cancelled.");
}

QString HistoryPaneModel::clearFailedMessage(bool working, const QString &reason)
{
    if (working)
        return tr("Couldn't clear the history. Try again when the scan or deletion has ended.");
    return tr("Couldn't clear the history. %1").arg(reason);
}

void HistoryPaneModel::exportHistory(QWidget *parent, const QDateTime &now)
{
    if (!alive() || !m_prompts || exporting())
        return;
    const std::optional<QString> path = m_prompts->saveCsv(parent, tr("Export as CSV"), ScanExport::fileName(now));
    if (!path || path->isEmpty() || !alive())
        return;
    // Streams into a temporary file beside the target and replaces it only when complete.
    auto *job = new ExportJob(m_store, *path, this);
    m_job = job;
    m_done = 0;
    m_total = 0;
    connect(job, &ExportJob::progress, this, [this](qint64 done, qint64 total) {
        m_done = done;
        m_total = total;
        emit exportProgress(done, total);
    });
    connect(job, &ExportJob::finished, this, [this, job, path = *path](const ScanExport::Result &result) {
        job->deleteLater();
        m_job = nullptr;
        if (result.cancelled)
            show(cancelledMessage(), false);
        else if (result.failure)
            show(failedMessage(result.failure->reason), true);
        else
            show(savedMessage(path), false);
    });
    emit changed();
    job->start();
}

bool HistoryPaneModel::exporting() const
{
    return m_job && m_job->running();
}

void HistoryPaneModel::cancelExport()
{
    if (m_job)
        m_job->cancel();
}

void HistoryPaneModel::confirmClear(QWidget *parent)
{
    if (!alive() || !m_prompts)
        return;
    const bool yes = m_prompts->confirm(parent, clearTitle(), clearText(m_history->stats().comments), tr("Cancel"),
                                        tr("Clear"));
    if (!yes || !alive())
        return;
    const bool working = m_jobs->working();
    if (m_catalog->clearHistory())
        show(clearedMessage(), false);
    else
        show(clearFailedMessage(working, m_store->lastError()), true);
}

bool HistoryPaneModel::alive() const
{
    return m_history && m_jobs && m_catalog;
}

void HistoryPaneModel::show(const QString &message, bool failed)
{
    m_message = message;
    m_failed = failed;
    emit changed();
}
