/*
 * Tracks each login provider's sign-in state for one web profile. It mirrors the profile's
 * cookies: it starts from the stored cookie file or an earlier session's mirror, then follows the
 * cookie store's add and remove reports. It debounces changes into a scan that marks providers
 * savedSession or signedOut. It follows the main view's navigation to decide when a sign-in has
 * begun and what its status is, and runs a probe script in the page to confirm signed in, signed
 * out or blocked. Sign-out is a coroutine: blank the site's views, clear each origin's page
 * storage, delete the site's cookies, then check again. attach() must name a main view before
 * signIn() does anything, and m_clearing holds off sign-in, scans and probes while a sign-out
 * runs.
 */
#include "Browser/AccountSession.h"

#include "Sites/AuthPolicy.h"
#include "Browser/BrowserPage.h"
#include "Browser/StoredCookies.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QSet>
#include <QWebEngineScript>
#include <QWebEngineCookieStore>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QCoro/QCoroTimer>

using namespace std::chrono_literals;

namespace {

// The outer optional being set means an override is active. Its inner value may itself be nullopt,
// so setProbeScript(nullopt) turns probing off rather than restoring the bundled script;
// resetProbeScript() restores it.
std::optional<std::optional<QString>> &probeOverride()
{
    static std::optional<std::optional<QString>> value;
    return value;
}

// Identifies a cookie by name, domain and path, ignoring value and expiry. A re-added cookie
// therefore replaces its old entry instead of adding a duplicate.
bool sameCookie(const QNetworkCookie &a, const QNetworkCookie &b)
{
    return a.name() == b.name() && a.domain() == b.domain() && a.path() == b.path();
}

// What the engine reported of each live profile's cookies. It reports a cookie once, to whoever
// listened when it loaded: a session made later on the same profile (another window) starts here.
QHash<const QWebEngineProfile *, QList<QNetworkCookie>> &profileCookies()
{
    static QHash<const QWebEngineProfile *, QList<QNetworkCookie>> value;
    return value;
}

void followProfile(QWebEngineProfile *profile, const QList<QNetworkCookie> &initial)
{
    // Each profile is followed once. A later call for the same profile keeps the existing list and
    // does not connect the store again.
    if (profileCookies().contains(profile))
        return;
    profileCookies().insert(profile, initial);
    QWebEngineCookieStore *store = profile->cookieStore();
    // These handlers use the profile as their context object, so they stop with it. The destroyed
    // handler drops the profile's entry from the shared mirror.
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, profile, [profile](const QNetworkCookie &cookie) {
        QList<QNetworkCookie> &list = profileCookies()[profile];
        list.removeIf([&](const QNetworkCookie &c) { return sameCookie(c, cookie); });
        list.append(cookie);
    });
    QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, profile, [profile](const QNetworkCookie &cookie) {
        profileCookies()[profile].removeIf([&](const QNetworkCookie &c) { return sameCookie(c, cookie); });
    });
    QObject::connect(profile, &QObject::destroyed, [profile] { profileCookies().remove(profile); });
}

QString removalText(LoginProvider provider)
{
    return QCoreApplication::translate("AccountSession", "Removed the in-app sign-in for %1.")
        .arg(provider.displayName());
}

QString incompleteRemovalText(LoginProvider provider)
{
    return QCoreApplication::translate(
               "AccountSession", "Sign-out of %1 did not complete: its sign-in is still stored. Please try again.")
        .arg(provider.displayName());
}

QString uncleared(LoginProvider provider, const QStringList &hosts)
{
    return QCoreApplication::translate("AccountSession",
                                       "Sign-out of %1 did not complete: the site data of %2 could not be cleared, "
                                       "so you are still signed in. Please try again.")
        .arg(provider.displayName(), hosts.join(QStringLiteral(", ")));
}

// Page storage (local and session storage, databases, caches, service workers) of the
// document's origin; sets window.__vtCleared when done.
const char defaultClearScript[] = R"JS(
(() => {
  const quiet = (f) => { try { return Promise.resolve(f()).catch(() => {}); } catch (e) { return Promise.resolve(); } };
  Promise.all([
    quiet(() => localStorage.clear()),
    quiet(() => sessionStorage.clear()),
    quiet(() => indexedDB.databases().then(dbs => Promise.all(dbs.map(db => new Promise(done => {
      const r = indexedDB.deleteDatabase(db.name); r.onsuccess = r.onerror = r.onblocked = () => done();
    }))))),
    quiet(() => caches.keys().then(keys => Promise.all(keys.map(k => caches.delete(k))))),
    quiet(() => navigator.serviceWorker.getRegistrations().then(rs => Promise.all(rs.map(r => r.unregister())))),
  ]).then(() => { window.__vtCleared = true; });
  return true;
})()
)JS";

