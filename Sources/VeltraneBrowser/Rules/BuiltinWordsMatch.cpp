// Matching a text against the built-in lists: the text cut into tokens (glued words, runs of
// letters), and each token looked up whole, inside, beside its neighbours and across them.
#include "Rules/BuiltinWords.h"

#include "Rules/BuiltinWordsLeads.h"
#include "Rules/FrameWords.h"
#include "Rules/LetterDictionary.h"
#include "Rules/WordKey.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

using namespace builtin_words;

namespace {

inline bool isWhiteSpace(char32_t c)
{
    // The Unicode White_Space property; letters of ASCII and Hangul first, the common case.
    if ((c > 0x20 && c < 0x85) || (c > 0x3000 && c <= 0xD7A3))
        return false;
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Digits written for the letters they look like ('sh1tty', 'b00bs').
char32_t leet(char32_t c)
{
    switch (c) {
    case U'0':
        return U'o';
    case U'1':
        return U'i';
    case U'3':
        return U'e';
    case U'4':
        return U'a';
    case U'5':
        return U's';
    case U'7':
        return U't';
    default:
        return c;
    }
}

// A letter typed three or more times in a row, cut to `keep` ('fuuuuuck'). Doubled letters are
// left alone: English spells with them ('Shiite' is not 'shite').
constexpr size_t kStretch = 3;

bool isStretched(const BuiltinWords::Key &token)
{
    size_t run = 0;
    for (size_t i = 0; i < token.size(); ++i) {
        run = (i > 0 && token[i] == token[i - 1]) ? run + 1 : 1;
        if (run >= kStretch)
            return true;
    }
    return false;
}

BuiltinWords::Key squeezed(const BuiltinWords::Key &token, size_t keep)
{
    BuiltinWords::Key out;
    out.reserve(token.size());
    size_t start = 0;
    for (size_t i = 1; i <= token.size(); ++i) {
        if (i < token.size() && token[i] == token[start])
            continue;
        const size_t run = i - start;
        out.append(run >= kStretch ? keep : run, token[start]);
        start = i;
    }
    return out;
}

// Characters that hold a word together inside a piece glued by punctuation: ASCII letters,
// digits and the apostrophe, dollar and at that stand inside words, by table...
constexpr auto kAsciiJoins = [] {
    std::array<bool, 0x80> t{};
    for (char16_t u = 0; u < 0x80; ++u)
        t[u] = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '\'' || u == '$'
            || u == '@';
    return t;
}();

// ...and beyond ASCII, letters, numbers and marks.
bool joinsWord(QChar c)
{
    const char16_t u = c.unicode();
    if (isSyllable(u) || (u >= 0x3131 && u <= 0x318E) || (u >= 0x1100 && u <= 0x11FF))
        return true;   // Hangul letters, without the Unicode tables
    return c.isLetterOrNumber() || c.isMark() || u == 0x2019 || c.isSurrogate();
}

// Korean particles that follow a noun ('고양이가', '2016년은'); a plural '들' may stand before one.
bool isParticle(const BuiltinWords::Key &k, size_t from)
{
    static const std::vector<BuiltinWords::Key> particles = [] {
        std::vector<BuiltinWords::Key> out;
        for (const char *p : {"이",   "가",   "은",   "는",   "을",   "를",   "의",   "도",   "만",   "에",   "와",
                              "과",   "랑",   "로",   "으로", "에서", "에게", "한테", "께",   "까지", "부터", "처럼",
                              "보다", "이랑", "하고", "이나", "나",   "이도", "에도", "에는", "들"}) {
            const QList<uint> s = QString::fromUtf8(p).toUcs4();
            out.emplace_back(s.begin(), s.end());
        }
        return out;
    }();
    if (from == k.size())
        return true;
    static const char32_t plural = U'\uB4E4';   // 들
    if (k[from] == plural && from + 1 < k.size())
        ++from;
    for (const auto &p : particles) {
        if (k.size() - from == p.size() && k.compare(from, p.size(), p) == 0)
            return true;
    }
    return false;
}

// A particle of one syllable that the text goes on into a longer one: an allowed word ending
// in '에' says nothing about the same letters followed by '게' ('병신년에게').
bool particleGoesOn(const BuiltinWords::Key &token, size_t end, char32_t last)
{
    static const std::vector<std::pair<char32_t, char32_t>> longer{
        {U'\uC5D0', U'\uAC8C'},   // 에게
        {U'\uC5D0', U'\uC11C'},   // 에서
    };
    if (end >= token.size())
        return false;
    for (const auto &[first, second] : longer) {
        if (last == first && token[end] == second)
            return true;
    }
    return false;
}

// The words of a piece split at the punctuation inside it, when at least two of them hold two
// letters or more; else none.
void splitGlued(QStringView p, std::vector<BuiltinWords::Key> &parts)
{
    parts.clear();
    auto joins = [](QChar c) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            return kAsciiJoins[u];
        return joinsWord(c);
    };
    // Cheap look first: a Latin letter, then at least two stretches of two characters or
    // more.
    if (std::none_of(p.begin(), p.end(), [](QChar c) {
            const char16_t u = c.unicode();
            return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        }))
        return;
    int longer = 0;
    size_t stretches = 0;
    qsizetype stretch = 0;
    for (QChar c : p) {
        if (joins(c)) {
            ++stretch;
            continue;
        }
        longer += stretch >= 2;
        stretches += stretch > 0;
        stretch = 0;
    }
    longer += stretch >= 2;
    stretches += stretch > 0;
    if (longer < 2)
        return;
    // A long piece glued by punctuation has thousands of words: one block for all of them.
    parts.reserve(stretches);
    longer = 0;
    qsizetype from = 0;
    bool plain = true;   // the part so far is ASCII letters and digits: its key is its lower case
    auto take = [&](qsizetype to) {
        if (to > from) {
            if (plain) {
                BuiltinWords::Key &part = parts.emplace_back(size_t(to - from), U'\0');
                for (qsizetype j = from; j < to; ++j) {
                    const char16_t u = p[j].unicode();
                    part[size_t(j - from)] = u >= 'A' && u <= 'Z' ? char32_t(u + 32) : char32_t(u);
                }
                longer += part.size() >= 2;
                return;
            }
            BuiltinWords::Key &part = parts.emplace_back();
            WordKey::into(p.sliced(from, to - from), part);
            if (part.empty())
                parts.pop_back();
            else
                longer += part.size() >= 2;
        }
    };
    for (qsizetype j = 0; j < p.size(); ++j) {
        const char16_t u = p[j].unicode();
        if (joins(p[j])) {
            plain = plain && ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'));
            continue;
        }
        take(j);
        from = j + 1;
        plain = true;
    }
    take(p.size());
    if (longer < 2)
        parts.clear();
}

}   // namespace

