#pragma once
// The parts of the spam model a view is given, taken from the model in one place, so that views
// name only what they touch.

#include "Panel/PanelParts.h"
#include "Posts/DeskParts.h"
#include "Settings/SettingsParts.h"
#include "Shell/DockParts.h"

class SpamModel;

class ViewParts {
public:
    ViewParts() = delete;

    static SettingsParts settings(SpamModel &model);
    static PanelParts panel(SpamModel &model);
    static DeskParts desk(SpamModel &model);
    // Stop and the questions go to the model while it lives.
    static DockParts dock(SpamModel &model);
};
