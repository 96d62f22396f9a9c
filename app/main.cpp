// furrow: the game's executable. It parses the command line, opens the saved state, wires
// the engine's services and devices together and runs the frame loop.
//
// Map of the code:
//   engine/   the platform: core (objects, components, frame loop, routines, calls by name,
//             scenes), prefs (saved state), app (browser, quit), the services (input,
//             physics, vehicles, UI, animation, audio, rendering, adverts) and platform/
//             (the SDL window, GL renderer and OpenAL audio)
//   game/     the game's own components, one folder per subsystem
//   content/  scene assembly, procedural art
//   app/      this program

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/AssetDir.h"
#include "app/Autoplay.h"
#include "app/DesktopSettings.h"
#include "app/LogFiles.h"
#include "app/Options.h"
#include "app/ReplayRun.h"
#include "app/Stats.h"
#include "app/WindowState.h"
#include "content/levels/LevelFile.h"
#include "content/scenes/FrontendScenes.h"
#include "content/scenes/Scenes.h"
#include "engine/app/Application.h"
#include "engine/core/Objects.h"
#include "engine/core/PlayerNotices.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/Page.h"
#include "engine/platform/SdlInput.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/DumpPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/services/EngineServices.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdvertSetup.h"
#include "game/controls/PlayerSettings.h"
#include "game/frontend/UI_Handler.h"
#include "game/keys/KeyRanges.h"
#include "game/level/LevelFileWatch.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"
#include "game/state/GameState.h"

namespace {

std::atomic<bool> g_interrupted{false};

void OnSignal(int) {
    g_interrupted = true;
}

// F12 pictures go next to the saved state, named by the moment they were taken.
std::string ScreenshotPath(const std::filesystem::path& dataDir) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path dir =
        (dataDir.empty() ? std::filesystem::path(".") : dataDir) / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / ("furrow-" + std::string(stamp) + ".png")).string();
}

// This run's developer log in `dir`, after the earlier runs' logs move along. Should the
// folder or the file refuse, the terminal says so once and keeps to warnings and errors.
void OpenRunLog(const std::filesystem::path& dir) {
    std::string why = dir.empty() ? "no home folder to keep it in" : furrow::RotateLogs(dir);
    const std::filesystem::path file = dir / furrow::kLogFileName;
    if (why.empty() && !furrow::Log::OpenFile(file.string(), furrow::kLogFileLimit)) {
        why = std::strerror(errno);
    }
    if (!why.empty()) {
        std::fprintf(stderr,
                     "furrow: cannot write the log file '%s' (%s); warnings and errors "
                     "are shown here instead\n",
                     file.c_str(), why.c_str());
    }
}

}  // namespace

