#pragma once
// The parts of the spam model a view is given, taken from the model in one place, so that views
// name only what they touch.

#include "Agent/AgentParts.h"
#include "Settings/SettingsParts.h"

class SpamModel;

class ViewParts {
public:
    ViewParts() = delete;

    static SettingsParts settings(SpamModel &model);
    static AgentParts agent(SpamModel &model);
};
