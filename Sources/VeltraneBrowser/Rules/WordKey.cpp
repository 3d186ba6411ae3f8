#include "Rules/WordKey.h"

#include "Rules/SpamRules.h"

#include <array>

namespace {

// Latin letters with accents, after compaction (lower case), as their plain ASCII letter.
constexpr char32_t kLatinFrom = 0xC0;
constexpr char32_t kLatinTo = 0x250;

const std::array<char32_t, kLatinTo - kLatinFrom> &latinBases()
{
    static const auto table = [] {
        std::array<char32_t, kLatinTo - kLatinFrom> t{};
        for (char32_t c = kLatinFrom; c < kLatinTo; ++c) {
            const QString d = QString(QChar(char16_t(c))).normalized(QString::NormalizationForm_D);
            const char16_t base = d.isEmpty() ? 0 : d.at(0).unicode();
            t[c - kLatinFrom] = (base >= 'a' && base <= 'z') ? base : c;
        }
        t[0xF8 - kLatinFrom] = U'o';    // ø
        t[0x111 - kLatinFrom] = U'd';   // đ
        t[0x131 - kLatinFrom] = U'i';   // dotless i
        t[0x142 - kLatinFrom] = U'l';   // ł
        return t;
    }();
    return table;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// '$' and '@' standing for letters inside a Latin word ('a$$hole', '@ss'), spelled out before
// compaction drops them as symbols. A null string when the text has none.
QString spelledOut(QStringView text)
{
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c == u'$' || c == u'@'; }))
        return {};
    QString out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text[i] != u'$' && text[i] != u'@') {
            ++i;
            continue;
        }
        qsizetype e = i;
        while (e < n && (text[e] == u'$' || text[e] == u'@'))
            ++e;
        if ((i > 0 && isAsciiLetter(text[i - 1])) || (e < n && isAsciiLetter(text[e]))) {
            if (out.isNull())
                out = text.toString();
            for (qsizetype j = i; j < e; ++j)
                out[j] = text[j] == u'$' ? u's' : u'a';
        }
        i = e;
    }
    return out;
}

