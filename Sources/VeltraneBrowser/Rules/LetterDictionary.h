#pragma once
// English words, one a line, that tell where the words of a text typed letter by letter end; a
// leading '*' marks a word in everyday use. The table is built when first asked for: most texts
// never need it, and it takes tens of milliseconds to build.

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

class LetterDictionary {
public:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using Words = std::unordered_map<std::string_view, bool, Hash, std::equal_to<>>;   // -> common

    explicit LetterDictionary(std::string lines)
        : m_text(std::move(lines))
    {
    }
    const Words &words() const;
    size_t longest() const;

private:
    void build() const;
    std::string m_text;   // the file's lines; the table points into it
    mutable std::once_flag m_once;
    mutable Words m_words;
    mutable size_t m_longest = 0;
};
