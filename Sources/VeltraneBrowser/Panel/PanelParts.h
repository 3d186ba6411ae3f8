#pragma once
// What the review panel works on, given by the window that makes it: the panel's model reads the
// settings, the history and its versions, the running job, the post list, the deletion's progress
// and the browser's site, and what a check read before the history took it; its live stage reads
// the open page's scan. The parts must outlive the panel or be gone together. No browser: the panel
// shows YouTube and knows no sign-in.

#include "Browser/Browser.h"
#include "Scan/HistoryState.h"
#include "Scan/JobState.h"
#include "Scan/OpenPage.h"
#include "Scan/OwnerSettings.h"
#include "Scan/PostCatalog.h"
#include "Scan/RemovalJob.h"
#include "Scan/UnsavedCheck.h"

#include <QPointer>

class ScanStore;

struct PanelParts {
    QPointer<OwnerSettings> settings;
    ScanStore *store = nullptr;
    QPointer<HistoryState> history;
    QPointer<JobState> jobs;
    QPointer<PostCatalog> catalog;
    QPointer<OpenPage> openPage;
    QPointer<RemovalJob> removal;
    QPointer<Browser> browser;
    // What a check read while the history has not taken it; none: the panel shows the history alone.
    QPointer<UnsavedCheck> unsaved;

    // Whether every part but the browser is (still) there.
    bool complete() const { return settings && store && history && jobs && catalog && openPage && removal; }
};
