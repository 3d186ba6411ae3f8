#pragma once
// The compact form of a word as the word lists compare it: spacing, punctuation, width variants
// and lookalike letters dropped or folded, accents taken off Latin letters, Hangul letters typed
// one by one composed into syllables, '$' and '@' inside a Latin word spelled out, and an English
// contraction at its end cut off. The result is in NFC, scalar by scalar.

#include <QStringView>

#include <algorithm>
#include <string>

class WordKey {
public:
    using Key = std::u32string;

    // Writes the key of the text to `k`, reusing its storage.
    static void into(QStringView text, Key &k)
    {
        // ASCII letters and digits alone, the common word: nothing to compose, spell out or trim.
        // A short word is written as it is read, given up at the first other character; a long
        // piece is looked at first, since it is rarely plain all through.
        const qsizetype n = text.size();
        const QChar *d = text.data();
        const bool plain = n <= 32 || std::all_of(text.begin(), text.end(), [](QChar c) {
                               const char16_t u = c.unicode();
                               return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
                           });
        if (n > 0 && d[0].unicode() < 0x80 && plain) {
            k.resize(size_t(n));
            qsizetype i = 0;
            for (; i < n; ++i) {
                const char16_t u = d[i].unicode();
                if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
                    k[size_t(i)] = u;
                else if (u >= 'A' && u <= 'Z')
                    k[size_t(i)] = u + 32;
                else
                    break;
            }
            if (i == n)
                return;
        }
        intoComposed(text, k);
    }

    // A run of single letters typed apart ('ㅆ ㅣ ㅂ ㅏ ㄹ'), composed in place.
    static void composeRun(Key &run);

private:
    static void intoComposed(QStringView text, Key &k);
};
