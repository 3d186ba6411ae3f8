/*
 * Turns the dashboard data that PostCatalog gathers into the texts, choices and chart measures of
 * the statistics window, as static functions that keep no state of their own. Tile values and
 * labels are read per field from ScanStore::Stats. The list helpers pick the sites that have
 * posts, keep at most five recent deletions and supply texts for empty fields. The chart helpers
 * cut the daily counts to a range, find a round axis top, place date ticks and size the bars. A
 * caller slices the daily list first and hands that slice to ceiling, ticks, shownValue and dayAt.
 */
#include "Dashboard/DashboardModel.h"

#include "Base/DateText.h"
#include "Base/Lang.h"
#include "Base/PartialRead.h"

#include "Sites/LoginProvider.h"

#include <QtMath>

#include <cmath>

namespace {

// The flagged strip reads a day's flagged count; every other strip reads its deleted count.
int countOf(const ScanStore::DayCount &day, DashboardModel::Strip strip)
{
    return strip == DashboardModel::Strip::flagged ? day.flagged : day.deleted;
}

}   // namespace

const QList<int> &DashboardModel::rangeChoices()
{
    // The ranges offered for the trend, in days; rangeLabel turns each one into text such as
    // "30d".
    static const QList<int> choices{7, 30, 90};
    return choices;
}

int DashboardModel::value(const ScanStore::Stats &stats, Field field)
{
    switch (field) {
    case Field::posts:
        return stats.posts;
    case Field::comments:
        // What the post rows beside it, the post list and the panel count: the comments still on
        // the posts. Deleted ones have a tile of their own.
        return stats.onPosts;
    case Field::flagged:
        return stats.flagged;
    case Field::deleted:
        return stats.deleted;
    }
    // Reached only when field holds a value outside the four cases.
    return 0;
}

QString DashboardModel::tileLabel(Field field, const ScanStore::Stats &stats)
{
    switch (field) {
    case Field::posts:
        // The monitored suffix appears from one watched post up: for example, watched 3 gives
        // "Posts · 3 monitored".
        if (stats.watched >= 1)
            return tr("Posts · %1 monitored").arg(stats.watched);
        return tr("Posts");
    case Field::comments:
        // The count holds only what was read of a post whose last scan stopped short of its end.
        if (stats.partial >= 1)
            return tr("Comments · %n post(s) incomplete", nullptr, stats.partial);
        return tr("Comments");
    case Field::flagged:
        return tr("Flagged");
    case Field::deleted:
        return tr("Deleted");
    }
    return {};
}

QStringList DashboardModel::sites(const PostCatalog::DashboardData &data)
{
    QStringList out;
    // Walks allCases so the order is the provider's own and not the hash's; a site with an entry
    // but zero posts is left out.
    for (const LoginProvider site : LoginProvider::allCases()) {
        const auto it = data.bySite.constFind(site.rawValue());
        if (it != data.bySite.cend() && it->posts > 0)
            out.append(site.rawValue());
    }
    return out;
}

QList<ScanStore::Record> DashboardModel::recentShown(const PostCatalog::DashboardData &data)
{
    // Gives at most five records, and fewer or none when the list is shorter.
    return data.recent.mid(0, 5);
}

bool DashboardModel::showsTrend(const PostCatalog::DashboardData &data)
{
    // The trend is shown only when some day has a deletion or a flag; a run of all-zero days
    // leaves the chart out.
    for (const ScanStore::DayCount &d : data.daily) {
        if (d.deleted > 0 || d.flagged > 0)
            return true;
    }
    return false;
}

bool DashboardModel::showsLists(const PostCatalog::DashboardData &data)
{
    return !data.topPosts.isEmpty() || !data.topAuthors.isEmpty() || !recentShown(data).isEmpty();
}

QString DashboardModel::postTitle(const ScanStore::Post &post)
{
    // A post with no stored title is named by its address.
    return post.title.isEmpty() ? post.openAddress() : post.title;
}

QString DashboardModel::postDetail(const ScanStore::Post &post, const QLocale &locale)
{
    QString detail = groupedCount(tr("%n flagged", nullptr, post.flagged), post.flagged, locale) + QStringLiteral(" · ")
        + groupedCount(tr("%n comment(s)", nullptr, post.total), post.total, locale);
    // The partial mark is appended only when PartialRead gives one, so an empty mark adds no
    // separator.
    if (const QString mark = PartialRead::mark(post.partial); !mark.isEmpty())
        detail += QStringLiteral(" · ") + mark;
    return detail;
}

QString DashboardModel::authorSite(const ScanStore::Author &author)
{
    // An unknown raw site value yields an empty name, and buildLists then gives the author row no
    // second line.
    if (const std::optional<LoginProvider> site = LoginProvider::fromRawValue(author.site))
        return site->displayName();
    return {};
}

QString DashboardModel::recentAuthor(const ScanStore::Record &record)
{
    return record.author.isEmpty() ? tr("(no author)") : record.author;
}

QString DashboardModel::recentText(const ScanStore::Record &record)
{
    return record.text.isEmpty() ? tr("(no text stored)") : record.text;
}

QString DashboardModel::recentTime(const ScanStore::Record &record)
{
    // Only records that have a deletion time get a time; an empty result makes listRow add no
    // tail.
    return record.deletedAt ? DateText::numericDayClock(*record.deletedAt) : QString();
}

