// SDL events into the engine's input feed: keys through the bindings, the mouse in
// bottom-left pixels, fingers, game controllers (synthetic events and a virtual pad
// plugged in and out), focus loss, and presses reaching the UI.

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/TestSupport.h"
#include "tests/engine/BadFileCases.h"

namespace furrow {
namespace {

using test::kFrame;

// Feeds hand-built SDL events to SdlInput::HandleEvent, which passes them on to the InputFeed; the
// tests then read the feed through its named axes, buttons, pointer and touches. Events gathered
// since the last feed.Latch() show up at the next one, so a test sends its events, latches once to
// make a frame, and only then checks the feed. The helpers start from a zeroed SDL_Event and fill
// just the fields their event type needs. Event coordinates are points measured from the top left,
// while the feed answers in pixels from the bottom left.
class SdlInputTest : public ::testing::Test {
protected:
    // The bindings must be in place before a key can answer to a name such as "Brake". The
    // viewport doubles each coordinate and flips y, so the point (100, 50) becomes the pixel (200,
    // 600 - 100) = (200, 500).
    SdlInputTest() {
        feed.SetBindings(KeyBindings::Defaults());
        // A high-DPI window: 400 × 300 points drawn with 800 × 600 pixels.
        input.SetViewport({400, 300}, {800, 600});
    }

    // Inside the fixture this helper hides the enum of the same name, which is why the tests spell
    // out furrow::Key. SDL marks the events of a key kept down with a non-zero repeat field, and
    // the last argument imitates that.
    void Key(SDL_Scancode sc, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.repeat = repeat ? 1 : 0;
        input.HandleEvent(e);
    }
    // The position and the relative movement are independent fields, both in points, so a caller
    // must pass a delta even when two positions already imply it. The default device id 0 stands
    // for an ordinary mouse.
    void Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        input.HandleEvent(e);
    }
    // Button events carry a position as well, and a press moves the feed's pointer to it. Leaving
    // out x and y therefore means the window's top-left corner, not the pointer's last place.
    void Button(Uint8 button, bool down, int x = 0, int y = 0, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        input.HandleEvent(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 with y downwards, unlike the
    // mouse's points.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.HandleEvent(e);
    }
    void PadAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = axis;
        e.caxis.value = value;
        input.HandleEvent(e);
    }
    // The pad is an SDL instance id, not a device index. No controller is opened for it here: the
    // tests rely on events being accepted from a pad that was never announced.
    void PadButton(SDL_JoystickID pad, Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = button;
        input.HandleEvent(e);
    }
    void FocusLost() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        input.HandleEvent(e);
    }

    // The feed has to stay declared before the input: members are built in declaration order and
    // destroyed in reverse, and the input is constructed from the feed.
    InputFeed feed;
    SdlInput input{feed};
};

