/*
 * Runs the comment scripts inside the current web page and turns their JSON answers into scan,
 * progress, removal and reply results. bundle() joins the script files for a site and caches them.
 * callText() wraps an expression in an awaited call that returns a JSON string. runOnPage() runs
 * it through PageCall, fails if the tab or page changes, and maps failures to BrowserError
 * messages. The public calls choose timeouts and answer size caps. stop(), acknowledge() and
 * reveal() fire scripts without waiting. stop() also bumps m_stops and m_lastStop, which
 * stopTest() closures read to end long calls once the grace has passed.
 */
#include "Page/SpamEngine.h"

#include "Sites/AuthPolicy.h"
#include "Browser/Browser.h"
#include "Browser/BrowserError.h"
#include "Base/Lang.h"
#include "Wire/JsonReader.h"
#include "Page/PageCall.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QHash>
#include <QStringDecoder>
#include <QWebEnginePage>

namespace {

// One cache for the whole process, keyed by adapter name; setScriptFolder() empties it.
QHash<QString, QString> &bundles()
{
    static QHash<QString, QString> cache;
    return cache;
}

// Empty means the scripts are read from the built-in resources.
QString &scriptFolder()
{
    static QString folder;
    return folder;
}

// Progress, info and flag answers are small; a scan of a very large post is not.
constexpr qsizetype kShortAnswerChars = 4 * 1024 * 1024;
// Scan, removal and reply answers share the reader's default size cap.
constexpr qsizetype kLongAnswerChars = JsonReader::defaultMaxBytes;

// Coroutine frames and braced initializer lists do not mix well in g++ 12: arguments are built here.
// The page learns how long the call may take, so that it can end with what it has in time.
QJsonObject scanArguments(qint64 limit, bool sortNewest, bool noLikesOnly, qint64 minLikes,
                          const std::optional<Recent> &recent, const QStringList &reach, int timeLimitMs)
{
    // Keywords are always sent as an empty array.
    QJsonObject opts{{QStringLiteral("limit"), limit},           {QStringLiteral("timeLimitMs"), timeLimitMs},
                     {QStringLiteral("sortNewest"), sortNewest}, {QStringLiteral("noLikesOnly"), noLikesOnly},
                     {QStringLiteral("minLikes"), minLikes},     {QStringLiteral("keywords"), QJsonArray()}};
    // Keys of the recent filter are merged into opts and replace any same-named option.
    if (recent) {
        const QJsonObject extra = recent->toJson();
        for (auto it = extra.begin(); it != extra.end(); ++it)
            opts.insert(it.key(), it.value());
    }
    // Reach is sent only when it has ids.
    if (!reach.isEmpty())
        opts.insert(QStringLiteral("reach"), QJsonArray::fromStringList(reach));
    return QJsonObject{{QStringLiteral("opts"), opts}};
}

struct DecodedScan {
    std::optional<ScanResult> result;
    std::exception_ptr error;
};

// Decodes on the global pool. A thrown error is stored in the result instead of crossing threads,
// so the awaiting coroutine rethrows it on its own side. The shared promise lives until the worker
// finishes.
QFuture<DecodedScan> decodeScan(const QString &answer)
{
    auto promise = std::make_shared<QPromise<DecodedScan>>();
    QFuture<DecodedScan> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, answer] {
        DecodedScan out;
        try {
            out.result.emplace(ScanResult::fromJsonBytes(answer.toUtf8(), kLongAnswerChars));
        } catch (...) {
            out.error = std::current_exception();
        }
        promise->addResult(std::move(out));
        promise->finish();
    });
    return future;
}

// Sets the stop flag of the page a call was made on, when it is still the one shown.
void stopPage(Browser *browser, const QUuid &pageID)
{
    // Comparing the page id keeps a late stop off a page opened since the call began.
    if (browser && browser->pageID() == pageID && browser->currentTab())
        PageCall::fire(browser->currentTab()->page(), QString::fromUtf8("vtx"),
                       QString::fromUtf8("window.__vtxStop = true"));
}

QJsonObject idsAndUrl(const QStringList &ids, const QString &url)
{
    return QJsonObject{{QStringLiteral("ids"), QJsonArray::fromStringList(ids)}, {QStringLiteral("url"), url}};
}

