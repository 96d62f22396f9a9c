#pragma once
// MobileControlsUI: the touch-control panel (joystick, touch pad, two action buttons).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Sprite.h"

namespace furrow {

class MobileControlsUI : public Component {
public:
    struct IconImages {
        std::string _name;
        SpritePtr _sprite;
    };

    Ref<SceneObject> joystick;
    Ref<SceneObject> touchPad;
    // Its first child carries the icon image.
    Ref<SceneObject> attack1;
    Ref<SceneObject> attack2;
    // Needs at least one entry: the first is the fallback icon.
    std::vector<IconImages> attacksIcons;

    void DisableAllControls();
    void ChangeAttackButtonImage(const std::string& _name);

    FURROW_CALLS(MobileControlsUI, FURROW_CALL(DisableAllControls),
                 FURROW_CALL(ChangeAttackButtonImage))
};

}  // namespace furrow
