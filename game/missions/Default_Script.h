#pragma once
// Default_Script: a level whose only task is working its fields; ends the level once every
// checked field is far enough along. Pays nothing during play.

#include <string_view>

#include "game/missions/ObjectiveScript.h"

namespace furrow {

class Default_Script : public FieldScript {
public:
    static constexpr std::string_view kName = "Default_Script";
    static constexpr int kObjectiveCount = 1;

    Default_Script() : FieldScript(kName) {}

    void OnStart() override;
    void OnUpdate() override;

    FURROW_CALLS_EXTEND(Default_Script, FieldScript, FURROW_CALL(InitializeFields))
};

}  // namespace furrow
