// The main of every test program. Each test starts, and leaves, as a new run of the game
// would: the cross-scene state (the menu's selection, the front end's first visit, the
// tilt sensor, the desktop hook) is reset around every test, so no test inherits what
// another one chose and no hook outlives the fixture it points into.

#include <gtest/gtest.h>

#include "game/state/GameState.h"

namespace {

class FreshGameState : public ::testing::EmptyTestEventListener {
public:
    // Before the fixture is built, and after it is gone.
    void OnTestStart(const ::testing::TestInfo& /*test*/) override { furrow::gameState.Reset(); }
    void OnTestEnd(const ::testing::TestInfo& /*test*/) override { furrow::gameState.Reset(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameState);
    return RUN_ALL_TESTS();
}