// The origins whose page storage belongs to a site.
QStringList storageHosts(LoginProvider provider)
{
    if (provider == LoginProvider::youtube)
        return {SiteHosts::youtubeWww,      SiteHosts::youtube,      QStringLiteral("m.youtube.com"),
                SiteHosts::youtubeAccounts, SiteHosts::googleSignIn, QStringLiteral("www.google.com")};
    return {SiteHosts::instagramWww, SiteHosts::instagram, SiteHosts::facebookWww, SiteHosts::facebook,
            SiteHosts::facebookMobile};
}

}   // namespace

AccountSession::AccountSession(QWebEngineProfile *dataStore, QObject *parent)
    : QObject(parent)
    , m_dataStore(dataStore)
{
    // The refresh timer is single-shot: each refresh() restarts it, and only the last view and
    // delay requested take effect.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setTimerType(Qt::PreciseTimer);
    // QPointer goes null if the view was destroyed, so a timer firing after that probes nothing.
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] {
        if (m_refreshView)
            inspect(m_refreshView);
    });
    m_cookieTimer.setSingleShot(true);
    m_cookieTimer.setTimerType(Qt::PreciseTimer);
    m_cookieTimer.setInterval(200);
    // After 200 ms with no further cookie reports, the statuses are rescanned from the mirror, and
    // the main view is probed 250 ms later.
    connect(&m_cookieTimer, &QTimer::timeout, this, [this] {
        refreshCookies();
        if (m_mainWebView)
            refresh(m_mainWebView, 250);
    });

    // These are the defaults for how signOut deletes one cookie and which script it runs to clear
    // page storage.
    deleteCookie = [this](const QNetworkCookie &cookie) { m_dataStore->cookieStore()->deleteCookie(cookie); };
    clearStorageScript = QString::fromLatin1(defaultClearScript);

    // The file tells the truth only before the engine has used the profile in this process: it
    // writes its changes in batches.
    static QSet<QString> readPaths;
    const QString storage = m_dataStore->persistentStoragePath();
    // A session created later on a profile already being followed takes over that profile's
    // mirror. Otherwise the file is read at most once per storage path per process. An
    // off-the-record profile, or a path read before whose profile is gone, starts empty until the
    // store's reports arrive.
    if (profileCookies().contains(m_dataStore)) {
        m_cookies = profileCookies().value(m_dataStore);
    } else if (!m_dataStore->isOffTheRecord() && !readPaths.contains(storage)) {
        readPaths.insert(storage);
        m_cookies = StoredCookies::read(storage);
    }
    // This passes the starting list; it has no effect if the profile is already followed.
    followProfile(m_dataStore, m_cookies);
    QWebEngineCookieStore *store = m_dataStore->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, &AccountSession::cookieAdded);
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, &AccountSession::cookieRemoved);
    // The store reports every cookie it holds through cookieAdded, which fills the mirror and
    // restarts the debounce.
    store->loadAllCookies();
    // The first scan, after the debounce: any burst of reports at start restarts it.
    m_cookieTimer.start();
}

AccountSession::~AccountSession() = default;

LoginStatus AccountSession::status(LoginProvider provider) const
{
    // A provider never given a status reads as unknown.
    return m_statuses.value(provider, LoginStatus::unknown);
}

// Emits only on a real change, so repeated scans reporting the same status stay quiet.
void AccountSession::setStatus(LoginStatus status, LoginProvider provider)
{
    const auto it = m_statuses.constFind(provider);
    if (it != m_statuses.cend() && *it == status)
        return;
    m_statuses.insert(provider, status);
    emit statusesChanged();
}

void AccountSession::setMessage(const QString &text)
{
    // Emits even when the text is unchanged.
    m_message = text;
    emit messageChanged();
}

void AccountSession::setActiveProvider(const std::optional<LoginProvider> &provider)
{
    if (m_activeProvider == provider)
        return;
    m_activeProvider = provider;
    emit activeProviderChanged();
}

