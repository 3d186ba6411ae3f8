#pragma once
// The English words the matcher reads around a word that also has an innocent sense (who it is
// aimed at, what is said of them, praise around it), in groups, from frames.en.txt beside the
// word lists.

#include <QString>

#include <array>
#include <string>
#include <string_view>
#include <vector>

class FrameWords {
public:
    enum class Group { addressee, person, copula, scornful, modifier, bodyCue, body, opener, praise, conjunction };

    // The groups of the compiled-in file, read on first use.
    static const FrameWords &shared();

    // Reads lines of "group: word word ..."; lines starting with '#' and unknown groups are
    // skipped.
    explicit FrameWords(const QString &content);

    bool has(Group group, std::u32string_view key) const;

private:
    static constexpr size_t kGroups = size_t(Group::conjunction) + 1;
    std::array<std::vector<std::u32string>, kGroups> m_groups;
};
