// The window on SDL's offscreen driver, its events, and the desktop helper around it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TextMetrics.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

using test::kFrame;

// Opens real SDL windows on the offscreen driver and checks what they report, then runs a whole
// desktop frame by frame on top of one. Events are either handed straight to the window or pushed
// onto SDL's queue, where the next pump or RunFrame picks them up. The queue and the video
// subsystem belong to the whole process, so a window left open by one test would disturb the next.
// Where a usable window depends on a GL context, a failed open skips the test and prints the
// error.
WindowOptions Offscreen(int w = 320, int h = 200) {
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.videoDriver = "offscreen";
    o.vsync = false;
    return o;
}

// The window id has to match, because the window ignores events that carry another id. Everything
// not set here stays zero.
SDL_Event WindowEvent(const SdlWindow& w, Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = w.id();
    e.window.event = kind;
    return e;
}

TEST(SdlWindowTest, OpensWithAContextAndADrawableOfItsSize) {
    std::string error;
    auto w = SdlWindow::Open(Offscreen(), error);
    if (!w) {
        GTEST_SKIP() << "no GL context can be created here (" << error << ")";
    }
    EXPECT_EQ(w->videoDriver(), "offscreen");
    // These are the default sizes from Offscreen. The drawable is counted in pixels, so its width
    // is the window's width times the pixel scale: 320 at scale 1, 640 at scale 2.
    EXPECT_EQ(w->windowSize(), (Vec2{320, 200}));
    EXPECT_EQ(w->drawableSize().x, w->windowSize().x * w->pixelScale());
    EXPECT_FALSE(w->minimised());
    // A renderer can be built on its context.
    auto backend = GlRenderBackend::Create(&SdlWindow::GetProcAddress, nullptr, error);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_FALSE(backend->glVersion().empty());
}

// With no window system SDL would fall back to an invisible window; a game started without
// asking for one must say there is no display instead.
TEST(SdlWindowTest, WithoutADisplayOpeningFailsUnlessTheInvisibleDriverWasAskedFor) {
    // An empty optional means the variable was not set, which differs from set but empty, so
    // restoring can unset it again.
    struct SavedEnv {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<SavedEnv> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        // The value is copied before unsetenv, since the pointer from getenv need not survive a
        // change to the environment.
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        unsetenv(name);
    }
    std::string error;
    auto none = SdlWindow::Open(WindowOptions{}, error);
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(error.find("cannot open a display"), std::string::npos) << error;

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Cleared so that the search for "GL" below sees only the second attempt's message.
    error.clear();
    auto asked = SdlWindow::Open(WindowOptions{}, error);
    // The outcome is kept in a bool so that the window can be closed and the environment put back
    // before anything below leaves the test; GTEST_SKIP returns at once.
    const bool opened = asked != nullptr;
    asked.reset();
    for (const SavedEnv& e : saved) {
        if (e.value) {
            setenv(e.name, e.value->c_str(), 1);
        } else {
            unsetenv(e.name);
        }
    }
    // Only a failure that mentions GL is excused. Any other message falls through to the
    // expectation and fails the test.
    if (!opened && error.find("GL") != std::string::npos) {
        GTEST_SKIP() << "no GL context can be created here (" << error << ")";
    }
    EXPECT_TRUE(opened) << "SDL_VIDEODRIVER=offscreen asks for the invisible window: " << error;
}

TEST(SdlWindowTest, TracksQuitFocusAndMinimising) {
    std::string error;
    auto w = SdlWindow::Open(Offscreen(), error);
    if (!w) {
        GTEST_SKIP() << "no GL context can be created here (" << error << ")";
    }
    // The first four flags are what a single event reports, the last two the state the window
    // keeps afterwards. The rows run in order on one window, so each starts from the state the row
    // before left: the second MINIMIZED reports nothing new, yet the window still counts as
    // minimised.
    struct Step {
        Uint8 event;
        bool quit, focusLost, minimised, restored;
        bool isMinimised, isFocused;
    } steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false, true, false, false, false, false},
        {SDL_WINDOWEVENT_MINIMIZED, false, false, true, false, true, false},
        {SDL_WINDOWEVENT_MINIMIZED, false, false, false, false, true, false},
        {SDL_WINDOWEVENT_RESTORED, false, false, false, true, false, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false, false, false, false, false, true},
        {SDL_WINDOWEVENT_CLOSE, true, false, false, false, false, true},
    };
    for (const Step& s : steps) {
        // A fresh result for each step, so that a flag raised by an earlier event cannot show up
        // in a later one.
        WindowEvents out;
        w->HandleEvent(WindowEvent(*w, s.event), out);
        // Widened to int because a Uint8 would be printed as a character in the failure message.
        int kind = s.event;
        EXPECT_EQ(out.quit, s.quit) << kind;
        EXPECT_EQ(out.focusLost, s.focusLost) << kind;
        EXPECT_EQ(out.minimised, s.minimised) << kind;
        EXPECT_EQ(out.restored, s.restored) << kind;
        EXPECT_EQ(w->minimised(), s.isMinimised) << kind;
        EXPECT_EQ(w->focused(), s.isFocused) << kind;
    }
    // Another window's events are not ours.
    WindowEvents other;
    // The same CLOSE raised quit in the table above; here only the id differs.
    SDL_Event e = WindowEvent(*w, SDL_WINDOWEVENT_CLOSE);
    e.window.windowID = w->id() + 1;
    w->HandleEvent(e, other);
    EXPECT_FALSE(other.quit);

    // The queue itself: a quit request goes through the pump, and on to the input.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    int forwarded = 0;
    // The callback counts quit events alone, so other events waiting in the queue do not upset the
    // total. One push must both set the returned flag and reach the callback.
    EXPECT_TRUE(w->PumpEvents([&](const SDL_Event& ev) { forwarded += ev.type == SDL_QUIT; }).quit);
    EXPECT_EQ(forwarded, 1);
}

