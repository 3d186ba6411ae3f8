/*
 * Maps each settings tab to its stable raw key, translated title, subtitle and theme icon name,
 * and derives the sidebar's one-line status from the owner settings, history state and service
 * account. Every switch covers all four values, so its trailing empty return is reached only by a
 * value outside the enum. Status facts are joined with a spaced middle dot, which the settings
 * window later splits on when it wraps a status onto several lines.
 */
#include "Settings/SettingsTab.h"

#include "Base/Lang.h"
#include "Scan/HistoryState.h"
#include "Scan/OwnerSettings.h"
#include "Service/VeltraneAccount.h"

namespace {

// The joint between facts in a status line; SettingsWindow::statusLines breaks lines at this same
// spaced dot and drops it at the break.
const QString dot = QStringLiteral(" \u00B7 ");

}   // namespace

QList<SettingsTab> SettingsTab::allCases()
{
    // This order is the sidebar's row order and the order fromRawValue searches.
    return {ai, basic, history, account};
}

std::optional<SettingsTab> SettingsTab::fromRawValue(const QString &raw)
{
    // Linear search over the four tabs; any other string, a different letter case included, yields
    // nullopt.
    for (const SettingsTab tab : allCases()) {
        if (tab.rawValue() == raw)
            return tab;
    }
    return std::nullopt;
}

QString SettingsTab::rawValue() const
{
    switch (m_value) {
    case ai:
        return QStringLiteral("ai");
    case basic:
        return QStringLiteral("basic");
    case history:
        return QStringLiteral("history");
    case account:
        return QStringLiteral("account");
    }
    return {};
}

QString SettingsTab::label() const
{
    switch (m_value) {
    case ai:
        return tr("AI check");
    case basic:
        return tr("Collecting & rules");
    case history:
        return tr("History");
    case account:
        return tr("Account");
    }
    return {};
}

QString SettingsTab::subtitle() const
{
    switch (m_value) {
    case ai:
        return tr("Choose the types of comments AI should find.");
    case basic:
        return tr("Manage collection limits and your keyword rules.");
    case history:
        return tr("Manage the history stored on this computer and how long to keep it.");
    case account:
        return tr("Manage the service account that the AI check uses.");
    }
    return {};
}

QString SettingsTab::iconName() const
{
    switch (m_value) {
    case ai:
        return QStringLiteral("tools-check-spelling");
    case basic:
        return QStringLiteral("edit-find");
    case history:
        return QStringLiteral("document-open-recent");
    case account:
        return QStringLiteral("user-identity");
    }
    return {};
}

QString SettingsTab::needs()
{
    return tr("Sign-in needed");
}

QString SettingsTab::status(SettingsTab tab, const OwnerSettings &settings, const HistoryState &historyState,
                            const VeltraneAccount &service, const QLocale &locale)
{
    switch (tab) {
    case ai:
        // Checked in priority order: off beats a missing sign-in, which beats missing consent. A
        // test-mode account counts as signed in, and only a consent of exactly true passes, so an
        // unset consent and false both show the consent text.
        if (!settings.aiOn())
            return tr("Off");
        if (!service.hasToken() && !service.testMode())
            return needs();
        // On by default, but nothing is sent until the owner has agreed.
        if (settings.aiConsent() != std::optional<bool>(true))
            return tr("Needs your consent");
        return tr("On");
    case basic: {
        // A limit of 0 means no cap; for example 0 gives "Collect all" and 500 gives "Up to 500".
        // The keyword count is appended only when there is at least one keyword.
        QString line = settings.limit() == 0 ? tr("Collect all") : tr("Up to %1").arg(settings.limit());
        if (const qsizetype k = settings.keywords().size(); k > 0)
            line += dot + tr("%n keyword(s)", nullptr, int(k));
        return line;
    }
    case history: {
        // Any notice replaces the counts; the text already contains the joint, so the sidebar can
        // break it into two lines.
        if (!historyState.notice().isEmpty())
            return tr("History off · file unreadable");
        const qint64 m = historyState.stats().comments;
        // Every comment the history keeps, deleted ones too, unlike a post's count of its comments.
        return groupedCount(tr("%n stored comment(s)", nullptr, int(m)), m, locale) + dot
            + tr("%n day(s) kept", nullptr, settings.keepDays());
    }
    case account:
        // An unreadable account file is reported before the sign-in check, and an email outranks
        // the support code.
        if (service.fileUnreadable())
            return tr("Account file unreadable");
        if (!service.hasToken())
            return tr("Not signed in");
        if (service.email() && !service.email()->isEmpty())
            return *service.email();
        // A device account: its number when the service gave one.
        if (service.supportCode() && !service.supportCode()->isEmpty())
            return tr("ID %1").arg(*service.supportCode());
        return tr("This computer");
    }
    return {};
}

bool SettingsTab::statusStrong(SettingsTab tab, const OwnerSettings &settings, const VeltraneAccount &service)
{
    // Mirrors the ai branch of status(): true exactly when that branch would return "On".
    return tab == ai && settings.aiOn() && settings.aiConsent() == std::optional<bool>(true)
        && (service.hasToken() || service.testMode());
}
