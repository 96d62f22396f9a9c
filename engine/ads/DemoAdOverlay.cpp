/*
 * Mirrors the state of the demo services into interface panels. Build makes a canvas with a banner
 * layer and one full-screen panel and hands both to the component. OnAfterUpdate then pulls the
 * placeholders from the services, fits a growing pool of banner panels to them and switches the
 * full-screen panel on or off. A tap on the close control goes back to the service that is
 * showing, and the panel follows at the next update. The panels are only a picture: what they show
 * is rewritten from the services, so change it there.
 */
#include "engine/ads/DemoAdOverlay.h"

#include <optional>

#include "engine/ads/DemoAdService.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace furrow {
namespace {

constexpr Vec4 kBannerColor{0.96f, 0.84f, 0.36f, 1};
constexpr Vec4 kBannerTextColor{0.16f, 0.12f, 0.04f, 1};
constexpr Vec4 kFullColor{0.05f, 0.06f, 0.09f, 0.97f};
constexpr Vec4 kFullTextColor{0.96f, 0.94f, 0.88f, 1};
constexpr Vec4 kCloseColor{0.85f, 0.28f, 0.22f, 1};

// Placed by its lower-left corner, in pixels: the overlay's canvas is one unit a pixel.
void Place(RectTransform& rt, const AdRect& r) {
    // With both anchors on one point, sizeDelta is the size itself; with the anchors apart it
    // would be added to the parent's span, as in Stretch.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.width, r.height};
}

// Fills the parent less `inset` on each side. The anchors sit at opposite corners, so sizeDelta is
// added to the parent's size: an inset of {48, 48} gives {-96, -96}, which the centred pivot
// splits evenly.
void Stretch(RectTransform& rt, Vec2 inset = {}) {
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {-2 * inset.x, -2 * inset.y};
}

Text& AddLabel(Scene& scene, SceneObject& parent, float size, Vec4 color, Vec2 inset) {
    // PanelText finds the label by this name, so change the two together.
    SceneObject& o = scene.CreateObject("Label", &parent.transform());
    Stretch(RectTransform::Ensure(o), inset);
    auto& t = o.AddComponent<Text>();
    t.fontSize = size;
    // The size asked for is the upper limit: longer text may shrink, down to 8, to fit its panel.
    t.bestFit = true;
    t.minFontSize = 8;
    t.maxFontSize = static_cast<int>(size);
    t.alignment = TextAnchor::MiddleCenter;
    t.richText = false;
    // Lets taps through to the image or button behind the text.
    t.raycastTarget = false;
    t.color = color;
    return t;
}

}  // namespace

DemoAdOverlay& DemoAdOverlay::Build(Scene& scene,
                                    std::vector<std::shared_ptr<DemoAdService>> services) {
    SceneObject& root = scene.CreateObject("DemoAdverts");
    RectTransform::Ensure(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = kSortOrder;
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas.constantScaleFactor = 1;

    // Two layers, so a full-screen advert covers the banners whatever order they came in.
    SceneObject& banners = scene.CreateObject("Banners", &root.transform());
    Stretch(RectTransform::Ensure(banners));

    SceneObject& full = scene.CreateObject("FullScreenAdvert", &root.transform());
    Stretch(RectTransform::Ensure(full));
    full.AddComponent<Image>().color = kFullColor;  // catches every tap meant for the game
    Text& fullLabel = AddLabel(scene, full, 40, kFullTextColor, {48, 48});

    SceneObject& close = scene.CreateObject("Close", &full.transform());
    RectTransform& closeRect = RectTransform::Ensure(close);
    // Hung from the top-right corner, so negative offsets move it inward. In a 1280x720 window it
    // covers x 1124 to 1264 and y 648 to 704.
    closeRect.anchorMin = closeRect.anchorMax = closeRect.pivot = {1, 1};
    closeRect.anchoredPosition = {-16, -16};
    closeRect.sizeDelta = {140, 56};
    close.AddComponent<Image>().color = kCloseColor;
    auto& button = close.AddComponent<Button>();
    AddLabel(scene, close, 26, kFullTextColor, {8, 4}).text = "Close";

    auto& overlay = root.AddComponent<DemoAdOverlay>();
    overlay._services = std::move(services);
    overlay._bannerLayer = &banners;
    overlay._full = {&full, &fullLabel};
    overlay._close = &button;
    button.onClick.AddListener(overlay, &DemoAdOverlay::CloseFullScreen);
    full.SetActive(false);
    return overlay;
}

// The new panel has no place and no text yet; OnAfterUpdate sets both in the same pass that asks
// for it.
DemoAdOverlay::Panel DemoAdOverlay::MakeBanner() {
    Scene& scene = object().scene();
    SceneObject& o = scene.CreateObject("BannerAdvert", &_bannerLayer->transform());
    RectTransform::Ensure(o);
    o.AddComponent<Image>().color = kBannerColor;
    return {&o, &AddLabel(scene, o, 18, kBannerTextColor, {6, 4})};
}

void DemoAdOverlay::OnAfterUpdate() {
    const Vec2 screen = Screen::size();
    // Panels are matched to banners by index, not by advert, so one panel may carry different
    // adverts over time. If three banners drop to one, the pool keeps three panels and the last
    // two are switched off below.
    size_t used = 0;
    std::optional<AdPlaceholder> full;
    for (const auto& service : _services) {
        // Must come before placeholders(), which works out the rectangles from this size; a
        // resized window then moves its banners in the same frame.
        service->SetScreenSize(screen);
        for (const AdPlaceholder& p : service->placeholders()) {
            // The list also holds the full-screen advert, which is taken from fullScreen() below
            // instead.
            if (p.format != AdFormat::Banner) {
                continue;
            }
            if (used == _banners.size()) {
                _banners.push_back(MakeBanner());
            }
            Panel& panel = _banners[used++];
            Place(*panel.root->GetComponent<RectTransform>(), p.rect);
            panel.label->text = p.text;
            if (!panel.root->activeSelf()) {
                panel.root->SetActive(true);
            }
        }
        // The first service with a full-screen advert wins. CloseFullScreen searches in the same
        // order, so the button closes the advert the player sees.
        if (!full) {
            full = service->fullScreen();
        }
    }
    for (size_t i = used; i < _banners.size(); ++i) {
        if (_banners[i].root->activeSelf()) {
            _banners[i].root->SetActive(false);
        }
    }
    if (full) {
        _full.label->text = full->text;
    }
    if (_full.root->activeSelf() != full.has_value()) {
        _full.root->SetActive(full.has_value());
    }
}

void DemoAdOverlay::CloseFullScreen() {
    for (const auto& service : _services) {
        if (service->fullScreen()) {
            service->CloseFullScreen();
            // One tap closes one advert; if a later service is showing too, its advert takes the
            // panel at the next update.
            return;
        }
    }
}

std::vector<const SceneObject*> DemoAdOverlay::bannerPanels() const {
    std::vector<const SceneObject*> out;
    for (const Panel& p : _banners) {
        if (p.root->activeSelf()) {
            out.push_back(p.root);
        }
    }
    return out;
}

std::string DemoAdOverlay::PanelText(const SceneObject& panel) {
    const SceneObject* label = nullptr;
    // Looks at direct children only. The full-screen panel's close control has a label of its own
    // one level deeper, so its "Close" is not picked up.
    for (const Transform* child : panel.transform().children()) {
        if (child->object().name() == "Label") {
            label = &child->object();
            break;
        }
    }
    const Text* text = label ? label->GetComponent<Text>() : nullptr;
    return text ? text->text : std::string();
}

}  // namespace furrow
