/*
 * Drives the main menu: switches its panels, flies the showroom camera, changes settings and
 * starts the gameplay scene. Selections live in fields shared through Level_Manager, and what is
 * unlocked lives in the preference store. OnUpdate redraws coins, sound and steering from the
 * store every frame, so a handler that changes one of these on screen must also save it. OnCreate
 * finds the camera controller that StepShowroom needs. Onlevel_select, Level and OnWeaponSelect
 * all end in LoadLevel, whose Loading routine carries the load over the following frames.
 */
#include "game/frontend/UI_Handler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/camera/CameraController.h"
#include "game/frontend/FirstRunDefaults.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"

namespace furrow {

UI_Handler::UI_Handler() = default;
UI_Handler::UI_Handler(const UI_Handler& other) = default;
UI_Handler::~UI_Handler() = default;

namespace {

// Positions in the UI list, which has to keep this order; ShowPanel and PanelActive tolerate a
// list too short for an index.
constexpr size_t kHome = 0;
constexpr size_t kLevels = 1;
constexpr size_t kVehicles = 2;
constexpr size_t kWeapons = 3;
constexpr size_t kSettings = 5;
// Level_Next wraps by kArrowLevels, so the build stops if that differs from the number of levels.
static_assert(UI_Handler::kArrowLevels == Level_Manager::Total_Levels);

// The width is a minimum: with 4 digits, 42 becomes 0042 and 12345 is printed whole.
std::string Padded(int value, int digits) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*d", digits, value);
    return buf;
}

AdManager* Ads() {
    return AdManager::instance.Get();
}

void OpenPage(const std::string& url) {
    if (!url.empty()) {
        Application::OpenURL(url);
    }
}

void ShowSprite(const Ref<Image>& image, const SpritePtr& sprite) {
    if (Image* i = image.Get()) {
        i->sprite = sprite;
    }
}

std::string SpriteName(const Ref<Image>& image) {
    Image* i = image.Get();
    return i && i->sprite ? i->sprite->name : std::string();
}

}  // namespace

void UI_Handler::OnCreate() {
    if (SceneObject* cam = cameraTransform.Get()) {
        cameraController = cam->GetComponent<CameraController>();
    }
}

void UI_Handler::OnStart() {
    // Silent until the first OnUpdate sets the volume from the saved sound setting.
    AudioListener::volume = 0;
    Time::timeScale = 1;
    if (Prefs::GetInt(Level_Manager::money, -1) == -1) {
        Prefs::SetInt(Level_Manager::money, 0);
    }
    SetActiveIfAlive(exitDialog, false);
    SetActiveIfAlive(loadingImage, false);
    ApplyFirstRunDefaults();
    // A request to open on the level list instead of the home panel. It is cleared once served, so
    // the next start does not repeat it.
    if (Level_Manager::levelslection) {
        OnPlayClicked(false);
        Level_Manager::levelslection = false;
    }
    // The splash's consent question, once answered either way, has told the player what the
    // privacy panel says: a second dialog about the same would only be in the way.
    if (Prefs::GetInt("Abc", 0) == 1 || Prefs::GetInt("TermsShown", 0) == 1) {
        SetActiveIfAlive(Privicy_penal, false);
        // The banner waits for an answer about privacy: a stored one is honoured here, a new one
        // in AcceptPrivicy.
        if (AdManager* ads = Ads()) {
            ads->ShowTopBanner();
        }
    }
}

void UI_Handler::OnUpdate() {
    const std::string coins = Padded(Prefs::GetInt(Level_Manager::money, 0), 4);
    for (const Ref<Text>& label : moneyText) {
        if (Text* t = label.Get()) {
            t->text = coins;
        }
    }

    StepShowroom();

    const int sound = Prefs::GetInt(Level_Manager::isSound_Disable, 0);
    const float volume = sound == 1 ? 0.0f : 1.0f;
    AudioListener::volume = volume;
    if (Slider* s = soundSlider.Get()) {
        // The slider mirrors the saved setting and is put to 0 or 1 each frame; ToggleSound is
        // what writes that setting.
        s->SetValue(volume);
    }
    SetActiveIfAlive(soundOff, sound == 1);
    SetActiveIfAlive(soundOn, sound != 1);

    ShowSteering(Prefs::GetInt(controlUsed, 0) != 0);
}

