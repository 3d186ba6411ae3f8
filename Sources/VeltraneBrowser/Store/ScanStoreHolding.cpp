// The window's writes held while the history cannot take them (its check, another writer's lock):
// handed to the history's thread and kept on disk as they are held (HeldWrites).
#include "Store/HeldForm.h"
#include "Store/HeldWrites.h"
#include "Store/ScanStore.h"

std::optional<bool> ScanStore::held(std::function<bool(ScanStore &)> write, const std::function<QJsonObject()> &kept)
{
    // Inside a batch the write belongs to it.
    if (!holds() || m_depth > 0 || (!open() && !m_awaitsCheck))
        return std::nullopt;
    // Made as data only when it is held: most writes are made at once.
    if (m_health->caughtUp() && !m_health->failed())
        return std::nullopt;
    QJsonObject form = kept();
    keepChoices(write, form);
    QString why;
    switch (m_health->hold(std::move(write), form, &why)) {
    case HistoryHealth::Hold::writeNow:
        return std::nullopt;
    case HistoryHealth::Hold::held:
        if (m_hooks.whenHeld)
            m_hooks.whenHeld();
        return true;
    case HistoryHealth::Hold::unkept:
        m_lastError = HeldWrites::unkeptText(why);
        return false;
    case HistoryHealth::Hold::refused:
        break;
    }
    fail(m_health->reason());
    return false;
}

bool ScanStore::handedOver(std::function<bool(ScanStore &)> write, const std::function<QJsonObject()> &kept)
{
    // Only a store that shares its turn has a history's thread beside it to hand the write to; a
    // write inside a batch fails with its batch.
    if (!holds() || !m_turn || m_depth > 0 || !lockedOut())
        return false;
    QString why;
    if (handToHistory(std::move(write), kept, why))
        return true;
    if (!why.isEmpty())
        m_lastError = HeldWrites::unkeptText(why);
    return false;
}

bool ScanStore::handToHistory(std::function<bool(ScanStore &)> write, const std::function<QJsonObject()> &kept,
                              QString &why)
{
    QJsonObject form = kept();
    keepChoices(write, form);
    if (!m_health->handOver(std::move(write), form, &why))
        return false;
    m_lastError.clear();
    if (m_hooks.whenHeld)
        m_hooks.whenHeld();
    return true;
}

void ScanStore::keepChoices(std::function<bool(ScanStore &)> &write, QJsonObject &form) const
{
    // What the owner chose not to store is not kept either, and the write is made as it was kept,
    // as a direct write would have been made now.
    if (storeText())
        return;
    form = HeldForm::withoutTexts(form);
    try {
        write = HeldForm::replay(form);
    } catch (const DecodeError &) {
    }
}

std::optional<bool> ScanStore::heldBehind(std::function<bool(ScanStore &)> write,
                                          const std::function<QJsonObject()> &kept, bool locked)
{
    // Inside a batch the write belongs to it; a file found unfit takes nothing.
    if (m_role != Role::history || m_depth > 0 || m_health->failed() || (!locked && m_health->caughtUp()))
        return std::nullopt;
    QString why;
    if (handToHistory(std::move(write), kept, why))
        return true;
    m_lastError = why.isEmpty() ? m_health->reason() : HeldWrites::unkeptText(why);
    return false;
}
