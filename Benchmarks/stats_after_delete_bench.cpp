// The statistics sheet opened right after a deletion over a year of history (1,000,000 stored
// comments), against the same sheet opened with the history at rest, in interleaved pairs of the
// same run: the time from the click until the sheet is ready, and the window's own longest turn
// meanwhile. The deletion is recorded as the window records one of 30 picks (each deleted comment
// marked and its post counted again as the page reports it, then the run), the review panel's
// Flagged tab open beside it. Goal: the sheet after a deletion within 1.1x of the one at rest.
//
//   stats_after_delete_bench [comments, default 1000000] [pairs, default 7] [folder to keep the history in]
#include "BigHistory.h"
#include "ModelHarness.h"
#include "TestMain.h"
#include "WindowWait.h"

#include "Base/HeapTrim.h"
#include "Base/LocalZone.h"
#include "Dashboard/StatisticsSheet.h"
#include "Panel/PanelActions.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Scan/HistoryState.h"
#include "Scan/PostCatalog.h"
#include "Scan/SpamModel.h"
#include "Shell/ViewParts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <cstdio>

using namespace vt::bench;

namespace {

constexpr double kGoal = 1.1;
constexpr int kPicks = 30;

// The sheet from the click until it is ready to show.
Wait openSheet(SpamModel &model)
{
    StatisticsSheet *sheet = nullptr;
    bool ready = false;
    const Wait w = longestWait(
        [&] {
        sheet = new StatisticsSheet(&model.catalog(), &model.jobs());
        QObject::connect(sheet, &StatisticsSheet::ready, [&] { ready = true; });
        },
        [&] { return ready; }, 0);
    delete sheet;
    return w;
}

// A deletion of `kPicks` flagged comments of post `p` recorded as the window records one.
void recordDeletion(ModelHarness &h, const vt::test::BigHistory &year, int p)
{
    SpamModel &model = h.model();
    const ScanStore::PostKey post{year.site, year.postUrl(p)};
    QStringList ids;
    for (const ScanStore::Record &r : h.store().pending(post.url)) {
        if (ids.size() < kPicks)
            ids.append(r.id);
    }
    const QDateTime now = QDateTime::currentDateTime();
    h.store().markRemoving(post, ids, now);
    for (const QString &id : std::as_const(ids)) {
        // The page reports each comment as it goes.
        h.store().markTaken(post, {id}, {}, {}, now);
        model.history().syncPost(post.url);
        model.history().raiseDeletionsVersion();
        QApplication::processEvents();
    }
    ScanStore::Run run;
    run.kind = ScanStore::Run::Kind::Delete;
    run.site = post.site;
    run.post = post.url;
    run.at = now;
    run.total = int(ids.size());
    run.deleted = int(ids.size());
    QList<ScanStore::Item> items;
    for (const QString &id : std::as_const(ids))
        items.append({id, QStringLiteral("spam"), QStringLiteral("spam"), QStringLiteral("link"), 0.9, {}, false});
    model.history().logRun(run, items);
    model.history().recount();
}

}   // namespace

int main(int argc, char **argv)
{
    vt::test::isolateUserFolders();
    LocalZone::pin();
    HeapTrim::hold();
    if (qEnvironmentVariableIsEmpty("VT_LANG"))
        qputenv("VT_LANG", "en");
    QApplication app(argc, argv);
    const int comments = argc > 1 ? std::max(10000, atoi(argv[1])) : 1000000;
    const int pairs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    const QString keep = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const QDateTime now = QDateTime::currentDateTime();

    ModelHarness h;
    const QString path = QDir(h.folder()).filePath(QStringLiteral("scans.sqlite"));
    vt::test::BigHistory year;
    year.comments = comments;
    const QString kept = keep.isEmpty() ? QString()
                                        : QDir(keep).filePath(QStringLiteral("year-%1.sqlite").arg(comments));
    if (!kept.isEmpty() && !QFile::exists(kept) && (!QDir().mkpath(keep) || !year.write(kept, now)))
        return 1;
    if (kept.isEmpty() ? !year.write(path, now) : !QFile::copy(kept, path))
        return 1;
    h.settings().setValue(QStringLiteral("vt.keepDays"), 365);
    h.store().setKeepDays(365);
    PanelActions actions(&h.store());
    SpamPanel panel(ViewParts::panel(h.model()), &actions);
    panel.resize(420, 900);
    panel.show();
    SpamPanelModel *vm = panel.viewModel();
    vm->setTab(PanelTab::spam);
    longestWait([] {}, [&] { return vm->shownCurrent() && !vm->reading() && !vm->counting(); }, 2000);
    QThreadPool::globalInstance()->waitForDone(30000);

    std::printf("the statistics sheet over %d stored comments, at rest and right after a deletion of %d, %d "
                "interleaved pairs (median)\n",
                comments, kPicks, pairs);
    QList<Wait> rest, after;
    QList<double> ratios;
    for (int r = 0; r < pairs; ++r) {
        // At rest: whatever the last round left is done.
        longestWait([] {}, [] { return true; }, 6000);
        QThreadPool::globalInstance()->waitForDone(30000);
        rest << openSheet(h.model());
        recordDeletion(h, year, r);
        after << openSheet(h.model());
        ratios << after.last().doneMs / std::max(1.0, rest.last().doneMs);
        std::printf("  pair %d: at rest %6.0f ms, after a deletion %6.0f ms (%.2fx)\n", r + 1, rest.last().doneMs,
                    after.last().doneMs, ratios.last());
        std::fflush(stdout);
    }
    const double restMs = median(field(rest, &Wait::doneMs));
    const double afterMs = median(field(after, &Wait::doneMs));
    const double ratio = afterMs / std::max(1.0, restMs);
    std::printf("  sheet ready: at rest %6.0f ms, after a deletion %6.0f ms, ratio %.2fx (median of pairs %.2fx; goal "
                "at most %.1fx: %s); the window's own longest turn %.1f ms at rest, %.1f ms after\n",
                restMs, afterMs, ratio, median(ratios), kGoal, ratio <= kGoal ? "met" : "missed",
                median(field(rest, &Wait::ownMs)), median(field(after, &Wait::ownMs)));
    return 0;
}
