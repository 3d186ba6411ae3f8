#pragma once
// What the post list model works on, given by whoever makes it: the post list it lists and loads
// more of, the running job, the open page (told how a post was opened), the queue that scans the
// ticked posts, the browser a post opens in and the settings its ticks are kept in. The parts must
// outlive the desk or be gone together; without a browser or settings nothing opens or is kept.

#include "Base/AppSettings.h"
#include "Browser/Browser.h"
#include "Scan/JobState.h"
#include "Scan/OpenPage.h"
#include "Scan/PostCatalog.h"
#include "Scan/PostQueue.h"

#include <QPointer>

struct DeskParts {
    QPointer<PostCatalog> catalog;
    QPointer<JobState> jobs;
    QPointer<OpenPage> openPage;
    QPointer<PostQueue> queue;
    QPointer<Browser> browser;
    AppSettings *settings = nullptr;

    // Whether the parts the list is made of are (still) there.
    bool complete() const { return catalog && jobs && openPage && queue; }
};
