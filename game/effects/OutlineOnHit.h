#pragma once
// OutlineOnHit: a rim glow on an object's body parts when it is hit. After `waitBeforeStart`
// seconds each body part's shared material takes a rim colour in turn, one at each frame's
// end, for `GlowDuration` seconds; the glow is held 0.2 s and the rims go back to opaque black.
// Hits while a glow runs are dropped. Because the colour goes on the shared material, every
// object that shares it glows too: give a body its own material to glow alone.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"

namespace furrow {

class Material;
class MeshRenderer;

class OutlineOnHit : public Component {
public:
    static constexpr const char* kRimColor = "_RimColor";

    static OutlineOnHit* instance() { return _instance.Get(); }
    static inline SingletonCache<OutlineOnHit> _instance;

    std::vector<Ref<MeshRenderer>> bodyparts;
    std::vector<std::shared_ptr<Material>> defaultMat;
    std::shared_ptr<Material> OutlineMaterial;
    float waitBeforeStart = 0.1f;
    float GlowDuration = 0.01f;
    float GlowTime = 0;
    bool ShowingOutline = false;
    float GlowVal = 0;
    bool inc = true;

    void ShowOutLine();

    // A glow cut short (the object hidden mid-glow) would leave the rims lit and every later
    // hit dropped: the rims go back to black and the next hit glows again.
    void OnDisable() override;

private:
    void ResetMaterial();
    Routine LerpOutline();

public:
    FURROW_CALLS(OutlineOnHit, FURROW_CALL(ShowOutLine), FURROW_ROUTINE(LerpOutline))
};

}  // namespace furrow