void AccountSession::setClearing(const std::optional<LoginProvider> &provider)
{
    if (m_clearing == provider)
        return;
    m_clearing = provider;
    emit clearingChanged();
}

void AccountSession::attach(BrowserPage *view)
{
    // A pending sign-in belongs to one view, so switching the main view drops it, and also forgets
    // the owner's sign-in request.
    if (m_pendingSignIn && m_pendingSignIn->view != view)
        m_pendingSignIn.reset();
    m_refreshTimer.stop();
    // Bumping the generation makes any probe reply already on its way be ignored.
    ++m_probeGeneration;
    if (view != m_mainWebView)
        m_ownerAsked.reset();
    m_mainWebView = view;
    // The list keeps every attached view still alive, not only the main one, so that signOut can
    // blank all of them.
    m_attachedViews.removeIf([](const QPointer<BrowserPage> &p) { return p.isNull(); });
    if (view && !m_attachedViews.contains(view))
        m_attachedViews.append(view);
}

void AccountSession::signIn(LoginProvider provider, const std::optional<QUrl> &returnTo)
{
    if (m_clearing || !m_mainWebView)
        return;
    // The login URL is built first so that navigationChanged can treat the load as
    // owner-requested.
    const QUrl url = provider.loginURL(returnTo);
    m_ownerAsked = provider;
    // Since m_ownerAsked now equals the provider, the status can become signingIn before the load
    // starts, if the login URL counts as a sign-in page. m_pendingSignIn is set afterwards, so
    // this call does not see it.
    navigationChanged(url);
    m_pendingSignIn = PendingSignIn{m_mainWebView};
    m_mainWebView->open(url);
}

void AccountSession::navigationChanged(const std::optional<QUrl> &url)
{
    // While the pending view is still the main view and still loading, reports of non-sign-in
    // pages are ignored and settleSignIn decides later; a sign-in page goes through. If the view
    // changed or stopped loading, the pending sign-in is dropped.
    if (m_pendingSignIn) {
        BrowserPage *view = m_pendingSignIn->view;
        if (view && view == m_mainWebView && view->isLoading()) {
            if (!url || !AuthPolicy::isAuthentication(*url))
                return;   // decided when the view settles
        } else {
            m_pendingSignIn.reset();
        }
    }
    m_probeRetries = 0;
    std::optional<LoginProvider> shown;
    if (url && AuthPolicy::isAuthentication(*url))
        shown = AuthPolicy::provider(*url);
    // The owner's request is taken by the sign-in page it loads; a report of another page while
    // the main page still loads may be the late one of the page it leaves.
    const std::optional<LoginProvider> asked = m_ownerAsked;
    if (shown || !m_mainWebView || !m_mainWebView->isLoading())
        m_ownerAsked.reset();
    // A sign-in page the site showed by itself is kept until the next report, then used up here.
    // If that next report is a different path of the same provider's sign-in, the owner moved on
    // from it and the sign-in begins.
    const std::optional<QUrl> idle = std::exchange(m_idleSignIn, std::nullopt);
    m_signInShown = shown;
    // A sign-in goes on through the site's own pages once begun. It begins when the owner asks
    // for a sign-in page, at a page that refuses it or asks for more, or when the site's sign-in
    // page gives way to another of its pages (the owner sent the form); a site showing its
    // sign-in page by itself begins none: the owner may not mean to sign in at all.
    const bool begun = shown
        && (m_activeProvider == shown || asked == shown || AuthPolicy::isBlocked(*url)
            || AuthPolicy::needsVerification(*url)
            || (idle && AuthPolicy::provider(*idle) == shown
                && idle->path(QUrl::FullyDecoded) != url->path(QUrl::FullyDecoded)));
    // A sign-in page that has not begun a sign-in is remembered for the next report.
    if (shown && !begun)
        m_idleSignIn = *url;
    const std::optional<LoginProvider> next = begun ? shown : std::nullopt;
    // Leaving an active sign-in resets its status to unknown and clears the message. The cookie
    // scan is queued for the next event-loop turn, so it runs after setActiveProvider below;
    // refreshCookies skips the active provider.
    if (m_activeProvider && m_activeProvider != next) {
        setStatus(LoginStatus::unknown, *m_activeProvider);
        setMessage(QString());
        QTimer::singleShot(0, this, [this] { refreshCookies(); });
    }
    setActiveProvider(next);
    if (!url || !next)
        return;
    // Blocked takes precedence over verification, which takes precedence over signingIn. The
    // message is cleared only when it holds text, to avoid a needless signal.
    if (AuthPolicy::isBlocked(*url)) {
        setStatus(LoginStatus::blocked, *next);
        setMessage(tr("The service restricted in-app sign-in."));
    } else if (AuthPolicy::needsVerification(*url)) {
        setStatus(LoginStatus::verification, *next);
        setMessage(tr("Complete the extra verification in the web view."));
    } else {
        setStatus(LoginStatus::signingIn, *next);
        if (!m_message.isEmpty())
            setMessage(QString());
    }
}