// Words that take the contractions 'd, 'll, 're and 've ("you'd", "who're", "we've").
bool takesContraction(QStringView word)
{
    static const QStringList words{QStringLiteral("i"),     QStringLiteral("you"),    QStringLiteral("u"),
                                   QStringLiteral("he"),    QStringLiteral("she"),    QStringLiteral("it"),
                                   QStringLiteral("we"),    QStringLiteral("they"),   QStringLiteral("who"),
                                   QStringLiteral("what"),  QStringLiteral("that"),   QStringLiteral("there"),
                                   QStringLiteral("here"),  QStringLiteral("where"),  QStringLiteral("when"),
                                   QStringLiteral("why"),   QStringLiteral("how"),    QStringLiteral("this"),
                                   QStringLiteral("these"), QStringLiteral("those"),  QStringLiteral("would"),
                                   QStringLiteral("could"), QStringLiteral("should"), QStringLiteral("might"),
                                   QStringLiteral("must"),  QStringLiteral("ya"),     QStringLiteral("y")};
    for (const QString &w : words) {
        if (word.compare(w, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An English contraction at the end of a Latin word ("who're", "Dick's") is not part of it:
// without the apostrophe it would spell another word. An apostrophe where no contraction can
// stand ("shi't", "retar'd") only hides the word.
void trimContraction(QStringView text, WordKey::Key &k)
{
    qsizetype a = -1;
    for (qsizetype i = text.size() - 1; i > 0 && text.size() - i <= 4; --i) {
        if (text[i] == u'\'' || text[i] == QChar(0x2019)) {
            a = i;
            break;
        }
    }
    if (a <= 0 || !isAsciiLetter(text[a - 1]))
        return;
    const QString tail = text.mid(a + 1).toString().toLower();
    static const QStringList suffixes{QStringLiteral("s"),  QStringLiteral("re"), QStringLiteral("ll"),
                                      QStringLiteral("ve"), QStringLiteral("d"),  QStringLiteral("m"),
                                      QStringLiteral("t")};
    if (!suffixes.contains(tail) || k.size() <= size_t(tail.size()))
        return;
    if (tail == u't' && text[a - 1].toLower() != u'n')
        return;   // only "n't"
    if (tail == u'm' && (a != 1 || text[0].toLower() != u'i'))
        return;   // only "I'm"
    if (tail != u's' && tail != u't' && tail != u'm') {
        qsizetype b = a;
        while (b > 0 && isAsciiLetter(text[b - 1]))
            --b;
        if (!takesContraction(text.mid(b, a - b)))
            return;
    }
    for (qsizetype j = 0; j < tail.size(); ++j) {
        if (k[k.size() - size_t(tail.size()) + size_t(j)] != char32_t(tail.at(j).unicode()))
            return;
    }
    k.resize(k.size() - size_t(tail.size()));
}

// Hangul letters typed one by one ('ㅂㅕㅇㅅㅣㄴ') composed the way a two-set Korean keyboard
// composes them: a leading consonant takes a vowel, the vowel may take a second one, and a
// consonant after it closes the syllable unless a vowel follows; a second final consonant joins
// the first where Hangul has that pair. Only syllables built from typed letters take final
// consonants: a syllable typed whole stays as it is ('좋아ㅋㅋ'), and letters that never meet a
// vowel stay letters ('ㅋㅋ', 'ㄱㅅ', 'ㅠㅠ').

// Index 0..18 of a leading consonant, or -1.
int leadOf(char32_t c)
{
    return c >= 0x1100 && c <= 0x1112 ? int(c - 0x1100) : -1;
}
// Index 0..20 of a vowel, or -1.
int vowelOf(char32_t c)
{
    return c >= 0x1161 && c <= 0x1175 ? int(c - 0x1161) : -1;
}
// Index 1..27 of a final consonant, or -1.
int tailOf(char32_t c)
{
    return c >= 0x11A8 && c <= 0x11C2 ? int(c - 0x11A7) : -1;
}

// The final form of a leading consonant (0 where there is none: ㄸ ㅃ ㅉ).
int leadToTail(int lead)
{
    static constexpr int table[19] = {1, 2, 4, 7, 0, 8, 16, 17, 0, 19, 20, 21, 22, 0, 23, 24, 25, 26, 27};
    return table[lead];
}

// Two final consonants that make one, or 0.
int tailPair(int first, int second)
{
    switch (first * 32 + second) {
    case 1 * 32 + 19:
        return 3;   // ㄱㅅ
    case 4 * 32 + 22:
        return 5;   // ㄴㅈ
    case 4 * 32 + 27:
        return 6;   // ㄴㅎ
    case 8 * 32 + 1:
        return 9;   // ㄹㄱ
    case 8 * 32 + 16:
        return 10;   // ㄹㅁ
    case 8 * 32 + 17:
        return 11;   // ㄹㅂ
    case 8 * 32 + 19:
        return 12;   // ㄹㅅ
    case 8 * 32 + 25:
        return 13;   // ㄹㅌ
    case 8 * 32 + 26:
        return 14;   // ㄹㅍ
    case 8 * 32 + 27:
        return 15;   // ㄹㅎ
    case 17 * 32 + 19:
        return 18;   // ㅂㅅ
    default:
        return 0;
    }
}

// Two vowels that make one, or -1.
int vowelPair(int first, int second)
{
    switch (first * 32 + second) {
    case 8 * 32 + 0:
        return 9;   // ㅗㅏ
    case 8 * 32 + 1:
        return 10;   // ㅗㅐ
    case 8 * 32 + 20:
        return 11;   // ㅗㅣ
    case 13 * 32 + 4:
        return 14;   // ㅜㅓ
    case 13 * 32 + 5:
        return 15;   // ㅜㅔ
    case 13 * 32 + 20:
        return 16;   // ㅜㅣ
    case 18 * 32 + 20:
        return 19;   // ㅡㅣ
    default:
        return -1;
    }
}

char32_t syllable(int lead, int vowel, int tail)
{
    return char32_t(0xAC00 + (lead * 21 + vowel) * 28 + tail);
}


// Compatibility jamo (U+3131..U+3163) as the conjoining jamo NFKC makes of them.
char32_t conjoining(char32_t c)
{
    static const std::array<char32_t, 0x33> table = [] {
        std::array<char32_t, 0x33> t{};
        for (char16_t j = 0x3131; j <= 0x3163; ++j) {
            const QString n = QString(QChar(j)).normalized(QString::NormalizationForm_KC);
            t[j - 0x3131] = n.size() == 1 ? n.at(0).unicode() : 0;
        }
        return t;
    }();
    if (c == 0x3144)
        return 0x11B9;   // ㅄ: NFKC makes an old leading consonant of it, typed it is a final
    if (c >= 0x3131 && c <= 0x3163)
        return table[c - 0x3131] ? table[c - 0x3131] : c;
    return c;
}

bool isVowelLetter(char32_t c)
{
    return (c >= 0x314F && c <= 0x3163) || vowelOf(c) >= 0;
}

// One letter to compose: its conjoining form, the scalar to write when it stays alone, and
// whether compaction drops it anyway (then it neither breaks nor joins a syllable).
struct Letter {
    char32_t jamo;
    char32_t written;
    bool dropped;
};

// Composes the letters in order; `out` receives the written scalars. Returns whether any
// syllable was built.
bool composeLetters(const std::vector<Letter> &in, std::u32string &out)
{
    // A scalar a letter at most: written in place, without a call per scalar.
    const size_t mark = out.size();
    out.resize(mark + in.size());
    char32_t *w = out.data() + mark;
    bool built = false;
    int lead = -1, vowel = -1, tail = 0;
    char32_t leadWritten = 0;
    auto flush = [&] {
        if (lead >= 0 && vowel >= 0) {
            *w++ = syllable(lead, vowel, tail);
            built = true;
        } else if (lead >= 0) {
            *w++ = leadWritten;
        }
        lead = -1;
        vowel = -1;
        tail = 0;
    };
    auto vowelNext = [&](size_t i) {
        for (size_t j = i + 1; j < in.size(); ++j) {
            if (!in[j].dropped)
                return vowelOf(in[j].jamo) >= 0;
        }
        return false;
    };
    // The same consonant typed again with no vowel after it is laughter or a sound ('ㅋㅋ',
    // 'ㅎㅎ'), not a final consonant of the syllable before it.
    auto repeatedNext = [&](size_t i) {
        for (size_t j = i + 1; j < in.size(); ++j) {
            if (!in[j].dropped)
                return in[j].jamo == in[i].jamo && !vowelNext(j);
        }
        return false;
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const Letter &l = in[i];
        if (l.dropped) {
            if (lead < 0)
                *w++ = l.written;
            continue;
        }
        const bool open = lead >= 0 && vowel >= 0;
        if (const int c = leadOf(l.jamo); c >= 0) {
            if (open && tail == 0 && leadToTail(c) && !vowelNext(i) && !repeatedNext(i)) {
                tail = leadToTail(c);
                continue;
            }
            if (open && tail > 0 && leadToTail(c) && tailPair(tail, leadToTail(c)) && !vowelNext(i)) {
                tail = tailPair(tail, leadToTail(c));
                continue;
            }
            flush();
            lead = c;
            leadWritten = l.written;
            continue;
        }
        if (const int v = vowelOf(l.jamo); v >= 0) {
            if (lead >= 0 && vowel < 0) {
                vowel = v;
                continue;
            }
            if (open && tail == 0 && vowelPair(vowel, v) >= 0) {
                vowel = vowelPair(vowel, v);
                continue;
            }
            flush();
            *w++ = l.written;
            continue;
        }
        if (const int t = tailOf(l.jamo); t >= 0 && open && tail == 0) {
            tail = t;
            continue;
        }
        flush();
        *w++ = l.written;
    }
    flush();
    out.resize(size_t(w - out.data()));
    return built;
}

bool droppedByCompaction(char32_t c)
{
    if (c == 0x3164 || c == 0x115F || c == 0x1160 || c == 0xFFA0)
        return true;   // Hangul fillers
    // Letters of Hangul and ASCII, the common case, without the Unicode tables.
    if ((c >= 0x3131 && c <= 0x318E) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF))
        return false;
    if (c < 0x80)
        return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    return !QChar::isLetterOrNumber(c);
}

// The scalars as UTF-16, as QString::fromUcs4 makes them, without its general decoder in the
// common case.
QString fromScalars(const std::u32string &scalars)
{
    qsizetype length = 0;
    for (char32_t c : scalars) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return QString::fromUcs4(scalars.data(), qsizetype(scalars.size()));
        length += c >= 0x10000 ? 2 : 1;
    }
    QString out(length, Qt::Uninitialized);
    QChar *d = out.data();
    for (char32_t c : scalars) {
        if (c >= 0x10000) {
            *d++ = QChar(QChar::highSurrogate(c));
            *d++ = QChar(QChar::lowSurrogate(c));
        } else {
            *d++ = QChar(char16_t(c));
        }
    }
    return out;
}

// A piece of text with its typed Hangul letters composed, or a null string when it has none
// that compose (no vowel letter).
QString composedLetters(QStringView text)
{
    // Nothing composes unless a vowel letter follows a consonant letter, with at most
    // characters that compaction drops between them.
    bool afterConsonant = false;
    bool composes = false;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x1100) {
            // Below the Hangul letters: only whether it ends a consonant's reach.
            if (afterConsonant && (c < 0x80 ? isAsciiLetter(ch) || (c >= '0' && c <= '9') : !droppedByCompaction(c)))
                afterConsonant = false;
            continue;
        }
        const bool consonant = (c >= 0x3131 && c <= 0x314E) || (c >= 0x1100 && c <= 0x1112);
        if (isVowelLetter(c) && afterConsonant) {
            composes = true;
            break;
        }
        if (consonant)
            afterConsonant = true;
        else if (!afterConsonant)
            continue;
        else if (c < 0x80 ? isAsciiLetter(ch) || (c >= '0' && c <= '9') : !droppedByCompaction(c))
            afterConsonant = false;
    }
    if (!composes)
        return {};
    // The buffers stay with the thread: a long text of letters would otherwise make and drop
    // several blocks of its size for every piece.
    thread_local std::vector<Letter> threadLetters;
    thread_local std::u32string threadOut;
    // Looked up once: each use of a thread_local in a shared library may cost a call.
    std::vector<Letter> &letters = threadLetters;
    std::u32string &out = threadOut;
    out.clear();
    const qsizetype n = text.size();
    letters.resize(size_t(n));   // a letter a character at most
    Letter *l = letters.data();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t s = text[i].unicode();
        if (QChar::isHighSurrogate(s) && i + 1 < n && text[i + 1].isLowSurrogate())
            s = QChar::surrogateToUcs4(char16_t(s), text[++i].unicode());
        *l++ = Letter{conjoining(s), s, droppedByCompaction(s)};
    }
    letters.resize(size_t(l - letters.data()));
    const bool built = composeLetters(letters, out);
    QString composed = built ? fromScalars(out) : QString();
    constexpr size_t kKeep = 1 << 16;
    if (letters.capacity() > kKeep) {
        letters = {};
        out = {};
    }
    return composed;
}

}   // namespace

