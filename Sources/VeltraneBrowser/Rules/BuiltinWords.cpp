/*
 * Builds the matcher's lookup tables from word lists and answers lookups of entries by their first
 * two scalars. The constructor sends each kind's lines through addListed, which strips the marks
 * and files each entry under Latin words, single syllables, two-token entries or a temporary map
 * keyed by the first two scalars. indexStarts then sorts those lists and marks their start
 * scalars, addAllowed records which allowed words hold each entry's key, and fillLeadTable moves
 * the lists into the open-addressed table that insideList probes. load reads the lists from a
 * folder, and shared keeps one loaded instance.
 */
#include "Rules/BuiltinWords.h"

#include "Rules/LetterDictionary.h"
#include "Rules/BuiltinWordsLeads.h"
#include "Rules/WordFile.h"
#include "Rules/WordKey.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

using namespace builtin_words;

namespace {

bool allAscii(const BuiltinWords::Key &key)
{
    // An empty key counts as ASCII, since all_of holds on an empty range.
    return std::all_of(key.begin(), key.end(), [](char32_t c) { return c < 0x80; });
}

// Fibonacci hashing: the top bits of the product spread neighbouring leads over the table.
constexpr uint64_t kLeadHash = 0x9E3779B97F4A7C15ull;

QStringList readWordFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives no lines at all.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // Bytes that are not valid UTF-8 drop the whole file, not just the bad lines.
    if (decoder.hasError())
        return {};
    return WordFile::lines(text);
}

}   // namespace

const QStringList &BuiltinWords::kinds()
{
    // The order matters: the constructor walks the kinds in this order with one shared set of seen
    // keys, so a duplicate keeps the earlier kind.
    static const QStringList list{QStringLiteral("abuse"), QStringLiteral("sexual")};
    return list;
}

BuiltinWords::Key BuiltinWords::key(QStringView text)
{
    Key k;
    WordKey::into(text, k);
    return k;
}

// The in-memory dictionary lines are joined with newlines into one string for LetterDictionary; an
// empty list leaves no dictionary, and letterWords then returns nothing.
BuiltinWords::BuiltinWords(const QHash<QString, QStringList> &words, const QStringList &allow,
                           const QStringList &dictionary)
    : BuiltinWords(words, allow,
                   dictionary.isEmpty()
                       ? nullptr
                       : std::make_shared<const LetterDictionary>(dictionary.join(u'\n').toStdString()))
{
}

BuiltinWords::BuiltinWords(const QHash<QString, QStringList> &words, const QStringList &allow,
                           std::shared_ptr<const LetterDictionary> dictionary)
    : m_dictionary(std::move(dictionary))
{
    Leads inside;
    // Keys already taken, with their marks, across all kinds; checked in addListed before an entry
    // is stored.
    std::unordered_map<Key, bool> seen;
    for (const QString &kind : kinds()) {
        for (const QString &line : words.value(kind))
            addListed(kind, line, inside, seen);
    }
    // The order is needed: addAllowed covers the lists indexStarts has sorted, and fillLeadTable
    // then moves those lists away, leaving inside empty.
    indexStarts(inside);
    addAllowed(allow, inside);
    fillLeadTable(inside);
}

