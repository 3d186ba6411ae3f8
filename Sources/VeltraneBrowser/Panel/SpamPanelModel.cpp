#include "Panel/SpamPanelModel.h"

#include "Browser/AccountSession.h"
#include "Browser/Browser.h"
#include "Panel/AIPercent.h"
#include "Panel/FreeAside.h"
#include "Panel/PanelActions.h"
#include "Panel/SpamPanelModelAside.h"
#include "Store/PostKeys.h"
#include "Theme/Design.h"

#include <algorithm>
#include <utility>

SpamPanelModel::SpamPanelModel(const PanelParts &parts, PanelActions *actions, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_actions(actions)
    , m_cutDelay(Design::reduceMotion() ? 0 : 220)
{
    m_reload.setSingleShot(true);
    m_reload.setInterval(0);
    m_slice.setSingleShot(true);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &SpamPanelModel::takeSlice);
    // Whatever changes the post list or the runs has dropped them before it scheduled this.
    connect(&m_reload, &QTimer::timeout, this, [this] {
        const QString key = loadKey();
        if (key != m_loadedKey)
            loadFor(key);
    });
    if (m_parts.complete()) {
        for (auto signal : {&HistoryState::runsVersionChanged, &HistoryState::deletionsVersionChanged})
            connect(m_parts.history, signal, this, &SpamPanelModel::scheduleLoad);
        connect(m_parts.catalog, &PostCatalog::rowsChanged, this, &SpamPanelModel::scheduleLoad);
        connect(m_parts.jobs, &JobState::changed, this, &SpamPanelModel::scanningMaybeEnded);
        connect(m_parts.removal, &RemovalJob::progressChanged, this, &SpamPanelModel::scanningMaybeEnded);
        // The panel shows the site selected in the browser.
        if (Browser *browser = m_parts.browser) {
            m_site = browser->selectedSite().rawValue();
            connect(browser, &Browser::selectedSiteChanged, this,
                    [this, browser] { setSite(browser->selectedSite().rawValue()); });
            if (AccountSession *accounts = browser->accounts())
                for (auto signal : {&AccountSession::statusesChanged, &AccountSession::activeProviderChanged,
                                    &AccountSession::clearingChanged})
                    connect(accounts, signal, this, &SpamPanelModel::changed);
        }
        const auto forgetPosts = [this] {
            m_posts.reset();
            m_visibleList.reset();
        };
        for (auto signal : {&HistoryState::runsVersionChanged, &HistoryState::deletionsVersionChanged})
            connect(m_parts.history, signal, this, forgetPosts);
        connect(m_parts.catalog, &PostCatalog::rowsChanged, this, forgetPosts);
        connect(m_parts.catalog, &PostCatalog::rowsChanged, this, &SpamPanelModel::countsChanged);
        // A check that waits for the history leaves the stage for the list of what it read.
        connect(m_parts.openPage, &OpenPage::scanActivityChanged, this, [this] {
            if (scanning() != m_wasScanning)
                scanningMaybeEnded();
            else
                barLineMaybeChanged();
        });
        // A deletion's line says why its check of the post waits for the history.
        connect(m_parts.history, &HistoryState::checkingChanged, this, &SpamPanelModel::barLineMaybeChanged);
        if (UnsavedCheck *unsaved = m_parts.unsaved) {
            connect(unsaved, &UnsavedCheck::changed, this, [this] {
                m_unsaved.reset();
                ++m_unsavedVersion;
                m_visibleList.reset();
                if (scanning() != m_wasScanning)
                    scanningMaybeEnded();
                scheduleLoad();
                emit countsChanged();
                emit changed();
            });
        }
    }
    if (m_actions) {
        connect(m_actions, &PanelActions::postsChanged, this, [this] {
            m_posts.reset();
            m_visibleList.reset();
            scheduleLoad();
        });
        connect(m_actions, &PanelActions::focusedChanged, this, &SpamPanelModel::changed);
    }
    m_wasScanning = scanning();
}