// The words of a run of letters typed apart, cut where wider gaps fall (the last cut at its
// end) or, with nothing to show where a word ends, where the known words inside tell it; the
// whole run composed into joined. Parts stay empty unless two words of two letters or more
// come out.
void BuiltinWords::wordsOfRun(const Key &run, const std::vector<size_t> &cuts, Key &joined,
                              std::vector<Key> &parts) const
{
    joined.clear();
    parts.clear();
    int longer = 0;
    // Composing only shortens a word: one block each for a long run's words and letters.
    joined.reserve(run.size());
    parts.reserve(cuts.size());
    size_t from = 0;
    bool cutByWords = false;
    for (size_t cut : cuts) {
        Key word = run.substr(from, cut - from);
        WordKey::composeRun(word);
        joined += word;
        from = cut;
        // Letters typed one by one with nothing to show where a word ends: the known
        // words inside tell it.
        std::vector<Key> inner = letterWords(word);
        if (inner.size() >= 2) {
            cutByWords = true;
            for (Key &w : inner) {
                longer += w.size() >= 2;
                parts.push_back(std::move(w));
            }
            continue;
        }
        longer += word.size() >= 2;
        parts.push_back(std::move(word));
    }
    if (longer < 2 && !cutByWords)
        parts.clear();
}

