/*
 * Holds the owner's settings in memory, one value per row of a static table indexed by Key, with
 * an AppSettings file behind them. The constructor fills every slot with its row's default, so the
 * getters work before read() runs. read() brings in each stored value through a typed read and the
 * row's check. set() is the later entry: it converts a given value to the row's type and checks
 * it. Both pass accepted values to take(), which writes the file, emits changed() on a difference
 * and runs the row's effect. Derived values (AI option lists, thresholds, auto-scan timing) are
 * computed from the in-memory values.
 */
#include "Scan/OwnerSettings.h"

#include "Base/AppSettings.h"
#include "Rules/AIRules.h"
#include "Rules/SpamRules.h"

#include <algorithm>
#include <limits>

namespace {

// A stored value of exactly the asked type; none when absent or of another type.
std::optional<bool> storedBool(const AppSettings &s, const QString &key)
{
    // An absent key is told apart from a stored false here, before the two probing reads below.
    if (!s.contains(key))
        return std::nullopt;
    // Reads twice with opposite defaults: only a result that does not depend on the default is
    // taken as a stored bool, so a read that gives back each default is none.
    const bool a = s.boolValue(key, false);
    if (a != s.boolValue(key, true))
        return std::nullopt;
    return a;
}

std::optional<int> storedInt(const AppSettings &s, const QString &key)
{
    if (!s.contains(key))
        return std::nullopt;
    constexpr int low = std::numeric_limits<int>::min();
    constexpr int high = std::numeric_limits<int>::max();
    // Same probe with int's two extremes: a stored 42 reads as 42 both times and is kept, while a
    // read that falls back yields min and then max and is refused.
    const int a = s.intValue(key, low);
    if (a != s.intValue(key, high))
        return std::nullopt;
    return a;
}

// Stored beside the rows but outside the table, so read() and set() never touch it.
const QString kLastAutoScan = QStringLiteral("vt.lastAutoScan");

}   // namespace

const QList<int> &OwnerSettings::postLimitPresets()
{
    static const QList<int> presets{3, 5, 10, 20};
    return presets;
}

const QList<int> &OwnerSettings::keepDaysPresets()
{
    static const QList<int> presets{30, 90, 180, 365};
    return presets;
}

const QList<int> &OwnerSettings::autoScanPresets()
{
    // A value of 0 means off: autoScanTimeDue() returns false for anything below 1.
    static const QList<int> presets{0, 1, 6, 24};
    return presets;
}

namespace {

using Check = std::function<std::optional<QVariant>(const QVariant &)>;

Check oneOf(const QList<int> &presets)
{
    // The preset list is copied into the closure. With keepDays presets, 90 passes unchanged and
    // 100 is refused, leaving the old value.
    return [presets](const QVariant &v) -> std::optional<QVariant> {
        return presets.contains(v.toInt()) ? std::optional(v) : std::nullopt;
    };
}

Check between(int low, int high)
{
    return [low, high](const QVariant &v) -> std::optional<QVariant> {
        // Bounds are inclusive: with threshold's 10 to 100, both 10 and 100 pass and 5 is refused.
        return v.toInt() >= low && v.toInt() <= high ? std::optional(v) : std::nullopt;
    };
}

std::optional<QVariant> sortKey(const QVariant &v)
{
    // Only a string that SortKey parses passes; the original string is kept as the stored value.
    return SortKey::fromRawValue(v.toString()) ? std::optional(v) : std::nullopt;
}

// A negative limit is taken as none (0).
std::optional<QVariant> notNegative(const QVariant &v)
{
    // Never refuses: -3 becomes 0 and is what take() writes back.
    return QVariant(std::max(v.toInt(), 0));
}

}   // namespace

