// Glued Latin letters read as words: the cheapest cut of a run into words in use and listed
// words, for a listed word hidden in a longer run of letters.
#include "Rules/BuiltinWords.h"

#include "Rules/BuiltinWordsLeads.h"
#include "Rules/LetterDictionary.h"

#include <algorithm>
#include <limits>

using namespace builtin_words;

namespace {

// The commonest English words: pronouns, articles, the forms of 'be' and short prepositions.
bool isFunctionWord(std::string_view w)
{
    static constexpr std::string_view words[] = {"a",    "an",    "the",   "i",    "you", "u",    "he",
                                                 "she",  "it",    "we",    "they", "me",  "him",  "her",
                                                 "us",   "them",  "my",    "your", "ur",  "his",  "its",
                                                 "our",  "their", "is",    "are",  "am",  "was",  "were",
                                                 "be",   "im",    "youre", "to",   "of",  "in",   "on",
                                                 "at",   "for",   "and",   "or",   "so",  "such", "what",
                                                 "this", "that",  "go",    "do",   "no",  "not",  "up"};
    return std::find(std::begin(words), std::end(words), w) != std::end(words);
}

}   // namespace

bool BuiltinWords::holdsListedLatin(const Key &run) const
{
    const size_t n = run.size();
    Key piece;
    for (size_t i = 0; i + 1 < n; ++i) {
        const int a = latinSlot(run[i]);
        const int b = latinSlot(run[i + 1]);
        uint32_t lengths = a < 0 || b < 0 ? 0 : m_latinStarts[size_t(a * kLatinSlots + b)];
        if (!lengths)
            continue;
        // Longer words only where their first three letters stand.
        const int c = i + 2 < n ? latinSlot(run[i + 2]) : -1;
        if (c < 0 || !m_latinTrigrams[size_t((a * kLatinSlots + b) * kLatinSlots + c)])
            lengths &= uint32_t(1) << 2;
        if (!lengths)
            continue;
        for (uint32_t left = lengths; left; left &= left - 1) {
            const size_t l = size_t(std::countr_zero(left));
            if (i + l > n)
                break;
            piece.assign(run, i, l);
            if (m_latin.count(piece))
                return true;
        }
    }
    return false;
}

namespace {

// How a run of letters is read in pieces: letters no word covers, a word in use, a listed word.
enum Kind : uint8_t { Unknown, Known, Listed };

struct CutPiece {
    size_t start, end;
    Kind kind;
};

// The cheapest cut's pieces, given last to first, in reading order: unknown letters gather into
// one piece, which takes in a listed word beside it (letters of a name or a longer unknown word
// around it).
std::vector<CutPiece> joinedPieces(const std::vector<CutPiece> &backwards, const std::u32string &run)
{
    std::vector<CutPiece> chunks;   // unknown letters gathered
    for (auto p = backwards.rbegin(); p != backwards.rend(); ++p) {
        if (!chunks.empty() && chunks.back().kind == Unknown && p->kind == Unknown)
            chunks.back().end = p->end;
        else
            chunks.push_back(*p);
    }
    // Two letters or fewer beside a listed word read as part of a longer word ('s cunt
    // horpe'); longer unknown stretches are words of their own (a name, a misspelling).
    const auto shortUnknown = [&](const CutPiece &q) {
        return q.kind == Unknown && q.end - q.start <= 2
            && std::all_of(run.begin() + qsizetype(q.start), run.begin() + qsizetype(q.end),
                           [](char32_t c) { return c >= U'a' && c <= U'z'; });
    };
    std::vector<CutPiece> pieces;
    for (const CutPiece &p : chunks) {
        if (!pieces.empty()) {
            CutPiece &last = pieces.back();
            if ((p.kind == Listed && shortUnknown(last)) || (last.kind == Listed && shortUnknown(p))) {
                last.end = p.end;
                last.kind = Unknown;
                continue;
            }
        }
        pieces.push_back(p);
    }
    return pieces;
}

}   // namespace

std::vector<BuiltinWords::Key> BuiltinWords::letterWords(const Key &run) const
{
    // Only a run of Latin letters that holds a listed word is worth cutting.
    if (!m_dictionary || run.size() < 3 || m_latin.empty()
        || !std::all_of(run.begin(), run.end(), [](char32_t c) { return latinSlot(c) >= 0; }) || !holdsListedLatin(run))
        return {};
    const LetterDictionary::Words &known = m_dictionary->words();
    const size_t n = run.size();
    std::string letters(n, ' ');
    for (size_t i = 0; i < n; ++i)
        letters[i] = char(run[i]);
    // Fewest pieces: a word in everyday use costs 1, a listed one a little more (an innocent
    // reading wins a tie), a rarer word more again ('bitch url', not 'bit churl'), a letter no
    // word covers 3; the commonest short words cost less, since two of them are likelier than
    // one longer word ('are a', not 'area').
    constexpr int kFunction = 40;
    constexpr int kWord = 100;
    constexpr int kListed = 101;
    constexpr int kRare = 115;
    constexpr int kLetter = 300;
    std::vector<int> cost(n + 1, std::numeric_limits<int>::max());
    std::vector<std::pair<size_t, Kind>> from(n + 1, {0, Kind::Unknown});
    cost[0] = 0;
    const size_t longest = std::max(m_dictionary->longest(), m_longestLatin);
    Key piece;
    for (size_t j = 0; j < n; ++j) {
        if (cost[j] == std::numeric_limits<int>::max())
            continue;
        if (cost[j] + kLetter < cost[j + 1]) {
            cost[j + 1] = cost[j] + kLetter;
            from[j + 1] = {j, Unknown};
        }
        for (size_t l = 1; l <= longest && j + l <= n; ++l) {
            piece.assign(run, j, l);
            Kind kind = Unknown;
            int step = 0;
            if (l >= 2 && m_latin.count(piece)) {
                kind = Listed;
                step = kListed;
            } else if (const auto found = known.find(std::string_view(letters).substr(j, l)); found != known.end()) {
                kind = Known;
                step = isFunctionWord(found->first) ? kFunction : found->second ? kWord : kRare;
            } else {
                continue;
            }
            const int c = cost[j] + step;
            if (c < cost[j + l]) {
                cost[j + l] = c;
                from[j + l] = {j, kind};
            }
        }
    }
    // The pieces, last to first.
    std::vector<CutPiece> backwards;
    for (size_t i = n; i > 0; i = from[i].first)
        backwards.push_back(CutPiece{from[i].first, i, from[i].second});
    const std::vector<CutPiece> pieces = joinedPieces(backwards, run);
    std::vector<Key> out;
    out.reserve(pieces.size());
    for (const CutPiece &p : pieces)
        out.push_back(run.substr(p.start, p.end - p.start));
    return out;
}
