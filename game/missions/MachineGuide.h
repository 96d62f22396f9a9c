#pragma once
// MachineGuide: while the level's guide arrow has nothing to show, it points the arrow at
// the machine the player was last asked to fetch (the last one whose highlight came on),
// so a machine parked out of the picture is still found. Once the machine is hitched (or a
// harvester taken) it moves on to the field that machine works next, until the vehicle is
// on it; whenever the level shows a goal of its own, it lets the arrow be.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace furrow {

class DirectionalArrow;
class FarmingMachineryPart;
class FarmingMachinery;
class Field_Manager;

class MachineGuide : public Component {
public:
    Ref<DirectionalArrow> arrow;
    std::vector<Ref<FarmingMachineryPart>> machines;
    // The tractor, which fetches them; the guide to a machine is shown only while it is
    // driven with nothing hitched.
    Ref<FarmingMachinery> tractor;
    // Every vehicle that works a field, and the fields: the one the driven vehicle's machine
    // works next is led to.
    std::vector<Ref<FarmingMachinery>> vehicles;
    std::vector<Ref<Field_Manager>> fields;
    // How far outside a field's tiles a vehicle counts as on it, m: room to turn at the
    // headland without the arrow popping up.
    float onFieldMargin = 8;

    // The machine the arrow points at for this guide, if any.
    FarmingMachineryPart* guiding() const;
    // What the arrow points at for this guide (a machine or a field), if anything.
    SceneObject* guidingObject() const { return _guiding.Get(); }

    void OnUpdate() override;

private:
    FarmingMachineryPart* MachineToFetch();
    Field_Manager* FieldToWork() const;

    std::vector<bool> _wasLit;
    Ref<FarmingMachineryPart> _latest;
    Ref<SceneObject> _guiding;
};

}  // namespace furrow