void AccountSession::navigationRequested(BrowserPage *view, const QUrl &url, bool byOwner)
{
    // Only an owner-initiated load of a sign-in page in the main view counts as asking; a load
    // started by a page script or a redirect does not.
    if (view == m_mainWebView && byOwner && AuthPolicy::isAuthentication(url))
        m_ownerAsked = AuthPolicy::provider(url);
}

void AccountSession::openingPage(const QUrl &url)
{
    // During a sign-out nothing is tracked. Sign-in pages wait for their own load report, while
    // any other page drops the pending sign-in and is reported at once.
    if (m_clearing || AuthPolicy::isAuthentication(url))
        return;   // a sign-in page's own load tells
    m_pendingSignIn.reset();
    navigationChanged(url);
}

void AccountSession::navigationFailed(const LoadFailure &failure, LoginProvider provider)
{
    // A cancelled load leaves the status and message as they were.
    if (failure.cancelled)
        return;
    m_pendingSignIn.reset();
    setStatus(LoginStatus::failed, provider);
    setMessage(tr("Couldn't load the sign-in page. Check your connection and try again."));
}

void AccountSession::cookieAdded(const QNetworkCookie &cookie)
{
    m_cookies.removeIf([&](const QNetworkCookie &c) { return sameCookie(c, cookie); });
    m_cookies.append(cookie);
    cookiesDidChange();
}

void AccountSession::cookieRemoved(const QNetworkCookie &cookie)
{
    m_cookies.removeIf([&](const QNetworkCookie &c) { return sameCookie(c, cookie); });
    cookiesDidChange();
}

void AccountSession::cookiesDidChange()
{
    // A burst of reports within 200 ms of each other gives a single scan.
    m_cookieTimer.start();   // restarts a pending one
}

// Counts a cookie only if the provider owns its domain and its name is one of the provider's
// session cookie names. The cookie is live when it is a session cookie, has no valid expiry, or
// expires after now in UTC. For example, a matching cookie that expired an hour ago does not
// count.
bool AccountSession::hasLiveSession(LoginProvider provider) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QStringList names = provider.sessionCookieNames();
    for (const QNetworkCookie &cookie : m_cookies) {
        if (!provider.owns(cookie.domain()) || !names.contains(QString::fromUtf8(cookie.name())))
            continue;
        if (cookie.isSessionCookie() || !cookie.expirationDate().isValid() || cookie.expirationDate() > now)
            return true;
    }
    return false;
}

void AccountSession::refreshCookies()
{
    // The mirror is read at once, so scans cannot overlap; a scan during a sign-out changes nothing.
    if (m_clearing)
        return;
    // A provider in an active sign-in is left alone. A live session only raises unknown or
    // signedOut to savedSession, and keeps statuses such as signedIn or blocked. No session sets
    // signedOut, whatever the status was.
    for (LoginProvider p : LoginProvider::allCases()) {
        if (m_activeProvider == p)
            continue;
        if (hasLiveSession(p)) {
            const LoginStatus s = status(p);
            if (s == LoginStatus::unknown || s == LoginStatus::signedOut)
                setStatus(LoginStatus::savedSession, p);
        } else {
            setStatus(LoginStatus::signedOut, p);
        }
    }
    emit cookiesScanned();
}

