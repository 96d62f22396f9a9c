#pragma once
// Level_Manager1: the timed level chooser of the legacy checkpoint race. At start it reads the
// level number ("Levels") and the vehicle index ("SelectedCar") from the preference store,
// shows that level's content and the forest, puts the chosen vehicle on the level's start
// pose, stores the level's checkpoint count under "chk" and counts down the level's time on
// scaled frame time: a warning in the last ten seconds (shown for 5 s), the fail panel at 0.
//
// Timecheck and Add say whether this race's warning and fail step have run. They stay
// statics, but each race clears them when it starts: left as they were, a second race in one
// run would show neither its warning nor its fail panel.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/state/GameState.h"

namespace furrow {

class SceneObject;
class Text;

class Level_Manager1 : public Component {
public:
    static constexpr int kLevels = 10;
    // Cross-scene (see GameState).
    static constexpr bool& Timecheck = gameState.Timecheck;
    static constexpr bool& Add = gameState.Add;

    // The race's row of the per-level table.
    struct LevelRow {
        int checkpoints;
        float seconds;
    };
    static constexpr std::array<LevelRow, kLevels> kTable = {{
        {2, 50},
        {4, 70},
        {5, 80},
        {6, 90},
        {6, 70},
        {6, 90},
        {6, 90},
        {7, 90},
        {8, 90},
        {6, 90},
    }};

    Ref<SceneObject> L1, L2, L3, L4, L5, L6, L7, L8, L9, L10;
    Ref<SceneObject> RL1, RL2, RL3, RL4, RL5, RL6, RL7, RL8, RL9, RL10;
    float time = 0;
    Ref<Text> Timertext;
    Ref<SceneObject> ForestEnvirnment;
    Ref<SceneObject> Level_Fail;
    Ref<SceneObject> Time_Counter;

private:
    int a = 0;

public:
    Ref<Text> Tchk;
    Ref<Text> Rchk;
    int Totalchk = 0;
    int chk = 0;
    std::vector<Ref<SceneObject>> Vichale;

private:
    int SlectedCarIndex = 0;

public:
    void OnStart() override;
    void OnUpdate() override;
    // The fail panel silences the race; the volume comes back when the race scene goes, so
    // the menus after it are not left mute for the rest of the run.
    void OnDestroy() override;

    // Hides the last-ten-seconds warning (the delayed call "TimeLess").
    void TimeLess();

    // The level number and vehicle index read at start.
    int levelNumber() const { return a; }
    int selectedCarIndex() const { return SlectedCarIndex; }

private:
    const Ref<SceneObject>& LevelContent(int n) const;
    const Ref<SceneObject>& StartPose(int n) const;

    bool _muted = false;
    float _volumeBeforeFail = 1;

public:
    FURROW_CALLS(Level_Manager1, FURROW_CALL(TimeLess))
};

}  // namespace furrow
