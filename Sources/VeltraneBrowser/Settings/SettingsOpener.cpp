/*
 * Keeps at most one settings window per opener: open() builds it with delete-on-close and tracks
 * it through a guarded pointer, which empties once the window is deleted, so the next open()
 * builds a fresh one.
 */
#include "Settings/SettingsOpener.h"

#include "Settings/SettingsWindow.h"

#include <QWidget>

SettingsOpener::SettingsOpener(const SettingsParts &parts, QWidget *parentWindow, SettingsPrompts *prompts)
    : QObject(parentWindow)
    , m_parts(parts)
    , m_parent(parentWindow)
    , m_prompts(prompts)
{
}

SettingsWindow *SettingsOpener::open(SettingsTab tab)
{
    // With any part missing, no window opens and the caller gets null.
    if (!m_parts.complete())
        return nullptr;
    if (m_window) {
        m_window->setTab(tab);
        m_window->raise();
        m_window->activateWindow();
        return m_window;
    }
    auto *window = new SettingsWindow(m_parts, tab, m_parent, m_prompts);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_window = window;
    window->open();
    return window;
}
