#pragma once
// The English words of a comment as a reader sees them around a listed word that also has an
// innocent sense: with the punctuation and letter case that tell how it is used, and the frames
// (aimed at a person, said to someone, praise around it) that make such a word abuse.

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FramedText {
public:
    // How a listed English word counts: plainly, or by its frame (see the word lists' marks).
    enum class Sense : uint8_t { Plain, Innocent, Intensifier, Usual };

    struct Word {
        std::u32string key;
        bool capital = false;      // written as a name: upper case, then lower case
        bool breakAfter = false;   // a comma or the end of a sentence follows
        bool possessive = false;   // written with 's
        Sense sense = Sense::Plain;
        // The listed word it is and its kind; empty when it is no listed word.
        QString kind;
        QString listed;
    };

    // The words that show the innocent sense of a word whose abusive sense is the usual one,
    // by that word.
    using Cues = QHash<QString, std::vector<std::u32string>>;

    FramedText(std::vector<Word> words, const Cues &cues);

    const std::vector<Word> &words() const { return m_words; }

    // The first word with a sense that counts where it stands.
    std::optional<size_t> firstCounting() const;

    // Whether a word of the comment shows the innocent sense of the listed word.
    bool shows(const QString &listed) const;

private:
    bool startsSentence(size_t i) const;
    bool endsSentence(size_t i) const;
    bool aimed(size_t i) const;
    bool abusive(size_t i) const;
    bool praised(size_t i) const;

    std::vector<Word> m_words;
    const Cues &m_cues;
};
