/*
 * Polls the file's stamp on unscaled time and reloads the level's scene once a change has settled.
 * Each new stamp starts the settle time over: with the default times, saves at 0.1, 0.3 and 0.6 s
 * are noticed near 0.25, 0.5 and 0.75 s and give one restart near 1.25 s.
 */
#include "game/level/LevelFileWatch.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/level/Level_Manager.h"

namespace furrow {

LevelFileWatch& LevelFileWatch::Create(Scene& keptScene, std::filesystem::path file, int level,
                                       std::string sceneName) {
    SceneObject& obj = keptScene.CreateObject("LevelFileWatch");
    auto& watch = obj.AddComponent<LevelFileWatch>();
    watch.file = std::move(file);
    watch.level = level;
    watch.sceneName = std::move(sceneName);
    watch._seen = FileStamp::Of(watch.file);
    Log::Info("[watch] watching " + watch.file.string() + ": level " + std::to_string(level) +
              " restarts when it is saved");
    return watch;
}

void LevelFileWatch::OnUpdate() {
    const float dt = Time::unscaledDeltaTime;
    _sincePoll += dt;
    if (_changed) {
        _sinceChange += dt;
    }
    if (_sincePoll >= pollSeconds) {
        _sincePoll = 0;
        const FileStamp now = FileStamp::Of(file);
        // A different stamp counts as a change, whether or not it is newer.
        if (now != _seen) {
            // Still being written, perhaps: wait until it holds still.
            _seen = now;
            _changed = true;
            _sinceChange = 0;
        }
    }
    // When Restart returns false the change stays marked, so it is tried again next frame instead
    // of being lost.
    if (_changed && _sinceChange >= settleSeconds && Restart()) {
        _changed = false;
    }
}

bool LevelFileWatch::Restart() {
    SceneManager& scenes = Engine::Current().scenes();
    if (scenes.loadPending()) {
        return false;
    }
    const std::string name = file.filename().string();
    // Returning true here uses up the change without a load, so coming back to the level later
    // does not set off a late restart.
    if (scenes.active().name() != sceneName) {
        // The menu or another scene is up: the level reads its file afresh when played.
        Log::Info("[watch] " + name + " changed; the level reads it when it is next played");
        return true;
    }
    Log::Info("[watch] " + name + " changed: level " + std::to_string(level) + " restarts");
    // Set before the load because the reloaded scene reads this static to pick its level, and play
    // may have moved it on since the watch began.
    Level_Manager::levels = level;
    scenes.LoadScene(sceneName);
    ++_restarts;
    return true;
}

}  // namespace furrow
