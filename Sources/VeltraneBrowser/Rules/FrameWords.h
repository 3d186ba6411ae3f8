#pragma once
// The words the matcher reads around a word that also has an innocent sense (who it is aimed
// at, what is said of them, praise around it), in groups, from frames.en.txt and frames.ko.txt
// beside the word lists.

#include <QString>

#include <array>
#include <string>
#include <string_view>
#include <vector>

class FrameWords {
public:
    enum class Group {
        addressee,
        person,
        copula,
        scornful,
        modifier,
        bodyCue,
        body,
        opener,
        praise,
        conjunction,
        intensified,
        target
    };

    // The groups of the compiled-in file, read on first use.
    static const FrameWords &shared();

    // Reads lines of "group: word word ..."; lines starting with '#' and unknown groups are
    // skipped.
    explicit FrameWords(const QString &content);

    bool has(Group group, std::u32string_view key) const;
    // Whether the text starts with one of the group's words, read as stems.
    bool startsWithAny(Group group, std::u32string_view text) const;

private:
    static constexpr size_t kGroups = size_t(Group::target) + 1;
    std::array<std::vector<std::u32string>, kGroups> m_groups;
};
