/*
 * Gathers, for each kind of view, the SpamModel members that view works with into one parts
 * bundle. Each function lists them in the order of its bundle's fields and adds the callbacks the
 * view uses to ask the model for scans and alerts.
 */
#include "Shell/ViewParts.h"

#include "Scan/SpamModel.h"

SettingsParts ViewParts::settings(SpamModel &model)
{
    return {&model.ownerSettings(), model.account(), model.store(), &model.history(), &model.jobs(), &model.catalog()};
}

PanelParts ViewParts::panel(SpamModel &model)
{
    return {&model.ownerSettings(), model.store(),       &model.history(), &model.jobs(),        &model.catalog(),
            &model.openPage(),      &model.removalJob(), model.browser(),  &model.unsavedCheck()};
}

DeskParts ViewParts::desk(SpamModel &model)
{
    return {&model.catalog(), &model.jobs(), &model.openPage(), &model.queue(), model.browser(), model.settings()};
}

DockParts ViewParts::dock(SpamModel &model)
{
    // The dock's callbacks hold a guarded pointer: once the model is gone, stopping does nothing
    // and the alerts come back null.
    QPointer<SpamModel> weak(&model);
    return {&model.catalog(),
            &model.jobs(),
            &model.openPage(),
            &model.removalJob(),
            &model.statusLine(),
            &model.history(),
            [weak] {
        if (weak)
            weak->stopScan();
            },
            [weak]() -> Alerts * { return weak ? weak->alerts() : nullptr; }};
}

AgentParts ViewParts::agent(SpamModel &model)
{
    // The parts go with the model, so the model is there whenever they all are.
    return {&model.jobs(),
            &model.openPage(),
            &model.review(),
            &model.statusLine(),
            &model.scanReport(),
            &model.ownerSettings(),
            &model.removalJob(),
            [&model](bool full, bool record) { return model.scan(full, record); },
            [&model] { model.stopScan(); },
            [&model](const QString &id) { model.reveal(id); },
            &model.storeThread()};
}
