#pragma once
// LegacyCheckpoint: one gate of the checkpoint race. Only the next gate of the track stands;
// a vehicle of the player ("Player" tag) driving through it counts it off "chk" in the
// preference store, takes it down and raises the next one. The last one ends the race: the
// countdown stops and the finish panel shows.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {
class Level_Manager1;
class SceneObject;
}  // namespace furrow

namespace furrow {

class LegacyCheckpoint : public Component {
public:
    Ref<SceneObject> next;  // empty on the last gate
    Ref<Level_Manager1> race;
    Ref<SceneObject> finishPanel;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace furrow
