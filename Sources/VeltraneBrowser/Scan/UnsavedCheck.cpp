#include "Scan/UnsavedCheck.h"

#include "Rules/SpamRules.h"

#include <QSet>

#include <algorithm>

void UnsavedCheck::set(Check check)
{
    if (m_check == check)
        return;
    m_check = std::move(check);
    emit changed();
}

void UnsavedCheck::clear()
{
    if (!m_check)
        return;
    m_check.reset();
    emit changed();
}

void UnsavedCheck::forget(const ScanStore::PostKey &post, const QStringList &ids)
{
    if (!m_check || m_check->post != post || ids.isEmpty())
        return;
    const QSet<QString> gone(ids.cbegin(), ids.cend());
    if (m_check->comments.removeIf([&gone](const Comment &c) { return gone.contains(c.id); }) > 0)
        emit changed();
}

QList<ScanStore::Record> UnsavedCheck::records(const Check &check)
{
    QList<ScanStore::Record> out;
    out.reserve(check.comments.size());
    for (const Comment &c : check.comments) {
        ScanStore::Record r;
        r.site = check.post.site;
        r.id = c.id;
        r.post = check.post.url;
        r.author = c.authorName;
        r.text = c.text;
        r.publishedAt = c.publishedAt;
        r.likeCount = c.likeCount;
        r.state = c.state;
        // The kind the history keeps with a verdict: the AI's, else the word list's, else "spam".
        if (c.verdict() == Comment::Verdict::spam) {
            const auto hit = SpamRules::builtinHit(c.reason);
            r.kind = c.aiKind.value_or(hit ? hit->kind : QStringLiteral("spam"));
        }
        r.reason = c.reason;
        r.aiProb = c.aiProb;
        r.firstSeenAt = check.at;
        r.lastSeenAt = check.at;
        r.avatar = c.avatar;
        r.owner = c.isOwner;
        r.hits = c.hits;
        out.append(r);
    }
    // All seen at once: the history orders them by their publication, newest first.
    std::stable_sort(out.begin(), out.end(), [](const ScanStore::Record &a, const ScanStore::Record &b) {
        return a.publishedAt.value_or(0) > b.publishedAt.value_or(0);
    });
    return out;
}
