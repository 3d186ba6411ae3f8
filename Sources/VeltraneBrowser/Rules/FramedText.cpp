/*
 * Decides which listed word of a tokenised comment counts, judged by the words around it. Sentence
 * bounds come only from each word's `breakAfter` flag, and the small predicates look words up in
 * the groups of `FrameWords::shared()`. `firstCounting` scans left to right: an Innocent word
 * counts only when `abusive` finds a frame, an Intensifier counts when it is abusive or not
 * praised, and a Usual word counts when it is abusive or no cue word in the comment shows its
 * innocent sense. The cue table is held by reference, so it must outlive the object.
 */
#include "Rules/FramedText.h"

#include "Rules/FrameWords.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace {

bool among(std::u32string_view k, std::initializer_list<std::u32string_view> words)
{
    return std::find(words.begin(), words.end(), k) != words.end();
}

bool inGroup(FrameWords::Group group, std::u32string_view k)
{
    return FrameWords::shared().has(group, k);
}

bool isAddressee(std::u32string_view k)
{
    return inGroup(FrameWords::Group::addressee, k);
}

// Every addressee word also counts as a person.
bool isPerson(std::u32string_view k)
{
    return isAddressee(k) || inGroup(FrameWords::Group::person, k);
}

bool isCopula(std::u32string_view k)
{
    return inGroup(FrameWords::Group::copula, k);
}

bool isScornful(std::u32string_view k)
{
    return inGroup(FrameWords::Group::scornful, k);
}

// Every scornful word also counts as a modifier.
bool isModifier(std::u32string_view k)
{
    return isScornful(k) || inGroup(FrameWords::Group::modifier, k);
}

bool isBodyCue(std::u32string_view k)
{
    return inGroup(FrameWords::Group::bodyCue, k);
}

bool isBodyWord(std::u32string_view k)
{
    return inGroup(FrameWords::Group::body, k);
}

bool isOpener(std::u32string_view k)
{
    return inGroup(FrameWords::Group::opener, k);
}

bool isPraise(std::u32string_view k)
{
    return inGroup(FrameWords::Group::praise, k);
}

bool isConjunction(std::u32string_view k)
{
    return inGroup(FrameWords::Group::conjunction, k);
}
}   // namespace

FramedText::FramedText(std::vector<Word> words, const Cues &cues)
    : m_words(std::move(words))
    , m_cues(cues)
{
}

bool FramedText::startsSentence(size_t i) const
{
    // Callers keep `i` below the word count. A break after the previous word starts a new
    // sentence.
    return i == 0 || m_words[i - 1].breakAfter;
}

bool FramedText::endsSentence(size_t i) const
{
    return i + 1 == m_words.size() || m_words[i].breakAfter;
}

// Aimed at a person: 'you ~', 'such a ~', 'what a ~', 'she's a ~', 'stupid ~'.
bool FramedText::aimed(size_t i) const
{
    const std::vector<Word> &words = m_words;
    size_t j = i;
    // Steps back over at most three modifiers in the same sentence, and any scornful one settles
    // the case at once. In "you dumb ~", if "dumb" is a plain modifier, `j` stops on it and "you"
    // is then checked as the frame.
    while (j > 0 && i - j < 3 && isModifier(words[j - 1].key) && !words[j - 1].breakAfter) {
        if (isScornful(words[j - 1].key))
            return true;
        --j;
    }
    // A sentence break before the frame means nothing aims the word.
    if (j == 0 || words[j - 1].breakAfter)
        return false;
    const std::u32string &w = words[j - 1].key;
    if (isAddressee(w) || among(w, {U"such", U"what"}))
        return true;
    if (among(w, {U"a", U"an", U"one"}) && j >= 2) {
        // 'such a ~', 'she a ~', 'bit of a ~', 'like a ~', 'Colin is a ~' (not 'this is a ~')
        const std::u32string &v = words[j - 2].key;
        if (among(v, {U"such", U"what", U"total", U"absolute", U"complete", U"real", U"of", U"like"}) || isPerson(v))
            return true;
        // A copula before the article counts only when a subject precedes it that is not a pronoun
        // for a thing. "Colin is a ~" counts, while "this is a ~" and a bare "is a ~" at the start
        // do not.
        if (isCopula(v) && j >= 3 && !among(words[j - 3].key, {U"it", U"this", U"that", U"which", U"there"}))
            return true;
    }
    // Covers 'he is ~', where a person comes directly before the copula.
    if (isCopula(w) && j >= 2 && isPerson(words[j - 2].key))
        return true;
    return false;
}

