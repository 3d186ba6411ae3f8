/*
 * A modal statistics dialog, 960 pixels wide and at most 720 high, showing total tiles, an
 * optional trend chart and up to three lists of dashboard data. Given a catalog and a job state,
 * it asks the catalog for the data off the window's thread and then builds itself one buildStep
 * per event-loop turn. It next has a thread touch its window image and only then emits ready.
 * Without a catalog or job state, or when the data is passed in, it builds everything at once.
 * m_step orders the steps: header and totals, the two chart strips, the lists, and finally the
 * sections placed directly or in a scroll area. The post rows are buttons, disabled while JobState
 * reports work; clicking one accepts the sheet and emits postChosen with the post's address.
 */
#include "Dashboard/StatisticsSheet.h"

#include "Dashboard/DashboardModel.h"
#include "Dashboard/ScaledFont.h"
#include "Dashboard/TrendChart.h"
#include "Theme/Avatar.h"
#include "Theme/Design.h"
#include "Sites/LoginProvider.h"
#include "Theme/PlainText.h"

#include <algorithm>

#include <QBackingStore>
#include <QFrame>
#include <QImage>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Plain-text format makes stored titles and comment texts show as written rather than as rich
// text; a muted label takes the placeholder colour.
QLabel *label(const QString &text, bool muted = false, double scale = 1.0, QFont::Weight weight = QFont::Normal)
{
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    if (muted)
        l->setForegroundRole(QPalette::PlaceholderText);
    QFont f = l->font();
    f = ScaledFont::of(f, scale);
    f.setWeight(weight);
    l->setFont(f);
    return l;
}

QFrame *hairline()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

// A row of a list column: a round picture, two lines, and a count at the right. A long first
// line is cut before its tail (a time), which stays whole.
QWidget *listRow(const QString &picture, const QString &first, QWidget *second, int count, QWidget *holder = nullptr,
                 const QString &tail = QString())
{
    // When a holder is given, the row's layout is set on it, so a post button becomes the row;
    // otherwise a new widget is made. Every row is 44 px high.
    QWidget *row = holder ? holder : new QWidget;
    row->setFixedHeight(44);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    auto *pic = label(Avatar::initial(picture));   // a handle's letter, not its "@"
    pic->setAlignment(Qt::AlignCenter);
    pic->setFixedSize(30, 30);
    pic->setStyleSheet(QStringLiteral("background: palette(alternate-base); border-radius: 8px;"));
    l->addWidget(pic);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *top = label(first, false, 0.92, QFont::Medium);
    top->setMaximumWidth(200);
    const QString after = tail.isEmpty() ? QString() : QStringLiteral("  ") + tail;
    // The first line plus its tail fill 200 px together: a tail of 50 px leaves 150 px for the
    // elided first text, and a tail wider than 200 px leaves none.
    const int room = std::max(0, 200 - top->fontMetrics().horizontalAdvance(after));
    top->setText(top->fontMetrics().elidedText(first, Qt::ElideRight, room) + after);
    texts->addWidget(top);
    if (second)
        texts->addWidget(second);
    l->addLayout(texts, 1);
    // A count appears only when it is positive, so recent rows, which pass 0, have none.
    if (count > 0)
        l->addWidget(label(QLocale().toString(count)));
    return row;
}

}   // namespace

StatisticsSheet::StatisticsSheet(PostCatalog *catalog, JobState *jobs, QWidget *parent)
    : QDialog(parent)
    , m_jobs(jobs)
{
    setWindowTitle(tr("Statistics"));
    setModal(true);
    setFixedWidth(960);
    setMaximumHeight(720);
    // Built at once from the empty data it holds. ready still comes on the next turn, so a
    // receiver connected just after construction receives it.
    if (!catalog || !jobs) {
        build();
        m_ready = true;
        QMetaObject::invokeMethod(this, &StatisticsSheet::ready, Qt::QueuedConnection);
        return;
    }
    // Post rows are enabled or disabled again whenever the job state changes.
    connect(jobs, &JobState::changed, this, &StatisticsSheet::followWorking);
    // The queries of a long history together would hold the window: they run on a worker. The
    // sheet is then made a part a turn: at once it held the window as long.
    catalog->dashboardAside(DashboardModel::snapshotDays, QDateTime::currentDateTime(), this,
                            [this](const PostCatalog::DashboardData &data) {
        m_data = data;
        // An interval of 0 runs one buildStep per event-loop turn. When buildStep returns false
        // the timer is deleted, the buttons get their enabled state, and the window is prepared
        // before m_ready is set and ready is emitted.
        auto *steps = new QTimer(this);
        steps->setInterval(0);
        connect(steps, &QTimer::timeout, this, [this, steps] {
            if (buildStep())
                return;
            steps->deleteLater();
            followWorking();
            prepareWindow([this] {
                m_ready = true;
                emit ready();
            });
        });
        steps->start();
    });
}

