#pragma once
// What the agent's commands read and ask of the spam model, given by the shell that makes the
// dispatcher. The parts are held weakly: once one is gone, the commands that need the model
// refuse.

#include "Scan/JobState.h"
#include "Scan/OpenPage.h"
#include "Scan/OwnerSettings.h"
#include "Scan/PostReview.h"
#include "Scan/RemovalJob.h"
#include "Scan/ScanOutcome.h"
#include "Scan/ScanReport.h"
#include "Scan/StatusLine.h"
#include "Store/StoreThread.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>

struct AgentParts {
    QPointer<JobState> jobs;
    QPointer<OpenPage> openPage;
    QPointer<PostReview> review;
    QPointer<StatusLine> statusLine;
    QPointer<ScanReport> scanReport;
    QPointer<OwnerSettings> settings;
    QPointer<RemovalJob> removal;
    // The model's scan of the open post (whole or not, recorded or not), Stop, and the scroll to
    // a comment; called only while every part is there.
    std::function<QCoro::Task<ScanOutcome>(bool full, bool record)> scan;
    std::function<void()> stop;
    std::function<void(const QString &id)> reveal;
    // The history's own thread, where a long read is made beside the window; without it (or once
    // it is gone) the history is read on the window's store. No command waits for it to be there.
    QPointer<StoreThread> storeThread;

    // Whether every part is (still) there.
    bool complete() const
    {
        return jobs && openPage && review && statusLine && scanReport && settings && removal && scan && stop && reveal;
    }
};