std::optional<QString> AccountSession::probeScript()
{
    if (probeOverride())
        return *probeOverride();
    // The resource is read once per process. A failure to open it is cached too, as nullopt, and
    // stops every probe.
    static const std::optional<QString> script = []() -> std::optional<QString> {
        QFile file(QStringLiteral(":/Resources/auth-probe.js"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(file.readAll());
    }();
    return script;
}

void AccountSession::setProbeScript(const std::optional<QString> &script)
{
    probeOverride() = script;
}

void AccountSession::resetProbeScript()
{
    probeOverride().reset();
}

// The view stopped loading without showing the sign-in page: what it shows now is the truth.
void AccountSession::settleSignIn(BrowserPage *view)
{
    if (!m_pendingSignIn || !view || view != m_pendingSignIn->view || view->isLoading())
        return;
    m_pendingSignIn.reset();
    const QUrl url = view->url();
    if (url.isEmpty() || !AuthPolicy::isAuthentication(url))
        navigationChanged(url.isEmpty() ? std::nullopt : std::optional<QUrl>(url));
}

void AccountSession::refresh(BrowserPage *view, int afterMs)
{
    // A pending sign-in is settled first. Bumping the generation discards any probe already
    // running, and a negative delay becomes 0.
    settleSignIn(view);
    ++m_probeGeneration;
    m_refreshView = view;
    m_refreshTimer.start(qMax(0, afterMs));
}

void AccountSession::inspect(BrowserPage *view)
{
    const std::optional<QString> script = probeScript();
    // A probe runs only on the main view, once it has finished loading at a URL that belongs to a
    // provider, with a script available and no sign-out running.
    if (m_clearing || !view || m_mainWebView != view || view->isLoading() || view->url().isEmpty() || !script)
        return;
    const QUrl url = view->url();
    const std::optional<LoginProvider> provider = AuthPolicy::provider(url);
    if (!provider)
        return;
    // The probe is the body of a function of `provider`. A promise is no usable reply: the page
    // call of the engine does not wait for it.
    const QString call = QStringLiteral("(() => { const r = (function (provider) {\n%1\n})(%2);"
                                        " return (r && typeof r.then === 'function') ? null : r; })()")
                             .arg(*script, u'"' + provider->rawValue() + u'"');
    // A reply is applied only if the generation is unchanged (no attach, refresh or sign-out
    // since), the page is still the main view at the same URL, and it is not loading.
    const quint64 generation = m_probeGeneration;
    QPointer<AccountSession> self(this);
    QPointer<BrowserPage> page(view);
    const LoginProvider p = *provider;
    view->runJavaScript(call, QWebEngineScript::MainWorld, [self, page, url, generation, p](const QVariant &result) {
        if (!self || !page)
            return;
        AccountSession &s = *self;
        if (generation != s.m_probeGeneration || s.m_clearing || s.m_mainWebView != page || page->url() != url
            || page->isLoading())
            return;
        // Only a map whose every value is a bool is accepted. Any other reply is dropped without a
        // retry.
        if (result.typeId() != QMetaType::QVariantMap)
            return;
        const QVariantMap reply = result.toMap();
        for (const QVariant &v : reply)
            if (v.typeId() != QMetaType::Bool)
                return;
        emit s.probed(p, reply);
        const bool blocked = reply.value(QStringLiteral("blocked")).toBool();
        const bool signedIn = reply.value(QStringLiteral("signedIn")).toBool();
        const bool signedOut = reply.value(QStringLiteral("signedOut")).toBool();
        // Checks run in order: blocked, then a verification URL, then signed in on a page that is
        // not a sign-in page. After that comes signed out, which counts only when this provider is
        // not in an active sign-in.
        if (blocked) {
            s.m_probeRetries = 0;
            s.setStatus(LoginStatus::blocked, p);
            s.setMessage(tr("The service restricted in-app sign-in. A sign-in in an external browser is not carried "
                            "over to this app."));
        } else if (AuthPolicy::needsVerification(url)) {
            s.m_probeRetries = 0;
            s.setStatus(LoginStatus::verification, p);
        } else if (!AuthPolicy::isAuthentication(url) && signedIn) {
            s.m_probeRetries = 0;
            s.setStatus(LoginStatus::signedIn, p);
        } else if (signedOut && s.m_activeProvider != p) {
            s.m_probeRetries = 0;
            s.setStatus(LoginStatus::signedOut, p);
        } else if (AuthPolicy::isAuthentication(url) || s.m_probeRetries > 2) {
            s.m_probeRetries = 0;
        } else {
            ++s.m_probeRetries;
            s.refresh(page, 1500);
        }
    });
}

QCoro::Task<> AccountSession::signOut(LoginProvider provider)
{
    // Only one sign-out runs at a time. Marking clearing first makes sign-in, probes and cookie
    // scans stand aside until it ends.
    if (m_clearing)
        co_return;
    QPointer<AccountSession> self(this);
    setClearing(provider);
    m_pendingSignIn.reset();
    m_ownerAsked.reset();
    m_idleSignIn.reset();
    if (m_activeProvider == provider)
        setActiveProvider(std::nullopt);
    m_refreshTimer.stop();
    // Stopping both timers and bumping the generation keeps a queued probe or scan from acting
    // during the sign-out.
    ++m_probeGeneration;
    m_cookieTimer.stop();

    const bool closed = co_await blankViews(provider);
    // The session may be destroyed while the coroutine waits, so each await is followed by a
    // check.
    if (!self)
        co_return;
    // Each failed stage ends clearing and sets a message saying the sign-in remains. The later
    // stages also rescan the cookies, so the statuses match what is still stored.
    if (!closed) {
        setClearing(std::nullopt);
        setMessage(tr("Couldn't close the web view, so you were not signed out. Please try again."));
        co_return;
    }
    const QStringList left = co_await clearStorage(provider);
    if (!self)
        co_return;
    if (!left.isEmpty()) {
        setClearing(std::nullopt);
        setMessage(uncleared(provider, left));
        refreshCookies();
        co_return;
    }
    co_await removeCookies(provider);
    if (!self)
        co_return;
    // Success is judged by the live session cookies, not by every cookie of the site, so leftover
    // non-session cookies do not fail the sign-out.
    if (hasLiveSession(provider)) {
        setClearing(std::nullopt);
        setMessage(incompleteRemovalText(provider));
        refreshCookies();
        co_return;
    }
    setStatus(LoginStatus::signedOut, provider);
    setClearing(std::nullopt);
    setMessage(removalText(provider));
    // On success, the callback gets the provider and its home URL.
    if (onSessionChanged)
        onSessionChanged(provider, provider.home());
}

QCoro::Task<bool> AccountSession::blankViews(LoginProvider provider)
{
    QPointer<AccountSession> self(this);
    QList<QPointer<BrowserPage>> views;
    // Only attached views that still exist and show a page of this provider's site are blanked.
    for (const QPointer<BrowserPage> &view : std::as_const(m_attachedViews)) {
        if (!view || view->url().isEmpty())
            continue;
        if (AuthPolicy::provider(view->url()) == provider)
            views.append(view);
    }
    // Each view goes blank. One that starts loading anything else once that was asked for (a
    // link, the owner, a page script) will not, and the sign-out stops there.
    const QUrl blank(QStringLiteral("about:blank"));
    // The flag is shared with the watchers, and any load start of a URL other than about:blank
    // sets it.
    auto strayed = std::make_shared<bool>(false);
    QList<QMetaObject::Connection> watches;
    for (const QPointer<BrowserPage> &view : std::as_const(views)) {
        view->triggerAction(QWebEnginePage::Stop);
        watches << connect(view.data(), &BrowserPage::loadStateChanged, this,
                           [strayed, blank](const QWebEngineLoadingInfo &info) {
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus && info.url() != blank)
                *strayed = true;
        });
        view->load(blank);
    }
    // A destroyed view counts as closed. Every remaining view must be idle on about:blank.
    auto closed = [&views] {
        for (const QPointer<BrowserPage> &view : views)
            if (view && (view->url().toString() != QLatin1String("about:blank") || view->isLoading()))
                return false;
        return true;
    };
    {
        const QDeadlineTimer ceiling(viewCeilingMs);
        // Polls every 10 ms until the views are closed, one strays, or viewCeilingMs passes.
        while (!closed() && !*strayed && !ceiling.hasExpired()) {
            co_await QCoro::sleepFor(10ms);
            if (!self)
                co_return false;
        }
    }
    // The watchers are disconnected so that later loads in these views no longer touch the flag.
    for (const QMetaObject::Connection &watch : std::as_const(watches))
        disconnect(watch);
    co_return !*strayed && closed();
}

// Page storage: a blank document of each of the site's origins, made without any request,
// clears what that origin stored. A round ends once every origin answered, its page failed
// to load or its web process ended; an origin that did not confirm is tried once more on a
// new page; what still has not is reported, and the sign-in is left in place so that the
// owner can sign out again.
QCoro::Task<QStringList> AccountSession::clearStorage(LoginProvider provider)
{
    QPointer<AccountSession> self(this);
    QStringList left = storageHosts(provider);
    // There are at most two rounds, and the second tries only the origins the first did not
    // confirm.
    for (int round = 0; round < 2 && !left.isEmpty(); ++round) {
        const QStringList tried = left;
        QList<QPointer<QWebEnginePage>> pages;
        auto cleared = std::make_shared<QSet<QString>>();
        auto refused = std::make_shared<QSet<QString>>();
        QList<std::shared_ptr<std::function<void()>>> polls;
        const QString script = clearStorageScript;
        for (const QString &host : tried) {
            // Each origin gets its own page on the same profile, parented to the session, and the
            // round deletes it when it ends.
            auto *page = new QWebEnginePage(m_dataStore, this);
            pages << page;
            auto poll = std::make_shared<std::function<void()>>();
            polls << poll;
            QPointer<QWebEnginePage> watched(page);
            *poll = [watched, host, cleared, refused, poll] {
                if (!watched)
                    return;
                watched->runJavaScript(QStringLiteral(
                                           "typeof window.__vtCleared === 'boolean' ? window.__vtCleared : null"),
                                       QWebEngineScript::ApplicationWorld,
                                       [watched, host, cleared, refused, poll](const QVariant &answer) {
                    // A nulled poll means the origin is already decided or the round has ended, so
                    // late replies are ignored.
                    if (!*poll)
                        return;
                    if (answer.typeId() == QMetaType::Bool) {
                        (answer.toBool() ? cleared : refused)->insert(host);
                        *poll = nullptr;   // ends the cycle of the poll holding itself
                    } else if (watched) {
                        // The page is the timer's context, so a retry never fires after the page
                        // is deleted.
                        QTimer::singleShot(20, watched, [poll] {
                            if (*poll)
                                (*poll)();
                        });
                    }
                });
            };
            // A failed load marks the origin refused. A successful load runs the clearing script
            // in the same world the poll reads, then starts polling.
            connect(page, &QWebEnginePage::loadFinished, page, [page, script, host, refused, poll](bool ok) {
                if (!*poll)
                    return;
                if (!ok) {
                    refused->insert(host);
                    *poll = nullptr;
                    return;
                }
                page->runJavaScript(script, QWebEngineScript::ApplicationWorld);
                (*poll)();
            });
            connect(page, &QWebEnginePage::renderProcessTerminated, page, [host, refused, poll] {
                if (!*poll)
                    return;
                refused->insert(host);
                *poll = nullptr;
            });
            // The base URL gives the document that origin without a network request.
            page->setHtml(QStringLiteral("<!doctype html><title></title>"),
                          QUrl(QStringLiteral("https://") + host + u'/'));
        }
        const QDeadlineTimer ceiling(pageCeilingMs);
        // Each round waits until every origin is decided or pageCeilingMs passes.
        while (cleared->size() + refused->size() < tried.size() && !ceiling.hasExpired()) {
            co_await QCoro::sleepFor(10ms);
            if (!self)
                co_return {};
        }
        // Nulling every poll breaks its self-reference and stops pending retries before the pages
        // are deleted.
        for (const auto &poll : std::as_const(polls))
            *poll = nullptr;
        for (const QPointer<QWebEnginePage> &page : std::as_const(pages))
            delete page.data();
        // Refused and undecided origins alike are carried on. For example, with five origins where
        // four confirm and one fails to load, round two tries only that one; if it fails again, it
        // is returned and reported.
        left.clear();
        for (const QString &host : tried)
            if (!cleared->contains(host))
                left << host;
    }
    co_return left;
}

// Cookies of the site's domains, then look again: the removal is done only when the store
// reports them gone.
QCoro::Task<> AccountSession::removeCookies(LoginProvider provider)
{
    QPointer<AccountSession> self(this);
    // The list is built from the mirror, which shrinks as the store reports removals. The wait
    // below therefore ends when every owned cookie is reported gone, or when cookieCeilingMs
    // passes.
    auto owned = [this, provider] {
        QList<QNetworkCookie> out;
        for (const QNetworkCookie &cookie : std::as_const(m_cookies))
            if (provider.owns(cookie.domain()))
                out << cookie;
        return out;
    };
    for (const QNetworkCookie &cookie : owned())
        deleteCookie(cookie);
    {
        const QDeadlineTimer ceiling(cookieCeilingMs);
        while (!owned().isEmpty() && !ceiling.hasExpired()) {
            co_await QCoro::sleepFor(10ms);
            if (!self)
                co_return;
        }
    }
}
