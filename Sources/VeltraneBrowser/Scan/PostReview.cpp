/*
 * Keeps the open post's comment list and rewrites verdicts on it from several sources: the owner's
 * keywords and built-in word lists, stored picks, stored AI answers, fresh AI answers placed
 * against the threshold, and authors with earlier deletions. Each change to the list is followed
 * by commentsChanged, except answerAI and placeAt, which leave that signal to their caller.
 * Keyword answers are cached per position behind m_answerAt, which applySort permutes along with
 * the comments so each answer keeps following its text. Text hashes are made once per scan,
 * directly or on a pool thread through hashTextsAside and takeHashes, and reuseAI and
 * skipUnchanged check stored hashes against them.
 */
#include "Scan/PostReview.h"

#include "Browser/BrowserError.h"
#include "Rules/BuiltinWords.h"
#include "Scan/OwnerSettings.h"
#include "Store/PostKeys.h"

#include <QPromise>
#include <QThreadPool>

#include <cmath>
#include <numeric>
#include <vector>

namespace {

// The kind given to a restored AI answer stored without one, and the first kind reuseAI hands to
// AIRules::verdict.
const QString kSpam = QStringLiteral("spam");

// True only for spam whose reason overlayWords wrote ("custom:" for a keyword, "dict:" for a
// built-in list), so only those verdicts are revised or given back by it.
bool wordFlagged(const Comment &c)
{
    return c.verdict() == Comment::Verdict::spam
        && (c.reason.startsWith(QLatin1String("custom:")) || c.reason.startsWith(QLatin1String("dict:")));
}

// Texts kept beside the comments share their data: most checks end at the pointer.
bool sameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

QString withoutCommas(QString word)
{
    // The matched word goes into a reason string without commas: "buy,now" becomes "buy now".
    return word.replace(u',', u' ');
}

}   // namespace

