/*
 * Builds a fixed-size modal dialog with a sidebar of tab rows on the left and, on the right, a
 * scrolling title, subtitle and pane above a footer holding the save note and Done. The row
 * widgets live in three parallel lists indexed in allCases() order, which refreshSidebar and
 * statusShown rely on. setTab rebuilds the pane from scratch and then refreshes the sidebar, while
 * signals from the history, settings and account parts refresh the status lines in place, and the
 * settings' save error swaps the footer note. The first show with every part present triggers one
 * history recount and one account refresh.
 */
#include "Settings/SettingsWindow.h"

#include "Dashboard/ScaledFont.h"
#include "Service/VeltraneAccount.h"
#include "Settings/AIPane.h"
#include "Settings/AccountPane.h"
#include "Settings/BasicPane.h"
#include "Settings/DesktopPrompts.h"
#include "Settings/HistoryPane.h"
#include "Settings/SettingsButton.h"
#include "Theme/Design.h"
#include "Theme/PlainText.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Null prompts fall back to the shared desktop prompts, so m_prompts is never null.
SettingsWindow::SettingsWindow(const SettingsParts &parts, SettingsTab tab, QWidget *parent, SettingsPrompts *prompts)
    : QDialog(parent)
    , m_parts(parts)
    , m_prompts(prompts ? prompts : &DesktopPrompts::shared())
    , m_tab(tab)
{
    setWindowTitle(tr("Preferences"));
    setFixedSize(860, 640);
    setModal(true);
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildSidebar());
    auto *line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    root->addWidget(line);
    root->addWidget(buildContent(), 1);

    // Without every part, no signal is wired and buildPane shows only the titles; these
    // connections are made only here.
    if (parts.complete()) {
        for (auto signal : {&HistoryState::statsChanged, &HistoryState::noticeChanged})
            connect(parts.history, signal, this, &SettingsWindow::refreshSidebar);
        using Key = OwnerSettings::Key;
        connect(parts.settings, &OwnerSettings::changed, this, [this](Key key) {
            // Only keys that feed a status line redraw the sidebar; other settings changes are
            // ignored here.
            if (key == Key::aiOn || key == Key::limit || key == Key::keywords || key == Key::keepDays)
                refreshSidebar();
        });
        connect(parts.account, &VeltraneAccount::changed, this, &SettingsWindow::refreshSidebar);
        connect(parts.settings, &OwnerSettings::saveErrorChanged, this, &SettingsWindow::refreshSaveNote);
    }
    // Must follow the sidebar and content builders, since it writes into m_title, m_subtitle, the
    // save note and the row lists they create.
    buildPane();
}

// The sidebar: the name and a row per tab with its status.
QWidget *SettingsWindow::buildSidebar()
{
    auto *sidebar = new QWidget;
    sidebar->setFixedWidth(216);
    sidebar->setAutoFillBackground(true);
    sidebar->setBackgroundRole(QPalette::AlternateBase);
    auto *sl = new QVBoxLayout(sidebar);
    sl->setContentsMargins(10, 0, 10, 0);
    sl->setSpacing(4);
    auto *brand = new QLabel(QStringLiteral("Glimora"));
    QFont bf = brand->font();
    bf.setBold(true);
    bf = ScaledFont::of(bf, 1.1);
    brand->setFont(bf);
    auto *prefs = new QLabel(tr("Preferences"));
    prefs->setForegroundRole(QPalette::PlaceholderText);
    auto *head = new QVBoxLayout;
    head->setContentsMargins(14, 26, 14, 24);
    head->setSpacing(3);
    head->addWidget(brand);
    head->addWidget(prefs);
    sl->addLayout(head);
    // Rows are appended in allCases() order, so row i matches tab i in m_rows, m_names and
    // m_statuses.
    for (const SettingsTab t : SettingsTab::allCases())
        sl->addWidget(buildTabRow(t));
    sl->addStretch(1);
    return sidebar;
}

QAbstractButton *SettingsWindow::buildTabRow(SettingsTab t)
{
    auto *row = new QPushButton;
    row->setCheckable(true);
    row->setAutoDefault(false);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->setFixedHeight(56);
    row->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid transparent; border-radius: 12px; background: transparent; }"
                       "QPushButton:checked { background: palette(base); border-color: palette(mid); }"));
    auto *rl = new QHBoxLayout(row);
    rl->setContentsMargins(14, 8, 14, 8);
    rl->setSpacing(12);
    // When the theme lacks the icon, the row gets no glyph label, and refreshSidebar subtracts the
    // icon's room only when the icon exists.
    const QIcon icon = QIcon::fromTheme(t.iconName());
    if (!icon.isNull()) {
        auto *glyph = new QLabel;
        glyph->setPixmap(icon.pixmap(18, 18));
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        rl->addWidget(glyph);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *name = new QLabel(t.label());
    name->setTextFormat(Qt::PlainText);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *status = new QLabel;
    status->setTextFormat(Qt::PlainText);
    status->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont sf = status->font();
    sf = ScaledFont::of(sf, 0.85);
    status->setFont(sf);
    texts->addWidget(name);
    texts->addWidget(status);
    rl->addLayout(texts, 1);
    // A click goes through setTab, which rebuilds the pane; when every part exists, refreshSidebar
    // then sets each row's checked state from m_tab, overriding the button's own toggle.
    connect(row, &QPushButton::clicked, this, [this, t] { setTab(t); });
    m_rows.append(row);
    m_names.append(name);
    m_statuses.append(status);
    return row;
}