bool FramedText::abusive(size_t i) const
{
    const std::vector<Word> &words = m_words;
    const size_t n = words.size();
    const Word &w = words[i];
    // Checked first, so an intensifier aimed at a person still counts.
    if (aimed(i))
        return true;
    if (w.sense == Sense::Intensifier)
        return false;
    // '~ he is', '~ you are'
    if (i + 2 < n && !w.breakAfter && isPerson(words[i + 1].key) && isCopula(words[i + 2].key))
        return true;
    // A comment of a single word is taken as abuse in any sense except intensifier.
    if (n == 1)
        return true;   // the whole reply
    // A name: upper case inside a sentence.
    if (w.capital && !startsSentence(i))
        return false;
    if (i > 0 && !words[i - 1].breakAfter) {
        const std::u32string &v = words[i - 1].key;
        // 'my ~', 'Trump's ~', 'suck a ~', 'have a ~'
        const size_t c = among(v, {U"a", U"an", U"the"}) && i >= 2 && !words[i - 2].breakAfter ? i - 2 : i - 1;
        if (isBodyWord(w.key)
            && (isBodyCue(words[c].key) || words[c].possessive
                || among(words[c].key, {U"have", U"has", U"got", U"had"})))
            return true;
        // A final 's' or 'z' is taken as a plural, so "those ~s" counts.
        const bool plural = w.key.back() == U's' || w.key.back() == U'z';
        if (plural && among(v, {U"these", U"those", U"them", U"dem", U"all"}))
            return true;
        // 'look at that ~.' points at someone; of a body word it may be an animal
        if (among(v, {U"that", U"this"}) && endsSentence(i) && !isBodyWord(w.key))
            return true;
    }
    // Said to someone: after a comma or an opener at the end of a sentence, or first and
    // followed by a comma.
    if (!w.capital) {
        // For example "shut up, ~." counts: the previous word carries the comma, and the word ends
        // the sentence.
        if (endsSentence(i) && i > 0 && (words[i - 1].breakAfter || isOpener(words[i - 1].key)))
            return true;
        // The first word of a sentence counts when a comma follows it and it is not the comment's
        // last word.
        if (startsSentence(i) && w.breakAfter && i + 1 < n)
            return true;
    }
    // Beside another such word of the same kind ('chinks and coons').
    for (size_t k : {i + 1, i + 2}) {
        if (k >= n || words[k].sense != Sense::Innocent || words[k].kind != w.kind)
            continue;
        if (k == i + 1 || isConjunction(words[i + 1].key))
            return true;
    }
    if (i >= 1) {
        // When `i` is 1, both entries are `i - 1`.
        for (size_t k : {i - 1, i >= 2 ? i - 2 : i - 1}) {
            if (words[k].sense != Sense::Innocent || words[k].kind != w.kind)
                continue;
            if (k == i - 1 || isConjunction(words[i - 1].key))
                return true;
        }
    }
    return false;
}

// A profanity among words of praise in its sentence only intensifies.
bool FramedText::praised(size_t i) const
{
    const std::vector<Word> &words = m_words;
    const size_t n = words.size();
    // Looks back at up to three words, stopping at a sentence break.
    for (size_t k = i; k > 0 && i - k < 3 && !words[k - 1].breakAfter; --k) {
        if (isPraise(words[k - 1].key))
            return true;
    }
    // Looks ahead at up to three words. Because the test is on `k - 1`, a word that itself ends a
    // sentence looks at nothing after it.
    for (size_t k = i + 1; k < n && k - i <= 3 && !words[k - 1].breakAfter; ++k) {
        if (isPraise(words[k].key))
            return true;
    }
    // 'this is the shit', 'that's the shit, man'
    if (i >= 2 && words[i - 1].key == U"the" && !words[i - 2].breakAfter && !words[i - 1].breakAfter
        && (isCopula(words[i - 2].key) || among(words[i - 2].key, {U"it", U"this", U"that"}))
        && (endsSentence(i) || isPerson(words[i + 1].key)))
        return true;
    // 'never gets old'
    for (size_t k = i + 1; k + 2 < std::min(n, i + 5); ++k) {
        if (among(words[k].key, {U"never", U"doesnt", U"dont"}) && among(words[k + 1].key, {U"gets", U"get"})
            && words[k + 2].key == U"old")
            return true;
    }
    return false;
}

bool FramedText::shows(const QString &listed) const
{
    // A listed word without an entry in the cue table is never shown innocent.
    const auto cues = m_cues.constFind(listed);
    if (cues == m_cues.cend())
        return false;
    for (const Word &other : m_words) {
        const std::u32string &k = other.key;
        // A cue matches the same word or the word with one trailing 's': "kitten" matches
        // "kittens", but not "kittenz".
        for (const std::u32string &cue : *cues) {
            // 'kitten' shows it as 'kittens' does
            if (k.size() >= cue.size() && k.size() <= cue.size() + 1 && k.compare(0, cue.size(), cue) == 0
                && (k.size() == cue.size() || k.back() == U's'))
                return true;
        }
    }
    return false;
}

std::optional<size_t> FramedText::firstCounting() const
{
    for (size_t i = 0; i < m_words.size(); ++i) {
        const Word &w = m_words[i];
        // Plain words match none of the three tests and are passed over here.
        if (w.sense == Sense::Innocent && abusive(i))
            return i;
        if (w.sense == Sense::Intensifier && (abusive(i) || !praised(i)))
            return i;
        if (w.sense == Sense::Usual && (abusive(i) || !shows(w.listed)))
            return i;
    }
    return std::nullopt;
}
