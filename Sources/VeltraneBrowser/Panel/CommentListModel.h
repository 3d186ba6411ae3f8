#pragma once
// The comment list of the panel as a flat list of rows: per post a heading, its flagged comments,
// a caption and the other comments, and an end row. Holds the view's data for the delegate: the
// tick boxes over the owner's selection, the verdicts and highlight ranges (worked out once per
// row when first needed) and the row heights for the current width, measured here or handed
// over with the records.

#include "Panel/RowKind.h"
#include "Panel/Verdict.h"
#include "Rules/SpamRules.h"
#include "Scan/ChannelPost.h"
#include "Store/ScanStore.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

struct RowShape;

class CommentListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using Kind = RowKind;

    struct Row {
        QString id;
        Kind kind = Kind::end;
        int post = -1;              // index into the posts
        ScanStore::Record record;   // comment rows
        QString caption;            // caption rows
    };

    // Which selection the tick boxes write: none, the owner's ticks (Comments tab) or the
    // owner's unticks of flagged comments (Flagged tab).
    enum class PickMode { none, picked, unpicked };

    // What a comment row's verdict, highlights and tick box depend on besides its record: the
    // selection the tick boxes write, the owner's AI thresholds and keywords.
    struct Terms {
        PickMode mode = PickMode::none;
        QMap<QString, int> thresholds;
        QStringList keywords;
        bool operator==(const Terms &) const = default;
    };

    // Heights of rows by row id, measured where their records were read (a worker) for one row
    // width and the terms the rows are drawn under; the list takes them for that width and terms
    // only.
    struct Heights {
        int width = -1;   // none measured without one
        Terms terms;
        QHash<QString, int> byRow;

        bool fits(int rowWidth, const Terms &rowTerms) const
        {
            return width > 0 && width == rowWidth && terms == rowTerms;
        }
        // Adds the heights of other rows measured alike.
        void add(const Heights &other)
        {
            if (other.fits(width, terms))
                byRow.insert(other.byRow);
        }
    };

    struct Content {
        QList<ChannelPost> posts;
        QHash<QString, QList<ScanStore::Record>> records;   // by post URL, in display order
        QHash<QString, QStringList> hits;                   // extra words by comment id
        QHash<QString, int> others;                         // posts read in part: their other comments
        QMap<QString, int> thresholds;
        QStringList keywords;
        PickMode mode = PickMode::none;
        QSet<QString> ticks;   // picked or unpicked ids, by mode
        std::optional<QString> focused;
        QSet<QString> cutting;
        Heights heights;   // of rows measured elsewhere (taken, not kept)
    };

    explicit CommentListModel(QObject *parent = nullptr);

    // Texts in the run's language. A post read in part (one of `others`) counts its other
    // comments by it and has no end row yet.
    static QList<Row> rows(const QList<ChannelPost> &posts, const QHash<QString, QList<ScanStore::Record>> &records,
                           const QHash<QString, int> &others = {});

    void setContent(Content content);
    // Adds the records of posts read after the content was set, and more of the last post read
    // in part (its whole records so far); their rows follow every row there is (posts are read
    // in list order). `others` replaces the counts of posts read in part; the new comments take
    // their extra words from `hits` and the new rows their heights from `heights`, if given.
    void append(const QHash<QString, QList<ScanStore::Record>> &records, const QHash<QString, int> &others = {},
                const QHash<QString, QStringList> &hits = {}, const Heights *heights = nullptr);
    // Room for this many rows in all, so that rows appended up to it cost no copy of those there are.
    void reserve(int rows);
    // Where more rows come from when the view reaches the end of the list.
    void setFetcher(std::function<bool()> canFetch, std::function<void()> fetch);
    void setTicks(const QSet<QString> &ticks);
    // Another selection for the rows there are (the tab changed before its rows are read).
    void setMode(PickMode mode, const QSet<QString> &ticks);
    void setFocused(const std::optional<QString> &url);
    void setCutting(const QSet<QString> &ids);
    // The same posts with their counts as they are now, for the rows there are; nothing when the
    // posts or their titles are others (the content is set again for those).
    void setPosts(const QList<ChannelPost> &posts);

    const Content &content() const { return m_content; }
    Terms terms() const { return {m_content.mode, m_content.thresholds, m_content.keywords}; }
    const Row &row(int index) const { return m_rows.at(index); }
    const QList<Row> &allRows() const { return m_rows; }
    const ChannelPost &postOf(int index) const { return m_content.posts.at(m_rows.at(index).post); }
    // The row index of a post's heading, or -1.
    int headingRow(const QString &url) const;

    bool hasTickBox(int index) const;
    bool ticked(int index) const;
    void setTicked(int index, bool on);
    bool highlighted(int index) const;
    bool cut(int index) const;

    const Verdict &verdict(int index) const;
    QStringList hits(int index) const;
    const QList<SpamRules::Range> &ranges(int index) const;

    bool expanded(int index) const;
    void toggleExpanded(int index);

    // What the row is drawn from, for CommentDelegate to measure and place its parts.
    RowShape shape(int index) const;
    // The same made from a row and its post anywhere, folded: a worker measures the rows it reads
    // with it. `extraHits` are the comment's extra words (ScanStore::hits).
    static RowShape shapeOf(const Row &row, const ChannelPost &post, const QStringList &extraHits, const Terms &terms);
    // The parts of a row's shape, the same on any thread.
    static Verdict verdictOf(const ScanStore::Record &record, const Terms &terms);
    static QStringList wordsOf(const ScanStore::Record &record, const QStringList &extraHits, const Terms &terms);
    static QList<SpamRules::Range> rangesOf(const ScanStore::Record &record, const QStringList &words);
    static bool tickBoxOf(const Row &row, PickMode mode);

    // Row heights, exact for one width: measured by the delegate, or handed over with the
    // records for that width and the list's terms. Another width makes every row unmeasured;
    // the height a row had before stays as its former height (the best guess until it is
    // measured again).
    int heightWidth() const { return m_heightWidth; }
    void setHeightWidth(int width) const;
    std::optional<int> cachedHeight(int index, int width) const;
    void cacheHeight(int index, int width, int height) const;
    std::optional<int> formerHeight(int index) const;
    // The first row from `from` on whose height is not known for the width, or -1.
    int nextUnmeasured(int from) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role) const override;

signals:
    // The owner ticked or unticked a comment; carries the whole selection of the mode.
    void ticksChanged(const QSet<QString> &ticks);

private:
    struct Cache {
        std::optional<Verdict> verdict;
        std::optional<QList<SpamRules::Range>> ranges;
    };
    Cache &cache(int index) const;
    // Takes the heights of rows from `first` on from heights measured elsewhere; whether it
    // took any.
    bool fillHeights(int first, const Heights &heights);

    Content m_content;
    QList<Row> m_rows;
    QSet<QString> m_expanded;   // row ids
    mutable QList<Cache> m_cache;
    mutable QList<int> m_heights;   // -1: not measured at m_heightWidth
    mutable QList<int> m_former;    // at another width, -1: none
    mutable int m_heightWidth = -1;
    std::function<bool()> m_canFetch;
    std::function<void()> m_fetch;
};