// One row per setting. A new setting is a row here and its Key.
const std::vector<OwnerSettings::Row> &OwnerSettings::rows()
{
    using T = Type;
    using S = Storage;
    using E = Effect;
    // An empty std::function: read() and set() test r.check before calling it, so these rows pass
    // any value already of the right type.
    const Check any;
    const int most = std::numeric_limits<int>::max();
    // Built once on first use. row() indexes this vector by Key, so the rows must stay in the
    // enum's order, one per key.
    static const std::vector<Row> table{
        // key, stored name, type, default, check, storage, effect
        {Key::aiConsent, QStringLiteral("vt.aiConsent"), T::boolean, QVariant(), any},
        {Key::aiOn, QStringLiteral("vt.aiOn"), T::boolean, true, any, S::onSet, E::consent},
        {Key::aiAbuse, QStringLiteral("vt.aiAbuse"), T::boolean, true, any},
        {Key::aiSexual, QStringLiteral("vt.aiSexual"), T::boolean, true, any},
        {Key::aiKeepPraise, QStringLiteral("vt.aiKeepPraise"), T::boolean, true, any},
        {Key::threshold, QStringLiteral("vt.threshold"), T::number, 80, between(10, 100), S::readOnly},
        {Key::keywords, QStringLiteral("vt.keywords"), T::words, QStringList(), any, S::always, E::words},
        {Key::builtinWords, QStringLiteral("vt.builtinWords"), T::boolean, true, any, S::onSet, E::words},
        {Key::limit, QStringLiteral("vt.limit"), T::number, 0, notNegative, S::always},
        {Key::postLimit, QStringLiteral("vt.postLimit"), T::number, 5, oneOf(postLimitPresets())},
        {Key::noLikesOnly, QStringLiteral("vt.noLikesOnly"), T::boolean, false, any, S::always},
        {Key::minLikes, QStringLiteral("vt.minLikes"), T::number, 1, between(1, most)},
        {Key::sort, QStringLiteral("vt.sort"), T::sortKey, QStringLiteral("page"), sortKey, S::onSet, E::sort},
        {Key::keepDays, QStringLiteral("vt.keepDays"), T::number, 180, oneOf(keepDaysPresets()), S::onSet, E::keepDays},
        {Key::storeText, QStringLiteral("vt.storeText"), T::boolean, true, any, S::onSet, E::storeText},
        {Key::flagKnownSpammers, QStringLiteral("vt.flagKnownSpammers"), T::boolean, true, any},
        {Key::skipUnchanged, QStringLiteral("vt.skipUnchanged"), T::boolean, true, any},
        {Key::scanOnOpen, QStringLiteral("vt.scanOnOpen"), T::boolean, true, any},
        {Key::autoScanHours, QStringLiteral("vt.autoScanHours"), T::number, 0, oneOf(autoScanPresets()), S::always,
         E::notifications},
    };
    return table;
}

const OwnerSettings::Row &OwnerSettings::row(Key key)
{
    // at() throws for an index past the table; the assertion catches a row out of order only in
    // debug builds.
    const Row &r = rows().at(std::size_t(key));
    Q_ASSERT(r.key == key);   // the table lists every key once, in Key order
    return r;
}

std::optional<OwnerSettings::Key> OwnerSettings::keyOf(const QString &name)
{
    // Linear search by stored name; an unknown name gives none.
    for (const Row &r : rows()) {
        if (r.name == name)
            return r.key;
    }
    return std::nullopt;
}

