/*
 * Keeps one tab per site, each a page made by a factory on one shared profile, and mirrors the
 * current tab's address, title, loading state and history into the browser's own properties
 * through sync(). Load reports reach followLoad(), which records each tab's asked address, error
 * and retry address, and hands failures to navigationFailed(). Navigations and failures are passed
 * on to the AccountSession, which tracks sign-in and sign-out and calls back into
 * sessionChanged(). A media policy script is installed into every page at document creation and
 * run again after each successful load and each toggle change. The shared default profile is made
 * on first use; releaseDefaultProfile() deletes it and waits for its cookie file to match the
 * cookies last known.
 */
#include "Browser/Browser.h"
#include "Browser/StoredCookies.h"

#include "Base/AppSettings.h"
#include "Sites/AuthPolicy.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <set>
#include <tuple>

namespace {

// The last page is stored through AppSettings::shared() in sync(), while the two media keys go
// through m_preferences and are skipped when there is none.
const QString lastPageKey = QStringLiteral("vt.lastPage");
const QString mutedKey = QStringLiteral("vt.browserMuted");
const QString noAutoplayKey = QStringLiteral("vt.browserNoAutoplay");

// Chromium's "aborted": the load was replaced by another one or stopped.
constexpr int abortedCode = -3;
// Only made up by followLoad() when a load it asked for never reported; failureText() has no case
// for it, so it shows the default "try again" reason.
constexpr int unreportedCode = -2;   // Chromium's FAILED: the load asked for ended without a report

// The page side of the media policy. INITIAL and INITIAL_BLOCK are the only variable parts.
const char mediaPolicySource[] = R"JS((() => {
  const initial = INITIAL;
  const initialBlock = INITIAL_BLOCK;
  if (typeof window.__glimoraSetMuted === 'function') {
    window.__glimoraSetMuted(initial);
    window.__glimoraSetAutoplayBlocked(initialBlock);
    return;
  }
  const gestureWindow = 2500;
  const EVENTS = ['play', 'playing', 'volumechange', 'loadedmetadata', 'timeupdate'];

