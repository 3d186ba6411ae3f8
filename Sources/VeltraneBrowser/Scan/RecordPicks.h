#pragma once
// The owner's picks among the stored records the panel offers: the offered list as the panel
// holds it and the ids left unticked. A long history offers a hundred thousand records, and a
// filtered copy of them held the window for a third of a second: the list is shared, never
// copied, and whoever reads the picks passes over the unticked ones.

#include "Store/ScanStore.h"

#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <utility>

class RecordPicks {
public:
    RecordPicks() = default;
    // Every record of `offered` picked but those in `unpicked`.
    RecordPicks(QList<ScanStore::Record> offered, QSet<QString> unpicked = {})
        : m_offered(std::move(offered))
        , m_unpicked(std::move(unpicked))
    {
    }

    const QList<ScanStore::Record> &offered() const { return m_offered; }
    const QSet<QString> &unpicked() const { return m_unpicked; }
    bool isPicked(const ScanStore::Record &r) const { return m_unpicked.isEmpty() || !m_unpicked.contains(r.id); }

    // Calls `f` with each pick in the order offered.
    template <typename F>
    void forEach(F &&f) const
    {
        for (const ScanStore::Record &r : m_offered) {
            if (isPicked(r))
                f(r);
        }
    }
    bool isEmpty() const
    {
        return std::none_of(m_offered.cbegin(), m_offered.cend(), [this](const auto &r) { return isPicked(r); });
    }
    // Counted (and copied below) record by record when some are unticked.
    qsizetype size() const
    {
        if (m_unpicked.isEmpty())
            return m_offered.size();
        return std::count_if(m_offered.cbegin(), m_offered.cend(), [this](const auto &r) { return isPicked(r); });
    }
    QList<ScanStore::Record> list() const
    {
        if (m_unpicked.isEmpty())
            return m_offered;
        QList<ScanStore::Record> out;
        forEach([&](const ScanStore::Record &r) { out.append(r); });
        return out;
    }

private:
    QList<ScanStore::Record> m_offered;
    QSet<QString> m_unpicked;
};
