/*
 * Closing runs through closeEvent: while changes wait for the history's thread, a confirmed
 * deletion waits for it, or a check will never be saved, the close is refused and askAboutHeld
 * puts one question. The answer either sets m_quitKeeping and closes again, which closeEvent then
 * lets through, or sets m_closeWhenSaved, after which closeIfDone closes the window once nothing
 * is held and no deletion is under way. placeOnScreen reads the kept size at the start and
 * saveFrame writes it back on an accepted close.
 */
#include "Shell/MainWindow.h"

#include "Base/AppSettings.h"
#include "Scan/JobState.h"
#include "Scan/RemovalJob.h"
#include "Scan/ScanActivity.h"
#include "Scan/SpamModel.h"
#include "Shell/AppState.h"
#include "Shell/ModalFocus.h"
#include "Shell/WorkspaceView.h"
#include "Store/HistoryHealth.h"
#include "Store/StoreThread.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace {
const QString widthKey = QStringLiteral("vt.windowWidth");
const QString heightKey = QStringLiteral("vt.windowHeight");
const QString maximizedKey = QStringLiteral("vt.windowMaximized");
}   // namespace

MainWindow::Frame MainWindow::frame(const QSize &available, const std::optional<QSize> &stored)
{
    Frame f;
    // A screen smaller than the minimum lowers the minimum to it: with 1024 x 768 free, the
    // minimum becomes 1024 x 720.
    f.minimum = minimumFrame.boundedTo(available);
    const QSize wanted = stored.value_or(defaultSize);
    // The wanted size is raised to the minimum, then capped by the free area, which is itself
    // never taken below the minimum: a stored 3000 x 500 on 1920 x 1080 becomes 3000 x 720, then
    // 1920 x 720.
    f.size = wanted.expandedTo(f.minimum).boundedTo(available.expandedTo(f.minimum));
    return f;
}

MainWindow::MainWindow(AppState *state, AppSettings *settings, QWidget *parent)
    : QMainWindow(parent)
    , m_state(state)
    , m_settings(settings)
    , m_workspace(new WorkspaceView(state, settings, this))
{
    setWindowTitle(QStringLiteral("Glimora"));
    setCentralWidget(m_workspace);
    placeOnScreen();
    // A question open over the window keeps the keyboard whatever is clicked behind it.
    new ModalFocus(this);
    // An owner who chose to wait sees the window close once the history took every change, and
    // the deletion waiting with them was made.
    if (SpamModel *spam = state ? state->spam() : nullptr) {
        // Both signals are needed because the held writes and the deletion must each reach zero;
        // closeIfDone does nothing until m_closeWhenSaved is set.
        connect(&spam->storeThread(), &StoreThread::caughtUp, this, &MainWindow::closeIfDone);
        connect(&spam->jobs(), &JobState::changed, this, &MainWindow::closeIfDone);
    }
}

void MainWindow::closeIfDone()
{
    // undeleted(false) counts a deletion under way whether or not it waits, so the window never
    // closes in the middle of one.
    if (m_closeWhenSaved && held() == 0 && undeleted(false) == 0)
        close();
}

qsizetype MainWindow::held() const
{
    SpamModel *spam = m_state ? m_state->spam() : nullptr;
    return spam ? spam->storeThread().heldCount() : 0;
}

qsizetype MainWindow::undeleted(bool whileWaiting) const
{
    SpamModel *spam = m_state ? m_state->spam() : nullptr;
    // With whileWaiting true, a deletion that is not waiting for the history counts as 0.
    if (!spam || (whileWaiting && !spam->removalJob().waitsForHistory()))
        return 0;
    return spam->removalJob().undeleted();
}

Alerts::Question MainWindow::heldQuestion(qsizetype held, const QString &why, qsizetype undeleted)
{
    // One change is "it", more are "they": each text takes the count for its plural forms.
    const int count = int(std::min<qsizetype>(held, std::numeric_limits<int>::max()));
    if (undeleted > 0) {
        // Quitting drops the deletion: said first, and what it means for the comments.
        const int comments = int(std::min<qsizetype>(undeleted, std::numeric_limits<int>::max()));
        QString text = tr("%n comment(s) you confirmed for deletion are not deleted yet: the deletion waits for the "
                          "history.",
                          "", comments);
        if (held > 0)
            text += u' ' + tr("%n change(s) of this run are not saved to the history yet. %1", "", count).arg(why);
        else if (!why.isEmpty())
            text += u' ' + why;
        text = text.trimmed() + QStringLiteral("\n\n")
            + tr("Wait, and they are deleted and the window closes once everything is saved to the history; or quit "
                 "now, and they are not deleted: they stay on the post, to be checked and deleted again after the "
                 "next start.",
                 "", comments);
        if (held > 0)
            text += u' '
                + tr("The %n change(s) are kept beside the history and saved to it at the next start.", "", count);
        // Button 1 quits, matching askAboutHeld, which treats answer 1 as quitting.
        return {tr("A deletion waits for the history"), text, {tr("Wait"), tr("Quit without deleting")}, 1};
    }
    const QString later = tr("Wait, and the window closes once they are saved; or quit now, and they are kept beside "
                             "the history and saved to it at the next start.",
                             "", count);
    // The reason is a sentence of its own.
    return {tr("Changes wait for the history"),
            (why.isEmpty() ? tr("%n change(s) of this run are not saved to the history yet.", "", count)
                           : tr("%n change(s) of this run are not saved to the history yet. %1", "", count).arg(why))
                + QStringLiteral("\n\n") + later,
            {tr("Wait"), tr("Quit and keep them", "", count)},
            1};
}

