#pragma once
// The one way in of every writer of ScanStore (its own files include this): the write is made on
// the store now or, while the file is checked or locked by another writer, held for the history's
// thread, kept as data (HeldForm) under the name it is given.

#include "Store/HeldForm.h"
#include "Store/ScanStore.h"

#include <QJsonArray>

#include <type_traits>

template <typename Result, typename... Params, typename... Args>
Result ScanStore::pass(const char *name, Result (ScanStore::*write)(Params...), const Args &...args)
{
    if (m_depth == 0)
        m_unheld.clear();
    const auto make = [=](ScanStore &s) { return bool((s.*write)(args...)); };
    const auto kept = [&] { return HeldForm::form(name, QJsonArray{HeldForm::keep(args)...}); };
    const auto asHeld = [](bool held) {
        if constexpr (std::is_same_v<Result, bool>)
            return held;
        else
            return held ? Result(-1) : Result(0);
    };
    if (const std::optional<bool> early = held(make, kept))
        return asHeld(*early);
    const Result done = (this->*write)(args...);
    if (!done && handedOver(make, kept))
        return asHeld(true);
    return done;
}
