/*
 * Turns a post's partial-read code into a kind, a short tile mark, a per-kind count and the page's
 * reason sentence. kind() is the one classifier that mark() uses, and reason() passes the trimmed
 * code to the site-message translator.
 */
#include "Base/PartialRead.h"

#include "Base/Lang.h"

const QString PartialRead::stoppedCode = QStringLiteral("partialStopped");

PartialRead::Kind PartialRead::kind(const QString &partial)
{
    // Surrounding whitespace is ignored, so a code made only of spaces counts as whole, and "
    // partialStopped " counts as stopped.
    const QString code = partial.trimmed();
    if (code.isEmpty())
        return Kind::whole;
    return code == stoppedCode ? Kind::stopped : Kind::cut;
}

QString PartialRead::mark(const QString &partial)
{
    switch (kind(partial)) {
    case Kind::whole:
        return {};
    case Kind::stopped:
        return tr("Stopped");
    case Kind::cut:
        return tr("Incomplete");
    }
    return {};
}

QString PartialRead::count(Kind kind, int posts)
{
    switch (kind) {
    case Kind::whole:
        return {};
    case Kind::stopped:
        return tr("%n stopped", nullptr, posts);
    case Kind::cut:
        return tr("%n incomplete", nullptr, posts);
    }
    return {};
}

QString PartialRead::reason(const QString &partial)
{
    const QString code = partial.trimmed();
    return code.isEmpty() ? QString() : localizedSiteMessage(code);
}
