#pragma once
// ObjectiveBanner: on the objective banner's object. Clicks when the banner opens and,
// while timerDisable is set, hides the banner after timeDelay seconds of game time.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/audio/AudioManager.h"

namespace furrow {

class ObjectiveBanner : public Component {
public:
    float timeDelay = 0;
    // The level manager's banner sequence clears this so that it alone closes the banner.
    bool timerDisable = true;
    Ref<SceneObject> mask;
    Ref<AudioManager> audio;

    void OnEnable() override;

    Routine Wait(float delay);

    FURROW_CALLS(ObjectiveBanner, FURROW_ROUTINE(Wait))
};

}  // namespace furrow
