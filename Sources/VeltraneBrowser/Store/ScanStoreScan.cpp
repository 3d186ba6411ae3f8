// A scan's whole record: one transaction, which goes in the way every write goes (held behind the
// writes before it while another program keeps the file locked, kept on disk, made once).
#include "Store/HeldForm.h"
#include "Store/RunItems.h"
#include "Store/ScanStore.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

#include <sqlite3.h>

// Tries each way a write can go, in order. On success it returns the result recordScanNow left in
// m_recorded; otherwise it returns a Recorded whose held flag says the write was kept to run
// later, with m_lastError attached when it was not.
ScanStore::Recorded ScanStore::recordScan(const ScanRecord &scan)
{
    std::optional<QStringList> seen;
    if (scan.completeSeen)
        seen = QStringList(scan.completeSeen->cbegin(), scan.completeSeen->cend());
    // Captures the scan and the seen list by value, so whichever store runs the write later still
    // has them after this call returns.
    const auto make = [scan, seen](ScanStore &s) {
        return s.recordScanNow(scan.comments, scan.rules, scan.hashes, scan.answers, scan.aiOptions, scan.post,
                               scan.run, scan.freshItems, seen);
    };
    // The same nine arguments as a JSON form named "recordScan", for the paths that keep the write
    // instead of running it now.
    const auto kept = [&] {
        return HeldForm::form("recordScan",
                              QJsonArray{HeldForm::keep(scan.comments), HeldForm::keep(scan.rules),
                                         HeldForm::keep(scan.hashes), HeldForm::keep(scan.answers),
                                         HeldForm::keep(scan.aiOptions), HeldForm::keep(scan.post),
                                         HeldForm::keep(scan.run), HeldForm::keep(scan.freshItems),
                                         HeldForm::keep(seen)});
    };
    // held false means the write was neither made nor kept, so the failure's message goes with it.
    const auto heldAs = [this](bool held) {
        Recorded out;
        out.held = held;
        if (!held)
            out.error = m_lastError;
        return out;
    };
    // The window's store holds it while its file is checked, as it holds every write.
    if (const std::optional<bool> early = held(make, kept))
        return heldAs(*early);
    // The history's own store never lets it overtake a write held before it.
    if (const std::optional<bool> behind = heldBehind(make, kept, false))
        return heldAs(*behind);
    // Running now is tried only after neither earlier path took the write.
    if (make(*this))
        return m_recorded;
    // Only after a failed attempt here is the write offered to handedOver, then to heldBehind,
    // this time told whether the file is locked out.
    if (handedOver(make, kept))
        return heldAs(true);
    if (const std::optional<bool> behind = heldBehind(make, kept, lockedOut()))
        return heldAs(*behind);
    Recorded failed;
    failed.error = m_lastError;
    return failed;
}

bool ScanStore::recordScanNow(const QList<Comment> &comments, const std::optional<QString> &rules,
                              const TextHashes &hashes, const QList<AIAnswer> &answers, const QString &aiOptions,
                              const Post &post, const std::optional<Run> &scanRun, const QList<Item> &freshItems,
                              const std::optional<QStringList> &completeSeen)
{
    Recorded out;
    // Cleared before anything runs, so a failed attempt never leaves an earlier scan's result to
    // be read.
    m_recorded = out;
    if (!open())
        return false;
    const QString &site = post.site;
    const QString &url = post.url;
    // One transaction for every step: any false rolls back all of them, the post's record
    // included.
    out.stored = transaction([&] {
        if (!remember(site, url, comments, rules, post.scannedAt, hashes))
            return false;
        if (!answers.isEmpty() && !rememberAI(site, answers, aiOptions))
            return false;
        if (!record(post))
            return false;
        if (completeSeen) {
            const QSet<QString> seen(completeSeen->cbegin(), completeSeen->cend());
            const std::optional<Unseen> unseen = settleUnseen(PostKey{site, url}, seen, post.scannedAt);
            if (!unseen)
                return false;
            // Both lists count as settled, e.g. 2 deleted and 1 withThread give 3.
            out.settledDeleted = int(unseen->deleted.size() + unseen->withThread.size());
        }
        // syncCounts gives no success flag, so the last statement's result code is checked
        // instead.
        out.counts = syncCounts(url);
        if (m_lastRc != SQLITE_DONE)
            return false;
        if (!scanRun)
            return true;
        const QList<Record> stillPending = pending(url);
        if (m_lastRc != SQLITE_DONE)
            return false;
        Run run = *scanRun;
        run.total = out.counts.total;
        run.flagged = int(stillPending.size());
        // A run that stopped short counts what it read, not every comment stored of the post.
        if (!run.partial.isEmpty()) {
            QSet<QString> read;
            read.reserve(comments.size());
            for (const Comment &c : comments)
                read.insert(c.id);
            run.total = int(read.size());
            run.flagged = int(std::count_if(stillPending.begin(), stillPending.end(),
                                            [&read](const Record &r) { return read.contains(r.id); }));
        }
        out.runFlagged = run.flagged;
        out.run = log(run, vt::store::runItems(comments, stillPending, freshItems));
        // log returns 0 when no run was written, and that rolls back the whole scan.
        return out.run != 0;
    });
    // Set only once the transaction committed.
    if (out.stored)
        m_recorded = out;
    return out.stored;
}