SpamPanelModel::~SpamPanelModel()
{
    endReading();
}

bool SpamPanelModel::working() const
{
    return m_parts.complete() && m_parts.jobs->working();
}

bool SpamPanelModel::removing() const
{
    return m_parts.complete() && m_parts.removal->progress();
}

int SpamPanelModel::runsVersion() const
{
    return m_parts.complete() ? m_parts.history->runsVersion() : 0;
}

int SpamPanelModel::deletionsVersion() const
{
    return m_parts.complete() ? m_parts.history->deletionsVersion() : 0;
}

void SpamPanelModel::scheduleLoad()
{
    m_reload.start();
}

void SpamPanelModel::scanningMaybeEnded()
{
    const bool now = scanning();
    if (m_wasScanning && !now) {
        // The Flagged tab opens after a scan that left flagged comments.
        const QList<ChannelPost> list = posts();
        if (std::any_of(list.begin(), list.end(), [](const ChannelPost &p) { return p.flagged > 0; }))
            setTab(PanelTab::spam);
    }
    m_wasScanning = now;
    scheduleLoad();
    emit changed();
}

void SpamPanelModel::barLineMaybeChanged()
{
    if (!removing())
        return;
    const QString line = bar().line;
    if (line == m_removalLine)
        return;
    m_removalLine = line;
    emit changed();
}

void SpamPanelModel::setSite(const QString &site)
{
    if (site == m_site)
        return;
    m_site = site;
    endReading();   // its slices are of the other site
    m_posts.reset();
    m_visibleList.reset();
    scheduleLoad();
    emit changed();
}

void SpamPanelModel::setTab(PanelTab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    endReading();   // its slices are of the other tab
    scheduleLoad();
    emit tabChanged();
    emit changed();
}

void SpamPanelModel::toggleDeleted()
{
    if (m_tab == PanelTab::deleted) {
        setTab(m_lastTab);
    } else {
        m_lastTab = m_tab;
        setTab(PanelTab::deleted);
    }
}

void SpamPanelModel::setFloor(std::optional<double> floor)
{
    m_floor = floor;
    emit changed();
}

void SpamPanelModel::setCeiling(double ceiling)
{
    m_ceiling = ceiling;
    emit changed();
}

void SpamPanelModel::setBand(double lower, double upper)
{
    const auto [l, u] = band();
    if (lower != l)
        m_floor = lower;
    if (upper != u)
        m_ceiling = upper;
    emit changed();
}

QList<ChannelPost> SpamPanelModel::posts() const
{
    // The post list is read once per change of the site, the history or the post list's rows.
    if (!m_posts)
        m_posts = m_actions ? m_actions->posts(m_site) : QList<ChannelPost>();
    QList<ChannelPost> list = *m_posts;
    if (!m_parts.complete())
        return list;
    // The live copy of a post while a queue scan runs; of several with one address the first.
    QHash<QString, const ChannelPost *> live;
    for (const ChannelPost &p : m_parts.catalog->rows()) {
        if (!live.contains(p.url))
            live.insert(p.url, &p);
    }
    for (ChannelPost &p : list) {
        if (const ChannelPost *l = live.value(p.url))
            p = *l;
    }
    addUnsavedRow(list);
    return list;
}

const UnsavedCheck::Check *SpamPanelModel::unsavedCheck() const
{
    const UnsavedCheck *unsaved = m_parts.complete() ? m_parts.unsaved.data() : nullptr;
    if (!unsaved || !unsaved->check() || unsaved->check()->post.site != m_site)
        return nullptr;
    return &*unsaved->check();
}

const SpamPanelModel::Unsaved &SpamPanelModel::unsaved(const UnsavedCheck::Check &check) const
{
    if (!m_unsaved) {
        Unsaved u;
        u.records = UnsavedCheck::records(check);
        for (const Comment &c : check.comments) {
            if (!c.hits.isEmpty())
                u.words.insert(c.id, c.hits);
        }
        u.flagged = int(PanelTab(PanelTab::spam).records(u.records).size());
        m_unsaved = std::move(u);
    }
    return *m_unsaved;
}

