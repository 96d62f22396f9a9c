/*
 * Takes the drawable size from the RenderSystem if there is one, otherwise from a stored size that
 * starts at 1280 x 720.
 */
#include "engine/ui/Screen.h"

#include "engine/render/RenderSystem.h"

namespace furrow {
namespace {

Vec2& Fallback() {
    static Vec2 size{1280, 720};
    return size;
}

}  // namespace

Vec2 Screen::size() {
    if (RenderSystem* rs = RenderSystem::Find()) {
        return rs->screenSize();
    }
    return Fallback();
}

void Screen::SetSize(int width, int height) {
    Vec2 s{static_cast<float>(width), static_cast<float>(height)};
    // Stored in either case, so the size remains known when no RenderSystem is found later.
    Fallback() = s;
    if (RenderSystem* rs = RenderSystem::Find()) {
        rs->SetScreenSize(s);
    }
}

}  // namespace furrow