TEST_F(SdlInputTest, KeysDriveTheBoundNames) {
    struct Case {
        SDL_Scancode key;
        const char* name;
        float axis;  // 0 for a button
    } cases[] = {
        {SDL_SCANCODE_W, "Vertical", 1},        {SDL_SCANCODE_UP, "Vertical", 1},
        {SDL_SCANCODE_S, "Vertical", -1},       {SDL_SCANCODE_DOWN, "Vertical", -1},
        {SDL_SCANCODE_D, "Horizontal", 1},      {SDL_SCANCODE_A, "Horizontal", -1},
        {SDL_SCANCODE_LEFT, "Horizontal", -1},  {SDL_SCANCODE_SPACE, "Brake", 0},
        {SDL_SCANCODE_E, "Mount", 0},           {SDL_SCANCODE_F, "Start", 0},
        {SDL_SCANCODE_TAB, "ChangeVehicle", 0}, {SDL_SCANCODE_C, "CameraMode", 0},
        {SDL_SCANCODE_ESCAPE, "Pause", 0},
    };
    // Each key is released and latched before the next is tried, so two keys on one axis, such as
    // W and Up, are proved separately and cannot add up or cancel out.
    for (const Case& c : cases) {
        Key(c.key, true);
        feed.Latch();
        if (c.axis != 0) {
            EXPECT_EQ(feed.Axis(c.name), c.axis) << c.name;
        } else {
            // ButtonDown asks for the press itself in this frame, which is stricter than
            // ButtonHeld.
            EXPECT_TRUE(feed.ButtonDown(c.name)) << c.name;
        }
        Key(c.key, false);
        feed.Latch();
        // Both questions are put to every name, so an axis must also answer false as a button and
        // a button must answer 0 as an axis.
        EXPECT_EQ(feed.Axis(c.name), 0) << c.name;
        EXPECT_FALSE(feed.ButtonHeld(c.name)) << c.name;
    }
    EXPECT_EQ(SdlInput::KeyFromScancode(SDL_SCANCODE_F11), furrow::Key::F11);
    EXPECT_EQ(SdlInput::KeyFromScancode(SDL_SCANCODE_0), furrow::Key::Digit0);
    EXPECT_FALSE(SdlInput::KeyFromScancode(SDL_SCANCODE_APPLICATION).has_value());
}

// Each key the game knows is reached from exactly one place on the keyboard, and by name.
TEST(SdlKeyTable, EveryScancodeMapsToADifferentKey) {
    // The set catches two scancodes that lead to one key, and the count compared at the end
    // catches a key that no scancode reaches. Together they make the table one to one with the key
    // list.
    std::set<furrow::Key> seen;
    int mapped = 0;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        if (std::optional<furrow::Key> key = SdlInput::KeyFromScancode(sc)) {
            ++mapped;
            EXPECT_TRUE(seen.insert(*key).second)
                << SDL_GetScancodeName(static_cast<SDL_Scancode>(sc)) << " repeats a key";
            EXPECT_EQ(furrow::ParseKey(furrow::KeyName(*key)), key);
        }
    }
    int known = 0;
// FURROW_KEYS applies the macro it is given to each entry of the key list, so this expands to one
// increment per key and the expected count follows the list when a key is added.
#define FURROW_COUNT_KEY(name, value, scancode) ++known;
    FURROW_KEYS(FURROW_COUNT_KEY)
#undef FURROW_COUNT_KEY
    EXPECT_EQ(mapped, known) << "every key has its scancode";
    // The counts above would still agree if two keys had swapped places, so a few pairs are
    // checked by hand.
    EXPECT_EQ(SdlInput::KeyFromScancode(SDL_SCANCODE_APOSTROPHE), furrow::Key::Quote);
    EXPECT_EQ(SdlInput::KeyFromScancode(SDL_SCANCODE_KP_ENTER), furrow::Key::KeypadEnter);
    EXPECT_EQ(SdlInput::KeyFromScancode(SDL_SCANCODE_W), furrow::Key::W);
}

// The repeat arrives with no first press before it. It must leave the key up, both by its bound
// name and as a raw key.
TEST_F(SdlInputTest, KeyRepeatsAreNotPresses) {
    Key(SDL_SCANCODE_E, true, true);
    feed.Latch();
    EXPECT_FALSE(feed.ButtonHeld("Mount"));
    EXPECT_FALSE(feed.KeyHeld(furrow::Key::E));
}

