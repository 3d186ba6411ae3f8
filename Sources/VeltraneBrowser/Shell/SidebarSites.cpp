/*
 * Builds one row per site, in the order of LoginProvider::allCases, from a stretching SiteButton
 * (glyph, name, state text) and a fixed AccountButton (person symbol). The buttons hold no state
 * of their own. sync() copies each site's status from the session and the selection from the
 * browser into their fields and repaints them. It runs at construction, on every status change, on
 * hover and on every selection change. The selection highlight is not drawn by the rows: the list
 * paints it behind its child rows at m_highlightY, which placeHighlight jumps or animates through
 * m_slide. The static functions decide every text, symbol and colour, so they can be checked
 * without a widget.
 */
#include "Shell/SidebarSites.h"

#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "Shell/AccountMenu.h"
#include "Theme/Design.h"
#include "Theme/HoverFade.h"
#include "Theme/ServiceIcon.h"
#include "Theme/Symbol.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The row, the site button and the account button all use this height, so the highlight, sized
// from the row, covers both buttons.
constexpr int rowHeight = 36;
// The layout puts this gap between rows; the highlight takes each row's own geometry, so the gap
// stays unpainted.
constexpr int rowSpacing = 2;

// The site part of a row: glyph, name and state text.
class SiteButton : public QAbstractButton {
public:
    SiteButton(LoginProvider site, QWidget *parent)
        : QAbstractButton(parent)
        , site(site)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(rowHeight);
    }
    LoginProvider site;
    QString state;
    // Picks the name's colour: text colour when lit, secondary otherwise.
    bool lit = false;   // selected or hovered
    bool selected = false;

private:
    static constexpr double x0 = 6;
    // The name starts at 34: a 6 px margin, a 22 px glyph column (the 16 px glyph is drawn 3 px
    // into it) and a 6 px gap.
    static constexpr double nameX = x0 + 22 + 6;
    // Room for name and state after the glyph, clamped at zero; a 200 px wide button leaves 166.
    double room() const { return qMax(width() - nameX, 0.0); }
    QFont nameFont() const
    {
        QFont f = font();
        f.setPixelSize(12);
        // The weight changes the name's width, so a state text that fits beside a medium name may
        // move below once the row is selected.
        f.setWeight(selected ? QFont::DemiBold : QFont::Medium);
        return f;
    }
    QFont stateFont() const
    {
        QFont f = font();
        f.setPixelSize(10);
        return f;
    }

public:
    // Where a state text goes in this row as it is now (its width, whether it is selected).
    SidebarSites::StateLine line(const QString &text) const
    {
        // Uses the name font as weighted now, so paintEvent and rowLine agree on where the text
        // goes.
        return SidebarSites::stateLine(site.displayName(), nameFont(), text, stateFont(), room());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        ServiceIcon::paint(p, site, QRectF(x0 + 3, (height() - 16) / 2.0, 16, 16));
        const QFont name = nameFont();
        const QFontMetricsF nm(name);
        const double room = this->room();
        const QFont small = stateFont();
        const QFontMetricsF sm(small);
        const SidebarSites::StateLine line = this->line(state);
        // Beside the name both centre on the row; stacked, the two lines share its middle.
        const double nameHeight = nm.height();
        // Centres the name plus the scaled state line as one block: with a 36 px row, a 16 px name
        // and a 13 px state line at scale 1, the name starts at 3.5.
        const double stackTop = (height() - nameHeight - sm.height() * line.scale) / 2.0;
        double stateWidth = 0;
        if (!line.shown.isEmpty()) {
            stateWidth = sm.horizontalAdvance(line.shown) * line.scale;
            p.save();
            p.setFont(small);
            p.setPen(Design::muted());
            const double lineHeight = sm.height() * line.scale;
            // Below, the text starts under the name at nameX; beside, it ends at the row's
            // trailing edge and is centred vertically.
            if (line.below)
                p.translate(nameX, stackTop + nameHeight);
            else
                p.translate(width() - stateWidth, (height() - lineHeight) / 2.0);
            // Scaling after the translate shrinks the text about its own origin; the rect's width
            // is divided by the scale so that, once scaled, it spans stateWidth exactly.
            p.scale(line.scale, line.scale);
            p.drawText(QRectF(0, 0, stateWidth / line.scale, sm.height()), Qt::AlignVCenter | Qt::AlignLeft,
                       line.shown);
            p.restore();
        }
        p.setFont(name);
        p.setPen(lit ? Design::text() : Design::secondary());
        // Beside the name, the name gives up the state's width plus the same 4 px gap that
        // stateLine subtracts.
        const double nameRoom = room - (stateWidth > 0 && !line.below ? stateWidth + 4 : 0);
        const QRectF nameBox = line.below ? QRectF(nameX, stackTop, nameRoom, nameHeight)
                                          : QRectF(nameX, 0, nameRoom, height());
        // A name longer than its room is cut with an ellipsis rather than running under the state
        // text.
        p.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
                   nm.elidedText(site.displayName(), Qt::ElideRight, nameRoom));
    }
};

