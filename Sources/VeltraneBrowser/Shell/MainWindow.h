#pragma once
// The one main window: "Glimora", 1440 x 900 unless the screen is smaller or another size was
// kept from the last run, never smaller than 1200 x 720 (or the screen). Closing it ends the run;
// while changes wait for the history (its file is checked, or another program keeps it locked)
// the owner is asked first: wait, and the window closes once they are saved, or quit and keep
// them beside the history for the next start. A check shown but never to be saved (its history
// on a full disk) is counted in that question, or asked about alone: stay, or quit and lose it. A
// confirmed deletion that waits for the history is asked about the same way: wait until it is
// made, or quit without it.

#include "Base/Alerts.h"
#include "Scan/UnsavedCheck.h"

#include <QMainWindow>
#include <QCoro/QCoroTask>

#include <optional>

class AppSettings;
class AppState;
class WorkspaceView;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    struct Frame {
        QSize size;
        QSize minimum;
    };
    // The window's size on a screen whose free area is `available`, from the size kept last time.
    static Frame frame(const QSize &available, const std::optional<QSize> &stored);
    static constexpr QSize defaultSize{1440, 900};
    static constexpr QSize minimumFrame{1200, 720};

    MainWindow(AppState *state, AppSettings *settings, QWidget *parent = nullptr);

    WorkspaceView *workspace() const { return m_workspace; }
    // Keeps the size and the maximised state for the next run.
    void saveFrame();
    // Sizes the window for the screen it opens on.
    void placeOnScreen();

    // The question put when the window is closed while `held` changes wait for the history
    // (`why`: the history's own words on why, if any), and the `undeleted` comments of a confirmed
    // deletion wait for it too; the first answer waits.
    static Alerts::Question heldQuestion(qsizetype held, const QString &why, qsizetype undeleted = 0);
    // The question put when closing loses a check the history will never take (its comments
    // counted, flagged among them, and why); the first answer stays.
    static Alerts::Question lostQuestion(const UnsavedCheck::Check &check);

protected:
    void closeEvent(QCloseEvent *) override;

private:
    // Asks whether to wait for the held changes or quit keeping them, and acts on the answer.
    QCoro::Task<void> askAboutHeld(qsizetype held);
    // The writes waiting for the history; 0 without a history's thread.
    qsizetype held() const;
    // The check in view that the history will never take, if any.
    const UnsavedCheck::Check *lostCheck() const;
    // The comments of a confirmed deletion that waits for the history; `whileWaiting` false: of
    // one under way, waiting or not.
    qsizetype undeleted(bool whileWaiting = true) const;
    // Closes the window the owner chose to close once everything was done.
    void closeIfDone();

    AppState *m_state;
    AppSettings *m_settings;
    WorkspaceView *m_workspace;
    bool m_asking = false;
    bool m_quitKeeping = false;   // the owner chose to quit with changes held
    bool m_closeWhenSaved = false;
};
