#pragma once
// What the post list under the browser works on besides the post list model, given by the window:
// the post list (discovery, watching, forgetting), the running job, the open page (whether its
// posts are being chosen), the deletion's progress, the status line, the history's notice, the
// owner's Stop and where the owner is asked. The parts must outlive the dock or be gone together.

#include "Scan/HistoryState.h"
#include "Scan/JobState.h"
#include "Scan/OpenPage.h"
#include "Scan/PostCatalog.h"
#include "Scan/RemovalJob.h"
#include "Scan/StatusLine.h"

#include <QPointer>

#include <functional>

class Alerts;

struct DockParts {
    QPointer<PostCatalog> catalog;
    QPointer<JobState> jobs;
    QPointer<OpenPage> openPage;
    QPointer<RemovalJob> removal;
    QPointer<StatusLine> status;
    QPointer<HistoryState> history;
    // Stops the running scan, queue or AI pass.
    std::function<void()> stop;
    // Where questions to the owner go; none once the model is gone.
    std::function<Alerts *()> alerts;

    // Whether every part is (still) there.
    bool complete() const { return catalog && jobs && openPage && removal && status && history && stop && alerts; }
};
