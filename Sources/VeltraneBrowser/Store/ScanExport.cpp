#include "Store/ScanExport.h"

#include "Base/AppSettings.h"
#include "Base/DataFolder.h"
#include "Store/PinnedSaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringEncoder>
#include <QTimeZone>

#include <cerrno>
#include <cmath>
#include <iterator>

#include <sys/stat.h>

namespace {

const QString lineEnd = QStringLiteral("\r\n");

constexpr qint64 dayMs = 86400000;
// The times written the short way: from 1970 up to the end of 9999.
constexpr qint64 lastShortMs = qint64(253402300800000);

// "yyyy-MM-ddTHH:mm:ssZ" of a UTC time from 1970 to 9999, as Qt::ISODate writes it, without a
// QDateTime: the export writes three of them a row.
void utcChars(qint64 ms, char *text)
{
    const qint64 days = ms / dayMs;
    const qint64 secs = (ms % dayMs) / 1000;
    // Days to a civil date (the proleptic Gregorian calendar).
    const qint64 z = days + 719468;
    const qint64 era = z / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    const int year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
    auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, year, 4);
    text[4] = '-';
    put(5, month, 2);
    text[7] = '-';
    put(8, day, 2);
    text[10] = 'T';
    put(11, int(secs / 3600), 2);
    text[13] = ':';
    put(14, int(secs / 60 % 60), 2);
    text[16] = ':';
    put(17, int(secs % 60), 2);
    text[19] = 'Z';
}

// Times before 1970 or after 9999 go the long way.
QString utcText(qint64 ms)
{
    if (ms < 0 || ms >= lastShortMs)
        return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toUTC().toString(Qt::ISODate);
    char text[20];
    utcChars(ms, text);
    return QString::fromLatin1(text, 20);
}

QString dateTime(const QDateTime &t)
{
    return t.isValid() ? utcText(t.toMSecsSinceEpoch()) : QString();
}

// The second a publication time falls in, none when it is no time a file could hold.
std::optional<qint64> publishedMs(const std::optional<double> &ms)
{
    if (!ms || !std::isfinite(*ms) || std::abs(*ms) > 8.0e15)
        return std::nullopt;
    return qint64(std::floor(*ms / 1000.0)) * 1000;
}

QString published(const std::optional<double> &ms)
{
    const std::optional<qint64> second = publishedMs(ms);
    return second ? utcText(*second) : QString();
}

// Non-finite counts are written empty; any finite one in full, its fraction dropped.
std::optional<double> wholeLikes(const std::optional<double> &count)
{
    if (!count || !std::isfinite(*count))
        return std::nullopt;
    return std::trunc(*count);
}

QString likes(const std::optional<double> &count)
{
    const std::optional<double> whole = wholeLikes(count);
    if (!whole)
        return QString();
    return *whole == 0 ? QStringLiteral("0") : QString::number(*whole, 'f', 0);
}

QString header()
{
    return QChar(0xFEFF) + ScanExport::columns().join(QLatin1Char(','));
}

}   // namespace

const QStringList &ScanExport::columns()
{
    static const QStringList names{
        QStringLiteral("site"),       QStringLiteral("post"),
        QStringLiteral("comment_id"), QStringLiteral("author"),
        QStringLiteral("text"),       QStringLiteral("state"),
        QStringLiteral("kind"),       QStringLiteral("reason"),
        QStringLiteral("ai_prob"),    QStringLiteral("published_at"),
        QStringLiteral("like_count"), QStringLiteral("first_seen"),
        QStringLiteral("last_seen"),  QStringLiteral("deleted_at"),
        QStringLiteral("gone"),       QStringLiteral("unread_replies_gone"),
    };
    return names;
}

QString ScanExport::fileName(const QDateTime &now)
{
    return QStringLiteral("veltrane-history-") + now.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(".csv");
}

QString ScanExport::escape(const QString &field)
{
    QString out = field;
    if (!out.isEmpty()) {
        const QChar first = out.front();
        if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
            || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
            out.prepend(QLatin1Char('\''));
    }
    if (out.contains(QLatin1Char(',')) || out.contains(QLatin1Char('"')) || out.contains(QLatin1Char('\n'))
        || out.contains(QLatin1Char('\r'))) {
        out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out = QLatin1Char('"') + out + QLatin1Char('"');
    }
    return out;
}