namespace furrow {
namespace {

// The asset folder found, or an error that names where it was looked for.
bool AssetsFound(const AssetDirChoice& assetChoice) {
    if (std::error_code ec; std::filesystem::is_directory(assetChoice.dir, ec)) {
        return true;
    }
    std::string tried;
    for (const std::filesystem::path& dir : assetChoice.tried) {
        tried += (tried.empty() ? "" : ", ") + dir.string();
    }
    std::fprintf(stderr,
                 "furrow: cannot find the game's assets (looked in %s); name their folder "
                 "with --asset-dir or FURROW_ASSET_DIR\n",
                 tried.c_str());
    return false;
}

// The window with its GL renderer, and its settings applied as the player changes them;
// null (and told) when there is no display.
std::unique_ptr<Desktop> OpenDesktop(Engine& engine, const Options& opt,
                                     const PlayerSettings& settings,
                                     const std::filesystem::path& assets,
                                     const std::filesystem::path& dataDir,
                                     std::unique_ptr<DesktopSettings>& desktopSettings) {
    std::string error;
    DesktopOptions desktopOptions = DesktopFromSettings(settings);
    // The game's own face, installed with its assets.
    desktopOptions.fontDirs = {(assets / "fonts").string()};
    // A frame drawn straight into the window cannot be read back once shown.
    desktopOptions.uiFramesToWindow = !opt.screenshot;
    std::unique_ptr<Desktop> desktop = Desktop::Create(engine, desktopOptions, error);
    if (!desktop) {
        std::fprintf(stderr,
                     "furrow: %s\nfurrow: run with --headless, or with "
                     "SDL_VIDEODRIVER=offscreen to render without a display\n",
                     error.c_str());
        return nullptr;
    }
    // On a software rasteriser the quality starts low unless the player chose one.
    desktopSettings = std::make_unique<DesktopSettings>(
        *desktop, ForRenderer(settings, desktop->renderer().glRenderer()));
    // A pad mapping file in the data folder teaches SDL pads it does not know.
    const std::filesystem::path mappings = dataDir / "gamecontrollerdb.txt";
    std::error_code ec;
    if (std::filesystem::exists(mappings, ec)) {
        SdlInput::AddControllerMappingsFromFile(mappings.string());
    }
    PlayerSettings::applyToDesktop = [&desktopSettings](const PlayerSettings& s) {
        desktopSettings->Apply(s);
    };
    return desktop;
}

// The scene the run opens with, or nullopt when the level asked for cannot be played
// (told before anything opens).
std::optional<std::string> FirstScene(const Options& opt, const std::filesystem::path& levels) {
    // With no scene or level asked for, the game opens as a player meets it.
    std::string first = opt.scene.value_or(std::string(content::kSplashScene));
    // --autoplay alone goes in through the splash and the menu, as a player does; with
    // --level it plays that level, with --scene that scene's (the town delivery, say).
    if (opt.level) {
        Level_Manager::levels = *opt.level;
        first = std::string(SceneNames::Gameplay);
        // A level that cannot be played says why before anything opens.
        const content::LevelLoadResult check =
            content::LoadLevelFile(content::LevelFilePath(levels, Level_Manager::levels));
        // Watched, a broken file is shown on its error screen until it is fixed.
        if (!check.level && (opt.headless || opt.autoplay) && !opt.watch) {
            std::fprintf(stderr, "furrow: level %d cannot be played: %s\n", Level_Manager::levels,
                         check.error.c_str());
            return std::nullopt;
        }
    }
    return first;
}

// --watch: the file the level is read from, named once here, restarts the level when saved.
void WatchLevelFile(Engine& engine, const Options& opt, const std::filesystem::path& levels) {
    const bool city = !opt.level;  // the options allow --watch only with a level or the town
    const std::filesystem::path file =
        city ? levels / content::kCityLevelFile : content::LevelFilePath(levels, *opt.level);
    LevelFileWatch::Create(engine.scenes().persistent(), file, Level_Manager::levels,
                           std::string(city ? SceneNames::Gameplay_city : SceneNames::Gameplay));
}

// The driver that plays the levels, printing a line per level.
std::unique_ptr<Autoplay> MakeAutoplay(const Options& opt, const std::filesystem::path& levels) {
    auto autoplay = std::make_unique<Autoplay>(
        levels, opt.scene ? std::optional<int>(Level_Manager::levels) : opt.level);
    autoplay->onReport = [](const AutoplayReport& r) {
        if (r.completed) {
            std::printf("level %d: completed in %.1f s of game time, %d frames, %d coins\n",
                        r.level, static_cast<double>(r.seconds), r.frames, r.coins);
        } else {
            std::printf("level %d: not completed: %s\n", r.level, r.problem.c_str());
        }
        std::fflush(stdout);
    };
    return autoplay;
}

// F9 and the pause panel's button: what is kept goes to the data folder's replays, and one
// line on screen says where.
void SaveKeptReplay(const KeptReplay& kept, const std::filesystem::path& dataDir) {
    std::string error;
    const std::filesystem::path dir =
        (dataDir.empty() ? std::filesystem::path(".") : dataDir) / "replays";
    if (const std::optional<std::filesystem::path> path = kept.SaveIn(dir, error)) {
        Log::Info("[app] replay saved to " + path->string());
        PlayerNotices::Post("Replay saved to " + path->string());
    } else {
        Log::Warning("[app] the replay was not saved: " + error);
        PlayerNotices::Post("The replay could not be saved: " + error);
    }
}

// The name a replay keeps where the run's adverts came from under (1: the demo ones).
constexpr const char* kDemoAdverts = "demoAdverts";

// F9 and the pause panel's button save what `kept` holds, once there is one.
void OfferReplaySaving(const std::unique_ptr<KeptReplay>& kept,
                       const std::filesystem::path& dataDir) {
    gameState.saveReplay = [&kept, &dataDir] {
        if (kept) {
            SaveKeptReplay(*kept, dataDir);
        }
    };
}

// --record: the run, kept from its start, written once it ends. False (and told) when the
// file could not be written.
bool WriteRecording(const KeptReplay& kept, const std::string& path) {
    std::string error;
    if (!WriteReplayFile(kept.replay(), path, error)) {
        std::fprintf(stderr, "furrow: the replay was not written: %s\n", error.c_str());
        return false;
    }
    return true;
}

// --replay: in the window when there is one (F12 pictures go to the player's folder).
int PlayReplay(Engine& engine, Desktop* desktop, const Replay& replay,
               const std::filesystem::path& dataDir) {
    if (!desktop) {
        return PlayReplayHeadless(engine, replay);
    }
    return PlayReplayWindowed(engine, *desktop, replay,
                              [&dataDir] { return ScreenshotPath(dataDir); });
}

// The replay --replay names, its saved values put into `store`; nothing (and told) when the
// file is refused.
std::optional<Replay> LoadReplayToPlay(const std::string& path, const std::filesystem::path& assets,
                                       PreferenceStore& store) {
    ReplayReadResult read = ReadReplayFile(path, ReplayRulesFor(assets / "levels"));
    if (!read.replay) {
        std::fprintf(stderr, "furrow: cannot play the replay %s\n", read.error.c_str());
        return std::nullopt;
    }
    ApplySavedValues(read.replay->start, store);
    return read.replay;
}

// The settings as saved, with the window choices of the command line, which are remembered
// as if made in the settings.
PlayerSettings LoadSettings(const Options& opt) {
    PlayerSettings settings = PlayerSettings::Load();
    // The splash and the menu are drawn at the player's scale from their first frame.
    Canvas::uiScale = saved::uiScale.Clamp(settings.uiScale);
    // Window choices on the command line are remembered, as if made in the settings.
    if (opt.fullscreen) {
        settings.fullscreen = *opt.fullscreen;
    }
    settings.windowWidth = opt.width.value_or(settings.windowWidth);
    settings.windowHeight = opt.height.value_or(settings.windowHeight);
    return settings;
}

// A folder made for this run alone and removed with everything in it when the run ends: a
// replay plays on its recorded saved values there, so the player's saves are never touched.
struct ScratchDir {
    explicit ScratchDir(bool needed) : wanted(needed) {
        if (needed && !(path = MakeScratchDataDir())) {
            std::fprintf(stderr, "furrow: cannot make a scratch folder to play the replay in\n");
        }
    }
    bool ok() const { return !wanted || path; }
    ~ScratchDir() {
        if (path) {
            std::error_code ec;
            std::filesystem::remove_all(*path, ec);
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    bool wanted;
    std::optional<std::filesystem::path> path;
};

// The scene the run opens with: a replay's where its recording opened, with the clock and
// the state it had then; otherwise as FirstScene says.
std::optional<std::string> OpeningScene(Engine& engine, const Options& opt,
                                        const std::filesystem::path& levels, const Replay* replay) {
    if (!replay) {
        return FirstScene(opt, levels);
    }
    ApplyReplayClock(engine, replay->start);
    return replay->start.scene;
}

// Builds and wakes the first scene; false when there is no such scene.
bool OpenFirstScene(Engine& engine, Desktop* desktop, const std::string& first, Stats& stats) {
    stats.BeginPhase("scene build");
    // An unknown name is told once, by the caller, not also by the scene manager's log line.
    const bool opened =
        engine.scenes().BuildIndexOf(first) >= 0 && engine.scenes().LoadSceneNow(first);
    if (opened && desktop && !Camera::allCameras().empty()) {
        // A first scene with a camera (a level) needs the 3D programs in its first frame
        // anyway; the splash builds them behind its picture later.
        stats.BeginPhase("3D programs");
        desktop->renderer().PrepareScenePrograms();
    }
    stats.EndPhase();
    return opened;
}

// Everything a run holds while its frames go on. It lives on the heap: in a browser the frame
// loop outlives the call that started it.
struct Run {
    Options opt;
    Stats stats;
    std::filesystem::path assets;
    // The player's folder: the log, pictures and saved replays. A replay's saved values live
    // in a scratch folder of their own (`storeDir`), removed when the run ends.
    std::filesystem::path dataDir;
    std::unique_ptr<ScratchDir> scratch;
    std::filesystem::path storeDir;
    PlayerSettings settings;
    std::unique_ptr<SqlitePreferenceStore> store;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<DesktopSettings> desktopSettings;
    std::unique_ptr<Autoplay> autoplay;
    // --replay's run, or the run kept for F9 and --record.
    std::optional<Replay> replay;
    std::unique_ptr<KeptReplay> kept;
    int exitCode = 0;
    // The windowed loop's state between frames.
    int frame = 0;
    bool driving = true;
    bool screenshotWanted = false;
    // The store's statements when the files were last handed to the page's storage.
    std::uint64_t persistedSteps = 0;
    bool storageNoticeShown = false;
    std::string shownScene;  // the scene the page was last told of

    Stats* timing() { return opt.stats ? &stats : nullptr; }
};

// In a page, what the store committed is written back to the browser's storage after the
// frame; where the browser keeps nothing, the player is told once that this visit is all.
void KeepPageFiles(Run& run) {
    if (run.store->SqliteSteps() != run.persistedSteps) {
        run.persistedSteps = run.store->SqliteSteps();
        Page::PersistFiles();
    }
    if (!run.storageNoticeShown && !Page::StorageLasts()) {
        run.storageNoticeShown = true;
        Log::Warning("[app] the browser keeps no files for this page: the game plays on in memory");
        PlayerNotices::Post(
            "This browser keeps no saved games here: progress is kept for this visit only.");
    }
}

// One frame of the windowed loop; false when the loop ends (the window closed, the frame
// count reached, the driver done). F12 keeps a picture.
bool WindowedFrame(Run& run) {
    Desktop& desktop = *run.desktop;
    if (g_interrupted || !run.driving || (run.opt.frames && run.frame >= *run.opt.frames)) {
        return false;
    }
    ++run.frame;
    Stats::FrameTimer frameTimer(run.timing());
    // Pads come and go: the settings panel and tilt steering ask every frame.
    UI_Handler::tiltSensorAvailable = desktop.input().hasTiltSensor();
    if (!desktop.RunFrame(run.opt.frames ? run.opt.dt : 0.0f)) {
        return false;
    }
    KeepPageFiles(run);
    if (run.frame == 1) {
        Page::Report("first frame");
    }
    // Whoever watches the page sees the scenes it goes through.
    if (const std::string& scene = run.engine->scenes().active().name(); scene != run.shownScene) {
        run.shownScene = scene;
        Page::Report("scene " + scene);
    }
    if (run.kept && Input::GetKeyDown(Key::F9)) {
        SaveKeptReplay(*run.kept, run.dataDir);
    }
    if (Input::GetKeyDown(Key::F12)) {
        run.screenshotWanted = true;
        // A frame shown straight from the window cannot be read back: the next
        // one is kept offscreen and taken instead (the splash looks the same).
        if (desktop.renderer().lastFrameStats().inWindow) {
            desktop.renderer().SetUiFramesToWindow(false);
            return true;
        }
    }
    if (run.screenshotWanted) {
        run.screenshotWanted = false;
        std::string path = ScreenshotPath(run.dataDir);
        if (desktop.SaveScreenshot(path)) {
            Log::Info("[app] screenshot saved to " + path);
        }
    }
    return true;
}

// After the windowed loop: --screenshot keeps the last frame.
void EndWindowed(Run& run) {
    if (run.opt.screenshot && !run.desktop->SaveScreenshot(*run.opt.screenshot)) {
        std::fprintf(stderr, "furrow: could not write the screenshot '%s'\n",
                     run.opt.screenshot->c_str());
        run.exitCode = 1;
    }
}

// The headless loop. Without a frame count a headless run keeps real time, so it idles
// politely until it is asked to quit; with one it runs as fast as the machine allows.
void RunHeadless(Engine& engine, Autoplay* autoplay, const Options& opt, Stats* timing) {
    const bool paced = !opt.frames && !autoplay;
    FramePacer pacer(1.0 / static_cast<double>(opt.dt));
    // The driver plays every step of the game, so a long frame, run as several steps,
    // is played as the same number of short frames would be.
    bool driving = true;
    if (autoplay) {
        engine.beforeStep = [&](float step) {
            driving = autoplay->BeforeFrame(InputSystem::Current()->feed(), step);
            return driving;
        };
    }
    for (int frame = 0; !opt.frames || frame < *opt.frames; ++frame) {
        if (g_interrupted || Application::QuitRequested() || !driving) {
            break;
        }
        {
            Stats::FrameTimer frameTimer(timing);
            engine.Step(opt.dt);
        }
        if (paced) {
            pacer.Wait();
        }
    }
}

// How the engine's start went: frames to run, a run that ends at once as the checks before
// it do (the saved state let go, nothing flushed), or one that ends without frames.
enum class Start { Frames, LeaveNow, NoFrames };

Start StartEngine(Run& run) {
    const Options& opt = run.opt;
    run.engine = std::make_unique<Engine>();
    Engine& engine = *run.engine;
    run.stats.BeginPhase(opt.headless ? "headless services" : "window and GL");
    if (!opt.headless) {
        run.desktop =
            OpenDesktop(engine, opt, run.settings, run.assets, run.dataDir, run.desktopSettings);
        if (!run.desktop) {
            Prefs::SetStore(nullptr);
            run.exitCode = 1;
            return Start::LeaveNow;
        }
    }
    InstallEngineServices(engine);
    // A replay's adverts come from where its recording's did.
    const Replay* replay = run.replay ? &*run.replay : nullptr;
    const bool demoAds = replay ? replay->start.carried.contains(kDemoAdverts) &&
                                      replay->start.carried.at(kDemoAdverts) != 0
                                : opt.ads == "demo";
    StartAdverts(engine, demoAds ? AdBackend::Demo : AdBackend::NoFill);
    // Headless runs load them too: their recorded audio then names the clips a player
    // would hear.
    run.stats.BeginPhase("sounds");
    const std::filesystem::path levels = run.assets / "levels";
    content::RegisterScenes(engine.scenes(), content::LoadFarmSounds(run.assets / "sounds"),
                            levels);

    const std::optional<std::string> firstScene = OpeningScene(engine, opt, levels, replay);
    if (!firstScene) {
        Prefs::SetStore(nullptr);
        run.exitCode = 1;
        return Start::LeaveNow;
    }
    const std::string& first = *firstScene;
    if (opt.autoplay) {
        run.autoplay = MakeAutoplay(opt, levels);
    }
    if (opt.watch) {
        WatchLevelFile(engine, opt, levels);
    }

    // What the run starts from, taken before its first scene reads anything.
    ReplayStart keptStart = CaptureReplayStart(engine, Prefs::Store(), VersionText(), first);
    if (!replay) {
        OfferReplaySaving(run.kept, run.dataDir);
    }
    const bool opened = OpenFirstScene(engine, run.desktop.get(), first, run.stats);
    // Every run but a replay keeps its recent play, for F9 or for --record.
    if (opened && !replay) {
        run.kept = std::make_unique<KeptReplay>(
            engine, Prefs::Store(), std::move(keptStart), opt.record.has_value(),
            std::map<std::string, double>{{kDemoAdverts, demoAds}});
    }
    if (!opened) {
        std::fprintf(stderr, "furrow: there is no scene named '%s'\n", first.c_str());
        run.exitCode = 2;
        return Start::NoFrames;
    }
    return Start::Frames;
}

// The end of a run that started: the driver's verdict, the window remembered, the devices
// closed, the saved state flushed.
void FinishRun(Run& run) {
    run.engine->beforeStep = nullptr;
    if (run.autoplay && !run.autoplay->Succeeded()) {
        run.exitCode = 1;
    }
    if (run.kept && run.opt.record && !WriteRecording(*run.kept, *run.opt.record)) {
        run.exitCode = 1;
    }
    gameState.saveReplay = nullptr;
    run.kept.reset();
    if (run.desktop) {
        RememberWindow(run.desktop->window());
    }
    PlayerSettings::applyToDesktop = nullptr;
    run.desktopSettings.reset();
    run.desktop.reset();
    run.autoplay.reset();
    run.engine.reset();
    run.store->Flush();
    Page::PersistFiles();
    Prefs::SetStore(nullptr);
    Log::CloseFile();
    if (run.opt.stats) {
        std::fputs(run.stats.Report().c_str(), stdout);
    }
    Page::Report("done " + std::to_string(run.exitCode));
}

// Frames until the run ends, then its end. In a browser this returns only when the run
// ended before its first frame; the page's frames carry on from the loop.
void RunFrames(Run* run) {
    if (run->replay) {
        // A replay runs its own loop (it is never offered in a page, which owns the loop).
        run->exitCode = PlayReplay(*run->engine, run->desktop.get(), *run->replay, run->dataDir);
        FinishRun(*run);
        return;
    }
    if (!run->desktop) {
        Page::Report("running");
        RunHeadless(*run->engine, run->autoplay.get(), run->opt, run->timing());
        FinishRun(*run);
        return;
    }
    if (run->autoplay) {
        // A scripted run (--frames) steps a fixed frame time, so it repeats exactly.
        const float dt = run->opt.frames ? run->opt.dt : 0.0f;
        run->engine->beforeStep = [run, dt](float step) {
            run->driving = run->autoplay->BeforeFrame(InputSystem::Current()->feed(),
                                                      dt > 0 ? step : 1.0f / 60);
            return run->driving;
        };
    }
    Page::Report("running");
    RunFrameLoop([run] { return WindowedFrame(*run); },
                 [run] {
                     EndWindowed(*run);
                     FinishRun(*run);
                 });
}

// Opens the saved state (a replay's in a scratch folder); the exit code when that is all the
// run does (a dump), or when it cannot go on.
std::optional<int> OpenSavedState(Run& run) {
    const Options& opt = run.opt;
    run.stats.BeginPhase("saved state");
    run.scratch = std::make_unique<ScratchDir>(opt.replay.has_value());
    if (!run.scratch->ok()) {
        return 1;
    }
    run.dataDir = ResolveDataDir(opt.dataDir);
    run.storeDir = run.scratch->path.value_or(run.dataDir);
    // A dump only reads: a missing data folder is not made for it.
    run.store = std::make_unique<SqlitePreferenceStore>(
        PrefsFilePath(run.storeDir), opt.dumpPrefs ? SqlitePreferenceStore::Missing::LeaveAbsent
                                                   : SqlitePreferenceStore::Missing::Create);
    SqlitePreferenceStore& store = *run.store;
    run.persistedSteps = store.SqliteSteps();
    Prefs::SetStore(&store);
    if (opt.dumpPrefs) {
        // A script must tell "nothing saved" from "could not read what was saved".
        const int dumped = DumpSavedState(store, std::cout, std::cerr);
        Prefs::SetStore(nullptr);
        std::cout.flush();
        Page::Report("done " + std::to_string(dumped));
        return dumped;
    }
    return std::nullopt;
}

// The command line's arguments; in a page with none, the page's address gives them.
std::vector<std::string> Arguments(int argc, char** argv, std::string& error) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        QueryArguments fromPage = ArgumentsFromQuery(Page::Query());
        error = fromPage.error;
        args = std::move(fromPage.args);
    }
    return args;
}

}  // namespace
}  // namespace furrow

