#pragma once
// What the settings window works on, given by the window that opens it; each pane takes the ones
// it reads and writes. The parts must outlive the window or be gone together.

#include "Scan/HistoryState.h"
#include "Scan/JobState.h"
#include "Scan/OwnerSettings.h"
#include "Scan/PostCatalog.h"
#include "Service/VeltraneAccount.h"

#include <QPointer>

class ScanStore;

struct SettingsParts {
    QPointer<OwnerSettings> settings;
    QPointer<VeltraneAccount> account;
    ScanStore *store = nullptr;
    QPointer<HistoryState> history;
    QPointer<JobState> jobs;
    QPointer<PostCatalog> catalog;

    // Whether every part is (still) there.
    bool complete() const { return settings && account && store && history && jobs && catalog; }
};