QString ScanExport::line(const ScanStore::Record &r, const Addresses &addresses)
{
    const QString fields[] = {
        r.site,
        addresses.value(r.post, r.post),
        r.id,
        r.author,
        r.text,
        r.state,
        r.kind,
        r.reason,
        r.aiProb ? QString::number(*r.aiProb, 'f', 3) : QString(),
        published(r.publishedAt),
        likes(r.likeCount),
        dateTime(r.firstSeenAt),
        dateTime(r.lastSeenAt),
        r.deletedAt ? dateTime(*r.deletedAt) : QString(),
        r.gone,
        r.unreadGone > 0 ? QString::number(r.unreadGone) : QString(),
    };
    QString out;
    for (qsizetype i = 0; i < qsizetype(std::size(fields)); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += escape(fields[i]);
    }
    return out;
}

QString ScanExport::csv(const QList<ScanStore::Record> &records, const Addresses &addresses)
{
    QString out = header() + lineEnd;
    for (const ScanStore::Record &r : records)
        out += line(r, addresses) + lineEnd;
    return out;
}

namespace {

// Whether a text holds half of a surrogate pair on its own.
bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isLowSurrogate() || i + 1 == text.size() || !text.at(i + 1).isLowSurrogate())
            return true;
        ++i;
    }
    return false;
}

// Writes records' lines straight into the export's UTF-8 buffer, byte for byte what
// line(record).toUtf8() gives, without the texts line() makes on the way: a million rows
// spent most of their time making and copying those.
class LineWriter {
public:
    explicit LineWriter(QByteArray &out)
        : m_out(out)
    {
    }

    void record(const ScanStore::Record &r, const QString &post)
    {
        text(r.site);
        m_out += ',';
        text(post);
        m_out += ',';
        text(r.id);
        m_out += ',';
        text(r.author);
        m_out += ',';
        text(r.text);
        m_out += ',';
        text(r.state);
        m_out += ',';
        text(r.kind);
        m_out += ',';
        text(r.reason);
        m_out += ',';
        if (r.aiProb)
            latin1(QByteArray::number(*r.aiProb, 'f', 3));
        m_out += ',';
        time(publishedMs(r.publishedAt));
        m_out += ',';
        if (const std::optional<double> whole = wholeLikes(r.likeCount))
            latin1(*whole == 0 ? QByteArray("0") : QByteArray::number(*whole, 'f', 0));
        m_out += ',';
        time(m_firstSeen(r.firstSeenAt));
        m_out += ',';
        time(m_lastSeen(r.lastSeenAt));
        m_out += ',';
        if (r.deletedAt)
            time(m_deleted(*r.deletedAt));
        m_out += ',';
        text(r.gone);
        m_out += ',';
        if (r.unreadGone > 0)
            latin1(QByteArray::number(r.unreadGone));
        m_out += "\r\n";
    }

private:
    // A column's last time and its instant: a post's rows mostly share their times, and turning a
    // local time into an instant is dear.
    class Instants {
    public:
        std::optional<qint64> operator()(const QDateTime &t)
        {
            if (!t.isValid())
                return std::nullopt;
            if (!m_known || !(t == m_last)) {
                m_last = t;
                m_ms = t.toMSecsSinceEpoch();
                m_known = true;
            }
            return m_ms;
        }

    private:
        QDateTime m_last;
        qint64 m_ms = 0;
        bool m_known = false;
    };

    void text(QStringView field)
    {
        const qsizetype at = m_out.size();
        // The encoder writes a lone surrogate as U+FFFD where toUtf8() writes '?'.
        if (hasLoneSurrogate(field)) {
            m_out += field.toUtf8();
        } else {
            m_out.resize(at + m_utf8.requiredSpace(field.size()));
            char *end = m_utf8.appendToBuffer(m_out.data() + at, field);
            m_out.resize(end - m_out.constData());
        }
        escapeFrom(at);
    }

    void latin1(QByteArrayView field)
    {
        const qsizetype at = m_out.size();
        m_out += field;
        escapeFrom(at);
    }

    void time(std::optional<qint64> ms)
    {
        if (!ms)
            return;
        if (*ms < 0 || *ms >= lastShortMs) {
            text(utcText(*ms));
            return;
        }
        // A digit first and no comma, quote or line end: nothing to escape.
        const qsizetype at = m_out.size();
        m_out.resize(at + 20);
        utcChars(*ms, m_out.data() + at);
    }