// The camera flies to the stand of the vehicle on show, then orbits it: a finished flight
// hands the stand to the controller and switches it on again.
void UI_Handler::StepShowroom() {
    CameraController* controller = cameraController.Get();
    SceneObject* cam = cameraTransform.Get();
    const int vehicle = Level_Manager::vehicle;
    SceneObject* stand = vehicle >= 0 && vehicle < StandCount()
                             ? shipsPositions[static_cast<size_t>(vehicle)].Get()
                             : nullptr;
    // With no stand to fly to, the controller is switched back on, since an unfinished flight may
    // have left it off.
    if (!controller || !cam || !stand) {
        if (controller) {
            controller->SetEnabled(true);
        }
        return;
    }
    Transform& camera = cam->transform();
    const Vec3 goal = stand->transform().position();
    // Rounded down, so the flight ends slightly early: with an orbit distance of 6, a camera 6.8
    // away counts as arrived.
    distance = std::floor(Distance(camera.position(), goal));
    if (distance <= controller->orbitSettings.distance) {
        controller->target = stand;
        controller->SetEnabled(true);
        return;
    }
    controller->SetEnabled(false);
    const Vec3 from = camera.position();
    const float step = kFlightSpeed * Time::deltaTime;
    const float left = Distance(from, goal);
    // Never overshoots: with 3 units left and a step of 4 the camera lands on the goal, with 12
    // left it covers a third of the way. The comparison also keeps a distance of 0 out of the
    // division.
    const Vec3 to = left <= step ? goal : from + (goal - from) * (step / left);
    camera.SetPosition(to);
    // On the goal itself there is no direction left to look in, so the rotation is kept.
    if (Distance(to, goal) > 1e-4f) {
        targetRotation = Quat::LookRotation(goal - to, Vec3::Up());
        camera.SetRotation(
            Quat::Slerp(camera.rotation(), targetRotation, Clamp01(kTurnRate * Time::deltaTime)));
    }
}

void UI_Handler::ShowSteering(bool tilt) {
    ShowSprite(Drag, tilt ? DragOff : DragOn);
    ShowSprite(Tilt, tilt ? TiltOn : TiltOff);
    SetActiveIfAlive(tiltUnavailable, tilt && !tiltSensorAvailable);
}

void UI_Handler::ShowPanel(size_t index, bool shown) {
    if (index < UI.size()) {
        SetActiveIfAlive(UI[index], shown);
    }
}

// Asks about the whole hierarchy, so a panel under a hidden parent counts as closed.
bool UI_Handler::PanelActive(size_t index) const {
    if (index >= UI.size()) {
        return false;
    }
    const SceneObject* o = UI[index].Get();
    return o && o->activeInHierarchy();
}

// The shorter of the two lists, so an index below it has both a stand and an unlock key.
int UI_Handler::StandCount() const {
    return static_cast<int>(std::min(shipsPositions.size(), UnlockedCharacters.size()));
}

// An index outside the list counts as locked, so callers may pass the shared selection unchecked.
bool UI_Handler::VehicleUnlocked(int vehicle) const {
    if (vehicle < 0 || vehicle >= static_cast<int>(UnlockedCharacters.size())) {
        return false;
    }
    return Prefs::GetInt(UnlockedCharacters[static_cast<size_t>(vehicle)], 0) == 1;
}

void UI_Handler::OnPlayClicked(bool) {
    ShowPanel(kHome, false);
    ShowPanel(kLevels, true);
}

void UI_Handler::OnBackLevelClicked() {
    ShowPanel(kLevels, false);
    ShowPanel(kHome, true);
}

// Takes any number: one outside the image lists, such as -1, just clears their highlights. Whether
// the level is open is left to Onlevel_select.
void UI_Handler::Onlevel_click(int level) {
    Level_Manager::levels = level;
    for (size_t i = 0; i < pressedImages.size(); ++i) {
        SetActiveIfAlive(pressedImages[i], static_cast<int>(i) == level);
    }
    for (size_t i = 0; i < LevelImages.size(); ++i) {
        SetActiveIfAlive(LevelImages[i], static_cast<int>(i) == level);
    }
}

// The remainder is taken twice because it can be negative in C++. With 10 levels, stepping -1 from
// 0 gives -1, then 9 after adding 10; stepping 1 from 9 gives 0.
void UI_Handler::Level_Next(int index) {
    // Wraps at both ends of the list, from any selection however far out of it.
    const int n = ((Level_Manager::levels + index) % kArrowLevels + kArrowLevels) % kArrowLevels;
    Log::Debug(std::to_string(Level_Manager::levels) + " " + std::to_string(n));
    Onlevel_click(n);
}

void UI_Handler::Onlevel_select() {
    const int level = Level_Manager::levels;
    // The store counts open levels while the selection starts at 0: with 3 stored, 0 to 2 pass and
    // 3 raises the lock panel.
    if (level >= Prefs::GetInt(UnlockedLevels, 0)) {
        SetActiveIfAlive(lockPanel, true);
        return;
    }
    // A negative selection gets past the lock check but loads nothing.
    if (level >= 0) {
        Log::Info("level" + std::to_string(level));
        ShowPanel(kLevels, false);
        LoadLevel();
    }
}

