#pragma once
// The one-line status of a running scan or deletion and its progress fraction, read from the
// state the spam model's parts publish. Shown by the panel, its live stage and the post list.

#include "Scan/ScanActivity.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class JobState;
class OpenPage;
class PostCatalog;
class RemovalJob;
class ScanStore;
struct ChannelPost;

class ScanStatusText {
    Q_DECLARE_TR_FUNCTIONS(ScanStatusText)
public:
    ScanStatusText() = delete;

    // What the texts read of the model's parts, so that they can be checked without them.
    struct State {
        ScanActivity activity;
        bool touring = false;
        QList<ChannelPost> posts;
        bool busy = false;
        std::optional<std::pair<qint64, qint64>> removal;   // done, total
        // Why the history keeps the scan waiting (activity.historyWaits), in a few words.
        QString historyWhy;
    };
    // A scan's: the open page's activity, the running job and the post list's rows.
    static State of(const OpenPage &page, const JobState &jobs, const PostCatalog &catalog);
    // A deletion's: the running job, the deletion's progress, and the check of the post in hand
    // with what keeps it waiting for the history.
    static State of(const JobState &jobs, const RemovalJob &removal, const OpenPage &page, const ScanStore *store);
    // In a few words, why the history keeps a scan waiting; empty while it does not.
    static QString historyWhy(const ScanStore *store);

    // Texts in the run's language.
    static QString stageText(const ScanActivity &activity);
    static QStringList stageCounts(const ScanActivity &activity);
    static QString scanLine(const State &state);
    static std::optional<double> scanFraction(const State &state);
    static QString removalLine(const State &state);
};
