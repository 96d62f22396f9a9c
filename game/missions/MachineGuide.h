#pragma once
// MachineGuide: while the level's guide arrow has nothing to show, it points the arrow at
// the machine the player was last asked to fetch (the last one whose highlight came on),
// so a machine parked out of the picture is still found; once that machine is hitched or
// the level shows a goal of its own, it lets the arrow be.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class DirectionalArrow;
class FarmingMachineryPart;
class FarmingMachinery;

class MachineGuide : public Component {
public:
    Ref<DirectionalArrow> arrow;
    std::vector<Ref<FarmingMachineryPart>> machines;
    // The tractor, which fetches them; the guide is shown only while it is driven with
    // nothing hitched.
    Ref<FarmingMachinery> tractor;

    // The machine the arrow points at for this guide, if any.
    FarmingMachineryPart* guiding() const { return _guiding.Get(); }

    void OnUpdate() override;

private:
    std::vector<bool> _wasLit;
    Ref<FarmingMachineryPart> _latest;
    Ref<FarmingMachineryPart> _guiding;
};

}  // namespace furrow