TEST(SdlWindowTest, NoDisplayIsOneLineAndNoWindow) {
    // The check after the failed open is only meaningful if video was off beforehand, so this one
    // stops the test.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "an earlier test left a window open";
    WindowOptions o = Offscreen();
    o.videoDriver = "no-such-driver";
    std::string error;
    auto w = SdlWindow::Open(o, error);
    EXPECT_EQ(w, nullptr);
    EXPECT_NE(error.find("cannot open a display"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // A failed open has to shut the video subsystem down again.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // The driver asked for once is not forced on later windows.
    auto next = SdlWindow::Open(Offscreen(), error);
    if (next) {
        EXPECT_EQ(next->videoDriver(), "offscreen");
    }
}

TEST(DesktopTest, AFailedStartAddsNothingToTheEngine) {
    Engine engine;
    DesktopOptions o;
    o.window = Offscreen();
    o.window.videoDriver = "no-such-driver";
    std::string error;
    EXPECT_EQ(Desktop::Create(engine, o, error), nullptr);
    EXPECT_FALSE(error.empty());
    // A start that fails at the window leaves none of the three systems registered.
    EXPECT_EQ(engine.GetSystem<RenderSystem>(), nullptr);
    EXPECT_EQ(engine.GetSystem<InputSystem>(), nullptr);
    EXPECT_EQ(engine.GetSystem<AudioSystem>(), nullptr);
}

// Gives each test its own engine and desktop. The Push helpers only queue events; they take effect
// in the next RunFrame.
class DesktopRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        DesktopOptions o;
        o.window = Offscreen(400, 300);
        OpenAlOptions silentAudio;
        // A name that should match no output makes the audio system come up silent, so the tests
        // need no sound device.
        silentAudio.deviceName = "Furrow test: no such output";
        o.audioDevice = silentAudio;
        std::string error;
        desktop = Desktop::Create(*engine, o, error);
        if (!desktop) {
            // Skipping in SetUp also skips the test body, so the tests may use the desktop without
            // checking it. TearDown still runs, and resetting a null pointer there does nothing.
            GTEST_SKIP() << "no GL context can be created here (" << error << ")";
        }
    }
    void TearDown() override {
        // The quit request is static state and would otherwise end the first frame of the next
        // test.
        Application::ResetQuit();
        desktop.reset();
        TextMetrics::Install(nullptr);
    }
    static void Push(Uint32 type) {
        SDL_Event e{};
        // Enough for events without a payload, such as SDL_QUIT. SDL copies the event into its
        // queue, so a local variable will do.
        e.type = type;
        SDL_PushEvent(&e);
    }
    void PushWindow(Uint8 kind) {
        SDL_Event e = WindowEvent(desktop->window(), kind);
        SDL_PushEvent(&e);
    }
    void PushKey(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // Only the scancode is filled in; the keycode stays zero.
        e.key.keysym.scancode = sc;
        e.key.windowID = desktop->window().id();
        SDL_PushEvent(&e);
    }

    // Members are destroyed in reverse order, so the desktop goes before the engine it was created
    // on. Holding the engine by pointer lets a test destroy it early.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::unique_ptr<Desktop> desktop;
};

