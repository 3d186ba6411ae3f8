/*
 * Splits a word file's text into lines, treating every Unicode line break as a separator and a CR
 * LF pair as one break, trims tabs and space separators from both ends of each line and drops
 * lines left empty; resourceFolder only names the resource folder.
 */
#include "Rules/WordFile.h"

namespace {

bool isLineBreak(char16_t c)
{
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isLineBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

}   // namespace

QString WordFile::resourceFolder()
{
    return QStringLiteral(":/Resources/words");
}

QStringList WordFile::lines(const QString &content)
{
    QStringList out;
    const qsizetype n = content.size();
    qsizetype start = 0;
    auto take = [&](qsizetype end) {
        qsizetype b = start, e = end;
        while (b < e && isLineBlank(content.at(b)))
            ++b;
        while (e > b && isLineBlank(content.at(e - 1)))
            --e;
        if (e > b)
            out.append(content.mid(b, e - b));
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = content.at(i).unicode();
        if (!isLineBreak(c))
            continue;
        take(i);
        // A CR directly followed by LF is one break: the LF is skipped so it does not end a
        // second, empty line.
        if (c == u'\r' && i + 1 < n && content.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // The text after the last break is a line even without a trailing newline; an empty text gives
    // an empty list.
    take(n);
    return out;
}
