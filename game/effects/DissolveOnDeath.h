#pragma once
// DissolveOnDeath: a defeated object dissolves away. `waitBeforeStart` seconds after the
// call every body part is put under the dissolve material, keeping its own texture, and its
// slice amount rises by 1 / SmoothingFactor every DesolveTime / SmoothingFactor seconds while
// the dissolve time lasts; then the object is deactivated (not destroyed).
//
// Single precision throughout: with the defaults the countdown leaves a small remainder after
// 50 steps, so 51 run and the last slice is about 1.02, deactivating about 8.1 s after the
// call. The routine counts DesolveTime itself down, so a second call during a dissolve
// finishes it sooner.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class Material;
class MeshRenderer;

class DissolveOnDeath : public Component {
public:
    static constexpr const char* kSliceAmount = "_SliceAmount";

    std::vector<Ref<MeshRenderer>> bodyparts;
    std::shared_ptr<Material> disolveMaterial;
    float waitBeforeStart = 3;
    float DesolveTime = 5;
    float SmoothingFactor = 50;
    float SliceVal = 0;
    float wait = 0;

    void OnStart() override;

    void DisolveOnDeath();

private:
    void DestroyThis();
    Routine DesolveBodyParts();

public:
    FURROW_CALLS(DissolveOnDeath, FURROW_CALL(DisolveOnDeath), FURROW_CALL(DestroyThis),
                 FURROW_ROUTINE(DesolveBodyParts))
};

}  // namespace furrow
