// Pointer position, mouse buttons and touches.

#include <string>
#include <vector>

#include "tests/engine/input/InputFixture.h"

namespace furrow::test {
namespace {

TEST_F(InputFixture, MouseButtonsHaveEdgesAndThePointerIsLatched) {
    feed.SetPointer({120, 40});
    // Button 0 is held and button 1 only tapped. In the second frame button 0 therefore stays down
    // without an edge, while button 1 goes up by itself.
    feed.SetMouseButton(0, true);
    feed.PressMouseButton(1);
    Frame();
    EXPECT_EQ(Input::mousePosition(), (Vec2{120, 40}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(2));

    feed.SetPointer({130, 45});
    EXPECT_EQ(Input::mousePosition(), (Vec2{120, 40})) << "a write shows from the next frame";
    Frame();
    EXPECT_EQ(Input::mousePosition(), (Vec2{130, 45}));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));

    LogCapture logs;
    // Writing a button that does not exist is logged and dropped. Reading one, even at a negative
    // index, just gives false.
    feed.SetMouseButton(7, true);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
    EXPECT_TRUE(logs.Contains("[input] mouse button 7 does not exist; ignored"));
}

// "<finger>:<phase>" for every touch of the frame, in order.
std::vector<std::string> Touches() {
    // Indexed by the numeric value of the phase, so the order here must match the enum; a new or
    // moved phase needs the same change here.
    static const char* kPhase[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::vector<std::string> out;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        out.push_back(std::to_string(t.fingerId) + ":" + kPhase[static_cast<int>(t.phase)]);
    }
    return out;
}

using Phases = std::vector<std::string>;

TEST_F(InputFixture, TouchesGoThroughTheirPhasesOneFrameEach) {
    feed.BeginTouch(3, {10, 10});
    Frame();
    EXPECT_EQ(Touches(), (Phases{"3:Began"}));

    // The delta is measured from the last frame's position: (14 - 10, 7 - 10) = (4, -3).
    feed.MoveTouch(3, {14, 7});
    feed.BeginTouch(5, {200, 80});
    // A touch this short still gets two frames, Began in this one and Ended in the next, so a
    // quick tap is not lost.
    feed.EndTouch(5, {201, 80});  // down and up between two frames
    Frame();
    EXPECT_EQ(Touches(), (Phases{"3:Moved", "5:Began"}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{4, -3}));
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{14, 7}));

    Frame();
    EXPECT_EQ(Touches(), (Phases{"3:Stationary", "5:Ended"}));
    // Without a new move the delta returns to zero and the phase becomes Stationary.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));

    // Both touches appear in the same frame under one finger id, the ended one first. A reader
    // must not take the id as unique within a frame, and index 1 is the new touch.
    feed.EndTouch(3, {15, 7});
    feed.BeginTouch(3, {50, 50});  // the same finger id again, before the end was seen
    Frame();
    EXPECT_EQ(Touches(), (Phases{"3:Ended", "3:Began"}));
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{50, 50}));

    feed.CancelTouch(3);
    Frame();
    EXPECT_EQ(Touches(), (Phases{"3:Canceled"}));
    // A canceled touch is listed for one frame and then dropped.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // An index past the count gives a touch with finger id -1 instead of failing.
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
}

TEST_F(InputFixture, ReleaseAllLetsGoOfEverything) {
    // One input of each kind is held, so that a kind missed by ReleaseAll would show. W also
    // drives "Vertical", which has to fall with it.
    feed.SetButton("Brake", InputSources::TouchControls, true);
    feed.SetAxis("Horizontal", InputSources::Gamepad, 0.6f);
    feed.SetKey(Key::W, true);
    feed.SetMouseButton(0, true);
    feed.BeginTouch(1, {5, 5});
    Frame();
    feed.ReleaseAll();
    // Buttons and keys show an ordinary up edge in the next frame, but the touch reads Canceled
    // and not Ended, so it can be told from a finger that was lifted.
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Brake"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Touches(), (Phases{"1:Canceled"}));
}

}  // namespace
}  // namespace furrow::test