// Builds from the given data at once and sets m_ready, but emits no ready signal.
StatisticsSheet::StatisticsSheet(JobState *jobs, const PostCatalog::DashboardData &data, QWidget *parent)
    : QDialog(parent)
    , m_jobs(jobs)
    , m_data(data)
{
    setWindowTitle(tr("Statistics"));
    setModal(true);
    setFixedWidth(960);
    setMaximumHeight(720);
    build();
    m_ready = true;
    if (jobs)
        connect(jobs, &JobState::changed, this, &StatisticsSheet::followWorking);
    followWorking();
}

StatisticsSheet::~StatisticsSheet()
{
    // The thread writes into the window's image, which goes with the sheet.
    if (m_toucher)
        m_toucher->wait();
}

// Creates the native window and its backing store at the size it will be shown. A worker thread
// then writes one byte in every 4096 of the store's image before done runs. When the store has no
// image of that size, done is called at once.
void StatisticsSheet::prepareWindow(const std::function<void()> &done)
{
    // The size it is shown at: its layout's, unless it was given one.
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    create();
    QBackingStore *store = backingStore();
    // The store is resized first so that the image checked below is the one at the shown size.
    if (store && store->size() != size())
        store->resize(size());
    auto *image = store ? dynamic_cast<QImage *>(store->paintDevice()) : nullptr;
    if (!image || image->isNull() || image->size() != size()) {
        done();
        return;
    }
    // A byte of each page: what the first paint draws over anyway. Through constBits(): bits()
    // may copy the image away from the window's memory.
    auto *bits = const_cast<uchar *>(image->constBits());
    const qsizetype bytes = image->sizeInBytes();
    m_toucher = QThread::create([bits, bytes] {
        for (qsizetype at = 0; at < bytes; at += 4096)
            bits[at] = 0;
    });
    // The finished handler has the sheet as its context, so done runs on the sheet's thread.
    // m_toucher is cleared there, which leaves the destructor nothing to wait for.
    connect(m_toucher, &QThread::finished, this, [this, done] {
        m_toucher->deleteLater();
        m_toucher = nullptr;
        done();
    });
    m_toucher->start();
}

QString StatisticsSheet::emptyHint(const PostCatalog::DashboardData &data)
{
    // The hint appears only when there is nothing at all: no posts, no comments, no trend and no
    // lists.
    if (data.stats.posts > 0 || data.stats.comments > 0 || DashboardModel::showsTrend(data)
        || DashboardModel::showsLists(data))
        return {};
    return tr("Nothing scanned yet. Scan your posts to see their statistics here.");
}

void StatisticsSheet::followWorking()
{
    // Rows are enabled when there is no job state or when it is not working.
    const bool enabled = !m_jobs || !m_jobs->working();
    for (QPushButton *row : std::as_const(m_postRows))
        row->setEnabled(enabled);
}

void StatisticsSheet::build()
{
    // Runs every remaining step, so it also completes a build that has already taken some steps.
    while (buildStep()) { }
}

