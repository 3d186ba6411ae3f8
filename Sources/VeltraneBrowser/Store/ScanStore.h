#pragma once
// The application's local history: one SQLite file with posts, comments and their verdicts, AI answers, deletions,
// runs, found and dismissed posts.
//
// Each store is used from one thread: the application's own from the GUI thread; a read-only store on another thread
// (the export) reads the same file through its own connection, and a second writer (StoreThread) records scans and
// expiry beside the window, and makes the long parts of an older version's upgrade. A file keeps its changes in a
// write-ahead log ("-wal" beside it), so that readers never hold up a writer. The file opens lazily on the first
// operation; when it cannot be opened (or turns out to be damaged) every operation returns its empty result and
// openError() says why, so the caller can show it in one status line. Writers return whether their change reached the
// file; lastError() holds the reason of the last failure. A failed batch is rolled back as a whole, never half-written.
// Times are QDateTime in local time; the file keeps seconds since 1970 (UTC).
//
// The values it takes and gives are StoreValues.h's, the key it files a post under PostKeys'. Its members are split
// by seam into the files each section below names; ScanStoreSql.h and RecordReader.h hold the SQL helpers they share,
// a held write is kept and made again through HeldForm and HeldWrites, and HistorySchema makes the tables and brings
// an older version's up to date.

#include "Store/HistoryChoices.h"
#include "Store/HistoryHealth.h"
#include "Store/StoreValues.h"
#include "Store/TextHashes.h"
#include "Wire/Comment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <climits>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;
class WriteTurn;

class ScanStore {
    Q_DECLARE_TR_FUNCTIONS(ScanStore)

public:
    // ---- values (StoreValues.h) ------------------------------------------------------------
    using PostKey = vt::store::PostKey;
    using Record = vt::store::Record;
    using Known = vt::store::Known;
    using AIAnswer = vt::store::AIAnswer;
    using Problem = vt::store::Problem;
    using DayCount = vt::store::DayCount;
    using Author = vt::store::Author;
    using Run = vt::store::Run;
    using Item = vt::store::Item;
    using Post = vt::store::Post;
    using Found = vt::store::Found;
    using Stats = vt::store::Stats;
    using PendingSummary = vt::store::PendingSummary;
    using Counts = vt::store::Counts;

    // ---- the connection (ScanStore.cpp) -----------------------------------------------------
    // "<GenericDataLocation>/Veltrane/scans.sqlite".
    static QString defaultPath();

    using Access = vt::store::Access;
    using Role = vt::store::Role;

    // A store for the file at `path`; none keeps the history in memory. Opens nothing yet. A
    // store becomes the window's when StoreThread attaches to it.
    explicit ScanStore(std::optional<QString> path = defaultPath(), Access access = Access::readWrite,
                       Role role = Role::own);
    ~ScanStore();
    ScanStore(const ScanStore &) = delete;
    ScanStore &operator=(const ScanStore &) = delete;

    // Retention used by purge(), and whether author, text, avatar and author id are written: the
    // owner's choices, shared with the other connections to the file (shareChoices()).
    qint64 keepDays() const { return m_choices->keepDays(); }
    void setKeepDays(qint64 days) { m_choices->setKeepDays(days); }
    bool storeText() const { return m_choices->storeText(); }
    void setStoreText(bool on) { m_choices->setStoreText(on); }
    // Shares those choices with another store of the same file (the history's thread's takes the
    // window's), so that a write one makes for the other follows them. Set before the first use.
    void shareChoices(std::shared_ptr<HistoryChoices> choices);
    std::shared_ptr<HistoryChoices> choices() const { return m_choices; }
    Role role() const { return m_role; }
    // Whether a store of its own runs a first batch of purge() at its open (on by default; off
    // for a caller that expires it itself). The others never do.
    void setPurgeAtOpen(bool on) { m_purgeAtOpen = on; }
    // Whether this connection copies the write-ahead log back into the file by itself when the
    // log has grown (at the end of a commit, with a wait for the disk); off for one whose owner
    // leaves that to another connection (checkpoint()). Takes effect at once when open.
    void setCheckpoints(bool on);
    // Whether the file may be written, shared with the other connections of this application to
    // it: a damage one of them finds stops them all (HistoryHealth). Set before the first use.
    void shareHealth(std::shared_ptr<HistoryHealth> health);
    std::shared_ptr<HistoryHealth> health() const { return m_health; }
    using Hooks = vt::store::Hooks;
    // StoreThread's hooks, given before the first use: a store of its own becomes the window's,
    // the history's stays so. The window's writes then never wait for the check of a file of an
    // earlier run: until the check passed, a write is held in line and returns true, and the
    // history's thread makes it on its own connection as soon as the check passed; a file found
    // unfit never gets it. Reads meanwhile do not see it. It never checks the file, nor brings its
    // schema up to date, itself: it reads the file as it is until the history's thread checked it
    // and made it ready. It leaves its file closed while a log an earlier run left beside it is
    // checked, since reading through that log rewrites its index: reads return nothing; once the
    // check passed it opens at its next use.
    void attach(Hooks hooks);
    // The window's store without the history's thread beside it (none was made: a history in
    // memory or one that could not open; or it ended): its writes are made at once again and its
    // hooks are dropped. It keeps leaving the expiry and the rest of an upgrade to others.
    void detach();
    // Whether the store waits for the check of its file (above): its writes are held meanwhile.
    bool awaitsCheck() const { return m_awaitsCheck || m_early; }
    // Why that check could not read the file so far (another program keeps it locked); empty
    // while it has not failed so.
    QString checkWaitReason() const;

