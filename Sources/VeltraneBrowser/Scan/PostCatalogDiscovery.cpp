// Finding the owner's posts on the signed-in sites: the channel's tabs or profile read in the
// browser, the posts found taken into the list (never one the owner forgot), and loading more.
#include "Scan/PostCatalog.h"

#include "Base/Lang.h"
#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "Browser/BrowserError.h"
#include "Page/SpamEngine.h"
#include "Scan/JobState.h"
#include "Scan/OpenPage.h"
#include "Scan/OwnerSettings.h"
#include "Store/PostKeys.h"

#include <QPointer>
#include <QUrl>

#include <utility>

namespace {

// The site's web root with no trailing slash; each address is built by appending a '/' and a path.
const QString kYouTubeHost = QStringLiteral("https://www.youtube.com");
const QString kInstagramHost = QStringLiteral("https://www.instagram.com");
// The timeout handed to the page load for each discovery page, in the same seconds the page load
// takes elsewhere.
constexpr double kPageBudget = 30;


// The single error every failed step of discover throws, naming the provider, so the caller sees
// one sign-in message whatever step failed.
BrowserError channelFailure(LoginProvider provider)
{
    const QString name = provider.displayName();
    return BrowserError(
        QCoreApplication::translate("PostCatalog", "Couldn't find your channel. Check your %1 sign-in.").arg(name));
}

// An owner's profile address as the page reported it: only a page of the site's own web host is
// opened.
bool isInstagramPage(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && url.host() == QLatin1String("www.instagram.com")
        && url.port() == -1 && url.userInfo().isEmpty();
}

}   // namespace

// Answers false without loading when a stop of the queue is pending or the page object is gone;
// otherwise answers whatever the page load answers.
QCoro::Task<bool> PostCatalog::openForDiscovery(QString url, double timeout)
{
    if (m_jobs.stop().queue || !m_page)
        co_return false;
    co_return co_await m_page->load(std::move(url), timeout);
}

// Reads the owner's posts for one provider into a listing of at most the limit, with `more` set
// when more may exist. Every failure before the posts are read throws the channel error. self is
// checked after each await because the catalog may be destroyed while suspended.
QCoro::Task<PostListing> PostCatalog::discover(LoginProvider provider, std::optional<int> limit)
{
    // No limit falls back to the owner's setting, and a negative one becomes 0. With 0 the merge
    // adds nothing and only the tabs' `more` flags decide `more`.
    const int effective = std::max(0, limit.value_or(m_settings.postLimit()));
    const BrowserError failure = channelFailure(provider);
    QPointer<PostCatalog> self(this);
    if (!m_engine || !m_browser)
        throw failure;

    // Instagram opens the home page, asks the page for the owner's profile address, checks it,
    // opens it and reads its posts. Errors from reading the posts here are not caught.
    if (provider == LoginProvider::instagram) {
        if (!co_await openForDiscovery(kInstagramHost + u'/', kPageBudget) || !self)
            throw failure;
        const std::optional<QString> profile = co_await m_engine->myProfile();
        if (!self || !profile || !isInstagramPage(*profile))
            throw failure;
        if (!co_await openForDiscovery(*profile, kPageBudget) || !self)
            throw failure;
        co_return co_await m_engine->myPosts(QStringLiteral("instagram"), effective);
    }

    // YouTube loads its /profile page, and the channel is taken from the address the current tab
    // shows once the load ends.
    if (!co_await openForDiscovery(kYouTubeHost + QStringLiteral("/profile"), kPageBudget) || !self)
        throw failure;
    BrowserTab *tab = m_browser ? m_browser->currentTab() : nullptr;
    const QUrl at = tab && tab->page() ? tab->page()->url() : QUrl();
    if (at.isEmpty())
        throw failure;
    // The encoded path parts go into the tab addresses as they are.
    const QStringList parts = at.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
    QString base;
    // For example, "/channel/UCx/featured" gives base ".../channel/UCx" and "/@name/videos" gives
    // ".../@name". Any other path throws.
    if (parts.size() >= 2 && parts.at(0) == QLatin1String("channel"))
        base = kYouTubeHost + QStringLiteral("/channel/") + parts.at(1);
    else if (!parts.isEmpty() && parts.at(0).startsWith(u'@'))
        base = kYouTubeHost + u'/' + parts.at(0);
    else
        throw failure;

    QList<QList<FoundPost>> lists;
    // The channel ends only where both tabs said so.
    bool more = false;
    // The videos tab, then the shorts tab. A pending stop ends the loop and a failed load skips
    // the tab; either sets `more`, because the channel was not read to its end.
    for (const QString &name : {QStringLiteral("videos"), QStringLiteral("shorts")}) {
        if (m_jobs.stop().queue) {
            more = true;
            break;
        }
        const bool loaded = co_await openForDiscovery(base + u'/' + name, kPageBudget);
        // If the catalog went away during the load, an empty listing is returned instead of
        // throwing.
        if (!self)
            co_return {};
        if (!loaded) {
            more = true;
            continue;
        }
        PostListing listing;
        try {
            listing = co_await m_engine->myPosts(QStringLiteral("youtube"), effective);
        } catch (const std::exception &) {
            // A tab that cannot be read counts as empty.
        }
        if (!self)
            co_return {};
        more = more || listing.more;
        lists.append(listing.posts);
    }
    QList<FoundPost> merged;
    QSet<QString> seen;
    // Interleaves by position: the i-th video, then the i-th short, skipping addresses already
    // taken. For example, videos [A,B] and shorts [C,A] with limit 2 give A, C, B. This is cut to
    // [A,C], and `more` is true because 3 > 2.
    for (int i = 0; i < effective; ++i) {
        for (const QList<FoundPost> &list : std::as_const(lists)) {
            if (i < list.size() && !seen.contains(list.at(i).url)) {
                seen.insert(list.at(i).url);
                merged.append(list.at(i));
            }
        }
    }
    co_return PostListing{merged.mid(0, effective), more || merged.size() > effective};
}

