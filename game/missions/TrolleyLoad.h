#pragma once
// TrolleyLoad: the grain on the hitched trolley. On a delivery with a loading bay and an
// unloading bay, the trolley comes out of the first loaded and goes into the last empty;
// with the unloading bay alone it carries its load from the start.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace furrow {

class DetectTriggerTag;

class TrolleyLoad : public Component {
public:
    Ref<SceneObject> load;             // shown on the hitched trolley while loaded
    Ref<DetectTriggerTag> loadingBay;  // empty: loaded from the start
    Ref<DetectTriggerTag> unloadingBay;

    bool loaded() const;
    void OnUpdate() override;
};

}  // namespace furrow