    QString path() const { return m_path; }
    // Opens the file if that was not tried yet; whether the history is usable.
    bool isOpen();
    using Mark = vt::store::Mark;
    std::optional<Mark> mark();
    // Why the history is unusable for this run (could not open, damaged file); empty otherwise.
    QString openError() const;
    // The last failure of any operation (open error included); empty when none happened.
    QString lastError() const { return m_lastError; }
    // Whether the last operation failed because another writer kept the file locked.
    bool lockedOut() const;
    // Copies what the write-ahead log holds back into the file as far as readers allow, without
    // waiting for anyone; false when the file could not be written.
    bool checkpoint();
    // Copies the whole log back into the file and empties it, waiting a while for the readers
    // of this application to let go: the file alone then holds the whole history. False when a
    // reader or another program kept part of it in the log.
    bool foldLog();
    // Waits up to `ms` until no read-only store of this application has the file at `path` open;
    // whether none has.
    static bool waitForReaders(const QString &path, int ms);
    // The longest a write of the window's waits for the file another writer holds before it is
    // handed to the history's thread (a store beside StoreThread; others wait seconds).
    static constexpr int windowLockWaitMs = 10;
    // The turn at writing the file shared with the other connection of this application: this
    // store asks for it while it waits for the file, and its upgrade steps give it up.
    void shareTurn(std::shared_ptr<WriteTurn> turn);
    // Reads again which parts the file has, after another connection made some (the upgrade of an
    // older version's file is HistorySchema's).
    void refreshParts();

    // ---- expiry (ScanStoreExpiry.cpp) -------------------------------------------------------
    // Deletes what is older than keepDays, in batches of its own transaction each. Never opens
    // the file itself.
    bool purge();
    // One batch of purge(): at most `rows` expired comments, then, once none are left, the other
    // expired records. The open runs one batch; the owner runs the rest while the window stays
    // free. Returns false on a failure.
    bool purgeSome(int rows = purgeBatch);
    // Whether expired records are still waiting for purgeSome().
    bool purgePending() const { return m_purgePending; }
    // Whether the last batch gave the file up to another connection's write, rolled back (it
    // is still pending; a smaller one may pass between the writes).
    bool purgeGaveWay() const { return m_purgeGaveWay; }
    // Comments purged since the file was opened.
    qint64 purged() const { return m_purged; }
    static constexpr int purgeBatch = 500;