PostReview::PostReview(const OwnerSettings &settings, ScanStore &store, Current current, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_store(store)
    , m_current(std::move(current))
{
}

void PostReview::setComments(QList<Comment> comments)
{
    // An equal list changes nothing and sends no signal.
    if (m_comments == comments)
        return;
    // Taken over rather than shared where the caller gives its list up: the review's later
    // changes then never copy it first.
    m_comments = std::move(comments);
    emit commentsChanged();
}

void PostReview::setOnlySpam(bool on)
{
    if (m_onlySpam == on)
        return;
    m_onlySpam = on;
    emit onlySpamChanged();
}

void PostReview::setJustKept(const QHash<QString, Comment> &kept)
{
    if (m_justKept == kept)
        return;
    m_justKept = kept;
    emit justKeptChanged();
}

QList<Comment> PostReview::spam() const
{
    QList<Comment> out;
    for (const Comment &c : m_comments) {
        if (c.verdict() == Comment::Verdict::spam)
            out.append(c);
    }
    return out;
}

void PostReview::forgetPage()
{
    // With the answers cleared, the next overlayWords finds the position table shorter than the
    // list and rebuilds it.
    m_aiSeen.clear();
    m_hashes.clear();
    m_hashAt.clear();
    m_keywordAnswers.clear();
    m_answerAt.clear();
}

void PostReview::clearMarks()
{
    // Goes through setJustKept so justKeptChanged is sent only when something was kept.
    m_restored.clear();
    setJustKept({});
    m_wordBase.clear();
}

std::optional<AIRules::Placement> PostReview::answerAI(qsizetype index, const QString &kind, double prob)
{
    // An index outside the list writes nothing.
    if (index < 0 || index >= m_comments.size())
        return std::nullopt;
    m_comments[index].aiKind = kind;
    m_comments[index].aiProb = prob;
    // Placed without commentsChanged; the caller announces.
    return placeAt(index);
}

void PostReview::prepareKeywords()
{
    // The same keyword list keeps both the matcher and the answers found with it.
    if (m_keywordMatcherFor == m_settings.keywords())
        return;
    m_keywordMatcher = SpamRules::Keywords(m_settings.keywords());
    m_keywordMatcherFor = m_settings.keywords();
    // Answers found with other keywords no longer hold; overlayWords then rebuilds the position
    // table.
    m_keywordAnswers.clear();
    m_answerAt.clear();
}

const QString &PostReview::keywordReason(qsizetype index, const QString &text)
{
    // The answer depends only on the text and the keywords, so the one found for the same text
    // at this position stands: an overlay after the AI answers matches no text again. The texts
    // are shared with the comments, so checking one costs a pointer comparison.
    KeywordAnswer &answer = m_keywordAnswers[m_answerAt[size_t(index)]];
    if (answer.known && sameText(answer.text, text))
        return answer.reason;
    answer.known = true;
    answer.text = text;
    answer.reason.clear();
    if (!m_keywordMatcher.isEmpty()) {
        if (const std::optional<QString> word = m_keywordMatcher.match(text))
            answer.reason = QStringLiteral("custom:") + withoutCommas(*word);
    }
    // A reference into m_keywordAnswers, valid until that vector is resized or cleared;
    // overlayWords copies it before the next call.
    return answer.reason;
}

QList<int> PostReview::overlayWords(bool dictionary)
{
    // The built-in lists take part only when the caller asks and the owner's setting is on;
    // otherwise only keywords are laid over.
    const BuiltinWords *lists = dictionary && m_settings.builtinWords() ? &BuiltinWords::shared() : nullptr;
    QList<int> changed;
    prepareKeywords();
    // First call, after forgetPage or after the list length changed: each position i points at
    // answer i, e.g. three comments give {0, 1, 2}. Answers kept by the resize are checked again
    // by their text.
    if (m_answerAt.size() != size_t(m_comments.size())) {
        m_keywordAnswers.resize(size_t(m_comments.size()));
        m_answerAt.resize(m_keywordAnswers.size());
        std::iota(m_answerAt.begin(), m_answerAt.end(), 0u);
    }
    for (qsizetype i = 0; i < m_comments.size(); ++i) {
        const Comment &m = m_comments.at(i);
        // The owner's own comments are never flagged by words.
        if (m.isOwner)
            continue;
        const bool flagged = wordFlagged(m);
        // A comment the owner kept is left alone; one skipped as unchanged takes part.
        if (!flagged && m.verdict() == Comment::Verdict::skip && m.reason != QLatin1String("unchanged"))
            continue;

        std::optional<QString> reason;
        QStringList newHits;
        // A keyword match wins over the built-in lists.
        if (const QString &custom = keywordReason(i, m.text); !custom.isEmpty())
            reason = custom;
        if (!reason && lists) {
            // The lists never override another spam verdict and never judge an AI-scored text.
            if (!flagged && m.verdict() == Comment::Verdict::spam)
                continue;
            // A comment with an AI probability, or whose id the AI check has scored, is not
            // matched against the lists.
            if (!m.aiProb && !m_aiSeen.contains(m.id)) {
                if (const std::optional<BuiltinWords::Hit> hit = lists->match(m.text)) {
                    reason = QStringLiteral("dict:") + hit->kind + u':' + withoutCommas(hit->word);
                    newHits.append(hit->word);
                }
            }
        }

        if (!reason) {
            // Comments no word flagged and no word flags now need nothing.
            if (!flagged)
                continue;
            // Given back: as it was before the words flagged it, placed again by its AI answer.
            const auto base = m_wordBase.constFind(m.id);
            if (base != m_wordBase.constEnd()) {
                // placeAt places the snapshot again only when it has an AI answer; without one the
                // snapshot stands as it was.
                m_comments[i] = base.value();
                m_wordBase.erase(base);
                placeAt(i);
            } else {
                // No snapshot (after forgetWordBase or clearMarks): given back as a plain ok
                // comment with no reason.
                Comment &c = m_comments[i];
                c.setVerdict(Comment::Verdict::ok);
                c.reason.clear();
                c.score = 0;
                c.checked = false;
            }
            changed.append(int(i));
            continue;
        }

        if (flagged) {
            // The same reason as before is no change and is not reported.
            if (m.reason == *reason)
                continue;
            Comment &c = m_comments[i];
            c.reason = *reason;
            // Hits are rebuilt from the snapshot's (a default Comment's when none is kept) plus
            // the new list hit, so a replaced word's hit does not stay.
            c.hits = m_wordBase.value(c.id).hits + newHits;
        } else {
            // The snapshot is taken only on the first flag; later reason changes go through the
            // flagged branch and leave it.
            m_wordBase.insert(m.id, m);
            Comment &c = m_comments[i];
            c.setVerdict(Comment::Verdict::spam);
            c.reason = *reason;
            c.hits += newHits;
            c.score = 1.0;
            c.checked = true;
            // With the AI answer dropped, placeAt and applyAI return none for a word-flagged
            // comment.
            c.aiKind.reset();
            c.aiProb.reset();
            c.knownSpammer = false;
        }
        changed.append(int(i));
    }
    // One signal for all the positions changed.
    if (!changed.isEmpty())
        emit commentsChanged();
    return changed;
}

void PostReview::applySort()
{
    // With fewer than two comments nothing moves and no signal is sent.
    if (m_comments.size() < 2)
        return;
    // Each comment's value is computed once and the comments are moved once: a long page sorts
    // in a fraction of the time of comparing whole comments.
    struct Entry {
        double value;
        qint64 order;
        qsizetype index;
    };
    const SortKey key = m_settings.sort();
    std::vector<Entry> entries;
    entries.reserve(size_t(m_comments.size()));
    for (qsizetype i = 0; i < m_comments.size(); ++i)
        entries.push_back({key.sortValue(m_comments.at(i)), m_comments.at(i).order, i});
    // Ties on the sort value fall back to page order: values {2, 1, 1} with orders {0, 5, 3} come
    // out as (1, 3), (1, 5), (2, 0).
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.value != b.value)
            return a.value < b.value;
        return a.order < b.order;
    });
    QList<Comment> sorted;
    sorted.reserve(m_comments.size());
    for (const Entry &e : entries)
        sorted.append(std::move(m_comments[e.index]));
    m_comments = std::move(sorted);
    // The keyword answers follow their texts.
    if (m_answerAt.size() == entries.size()) {
        std::vector<quint32> answerAt;
        answerAt.reserve(entries.size());
        for (const Entry &e : entries)
            answerAt.push_back(m_answerAt[size_t(e.index)]);
        m_answerAt = std::move(answerAt);
    } else {
        // A table that does not cover the list is dropped; overlayWords rebuilds it.
        m_keywordAnswers.clear();
        m_answerAt.clear();
    }
    // Sent even when the order did not change.
    emit commentsChanged();
}

