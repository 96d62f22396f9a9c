#pragma once
// L2_Script: hitch the trolley, then drive it into a zone. Ends the level, or hands over to
// NextCheck when the scene gives one. No field task and no coins during play.

#include <string_view>

#include "game/missions/ObjectiveScript.h"

namespace furrow {

class L2_Script : public ObjectiveScript {
public:
    static constexpr std::string_view kName = "L2_Script";

    L2_Script() : ObjectiveScript(kName) {}

    Ref<SceneObject> NextCheck;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace furrow
