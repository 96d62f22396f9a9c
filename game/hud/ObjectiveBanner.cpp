/*
 * Enabling the object plays the click and reads timerDisable once, so clearing the flag later does
 * not cancel a started Wait.
 */
#include "game/hud/ObjectiveBanner.h"

namespace furrow {

void ObjectiveBanner::OnEnable() {
    if (audio) {
        audio->PlayButtonSound();
    }
    if (timerDisable) {
        StartRoutine(Wait(timeDelay));
    }
}

Routine ObjectiveBanner::Wait(float delay) {
    co_await WaitSeconds{delay};
    object().SetActive(false);
}

}  // namespace furrow
