#pragma once
// The farm scene's user interface, for FarmSceneBuilder: the canvases and what the level
// manager needs on them, the HUD with its touch controls, and the level frame's panels.
// Layouts are made for 1280 x 720 and scale with the screen.

#include "content/FarmSceneBuilder.h"

namespace furrow {
class AudioManager;
class Level_Manager;
class Scene;
}  // namespace furrow

namespace furrow::content::detail {

// Canvases (playerUI[0] the game canvas, playerUI[1] the damage-number canvas), both
// banners, the fade image and the damage-number template.
void BuildLevelManagerUi(Scene& s, Level_Manager& level, AudioManager& audio);

// vHUDController with its banner and counter slots, indicators, vehicle selector and the
// touch controls, on the game canvas. Fills out.hud and out.touch.
void BuildHud(Scene& s, Level_Manager& level, FarmScene& out);

// Level_Changer with the pause, failed, complete, objective and help panels, the mask, the
// clock and coin texts and the loading screen. Fills out.levelChanger.
void BuildLevelFlow(Scene& s, Level_Manager& level, FarmScene& out);

}  // namespace furrow::content::detail