// The pane's side: its title and subtitle over the pane in a scroll view, and the footer.
QWidget *SettingsWindow::buildContent()
{
    auto *content = new QWidget;
    auto *cl = new QVBoxLayout(content);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->verticalScrollBar()->setStyleSheet(Design::scrollBarStyle());
    auto *inner = new QWidget;
    auto *il = new QVBoxLayout(inner);
    il->setContentsMargins(32, 30, 32, 24);
    il->setSpacing(22);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    m_title = new QLabel;
    QFont tf = m_title->font();
    tf = ScaledFont::of(tf, 1.9);
    tf.setWeight(QFont::DemiBold);
    m_title->setFont(tf);
    m_subtitle = new QLabel;
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    il->addLayout(titles);
    m_paneHolder = new QVBoxLayout;
    il->addLayout(m_paneHolder);
    il->addStretch(1);
    scroll->setWidget(inner);
    cl->addWidget(scroll, 1);
    auto *footerLine = new QFrame;
    footerLine->setFrameShape(QFrame::HLine);
    footerLine->setFrameShadow(QFrame::Plain);
    footerLine->setForegroundRole(QPalette::Mid);
    cl->addWidget(footerLine);
    auto *footer = new QWidget;
    auto *fl = new QHBoxLayout(footer);
    fl->setContentsMargins(32, 16, 32, 16);
    m_saveNote = new QLabel;
    m_saveNote->setObjectName(QStringLiteral("saveNote"));
    m_saveNote->setTextFormat(Qt::PlainText);
    m_saveNote->setWordWrap(true);
    m_saveNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fl->addWidget(m_saveNote, 1);
    auto *done = new SettingsButton(tr("Done"), SettingsButton::Kind::primary);
    done->setDefault(true);
    done->setAutoDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    fl->addWidget(done);
    cl->addWidget(footer);
    return content;
}

void SettingsWindow::setTab(SettingsTab tab)
{
    m_tab = tab;
    buildPane();
}

void SettingsWindow::refreshSidebar()
{
    // It dereferences every part, so with any part missing the rows keep the empty status they
    // were built with.
    if (!m_parts.complete())
        return;
    const QList<SettingsTab> tabs = SettingsTab::allCases();
    for (int i = 0; i < tabs.size(); ++i) {
        const SettingsTab t = tabs.at(i);
        const QString status = SettingsTab::status(t, *m_parts.settings, *m_parts.history, *m_parts.account);
        const bool strong = SettingsTab::statusStrong(t, *m_parts.settings, *m_parts.account);
        // A status longer than the row goes on in more lines at the row's own width (the sidebar
        // less its margins and the row's, and the icon's room when there is one); the row grows.
        QLabel *line = m_statuses.at(i);
        // The text width: the 216-pixel sidebar less 2×10 sidebar margins and 2×14 row margins
        // gives 168 pixels, and with an icon, less 18 for the icon and 12 for the spacing, 138.
        const int room = 216 - 2 * 10 - 2 * 14 - (QIcon::fromTheme(t.iconName()).isNull() ? 0 : 18 + 12);
        line->setText(statusLines(status, line->fontMetrics(), room));
        line->setToolTip(PlainText::toolTip(status));
        // Row height is the name and status heights plus 8-pixel top and bottom margins and
        // 3-pixel spacing, never below the built 56; for example, a 16-pixel name over two
        // 16-pixel status lines gives 8+16+3+32+8 = 67.
        m_rows.at(i)->setFixedHeight(
            std::max(56, 8 + m_names.at(i)->sizeHint().height() + 3 + line->sizeHint().height() + 8));
        line->setForegroundRole(strong ? QPalette::Text : QPalette::PlaceholderText);
        QFont nf = m_names.at(i)->font();
        // Weight and checked state follow m_tab, which is why every tab change ends with this
        // refresh.
        nf.setWeight(t == m_tab ? QFont::DemiBold : QFont::Medium);
        m_names.at(i)->setFont(nf);
        m_rows.at(i)->setAccessibleName(t.label() + QStringLiteral(", ") + status);
        m_rows.at(i)->setChecked(t == m_tab);
    }
}

