#pragma once
// Level_Changer: the frame around a level in the gameplay scene. It holds the level behind
// the objective panel until the player confirms, runs the level clock, shows the result
// panels, pays coins, unlocks the next level, and handles pause, help, restart, next level,
// the return to the menu and the loading bar.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "game/state/GameState.h"

namespace furrow {

enum class SoundCue : int;

struct AsyncLoad;
class AudioListener;
class Level_Manager;
class SceneObject;
class Slider;
class Text;

class Level_Changer : public Component {
public:
    Ref<Text> timeText;
    // The coin balance, during play and after the end (the complete panel tells the winnings).
    Ref<Text> scoreText;
    Ref<SceneObject> Next;
    // 0 pause, 1 failed, 2 complete, 3 objective, 4 help. A level's end shows its result
    // panel alone.
    std::vector<Ref<SceneObject>> panels;
    // One explanation per failure cause; entry 1 is time up.
    std::vector<Ref<SceneObject>> LevelFailedScenerios;
    Ref<SceneObject> mask;
    Ref<Text> objectiveText;
    // Only whether it is empty matters: the line shown comes from MissionDescription.
    std::vector<std::string> objectiveTexts;
    Ref<Text> totalText;
    Ref<Text> unitDestroyedText;
    Ref<Text> rewardText;
    Ref<Text> coinsText;
    // On the complete panel: what the level's play and its end earned, before the reward.
    Ref<Text> earnedText;
    Ref<SceneObject> loadingImage;
    Ref<Text> loadingCounter;
    // Range 0 to 100; the first bar decides when loading lets the next scene in.
    std::vector<Ref<Slider>> loadingSlider;
    // Coins the level has paid on the way and not yet banked ("+0200"); empty when none.
    Ref<Text> pendingText;

private:
    std::shared_ptr<AsyncLoad> loading;

public:
    Ref<AudioListener> mainListner;

private:
    Ref<Level_Manager> _manager;
    // Set by the first end of the level (clock, result or leaving through the loading
    // screen): the clock stays still from then on and later results are ignored.
    bool levelend = false;
    float levelTime = 0;
    float localTimescale = 1;
    // Game time since load when the level opened; the clock counts from here.
    float _clockStart = 0;
    // The clock's warning has sounded this level.
    bool _timeWarned = false;
    void PlayCue(SoundCue cue);

public:
    // Seconds left on the clock when it warns that time is running out.
    float timeWarningAt = 30;

private:
    // Coins the objectives paid during play. They are banked with the level's completion;
    // a restart, a failure or leaving the level forfeits them.
    int _pendingCoins = 0;

public:
    // A scene that is not one of the ten levels (the town) names its own task here for the
    // objective panel; empty: the level's line from the mission table.
    std::string sceneObjective;

    // The review page, a setting of the build; empty opens nothing (see GameState).
    static constexpr std::string& reviewPageURL = gameState.reviewPageURL;

    // Out of line so that users of this header need not see every referenced class.
    Level_Changer();
    Level_Changer(const Level_Changer& other);
    ~Level_Changer() override;

    static Level_Changer* instance() { return _instance.Get(); }
    static inline SingletonCache<Level_Changer> _instance;

    void OnStart() override;
    void OnUpdate() override;

    int pendingCoins() const { return _pendingCoins; }

    void UpdateScore(int score);
    void LevelCompleted(int Score, bool Levelcomp, int failScenerio);
    void LevelFailed(int LevelFailed);
    void CompleteMethod(bool Complete);
    void LoadLevel(int i);
    void LoadLevel();
    void OK_run(SceneObject* diag);
    void OnHelpClick();
    void OnPauseClick();
    void OnResumeClick();
    void OnRestartClick(bool ad);
    void OnMainMenuClick(bool ad);
    void OnNextCLilck();
    void OnReview_Cick();
    void OnFeedback_Cick();
    void PauseClick_LogEvent(std::string type);
    void LevelComplete_LogEvent(std::string type);
    void LevelFail_LogEvent(std::string type);

private:
    Routine LoadScene();
    void ShowFailScenario(int scenario);
    void SetPanel(size_t index, bool active);
    bool PanelShowing(size_t index) const;
    void SetMask(bool active);
    void ShowPending();
    // Banks what the completed level won and opens the next level, in one transaction.
    int SaveCompletion(int level, int won);
    bool Held() const;
    // Back to running at `timeScale`, with the mask gone, unless something still holds it.
    void ReleaseHold(float timeScale);
    void HoldForResult();
    void StopMusic();
    void PlayMusic();

    FURROW_CALLS(Level_Changer, FURROW_CALL(UpdateScore), FURROW_CALL(LevelFailed),
                 FURROW_CALL(CompleteMethod),
                 // By name, "LoadLevel" is the form that takes a level index.
                 ::furrow::CallEntry::Make<static_cast<void (Level_Changer::*)(int)>(
                     &Level_Changer::LoadLevel)>("LoadLevel"),
                 FURROW_CALL(OK_run), FURROW_CALL(OnHelpClick), FURROW_CALL(OnPauseClick),
                 FURROW_CALL(OnResumeClick), FURROW_CALL(OnRestartClick),
                 FURROW_CALL(OnMainMenuClick), FURROW_CALL(OnNextCLilck),
                 FURROW_CALL(OnReview_Cick), FURROW_CALL(OnFeedback_Cick),
                 FURROW_CALL(PauseClick_LogEvent), FURROW_CALL(LevelComplete_LogEvent),
                 FURROW_CALL(LevelFail_LogEvent), FURROW_ROUTINE(LoadScene))
};

}  // namespace furrow