  // Sets the policy up in one window. A same-origin frame that runs no document script of its
  // own (about:blank, srcdoc, a frame the page writes itself) gets it from its parent, with the
  // parent's flags and the parent's gestures.
  const install = (window, initialMuted, initialBlocked, parentGesture) => {
    const document = window.document;
    const location = window.location;
    const HTMLMediaElement = window.HTMLMediaElement;
    const proto = HTMLMediaElement.prototype;
    const nativePlay = proto.play;
    let muted = initialMuted;
    let blocked = initialBlocked;
    const ownMuted = new WeakMap();
    const seen = new WeakSet();
    const refs = new Set();
    const startedAt = new WeakMap();
    const roots = new WeakSet();
    const rootRefs = new Set();
    const children = new Set();
    let lastGesture = -Infinity;
    const isMedia = (el) => !!el && (el instanceof HTMLMediaElement
      || (el.nodeType === 1 && (el.localName === 'video' || el.localName === 'audio') && typeof el.pause === 'function'));

    const gesture = (event) => { if (event.isTrusted) lastGesture = window.performance.now(); };
    for (const type of ['pointerdown', 'mousedown', 'keydown', 'touchend'])
      window.addEventListener(type, gesture, true);
    const recentGesture = () => window.performance.now() - lastGesture <= gestureWindow || (!!parentGesture && parentGesture());

    const permitted = (el) => {
      if (recentGesture()) {
        startedAt.set(el, location.href);
        return true;
      }
      return startedAt.get(el) === location.href;
    };
    const onMediaEvent = (event) => apply(event.target, event.type === 'play');
    // Mutes it, and stops it when it plays without the owner (a start within the owner's gesture
    // counts as the owner's; anything seen playing later must have been started by the owner at
    // this address). An element is registered once and then watched itself, so it is kept in
    // check also outside the document (made but not added).
    const apply = (el, starting = false) => {
      if (!isMedia(el)) return;
      if (!seen.has(el)) {
        seen.add(el);
        refs.add(new WeakRef(el));
        for (const type of EVENTS) el.addEventListener(type, onMediaEvent, true);
      }
      if (muted) {
        if (!ownMuted.has(el)) ownMuted.set(el, el.muted);
        if (!el.muted) el.muted = true;
      }
      if (blocked && !el.paused && !(starting ? permitted(el) : startedAt.get(el) === location.href)) el.pause();
    };
    const live = (set) => {
      const out = [];
      for (const ref of set) {
        const x = ref.deref();
        if (x) out.push(x); else set.delete(ref);
      }
      return out;
    };

    // A same-origin child frame without a policy of its own gets this one.
    const frameWindow = new Map();   // the engine's own contentWindow getter per frame class
    for (const Frame of [window.HTMLIFrameElement, window.HTMLFrameElement]) {
      const d = Frame && Object.getOwnPropertyDescriptor(Frame.prototype, 'contentWindow');
      if (d && d.get) frameWindow.set(Frame.prototype, d.get);
    }
    const adopt = (frame) => {
      let child = null;
      try {
        const get = frameWindow.get(Object.getPrototypeOf(frame));
        child = get ? get.call(frame) : null;
      } catch (e) { return; }
      if (!child || child === window) return;
      try {
        if (typeof child.__glimoraSetMuted === 'function' || !child.document) return;
      } catch (e) { return; }   // another origin: its own document script runs there
      try { install(child, muted, blocked, recentGesture); children.add(new WeakRef(child)); } catch (e) {}
    };

    const sweepIn = (root) => {
      for (const el of root.querySelectorAll('video, audio, iframe, frame')) {
        if (el.localName === 'iframe' || el.localName === 'frame') adopt(el);
        else apply(el);
      }
    };
    // Media events do not leave a shadow root: each root is watched on its own.
    const watchRoot = (root) => {
      if (!root || roots.has(root)) return;
      roots.add(root);
      rootRefs.add(new WeakRef(root));
      for (const type of EVENTS) root.addEventListener(type, onMediaEvent, true);
      new window.MutationObserver(() => sweepIn(root)).observe(root, { childList: true, subtree: true });
      sweepIn(root);
    };
    // Open roots made by the parser (declarative) never pass attachShadow.
    const findRoots = () => {
      for (const el of document.querySelectorAll('*')) if (el.shadowRoot) watchRoot(el.shadowRoot);
    };
    const sweep = () => {
      sweepIn(document);
      for (const root of live(rootRefs)) sweepIn(root);
    };
    const relay = () => {
      const message = { type: 'glimora-media-mode', muted, autoplayBlocked: blocked };
      for (let i = 0; i < window.frames.length; i++) {
        try { window.frames[i].postMessage(message, '*'); } catch (e) {}
      }
      // Adopted frames hear it directly too: a document.open() in them drops their listeners.
      for (const child of live(children)) {
        try { child.__glimoraSetMuted(muted); child.__glimoraSetAutoplayBlocked(blocked); } catch (e) {}
      }
    };

    window.__glimoraSetMuted = (value) => {
      muted = !!value;
      for (const el of live(refs)) {
        if (muted) apply(el);
        else if (ownMuted.has(el)) { el.muted = ownMuted.get(el); ownMuted.delete(el); }
      }
      sweep();
      relay();
    };
    window.__glimoraSetAutoplayBlocked = (value) => {
      blocked = !!value;
      sweep();
      if (blocked)
        for (const el of live(refs))
          if (!el.paused && startedAt.get(el) !== location.href) el.pause();
      relay();
    };

    window.addEventListener('message', (event) => {
      const data = event.data;
      if (event.source !== window.parent || !data || data.type !== 'glimora-media-mode') return;
      if (typeof data.muted === 'boolean') window.__glimoraSetMuted(data.muted);
      if (typeof data.autoplayBlocked === 'boolean') window.__glimoraSetAutoplayBlocked(data.autoplayBlocked);
    });
    for (const type of EVENTS)
      window.addEventListener(type, onMediaEvent, true);

    proto.play = function (...args) {
      apply(this);
      if (blocked && !permitted(this))
        return window.Promise.reject(new window.DOMException('Glimora: autoplay is off', 'NotAllowedError'));
      return nativePlay.apply(this, args);
    };
    // Media made by script is watched from the start, before it is added anywhere.
    const docProto = window.Document.prototype;
    const nativeCreate = docProto.createElement;
    docProto.createElement = function (...args) {
      const el = nativeCreate.apply(this, args);
      if (isMedia(el)) apply(el);
      return el;
    };
    const nativeCreateNS = docProto.createElementNS;
    docProto.createElementNS = function (...args) {
      const el = nativeCreateNS.apply(this, args);
      if (isMedia(el)) apply(el);
      return el;
    };
    const NativeAudio = window.Audio;
    if (typeof NativeAudio === 'function') {
      const Audio = function Audio(...args) {
        const el = new NativeAudio(...args);
        apply(el);
        return el;
      };
      Audio.prototype = NativeAudio.prototype;
      window.Audio = Audio;
    }
    const nativeAttach = window.Element.prototype.attachShadow;
    if (nativeAttach) {
      window.Element.prototype.attachShadow = function (...args) {
        const root = nativeAttach.apply(this, args);
        watchRoot(root);
        return root;
      };
    }
    // A frame the page reaches for (to write into it) gets the policy before the page uses it.
    for (const Frame of [window.HTMLIFrameElement, window.HTMLFrameElement]) {
      if (!Frame) continue;
      for (const name of ['contentWindow', 'contentDocument']) {
        const d = Object.getOwnPropertyDescriptor(Frame.prototype, name);
        if (!d || !d.get) continue;
        Object.defineProperty(Frame.prototype, name, Object.assign({}, d, {
          get() { adopt(this); return d.get.call(this); },
        }));
      }
    }

    new window.MutationObserver(sweep).observe(document, { childList: true, subtree: true });
    document.addEventListener('DOMContentLoaded', () => { findRoots(); sweep(); relay(); });
    window.addEventListener('load', () => { findRoots(); sweep(); relay(); });
    sweep();
  };
  install(window, initial, initialBlock, null);
})();
)JS";