int PostReview::applyPicks(const QList<ScanStore::Record> &records, const QString &post)
{
    // With duplicate ids the first record counts.
    QHash<QString, const ScanStore::Record *> byId;
    for (const ScanStore::Record &r : records) {
        if (!byId.contains(r.id))
            byId.insert(r.id, &r);
    }
    QList<Comment> restoredNow;
    bool touched = false;
    for (Comment &c : m_comments) {
        // A comment not spam now whose stored record is spam gets the spam verdict back and is
        // remembered as restored.
        if (c.verdict() != Comment::Verdict::spam) {
            const ScanStore::Record *r = byId.value(c.id);
            if (r && r->verdict() == Comment::Verdict::spam) {
                c.setVerdict(Comment::Verdict::spam);
                c.reason = r->reason;
                if (r->aiProb) {
                    c.aiProb = r->aiProb;
                    // A stored probability with an empty kind is restored under "spam".
                    c.aiKind = r->kind.isEmpty() ? kSpam : r->kind;
                }
                m_restored.insert(c.id);
                restoredNow.append(c);
                touched = true;
            }
        }
        // Runs after the restore, so restored comments are ticked as well; a spam comment counts
        // as picked when any record has its id, whatever that record's verdict.
        if (c.verdict() == Comment::Verdict::spam) {
            const bool picked = byId.contains(c.id);
            if (c.checked != picked) {
                c.checked = picked;
                touched = true;
            }
        }
    }
    if (touched)
        emit commentsChanged();
    if (!restoredNow.isEmpty()) {
        // Restored verdicts are written to the store only when the post maps to a canonical key;
        // otherwise the list still changes but nothing is stored.
        if (const std::optional<ScanStore::PostKey> key = PostKeys::canonical(post)) {
            m_store.rememberVerdicts(key->site, restoredNow);
            emit verdictsStored(key->url);
        }
    }
    // Counts every ticked spam comment, including ones ticked before this call.
    int ticked = 0;
    for (const Comment &c : std::as_const(m_comments)) {
        if (c.verdict() == Comment::Verdict::spam && c.checked)
            ++ticked;
    }
    return ticked;
}

