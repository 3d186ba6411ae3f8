#pragma once
// The review panel's own state over the spam model's parts (PanelParts): the tab, the loaded
// records of the posts in view, the owner's ticks and unticks, the probability band, and what the
// header and the bottom bar show. The panel widget only draws this; tests drive it without a window.
//
// Its members are split by seam: SpamPanelModel.cpp (the inputs, what is derived from the records,
// and reading them: the first screen, a part at a time, the loads), SpamPanelModelSlices.cpp (the
// read on a worker, handed over in slices within a turn's budget) and SpamPanelModelTicks.cpp (the
// owner's ticks, what the bottom bar offers, handing the picks to the deletion).

#include "Panel/CommentListModel.h"
#include "Panel/PanelParts.h"
#include "Panel/PanelRecords.h"
#include "Panel/PanelTab.h"
#include "Panel/ScanSession.h"
#include "Scan/ChannelPost.h"
#include "Scan/RecordPicks.h"
#include "Store/ScanStore.h"
#include "Store/SerialReads.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

class PanelActions;
struct SpamPanelModelAside;

class SpamPanelModel : public QObject {
    Q_OBJECT
public:
    static constexpr int runLimit = 200;
    static constexpr int commentLimit = PanelRecords::commentLimit;
    // The Comments and Deleted tabs read the records of the first posts up to about firstRows
    // rows (a tall window's screen), and about moreRows more each time the list asks; a long
    // post is read a part at a time.
    static constexpr int firstRows = 60;
    static constexpr int moreRows = 400;

    SpamPanelModel(const PanelParts &parts, PanelActions *actions, QObject *parent = nullptr);
    ~SpamPanelModel() override;

    const PanelParts &parts() const { return m_parts; }
    PanelActions *actions() const { return m_actions; }

    // ---- inputs ----
    QString site() const { return m_site; }
    void setSite(const QString &site);
    PanelTab tab() const { return m_tab; }
    void setTab(PanelTab tab);
    // The header's Deleted button: into the Deleted tab, or back to the tab before it.
    void toggleDeleted();
    void setFloor(std::optional<double> floor);
    void setCeiling(double ceiling);
    void setBand(double lower, double upper);
    void setUnpicked(const QSet<QString> &ids);
    void setPicked(const QSet<QString> &ids);
    // Cut animations wait this long (0: none, for reduced motion).
    void setCutDelay(int ms) { m_cutDelay = ms; }
    // The Flagged tab reads every listed post on a worker thread once they hold at least asideFrom
    // comments: first the first screen's posts, up to this many comments in all (at least one
    // post), which the list shows at once, then the rest in slices; every tab then counts the
    // pending spam of every post on the worker too. Fewer are read here at once.
    static constexpr int firstScreenComments = 2000;
    static constexpr int asideFrom = firstScreenComments;
    void setAsideFrom(int comments) { m_asideFrom = comments; }
    // The worker hands its rows over about this many at a time; the window takes them post by post
    // while a turn of its event loop has lasted less than sliceBudgetMs.
    static constexpr int sliceRows = 400;
    // The worker counts the pending spam of this many posts at a time.
    static constexpr int summaryPosts = 100;
    static constexpr int sliceBudgetMs = 8;
    void setSliceBudgetMs(int ms) { m_sliceBudgetMs = std::max(0, ms); }   // 0: one post a turn
    void setSliceRows(int rows) { m_sliceRows = std::max(1, rows); }
    // The width of the list's rows once it is longer than its view (-1: not known, the default):
    // the worker measures the rows of the posts it reads at it and hands their heights over with
    // the records, so that the list lays them out without measuring them.
    void setRowWidth(int width) { m_rowWidth = width; }

