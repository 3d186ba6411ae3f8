// What a deletion pass deletes and what the owner is asked.
#include "Scan/RemovalPlan.h"

#include "Scan/RemovalTexts.h"

// Groups the replies that go with the chosen threads. Only a chosen comment with no thread of its
// own starts one, and only unchosen replies join it, since chosen ones are counted as picks.
// Example: ids {a, a.1} and comments a, a.1, a.2 give {a: [a.2]}.
QHash<QString, QList<Comment>> RemovalPlan::threadsOf(const QList<Comment> &comments, const QStringList &ids)
{
    // A reply names its thread (its parent, or the part of its id before the dot).
    QHash<QString, QList<Comment>> threads;
    const QSet<QString> chosen(ids.begin(), ids.end());
    for (const Comment &c : comments) {
        // A chosen reply has a thread id, so it never becomes a thread here.
        if (chosen.contains(c.id) && c.threadId().isEmpty())
            threads.insert(c.id, {});
    }
    // With no chosen thread starter there is nothing to collect, and the second pass is skipped.
    if (threads.isEmpty())
        return threads;
    for (const Comment &c : comments) {
        const QString thread = c.threadId();
        // Chosen replies are skipped: they are deleted as picks, not as riders.
        if (thread.isEmpty() || chosen.contains(c.id))
            continue;
        const auto found = threads.find(thread);
        if (found != threads.end())
            found->append(c);
    }
    // Threads with no unchosen reply are dropped, so callers and count() see only threads that
    // take other comments with them.
    for (auto it = threads.begin(); it != threads.end();) {
        if (it->isEmpty())
            it = threads.erase(it);
        else
            ++it;
    }
    return threads;
}

// Every reply in every thread adds one to count. It adds to unflagged when its verdict is not
// spam, and to owner when the owner wrote it.
RemovalPlan::Replies RemovalPlan::count(const QHash<QString, QList<Comment>> &threads)
{
    Replies out;
    for (const QList<Comment> &replies : threads) {
        for (const Comment &c : replies) {
            ++out.count;
            out.unflagged += c.verdict() == Comment::Verdict::spam ? 0 : 1;
            out.owner += c.isOwner ? 1 : 0;
        }
    }
    return out;
}

// Counts the replies the site reports for chosen thread starters but the list does not hold. Only
// starters with a known replyCount take part.
RemovalPlan::Replies RemovalPlan::unread(const QList<Comment> &comments, const QStringList &ids)
{
    const QSet<QString> chosen(ids.begin(), ids.end());
    // These pointers point into `comments`, which is held by const reference for the whole call.
    QHash<QString, const Comment *> threads;
    for (const Comment &c : comments) {
        if (chosen.contains(c.id) && c.threadId().isEmpty() && c.replyCount)
            threads.insert(c.id, &c);
    }
    QHash<QString, qint64> read;
    QSet<QString> ownerRead;
    for (const Comment &c : comments) {
        const QString thread = c.threadId();
        if (!threads.contains(thread))
            continue;
        // Every listed reply of the thread counts as read, chosen or not.
        ++read[thread];
        if (c.isOwner)
            ownerRead.insert(thread);
    }
    Replies out;
    for (auto it = threads.constBegin(); it != threads.constEnd(); ++it) {
        // Floored at zero when the list holds more replies than the site's count. Example:
        // replyCount 5 with 3 read gives 2; with 6 read it gives 0.
        const qint64 missing = std::max<qint64>(0, *it.value()->replyCount - read.value(it.key()));
        out.count += missing;
        // An unread reply has no verdict, so it is counted as not flagged.
        out.unflagged += missing;
        out.unread += missing;
        // Owner flags are raised only when some replies are missing and none of the owner's were
        // read. ownerUnread needs the site's yes, and ownerUnknown covers a site that gave no
        // answer.
        const bool ownerUnseen = missing > 0 && !ownerRead.contains(it.key());
        out.ownerUnread = out.ownerUnread || (ownerUnseen && it.value()->ownerReplied.value_or(false));
        out.ownerUnknown = out.ownerUnknown || (ownerUnseen && !it.value()->ownerReplied);
    }
    return out;
}