namespace {

// A value given to set() in the row's type: a Boolean, an integer within int's range, a list of
// strings only, or a string. Anything else is none.
std::optional<QVariant> given(OwnerSettings::Type type, const QVariant &v)
{
    switch (type) {
    case OwnerSettings::Type::boolean:
        // Only a real Bool passes: the string "true" or the number 1 is refused.
        return v.typeId() == QMetaType::Bool ? std::optional(v) : std::nullopt;
    case OwnerSettings::Type::number:
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort: {
            bool ok = false;
            const qlonglong n = v.toLongLong(&ok);
            // A ULongLong above qint64's range can come back from toLongLong as a wrapped value,
            // so it is checked on its own. For example, an unsigned 3000000000 is refused, and a
            // qint64 of -5 becomes int -5.
            if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()
                || (v.typeId() == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<int>::max())))
                return std::nullopt;
            return QVariant(int(n));
        }
        // Doubles, strings and every other type are refused, even when they hold a whole number.
        default:
            return std::nullopt;
        }
    case OwnerSettings::Type::words:
        if (v.typeId() == QMetaType::QStringList)
            return v;
        // A generic list is accepted only if every item is a string: ["spam", "win"] becomes a
        // QStringList, while ["spam", 1] is refused as a whole.
        if (v.typeId() == QMetaType::QVariantList) {
            QStringList words;
            for (const QVariant &item : v.toList()) {
                if (item.typeId() != QMetaType::QString)
                    return std::nullopt;
                words.append(item.toString());
            }
            return QVariant(words);
        }
        return std::nullopt;
    case OwnerSettings::Type::sortKey:
        // Only the type is checked here; whether the string names a SortKey is left to the row's
        // check.
        return v.typeId() == QMetaType::QString ? std::optional(v) : std::nullopt;
    }
    return std::nullopt;
}

// The file's value in the row's type, through the file's own typed reads; none when absent or
// of another type.
std::optional<QVariant> stored(const AppSettings &s, const OwnerSettings::Row &row)
{
    switch (row.type) {
    case OwnerSettings::Type::boolean:
        if (const std::optional<bool> b = storedBool(s, row.name))
            return QVariant(*b);
        return std::nullopt;
    case OwnerSettings::Type::number:
        if (const std::optional<int> n = storedInt(s, row.name))
            return QVariant(*n);
        return std::nullopt;
    case OwnerSettings::Type::words: {
        // A list holding anything but strings is not ours to rewrite.
        const QStringList notAList{QStringLiteral("\u0001")};
        // Read with a sentinel default: a result equal to it counts as none, so the in-memory
        // default stays and the file entry is left alone.
        const QStringList words = s.stringList(row.name, notAList);
        return words != notAList ? std::optional(QVariant(words)) : std::nullopt;
    }
    case OwnerSettings::Type::sortKey:
        // Only a value stored as a string is taken; anything else leaves the default.
        if (s.value(row.name).typeId() == QMetaType::QString)
            return QVariant(s.stringValue(row.name));
        return std::nullopt;
    }
    return std::nullopt;
}

}   // namespace

OwnerSettings::OwnerSettings(AppSettings *file, QObject *parent)
    : QObject(parent)
    , m_file(file)
{
    // Defaults are pushed in table order, which is Key order, matching value()'s indexing.
    for (const Row &r : rows())
        m_values.push_back(r.fallback);
    connect(m_file, &AppSettings::saveErrorChanged, this, &OwnerSettings::saveErrorChanged);
}

QString OwnerSettings::saveError() const
{
    return m_file->saveError();
}

QString OwnerSettings::unsavedText(const QString &why)
{
    return tr("Settings couldn't be saved, so changes hold only until the app closes: %1").arg(why);
}

void OwnerSettings::read()
{
    const AppSettings &s = *m_file;
    for (const Row &r : rows()) {
        // An absent onSet row keeps its default in memory without writing it. An absent always row
        // goes through take(), which writes the default and runs its effect.
        if (!s.contains(r.name)) {
            if (r.storage == Storage::always)
                take(r, r.fallback);
            continue;
        }
        const std::optional<QVariant> v = stored(s, r);
        const std::optional<QVariant> checked = v && r.check ? r.check(*v) : v;
        if (!checked)
            continue;
        // A read-only row is assigned directly: it is not written back, emits no changed() and
        // runs no effect.
        if (r.storage == Storage::readOnly)
            m_values[std::size_t(r.key)] = *checked;   // nothing in the application changes it
        else
            take(r, *checked);
    }
}

