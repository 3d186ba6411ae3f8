/*
 * Shows a popup listing each login site with its sign-in status and action buttons, rebuilt
 * whenever the account session reports new statuses, a change in clearing or a message. Row
 * contents come from the static row(), separate from the widgets that draw them. Clicks go through
 * trigger(), which ignores them while the optional working check says busy or a clearing runs.
 * Sign-out asks through the replaceable confirm callback and finishes in answer(), which reopens
 * the popup the question closed and starts the session's sign-out.
 */
#include "Shell/AccountMenu.h"

#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "Theme/AlertStyle.h"
#include "Theme/BrandMark.h"
#include "Theme/Design.h"
#include "Theme/PlainText.h"
#include "Theme/ServiceIcon.h"
#include "Theme/WorkspaceButton.h"

#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QCoro/QCoroTask>

namespace {

const QString product = QStringLiteral("Glimora");

// A row's rounded background.
class RowFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Fills the whole widget with a rounded, partly faded surface colour behind the row's
    // contents.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(Design::rounded(QRectF(rect()), 12), Design::faded(Design::surface(), 0.6));
    }
};

class IconTile : public QWidget {
public:
    IconTile(LoginProvider site, QWidget *parent)
        : QWidget(parent)
        , site(site)
    {
        setFixedSize(38, 38);
        setAccessibleName(site.displayName());
    }
    LoginProvider site;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(Design::rounded(QRectF(rect()), 10), Design::surface());
        // The service mark is drawn in a 22-pixel square inset by 8, centring it in the 38-pixel
        // tile (8+22+8).
        ServiceIcon::paint(p, site, QRectF(8, 8, 22, 22));
    }
};

// A borderless text button in the given colour, with a fixed dim colour when disabled, so a
// disabled row reads as dimmed.
QPushButton *plainButton(const QString &title, const QColor &color)
{
    auto *b = new QPushButton(title);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; padding: 4px 2px; }"
                       "QPushButton:disabled { color: rgba(243,243,243,90); }")
            .arg(color.name(QColor::HexArgb)));
    return b;
}

}   // namespace

AccountMenu::Row AccountMenu::row(LoginProvider site, LoginStatus status, bool working, bool clearing)
{
    // A row is enabled only when neither work nor a clearing is running.
    Row r{site, site.displayName(), status.label(), {}, !working && !clearing};
    // Signed-in sites get Open then Sign out, which is also their button order; other sites get
    // only Sign in.
    if (status.isSignedIn())
        r.actions = {Action::open, Action::signOut};
    else
        r.actions = {Action::signIn};
    return r;
}

QString AccountMenu::actionTitle(Action action)
{
    switch (action) {
    case Action::open:
        return tr("Open");
    case Action::signOut:
        return tr("Sign out");
    case Action::signIn:
        break;
    }
    return tr("Sign in");
}

QString AccountMenu::title()
{
    return tr("Site accounts");
}

QString AccountMenu::subtitle()
{
    return tr("Sign in to your channels");
}

QString AccountMenu::note()
{
    return tr("Your YouTube and Instagram sign-ins are kept in %1 on this computer.").arg(product);
}

QString AccountMenu::confirmTitle(const std::optional<LoginProvider> &site)
{
    // Without a site, the title names "this site" instead.
    return tr("Sign out of %1?").arg(site ? site->displayName() : tr("this site"));
}

QString AccountMenu::confirmMessage()
{
    return tr("This removes the sign-in and site data %1 stored for this service. Sign-ins in other browsers are not "
              "affected.")
        .arg(product);
}

QString AccountMenu::cancelTitle()
{
    return tr("Cancel");
}

AccountMenu::AccountMenu(Browser *browser, AccountSession *session, QWidget *parent)
    : Popover(parent, Qt::Popup)
    , m_browser(browser)
    , m_session(session)
{
    setFixedWidth(420);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Design::panel());
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(18);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new BrandMark(32));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(PlainText::label(title(), 17, Design::text(), QFont::DemiBold));
    titles->addWidget(PlainText::label(subtitle(), 12, Design::muted()));
    header->addLayout(titles, 1);
    layout->addLayout(header);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(18);
    layout->addLayout(m_rowsLayout);
    m_message = PlainText::label(QString(), 11, Design::warn());
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    QLabel *noteLabel = PlainText::label(note(), 11, Design::muted());
    noteLabel->setWordWrap(true);
    layout->addWidget(noteLabel);

    // The default confirm shows a question box over the main window, deleted once it closes; done
    // receives true only when the button at index 1, titled Sign out, was the one clicked, and any
    // other way of closing counts as no.
    confirm = [this](const QString &t, const QString &message, std::function<void(bool)> done) {
        // Over the main window: the popover itself closes when the question takes the focus.
        QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        QList<QAbstractButton *> buttons;
        QMessageBox *box =
            AlertStyle::questionBox(owner, {t, message, {cancelTitle(), actionTitle(Action::signOut)}, 1}, &buttons);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QAbstractButton *out = buttons.at(1);
        connect(box, &QMessageBox::finished, this, [box, out, done] { done(box->clickedButton() == out); });
        box->open();
    };

    connect(session, &AccountSession::statusesChanged, this, &AccountMenu::refresh);
    connect(session, &AccountSession::clearingChanged, this, &AccountMenu::refresh);
    connect(session, &AccountSession::messageChanged, this, &AccountMenu::refresh);
    refresh();
}