void SpamPanelModel::addUnsavedRow(QList<ChannelPost> &list) const
{
    const UnsavedCheck::Check *check = unsavedCheck();
    if (!check)
        return;
    // Counted as the check read it: the history's counts of the post are older.
    const auto at = std::find_if(list.begin(), list.end(),
                                 [check](const ChannelPost &p) { return p.url == check->post.url; });
    ChannelPost row;
    if (at != list.end()) {
        row = *at;
    } else {
        row.site = check->post.site;
        row.url = check->post.url;
        row.state = ChannelPost::State::done;
    }
    // Not listed yet, or listed before its page had a title: named by the open page's title.
    if (row.title.isEmpty() && m_parts.browser && m_parts.catalog->currentPage() == check->post)
        row.title = PostKeys::cleanTitle(m_parts.browser->title());
    row.total = int(check->comments.size());
    row.flagged = unsaved(*check).flagged;
    row.scannedAt = check->at;
    if (at != list.end())
        *at = row;
    else
        list.prepend(row);
}

void SpamPanelModel::addUnsaved(PanelRecords &read) const
{
    if (m_tab == PanelTab::deleted)
        return;
    if (const UnsavedCheck::Check *check = unsavedCheck()) {
        const Unsaved &u = unsaved(*check);
        read.take(check->post.url, u.records, u.words, m_tab);
    }
}

CommentListModel::PickMode SpamPanelModel::pickMode(PanelTab tab)
{
    switch (PanelTab::Value(tab)) {
    case PanelTab::spam:
        return CommentListModel::PickMode::unpicked;
    case PanelTab::comments:
        return CommentListModel::PickMode::picked;
    case PanelTab::deleted:
        break;
    }
    return CommentListModel::PickMode::none;
}

CommentListModel::Terms SpamPanelModel::rowTerms() const
{
    CommentListModel::Terms terms;
    terms.mode = pickMode(m_tab);
    if (m_parts.complete()) {
        terms.thresholds = m_parts.settings->thresholds();
        terms.keywords = m_parts.settings->keywords();
    }
    return terms;
}

bool SpamPanelModel::scanning() const
{
    if (!m_parts.complete() || m_parts.removal->progress() || checkWaits())
        return false;
    return m_parts.jobs->scanning() || m_parts.jobs->preparing() || m_parts.jobs->touring();
}

bool SpamPanelModel::checkWaits() const
{
    return m_parts.complete() && m_parts.jobs->scanning() && m_parts.openPage->scanActivity().historyWaits
        && unsavedCheck();
}

double SpamPanelModel::defaultFloor() const
{
    int lowest = 100;
    if (m_records.summary) {
        if (m_records.summary->lowestProb)
            lowest = std::min(lowest, AIPercent::of(*m_records.summary->lowestProb));
    }
    if (m_records.lowestPending)
        lowest = std::min(lowest, AIPercent::of(*m_records.lowestPending));
    return std::min(double(m_parts.complete() ? m_parts.settings->threshold() : 80), double(lowest));
}

std::pair<double, double> SpamPanelModel::band() const
{
    double lower = m_floor.value_or(defaultFloor());
    if (std::isnan(lower))
        lower = defaultFloor();
    lower = std::clamp(lower, 0.0, 100.0);
    double upper = std::isnan(m_ceiling) ? 100 : m_ceiling;
    upper = std::max(std::min(upper, 100.0), lower);
    return {lower, upper};
}