// Takes new posts into the store and into this run's found list, at most discoveredBatch of them,
// and answers how many were taken. Posts are skipped when they have no canonical key, are
// dismissed or forgotten, are already candidates, or repeat one earlier in `posts`.
int PostCatalog::addDiscovered(const QList<FoundPost> &posts, int *left)
{
    QSet<QString> known;
    for (const ChannelPost &p : candidates())
        known.insert(p.url);
    const QSet<QString> dismissed = this->dismissed();
    QList<ScanStore::Found> taken;
    // *left counts new posts beyond the batch; without `left`, the loop stops at the first such
    // post.
    if (left)
        *left = 0;
    for (const FoundPost &post : posts) {
        const std::optional<ScanStore::PostKey> key = PostKeys::canonical(post.url);
        if (!key || dismissed.contains(key->url) || known.contains(key->url))
            continue;
        // Recorded before the batch check, so a repeat beyond the batch is not counted twice in
        // *left.
        known.insert(key->url);
        if (taken.size() >= discoveredBatch) {
            if (!left)
                break;
            ++*left;
            continue;
        }
        // A reel's own address is kept: its key's /p/ form is not a page of every post.
        const std::optional<QString> address = post.url != key->url && post.url.startsWith(QLatin1String("https://"))
            ? std::optional(post.url)
            : std::nullopt;
        taken.append(ScanStore::Found{key->site, key->url, post.title,
                                      ChannelPost::thumbnailOf(key->site, key->url, {post.thumb}), address,
                                      post.comments});
    }
    // Nothing is written when no post was taken.
    if (!taken.isEmpty()) {
        m_store.addFound(taken);
        m_foundHere.append(taken);
    }
    return int(taken.size());
}

// The store's dismissed keys joined with the canonical keys of forgotten addresses. With a site,
// only that site's forgotten keys are added; without one, all are added. Forgotten addresses with
// no key are left out.
QSet<QString> PostCatalog::dismissed(const std::optional<QString> &site)
{
    QSet<QString> out = m_store.dismissed(site);
    for (const QString &url : std::as_const(m_forgotten)) {
        const std::optional<ScanStore::PostKey> key = PostKeys::canonical(url);
        if (key && (!site || key->site == *site))
            out.insert(key->url);
    }
    return out;
}

QString PostCatalog::nothingMoreToLoad()
{
    return tr("No more posts to load.");
}

QCoro::Task<int> PostCatalog::loadMore(LoginProvider provider)
{
    // Does nothing and answers 0 while another job runs, with no browser, or while an account is
    // signing in.
    if (m_jobs.working() || !m_browser || m_browser->accounts()->isAuthenticating())
        co_return 0;
    const QString name = provider.displayName();
    // An unsigned provider gets a sign-in prompt and is remembered in m_signInFor; no job starts.
    if (!providers().contains(provider)) {
        setDiscoveryStatus(tr("Sign in to %1 to load your posts.").arg(name));
        m_signInFor = provider;
        co_return 0;
    }
    // The browser is taken over first, so that a stop asked as soon as the load shows holds.
    emit browserNeeded();
    m_jobs.start(JobState::Job::discovery);
    setDiscoveryStatus(tr("Loading %1 posts…").arg(name));
    const QString site = provider.rawValue();
    int listed = 0;
    for (const ChannelPost &p : candidates())
        listed += p.site == site ? 1 : 0;
    // Asks for enough posts to pass those already listed and dismissed and still leave one batch
    // of new ones. For example, 10 listed and 3 dismissed ask for 13 plus discoveredBatch.
    const int limit = listed + int(dismissed(site).size()) + discoveredBatch;

    QPointer<PostCatalog> self(this);
    const QString stopped = tr("Loading stopped.");
    const QString nothing = nothingMoreToLoad();
    int added = 0;
    QString text;
    // The site loses its "listed whole" mark before loading. It gets the mark back only when the
    // discovery reported no more, nothing was left over beyond the batch, and no stop came.
    m_listedWhole.remove(site);
    try {
        const PostListing found = co_await discover(provider, limit);
        if (!self)
            co_return 0;
        int left = 0;
        added = addDiscovered(found.posts, &left);
        if (!found.more && left == 0 && !m_jobs.stop().queue)
            m_listedWhole.insert(site);
        // A stop wins. An empty status shows that posts were added; otherwise the no-more text is
        // shown.
        text = m_jobs.stop().queue ? stopped : added > 0 ? QString() : nothing;
    } catch (const BrowserError &e) {
        if (!self)
            co_return 0;
        const QString message = localizedSiteMessage(e.description());
        // An error whose text has no localized form falls back to the no-more text.
        text = m_jobs.stop().queue ? stopped : !message.isEmpty() ? message : nothing;
    } catch (const std::exception &e) {
        if (!self)
            co_return 0;
        const QString message = localizedSiteMessage(QString::fromUtf8(e.what()));
        text = m_jobs.stop().queue ? stopped : !message.isEmpty() ? message : nothing;
    }
    // Reached on every path where the catalog still exists, so the discovery job always ends
    // there.
    setDiscoveryStatus(text);
    m_jobs.end(JobState::Job::discovery);
    co_return added;
}

void PostCatalog::stopLoading()
{
    // Acts only while posts are being found. The stop flag is read by openForDiscovery and the tab
    // loop, and the engine is told to stop reading the page.
    if (!m_jobs.findingPosts())
        return;
    m_jobs.stop().queue = true;
    if (m_engine)
        m_engine->stopReadingPosts();
}
