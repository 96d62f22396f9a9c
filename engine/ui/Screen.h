#pragma once
// The size of the drawable area in pixels, as the UI sees it. With a RenderSystem in the
// engine its screen size is the one truth (the window backend sets it on resize);
// without one (UI tests, tools) the size set here is used.

#include "engine/core/Math.h"

namespace furrow {

class Screen {
public:
    static Vec2 size();
    static float width() { return size().x; }
    static float height() { return size().y; }
    // Also resizes the engine's RenderSystem, when there is one.
    static void SetSize(int width, int height);
};

}  // namespace furrow