// Calls visit(token, parts, raw) for every token of the text, in order (raw: where it stands in
// the text, from its first piece to its last); parts are the words of a
// token that punctuation glued together ('pussy...PR') or, in a run of letters typed apart,
// the words that wider gaps set apart ('y o u  a r e'), else empty. The buffers are reused,
// so a caller that keeps them must copy them (or swap the parts: they are cleared before use).
template <typename Emit>
void BuiltinWords::forEachToken(QStringView text, Emit &&visit) const
{
    Key run;
    Key piece;
    std::vector<Key> parts;
    static const std::vector<Key> noParts;
    const qsizetype n = text.size();
    const QChar *d = text.data();
    auto scalarAt = [&](qsizetype at, int &width) -> char32_t {
        const char16_t c = d[at].unicode();
        if (QChar::isHighSurrogate(c) && at + 1 < n && d[at + 1].isLowSurrogate()) {
            width = 2;
            return QChar::surrogateToUcs4(c, d[at + 1].unicode());
        }
        width = 1;
        return c;
    };
    std::vector<size_t> cuts;           // where wider gaps fall in the run
    qsizetype runFrom = 0, runTo = 0;   // where the run stands in the text
    Key joined;
    auto flushRun = [&] {
        if (run.empty())
            return false;
        cuts.push_back(run.size());
        wordsOfRun(run, cuts, joined, parts);
        const bool stop = visit(joined, parts, text.sliced(runFrom, runTo - runFrom));
        run.clear();
        cuts.clear();
        return stop;
    };
    qsizetype i = 0;
    qsizetype gap = 0;   // white space before the piece
    while (i < n) {
        int width = 1;
        if (isWhiteSpace(scalarAt(i, width))) {
            i += width;
            ++gap;
            continue;
        }
        const qsizetype start = i;
        while (i < n && !isWhiteSpace(scalarAt(i, width)))
            i += width;
        const QStringView p = text.sliced(start, i - start);
        WordKey::into(p, piece);
        if (piece.size() == 1) {
            // Letters typed apart are one word; a wider gap may set words apart.
            if (gap >= 2 && !run.empty()) {
                // A long run grows once: the rest of the text holds a cut every three
                // characters at most, and a letter every two.
                if (cuts.size() == cuts.capacity())
                    cuts.reserve(cuts.size() + size_t(n - start) / 3 + 1);
                cuts.push_back(run.size());
            }
            if (run.empty())
                runFrom = start;
            runTo = i;
            if (run.size() == run.capacity() && run.size() >= 3)
                run.reserve(run.size() + size_t(n - start + 1) / 2);
            run.push_back(piece.front());
        } else if (piece.size() >= 2) {
            if (flushRun())
                return;
            splitGlued(p, parts);
            if (visit(piece, parts, p))
                return;
        }
        gap = 0;
    }
    flushRun();
}

std::vector<BuiltinWords::Key> BuiltinWords::tokens(QStringView text)
{
    std::vector<Key> out;
    static const BuiltinWords plain;
    plain.forEachToken(text, [&](const Key &t, const std::vector<Key> &, QStringView) {
        out.push_back(t);
        return false;
    });
    return out;
}

std::optional<BuiltinWords::Hit> BuiltinWords::wholeExact(const Key &token) const
{
    if (token.size() > m_longestLatin)
        return std::nullopt;
    // No listed word of this length starts with these two letters: no lookup.
    if (token.size() >= 2 && token.size() < 32 && !m_latinStarts.empty()) {
        const int a = latinSlot(token[0]);
        const int b = latinSlot(token[1]);
        if (a >= 0 && b >= 0 && !(m_latinStarts[size_t(a * kLatinSlots + b)] & (uint32_t(1) << token.size())))
            return std::nullopt;
    }
    const auto found = m_latin.find(token);
    if (found == m_latin.end())
        return std::nullopt;
    return found->second;
}

inline bool BuiltinWords::mayBeLatin(const Key &token) const
{
    // One look at the scalars tells which spellings whole() would look up: with digits among
    // letters or a letter typed three times in a row, several; else the token itself, which
    // the index of first letters and lengths may already rule out.
    const char32_t *s = token.data();
    const size_t n = token.size();
    bool digits = false;
    bool letters = false;
    bool stretched = false;
    for (size_t i = 0; i < n; ++i) {
        const char32_t c = s[i];
        if (c >= 0x80)
            return false;
        digits |= c - U'0' <= 9;
        letters |= c - U'a' <= 25;
        stretched |= i >= 2 && c == s[i - 1] && c == s[i - 2];
    }
    if ((digits && letters) || stretched)
        return true;
    if (n > m_longestLatin)
        return false;
    if (n >= 2 && n < 32 && !m_latinStarts.empty()) {
        const int a = latinSlot(s[0]);
        const int b = latinSlot(s[1]);
        if (a >= 0 && b >= 0 && !(m_latinStarts[size_t(a * kLatinSlots + b)] & (uint32_t(1) << n)))
            return false;
    }
    return true;
}

