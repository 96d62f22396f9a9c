#pragma once
// GateControl: the tutorial's gate. The player opens it with the "Mount" control while the
// driven vehicle stands within `reach` of it; open, it no longer stops vehicles. The
// objective script reads the gate's animator bool "open".

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {
class Animator;
class BoxCollider;
class Level_Manager;
}  // namespace furrow

namespace furrow {

class GateControl : public Component {
public:
    Ref<Level_Manager> level;
    // The solid across the opening, switched off once the gate is open.
    Ref<BoxCollider> blocker;
    float reach = 12;

    void OnCreate() override;
    void OnUpdate() override;

    void Open();
    bool IsOpen() const;

    FURROW_CALLS(GateControl, FURROW_CALL(Open))

private:
    Ref<Animator> _anim;
};

}  // namespace furrow