TEST_F(SdlInputTest, TheMouseReportsBottomLeftPixels) {
    // The right button goes down first because movement reaches the "Mouse X" and "Mouse Y" axes
    // only while a button is held to look around.
    Button(SDL_BUTTON_RIGHT, true, 90, 45);
    Motion(100, 50, 10, 5);
    feed.Latch();
    EXPECT_EQ(feed.pointer(), (Vec2{200, 500}));
    // Ten points right and five down are twenty pixels right and ten down (y up here).
    EXPECT_NEAR(feed.Axis("Mouse X"), 20 * feed.pointerAxisScale, 1e-5f);
    EXPECT_NEAR(feed.Axis("Mouse Y"), -10 * feed.pointerAxisScale, 1e-5f);
    Button(SDL_BUTTON_RIGHT, false, 100, 50);
    feed.Latch();

    // The feed's numbering is not SDL's: SDL counts left 1, middle 2, right 3, while the feed has
    // left 0, right 1, middle 2. Passing SDL's number less one would swap right and middle.
    struct Case {
        Uint8 sdl;
        int index;
    } buttons[] = {{SDL_BUTTON_LEFT, 0},
                   {SDL_BUTTON_RIGHT, 1},
                   {SDL_BUTTON_MIDDLE, 2},
                   {SDL_BUTTON_X1, 3},
                   {SDL_BUTTON_X2, 4}};
    for (const Case& b : buttons) {
        // The window is 300 points high, so y 300 is pixel 600 from the top and 0 from the bottom.
        Button(b.sdl, true, 0, 300);
        feed.Latch();
        EXPECT_TRUE(feed.MouseButtonDown(b.index)) << b.index;
        EXPECT_EQ(feed.pointer(), (Vec2{0, 0})) << "the bottom edge is y 0";
        Button(b.sdl, false);
        feed.Latch();
        EXPECT_FALSE(feed.MouseButtonHeld(b.index)) << b.index;
    }

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;
    input.HandleEvent(wheel);
    feed.Latch();
    EXPECT_NEAR(feed.Axis("Mouse ScrollWheel"), feed.scrollAxisScale, 1e-5f);
    // A flipped wheel means SDL reports the opposite sign, and the input turns it back. The event
    // still holds preciseY 1, so the axis goes negative; the exact value also shows that the
    // earlier notch was not carried into this frame.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    input.HandleEvent(wheel);
    feed.Latch();
    EXPECT_NEAR(feed.Axis("Mouse ScrollWheel"), -feed.scrollAxisScale, 1e-5f);
}

// Moving to a button moves the pointer only; a drag with any of the three buttons looks around.
TEST_F(SdlInputTest, ThePointerTurnsTheViewOnlyWhileAButtonIsHeld) {
    Motion(100, 50, 30, -20);
    feed.Latch();
    EXPECT_EQ(feed.pointer(), (Vec2{200, 500}));
    EXPECT_EQ(feed.Axis("Mouse X"), 0);
    EXPECT_EQ(feed.Axis("Mouse Y"), 0);
    for (Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) {
        Button(button, true, 100, 50);
        Motion(110, 50, 10, 0);
        feed.Latch();
        EXPECT_NEAR(feed.Axis("Mouse X"), 20 * feed.pointerAxisScale, 1e-5f) << int(button);
        // The release and the next movement fall in one latch, so the order of events within a
        // frame counts: movement after the release must not turn the view.
        Button(button, false, 110, 50);
        Motion(130, 50, 20, 0);
        feed.Latch();
        EXPECT_EQ(feed.Axis("Mouse X"), 0) << "released " << int(button);
    }
    // A side button is no drag, and letting go of everything (focus lost) ends one.
    Button(SDL_BUTTON_X1, true);
    Motion(140, 50, 10, 0);
    feed.Latch();
    EXPECT_EQ(feed.Axis("Mouse X"), 0);
    // The press, ReleaseAll and the movement are handled without a latch between them, so letting
    // go has to take effect at once and not at the next frame.
    Button(SDL_BUTTON_RIGHT, true);
    input.ReleaseAll();
    Motion(150, 50, 10, 0);
    feed.Latch();
    EXPECT_EQ(feed.Axis("Mouse X"), 0);
}

