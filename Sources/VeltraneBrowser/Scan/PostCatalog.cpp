// The post list: its rows, the candidates, the fill from the history and what the owner forgot,
// monitoring and the history read for the statistics sheet. Finding posts on the sites is
// PostCatalogDiscovery.cpp's.
#include "Scan/PostCatalog.h"

#include "Base/ImageStore.h"
#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "Scan/JobState.h"
#include "Scan/OpenPage.h"
#include "Scan/OwnerSettings.h"
#include "Service/VeltraneAccount.h"
#include "Sites/AuthPolicy.h"
#include "Store/PostKeys.h"
#include "Store/ReadPriority.h"

#include <QPointer>
#include <QThreadPool>

#include <utility>

namespace {

constexpr int kStoredRows = 200;

ChannelPost freshRow(const QString &site, const QString &url, const QString &title,
                     const std::optional<QString> &thumbnail, const std::optional<QString> &address = std::nullopt,
                     const std::optional<qint64> &comments = std::nullopt)
{
    ChannelPost row;
    row.address = address;
    row.siteComments = comments;
    row.site = site;
    row.url = url;
    row.title = title;
    row.thumbnail = thumbnail;
    return row;
}

}   // namespace

PostCatalog::PostCatalog(ScanStore &store, JobState &jobs, const OwnerSettings &settings, VeltraneAccount *account,
                         Browser *browser, SpamEngine *engine, OpenPage *page, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_jobs(jobs)
    , m_settings(settings)
    , m_account(account)
    , m_browser(browser)
    , m_engine(engine)
    , m_page(page)
{
    // Another sign-in may be another channel; a status that asks for a sign-in holds only while
    // the site is signed out, and what the last load said holds no longer once a site is.
    if (m_browser && m_browser->accounts()) {
        for (const LoginProvider site : providers())
            m_signedIn.insert(site.rawValue());
        connect(m_browser->accounts(), &AccountSession::statusesChanged, this, [this] {
            QSet<QString> signedIn;
            for (const LoginProvider site : providers())
                signedIn.insert(site.rawValue());
            m_listedWhole &= signedIn;
            const bool signedOut = !(m_signedIn - signedIn).isEmpty();
            m_signedIn = signedIn;
            if ((m_signInFor && providers().contains(*m_signInFor)) || (signedOut && !m_jobs.findingPosts()))
                setDiscoveryStatus(QString());
        });
    }
}

void PostCatalog::setDiscoveryStatus(const QString &text)
{
    m_signInFor.reset();
    if (m_discoveryStatus == text)
        return;
    m_discoveryStatus = text;
    emit discoveryStatusChanged();
}

bool PostCatalog::hasToken() const
{
    return m_account && m_account->hasToken();
}

std::optional<ScanStore::PostKey> PostCatalog::currentPage() const
{
    if (!m_browser || m_browser->loadFailed())
        return std::nullopt;
    return PostKeys::canonical(m_browser->address());
}

std::optional<ChannelPost> PostCatalog::currentRow() const
{
    const std::optional<ScanStore::PostKey> page = currentPage();
    if (!page)
        return std::nullopt;
    return rowOf(page->url);
}

void PostCatalog::setRows(const QList<ChannelPost> &rows)
{
    if (m_rows == rows)
        return;
    m_rows = rows;
    emit rowsChanged();
}

void PostCatalog::setRow(const QString &url, const std::function<void(ChannelPost &)> &change)
{
    QList<ChannelPost> rows = m_rows;
    for (ChannelPost &row : rows) {
        if (row.url == url) {
            change(row);
            setRows(rows);
            return;
        }
    }
}

void PostCatalog::takeCounts(const QString &url, const ScanStore::Counts &counts)
{
    for (ChannelPost &row : m_rows) {
        if (row.url != url)
            continue;
        if (row.total != counts.total || row.flagged != counts.flagged) {
            row.total = counts.total;
            row.flagged = counts.flagged;
            emit rowsChanged();
        }
        return;
    }
}

std::optional<ChannelPost> PostCatalog::rowOf(const QString &url) const
{
    for (const ChannelPost &row : m_rows) {
        if (row.url == url)
            return row;
    }
    return std::nullopt;
}

void PostCatalog::listPost(const ScanStore::Post &post, int added)
{
    ChannelPost fresh = row(post, ChannelPost::State::done);
    fresh.added = added;
    m_forgotten.remove(post.url);   // scanned again since
    QList<ChannelPost> rows = m_rows;
    qsizetype at = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).url == post.url) {
            at = i;
            break;
        }
    }
    if (m_jobs.touring()) {
        // A job over several posts keeps its queue's order and takes in no other post.
        if (at < 0)
            return;
        fresh.note = rows.at(at).note;
        rows[at] = fresh;
    } else {
        // The post just scanned moves to the top.
        if (at >= 0)
            rows.removeAt(at);
        rows.prepend(fresh);
    }
    setRows(rows);
}

