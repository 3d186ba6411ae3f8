/*
 * Builds each kind of outcome from a default one and sets only the fields that kind uses, so a
 * refusal keeps zero counts, and a run keeps no reason and Refusal::none.
 */
#include "Scan/ScanOutcome.h"

ScanOutcome ScanOutcome::ran(qint64 total, qint64 flagged, qint64 added)
{
    ScanOutcome out;
    out.kind = Kind::ran;
    out.total = total;
    out.flagged = flagged;
    out.added = added;
    return out;
}

ScanOutcome ScanOutcome::refused(Refusal why)
{
    ScanOutcome out;
    out.kind = Kind::refused;
    out.refusal = why;
    return out;
}

ScanOutcome ScanOutcome::failed(const QString &reason)
{
    ScanOutcome out;
    out.kind = Kind::failed;
    out.reason = reason;
    return out;
}

ScanOutcome ScanOutcome::stopped(const QString &reason)
{
    ScanOutcome out;
    out.kind = Kind::stopped;
    out.reason = reason;
    return out;
}