bool OwnerSettings::set(Key key, const QVariant &value)
{
    const Row &r = row(key);
    // Refused before any conversion, so no value can reach the file for this row.
    if (r.storage == Storage::readOnly)
        return false;
    const std::optional<QVariant> v = given(r.type, value);
    const std::optional<QVariant> checked = v && r.check ? r.check(*v) : v;
    if (!checked)
        return false;
    take(r, *checked);
    // True also when the value equals the current one; the file is still rewritten and the effect
    // still runs.
    return true;
}

// Writes back first, then announces the change, then the effect.
void OwnerSettings::take(const Row &r, const QVariant &value)
{
    QVariant &kept = m_values[std::size_t(r.key)];
    const QVariant before = kept;
    // The file is written before the comparison, so even an unchanged value is stored again.
    m_file->setValue(r.name, value);
    if (kept != value) {
        kept = value;
        emit changed(r.key);
    }
    switch (r.effect) {
    case Effect::none:
        break;
    case Effect::consent:
        // Turning the check on counts as consent; turning it off withdraws nothing.
        if (value.toBool())
            take(row(Key::aiConsent), true);
        break;
    case Effect::notifications:
        // Announced only when leaving 0: 0 to 6 emits, while 6 to 24 and 6 to 0 do not.
        if (value.toInt() >= 1 && before.toInt() == 0)
            emit applied(r.effect);
        break;
    default:
        emit applied(r.effect);
        break;
    }
}

std::optional<bool> OwnerSettings::aiConsent() const
{
    const QVariant &v = value(Key::aiConsent);
    // An invalid value (the row's default) means the question was never answered.
    return v.isValid() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

// ---- derived values -------------------------------------------------------------------

QMap<QString, int> OwnerSettings::thresholds() const
{
    QMap<QString, int> out;
    // Every kind gets the one threshold: with threshold 80, each kind maps to 80.
    for (const QString &kind : AIRules::kinds())
        out.insert(kind, threshold());
    return out;
}

QStringList OwnerSettings::aiOptions() const
{
    QStringList out;
    if (aiAbuse())
        out.append(QStringLiteral("abuse"));
    if (aiSexual())
        out.append(QStringLiteral("sexual"));
    return out;
}

QString OwnerSettings::aiOptionsKey() const
{
    QStringList parts{QStringLiteral("spam")};
    parts += aiOptions();
    // keepPraise joins only alongside abuse. Abuse and keepPraise on with sexual off gives
    // "spam,abuse,keepPraise"; keepPraise without abuse gives just "spam" and the other options.
    if (aiKeepPraise() && aiAbuse())
        parts.append(QStringLiteral("keepPraise"));
    return parts.join(u',');
}

bool OwnerSettings::autoScanTimeDue(const QDateTime &now) const
{
    if (autoScanHours() < 1)
        return false;
    const std::optional<QDateTime> last = m_file->dateValue(kLastAutoScan);
    // No recorded run yet counts as due at once.
    if (!last)
        return true;
    // A time ahead of now means the clock was set back: waiting for it could take for ever.
    if (*last > now)
        return true;
    // Computed in 64 bits. With 6 hours, a run 18000 seconds ago is not due (under 21600); one
    // 21600 seconds ago is.
    return last->secsTo(now) >= qint64(autoScanHours()) * 3600;
}

void OwnerSettings::setLastAutoScan(const QDateTime &at)
{
    // Written straight to the file, outside the table: no changed() or applied() follows.
    m_file->setValue(kLastAutoScan, at);
}

// Goes through set(), so the words check and the words effect run; set()'s result is not used.
void OwnerSettings::addKeywords(const QString &text)
{
    set(Key::keywords, SpamRules::addKeywords(keywords(), text));
}

void OwnerSettings::removeKeyword(const QString &word)
{
    set(Key::keywords, SpamRules::removeKeyword(keywords(), word));
}