// The page's own title. For a page without one the engine reports its address (without a
// trailing slash on a bare host, or without "http://"); that is no title.
QString ownTitle(const QWebEnginePage *view)
{
    // The engine puts the page's address into the title while the page has no title of its own.
    const QString title = view->title();
    const QUrl url = view->url();
    if (title.isEmpty() || url.isEmpty())
        return title;
    for (const QString &shown : {url.toString(), url.toDisplayString()}) {
        QStringList forms{shown};
        if (shown.endsWith(QLatin1Char('/')))
            forms << shown.chopped(1);
        for (const QString &form : std::as_const(forms)) {
            if (title == form || (form.startsWith(QLatin1String("http://")) && title == form.mid(7)))
                return QString();
        }
    }
    // Anything that matches none of the forms is the page's own title.
    return title;
}

}   // namespace

// Put on the first line of every media script, so installMediaScript() can find and remove earlier
// copies by prefix.
const QString Browser::mediaScriptMarker = QStringLiteral("// Glimora media policy");

QString Browser::mediaScript(bool muted, bool blocksAutoplay)
{
    // The two placeholders appear only in the first lines of the source, as the values of
    // `initial` and `initialBlock`.
    QString body = QString::fromLatin1(mediaPolicySource);
    // INITIAL_BLOCK must be replaced before INITIAL. Done the other way round, the INITIAL
    // replacement would also hit the start of INITIAL_BLOCK and leave "true_BLOCK" or
    // "false_BLOCK" in the script.
    body.replace(QStringLiteral("INITIAL_BLOCK"), blocksAutoplay ? QStringLiteral("true") : QStringLiteral("false"));
    body.replace(QStringLiteral("INITIAL"), muted ? QStringLiteral("true") : QStringLiteral("false"));
    // The marker must open the script, because installMediaScript() matches it with startsWith.
    return mediaScriptMarker + u'\n' + body;
}

namespace {
// A QPointer becomes null once the profile is deleted, here or with the application object, so the
// next defaultProfile() call builds a new one.
QPointer<QWebEngineProfile> sharedProfile;
}

QWebEngineProfile *Browser::defaultProfile()
{
    if (!sharedProfile) {
        // Parented to the application object, so without releaseDefaultProfile() it lives until
        // the application goes.
        auto *p = new QWebEngineProfile(QStringLiteral("Veltrane"), QCoreApplication::instance());
        // Persistent storage and cookies go in a "web" folder under the generic data location, and
        // the cache goes in a "cache" folder beneath it.
        const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/Veltrane/web");
        p->setPersistentStoragePath(root);
        p->setCachePath(root + QStringLiteral("/cache"));
        // Non-session cookies are written to disk. releaseDefaultProfile() waits for exactly those
        // cookies.
        p->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        sharedProfile = p;
    }
    return sharedProfile;
}

