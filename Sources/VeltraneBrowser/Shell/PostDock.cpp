#include "Shell/PostDock.h"

#include "Base/ImageStore.h"
#include "Browser/Browser.h"
#include "Panel/ScanStatusText.h"
#include "Posts/PostDesk.h"
#include "Base/Alerts.h"
#include "Shell/PostDockActions.h"
#include "Shell/PostDockModel.h"
#include "Shell/PostTile.h"
#include "Shell/SidebarSites.h"
#include "Theme/Design.h"
#include "Theme/ElidedLabel.h"
#include "Theme/Spinner.h"
#include "Theme/HeaderButton.h"
#include "Theme/IconButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel *mutedLabel(QWidget *parent, double size, QFont::Weight weight)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Design::font(size, weight));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Design::muted());
    label->setPalette(p);
    return label;
}

}   // namespace

PostDock::PostDock(const DockParts &parts, Browser *browser, PostDesk *desk, ImageStore *images, QWidget *parent)
    : QWidget(parent)
    , m_parts(parts)
    , m_browser(browser)
    , m_desk(desk)
    , m_images(images)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 8);
    column->setSpacing(8);
    column->addWidget(buildHeader());
    column->addWidget(buildSearch());
    column->addWidget(buildGrid(), 1);
    // The status line's place is kept under the buttons, close to them: with it the list's
    // smallest height still shows a whole row of tiles.
    auto *foot = new QVBoxLayout;
    foot->setSpacing(4);
    m_actions = new PostDockActions(this);
    foot->addWidget(m_actions);
    foot->addWidget(buildStatusRow());
    column->addLayout(foot);
    connectControls();
    followParts();
    m_more.setSingleShot(true);
    m_more.setInterval(0);
    connect(&m_more, &QTimer::timeout, this, [this] {
        m_slicing = true;
        m_slice.start();
        rebuild();
        m_slicing = false;
    });
    rebuild();
}

// The header row: the caption and count, select-all, deselect-all and the search button.
QWidget *PostDock::buildHeader()
{
    auto *header = new QWidget(this);
    header->setFixedHeight(28);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_caption = mutedLabel(header, 10, QFont::Medium);
    QFont captionFont = m_caption->font();
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    m_caption->setFont(captionFont);
    m_caption->setText(PostDockModel::caption());
    m_count = mutedLabel(header, 10, QFont::Medium);
    m_selectAll = new HeaderButton(PostDockModel::selectAllText(), header);
    m_deselectAll = new HeaderButton(PostDockModel::deselectAllText(), header);
    m_searchButton = new IconButton(QStringLiteral("magnifyingglass"), PostDockModel::searchText(), header);
    row->addWidget(m_caption);
    row->addWidget(m_count);
    row->addSpacing(8);
    row->addWidget(m_selectAll);
    row->addWidget(m_deselectAll);
    row->addStretch(1);
    row->addWidget(m_searchButton);
    return header;
}

QWidget *PostDock::buildSearch()
{
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(PostDockModel::searchText());
    m_search->setAccessibleName(PostDockModel::searchText());
    m_search->setFont(Design::font(12));
    m_search->setFixedHeight(30);
    m_search->setFrame(false);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: none; border-radius: 8px; "
                                           "padding: 0 10px; }")
                                .arg(Design::surface().name(QColor::HexArgb), Design::text().name(QColor::HexArgb)));
    m_search->setVisible(false);
    m_search->installEventFilter(this);
    return m_search;
}