ChannelPost PostCatalog::row(const ScanStore::Post &post, ChannelPost::State state)
{
    ChannelPost out;
    out.site = post.site;
    out.url = post.url;
    // Named by its page's title in an earlier run: the caption within it.
    out.title = post.site == QLatin1String("instagram") && post.title.contains(QLatin1String(" on Instagram: \""))
        ? PostKeys::cleanTitle(post.title)
        : post.title;
    out.state = state;
    out.total = post.total;
    out.flagged = post.flagged;
    out.watched = post.watched;
    out.deleted = post.deleted;
    out.address = post.address;
    out.partial = post.partial;
    if (post.scannedAt.isValid() && post.scannedAt.toMSecsSinceEpoch() > 0)
        out.scannedAt = post.scannedAt;
    out.thumbnail = post.thumbnail ? post.thumbnail : ChannelPost::thumbnailOf(post.site, post.url, {});
    return out;
}

QList<LoginProvider> PostCatalog::providers() const
{
    QList<LoginProvider> out;
    if (!m_browser)
        return out;
    const QHash<LoginProvider, LoginStatus> statuses = m_browser->accounts()->statuses();
    for (const LoginProvider site : {LoginProvider(LoginProvider::youtube), LoginProvider(LoginProvider::instagram)}) {
        const auto it = statuses.constFind(site);
        if (it != statuses.constEnd() && (*it == LoginStatus::savedSession || *it == LoginStatus::signedIn))
            out.append(site);
    }
    return out;
}

// ---- the post list's candidates ----------------------------------------------------------------

