/*
 * Builds the area under the post grid as two forms in one stacked layout and shows one of them at
 * a time. The progress form holds a spinner, the scan line, a thin bar and Stop; the idle form
 * holds three load buttons, sign-in and scan in one row. setState keeps a copy of the given
 * PostDockModel::Actions, picks the form and shows at most one load button, which loadButton
 * chooses from that copy. When the form changes, a single-shot timer keeps the newly shown form
 * disabled for swapHoldMs and then enables both forms again. Clicks are passed straight to the
 * matching signals.
 */
#include "Shell/PostDockActions.h"

#include "Theme/Design.h"
#include "Theme/Spinner.h"
#include "Theme/PlainText.h"
#include "Theme/WorkspaceButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A thin determinate bar in the accent colour.
class Bar : public QWidget {
public:
    explicit Bar(QWidget *parent)
        : QWidget(parent)
    {
        // Four pixels high with corners of radius 2, so the ends of the track and of the fill are
        // half circles.
        setFixedHeight(4);
    }
    void setValue(double value)
    {
        // Clamped to 0..1: a fraction of 1.4 fills the whole bar, and -0.2 leaves only the track.
        m_value = qBound(0.0, value, 1.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF full = QRectF(rect());
        // The track in the surface colour first, then the accent fill from the left over it; at
        // 0.25 on a 200-pixel bar the fill is 50 pixels wide.
        p.fillPath(Design::rounded(full, 2), Design::surface());
        if (m_value > 0)
            p.fillPath(Design::rounded(QRectF(full.left(), full.top(), full.width() * m_value, full.height()), 2),
                       Design::accent());
    }

private:
    double m_value = 0;
};

}   // namespace

PostDockActions::PostDockActions(QWidget *parent)
    : QWidget(parent)
{
    // The progress form is added first, so it is index 0 and the current form until the setState
    // at the end of the constructor.
    m_forms = new QStackedLayout(this);
    m_forms->setContentsMargins(0, 0, 0, 0);

    m_progressForm = new QWidget(this);
    auto *progress = new QVBoxLayout(m_progressForm);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(8);
    auto *lineRow = new QHBoxLayout;
    lineRow->setSpacing(8);
    m_spinner = new Spinner(16, 11, 1.8, &Design::secondary, m_progressForm);
    m_spinner->setHideWhenStill(false);
    m_line = new QLabel(m_progressForm);
    // Plain text, so characters in a scan line that look like markup are shown as they are.
    m_line->setTextFormat(Qt::PlainText);
    m_line->setFont(Design::font(11, QFont::Medium));
    QPalette linePalette = m_line->palette();
    linePalette.setColor(QPalette::WindowText, Design::secondary());
    m_line->setPalette(linePalette);
    // A minimum of one pixel lets a long line be cut by the row instead of widening the dock; the
    // stretch of 1 below gives it all the width beside the spinner.
    m_line->setMinimumWidth(1);
    lineRow->addWidget(m_spinner);
    lineRow->addWidget(m_line, 1);
    progress->addLayout(lineRow);
    m_bar = new Bar(m_progressForm);
    progress->addWidget(m_bar);
    m_stop = new WorkspaceButton(QString(), {}, m_progressForm);
    m_stop->setSymbol(QStringLiteral("stop.fill"));
    // Stop expands across the whole form under the bar.
    m_stop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    progress->addWidget(m_stop);
    m_forms->addWidget(m_progressForm);

    m_idleForm = new QWidget(this);
    auto *idle = new QHBoxLayout(m_idleForm);
    idle->setContentsMargins(0, 0, 0, 0);
    idle->setSpacing(8);
    // Three load buttons share the row, and setState shows at most one of them, the one loadButton
    // picks.
    m_stopLoading = new WorkspaceButton(QString(), {.strong = true}, m_idleForm);
    m_stopLoading->setSymbol(QStringLiteral("stop.fill"));
    m_load = new WorkspaceButton(QString(), {.strong = true}, m_idleForm);
    m_load->setSymbol(QStringLiteral("plus"));
    m_loadProminent = new WorkspaceButton(QString(), {.prominent = true, .strong = true}, m_idleForm);
    m_loadProminent->setSymbol(QStringLiteral("plus"));
    m_scan = new WorkspaceButton(QString(), {.prominent = true}, m_idleForm);
    m_scan->setSymbol(QStringLiteral("magnifyingglass"));
    m_signIn = new WorkspaceButton(QString(), {.prominent = true}, m_idleForm);
    // The sign-in stands where the load button would.
    for (WorkspaceButton *b : {m_stopLoading, m_load, m_loadProminent, m_signIn, m_scan})
        idle->addWidget(b);
    m_forms->addWidget(m_idleForm);

    m_swapHold = new QTimer(this);
    m_swapHold->setSingleShot(true);
    m_swapHold->setInterval(swapHoldMs);
    // Both forms are enabled again, not only the held one, so this is correct whichever way the
    // last swap went.
    connect(m_swapHold, &QTimer::timeout, this, [this] {
        for (QWidget *form : {m_progressForm, m_idleForm})
            form->setEnabled(true);
    });

    connect(m_stop, &QAbstractButton::clicked, this, &PostDockActions::stopRequested);
    connect(m_stopLoading, &QAbstractButton::clicked, this, &PostDockActions::stopLoadingRequested);
    connect(m_load, &QAbstractButton::clicked, this, &PostDockActions::loadRequested);
    // The plain and the prominent load buttons report the same request; only their look differs.
    connect(m_loadProminent, &QAbstractButton::clicked, this, &PostDockActions::loadRequested);
    connect(m_scan, &QAbstractButton::clicked, this, &PostDockActions::scanRequested);
    connect(m_signIn, &QAbstractButton::clicked, this, &PostDockActions::signInRequested);

    // The default actions have progress off, as does the default m_state, so there is no swap and
    // no hold at start; the plain load button shows with empty text and is disabled.
    setState({}, QString(), std::nullopt);
}

