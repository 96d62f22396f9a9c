#pragma once
// CaptionLine: short captions on the HUD for the sounds that carry meaning (SoundCue.h),
// shown while the player has captions on. Each caption stays a few real seconds, so one
// heard just before a pause is still there to read behind the panel; the newest is at the
// bottom, and a repeat of the one showing only renews it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace furrow {

class CaptionLine : public Component {
public:
    Ref<Text> text;
    // Shown while a caption is up (the line's backing), hidden otherwise.
    Ref<SceneObject> backing;
    float holdSeconds = 3;
    size_t maxLines = 3;

    // The captions up now, oldest first.
    std::vector<std::string> shown() const;

    void OnEnable() override;
    void OnUpdate() override;

private:
    struct Up {
        std::string caption;
        float until;
    };
    void Show();

    std::vector<Up> _up;
    uint64_t _seen = 0;
};

}  // namespace furrow