// The person symbol at the end of a row.
class AccountButton : public QAbstractButton {
public:
    explicit AccountButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(32, rowHeight);
    }
    LoginStatus status;
    bool selected = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0, 0, width(), height());
        // Signed in takes the signed-in colour whatever the selection; otherwise accent when
        // selected, muted when not.
        const QColor color = SidebarSites::accountColor(status, selected);
        if (status.isSignedIn()) {
            // The glow: the symbol blurred under itself.
            Symbol::paint(p, SidebarSites::accountSymbol(status), box, Design::faded(Design::signedIn(), 0.25), 17);
        }
        Symbol::paint(p, SidebarSites::accountSymbol(status), box, color, 14);
    }
};

}   // namespace

// Holds both buttons of a site side by side and reports hover for the whole row, so moving from
// the name to the person symbol does not end the hover.
class SidebarSites::Row : public QWidget {
public:
    Row(LoginProvider site, QWidget *parent)
        : QWidget(parent)
        , site(site)
        , button(new SiteButton(site, this))
        , account(new AccountButton(this))
    {
        setFixedHeight(rowHeight);
        setAttribute(Qt::WA_Hover);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(button, 1);
        layout->addWidget(account);
    }
    LoginProvider site;
    SiteButton *button;
    AccountButton *account;
    // Set by SidebarSites; while unset, enter and leave are ignored.
    std::function<void(bool)> onHover;

protected:
    void enterEvent(QEnterEvent *) override
    {
        if (onHover)
            onHover(true);
    }
    void leaveEvent(QEvent *) override
    {
        if (onHover)
            onHover(false);
    }
};

// An empty state returns the default line (not below, scale 1, nothing shown), so the row draws no
// state text.
SidebarSites::StateLine SidebarSites::stateLine(const QString &name, const QFont &nameFont, const QString &state,
                                                const QFont &stateFont, double width)
{
    StateLine line;
    if (state.isEmpty())
        return line;
    const QFontMetricsF sm(stateFont);
    const double full = sm.horizontalAdvance(state);
    // Room beside the name: the width minus the name and a 4 px gap, never negative.
    const double beside = qMax(width - QFontMetricsF(nameFont).horizontalAdvance(name) - 4, 0.0);
    // Kept beside when the text fits at 85% of its size, and then shrunk only as far as needed: a
    // 60 px state with 55 px beside gives scale 55/60, about 0.92.
    if (full * 0.85 <= beside) {
        line.scale = full > beside ? beside / full : 1.0;
        line.shown = state;
        return line;
    }
    line.below = true;
    // Below, it shrinks to fit the whole width but never under 0.85: an 80 px state in 70 px gives
    // 0.875 and is shown whole; in 60 px the scale stays 0.85 and the text is cut at about 70.6
    // unscaled pixels.
    line.scale = full > width ? qMax(width / full, 0.85) : 1.0;
    line.shown = sm.elidedText(state, Qt::ElideRight, width / line.scale);
    return line;
}

