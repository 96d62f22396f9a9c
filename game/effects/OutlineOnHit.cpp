/*
 * Lights the rims from a routine and darkens them again in one of two ways: at the routine's own
 * end, or in OnDisable when a glow is cut short. ShowingOutline marks a running glow, and both
 * ways clear it after resetting the rims.
 */
#include "game/effects/OutlineOnHit.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace furrow {

void OutlineOnHit::ShowOutLine() {
    if (ShowingOutline) {
        return;
    }
    GlowTime = GlowDuration;
    StartRoutine(LerpOutline());
}

Routine OutlineOnHit::LerpOutline() {
    GlowVal = 0;
    ShowingOutline = true;
    co_await WaitSeconds{waitBeforeStart};
    while (GlowTime > 0) {
        for (const Ref<MeshRenderer>& part : bodyparts) {
            // White toward black by the frame time, unclamped.
            const float k = 1 - Time::deltaTime;
            if (MeshRenderer* r = part.Get(); r && r->sharedMaterial()) {
                r->sharedMaterial()->SetColor(kRimColor, {k, k, k, 1});
            }
            co_await EndOfFrame{};
        }
        // Yields even when bodyparts is empty and the loop above never does. With the defaults, a
        // 0.016 s frame takes GlowTime from 0.01 to below 0, so one pass ends the glow.
        co_await EndOfFrame{};
        GlowTime -= Time::deltaTime;
    }
    co_await WaitSeconds{0.2f};
    ResetMaterial();
    ShowingOutline = false;
    co_await NextFrame{};
}

void OutlineOnHit::ResetMaterial() {
    for (const Ref<MeshRenderer>& part : bodyparts) {
        if (MeshRenderer* r = part.Get(); r && r->sharedMaterial()) {
            r->sharedMaterial()->SetColor(kRimColor, {0, 0, 0, 1});
        }
    }
}

void OutlineOnHit::OnDisable() {
    // With no glow running the rims are left alone, since a shared material may be lit for another
    // object.
    if (ShowingOutline) {
        ResetMaterial();
        ShowingOutline = false;
    }
}

}  // namespace furrow