void SettingsWindow::buildPane()
{
    m_title->setText(m_tab.label());
    m_subtitle->setText(m_tab.subtitle());
    // The save note's visibility depends on the tab, so it is recomputed on every tab change.
    refreshSaveNote();
    // The old pane is hidden at once but deleted later, since this can run inside one of its own
    // signals, such as AIPane's openAccount.
    if (m_pane) {
        m_pane->hide();
        m_pane->deleteLater();
        m_pane = nullptr;
    }
    if (m_parts.complete()) {
        switch (m_tab) {
        case SettingsTab::ai: {
            auto *pane = new AIPane(m_parts.settings, m_parts.account);
            connect(pane, &AIPane::openAccount, this, [this] { setTab(SettingsTab::account); });
            m_pane = pane;
            break;
        }
        case SettingsTab::basic:
            m_pane = new BasicPane(m_parts.settings);
            break;
        case SettingsTab::history:
            m_pane = new HistoryPane(m_parts.settings, m_parts.store, m_parts.history, m_parts.jobs, m_parts.catalog,
                                     m_prompts);
            break;
        case SettingsTab::account:
            m_pane = new AccountPane(m_parts.account);
            break;
        }
        // Adding the pane reparents it into the scroll content; without every part, no pane is
        // built and m_pane stays null.
        m_paneHolder->addWidget(m_pane);
    }
    refreshSidebar();
}

// The footer promises that settings save by themselves only while they do.
void SettingsWindow::refreshSaveNote()
{
    const QString why = m_parts.settings ? m_parts.settings->saveError() : QString();
    // An empty error means saving works: a muted note, hidden on the account tab. Any error
    // replaces it with a warning that shows on every tab.
    if (why.isEmpty()) {
        m_saveNote->setText(tr("✓ Settings save automatically"));
        m_saveNote->setStyleSheet(QString());
        m_saveNote->setForegroundRole(QPalette::PlaceholderText);
        m_saveNote->setVisible(showsSaveNote(m_tab));
        return;
    }
    m_saveNote->setText(QStringLiteral("\u26A0 ") + OwnerSettings::unsavedText(why));
    m_saveNote->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_saveNote->setVisible(true);
}

void SettingsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The recount and the account refresh run only on the first show that has every part; later
    // shows do nothing more.
    if (m_refreshed || !m_parts.complete())
        return;
    m_refreshed = true;
    m_parts.history->recount();
    m_parts.account->refresh(true);
}

void SettingsWindow::keyPressEvent(QKeyEvent *event)
{
    // Return in a text field belongs to the field (adding a word, sending a code), not to "Done".
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && qobject_cast<QLineEdit *>(focusWidget())) {
        // QLineEdit passes Return on to its parent after emitting its own signals; accepting it
        // here keeps QDialog from pressing the default Done button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString SettingsWindow::statusLines(const QString &status, const QFontMetrics &metrics, int room)
{
    // Greedy packing: a fact that fits joins the previous line with the joint if the result still
    // fits, and otherwise starts a new line.
    const auto fits = [&](const QString &text) { return metrics.horizontalAdvance(text) <= room; };
    QStringList lines;
    // For example, "Up to 500 · 3 keywords" with room for only one fact gives "Up to 500\n3
    // keywords", the joint dropped at the break.
    for (const QString &fact : status.split(QStringLiteral(" · "))) {
        if (fits(fact)) {
            if (!lines.isEmpty() && fits(lines.last() + QStringLiteral(" · ") + fact))
                lines.last() += QStringLiteral(" · ") + fact;
            else
                lines.append(fact);
            continue;
        }
        // A fact wider than a line starts its own and breaks between its words; a word wider
        // than a line (an email address) where it reaches the edge.
        lines.append(QString());
        // The empty line appended just before makes an oversized fact start on a line of its own
        // instead of continuing the previous fact's line.
        for (QString word : fact.split(u' ')) {
            // Each pass cuts the longest prefix that fits, taking at least one character, so even
            // a character wider than the room shortens the word and the loop ends.
            while (!fits(word) && word.size() > 1) {
                qsizetype n = 1;
                while (n < word.size() && fits(word.left(n + 1)))
                    ++n;
                if (!lines.last().isEmpty())
                    lines.append(QString());
                lines.last() = word.left(n);
                lines.append(QString());
                word = word.mid(n);
            }
            // The remaining piece, or a word that fits, fills an empty line, joins the current
            // line after a space if that still fits, or starts a new line.
            if (lines.last().isEmpty())
                lines.last() = word;
            else if (fits(lines.last() + u' ' + word))
                lines.last() += u' ' + word;
            else
                lines.append(word);
        }
    }
    return lines.join(u'\n');
}

QString SettingsWindow::statusShown(SettingsTab tab) const
{
    // Relies on the status labels having been built in allCases() order; an index out of range
    // gives an empty string.
    const int i = int(SettingsTab::allCases().indexOf(tab));
    return i >= 0 && i < m_statuses.size() ? m_statuses.at(i)->text() : QString();
}

QString SettingsWindow::saveNote() const
{
    return m_saveNote->isHidden() ? QString() : m_saveNote->text();
}
