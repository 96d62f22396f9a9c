/*
 * Draws the interface's icons and rounded sprites in code and builds the themed controls that use
 * them. A shape is an inside test over the unit square; Rasterise samples it into a white sprite
 * with soft edges, and the colour comes later from the Image that shows it. Icon, RoundedBody,
 * RoundedRing and Disc each draw a sprite on first use and keep it in a static, so controls share
 * it. On the scene side, Element turns a Place into a positioned child object, and labels, icons,
 * buttons and scroll views are put together from such children. MakeButton calls StyleStates last,
 * so the focus ring comes after the icon and caption among the button's children.
 */
#include "content/ui/MenuTheme.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/common/FocusRing.h"

namespace furrow::content::theme {

namespace {

constexpr int kIconPixels = 96;
constexpr int kCornerPixels = 32;   // radius of the rounded sprites, in texture pixels
constexpr float kCornerUnits = 18;  // and on screen, in canvas units

// A shape as its inside test over the unit square (v upwards).
using Shape = std::function<bool(float u, float v)>;

bool InCircle(float u, float v, float cx, float cy, float r) {
    return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r;
}
// Works on squared distances, which spares a square root. Both radii count as inside, so a ring
// and a circle that share a radius leave no gap between them.
bool InRing(float u, float v, float cx, float cy, float r0, float r1) {
    const float d2 = (u - cx) * (u - cx) + (v - cy) * (v - cy);
    return d2 <= r1 * r1 && d2 >= r0 * r0;
}
bool InBox(float u, float v, float x0, float y0, float x1, float y1) {
    return u >= x0 && u <= x1 && v >= y0 && v <= y1;
}
// Inside the triangle a, b, c (any winding).
bool InTriangle(float u, float v, Vec2 a, Vec2 b, Vec2 c) {
    // The sign tells on which side of the line p to q the point lies, and zero means on it.
    auto side = [&](Vec2 p, Vec2 q) { return (q.x - p.x) * (v - p.y) - (q.y - p.y) * (u - p.x); };
    const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    // Inside, the three signs agree, all positive for one winding and all negative for the other.
    // Zero counts as neither, so points on an edge are inside.
    return !(neg && pos);
}
// A thick segment from a to b.
bool InStroke(float u, float v, Vec2 a, Vec2 b, float half) {
    const Vec2 ab{b.x - a.x, b.y - a.y};
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // Projects the point onto the segment: t is 0 at a and 1 at b. When a and b coincide the
    // length is zero, so t stays 0 instead of dividing by it and the stroke becomes a disc around
    // a.
    float t = len2 > 0 ? ((u - a.x) * ab.x + (v - a.y) * ab.y) / len2 : 0;
    // Clamping measures points beyond an end from that end, which gives round caps. `half` is half
    // the thickness, so 0.08 draws a stroke 0.16 wide.
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = u - (a.x + ab.x * t), dy = v - (a.y + ab.y * t);
    return dx * dx + dy * dy <= half * half;
}

// White where the shape is, clear elsewhere; 4 x 4 samples a pixel keep the edges soft.
SpritePtr Rasterise(const std::string& name, int size, const Shape& inside, Vec4 border = {}) {
    // The colour is white even where alpha is zero, so a tint shows as given and blending between
    // neighbouring pixels brings no dark fringe into the edges.
    auto texture = std::make_shared<Texture>(name, size, size, Vec4{1, 1, 1, 0});
    texture->Generate([&](int x, int y) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy) {
            for (int sx = 0; sx < 4; ++sx) {
                // Samples sit at the middle of each quarter of a pixel, at 0.125, 0.375, 0.625 and
                // 0.875, so they are spread evenly and none falls on the pixel's border.
                const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4) /
                                static_cast<float>(size);
                const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4) /
                                static_cast<float>(size);
                hits += inside(u, v) ? 1 : 0;
            }
        }
        // Coverage becomes alpha: 16 hits give 1, and an edge that covers 8 of the 16 samples
        // gives 0.5.
        return Vec4{1, 1, 1, static_cast<float>(hits) / 16.0f};
    });
    // Takes a copy of what Create returns, so the border and scale below are set on this sprite
    // alone.
    auto sprite = std::make_shared<Sprite>(*Sprite::Create(name, texture));
    sprite->border = border;
    // Corners drawn at kCornerUnits whatever the texture's size.
    sprite->pixelsPerUnit = border.x > 0 ? 100.0f * border.x / kCornerUnits : 100;
    return sprite;
}