    // ---- state ----
    const QList<ScanStore::Run> &runs() const { return m_runs; }
    const QHash<QString, QList<ScanStore::Record>> &shown() const { return m_records.shown; }
    const QList<ScanStore::Record> &pending() const { return m_records.pending; }
    const QHash<QString, QStringList> &hits() const { return m_records.hits; }
    // The post read in part, by its address: its number of other comments (Comments tab).
    const QHash<QString, int> &others() const { return m_records.others; }
    // The heights of the rows of the records read, where a worker measured them.
    const CommentListModel::Heights &heights() const { return m_records.heights; }
    const QSet<QString> &unpicked() const { return m_unpicked; }
    const QSet<QString> &picked() const { return m_picked; }
    std::optional<double> floor() const { return m_floor; }
    double ceiling() const { return m_ceiling; }
    const QSet<QString> &cutting() const { return m_cutting; }
    // Raised each time loaded records are applied.
    int dataVersion() const { return m_dataVersion; }
    // Whether the loaded records are those of the site and tab chosen (not yet after a change
    // of either, until the load that follows it).
    bool shownCurrent() const { return m_shownKey == m_site + u'|' + m_tab.rawValue(); }

    // ---- derived ----
    QList<ChannelPost> posts() const;
    // Which selection a tab's tick boxes write.
    static CommentListModel::PickMode pickMode(PanelTab tab);
    // What the list's rows are drawn under in the tab shown: its tick boxes, the owner's AI
    // thresholds and keywords.
    CommentListModel::Terms rowTerms() const;
    // Whether the post list has been filled from the history: until then the panel claims no
    // count and no empty list.
    bool postsKnown() const;
    // Whether any post of the list has been scanned: listed posts alone have no comments to show yet.
    bool scannedAny() const;
    // Whether a scan shows on the stage: not while the check waits for the history with what it
    // read shown here (checkWaits()).
    bool scanning() const;
    bool checkWaits() const;
    double defaultFloor() const;
    std::pair<double, double> band() const;
    QString loadKey() const;
    QHash<QString, QList<ScanStore::Record>> inBand(std::pair<double, double> band) const;
    // The records the list shows: band-filtered in the Flagged tab.
    QHash<QString, QList<ScanStore::Record>> visible() const;
    // The same of these posts only.
    QHash<QString, QList<ScanStore::Record>> visible(const QStringList &urls) const;
    // The visible records of the posts, post after post.
    QList<ScanStore::Record> visibleList() const;
    QList<ScanSession> sessions() const;
    int deletedCount() const;
    // The header's Deleted button; texts in the run's language, the count in the given locale.
    QString deletedTitle(const QLocale &locale) const;
    // What an empty list says: how to fill it when nothing of the site was scanned yet, else
    // that the tab has nothing to show.
    static QString emptyHint(PanelTab tab, bool scannedAny);
    bool deletedEnabled() const;
    bool logEnabled() const { return !sessions().isEmpty(); }
    bool headerEnabled() const { return !scanning(); }
    bool tabsEnabled() const;
    QHash<int, int> tabCounts() const;

    // What the bottom bar shows above the tab bar.
    struct Bar {
        enum class Kind { none, progress, flagged, comments } kind = Kind::none;
        QString line;                       // progress
        std::optional<double> fraction;     // progress
        QList<ScanStore::Record> flagged;   // flagged, comments: the records offered
        std::optional<std::pair<double, double>> band;
        QList<double> scores;
        QSet<QString> unpicked;
        int picks = 0;   // flagged less unpicked, kept as a running count
        bool disabled = false;
        QString blocked;   // why Delete can't act now (see deleteBlocked()); empty when it can
    };
    Bar bar() const;
    // Why the panel's site lets no deletion now, in the run's language: a sign-in or sign-out
    // runs, or the owner is signed out of it. Empty otherwise (also while the sign-in is still
    // unknown).
    QString deleteBlocked() const;
    static QString signedOutText(const QString &site);
    // The delete bar's new unpicked set, written back into the panel's selection.
    void writeUnpicked(const QSet<QString> &unpicked);