QString SpamPanelModel::loadKey() const
{
    QStringList lines;
    for (const ChannelPost &p : posts()) {
        const double at = p.scannedAt ? double(p.scannedAt->toMSecsSinceEpoch()) / 1000.0 : 0.0;
        lines.append(p.url + u'|' + QString::number(p.total) + u'|' + QString::number(p.flagged) + u'|'
                     + QString::number(p.deleted) + u'|' + QString::number(at, 'f', 3));
    }
    return m_site + u'|' + m_tab.rawValue() + (postsKnown() ? QStringLiteral("|") : QStringLiteral("|unknown|"))
        + QString::number(runsVersion()) + u'|' + QString::number(deletionsVersion()) + u'|'
        + QString::number(m_unsavedVersion) + u'|' + lines.join(u'\n');
}

namespace {

QList<ScanStore::Record> keptInBand(const QList<ScanStore::Record> &records, std::pair<double, double> band)
{
    QList<ScanStore::Record> kept;
    for (const ScanStore::Record &r : records) {
        const int pct = AIPercent::orFull(r.aiProb);
        if (band.first <= pct && pct <= band.second)
            kept.append(r);
    }
    return kept;
}

}   // namespace

QHash<QString, QList<ScanStore::Record>> SpamPanelModel::inBand(std::pair<double, double> band) const
{
    QHash<QString, QList<ScanStore::Record>> out;
    for (auto it = m_records.shown.constBegin(); it != m_records.shown.constEnd(); ++it)
        out.insert(it.key(), keptInBand(it.value(), band));
    return out;
}

QHash<QString, QList<ScanStore::Record>> SpamPanelModel::visible() const
{
    return m_tab == PanelTab::spam ? inBand(band()) : m_records.shown;
}

QHash<QString, QList<ScanStore::Record>> SpamPanelModel::visible(const QStringList &urls) const
{
    QHash<QString, QList<ScanStore::Record>> out;
    const std::pair<double, double> b = band();
    for (const QString &url : urls) {
        const QList<ScanStore::Record> records = m_records.shown.value(url);
        out.insert(url, m_tab == PanelTab::spam ? keptInBand(records, b) : records);
    }
    return out;
}

QList<ScanStore::Record> SpamPanelModel::visibleList() const
{
    // Kept while the loaded records, the tab, the band and the posts stay: ticks read it often.
    const QString key = visibleKey();
    if (m_visibleList && m_visibleKey == key)
        return *m_visibleList;
    const QHash<QString, QList<ScanStore::Record>> v = visible();
    QList<ScanStore::Record> out;
    for (const ChannelPost &p : posts())
        out += v.value(p.url);
    m_visibleList = out;
    m_visibleKey = key;
    return out;
}

QList<ScanSession> SpamPanelModel::sessions() const
{
    return ScanSession::group(m_runs, runLimit);
}

int SpamPanelModel::deletedCount() const
{
    int sum = 0;
    for (const ChannelPost &p : posts())
        sum += std::max(0, p.deleted);
    return sum;
}

bool SpamPanelModel::postsKnown() const
{
    return !m_actions || m_actions->postsKnown();
}

bool SpamPanelModel::scannedAny() const
{
    if (!m_runs.isEmpty())
        return true;
    const QList<ChannelPost> list = posts();
    return std::any_of(list.begin(), list.end(), [](const ChannelPost &p) { return p.scannedAt.has_value(); });
}

QString SpamPanelModel::emptyHint(PanelTab tab, bool scannedAny)
{
    if (!scannedAny)
        return tr("No post scanned yet.\nOpen one of your posts and scan it: its comments show here.");
    switch (PanelTab::Value(tab)) {
    case PanelTab::spam:
        return tr("No suspected comments.");
    case PanelTab::deleted:
        return tr("No deleted comments.");
    case PanelTab::comments:
        break;
    }
    return tr("The scanned posts have no comments.");
}

QString SpamPanelModel::deletedTitle(const QLocale &locale) const
{
    const int n = deletedCount();
    const QString base = tr("Deleted");
    return n < 1 ? base : base + u' ' + locale.toString(n);
}

bool SpamPanelModel::deletedEnabled() const
{
    if (removing())
        return false;
    return !(deletedCount() == 0 && m_tab != PanelTab::deleted);
}

bool SpamPanelModel::tabsEnabled() const
{
    return !removing() && !scanning();
}