    // ---- comments written (ScanStoreRecords.cpp) --------------------------------------------
    // `hashes` are the texts' hashes when already made.
    bool remember(const QString &site, const QString &post, const QList<Comment> &comments,
                  const std::optional<QString> &rules, const QDateTime &now, const TextHashes &hashes = {});
    bool rememberVerdicts(const QString &site, const QList<Comment> &comments);
    bool rememberAI(const QString &site, const QList<AIAnswer> &answers, const QString &options);
    bool markKept(const QString &site, const QStringList &ids, const QDateTime &now);
    bool markDeleted(const QString &site, const QStringList &ids, const QDateTime &now);
    // Marks comments of one post deleted and counts them on the post in one transaction, so the
    // post's counter never disagrees with its comments after a crash.
    bool markDeleted(const PostKey &post, const QStringList &ids, const QDateTime &now);
    // Our deletion of these comments is under way. The mark outlives a crash, so that a complete
    // scan that no longer finds one records it as deleted; settleRemoving() clears it.
    bool markRemoving(const PostKey &post, const QStringList &ids, const QDateTime &now);
    bool settleRemoving(const PostKey &post, const QStringList &ids);
    // The replies of these threads of a post still on it (a reply's id is "<thread>.<its own>").
    QList<Record> threadReplies(const QString &site, const QString &post, const QStringList &threads);
    using Thread = vt::store::Thread;
    // The threads among `threads` (comment ids) of a post, by id; a reply's id gives none.
    QHash<QString, Thread> threads(const QString &site, const QString &post, const QStringList &threads);
    // Comments no longer on the post that the owner did not pick: replies that went with their
    // thread (deleted with it, counted with the post's deletions, "thread" telling how), or
    // comments the site no longer shows (never counted as deleted).
    using Gone = vt::store::Gone;
    bool markGone(const PostKey &post, const QStringList &ids, Gone why, const QDateTime &now);
    // What one step of our deletion took off the post, in one transaction: the comments it deleted
    // and the replies that went with their threads, those of `unstored` (read for the deletion,
    // never stored) stored first, and on each deleted thread of `unreadGone` the number of its
    // replies that went unread. A crash leaves all of it or none.
    bool markTaken(const PostKey &post, const QStringList &deleted, const QList<Comment> &unstored,
                   const QStringList &replies, const QDateTime &now, const QHash<QString, qint64> &unreadGone = {});
    // The comments the last write of deletions or keeps named that the history does not hold, so it changed nothing
    // of them (a check whose record was lost); none after a write that was held, made later.
    const QStringList &unheld() const { return m_unheld; }
    using Unseen = vt::store::Unseen;
    std::optional<Unseen> settleUnseen(const PostKey &post, const QSet<QString> &seen, const QDateTime &now);

    // ---- comments read (ScanStoreReaders.cpp) -----------------------------------------------
    // The post's comments still marked so, neither recorded deleted nor gone: deletions sent
    // whose outcome the site has not shown yet, for a complete scan to settle. In stored order.
    QStringList unconfirmed(const PostKey &post);
    QHash<QString, Known> known(const QString &site, const QStringList &ids);
    QHash<QString, Problem> problems(const QString &post);
    // For the given display names, the number of the author's deleted comments on the site; with `storedWithoutId`,
    // only those stored without an author id (before ids were kept, or read where the page gave none).
    QHash<QString, int> offenders(const QString &site, const QStringList &authors, bool storedWithoutId = false);
    // For the given author ids, the number of deleted comments stored with that id on the site.
    QHash<QString, int> offenderIds(const QString &site, const QStringList &authorIds);
    QList<Record> recentDeleted(int limit);
    QList<Author> topAuthors(int limit);
    QList<DayCount> daily(int days, const QDateTime &now);
    QList<Record> comments(const QString &post, int limit);
    // Part of comments(post, limit): at most `count` of its records from `offset` on, in its order.
    QList<Record> comments(const QString &post, int limit, int offset, int count);
    // The deleted records of comments(post, limit): at most `count` of them from the `offset`th
    // on, in its order. Few of a post's records are deleted: the others are never read.
    QList<Record> deletedComments(const QString &post, int limit, int offset, int count);
    using Outline = vt::store::Outline;
    Outline outline(const QString &post, int limit);
    QStringList recentIDs(const QString &post, int limit);
    QStringList pendingIDs(const QString &post);
    QList<Record> pending(const QString &post);
    // The pending comments of these posts of the site that have a text, counted without reading them;
    // of a post only those among the records comments(post, perPost) reads.
    PendingSummary pendingSummary(const QString &site, const QStringList &posts, int perPost = INT_MAX);
    QList<Record> allComments(int limit);
    // Every stored comment in the order of allComments, handed over one at a time so that an export of any size needs
    // no list in memory; `row` returns false to stop and must not call the store. False when the store is unusable or
    // the read failed part way.
    bool eachComment(const std::function<bool(const Record &)> &row);

