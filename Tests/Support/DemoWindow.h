#pragma once
// The real window with the owner's steps of the README's demo, made with the mouse: sign in to
// the stand-in YouTube, load the owner's posts, tick some and check them.
//
//   DemoWindow w;
//   QVERIFY(w.signIn());
//   QVERIFY(w.loadPosts(5));
//   QVERIFY(w.checkOnly(url));

#include "Base/Lang.h"
#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "PageTools.h"
#include "Scan/SpamModel.h"
#include "Shell/PostDockActions.h"
#include "Shell/SidebarSites.h"
#include "Shell/WorkspaceSidebar.h"
#include "ShownWindow.h"
#include "Theme/HeaderButton.h"
#include "Theme/WorkspaceButton.h"

#include <QTest>

#include <algorithm>

namespace vt::test {

struct DemoWindow : ShownWindow {
    static constexpr int kSlow = 240000;

    // "Sign in to YouTube" (or Instagram, its row chosen in the sidebar first) under the browser, a
    // name on the stand-in's sign-in page, Next.
    bool signIn(LoginProvider site = LoginProvider::youtube)
    {
        if (site != browser()->selectedSite())
            QTest::mouseClick(workspace()->sidebar()->sites()->siteButton(site), Qt::LeftButton);
        WorkspaceButton *button = dock()->actionsArea()->signInButton();
        if (!QTest::qWaitFor([&] { return button->isVisible() && button->isEnabled(); }, kSlow))
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        const QString field = site == LoginProvider::youtube ? QStringLiteral("identifier")
                                                             : QStringLiteral("username");
        if (!QTest::qWaitFor(
                [&] {
            return !browser()->isLoading()
                && evaluate(browser()->currentTab()->page(), signInFormShown(field)).toBool();
                },
                kSlow))
            return false;
        evaluate(browser()->currentTab()->page(), signInAsOwner(field));
        return QTest::qWaitFor(
            [&] {
            return browser()->accounts()->status(site).isSignedIn() && !browser()->isLoading()
                && !browser()->accounts()->isAuthenticating();
            },
            kSlow);
    }

    // "Load latest posts": the owner's posts arrive, ticked.
    bool loadPosts(int count)
    {
        WorkspaceButton *load = dock()->actionsArea()->loadButton();
        if (!QTest::qWaitFor([&] { return load && load->isVisible() && load->isEnabled(); }, kSlow))
            return false;
        QTest::mouseClick(load, Qt::LeftButton);
        return QTest::qWaitFor([&] { return !model()->jobs().findingPosts() && dock()->tiles().size() >= count; },
                               kSlow);
    }

    // "Deselect all", then the ticks of these posts alone; false when a tile is missing or the
    // check's button does not offer them.
    bool tickOnly(const QStringList &urls)
    {
        QTest::mouseClick(dock()->deselectAllButton(), Qt::LeftButton);
        QList<PostTile *> ticked;
        for (const QString &url : urls) {
            PostTile *t = tile(url);
            if (!t)
                return false;
            clickTick(t);
            ticked << t;
        }
        WorkspaceButton *scan = dock()->actionsArea()->scanButton();
        return QTest::qWaitFor(
            [&] {
            return std::all_of(ticked.cbegin(), ticked.cend(), [](PostTile *t) { return t->look().ticked; })
                && scan->isVisible() && scan->isEnabled();
            },
            kSlow);
    }

    // "Deselect all", then the tick of this post alone, then "Check 1 for spam".
    bool checkOnly(const QString &url)
    {
        if (!tickOnly({url}))
            return false;
        WorkspaceButton *scan = dock()->actionsArea()->scanButton();
        if (scan->text() != (Lang::system() ? QStringLiteral("1개 스팸 검사") : QStringLiteral("Check 1 for spam")))
            return false;
        QTest::mouseClick(scan, Qt::LeftButton);
        return true;
    }
};

}   // namespace vt::test