// One line of a word list, with its marks: into the table it is looked up in.
void BuiltinWords::addListed(const QString &kind, const QString &line, Leads &inside,
                             std::unordered_map<Key, bool> &seen)
{
    // '%word: cue cue ...': the words after the colon show the innocent sense; '=noun: word ...':
    // they make the compound innocent.
    QString word = line;
    QStringList cues;
    // For a line such as '%word: a b', the cues become {"a", "b"} and word becomes '%word', still
    // carrying its mark for the checks below.
    if (line.startsWith(u'%') || line.startsWith(u'=')) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0) {
            cues = line.mid(colon + 1).split(u' ', Qt::SkipEmptyParts);
            word = line.left(colon).trimmed();
        }
    }
    Key k = key(word);
    const bool latin = allAscii(k);
    // One scalar is a word only as a Hangul syllable with no innocent sense ('좆').
    if (k.size() < 2 && (k.empty() || latin || !isSyllable(k[0])))
        return;
    if (!latin && word.startsWith(u'+')) {
        // A bare noun: counts as a token of its own after a modifier.
        m_afterModifier.emplace_back(k, Hit{kind, word.mid(1).trimmed()});
        m_counts[kind] += 1;
        return;
    }
    if (!latin && word.startsWith(u'=')) {
        GluedNoun glued{k, Hit{kind, word.mid(1).trimmed()}, {}};
        for (const QString &before : std::as_const(cues)) {
            if (Key b = key(before); !b.empty())
                glued.innocentBefore.push_back(std::move(b));
        }
        m_glued.push_back(std::move(glued));
        m_counts[kind] += 1;
        return;
    }
    const bool bound = !latin && word.startsWith(u'~');
    const bool free = !latin && word.startsWith(u'^');
    const bool softened = !latin && word.startsWith(u'!');
    const bool aimed = !latin && word.startsWith(u'@');
    const Entry::Needs needs = softened ? Entry::Needs::notIntensified
        : aimed                         ? Entry::Needs::target
                                        : Entry::Needs::nothing;
    // The scalar count before the space. For a two-syllable word written with a space after its
    // first syllable, split is 1; if the part before the space compacts to the whole key, split
    // stays 0.
    size_t split = 0;
    if (!latin) {
        const qsizetype space = word.indexOf(u' ');
        if (space > 0) {
            const size_t before = key(word.left(space)).size();
            split = before < k.size() ? before : 0;
        }
    }
    // Context marks make a different rule of the same letters: each mark its own value past the
    // last scalar, so that no two sets of marks read alike.
    constexpr char32_t kPastScalars = 0x110000;
    Key seenAs = k;
    if (bound)
        seenAs.push_back(kPastScalars);
    if (free)
        seenAs.push_back(kPastScalars + 1);
    if (needs != Entry::Needs::nothing)
        seenAs.push_back(kPastScalars + 2 + char32_t(needs));
    // A split of 1 appends U+110006, above the largest needs value U+110004, so split and needs
    // never collide.
    if (split)
        seenAs.push_back(char32_t(kPastScalars + 5 + split));
    // A repeat with the same marks is neither stored nor counted. Latin marks do not enter seenAs,
    // so '?word' after 'word' is dropped as a repeat.
    if (!seen.emplace(seenAs, true).second)
        return;
    const bool innocent = latin && word.startsWith(u'?');
    const bool intensifier = latin && word.startsWith(u'!');
    const bool usual = latin && word.startsWith(u'%');
    // The mark is syntax, not part of the word a reason shows.
    Hit hit{kind,
            bound || free || softened || aimed || innocent || intensifier || usual ? word.mid(1).trimmed() : word};
    if (latin) {
        // letterWords uses this to limit the length of the pieces it tries.
        m_longestLatin = std::max(m_longestLatin, k.size());
        if (innocent || intensifier || usual)
            m_senses.insert(hit.word, innocent ? Sense::Innocent : usual ? Sense::Usual : Sense::Intensifier);
        if (usual) {
            std::vector<Key> &shown = m_cues[hit.word];
            for (const QString &cue : std::as_const(cues))
                shown.push_back(key(cue));
        }
        // emplace leaves an existing key as it is, so the first entry with this key stays.
        m_latin.emplace(k, hit);
    } else if (k.size() == 1) {
        const char32_t syllable = k[0];
        // Only Hangul syllables reach this branch, because the test above drops every other single
        // scalar.
        m_single.emplace(syllable, Entry{std::move(k), std::move(hit), false, bound, free, 0, needs});
    } else {
        if (split)
            m_across[k[split]].push_back(Entry{k, hit, false, bound, free, split, needs});
        const uint64_t lead = leadOf(k[0], k[1]);
        inside[lead].push_back(Entry{std::move(k), std::move(hit), false, bound, free, split, needs});
    }
    m_counts[kind] += 1;
}

// The quick tests that skip most lookups: which scalars start or stand second in an entry,
// which lengths of Latin words start with two letters and which first three letters start one.
void BuiltinWords::indexStarts(Leads &inside)
{
    m_starts.assign(kStartsLimit, false);
    m_seconds.assign(kStartsLimit, false);
    auto longestFirst = [](const Entry &a, const Entry &b) { return a.key.size() > b.key.size(); };
    // One flag per Hangul syllable, indexed by the syllable minus U+AC00.
    m_singleSyllables.assign(0xD7A4 - 0xAC00, false);
    for (const auto &[syllable, entry] : m_single) {
        m_starts[syllable] = true;
        m_singleSyllables[syllable - 0xAC00] = true;
    }
    for (auto &[lead, list] : inside) {
        // Every key in a list shares its first two scalars, so the front key stands for the whole
        // list.
        const char32_t first = list.front().key.front();
        if (first < kStartsLimit)
            m_starts[first] = true;
        if (const char32_t second = list.front().key[1]; second < kStartsLimit)
            m_seconds[second] = true;
        // Longest first, so the longest key at a position is tried first; stable, so equal lengths
        // keep input order and the earlier kind.
        std::stable_sort(list.begin(), list.end(), longestFirst);
    }
    for (auto &[first, list] : m_across)
        std::stable_sort(list.begin(), list.end(), longestFirst);
    m_latinStarts.assign(kLatinSlots * kLatinSlots, 0);
    m_latinTrigrams.assign(kLatinSlots * kLatinSlots * kLatinSlots, false);
    for (const auto &[k, hit] : m_latin) {
        const int a = latinSlot(k[0]);
        const int b = latinSlot(k[1]);
        if (a >= 0 && b >= 0 && k.size() < 32)
            m_latinStarts[size_t(a * kLatinSlots + b)] |= uint32_t(1) << k.size();
        if (const int c = k.size() >= 3 ? latinSlot(k[2]) : -1; a >= 0 && b >= 0 && c >= 0)
            m_latinTrigrams[size_t((a * kLatinSlots + b) * kLatinSlots + c)] = true;
    }
}