    // ---- runs (ScanStoreRuns.cpp, as are the sections below) --------------------------------
    // Stores a run with its items in one transaction and keeps the newest 40 runs of the post; returns the new run id,
    // or 0 when nothing was stored (-1: held until the file's check passed, see attach()).
    qint64 log(const Run &run, const QList<Item> &items);
    QList<Run> runs(const QString &post);
    QList<Run> runs(const QString &site, int limit);
    QList<Record> items(qint64 run);
    QHash<QString, QStringList> hits(const QString &post);

    // ---- a scan's whole record ----
    using ScanRecord = vt::store::ScanRecord;
    using Recorded = vt::store::Recorded;
    // Writes the whole record in one transaction: after a crash or a failure the history holds all of it or none of it.
    // It goes in the one way every write goes: held (and so kept on disk) while the file is locked by another program
    // or writes held before it wait, and made once the file takes it.
    Recorded recordScan(const ScanRecord &scan);

    // ---- posts ----
    bool record(const Post &post);
    Counts syncCounts(const QString &post);
    bool removed(const QString &post, int count);
    bool setWatched(const QString &url, bool on);
    // Monitors a post that may have no row yet: creates it unscanned (scan time 0) or just
    // sets its flag, and takes it off the dismissed list.
    bool watch(const QString &site, const QString &url, const QString &title, const std::optional<QString> &thumbnail);
    std::optional<Post> post(const QString &url);
    // Post key -> the address it was found under, for the posts that have one.
    QHash<QString, QString> addresses();
    QList<Post> posts(int limit);
    // The posts with deletions, most deleted first (then most flagged, most recently scanned).
    QList<Post> topPosts(int limit);
    Stats stats(const std::optional<QString> &site = std::nullopt);

    // ---- found and dismissed ----
    bool addFound(const QList<Found> &found);
    QList<Found> found();
    bool dismiss(const QString &site, const QString &url, const QDateTime &now);
    QSet<QString> dismissed(const std::optional<QString> &site = std::nullopt);

    // ---- deletion ----
    bool forget(const QString &post);
    bool clear(bool keepWatched);

private:
    // A held write is made through the writers themselves, once (HeldForm, HeldWrites); the tables
    // are made and brought up to date through the store's statements (HistorySchema).
    friend class HeldForm;
    friend class HeldWrites;
    friend class HistorySchema;
    using Row = QVariantList;
    using Rows = QList<Row>;

    // ---- the connection (ScanStore.cpp) -----------------------------------------------------
    static QString newerText(const QString &path);
    bool open();
    void close();
    // The window's store with the history's thread beside it: its writes are held while they
    // cannot be made at once.
    bool holds() const { return m_role == Role::window && m_attached; }
    // The rest of open() for each kind of connection: a reader, the window's beside the history's
    // thread, and any other writer.
    bool openToRead();
    bool openBesideCheck();
    bool openToWrite();
    // For a store that holds its writes: none when the write may be made now, otherwise what the
    // writer returns (held, or refused for an unfit file). `kept` gives the write as data.
    std::optional<bool> held(std::function<bool(ScanStore &)> write, const std::function<QJsonObject()> &kept);
    // For a write of the window's beside the history's thread that found the file locked by
    // another writer: handed to that thread (then true), never waited for here.
    bool handedOver(std::function<bool(ScanStore &)> write, const std::function<QJsonObject()> &kept);
    // For the history's own store: a write that the file's lock kept out (`locked`), or that writes held before it
    // still wait for, is held behind them; none when it is not for that, else whether it was held.
    std::optional<bool> heldBehind(std::function<bool(ScanStore &)> write, const std::function<QJsonObject()> &kept,
                                   bool locked);
    // What both do once the write is theirs: kept as the owner's choices say, handed to the history's thread and the
    // hook told. False when it could not be kept (`why`) or the file is unfit (`why` empty).
    bool handToHistory(std::function<bool(ScanStore &)> write, const std::function<QJsonObject()> &kept, QString &why);
    // A held write and its data as the owner's choices keep them (no texts when none are stored).
    void keepChoices(std::function<bool(ScanStore &)> &write, QJsonObject &form) const;
    // The one way in of every writer: `write` is made on this store now or, while the file is
    // checked (attach()) or locked by another writer, held for the history's thread to
    // make on its own store. A held write returns true (a run's id: -1), a refused one false (0).
    // `name` names the writer in the data a held write is kept as (HeldForm). In ScanStorePass.h.
    template <typename Result, typename... Params, typename... Args>
    Result pass(const char *name, Result (ScanStore::*write)(Params...), const Args &...args);
    static int waitForLock(void *turn, int tries);
    // The same for a store still reading a file that is to be checked: a few milliseconds.
    static int waitBriefly(void *turn, int tries);
    // The same for the window's store beside the history's thread (windowLockWaitMs).
    static int waitShortly(void *turn, int tries);
    // How this store waits for a lock another connection holds, as it stands.
    void setLockWait();
    // Waits for the check of the file; false when it is unfit (then failed) or could not be read
    // (then left closed, to check again at the next use).
    bool awaitCheck();
    // SQLite's commit hook: a commit waits for the file's check and is refused once it is unfit.
    static int commitGate(void *store);
    void useWriteAheadLog();
    // Whether the file at `path` holds no history yet (or is missing).
    static bool isNewHistory(const QString &path);
    // Makes a new history whole.
    bool createHistory();
    // The steps of open(); each says why in fail() when it returns false.
    QStringList placeNames() const;
    void makePlace();
    bool placesFit(const QStringList &names, bool reader, bool &fresh);
    // Whether a log or its index an earlier run left beside a file not known fit is to be checked
    // before anything reads through it; the check is planned for it then.
    bool checkLogFirst(const QStringList &names);
    // Whether the header names a version this program knows and the file holds every page it promises.
    bool headerFits();
    bool openConnection(bool reader, bool fresh);
    // Whether the file just opened is not of a newer version, and was read.
    bool connectionFits();
    // Which of the later parts of the schema the file has (HistorySchema).
    void readParts();
    bool prepare(bool create, bool memory);
    void fail(const QString &reason);

