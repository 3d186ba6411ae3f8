#pragma once
// What one row of the comment list is drawn from, as far as its height and the places of its
// parts go: its kind, the post's title (a heading) or the comment with its verdict, highlighted
// stretches, tick box and unfolded details. The list model makes it for its rows on the window's
// thread, a worker for the rows it reads, and CommentDelegate measures both alike.

#include "Panel/RowKind.h"
#include "Panel/Verdict.h"
#include "Rules/SpamRules.h"
#include "Store/ScanStore.h"

#include <QList>
#include <QString>

struct RowShape {
    RowKind kind = RowKind::end;
    QString title;   // of a heading
    // Of a comment: its record and verdict, the highlighted stretches of its text, its tick box
    // and whether its details are unfolded.
    ScanStore::Record record;
    Verdict verdict;
    QList<SpamRules::Range> ranges;
    bool tickBox = false;
    bool expanded = false;
};