// `kept` is the cookie list the caller last knew. Nothing happens when no shared profile exists.
void Browser::releaseDefaultProfile(const QList<QNetworkCookie> &kept)
{
    if (!sharedProfile)
        return;
    // Read before the delete, since the path cannot be asked of the profile afterwards.
    const QString storage = sharedProfile->persistentStoragePath();
    // The engine writes the cookie file as the profile goes, on its own threads. Left to the
    // application's children, the profile went after the engine had shut down, and a busy
    // machine lost the last cookies (a sign-in) that way.
    delete sharedProfile.data();

    // Wait, within a bound, until the file holds what the session last knew; the engine gives no
    // signal for it.
    using Key = std::tuple<QByteArray, QString, QString>;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Cookies are compared by name, domain and path only, and only those that are not session
    // cookies and not yet expired at `now`. A changed value or expiry date does not count as a
    // difference, and duplicate keys collapse in the set.
    auto persistent = [&now](const QList<QNetworkCookie> &cookies) {
        std::set<Key> keys;
        for (const QNetworkCookie &c : cookies) {
            if (!c.isSessionCookie() && c.expirationDate() > now)
                keys.insert({c.name(), c.domain(), c.path()});
        }
        return keys;
    };
    const std::set<Key> expected = persistent(kept);
    QElapsedTimer clock;
    clock.start();
    // Polls the file every 50 ms for at most 3000 ms. A local event loop lets queued events run in
    // each pause. When the sets never match, the wait just ends after the bound, with nothing
    // reported.
    while (clock.elapsed() < 3000 && persistent(StoredCookies::read(storage)) != expected) {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// A null dataStore falls back to the shared default profile, and a null factory to a plain
// BrowserPage. Settings are set on the profile, so every page of that profile gets them.
Browser::Browser(QWebEngineProfile *dataStore, PageFactory makeWebView, AppSettings *preferences, QObject *parent)
    : QObject(parent)
    , m_profile(dataStore ? dataStore : defaultProfile())
    , m_makeWebView(makeWebView ? std::move(makeWebView)
                                : PageFactory([](QWebEngineProfile *p) { return new BrowserPage(p); }))
    , m_preferences(preferences)
{
    // The media toggles decide what may play; the engine's own gesture rule would count the
    // application's injected scripts and hide what the owner chose.
    m_profile->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    // A failed load shows the application's own message above the page, not the engine's page.
    m_profile->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // Without stored values both toggles start on (the default true). Without preferences the
    // members keep their initial values.
    if (m_preferences) {
        m_isMuted = m_preferences->boolValue(mutedKey, true);
        m_blocksAutoplay = m_preferences->boolValue(noAutoplayKey, true);
    }
    // The session must exist before the first tab, because makeTab()'s navigation policy and
    // attach() call into it.
    m_accounts = new AccountSession(m_profile, this);
    BrowserTab *first = makeTab();
    // Only the first tab is made up front, keyed to youtube; activate() makes other sites' tabs
    // when they are first selected.
    m_tabs.insert(LoginProvider::youtube, first);
    m_accounts->attach(first->page());
    // The callback may outlive the browser, so it checks the guarded pointer before forwarding to
    // sessionChanged().
    QPointer<Browser> self(this);
    m_accounts->onSessionChanged = [self](LoginProvider site, const std::optional<QUrl> &url) {
        if (self)
            self->sessionChanged(site, url);
    };
}

Browser::~Browser()
{
    // Cleared first, so a sign-out that finishes while the browser is being torn down no longer
    // calls back into it.
    m_accounts->onSessionChanged = nullptr;
    // Pages go before the session that observes them.
    qDeleteAll(m_tabs);
    m_tabs.clear();
}

std::optional<QUrl> Browser::pageURL(const QString &text, const QString &base)
{
    return AuthPolicy::pageURL(text, base);
}

std::optional<QUrl> Browser::navigationURL(const QString &text, const QString &base)
{
    return AuthPolicy::navigationURL(text, base);
}

// A linear search over the tabs; nullptr when the page belongs to none of them.
BrowserTab *Browser::tabOf(const BrowserPage *page) const
{
    for (BrowserTab *tab : m_tabs)
        if (tab->page() == page)
            return tab;
    return nullptr;
}

void Browser::setError(const QString &text)
{
    // Emits only on a real change, so repeated clears or the same text cause no signal.
    if (m_error == text)
        return;
    m_error = text;
    emit errorChanged();
}

BrowserTab *Browser::makeTab()
{
    // installMediaScript() runs before the page loads anything, so its first document already gets
    // the policy.
    BrowserPage *page = m_makeWebView(m_profile);
    auto *tab = new BrowserTab(page, this);
    installMediaScript(page);
    QPointer<Browser> self(this);
    // Answers false once the browser is gone. It compares pages, because the current tab changes
    // with activate().
    auto isCurrent = [self, page] { return self && self->currentTab() && self->currentTab()->page() == page; };

    // Returning false refuses the navigation. Only main-frame navigations to sign-in addresses are
    // looked at; everything else passes untouched.
    page->navigationPolicy = [self, page](const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame) {
        if (!self || !isMainFrame || !AuthPolicy::isAuthentication(url))
            return true;
        // While a sign-in is not allowed, a sign-in page is refused and the reason is shown.
        if (!self->loginAllowed()) {
            self->setError(tr("Finish the current comment task before signing in."));
            return false;
        }
        // A sign-in page the owner went to begins a sign-in; one the site sent the page to does not.
        const bool byOwner = type == QWebEnginePage::NavigationTypeLinkClicked
            || type == QWebEnginePage::NavigationTypeTyped || type == QWebEnginePage::NavigationTypeFormSubmitted;
        // Allowed sign-in navigations are always let through, after the session is told.
        self->m_accounts->navigationRequested(page, url, byOwner);
        return true;
    };

    // With `this` as context, the connection ends with the browser.
    connect(page, &BrowserPage::loadStateChanged, this,
            [this, tab, page, isCurrent](const QWebEngineLoadingInfo &info) {
        followLoad(tab, page, info, isCurrent);
    });
    // Only the current tab's changes reach sync(). Other tabs' state is picked up by the
    // sync(true) in activate().
    auto observe = [this, isCurrent] {
        if (isCurrent())
            sync(false);
    };
    connect(page, &QWebEnginePage::urlChanged, this, observe);
    connect(page, &QWebEnginePage::titleChanged, this, observe);
    // The Back and Forward actions change when the history can or can no longer go that way, which
    // sync() mirrors.
    connect(page->action(QWebEnginePage::Back), &QAction::changed, this, observe);
    connect(page->action(QWebEnginePage::Forward), &QAction::changed, this, observe);

    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this, tab, isCurrent] {
        // Stored on the tab even when it is not current, so activate() shows it when the tab is
        // selected later.
        tab->error = tr("The web view stopped. Please reload.");
        // Cleared so that sync() shows the page's own address rather than an earlier failed one.
        tab->errorURL.clear();
        if (isCurrent()) {
            setError(tab->error);
            sync(true);
        }
    });
    // No window is ever made: a secure pop-up opens in the page that asked for it.
    connect(page, &QWebEnginePage::newWindowRequested, this, [this, page](QWebEngineNewWindowRequest &request) {
        // A request that is not followed opens nothing: this happens while sign-in is not allowed,
        // and for an insecure address.
        if (!loginAllowed())
            return;
        const QUrl url = request.requestedUrl();
        if (AuthPolicy::isSecure(url))
            page->open(url);
    });
    connect(page, &BrowserPage::dialogRequested, this, &Browser::pageDialog);
    return tab;
}

