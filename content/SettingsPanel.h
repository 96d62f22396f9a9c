#pragma once
// SettingsPanel: the player's settings on screen. Each control changes a copy of the saved
// settings, saves it at once and applies it (to the scene, and through the desktop hook to
// the window). A remap button waits for the next key and refuses one that already does
// something else, saying which.

#include <string>
#include <vector>

#include "content/PlayerSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"

namespace furrow {
class SceneObject;
class Text;
}  // namespace furrow

namespace furrow::content {

class SettingsPanel : public Component {
public:
    struct Remap {
        std::string action;  // a button or axis name
        float direction = 0;
        std::string caption;
        Ref<Text> label;
    };

    Ref<Text> quality, window, volume, steering, invertX, invertY, status;
    std::vector<Remap> remaps;

    PlayerSettings settings;

    void OnEnable() override;
    void OnUpdate() override;

    void CycleQuality();
    void ToggleFullscreen();
    void CycleWindowSize();
    void ChangeVolume(float by);
    void ChangeSteering(float by);
    void ToggleInvertX();
    void ToggleInvertY();
    // The next key pressed becomes the action's key.
    void BeginRemap(size_t index);
    void ResetControls();
    // With the remap waiting, this key is what was pressed.
    void KeyPressed(Key key);
    bool waitingForKey() const { return _waiting >= 0; }

private:
    void Changed();
    void Show();
    int _waiting = -1;
};

}  // namespace furrow::content
