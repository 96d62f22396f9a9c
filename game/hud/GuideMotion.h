#pragma once
// GuideMotion: tells a guidance marker's animator whether the player asked for less motion,
// every frame, so a marker shown while the setting changes settles at once. The marker's
// controller answers the bool "Calm" by holding the shown marker still instead of pulsing.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class GuideMotion : public Component {
public:
    Ref<Animator> anim;  // on the same object when left empty

    void OnEnable() override;
    void OnUpdate() override;

private:
    void Apply();
};

}  // namespace furrow
