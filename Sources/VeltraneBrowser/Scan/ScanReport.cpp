/*
 * Turns the facts of a finished collection into the status line and an issue text, and turns the
 * reviewed comments into the run the history logs. publish() joins note() and status() and sets
 * the shared status line; report() and setIssue() grow m_issue, which scanRun() copies into the
 * run's note. A separate trail says whether the scan reached the history: begin() clears it,
 * noteHeld() and noteStored() keep only the first reason, finish() sets m_recorded, and
 * unsavedSentence() words what was not saved.
 */
#include "Scan/ScanReport.h"

#include "Store/RunItems.h"

#include "Base/Lang.h"
#include "Rules/BuiltinWords.h"
#include "Rules/SpamRules.h"
#include "Scan/OpenPage.h"

#include <algorithm>
#include <limits>

namespace {

// The kind a spam item gets when it has neither an AI kind nor a built-in word hit.
const QString kSpam = QStringLiteral("spam");
constexpr StatusKind kWarn = StatusKind::warn;
constexpr StatusKind kOk = StatusKind::ok;

// Starts with a blank so it can be appended to a note; publish() also adds it, trimmed, to the
// issue.
QString hiddenSentence()
{
    return QCoreApplication::translate("ScanReport",
                                       " The window was covered, so some comments may not have loaded."
                                       " Scan again with the window visible to check them all.");
}

}   // namespace

// A partial text that is blank after trimming is dropped, so such a collection counts as complete.
ScanReport::Facts ScanReport::Facts::of(const ScanResult &answer)
{
    Facts facts;
    facts.total = answer.total;
    facts.siteSorted = answer.siteSorted;
    facts.likesUnknown = answer.likesUnknown;
    facts.caughtUp = answer.caughtUp;
    facts.hidden = answer.hidden;
    facts.limited = answer.limited;
    if (answer.partial && !answer.partial->trimmed().isEmpty())
        facts.partial = answer.partial->trimmed();
    return facts;
}

// Each sentence starts with a blank so the result can follow the counts directly. A caught-up
// rescan leaves out the new/edited, limit and hidden sentences, since it only collected the newest
// comments.
QString ScanReport::note(const Facts &f) const
{
    const bool caughtUp = f.caughtUp.value_or(false);
    const qint64 limit = m_owner.limit();
    QString note;
    if (f.storeKnewSome && !caughtUp)
        note += tr(" Since the last scan: %1 new, %n edited.", nullptr, int(f.edited)).arg(f.unknown);
    note += f.repeatNote;
    if (f.skipped >= 1)
        note += tr(" %n cleared last time and unchanged were skipped.", nullptr, int(f.skipped));
    note += f.aiNote;
    // The page's own flag wins; without it, a limit of 500 with 500 comments counts as limited,
    // and a limit of 0 never does.
    const bool limited = f.limited ? *f.limited : (limit > 0 && limit <= f.total);
    if (limited && !caughtUp)
        note += tr(" Loaded only up to the collection limit (%1).").arg(limit);
    if (m_owner.sort() == SortKey::newest && !f.siteSorted)
        note += tr(" This page can't be switched to newest, so sorting covers only what was loaded.");
    if (m_owner.noLikesOnly() && f.likesUnknown)
        note += tr(" Like counts couldn't be read on this page, so \"skip comments with likes\" was not applied.");
    if (f.hidden.value_or(false) && !caughtUp)
        note += hiddenSentence();
    return note;
}

