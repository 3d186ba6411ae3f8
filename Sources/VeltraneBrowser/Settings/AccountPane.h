#pragma once
// The account pane: the sign-in cards while signed out, the account header, the link card and
// the management forms while signed in, one status line and the footer links. Everything it
// shows and does is AccountPaneState's; the widgets are rebuilt when what is shown changes.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

class AccountPaneState;
class SettingsCard;
class VeltraneAccount;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QVBoxLayout;

class AccountPane : public QWidget {
    Q_OBJECT
public:
    AccountPane(VeltraneAccount *account, QWidget *parent = nullptr);

    AccountPaneState *state() const { return m_state; }
    // The footer's two links under the service's default endpoint.
    static QUrl privacyUrl();
    static QUrl termsUrl();

private:
    QString shape() const;
    void sync();
    // Builds the widgets anew, one section of the pane at a time.
    void rebuild();

    using Setter = void (AccountPaneState::*)(const QString &);
    // A text field that writes to the state as it is edited; Return runs `submit`, if any.
    QLineEdit *field(const QString &placeholder, const QString &value, bool secure, Setter setter,
                     std::function<void()> submit);
    QProgressBar *progress() const;
    // The e-mail code step's buttons: ask for a code, or confirm the one sent (`confirm`) and ask
    // again; enabled while a code may be sent. The caller may add to the row's end.
    std::pair<QWidget *, QHBoxLayout *> codeActions(const QString &confirm, int top);

    void addFileNotice(QVBoxLayout *column) const;
    // Signed out: the card of the way to sign in that the state offers.
    void addSignedOut(QVBoxLayout *column);
    void fillDeviceCard(QVBoxLayout *card);
    void fillEmailCard(QVBoxLayout *card);
    void fillPasswordCard(QVBoxLayout *card);
    // Signed in: the header, the link card and the management card.
    QFrame *accountHeader();
    QLabel *accountBadge() const;
    SettingsCard *linkCard();
    SettingsCard *manageCard();
    void addPasswordRow(SettingsCard *manage);
    void addDeleteRow(SettingsCard *manage);
    // The last message, unless the code step already showed it.
    void addStatusLine(QVBoxLayout *column) const;
    QHBoxLayout *footer() const;

    AccountPaneState *m_state;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    QString m_shape;
    QList<std::function<void()>> m_updates;
    bool m_sentShown = false;   // the code step showed the message under its buttons
};
