#pragma once
// DemoAdOverlay: draws the placeholder adverts of demo services in the game window, above
// everything else: each visible banner as a panel at its slot's place and size, and a
// full-screen advert as a panel over the whole window with a close control. Closing a
// rewarded video before it has run its length forfeits the reward, as with a real one.
//
//   DemoAdOverlay::Build(engine.scenes().persistent(), {demo, demoFallback});

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace furrow {

class Button;
class DemoAdService;
class Image;
class Scene;
class SceneObject;
class Text;

class DemoAdOverlay : public Component {
public:
    // Above the game's canvases and the notice strip.
    static constexpr int kSortOrder = 200;

    // A canvas in `scene` holding the overlay. Build it in the scene kept across loads, so
    // adverts stay on screen through scene changes.
    static DemoAdOverlay& Build(Scene& scene, std::vector<std::shared_ptr<DemoAdService>> services);

    // After the game's updates, so what it asked for this frame is on screen this frame.
    void OnAfterUpdate() override;

    // Banner panels on screen now, in the order of the services and their banners.
    std::vector<const SceneObject*> bannerPanels() const;
    // The full-screen panel, whether or not it is shown, and its close control.
    SceneObject* fullScreenPanel() const { return _full.root; }
    Button* closeButton() const { return _close; }
    // The text on a panel (banner or full screen); empty for anything else.
    static std::string PanelText(const SceneObject& panel);

private:
    struct Panel {
        SceneObject* root = nullptr;
        Text* label = nullptr;
    };
    Panel MakeBanner();
    void CloseFullScreen();

    std::vector<std::shared_ptr<DemoAdService>> _services;
    SceneObject* _bannerLayer = nullptr;
    std::vector<Panel> _banners;
    Panel _full;
    Button* _close = nullptr;
};

}  // namespace furrow