const UnsavedCheck::Check *MainWindow::lostCheck() const
{
    SpamModel *spam = m_state ? m_state->spam() : nullptr;
    const std::optional<UnsavedCheck::Check> *check = spam ? &spam->unsavedCheck().check() : nullptr;
    return check && *check && !(*check)->lost.isEmpty() ? &**check : nullptr;
}

Alerts::Question MainWindow::lostQuestion(const UnsavedCheck::Check &check)
{
    const int count = int(std::min<qsizetype>(check.comments.size(), std::numeric_limits<int>::max()));
    return {tr("The last check is not saved"),
            tr("The %n comment(s) the last check read, %1 of them flagged, are not saved to the history and are lost "
               "if you quit now.",
               "", count)
                    .arg(ScanActivity::spamCount(check.comments))
                + QStringLiteral("\n\n") + check.lost,
            {tr("Stay"), tr("Quit and lose them", "", count)},
            1};
}

QCoro::Task<void> MainWindow::askAboutHeld(qsizetype count)
{
    m_asking = true;
    SpamModel *spam = m_state->spam();
    QString why = spam->store()->checkWaitReason();
    // With no reason from the store and its health reported sound, the wait is put down to a lock
    // held by another program.
    if (why.isEmpty() && spam->store()->health()->sound())
        why = tr("Another program keeps the history file %1 locked.").arg(spam->store()->path());
    const qsizetype deletions = undeleted();
    Alerts::Question question = heldQuestion(count, why, deletions);
    // A check the history will never take is lost whatever happens to the held changes.
    if (const UnsavedCheck::Check *lost = lostCheck()) {
        const Alerts::Question losing = lostQuestion(*lost);
        // With changes held or a deletion waiting, the lost check's text is added under the held
        // question, which keeps its buttons; otherwise the lost-check question stands alone.
        question = count > 0 || deletions > 0
            ? Alerts::Question{question.title, question.text + QStringLiteral("\n\n") + losing.text, question.buttons,
                               question.destructive}
            : losing;
    }
    Alerts *alerts = Alerts::shared();
    // The window may be destroyed while the question is open; the guard stops the coroutine
    // touching it afterwards.
    QPointer<MainWindow> self(this);
    // Without a way to ask, the held changes are kept; a lost check is said on stderr as the window goes.
    const int answer = alerts->canAsk() ? co_await alerts->ask(question) : 1;
    if (!self)
        co_return;
    m_asking = false;
    // m_quitKeeping makes closeEvent accept this second close without asking again.
    if (answer == 1) {
        m_quitKeeping = true;
        close();
        co_return;
    }
    // Read again after the answer, since the deletion may have finished while the question was
    // open.
    const bool deleting = undeleted(false) > 0;
    // For example, only a lost check was asked about and the owner chose to stay.
    if (count == 0 && !deleting)   // stays open with the check in view
        co_return;
    if (held() == 0 && !deleting) {   // saved while the question was open
        close();
        co_return;
    }
    // From here closeIfDone, on the store thread's caughtUp or the jobs' changed signal, closes
    // the window.
    m_closeWhenSaved = true;
    const QString closes = deleting
        ? tr("The window closes once the comments are deleted and the changes are saved to the history.")
        : tr("The window closes once the changes are saved to the history.");
    spam->statusLine().set(closes, StatusKind::plain);
    spam->history().setCloseNote(closes);
}

void MainWindow::placeOnScreen()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize available = s ? s->availableGeometry().size() : defaultSize;
    std::optional<QSize> stored;
    // Values that are not positive read as 0, and the kept size is used only when both sides are
    // positive.
    const int w = m_settings->intValue(widthKey, 0, [](int v) { return v > 0; });
    const int h = m_settings->intValue(heightKey, 0, [](int v) { return v > 0; });
    if (w > 0 && h > 0)
        stored = QSize(w, h);
    const Frame f = frame(available, stored);
    setMinimumSize(f.minimum);
    resize(f.size);
    // Centred in the free area: 1440 x 900 in 1920 x 1040 sits 240 across and 70 down from its top
    // left.
    if (s)
        move(s->availableGeometry().topLeft()
             + QPoint((available.width() - f.size.width()) / 2, (available.height() - f.size.height()) / 2));
    if (m_settings->boolValue(maximizedKey, false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::saveFrame()
{
    const bool maximized = isMaximized() || isFullScreen();
    // A maximised or full-screen window keeps the size it had before, so the next run reopens at
    // that size and maximises again.
    const QSize size = maximized ? normalGeometry().size() : this->size();
    if (size.isValid() && !size.isEmpty()) {
        m_settings->setValue(widthKey, size.width());
        m_settings->setValue(heightKey, size.height());
    }
    m_settings->setValue(maximizedKey, maximized);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // m_asking is included so that a second close while the question is open is refused without
    // putting it again.
    if (!m_quitKeeping && (m_asking || held() > 0 || undeleted() > 0 || lostCheck())) {
        event->ignore();
        if (!m_asking)
            askAboutHeld(held());
        return;
    }
    // Reaching here with a lost check means the owner chose to quit, so only a warning on stderr
    // records what was lost.
    if (const UnsavedCheck::Check *lost = lostCheck())
        qWarning("The %lld comments the last check read of %s are lost: %s", qlonglong(lost->comments.size()),
                 qPrintable(lost->post.url), qPrintable(lost->lost));
    // The frame is saved only on an accepted close, never on a refused one.
    saveFrame();
    event->accept();
}
