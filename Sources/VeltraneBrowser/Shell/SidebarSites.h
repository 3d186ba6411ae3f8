#pragma once
// The sidebar's list of sites: one row per site with its glyph, its name and, while the owner is
// not signed in there, a short sign-in state. A click on a row shows that site; the person symbol
// at its end opens the site accounts menu. The highlight of the shown site slides between rows
// (it fades in place when motion is reduced).
//
// Everything the rows show is decided by the static functions below from the site's status.

#include "Sites/LoginProvider.h"
#include "Sites/LoginStatus.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

#include "Shell/AccountMenu.h"
class AccountSession;
class Browser;
class QAbstractButton;

class SidebarSites : public QWidget {
    Q_OBJECT
public:
    // The row's state text: the status label cut before its first " · "; empty when signed in.
    static QString stateText(LoginStatus status);
    // The row button's accessible name: the site name, ", " and the full status label.
    static QString accessibleLabel(LoginProvider site, LoginStatus status);
    static QString accountSymbol(LoginStatus status);
    static QColor accountColor(LoginStatus status, bool selected);
    static QString accountTooltip(LoginProvider site);
    static QString accountAccessible(LoginProvider site);
    // Where a row draws its state text: beside the name while it fits there (shrunk to 0.85 of
    // its size at most), else on a line of its own under the name; cut only when even that line
    // is too short. `width` is the room after the glyph, `name` and `state` the row's fonts.
    struct StateLine {
        bool below = false;
        double scale = 1;
        QString shown;   // the text drawn: the state, or what of it fits
    };
    static StateLine stateLine(const QString &name, const QFont &nameFont, const QString &state, const QFont &stateFont,
                               double width);

    SidebarSites(Browser *browser, AccountSession *session, QWidget *parent = nullptr);
    ~SidebarSites() override;

    // The spam model's working flag, passed on to the accounts menu.
    std::function<bool()> working;

    // What the row of a site shows right now (tests, the gallery).
    QString rowState(LoginProvider site) const;
    // Where the row of a site would draw a state text at its present width and weight.
    StateLine rowLine(LoginProvider site, const QString &text) const;
    QAbstractButton *siteButton(LoginProvider site) const;
    QAbstractButton *accountButton(LoginProvider site) const;
    AccountMenu *menu() const { return m_menu; }
    // Opens the accounts menu beside the list.
    void showMenu();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    class Row;
    void sync();
    void placeHighlight(bool animate);
    QRectF rowRect(LoginProvider site) const;

    Browser *m_browser;
    AccountSession *m_session;
    QList<Row *> m_rows;
    std::optional<LoginProvider> m_hovered;
    QVariantAnimation m_slide;
    double m_highlightY = 0;
    double m_highlightOpacity = 1;
    QPointer<AccountMenu> m_menu;
};