WorkspaceButton *PostDockActions::loadButton() const
{
    // Stop-loading takes the place of both other load buttons, whatever loadProminent says.
    if (m_state.stopLoading)
        return m_stopLoading;
    return m_state.loadProminent ? m_loadProminent : m_load;
}

QString PostDockActions::scanLine() const
{
    return m_line->text();
}

void PostDockActions::setState(const PostDockModel::Actions &actions, const QString &scanLine,
                               std::optional<double> fraction)
{
    // Compared before m_state is overwritten; only a change of form counts as a swap, not a change
    // of texts or enabled flags.
    const bool swapped = m_state.progress != actions.progress;
    m_state = actions;
    QWidget *shown = actions.progress ? m_progressForm : m_idleForm;
    m_forms->setCurrentWidget(shown);
    // Stop and the buttons that start work take turns in one place: whichever just came up waits a
    // moment, counted from the swap, before it takes clicks, so a click aimed at the other (the
    // second click of a double click on Check, or one at Stop as the run ended) starts or stops nothing.
    if (swapped) {
        (shown == m_idleForm ? m_progressForm : m_idleForm)->setEnabled(true);
        // Keyboard focus the swap brought onto that form waits on the area: a held form cannot keep
        // it, and Qt would hand it to some other button of the window, where the next key would land.
        if (QWidget *focus = window()->focusWidget(); focus == shown || shown->isAncestorOf(focus))
            setFocus(Qt::OtherFocusReason);
        // Disabled only after focus has been moved off it, since a disabled form drops its focus.
        shown->setEnabled(false);
        // start restarts a running timer, so the hold always counts from the latest swap.
        m_swapHold->start();
    }
    m_spinner->setRunning(actions.progress);

    m_line->setText(scanLine);
    // No fraction means progress is not known: the bar is hidden, not drawn empty.
    m_bar->setVisible(fraction.has_value());
    if (fraction)
        static_cast<Bar *>(m_bar)->setValue(*fraction);
    m_stop->setText(actions.stopText);
    m_stop->setEnabled(actions.stopEnabled);

    // Reads m_state, which already holds the new actions.
    WorkspaceButton *load = loadButton();
    for (WorkspaceButton *b : {m_stopLoading, m_load, m_loadProminent})
        b->setVisible(b == load && actions.showLoad);
    // Text, tip and enabled state go only to the chosen button; the other two keep their old
    // values but stay hidden.
    load->setText(actions.loadText);
    load->setToolTip(PlainText::toolTip(actions.loadTip));
    load->setEnabled(actions.loadEnabled);
    // Across the row when it stands alone, at its natural width beside another button.
    load->setSizePolicy(actions.loadFullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_scan->setVisible(actions.showScan);
    m_scan->setText(actions.scanText);
    m_scan->setToolTip(PlainText::toolTip(actions.scanTip));
    m_scan->setEnabled(actions.scanEnabled);
    m_scan->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_signIn->setVisible(actions.showSignIn);
    m_signIn->setText(actions.signInText);
    m_signIn->setEnabled(actions.signInEnabled);
    m_signIn->setSizePolicy(actions.signInFullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Visibility and size policies may have changed, so the layout above is asked to ask again for
    // the size hint.
    updateGeometry();
}