    // ---- comments written (ScanStoreRecords.cpp) --------------------------------------------
    // The writers themselves, made on this store's connection.
    bool rememberNow(const QString &site, const QString &post, const QList<Comment> &comments,
                     const std::optional<QString> &rules, const QDateTime &now, const TextHashes &hashes);
    bool rememberVerdictsNow(const QString &site, const QList<Comment> &comments);
    bool rememberAINow(const QString &site, const QList<AIAnswer> &answers, const QString &options);
    bool markKeptNow(const QString &site, const QStringList &ids, const QDateTime &now);
    bool markDeletedNow(const QString &site, const QStringList &ids, const QDateTime &now);
    bool markPostDeletedNow(const PostKey &post, const QStringList &ids, const QDateTime &now);
    bool markRemovingNow(const PostKey &post, const QStringList &ids, const QDateTime &now);
    bool settleRemovingNow(const PostKey &post, const QStringList &ids);
    bool markGoneNow(const PostKey &post, const QStringList &ids, Gone why, const QDateTime &now);
    bool markTakenNow(const PostKey &post, const QStringList &deleted, const QList<Comment> &unstored,
                      const QStringList &replies, const QDateTime &now, const QHash<QString, qint64> &unreadGone);
    // Sets a time column of the given comments (kept, deleted).
    bool stamp(const QString &column, const QString &site, const QStringList &ids, const QDateTime &now);
    bool updateIds(const QString &head, const QVariantList &args, const QStringList &ids);

    // ---- comments read (ScanStoreReaders.cpp) -----------------------------------------------
    using RecordKey = vt::store::RecordKey;
    // The first record of a post that comments(post, perPost) leaves out; none when it reads all.
    std::optional<RecordKey> firstUnread(const QString &post, int perPost);
    // The readable Records of a comment query (cached statement).
    QList<Record> readRecords(const QString &sql, const QVariantList &args);
    // The SQL that reads comments as the file's parts allow: those still on their post.
    QString currentSql() const;
    // The one condition for a pending comment: flagged, still on its post (spamLeftSql()) and
    // seen at or after the post's last full scan.
    QString pendingSql() const;
    QLatin1String spamLeftSql() const;
    // Deleted because the owner picked it (not a reply that went with its thread): what makes its
    // author a repeat offender.
    QString pickedDeletedSql() const;
    QLatin1String recordSql() const;

