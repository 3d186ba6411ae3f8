#pragma once
// The settings window: a sidebar of four tabs, each with its status line, and the pane of the
// selected tab under its title, with "Done" in the footer. It holds no setting itself: the
// panes write into the parts it is given and call the service client.
//
//   auto *settings = new SettingsWindow(parts, SettingsTab::account, parentWindow);
//   settings->setAttribute(Qt::WA_DeleteOnClose);
//   settings->open();
//
// When first shown it refreshes the history totals and then the service account.

#include "Settings/SettingsParts.h"
#include "Settings/SettingsTab.h"

#include <QDialog>
#include <QFontMetrics>
#include <QPointer>

class SettingsPrompts;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QAbstractButton;

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    // No prompts: the desktop's file dialog and message box.
    SettingsWindow(const SettingsParts &parts, SettingsTab tab, QWidget *parent = nullptr,
                   SettingsPrompts *prompts = nullptr);

    SettingsTab tab() const { return m_tab; }
    void setTab(SettingsTab tab);
    // The pane now shown (built afresh on every change of tab).
    QWidget *pane() const { return m_pane; }
    // The footer's note that settings save by themselves, shown on every tab but the account
    // tab; while they cannot be saved, it says so on every tab.
    static bool showsSaveNote(SettingsTab tab) { return tab != SettingsTab::account; }
    QString saveNote() const;

    // The sidebar's status of a tab as shown, its lines joined by line feeds.
    QString statusShown(SettingsTab tab) const;
    // A tab's status in lines of `room` pixels: broken where its facts are joined (" · "), the
    // joint left out at a break; a fact wider than a line goes on lines of its own, broken
    // between words, and a word wider than a line where it reaches the edge.
    static QString statusLines(const QString &status, const QFontMetrics &metrics, int room);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildSidebar();
    QAbstractButton *buildTabRow(SettingsTab t);
    QWidget *buildContent();
    void refreshSidebar();
    void buildPane();
    void refreshSaveNote();

    SettingsParts m_parts;
    SettingsPrompts *m_prompts;
    SettingsTab m_tab;
    bool m_refreshed = false;
    QList<QAbstractButton *> m_rows;
    QList<QLabel *> m_names;
    QList<QLabel *> m_statuses;
    QLabel *m_title;
    QLabel *m_subtitle;
    QVBoxLayout *m_paneHolder;
    QWidget *m_pane = nullptr;
    QLabel *m_saveNote;
};