PostReview::Reuse PostReview::reuseAI(const QHash<QString, ScanStore::Known> &known)
{
    Reuse out;
    // No history: zero counts and no signal.
    if (known.isEmpty())
        return out;
    const QString key = m_settings.aiOptionsKey();
    // "spam" comes first, then the owner's AI options.
    const QStringList kinds = QStringList{kSpam} + m_settings.aiOptions();
    bool touched = false;
    for (qsizetype i = 0; i < m_comments.size(); ++i) {
        const Comment &c = m_comments.at(i);
        // Only ok comments without an AI answer take a stored one.
        if (c.verdict() != Comment::Verdict::ok || c.aiProb)
            continue;
        const auto entry = known.constFind(c.id);
        // The stored answer must exist, have been given under the current options key and carry a
        // score.
        if (entry == known.constEnd() || !entry->options || *entry->options != key || !entry->score)
            continue;
        // While the hash table holds this very text at this position, its hash is compared
        // directly; otherwise the TextHashes lookup decides. A mismatch means the text changed
        // since the stored answer.
        const bool atHere = size_t(i) < m_hashAt.size() && sameText(m_hashAt[size_t(i)].first, c.text);
        if (atHere ? m_hashAt[size_t(i)].second != entry->hash : !m_hashes.matches(c.id, c.text, entry->hash))
            continue;
        const AIRules::Verdict verdict = AIRules::verdict(*entry->score, kinds);
        Comment &m = m_comments[i];
        m.aiKind = verdict.kind;
        m.aiProb = verdict.prob;
        touched = true;
        // Every reuse counts; flagged ones count as found, and flagged ones left unticked as
        // unsure: three reused, two flagged, one of them unticked give {3, 2, 1}.
        const AIRules::Placement &placed = place(m);
        ++out.reused;
        if (placed.flagged) {
            ++out.found;
            if (!placed.checked)
                ++out.unsure;
        }
    }
    if (touched)
        emit commentsChanged();
    return out;
}

std::optional<AIRules::Placement> PostReview::applyAI(qsizetype index)
{
    // placeAt plus a signal, sent only when something was placed.
    const std::optional<AIRules::Placement> placement = placeAt(index);
    if (placement)
        emit commentsChanged();
    return placement;
}

std::optional<AIRules::Placement> PostReview::placeAt(qsizetype index)
{
    if (index < 0 || index >= m_comments.size())
        return std::nullopt;
    Comment &c = m_comments[index];
    // Without both a kind and a probability the comment is left untouched.
    if (!c.aiKind || !c.aiProb)
        return std::nullopt;
    return place(c);
}

const AIRules::Placement &PostReview::place(Comment &c)
{
    // The returned reference points into the placement caches.
    const AIRules::Placement &placed = placement(*c.aiProb, *c.aiKind);
    c.setVerdict(placed.flagged ? Comment::Verdict::spam : Comment::Verdict::ok);
    c.checked = placed.checked;
    c.reason = placed.reason;
    // An AI placement carries no score of its own.
    c.score = 0;
    return placed;
}