QHash<int, int> SpamPanelModel::tabCounts() const
{
    if (!postsKnown())
        return {};
    // Each count is the posts' own, as their tiles show it: a deletion lowers it in the turn the
    // history takes it, while the records read for the list follow a while later.
    int total = 0;
    int flagged = 0;
    for (const ChannelPost &p : posts()) {
        total += std::max(0, p.total);
        flagged += std::max(0, p.flagged);
    }
    // The Deleted tile counts what the header's Deleted button counts.
    return {{int(PanelTab::comments), total}, {int(PanelTab::spam), flagged}, {int(PanelTab::deleted), deletedCount()}};
}

QString SpamPanelModel::deleteBlocked() const
{
    Browser *browser = m_parts.complete() ? m_parts.browser.data() : nullptr;
    const AccountSession *accounts = browser ? browser->accounts() : nullptr;
    const std::optional<LoginProvider> site = LoginProvider::fromRawValue(m_site);
    if (!accounts || !site)
        return QString();
    // The panel waits, greyed, while a sign-in or sign-out runs: it says for what.
    if (const std::optional<LoginProvider> out = accounts->clearing())
        return tr("Delete waits until the sign-out of %1 is done.").arg(out->displayName());
    if (const std::optional<LoginProvider> in = accounts->activeProvider())
        return tr("Delete waits until you finish signing in to %1 in the browser.").arg(in->displayName());
    if (accounts->status(*site) == LoginStatus::signedOut)
        return signedOutText(m_site);
    return QString();
}

QString SpamPanelModel::signedOutText(const QString &site)
{
    const std::optional<LoginProvider> provider = LoginProvider::fromRawValue(site);
    return tr("You're signed out of %1. Sign in to delete comments.").arg(provider ? provider->displayName() : site);
}

void SpamPanelModel::load()
{
    m_posts.reset();
    m_runsKey.clear();
    loadFor(loadKey());
}

void SpamPanelModel::loadFor(const QString &loadKey)
{
    m_reload.stop();
    m_visibleList.reset();
    endReading();
    m_loadedKey = loadKey;
    ScanStore *store = m_parts.complete() ? m_parts.store : nullptr;
    // The runs change only with the history's versions: a switch of tab keeps them.
    const QString runsKey = m_site + u'|' + QString::number(runsVersion()) + u'|' + QString::number(deletionsVersion());
    if (!store || !postsKnown()) {
        // Before the post list's first fill the history is not read here either.
        m_runs.clear();
        m_runsKey.clear();
    }
    const bool runsStale = store && postsKnown() && runsKey != m_runsKey;
    const QString key = m_site + u'|' + m_tab.rawValue();
    // The Flagged tab offers every flagged comment at once, so it reads every post: a long
    // history's all on a worker, its first screen first. The other tabs read what the list shows
    // first, and a reload as many rows as were read before.
    const bool lazy = m_tab != PanelTab::spam;
    const int keep = key == m_shownKey ? std::max(firstRows, m_records.rows) : firstRows;
    PanelRecords read;
    read.heights.width = m_rowWidth;
    read.heights.terms = rowTerms();
    QStringList listed;
    QList<ChannelPost> listedPosts;
    qint64 listedComments = 0;
    // The post of a check the history has not taken yet shows what the check read, not the
    // history's older rows of it; its deleted rows are the history's alone.
    const UnsavedCheck::Check *check = m_tab == PanelTab::deleted ? nullptr : unsavedCheck();
    for (const ChannelPost &p : posts()) {
        const int count = m_tab == PanelTab::deleted ? p.deleted : p.total;
        if (!store || !(count > 0 || p.flagged > 0) || (check && p.url == check->post.url))
            continue;
        listed.append(p.url);
        listedPosts.append(p);
        listedComments += std::max(0, p.total);
    }
    // A long history is read on a worker (an in-memory store has no second connection): the runs
    // when they changed, the first screen, the count over every post and the Flagged tab's later
    // posts. A short one is read here at once.
    const bool separate = !listed.isEmpty() && listedComments >= m_asideFrom && store->isOpen()
        && store->path() != QStringLiteral(":memory:");
    const int generation = ++m_generation;
    if (separate) {
        auto aside = std::make_shared<Aside>();
        aside->key = key;
        aside->rows = !lazy;
        aside->counting = true;
        aside->waitsFirst = true;
        aside->firstRows = keep;
        if (runsStale)
            aside->runsKey = runsKey;
        m_aside = aside;
        if (lazy) {
            m_expectedRows = 0;
            readAside(listedPosts, listed, aside, read.heights);
        } else
            readFlaggedAside(aside, read.heights, listedPosts);
        return;
    }
    if (runsStale) {
        m_runs = store->runs(m_site, runLimit);
        m_runsKey = runsKey;
    }
    for (const ChannelPost &p : std::as_const(listedPosts)) {
        if (!lazy)
            read.read(*store, p, m_tab);
        else if (read.rows >= keep || read.partPost())
            read.unread.append(p.url);
        else
            read.readPart(*store, p, m_tab, keep - read.rows);
    }
    if (lazy && store)
        read.summary = store->pendingSummary(m_site, listed, commentLimit);
    addUnsaved(read);
    finish(read, key, generation);
}