QList<ChannelPost> PostCatalog::candidates()
{
    QList<ChannelPost> list = m_rows;
    QSet<QString> known;
    for (const ChannelPost &p : std::as_const(m_rows))
        known.insert(p.url);
    const Stored *stored = storedNow();
    const QList<ScanStore::Found> found = stored ? stored->found : m_store.found();
    // A post monitored before its first check is stored without the count its site's list gave.
    QHash<QString, qint64> siteCounts;
    for (const ScanStore::Found &f : found) {
        if (const std::optional<ScanStore::PostKey> key = PostKeys::canonical(f.url); key && f.comments)
            siteCounts.insert(key->url, *f.comments);
    }
    QSet<QString> listed;
    const QList<ScanStore::Post> posts = stored ? stored->posts : m_store.posts(kStoredRows);
    for (const ScanStore::Post &post : posts) {
        if (m_forgotten.contains(post.url))
            continue;
        listed.insert(post.url);
        if (known.contains(post.url))
            continue;
        ChannelPost r = row(post, ChannelPost::State::done);
        if (const auto count = siteCounts.constFind(post.url); !r.scannedAt && count != siteCounts.cend())
            r.siteComments = *count;
        list.append(r);
    }
    known.unite(listed);
    // The posts found this run follow those the history gives back: a history that cannot be
    // read yet (another program keeps it locked) holds them back, the list does not.
    for (const ScanStore::Found &found : found + m_foundHere) {
        // One row per post, also for a found address written in another form.
        const std::optional<ScanStore::PostKey> key = PostKeys::canonical(found.url);
        if (!key || known.contains(key->url) || m_forgotten.contains(key->url))
            continue;
        known.insert(key->url);
        list.append(freshRow(key->site, key->url, found.title, found.thumbnail, found.address, found.comments));
    }
    const std::optional<ScanStore::PostKey> page = currentPage();
    if (m_dismissedPage && (!page || *m_dismissedPage != page->url))
        m_dismissedPage.reset();
    if (page && page->url != m_dismissedPage && !known.contains(page->url)) {
        const QString title = m_browser ? PostKeys::cleanTitle(m_browser->title()) : QString();
        const std::optional<QString> thumb = m_page && m_page->info() ? m_page->info()->thumbnail : std::nullopt;
        list.prepend(freshRow(page->site, page->url, title, ChannelPost::thumbnailOf(page->site, page->url, {thumb})));
    } else if (page && m_browser) {
        // Listed while its page had no title yet (a link followed, a history that took nothing):
        // named by its own title once the page has one.
        for (ChannelPost &p : list) {
            if (p.url == page->url && p.title.isEmpty())
                p.title = PostKeys::cleanTitle(m_browser->title());
        }
    }
    return list;
}

void PostCatalog::loadHistory()
{
    m_historyAsked = true;
    if (!m_rows.isEmpty() || m_jobs.touring())
        return;
    if (m_readingStored) {
        m_fillWhenRead = true;
        return;
    }
    fillFromHistory();
}

void PostCatalog::addStored()
{
    if (m_historyAsked && !m_jobs.touring())
        fillFromHistory(true);
    // A held write may have changed what the list shows without changing its rows (a post found).
    emit storedChanged();
}

void PostCatalog::fillFromHistory(bool inHistoryOrder)
{
    const Stored *stored = storedNow();
    const QList<ScanStore::Post> posts = stored ? stored->posts : m_store.posts(kStoredRows);
    QHash<QString, qsizetype> listed;
    listed.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        listed.insert(m_rows.at(i).url, i);
    // The posts new to the list, each before the listed row it comes before in the history
    // (inHistoryOrder), the rest after the rows.
    QHash<qsizetype, QList<ChannelPost>> before;
    QList<ChannelPost> after;
    QSet<QString> taken;
    for (const ScanStore::Post &post : posts) {
        if (const auto at = listed.constFind(post.url); at != listed.cend()) {
            if (inHistoryOrder && !after.isEmpty())
                before[*at].append(std::exchange(after, {}));
        } else if (!m_forgotten.contains(post.url) && !taken.contains(post.url)) {
            taken.insert(post.url);
            after.append(row(post, ChannelPost::State::done));
        }
    }
    QList<ChannelPost> rows;
    // Room for all at once: the first fill is one turn of the window, and a list grown a post at
    // a time moved every post it held on each growth.
    rows.reserve(m_rows.size() + taken.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (const auto it = before.constFind(i); it != before.cend())
            rows.append(*it);
        rows.append(m_rows.at(i));
    }
    rows.append(after);
    setRows(rows);
    emit filled();
}

void PostCatalog::readStoredAside()
{
    if (m_readingStored || m_store.path() == QStringLiteral(":memory:"))
        return;
    const std::optional<ScanStore::Mark> mark = m_store.mark();
    if (!mark)
        return;
    m_readingStored = true;
    QPointer<PostCatalog> receiver(this);
    QThreadPool::globalInstance()->start([receiver, path = m_store.path(), mark = *mark] {
        std::optional<Stored> read;
        {
            // The post list's fill waits for it: the rereads that follow the history's changes give way.
            const ReadPriority::Ahead ahead;
            ScanStore reader(path, ScanStore::Access::readOnly);
            if (reader.isOpen()) {
                read = Stored{mark, reader.posts(kStoredRows), reader.found()};
                // A read that failed part way says nothing of the history.
                if (!reader.lastError().isEmpty())
                    read.reset();
            }
        }
        QMetaObject::invokeMethod(
            receiver,
            [receiver, read] {
            if (receiver)
                receiver->takeStored(read);
            },
            Qt::QueuedConnection);
    });
}

