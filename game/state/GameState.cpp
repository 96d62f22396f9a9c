/*
 * Defines the shared state and resets it in place, keeping references bound.
 */
#include "game/state/GameState.h"

namespace furrow {

GameState gameState;

void GameState::Reset() {
    *this = GameState{};
}

}  // namespace furrow
