#pragma once
// What building the built-in word lists and matching a text against them both need: the
// slots of Latin letters, Hangul syllables and the lead an entry is indexed by.

#include <cstdint>

namespace builtin_words {

constexpr char32_t kStartsLimit = 0xD7A4;

inline bool isSyllable(char32_t c)
{
    return c >= 0xAC00 && c <= 0xD7A3;
}

// Slots of the letters and digits that Latin words are made of, or -1.
constexpr int kLatinSlots = 36;
inline int latinSlot(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return int(c - U'a');
    if (c >= U'0' && c <= U'9')
        return 26 + int(c - U'0');
    return -1;
}

// Entries are indexed by their first two scalars (every key has at least two), never 0.
inline uint64_t leadOf(char32_t first, char32_t second)
{
    return (uint64_t(first) << 32) | second;
}

}   // namespace builtin_words
