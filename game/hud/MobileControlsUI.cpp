/*
 * Hides touch controls and swaps the icon on the first attack button by name.
 */
#include "game/hud/MobileControlsUI.h"

#include "engine/ui/Image.h"

namespace furrow {

void MobileControlsUI::DisableAllControls() {
    for (const Ref<SceneObject>& control : {joystick, attack1, attack2}) {
        if (control) {
            control->SetActive(false);
        }
    }
}

void MobileControlsUI::ChangeAttackButtonImage(const std::string& _name) {
    if (attacksIcons.empty() || !attack1 || attack1->transform().childCount() == 0) {
        return;
    }
    // Starting from the first entry gives an unknown name the fallback icon, and the empty check
    // above keeps front() valid. With duplicate names the earliest entry wins.
    const IconImages* chosen = &attacksIcons.front();
    for (const IconImages& icon : attacksIcons) {
        if (icon._name == _name) {
            chosen = &icon;
            break;
        }
    }
    if (auto* image = attack1->transform().GetChild(0)->object().GetComponent<Image>()) {
        image->sprite = chosen->_sprite;
    }
}

}  // namespace furrow
