/*
 * Opens an SDL window with a GL context and reports what the system does to it. Open starts video
 * through StartVideo, then tries each context kind with a fresh window until one works. From then
 * on the object owns the context, the window and one hold on SDL's video subsystem, and Close
 * gives them back in that order. PumpEvents runs each queued event through HandleEvent, which
 * updates the focus and minimised state and fills the WindowEvents result, before passing it to
 * the caller. The size, position and fullscreen queries ask SDL afresh on each call, so only
 * focus, minimised state, id and driver name are cached.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/LoadedLibraries.h"

namespace furrow {
namespace {

// A 3.3 core context first; phones and some embedded drivers only offer ES 3.0.
struct ContextKind {
    int profile, major, minor;
    const char* name;
};
// Tried from first to last, and the first kind that yields a context wins, so the order is the
// preference.
constexpr ContextKind kContexts[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
};

// The game's icon, drawn rather than read from a file: sky, a red tractor, brown furrows;
// the same picture as the installed icon, at window-icon size.
void SetIcon(SDL_Window* window) {
    // Shapes are painted back to front: for each pixel a later test overwrites the colour of an
    // earlier one, so the wheels cover the body's lower edge.
    constexpr int kSize = 64;
    std::vector<Uint32> pixels(static_cast<size_t>(kSize) * kSize);
    // Packs red into the top byte and opaque alpha into the lowest, as SDL_PIXELFORMAT_RGBA8888
    // expects of a 32-bit value on either byte order: (211, 47, 47) becomes 0xd32f2fff.
    auto rgba = [](int r, int g, int b) {
        return static_cast<Uint32>(r) << 24 | static_cast<Uint32>(g) << 16 |
               static_cast<Uint32>(b) << 8 | 0xffu;
    };
    auto inCircle = [](int x, int y, int cx, int cy, int r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Sky above row 35, then stripes repeating every 8 rows: row 40 gives 40 % 8 = 0 and
            // the lighter brown, row 43 gives 3 and the darker one.
            Uint32 c =
                y < 35 ? rgba(140, 196, 239) : (y % 8 < 3 ? rgba(122, 85, 53) : rgba(90, 59, 34));
            if (x >= 19 && x < 39 && y >= 19 && y < 32) {
                c = (x >= 23 && x < 35 && y >= 21 && y < 29) ? rgba(191, 227, 247)
                                                             : rgba(211, 47, 47);
            }
            if (x >= 39 && x < 50 && y >= 24 && y < 32) {
                c = rgba(211, 47, 47);
            }
            if (inCircle(x, y, 25, 35, 8)) {
                c = inCircle(x, y, 25, 35, 3) ? rgba(224, 176, 32) : rgba(34, 34, 34);
            }
            if (inCircle(x, y, 47, 36, 5)) {
                c = inCircle(x, y, 47, 36, 2) ? rgba(224, 176, 32) : rgba(34, 34, 34);
            }
            pixels[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] = c;
        }
    }
    // The surface borrows the vector's memory instead of copying it, so the pixels must outlive
    // it. SDL_SetWindowIcon takes its own copy, which lets both go when this function ends.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32,
                                                           kSize * 4, SDL_PIXELFORMAT_RGBA8888);
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

// Starts SDL's video on the driver asked for (or its own choice, when that is a real
// display); false with the error when there is none. `chosen` names the driver it runs on.
bool StartVideo(const WindowOptions& options, std::string& chosen, std::string& error) {
    // An override-priority hint beats SDL_VIDEODRIVER in the environment, so the option wins over
    // the user's variable.
    if (!options.videoDriver.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str(),
                                SDL_HINT_OVERRIDE);
    }
    if (!options.appId.empty()) {
        // Read by SDL as the video subsystem starts; a value the user set is kept.
        setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
        SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    }
    int failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // The hint matters only while video starts; resetting it keeps a later start in the same
    // process from inheriting this choice.
    if (!options.videoDriver.empty()) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (failed != 0) {
        error = std::string("cannot open a display: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL quietly falls back to a window nobody can see; a player who
    // did not ask for that gets told there is no display instead.
    chosen = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // An invisible driver is accepted only when named by the option or by the environment. With
    // SDL_VIDEODRIVER=dummy and "dummy" chosen the start succeeds; with the variable unset the
    // same driver is an error. The subsystem is released here because no SdlWindow exists yet to
    // do it.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible = chosen == "offscreen" || chosen == "dummy";
    if (invisible && options.videoDriver.empty() && !(asked && chosen == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "cannot open a display (no window system is running)";
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    std::string chosen;
    if (!StartVideo(options, chosen, error)) {
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // Set before anything else can fail: every later return of null destroys w, and its Close then
    // releases the video subsystem.
    w->_holdsVideo = true;
    w->_driver = chosen;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    std::string contextError;
    for (const ContextKind& kind : kContexts) {
        // With gles set the core profile is skipped, leaving ES 3.0 as the only attempt.
        if (options.gles && kind.profile != SDL_GL_CONTEXT_PROFILE_ES) {
            continue;
        }
        // GL attributes are global to SDL and are read when the window and context are created, so
        // they are cleared and set again before each attempt.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // The window is created per attempt: on some systems the pixel format chosen for
        // one kind of context does not suit the other.
        const int x = options.position ? static_cast<int>(options.position->x)
                                       : static_cast<int>(SDL_WINDOWPOS_CENTERED);
        const int y = options.position ? static_cast<int>(options.position->y)
                                       : static_cast<int>(SDL_WINDOWPOS_CENTERED);
        w->_window = SDL_CreateWindow(options.title.c_str(), x, y, std::max(options.width, 1),
                                      std::max(options.height, 1), flags);
        if (!w->_window) {
            error = std::string("cannot open a window on the \"") + w->_driver +
                    "\" video driver: " + SDL_GetError();
            return nullptr;
        }
        w->_context = SDL_GL_CreateContext(w->_window);
        if (w->_context) {
            break;
        }
        // Collects one reason per failed kind, joined by "; ". The SDL error is read before the
        // window is destroyed, since that call could replace it.
        contextError +=
            std::string(contextError.empty() ? "" : "; ") + kind.name + ": " + SDL_GetError();
        SDL_DestroyWindow(w->_window);
        w->_window = nullptr;
    }
    if (!w->_context) {
        error = "cannot create a GL context (" + contextError + ")";
        return nullptr;
    }
#ifdef FURROW_SANITIZED
    // The context has just loaded the GL driver; see LoadedLibraries for why it must stay.
    LoadedLibraries::KeepToExit();
#endif
    w->_id = SDL_GetWindowID(w->_window);
    if (options.icon) {
        SetIcon(w->_window);
    }
    // An interval of -1 asks for adaptive sync, which swaps at once when a frame is late. Drivers
    // without it return an error, and plain vsync is used instead. This applies to the current
    // context, which SDL_GL_CreateContext has just made current.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    } else if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    // The window may already start minimised, so the state is taken from its flags and not left to
    // a later event.
    Uint32 state = SDL_GetWindowFlags(w->_window);
    w->_minimised = (state & SDL_WINDOW_MINIMIZED) != 0;
    Vec2 d = w->drawableSize();
    Log::Info("[window] " + std::to_string(static_cast<int>(d.x)) + " x " +
              std::to_string(static_cast<int>(d.y)) + " pixels on the \"" + w->_driver +
              "\" video driver");
    return w;
}

SdlWindow::~SdlWindow() {
    Close();
}

// The context goes before its window, and the window before the video subsystem they depend on.
// Each handle is cleared once released, so a second call does nothing.
void SdlWindow::Close() {
    if (_context) {
        SDL_GL_DeleteContext(_context);
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_holdsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _holdsVideo = false;
    }
}

WindowEvents SdlWindow::PumpEvents(const std::function<void(const SDL_Event&)>& forward) {
    WindowEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The window's own state is updated first, so `forward` already sees the new focus and
        // minimised values. F11 and quit events are forwarded too.
        HandleEvent(e, out);
        if (forward) {
            forward(e);
        }
    }
    return out;
}

void SdlWindow::HandleEvent(const SDL_Event& e, WindowEvents& out) {
    if (e.type == SDL_QUIT) {
        out.quit = true;
        return;
    }
    // Key repeats are ignored, otherwise holding F11 would flip fullscreen back and forth.
    if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.scancode == SDL_SCANCODE_F11) {
        SetFullscreen(!fullscreen());
        return;
    }
    // Window events carry the id of the window they concern; those of other windows must not
    // change this one's state.
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != _id) {
        return;
    }
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.quit = true;
            break;
        // SDL can send both events for a single resize; they set the same flag, so the caller sees
        // one resize per pump.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            out.resized = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _focused = false;
            out.focusLost = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            _focused = true;
            out.focusGained = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Hiding and minimising can arrive together; only the change of state is reported. The
            // cases below mirror this, so maximising a visible window does not count as a restore.
            if (!_minimised) {
                _minimised = true;
                out.minimised = true;
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (_minimised) {
                _minimised = false;
                out.restored = true;
                out.resized = true;  // the drawable may have changed while hidden
            }
            break;
        default:
            break;
    }
}

void SdlWindow::SwapBuffers() {
    if (_window) {
        SDL_GL_SwapWindow(_window);
    }
}

void SdlWindow::MakeCurrent() {
    if (_window && _context) {
        SDL_GL_MakeCurrent(_window, _context);
    }
}

void* SdlWindow::GetProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

Vec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlWindow::windowPosition() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    // Zero stands for an unknown rate, whether the query fails or SDL leaves the rate unspecified.
    if (SDL_GetWindowDisplayMode(_window, &mode) != 0) {
        return 0;
    }
    return std::max(mode.refresh_rate, 0);
}

Vec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

float SdlWindow::pixelScale() const {
    Vec2 w = windowSize();
    // A 1280-point window with a 2560-pixel drawable gives 2. A zero width falls back to 1 to
    // avoid dividing by zero.
    return w.x > 0 ? drawableSize().x / w.x : 1.0f;
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(_window) &
            (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool SdlWindow::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("[window] cannot ") + (on ? "enter" : "leave") +
                     " fullscreen: " + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlWindow::SetSize(int width, int height) {
    // The order matters: fullscreen is left first, then maximising, because the requested size is
    // meant for a plain window.
    if (fullscreen() && !SetFullscreen(false)) {
        return false;
    }
    if ((SDL_GetWindowFlags(_window) & SDL_WINDOW_MAXIMIZED) != 0) {
        SDL_RestoreWindow(_window);
    }
    SDL_SetWindowSize(_window, std::max(width, 1), std::max(height, 1));
    return true;
}

}  // namespace furrow
