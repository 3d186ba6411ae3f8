/*
 * Turns a statement's rows into Records by fixed column positions: site, id and post first, the
 * sighting at 12, the optional gone, owner and unread count last. The kept texts in m_kept outlive
 * each read(), so the sharing pays when one reader goes through one query's rows in order. A hit
 * then hands back the row before's QString instead of decoding the bytes again.
 */
#include "Store/RecordReader.h"

#include <sqlite3.h>

#include <cstring>

namespace vt::sql {

namespace {

bool realAt(sqlite3_stmt *statement, int column)
{
    return sqlite3_column_type(statement, column) == SQLITE_FLOAT;
}

// A number of either storage class, as the columns of counts and milliseconds hold them.
std::optional<double> optRealAt(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(statement, column));
    default:
        return std::nullopt;
    }
}

}   // namespace

// A hit needs the same byte count and bytes as the kept short text. Each differing text row adds a
// miss, and after kGiveUp (16) the column is decoded straight for the rest of this reader's life,
// since only a hit resets the count.
bool RecordReader::textAt(sqlite3_stmt *statement, int column, QString &out)
{
    Kept &last = m_kept[size_t(column)];
    if (sqlite3_column_type(statement, column) != SQLITE_TEXT) {
        last.size = -1;
        return false;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    if (last.misses >= kGiveUp) {
        out = QString::fromUtf8(text, bytes);
        return true;
    }
    if (last.size == bytes && (bytes == 0 || std::memcmp(last.bytes, text, size_t(bytes)) == 0)) {
        out = last.value;
        last.misses = 0;
        return true;
    }
    ++last.misses;
    out = QString::fromUtf8(text, bytes);
    // Texts over 96 bytes are not kept, so the next row can't match a stale one.
    last.size = bytes <= kKeptBytes ? bytes : -1;
    if (last.size >= 0) {
        if (bytes > 0)
            std::memcpy(last.bytes, text, size_t(bytes));
        last.value = out;
    } else {
        last.value = QString();
    }
    return true;
}

std::optional<vt::store::Record> RecordReader::read(sqlite3_stmt *statement, int columns)
{
    const int count = std::min(sqlite3_column_count(statement), std::min(columns, kAllColumns));
    // The sighting must be stored as a REAL; an integer there makes the row unreadable.
    if (count < kBaseColumns || !realAt(statement, 12))
        return std::nullopt;
    vt::store::Record r;
    if (!textAt(statement, 0, r.site) || !textAt(statement, 1, r.id) || !textAt(statement, 2, r.post))
        return std::nullopt;
    textAt(statement, 3, r.author);
    textAt(statement, 4, r.text);
    r.publishedAt = optRealAt(statement, 5);
    r.likeCount = optRealAt(statement, 6);
    if (!textAt(statement, 7, r.state))
        r.state = QStringLiteral("ok");
    textAt(statement, 8, r.kind);
    textAt(statement, 9, r.reason);
    r.aiProb = optRealAt(statement, 10);
    r.lastSeenAt = m_times(sqlite3_column_double(statement, 12));
    // A first sighting not stored as a REAL reads as the last one.
    r.firstSeenAt = realAt(statement, 11) ? m_times(sqlite3_column_double(statement, 11)) : r.lastSeenAt;
    if (realAt(statement, 13))
        r.deletedAt = m_times(sqlite3_column_double(statement, 13));
    QString avatar;
    if (textAt(statement, 14, avatar))
        r.avatar = std::move(avatar);
    if (count > 15)
        textAt(statement, 15, r.gone);
    if (count > 16)
        r.owner = sqlite3_column_type(statement, 16) == SQLITE_INTEGER && sqlite3_column_int64(statement, 16) != 0;
    // A count no deletion could have written (a damaged file) is none.
    if (count > 17 && sqlite3_column_type(statement, 17) == SQLITE_INTEGER) {
        const qint64 unread = sqlite3_column_int64(statement, 17);
        // Out of range reads 0, not clamped: -3 gives 0.
        r.unreadGone = unread > 0 && unread <= qint64(JsonReader::maxMagnitude) ? unread : 0;
    }
    return r;
}

}   // namespace vt::sql