QJsonObject removeArguments(const QStringList &ids, const QString &url, int acknowledgeMs)
{
    QJsonObject args = idsAndUrl(ids, url);
    // An ackMs of 0 is sent when the deletions were not acknowledged.
    args.insert(QStringLiteral("opts"), QJsonObject{{QStringLiteral("ackMs"), acknowledgeMs}});
    return args;
}

QJsonObject idArgument(const QString &id)
{
    return QJsonObject{{QStringLiteral("id"), id}};
}

}   // namespace

SpamEngine::SpamEngine(Browser *browser, QObject *parent)
    : QObject(parent)
    , m_browser(browser)
{
    // Calls learn of a dead render process also when it died before they started.
    if (browser) {
        // Watches the current page now and each page the tab switches to later.
        if (BrowserTab *tab = browser->currentTab())
            PageCall::watch(tab->page());
        connect(browser, &Browser::currentTabChanged, this, [](BrowserPage *page) {
            if (page)
                PageCall::watch(page);
        });
    }
}

// For a limit of 100: 600000 + 100000 = 700000 ms. A limit of 0 or less gives the hour, and from
// 3000 comments upward the hour cap applies.
int SpamEngine::scanTimeoutMs(qint64 limit)
{
    // A post of any size: an hour; a limited scan: ten minutes and a second per comment asked for.
    constexpr qint64 hour = 60LL * 60 * 1000;
    if (limit <= 0)
        return int(hour);
    return int(std::min<qint64>(hour, 10LL * 60 * 1000 + limit * 1000));
}

// For 5 deletions: 120000 + 300000 = 420000 ms. Zero gives two minutes, and the three-hour cap
// applies from 178 deletions.
int SpamEngine::removeTimeoutMs(qsizetype count)
{
    // Each deletion waits for the menu, the confirmation and the comment to go (under 20 s each),
    // and may first have to load the list up to the comment.
    constexpr qint64 hour = 60LL * 60 * 1000;
    return int(std::min<qint64>(3 * hour, 2LL * 60 * 1000 + qint64(count) * 60 * 1000));
}

int SpamEngine::longCallTimeout(int derivedMs) const
{
    // The scaled result is never below 1 ms.
    return std::max(1, int(derivedMs * longCallScale));
}

// A long call started before a stop ends when the page has not answered within the grace.
std::function<bool()> SpamEngine::stopTest() const
{
    // Remembers the stop count at creation. For a closure made at count 2, a stop() makes it 3 and
    // the closure returns true once stopGraceMs has passed since that stop. It returns false after
    // the engine is gone.
    QPointer<const SpamEngine> self(this);
    const quint64 stopsAtStart = m_stops;
    return [self, stopsAtStart] {
        return self && self->m_stops != stopsAtStart && self->m_lastStop.isValid()
            && self->m_lastStop.elapsed() >= self->stopGraceMs;
    };
}

QString SpamEngine::unsupportedMessage()
{
    return tr("This isn't a supported comment page");
}

QString SpamEngine::pageChangedMessage()
{
    return tr("The page changed. Please scan again.");
}

QString SpamEngine::unreadableMessage()
{
    return tr("Couldn't read the page's response");
}

QString SpamEngine::filesMessage()
{
    return tr("Couldn't load the scan files. Please restart the app.");
}

QString SpamEngine::stoppedMessage()
{
    return tr("The page didn't answer the stop request, so the task was ended. Please try again.");
}

QString SpamEngine::timeoutMessage()
{
    return tr("The page didn't answer in time. Please try again.");
}

std::optional<QString> SpamEngine::adapter(const QString &host)
{
    // Only these exact hosts match; any other host, subdomains included, has no adapter.
    if (host == QLatin1String("youtube.com") || host == QLatin1String("www.youtube.com"))
        return QStringLiteral("youtube");
    if (host == QLatin1String("instagram.com") || host == QLatin1String("www.instagram.com"))
        return QStringLiteral("instagram");
    return std::nullopt;
}

void SpamEngine::setScriptFolder(const QString &folder)
{
    // Clearing the cache makes the next bundle() reread from the new folder.
    scriptFolder() = folder;
    bundles().clear();
}

