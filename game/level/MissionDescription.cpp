#include "game/level/MissionDescription.h"

#include <cstdio>

#include "engine/ui/Text.h"
#include "game/level/Level_Manager.h"

namespace furrow {

namespace {
std::string FourDigits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", value);
    return buf;
}
}  // namespace

static_assert(MissionDescription::rewards.size() == Level_Manager::Total_Levels);
static_assert(MissionDescription::Objective_Text.size() == Level_Manager::Total_Levels);
static_assert(MissionDescription::paysInAll.size() == Level_Manager::Total_Levels);

void MissionDescription::OnUpdate() {
    const int level = Level_Manager::levels;
    // The menu keeps the index in range; a stray one shows nothing rather than reading past
    // the tables.
    if (level < 0 || level >= static_cast<int>(rewards.size())) {
        return;
    }
    if (Text* t = ObjectiveTextFields.Get()) {
        t->text = Objective_Text[static_cast<size_t>(level)];
    }
    if (Text* t = reward.Get()) {
        t->text = FourDigits(paysInAll[static_cast<size_t>(level)]);
    }
}

}  // namespace furrow