void UI_Handler::Level(int level) {
    Prefs::SetInt("levels", level);
    LoadLevel();
}

void UI_Handler::LoadLevel() {
    // Once begun the load cannot be cancelled; a second press must not start another.
    if (_loading) {
        return;
    }
    SetActiveIfAlive(loadingImage, true);
    StartRoutine(Loading());
    if (AdManager* ads = Ads()) {
        ads->ShowNativeTopLeft();
        ads->ShowMediationInterstitailAds();
    }
}

// Starts the load with activation held back, fills the bar over kLoadingSeconds, and lets the
// scene in once both the load and the bar are far enough along.
Routine UI_Handler::Loading() {
    // Gives the loading picture raised by LoadLevel a frame before the load begins.
    co_await NextFrame{};
    _loading = Engine::Current().scenes().LoadSceneAsync(SceneNames::Gameplay);
    _loading->allowSceneActivation = false;
    char progress[32];
    std::snprintf(progress, sizeof progress, "Pro :%g", static_cast<double>(_loading->progress));
    Log::Info(progress);
    Slider* bar = loadingSlider.empty() ? nullptr : loadingSlider.front().Get();
    bool released = false;
    while (!_loading->isDone) {
        if (bar) {
            // Real frame time, capped as game time is: whatever lowers the time scale on the
            // way cannot hold the load.
            const float dt = std::min(Time::unscaledDeltaTime, Time::maximumDeltaTime);
            // On a slider from 0 to 1 this takes kLoadingSeconds in all, and half way the counter
            // reads 50.
            bar->SetValue(bar->value() + dt / kLoadingSeconds);
            if (Text* counter = loadingCounter.Get()) {
                counter->text = std::to_string(static_cast<int>(bar->value() * 100));
            }
        }
        // Without a slider there is nothing to fill, so the load's progress alone decides.
        const bool full = !bar || bar->value() >= bar->maxValue;
        // The released flag makes this happen once, although the loop goes on until the scene
        // reports that it is done.
        if (!released && _loading->progress >= 0.9f && full) {
            released = true;
            _loading->allowSceneActivation = true;
            if (AdManager* ads = Ads()) {
                ads->RemoveNativeTopLeft();
            }
        }
        if (_loading->failed) {
            Log::Error("[menu] the level cannot be loaded: there is no scene named " +
                       _loading->sceneName);
            co_return;
        }
        co_await NextFrame{};
    }
}

void UI_Handler::OnShipNavigation() {
    ShowPanel(kHome, false);
    ShowPanel(kVehicles, true);
}

// Locked vehicles can be looked at too, but shipIndex follows only unlocked ones, which gives
// OnBack_Character_Clicked a selection to fall back to. With 4 stands, 3 is followed by 0.
void UI_Handler::NextShip() {
    const int stands = StandCount();
    if (stands == 0) {
        return;
    }
    int v = Level_Manager::vehicle + 1;
    if (v >= stands) {
        v -= stands;
    }
    Level_Manager::vehicle = v;
    if (VehicleUnlocked(v)) {
        shipIndex = v;
    }
}

void UI_Handler::PrevShip() {
    const int stands = StandCount();
    if (stands == 0) {
        return;
    }
    int v = Level_Manager::vehicle - 1;
    // Wraps the other way: with 4 stands, going back from 0 gives -1 and then 3.
    if (v < 0) {
        v += stands;
    }
    Level_Manager::vehicle = v;
    if (VehicleUnlocked(v)) {
        shipIndex = v;
    }
}

void UI_Handler::OnShipSelect() {
    if (!VehicleUnlocked(Level_Manager::vehicle)) {
        SetActiveIfAlive(characterLockPanel, true);
        return;
    }
    // A vehicle bought while on show was still locked when the arrows reached it, so shipIndex is
    // brought up to date here.
    shipIndex = Level_Manager::vehicle;
    ShowPanel(kVehicles, false);
    ShowPanel(kLevels, true);
}

void UI_Handler::OnBack_Character_Clicked() {
    if (!VehicleUnlocked(Level_Manager::vehicle)) {
        // Leaving on a locked vehicle returns the selection to the last one recorded in shipIndex.
        Level_Manager::vehicle = shipIndex;
    }
    ShowPanel(kVehicles, false);
    ShowPanel(kHome, true);
}