namespace {

// A stored reply as the page would list it.
Comment storedReply(const ScanStore::Record &r, const QString &thread)
{
    Comment c;
    c.id = r.id;
    c.text = r.text;
    c.authorName = r.author;
    // The parent is the thread id, so threadId() ties the reply to its thread the way a listed
    // reply is tied.
    c.parent = thread;
    c.publishedAt = r.publishedAt;
    c.likeCount = r.likeCount;
    c.state = r.state;
    c.reason = r.reason;
    c.aiProb = r.aiProb;
    c.isOwner = r.owner;
    c.avatar = r.avatar;
    // Unticked, so a filled-in reply is never taken as one of the owner's picks.
    c.checked = false;
    return c;
}

}   // namespace

// Adds the history's view of picked threads that the page list lacks or read only in part. Only
// comments that are not already known are returned.
QList<Comment> RemovalPlan::fromHistory(ScanStore &store, const ScanStore::PostKey &post, const QList<Comment> &known,
                                        const QStringList &ids)
{
    QHash<QString, const Comment *> byId;
    QHash<QString, qint64> read;
    for (const Comment &c : known) {
        byId.insert(c.id, &c);
        const QString thread = c.threadId();
        if (!thread.isEmpty())
            ++read[thread];
    }
    // A thread the page read whole is the site's word; the history fills only what it lacks.
    QStringList threads;
    for (const QString &id : ids) {
        const auto found = byId.constFind(id);
        if (found == byId.constEnd()) {
            threads.append(id);
            continue;
        }
        const Comment &c = **found;
        // A known reply is never looked up. A known starter is looked up when its reply count is
        // unknown or more than the replies read.
        if (c.threadId().isEmpty() && (!c.replyCount || read.value(id) < *c.replyCount))
            threads.append(id);
    }
    QList<Comment> out;
    if (threads.isEmpty())
        return out;
    const QHash<QString, ScanStore::Thread> stored = store.threads(post.site, post.url, threads);
    // Instagram's ids do not tell a reply from a thread: the history's threads do.
    QSet<QString> replies;
    for (const ScanStore::Thread &thread : stored) {
        for (const ScanStore::Record &r : thread.replies)
            replies.insert(r.id);
    }
    // `have` starts with every known id and grows as comments are added, so no comment is returned
    // twice, even across threads.
    QSet<QString> have(byId.keyBegin(), byId.keyEnd());
    for (const QString &id : std::as_const(threads)) {
        const auto thread = stored.constFind(id);
        // A known starter without stored replies adds nothing.
        if (thread == stored.constEnd() || (have.contains(id) && thread->replies.isEmpty()))
            continue;
        if (!have.contains(id)) {
            // An unknown id is skipped when it is a stored reply of another asked thread, or when
            // it has neither stored replies nor a site count.
            if (replies.contains(id) || (thread->replies.isEmpty() && !thread->siteReplies))
                continue;
            Comment c;
            c.id = id;
            c.replyCount = thread->siteReplies;
            c.ownerReplied = thread->ownerReplied;
            c.checked = false;
            out.append(c);
            have.insert(id);
        }
        for (const ScanStore::Record &r : thread->replies) {
            if (have.contains(r.id))
                continue;
            have.insert(r.id);
            out.append(storedReply(r, id));
        }
    }
    return out;
}

