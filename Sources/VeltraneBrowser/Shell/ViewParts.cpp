#include "Shell/ViewParts.h"

#include "Scan/SpamModel.h"

SettingsParts ViewParts::settings(SpamModel &model)
{
    return {&model.ownerSettings(), model.account(), model.store(), &model.history(), &model.jobs(), &model.catalog()};
}

PanelParts ViewParts::panel(SpamModel &model)
{
    return {&model.ownerSettings(), model.store(),     &model.history(),    &model.jobs(),
            &model.catalog(),       &model.openPage(), &model.removalJob(), model.browser()};
}

DeskParts ViewParts::desk(SpamModel &model)
{
    return {&model.catalog(), &model.jobs(), &model.openPage(), &model.queue(), model.browser(), model.settings()};
}

DockParts ViewParts::dock(SpamModel &model)
{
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
