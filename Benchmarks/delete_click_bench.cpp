// The owner's click on "Delete 30" in the review panel's Flagged tab over a year of history
// (1,000,000 stored comments), until the deletion's question is asked (answered Cancel): the
// window's own longest turn from the click on, and the time until the question; with every
// flagged comment picked, and with one of them unticked. The baseline is the same click over a
// small history (a hundredth of it) in the same run; the click with one unticked is also set
// beside the same history's click with all picked. Goal: the window's own longest turn under
// 50 ms on the year, and within a few times the small history's (both floored at the probe's
// 5 ms resolution).
//
//   delete_click_bench [comments, default 1000000] [rounds, default 7] [folder to keep the histories in]
#include "BigHistory.h"
#include "ModelHarness.h"
#include "ScriptedAlerts.h"
#include "TestMain.h"
#include "WindowWait.h"

#include "Base/HeapTrim.h"
#include "Base/LocalZone.h"
#include "Panel/DeleteBar.h"
#include "Panel/PanelActions.h"
#include "Panel/SpamPanel.h"
#include "Panel/SpamPanelModel.h"
#include "Scan/RemovalJob.h"
#include "Scan/SpamModel.h"
#include "Shell/ViewParts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QThreadPool>

#include <cstdio>

using namespace vt::bench;

namespace {

constexpr double kGoalMs = 50.0;

struct Figures {
    QList<Wait> clicks;
    QList<Wait> unticked;
    int flagged = 0;
    bool ok = false;
};

Figures measure(const QString &name, int comments, int rounds, const QString &keep, const QDateTime &now)
{
    Figures out;
    ModelHarness h;
    const QString path = QDir(h.folder()).filePath(QStringLiteral("scans.sqlite"));
    vt::test::BigHistory year;
    year.comments = comments;
    const QString kept = keep.isEmpty() ? QString()
                                        : QDir(keep).filePath(QStringLiteral("%1-%2.sqlite").arg(name).arg(comments));
    if (!kept.isEmpty() && !QFile::exists(kept) && (!QDir().mkpath(keep) || !year.write(kept, now)))
        return out;
    if (kept.isEmpty() ? !year.write(path, now) : !QFile::copy(kept, path))
        return out;
    // Nothing of it expires while the clicks are timed.
    h.settings().setValue(QStringLiteral("vt.keepDays"), 365);
    h.store().setKeepDays(365);
    vt::test::ScriptedAlerts alerts;
    alerts.answer = 0;
    h.model().setAlerts(&alerts);
    QPointer<SpamModel> model(&h.model());
    PanelActions actions(&h.store());
    QObject::connect(&actions, &PanelActions::removeRequested, [model](const RecordPicks &picks) {
        if (model)
            model->removalJob().removeStored(picks, {}, false);
    });
    SpamPanel panel(ViewParts::panel(h.model()), &actions);
    panel.resize(420, 900);
    panel.show();
    SpamPanelModel *vm = panel.viewModel();
    vm->setTab(PanelTab::spam);
    DeleteBar *bar = panel.deleteBar();
    const auto ready = [&] {
        return vm->shownCurrent() && !vm->reading() && !vm->counting() && bar->isVisible()
            && bar->deleteButton()->isEnabled() && bar->picks().size() > RemovalJob::pass;
    };
    longestWait([] {}, ready, 500);
    QThreadPool::globalInstance()->waitForDone(30000);
    if (!ready()) {
        std::printf("%s: the Flagged tab offered no deletion\n", qPrintable(name));
        return out;
    }
    out.flagged = int(bar->picks().size());
    const auto click = [&](QList<Wait> &into) {
        for (int r = 0; r < rounds; ++r) {
            const int asked = alerts.asked;
            into << longestWait([bar] { bar->deleteButton()->click(); }, [&] { return alerts.asked > asked; });
            if (alerts.asked == asked) {
                std::printf("%s: no question was asked\n", qPrintable(name));
                return false;
            }
            // The cancelled deletion's status settles before the next click.
            longestWait([] {}, [&] { return !h.model().jobs().working(); }, 200);
        }
        return true;
    };
    if (!click(out.clicks))
        return out;
    // One flagged comment in the middle of the list unticked.
    const QString off = bar->picks().at(out.flagged / 2).id;
    longestWait([&] { vm->setUnpicked({off}); }, [&] { return bar->picks().size() == out.flagged - 1; }, 200);
    if (bar->picks().size() != out.flagged - 1 || !click(out.unticked))
        return out;
    out.ok = true;
    return out;
}

// `allPicked`: the same history's click with none unticked, when this one has one unticked.
void print(const char *what, const QList<Wait> &clicks, int offered, const QList<Wait> &base,
           const QList<Wait> &allPicked = {})
{
    const double own = median(field(clicks, &Wait::ownMs));
    const double baseOwn = median(field(base, &Wait::ownMs));
    const QString beside = allPicked.isEmpty()
        ? QString()
        : QStringLiteral(", %1x all picked")
              .arg(std::max(5.0, own) / std::max(5.0, median(field(allPicked, &Wait::ownMs))), 0, 'f', 2);
    QStringList runs;
    for (const Wait &w : clicks)
        runs << QString::number(w.ownMs, 'f', 1);
    std::printf("  %-34s %6d picks: the window's own longest turn %6.1f ms (runs %s; %.2fx the goal of %.0f ms: "
                "%s), ratio %.2fx the small history's%s; longest wait %6.1f ms, question after %6.1f ms\n",
                what, offered, own, qPrintable(runs.join(u' ')), own / kGoalMs, kGoalMs,
                own < kGoalMs ? "met" : "missed", std::max(5.0, own) / std::max(5.0, baseOwn), qPrintable(beside),
                median(field(clicks, &Wait::ms)), median(field(clicks, &Wait::doneMs)));
    std::fflush(stdout);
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
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    const QString keep = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const QDateTime now = QDateTime::currentDateTime();
    std::printf("the Delete click of %d picks until its question, %d rounds (median)\n", int(RemovalJob::pass), rounds);
    const Figures small = measure(QStringLiteral("small"), comments / 100, rounds, keep, now);
    const Figures year = measure(QStringLiteral("year"), comments, rounds, keep, now);
    if (!small.ok || !year.ok)
        return 1;
    for (const bool unticked : {false, true}) {
        const auto of = [&](const Figures &f) { return unticked ? f.unticked : f.clicks; };
        const char *how = unticked ? ", one unticked" : ", all picked";
        print(qPrintable(QStringLiteral("%1 comments").arg(comments / 100) + QLatin1String(how)), of(small),
              small.flagged - (unticked ? 1 : 0), of(small), unticked ? small.clicks : QList<Wait>());
        print(qPrintable(QStringLiteral("%1 comments").arg(comments) + QLatin1String(how)), of(year),
              year.flagged - (unticked ? 1 : 0), of(small), unticked ? year.clicks : QList<Wait>());
    }
    return 0;
}
