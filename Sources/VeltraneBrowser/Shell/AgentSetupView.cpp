/*
 * Builds the MCP client configuration that launches the bridge beside this program with its
 * language and data folder, and shows it in a popover card with a copy button. config() writes the
 * JSON by hand through jsonString(), and currentConfig() feeds it agentPath() and environment().
 * The constructor keeps that text in m_config, lays out the title, an optional problem, the box
 * and the note, then sizes the box with fitBox() so nothing scrolls. A click runs copyConfig(),
 * which builds the text again, passes it to the replaceable copyText function and shows the result
 * on the button.
 */
#include "Shell/AgentSetupView.h"

#include "Base/Lang.h"
#include "Theme/Design.h"
#include "Theme/PlainText.h"
#include "Theme/WorkspaceButton.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A JSON string literal with only the escapes JSON requires (a slash stays a slash).
QString jsonString(const QString &s)
{
    QString out = QStringLiteral("\"");
    // Walks the text one UTF-16 unit at a time, so a character outside the basic plane passes
    // through as its two surrogate units, unescaped.
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\b':
            out += QStringLiteral("\\b");
            break;
        case '\f':
            out += QStringLiteral("\\f");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            // Any other control character below 0x20 becomes a u escape with four zero-padded hex
            // digits; unit 0x1, for example, gives 0001 after the escape.
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

}   // namespace

QString AgentSetupView::config(const QString &command, const QList<std::pair<QString, QString>> &environment)
{
    // Written out by hand: the keys in sorted order ("args", "command", "env"), two spaces per
    // level, " : " between a key and its value, and slashes as they are.
    QString env;
    if (!environment.isEmpty()) {
        // Sorting a copy orders the pairs by name and then by value, so XDG_DATA_HOME given before
        // VT_LANG still comes out after it; a duplicate name is kept on a line of its own.
        QList<std::pair<QString, QString>> sorted = environment;
        std::sort(sorted.begin(), sorted.end());
        QStringList lines;
        for (const auto &[name, value] : std::as_const(sorted))
            lines << QStringLiteral("        %1 : %2").arg(jsonString(name), jsonString(value));
        // The block starts with a comma and a newline so that it continues the "command" line;
        // with no variables it stays empty and "command" is the last key.
        env = QStringLiteral(",\n      \"env\" : {\n%1\n      }").arg(lines.join(QStringLiteral(",\n")));
    }
    // Both arguments are filled in one arg() call, so a percent sequence inside the escaped
    // command is not taken for the second placeholder.
    return QStringLiteral("{\n"
                          "  \"mcpServers\" : {\n"
                          "    \"veltrane\" : {\n"
                          "      \"args\" : [\n"
                          "        \"mcp\"\n"
                          "      ],\n"
                          "      \"command\" : %1%2\n"
                          "    }\n"
                          "  }\n"
                          "}")
        .arg(jsonString(command), env);
}

QList<std::pair<QString, QString>> AgentSetupView::environment()
{
    // The bridge finds this instance's control file under the same data folder, and speaks the
    // window's language.
    return {{QStringLiteral("VT_LANG"), Lang::system() ? QStringLiteral("ko") : QStringLiteral("en")},
            {QStringLiteral("XDG_DATA_HOME"), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)}};
}

QString AgentSetupView::currentConfig()
{
    return config(agentPath(), environment());
}

QString AgentSetupView::agentPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("veltrane-agent"));
}

bool AgentSetupView::copy(QClipboard *clipboard, const QString &text)
{
    // A null clipboard or an empty text returns false before setText runs, so the clipboard keeps
    // what it held.
    if (!clipboard || text.isEmpty())
        return false;
    clipboard->setText(text, QClipboard::Clipboard);
    // Success is decided by reading the text back; if the platform drops or changes it, the result
    // is false.
    return clipboard->text(QClipboard::Clipboard) == text;
}

QString AgentSetupView::buttonTitle(CopyState state)
{
    // ready has no return of its own and falls through to the title after the switch, the same
    // text the button starts with.
    switch (state) {
    case CopyState::copied:
        return tr("Copied");
    case CopyState::failed:
        return tr("Couldn't copy");
    case CopyState::ready:
        break;
    }
    return tr("Copy settings");
}

QString AgentSetupView::title()
{
    return tr("Connect an AI agent");
}

QString AgentSetupView::explanation()
{
    return tr(
        "Add this to your agent's MCP settings to let it read the web view you are looking at and check comments. "
        "It starts the bridge beside this app and finds this window's data folder.");
}

QString AgentSetupView::note()
{
    return tr("Deleting is always confirmed in the app.");
}

