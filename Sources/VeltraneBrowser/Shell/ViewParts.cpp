#include "Shell/ViewParts.h"

#include "Scan/SpamModel.h"

SettingsParts ViewParts::settings(SpamModel &model)
{
    return {&model.ownerSettings(), model.account(), model.store(), &model.history(), &model.jobs(), &model.catalog()};
}
