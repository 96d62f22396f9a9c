#pragma once
// The game's one look for every screen: a palette of field and harvest colours, a type
// scale, rounded panels and buttons (nine-sliced from a procedural corner, so any size
// keeps its radius), white icons drawn procedurally and tinted where they are used, and
// the builder helpers the splash, the menu and the HUD share.
//
// Buttons show their states: hover brightens, a press darkens, disabled fades, and the
// keyboard or pad focus draws a ring around the button.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLayout.h"

namespace furrow {
class Button;
class Image;
class Scene;
class SceneObject;
class ScrollRect;
class Selectable;
class Text;
}  // namespace furrow

namespace furrow::content::theme {

// Palette.
inline constexpr Vec4 kInk{0.10f, 0.09f, 0.07f, 0.92f};   // panels over the scene
inline constexpr Vec4 kSoil{0.23f, 0.16f, 0.11f, 1};      // deep panel, backdrop
inline constexpr Vec4 kBark{0.36f, 0.25f, 0.17f, 1};      // raised card
inline constexpr Vec4 kWheat{0.96f, 0.72f, 0.20f, 1};     // primary action, coins
inline constexpr Vec4 kLeaf{0.34f, 0.66f, 0.28f, 1};      // go, unlocked
inline constexpr Vec4 kBarn{0.78f, 0.24f, 0.18f, 1};      // stop, locked, brake
inline constexpr Vec4 kSky{0.38f, 0.62f, 0.86f, 1};       // settings, information
inline constexpr Vec4 kStone{0.52f, 0.50f, 0.47f, 1};     // neutral, secondary
inline constexpr Vec4 kCream{0.99f, 0.96f, 0.88f, 1};     // text on dark
inline constexpr Vec4 kDimText{0.82f, 0.77f, 0.68f, 1};   // secondary text
inline constexpr Vec4 kDarkText{0.16f, 0.11f, 0.07f, 1};  // text on light buttons
inline constexpr Vec4 kShade{0.0f, 0.0f, 0.0f, 0.62f};    // dims what a dialog covers

// Type scale, in canvas units of the 1280 x 720 reference layout.
inline constexpr float kTitleSize = 56;
inline constexpr float kHeadingSize = 38;
inline constexpr float kButtonSize = 28;
inline constexpr float kBodySize = 24;
inline constexpr float kSmallSize = 19;

inline constexpr Vec2 kReference{1280, 720};

enum class IconId {
    Coin,
    Lock,
    SoundOn,
    SoundOff,
    Settings,
    Back,
    Next,
    Play,
    Close,
    Tractor,
    WheatHarvester,
    CornHarvester,
    Hitch,
    Start,
    Brake,
    Pause,
    Help,
    Count
};

SpritePtr Icon(IconId id);
// Rounded corners, nine-sliced; radius in canvas units.
SpritePtr RoundedBody();
SpritePtr RoundedRing();
SpritePtr Disc();

struct Place {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100, 100};
};
Place At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
Place Fill(float inset = 0);

SceneObject& Element(Scene& s, std::string name, SceneObject& parent, const Place& p);
SceneObject& MakeCanvas(Scene& s, std::string name, int sortOrder);

// A rounded panel; catches the pointer so touches do not fall through to what it covers.
Image& RoundedPanel(SceneObject& o, Vec4 colour, bool catchesPointer = true);
// A full-screen shade that dims and blocks what lies behind a dialog.
SceneObject& Shade(Scene& s, std::string name, SceneObject& parent);
Image& IconImage(Scene& s, SceneObject& parent, std::string name, IconId icon, const Place& p,
                 Vec4 colour = kCream);
Text& Label(Scene& s, SceneObject& parent, std::string name, std::string text, float size,
            TextAnchor alignment = TextAnchor::MiddleCenter, const Place& p = Fill(),
            Vec4 colour = kCream);

struct ButtonStyle {
    Vec4 colour = kWheat;
    Vec4 textColour = kDarkText;
    float textSize = kButtonSize;
    // Without a caption the icon fills the button.
    IconId icon = IconId::Count;
};
inline ButtonStyle Primary(IconId icon = IconId::Count) {
    return {kWheat, kDarkText, kButtonSize, icon};
}
inline ButtonStyle Secondary(IconId icon = IconId::Count) {
    return {kStone, kCream, kButtonSize, icon};
}
inline ButtonStyle Go(IconId icon = IconId::Count) {
    return {kLeaf, kCream, kButtonSize, icon};
}
inline ButtonStyle Danger(IconId icon = IconId::Count) {
    return {kBarn, kCream, kButtonSize, icon};
}
inline ButtonStyle Info(IconId icon = IconId::Count) {
    return {kSky, kCream, kButtonSize, icon};
}

// A rounded button with its caption and icon, its state tints and its focus ring.
Button& MakeButton(Scene& s, SceneObject& parent, const std::string& name, std::string caption,
                   const Place& p, const ButtonStyle& style, std::function<void()> onClick);
// Gives an existing control the theme's state tints and a focus ring.
void StyleStates(Scene& s, Selectable& control);

// A scroll view: a faint well that clips what it holds, a thin scroll bar at its right
// edge and a focus ring around it. Its content (view.content) comes back empty, as wide as
// the well less the bar, hanging from the top; fill it and the view scrolls it.
ScrollRect& ScrollView(Scene& s, SceneObject& parent, const std::string& name, const Place& p);

}  // namespace furrow::content::theme
