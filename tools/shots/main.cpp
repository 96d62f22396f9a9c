// furrow_shots OUTPUT_DIR: plays a short scripted scene of the farm sandbox offscreen and
// writes the pictures the README shows: the farm from the default camera, the plough at
// work, and the HUD with an objective and a counter.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "content/scenes/Scenes.h"
#include "engine/core/Objects.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Desktop.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/EngineServices.h"
#include "engine/vehicle/VehicleController.h"
#include "game/farming/FarmingMachineryPart.h"
#include "game/hud/vHUDController.h"
#include "game/level/Level_Manager.h"

namespace {

using namespace furrow;

// Drives one Session from main: Open builds the engine, its window and the farm scene, then the
// script alternates between feeding input, running frames and saving pictures. Time moves only
// inside Frames, so input set through the feed takes effect over the frames run after it. Open
// must succeed before any other call, since it creates the desktop and fills the farm that main
// reads. A failed Open ends the run with 1, a wrong argument count with 2.
constexpr float kFrame = 1.0f / 60.0f;

class Session {
public:
    bool Open(std::string& error) {
        Prefs::SetStore(&_store);
        DesktopOptions options;
        options.window.width = 1280;
        options.window.height = 720;
        options.audio = false;
        _desktop = Desktop::Create(_engine, options, error);
        if (!_desktop) {
            return false;
        }
        InstallEngineServices(_engine);
        // The builder captures this and assigns farm, so the Session must stay at the same address
        // while the scene can still be loaded.
        _engine.scenes().Register("Shots", [this](Scene& s) {
            farm = content::BuildFarmScene(s, content::SandboxOptions());
        });
        return _engine.scenes().LoadSceneNow("Shots");
    }
    ~Session() {
        // The desktop was created on _engine and goes first, while the preference store is still
        // installed; the store is detached before _store is destroyed.
        _desktop.reset();
        Prefs::SetStore(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            _desktop->RunFrame(kFrame);
        }
    }
    // Full throttle until `done` holds (at most `maxSeconds`), then brakes to a stop.
    void DriveUntil(const std::function<bool()>& done, float maxSeconds, bool brake = true) {
        InputFeed& feed = InputSystem::Current()->feed();
        feed.SetAxis("Vertical", InputSources::Script, 1);
        // The condition is tested before each frame, so one that already holds runs none. A limit
        // of 10 seconds allows about 600 frames, and reaching it looks the same to the caller as
        // success.
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame) && !done(); ++i) {
            Frames(1);
        }
        feed.SetAxis("Vertical", InputSources::Script, 0);
        if (brake) {
            feed.SetButton("Brake", InputSources::Script, true);
            // 90 frames hold the brake for 1.5 simulated seconds.
            Frames(90);
            feed.SetButton("Brake", InputSources::Script, false);
        }
    }
    void Press(const char* button) {
        InputSystem::Current()->feed().PressButton(button);
        Frames(2);
    }
    bool Save(const std::filesystem::path& file) {
        bool ok = _desktop->SaveScreenshot(file.string());
        std::printf("furrow_shots: %s %s\n", ok ? "wrote" : "could not write", file.c_str());
        return ok;
    }

    content::FarmScene farm;

private:
    MemoryPreferenceStore _store;
    Engine _engine;
    std::unique_ptr<Desktop> _desktop;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: furrow_shots OUTPUT_DIR\n");
        return 2;
    }
    // The final 0 keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    Session s;
    std::string error;
    if (!s.Open(error)) {
        std::fprintf(stderr, "furrow_shots: %s\n", error.c_str());
        return 1;
    }
    bool ok = true;
    s.Frames(90);
    // &= still calls Save after an earlier failure, so each picture is attempted and one failure
    // makes the exit code 1.
    ok &= s.Save(dir / "sandbox.png");

    // Into the plough's hitch zone, hitch it, start it, and out over the wheat field.
    FarmingMachineryPart& plough = *s.farm.parked[2];
    Transform& tractor = s.farm.tractor.object->transform();
    s.DriveUntil([&] { return plough.inTrigger; }, 10);
    s.Press("Mount");
    s.Frames(60);  // the fade clears
    s.farm.levelManager->ActivateMachine();
    // Passing false skips the brake, so the tractor is not stopped before the picture 21 frames
    // (0.35 s) later.
    s.DriveUntil([&] { return tractor.position().z > 25; }, 15, false);
    s.Frames(21);
    ok &= s.Save(dir / "at_work.png");

    s.DriveUntil([&] { return tractor.position().z > 31; }, 10);
    if (vHUDController* hud = s.farm.hud.Get()) {
        hud->SetMessage("Plough the wheat field", 0);
        hud->ShowCount(0, 3, 5, 0, true);
    }
    s.Frames(150);
    ok &= s.Save(dir / "hud.png");
    return ok ? 0 : 1;
}