bool StatisticsSheet::buildStep()
{
    enum Step { headerAndTotals, firstStrip, secondStrip, lists, together, done };
    // m_step moves on with each call. The call that runs the together step leaves m_step at done
    // and returns false, so the timer path calls buildStep five times.
    switch (Step(m_step++)) {
    case headerAndTotals: {
        m_root = new QVBoxLayout(this);
        m_root->setContentsMargins(0, 0, 0, 0);
        m_root->setSpacing(0);
        m_root->addWidget(buildHeader());
        m_root->addWidget(hairline());
        // Return closes the sheet as Escape does.
        auto *ret = new QShortcut(QKeySequence(Qt::Key_Return), this);
        connect(ret, &QShortcut::activated, this, &QDialog::accept);
        auto *enter = new QShortcut(QKeySequence(Qt::Key_Enter), this);
        connect(enter, &QShortcut::activated, this, &QDialog::accept);

        m_sections = new QWidget;
        auto *sl = new QVBoxLayout(m_sections);
        sl->setContentsMargins(0, 0, 0, 0);
        sl->setSpacing(0);
        sl->addWidget(buildTotals());
        if (const QString hint = emptyHint(m_data); !hint.isEmpty()) {
            sl->addWidget(hairline());
            auto *line = label(hint, true);
            line->setObjectName(QStringLiteral("emptyHint"));
            line->setWordWrap(true);
            line->setAlignment(Qt::AlignCenter);
            line->setContentsMargins(28, 28, 28, 32);
            sl->addWidget(line);
        }
        if (DashboardModel::showsTrend(m_data)) {
            sl->addWidget(hairline());
            auto *holder = new QWidget;
            auto *l = new QVBoxLayout(holder);
            l->setContentsMargins(28, 18, 28, 18);
            // Made with its strips left for later; the next two steps add them one per turn.
            // Without a trend, m_trend stays null and those steps do nothing.
            m_trend = new TrendChart(m_data.daily, TrendChart::Strips::later);
            l->addWidget(m_trend);
            sl->addWidget(holder);
        }
        break;
    }
    case firstStrip:
    case secondStrip:
        if (m_trend)
            m_trend->addStrip();
        break;
    case lists:
        if (DashboardModel::showsLists(m_data)) {
            m_sections->layout()->addWidget(hairline());
            m_sections->layout()->addWidget(buildLists());
        }
        break;
    case together: {
        // Shown directly when it fits, else in a scroll view.
        const int room = 720 - 57;
        if (m_sections->sizeHint().height() <= room) {
            m_root->addWidget(m_sections);
        } else {
            auto *scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->verticalScrollBar()->setStyleSheet(Design::scrollBarStyle());
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setWidget(m_sections);
            m_root->addWidget(scroll, 1);
            // When the sections scroll, the sheet takes its full 720 px height so the scroll area
            // gets all the room left.
            resize(960, 720);
            setMinimumHeight(720);
        }
        break;
    }
    case done:
        break;
    }
    return m_step < done;
}

QWidget *StatisticsSheet::buildHeader()
{
    auto *header = new QWidget;
    header->setFixedHeight(56);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(28, 0, 14, 0);
    hl->addWidget(label(tr("Statistics"), false, 1.15, QFont::DemiBold));
    hl->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("\u2715"));
    close->setFlat(true);
    close->setFixedSize(32, 32);
    close->setToolTip(tr("Close"));
    close->setAccessibleName(tr("Close"));
    // With autoDefault off, the close button does not become the dialog's default, and Return
    // reaches the accept shortcut.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    hl->addWidget(close);
    return header;
}