void SpamPanelModel::finish(const PanelRecords &read, const QString &key, int generation)
{
    if (generation != m_generation)
        return;
    QSet<QString> cut;
    if (key == m_shownKey && m_tab != PanelTab::deleted)
        cut = (read.deletedIds & m_records.shownIds()) - read.shownIds();
    if (cut.isEmpty() || m_cutDelay <= 0) {
        apply(read, key);
        return;
    }
    // The deleted rows fade out first; a newer load in the meantime wins.
    m_cutting = cut;
    emit changed();
    QTimer::singleShot(m_cutDelay, this, [this, generation, read, key] {
        if (generation == m_generation)
            apply(read, key);
    });
}

void SpamPanelModel::loadMore()
{
    ScanStore *store = m_parts.complete() ? m_parts.store : nullptr;
    if (!canLoadMore() || !store)
        return;
    QHash<QString, const ChannelPost *> byUrl;
    const QList<ChannelPost> list = posts();
    for (const ChannelPost &p : list)
        byUrl.insert(p.url, &p);
    // The post read in part goes on first: the list adds rows only after its last ones.
    const int start = m_records.rows;
    QStringList urls;
    while (m_records.rows - start < moreRows) {
        const std::optional<QString> part = m_records.partPost();
        if (!part && m_records.unread.isEmpty())
            break;
        const QString url = part ? *part : m_records.unread.takeFirst();
        const ChannelPost *p = byUrl.value(url);
        if (!p) {
            m_records.endPart();
            continue;
        }
        if (!urls.contains(url))
            urls.append(url);
        if (!m_records.readPart(*store, *p, m_tab, moreRows - (m_records.rows - start)))
            break;
    }
    ++m_moreVersion;
    m_visibleList.reset();
    emit appended(urls);
    emit changed();
    prepareOffer();
}

void SpamPanelModel::loadUpTo(const QString &url)
{
    if (!m_records.unread.contains(url))
        return;
    while (m_records.unread.contains(url))
        loadMore();
}

void SpamPanelModel::apply(const PanelRecords &read, const QString &key)
{
    freeAside(std::exchange(m_records, read), std::exchange(m_offer, std::nullopt),
              std::exchange(m_visibleList, std::nullopt));
    m_records.deletedIds.clear();   // only the load that read them needs them
    m_shownKey = key;
    m_cutting.clear();
    ++m_dataVersion;
    if (m_tab == PanelTab::comments)
        m_picked &= m_records.shownIds();
    emit loaded();
    emit changed();
    prepareOffer();
}

void SpamPanelModel::stop()
{
    if (m_actions)
        m_actions->stopScan();
}
