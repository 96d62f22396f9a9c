// Keyboard and pad focus: moving between controls by direction, staying inside a dialog,
// pressing and going back, and the states a control shows.

#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiNavigator.h"
#include "tests/TestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace furrow::test {
namespace {

// Drives a UiNavigator over a grid of six buttons and checks which control has the focus, which
// one is clicked and what state is shown. Moves come either straight through Move and Cancel or as
// keys and stick values written to the input feed, which need an engine step to take effect. The
// focused control is held statically by Selectable, outside the fixture, so it carries over from
// one step of a test to the next. With nothing focused, a move picks a starting control instead of
// stepping.
class NavigationTest : public UiTest {
protected:
    NavigationTest() : canvas(MakeCanvas("Canvas")) {
        input = &engine.AddSystem(std::make_unique<InputSystem>());
        // A 3 x 2 grid of buttons, 100 wide, 60 high, 50 apart.
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Columns start at x 100, 250 and 400, rows at y 400 and 290. Since y grows
                // upwards, row 0 is the top one.
                const float x = 100 + 150.0f * static_cast<float>(col);
                const float y = 400 - 110.0f * static_cast<float>(row);
                // Built by appending: GCC 12 warns falsely on "B" + std::string under -Werror.
                std::string name = "B";
                name += std::to_string(row);
                name += std::to_string(col);
                grid[row][col] = &MakeButton(name, canvas, {x, y, 100, 60}, clicks[row][col]);
            }
        }
        nav = &scene().CreateObject("Nav").AddComponent<UiNavigator>();
        nav->firstFocus = grid[0][0];
        engine.Step(kFrame);
    }
    // The focus is static and would otherwise still point to a button of this scene after the
    // engine is gone. This body runs before the base class is torn down, while the buttons still
    // exist.
    ~NavigationTest() override { Selectable::SetFocused(nullptr); }

    // The two frames keep one press apart from the next, so calling this twice with the same key
    // counts as two presses.
    void Key(furrow::Key key) {
        input->feed().PressKey(key);
        engine.Step(kFrame);
        engine.Step(kFrame);
    }

    Canvas& canvas;
    InputSystem* input = nullptr;
    UiNavigator* nav = nullptr;
    Button* grid[2][3] = {};
    int clicks[2][3] = {};
};

TEST_F(NavigationTest, ArrowsMoveTheFocusToTheNearestControlThatWay) {
    nav->Move({1, 0});
    EXPECT_EQ(Selectable::focused(), grid[0][0]) << "the first push lands on the first control";
    struct Case {
        Vec2 direction;
        int row, col;
    };
    // Each push starts from where the last one ended. The third finds nothing further right and
    // stays on the last column, without wrapping round.
    for (const Case& c : {Case{{1, 0}, 0, 1}, Case{{1, 0}, 0, 2}, Case{{1, 0}, 0, 2},
                          Case{{0, -1}, 1, 2}, Case{{-1, 0}, 1, 1}, Case{{0, 1}, 0, 1}}) {
        nav->Move(c.direction);
        EXPECT_EQ(Selectable::focused(), grid[c.row][c.col]) << c.row << c.col;
    }
    EXPECT_EQ(grid[0][1]->state(), SelectionState::Selected);
    EXPECT_EQ(grid[0][0]->state(), SelectionState::Normal);
}

TEST_F(NavigationTest, KeysMoveOnceAPressAndEnterClicksTheFocusedButton) {
    // This press uses up the landing on the first control, so the focus is still in row 0 when the
    // two moves right begin.
    Key(Key::Down);
    Key(Key::Right);
    Key(Key::Right);
    EXPECT_EQ(Selectable::focused(), grid[0][2]);
    Key(Key::Down);
    EXPECT_EQ(Selectable::focused(), grid[1][2]);
    Key(Key::Return);
    Key(Key::Space);
    EXPECT_EQ(clicks[1][2], 2);
    EXPECT_EQ(clicks[0][2], 0);
}

