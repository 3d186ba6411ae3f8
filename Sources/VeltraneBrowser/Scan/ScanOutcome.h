#pragma once
// How one scan of the open post ended. The scan answers it to whoever started it (the post
// queue, a deletion of stored records, the agent); the status line only shows it.

#include <QString>

struct ScanOutcome {
    enum class Kind {
        ran,       // collected, judged and summed up; the counts below are the scan's
        refused,   // did not start and changed nothing; `refusal` says why
        failed,    // the page call failed; `reason` is the sentence the status line shows
        stopped,   // ended early: the owner's Stop gave up on the page (`reason` says so), or
                   // the page was left meanwhile (no reason)
    };
    enum class Refusal {
        none,
        busy,          // another scan or a deletion runs
        signingIn,     // a site sign-in is in progress
        notReady,      // no site information yet, the page still loads, or no page to ask
        unsupported,   // not a page the scan works on
        otherPage,     // the open page is not the one the model follows
    };

    Kind kind = Kind::refused;
    Refusal refusal = Refusal::none;
    QString reason;
    qint64 total = 0;     // comments the page counted
    qint64 flagged = 0;   // comments judged spam; of a logged run, those its log entry counts
    qint64 added = 0;     // comments new since the post's last scan

    static ScanOutcome ran(qint64 total, qint64 flagged, qint64 added);
    static ScanOutcome refused(Refusal why);
    static ScanOutcome failed(const QString &reason);
    static ScanOutcome stopped(const QString &reason = QString());

    bool hasRun() const { return kind == Kind::ran; }
    // The reason to show for a scan that did not run, or `otherwise` when it has none.
    QString reasonOr(const QString &otherwise) const { return reason.isEmpty() ? otherwise : reason; }

    bool operator==(const ScanOutcome &) const = default;
};
