#pragma once
// UI_Handler: runs the main menu. It owns the menu's panels (home, level selection, vehicle
// selection, the older weapon step, settings), brings the saved state into its first-run
// shape, keeps the coin labels and the sound and steering settings in step with the store
// every frame, holds the privacy panel until it is accepted, and starts the chosen level
// behind a loading screen whose bar takes ten seconds of frame time to fill.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/keys/PrefKeys.h"
#include "game/state/GameState.h"

namespace furrow {

struct AsyncLoad;
class CameraController;
class Image;
class SceneObject;
class Slider;
class Text;

class UI_Handler : public Component {
public:
    // 0 home, 1 level selection, 2 vehicle selection, 3 weapon selection, 5 settings.
    std::vector<Ref<SceneObject>> UI;
    std::vector<Ref<Text>> moneyText;
    std::vector<Ref<SceneObject>> LevelImages;
    std::vector<Ref<SceneObject>> pressedImages;
    // The menu camera; it carries a CameraController.
    Ref<SceneObject> cameraTransform;
    // One showroom stand per vehicle, at most as many as there are vehicle keys.
    std::vector<Ref<SceneObject>> shipsPositions;
    Ref<SceneObject> soldierCharacter;
    Ref<SceneObject> Privicy_penal;

private:
    Ref<CameraController> cameraController;
    int shipIndex = 0;
    float distance = 0;
    Quat targetRotation;

public:
    Ref<SceneObject> soldierWeapon;
    Ref<SceneObject> soundOn;
    Ref<SceneObject> soundOff;
    Ref<Slider> soundSlider;
    Ref<Image> Drag;
    Ref<Image> Tilt;
    SpritePtr DragOn;
    SpritePtr DragOff;
    SpritePtr TiltOn;
    SpritePtr TiltOff;
    Ref<Text> loadingCounter;
    // The first one is the loading bar, range 0 to 1.
    std::vector<Ref<Slider>> loadingSlider;
    Ref<SceneObject> exitDialog;
    Ref<SceneObject> loadingImage;
    Ref<SceneObject> lockPanel;
    Ref<SceneObject> characterLockPanel;
    Ref<SceneObject> weaponlockPanel;
    // Shown on the settings panel while tilt is chosen but nothing can sense it.
    Ref<SceneObject> tiltUnavailable;

    static constexpr const std::string& UnlockedLevels = keys::UnlockedLevels;
    static constexpr const std::array<std::string, 4>& UnlockedCharacters =
        keys::UnlockedCharacters;
    static constexpr const std::array<std::string, 4>& UnlockedWeapons = keys::UnlockedWeapons;
    static constexpr const std::string& controlUsed = keys::controlUsed;

    // The outside pages, settings of the build; an empty address opens nothing (see
    // GameState).
    static constexpr std::string& moreAppsURL = gameState.moreAppsURL;
    static constexpr std::string& privacyPolicyURL = gameState.privacyPolicyURL;
    static constexpr std::string& storePageURL = gameState.storePageURL;

    // Whether the platform senses tilt (see GameState).
    static constexpr bool& tiltSensorAvailable = gameState.tiltSensorAvailable;

    // Showroom flight speed in units per second, and how fast the camera turns to the stand.
    static constexpr float kFlightSpeed = 200;
    static constexpr float kTurnRate = 3;
    // How long the loading bar takes to fill, in seconds of frame time.
    static constexpr float kLoadingSeconds = 10;
    // The arrows of level selection cycle through every level the list shows.
    static constexpr int kArrowLevels = 10;

    UI_Handler();
    UI_Handler(const UI_Handler& other);
    ~UI_Handler() override;

    static UI_Handler* instance() { return _instance.Get(); }
    static inline SingletonCache<UI_Handler> _instance;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    void OnPlayClicked(bool ad);
    void OnBackLevelClicked();
    void Onlevel_click(int level);
    void Level_Next(int index);
    void Onlevel_select();
    void Level(int level);
    void LoadLevel();
    void OnShipNavigation();
    void NextShip();
    void PrevShip();
    void OnShipSelect();
    void OnBack_Character_Clicked();
    void OnCharacterSelect();
    void OnBack_Weapon_Clicked();
    void OnWeaponSelect();
    void OnSettingOpen();
    void OnSettingBack();
    void ToggleSound();
    void ToggleDrag();
    void ToggleTilt();
    void AcceptPrivicy();
    void OnMoreApps();
    void OnPrivicy();
    void OnRateUs();
    void OnExitClick();
    void OnYes();
    void OnNo();
    void OnOk_Click(SceneObject* ok);
    void OnOk_Click_Car(SceneObject* ok);

    // The background load while the loading screen shows; empty before.
    const std::shared_ptr<AsyncLoad>& loadingScene() const { return _loading; }
    int selectedShip() const { return shipIndex; }

private:
    Routine Loading();
    void ShowPanel(size_t index, bool shown);
    bool PanelActive(size_t index) const;
    bool VehicleUnlocked(int vehicle) const;
    int StandCount() const;
    void StepShowroom();
    void ShowSteering(bool tilt);

    std::shared_ptr<AsyncLoad> _loading;

    FURROW_CALLS(UI_Handler, FURROW_CALL(OnPlayClicked), FURROW_CALL(OnBackLevelClicked),
                 FURROW_CALL(Onlevel_click), FURROW_CALL(Level_Next), FURROW_CALL(Onlevel_select),
                 FURROW_CALL(Level), FURROW_CALL(LoadLevel), FURROW_CALL(OnShipNavigation),
                 FURROW_CALL(NextShip), FURROW_CALL(PrevShip), FURROW_CALL(OnShipSelect),
                 FURROW_CALL(OnBack_Character_Clicked), FURROW_CALL(OnCharacterSelect),
                 FURROW_CALL(OnBack_Weapon_Clicked), FURROW_CALL(OnWeaponSelect),
                 FURROW_CALL(OnSettingOpen), FURROW_CALL(OnSettingBack), FURROW_CALL(ToggleSound),
                 FURROW_CALL(ToggleDrag), FURROW_CALL(ToggleTilt), FURROW_CALL(AcceptPrivicy),
                 FURROW_CALL(OnMoreApps), FURROW_CALL(OnPrivicy), FURROW_CALL(OnRateUs),
                 FURROW_CALL(OnExitClick), FURROW_CALL(OnYes), FURROW_CALL(OnNo),
                 FURROW_CALL(OnOk_Click), FURROW_CALL(OnOk_Click_Car), FURROW_ROUTINE(Loading))
};

}  // namespace furrow