QString SidebarSites::stateText(LoginStatus status)
{
    // Signed in shows no state, so stateLine gives an empty line and the name has the whole room.
    if (status.isSignedIn())
        return QString();
    // A row at the sidebar's narrowest holds about twenty letters: the longer states say it
    // shorter here (the row's accessible name and the account menu keep the whole sentence).
    switch (LoginStatus::Value(status)) {
    case LoginStatus::verification:
        return tr("Verification needed");
    case LoginStatus::blocked:
        return tr("Sign-in restricted");
    case LoginStatus::failed:
        return tr("Check connection");
    default:
        break;
    }
    // Other states keep only the label's head: "X · Y" becomes "X"; a label without the separator
    // is kept whole.
    const QString label = status.label();
    const qsizetype cut = label.indexOf(QStringLiteral(" · "));
    return cut < 0 ? label : label.left(cut);
}

QString SidebarSites::accessibleLabel(LoginProvider site, LoginStatus status)
{
    return site.displayName() + QStringLiteral(", ") + status.label();
}

QString SidebarSites::accountSymbol(LoginStatus status)
{
    return status.isSignedIn() ? QStringLiteral("person.crop.circle.fill.badge.checkmark")
                               : QStringLiteral("person.crop.circle");
}

QColor SidebarSites::accountColor(LoginStatus status, bool selected)
{
    if (status.isSignedIn())
        return Design::signedIn();
    return selected ? Design::accent() : Design::muted();
}

QString SidebarSites::accountTooltip(LoginProvider site)
{
    return tr("%1 sign-in and sign-out").arg(site.displayName());
}

QString SidebarSites::accountAccessible(LoginProvider site)
{
    return tr("%1 account").arg(site.displayName());
}

SidebarSites::SidebarSites(Browser *browser, AccountSession *session, QWidget *parent)
    : QWidget(parent)
    , m_browser(browser)
    , m_session(session)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(rowSpacing);
    for (LoginProvider site : LoginProvider::allCases()) {
        auto *row = new Row(site, this);
        m_rows << row;
        layout->addWidget(row);
        // Each lambda captures its own site, so a click selects that row's site; the new selection
        // then arrives back through selectedSiteChanged.
        connect(row->button, &QAbstractButton::clicked, this, [this, site] { m_browser->selectSite(site); });
        connect(row->account, &QAbstractButton::clicked, this, &SidebarSites::showMenu);
        row->onHover = [this, site](bool in) {
            if (in)
                m_hovered = site;
            else if (m_hovered == site)   // a late leave does not clear the next row
                m_hovered.reset();
            // Repaints the lit names and the hover fill, which paintEvent draws from m_hovered.
            sync();
        };
    }
    const Design::Motion motion = Design::motion(Design::Motion::spring());
    m_slide.setDuration(motion.durationMs);
    m_slide.setEasingCurve(motion.curve);
    // The same animation drives either the highlight's position or, under reduced motion, its
    // opacity; placeHighlight sets the matching start and end values.
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (Design::reduceMotion())
            m_highlightOpacity = v.toDouble();
        else
            m_highlightY = v.toDouble();
        update();
    });
    connect(session, &AccountSession::statusesChanged, this, &SidebarSites::sync);
    // Selection changes animate the highlight; resizes and the first layout place it without
    // motion through resizeEvent.
    connect(browser, &Browser::selectedSiteChanged, this, [this] {
        sync();
        placeHighlight(true);
    });
    sync();
}

SidebarSites::~SidebarSites() = default;

// Linear search over the rows; a site without a row gives a null rect, which paintEvent skips as
// invalid.
QRectF SidebarSites::rowRect(LoginProvider site) const
{
    for (Row *row : m_rows)
        if (row->site == site)
            return QRectF(row->geometry());
    return {};
}

void SidebarSites::resizeEvent(QResizeEvent *)
{
    // The rows move when the list is resized, so the highlight jumps to the selected row's new top
    // rather than sliding there.
    placeHighlight(false);
}