QString SpamEngine::file(const QString &name)
{
    // An empty folder reads from Qt resources.
    const QString path = scriptFolder().isEmpty() ? QStringLiteral(":/Resources/ext/") + name + QStringLiteral(".js")
                                                  : scriptFolder() + QLatin1Char('/') + name + QStringLiteral(".js");
    QFile f(path);
    // A missing file gives the generic files message; an open failure gives the system's error
    // text.
    if (!f.exists())
        throw BrowserError(filesMessage());
    if (!f.open(QIODevice::ReadOnly))
        throw BrowserError(f.errorString());
    const QByteArray bytes = f.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    // Invalid UTF-8 is refused instead of being decoded with replacement characters.
    if (decoder.hasError())
        throw BrowserError(path + QStringLiteral(": not UTF-8 text"));
    return text;
}

// A cache hit skips file reads. If any file() throws, nothing is cached and the next call tries
// again. The "\n;\n" joints keep one file's last statement from running into the next. The
// window.__vtx guard makes a second injection on the same page a no-op. The files load as spam,
// time, pagedata, the site's adapter, then bridge.
QString SpamEngine::bundle(const QString &adapter)
{
    auto &cache = bundles();
    const auto found = cache.constFind(adapter);
    if (found != cache.constEnd())
        return *found;
    const QStringList pieces{
        QStringLiteral("if (!window.__vtx) {"), QStringLiteral("window.__vtxSite = '") + adapter + QStringLiteral("';"),
        file(QStringLiteral("spam")),           file(QStringLiteral("time")),
        file(QStringLiteral("pagedata")),       file(adapter),
        file(QStringLiteral("bridge")),         QStringLiteral("}"),
    };
    const QString text = pieces.join(QStringLiteral("\n;\n"));
    cache.insert(adapter, text);
    return text;
}

// Runs a call on the page while it stays the page the call started on, and words its failures
// for the owner; `scriptError` words an error that the page script itself raised.
QCoro::Task<PageCall::Answer> SpamEngine::runOnPage(QPointer<QWebEnginePage> page, QUuid pageID, QString world,
                                                    QString source, QJsonObject args, int timeoutMs, qsizetype maxChars,
                                                    std::function<QString(const QString &)> scriptError,
                                                    std::function<bool()> stopped)
{
    // samePage holds only while the browser and page still exist, the page id is unchanged and the
    // page is still the current tab's. It is checked during the call, on timeout and again after
    // the answer.
    QPointer<Browser> browser = m_browser;
    const auto samePage = [browser, page, pageID] {
        return browser && page && browser->pageID() == pageID && browser->currentTab()
            && browser->currentTab()->page() == page.data();
    };
    PageCall::Options options;
    options.timeoutMs = timeoutMs;
    options.maxChars = maxChars;
    options.stillValid = samePage;
    options.stopped = std::move(stopped);
    options.abortSender = browser.data();
    options.abortSignal = SIGNAL(currentTabChanged(BrowserPage *));

    PageCall::Answer answer;
    try {
        answer = co_await PageCall::run(page.data(), world, source, args, options);
    } catch (const PageCall::Error &e) {
        switch (e.kind) {
        case PageCall::Error::PageChanged:
            throw BrowserError(pageChangedMessage());
        case PageCall::Error::Timeout:
            // A timeout after the tab moved on is reported as a page change.
            throw BrowserError(samePage() ? timeoutMessage() : pageChangedMessage());
        case PageCall::Error::TooLarge:
            throw BrowserError(unreadableMessage());
        case PageCall::Error::Script:
            throw BrowserError(scriptError(e.message));
        case PageCall::Error::BadCall:
            throw BrowserError(e.message);
        case PageCall::Error::Stopped:
            throw BrowserError(stoppedMessage());
        }
        // Covers an error kind that none of the cases handle.
        throw BrowserError(e.message);
    }
    if (!samePage())
        throw BrowserError(pageChangedMessage());
    co_return answer;
}

QCoro::Task<QByteArray> SpamEngine::call(QString expression, QJsonObject args, bool inject, int timeoutMs,
                                         qsizetype maxChars, bool stoppable, std::function<bool()> stopped)
{
    const QString text = co_await callText(std::move(expression), std::move(args), inject, timeoutMs, maxChars,
                                           stoppable, std::move(stopped));
    // The answer goes back as UTF-8 bytes for the JSON readers.
    co_return text.toUtf8();
}