    // ---- actions ----
    // Reloads runs and records from the history now (the cut of deleted rows may follow later); a
    // long history's on a worker, shown once read (reading()).
    void load();
    // Whether records of the listed posts are still unread; reading the next of them (about
    // moreRows rows) raises appended() with the addresses of the posts that got rows.
    bool canLoadMore() const { return m_records.partPost() || !m_records.unread.isEmpty(); }
    void loadMore();
    // Reads the posts up to the given one, so that it can be shown.
    void loadUpTo(const QString &url);
    // The posts whose records are read, in list order.
    int loadedPosts() const { return m_records.posts; }
    // Whether a long history's first screen, or the Flagged tab's later posts, are still being read
    // on a worker (its bar waits for them): the first screen shows once read, the Flagged tab's
    // later posts as they come (appended()). A reload of the view shown replaces the rows there
    // are with its first screen once that is read (after the cut of its deleted rows). Another
    // load, a change of tab or site and the end of the model all end it.
    bool reading() const;
    // How many of its reads of the history run on workers now: one at most, the loads asked for
    // meanwhile waiting for it (the newest of them runs next, the others are dropped).
    int workersReading() const { return m_workers->load(); }
    // About how many rows the Flagged tab's read holds once whole (its lists grow to it at once).
    int expectedRows() const { return m_expectedRows; }
    // Whether a long history's pending spam over every post is still being summed up on a worker
    // (any tab), for the lowest AI probability among it. Until it lands, in a turn of its own, the
    // band keeps what it had for the site, else starts from what is read so far. Ended as
    // reading() is.
    bool counting() const;
    // Hands the picks to the deletion; nothing while the model works or for no picks.
    void remove(const RecordPicks &picks);
    // The delete button of the bar in the current tab.
    void deletePicks(const RecordPicks &picks);
    void stop();

signals:
    void changed();
    // The posts' counts changed (tabCounts()), in the turn the tiles take them.
    void countsChanged();
    void tabChanged();
    void loaded();
    // Records of more posts were read (after load()): the list appends them.
    void appended(const QStringList &urls);

private:
    // load() with the post list and the runs as they are kept, for this load key.
    void loadFor(const QString &loadKey);
    void apply(const PanelRecords &read, const QString &key);
    // Applies a whole read, after the deleted rows' cut when it has one.
    void finish(const PanelRecords &read, const QString &key, int generation);
    // The Flagged tab's later posts read on a worker, handed over in slices.
    using Aside = SpamPanelModelAside;
    // The Flagged tab of a long history read on a worker, its first screen first.
    void readFlaggedAside(const std::shared_ptr<Aside> &aside, const CommentListModel::Heights &sizing,
                          const QList<ChannelPost> &listed);
    // Shows a read's first screen (after the cut of its deleted rows); its later slices wait for it.
    void showFirst(PanelRecords read, const std::shared_ptr<Aside> &aside);
    // The site's pending spam summed up before a read's own summary lands.
    std::optional<ScanStore::PendingSummary> shownSummary() const;
    // The rows shown of the posts read that the read found deleted since.
    QSet<QString> cutOf(const PanelRecords &read) const;
    // On a worker: reads the runs when they changed and the first screen of the later posts when
    // the read waits for it, counts the pending spam of the `counted` posts, then reads the later
    // posts (the Flagged tab), measuring their rows at the sizing's width.
    void readAside(const QList<ChannelPost> &later, const QStringList &counted, const std::shared_ptr<Aside> &aside,
                   const CommentListModel::Heights &sizing = {});
    // On the worker: the first screen of the later posts, which it takes from them; the list shows
    // it before anything else comes. The Flagged tab's is whole posts up to about firstRows rows,
    // another tab's about `rows` rows, a long post read in part, the posts after it left unread.
    // None once the read was ended.
    static std::optional<PanelRecords> readFirstScreen(ScanStore &reader, QList<ChannelPost> &later, PanelTab tab,
                                                       int rows, const CommentListModel::Heights &sizing,
                                                       const std::atomic_bool &stop);
    // Takes the worker's read post by post within a turn's budget; once every slice is in, ends the read.
    void takeSlice();
    // Shows the first screen the worker read, once it is there; the slices follow it.
    void takeFirstScreen(const std::shared_ptr<Aside> &aside);
    // Shows the count over every post; the next hand-over follows on a later turn when `next`.
    void takeSummary(const std::shared_ptr<Aside> &aside, const ScanStore::PendingSummary &summary, bool next);
    // Adds the records of posts read by a slice after those read before.
    void applySlice(PanelRecords &records, const QStringList &urls);
    void endReading();
    void scheduleLoad();
    void scanningMaybeEnded();
    // Refreshes the deletion's line when what it says changed (its check waits for the history).
    void barLineMaybeChanged();
    // The check the history has not taken yet, when it is of the site shown.
    const UnsavedCheck::Check *unsavedCheck() const;
    // Its post's row in the post list, or a row of its own when the list has none.
    void addUnsavedRow(QList<ChannelPost> &list) const;
    // Its records as the tab shows them, in place of the history's of that post.
    void addUnsaved(PanelRecords &read) const;
    // What the parts say; nothing runs and the versions are 0 once they are gone.
    bool working() const;
    bool removing() const;
    int runsVersion() const;
    int deletionsVersion() const;

