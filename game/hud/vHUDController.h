#pragma once
// vHUDController: the in-level head-up display. Objective banners and progress counters
// slide in and out through the scene's animations (bool "Animate"); the HUD only sets that
// parameter and the texts, plus the vehicle and machine indicators, the damage flash, the
// letterbox bars and the opacity of the whole HUD.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/hud/Message.h"

namespace furrow {

class Animator;
class CanvasGroup;
class Image;
class SceneObject;
class Slider;
class Text;

class vHUDController : public Component {
public:
    static constexpr const char* kAnimate = "Animate";
    static constexpr const char* kDoneText = "DONE";

    Ref<Slider> healthSlider;
    Ref<Slider> staminaSlider;
    Ref<Slider> hungerSlider;
    Ref<Slider> thirstSlider;
    Ref<Image> damageImage;
    float flashSpeed = 5;
    Vec4 flashColour{1, 0, 0, 0.1f};
    bool damaged = false;
    Ref<Text> fadeText;

private:
    [[maybe_unused]] float textDuration = 0;
    [[maybe_unused]] float fadeDuration = 0;
    [[maybe_unused]] float durationTimer = 0;
    [[maybe_unused]] float timer = 0;
    Vec4 startColor{};
    Vec4 endColor{};
    [[maybe_unused]] bool fade = false;

public:
    std::vector<Message> banners;
    int messageUsed = 0;
    Vec4 MessageColor{1, 1, 1, 1};
    std::vector<Message> counter;
    Ref<Animator> cinematicsBorder;
    Ref<SceneObject> changeVehicle;  // carries the Image that shows the selected vehicle
    std::vector<Ref<SceneObject>> vehicleSelection;
    std::vector<SpritePtr> vehicleSprites;
    Ref<SceneObject> machineReady;
    Ref<SceneObject> machineMounted;
    Ref<CanvasGroup> hudCanvasGroup;

    // Out of line so that users of this header need not see every referenced class.
    vHUDController();
    vHUDController(const vHUDController& other);
    ~vHUDController() override;

    static vHUDController* instance() { return _instance.Get(); }
    static inline SingletonCache<vHUDController> _instance;

    void OnStart() override;

    void VehicleSelection_Pressed(int j);
    void MachineReady(bool isReady);
    void MachineMounted(bool isMounted);
    void SetMessage(std::string msg, int index);
    void ClearMessage(int index);
    void ShowCount(int id, int count, int totalCount, int index, bool show);
    void ClearAll_Count();
    void EnableDamageSprite();
    void ShowDamageSprite();
    void StartCinematics();
    void EndCinematics();
    void Disable_Hud();
    void Enable_Hud();

private:
    void ClearCount(int index);
    Routine StartFading(std::string msg, int index);
    Routine StartMessage(int id, int count, int totalCount, int index);

    FURROW_CALLS(vHUDController, FURROW_CALL(VehicleSelection_Pressed), FURROW_CALL(MachineReady),
                 FURROW_CALL(MachineMounted), FURROW_CALL(ClearMessage),
                 FURROW_CALL(ClearAll_Count), FURROW_CALL(EnableDamageSprite),
                 FURROW_CALL(ShowDamageSprite), FURROW_CALL(StartCinematics),
                 FURROW_CALL(EndCinematics), FURROW_CALL(Disable_Hud), FURROW_CALL(Enable_Hud))
};

}  // namespace furrow
