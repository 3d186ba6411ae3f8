#pragma once
// What a scan's run lists: the post's comments still pending after the scan, as the history holds
// them then (with the words each matched this time), then those new since the post's last scan
// that are no longer pending.

#include "Store/StoreValues.h"
#include "Wire/Comment.h"

#include <QList>

namespace vt::store {

QList<Item> runItems(const QList<Comment> &comments, const QList<Record> &pending, const QList<Item> &fresh);

}   // namespace vt::store