namespace {

// What the owner must know about the replies that go with the chosen threads. The counts may pass
// what an int holds: each is written whole, and only picks the plural form.
QString repliesText(const RemovalPlan::Replies &replies)
{
    using vt::removal::plural;
    // A negative or zero count means no thread takes others with it.
    if (replies.count < 1)
        return RemovalPlan::tr("Only the selected comments are deleted.");
    // plural() picks only the grammatical form, and arg() writes the whole 64-bit number.
    QString out = RemovalPlan::tr("Deleting a comment also deletes its replies: %1 more comment(s) will be deleted "
                                  "with the chosen threads.",
                                  nullptr, plural(replies.count))
                      .arg(replies.count);
    if (replies.unflagged > 0)
        out += u' '
            + RemovalPlan::tr("%1 of them are not flagged as spam.", nullptr, plural(replies.unflagged))
                  .arg(replies.unflagged);
    if (replies.owner > 0)
        out += u' '
            + RemovalPlan::tr("%1 of them were written by you.", nullptr, plural(replies.owner)).arg(replies.owner);
    if (replies.unread > 0)
        out += u' '
            + RemovalPlan::tr("The scan did not read %1 of them; the site counts them.", nullptr,
                              plural(replies.unread))
                  .arg(replies.unread);
    // The else means only one of the two owner sentences appears, and the site's yes wins.
    if (replies.ownerUnread)
        out += u' ' + RemovalPlan::tr("The site shows that your own replies are among those.");
    else if (replies.ownerUnknown)
        out += u' ' + RemovalPlan::tr("Your own replies may be among those: the site does not say.");
    out += u' ' + RemovalPlan::tr("To keep the replies, untick the comment that starts their thread.");
    return out;
}

// One chosen comment as the agent's question shows it: its author and the start of its text.
QString commentLine(const Comment &c)
{
    constexpr qsizetype longest = 80;
    QString text = c.text.simplified();
    // A long text is cut to 79 characters, trimmed, and given one closing character, so the line
    // stays within 80.
    if (text.size() > longest)
        text = text.left(longest - 1).trimmed() + QChar(0x2026);
    // A name that is blank after simplifying shows a placeholder.
    const QString author = c.authorName.simplified().isEmpty() ? RemovalPlan::tr("(no name)")
                                                               : c.authorName.simplified();
    return QStringLiteral("\u2022 ") + author + QStringLiteral(": ") + text;
}

}   // namespace

Alerts::Question RemovalPlan::question(int count, Replies replies)
{
    // Buttons run Cancel then Delete, and confirmStored takes an answer of 1 as yes.
    return {tr("Delete %n comment(s)", nullptr, count),
            repliesText(replies) + u' ' + tr("Deleted comments can't be restored."),
            {tr("Cancel"), tr("Delete %1").arg(count)},
            1};
}

Alerts::Question RemovalPlan::agentQuestion(const QList<Comment> &chosen, Replies replies, const QString &post)
{
    const int n = int(chosen.size());
    QStringList lines;
    lines << (post.isEmpty() ? tr("The connected AI agent asks to delete these comments on the open post:")
                             : tr("The connected AI agent asks to delete these comments on “%1”:").arg(post));
    // At most agentShown comments are listed. Example: with n = agentShown + 3, the last line
    // reads "…and 3 more."
    for (qsizetype i = 0; i < chosen.size() && i < agentShown; ++i)
        lines << commentLine(chosen.at(i));
    if (n > agentShown)
        lines << tr("…and %n more.", nullptr, n - agentShown);
    return {tr("The AI agent asks to delete %n comment(s)", nullptr, n),
            lines.join(u'\n') + QStringLiteral("\n\n") + repliesText(replies) + u' '
                + tr("Deleted comments can't be restored. Delete them only if you asked the agent to."),
            {tr("Cancel"), tr("Delete %1").arg(n)},
            1};
}

QString RemovalPlan::wentWithThreadsText(qint64 n)
{
    // n may pass an int; plural() picks the form and arg() writes the whole value.
    return tr("%1 more went with their threads.", nullptr, vt::removal::plural(n)).arg(n);
}