// Finds the nearest point of the inner square from r to 1 - r and asks whether it is within r.
// With r = 0.485, (0.02, 0.5) is 0.465 away and inside, while (0.02, 0.02) is about 0.66 from its
// corner centre and outside. r must not exceed 0.5, or the clamp bounds cross.
bool InRoundedSquare(float u, float v, float r) {
    const float cx = std::clamp(u, r, 1 - r), cy = std::clamp(v, r, 1 - r);
    return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r;
}

// The flags are captured by value because the returned test runs after this call has ended. `corn`
// matters only for a harvester. The tractor faces right, the harvesters left.
Shape Vehicle(bool harvester, bool corn) {
    return [harvester, corn](float u, float v) {
        if (!harvester) {
            // Tractor: big rear wheel, small front wheel, cab and bonnet.
            return InCircle(u, v, 0.30f, 0.30f, 0.20f) || InCircle(u, v, 0.76f, 0.24f, 0.13f) ||
                   InBox(u, v, 0.18f, 0.46f, 0.48f, 0.84f) ||
                   InBox(u, v, 0.40f, 0.36f, 0.88f, 0.56f);
        }
        const bool body =
            InBox(u, v, 0.22f, 0.30f, 0.80f, 0.66f) || InBox(u, v, 0.46f, 0.66f, 0.74f, 0.88f) ||
            InCircle(u, v, 0.34f, 0.24f, 0.14f) || InCircle(u, v, 0.70f, 0.22f, 0.10f);
        // The header in front: a reel for wheat, snouts for corn.
        const bool header = corn ? InTriangle(u, v, {0.04f, 0.16f}, {0.22f, 0.16f}, {0.22f, 0.44f})
                                 : InBox(u, v, 0.04f, 0.14f, 0.20f, 0.46f);
        return body || header;
    };
}

// A speaker with its sound waves, or struck through.
Shape Speaker(bool on) {
    return [on](float u, float v) {
        const bool speaker = InBox(u, v, 0.1f, 0.36f, 0.28f, 0.64f) ||
                             InTriangle(u, v, {0.22f, 0.5f}, {0.52f, 0.16f}, {0.52f, 0.84f});
        if (on) {
            // The rings are centred at 0.5, inside the cone; keeping only u above 0.6 leaves the
            // arcs on the right and stops the rings from running over the speaker.
            const bool waves = (InRing(u, v, 0.5f, 0.5f, 0.16f, 0.23f) ||
                                InRing(u, v, 0.5f, 0.5f, 0.30f, 0.37f)) &&
                               u > 0.6f;
            return speaker || waves;
        }
        return speaker || InStroke(u, v, {0.62f, 0.34f}, {0.88f, 0.66f}, 0.05f) ||
               InStroke(u, v, {0.62f, 0.66f}, {0.88f, 0.34f}, 0.05f);
    };
}

Shape Padlock() {
    return [](float u, float v) {
        // The shackle is the upper half of a ring centred on the body's top edge. The two small
        // boxes continue its sides, from 0.24 to 0.34 and from 0.66 to 0.76, down into the body so
        // that no seam shows at the join.
        return InBox(u, v, 0.2f, 0.1f, 0.8f, 0.56f) ||
               (InRing(u, v, 0.5f, 0.56f, 0.16f, 0.26f) && v >= 0.56f) ||
               (InBox(u, v, 0.24f, 0.5f, 0.34f, 0.58f)) || (InBox(u, v, 0.66f, 0.5f, 0.76f, 0.58f));
    };
}