std::optional<BuiltinWords::Hit> BuiltinWords::whole(const Key &token) const
{
    if (m_latin.empty() || !mayBeLatin(token))
        return std::nullopt;
    if (auto hit = wholeExact(token))
        return hit;
    // Digits for letters, then stretched letters: each spelling is one more exact lookup.
    const bool digits = std::any_of(token.begin(), token.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
    const bool letters = std::any_of(token.begin(), token.end(), [](char32_t c) { return c >= U'a' && c <= U'z'; });
    Key leetPlain;
    if (digits && letters) {
        leetPlain.resize(token.size());
        std::transform(token.begin(), token.end(), leetPlain.begin(), leet);
        if (auto hit = wholeExact(leetPlain))
            return hit;
    }
    const Key &plain = leetPlain.empty() ? token : leetPlain;
    if (!isStretched(plain))
        return std::nullopt;
    for (size_t keep : {size_t(2), size_t(1)}) {
        if (auto hit = wholeExact(squeezed(plain, keep)))
            return hit;
    }
    return std::nullopt;
}

std::optional<BuiltinWords::Hit> BuiltinWords::wholeBeside(const Key &prev, const Key &token, const Key &next) const
{
    auto hit = whole(token);
    if (!hit || m_allowPairs.empty())
        return hit;
    const Key word = key(hit->word);
    for (const auto &[head, tail] : m_allowPairs) {
        if ((word == head && next == tail) || (word == tail && prev == head))
            return std::nullopt;
    }
    return hit;
}

bool BuiltinWords::allowed(const Key &token, size_t start, size_t end, const Entry &entry) const
{
    // The stretch [start, end) spells the entry's key: only the allowed words holding that key
    // can cover it, one comparison per place.
    for (const auto &[index, offset] : entry.covers) {
        const Key &a = m_allow[index];
        if (offset > start)
            continue;
        const size_t p = start - offset;
        if (p + a.size() < end || p + a.size() > token.size())
            continue;
        if (token.compare(p, a.size(), a) == 0 && !particleGoesOn(token, p + a.size(), a.back()))
            return true;
    }
    return false;
}

bool BuiltinWords::allowedBeside(const Key &prev, const Key &token, const Key &next, size_t start, size_t end) const
{
    for (const Entry &a : m_allowAcross) {
        const size_t l = a.key.size();
        const size_t head = a.split;
        const size_t tail = l - head;
        // The allowed word begins in this token and ends in the next one...
        if (head <= token.size() && token.size() - head <= start && tail <= next.size()
            && token.compare(token.size() - head, head, a.key, 0, head) == 0
            && next.compare(0, tail, a.key, head, tail) == 0)
            return true;
        // ...or begins in the previous token and ends in this one. The previous token may go
        // on after it with a particle ('고양이가 새끼를', '2016년은 병신년'), but not with
        // other words ('돼지같은 새끼').
        if (head <= prev.size() && end <= tail && tail <= token.size()
            && token.compare(0, tail, a.key, head, tail) == 0) {
            for (size_t stop = prev.size(); stop >= head && prev.size() - stop <= 3; --stop) {
                if (prev.compare(stop - head, head, a.key, 0, head) == 0 && isParticle(prev, stop))
                    return true;
            }
        }
    }
    return false;
}

// Whether an entry ending at `end` counts by the word it leads to: the rest of its own word
// (past the adverb's '게' of an intensifier: '존나게'), else the next word.
bool BuiltinWords::leadsWhereItCounts(const Entry &entry, const Key &token, size_t end, const Key &next)
{
    if (entry.needs == Entry::Needs::nothing)
        return true;
    std::u32string_view rest = std::u32string_view(token).substr(end);
    if (entry.needs == Entry::Needs::notIntensified && !rest.empty() && rest.front() == U'\uAC8C')   // 게
        rest.remove_prefix(1);
    // A word of contempt made a modifier ('허접한', '저질스러운') leads to the next word.
    static const std::u32string_view modifierEndings[] = {U"한", U"스러운", U"같은", U"의", U"인"};
    if (entry.needs == Entry::Needs::target
        && std::find(std::begin(modifierEndings), std::end(modifierEndings), rest) != std::end(modifierEndings))
        rest = {};
    if (rest.empty())
        rest = next;
    const FrameWords &frames = FrameWords::shared();
    if (entry.needs == Entry::Needs::notIntensified)
        return rest.empty() || !frames.startsWithAny(FrameWords::Group::intensified, rest);
    return !rest.empty() && frames.startsWithAny(FrameWords::Group::target, rest);
}

std::optional<BuiltinWords::Hit> BuiltinWords::inside(const Key &token, const Key &prev, const Key &next) const
{
    if (m_insideLists.empty() && m_single.empty())
        return std::nullopt;
    const size_t n = token.size();
    for (size_t i = 0; i < n; ++i) {
        if (token[i] < kStartsLimit && !m_starts[token[i]])
            continue;
        const bool afterSyllable = i > 0 && isSyllable(token[i - 1]);
        // A second scalar that follows no entry's first one spares the lookup.
        const bool lead = i + 1 < n && (token[i + 1] >= kStartsLimit || m_seconds[token[i + 1]]);
        if (const std::vector<Entry> *found = lead ? insideList(leadOf(token[i], token[i + 1])) : nullptr) {
            // Every entry here starts with these two scalars: compare the rest, the third first.
            for (const Entry &entry : *found) {
                const size_t l = entry.key.size();
                if (l > n - i || (l > 2 && token[i + 2] != entry.key[2]) || (entry.bound && !afterSyllable)
                    || (entry.free && afterSyllable) || token.compare(i + 2, l - 2, entry.key, 2, l - 2) != 0)
                    continue;
                if (!allowed(token, i, i + l, entry) && !allowedBeside(prev, token, next, i, i + l)
                    && leadsWhereItCounts(entry, token, i + l, next))
                    return entry.hit;
            }
        }
        // A listed syllable of its own, after every longer word starting here.
        if (!isSyllable(token[i]) || !m_singleSyllables[token[i] - 0xAC00])
            continue;
        const auto single = m_single.find(token[i]);
        if (single != m_single.end()) {
            const Entry &entry = single->second;
            if (!(entry.bound && !afterSyllable) && !(entry.free && afterSyllable) && !allowed(token, i, i + 1, entry)
                && !allowedBeside(prev, token, next, i, i + 1) && leadsWhereItCounts(entry, token, i + 1, next))
                return entry.hit;
        }
    }
    return std::nullopt;
}

namespace {

// What may follow a noun that ends a phrase: nothing, a particle, the plural, a call ('년아').
bool endsNounPhrase(std::u32string_view rest)
{
    static const std::u32string_view endings[] = {U"",     U"아",     U"이",     U"은",     U"을",     U"의",
                                                  U"이나", U"이랑",   U"한테",   U"에게",   U"이야",   U"이다",
                                                  U"임",   U"들",     U"들이",   U"들은",   U"들을",   U"들아",
                                                  U"들의", U"들한테", U"들이랑", U"들이나", U"이라는", U"이라고",
                                                  U"이란", U"이네",   U"이지",   U"이냐",   U"인데",   U"인가",
                                                  U"이었", U"이였",   U"이구나", U"이구만", U"으로",   U"처럼"};
    return std::find(std::begin(endings), std::end(endings), rest) != std::end(endings);
}

// The same where the ends of words are lost (letters typed apart and joined): anything may
// follow but what makes the noun a word of its own ('년대', '년도', '년간' of years).
bool mayEndNounPhrase(std::u32string_view rest)
{
    static const std::u32string_view suffixes[] = {U"대", U"도", U"간", U"생", U"째", U"차", U"전", U"후",
                                                   U"만", U"말", U"초", U"중", U"반", U"월", U"제", U"치"};
    return std::none_of(std::begin(suffixes), std::end(suffixes),
                        [&](std::u32string_view s) { return rest.starts_with(s); });
}

}   // namespace

std::optional<BuiltinWords::Hit> BuiltinWords::afterModifier(const Key &prev, const Key &token) const
{
    // A word of two syllables or more in the modifier form, ending in the final ㄴ ('나쁜', '더러운',
    // '떨어지는'); not a number of years ('수천 년', '반만 년').
    const size_t p = prev.size();
    if (p < 2 || !isSyllable(prev[p - 1]) || !isSyllable(prev[p - 2]) || (prev[p - 1] - 0xAC00) % 28 != 4
        || prev[p - 1] == U'천' || prev[p - 1] == U'만' || prev[p - 1] == U'반' || prev[p - 1] == U'년')
        return std::nullopt;
    for (const auto &[noun, hit] : m_afterModifier) {
        if (token.size() < noun.size() || token.compare(0, noun.size(), noun) != 0)
            continue;
        if (endsNounPhrase(std::u32string_view(token).substr(noun.size())))
            return hit;
    }
    return std::nullopt;
}

std::optional<BuiltinWords::Hit> BuiltinWords::gluedNoun(const Key &token, bool typedApart) const
{
    const std::u32string_view t(token);
    for (const GluedNoun &glued : m_glued) {
        // After a Hangul syllable of the same word, ending the phrase.
        for (size_t at = t.find(glued.noun, 1); at != std::u32string_view::npos; at = t.find(glued.noun, at + 1)) {
            const std::u32string_view rest = t.substr(at + glued.noun.size());
            if (!isSyllable(t[at - 1]) || !(typedApart ? mayEndNounPhrase(rest) : endsNounPhrase(rest)))
                continue;
            const std::u32string_view before = t.substr(0, at);
            if (std::none_of(glued.innocentBefore.begin(), glued.innocentBefore.end(),
                             [&](const Key &w) { return before.ends_with(w); }))
                return glued.hit;
        }
    }
    return std::nullopt;
}

std::optional<BuiltinWords::Hit> BuiltinWords::across(const Key &prev, const Key &token, Key &joined) const
{
    const auto found = m_across.find(token.front());
    if (found == m_across.end())
        return std::nullopt;
    for (const Entry &entry : found->second) {
        const size_t a = entry.split;
        const size_t b = entry.key.size() - a;
        if (a > prev.size() || b > token.size())
            continue;
        const size_t at = prev.size() - a;
        if (prev.compare(at, a, entry.key, 0, a) != 0 || token.compare(0, b, entry.key, a, b) != 0)
            continue;
        if (entry.bound && (at == 0 || !isSyllable(prev[at - 1])))
            continue;
        joined.assign(prev).append(token);
        if (!allowed(joined, at, prev.size() + b, entry))
            return entry.hit;
    }
    return std::nullopt;
}

std::optional<BuiltinWords::Hit> BuiltinWords::match(QStringView text) const
{
    // A token's own words are looked up once the next token is known, since an allowed word
    // may span both ('새끼 고양이'); the order of hits stays that of the tokens.
    std::optional<Hit> hit;
    std::optional<Hit> senseHit;   // the first word that counts only in a frame
    Key before;                    // the token before the pending one
    Key pending;                   // the last token, its own words not yet looked up
    std::vector<Key> pendingParts;
    Key pair;
    bool havePending = false;
    bool pendingTypedApart = false;   // the pending token is a run of letters typed apart
    static const Key none;
    // A plain hit ends the search; a word with an innocent sense waits for its frame.
    auto take = [&](std::optional<Hit> found) {
        if (!found)
            return false;
        if (m_senses.isEmpty() || m_senses.value(found->word, Sense::Plain) == Sense::Plain) {
            hit = std::move(found);
            return true;
        }
        if (!senseHit)
            senseHit = std::move(found);
        return false;
    };
    auto settle = [&](const Key &next) {
        if (take(wholeBeside(before, pending, next)))
            return true;
        for (size_t p = 0; p < pendingParts.size(); ++p) {
            // Most parts of a long glued piece can be no listed word: ruled out without a call.
            if (!mayBeLatin(pendingParts[p]))
                continue;
            if (take(wholeBeside(p > 0 ? pendingParts[p - 1] : before, pendingParts[p],
                                 p + 1 < pendingParts.size() ? pendingParts[p + 1] : next)))
                return true;
        }
        if ((hit = inside(pending, before, next)))
            return true;
        return !m_glued.empty() && bool(hit = gluedNoun(pending, pendingTypedApart));
    };
    forEachToken(text, [&](const Key &t, std::vector<Key> &parts, QStringView raw) {
        if (havePending) {
            if (settle(t))
                return true;
            if (pending.size() + t.size() <= m_longestLatin) {
                pair.assign(pending).append(t);
                if (take(whole(pair)))
                    return true;
            }
            if (!m_across.empty() && (hit = across(pending, t, pair)))
                return true;
            if (!m_afterModifier.empty() && (hit = afterModifier(pending, t)))
                return true;
            before.swap(pending);
        }
        pending.assign(t);
        pendingParts.swap(parts);   // refilled from empty for the next token
        pendingTypedApart = raw.contains(u' ') || raw.contains(u'\t');
        havePending = true;
        return false;
    });
    if (!hit && havePending)
        settle(none);
    if (hit)
        return senseHit ? senseHit : hit;   // other abuse: the earlier word counts as well
    if (senseHit)
        return framed(text, *senseHit);
    return std::nullopt;
}

namespace {

bool isBreak(QChar c)
{
    return c == u',' || c == u'.' || c == u'!' || c == u'?' || c == u';' || c == u':' || c == QChar(0x2026);
}

}   // namespace

std::optional<BuiltinWords::Hit> BuiltinWords::framed(QStringView text, const Hit &first) const
{
    // The words of the text with the punctuation and letter case that tell how a word is used.
    std::vector<FramedText::Word> words;
    auto followedByBreak = [&](QStringView raw) {
        if (raw.isEmpty())
            return false;
        if (isBreak(raw.back()))
            return true;
        for (qsizetype i = (raw.data() - text.data()) + raw.size(); i < text.size(); ++i) {
            if (text[i].isSpace())
                continue;
            return isBreak(text[i]);
        }
        return false;
    };
    auto looksLikeName = [](QStringView raw) {
        qsizetype i = 0;
        while (i < raw.size() && !raw[i].isLetter())
            ++i;
        return i + 1 < raw.size() && raw[i].isUpper() && raw[i + 1].isLower();
    };
    auto possessive = [](QStringView raw) {
        return raw.size() > 2 && (raw.endsWith(u"'s") || raw.endsWith(u"\u2019s"));
    };
    auto add = [&](Key key, bool capital, bool breakAfter, bool owner = false) {
        FramedText::Word w{std::move(key), capital, breakAfter, owner};
        if (const std::optional<Hit> hit = whole(w.key)) {
            w.sense = m_senses.value(hit->word, Sense::Plain);
            w.kind = hit->kind;
            w.listed = hit->word;
        }
        words.push_back(std::move(w));
    };
    forEachToken(text, [&](const Key &t, const std::vector<Key> &parts, QStringView raw) {
        const bool spaced = raw.contains(u' ') || raw.contains(u'\t');
        if (parts.empty()) {
            add(t, !spaced && looksLikeName(raw), followedByBreak(raw), !spaced && possessive(raw));
        } else if (spaced) {
            for (size_t p = 0; p < parts.size(); ++p)
                add(parts[p], false, p + 1 == parts.size() && followedByBreak(raw));
        } else {
            // Words glued by punctuation: a comma or a full stop between them is a break.
            qsizetype from = 0;
            Key k;
            for (qsizetype j = 0; j <= raw.size(); ++j) {
                const bool end = j == raw.size();
                if (!end
                    && (raw[j].isLetterOrNumber() || raw[j] == u'\'' || raw[j] == u'$' || raw[j] == u'@'
                        || raw[j].isMark() || raw[j].isSurrogate()))
                    continue;
                const QStringView w = raw.mid(from, j - from);
                WordKey::into(w, k);
                if (!k.empty())
                    add(k, looksLikeName(w), end ? followedByBreak(raw) : isBreak(raw[j]), possessive(w));
                from = j + 1;
            }
        }
        return false;
    });

    const FramedText frame(std::move(words), m_cues);
    if (const std::optional<size_t> at = frame.firstCounting()) {
        const FramedText::Word &w = frame.words()[*at];
        return Hit{w.kind, w.listed};
    }
    // Found in a shape the words do not show ('bit ch'): the usual sense holds.
    const bool firstSeen = std::any_of(frame.words().begin(), frame.words().end(),
                                       [&](const FramedText::Word &w) { return w.listed == first.word; });
    if (!firstSeen && m_senses.value(first.word) == Sense::Usual && !frame.shows(first.word))
        return first;
    return std::nullopt;
}
