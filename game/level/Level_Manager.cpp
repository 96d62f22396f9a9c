/*
 * Sets up the chosen level when its object is created, then serves the level while it runs:
 * banners, damage numbers, kill counts, vehicle switching, fades and the jump to another level.
 * `levels` picks the environment and light; `vehicle` picks the driven machine. Initialize has to
 * run first, because it puts `levels` in range, finds the camera and prepares the damage-number
 * template that later calls use. A level's end goes through LevelEnd, which hands the result to
 * Level_Changer after a delay. Missing scene objects are mostly logged or passed over, so a gap in
 * the scene costs one feature and not the level.
 */
#include "game/level/Level_Manager.h"

#include <string>

// Every class a field refers to is included whole: the copy made for clones needs them.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Utf8.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/FollowCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "game/audio/AudioManager.h"
#include "game/camera/CameraController.h"
#include "game/hud/DirectionalArrow.h"
#include "game/hud/ImageFader.h"
#include "game/hud/MobileControlsUI.h"
#include "game/hud/ObjectiveBanner.h"
#include "game/level/Level_Changer.h"
#include "game/level/TimeManager.h"

namespace furrow {

namespace {

// An index outside the list gives null just as an empty entry does, so callers need a single
// pointer test.
SceneObject* At(const std::vector<Ref<SceneObject>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) {
        return nullptr;
    }
    return list[static_cast<size_t>(i)].Get();
}

}  // namespace

Level_Manager::Level_Manager() = default;
Level_Manager::Level_Manager(const Level_Manager& other) = default;
Level_Manager::~Level_Manager() = default;

void Level_Manager::OnCreate() {
    Initialize();
}

// The order matters: the index is corrected before it selects anything, and the camera is found
// before ApplyLightSettings, which writes the sky colour through `_playerCamera`.
void Level_Manager::Initialize() {
    vehicle = 0;
    time = 0;
    // A stray index (a corrupt or hand-edited store, any caller) would open a level with no
    // objective panel behind a held time scale: nothing to press. Every reader after this
    // point sees a real level, so the player can always play.
    if (levels < 0 || levels >= Total_Levels) {
        Log::Warning("[level] level index " + std::to_string(levels) +
                     " is out of range; playing level 0");
        levels = 0;
    }

    if (SceneObject* first = At(playerVehicles, 0)) {
        first->SetActive(true);
        player = first;
    } else {
        Log::Error("[level] Level_Manager has no player vehicle");
    }

    // At most one environment stays on. With `levels` at 2, entry 2 is switched on and all the
    // others off, whatever state the scene was saved in.
    for (size_t i = 0; i < env_Objects.size(); ++i) {
        SetActiveIfAlive(env_Objects[i].EnvObject, static_cast<int>(i) == levels);
    }
    if (levels < 0 || levels >= static_cast<int>(env_Objects.size())) {
        Log::Error("[level] no environment for level " + std::to_string(levels));
    }

    if (SceneObject* cam = playerCamera.Get()) {
        Camera* c = cam->GetComponent<Camera>();
        // A Camera on the object itself wins; the children are searched only when it has none.
        _playerCamera = c ? c : cam->GetComponentInChildren<Camera>(true);
    }

    // Checked again because the correction above is against Total_Levels, while `env_Objects` may
    // hold fewer entries.
    if (levels >= 0 && levels < static_cast<int>(env_Objects.size())) {
        ApplyLightSettings(env_Objects[static_cast<size_t>(levels)].light_setting);
    }

    // Without the template no damage number could ever be shown.
    if (hitpoint_Canvas.IsAlive()) {
        Load_CanvasTemplates();
    }

    if (!playerVehicles.empty()) {
        // Gives the first vehicle the controls and the follow camera; the activation above only
        // made it present.
        CycleVehicles(vehicle);
    }
}

void Level_Manager::ApplyLightSettings(const LightSettings& settings) {
    // One sun: the level's light, when it names one, replaces the other levels' lights.
    if (Light* sun = settings.DirectionalLight.Get()) {
        for (const Level_Objects& level : env_Objects) {
            Light* other = level.light_setting.DirectionalLight.Get();
            // Levels may share one light. Without the comparison with `sun`, a shared light would
            // be switched off here along with the others.
            if (other && other != sun) {
                other->SetEnabled(false);
            }
        }
        sun->SetEnabled(true);
    }
    // The engine has no sky gradient or skybox; the sky colour is what the camera clears to.
    if (settings.SkyColor.w > 0) {
        // An alpha of 0 marks a level without a sky colour of its own; the camera then keeps the
        // background it has.
        if (Camera* cam = _playerCamera.Get()) {
            cam->backgroundColor = settings.SkyColor;
        }
    }
}