void PostCatalog::takeStored(const std::optional<Stored> &read)
{
    m_readingStored = false;
    m_stored = read;
    // The first fill waited for them (rows listed meanwhile stay first, as a scan's would after it).
    if (std::exchange(m_fillWhenRead, false) && !m_jobs.touring())
        fillFromHistory();
}

const PostCatalog::Stored *PostCatalog::storedNow()
{
    if (!m_stored)
        return nullptr;
    const std::optional<ScanStore::Mark> now = m_store.mark();
    if (now && *now == m_stored->mark)
        return &*m_stored;
    // Written since: read here from now on.
    m_stored.reset();
    return nullptr;
}

void PostCatalog::dropExpired()
{
    if (m_jobs.touring())
        return;
    const QDateTime cutoff = QDateTime::currentDateTime().addDays(-m_store.keepDays());
    QList<ChannelPost> kept;
    for (const ChannelPost &p : std::as_const(m_rows)) {
        if (!(p.scannedAt && *p.scannedAt < cutoff && !m_store.post(p.url)))
            kept.append(p);
    }
    if (kept.size() != m_rows.size())
        setRows(kept);
}

void PostCatalog::forget(const QString &url)
{
    if (m_jobs.working())
        return;
    // The history may hold the write until another program lets go of it, reading the post back
    // meanwhile: the list leaves it out all the same.
    const std::optional<ScanStore::PostKey> forgotten = PostKeys::canonical(url);
    m_forgotten.insert(forgotten ? forgotten->url : url);
    m_store.forget(url);
    m_foundHere.removeIf([&url, key = PostKeys::canonical(url)](const ScanStore::Found &f) {
        return f.url == url || (key && PostKeys::canonical(f.url) == key);
    });
    QList<ChannelPost> kept;
    for (const ChannelPost &p : std::as_const(m_rows)) {
        if (p.url != url)
            kept.append(p);
    }
    setRows(kept);
    // Discovery must not bring the post back, nor the post list the open page.
    if (const std::optional<ScanStore::PostKey> key = PostKeys::canonical(url)) {
        m_store.dismiss(key->site, key->url, QDateTime::currentDateTime());
        const std::optional<ScanStore::PostKey> page = currentPage();
        if (page && page->url == key->url)
            m_dismissedPage = key->url;
    }
    emit runsChanged();
    emit totalsChanged();
}

// ---- monitoring --------------------------------------------------------------------------------

bool PostCatalog::setWatched(const QString &url, bool on)
{
    if (on && !hasToken()) {
        // Monitoring needs the service account: the request waits for the sign-in.
        m_pendingMonitor = url;
        emit accountNeeded();
        return false;
    }
    const std::optional<ScanStore::PostKey> key = PostKeys::canonical(url);
    // Rows and stored posts are filed under the canonical address.
    const QString target = key ? key->url : url;
    QList<ChannelPost> rows = m_rows;
    if (on) {
        m_forgotten.remove(target);   // monitoring takes it off the dismissed list too
        if (key) {
            const std::optional<ScanStore::PostKey> page = currentPage();
            const bool open = page && *page == *key;
            const std::optional<QString> thumb = open && m_page && m_page->info() ? m_page->info()->thumbnail
                                                                                  : std::nullopt;
            const std::optional<QString> thumbnail = ChannelPost::thumbnailOf(key->site, key->url, {thumb});
            const QString title = open && m_browser ? PostKeys::cleanTitle(m_browser->title()) : QString();
            if (m_store.isOpen() || m_store.awaitsCheck())
                m_store.watch(key->site, key->url, title, thumbnail);
            if (thumbnail)
                ImageStore::shared().prefetch(*thumbnail);
        } else if (m_store.isOpen() || m_store.awaitsCheck()) {
            m_store.setWatched(url, true);
        }
        bool listed = false;
        for (ChannelPost &p : rows) {
            if (p.url == target) {
                p.watched = true;
                listed = true;
                break;
            }
        }
        if (!listed) {
            if (const std::optional<ScanStore::Post> post = m_store.post(target))
                rows.prepend(row(*post, ChannelPost::State::done));
        }
    } else {
        m_store.setWatched(target, false);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.at(i).url != target)
                continue;
            if (!rows.at(i).scannedAt && !m_jobs.touring())
                rows.removeAt(i);
            else
                rows[i].watched = false;
            break;
        }
    }
    setRows(rows);
    emit totalsChanged();
    return true;
}