// The grid of tiles, and over it while empty what to do first.
QWidget *PostDock::buildGrid()
{
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_grid = new QWidget;
    m_grid->setAutoFillBackground(false);
    m_scroll->setWidget(m_grid);
    m_scroll->setAutoFillBackground(false);
    m_grid->setAutoFillBackground(false);   // setWidget turned it on
    m_scroll->viewport()->installEventFilter(this);
    m_empty = mutedLabel(m_scroll->viewport(), 12, QFont::Normal);
    m_empty->setObjectName(QStringLiteral("emptyHint"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(24, 0, 24, 0);
    m_empty->hide();

    return m_scroll;
}

// The discovery status.
QWidget *PostDock::buildStatusRow()
{
    m_statusRow = new QWidget(this);
    auto *statusLine = new QHBoxLayout(m_statusRow);
    statusLine->setContentsMargins(2, 0, 2, 0);
    statusLine->setSpacing(6);
    m_statusSpinner = new Spinner(13, 9, 1.5, &Design::muted, m_statusRow);
    // Two lines at most, a longer line whole in its tooltip, and its place kept while it says
    // nothing: the buttons above never move under the pointer when a line comes or goes.
    m_status = new ElidedLabel(2, m_statusRow);
    m_status->setFont(Design::font(10, QFont::Normal));
    QPalette muted = m_status->palette();
    muted.setColor(QPalette::WindowText, Design::muted());
    m_status->setPalette(muted);
    statusLine->addWidget(m_statusSpinner, 0, Qt::AlignVCenter);
    statusLine->addWidget(m_status, 1);
    QSizePolicy kept = m_statusRow->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    m_statusRow->setSizePolicy(kept);
    return m_statusRow;
}

// The header's buttons, the search and the actions area.
void PostDock::connectControls()
{
    connect(m_selectAll, &QAbstractButton::clicked, this, [this] {
        if (m_desk)
            m_desk->setAll(true, siteKey());
    });
    connect(m_deselectAll, &QAbstractButton::clicked, this, [this] {
        if (m_desk)
            m_desk->setAll(false, siteKey());
    });
    connect(m_searchButton, &QAbstractButton::clicked, this, [this] { setSearching(!m_searching); });
    connect(m_search, &QLineEdit::textChanged, this, &PostDock::setQuery);

    connect(m_actions, &PostDockActions::stopRequested, this, [this] {
        if (m_parts.complete())
            m_parts.stop();
    });
    connect(m_actions, &PostDockActions::loadRequested, this, [this] {
        if (m_desk && m_browser)
            m_desk->loadMore(m_browser->selectedSite());
    });
    connect(m_actions, &PostDockActions::stopLoadingRequested, this, [this] {
        if (m_parts.complete() && m_parts.jobs->findingPosts())
            m_parts.catalog->stopLoading();
    });
    connect(m_actions, &PostDockActions::scanRequested, this, [this] {
        if (m_desk)
            m_desk->start(siteKey());
    });
    connect(m_actions, &PostDockActions::signInRequested, this, [this] {
        if (m_browser)
            m_browser->signIn(m_browser->selectedSite());
    });
}

// What the dock follows: the post list, the running job, the deletion, the open page, the status
// line and the history's notice; the browser's address, site and sign-ins; the desk's posts.
void PostDock::followParts()
{
    if (m_parts.complete()) {
        connect(m_parts.catalog, &PostCatalog::rowsChanged, this, &PostDock::modelPostsChanged);
        // What the history held for later is in it now: a post found meanwhile is listed.
        connect(m_parts.catalog, &PostCatalog::storedChanged, this, &PostDock::modelPostsChanged);
        // The first fill that waited: also when it brought no row.
        connect(m_parts.catalog, &PostCatalog::filled, this, [this] {
            if (m_appeared && m_desk && !m_desk->filled() && !working())
                m_desk->refresh();
        });
        // A queue that starts or ends rebuilds the list, and so does the end of any job.
        const JobState &jobs = *m_parts.jobs;
        connect(&jobs, &JobState::changed, this, [this, touring = jobs.touring(), working = jobs.working()]() mutable {
            const JobState &now = *m_parts.jobs;
            if (now.touring() != touring) {
                touring = now.touring();
                if (touring)
                    m_parts.openPage->setSelectingPosts(false);
                rebuild();
            }
            if (now.working() != working) {
                working = now.working();
                workingChanged();
            }
            syncActions();
        });
        connect(m_parts.removal, &RemovalJob::progressChanged, this, &PostDock::syncActions);
        connect(m_parts.catalog, &PostCatalog::discoveryStatusChanged, this, &PostDock::syncActions);
        for (auto signal : {&OpenPage::progressChanged, &OpenPage::scanActivityChanged})
            connect(m_parts.openPage, signal, this, &PostDock::syncActions);
        connect(m_parts.status, &StatusLine::changed, this, &PostDock::syncActions);
        for (auto signal : {&HistoryState::noticeChanged, &HistoryState::checkingChanged,
                            &HistoryState::keptNoteChanged, &HistoryState::closeNoteChanged})
            connect(m_parts.history, signal, this, &PostDock::syncActions);
        connect(m_parts.removal, &RemovalJob::progressChanged, this, &PostDock::rebuild);
    }
    if (m_browser) {
        connect(m_browser, &Browser::addressChanged, this, &PostDock::addressChanged);
        // The address stays when its load fails, and that page is then no post to list.
        connect(m_browser, &Browser::errorChanged, this, &PostDock::addressChanged);
        // A page whose title came after its address was listed under its address: named once the
        // title comes, also while the page's own check runs (it may wait long for the history);
        // only a queue keeps the list as it is.
        connect(m_browser, &Browser::titleChanged, this, [this] {
            if (!m_parts.complete() || !m_desk || !m_appeared || m_parts.jobs->touring())
                return;
            const std::optional<ScanStore::PostKey> page = m_parts.catalog->currentPage();
            if (!page)
                return;
            for (const ChannelPost &p : m_desk->posts(page->site)) {
                if (p.url == page->url && p.title.isEmpty() && !m_browser->title().isEmpty()) {
                    m_desk->refresh();
                    return;
                }
            }
        });
        connect(m_browser, &Browser::selectedSiteChanged, this, [this] {
            if (m_parts.complete() && !m_parts.jobs->findingPosts())
                m_parts.catalog->setDiscoveryStatus(QString());
            rebuild();
        });
        connect(m_browser->accounts(), &AccountSession::statusesChanged, this, &PostDock::accountsChanged);
        m_signedInSites = signedInSites();
    }
    if (m_desk) {
        for (auto signal : {&PostDesk::postsChanged, &PostDesk::checkedChanged, &PostDesk::focusedChanged})
            connect(m_desk, signal, this, &PostDock::rebuild);
    }
}

QString PostDock::siteKey() const
{
    return m_browser ? m_browser->selectedSite().rawValue() : LoginProvider(LoginProvider::youtube).rawValue();
}

void PostDock::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    rebuild();
}

void PostDock::appear()
{
    if (m_appeared)
        return;
    m_appeared = true;
    if (m_parts.complete() && m_desk) {
        m_parts.openPage->setSelectingPosts(true);
        m_parts.catalog->loadHistory();
        // A fill that waits for the stored posts read aside refreshes the list when they come.
        if (!m_parts.catalog->fillWaits())
            m_desk->refresh();
        if (const std::optional<ScanStore::PostKey> page = m_parts.catalog->currentPage())
            m_desk->setFocused(page->url);
    }
    syncActions();   // the empty hint, held back until now
}

void PostDock::setQuery(const QString &text)
{
    if (text == m_query)
        return;
    m_query = text;
    if (m_search->text() != text)
        m_search->setText(text);
    rebuild();
}

void PostDock::setSearching(bool on)
{
    if (on == m_searching)
        return;
    m_searching = on;
    m_search->setVisible(on);
    m_searchButton->setActive(on);
    if (on)
        m_search->setFocus(Qt::OtherFocusReason);
    else
        setQuery(QString());
}

QList<PostTile *> PostDock::tiles() const
{
    return m_order;
}

QSet<QString> PostDock::signedInSites() const
{
    QSet<QString> out;
    for (const LoginProvider site : LoginProvider::allCases()) {
        if (m_browser && m_browser->accounts()->status(site).isSignedIn())
            out.insert(site.rawValue());
    }
    return out;
}

// A sign-out ends what the lines under the list told of the state before it.
void PostDock::accountsChanged()
{
    const QSet<QString> now = signedInSites();
    const bool signedOut = !(m_signedInSites - now).isEmpty();
    m_signedInSites = now;
    if (signedOut) {
        m_deletedLine.clear();
        if (m_parts.complete())
            m_droppedKept = m_parts.history->keptNote();
    }
    syncActions();
}

bool PostDock::signedIn() const
{
    return m_browser && m_browser->accounts()->status(m_browser->selectedSite()).isSignedIn();
}

void PostDock::addressChanged()
{
    if (!m_parts.complete() || !m_desk)
        return;
    const std::optional<ScanStore::PostKey> page = m_parts.catalog->currentPage();
    m_desk->setFocused(PostDockModel::focusAfterNavigation(m_desk->focused(),
                                                           page ? std::optional<QString>(page->url) : std::nullopt));
    // Before the first fill, a refresh would bring the history in early (and the panel's read of it).
    if (m_appeared && !m_parts.jobs->working())
        m_desk->refresh();
}

void PostDock::modelPostsChanged()
{
    if (m_appeared && m_desk && !working())
        m_desk->refresh();
    rebuild();   // the live copies of a running queue
}

bool PostDock::working() const
{
    return m_parts.complete() && m_parts.jobs->working();
}

void PostDock::workingChanged()
{
    if (!m_parts.complete())
        return;
    if (!m_parts.jobs->working()) {
        m_parts.openPage->setSelectingPosts(true);
        if (m_desk && m_appeared)
            m_desk->refresh();
    }
    rebuild();
}

PostTile *PostDock::makeTile(const ChannelPost &post)
{
    auto *tile = new PostTile(post, m_images, m_grid);
    connect(tile, &PostTile::openRequested, this, [this](const ChannelPost &p) {
        if (m_desk && !m_locked && !working())
            m_desk->show(p, m_browser);
    });
    connect(tile, &PostTile::tickRequested, this, [this](const ChannelPost &p) {
        if (m_desk && !m_locked && !working())
            m_desk->toggle(p);
    });
    connect(tile, &PostTile::monitorRequested, this, [this](const QString &url, bool on) {
        if (m_locked || !m_parts.complete() || m_parts.jobs->working())
            return;
        if (monitor)
            monitor(url, on);
        else
            m_parts.catalog->setWatched(url, on);
    });
    connect(tile, &PostTile::removeRequested, this, [this](const ChannelPost &p) {
        if (!m_locked)
            removeFromList(m_parts, m_desk, p);
    });
    connect(tile, &PostTile::entered, this, [this](const QString &url) {
        m_hovered = url;
        rebuild();
    });
    connect(tile, &PostTile::left, this, [this](const QString &url) {
        m_hovered = PostDockModel::hoverAfterLeave(m_hovered, url);
        rebuild();
    });
    if (m_desk && m_desk->arrivals().contains(post.url))
        tile->arrive(m_desk->arrivals().value(post.url));
    tile->show();
    return tile;
}

std::pair<int, int> PostDock::placesInView(int count) const
{
    const QRect view = m_scroll->viewport()->rect().translated(0, m_scroll->verticalScrollBar()->value());
    const QList<QRect> cells = PostDockModel::grid(m_scroll->viewport()->width(), count);
    int first = -1;
    int last = -1;
    for (int i = 0; i < cells.size() && !view.isEmpty(); ++i) {
        if (!cells.at(i).intersects(view))
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    return {first, last};
}

void PostDock::rebuild()
{
    const QString site = siteKey();
    const QList<ChannelPost> posts = m_desk ? m_desk->posts(site) : QList<ChannelPost>();
    QList<ChannelPost> shown;
    QSet<QString> urls;
    for (const ChannelPost &post : PostDockModel::visible(posts, m_query)) {
        if (!urls.contains(post.url)) {
            urls.insert(post.url);
            shown.append(post);
        }
    }
    const QHash<QString, ChannelPost> live = m_parts.complete() ? PostDockModel::liveCopies(m_parts.catalog->rows())
                                                                : QHash<QString, ChannelPost>();
    const bool busy = working();
    PostTile::Look base;
    base.queueScan = m_parts.complete()
        && PostDockModel::queueScan(m_parts.jobs->touring(), m_parts.removal->progress().has_value());
    base.site = m_browser ? m_browser->selectedSite() : LoginProvider(LoginProvider::youtube);

    // The tiles in view and the first ones are made now; the others a few milliseconds a turn.
    const auto [firstInView, lastInView] = placesInView(int(shown.size()));
    QHash<QString, PostTile *> kept;
    QList<PostTile *> order;
    QList<int> places;
    bool more = false;
    for (int i = 0; i < shown.size(); ++i) {
        const ChannelPost &post = shown.at(i);
        const ChannelPost drawn = live.value(post.url, post);
        PostTile *tile = m_tiles.take(post.url);
        if (!tile) {
            const bool now = i < tilesAtOnce || (i >= firstInView && i <= lastInView)
                || (m_slicing && m_slice.elapsed() < tileSliceMs);
            if (!now) {
                more = true;
                continue;
            }
            tile = makeTile(drawn);
        }
        tile->setPost(drawn);
        PostTile::Look look = base;
        look.ticked = m_desk && m_desk->checked().contains(post.url);
        look.focused = m_desk && m_desk->focused() == post.url;
        look.hovered = m_hovered == post.url;
        tile->setLook(look);
        tile->setEnabled(PostDockModel::tileEnabled(m_locked, busy));
        kept.insert(post.url, tile);
        order.append(tile);
        places.append(i);
    }
    // A tile may be the sender of what led here: it goes once the event loop is back.
    for (PostTile *gone : std::as_const(m_tiles)) {
        gone->hide();
        gone->deleteLater();
    }
    m_tiles = kept;
    m_order = order;
    m_places = places;
    m_shown = int(shown.size());
    if (more)
        m_more.start();
    else
        m_more.stop();
    layoutGrid();
    syncHeader();
    syncActions();
}

void PostDock::layoutGrid()
{
    const int width = m_scroll->viewport()->width();
    // The grid holds every post shown, also those whose tiles are still to be made.
    const QList<QRect> cells = PostDockModel::grid(width, m_shown);
    for (int i = 0; i < m_order.size(); ++i)
        m_order[i]->setGeometry(cells.at(m_places.at(i)));
    m_grid->resize(width, cells.isEmpty() ? 0 : cells.last().bottom() + 1);
    m_empty->setGeometry(m_scroll->viewport()->rect());
}

QString PostDock::emptyHintText() const
{
    return m_empty->isVisibleTo(this) ? m_empty->text() : QString();
}

void PostDock::syncHeader()
{
    const QString site = siteKey();
    PostDockModel::HeaderInput in;
    if (m_desk) {
        in.count = int(m_desk->posts(site).size());
        in.ticked = int(m_desk->queue(site).size());
        in.allChecked = m_desk->isAllChecked(site);
    }
    in.locked = m_locked;
    in.working = working();
    const PostDockModel::Header h = PostDockModel::header(in);
    m_count->setVisible(h.showCount);
    m_count->setText(QString::number(in.count));
    m_selectAll->setVisible(h.showCount);
    m_deselectAll->setVisible(h.showCount);
    m_searchButton->setVisible(h.showCount);
    m_selectAll->setEnabled(h.selectAllEnabled);
    m_deselectAll->setEnabled(h.deselectAllEnabled);
}

void PostDock::syncActions()
{
    const QString site = siteKey();
    PostDockModel::ActionsInput in;
    in.siteName = m_browser ? m_browser->selectedSite().displayName()
                            : LoginProvider(LoginProvider::youtube).displayName();
    if (m_desk) {
        in.count = int(m_desk->posts(site).size());
        in.ticked = int(m_desk->queue(site).size());
    }
    in.signedIn = signedIn();
    in.locked = m_locked;
    if (m_parts.complete()) {
        const JobState &jobs = *m_parts.jobs;
        in.working = jobs.working();
        in.scanning = jobs.scanning();
        in.preparing = jobs.preparing();
        in.touring = jobs.touring();
        in.removing = m_parts.removal->progress().has_value();
        in.findingPosts = jobs.findingPosts();
        in.nothingMore = m_parts.catalog->discoveryStatus() == PostCatalog::nothingMoreToLoad();
        in.listedWhole = m_parts.catalog->listedWhole(site);
        const ScanStatusText::State scan = ScanStatusText::of(*m_parts.openPage, jobs, *m_parts.catalog);
        m_actions->setState(PostDockModel::actions(in), ScanStatusText::scanLine(scan),
                            ScanStatusText::scanFraction(scan));
        // Below discovery, a history that is off for the run stays in view, and so does its check
        // while nothing is saved to it yet.
        const QString notice = m_parts.history->notice();
        const bool historyOff = m_parts.catalog->discoveryStatus().isEmpty() && !notice.isEmpty();
        const QString checking = m_parts.catalog->discoveryStatus().isEmpty() && notice.isEmpty()
            ? m_parts.history->checking()
            : QString();
        // A finished deletion or check of posts says its result here until the next job starts,
        // also when it found nothing, under the list of the site it ended on: another site's list
        // is not what it tells about. Its own line: a lasting state standing after it may end
        // meanwhile.
        if (m_parts.removal->progress() || jobs.touring()) {
            m_deleting = true;
            m_deletedLine.clear();
        } else if (m_deleting && !jobs.working()) {
            m_deleting = false;
            m_deletedLine = m_parts.status->line().text;
            m_deletedSite = site;
        } else if (jobs.working()) {
            m_deletedLine.clear();
        }
        // The owner chose to wait for the history before the window closes: that stays in view.
        QString line = m_parts.history->closeNote();
        if (line.isEmpty())
            line = historyOff ? QStringLiteral("\u26A0 ") + notice : m_parts.catalog->discoveryStatus();
        if (line.isEmpty())
            line = checking;
        if (line.isEmpty() && m_deletedSite == site)
            line = m_deletedLine;
        // What became of the changes the last run kept for the history, once it was read.
        if (line.isEmpty() && m_parts.history->keptNote() != m_droppedKept)
            line = m_parts.history->keptNote();
        m_status->setFullText(line);
        m_statusRow->setVisible(!line.isEmpty());
        m_statusSpinner->setRunning(jobs.findingPosts() || !checking.isEmpty());
    } else {
        m_actions->setState(PostDockModel::actions(in), QString(), std::nullopt);
        m_statusRow->setVisible(false);
    }
    m_empty->setText(PostDockModel::emptyHint(in));
    // Until the history has filled the list, its emptiness says nothing.
    const bool fillWaits = m_parts.complete() && m_parts.catalog->fillWaits();
    m_empty->setVisible(m_appeared && !fillWaits && !m_empty->text().isEmpty());
}

bool PostDock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutGrid();
    if (watched == m_search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        setSearching(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PostDock::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Design::card());
}

QCoro::Task<bool> PostDock::removeFromList(DockParts parts, QPointer<PostDesk> desk, ChannelPost post)
{
    Alerts *alerts = parts.complete() && !parts.jobs->working() ? parts.alerts() : nullptr;
    if (!alerts)
        co_return false;
    const int answer = co_await alerts->ask(PostDockModel::removeQuestion(PostDockModel::name(post)));
    // The owner may have started something else while the question was open.
    if (!parts.complete() || answer != PostDockModel::removeButton || parts.jobs->working())
        co_return false;
    parts.catalog->forget(post.url);
    if (desk)
        desk->refresh();
    co_return true;
}

QString PostDock::statusText() const
{
    return m_statusRow->isVisibleTo(this) ? m_status->fullText() : QString();
}