Shape ShapeOf(IconId id) {
    switch (id) {
        case IconId::Coin:
            return [](float u, float v) {
                // A rimmed coin with a stamped centre.
                return (InCircle(u, v, 0.5f, 0.5f, 0.44f) &&
                        !InRing(u, v, 0.5f, 0.5f, 0.30f, 0.35f) &&
                        !InCircle(u, v, 0.5f, 0.5f, 0.14f));
            };
        case IconId::Lock:
            return Padlock();
        case IconId::SoundOn:
        case IconId::SoundOff:
            return Speaker(id == IconId::SoundOn);
        case IconId::Settings:
            return [](float u, float v) {
                const float a = std::atan2(v - 0.5f, u - 0.5f);
                // The outer radius switches with the angle: cos(8a) peaks eight times a turn,
                // giving eight teeth. It stays above 0.2 for about 9.8 degrees either side of a
                // peak, so a tooth takes some 20 of its 45 degrees.
                const float teeth = std::cos(a * 8) > 0.2f ? 0.44f : 0.34f;
                return InRing(u, v, 0.5f, 0.5f, 0.14f, teeth);
            };
        case IconId::Back:
            return [](float u, float v) {
                return InStroke(u, v, {0.62f, 0.16f}, {0.3f, 0.5f}, 0.08f) ||
                       InStroke(u, v, {0.3f, 0.5f}, {0.62f, 0.84f}, 0.08f);
            };
        case IconId::Next:
            return [](float u, float v) {
                return InStroke(u, v, {0.38f, 0.16f}, {0.7f, 0.5f}, 0.08f) ||
                       InStroke(u, v, {0.7f, 0.5f}, {0.38f, 0.84f}, 0.08f);
            };
        case IconId::Play:
            return [](float u, float v) {
                return InTriangle(u, v, {0.28f, 0.14f}, {0.28f, 0.86f}, {0.86f, 0.5f});
            };
        case IconId::Close:
            return [](float u, float v) {
                return InStroke(u, v, {0.2f, 0.2f}, {0.8f, 0.8f}, 0.08f) ||
                       InStroke(u, v, {0.2f, 0.8f}, {0.8f, 0.2f}, 0.08f);
            };
        case IconId::Tractor:
            return Vehicle(false, false);
        case IconId::WheatHarvester:
            return Vehicle(true, false);
        case IconId::CornHarvester:
            return Vehicle(true, true);
        case IconId::Hitch:
            // A hook and chain link.
            return [](float u, float v) {
                return InRing(u, v, 0.36f, 0.62f, 0.12f, 0.22f) ||
                       InRing(u, v, 0.64f, 0.38f, 0.12f, 0.22f);
            };
        case IconId::Start:
            return [](float u, float v) {
                // The box cuts the ring open at the top from 0.38 to 0.62, and the bar from 0.45
                // to 0.55 stands in the opening with 0.07 clear on either side.
                return (InRing(u, v, 0.5f, 0.46f, 0.26f, 0.36f) &&
                        !InBox(u, v, 0.38f, 0.6f, 0.62f, 1)) ||
                       InBox(u, v, 0.45f, 0.5f, 0.55f, 0.9f);
            };
        case IconId::Brake:
            return [](float u, float v) {
                return InRing(u, v, 0.5f, 0.5f, 0.30f, 0.42f) ||
                       InBox(u, v, 0.28f, 0.44f, 0.72f, 0.56f);
            };
        case IconId::Pause:
            return [](float u, float v) {
                return InBox(u, v, 0.26f, 0.2f, 0.42f, 0.8f) ||
                       InBox(u, v, 0.58f, 0.2f, 0.74f, 0.8f);
            };
        case IconId::Help:
            return [](float u, float v) {
                // Dropping the lower left quarter of the ring leaves the bow of a question mark.
                // The stem starts at 0.46, overlapping the ring's lowest part, and the dot sits
                // apart below it.
                return (InRing(u, v, 0.5f, 0.62f, 0.12f, 0.24f) && !(u < 0.5f && v < 0.62f)) ||
                       InBox(u, v, 0.44f, 0.3f, 0.56f, 0.46f) || InCircle(u, v, 0.5f, 0.16f, 0.07f);
            };
        case IconId::Count:
            break;
    }
    // An id without a shape is inside nowhere and would come out as a fully clear sprite.
    return [](float, float) { return false; };
}

