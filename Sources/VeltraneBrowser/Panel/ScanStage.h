#pragma once
// The live stage that replaces the comment list while a scan runs: the post being scanned as a
// card with its stage, counts and the comments coming in, and during a queue one row per other
// post. Reads the post list, the running job and the open page's scan only. Its motion (the pulse of
// the stage line, the beam over the comments coming in, the dots of the AI check) runs on the
// window's motion clock while the check works on the post: not while the post's page is being
// opened, nor while the window waits on a question, nor at all when reduced motion is asked for.

#include "Scan/ChannelPost.h"
#include "Scan/JobState.h"
#include "Scan/OpenPage.h"
#include "Scan/PostCatalog.h"
#include "Scan/ScanActivity.h"
#include "Wire/Comment.h"

#include <QColor>
#include <QPointer>
#include <QRegion>
#include <QScrollArea>

#include <optional>


class ScanStage : public QScrollArea {
    Q_OBJECT
public:
    // ---- what the stage shows, as functions of the model's state -----------------------
    static std::optional<ChannelPost> current(const QList<ChannelPost> &posts, bool touring,
                                              const std::optional<ChannelPost> &currentPost);
    static QList<ChannelPost> queue(const QList<ChannelPost> &posts, bool touring);

    struct Item {
        ChannelPost post;
        bool live = false;   // the live card; otherwise a queue row
    };
    static QList<Item> items(const QList<ChannelPost> &posts, bool touring,
                             const std::optional<ChannelPost> &currentPost);

    // Texts in the run's language.
    static QString stageLabel(const ScanActivity &activity);
    // Empty while nothing is collected.
    static QString countsText(const ScanActivity &activity);

    struct Mark {
        QString text;
        bool semibold = false;
        QColor color;
        bool check = false;   // a check mark follows the text
    };
    static Mark queueMark(const ChannelPost &post);

    static double sampleOpacity(int index, int count);
    enum class Trailing { none, badge, dots };
    static Trailing trailing(const Comment &comment, bool inspecting);
    static QString badgeText(const Comment &comment);
    static int badgePercent(const Comment &comment);

    static double pulseOpacity(double seconds, bool calm);
    static double dotOpacity(int index, double seconds, bool calm);
    // Whether the live card moves at this stage: not while the post's page is still being opened.
    static bool moves(const ScanActivity &activity);
    // What a frame of the motion repaints: the live card's pulse and its comments under the beam.
    static QRegion motionRegion(int width, const QList<Item> &items, const ScanActivity &activity);

    // ---- the view ----------------------------------------------------------------------
    // The live card is the post list's row of the browser's page.
    ScanStage(PostCatalog *catalog, JobState *jobs, OpenPage *page, QWidget *parent = nullptr);
    void setCalm(bool calm);
    // Whether its motion shows now.
    bool animating() const;
    // Paints the stage's content at a width into a painter, for the view and for pictures.
    static int paintContent(QPainter *painter, int width, const QList<Item> &items, const ScanActivity &activity,
                            bool calm, double seconds);

protected:
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    static void paintQueueRow(QPainter &p, const QRectF &r, const ChannelPost &post);
    static void paintLiveCard(QPainter &p, const QRectF &card, const ChannelPost &post, const ScanActivity &a,
                              bool calm, double t);
    static void paintSample(QPainter &p, const QRectF &lr, const Comment &c, const ScanActivity &a, bool calm,
                            double t);
    void refresh();
    void updateMotion();
    // Whether the parts are (still) there.
    bool complete() const { return m_catalog && m_jobs && m_page; }
    QList<Item> shownItems() const;

    QPointer<PostCatalog> m_catalog;
    QPointer<JobState> m_jobs;
    QPointer<OpenPage> m_page;
    QWidget *m_canvas;
    bool m_calm;
    std::optional<QString> m_lastCurrent;
};
