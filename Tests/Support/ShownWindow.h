#pragma once
// The real window over the real model, shown at its default size, with the alerts the application
// installs; for the tests of what the owner does in it.
//
//   ShownWindow w;
//   QTest::mouseClick(w.dock()->deselectAllButton(), Qt::LeftButton);

#include "Base/AppSettings.h"
#include "Shell/AppState.h"
#include "Shell/MainWindow.h"
#include "Shell/PostDock.h"
#include "Shell/PostTile.h"
#include "Shell/WindowAlerts.h"
#include "Shell/WorkspaceView.h"

#include <QTest>

#include <memory>

namespace vt::test {

struct ShownWindow {
    AppState state;
    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>(&state, &AppSettings::shared());
    WindowAlerts alerts{window.get()};

    ShownWindow()
    {
        Alerts::setShared(&alerts);
        window->resize(1440, 900);
        window->show();
    }
    ~ShownWindow()
    {
        Alerts::setShared(nullptr);
        window.reset();
    }
    SpamModel *model() { return state.spam(); }
    Browser *browser() { return state.browser(); }
    WorkspaceView *workspace() { return window->workspace(); }
    PostDock *dock() { return workspace()->dock(); }
    SpamPanel *panel() { return workspace()->panel(); }

    // The dock's tile of a post, by its key.
    PostTile *tile(const QString &url)
    {
        for (PostTile *t : dock()->tiles())
            if (t->post().url == url)
                return t;
        return nullptr;
    }
    void clickTick(PostTile *t) { QTest::mouseClick(t, Qt::LeftButton, {}, PostTile::tickArea().center()); }
    // A click on the tile away from its tick: opens the post.
    void clickTile(PostTile *t) { QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(t->width() / 2, t->height() - 12)); }
};

}   // namespace vt::test
