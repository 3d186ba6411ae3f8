#include "Rules/LetterDictionary.h"

#include <algorithm>

const LetterDictionary::Words &LetterDictionary::words() const
{
    std::call_once(m_once, [this] { build(); });
    return m_words;
}

size_t LetterDictionary::longest() const
{
    std::call_once(m_once, [this] { build(); });
    return m_longest;
}

void LetterDictionary::build() const
{
    // One word a line, a leading '*' for a word in everyday use; lines of anything but
    // lower-case ASCII letters (a stray carriage return aside) are skipped.
    const std::string_view all(m_text);
    m_words.reserve(size_t(std::count(all.begin(), all.end(), '\n')) + 1);
    size_t from = 0;
    while (from < all.size()) {
        size_t to = all.find('\n', from);
        if (to == std::string_view::npos)
            to = all.size();
        std::string_view line = all.substr(from, to - from);
        from = to + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const bool common = !line.empty() && line.front() == '*';
        if (common)
            line.remove_prefix(1);
        if (line.empty() || !std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            continue;
        auto [at, added] = m_words.emplace(line, common);
        if (!added && common)
            at->second = true;
        m_longest = std::max(m_longest, line.size());
    }
}