void Level_Manager::ResetCamera() {
    CameraController* controller =
        playerCamera.IsAlive() ? playerCamera->GetComponent<CameraController>() : nullptr;
    if (!controller) {
        Log::Error("[level] ResetCamera: no CameraController on playerCamera");
        return;
    }
    controller->ResetCamToForward();
}

void Level_Manager::Load_CanvasTemplates() {
    SceneObject* canvas = At(playerUI, 1);
    if (!hitpoint_Canvas.IsAlive() || !canvas) {
        Log::Error("[level] Load_CanvasTemplates: hitpoint_Canvas or playerUI[1] is missing");
        return;
    }
    // The copy stays inactive and is never shown itself: ShowDamageOnCanvas clones it for each
    // hit. Placing it under `playerUI[1]` puts it on the same canvas as those clones.
    SceneObject& clone = Clone(*hitpoint_Canvas, &canvas->transform());
    clone.SetActive(false);
    _hitpoint_Canvas = &clone;
}

// Returns at once; the result reaches Level_Changer two seconds later. Each call starts its own
// routine, so choosing between several results is left to Level_Changer.
void Level_Manager::LevelEnd(int Score, bool complete, int failScenerio) {
    // The level's task is done: heard now, while the game still runs, not under the result
    // panel that holds every sound's pitch at the paused time scale.
    if (complete && audio.IsAlive()) {
        audio->PlayCue(SoundCue::TaskComplete);
    }
    StartRoutine(Send_LeveComplete(Score, complete, failScenerio));
}

Routine Level_Manager::Send_LeveComplete(int Score, bool complete, int failScenerio) {
    co_await WaitSeconds{2.0f};
    // Looked up after the wait, not before, so that no pointer is held across the two seconds.
    if (Level_Changer* changer = Level_Changer::instance()) {
        changer->LevelCompleted(Score, complete, failScenerio);
    } else {
        Log::Error("[level] LevelEnd: no Level_Changer in the scene");
    }
}

void Level_Manager::ShowUI_Banners(std::optional<std::string> obj,
                                   std::optional<std::string> tutorial,
                                   std::optional<std::string> message) {
    // `UI_updated` is true only when the previous sequence ran to its end, so the cue sounds as
    // the next banners replace it. A sequence that was cut short leaves the flag false and brings
    // no cue.
    if (UI_updated && audio.IsAlive()) {
        audio->PlayCue(SoundCue::TaskComplete);
    }
    UI_updated = false;
    // The old routine is stopped before the banners are hidden; otherwise it could go on typing
    // into the same text or open a banner again.
    if (_bannerRoutine.handle) {
        StopRoutine(_bannerRoutine.handle);
        _bannerRoutine.handle = {};
    }
    SetActiveIfAlive(ObjBanner.banner, false);
    SetActiveIfAlive(TutorialBanner.banner, false);
    _bannerRoutine.handle = StartRoutine(
        Show_UI_Banners_Co(std::move(obj), std::move(tutorial), std::move(message), 3.0f));
}