void PostCatalog::finishPendingMonitor()
{
    if (!m_pendingMonitor)
        return;
    const QString url = *m_pendingMonitor;
    m_pendingMonitor = std::nullopt;
    if (hasToken())
        setWatched(url, true);
}

// ---- the history ------------------------------------------------------------------------------

PostCatalog::DashboardData PostCatalog::dashboard(int days, const QDateTime &now) const
{
    return dashboardOf(m_store, days, now);
}

PostCatalog::DashboardData PostCatalog::dashboardOf(ScanStore &store, int days, const QDateTime &now)
{
    DashboardData data;
    data.stats = store.stats();
    for (const LoginProvider site : LoginProvider::allCases())
        data.bySite.insert(site.rawValue(), store.stats(site.rawValue()));
    data.daily = store.daily(days, now);
    data.topPosts = store.topPosts(5);
    data.topAuthors = store.topAuthors(5);
    data.recent = store.recentDeleted(10);
    for (const ScanStore::Post &post : store.posts(200))
        data.posts.insert(post.url, post);
    return data;
}

void PostCatalog::dashboardAside(int days, const QDateTime &now, QObject *context,
                                 std::function<void(const DashboardData &)> done) const
{
    ScanStore *store = &m_store;
    QPointer<QObject> receiver(context);
    // Each query is quick, but together they would hold the window on a long history.
    if (!store->isOpen() || store->path() == QStringLiteral(":memory:")) {
        const DashboardData data = dashboard(days, now);
        QMetaObject::invokeMethod(
            context,
            [receiver, done, data] {
            if (receiver)
                done(data);
            },
            Qt::QueuedConnection);
        return;
    }
    const QString path = store->path();
    QThreadPool::globalInstance()->start([receiver, done, path, days, now] {
        DashboardData data;
        {
            // The owner waits for it: the rereads that follow the history's changes give way.
            const ReadPriority::Ahead ahead;
            ScanStore reader(path, ScanStore::Access::readOnly);
            data = dashboardOf(reader, days, now);
        }
        QMetaObject::invokeMethod(
            receiver,
            [receiver, done, data] {
            if (receiver)
                done(data);
            },
            Qt::QueuedConnection);
    });
}

bool PostCatalog::clearHistory()
{
    if (m_jobs.working())
        return false;
    if (!m_store.clear(true))
        return false;
    m_listedWhole.clear();
    m_foundHere.clear();
    ImageStore::shared().clear();
    // Monitored posts stay in the store, so they stay in the list.
    QList<ChannelPost> kept;
    for (const ChannelPost &row : std::as_const(m_rows)) {
        if (const std::optional<ScanStore::Post> stored = m_store.post(row.url)) {
            ChannelPost fresh = row;
            fresh.total = stored->total;
            fresh.flagged = stored->flagged;
            fresh.deleted = stored->deleted;
            fresh.watched = stored->watched;
            kept.append(fresh);
        }
    }
    setRows(kept);
    emit totalsChanged();
    emit runsChanged();
    emit deletionsChanged();
    return true;
}