const AIRules::Placement &PostReview::placement(double prob, const QString &kind)
{
    // The threshold and the language are fixed for the run, so a placement depends only on the
    // kind, the whole percent and whether the kind is named below the threshold.
    const double scaled = std::round(prob * 100.0);
    // Not finite or beyond 1000 percent either way: computed each time into m_outOfRange, never
    // cached.
    if (!std::isfinite(scaled) || std::abs(scaled) > 1000) {
        m_outOfRange = SpamRules::place(prob, kind, m_settings.threshold());
        return m_outOfRange;
    }
    // Two slots per whole percent, split at 0.1: 0.42 gives 42 and slot 85; 0.095 rounds to 10 and
    // takes slot 20, while 0.1 takes slot 21, so both sides of 0.1 are kept apart.
    const int slot = int(scaled) * 2 + (prob >= 0.1 ? 1 : 0);
    // The answer's own kinds over 0 to 100 percent, in a table; anything else by its key.
    const QStringList &kinds = AIRules::kinds();
    const qsizetype kindIndex = kinds.indexOf(kind);
    // A known kind from 0 to 100 percent has a table entry at kindIndex * 202 + slot, the table
    // being made on first use for every kind.
    if (kindIndex >= 0 && slot >= 0 && slot < kSlots) {
        if (m_placed.empty())
            m_placed.resize(size_t(kinds.size() * kSlots));
        std::optional<AIRules::Placement> &made = m_placed[size_t(kindIndex * kSlots + slot)];
        if (!made)
            made = SpamRules::place(prob, kind, m_settings.threshold());
        return *made;
    }
    // Other kinds and percents are cached by kind and slot in the hash.
    const std::pair<QString, int> key{kind, slot};
    auto found = m_placements.constFind(key);
    if (found == m_placements.constEnd())
        found = m_placements.insert(key, SpamRules::place(prob, kind, m_settings.threshold()));
    return found.value();
}

namespace {

QString authorIdOf(const Comment &c)
{
    // No id and an id of only spaces both count as no id.
    return c.authorId ? c.authorId->trimmed() : QString();
}

// Whose comments may be flagged for their author: harmless ones of someone with an id or a name
// who is not the owner. Authors are the same person when their ids are equal; a display name can
// be shared or passed on, so it decides only for a comment the page gave no id.
class OffenderCandidates {
public:
    // The owner on this page, by id and by name: a reply that lost its owner badge is still the
    // owner's. Someone else under the owner's name is not the owner when both have ids.
    explicit OffenderCandidates(const QList<Comment> &comments)
    {
        for (const Comment &c : comments) {
            if (!c.isOwner)
                continue;
            if (const QString id = authorIdOf(c); !id.isEmpty())
                m_ownerIds.insert(id);
            // Names of only spaces are not kept; the kept name is compared as it stands.
            if (!c.authorName.trimmed().isEmpty())
                m_ownerNames.insert(c.authorName);
        }
    }

    bool operator()(const Comment &c, const QString &id) const
    {
        // A candidate is an ok comment, not the owner's, whose author has an id or a non-blank
        // name.
        return c.verdict() == Comment::Verdict::ok && !owners(c, id)
            && (!id.isEmpty() || !c.authorName.trimmed().isEmpty());
    }

private:
    bool owners(const Comment &c, const QString &id) const
    {
        if (c.isOwner || (!id.isEmpty() && m_ownerIds.contains(id)))
            return true;
        // A name match makes the owner only for a comment without id, or when no owner comment had
        // one: owner "Ann" with id a1 makes "Ann" without id the owner, but not "Ann" with id b2.
        return m_ownerNames.contains(c.authorName) && (id.isEmpty() || m_ownerIds.isEmpty());
    }

    QSet<QString> m_ownerIds;
    QSet<QString> m_ownerNames;
};

}   // namespace

QString PostReview::flagRepeatOffenders(const QString &site)
{
    // The three steps in one, against the review's own store.
    return flagOffenders(offenders(m_store, site, offenderAuthors()));
}

