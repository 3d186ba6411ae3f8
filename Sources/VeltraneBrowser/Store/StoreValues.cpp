/*
 * Derives two tests of a stored comment from its state, deletion time and gone mark, and names a
 * run's kind for storage.
 */
#include "Store/StoreValues.h"

namespace vt::store {

bool Record::isPendingSpam() const
{
    return verdict() == Comment::Verdict::spam && !deletedAt && gone.isEmpty();
}

bool Record::canPick() const
{
    if (deletedAt || !gone.isEmpty())
        return false;
    // Any verdict other than skip can be picked; a skipped comment only when its reason is
    // "unchanged" or "kept".
    return verdict() != Comment::Verdict::skip || reason == QLatin1String("unchanged")
        || reason == QLatin1String("kept");
}

QString Run::kindName(Kind kind)
{
    return kind == Kind::Delete ? QStringLiteral("delete") : QStringLiteral("scan");
}

}   // namespace vt::store