SpamEngine::ScriptPage SpamEngine::scriptPage(const QString &refusal) const
{
    QPointer<Browser> browser = m_browser;
    // Refuses when there is no page, the page is loading, the URL is empty or an authentication
    // page, or the host has no adapter.
    BrowserTab *tab = browser ? browser->currentTab() : nullptr;
    QPointer<QWebEnginePage> page = tab ? tab->page() : nullptr;
    if (!browser || !page)
        throw BrowserError(refusal);
    const QUuid pageID = browser->pageID();
    const QUrl url = page->url();
    if (browser->isLoading() || url.isEmpty() || AuthPolicy::isAuthentication(url))
        throw BrowserError(refusal);
    const std::optional<QString> site = adapter(url.host(QUrl::FullyEncoded));
    if (!site)
        throw BrowserError(refusal);
    return {page, pageID, *site};
}

QCoro::Task<QString> SpamEngine::callText(QString expression, QJsonObject args, bool inject, int timeoutMs,
                                          qsizetype maxChars, bool stoppable, std::function<bool()> stopped)
{
    const ScriptPage target = scriptPage(unsupportedMessage());

    // Calls without inject rely on scripts already on the page; progress() checks for its global
    // itself.
    const QString prefix = inject ? bundle(target.site) : QString();
    // An undefined result becomes null so JSON.stringify always yields a string.
    const QString source = prefix + QString::fromUtf8("\nconst __r = await (") + expression
        + QString::fromUtf8(");\nreturn JSON.stringify(__r === undefined ? null : __r);");

    // Built before the suspension: g++ 12 frees temporaries of a co_await expression twice.
    if (stoppable)
        stopped = stopTest();
    // The scripts fail with a message code; the error carries its text.
    std::function<QString(const QString &)> scriptError = [](const QString &message) {
        return localizedSiteMessage(message);
    };
    const PageCall::Answer answer = co_await runOnPage(target.page, target.pageID, QString::fromUtf8("vtx"), source,
                                                       args, timeoutMs, maxChars, scriptError, stopped);
    // Any answer other than a string is reported as unreadable.
    if (answer.type != QLatin1String("string") || !answer.text)
        throw BrowserError(unreadableMessage());
    co_return *answer.text;
}

