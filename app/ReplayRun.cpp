/*
 * Ties recording and playing back to this game. KeptReplay gives a recorder its hooks: a hash of
 * the state, a description of each frame and, unless the whole run is kept, a check that starts
 * the recording again when a level scene wakes. Playing sets the matching hooks on a player, with
 * the same kind of hasher and ApplyReplayFrame, so each frame can be compared with what was
 * recorded. ReplayOutcome then turns the way the playing ended into an exit code.
 */
#include "app/ReplayRun.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "app/Options.h"
#include "content/levels/LevelFile.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/ui/Screen.h"
#include "game/frontend/UI_Handler.h"

namespace furrow {
namespace {

// The recording half of ApplyReplayFrame. A new value from outside has to be written here and put
// back there, or a replay runs with whatever the machine has.
void DescribeFrame(ReplayFrame& f) {
    const Vec2 size = Screen::size();
    f.screenWidth = static_cast<int>(size.x);
    f.screenHeight = static_cast<int>(size.y);
    f.tiltSensor = UI_Handler::tiltSensorAvailable;
}

}  // namespace

void ApplyReplayFrame(const ReplayFrame& f) {
    const Vec2 size = Screen::size();
    // Sizes are compared as the whole numbers that were recorded, so a fraction lost in recording
    // does not cause a resize. A width or height of 0 leaves the screen as it is.
    if (f.screenWidth > 0 && f.screenHeight > 0 &&
        (static_cast<int>(size.x) != f.screenWidth || static_cast<int>(size.y) != f.screenHeight)) {
        Screen::SetSize(f.screenWidth, f.screenHeight);
    }
    UI_Handler::tiltSensorAvailable = f.tiltSensor;
}

// Only a mismatch gives 1. Playing that ended early for another reason, such as the player leaving
// the window, gives 0, and the printed count shows how far it got.
int ReplayOutcome(const ReplayPlayer& player, const Replay& replay) {
    if (const std::optional<ReplayMismatch>& m = player.mismatch()) {
        std::fprintf(stderr, "furrow: the replay did not repeat at frame %d: %s\n", m->frame,
                     m->reason.c_str());
        return 1;
    }
    std::printf(
        "replay: %d of %zu frames played, the game's state matching the recording "
        "after each\n",
        player.nextFrame(), replay.frames.size());
    std::fflush(stdout);
    return 0;
}

KeptReplay::KeptReplay(Engine& engine, const PreferenceStore& store, ReplayStart start,
                       bool wholeRun, std::map<std::string, double> runWide) {
    // Inserting does not overwrite: where a name is in both maps, the value already in the start
    // stays.
    start.carried.insert(runWide.begin(), runWide.end());
    InputSystem* input = InputSystem::Current();
    // The recorder stays null from here on, so replay() is empty and SaveIn reports that nothing
    // was played.
    if (!input) {
        Log::Warning("[replay] no input system: nothing is kept for replays");
        return;
    }
    _recorder = std::make_unique<ReplayRecorder>(
        engine, *input, std::move(start),
        wholeRun ? static_cast<std::size_t>(kMaxReplayFrames) : kKeptReplayFrames);
    // The hooks hold this object's address, so it must stay where it is; the deleted copy
    // operations also rule out moving it.
    _recorder->stateHash = [this] { return _hasher(); };
    _recorder->describeFrame = DescribeFrame;
    // The scene already open is counted here, so only a later activation starts the recording
    // again.
    _activations = engine.scenes().activations();
    if (!wholeRun) {
        // A level's run starts where its scene woke: what is kept then is that level alone.
        _recorder->restartAt = [this, &engine, &store, runWide]() -> std::optional<ReplayStart> {
            SceneManager& scenes = engine.scenes();
            if (scenes.activations() == _activations) {
                return std::nullopt;
            }
            // Noted before the name is tested, so a scene that is no level is dealt with once and
            // not looked at again on each call.
            _activations = scenes.activations();
            const std::string& name = scenes.active().name();
            if (!IsLevelScene(name)) {
                return std::nullopt;
            }
            // The engine and the store are held by reference and must outlive the recorder;
            // runWide is held as a copy.
            ReplayStart s = CaptureReplayStart(engine, store, VersionText(), name);
            s.carried.insert(runWide.begin(), runWide.end());
            return s;
        };
    }
}

KeptReplay::~KeptReplay() = default;

// Without a recorder callers still get a valid reference, to one shared replay with no frames.
const Replay& KeptReplay::replay() const {
    static const Replay none;
    return _recorder ? _recorder->replay() : none;
}

std::optional<std::filesystem::path> KeptReplay::SaveIn(const std::filesystem::path& dir,
                                                        std::string& error) const {
    if (replay().frames.empty()) {
        error = "nothing has been played yet";
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path path = dir / ("furrow-" + std::string(stamp) + ".replay");
    // Two saves within a second keep both.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) {
        // The second file of the same second ends in -2, the third in -3, until a free name is
        // found.
        path = dir / ("furrow-" + std::string(stamp) + "-" + std::to_string(n) + ".replay");
    }
    if (!WriteReplayFile(replay(), path.string(), error)) {
        return std::nullopt;
    }
    return path;
}

ReplayReadRules ReplayRulesFor(const std::filesystem::path& levelsDir) {
    ReplayReadRules rules;
    rules.build = VersionText();
    // The folder is copied into the rule, which is used after this call returns. A level is known
    // when its file loads at the time of asking; a negative number is refused before a path is
    // made.
    rules.levelKnown = [levelsDir](int level) {
        return level >= 0 &&
               content::LoadLevelFile(content::LevelFilePath(levelsDir, level)).level.has_value();
    };
    return rules;
}

std::optional<std::filesystem::path> MakeScratchDataDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        base = "/tmp";
    }
    std::string pattern = (base / "furrow-replay-XXXXXX").string();
    // mkdtemp creates the folder and writes its final name over the six X's, so the pattern must
    // be a writable string and is itself the result.
    if (!mkdtemp(pattern.data())) {
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

int PlayReplayHeadless(Engine& engine, const Replay& replay) {
    InputSystem* input = InputSystem::Current();
    if (!input) {
        std::fprintf(stderr, "furrow: no input system to play the replay through\n");
        return 1;
    }
    // Declared before the player, whose hook refers to it, so it is destroyed after the player.
    GameStateHasher hasher;
    ReplayPlayer player(engine, *input, replay);
    player.stateHash = [&hasher] { return hasher(); };
    player.applyFrame = ApplyReplayFrame;
    // The condition does all the work. Nothing paces the loop, so the frames run as fast as the
    // machine allows.
    while (player.PlayFrame()) {
    }
    return ReplayOutcome(player, replay);
}

}  // namespace furrow