TEST_F(DesktopRunTest, WiresTheDevicesIntoTheEngineAndRunsFramesUntilQuit) {
    ASSERT_NE(engine->GetSystem<InputSystem>(), nullptr);
    ASSERT_NE(engine->GetSystem<AudioSystem>(), nullptr);
    EXPECT_TRUE(engine->GetSystem<AudioSystem>()->silent());
    EXPECT_EQ(&engine->GetSystem<RenderSystem>()->backend(), &desktop->renderer());
    // The screen size is already set before the first frame has run.
    EXPECT_EQ(Screen::size(), desktop->window().drawableSize());

    // The press is queued before the frame and the button read after it, while that frame's input
    // is still current.
    PushKey(SDL_SCANCODE_E, true);
    ASSERT_TRUE(desktop->RunFrame(kFrame));
    EXPECT_TRUE(Input::GetButtonDown("Mount")) << "keys reach the game's input names";
    PushKey(SDL_SCANCODE_E, false);
    EXPECT_TRUE(desktop->RunFrame(kFrame));
    EXPECT_EQ(desktop->renderer().lastFrameStats().drawCalls, 0) << "no camera, no UI: nothing";

    Push(SDL_QUIT);
    EXPECT_FALSE(desktop->RunFrame(kFrame));
}

TEST_F(DesktopRunTest, ApplicationQuitEndsTheLoop) {
    ASSERT_TRUE(desktop->RunFrame(kFrame));
    Application::Quit();
    EXPECT_FALSE(desktop->RunFrame(kFrame));
}

TEST_F(DesktopRunTest, AMinimisedWindowStopsDrawingButNotTheGame) {
    // With a camera the first frame draws something, which gives the zero after minimising its
    // meaning.
    SceneObject& cam = CreateObject("Main Camera");
    cam.AddComponent<Camera>();
    ASSERT_TRUE(desktop->RunFrame(kFrame));
    EXPECT_GT(desktop->renderer().lastFrameStats().drawCalls, 0);

    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    // Read just before the frame, so that exactly one game step must show while nothing is drawn.
    int frame = Time::frameCount;
    ASSERT_TRUE(desktop->RunFrame(kFrame));
    EXPECT_TRUE(desktop->renderer().suspended());
    EXPECT_EQ(desktop->renderer().lastFrameStats().drawCalls, 0);
    EXPECT_EQ(Time::frameCount, frame + 1);

    PushWindow(SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(desktop->RunFrame(kFrame));
    EXPECT_FALSE(desktop->renderer().suspended());
    EXPECT_GT(desktop->renderer().lastFrameStats().drawCalls, 0);
}

TEST_F(DesktopRunTest, ResizingAndF11CarryTheDrawableSizeIntoTheFrame) {
    CreateObject("Main Camera").AddComponent<Camera>();
    // The request goes to SDL directly, as if from outside the engine, and the frame must pass the
    // new size on to both the screen and the renderer.
    SDL_SetWindowSize(SDL_GetWindowFromID(desktop->window().id()), 500, 250);
    ASSERT_TRUE(desktop->RunFrame(kFrame));
    EXPECT_EQ(Screen::size(), (Vec2{500, 250}));
    Texture shot = desktop->renderer().Screenshot();
    EXPECT_EQ(shot.width(), 500);
    EXPECT_EQ(shot.height(), 250);

    // Press and release arrive in the same frame and must toggle only once; the press at the end
    // toggles back.
    PushKey(SDL_SCANCODE_F11, true);
    PushKey(SDL_SCANCODE_F11, false);
    ASSERT_TRUE(desktop->RunFrame(kFrame));
    ASSERT_TRUE(desktop->window().fullscreen());
    ASSERT_TRUE(desktop->RunFrame(kFrame));  // the new size arrives as events
    EXPECT_EQ(Screen::size(), desktop->window().drawableSize());
    // Guards the check above, which would also hold if fullscreen had left the size as it was.
    EXPECT_NE(Screen::size(), (Vec2{500, 250}));
    EXPECT_EQ(desktop->renderer().Screenshot().width(),
              static_cast<int>(desktop->window().drawableSize().x));

    PushKey(SDL_SCANCODE_F11, true);
    ASSERT_TRUE(desktop->RunFrame(kFrame));
    EXPECT_FALSE(desktop->window().fullscreen());
}

TEST_F(DesktopRunTest, TheDesktopMayGoBeforeTheEngine) {
    SceneObject& cam = CreateObject("Main Camera");
    cam.AddComponent<Camera>();
    ASSERT_TRUE(desktop->RunFrame(kFrame));
    desktop.reset();
    // The renderer let go of its GL objects while the context lived; the engine's last
    // frames and its destruction touch no GL.
    engine->Step(kFrame);
    // Destroyed here so that it happens inside the test; TearDown then finds both pointers empty.
    engine.reset();
}

}  // namespace
}  // namespace furrow