TEST_F(NavigationTest, EnterWithNothingFocusedPicksOutTheFirstControlWithoutPressingIt) {
    ASSERT_EQ(Selectable::focused(), nullptr);
    Key(Key::Return);
    EXPECT_EQ(Selectable::focused(), grid[0][0]);
    EXPECT_EQ(clicks[0][0], 0) << "a control is pressed only once the player has seen it picked";
    Key(Key::Return);
    EXPECT_EQ(clicks[0][0], 1);

    // The same when the chosen first control cannot be reached: the one nearest the top-left
    // corner is picked, here the next one along the top row.
    Selectable::SetFocused(nullptr);
    grid[0][0]->interactable = false;
    Key(Key::Return);
    EXPECT_EQ(Selectable::focused(), grid[0][1]);
    EXPECT_EQ(clicks[0][1], 0);
}

TEST_F(NavigationTest, ADialogsOwnStartWinsWhileItCanBeReached) {
    // The starts are tried in order, and the first is disabled below, so the second gets the
    // focus.
    nav->dialogFocus = {grid[1][2], grid[1][1]};
    grid[1][2]->interactable = false;
    nav->Move({0, 1});
    EXPECT_EQ(Selectable::focused(), grid[1][1]) << "the first reachable dialog start";
    // Without clearing the focus, the next push would step on from the focused button instead of
    // choosing a start.
    Selectable::SetFocused(nullptr);
    grid[1][1]->interactable = false;
    nav->Move({0, 1});
    EXPECT_EQ(Selectable::focused(), grid[0][0]) << "back to the screen's own start";
}

TEST_F(NavigationTest, TheStickStepsOncePerPush) {
    nav->Move({1, 0});
    // Held for 30 frames, the stick must move the focus by one column. Repeated steps would have
    // carried it on to column 2.
    for (int frame = 0; frame < 30; ++frame) {
        input->feed().SetAxis("Horizontal", InputSources::Gamepad, 1);
        engine.Step(kFrame);
    }
    EXPECT_EQ(Selectable::focused(), grid[0][1]);
    // Letting the stick return to 0 is what allows another step, and the 0.8 that follows shows
    // that a push need not be full.
    input->feed().SetAxis("Horizontal", InputSources::Gamepad, 0);
    engine.Step(kFrame);
    input->feed().SetAxis("Horizontal", InputSources::Gamepad, 0.8f);
    engine.Step(kFrame);
    EXPECT_EQ(Selectable::focused(), grid[0][2]);
}

TEST_F(NavigationTest, ADialogOverThePanelKeepsTheFocusAndTheBackKeyInsideIt) {
    int back = 0, ok = 0;
    Button& panelBack = MakeButton("Back", canvas, {20, 20, 100, 50}, back);
    Image& shade = MakeImage("Shade", canvas, {0, 0, 800, 600});
    Button& dialogOk = MakeButton("Ok", shade, {350, 250, 100, 60}, ok);
    nav->cancelButtons = {&dialogOk, &panelBack};
    engine.Step(kFrame);
    EXPECT_FALSE(UiNavigator::CanReach(*grid[0][0]));
    nav->Move({1, 0});
    EXPECT_EQ(Selectable::focused(), &dialogOk);
    nav->Move({-1, 0});
    EXPECT_EQ(Selectable::focused(), &dialogOk) << "nothing else can be reached";
    nav->Cancel();
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(back, 0);

    shade.object().SetActive(false);
    engine.Step(kFrame);
    // The keys are in use: the panel under the dialog starts on its own control at once.
    EXPECT_EQ(Selectable::focused(), grid[0][0]) << "the focus went with the dialog";
    Key(Key::Escape);
    EXPECT_EQ(back, 1);
}