QCoro::Task<std::optional<SiteInfo>> SpamEngine::info(int timeoutMs, std::function<bool()> stopped)
{
    try {
        // The timeout never exceeds shortCallTimeoutMs, and 0 or less uses it. Any failure,
        // including an unsupported page, gives nullopt.
        const QByteArray answer = co_await call(QString::fromUtf8("window.__vtx.info()"), {}, true,
                                                timeoutMs > 0 ? std::min(timeoutMs, shortCallTimeoutMs)
                                                              : shortCallTimeoutMs,
                                                kShortAnswerChars, false, std::move(stopped));
        co_return SiteInfo::fromJsonBytes(answer, kShortAnswerChars);
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<ScanResult> SpamEngine::scan(qint64 limit, bool sortNewest, bool noLikesOnly, qint64 minLikes,
                                         std::optional<Recent> recent, QStringList reach)
{
    // Comments to reach may lie anywhere on the post: its whole time.
    const int timeoutMs = longCallTimeout(scanTimeoutMs(reach.isEmpty() ? limit : 0));
    const QJsonObject args = scanArguments(limit, sortNewest, noLikesOnly, minLikes, recent, reach, timeoutMs);
    const QString answer = co_await callText(QString::fromUtf8("window.__vtx.scan(opts)"), args, true, timeoutMs,
                                             kLongAnswerChars, true);
    // A long post's answer takes tens of milliseconds to decode: a worker does it, so that the
    // window keeps drawing. It is as strict there (a DecodeError comes back here).
    const DecodedScan decoded = co_await decodeScan(answer);
    if (decoded.error)
        std::rethrow_exception(decoded.error);
    co_return std::move(*decoded.result);
}

QCoro::Task<std::optional<ScanProgress>> SpamEngine::progress()
{
    // Not injected, and the expression yields null when no scan is running there.
    const QByteArray answer = co_await call(QString::fromUtf8("window.__vtxProgress ? window.__vtxProgress() : null"),
                                            {}, false, shortCallTimeoutMs, kShortAnswerChars);
    co_return ScanProgress::fromJsonBytes(answer, kShortAnswerChars);
}

QCoro::Task<RemoveResult> SpamEngine::remove(QStringList ids, QString url, bool acknowledged)
{
    QPointer<Browser> browser = m_browser;
    // The page id is taken before the call, so the stop below only reaches the page the deletion
    // ran on.
    const QUuid pageID = browser ? browser->pageID() : QUuid();
    QByteArray answer;
    try {
        answer = co_await call(QString::fromUtf8("window.__vtx.remove(ids, url, opts)"),
                               removeArguments(ids, url, acknowledged ? acknowledgeWaitMs : 0), true,
                               longCallTimeout(removeTimeoutMs(ids.size())), kLongAnswerChars, true);
    } catch (...) {
        // Given up on, the page must not go on deleting what nobody will record.
        stopPage(browser, pageID);
        throw;
    }
    co_return RemoveResult::fromJsonBytes(answer, kLongAnswerChars);
}

// For 4 threads: 60000 + 120000 = 180000 ms. The hour cap applies from 118 threads.
int SpamEngine::repliesTimeoutMs(qsizetype threads)
{
    // A thread's replies come a page at a time, each request tried three times at most.
    constexpr qint64 hour = 60LL * 60 * 1000;
    return int(std::min<qint64>(hour, 60LL * 1000 + qint64(threads) * 30 * 1000));
}

QCoro::Task<QList<Comment>> SpamEngine::replies(QStringList threads, QString url)
{
    QPointer<Browser> browser = m_browser;
    const QUuid pageID = browser ? browser->pageID() : QUuid();
    QByteArray answer;
    try {
        answer = co_await call(QString::fromUtf8("window.__vtx.replies(ids, url)"), idsAndUrl(threads, url), true,
                               longCallTimeout(repliesTimeoutMs(threads.size())), kLongAnswerChars, true);
    } catch (...) {
        // Given up on, the page stops reading so that the deletion after it need not wait.
        stopPage(browser, pageID);
        throw;
    }
    co_return Comment::listFromJson(JsonReader::parse(answer, kLongAnswerChars), QStringLiteral("replies"));
}

QCoro::Task<void> SpamEngine::flag(QStringList ids, QString url)
{
    // The answer is read with decodeBool and its value is dropped.
    const QByteArray answer = co_await call(QString::fromUtf8("window.__vtx.flag(ids, url)"), idsAndUrl(ids, url), true,
                                            shortCallTimeoutMs, kShortAnswerChars);
    (void)JsonReader::decodeBool(answer, kShortAnswerChars);
}

void SpamEngine::stop()
{
    // The count and timer change at once, so running stopTest() closures start their grace from
    // now. The page script is fired later from the event loop and skipped if the engine or tab is
    // gone.
    ++m_stops;
    m_lastStop.start();
    QPointer<SpamEngine> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
        if (!self || !self->m_browser || !self->m_browser->currentTab())
            return;
        PageCall::fire(self->m_browser->currentTab()->page(), QString::fromUtf8("vtx"),
                       QString::fromUtf8("window.__vtxStop = true"));
        },
        Qt::QueuedConnection);
}

void SpamEngine::acknowledge(qsizetype count)
{
    if (!m_browser || !m_browser->currentTab())
        return;
    // The page's __vtxAck is called only when it exists, with the count written into the source.
    PageCall::fire(m_browser->currentTab()->page(), QString::fromUtf8("vtx"),
                   QStringLiteral("window.__vtxAck && window.__vtxAck(%1)").arg(count));
}

void SpamEngine::reveal(const QString &id)
{
    // Queued like stop(). A detached coroutine asks the page to show the comment, waits up to 60 s
    // for a small answer and ignores every failure. Its arguments are taken by value so they
    // outlive the lambda.
    QPointer<SpamEngine> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, id] {
        if (!self || !self->m_browser || !self->m_browser->currentTab())
            return;
        PageCall::Options options;
        options.timeoutMs = 60000;
        options.maxChars = 1024;
        [](QWebEnginePage *page, QString id, PageCall::Options options) -> QCoro::Task<void> {
            try {
                co_await PageCall::run(page, QString::fromUtf8("vtx"),
                                       QString::fromUtf8("return window.__vtx ? window.__vtx.reveal(id) : false"),
                                       idArgument(id), options);
            } catch (...) {
            }
        }(self->m_browser->currentTab()->page(), id, options);
        },
        Qt::QueuedConnection);
}
