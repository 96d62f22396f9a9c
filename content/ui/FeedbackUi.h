#pragma once
// What the HUD shows to answer the player: coin figures that count up to what was paid, and
// the banner of an objective just met.

#include "engine/core/Scene.h"

namespace furrow {
class AudioManager;
class Level_Changer;
class ObjectiveDoneCue;
}  // namespace furrow

namespace furrow::content::detail {

// Under `hudRoot`, across the upper middle of the screen; hidden until played.
ObjectiveDoneCue& BuildObjectiveDoneBanner(Scene& s, SceneObject& hudRoot, AudioManager* audio);

// Puts a counter on every coin figure of the level flow: the balance, the coins paid on the
// way, and the complete panel's earned, reward and balance.
void CountCoinsUp(Level_Changer& changer);

}  // namespace furrow::content::detail