// Plays up to three stages, each skipped when its argument is absent. With all three and a delay
// of 3, the objective is typed, stays 3 seconds, gives way to the tutorial for 2 seconds, and then
// both banners close. Only the presence of `message` counts; its text is not shown. An objective
// alone stays open with `playerUI[0]` hidden, and a tutorial without a message stays open too.
Routine Level_Manager::Show_UI_Banners_Co(std::optional<std::string> obj,
                                          std::optional<std::string> tutorial,
                                          std::optional<std::string> message, float delay) {
    if (obj) {
        SetActiveIfAlive(playerUI.empty() ? Ref<SceneObject>{} : playerUI[0], false);
        if (SceneObject* banner = ObjBanner.banner.Get()) {
            // The sequence alone decides when this banner closes.
            if (auto* ob = banner->GetComponent<ObjectiveBanner>()) {
                ob->timerDisable = false;
            }
            banner->SetActive(true);
        }
        if (Text* text = ObjBanner.msg.Get()) {
            text->text.clear();
        }
        // The reference stays valid across the waits because `obj` is taken by value and lives in
        // the coroutine's frame.
        const std::string& typed = *obj;
        // One letter at a time, never half of one; a broken sequence types as U+FFFD.
        for (size_t i = 0; i < typed.size();) {
            const Utf8::Step letter = Utf8::Next(typed, i);
            // Fetched anew for each letter, since the text may be gone after a wait.
            if (Text* text = ObjBanner.msg.Get()) {
                Utf8::Append(text->text, letter.c);
            }
            // Moves on by the letter's encoded length: an "é" of two bytes takes `i` from 0 to 2
            // and costs one pause of 0.09 seconds, not two.
            i += letter.length;
            if (AudioManager* a = audio.Get()) {
                a->PlayButtonSound("Typing");
            }
            co_await WaitSeconds{0.09f};
        }
        if (tutorial) {
            co_await WaitSeconds{delay};
        } else if (message) {
            co_await WaitSeconds{delay - 1};
        }
    }
    if (tutorial) {
        SetActiveIfAlive(playerUI.empty() ? Ref<SceneObject>{} : playerUI[0], true);
        SetActiveIfAlive(ObjBanner.banner, false);
        ShowTutorial_Banner(*tutorial);
        if (message) {
            co_await WaitSeconds{delay - 1};
        }
    }
    if (message) {
        SetActiveIfAlive(playerUI.empty() ? Ref<SceneObject>{} : playerUI[0], true);
        SetActiveIfAlive(ObjBanner.banner, false);
        SetActiveIfAlive(TutorialBanner.banner, false);
    }
    // Arms the cue for the next ShowUI_Banners call, and the cleared handle tells that call there
    // is nothing to stop.
    UI_updated = true;
    _bannerRoutine.handle = {};
}

// Shows the whole text at once, outside the typed sequence. It does not stop a running sequence,
// which writes to the same text.
void Level_Manager::ShowObjective_Banner(std::string str) {
    if (Text* text = ObjBanner.msg.Get()) {
        text->text = std::move(str);
    }
    SetActiveIfAlive(ObjBanner.banner, true);
}

void Level_Manager::ShowTutorial_Banner(std::string str) {
    if (Text* text = TutorialBanner.msg.Get()) {
        text->text = std::move(str);
    }
    SetActiveIfAlive(TutorialBanner.banner, true);
}

namespace {
ImageFader* FaderOf(const Ref<SceneObject>& fadeImg) {
    ImageFader* fader = fadeImg.IsAlive() ? fadeImg->GetComponent<ImageFader>() : nullptr;
    if (!fader) {
        Log::Error("[level] FadeImg has no ImageFader");
    }
    return fader;
}
}  // namespace

void Level_Manager::FadeIn() {
    if (ImageFader* f = FaderOf(FadeImg)) {
        f->StartFadeIn();
    }
}

void Level_Manager::FadeOut() {
    if (ImageFader* f = FaderOf(FadeImg)) {
        f->StartFadeOut();
    }
}

void Level_Manager::FadeInOut() {
    if (ImageFader* f = FaderOf(FadeImg)) {
        f->StartFadeIn_Out();
    }
}

void Level_Manager::ShowDamageOnCanvas(int damage, Vec3 hitpoint) {
    SceneObject* canvas = At(playerUI, 1);
    if (!_hitpoint_Canvas.IsAlive() || !_playerCamera.IsAlive() || !canvas) {
        Log::Error("[level] ShowDamageOnCanvas: no damage-number template, camera or canvas");
        return;
    }
    const Vec3 screen = _playerCamera->WorldToScreenPoint(hitpoint, Screen::size());
    // The hit's place in the world is turned into a screen position once, so the number does not
    // follow the target from here.
    SceneObject& number = Clone(*_hitpoint_Canvas, screen, _hitpoint_Canvas->transform().rotation(),
                                &canvas->transform());
    // The template is inactive, so its copy is switched on before it is told the damage.
    number.SetActive(true);
    BroadcastCall(number, "Show", damage, Receiver::Required);
}

