#pragma once
// The post list under the browser: the owner's posts of the site selected in the browser as a
// grid of tiles, a header with the count, select-all, deselect-all and a search, the actions
// area and the discovery status. A view over the spam model's parts (DockParts), the browser and
// the post list model: it keeps only the search text, whether the search is open and the tile
// under the pointer; the decisions are PostDockModel's.

#include "Scan/ChannelPost.h"
#include "Shell/DockParts.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class Spinner;
class Browser;
class ElidedLabel;
class HeaderButton;
class IconButton;
class ImageStore;
class PostDesk;
class PostDockActions;
class PostTile;
class QLabel;
class QLineEdit;
class QScrollArea;

class PostDock : public QWidget {
    Q_OBJECT
public:
    // images: where thumbnails come from (none: no thumbnails). The objects must outlive the dock.
    PostDock(const DockParts &parts, Browser *browser, PostDesk *desk, ImageStore *images, QWidget *parent = nullptr);

    // Turns monitoring of a post on or off (the window's; the post list's setWatched when unset).
    std::function<void(const QString &url, bool on)> monitor;

    // Locked while a site sign-in or sign-out is in progress.
    void setLocked(bool locked);
    bool locked() const { return m_locked; }

    // What the dock does when it first appears: the model stops scanning pages opened from the
    // list, the history fills an empty list, the desk refreshes and focuses the open post. The
    // window calls it once its first page is on screen; until then the list stays as it is.
    void appear();
    bool appeared() const { return m_appeared; }

    // The site whose posts are listed ("youtube" or "instagram").
    QString siteKey() const;
    QString query() const { return m_query; }
    void setQuery(const QString &text);
    bool searching() const { return m_searching; }
    // Opens the search (focusing its field) or closes it (emptying the search text).
    void setSearching(bool on);
    std::optional<QString> hovered() const { return m_hovered; }
    // The tiles in grid order. A long list makes the tiles in view (and at least the first
    // tilesAtOnce) at once and the others on the next turns, a few milliseconds a turn: two
    // hundred tiles made in one turn would hold the window.
    QList<PostTile *> tiles() const;
    static constexpr int tilesAtOnce = 12;
    static constexpr int tileSliceMs = 6;
    // Whether tiles of the listed posts are still to be made.
    bool makingTiles() const { return m_more.isActive(); }
    PostDockActions *actionsArea() const { return m_actions; }
    // The status line under the tiles; empty while it is hidden.
    QString statusText() const;
    HeaderButton *selectAllButton() const { return m_selectAll; }
    HeaderButton *deselectAllButton() const { return m_deselectAll; }
    IconButton *searchButton() const { return m_searchButton; }
    QLineEdit *searchField() const { return m_search; }
    // The hint shown over an empty list; empty while none is shown.
    QString emptyHintText() const;

    // Forgets a post and its history after the owner confirmed it through the parts' alerts;
    // true when it was forgotten.
    static QCoro::Task<bool> removeFromList(DockParts parts, QPointer<PostDesk> desk, ChannelPost post);

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The dock in steps, in the order the constructor takes them.
    QWidget *buildHeader();
    QWidget *buildSearch();
    QWidget *buildGrid();
    QWidget *buildStatusRow();
    void connectControls();
    void followParts();
    void rebuild();
    // Makes a tile for a post, wired to the dock.
    PostTile *makeTile(const ChannelPost &post);
    // The places in the grid of `count` tiles that the view shows now.
    std::pair<int, int> placesInView(int count) const;
    void syncHeader();
    void syncActions();
    void layoutGrid();
    void addressChanged();
    void modelPostsChanged();
    void workingChanged();
    bool working() const;
    bool signedIn() const;
    QSet<QString> signedInSites() const;
    void accountsChanged();

    DockParts m_parts;
    QPointer<Browser> m_browser;
    QPointer<PostDesk> m_desk;
    QPointer<ImageStore> m_images;
    bool m_locked = false;
    bool m_appeared = false;
    QString m_query;
    bool m_searching = false;
    std::optional<QString> m_hovered;

    QLabel *m_caption;
    QLabel *m_count;
    HeaderButton *m_selectAll;
    HeaderButton *m_deselectAll;
    IconButton *m_searchButton;
    QLineEdit *m_search;
    QScrollArea *m_scroll;
    QWidget *m_grid;
    QHash<QString, PostTile *> m_tiles;
    QList<PostTile *> m_order;
    QList<int> m_places;      // each tile's place in the grid of the posts shown
    int m_shown = 0;          // posts shown, with or without their tile yet
    QTimer m_more;            // makes the next tiles of a long list
    bool m_slicing = false;   // within the turn that makes the next tiles
    QElapsedTimer m_slice;
    // The closing sentence of the last deletion or check of posts, shown in the status line until
    // the next job.
    bool m_deleting = false;
    QString m_deletedLine;
    QString m_deletedSite;   // the site whose list it is shown under
    QSet<QString> m_signedInSites;
    QString m_droppedKept;   // the note on kept changes that a sign-out ended
    PostDockActions *m_actions;
    QWidget *m_statusRow;
    Spinner *m_statusSpinner;
    ElidedLabel *m_status;
    QLabel *m_empty;
};