// With looking latched, a right click starts turning the view without a button held, the
// next one stops it, and a left click (a HUD button) never starts it.
TEST_F(SdlInputTest, ALatchedLookTurnsTheViewFromOneRightClickToTheNext) {
    feed.pointerLook.toggles = true;
    struct Step {
        Uint8 button;  // 0: motion only
        bool down;
        bool turns;  // a motion after this step turns the view
    };
    // The look changes on the press of the right button, not on its release: the first press turns
    // it on, the release and a bare movement leave it on, and the second press turns it off. The
    // rows depend on each other and must run in this order.
    const Step steps[] = {
        {SDL_BUTTON_LEFT, true, false},
        {SDL_BUTTON_LEFT, false, false},
        {SDL_BUTTON_RIGHT, true, true},
        {SDL_BUTTON_RIGHT, false, true},
        {0, false, true},
        {SDL_BUTTON_RIGHT, true, false},
        {SDL_BUTTON_RIGHT, false, false},
    };
    int i = 0;
    for (const Step& st : steps) {
        if (st.button != 0) {
            Button(st.button, st.down, 100, 50);
        }
        Motion(110, 50, 10, 0);
        feed.Latch();
        EXPECT_NEAR(feed.Axis("Mouse X"), st.turns ? 20 * feed.pointerAxisScale : 0, 1e-5f)
            << "step " << i++;
    }
    // A full click latches the look on again, with no button left down, so ReleaseAll has to clear
    // the latch itself and not just the held buttons.
    Button(SDL_BUTTON_RIGHT, true);
    Button(SDL_BUTTON_RIGHT, false);
    input.ReleaseAll();
    Motion(150, 50, 10, 0);
    feed.Latch();
    EXPECT_EQ(feed.Axis("Mouse X"), 0) << "focus lost: the view lets go";
}

