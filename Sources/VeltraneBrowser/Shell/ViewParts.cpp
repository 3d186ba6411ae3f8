#include "Shell/ViewParts.h"

#include "Scan/SpamModel.h"

SettingsParts ViewParts::settings(SpamModel &model)
{
    return {&model.ownerSettings(), model.account(), model.store(), &model.history(), &model.jobs(), &model.catalog()};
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
            [&model](const QString &id) { model.reveal(id); }};
}