void UI_Handler::OnCharacterSelect() {
    // The character number is looked up in the same unlock list as the vehicles.
    if (VehicleUnlocked(Level_Manager::character)) {
        ShowPanel(kVehicles, false);
        ShowPanel(kWeapons, true);
        SetActiveIfAlive(soldierWeapon, true);
    } else {
        SetActiveIfAlive(characterLockPanel, true);
        // Hidden while the lock panel is up; OnOk_Click shows it again if the vehicle panel is
        // still open.
        SetActiveIfAlive(soldierCharacter, false);
    }
}

void UI_Handler::OnBack_Weapon_Clicked() {
    ShowPanel(kWeapons, false);
    ShowPanel(kVehicles, true);
    SetActiveIfAlive(soldierCharacter, true);
}

void UI_Handler::OnWeaponSelect() {
    const int w = Level_Manager::weapons;
    // The range is tested before the key is read, so an index outside the list ends at the lock
    // panel.
    const bool unlocked = w >= 0 && w < static_cast<int>(UnlockedWeapons.size()) &&
                          Prefs::GetInt(UnlockedWeapons[static_cast<size_t>(w)], 0) == 1;
    if (unlocked) {
        ShowPanel(kWeapons, false);
        SetActiveIfAlive(soldierWeapon, false);
        LoadLevel();
    } else {
        SetActiveIfAlive(soldierWeapon, false);
        SetActiveIfAlive(weaponlockPanel, true);
    }
}

void UI_Handler::OnSettingOpen() {
    ShowPanel(kHome, false);
    ShowPanel(kSettings, true);
}

void UI_Handler::OnSettingBack() {
    ShowPanel(kHome, true);
    ShowPanel(kSettings, false);
}

void UI_Handler::ToggleSound() {
    // OnUpdate keeps the live volume in step with the saved setting, so it tells which way to
    // switch.
    const bool wasOn = AudioListener::volume > 0;
    const float n = wasOn ? 0.0f : 1.0f;
    AudioListener::volume = n;
    if (Slider* s = soundSlider.Get()) {
        s->SetValue(n);
    }
    // The setting means "disabled", so turning sound off stores 1. Without this write the next
    // OnUpdate would undo the switch.
    Prefs::SetInt(Level_Manager::isSound_Disable, wasOn ? 1 : 0);
    SetActiveIfAlive(soundOff, wasOn);
    SetActiveIfAlive(soundOn, !wasOn);
}

void UI_Handler::ToggleDrag() {
    ShowSteering(false);
    // Saved as 0 for drag, while ToggleTilt saves 1; OnUpdate picks the pictures from this value.
    Prefs::SetInt(controlUsed, 0);
    Log::Debug("Drag Pressed " + SpriteName(Drag) + " " + SpriteName(Tilt));
}

void UI_Handler::ToggleTilt() {
    ShowSteering(true);
    Prefs::SetInt(controlUsed, 1);
    Log::Debug("Tilt Pressed " + SpriteName(Drag) + " " + SpriteName(Tilt));
}

void UI_Handler::AcceptPrivicy() {
    SetActiveIfAlive(Privicy_penal, false);
    // Read by OnStart, which then keeps the privacy panel closed on later starts.
    Prefs::SetInt("Abc", 1);
    // Lasts until the next OnUpdate applies the saved sound setting.
    AudioListener::volume = 1;
    if (AdManager* ads = Ads()) {
        ads->ShowTopBanner();
    }
}

void UI_Handler::OnMoreApps() {
    OpenPage(moreAppsURL);
}

void UI_Handler::OnPrivicy() {
    OpenPage(privacyPolicyURL);
}

void UI_Handler::OnRateUs() {
    OpenPage(storePageURL);
}

void UI_Handler::OnExitClick() {
    Log::Info("In exit");
    SetActiveIfAlive(exitDialog, true);
    if (AdManager* ads = Ads()) {
        ads->ShowMediationInterstitailAds();
    }
}

void UI_Handler::OnYes() {
    Application::Quit();
}

void UI_Handler::OnNo() {
    SetActiveIfAlive(exitDialog, false);
}

void UI_Handler::OnOk_Click(SceneObject* ok) {
    if (ok) {
        ok->SetActive(false);
    }
    // Raising a lock panel hides the model behind it, so closing brings back the one belonging to
    // the panel still open.
    if (PanelActive(kVehicles)) {
        SetActiveIfAlive(soldierCharacter, true);
    }
    if (PanelActive(kWeapons)) {
        SetActiveIfAlive(soldierWeapon, true);
    }
}

// The vehicle lock hides no model, so closing its panel has nothing to bring back.
void UI_Handler::OnOk_Click_Car(SceneObject* ok) {
    if (ok) {
        ok->SetActive(false);
    }
}

}  // namespace furrow
