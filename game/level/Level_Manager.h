#pragma once
// Level_Manager: prepares a level when the gameplay scene opens and is what the rest of the
// level talks to. Its statics are the cross-scene selection (written by the main menu, read
// here); its instance holds the scene's references and the operations the objective scripts
// and zones call.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "game/hud/LevelNumberSource.h"
#include "game/keys/PrefKeys.h"
#include "game/level/SceneNames.h"
#include "game/state/GameState.h"

namespace furrow {

class Animator;
class AudioManager;
class Camera;
class DirectionalArrow;
class Light;
class Material;
class MobileControlsUI;
class SceneObject;
class Text;
class TimeManager;
class Transform;

enum class EnemyType {
    Crusier = 0,
    BattleShip = 1,
    Tank = 2,
    Cannons = 3,
    Transport = 4,
    AircraftCarrier = 5,
    OilTankers = 6,
};

class Level_Manager : public LevelNumberSource {
public:
    static constexpr int Total_Levels = 10;

    // Cross-scene selection: never saved, never reset by a scene load (see GameState).
    static constexpr int& levels = gameState.levels;
    static constexpr int& vehicle = gameState.vehicle;
    static constexpr int& character = gameState.character;
    static constexpr int& weapons = gameState.weapons;
    static constexpr bool& LevelComplete = gameState.LevelComplete;
    static constexpr int& currentPlayer = gameState.currentPlayer;
    static constexpr float& time = gameState.time;
    static constexpr bool& levelslection = gameState.levelslection;

    // Preference-store key names shared with the front end.
    static constexpr const std::string& isUp_Tutorial = keys::isUp_Tutorial;
    static constexpr const std::string& isJump_Tutorial = keys::isJump_Tutorial;
    static constexpr const std::string& changeLane_Tutorial = keys::changeLane_Tutorial;
    static constexpr const std::string& isDown_Tutorial = keys::isDown_Tutorial;
    static constexpr const std::string& isSound_Disable = keys::isSound_Disable;
    static constexpr const std::string& rateus = keys::rateus;
    static constexpr const std::string& isRated = keys::isRated;
    static constexpr const std::string& money = keys::money;
    static constexpr const std::string& Leaderboard = keys::Leaderboard;

    // Per-level lighting. Set-up applies DirectionalLight and SkyColor (alpha 0: not given);
    // the engine has no sky gradient or skybox to take the others.
    struct LightSettings {
        Vec4 SkyColor{0, 0, 0, 0};
        Vec4 EquatorColor{0, 0, 0, 0};
        Vec4 GroundColor{0, 0, 0, 0};
        std::shared_ptr<const Material> Skybox;
        Ref<Light> DirectionalLight;
    };

    struct Level_Objects {
        LightSettings light_setting;
        Ref<SceneObject> EnvObject;
        Ref<SceneObject> player_SpawnPoint;  // its transform is the spawn point
        float levelTime = 0;
    };

    struct UI_Banner {
        Ref<SceneObject> banner;
        Ref<Text> msg;
    };

    bool isDebuging = false;
    int LevelNo = 0;
    int VehicleNo = 0;
    int ShipsDestroyed = 0;
    int TanksDestroyed = 0;
    int AircraftCarrierDestroyed = 0;
    int OilTankersDestroyed = 0;
    Vec3 position{1000, 1000, 1000};
    Vec3 resetPosition{1000, 1000, 1000};
    int PlayerIndex = 0;
    Ref<SceneObject> player;
    std::vector<Ref<SceneObject>> playerVehicles;
    std::vector<Ref<SceneObject>> playerVehiclesCameraTarget;
    Ref<SceneObject> playerCamera;
    Ref<Camera> _playerCamera;
    std::vector<Ref<SceneObject>> playerUI;
    std::vector<Ref<SceneObject>> playerTools;
    Ref<SceneObject> Elemental;
    Ref<SceneObject> currentEnemy;
    std::vector<Ref<SceneObject>> EnemyObjects;
    std::vector<Level_Objects> env_Objects;
    Ref<SceneObject> hitpoint_Canvas;
    Ref<SceneObject> _hitpoint_Canvas;
    bool UI_updated = false;
    UI_Banner ObjBanner;
    UI_Banner TutorialBanner;
    int index = 0;
    Ref<SceneObject> FadeImg;
    std::vector<Ref<DirectionalArrow>> directionalArrow;
    Ref<AudioManager> audio;
    Ref<TimeManager> _timeManager;
    Ref<MobileControlsUI> playerMobileControls;

private:
    Ref<Animator> fadeAnim;

public:
    // Out of line so that users of this header need not see every referenced class.
    Level_Manager();
    Level_Manager(const Level_Manager& other);
    ~Level_Manager() override;

    static Level_Manager* instance() { return _instance.Get(); }
    static inline SingletonCache<Level_Manager> _instance;

    void OnCreate() override;
    int CurrentLevelNo() const override { return LevelNo; }

    void LevelEnd(int Score, bool complete, int failScenerio);
    void ShowUI_Banners(std::optional<std::string> obj, std::optional<std::string> tutorial = {},
                        std::optional<std::string> message = {});
    void ShowObjective_Banner(std::string str);
    void ShowTutorial_Banner(std::string str);
    void FadeIn();
    void FadeOut();
    void FadeInOut();
    void ShowDamageOnCanvas(int damage, Vec3 hitpoint);
    void Add_Kill(EnemyType enemyType);
    void ActivateMachine();
    void CycleVehicles(int _vehicle);
    void CycleVehicles();
    void UpdateDirectionalArrow(Transform& target);
    void DisableDirectionalArrow();
    void Load_level(int level);
    void Next();
    void Start_Manager();

    void Initialize();
    void ResetCamera();
    void Load_CanvasTemplates();

private:
    Routine Send_LeveComplete(int Score, bool complete, int failScenerio);
    Routine Show_UI_Banners_Co(std::optional<std::string> obj, std::optional<std::string> tutorial,
                               std::optional<std::string> message, float delay);
    void ApplyLightSettings(const LightSettings& settings);
    void CycleVehiclesNext();
    // Where Start_Manager's delayed "Scene" call lands: nothing is meant to start there yet.
    void ScheduledScene();

    // Names a routine of this component only, so a clone starts without one.
    struct OwnRoutine {
        RoutineHandle handle;
        OwnRoutine() = default;
        OwnRoutine(const OwnRoutine&) {}
        OwnRoutine& operator=(const OwnRoutine&) = delete;
    };
    OwnRoutine _bannerRoutine;

    FURROW_CALLS(Level_Manager, FURROW_CALL(FadeIn), FURROW_CALL(FadeOut), FURROW_CALL(FadeInOut),
                 FURROW_CALL(Add_Kill), FURROW_CALL(ActivateMachine),
                 FURROW_CALL_AS("CycleVehicles", CycleVehiclesNext),
                 FURROW_CALL(DisableDirectionalArrow), FURROW_CALL(Load_level), FURROW_CALL(Next),
                 FURROW_CALL(Start_Manager), FURROW_CALL(ResetCamera),
                 FURROW_CALL(Load_CanvasTemplates), FURROW_CALL(ShowObjective_Banner),
                 FURROW_CALL(ShowTutorial_Banner), FURROW_CALL_AS("Scene", ScheduledScene))
};

}  // namespace furrow
