#pragma once
// The owner's choices for one history, shared by every connection of this application to it: a
// write the history's thread makes for the window (held, or kept from an earlier run) follows what
// the owner chose, not defaults of its own. Set on the window's thread, read on the history's.

#include <QtGlobal>

#include <atomic>

class HistoryChoices {
public:
    // How many days comments and runs are kept (purge()).
    qint64 keepDays() const { return m_keepDays.load(); }
    void setKeepDays(qint64 days) { m_keepDays.store(days); }
    // Whether a comment's author, text, avatar and author id are written.
    bool storeText() const { return m_storeText.load(); }
    void setStoreText(bool on) { m_storeText.store(on); }

private:
    std::atomic<qint64> m_keepDays{180};
    std::atomic<bool> m_storeText{true};
};
