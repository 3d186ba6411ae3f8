// The CSV export of a 1,000,000-comment history against its floor, a plain copy of the same rows:
// the export's own statements (the posts, then each post's comments in the export's order) stepped
// on a connection of its own, every column's text written CSV-escaped by the plainest code, into a
// buffer written each MiB. The copy ends as the export's file does, synced to disk; it is timed
// without the sync too. Both run in each round on this thread, in turn (which goes first
// alternates), warm (the history in the page cache) and cold (the page cache dropped before each
// run: root only). On the uniform big history and on a realistic one. Printed: each round, the
// medians of the wall time and of this thread's processor time, and export / copy.
// Goal: the export at most 2x the copy.
//
//   export_bench [comments, default 1000000] [rounds, default 5] [uniform|realistic|both]
//                [warm|cold|both] [folder to keep the built histories in between runs]

#include "BigHistory.h"
#include "RealisticHistory.h"
#include "TestMain.h"

#include "Base/LocalZone.h"
#include "Store/ScanExport.h"
#include "Store/ScanStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

struct Took {
    double wallMs = 0;
    double cpuMs = 0;
    qint64 bytes = 0;
    qint64 rows = 0;
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

template <typename Body>
Took timed(Body body)
{
    Took took;
    QElapsedTimer clock;
    clock.start();
    const double cpu = threadCpuMs();
    body(took);
    took.cpuMs = threadCpuMs() - cpu;
    took.wallMs = double(clock.nsecsElapsed()) / 1e6;
    return took;
}

// One field as a spreadsheet should read it, the plain way.
void putField(std::string &out, const char *text, int size)
{
    const bool guard = size > 0 && text[0] != 0 && std::strchr("=+-@\t\r", text[0]) != nullptr;
    bool quote = false;
    for (int i = 0; i < size && !quote; ++i)
        quote = text[i] == ',' || text[i] == '"' || text[i] == '\n' || text[i] == '\r';
    if (guard)
        out += quote ? "\"'" : "'";
    else if (quote)
        out += '"';
    if (!quote) {
        out.append(text, size_t(size));
        return;
    }
    for (int i = 0; i < size; ++i) {
        if (text[i] == '"')
            out += '"';
        out += text[i];
    }
    out += '"';
}

// The floor: the same rows in the same order, each column as SQLite gives its text.
Took plainCopy(const QString &history, const QString &target, bool sync)
{
    return timed([&](Took &took) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(history.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::vector<std::pair<std::string, std::string>> keys;
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT DISTINCT site, post FROM comments ORDER BY site, post", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            keys.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                              reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db,
                           "SELECT site, id, post, author, text, published_at, like_count, state, kind, reason, "
                           "ai_prob, first_seen_at, seen_at, deleted_at, avatar, gone, owner, unread_gone FROM "
                           "comments WHERE site = ?1 AND post = ?2 ORDER BY seen_at DESC, rowid",
                           -1, &st, nullptr);
        const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string buffer;
        buffer.reserve(2 << 20);
        auto flush = [&] {
            took.bytes += qint64(buffer.size());
            if (::write(fd, buffer.data(), buffer.size()) != ssize_t(buffer.size()))
                std::fprintf(stderr, "plain copy: write failed\n");
            buffer.clear();
        };
        for (const auto &[site, post] : keys) {
            sqlite3_bind_text(st, 1, site.data(), int(site.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, post.data(), int(post.size()), SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < 16; ++c) {
                    if (c)
                        buffer += ',';
                    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                    putField(buffer, text ? text : "", sqlite3_column_bytes(st, c));
                }
                buffer += "\r\n";
                ++took.rows;
                if (buffer.size() >= (1 << 20))
                    flush();
            }
            sqlite3_reset(st);
        }
        flush();
        if (sync)
            ::fsync(fd);
        ::close(fd);
        sqlite3_finalize(st);
        sqlite3_close(db);
    });
}

// The export as its worker runs it: a reading connection of its own, then the file.
Took exportCsv(const QString &history, const QString &target)
{
    return timed([&](Took &took) {
        ScanStore reader(history, ScanStore::Access::readOnly);
        const ScanExport::Result result = ScanExport::save(reader, target, [](qint64, qint64) { return true; });
        if (result.failed)
            std::fprintf(stderr, "export failed: %s\n", qPrintable(result.message));
        took.rows = result.rows;
        took.bytes = QFileInfo(target).size();
    });
}