// A pad button remapped in the feed's table presses its new action.
TEST_F(SdlInputTest, PadButtonsFollowTheRemappedTable) {
    PadBindings pads = PadBindings::Defaults();
    // An empty optional means the rebinding was accepted. The test stops here otherwise, since the
    // checks below depend on the new table.
    ASSERT_EQ(pads.Rebind("Brake", furrow::PadButton::RightShoulder), std::nullopt);
    feed.SetPadBindings(pads);
    // The second pair was not rebound and shows that changing one action leaves another's button
    // alone.
    for (auto [button, action] : {std::pair{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Brake"},
                                  std::pair{SDL_CONTROLLER_BUTTON_A, "Mount"}}) {
        PadButton(0, static_cast<Uint8>(button), true);
        feed.Latch();
        EXPECT_TRUE(feed.ButtonHeld(action)) << action;
        PadButton(0, static_cast<Uint8>(button), false);
        feed.Latch();
    }
    PadButton(0, SDL_CONTROLLER_BUTTON_B, true);
    feed.Latch();
    EXPECT_FALSE(feed.ButtonHeld("Brake")) << "B no longer brakes";
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreIgnored) {
    // SDL can send mouse events made up from touches, marked with this device id. The finger
    // events already report the touch, so taking these too would count one tap twice.
    Motion(100, 50, 10, 5, SDL_TOUCH_MOUSEID);
    Button(SDL_BUTTON_LEFT, true, 100, 50, SDL_TOUCH_MOUSEID);
    feed.Latch();
    EXPECT_EQ(feed.pointer(), (Vec2{}));
    EXPECT_EQ(feed.Axis("Mouse X"), 0);
    EXPECT_FALSE(feed.MouseButtonHeld(0));
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithSmallReusedIds) {
    // The first two ids do not fit in 32 bits, so they can't simply be narrowed to the feed's
    // small numbers; the input has to keep its own match between SDL's fingers and the feed's ids.
    const SDL_FingerID first = 0x7000000000001, second = 0x7000000000002, third = 99;
    Finger(SDL_FINGERDOWN, first, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, second, 0.5f, 0.5f);
    feed.Latch();
    ASSERT_EQ(feed.touches().size(), 2u);
    EXPECT_EQ(feed.touches()[0].fingerId, 0);
    // A quarter of 800 is 200 from the left; a quarter of 600 is 150 from the top, which is 450
    // from the bottom.
    EXPECT_EQ(feed.touches()[0].position, (Vec2{200, 450}));
    EXPECT_EQ(feed.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(feed.touches()[1].fingerId, 1);

    Finger(SDL_FINGERMOTION, first, 0.5f, 0.25f);
    Finger(SDL_FINGERUP, second, 0.5f, 0.5f);
    feed.Latch();
    ASSERT_EQ(feed.touches().size(), 2u);
    EXPECT_EQ(feed.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(feed.touches()[0].position, (Vec2{400, 450}));
    // A lifted finger stays in the list for the one frame that reports its end, and its id is free
    // after that.
    EXPECT_EQ(feed.touches()[1].phase, TouchPhase::Ended);

    // The freed id goes to the next finger; a finger we never saw go down is ignored.
    Finger(SDL_FINGERDOWN, third, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 12345, 0.9f, 0.9f);
    feed.Latch();
    // The two touches are the first finger, still down without any new event, and the third one.
    // The unknown finger adds nothing.
    ASSERT_EQ(feed.touches().size(), 2u);
    EXPECT_EQ(feed.touches()[1].fingerId, 1);
    EXPECT_EQ(feed.touches()[1].phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, PadSticksTriggersAndButtonsDriveTheNames) {
    const SDL_JoystickID pad = 3;
    // Each row is one raw SDL value and the value expected from the named axis. SDL's stick y
    // grows downwards, hence the sign change on both vertical sticks. The 3000 of the first row is
    // about 0.09 of full travel, below the dead zone of 0.2.
    struct Axis {
        Uint8 axis;
        Sint16 value;
        const char* name;
        float want;
    } axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 3000, "Horizontal", 0},  // inside the dead zone
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "Horizontal", 1},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "Horizontal", -1},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, "Vertical", 1},  // pushed away is forward
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "Vertical", 1},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "Vertical", -1},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, "Mouse X", 1},
        {SDL_CONTROLLER_AXIS_RIGHTY, 32767, "Mouse Y", -1},
    };
    for (const Axis& a : axes) {
        PadAxis(pad, a.axis, a.value);
        feed.Latch();
        EXPECT_NEAR(feed.Axis(a.name), a.want, 1e-3f) << a.name << " " << a.value;
        PadAxis(pad, a.axis, 0);
        feed.Latch();
        EXPECT_NEAR(feed.Axis(a.name), 0, 1e-3f) << a.name;
    }
    // Past the dead zone the stick's travel starts again from 0.
    PadAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    feed.Latch();
    // 16384 is half of full travel, so the result is 0.3 / 0.8 = 0.375. Rescaling this way avoids
    // a jump from 0 to 0.2 at the edge of the dead zone.
    EXPECT_NEAR(feed.Axis("Horizontal"), (0.5f - 0.2f) / 0.8f, 0.01f);
    PadAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);

    struct Press {
        Uint8 button;
        const char* name;
    } presses[] = {
        {SDL_CONTROLLER_BUTTON_A, "Mount"},     {SDL_CONTROLLER_BUTTON_B, "Brake"},
        {SDL_CONTROLLER_BUTTON_X, "Start"},     {SDL_CONTROLLER_BUTTON_Y, "ChangeVehicle"},
        {SDL_CONTROLLER_BUTTON_START, "Pause"}, {SDL_CONTROLLER_BUTTON_BACK, "CameraMode"}};
    for (const Press& p : presses) {
        PadButton(pad, p.button, true);
        feed.Latch();
        EXPECT_TRUE(feed.ButtonDown(p.name)) << p.name;
        PadButton(pad, p.button, false);
        feed.Latch();
        EXPECT_FALSE(feed.ButtonHeld(p.name)) << p.name;
    }
}