QWidget *StatisticsSheet::buildTotals() const
{
    auto *tiles = new QWidget;
    auto *tl = new QHBoxLayout(tiles);
    tl->setContentsMargins(28, 22, 28, 22);
    tl->setSpacing(0);
    // Per-site counts appear under each tile only when at least two sites have posts, in the order
    // DashboardModel::sites gives them.
    const QStringList sites = DashboardModel::sites(m_data);
    for (const auto field : {DashboardModel::Field::posts, DashboardModel::Field::comments,
                             DashboardModel::Field::flagged, DashboardModel::Field::deleted}) {
        auto *tile = new QWidget;
        // Four tiles of 226 px plus 28 px margins on each side make 960 px, the sheet's width.
        tile->setFixedWidth(226);
        auto *l = new QVBoxLayout(tile);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(6);
        l->addWidget(label(DashboardModel::tileLabel(field, m_data.stats), true, 0.85, QFont::Medium));
        auto *value = label(QLocale().toString(DashboardModel::value(m_data.stats, field)), false, 2.3);
        value->setObjectName(QStringLiteral("tileValue"));
        l->addWidget(value);
        if (sites.size() >= 2) {
            auto *split = new QHBoxLayout;
            split->setSpacing(12);
            for (const QString &site : sites) {
                const int n = DashboardModel::value(m_data.bySite.value(site), field);
                const QString name = LoginProvider::fromRawValue(site)->displayName();
                auto *pair = label(name + QLatin1Char(' ') + QLocale().toString(n), true, 0.85);
                pair->setObjectName(QStringLiteral("siteCount"));
                split->addWidget(pair);
            }
            split->addStretch(1);
            l->addLayout(split);
        }
        l->addStretch(1);
        tl->addWidget(tile, 0, Qt::AlignTop);
    }
    tl->addStretch(1);
    return tiles;
}

QWidget *StatisticsSheet::buildLists()
{
    auto *lists = new QWidget;
    auto *ll = new QHBoxLayout(lists);
    ll->setContentsMargins(28, 18, 28, 20);
    ll->setSpacing(40);
    // Each column is added with stretch 1 and returns its layout. Only non-empty lists get a
    // column, so the columns present share the width equally.
    auto column = [&](int index) {
        auto *c = new QWidget;
        auto *cl = new QVBoxLayout(c);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(0);
        auto *title = label(DashboardModel::listTitle(index), true, 0.85, QFont::Medium);
        title->setContentsMargins(0, 0, 0, 8);
        cl->addWidget(title);
        ll->addWidget(c, 1, Qt::AlignTop);
        return cl;
    };
    if (!m_data.topPosts.isEmpty())
        addPostRows(column(0));
    if (!m_data.topAuthors.isEmpty()) {
        QVBoxLayout *cl = column(1);
        for (const ScanStore::Author &author : m_data.topAuthors) {
            const QString site = DashboardModel::authorSite(author);
            // The picture's letter comes from the name without a leading "@", and the count is the
            // author's deletions.
            cl->addWidget(listRow(author.name.startsWith(QLatin1Char('@')) ? author.name.mid(1) : author.name,
                                  author.name, site.isEmpty() ? nullptr : label(site, true, 0.85), author.deleted));
        }
    }
    if (const QList<ScanStore::Record> recent = DashboardModel::recentShown(m_data); !recent.isEmpty()) {
        QVBoxLayout *cl = column(2);
        for (const ScanStore::Record &record : recent) {
            const QString first = DashboardModel::recentAuthor(record);
            auto *second = label(DashboardModel::recentText(record), true, 0.85);
            // The second line is cut at 200 px, the same width the first line is held to.
            second->setText(second->fontMetrics().elidedText(second->text(), Qt::ElideRight, 200));
            QWidget *row = listRow(first, first, second, 0, nullptr, DashboardModel::recentTime(record));
            row->setToolTip(PlainText::toolTip(DashboardModel::recentTooltip(record, m_data)));
            cl->addWidget(row);
        }
    }
    return lists;
}

void StatisticsSheet::addPostRows(QVBoxLayout *column)
{
    // Each post becomes a flat button that holds a row whose count is the post's deletions. Every
    // button is kept in m_postRows so that followWorking can enable or disable it.
    for (const ScanStore::Post &post : m_data.topPosts) {
        auto *button = new QPushButton;
        button->setFlat(true);
        button->setAutoDefault(false);
        button->setToolTip(tr("Open and scan"));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 8px; text-align: left; }"
                                             "QPushButton:hover:enabled { background: palette(alternate-base); }"));
        listRow(DashboardModel::postTitle(post), DashboardModel::postTitle(post),
                label(DashboardModel::postDetail(post), true, 0.85), post.deleted, button);
        const QString url = post.openAddress();
        // The address is captured by value, and accept closes the sheet before postChosen carries
        // that address out.
        connect(button, &QPushButton::clicked, this, [this, url] {
            accept();
            emit postChosen(url);
        });
        m_postRows.append(button);
        column->addWidget(button);
    }
}
