#pragma once
// LevelFileWatch: while a level file is being edited (furrow --level N --watch), the level
// restarts from its file each time the file is saved. It looks at the file's stamp a few
// times a second of real time, so it also sees a save behind a paused level or an objective
// panel, and it acts once the stamp has held still for a moment: an editor that writes in
// pieces gives one restart, not one per piece. What the restart shows (the level, or the
// reader's error screen while the file is broken) is the level scene builder's business; a
// save made while the file is broken is simply the next change.
//
// It lives on an object kept across loads, so it watches the level through every restart.

#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FileStamp.h"

namespace furrow {

class Scene;

class LevelFileWatch : public Component {
public:
    // The file the level was read from, resolved once by whoever starts the watch.
    std::filesystem::path file;
    // Level_Manager::levels for the restart, and the scene that plays it.
    int level = 0;
    std::string sceneName = "Gameplay";
    // Real seconds between looks at the file, and how long its stamp must hold still.
    float pollSeconds = 0.25f;
    float settleSeconds = 0.5f;

    // The watch on its own object in `keptScene` (the scene kept across loads), the file's
    // present stamp taken as the one already played.
    static LevelFileWatch& Create(Scene& keptScene, std::filesystem::path file, int level,
                                  std::string sceneName);

    void OnUpdate() override;

    // Restarts asked for so far.
    int restarts() const { return _restarts; }

private:
    FileStamp _seen;
    float _sincePoll = 0;
    float _sinceChange = 0;
    bool _changed = false;
    int _restarts = 0;

    // False when the restart has to wait (another scene load is under way).
    bool Restart();
};

}  // namespace furrow