// A tab's load, as the engine reports it: the tab's error and asked address, and the browser's
// state when the tab is the current one.
void Browser::followLoad(BrowserTab *tab, BrowserPage *page, const QWebEngineLoadingInfo &info,
                         const std::function<bool()> &isCurrent)
{
    // Run for every tab. Only the current tab updates the browser's own error and properties.
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // The asked load did report its start, so the check under LoadSucceededStatus no longer
        // applies.
        tab->asked.reset();
        tab->clearError();
        if (isCurrent()) {
            setError(QString());
            // The starting address is passed because the page still reports the one it is leaving.
            sync(true, info.url());
        }
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        // The page before ended while the load asked for reported nothing: the engine will not
        // report it any more (it failed, showing its own error text in the old page).
        if (tab->asked && info.url() != *tab->asked) {
            const QUrl asked = *tab->asked;
            tab->asked.reset();
            navigationFailed({asked, unreportedCode, QString(), false}, page);
            break;
        }
        tab->asked.reset();
        // The error is cleared only when this success is for the same address that failed; a
        // success elsewhere keeps the message shown.
        if (tab->errorURL == info.url()) {
            tab->clearError();
            if (isCurrent())
                setError(QString());
        }
        // The policy is already installed, so this run takes the script's early path: it calls the
        // page's setters with the current flags, which catches a toggle changed while the document
        // loaded.
        page->runJavaScript(mediaScript(m_isMuted, m_blocksAutoplay), QWebEngineScript::MainWorld);
        tab->failedURL.reset();
        if (isCurrent())
            sync(false);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        tab->asked.reset();
        // An HTTP error status still shows the server's page.
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            tab->failedURL.reset();
            if (isCurrent())
                sync(false);
            break;
        }
        // navigationFailed() ignores a cancelled load, so for code -3 only the sync below runs,
        // letting the properties follow what the page shows after the abort.
        navigationFailed({info.url(), info.errorCode(), info.errorString(), info.errorCode() == abortedCode}, page);
        if (info.errorCode() == abortedCode && isCurrent())
            sync(false);
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        if (isCurrent())
            sync(false);
        break;
    }
}

