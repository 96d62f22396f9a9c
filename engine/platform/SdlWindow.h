#pragma once
// SdlWindow: the game's window with its OpenGL context (3.3 core, or ES 3.0 where only
// that exists). Resizable, high-DPI aware (the drawable is measured in pixels, the window
// in screen points), F11 toggles fullscreen. Closing it destroys the context and the
// window and releases SDL's video subsystem.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;
union SDL_Event;

namespace furrow {

struct WindowOptions {
    std::string title = "Furrow";
    // The desktop's name for the program (X11 WM_CLASS, Wayland app id): the desktop file's
    // name, so the window gets the launcher's icon and grouping.
    std::string appId = "org.furrow.furrow";
    // The window's own icon, drawn at start; off for windows nobody sees.
    bool icon = true;
    int width = 1280;  // screen points
    int height = 720;
    // Where the window opens, in screen points; empty centres it.
    std::optional<Vec2> position;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // Only an OpenGL ES 3.0 context, as on phones (the desktop otherwise tries 3.3 core
    // first and ES 3.0 after).
    bool gles = false;
    // SDL's video driver ("x11", "wayland", "offscreen"); empty lets SDL choose, which
    // also honours SDL_VIDEODRIVER.
    std::string videoDriver;
};

// What the events of one pump did to the window.
struct WindowEvents {
    bool quit = false;  // the close button, or the system asked the program to end
    bool resized = false;
    bool focusLost = false;
    bool focusGained = false;
    bool minimised = false;
    bool restored = false;
};

class SdlWindow {
public:
    // Null, with one line saying what failed in `error` (no display, no GL context), when
    // the window cannot be opened.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Drains SDL's event queue: window events are handled here, and every event (window
    // ones included) goes on to `forward` for the input backend.
    WindowEvents PumpEvents(const std::function<void(const SDL_Event&)>& forward = {});
    // One event; PumpEvents calls it for each.
    void HandleEvent(const SDL_Event& e, WindowEvents& out);

    void SwapBuffers();
    void MakeCurrent();
    // For GlRenderBackend::Create.
    static void* GetProcAddress(const char* name);

    Vec2 windowSize() const;      // screen points
    Vec2 windowPosition() const;  // screen points, of the top-left corner
    // The display's refresh rate in Hz, or 0 when the system does not say.
    int refreshRate() const;
    Vec2 drawableSize() const;  // pixels
    // Drawable pixels per screen point (2 on a typical high-DPI display).
    float pixelScale() const;
    bool minimised() const { return _minimised; }
    bool focused() const { return _focused; }
    bool fullscreen() const;
    // False when the system refused (some drivers have no fullscreen).
    bool SetFullscreen(bool on);
    // A new size in screen points, for a window: a fullscreen or maximised one is brought back
    // to a plain window first. False when fullscreen could not be left. The drawable follows,
    // at once or with the next events, depending on the window system.
    bool SetSize(int width, int height);
    const std::string& videoDriver() const { return _driver; }
    uint32_t id() const { return _id; }

private:
    SdlWindow() = default;
    void Close();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    uint32_t _id = 0;
    std::string _driver;
    bool _holdsVideo = false;
    bool _minimised = false;
    bool _focused = true;
};

}  // namespace furrow