void WordKey::intoComposed(QStringView text, Key &k)
{
    k.clear();
    const QString letters = composedLetters(text);
    const QStringView source = letters.isNull() ? text : QStringView(letters);
    const QString spelled = spelledOut(source);
    SpamRules::compactInto(spelled.isNull() ? source : QStringView(spelled), k);
    // One linear pass: Latin letters lose their accents, and conjoining jamo that met once the
    // characters between them were dropped compose into syllables (all that canonical
    // composition can still do to a compact form, whose marks are gone).
    const auto &plainLatin = latinBases();
    // Up to the first accented Latin letter or conjoining jamo nothing changes.
    size_t w = 0;
    while (w < k.size() && !((k[w] >= kLatinFrom && k[w] < kLatinTo) || (k[w] >= 0x1100 && k[w] <= 0x11C2)))
        ++w;
    for (size_t r = w; r < k.size(); ++r) {
        char32_t c = k[r];
        if (c >= kLatinFrom && c < kLatinTo)
            c = plainLatin[c - kLatinFrom];
        if (w > 0) {
            const char32_t p = k[w - 1];
            if (p >= 0x1100 && p <= 0x1112 && c >= 0x1161 && c <= 0x1175) {
                k[w - 1] = 0xAC00 + ((p - 0x1100) * 21 + (c - 0x1161)) * 28;
                continue;
            }
            if (p >= 0xAC00 && p <= 0xD7A3 && (p - 0xAC00) % 28 == 0 && c >= 0x11A8 && c <= 0x11C2) {
                k[w - 1] = p + (c - 0x11A7);
                continue;
            }
        }
        k[w++] = c;
    }
    k.resize(w);
    trimContraction(text, k);
}

void WordKey::composeRun(Key &run)
{
    if (std::none_of(run.begin(), run.end(), [](char32_t c) { return vowelOf(c) >= 0; }))
        return;
    std::vector<Letter> letters;
    letters.reserve(run.size());
    for (char32_t c : run)
        letters.push_back(Letter{c, c, false});
    WordKey::Key out;
    if (composeLetters(letters, out))
        run = std::move(out);
}
