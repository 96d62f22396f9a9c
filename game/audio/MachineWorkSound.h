#pragma once
// MachineWorkSound: holds a machine's work loop to the game's sound setting and time scale.
// The loop is an AudioSource on the same object, the machine's working part; the engine
// plays a source when its object is shown and stops it when hidden, and the working part is
// shown exactly while the machine works, so that is when the loop plays, and when the caption
// line hears the machine start working.
//
// Add it before its AudioSource, so the source starts already muted or held.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class MachineWorkSound : public Component {
public:
    Ref<AudioSource> source;  // on the same object when left empty

    void OnEnable() override;
    void OnUpdate() override;

private:
    void Apply();
};

}  // namespace furrow