// Indexed by the value of IconId, so the order must follow the enum. The names go to the texture
// and the sprite.
constexpr const char* kIconNames[] = {
    "CoinIcon",           "LockIcon",          "SoundOnIcon", "SoundOffIcon", "SettingsIcon",
    "BackIcon",           "NextIcon",          "PlayIcon",    "CloseIcon",    "TractorIcon",
    "WheatHarvesterIcon", "CornHarvesterIcon", "HitchIcon",   "StartIcon",    "BrakeIcon",
    "PauseIcon",          "HelpIcon"};
// Catches a name left out or added, since the array takes its length from the list, but not two
// names that have changed places.
static_assert(std::size(kIconNames) == static_cast<size_t>(IconId::Count));

}  // namespace

SpritePtr Icon(IconId id) {
    static std::array<SpritePtr, static_cast<size_t>(IconId::Count)> icons;
    const size_t i = static_cast<size_t>(id);
    // IconId::Count, which button styles use for "no icon", lands here and gives no sprite.
    if (i >= icons.size()) {
        return nullptr;
    }
    // Drawn on first request only. Later callers get the same sprite, so colour belongs on the
    // Image and not on the sprite.
    if (!icons[i]) {
        icons[i] = Rasterise(kIconNames[i], kIconPixels, ShapeOf(id));
    }
    return icons[i];
}

SpritePtr RoundedBody() {
    // The side is 66 pixels: two 32 pixel corners and 2 in the middle to stretch. The radius 0.485
    // is 32 of those 66 pixels, so the curve ends where the border does; changing one without the
    // other would put part of the curve in the stretched middle.
    static const SpritePtr body = Rasterise(
        "RoundedBody", kCornerPixels * 2 + 2,
        [](float u, float v) { return InRoundedSquare(u, v, 0.485f); },
        Vec4{kCornerPixels, kCornerPixels, kCornerPixels, kCornerPixels});
    return body;
}

SpritePtr RoundedRing() {
    static const SpritePtr ring = Rasterise(
        "RoundedRing", kCornerPixels * 2 + 2,
        [](float u, float v) {
            // The hole is a smaller rounded square: 0.09 to 0.91 is mapped back onto 0 to 1 before
            // the test. That leaves a band of 0.09 * 66, about 6 pixels, or some 3.3 canvas units
            // on screen. Size and border equal RoundedBody's, so the two sprites can be swapped on
            // one sliced image.
            return InRoundedSquare(u, v, 0.485f) &&
                   !(u > 0.09f && u < 0.91f && v > 0.09f && v < 0.91f &&
                     InRoundedSquare((u - 0.09f) / 0.82f, (v - 0.09f) / 0.82f, 0.45f));
        },
        Vec4{kCornerPixels, kCornerPixels, kCornerPixels, kCornerPixels});
    return ring;
}

SpritePtr Disc() {
    // A radius of 0.49 rather than 0.5 leaves a little over half a pixel clear at the sides, so
    // the soft edge isn't cut off.
    static const SpritePtr disc =
        Rasterise("Disc", 64, [](float u, float v) { return InCircle(u, v, 0.5f, 0.5f, 0.49f); });
    return disc;
}

// Both anchors are the same point, so `size` is the element's real size and doesn't follow the
// parent's.
Place At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    return {anchor, anchor, pivot, position, size};
}

Place Fill(float inset) {
    // With the anchors at opposite corners the size is a difference from the parent's. Fill(6)
    // gives -12, which a centred pivot shares out as 6 on each side.
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-2 * inset, -2 * inset}};
}

SceneObject& Element(Scene& s, std::string name, SceneObject& parent, const Place& p) {
    SceneObject& o = s.CreateObject(std::move(name), &parent.transform());
    RectTransform& r = RectTransform::Ensure(o);
    r.anchorMin = p.anchorMin;
    r.anchorMax = p.anchorMax;
    r.pivot = p.pivot;
    r.anchoredPosition = p.position;
    r.sizeDelta = p.size;
    return o;
}