int main(int argc, char** argv) {
    using namespace furrow;
    std::string argumentError;
    const std::vector<std::string> args = Arguments(argc, argv, argumentError);
    ParseResult parsed = ParseOptions(args);
    if (!argumentError.empty()) {
        parsed.error = argumentError;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "furrow: %s (see furrow --help)\n", parsed.error.c_str());
        Page::Report("error: " + parsed.error);
        return 2;
    }
    auto owned = std::make_unique<Run>();
    Run& run = *owned;
    run.opt = parsed.options;
    const Options& opt = run.opt;
    if (opt.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("furrow %s\n", VersionText());
        return 0;
    }
    if (opt.logFile && !Log::OpenFile(*opt.logFile, kLogFileLimit)) {
        std::fprintf(stderr, "furrow: cannot write the log file '%s' (%s)\n", opt.logFile->c_str(),
                     std::strerror(errno));
        return 2;
    }

    if (const std::optional<int> dumped = OpenSavedState(run)) {
        return *dumped;
    }
    // The developer log goes where logs belong (or beside the saved state that --data-dir
    // moved, so a scripted run keeps everything in its folder) unless a file was named; the
    // terminal shows what went wrong, or everything with --verbose.
    if (!opt.logFile) {
        OpenRunLog(opt.dataDir ? run.dataDir : ResolveStateDir());
    }
    Log::EchoToStderr(opt.verbose ? LogLevel::Info : LogLevel::Warning);
    const AssetDirChoice assetChoice =
        FindAssetDir(ExecutablePath(argv[0]), opt.assetDir, std::getenv("FURROW_ASSET_DIR"));
    if (!AssetsFound(assetChoice) ||
        (opt.replay &&
         !(run.replay = LoadReplayToPlay(*opt.replay, assetChoice.dir, *run.store)))) {
        Prefs::SetStore(nullptr);
        return 1;
    }
    run.assets = assetChoice.dir;
    // Debug lines (one per tile worked, per tap) land in the log file with --verbose only.
    Log::SetLevel(opt.verbose ? LogLevel::Debug : LogLevel::Info);
    // Saved numbers out of their range are repaired before anything reads them.
    keys::RepairSavedValues(*run.store);

    run.settings = LoadSettings(opt);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    const Start start = StartEngine(run);
    if (start == Start::LeaveNow) {
        Page::Report("done " + std::to_string(run.exitCode));
        return run.exitCode;
    }
    if (start == Start::NoFrames) {
        FinishRun(run);
    } else {
        RunFrames(&run);
    }
    return run.exitCode;
}