    // escape() on the field written from `at` on: the characters it looks for are ASCII, and no
    // byte of a longer UTF-8 sequence is.
    void escapeFrom(qsizetype at)
    {
        const QByteArrayView field(m_out.constData() + at, m_out.size() - at);
        if (field.isEmpty())
            return;
        const char first = field.front();
        const bool guard = first == '=' || first == '+' || first == '-' || first == '@' || first == '\t'
            || first == '\r';
        bool quote = false;
        for (const char c : field) {
            if (c == ',' || c == '"' || c == '\n' || c == '\r') {
                quote = true;
                break;
            }
        }
        if (!guard && !quote)
            return;
        const QByteArray written = field.toByteArray();
        m_out.resize(at);
        if (quote)
            m_out += '"';
        if (guard)
            m_out += '\'';
        if (!quote) {
            m_out += written;
            return;
        }
        for (const char c : written) {
            if (c == '"')
                m_out += '"';
            m_out += c;
        }
        m_out += '"';
    }

    QByteArray &m_out;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    Instants m_firstSeen;
    Instants m_lastSeen;
    Instants m_deleted;
};

// Whether the two paths, links followed, name the same file or folder: the same device and inode,
// whatever names (hard links, another mount of the folder) lead to it.
bool sameFile(const QString &a, const QString &b)
{
    struct stat one { };
    struct stat two { };
    return ::stat(QFile::encodeName(a).constData(), &one) == 0 && ::stat(QFile::encodeName(b).constData(), &two) == 0
        && one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

// A file or folder as the system knows it, whatever the names that lead to it.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId &) const = default;
};

std::optional<FileId> idOf(const QString &path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

// Where the file at `path` lands: its links followed, as QSaveFile follows them.
QString landing(QString path)
{
    for (int hops = 0; hops < 40 && QFileInfo(path).isSymLink(); ++hops) {
        const QString target = QFileInfo(path).symLinkTarget();
        if (target.isEmpty())   // no longer a link
            break;
        path = target;
    }
    return path;
}

// The folder `file` lands in and every folder above it, links resolved; a folder not made yet
// counts from the nearest one above it that is. Compared by device and inode, another mount of
// a folder (mnt/sub where mnt mounts it) is that folder.
QList<FileId> foldersOnTheWay(const QString &file)
{
    QString folder = QFileInfo(file).absolutePath();
    QString canonical = QFileInfo(folder).canonicalFilePath();
    for (int up = 0; canonical.isEmpty() && up < 4096; ++up) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
        canonical = QFileInfo(folder).canonicalFilePath();
    }
    QList<FileId> ids;
    for (QString at = canonical; !at.isEmpty();) {
        if (const std::optional<FileId> id = idOf(at))
            ids.append(*id);
        const QString parent = QFileInfo(at).absolutePath();
        if (parent == at)
            break;
        at = parent;
    }
    return ids;
}

}   // namespace

QString ScanExport::refusedTarget(const QString &historyPath, const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const QString lands = landing(path);
    // The folders of the name picked and of the file it leads to.
    const QList<FileId> onTheWay = foldersOnTheWay(path) + foldersOnTheWay(lands);
    for (const QString &folder : {DataFolder::path(), QFileInfo(AppSettings::defaultPath()).absolutePath()}) {
        const std::optional<FileId> own = idOf(folder);
        if (DataFolder::holds(folder, path) || (own && onTheWay.contains(*own)))
            return tr("%1 would be in the folder where Veltrane keeps its own files. Choose another folder.").arg(name);
    }
    // A history file not made yet (its journal) reached through another mount of its folder.
    const std::optional<FileId> historyFolder = idOf(QFileInfo(historyPath).absolutePath());
    const bool besideHistory = historyFolder && idOf(QFileInfo(lands).absolutePath()) == historyFolder;
    for (const char *side : {"", "-journal", "-wal", "-shm"}) {
        const QString own = historyPath + QLatin1String(side);
        if (DataFolder::holds(own, path) || sameFile(own, path)
            || (besideHistory && QFileInfo(lands).fileName() == QFileInfo(own).fileName()))
            return tr("%1 is one of Veltrane's own history files. Choose another name or folder.").arg(name);
    }
    // The finished file is renamed over the target: a device, pipe or socket there would be
    // replaced by a plain file (run as root, the system's own devices).
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return tr("%1 is a device, pipe or socket, not a file. Choose another name.").arg(name);
    return QString();
}

QString ScanExport::writeFailure(const QString &folder, const QString &errorString, int error)
{
    const QStorageInfo disk(folder);
    if (error == ENOSPC || error == EDQUOT || (disk.isValid() && disk.bytesAvailable() == 0))
        return tr("The disk is full. Free some space or choose another disk, then export again.");
    return errorString;
}

