#pragma once
// Shared by the store tests, the store writer program and the store benchmark:
// made-up comments and a raw SQLite handle to look at a file behind the store's back.

#include "Store/ScanStore.h"
#include "Wire/Comment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTest>
#include <QVariant>

#include <optional>

#include <sqlite3.h>
#include <sys/stat.h>

namespace vt::store {

// A failed comparison of totals shows them (found beside the type by QCOMPARE).
inline char *toString(const Stats &s)
{
    return QTest::toString(QStringLiteral("posts %1, watched %2, comments %3, flagged %4, deleted %5, on posts %6")
                               .arg(s.posts)
                               .arg(s.watched)
                               .arg(s.comments)
                               .arg(s.flagged)
                               .arg(s.deleted)
                               .arg(s.onPosts));
}

}   // namespace vt::store

namespace vt::test {

inline Comment makeComment(const QString &id, const QString &text, const QString &state = QStringLiteral("ok"),
                           const QString &reason = QString())
{
    Comment c;
    c.id = id;
    c.text = text;
    c.authorName = QStringLiteral("author-") + id;
    c.state = state;
    c.reason = reason;
    return c;
}

// `count` comments of one page with ids prefix0..prefixN, every tenth one spam.
inline QList<Comment> makePage(const QString &prefix, int count, double publishedBase = 1.7e12)
{
    QList<Comment> page;
    page.reserve(count);
    for (int i = 0; i < count; ++i) {
        Comment c = makeComment(prefix + QString::number(i),
                                QStringLiteral("Comment number %1 of %2, with some words to make it realistic.")
                                    .arg(i)
                                    .arg(prefix),
                                i % 10 == 0 ? QStringLiteral("spam") : QStringLiteral("ok"),
                                i % 10 == 0 ? QStringLiteral("link,promo") : QString());
        c.publishedAt = publishedBase + i * 1000.0;
        c.likeCount = i % 7;
        c.avatar = QStringLiteral("https://img.example/a/%1.jpg").arg(i % 50);
        c.order = i;
        page.append(c);
    }
    return page;
}

// A plain connection to a store file, for checks the store does not offer.
class RawDb {
public:
    explicit RawDb(const QString &path, int flags = SQLITE_OPEN_READWRITE)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
        if (m_db)
            sqlite3_busy_timeout(m_db, 5000);
    }
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb &) = delete;
    RawDb &operator=(const RawDb &) = delete;

    bool isOpen() const { return m_db; }
    sqlite3 *handle() const { return m_db; }

    bool exec(const QString &sql)
    {
        return m_db && sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Every row's values; integers as qint64, reals as double, text as QString, else null.
    QList<QVariantList> rows(const QString &sql)
    {
        QList<QVariantList> out;
        sqlite3_stmt *st = nullptr;
        if (!m_db || sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    row.append(qint64(sqlite3_column_int64(st, c)));
                    break;
                case SQLITE_FLOAT:
                    row.append(sqlite3_column_double(st, c));
                    break;
                case SQLITE_TEXT:
                    row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))));
                    break;
                default:
                    row.append(QVariant());
                    break;
                }
            }
            out.append(row);
        }
        sqlite3_finalize(st);
        return out;
    }

    QVariant value(const QString &sql)
    {
        const auto r = rows(sql);
        return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
    }

    qint64 count(const QString &tableAndWhere)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + tableAndWhere).toLongLong();
    }

private:
    sqlite3 *m_db = nullptr;
};

// The history file and the files beside it, byte for byte (none where a file is missing).
using Files = QMap<QString, std::optional<QByteArray>>;

inline Files filesAt(const QString &path)
{
    Files files;
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString name = path + QLatin1String(suffix);
        struct stat info { };
        QFile f(name);
        if (::lstat(QFile::encodeName(name).constData(), &info) != 0)
            files.insert(QLatin1String(suffix), std::nullopt);
        else if (!S_ISREG(info.st_mode))
            files.insert(QLatin1String(suffix), QByteArrayLiteral("(not a plain file)"));
        else
            files.insert(QLatin1String(suffix), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return files;
}

// The files beside the history that keep its held writes.
inline QStringList keptFiles(const QString &path)
{
    const QFileInfo history(path);
    QStringList out;
    for (const QString &name : QDir(history.absolutePath())
                                   .entryList({history.fileName() + QStringLiteral("-held-*.json"),
                                               history.fileName() + QStringLiteral("-held.json")},
                                              QDir::AllEntries | QDir::System | QDir::Hidden))
        out << history.absolutePath() + u'/' + name;
    return out;
}

// The pages of a table or index of the file, in the file's order; `type` "leaf" or "internal".
inline QList<qint64> pagesOf(const QString &path, const QString &name, const QString &type)
{
    QList<qint64> pages;
    RawDb db(path);
    for (const auto &row : db.rows(QStringLiteral("SELECT pageno FROM dbstat WHERE name = '%1' AND pagetype = '%2' "
                                                  "ORDER BY pageno")
                                       .arg(name, type)))
        pages << row.first().toLongLong();
    return pages;
}

// Overwrites one page of the file with noise, as a failing disk would.
inline bool garblePage(const QString &path, qint64 page)
{
    QFile f(path);
    return page > 1 && f.open(QIODevice::ReadWrite) && f.seek((page - 1) * 4096)
        && f.write(QByteArray(4096, '\xA5')) == 4096;
}

// Leaves a committed change in the log beside the file, as a program killed before it copied the
// log back does.
inline bool leaveInLog(const QString &path, const char *sql)
{
    RawDb db(path);
    return db.isOpen() && sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK
        && db.exec("PRAGMA journal_mode = WAL") && db.exec(sql);
}

}   // namespace vt::test