// Selecting the current site again does nothing at all, and forces no sync.
void Browser::activate(LoginProvider site)
{
    if (site == m_selectedSite)
        return;
    // The page that is left is silenced and its playing media paused before the switch.
    suspendMedia(currentTab()->page(), true);
    // Each site's tab is made on first selection and kept after that.
    if (!m_tabs.contains(site))
        m_tabs.insert(site, makeTab());
    m_selectedSite = site;
    BrowserTab *tab = currentTab();
    emit selectedSiteChanged();
    emit currentTabChanged(tab->page());
    suspendMedia(tab->page(), false);
    // The session then follows the new current page; the sync(true) below reports its address to
    // it.
    m_accounts->attach(tab->page());
    // Shows the error the tab recorded while it was in the background, or clears it.
    setError(tab->error);
    sync(true);
}

void Browser::suspendMedia(BrowserPage *page, bool suspend)
{
    // In the application's own world: the page's scripts neither see nor undo it.
    page->setAudioMuted(suspend);
    // Pausing marks each element that was playing, and resuming plays only marked elements and
    // drops the mark. Media the page itself paused stays paused, and a rejected play() is ignored.
    page->runJavaScript(
        suspend
            ? QStringLiteral(
                "document.querySelectorAll('video, audio').forEach(e => { if (!e.paused) { e.__vtSuspended = true; e.pause(); } });")
            : QStringLiteral(
                "document.querySelectorAll('video, audio').forEach(e => { if (e.__vtSuspended) { delete e.__vtSuspended; e.play().catch(() => {}); } });"),
        QWebEngineScript::ApplicationWorld);
}

void Browser::open(const QString &text)
{
    openWatched(text);
}

// The text is read relative to the current address. When it is not an accepted address, the error
// is shown and nullptr returned, with nothing loaded. A site's address switches to that site's tab
// first; any other address loads in the current tab.
std::unique_ptr<PageLoad> Browser::openWatched(const QString &text)
{
    const std::optional<QUrl> url = navigationURL(text, m_address);
    if (!url) {
        setError(tr("Enter a YouTube or Instagram address."));
        return nullptr;
    }
    if (const std::optional<LoginProvider> site = AuthPolicy::provider(*url))
        activate(*site);
    BrowserTab *tab = currentTab();
    // Marks the tab as having been given a page, so selectSite() will not replace it with the
    // site's home.
    tab->requested = true;
    tab->clearError();
    tab->failedURL.reset();
    setError(QString());
    // The load asked for decides: a sign-in that the page before it showed or was loading is
    // over, although the engine may not report this load's start.
    m_accounts->openingPage(*url);
    // Recorded so followLoad() can tell when this load ends without ever reporting.
    tab->asked = *url;
    // The engine may report the load's start before load() returns.
    auto watch = std::make_unique<PageLoad>(tab->page(), *url);
    tab->page()->open(*url);
    return watch;
}

// Ignored during a sign-out or while sign-in is not allowed. Otherwise the site's home opens only
// in a tab not yet given a page (requested is false, also after sessionChanged()).
void Browser::selectSite(LoginProvider site)
{
    if (m_accounts->clearing() || !loginAllowed())
        return;
    activate(site);
    if (!currentTab()->requested)
        open(site.home().toString());
}

void Browser::signIn(LoginProvider site)
{
    if (m_accounts->clearing() || !loginAllowed())
        return;
    activate(site);
    BrowserTab *tab = currentTab();
    tab->requested = true;
    // The tab's current page becomes the place to return to after sign-in; an empty address gives
    // none.
    const QUrl current = tab->page()->url();
    m_accounts->signIn(site, current.isEmpty() ? std::nullopt : std::optional<QUrl>(current));
}