RemovalPlan::Replies &RemovalPlan::Replies::operator+=(const Replies &other)
{
    // Counts add up and flags are or-ed, so joining the open post's figures with the other posts'
    // keeps any warning raised by either.
    count += other.count;
    unflagged += other.unflagged;
    owner += other.owner;
    unread += other.unread;
    ownerUnread = ownerUnread || other.ownerUnread;
    ownerUnknown = ownerUnknown || other.ownerUnknown;
    return *this;
}

QStringList RemovalPlan::selectedIn(const QList<Comment> &comments)
{
    QStringList ids;
    for (const Comment &c : comments) {
        // A pick must be both flagged as spam and ticked.
        if (c.verdict() == Comment::Verdict::spam && c.checked)
            ids.append(c.id);
    }
    return ids;
}

RemovalPlan::PagePlan RemovalPlan::planPage(const QList<Comment> &comments)
{
    return planPage(comments, selectedIn(comments));
}

RemovalPlan::PagePlan RemovalPlan::planPage(const QList<Comment> &comments, const QStringList &ids)
{
    PagePlan out;
    // plan() splits the ids, and only those in `now` are weighed for threads and replies.
    out.ids = plan(ids);
    // The site deletes a thread's replies with it: the owner is told before confirming.
    out.threads = threadsOf(comments, out.ids.now);
    out.replies = count(out.threads);
    // The unread replies are added after the counted ones, using the list's own reply counts.
    out.replies += unread(comments, out.ids.now);
    return out;
}

RemovalPlan::StoredPlan RemovalPlan::planStored(const RecordPicks &picks)
{
    StoredPlan out;
    // Only the records deleted in this pass enter the plan. Posts keep the order in which their
    // first record appears, and each listed post has at least one record.
    out.records = plan(picks.offered(), picks.unpicked());
    for (const ScanStore::Record &r : std::as_const(out.records.now)) {
        if (!out.byPost.contains(r.post))
            out.posts.append(r.post);
        out.byPost[r.post].append(r);
        out.ids.append(r.id);
    }
    return out;
}

RemovalPlan::Replies RemovalPlan::storedReplies(ScanStore &store, const StoredPlan &plan)
{
    Replies replies;
    const QSet<QString> picked(plan.ids.begin(), plan.ids.end());
    for (const QString &url : plan.posts) {
        const QList<ScanStore::Record> picks = plan.byPost.value(url);
        QStringList ids;
        for (const ScanStore::Record &r : picks)
            ids.append(r.id);
        // first() has a record because every post that planStored lists got one.
        const QHash<QString, ScanStore::Thread> threads = store.threads(picks.first().site, url, ids);
        for (const ScanStore::Thread &thread : threads) {
            bool ownerCollected = false;
            for (const ScanStore::Record &r : thread.replies) {
                // A picked reply still shows that the owner's replies were collected, even though
                // it is not counted as a rider.
                ownerCollected = ownerCollected || r.owner;
                if (picked.contains(r.id))
                    continue;
                ++replies.count;
                replies.unflagged += r.verdict() == Comment::Verdict::spam ? 0 : 1;
                replies.owner += r.owner ? 1 : 0;
            }
            // The replies the scan did not collect, by the site's own count at that scan.
            if (!thread.siteReplies)
                continue;
            // Example: the site counted 7 replies and the scan stored 4, so 3 are added as unread.
            // A stored list longer than the count adds nothing.
            const qint64 missing = std::max<qint64>(*thread.siteReplies - thread.replies.size(), 0);
            replies.count += missing;
            replies.unflagged += missing;
            replies.unread += missing;
            const bool ownerUnseen = missing > 0 && !ownerCollected;
            replies.ownerUnread = replies.ownerUnread || (ownerUnseen && thread.ownerReplied.value_or(false));
            replies.ownerUnknown = replies.ownerUnknown || (ownerUnseen && !thread.ownerReplied);
        }
    }
    return replies;
}