// A partial collection is handled by calling itself once on a copy without `partial`, then
// appending the reason.
ScanReport::StatusLine ScanReport::status(const Facts &f, const QString &note) const
{
    // A collection that stopped short says why, after the counts, so that the owner scans again.
    if (f.partial) {
        const QString why = partRead(f);
        Facts whole = f;
        whole.partial.reset();
        // The counts are of what was read; the post's own count is said with the reason.
        if (f.read && *f.read < f.total)
            whole.total = *f.read;
        // Nothing read: only the reason is shown.
        if (whole.total <= 0)
            return {why, kWarn};
        const StatusLine line = status(whole, note);
        return {line.text + u' ' + why, kWarn};
    }

    if (f.total == 0) {
        // The page's own sentence when it has one the owner can read; else the fixed sentence.
        const std::optional<SiteInfo> &info = m_page.info();
        // The site's empty-page text is used when Lang::system() holds or StatusLine::tableText()
        // accepts it.
        if (info && !info->emptyText.isEmpty() && (Lang::system() || ::StatusLine::tableText(info->emptyText)))
            return {localizedSiteMessage(info->emptyText), kWarn};
        return {tr("No comments found."), kWarn};
    }
    const QString untick = tr("Untick anything that isn't spam.");
    // Before a caught-up rescan the counts cover every comment; afterwards the head speaks of the
    // added ones.
    if (!f.caughtUp.value_or(false)) {
        if (f.flagged == 0)
            return {tr("Checked %n comment(s); no suspected spam.", nullptr, int(f.total)) + note, kOk};
        return {tr("%1 of %n comment(s) flagged. ", nullptr, int(f.total)).arg(f.flagged) + untick + note, kWarn};
    }
    const QString head = f.added <= 0 ? tr("No new comments.")
                                      : tr("Collected %n new comment(s).", nullptr, int(f.added));
    QString tail;
    if (f.flagged > 0)
        tail = tr(" %n flagged to review. ", nullptr, int(f.flagged)) + untick;
    return {head + tail + note, f.flagged == 0 ? kOk : kWarn};
}

// The reason alone when the read count is unknown or covers the total; the plural form is chosen
// on the total clamped to int's range.
QString ScanReport::partRead(const Facts &f) const
{
    if (!f.partial)
        return {};
    const QString why = localizedSiteMessage(*f.partial);
    if (!f.read || *f.read >= f.total)
        return why;
    return tr("Read %1 of the post's %2 comment(s). %3", nullptr,
              int(std::min<qint64>(f.total, std::numeric_limits<int>::max())))
        .arg(QString::number(*f.read), QString::number(f.total), why);
}

// Hidden-window and empty-page sentences also go into the issue, so they stay after the status
// line changes.
ScanReport::StatusLine ScanReport::publish(const Facts &facts)
{
    const QString text = note(facts);
    if (facts.hidden.value_or(false) && !facts.caughtUp.value_or(false))
        report(hiddenSentence());
    const StatusLine line = status(facts, text);
    m_status.set(line.text, line.kind);
    if (facts.total == 0)
        report(line.text);
    return line;
}

// Only comments whose ids are in `fresh` are marked as new items; the pending records come
// alongside.
QList<ScanStore::Item> ScanReport::runItems(const QList<Comment> &comments, const QList<ScanStore::Record> &pending,
                                            const QSet<QString> &fresh)
{
    return vt::store::runItems(comments, pending, freshItems(comments, fresh));
}

// Items keep the order of `comments`; each one is marked new.
QList<ScanStore::Item> ScanReport::freshItems(const QList<Comment> &comments, const QSet<QString> &fresh)
{
    QList<ScanStore::Item> items;
    for (const Comment &c : comments) {
        if (fresh.contains(c.id))
            items.append({c.id, c.state, runItemKind(c), c.reason, c.aiProb, c.hits, true});
    }
    return items;
}

// Non-spam comments get no kind; an AI kind wins over a built-in word found in the reason.
QString ScanReport::runItemKind(const Comment &c)
{
    if (c.verdict() != Comment::Verdict::spam)
        return {};
    if (c.aiKind)
        return *c.aiKind;
    if (const std::optional<BuiltinWords::Hit> hit = SpamRules::builtinHit(c.reason))
        return hit->kind;
    return kSpam;
}