void SidebarSites::placeHighlight(bool animate)
{
    const double target = rowRect(m_browser->selectedSite()).top();
    // Stopped first so a running slide's valueChanged cannot overwrite the new position.
    m_slide.stop();
    if (!animate || !isVisible()) {
        m_highlightY = target;
        // Restores full opacity in case a reduced-motion fade was stopped halfway.
        m_highlightOpacity = 1;
        update();
        return;
    }
    if (Design::reduceMotion()) {
        // No travel: the new row's highlight fades in where it stands.
        m_highlightY = target;
        m_slide.setStartValue(0.0);
        m_slide.setEndValue(1.0);
    } else {
        // Starts from where the highlight stands now, so a slide interrupted midway carries on
        // from between the rows.
        m_slide.setStartValue(m_highlightY);
        m_slide.setEndValue(target);
    }
    m_slide.start();
}

void SidebarSites::sync()
{
    for (Row *row : std::as_const(m_rows)) {
        const LoginStatus status = m_session->status(row->site);
        const bool selected = m_browser->selectedSite() == row->site;
        row->button->state = stateText(status);
        row->button->selected = selected;
        row->button->lit = selected || m_hovered == row->site;
        row->button->setAccessibleName(accessibleLabel(row->site, status));
        // Checkable and checked mirror the selection on the button itself, alongside the painted
        // highlight.
        row->button->setCheckable(true);
        row->button->setChecked(selected);
        row->account->status = status;
        row->account->selected = selected;
        row->account->setToolTip(accountTooltip(row->site));
        row->account->setAccessibleName(accountAccessible(row->site));
        row->button->update();
        row->account->update();
    }
    update();
}

// Asks the row's button so the answer uses that row's present width and selected weight; a site
// without a row gives the default line.
SidebarSites::StateLine SidebarSites::rowLine(LoginProvider site, const QString &text) const
{
    for (Row *row : m_rows)
        if (row->site == site)
            return row->button->line(text);
    return {};
}

QString SidebarSites::rowState(LoginProvider site) const
{
    for (Row *row : m_rows)
        if (row->site == site)
            return row->button->state;
    return {};
}

// Null when the site has no row, as accountButton is.
QAbstractButton *SidebarSites::siteButton(LoginProvider site) const
{
    for (Row *row : m_rows)
        if (row->site == site)
            return row->button;
    return nullptr;
}

QAbstractButton *SidebarSites::accountButton(LoginProvider site) const
{
    for (Row *row : m_rows)
        if (row->site == site)
            return row->account;
    return nullptr;
}

void SidebarSites::showMenu()
{
    // The menu is made once and kept; the QPointer clears if it is destroyed, and the next call
    // makes it again.
    if (!m_menu) {
        m_menu = new AccountMenu(m_browser, m_session, this);
        // Reads this list's working flag at each call, so a flag assigned after the menu exists
        // still reaches it; an unset flag reads as false.
        m_menu->working = [this] { return working && working(); };
    }
    // Refreshed before adjustSize so the size fits the present statuses.
    m_menu->refresh();
    m_menu->adjustSize();
    // Beside the list, at its trailing edge.
    const QPoint anchor = mapToGlobal(QPoint(width() + 8, 0));
    m_menu->move(anchor);
    m_menu->show();
}

void SidebarSites::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (Row *row : std::as_const(m_rows)) {
        // The selected row gets the highlight instead, so the hover fill is drawn only under
        // another row.
        if (row->site != m_browser->selectedSite() && m_hovered == row->site)
            p.fillPath(Design::rounded(QRectF(row->geometry()), 8), Design::faded(Design::card(), 0.5));
    }
    const QRectF selected = rowRect(m_browser->selectedSite());
    if (selected.isValid()) {
        p.setOpacity(m_highlightOpacity);
        // Drawn at m_highlightY with the selected row's height, not at that row's own top, so
        // during a slide it sits between rows; opacity is below 1 only during a reduced-motion
        // fade.
        p.fillPath(Design::rounded(QRectF(0, m_highlightY, width(), selected.height()), 8), Design::card());
    }
}