TEST_F(SdlInputTest, TwoPadsHoldTheirOwnAndUnpluggingOneReleasesOnlyIt) {
    PadButton(1, SDL_CONTROLLER_BUTTON_A, true);
    PadAxis(2, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    feed.Latch();
    ASSERT_TRUE(feed.ButtonHeld("Mount"));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the instance id in this field, the same id that button and axis
    // events carry, so only what pad 1 held is released.
    removed.cdevice.which = 1;
    input.HandleEvent(removed);
    feed.Latch();
    EXPECT_FALSE(feed.ButtonHeld("Mount"));
    EXPECT_NEAR(feed.Axis("Horizontal"), 1, 1e-3f);
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfEverything) {
    Key(SDL_SCANCODE_W, true);
    Button(SDL_BUTTON_LEFT, true, 10, 10);
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    PadButton(0, SDL_CONTROLLER_BUTTON_B, true);
    PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    feed.Latch();
    ASSERT_TRUE(feed.KeyHeld(furrow::Key::W));
    FocusLost();
    feed.Latch();
    EXPECT_FALSE(feed.KeyHeld(furrow::Key::W));
    EXPECT_EQ(feed.Axis("Vertical"), 0);
    EXPECT_FALSE(feed.MouseButtonHeld(0));
    EXPECT_FALSE(feed.ButtonHeld("Brake"));
    EXPECT_EQ(feed.Axis("Horizontal"), 0);
    // The touch is reported once more as cancelled instead of vanishing, so a reader of the feed
    // can tell a broken-off touch from a finger that was lifted.
    ASSERT_EQ(feed.touches().size(), 1u);
    EXPECT_EQ(feed.touches()[0].phase, TouchPhase::Canceled);
    // Another axis moving afterwards does not bring the released stick back.
    PadAxis(0, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    feed.Latch();
    EXPECT_EQ(feed.Axis("Horizontal"), 0);
}

TEST_F(SdlInputTest, AVirtualPadPluggedInAndOut) {
    // The test does not start SDL's controller subsystem itself; it must already be running.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), static_cast<Uint32>(SDL_INIT_GAMECONTROLLER));
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Furrow test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        GTEST_SKIP() << "SDL gives no virtual pads here: " << SDL_GetError();
    }
    // The update makes SDL read its pads and queue what changed, and the loop hands those events
    // to the input. Plugging in, button changes and unplugging all go unnoticed until this runs.
    auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            input.HandleEvent(e);
        }
    };
    pump();
    ASSERT_EQ(input.controllerCount(), 1u);
    // SDL finds a joystick by instance id only once it is opened, so a non-null result also shows
    // that the input opened the pad when it was announced.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pump();
    feed.Latch();
    EXPECT_TRUE(feed.ButtonHeld("Mount"));
    EXPECT_NEAR(feed.Axis("Horizontal"), -1, 1e-3f);

    SDL_JoystickDetachVirtual(index);
    pump();
    feed.Latch();
    EXPECT_EQ(input.controllerCount(), 0u);
    EXPECT_FALSE(feed.ButtonHeld("Mount"));
    EXPECT_EQ(feed.Axis("Horizontal"), 0);
}

