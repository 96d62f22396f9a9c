/*
 * Keeps the enabled listeners in the order they were enabled, so that the first usable one can
 * serve as the ears of the scene. The list holds references that may outlast their listener, so
 * enabling or disabling one also clears out dead entries.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace furrow {
namespace {

std::vector<Ref<AudioListener>>& Registry() {
    static std::vector<Ref<AudioListener>> listeners;
    return listeners;
}

}  // namespace

void AudioListener::OnEnable() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<AudioListener>& r) { return !r.IsAlive(); });
    reg.emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase_if(Registry(),
                  [this](const Ref<AudioListener>& r) { return !r.IsAlive() || r.Get() == this; });
}

AudioListener* AudioListener::active() {
    for (const Ref<AudioListener>& r : Registry()) {
        // Get can return null for an entry not yet cleared out, so it is tested first.
        if (AudioListener* l = r.Get(); l && l->isActiveAndEnabled()) {
            return l;
        }
    }
    return nullptr;
}

int AudioListener::activeCount() {
    int n = 0;
    for (const Ref<AudioListener>& r : Registry()) {
        if (AudioListener* l = r.Get(); l && l->isActiveAndEnabled()) {
            ++n;
        }
    }
    return n;
}

}  // namespace furrow
