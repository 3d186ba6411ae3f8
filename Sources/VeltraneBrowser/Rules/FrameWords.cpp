/*
 * Loads the grouped frame words from the two resource files into one shared instance. The contents
 * of both files are joined, so a group can hold words from both languages. The constructor files
 * each word under the group named before the colon on its line. `has` tests for an exact word, and
 * `startsWithAny` tests whether the text begins with any word of the group.
 */
#include "Rules/FrameWords.h"

#include "Rules/WordFile.h"

#include <QFile>

#include <algorithm>

const FrameWords &FrameWords::shared()
{
    // Built once on first call. A file that fails to open is skipped. The appended line feed keeps
    // the last line of one file from running into the first line of the next.
    static const FrameWords instance = [] {
        QString content;
        for (const char *name : {"frames.en.txt", "frames.ko.txt"}) {
            QFile file(WordFile::resourceFolder() + u'/' + QLatin1String(name));
            if (file.open(QIODevice::ReadOnly))
                content += QString::fromUtf8(file.readAll()) + u'\n';
        }
        return FrameWords(content);
    }();
    return instance;
}

FrameWords::FrameWords(const QString &content)
{
    // The position in this list is used as the array index, so the order must match the `Group`
    // enum (for example, "copula" at 2 is `Group::copula`).
    static const QStringList names{QStringLiteral("addressee"),   QStringLiteral("person"),
                                   QStringLiteral("copula"),      QStringLiteral("scornful"),
                                   QStringLiteral("modifier"),    QStringLiteral("bodyCue"),
                                   QStringLiteral("body"),        QStringLiteral("opener"),
                                   QStringLiteral("praise"),      QStringLiteral("conjunction"),
                                   QStringLiteral("intensified"), QStringLiteral("target")};
    for (const QString &line : WordFile::lines(content)) {
        const qsizetype colon = line.indexOf(u':');
        if (line.startsWith(u'#') || colon < 0)
            continue;
        const qsizetype group = names.indexOf(line.left(colon).trimmed());
        if (group < 0)
            continue;
        // Words are split at plain spaces only, and repeated words are kept.
        for (const QString &word : line.mid(colon + 1).split(u' ', Qt::SkipEmptyParts))
            m_groups[size_t(group)].push_back(word.toStdU32String());
    }
}

bool FrameWords::has(Group group, std::u32string_view key) const
{
    const auto &words = m_groups[size_t(group)];
    return std::find(words.begin(), words.end(), key) != words.end();
}

bool FrameWords::startsWithAny(Group group, std::u32string_view text) const
{
    const auto &words = m_groups[size_t(group)];
    // This is a prefix test, so a word "idiot" also matches the text "idiots".
    return std::any_of(words.begin(), words.end(), [&](const std::u32string &w) { return text.starts_with(w); });
}