// The allowed words, and for every entry the allowed words that can excuse it.
void BuiltinWords::addAllowed(const QStringList &allow, Leads &inside)
{
    // Where each scalar stands in the allowed words: index into m_allow and offset.
    std::unordered_map<char32_t, std::vector<std::pair<uint32_t, uint32_t>>> holding;
    for (const QString &word : allow) {
        Key k = key(word);
        // One-scalar allowed words are skipped.
        if (k.size() < 2)
            continue;
        const qsizetype space = word.indexOf(u' ');
        // A Latin phrase with a space becomes only a head and tail pair. It never enters m_allow,
        // so it excuses no entry through covers.
        if (space > 0 && allAscii(k)) {
            Key head = key(word.left(space));
            Key tail = key(word.mid(space + 1));
            if (!head.empty() && !tail.empty())
                m_allowPairs.emplace_back(std::move(head), std::move(tail));
            continue;
        }
        if (space > 0) {
            const size_t before = key(word.left(space)).size();
            if (before > 0 && before < k.size())
                m_allowAcross.push_back(Entry{k, {}, false, false, false, before});
        }
        for (size_t offset = 0; offset < k.size(); ++offset)
            holding[k[offset]].emplace_back(uint32_t(m_allow.size()), uint32_t(offset));
        m_allow.push_back(std::move(k));
    }
    // An allowed word excuses a match only where it holds all of the entry's key: each entry
    // keeps those places, so a match compares no allowed word that merely shares a scalar.
    auto cover = [&](Entry &entry) {
        const auto places = holding.find(entry.key.front());
        if (places == holding.end())
            return;
        for (const auto &[index, offset] : places->second) {
            const Key &a = m_allow[index];
            // For the allowed key 'xabcy' and the entry 'abc', the place (i, 1) leaves 4 scalars,
            // which is at least 3, and the compare matches, so (i, 1) is kept.
            if (a.size() - offset >= entry.key.size() && a.compare(offset, entry.key.size(), entry.key) == 0)
                entry.covers.emplace_back(index, offset);
        }
    };
    for (auto &[lead, list] : inside)
        std::for_each(list.begin(), list.end(), cover);
    for (auto &[first, list] : m_across)
        std::for_each(list.begin(), list.end(), cover);
    for (auto &[syllable, entry] : m_single)
        cover(entry);
}

void BuiltinWords::fillLeadTable(Leads &inside)
{
    if (inside.empty())
        return;
    // The smallest power of two that is at least twice the number of lists. For 3 lists, 2 grows
    // to 8 and the shift falls from 63 to 61, so the top 3 bits of the product pick the slot.
    size_t tableSize = 2;
    m_leadShift = 63;
    while (tableSize < 2 * inside.size()) {
        tableSize *= 2;
        --m_leadShift;
    }
    m_leadTable.assign(tableSize, Lead{});
    for (auto &[lead, list] : inside) {
        size_t at = size_t((lead * kLeadHash) >> m_leadShift);
        // Linear probing with wrap-around. At most half the slots are filled, so an empty one is
        // always found.
        while (m_leadTable[at].lead != 0)
            at = (at + 1) & (tableSize - 1);
        m_leadTable[at] = Lead{lead, uint32_t(m_insideLists.size())};
        // The list is moved out of inside, so nothing may read inside after this.
        m_insideLists.push_back(std::move(list));
    }
}

const std::vector<BuiltinWords::Entry> *BuiltinWords::insideList(uint64_t lead) const
{
    // A matcher with no inside entries, or a default-constructed one, has no table.
    if (m_leadTable.empty())
        return nullptr;
    const size_t mask = m_leadTable.size() - 1;
    // The probe starts where fillLeadTable started. It ends at the matching lead or at an empty
    // slot, which exists because the table is at most half full.
    for (size_t at = size_t((lead * kLeadHash) >> m_leadShift);; at = (at + 1) & mask) {
        const Lead &slot = m_leadTable[at];
        if (slot.lead == lead)
            return &m_insideLists[slot.list];
        if (slot.lead == 0)
            return nullptr;
    }
}

BuiltinWords BuiltinWords::load(const QString &folder)
{
    const QDir dir(folder);
    QHash<QString, QStringList> words;
    for (const QString &kind : kinds()) {
        // For each kind the Korean file is read first, then the English one is appended.
        QStringList list = readWordFile(dir.filePath(kind + QStringLiteral(".ko.txt")));
        list += readWordFile(dir.filePath(kind + QStringLiteral(".en.txt")));
        words.insert(kind, list);
    }
    std::shared_ptr<const LetterDictionary> dictionary;
    QFile file(dir.filePath(QStringLiteral("dictionary.en.txt")));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // The dictionary is passed on as raw bytes, without the UTF-8 check the word files get; an
        // empty or missing file leaves no dictionary.
        if (!bytes.isEmpty())
            dictionary = std::make_shared<const LetterDictionary>(bytes.toStdString());
    }
    return BuiltinWords(words, readWordFile(dir.filePath(QStringLiteral("allow.txt"))), std::move(dictionary));
}

const BuiltinWords &BuiltinWords::shared()
{
    // Built on the first call from the default resource folder and kept for the rest of the
    // process.
    static const BuiltinWords instance = load();
    return instance;
}
