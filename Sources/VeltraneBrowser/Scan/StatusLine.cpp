#include "Scan/StatusLine.h"

#include "Base/Lang.h"

void StatusLine::set(const Value &value)
{
    m_value = value;
    show();
}

void StatusLine::setStanding(const QString &sentence)
{
    m_standing = sentence.trimmed();
    show();
}

void StatusLine::show()
{
    Value shown = m_value;
    if (!m_standing.isEmpty() && !shown.text.contains(m_standing)) {
        shown.text = shown.text.isEmpty() ? m_standing : shown.text + u' ' + m_standing;
        if (shown.kind == StatusKind::plain || shown.kind == StatusKind::ok)
            shown.kind = StatusKind::warn;
    }
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit changed();
}

std::optional<StatusLine::Value> StatusLine::progressLine(const ScanProgress &p)
{
    if (p.phase == QLatin1String("collect"))
        return Value{tr("Collecting comments… %1").arg(p.count), StatusKind::plain};
    if (p.phase == QLatin1String("check"))
        return Value{tr("Checking… %1/%2").arg(p.count).arg(p.total), StatusKind::plain};
    if (p.phase == QLatin1String("delete")) {
        // Only a sentence of the fixed message table is shown as the page wrote it (translated);
        // any other wording is rebuilt from the counts, so that no Korean reaches an English line.
        if (tableText(p.text))
            return Value{localizedSiteMessage(p.text), StatusKind::warn};
        if (p.total > 0)
            return Value{tr("Deleting… %1/%2").arg(p.count).arg(p.total), StatusKind::warn};
        return Value{tr("Deleting…"), StatusKind::warn};
    }
    return std::nullopt;
}

bool StatusLine::tableText(const QString &text)
{
    static const QString deletingPrefix = QStringLiteral("삭제 중… ");
    return !text.isEmpty() && !text.startsWith(deletingPrefix) && isSiteMessage(text);
}