SceneObject& MakeCanvas(Scene& s, std::string name, int sortOrder) {
    SceneObject& o = s.CreateObject(std::move(name));
    RectTransform::Ensure(o);
    auto& canvas = o.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    canvas.referenceResolution = kReference;
    // Halfway between width and height: a wide phone and a tall tablet both stay readable.
    canvas.matchWidthOrHeight = 0.5f;
    return o;
}

Image& RoundedPanel(SceneObject& o, Vec4 colour, bool catchesPointer) {
    auto& image = o.AddComponent<Image>();
    image.sprite = RoundedBody();
    // Slicing keeps the corners at their size while the middle stretches, so one sprite serves
    // panels of different sizes.
    image.type = ImageType::Sliced;
    image.color = colour;
    image.raycastTarget = catchesPointer;
    return image;
}

SceneObject& Shade(Scene& s, std::string name, SceneObject& parent) {
    SceneObject& o = Element(s, std::move(name), parent, Fill());
    auto& image = o.AddComponent<Image>();
    image.color = kShade;
    // Catches the pointer, so what lies behind the shade isn't pressed through it.
    image.raycastTarget = true;
    return o;
}

Image& IconImage(Scene& s, SceneObject& parent, std::string name, IconId icon, const Place& p,
                 Vec4 colour) {
    SceneObject& o = Element(s, std::move(name), parent, p);
    auto& image = o.AddComponent<Image>();
    image.sprite = Icon(icon);
    // Icons are drawn square; this keeps them so in a wide or tall place, such as an icon filling
    // a wide button.
    image.preserveAspect = true;
    image.color = colour;
    // Lets the pointer through to the panel beneath, which is what takes a button's clicks.
    image.raycastTarget = false;
    return image;
}

Text& Label(Scene& s, SceneObject& parent, std::string name, std::string text, float size,
            TextAnchor alignment, const Place& p, Vec4 colour) {
    SceneObject& o = Element(s, std::move(name), parent, p);
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = alignment;
    t.color = colour;
    t.raycastTarget = false;
    return t;
}

void StyleStates(Scene& s, Selectable& control) {
    // Tints multiply: the body rests a little below its colour so hover can brighten it.
    control.colors.normalColor = {0.9f, 0.9f, 0.9f, 1};
    control.colors.highlightedColor = {1, 1, 1, 1};
    control.colors.selectedColor = {1, 1, 1, 1};
    control.colors.pressedColor = {0.68f, 0.68f, 0.68f, 1};
    control.colors.disabledColor = {0.55f, 0.55f, 0.55f, 0.55f};
    // Stretched over the control with 14 added to its size, so the ring stands 7 units outside
    // each edge.
    SceneObject& ringObj = Element(s, control.object().name() + "Focus", control.object(),
                                   {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {14, 14}});
    Image& ring = RoundedPanel(ringObj, kCream, false);
    // Replaces the filled body that RoundedPanel has just set; the slicing and tint stay.
    ring.sprite = RoundedRing();
    ring.SetEnabled(false);
    auto& focus = ringObj.AddComponent<FocusRing>();
    focus.control = &control;
    focus.ring = &ring;
}