PostReview::Authors PostReview::offenderAuthors() const
{
    // The same candidate rule as flagOffenders, so the authors looked up are the ones that can be
    // flagged.
    const OffenderCandidates candidate(m_comments);
    QSet<QString> ids;
    QSet<QString> namesWithId;
    QSet<QString> namesWithoutId;
    for (const Comment &c : std::as_const(m_comments)) {
        const QString id = authorIdOf(c);
        if (!candidate(c, id))
            continue;
        // Without an id the name alone is looked up; with one, the id, plus its non-blank name.
        if (id.isEmpty()) {
            namesWithoutId.insert(c.authorName);
        } else {
            ids.insert(id);
            if (!c.authorName.trimmed().isEmpty())
                namesWithId.insert(c.authorName);
        }
    }
    // Sets give no order, so the lists have none either.
    const auto list = [](const QSet<QString> &set) { return QStringList(set.cbegin(), set.cend()); };
    return {list(ids), list(namesWithId), list(namesWithoutId)};
}

PostReview::Offenders PostReview::offenders(ScanStore &store, const QString &site, const Authors &authors)
{
    Offenders found;
    // The store is asked only for groups that have entries; the others stay empty.
    if (!authors.ids.isEmpty())
        found.byId = store.offenderIds(site, authors.ids);
    if (!authors.namesWithId.isEmpty())
        found.byOldName = store.offenders(site, authors.namesWithId, true);
    if (!authors.namesWithoutId.isEmpty())
        found.byName = store.offenders(site, authors.namesWithoutId);
    return found;
}

QString PostReview::flagOffenders(const Offenders &found)
{
    if (found.isEmpty())
        return {};
    const OffenderCandidates candidate(m_comments);
    int flagged = 0;
    for (qsizetype i = 0; i < m_comments.size(); ++i) {
        const Comment &c = m_comments.at(i);
        const QString id = authorIdOf(c);
        if (!candidate(c, id))
            continue;
        // Without an id, the deletions under the name; with one, those by id plus those under the
        // name stored without id: 2 and 1 give "repeat:3".
        const int deleted = id.isEmpty() ? found.byName.value(c.authorName, 0)
                                         : found.byId.value(id, 0) + found.byOldName.value(c.authorName, 0);
        if (deleted < 1)
            continue;
        Comment &m = m_comments[i];
        m.setVerdict(Comment::Verdict::spam);
        m.checked = true;
        m.reason = QStringLiteral("repeat:") + QString::number(deleted);
        m.score = 1.0;
        m.knownSpammer = true;
        ++flagged;
    }
    // Nothing flagged: empty sentence and no signal.
    if (flagged == 0)
        return {};
    emit commentsChanged();
    return repeatNote(flagged);
}

QString PostReview::repeatNote(int flagged)
{
    if (flagged <= 0)
        return {};
    // tr fills %n with the count through its plural form.
    return tr(" %n by authors you deleted before were flagged.", nullptr, flagged);
}

int PostReview::skipCleared(QList<Comment> &comments, const QHash<QString, ScanStore::Known> &known,
                            const QString &rules, const std::optional<QString> &aiOptions, const TextHashes &hashes)
{
    // Empty history: nothing marked.
    if (known.isEmpty())
        return 0;
    static const QString unchanged = QStringLiteral("unchanged");
    static const QString keptReason = QStringLiteral("kept");
    int marked = 0;
    for (Comment &m : comments) {
        // Comments already skipped are left as they are.
        if (m.verdict() == Comment::Verdict::skip)
            continue;
        const auto found = known.constFind(m.id);
        if (found == known.constEnd())
            continue;
        const ScanStore::Known &k = found.value();
        // The text must hash to what was stored, taking the hash from `hashes`.
        if (k.hash != hashes.of(m.id, m.text))
            continue;
        QString reason;
        // A comment the owner kept before is skipped as "kept" whatever its verdict now.
        if (k.kept) {
            reason = keptReason;
        } else {
            // Otherwise only ok comments may be skipped as unchanged.
            if (m.verdict() != Comment::Verdict::ok)
                continue;
            // Without a stored state the comment was not cleared.
            const Comment::Verdict before = k.state ? Comment::verdictOf(*k.state) : Comment::Verdict::other;
            // Skipped before as unchanged or kept counts as cleared, so a run of unchanged scans
            // keeps skipping it.
            const bool clearedBefore = before == Comment::Verdict::ok
                || (before == Comment::Verdict::skip && k.reason
                    && (*k.reason == unchanged || *k.reason == keptReason));
            if (!clearedBefore)
                continue;
            // The rules must be the same; the AI options are checked only when given, and then a
            // stored score under the same options is needed.
            if (!k.rules || *k.rules != rules)
                continue;
            if (aiOptions && (!k.score || !k.options || *k.options != *aiOptions))
                continue;
            reason = unchanged;
        }
        // A skipped comment keeps no tick and no AI answer.
        m.setVerdict(Comment::Verdict::skip);
        m.reason = reason;
        m.score = 1.0;
        m.checked = false;
        m.aiKind.reset();
        m.aiProb.reset();
        ++marked;
    }
    return marked;
}