    // ---- runs, posts and found posts (ScanStoreRuns.cpp) ------------------------------------
    // The writers themselves, made on this store's connection.
    qint64 logNow(const Run &run, const QList<Item> &items);
    // A scan's whole record (ScanStoreScan.cpp); what it wrote is left in m_recorded.
    bool recordScanNow(const QList<Comment> &comments, const std::optional<QString> &rules, const TextHashes &hashes,
                       const QList<AIAnswer> &answers, const QString &aiOptions, const Post &post,
                       const std::optional<Run> &run, const QList<Item> &freshItems,
                       const std::optional<QStringList> &completeSeen);
    bool recordNow(const Post &post);
    bool removedNow(const QString &post, int count);
    bool setWatchedNow(const QString &url, bool on);
    bool watchNow(const QString &site, const QString &url, const QString &title,
                  const std::optional<QString> &thumbnail);
    bool addFoundNow(const QList<Found> &found);
    bool dismissNow(const QString &site, const QString &url, const QDateTime &now);
    bool forgetNow(const QString &post);
    bool clearNow(bool keepWatched);

    // ---- statements (ScanStoreStatements.cpp) -----------------------------------------------
    // Runs a statement: binds `args` to ?1, ?2, ... in order, hands every row to `row` (return false to stop) and
    // returns whether the statement ran to its end.
    bool each(const QString &sql, const QVariantList &args, bool cached, const std::function<bool(const Row &)> &row);
    // The same with the statement itself at each row, for readers that take its columns straight (a record's,
    // without a row of variants in between). Every statement goes through here: its failures are noted in one place.
    bool eachStep(const QString &sql, const QVariantList &args, bool cached,
                  const std::function<bool(sqlite3_stmt *)> &row);
    Rows run(const QString &sql, const QVariantList &args = {}, bool cached = true);
    bool exec(const QString &sql, const QVariantList &args = {}, bool cached = true);
    // Runs `body` between BEGIN and COMMIT; any failure rolls the whole batch back.
    bool transaction(const std::function<bool()> &body);
    // transaction() for a long write beside the window (an upgrade's part, an expiry batch): it
    // gives the file up, rolled back, the moment a connection sharing the turn waits to write it;
    // `gaveWay` says so, and the failure it left is not one.
    bool givingWay(const QString &part, const std::function<bool()> &body, bool &gaveWay);
    void noteFailure(int rc, const QString &detail, const QString &what);

    QString m_path;
    Access m_access = Access::readWrite;
    Role m_role = Role::own;
    bool m_attached = false;   // StoreThread's hooks are given (and not taken back)
    bool m_purgeAtOpen = true;
    Hooks m_hooks;
    sqlite3 *m_db = nullptr;
    bool m_opened = false;
    bool m_awaitsCheck = false;   // opens once the history's thread checked the file
    bool m_early = false;         // reads a file not checked yet; its open ends once it was
    QHash<QString, sqlite3_stmt *> m_statements;
    QString m_openError;
    QString m_lastError;
    int m_lastRc = 0;
    int m_depth = 0;      // transactions open: an inner one belongs to the outer one
    int m_stepping = 0;   // statements being read row by row
    bool m_checkpoints = true;
    bool m_totals = false;          // the kept totals are in place (their table and triggers)
    bool m_authorIds = false;       // the comments have their author_id column (a blocked upgrade leaves it out)
    bool m_countedTotals = false;   // counted by this store, before its file's version said so
    std::shared_ptr<WriteTurn> m_turn;
    std::shared_ptr<HistoryHealth> m_health;
    std::shared_ptr<HistoryChoices> m_choices;
    bool m_goneColumns = false;   // comments have gone, gone_at, removing_at and owner (likewise)
    // comments have reply_count, owner_replied and thread, found has comments, runs and posts partial
    bool m_countColumns = false;
    bool m_purgePending = false;
    bool m_purgeGaveWay = false;
    // stats() of every site, with the file's data version and this connection's changes then.
    std::optional<QHash<QString, Stats>> m_siteStats;
    qint64 m_statsMark = -1;
    qint64 m_statsChanges = -1;
    qint64 m_purged = 0;
    qint64 m_connections = 0;   // connections opened so far
    // While a write kept without texts is made: its texts' hashes, and no text is stored.
    const TextHashes *m_heldHashes = nullptr;
    Recorded m_recorded;   // the last scan record made on this connection
    QStringList m_unheld;
    QString m_connectionKey;   // the open connection's, in HistoryConnections
};
