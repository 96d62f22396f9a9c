#include "engine/platform/Desktop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/FontFace.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/UiOverlaySystem.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TextMetrics.h"

namespace furrow {

std::unique_ptr<Desktop> Desktop::Create(Engine& engine, const DesktopOptions& options,
                                         std::string& error) {
    if (engine.GetSystem<RenderSystem>()) {
        error = "the engine already has a render system; create the desktop first";
        return nullptr;
    }
    std::unique_ptr<Desktop> d(new Desktop());
    d->_engine = &engine;
    d->_window = SdlWindow::Open(options.window, error);
    if (!d->_window) {
        return nullptr;
    }
    FontFace::Search fonts;
    fonts.ownDirs = options.fontDirs;
    d->_font = FontFace::LoadDefault(fonts);
    auto renderer = GlRenderBackend::Create(&SdlWindow::GetProcAddress, d->_font, error);
    if (!renderer) {
        error = "cannot start the GL renderer: " + error;
        return nullptr;
    }
    if (d->_font) {
        // Layout measures with the face the renderer draws, so text fits as drawn.
        TextMetrics::Install(d->_font);
    }
    d->_renderer = renderer.get();
    // The splash's first frames hold no camera: drawn into the window, they skip the copy.
    d->_renderer->SetUiFramesToWindow(options.uiFramesToWindow);

    InputSystem* input = engine.GetSystem<InputSystem>();
    if (!input) {
        input = &engine.AddSystem(std::make_unique<InputSystem>());
    }
    d->_input = std::make_unique<SdlInput>(input->feed());

    d->_audio = engine.GetSystem<AudioSystem>();
    if (!d->_audio) {
        std::unique_ptr<AudioDevice> device;
        if (options.audio) {
            device = std::make_unique<OpenAlAudioDevice>(options.audioDevice);
        }
        d->_audio = &engine.AddSystem(std::make_unique<AudioSystem>(std::move(device)));
    }
    d->_render = &engine.AddSystem(std::make_unique<RenderSystem>(std::move(renderer)));
    engine.AddSystem(std::make_unique<UiOverlaySystem>(*d->_renderer));
    d->SetMaxFrameRate(options.maxFrameRate);
    d->Resized();
    return d;
}

Desktop::~Desktop() {
    // The renderer lives in the engine, perhaps longer than the context it needs.
    if (_renderer && _window) {
        _window->MakeCurrent();
        _renderer->ReleaseGpuResources();
    }
    _input.reset();
    _window.reset();
}

void Desktop::SetMaxFrameRate(int fps) {
    if (BrowserPacesFrames()) {
        fps = -1;
    } else if (fps == 0) {
        const int refresh = _window->refreshRate();
        fps = refresh > 0 ? refresh : 60;
    }
    _pacer.SetRate(fps);
}

bool Desktop::SetWindowSize(int width, int height) {
    if (!_window->SetSize(width, height)) {
        return false;
    }
    Resized();
    return true;
}

void Desktop::Resized() {
    Vec2 pixels = _window->drawableSize();
    int w = std::max(1, static_cast<int>(pixels.x));
    int h = std::max(1, static_cast<int>(pixels.y));
    Screen::SetSize(w, h);
    _render->SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    _input->SetViewport(_window->windowSize(), pixels);
}

bool Desktop::RunFrame(float dt) {
    // The UI hears the pointer through the input feed (the engine's UiInputBridge), the same
    // door the touch controls, the autoplay driver and the tests use; not straight from SDL.
    WindowEvents events =
        _window->PumpEvents([this](const SDL_Event& e) { _input->HandleEvent(e); });
    if (events.quit || Application::QuitRequested()) {
        return false;
    }
    if (events.resized) {
        Resized();
    }
    if (events.minimised || events.restored) {
        _renderer->SetSuspended(_window->minimised());
    }

    auto now = std::chrono::steady_clock::now();
    const bool realTime = dt <= 0;
    if (realTime) {
        dt = _lastFrame ? std::chrono::duration<float>(now - *_lastFrame).count() : 1.0f / 60.0f;
    }
    _lastFrame = now;
    _engine->Step(dt);

    if (_window->minimised()) {
        // Nothing to show: no need to spin through frames as fast as the machine allows.
        SDL_Delay(20);
    } else {
        Vec2 size = _window->drawableSize();
        _renderer->Present(static_cast<int>(size.x), static_cast<int>(size.y));
        _window->SwapBuffers();
        if (realTime) {
            _pacer.Wait();
        }
    }
    return !Application::QuitRequested();
}

bool Desktop::SaveScreenshot(const std::string& path) {
    return SavePng(_renderer->Screenshot(), path);
}

}  // namespace furrow