void Browser::retry()
{
    BrowserTab *tab = currentTab();
    setError(QString());
    tab->clearError();
    // failedURL is only set for a restorable address, so one is opened again. Otherwise the page
    // reloads whatever it shows, bypassing the cache.
    if (tab->failedURL) {
        const QUrl url = *tab->failedURL;
        tab->failedURL.reset();
        // Set again so a reopen that never reports is caught as well.
        tab->asked = url;
        tab->page()->open(url);
    } else {
        tab->page()->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    }
}

// Persists the choice, signals it and applies it to every tab, not only the current one.
void Browser::setMuted(bool on)
{
    if (on == m_isMuted)
        return;
    m_isMuted = on;
    if (m_preferences)
        m_preferences->setValue(mutedKey, on);
    emit isMutedChanged();
    applyMediaPolicy();
}

void Browser::setAutoplayBlocked(bool on)
{
    if (on == m_blocksAutoplay)
        return;
    m_blocksAutoplay = on;
    if (m_preferences)
        m_preferences->setValue(noAutoplayKey, on);
    emit blocksAutoplayChanged();
    applyMediaPolicy();
}

// Reinstalling sets the flags for documents still to come. Running the script now updates each
// current document in place, through the setters an earlier run left in the page.
void Browser::applyMediaPolicy()
{
    const QString script = mediaScript(m_isMuted, m_blocksAutoplay);
    for (BrowserTab *tab : std::as_const(m_tabs)) {
        installMediaScript(tab->page());
        tab->page()->runJavaScript(script, QWebEngineScript::MainWorld);
    }
}

void Browser::installMediaScript(BrowserPage *page)
{
    // Earlier copies are found by the marker and removed, so repeated calls never leave more than
    // one policy script in a page.
    QWebEngineScriptCollection &scripts = page->scripts();
    for (const QWebEngineScript &script : scripts.toList())
        if (script.sourceCode().startsWith(mediaScriptMarker))
            scripts.remove(script);
    QWebEngineScript script;
    script.setName(QStringLiteral("vt-media-policy"));
    script.setSourceCode(mediaScript(m_isMuted, m_blocksAutoplay));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // Also injected into subframes, and in the main world, so the script can patch the page's own
    // prototypes.
    script.setRunsOnSubFrames(true);
    script.setWorldId(QWebEngineScript::MainWorld);
    scripts.insert(script);
}

// `invalidate` forces a new page id and a report to the session even when nothing changed.
// `starting` is the address of a load that has just begun.
void Browser::sync(bool invalidate, const QUrl &starting)
{
    BrowserPage *view = currentTab()->page();
    const QUrl url = view->url();
    // After a failed load the page keeps what it showed before; the address is the one that failed
    // (the sign-in tracking has been told of the failure, and follows the page).
    const QUrl shown = currentTab()->errorURL.isEmpty() ? url : currentTab()->errorURL;
    // At a load's start the page still reports the address it leaves; the sign-in tracking
    // is told the one being loaded.
    const QUrl reported = starting.isEmpty() ? url : starting;
    // Three changes are tracked separately: `changed` (the shown address string), `moved` (the
    // page's real URL) and `flipped` (loading state). Suppose loading X failed while Y stays
    // shown. Then shown is X and url is Y, so changed is true and moved is false. The address bar
    // shows X, but the session is not told of a navigation.
    const QString newAddress = shown.isEmpty() ? QString() : shown.toString(QUrl::FullyEncoded);
    const bool changed = newAddress != m_address;
    const bool moved = url != m_pageURL;
    const bool flipped = m_isLoading != view->isLoading();
    // Taken before the address is told: whoever follows the address reads the title of the page
    // now shown (a page without a title of its own yet shows its address there, which is no title).
    const QString title = ownTitle(view);
    const bool retitled = title != m_title;
    m_title = title;
    if (invalidate || changed || moved) {
        // A new id whenever the address or page changes or a refresh is forced.
        m_pageID = QUuid::createUuid();
        if (invalidate || moved)
            m_accounts->navigationChanged(reported.isEmpty() ? std::nullopt : std::optional<QUrl>(reported));
        m_pageURL = url;
        if (changed) {
            m_address = newAddress;
            emit addressChanged();
        }
    }
    if (retitled)
        emit titleChanged();
    if (flipped) {
        m_isLoading = view->isLoading();
        emit isLoadingChanged();
    }
    // Both history flags are bools that differ from the page's here, so negating them matches the
    // page.
    if (view->history()->canGoBack() != m_canGoBack) {
        m_canGoBack = !m_canGoBack;
        emit canGoBackChanged();
    }
    if (view->history()->canGoForward() != m_canGoForward) {
        m_canGoForward = !m_canGoForward;
        emit canGoForwardChanged();
    }
    // Saved only when the address changed, the page really shows it (not a failed address), and
    // AuthPolicy allows restoring it.
    if (changed && !url.isEmpty() && url == shown && AuthPolicy::canRestore(url))
        AppSettings::shared().setValue(lastPageKey, newAddress);
    // Any change reaches onNavigate. Once loading has stopped, a probe is scheduled 250 ms later;
    // refresh() replaces a pending probe, so a burst of syncs leads to a single probe.
    if (invalidate || changed || moved || flipped) {
        if (onNavigate)
            onNavigate();
        if (!m_isLoading)
            m_accounts->refresh(view, 250);
    }
}