void AccountMenu::refresh()
{
    // working is an optional callback; when it is unset, the menu is never busy.
    const bool busy = working && working();
    const bool clearing = m_session->clearing().has_value();
    // m_rows is rebuilt together with the widgets, so it matches what is shown.
    m_rows.clear();
    // The old rows go later: a refresh may come from inside one of their buttons' clicks.
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Replaces the spacing of 18 set in the constructor; every refresh uses 10.
    m_rowsLayout->setSpacing(10);
    for (LoginProvider site : LoginProvider::allCases()) {
        const Row r = row(site, m_session->status(site), busy, clearing);
        m_rows << r;
        auto *frame = new RowFrame;
        auto *line = new QHBoxLayout(frame);
        line->setContentsMargins(12, 12, 12, 12);
        line->setSpacing(12);
        line->addWidget(new IconTile(site, frame));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(5);
        texts->addWidget(PlainText::label(r.name, 13, Design::text(), QFont::Medium));
        texts->addWidget(PlainText::label(r.label, 11, Design::secondary()));
        line->addLayout(texts, 1);
        for (Action action : r.actions) {
            QAbstractButton *button = nullptr;
            if (action == Action::signIn)
                button = new WorkspaceButton(actionTitle(action), {.prominent = true});
            else
                button = plainButton(actionTitle(action), action == Action::open ? Design::text() : Design::muted());
            // Each button is named by the site's raw value, a dot and the action's enum number,
            // giving it a name unique within the menu.
            button->setObjectName(site.rawValue() + QLatin1Char('.') + QString::number(int(action)));
            connect(button, &QAbstractButton::clicked, this, [this, site, action] { trigger(site, action); });
            line->addWidget(button);
        }
        // Disabling the frame disables every button inside it.
        frame->setEnabled(r.enabled);
        m_rowsLayout->addWidget(frame);
    }
    m_message->setText(m_session->message());
    m_message->setVisible(!m_session->message().isEmpty());
    // Resizes the popup to its new row count and to whether the message shows.
    adjustSize();
}

void AccountMenu::trigger(LoginProvider site, Action action)
{
    const bool clearing = m_session->clearing().has_value();
    // Repeats the row's enabled condition, since a click can arrive after the state changed and
    // before the next refresh.
    if ((working && working()) || clearing)
        return;
    switch (action) {
    case Action::open:
        close();
        m_browser->selectSite(site);
        return;
    case Action::signIn: {
        close();
        QPointer<Browser> browser(m_browser);
        // Signing in runs on the next event-loop turn, after the popup has closed; the guarded
        // pointer skips it if the browser is gone by then.
        QTimer::singleShot(0, m_browser, [browser, site] {
            if (browser)
                browser->signIn(site);
        });
        return;
    }
    case Action::signOut:
        // Kept until answer() takes and clears it.
        m_disconnect = site;
        m_reopen = isVisible();   // the question takes the focus, which closes a popover
        // The callback holds a guarded pointer, so an answer that arrives after the menu is
        // destroyed is dropped.
        confirm(confirmTitle(m_disconnect), confirmMessage(), [self = QPointer<AccountMenu>(this)](bool yes) {
            if (self)
                self->answer(yes);
        });
        return;
    }
}

void AccountMenu::answer(bool signOut)
{
    // Taken and cleared first, so each pending site is consumed by a single answer.
    const std::optional<LoginProvider> site = m_disconnect;
    m_disconnect.reset();
    // Reopens only if the menu was visible when the question was asked and the question has since
    // hidden it.
    if (m_reopen && !isVisible())
        show();
    m_reopen = false;
    // The sign-out task is tied to the session as its context, and nothing is done when it
    // completes.
    if (signOut && site)
        QCoro::connect(m_session->signOut(*site), m_session, [] {});
}