TEST(SdlInputUiTest, ClicksAndTapsReachUiButtons) {
    Engine engine;
    auto& ui = engine.AddSystem(std::make_unique<UiEventSystem>());
    // The screen, the canvas reference and the viewport below all use 800 by 600, so canvas units,
    // pixels and points coincide and the positions can be compared directly.
    Screen::SetSize(800, 600);
    Canvas& canvas = CreateObject("Canvas").AddComponent<Canvas>();
    canvas.referenceResolution = {800, 600};
    SceneObject& b = CreateObject("Play", &canvas.transform());
    auto& rt = b.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {100, 100};
    rt.sizeDelta = {200, 100};
    b.AddComponent<Image>();
    int clicks = 0;
    b.AddComponent<furrow::Button>().onClick.AddListener([&] { ++clicks; });
    engine.Step(kFrame);

    InputFeed feed;
    SdlInput input(feed);
    input.SetViewport({800, 600}, {800, 600});
    input.SetUiEvents(&ui);
    SDL_Event e{};
    // The button spans y 100..200 from the bottom: 400..500 from the top.
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 150;
    e.button.y = 450;
    // Nothing is latched or stepped before the clicks are counted: UI presses are delivered while
    // the event is being handled. The release reuses the same event, so it lands where the press
    // did.
    input.HandleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    input.HandleEvent(e);
    EXPECT_EQ(clicks, 1);

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 5;
    // The finger lands at x 250 and 420 from the top, which is 180 from the bottom and inside the
    // button.
    f.tfinger.x = 250.0f / 800;
    f.tfinger.y = 420.0f / 600;
    input.HandleEvent(f);
    f.type = SDL_FINGERUP;
    input.HandleEvent(f);
    EXPECT_EQ(clicks, 2);

    // A press off the button clicks nothing.
    e.type = SDL_MOUSEBUTTONDOWN;
    // 100 from the top is 500 from the bottom, well above the button, while x stays at 150.
    e.button.y = 100;
    input.HandleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    input.HandleEvent(e);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

TEST(ControllerMappingFileTest, ReadsMappingsAndRefusesBadFilesWithOneLine) {
    const std::string good =
        "# two pads\n"
        "03000000aaaa00000000000000000000,Furrow Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,"
        "lefty:a1,platform:Linux,\n"
        "03000000bbbb00000000000000000000,Furrow Other Pad,a:b1,b:b0,leftx:a0,lefty:a1,"
        "platform:Linux,\n";
    testing::BadFileFolder folder("mappings");
    {
        LogCapture log;
        // The result is the number of mappings added; the comment line in the file does not count.
        // Success logs one line too.
        EXPECT_EQ(SdlInput::AddControllerMappingsFromFile(folder.Write("pads.txt", good).string()),
                  2);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    const std::vector<testing::BadFile> cases = folder.Make(good, ".txt", {});
    for (const testing::BadFile& bad : cases) {
        SCOPED_TRACE(bad.label);
        // A fresh capture for each file keeps the count of one line per file, and that line must
        // name the file.
        LogCapture log;
        const int added = SdlInput::AddControllerMappingsFromFile(bad.path.string());
        // An empty or meaningless file is read and adds nothing; only unreadable ones fail.
        EXPECT_LE(added, 0);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(bad.path.string()), std::string::npos) << log.Lines()[0];
    }
    LogCapture log;
    // One byte over the limit. Reading it as comment text would add nothing and give 0, so the -1
    // shows that the size alone got it refused.
    const std::string tooLarge(SdlInput::kMaxMappingFileBytes + 1, '#');
    EXPECT_EQ(SdlInput::AddControllerMappingsFromFile(folder.Write("big.txt", tooLarge).string()),
              -1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

TEST(SdlTilt, GravityAlongTheSteeringAxisTurnsTheWheelFullyAtThirtyDegrees) {
    struct Case {
        float sideways, tilt;
    };
    const float g = 9.80665f;
    // Tilt is the sideways gravity divided by half of g, held to -1..1. The sine of 30 degrees is
    // 0.5, so 0.5 g gives exactly 1, -0.25 g gives -0.5, and g and -2 g are cut off at 1 and -1.
    for (const Case& c :
         {Case{0, 0}, Case{0.5f * g, 1}, Case{-0.25f * g, -0.5f}, Case{g, 1}, Case{-2 * g, -1}}) {
        SCOPED_TRACE(c.sideways);
        EXPECT_NEAR(SdlInput::TiltFromGravity(c.sideways), c.tilt, 1e-4f);
    }
}

}  // namespace
}  // namespace furrow