    PanelParts m_parts;
    PanelActions *m_actions;
    QString m_site = QStringLiteral("youtube");
    PanelTab m_tab = PanelTab::comments;
    PanelTab m_lastTab = PanelTab::comments;
    QList<ScanStore::Run> m_runs;
    PanelRecords m_records;
    QSet<QString> m_unpicked;
    QSet<QString> m_picked;
    std::optional<double> m_floor;
    double m_ceiling = 100;
    QSet<QString> m_cutting;
    QString m_shownKey;   // the site and tab the records were read for
    QString m_loadedKey;
    QString m_runsKey;   // the site and history versions m_runs were read at
    int m_generation = 0;
    int m_dataVersion = 0;
    int m_cutDelay = 220;
    int m_asideFrom = asideFrom;
    int m_sliceRows = sliceRows;
    int m_sliceBudgetMs = sliceBudgetMs;
    int m_rowWidth = -1;
    int m_expectedRows = 0;
    // The worker's read of the Flagged tab's later posts while it runs.
    std::shared_ptr<Aside> m_aside;
    SerialReads m_reads;
    std::shared_ptr<std::atomic_int> m_workers = std::make_shared<std::atomic_int>(0);
    QTimer m_slice;
    bool m_wasScanning = false;
    QString m_removalLine;   // the deletion's line as last announced
    QTimer m_reload;
    mutable std::optional<QList<ChannelPost>> m_posts;
    mutable std::optional<QList<ScanStore::Record>> m_visibleList;
    mutable QString m_visibleKey;
    int m_moreVersion = 0;      // raised by loadMore()
    int m_unsavedVersion = 0;   // raised with each change of the unsaved check
    // The unsaved check's records and counts, made once per change of it.
    struct Unsaved {
        QList<ScanStore::Record> records;
        QHash<QString, QStringList> words;
        int flagged = 0;
    };
    mutable std::optional<Unsaved> m_unsaved;
    const Unsaved &unsaved(const UnsavedCheck::Check &check) const;

    // What the bottom bar offers, made once per shown records, tab and band, with running
    // counts of the owner's ticks among them, so that a tick costs the ids it changes.
    struct Offer {
        QString key;
        QList<ScanStore::Record> records;   // the bar's records, in list order
        QSet<QString> ids;                  // their ids
        QSet<QString> unpickable;           // ids of the other visible records (Comments)
        int ticked = 0;                     // picked (Comments) or unpicked (Flagged) of ids
        int tickedUnpickable = 0;           // the same of unpickable
    };
    QString visibleKey() const;
    const Offer &offer() const;
    void prepareOffer();
    // Moves the running counts from the ticks `before` to `after`.
    void recount(const QSet<QString> &before, const QSet<QString> &after);
    mutable std::optional<Offer> m_offer;
};