// A panel or dialog that opens while the keys or a pad are in use has its start focused in
// the frame it shows, so its first Enter presses it; after the mouse, the first Enter only
// shows where the focus starts.
TEST_F(NavigationTest, ANewDialogIsFocusedAtOnceOnlyWhileTheKeysAreInUse) {
    struct Case {
        const char* lastInput;
        bool pointerLast;
        bool focusedAtOnce;
    };
    for (const Case& c : {Case{"keys", false, true}, Case{"mouse", true, false}}) {
        SCOPED_TRACE(c.lastInput);
        int ok = 0, dummy = 0;
        Selectable::SetFocused(nullptr);
        Key(Key::Down);
        ASSERT_EQ(Selectable::focused(), grid[0][0]);
        if (c.pointerLast) {
            input->feed().SetPointer({5, 5});
            engine.Step(kFrame);
        }
        Image& shade = MakeImage("Shade", canvas, {0, 0, 800, 600});
        Button& other = MakeButton("Other", shade, {100, 100, 100, 60}, dummy);
        Button& dialogOk = MakeButton("Ok", shade, {350, 250, 100, 60}, ok);
        nav->dialogFocus = {&dialogOk};
        engine.Step(kFrame);
        EXPECT_EQ(Selectable::focused(), c.focusedAtOnce ? &dialogOk : nullptr);
        Key(Key::Return);
        EXPECT_EQ(Selectable::focused(), &dialogOk);
        EXPECT_EQ(ok, c.focusedAtOnce ? 1 : 0) << "one Enter presses a control already shown";
        EXPECT_EQ(dummy, 0);
        (void)other;
        Destroy(shade.object());
        engine.Step(kFrame);
    }
}

// A navigator for a game's panels: it acts only while one of them is up, and only on what
// lies inside the ones shown; the rest of the time the keys belong to the game.
TEST_F(NavigationTest, AScopedNavigatorActsOnlyWhileItsPanelIsUpAndOnlyInsideIt) {
    int ok = 0;
    Image& panel = MakeImage("Panel", canvas, {600, 100, 180, 120});
    Button& panelOk = MakeButton("PanelOk", panel, {640, 130, 100, 60}, ok);
    nav->activeWhile = {&panel.object()};
    struct Case {
        bool shown;
        const Selectable* focusAfterKey;
        int clicks;
    };
    for (const Case& c : {Case{false, nullptr, 0}, Case{true, &panelOk, 1}}) {
        SCOPED_TRACE(c.shown ? "panel up" : "panel hidden");
        ok = 0;
        Selectable::SetFocused(nullptr);
        panel.object().SetActive(c.shown);
        EXPECT_EQ(nav->IsActive(), c.shown);
        Key(Key::Down);
        EXPECT_EQ(Selectable::focused(), c.focusAfterKey) << "the grid outside is never reached";
        Key(Key::Return);
        Key(Key::Right);
        Key(Key::Up);
        EXPECT_EQ(Selectable::focused(), c.focusAfterKey);
        EXPECT_EQ(ok, c.clicks);
        for (auto& row : clicks) {
            for (int n : row) {
                EXPECT_EQ(n, 0);
            }
        }
    }
}

TEST_F(NavigationTest, DisabledControlsAreSkippedAndShowTheirState) {
    grid[0][1]->interactable = false;
    // The first move lands on column 0, and the second passes over the disabled column 1 to reach
    // column 2.
    nav->Move({1, 0});
    nav->Move({1, 0});
    EXPECT_EQ(Selectable::focused(), grid[0][2]);
    EXPECT_EQ(grid[0][1]->state(), SelectionState::Disabled);
}

TEST_F(NavigationTest, TheMouseHighlightsWhatItRestsOn) {
    // The top right button covers x 400 to 500 and y 400 to 460, so this point is its centre.
    events.PointerHover({450, 430});
    EXPECT_EQ(grid[0][2]->state(), SelectionState::Highlighted);
    EXPECT_EQ(grid[0][1]->state(), SelectionState::Normal);
    events.ClearHover();
    EXPECT_EQ(grid[0][2]->state(), SelectionState::Normal);
}

}  // namespace
}  // namespace furrow::test
