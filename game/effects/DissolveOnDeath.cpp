/*
 * Runs the dissolve as a routine over the renderers collected at start. OnStart also fixes the
 * slice step and the pause, so it has to run before DisolveOnDeath, and a SmoothingFactor changed
 * later has no effect.
 */
#include "game/effects/DissolveOnDeath.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace furrow {

void DissolveOnDeath::OnStart() {
    // With the defaults the slice step is 1 / 50 = 0.02 and the pause 5 / 50 = 0.1 s.
    SliceVal = 1 / SmoothingFactor;
    wait = DesolveTime / SmoothingFactor;
    bodyparts.clear();
    for (MeshRenderer* r : object().GetComponentsInChildren<MeshRenderer>()) {
        bodyparts.emplace_back(r);
    }
}

void DissolveOnDeath::DisolveOnDeath() {
    StartRoutine(DesolveBodyParts());
}

void DissolveOnDeath::DestroyThis() {
    Destroy(object(), 0.1f);
}

Routine DissolveOnDeath::DesolveBodyParts() {
    co_await WaitSeconds{waitBeforeStart};
    float val = SliceVal;
    while (DesolveTime > 0) {
        for (const Ref<MeshRenderer>& part : bodyparts) {
            MeshRenderer* r = part.Get();
            if (!r || !disolveMaterial) {
                continue;
            }
            if (const std::shared_ptr<Material>& own = r->material()) {
                // The texture goes into the common dissolve material before that is assigned, so
                // the renderer's own copy taken below carries this part's texture, although the
                // next part overwrites the common one.
                disolveMaterial->SetMainTexture(own->mainTexture());
            }
            r->SetSharedMaterial(disolveMaterial);
            r->material()->SetFloat(kSliceAmount, val);
        }
        co_await WaitSeconds{wait};
        val += SliceVal;
        DesolveTime -= wait;
    }
    object().SetActive(false);
    co_await NextFrame{};
}

}  // namespace furrow
