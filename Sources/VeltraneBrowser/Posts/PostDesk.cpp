#include "Posts/PostDesk.h"

#include "Base/AppSettings.h"
#include "Browser/Browser.h"

namespace {

// The owner's ticks and the sites in select-all mode, kept for the next run.
const QString ticksKey = QStringLiteral("vt.postTicks");
const QString allTicksKey = QStringLiteral("vt.postTicksAll");

QSet<QString> setOf(const QStringList &list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

QStringList sortedList(const QSet<QString> &set)
{
    QStringList out = set.values();
    out.sort();
    return out;
}

// The owner finds a post where it was: posts already listed keep their places, and a new one
// comes in after the post it follows in the fresh list (first when it follows none).
QList<ChannelPost> inPlace(const QList<ChannelPost> &listed, const QList<ChannelPost> &fresh)
{
    QHash<QString, ChannelPost> latest;
    for (const ChannelPost &p : fresh)
        if (!latest.contains(p.url))
            latest.insert(p.url, p);
    QList<ChannelPost> out;
    QSet<QString> placed;
    for (const ChannelPost &p : listed) {
        if (latest.contains(p.url) && !placed.contains(p.url)) {
            out.append(latest.value(p.url));
            placed.insert(p.url);
        }
    }
    qsizetype front = 0;
    QString previous;
    for (const ChannelPost &p : fresh) {
        if (placed.contains(p.url)) {
            previous = p.url;
            continue;
        }
        qsizetype at = front;
        if (!previous.isEmpty()) {
            for (qsizetype i = 0; i < out.size(); ++i)
                if (out.at(i).url == previous)
                    at = i + 1;
        } else {
            ++front;
        }
        out.insert(at, p);
        placed.insert(p.url);
        previous = p.url;
    }
    return out;
}

}   // namespace

PostDesk::PostDesk(const DeskParts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_allChecked({QStringLiteral("youtube"), QStringLiteral("instagram")})
{
    m_settling.setSingleShot(true);
    m_settling.setTimerType(Qt::PreciseTimer);
    m_settling.setInterval(settleMs);
    connect(&m_settling, &QTimer::timeout, this, [this] { setArrivals({}); });
    // A run after one that kept ticks starts from them, not from select-all.
    AppSettings *settings = m_parts.complete() ? m_parts.settings : nullptr;
    if (settings && settings->contains(ticksKey) && settings->contains(allTicksKey)) {
        m_checked = setOf(settings->stringList(ticksKey));
        m_allChecked = setOf(settings->stringList(allTicksKey));
    }
}

void PostDesk::keepTicks()
{
    AppSettings *settings = m_parts.complete() ? m_parts.settings : nullptr;
    // Nothing is kept before the list was filled: the ticks read at start still wait for it.
    if (!settings || !m_filled)
        return;
    const QStringList ticks = sortedList(m_checked);
    const QStringList all = sortedList(m_allChecked);
    // Written aside: a tick must not wait for the settings' lock or the disk. Both go together, so
    // that where a write of them fails the next tick gives both again, not only the one it changed.
    if (settings->stringList(ticksKey) == ticks && settings->contains(ticksKey)
        && settings->stringList(allTicksKey) == all && settings->contains(allTicksKey))
        return;
    settings->setValueAside(ticksKey, ticks);
    settings->setValueAside(allTicksKey, all);
}

void PostDesk::setFocused(const std::optional<QString> &url)
{
    if (url == m_focused)
        return;
    m_focused = url;
    emit focusedChanged();
}

void PostDesk::setChecked(const QSet<QString> &checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    keepTicks();
    emit checkedChanged();
}

void PostDesk::setArrivals(const QHash<QString, int> &arrivals)
{
    if (arrivals == m_arrivals)
        return;
    m_arrivals = arrivals;
    emit arrivalsChanged();
}

QList<ChannelPost> PostDesk::posts(const QString &site) const
{
    return m_bySite.value(site);
}

QList<ChannelPost> PostDesk::queue(const QString &site) const
{
    QList<ChannelPost> out;
    for (const ChannelPost &p : m_bySite.value(site)) {
        if (m_checked.contains(p.url))
            out.append(p);
    }
    return out;
}

bool PostDesk::isAllChecked(const QString &site) const
{
    const QList<ChannelPost> listed = m_bySite.value(site);
    for (const ChannelPost &p : listed) {
        if (!m_checked.contains(p.url))
            return false;
    }
    return !listed.isEmpty();
}

void PostDesk::refresh()
{
    if (!m_parts.complete())
        return;
    QSet<QString> old;
    for (const ChannelPost &p : std::as_const(m_posts))
        old.insert(p.url);
    const QList<ChannelPost> fresh = inPlace(m_posts, m_parts.catalog->candidates());

    QSet<QString> listed;
    for (const ChannelPost &p : fresh)
        listed.insert(p.url);
    QSet<QString> ticks = m_checked & listed;
    QHash<QString, int> numbers;
    QHash<QString, int> counters;
    for (const ChannelPost &p : fresh) {
        if (m_allChecked.contains(p.site))
            ticks.insert(p.url);
        if (!old.contains(p.url) && !numbers.contains(p.url))
            numbers.insert(p.url, counters[p.site]++);
    }

    // The numbers come first, so that views building tiles for the new list find them.
    if (!numbers.isEmpty()) {
        setArrivals(numbers);
        m_settling.start();   // restarts the second when it was running
    }
    if (fresh != m_posts || !m_filled) {
        m_posts = fresh;
        m_bySite.clear();
        for (const ChannelPost &p : std::as_const(m_posts))
            m_bySite[p.site].append(p);
        m_filled = true;
        emit postsChanged();
    }
    setChecked(ticks);
}

void PostDesk::setAll(bool on, const QString &site)
{
    QSet<QString> ticks = m_checked;
    if (on)
        m_allChecked.insert(site);
    else
        m_allChecked.remove(site);
    for (const ChannelPost &p : std::as_const(m_posts)) {
        if (p.site != site)
            continue;
        if (on)
            ticks.insert(p.url);
        else
            ticks.remove(p.url);
    }
    setChecked(ticks);
    keepTicks();
}

void PostDesk::toggle(const ChannelPost &post)
{
    m_allChecked.remove(post.site);
    QSet<QString> ticks = m_checked;
    if (ticks.contains(post.url))
        ticks.remove(post.url);
    else
        ticks.insert(post.url);
    setChecked(ticks);
}

void PostDesk::show(const ChannelPost &post, Browser *browser)
{
    setFocused(post.url);
    ++m_picks;
    emit picksChanged();
    if (!m_parts.complete())
        return;
    const std::optional<ScanStore::PostKey> page = m_parts.catalog->currentPage();
    if (page && page->url == post.url)
        return;
    Browser *target = browser ? browser : m_parts.browser.data();
    if (!target)
        return;
    // While the owner is choosing posts, opening one from the list does not scan it.
    m_parts.openPage->setOpenedFromPostList(post.url);
    target->open(post.openAddress());
}

QCoro::Task<void> PostDesk::loadMore(LoginProvider provider)
{
    if (!m_parts.complete())
        co_return;
    QPointer<PostDesk> self(this);
    const int added = loadPosts ? co_await loadPosts(provider) : co_await m_parts.catalog->loadMore(provider);
    if (!self)
        co_return;
    const QString site = provider.rawValue();
    if (added < 1) {
        refresh();
        co_return;
    }
    m_allChecked.remove(site);
    refresh();
    QSet<QString> ticks = m_checked;
    for (const ChannelPost &p : std::as_const(m_posts)) {
        if (p.site != site)
            continue;
        if (p.scannedAt)
            ticks.remove(p.url);
        else
            ticks.insert(p.url);
    }
    setChecked(ticks);
}

void PostDesk::start(const QString &site)
{
    const QList<ChannelPost> q = queue(site);
    if (q.isEmpty() || !m_parts.complete() || m_parts.jobs->working())
        return;
    m_parts.openPage->setSelectingPosts(false);
    // The scan runs on by itself; progress and results show through the model's parts.
    m_parts.queue->scanSelected(q);
}
