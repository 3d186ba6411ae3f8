/*
 * Lists the pending records first, in their order, each with the words it matched this scan and
 * whether it is fresh, then the fresh items that are not pending, as given.
 */
#include "Store/RunItems.h"

#include <QHash>
#include <QSet>

namespace vt::store {

QList<Item> runItems(const QList<Comment> &comments, const QList<Record> &pending, const QList<Item> &fresh)
{
    QHash<QString, QStringList> words;
    for (const Comment &c : comments) {
        // An id seen twice keeps its first comment's words.
        if (!words.contains(c.id))
            words.insert(c.id, c.hits);
    }
    QSet<QString> freshIds;
    for (const Item &i : fresh)
        freshIds.insert(i.id);
    QList<Item> items;
    QSet<QString> pendingIds;
    for (const Record &r : pending) {
        pendingIds.insert(r.id);
        items.append({r.id, r.state, r.kind, r.reason, r.aiProb, words.value(r.id), freshIds.contains(r.id)});
    }
    for (const Item &i : fresh) {
        if (!pendingIds.contains(i.id))
            items.append(i);
    }
    return items;
}

}   // namespace vt::store
