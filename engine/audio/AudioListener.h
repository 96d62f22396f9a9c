#pragma once
// AudioListener: the ears of the scene, at its object's pose. `volume` is the master
// volume over every source (0 silent, 1 full); the game's sound setting writes it.

#include "engine/core/Component.h"

namespace furrow {

class AudioListener : public Component {
public:
    static inline float volume = 1;
    // The player's master volume setting, over `volume` (which the sound on/off writes).
    static inline float playerVolume = 1;

    void OnEnable() override;
    void OnDisable() override;

    // The first enabled listener on an active object, in the order they were enabled.
    static AudioListener* active();
    static int activeCount();
};

}  // namespace furrow