ScanExport::Result ScanExport::save(ScanStore &store, const QString &path, const Proceed &proceed)
{
    Result result;
    const QString name = QFileInfo(path).fileName();
    auto failure = [&](Failure::Kind kind, const QString &reason) {
        result.failed = true;
        result.failure = Failure{kind, reason};
        result.message = tr("Couldn't save. %1").arg(reason);
        return result;
    };
    if (const QString refused = refusedTarget(store.path(), path); !refused.isEmpty())
        return failure(Failure::Kind::refused, refused);
    if (!store.isOpen())
        return failure(Failure::Kind::historyClosed, store.openError());

    // The name's links are followed once, here: the file written is put in place of what they led
    // to then, and a link that takes the name later is replaced, never followed.
    const QString lands = landing(QFileInfo(path).absoluteFilePath());
    auto refusedFile = [&](PinnedSaveFile &file, PinnedSaveFile::Status status) {
        if (status == PinnedSaveFile::Status::notAFile && QFileInfo(lands).isDir() && !QFileInfo(lands).isSymLink())
            return failure(Failure::Kind::write, qt_error_string(EISDIR));
        if (status == PinnedSaveFile::Status::notAFile && !QFileInfo(lands).isSymLink())
            return failure(Failure::Kind::refused,
                           tr("%1 is a device, pipe or socket, not a file. Choose another name.").arg(name));
        if (status != PinnedSaveFile::Status::failed)
            return failure(Failure::Kind::refused,
                           tr("%1 was changed by another program while it was being saved, so it was left as it "
                              "is. Export again.")
                               .arg(name));
        return failure(Failure::Kind::write, writeFailure(file.folderPath(), file.errorString(), file.error()));
    };
    PinnedSaveFile file(lands);
    if (const PinnedSaveFile::Status opened = file.open(); opened != PinnedSaveFile::Status::ok)
        return refusedFile(file, opened);
    QFile &out = file.device();
    const qint64 total = proceed ? qint64(store.stats().comments) : 0;
    if (proceed && !proceed(0, total)) {
        file.cancel();
        result.cancelled = true;
        return result;
    }
    const Addresses addresses = store.addresses();
    // One buffer for the whole file, written each MiB and emptied with its room kept.
    constexpr qsizetype writeAt = 1 << 20;
    QByteArray buffer;
    buffer.reserve(writeAt + (writeAt >> 2));
    buffer += (header() + lineEnd).toUtf8();
    LineWriter lines(buffer);
    // Rows come post by post: a post's address is looked up once.
    QString lastPost;
    QString address;
    bool writeOk = true;
    int writeError = 0;   // errno of a failed write, before later calls change it
    bool stopped = false;
    const bool readOk = store.eachComment([&](const ScanStore::Record &r) {
        if (result.rows == 0 || r.post != lastPost) {
            lastPost = r.post;
            address = addresses.value(r.post, r.post);
        }
        lines.record(r, address);
        ++result.rows;
        if (buffer.size() >= writeAt) {
            writeOk = out.write(buffer) == buffer.size();
            writeError = writeOk ? 0 : errno;
            buffer.resize(0);
        }
        if (writeOk && proceed && result.rows % progressStep == 0
            && !proceed(result.rows, std::max(total, result.rows)))
            stopped = true;
        return writeOk && !stopped;
    });
    if (stopped) {
        // Nothing of it reaches the path: the temporary file goes, an earlier file stays.
        file.cancel();
        result.cancelled = true;
        result.rows = 0;
        return result;
    }
    if (writeOk && !buffer.isEmpty()) {
        writeOk = out.write(buffer) == buffer.size();
        writeError = writeOk ? 0 : errno;
    }
    if (!writeOk) {
        const QString reason = writeFailure(file.folderPath(), out.errorString(), writeError);
        file.cancel();
        return failure(Failure::Kind::write, reason);
    }
    if (!readOk) {
        file.cancel();
        return failure(Failure::Kind::read, store.lastError());
    }
    // Looked at again: what the file replaces may have changed while it was written.
    if (const QString refused = refusedTarget(store.path(), lands); !refused.isEmpty()) {
        file.cancel();
        return failure(Failure::Kind::refused, refused);
    }
    if (const PinnedSaveFile::Status committed = file.commit(); committed != PinnedSaveFile::Status::ok)
        return refusedFile(file, committed);
    if (proceed)
        proceed(result.rows, std::max(total, result.rows));
    result.message = tr("Saved to %1.").arg(name);
    return result;
}
