// furrow_frontend_shots OUTPUT_DIR: the front end's pictures for the README, from an
// offscreen run of the real scenes on a fresh saved state: the splash with its consent
// panel, the menu's home, level selection and the vehicle showroom, the home panel on a
// phone-sized window, and the level list with its rewarded-video button under the demo
// adverts (as `furrow --ads demo`) at 1280 x 720 and 800 x 400.
//
// furrow_frontend_shots --timing: the start-up as a player meets it, in a window (set
// SDL_VIDEODRIVER to the real driver): milliseconds from the start of the program to the
// splash's first frame, and how long the menu's first frame and the first level's first
// frame take. One line; run it repeatedly for medians.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Desktop.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/ads/AdvertSetup.h"
#include "game/level/Level_Manager.h"

namespace {

using namespace furrow;

constexpr float kFrame = 1.0f / 60.0f;

class Session {
public:
    Session(int width, int height, bool demoAds = false)
        : _width(width), _height(height), _demoAds(demoAds) {}
    bool Open(std::string& error) {
        Prefs::SetStore(&_store);
        DesktopOptions options;
        options.window.width = _width;
        options.window.height = _height;
        options.audio = false;
        _desktop = Desktop::Create(_engine, options, error);
        if (!_desktop) {
            return false;
        }
        InstallEngineServices(_engine);
        if (_demoAds) {
            StartAdverts(_engine, AdBackend::Demo);
        }
        content::RegisterScenes(_engine.scenes(), {},
                                std::filesystem::path(FURROW_ASSET_DIR) / "levels");
        return _engine.scenes().LoadSceneNow("Splash");
    }
    ~Session() {
        _desktop.reset();
        Prefs::SetStore(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            _desktop->RunFrame(kFrame);
        }
    }
    // Taps `path` when it is on screen; true when it is not there to tap.
    bool TapIfShown(const char* path) {
        SceneObject* o = FindObject(path);
        return !o || !o->activeInHierarchy() || Tap(path);
    }
    bool Tap(const char* path) {
        SceneObject* o = FindObject(path);
        if (!o) {
            std::fprintf(stderr, "furrow_frontend_shots: no %s on screen\n", path);
            return false;
        }
        const Rect r = o->GetComponent<RectTransform>()->screenRect();
        _engine.GetSystem<UiEventSystem>()->Tap({r.x + r.width / 2, r.y + r.height / 2});
        Frames(2);
        return true;
    }
    // Frames at real pace until `scene` is the active one; the duration of its first frame.
    double FirstFrameOf(const std::string& scene, float limitSeconds) {
        using Clock = std::chrono::steady_clock;
        for (int i = 0; i < static_cast<int>(limitSeconds / kFrame); ++i) {
            const bool arrived = _engine.scenes().active().name() == scene;
            const auto start = Clock::now();
            _desktop->RunFrame(kFrame);
            if (arrived) {
                return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
        }
        return -1;
    }
    bool Save(const std::filesystem::path& file) {
        bool ok = _desktop->SaveScreenshot(file.string());
        std::printf("furrow_frontend_shots: %s %s\n", ok ? "wrote" : "could not write",
                    file.c_str());
        return ok;
    }

private:
    int _width, _height;
    bool _demoAds;
    MemoryPreferenceStore _store;
    Engine _engine;
    std::unique_ptr<Desktop> _desktop;
};

bool Shoot(const std::filesystem::path& dir, int width, int height, const std::string& suffix) {
    // The selection outlives a session in this process; each starts as a fresh launch does.
    Level_Manager::vehicle = 0;
    Level_Manager::levels = 0;
    Session s(width, height);
    std::string error;
    if (!s.Open(error)) {
        std::fprintf(stderr, "furrow_frontend_shots: %s\n", error.c_str());
        return false;
    }
    bool ok = true;
    s.Frames(20);
    if (suffix.empty()) {
        ok &= s.Save(dir / "splash.png");
    }
    ok &= s.Tap("SplashCanvas/TermsPanel/TermsCard/Yes");
    s.Frames(45);
    ok &= s.TapIfShown("MenuCanvas/PrivacyPanel/PrivacyCard/Accept");
    s.Frames(90);
    ok &= s.Save(dir / ("menu_home" + suffix + ".png"));
    if (!suffix.empty()) {
        return ok;
    }
    ok &= s.Tap("MenuCanvas/Home/HomeCard/Play");
    s.Frames(10);
    ok &= s.Save(dir / "level_select.png");
    ok &= s.Tap("MenuCanvas/LevelSelection/LevelCard/Back");
    ok &= s.Tap("MenuCanvas/Home/HomeCard/Vehicles");
    ok &= s.Tap("MenuCanvas/VehicleSelection/VehicleCard/NextVehicle");
    s.Frames(120);
    ok &= s.Save(dir / "vehicle_select.png");
    return ok;
}

// The level list as a player with the demo adverts meets it: the top banner above, and on
// the first locked field the button that opens it for a video.
bool ShootRewarded(const std::filesystem::path& dir, int width, int height,
                   const std::string& name) {
    Level_Manager::vehicle = 0;
    Level_Manager::levels = 0;
    Session s(width, height, true);
    std::string error;
    if (!s.Open(error)) {
        std::fprintf(stderr, "furrow_frontend_shots: %s\n", error.c_str());
        return false;
    }
    bool ok = true;
    s.Frames(20);
    ok &= s.Tap("SplashCanvas/TermsPanel/TermsCard/Yes");
    s.Frames(45);
    ok &= s.TapIfShown("MenuCanvas/PrivacyPanel/PrivacyCard/Accept");
    s.Frames(30);
    ok &= s.Tap("MenuCanvas/Home/HomeCard/Play");
    // Long enough for the demo video to load, so the button shows as it can be pressed.
    s.Frames(150);
    ok &= s.Save(dir / name);
    return ok;
}

}  // namespace

// The splash's first frame counts from `programStart`; the menu's and the level's are the
// durations of their own first frames, reached as a player reaches them.
int Timing(std::chrono::steady_clock::time_point programStart) {
    using Clock = std::chrono::steady_clock;
    Session s(1280, 720);
    std::string error;
    if (!s.Open(error)) {
        std::fprintf(stderr, "furrow_frontend_shots: %s\n", error.c_str());
        return 1;
    }
    s.Frames(1);
    const double splash =
        std::chrono::duration<double, std::milli>(Clock::now() - programStart).count();
    s.Frames(20);
    s.Tap("SplashCanvas/TermsPanel/TermsCard/Yes");
    const double menu = s.FirstFrameOf("MainMenu 1", 3);
    s.TapIfShown("MenuCanvas/PrivacyPanel/PrivacyCard/Accept");
    s.Tap("MenuCanvas/Home/HomeCard/Play");
    s.Tap("MenuCanvas/LevelSelection/LevelCard/StartLevel");
    const double level = s.FirstFrameOf("Gameplay", 12);
    std::printf(
        "splash first frame %.0f ms after start; menu first frame %.0f ms; level first "
        "frame %.0f ms\n",
        splash, menu, level);
    return splash > 0 && menu > 0 && level > 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    const auto programStart = std::chrono::steady_clock::now();
    if (argc == 2 && std::string(argv[1]) == "--timing") {
        return Timing(programStart);
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: furrow_frontend_shots OUTPUT_DIR\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = Shoot(dir, 1280, 720, "");
    ok &= Shoot(dir, 800, 400, "_phone");
    ok &= ShootRewarded(dir, 1280, 720, "level_select_rewarded.png");
    ok &= ShootRewarded(dir, 800, 400, "level_select_rewarded_phone.png");
    return ok ? 0 : 1;
}