Button& MakeButton(Scene& s, SceneObject& parent, const std::string& name, std::string caption,
                   const Place& p, const ButtonStyle& style, std::function<void()> onClick) {
    SceneObject& o = Element(s, name, parent, p);
    RoundedPanel(o, style.colour, true);
    auto& button = o.AddComponent<Button>();
    // An empty function is not added as a listener, so a button may be made without an action.
    if (onClick) {
        button.onClick.AddListener(std::move(onClick));
    }
    const bool hasIcon = style.icon != IconId::Count;
    // A button stretched vertically has a height difference of zero or less here instead of a
    // height, so the icon and margins are then worked out for 64.
    const float h = p.size.y > 0 ? p.size.y : 64;
    if (hasIcon && caption.empty()) {
        // At a height of 64 the inset is about 11.5, leaving some 41 units for the icon.
        IconImage(s, o, name + "Icon", style.icon, Fill(h * 0.18f), style.textColour);
    } else if (hasIcon) {
        // At a height of 64 the icon is 38.4 wide and its position is 12.8 + 19.2 = 32 from the
        // left edge.
        const float iconSize = h * 0.6f;
        IconImage(s, o, name + "Icon", style.icon,
                  At({0, 0.5f}, {h * 0.2f + iconSize / 2, 0}, {iconSize, iconSize}),
                  style.textColour);
        // The shift of 0.4h and the width cut of 0.8h cancel out on the right and add up on the
        // left: the label runs from 0.8h, where the icon ends, to the button's right edge. The
        // caption is centred in that space, not in the whole button.
        Label(s, o, name + "Label", std::move(caption), style.textSize, TextAnchor::MiddleCenter,
              {{0, 0}, {1, 1}, {0.5f, 0.5f}, {h * 0.4f, 0}, {-h * 0.8f, 0}}, style.textColour);
    } else {
        Label(s, o, name + "Label", std::move(caption), style.textSize, TextAnchor::MiddleCenter,
              Fill(6), style.textColour);
    }
    StyleStates(s, button);
    return button;
}

ScrollRect& ScrollView(Scene& s, SceneObject& parent, const std::string& name, const Place& p) {
    constexpr float kBarWidth = 8;
    constexpr float kBarGap = 14;  // between the text and the bar
    constexpr float kRingGrowth = 14;
    SceneObject& well = Element(s, name, parent, p);
    auto& back = well.AddComponent<Image>();
    back.color = {0, 0, 0, 0.18f};
    back.raycastTarget = true;  // the wheel and a drag work on its empty parts too
    auto& view = well.AddComponent<ScrollRect>();
    // No tint on the well when its state changes; the ring made below marks the focus.
    view.transition = SelectableTransition::None;

    const float barSpace = kBarWidth + kBarGap;
    // Hung from the well's top edge with its pivot there, so added height extends downwards; the
    // height starts at zero. Across, the shift of -11 and the size of -58 leave 18 units free on
    // the left and 40 on the right, where the bar stands.
    SceneObject& content =
        Element(s, name + "Content", well,
                {{0, 1}, {1, 1}, {0.5f, 1}, {-barSpace / 2, 0}, {-barSpace - 36, 0}});
    view.content = &RectTransform::Ensure(content);

    // The bar takes the strip from 8 to 16 units inside the right edge and stops 10 short of the
    // top and the bottom. Neither track nor handle is a raycast target, so a pointer over them
    // reaches the well.
    SceneObject& track =
        Element(s, name + "Bar", well, {{1, 0}, {1, 1}, {1, 0.5f}, {-8, 0}, {kBarWidth, -20}});
    RoundedPanel(track, kBark, false);
    SceneObject& handle = Element(s, "Handle", track, Fill());
    RoundedPanel(handle, kWheat, false);
    view.scrollbarTrack = &RectTransform::Ensure(track);
    view.scrollbarHandle = &RectTransform::Ensure(handle);

    // The ring sits beside the well, not in it: the well clips what it holds.
    const Vec2 grow{kRingGrowth, kRingGrowth};
    // Growing an element moves its edges about its pivot, so the position is corrected to put 7
    // units on each side. For a pivot of (0, 1) the shift is (-7, 7); for a centred pivot it is
    // zero.
    const Place ringPlace{
        p.anchorMin, p.anchorMax, p.pivot,
        p.position + Vec2{(p.pivot.x - 0.5f) * grow.x, (p.pivot.y - 0.5f) * grow.y}, p.size + grow};
    SceneObject& ringObj = Element(s, name + "Focus", parent, ringPlace);
    Image& ring = RoundedPanel(ringObj, kCream, false);
    ring.sprite = RoundedRing();
    ring.SetEnabled(false);
    auto& focus = ringObj.AddComponent<FocusRing>();
    focus.control = &view;
    focus.ring = &ring;
    return view;
}

}  // namespace furrow::content::theme