AgentSetupView::AgentSetupView(QWidget *parent, Qt::WindowFlags flags, const QString &problem)
    : Popover(parent, flags)
    , m_config(currentConfig())
{
    // The default copier uses the application clipboard; copyConfig() calls only through this
    // member, so it can be replaced before a click.
    copyText = [](const QString &text) { return copy(QGuiApplication::clipboard(), text); };
    // The width 520 and the margins of 22 are the numbers fitBox() uses to compute the box width,
    // so they must change together.
    setFixedWidth(520);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Design::panel());
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(14);
    // Every text wraps at the card's width.
    QLabel *titleLabel = PlainText::label(title(), 15, Design::text(), QFont::DemiBold);
    QLabel *explanationLabel = PlainText::label(explanation(), 12, Design::secondary());
    QLabel *noteLabel = PlainText::label(note(), 11, Design::muted());
    for (QLabel *label : {titleLabel, explanationLabel, noteLabel})
        label->setWordWrap(true);
    layout->addWidget(titleLabel);
    // The problem label exists only for a non-empty problem; otherwise m_problem stays null, which
    // shownProblem() relies on.
    if (!problem.isEmpty()) {
        m_problem = PlainText::label(problem, 12, Design::warn(), QFont::DemiBold);
        m_problem->setObjectName(QStringLiteral("problem"));
        m_problem->setWordWrap(true);
        layout->addWidget(m_problem);
    }
    layout->addWidget(explanationLabel);
    // The whole configuration, wrapped where a line is longer than the box (a long path breaks
    // anywhere), selectable, never cut.
    m_box = new QPlainTextEdit(m_config);
    m_box->setObjectName(QStringLiteral("config"));
    m_box->setReadOnly(true);
    // A zero cursor width hides the caret, while mouse and keyboard selection still allow copying
    // by hand.
    m_box->setCursorWidth(0);
    m_box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Both scroll bars are off; only the height from fitBox() keeps every line in view.
    m_box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    m_box->setFont(mono);
    m_box->setStyleSheet(
        QStringLiteral(
            "QPlainTextEdit#config { background: %1; color: %2; border: none; border-radius: 8px; padding: 8px; }")
            .arg(Design::canvas().name(), Design::text().name()));
    layout->addWidget(m_box);
    layout->addWidget(noteLabel);
    m_button = new WorkspaceButton(buttonTitle(CopyState::ready), {.prominent = true});
    connect(m_button, &QAbstractButton::clicked, this, &AgentSetupView::copyConfig);
    auto *row = new QHBoxLayout;
    row->addWidget(m_button);
    row->addStretch();
    layout->addLayout(row);
    // Sizing runs last, after the font is set, because fitBox() measures with the box's own font.
    fitBox();
}

void AgentSetupView::fitBox()
{
    // As tall as its lines wrapped at the box's width (a fixed-width font: every character
    // takes the same room).
    const int width = 520 - 2 * 22;
    m_box->setFixedWidth(width);
    const QFontMetrics fm(m_box->font());
    const double margin = m_box->document()->documentMargin();
    // Usable width per line is the box width minus the stylesheet's 8 px padding on each side, the
    // document margin on each side and 4 px more; with a margin of 4 that is 476 - 16 - 8 - 4 =
    // 448.
    const double room = width - 2 * 8 - 2 * margin - 4;
    int lines = 0;
    for (const QString &line : m_config.split(u'\n'))
        lines += std::max(1, int(std::ceil(fm.horizontalAdvance(line) / room)));
    // The height adds the rows' line spacing, both document margins, both 8 px paddings and 6 px
    // of slack.
    m_box->setFixedHeight(int(lines * fm.lineSpacing() + 2 * margin + 2 * 8 + 6));
}

QString AgentSetupView::shownProblem() const
{
    return m_problem ? m_problem->text() : QString();
}

bool AgentSetupView::configShownWhole() const
{
    // True only when the box still holds exactly m_config and neither scroll bar has any range.
    return m_box->toPlainText() == m_config && m_box->verticalScrollBar()->maximum() == 0
        && m_box->horizontalScrollBar()->maximum() == 0;
}

void AgentSetupView::copyConfig()
{
    // Computed again at the moment of copying.
    const QString text = currentConfig();
    // A missing copyText counts as a failure; the state and the title reflect only the latest
    // click.
    m_state = copyText && copyText(text) ? CopyState::copied : CopyState::failed;
    m_button->setText(buttonTitle(m_state));
    // updateGeometry lets the layout resize the button for a longer or shorter title.
    m_button->updateGeometry();
    m_button->update();
}
