#pragma once
// The panel model's read on a worker, shared by the worker and the window that takes its slices;
// its reading starts in SpamPanelModel.cpp and its slices are taken in SpamPanelModelSlices.cpp.

#include "Panel/PanelRecords.h"
#include "Store/ScanStore.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

// Shared by the worker that reads and the window that takes its slices.
struct SpamPanelModelAside {
    // Posts read in list order, each its own read, so that the window can stop between two.
    struct Slice {
        QList<PanelRecords> posts;
        QStringList urls;   // the posts read, in list order
        int rows = 0;
    };
    QString key;
    bool rows = false;       // later posts to read (the Flagged tab); else only the count
    bool counting = false;   // the count over every post is still to land
    // Slices wait while the first screen of a reload waits for its cut rows to fade out.
    bool held = false;
    // The worker reads the first screen too, and the slices wait until it is shown.
    bool waitsFirst = false;
    int firstRows = 0;   // the rows a lazy tab's first screen reads
    // The runs' key when the worker reads the runs too (they changed), else empty.
    QString runsKey;
    std::atomic_bool stop = false;
    QMutex mutex;
    std::optional<PanelRecords> first;           // guarded by mutex: the first screen, when the worker reads it
    std::optional<QList<ScanStore::Run>> runs;   // guarded by mutex: handed over with the first screen
    QList<Slice> ready;                          // guarded by mutex
    // Guarded by mutex: the pending spam counted over every post, handed over before any slice.
    std::optional<ScanStore::PendingSummary> summary;
    bool done = false;   // guarded by mutex: the worker has handed over its last slice
};
