/*
 * Runs a timed race from a table row chosen by the saved level number. OnStart sets up the counts,
 * the time, the scenery and the vehicle; OnUpdate then counts down and triggers the warning and
 * the fail step once each. The checkpoint count passes through the "chk" key, which OnUpdate reads
 * back for display. Muting at the fail step is undone by OnDestroy.
 */
#include "game/frontend/Level_Manager1.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"

namespace furrow {

namespace {

constexpr const char* kLevelsKey = "Levels";
constexpr const char* kSelectedCarKey = "SelectedCar";
constexpr const char* kCheckpointsKey = "chk";

}  // namespace

// Levels count from 1, so n must lie in 1 to 10. The array holds pointers, so the reference
// returned is to the member and not to a local copy that dies here.
const Ref<SceneObject>& Level_Manager1::LevelContent(int n) const {
    const std::array<const Ref<SceneObject>*, kLevels> levels = {&L1, &L2, &L3, &L4, &L5,
                                                                 &L6, &L7, &L8, &L9, &L10};
    return *levels[static_cast<size_t>(n - 1)];
}

const Ref<SceneObject>& Level_Manager1::StartPose(int n) const {
    const std::array<const Ref<SceneObject>*, kLevels> poses = {&RL1, &RL2, &RL3, &RL4, &RL5,
                                                                &RL6, &RL7, &RL8, &RL9, &RL10};
    return *poses[static_cast<size_t>(n - 1)];
}

void Level_Manager1::OnStart() {
    Timecheck = false;
    Add = true;
    SlectedCarIndex = Prefs::GetInt(kSelectedCarKey);
    a = Prefs::GetInt(kLevelsKey);
    const int n = a;
    // Any other number leaves counts and time as preset; with the default time of 0, the first
    // update goes straight to the fail step.
    if (n >= 1 && n <= kLevels) {
        const LevelRow& row = kTable[static_cast<size_t>(n - 1)];
        Totalchk = row.checkpoints;
        chk = row.checkpoints;
        time = row.seconds;
        SetActiveIfAlive(LevelContent(n), true);
        SetActiveIfAlive(ForestEnvirnment, true);
        const bool known =
            SlectedCarIndex >= 0 && SlectedCarIndex < static_cast<int>(Vichale.size());
        SceneObject* car = known ? Vichale[static_cast<size_t>(SlectedCarIndex)].Get() : nullptr;
        SceneObject* pose = StartPose(n).Get();
        if (!car) {
            // An index past the vehicles would read outside the list: the race goes on with
            // the vehicles where the scene put them.
            Log::Error("[race] no vehicle " + std::to_string(SlectedCarIndex) + " among " +
                       std::to_string(Vichale.size()) + " for \"SelectedCar\"");
        } else if (pose) {
            car->transform().SetPosition(pose->transform().position());
            car->transform().SetRotation(pose->transform().rotation());
        }
    }
    Prefs::SetInt(kCheckpointsKey, chk);
    if (Tchk) {
        Tchk->text = std::to_string(Totalchk);
    }
}

void Level_Manager1::OnUpdate() {
    if (Rchk) {
        Rchk->text = std::to_string(Prefs::GetInt(kCheckpointsKey));
    }
    time -= Time::deltaTime;
    if (Timertext) {
        // Rounds to the nearest second: 9.6 shows 10, and 0.4 shows 0 although the race still
        // runs.
        Timertext->text = std::to_string(static_cast<int>(std::lround(time)));
    }
    if (time <= 0) {
        if (Add) {
            Time::timeScale = 1;
            // The old volume is saved before the mute and only once, so it cannot be overwritten
            // with 0.
            if (!_muted) {
                _volumeBeforeFail = AudioListener::volume;
                _muted = true;
            }
            AudioListener::volume = 0.0f;
            SetActiveIfAlive(Level_Fail, true);
            Add = false;
        }
    } else if (time <= 10 && !Timecheck) {
        SetActiveIfAlive(Time_Counter, true);
        // Stays set after TimeLess hides the warning, so it does not come back for the last
        // seconds.
        Timecheck = true;
        Invoke("TimeLess", 5);
    }
}

void Level_Manager1::OnDestroy() {
    if (_muted) {
        AudioListener::volume = _volumeBeforeFail;
        _muted = false;
    }
}

void Level_Manager1::TimeLess() {
    SetActiveIfAlive(Time_Counter, false);
}

}  // namespace furrow