QString DashboardModel::recentTooltip(const ScanStore::Record &record, const PostCatalog::DashboardData &data)
{
    // The tooltip is the title of the record's post, or empty when that post is not in data.posts.
    const auto it = data.posts.constFind(record.post);
    if (it == data.posts.cend())
        return {};
    return postTitle(*it);
}

QString DashboardModel::listTitle(int column)
{
    // Columns 0 and 1 have their own titles; every other index, 2 included, gets "Recently
    // deleted".
    switch (column) {
    case 0:
        return tr("Posts with the most deletions");
    case 1:
        return tr("Authors deleted most often");
    default:
        return tr("Recently deleted");
    }
}

QList<ScanStore::DayCount> DashboardModel::slice(const QList<ScanStore::DayCount> &daily, int days)
{
    // Keeps the last `days` entries: 100 daily entries with days 30 gives entries 70 to 99. A
    // shorter list is returned whole, and zero or negative days gives nothing.
    if (days <= 0)
        return {};
    return daily.size() <= days ? daily : daily.mid(daily.size() - days);
}

int DashboardModel::ceiling(const QList<ScanStore::DayCount> &slice, Strip strip)
{
    // A copy with the other strip's counts zeroed, so the shared ceiling sees only this strip's
    // peak.
    QList<ScanStore::DayCount> one = slice;
    for (ScanStore::DayCount &d : one)
        (strip == Strip::flagged ? d.deleted : d.flagged) = 0;
    return ceiling(one);
}

int DashboardModel::ceiling(const QList<ScanStore::DayCount> &slice)
{
    int peak = 0;
    for (const ScanStore::DayCount &d : slice)
        peak = std::max({peak, d.deleted, d.flagged});
    // A small peak is its own axis top, but at least 1 so that an all-zero chart still has height:
    // peak 0 gives 1, peak 4 gives 4.
    if (peak <= 5)
        return std::max(peak, 1);
    // m is the power of ten at or below the peak, and the first rounded step m × factor that
    // reaches the peak wins. For peak 37: m is 10, and the candidates 10, 12, 15, 20, 25 and 30
    // fall short, so 40 is returned.
    const double m = std::pow(10.0, std::floor(std::log10(double(peak))));
    for (const double factor : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0}) {
        const double candidate = std::round(m * factor);   // halves away from zero
        if (candidate >= peak)
            return int(candidate);
    }
    return peak;
}

QList<QDateTime> DashboardModel::ticks(const QList<ScanStore::DayCount> &slice, int days)
{
    // One tick per day under six days, otherwise every days/6-th day. Counting from the newest
    // day, for 30 days (step 5) positions 2, 7, 12 and so on get ticks, about six of them and none
    // at the edges. Each tick is placed 43200 s (12 h) after the day's start.
    const int step = days < 6 ? 1 : days / 6;
    QList<QDateTime> out;
    int position = 0;
    for (auto it = slice.crbegin(); it != slice.crend(); ++it, ++position) {
        if (position % step == step / 2)
            out.append(it->day.addSecs(43200));
    }
    return out;
}

double DashboardModel::barWidth(int days, double width)
{
    // A bar takes 62% of a day's share of the width, kept between 2 and 24: width 600 over 30 days
    // gives 12.4.
    return std::min(std::max(width / std::max(days, 1) * 0.62, 2.0), 24.0);
}

double DashboardModel::cornerRadius(int days, double width)
{
    // The corner is a third of the bar width, at most 3: a bar of 12.4 gets 3, a bar of 6 gets 2.
    return std::min(barWidth(days, width) / 3.0, 3.0);
}

int DashboardModel::shownValue(const QList<ScanStore::DayCount> &slice, Strip strip,
                               const std::optional<QDateTime> &hovered)
{
    // A hovered day that is found in the slice shows its own count. With no hover, or with a day
    // outside the slice, the sum over the whole slice is shown.
    if (hovered) {
        for (const ScanStore::DayCount &d : slice) {
            if (d.day == *hovered)
                return countOf(d, strip);
        }
    }
    int sum = 0;
    for (const ScanStore::DayCount &d : slice)
        sum += countOf(d, strip);
    return sum;
}

std::optional<QDateTime> DashboardModel::dayAt(const QList<ScanStore::DayCount> &slice, const QDateTime &at)
{
    // Any moment of a day maps to that local day's start. A day is returned only when a slice
    // entry equals that start exactly; otherwise the result is nullopt.
    const QDateTime start = at.toLocalTime().date().startOfDay();
    for (const ScanStore::DayCount &d : slice) {
        if (d.day == start)
            return d.day;
    }
    return std::nullopt;
}

QString DashboardModel::rangeLabel(int days)
{
    return tr("%1d", "a number of days").arg(days);
}

QString DashboardModel::stripTitle(Strip strip)
{
    // The flagged strip is titled "Detected".
    return strip == Strip::flagged ? tr("Detected") : tr("Deleted");
}

QString DashboardModel::hoveredText(const QDateTime &day)
{
    return DateText::weekdayMonthDay(day.date());
}

QString DashboardModel::tickText(const QDateTime &tick)
{
    return DateText::numericMonthDay(tick.date());
}
