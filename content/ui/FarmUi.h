#pragma once
// The farm scene's user interface, for FarmSceneBuilder: the canvases and what the level
// manager needs on them, the HUD with its touch controls, and the level frame's panels.
// Layouts are made for 1280 x 720 and scale with the screen.

#include <functional>

#include "content/scenes/FarmSceneBuilder.h"

namespace furrow {
class AudioManager;
class Level_Manager;
class PauseMenu;
class QuitConfirm;
class Scene;
class SceneObject;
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

// The settings panel on a canvas of its own, hidden; the level's pause panels and the main
// menu open the same one. BACK hides it, or does `onBack` when given.
SceneObject& BuildSettingsPanel(Scene& s, std::function<void()> onBack = {});
// The question a pause panel's QUIT asks, laid over the panel, hidden; STAY is picked out
// when it opens. Added after the panel's other children, so it draws over them.
QuitConfirm& AddQuitQuestion(Scene& s, SceneObject& pausePanel);
// What the QUIT button of a pause panel does: asks the panel's question.
std::function<void()> AskToQuit(SceneObject& pausePanel);
// Settings and quit buttons at the top of a pause panel.
void AddSettingsAndQuit(Scene& s, SceneObject& pausePanel, SceneObject& settings);
// The sandbox's pause overlay (resume, restart, settings, quit), hidden, with its settings
// panel.
PauseMenu& BuildPauseOverlay(Scene& s);

}  // namespace furrow::content::detail
