// furrow: the game's executable. It parses the command line, opens the saved state, wires
// the engine's services together and runs the frame loop.
//
// Map of the code:
//   engine/   the platform: core (objects, components, frame loop, routines, calls by name,
//             scenes), prefs (saved state), app (browser, quit) and the device services
//   game/     the game's own components, one folder per subsystem
//   content/  scene assembly and level layouts
//   app/      this program

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "app/Options.h"
#include "engine/app/Application.h"
#include "engine/core/Objects.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/DumpPrefs.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

std::atomic<bool> g_interrupted{false};

void OnSignal(int) {
    g_interrupted = true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace furrow;
    ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "furrow: %s (see furrow --help)\n", parsed.error.c_str());
        return 2;
    }
    const Options& opt = parsed.options;
    if (opt.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (opt.logFile && !Log::OpenFile(*opt.logFile)) {
        std::fprintf(stderr, "furrow: cannot write the log file '%s'\n", opt.logFile->c_str());
        return 2;
    }

    std::filesystem::path dataDir = ResolveDataDir(opt.dataDir);
    auto store = std::make_unique<SqlitePreferenceStore>(PrefsFilePath(dataDir));
    Prefs::SetStore(store.get());
    if (opt.dumpPrefs) {
        DumpPrefs(*store, std::cout);
        Prefs::SetStore(nullptr);
        return 0;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    int exitCode = 0;
    {
        Engine engine;
        if (opt.scene && !engine.scenes().LoadSceneNow(*opt.scene)) {
            std::fprintf(stderr, "furrow: there is no scene named '%s'\n", opt.scene->c_str());
            exitCode = 2;
        } else {
            if (!opt.headless) {
                std::fprintf(stderr, "furrow: there is no window backend yet; running headless\n");
            }
            // Without a frame count a headless run keeps real time, so it idles politely
            // until it is asked to quit.
            const bool paced = !opt.frames;
            const auto frameTime = std::chrono::duration<float>(opt.dt);
            auto next = std::chrono::steady_clock::now();
            for (int frame = 0; !opt.frames || frame < *opt.frames; ++frame) {
                if (g_interrupted || Application::QuitRequested()) {
                    break;
                }
                engine.Step(opt.dt);
                if (paced) {
                    next +=
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
                    std::this_thread::sleep_until(next);
                }
            }
        }
    }
    store->Flush();
    Prefs::SetStore(nullptr);
    Log::CloseFile();
    return exitCode;
}
