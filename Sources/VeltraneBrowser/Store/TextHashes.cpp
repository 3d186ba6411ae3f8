/*
 * Caches the SHA-256 hex hash of each comment's text by id, so a text is hashed once per id until
 * it changes. of() and matches() reuse a cached hash only when the text asked about equals the
 * cached text, and otherwise hash it afresh.
 */
#include "Store/TextHashes.h"

#include <QCryptographicHash>

QString TextHashes::hash(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void TextHashes::add(const QList<Comment> &comments, std::vector<std::pair<QString, QString>> *inOrder)
{
    m_entries.reserve(m_entries.size() + comments.size());
    if (inOrder) {
        // Cleared first, so it ends with exactly one pair per comment, a repeated id included.
        inOrder->clear();
        inOrder->reserve(size_t(comments.size()));
    }
    for (const Comment &c : comments) {
        auto it = m_entries.find(c.id);
        // A new id is hashed; a known id is hashed again only when its text changed, so a repeated
        // id with the same text costs nothing.
        if (it == m_entries.end())
            it = m_entries.insert(c.id, {c.text, TextHashes::hash(c.text)});
        else if (it->text != c.text)
            *it = {c.text, TextHashes::hash(c.text)};
        if (inOrder)
            inOrder->emplace_back(c.text, it->hash);
    }
}

QString TextHashes::of(const QString &id, const QString &text) const
{
    const auto it = m_entries.constFind(id);
    if (it != m_entries.constEnd() && it->text == text)
        return it->hash;
    return TextHashes::hash(text);
}

bool TextHashes::matches(const QString &id, const QString &text, const QString &hash) const
{
    const auto it = m_entries.constFind(id);
    if (it != m_entries.constEnd() && it->text == text)
        return it->hash == hash;
    return TextHashes::hash(text) == hash;
}
