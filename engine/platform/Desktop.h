#pragma once
// Desktop: the real devices wired into an Engine. It opens the window with its GL
// context, the GL renderer, SDL input and OpenAL audio, and adds to the engine, in this
// order: an InputSystem (unless it has one), an AudioSystem on OpenAL (unless it has
// one), a RenderSystem on the GL backend and the UiOverlaySystem. Create it before adding
// the other systems, so input is latched first. Mouse presses and fingers also reach the
// engine's UiEventSystem, once it has one.
//
//   Engine engine;
//   std::string error;
//   auto desktop = Desktop::Create(engine, {}, error);
//   if (!desktop) { report error, suggest --headless or SDL_VIDEODRIVER=offscreen; exit 1 }
//   while (desktop->RunFrame()) {}
//
// It may be destroyed before or after the engine.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FramePacer.h"
#include "engine/platform/OpenAlAudioDevice.h"
#include "engine/platform/SdlWindow.h"

namespace furrow {

class AudioSystem;
class Engine;
class FontFace;
class GlRenderBackend;
class RenderSystem;
class SdlInput;

struct DesktopOptions {
    WindowOptions window;
    bool audio = true;  // false plays through the silent device
    OpenAlOptions audioDevice;
    // Frames per second the real-time loop may run at most: 0 takes the display's refresh
    // rate (60 when it does not say), below 0 leaves it uncapped. Frames stepped by a fixed
    // time (scripted runs) are never held back.
    int maxFrameRate = 0;
    // Folders that may hold the game's own font (FontFace::Search); else the system's is used.
    std::vector<std::string> fontDirs;
    // The first frames without a camera go straight into the window (GlRenderBackend::
    // SetUiFramesToWindow); off when a picture of them will be wanted.
    bool uiFramesToWindow = true;
};

class Desktop {
public:
    // Null, with one line in `error`, when no window or GL renderer could be made (nothing
    // has been added to the engine then), or when the engine already has a render system.
    static std::unique_ptr<Desktop> Create(Engine& engine, const DesktopOptions& options,
                                           std::string& error);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // One frame: window and input events, engine.Step, then the picture to the window.
    // `dt` <= 0 steps by the real time since the previous frame. False once the window was
    // closed or Application::Quit() was asked for; the frame is not stepped then.
    bool RunFrame(float dt = 0);

    // Writes the last frame to a PNG file; false (and a log line) when it cannot.
    bool SaveScreenshot(const std::string& path);

    SdlWindow& window() { return *_window; }
    SdlInput& input() { return *_input; }
    GlRenderBackend& renderer() { return *_renderer; }
    RenderSystem& render() { return *_render; }
    AudioSystem& audio() { return *_audio; }
    double frameRateCap() const { return _pacer.rate(); }
    // As DesktopOptions::maxFrameRate.
    void SetMaxFrameRate(int fps);
    // Resizes the window (leaving fullscreen when needed); the UI's screen and the render
    // targets take the new drawable size at once. False when fullscreen could not be left.
    bool SetWindowSize(int width, int height);

private:
    Desktop() = default;
    void Resized();

    Engine* _engine = nullptr;
    std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<SdlInput> _input;
    std::shared_ptr<FontFace> _font;
    GlRenderBackend* _renderer = nullptr;  // owned by the render system
    RenderSystem* _render = nullptr;
    AudioSystem* _audio = nullptr;
    std::optional<std::chrono::steady_clock::time_point> _lastFrame;
    FramePacer _pacer;
};

}  // namespace furrow