bool dropPageCache()
{
    ::sync();
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    return drop.open(QIODevice::WriteOnly) && drop.write("3\n") == 2;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

void measure(const char *name, const QString &history, int rounds, bool cold)
{
    QTemporaryDir out;
    const QString exported = QDir(out.path()).filePath(QStringLiteral("export.csv"));
    const QString copied = QDir(out.path()).filePath(QStringLiteral("plain.csv"));
    QList<double> exportWall, exportCpu, copyWall, copyCpu, bareWall, bareCpu;
    qint64 rows = 0, exportBytes = 0, copyBytes = 0;
    std::printf("%s, %s:\n", name, cold ? "cold (page cache dropped before each run)" : "warm");
    for (int r = 0; r < rounds; ++r) {
        Took e, c, b;
        auto runExport = [&] {
            if (cold && !dropPageCache())
                return false;
            e = exportCsv(history, exported);
            QFile::remove(exported);
            return true;
        };
        auto runCopy = [&] {
            if (cold && !dropPageCache())
                return false;
            c = plainCopy(history, copied, true);
            QFile::remove(copied);
            if (cold && !dropPageCache())
                return false;
            b = plainCopy(history, copied, false);
            QFile::remove(copied);
            return true;
        };
        const bool ok = r % 2 == 0 ? runExport() && runCopy() : runCopy() && runExport();
        if (!ok) {
            std::printf("  the page cache can be dropped only by root: skipped\n");
            return;
        }
        rows = e.rows;
        exportBytes = e.bytes;
        copyBytes = c.bytes;
        std::printf("  round %d: export %7.0f ms (cpu %7.0f), plain copy %7.0f ms (cpu %7.0f), without its sync "
                    "%7.0f ms; ratio %.2f\n",
                    r + 1, e.wallMs, e.cpuMs, c.wallMs, c.cpuMs, b.wallMs, e.wallMs / c.wallMs);
        std::fflush(stdout);
        exportWall << e.wallMs;
        exportCpu << e.cpuMs;
        copyWall << c.wallMs;
        copyCpu << c.cpuMs;
        bareWall << b.wallMs;
        bareCpu << b.cpuMs;
    }
    std::printf("  median of %d: export %.0f ms (cpu %.0f ms) for %lld rows, %.1f MB; plain copy %.0f ms (cpu %.0f "
                "ms), %.1f MB; without its sync %.0f ms (cpu %.0f ms)\n",
                rounds, median(exportWall), median(exportCpu), qlonglong(rows), double(exportBytes) / 1e6,
                median(copyWall), median(copyCpu), double(copyBytes) / 1e6, median(bareWall), median(bareCpu));
    std::printf("  export / plain copy: %.2fx wall, %.2fx cpu; against the copy without its sync %.2fx wall "
                "(goal: at most 2x)\n",
                median(exportWall) / median(copyWall), median(exportCpu) / median(copyCpu),
                median(exportWall) / median(bareWall));
    std::fflush(stdout);
}

}   // namespace

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    LocalZone::pin();
    if (qEnvironmentVariableIsEmpty("VT_LANG"))
        qputenv("VT_LANG", "en");
    QCoreApplication app(argc, argv);
    const int comments = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const QString which = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("both");
    const QString cache = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("both");
    const QString keep = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    const QDateTime now = QDateTime::currentDateTime();
    QTemporaryDir work;
    std::printf("the CSV export of %d comments against a plain copy of the same rows, %d rounds\n", comments, rounds);

    const auto history = [&](const QString &name, const std::function<bool(const QString &)> &write) {
        const QString file = keep.isEmpty()
            ? QDir(work.path()).filePath(name + QStringLiteral(".sqlite"))
            : QDir(keep).filePath(QStringLiteral("%1-%2.sqlite").arg(name).arg(comments));
        if (!QFile::exists(file) && ((!keep.isEmpty() && !QDir().mkpath(keep)) || !write(file)))
            return QString();
        return file;
    };
    const auto run = [&](const char *name, const QString &file) {
        if (file.isEmpty()) {
            std::printf("%s: the history could not be written\n", name);
            return;
        }
        if (cache != u"cold")
            measure(name, file, rounds, false);
        if (cache != u"warm")
            measure(name, file, rounds, true);
    };
    if (which == u"both" || which == u"uniform")
        run("uniform", history(QStringLiteral("uniform"), [&](const QString &path) {
                vt::test::BigHistory year;
                year.comments = comments;
                return year.write(path, now);
            }));
    if (which == u"both" || which == u"realistic")
        run("realistic", history(QStringLiteral("realistic"), [&](const QString &path) {
                vt::test::RealisticHistory year;
                year.comments = comments;
                return year.write(path, now);
            }));
    return 0;
}