int PostReview::skipUnchanged(const QHash<QString, ScanStore::Known> &known, const QString &rules,
                              const std::optional<QString> &aiOptions, bool caughtUp)
{
    const qsizetype before = m_comments.size();
    int marked = 0;
    if (!caughtUp) {
        marked = skipCleared(m_comments, known, rules, aiOptions, m_hashes);
    } else {
        // After catching up, skipped unchanged and kept comments are dropped rather than marked,
        // and 0 is returned.
        m_comments.removeIf([](const Comment &c) {
            return c.verdict() == Comment::Verdict::skip
                && (c.reason == QLatin1String("unchanged") || c.reason == QLatin1String("kept"));
        });
    }
    // A signal when anything was marked or removed.
    if (marked > 0 || m_comments.size() != before)
        emit commentsChanged();
    return marked;
}

void PostReview::selectReviewed(const QStringList &ids)
{
    // The same error for both failures below; both throw before anything changes.
    const BrowserError stale(tr("Please review this page's scan results again."));
    if (!m_current || !m_current())
        throw stale;
    QSet<QString> spamIds;
    for (const Comment &c : std::as_const(m_comments)) {
        if (c.verdict() == Comment::Verdict::spam)
            spamIds.insert(c.id);
    }
    // One id that is not a current spam comment fails the whole call.
    for (const QString &id : ids) {
        if (!spamIds.contains(id))
            throw stale;
    }
    const QSet<QString> chosen(ids.cbegin(), ids.cend());
    // Works on a copy so the list changes only through setComments; listed ids are ticked and
    // every other spam comment is unticked.
    QList<Comment> next = m_comments;
    bool changed = false;
    for (Comment &c : next) {
        if (c.verdict() != Comment::Verdict::spam)
            continue;
        const bool tick = chosen.contains(c.id);
        changed = changed || c.checked != tick;
        c.checked = tick;
    }
    if (changed)
        setComments(next);
}

QFuture<PostReview::Hashed> PostReview::hashTextsAside() const
{
    // The promise is shared so the pool task keeps it alive after this returns.
    auto promise = std::make_shared<QPromise<Hashed>>();
    QFuture<Hashed> future = promise->future();
    promise->start();
    // The task works on the list and the hashes captured here, adding the hashes and the
    // per-position table to its own copies.
    QThreadPool::globalInstance()->start([promise, hashed = Hashed{m_comments, m_hashes, {}}]() mutable {
        hashed.hashes.add(hashed.of, &hashed.inOrder);
        promise->addResult(std::move(hashed));
        promise->finish();
    });
    return future;
}

bool PostReview::takeHashes(Hashed hashed)
{
    // A list changed since is a copy of its own by now.
    if (hashed.of.constData() != m_comments.constData() || hashed.of.size() != m_comments.size())
        return false;
    // Hashes and the per-position table are replaced together, so the table matches the list it
    // was made from.
    m_hashes = std::move(hashed.hashes);
    m_hashAt = std::move(hashed.inOrder);
    return true;
}
