#pragma once
// Internal to the deletion's .cpp files: the sentences both deletions end with.

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <limits>

namespace vt::removal {

// The count a plural form is picked by: every count past what an int holds takes the form of a
// large one.
inline int plural(qint64 n)
{
    return int(std::clamp<qint64>(n, 0, std::numeric_limits<int>::max()));
}

inline QString text(const char *source)
{
    return QCoreApplication::translate("RemovalJob", source);
}

inline QString cancelledText()
{
    return text(QT_TRANSLATE_NOOP("RemovalJob", "Deletion cancelled."));
}

inline QString deferredTail(int deferred)
{
    if (deferred < 1)
        return QString();
    return QCoreApplication::translate("RemovalJob", " Delete the other %n next time.", nullptr, deferred);
}

// Of the comments left for a later pass, those still on the post: a reply that went with its
// thread in this pass is no longer there to delete.
template <typename Items, typename Id>
int stillLeft(Items &&later, const QSet<QString> &goneWithThreads, Id id)
{
    return int(std::count_if(later.begin(), later.end(),
                             [&](const auto &item) { return !goneWithThreads.contains(id(item)); }));
}

inline QString deletedText(qsizetype n, int deferred)
{
    return text(QT_TRANSLATE_NOOP("RemovalJob", "Deleted %1.")).arg(n) + deferredTail(deferred);
}

inline QString deletedSuffix(qsizetype n)
{
    return text(QT_TRANSLATE_NOOP("RemovalJob", " (%1 deleted)")).arg(n);
}

}   // namespace vt::removal