// `pendingCount`, when given, receives how many pending records the post has.
QList<ScanStore::Item> ScanReport::runItems(const QString &post, const QSet<QString> &fresh,
                                            qsizetype *pendingCount) const
{
    const QList<ScanStore::Record> pending = m_store->pending(post);
    if (pendingCount)
        *pendingCount = pending.size();
    return runItems(m_review.comments(), pending, fresh);
}

// The run's flagged count is the post's pending records, not the facts' count, and its total is
// the stored post's when one exists. runLogged() is called whether or not log() returned nonzero.
bool ScanReport::logRun(const ScanStore::PostKey &page, const Facts &facts, const QSet<QString> &fresh)
{
    qsizetype pending = 0;
    const QList<ScanStore::Item> items = runItems(page.url, fresh, &pending);
    const std::optional<ScanStore::Post> post = m_store->post(page.url);
    ScanStore::Run run = scanRun(page, facts);
    if (post)
        run.total = post->total;
    run.flagged = int(pending);
    const bool logged = m_store->log(run, items) != 0;
    m_history.runLogged();
    return logged;
}

// An empty page's run carries no note; otherwise the run carries the issue built up so far, then
// goes through inSession().
ScanStore::Run ScanReport::scanRun(const ScanStore::PostKey &page, const Facts &facts) const
{
    ScanStore::Run run;
    run.kind = ScanStore::Run::Kind::Scan;
    run.site = page.site;
    run.post = page.url;
    run.at = QDateTime::currentDateTime();
    run.total = int(facts.total);
    run.added = int(facts.added);
    run.note = facts.total == 0 ? QString() : m_issue;
    run.partial = facts.partial.value_or(QString());
    return m_history.inSession(run);
}

// A note already contained in the issue (as a substring) is not added again, so repeated reports
// don't pile up.
void ScanReport::report(const QString &note)
{
    // Only blanks and tabs are trimmed: a note may end in a line break on purpose.
    qsizetype start = 0;
    qsizetype end = note.size();
    const auto horizontal = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && horizontal(note.at(start)))
        ++start;
    while (end > start && horizontal(note.at(end - 1)))
        --end;
    const QString trimmed = note.mid(start, end - start);
    if (trimmed.isEmpty() || m_issue.contains(trimmed))
        return;
    setIssue(m_issue.isEmpty() ? trimmed : m_issue + u' ' + trimmed);
}

// issueChanged is emitted only on a real change.
void ScanReport::setIssue(const QString &text)
{
    if (m_issue == text)
        return;
    m_issue = text;
    emit issueChanged();
}

// Called at the start of a scan, before any noteHeld() or noteStored().
void ScanReport::begin()
{
    m_recorded = false;
    m_held = false;
    m_unsaved.clear();
}

// The first reason wins; m_held tells unsavedSentence() that m_unsaved is already a full sentence.
void ScanReport::noteHeld(const QString &why)
{
    if (!m_unsaved.isEmpty())
        return;
    m_held = true;
    m_unsaved = tr("This scan waits for the history: %1 It is kept beside the history and saved to it as soon as it "
                   "can be written, or at the next start.")
                    .arg(why);
}

// A failed write without its own reason takes the history's write error; an earlier reason is
// kept.
void ScanReport::noteStored(bool stored, const QString &reason)
{
    if (!stored && m_unsaved.isEmpty())
        m_unsaved = reason.isEmpty() ? m_history.writeError() : reason;
}

void ScanReport::finish(bool hasPost)
{
    // A scan whose results did not all reach the history never reads as a plain success.
    m_recorded = hasPost && m_unsaved.isEmpty();
}

// An off history wins over a held scan, which wins over a failed write.
QString ScanReport::unsavedSentence() const
{
    // A history that is off was explained once already (and stays in the settings); a single
    // failed write says its own reason.
    if (!m_history.notice().isEmpty())
        return tr(
            " This scan was not recorded: history is off for this run (Settings › History says why and what to do).");
    if (m_held)
        return u' ' + m_unsaved;
    return tr(" This scan was not fully recorded in the history: ") + m_unsaved;
}