// Several types share a counter: one Crusier and one BattleShip bring ShipsDestroyed to 2. A
// Transport raises none.
void Level_Manager::Add_Kill(EnemyType enemyType) {
    switch (enemyType) {
        case EnemyType::Crusier:
        case EnemyType::BattleShip:
            ++ShipsDestroyed;
            break;
        case EnemyType::Tank:
        case EnemyType::Cannons:
            ++TanksDestroyed;
            break;
        case EnemyType::AircraftCarrier:
            ++AircraftCarrierDestroyed;
            break;
        case EnemyType::OilTankers:
            ++OilTankersDestroyed;
            break;
        case EnemyType::Transport:
            break;
    }
}

void Level_Manager::ActivateMachine() {
    SceneObject* current = At(playerVehicles, vehicle);
    if (!current) {
        Log::Error("[level] ActivateMachine: no vehicle " + std::to_string(vehicle));
        return;
    }
    BroadcastCall(*current, "ChangeMachineStatus", {}, Receiver::Required);
}

// Moves control and the follow camera to one vehicle without switching any object on or off. The
// form without an argument does the reverse: it changes which vehicle is active and leaves camera
// and `canControl` alone. A bad index is refused before `vehicle` changes, so the old choice
// stands.
void Level_Manager::CycleVehicles(int _vehicle) {
    if (_vehicle < 0 || _vehicle >= static_cast<int>(playerVehicles.size())) {
        Log::Error("[level] CycleVehicles: no vehicle " + std::to_string(_vehicle));
        return;
    }
    vehicle = _vehicle;
    SceneObject* driven = At(playerVehicles, vehicle);
    FollowCamera* follow =
        playerCamera.IsAlive() ? playerCamera->GetComponentInParent<FollowCamera>() : nullptr;
    if (follow) {
        follow->SetTarget(driven ? driven->GetComponent<VehicleController>() : nullptr);
    } else {
        Log::Error("[level] CycleVehicles: no FollowCamera on playerCamera or its parents");
    }
    for (size_t i = 0; i < playerVehicles.size(); ++i) {
        SceneObject* v = playerVehicles[i].Get();
        if (auto* controller = v ? v->GetComponent<VehicleController>() : nullptr) {
            // Written for every vehicle, so the previous one loses control in the same pass: with
            // three vehicles and `vehicle` at 1, the flags become false, true, false.
            controller->canControl = static_cast<int>(i) == vehicle;
        }
    }
}

void Level_Manager::CycleVehicles() {
    const int count = static_cast<int>(playerVehicles.size());
    if (count == 0) {
        return;
    }
    vehicle = vehicle + 1;
    // Wraps past the end: with three vehicles, 2 becomes 3 and then 0. A single vehicle comes back
    // to itself.
    if (vehicle >= count) {
        vehicle -= count;
    }
    for (int i = 0; i < count; ++i) {
        SetActiveIfAlive(playerVehicles[static_cast<size_t>(i)], i == vehicle);
    }
}

void Level_Manager::CycleVehiclesNext() {
    CycleVehicles();
}

void Level_Manager::UpdateDirectionalArrow(Transform& target) {
    for (const Ref<DirectionalArrow>& arrow : directionalArrow) {
        if (DirectionalArrow* a = arrow.Get()) {
            a->UpdateTarget(&target);
        }
    }
}

void Level_Manager::DisableDirectionalArrow() {
    for (const Ref<DirectionalArrow>& arrow : directionalArrow) {
        if (DirectionalArrow* a = arrow.Get()) {
            a->object().SetActive(false);
        }
    }
}

// The index is stored before the scene is requested and is not checked here; Initialize replaces
// one out of range with 0. This loads Gameplay_city, whereas Next loads Gameplay.
void Level_Manager::Load_level(int level) {
    levels = level;
    Engine::Current().scenes().LoadScene(SceneNames::Gameplay_city);
}

void Level_Manager::Next() {
    levels = levels + 1;
    // Cycles through the first five levels only, as the level chooser does.
    if (levels > 4) {
        levels = 0;
    }
    Log::Info(std::to_string(levels));
    Engine::Current().scenes().LoadScene(SceneNames::Gameplay);
}

void Level_Manager::Start_Manager() {
    Invoke("Scene", 0.3f);
}

void Level_Manager::ScheduledScene() {}

}  // namespace furrow