void Browser::navigationFailed(const LoadFailure &failure, BrowserPage *view)
{
    // A cancelled load and a page that belongs to no tab are ignored.
    if (failure.cancelled)
        return;
    BrowserTab *tab = tabOf(view);
    if (!tab)
        return;
    // Only a valid, restorable address can be retried by retry(); any other failure drops the
    // earlier retry address.
    if (failure.url.isValid() && AuthPolicy::canRestore(failure.url))
        tab->failedURL = failure.url;
    else
        tab->failedURL.reset();
    tab->error = failureText(failure.code);
    tab->errorURL = failure.url;
    // A background tab only records the failure; activate() shows it when that tab is selected.
    if (tab != currentTab())
        return;
    setError(tab->error);
    // The sign-in in progress is the one that failed: asked before the view settles, since the
    // settled view (which keeps its earlier page) would end the sign-in as if it had been left.
    const std::optional<LoginProvider> active = m_accounts->activeProvider();
    if (active)
        m_accounts->navigationFailed(failure, *active);
    // Run after the session is told of the failure, so the sync sees the failed address through
    // errorURL.
    sync(false);
}

QString Browser::failureText(int code)
{
    // Chromium's network error codes, grouped by what the owner can do about them.
    QString reason;
    // Example: -105 gives the address text, while -2 (not listed) falls to the default.
    switch (code) {
    case -106:   // INTERNET_DISCONNECTED
    case -21:    // NETWORK_CHANGED
    case -109:   // ADDRESS_UNREACHABLE
        reason = tr("Check the internet connection.");
        break;
    case -105:   // NAME_NOT_RESOLVED
    case -137:   // NAME_RESOLUTION_FAILED
        reason = tr("The site's address could not be found. Check the internet connection.");
        break;
    case -7:     // TIMED_OUT
    case -118:   // CONNECTION_TIMED_OUT
        reason = tr("The site took too long to answer.");
        break;
    case -100:   // CONNECTION_CLOSED
    case -101:   // CONNECTION_RESET
    case -102:   // CONNECTION_REFUSED
    case -104:   // CONNECTION_FAILED
    case -324:   // EMPTY_RESPONSE
        reason = tr("The connection to the site was lost.");
        break;
    case -130:   // PROXY_CONNECTION_FAILED
        reason = tr("Couldn't connect to the proxy server.");
        break;
    default:
        // Codes from -200 down to -299 are taken as certificate errors: -202 shows the certificate
        // text, -300 does not.
        if (code <= -200 && code > -300)
            reason = tr("The site's security certificate could not be verified.");
        else
            reason = tr("Please try again in a moment.");
    }
    // Every message starts with the same sentence, followed by the chosen reason.
    return tr("Couldn't load the page. %1").arg(reason);
}

void Browser::sessionChanged(LoginProvider site, const std::optional<QUrl> &url)
{
    // Called through onSessionChanged once a sign-out is complete. A site that never had a tab has
    // nothing to reset.
    BrowserTab *tab = m_tabs.value(site);
    if (!tab)
        return;
    // Resetting `requested` lets a later selectSite() open the site's home again. Error and retry
    // state from before the sign-out are dropped.
    tab->requested = false;
    tab->clearError();
    tab->failedURL.reset();
    // A tab in the background keeps its page; only the selected site is synced and sent to the
    // given page.
    if (site != m_selectedSite)
        return;
    sync(true);
    if (url)
        open(url->toString());
}
