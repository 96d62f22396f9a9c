#pragma once
// An engine with the UI event system, an 800 × 600 screen and helpers that place
// elements by their screen rectangle.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"

namespace furrow::test {

class UiTest : public ::testing::Test {
protected:
    UiTest() { Screen::SetSize(800, 600); }
    ~UiTest() override {
        Screen::SetSize(static_cast<int>(_savedScreen.x), static_cast<int>(_savedScreen.y));
    }

    Scene& scene() { return engine.scenes().active(); }

    // Canvas units equal pixels at the 800 × 600 screen.
    Canvas& MakeCanvas(const std::string& name, int sortOrder = 0) {
        Canvas& c = scene().CreateObject(name).AddComponent<Canvas>();
        c.referenceResolution = {800, 600};
        c.sortOrder = sortOrder;
        return c;
    }
    // Anchored at the parent's lower-left corner with the pivot there too, so
    // `placement` is the rect relative to the parent's lower-left corner.
    RectTransform& MakeRect(const std::string& name, Component& parent, Rect placement) {
        SceneObject& o = scene().CreateObject(name, &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = placement.min();
        rt.sizeDelta = placement.size();
        return rt;
    }
    Image& MakeImage(const std::string& name, Component& parent, Rect placement) {
        return MakeRect(name, parent, placement).object().AddComponent<Image>();
    }
    // A button that counts its clicks into `clicks`.
    Button& MakeButton(const std::string& name, Component& parent, Rect placement, int& clicks) {
        Image& img = MakeImage(name, parent, placement);
        auto& b = img.object().AddComponent<Button>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }

    Vec2 _savedScreen = Screen::size();
    Engine engine;
    UiEventSystem& events = engine.AddSystem(std::make_unique<UiEventSystem>());
};

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.width, expected.width, eps);
    EXPECT_NEAR(actual.height, expected.height, eps);
}

}  // namespace furrow::test
