/*
 * Opens a hidden 320 × 240 window, builds an engine whose render system owns the GL backend, and
 * reads colours back from what it draws. A test adds objects through the Make helpers, calls Frame
 * to step once and take a screenshot, then compares averages from MeanColour or MeanAround at
 * points found with ScreenOf. The window holds the GL context, so it has to exist before the
 * backend is made and outlive the engine. Where no context can be created the test is skipped.
 */
#pragma once
// An offscreen window with a GL context and an engine that renders through the GL
// backend, the UI overlay on top, plus helpers that read colours back from screenshots.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/FontFace.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/UiOverlaySystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextMetrics.h"
#include "tests/TestSupport.h"

namespace furrow::test {

// Channels run from 0 to 1. The luminance weights add up to 1, so white gives 1, and green counts
// most.
struct Rgb {
    float r = 0, g = 0, b = 0;
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

inline float ColourDistance(Rgb a, Rgb b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

// Mean colour of the pixels in [x, x + w) × [y, y + h), clipped to the image.
inline Rgb MeanColour(const Texture& image, int x, int y, int w, int h) {
    Rgb sum;
    int n = 0;
    for (int py = std::max(y, 0); py < std::min(y + h, image.height()); ++py) {
        for (int px = std::max(x, 0); px < std::min(x + w, image.width()); ++px) {
            Vec4 c = image.GetPixel(px, py);
            sum.r += c.x;
            sum.g += c.y;
            sum.b += c.z;
            ++n;
        }
    }
    // A region with no pixel in the image, or an empty screenshot, gives black instead of dividing
    // by zero.
    return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{};
}

// The square has 2 × radius + 1 pixels a side, so radius 4 averages 9 × 9 = 81 of them. Averaging
// evens out edges and rounding.
inline Rgb MeanAround(const Texture& image, Vec2 centre, int radius) {
    return MeanColour(image, static_cast<int>(centre.x) - radius,
                      static_cast<int>(centre.y) - radius, radius * 2 + 1, radius * 2 + 1);
}

class GlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override { Open(false); }

    // Split from SetUp so that a fixture can choose the GL flavour. The skip and the asserts
    // return from this method alone: a derived SetUp that goes on to use the engine has to ask
    // IsSkipped first.
    void Open(bool gles) {
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.videoDriver = "offscreen";
        options.vsync = false;
        options.gles = gles;
        std::string error;
        window = SdlWindow::Open(options, error);
        if (!window) {
            GTEST_SKIP() << "no GL context can be created here (" << error << ")";
        }
        font = FontFace::LoadDefault();
        ASSERT_NE(font, nullptr);
        auto b = GlRenderBackend::Create(&SdlWindow::GetProcAddress, font, error);
        ASSERT_NE(b, nullptr) << error;
        TextMetrics::Install(font);
        // Taken before the move below, which hands the backend to the render system. This pointer
        // owns nothing and is valid as long as the engine is.
        backend = b.get();
        engine = std::make_unique<Engine>();
        render =
            &engine->AddSystem(std::make_unique<RenderSystem>(std::move(b), Vec2{kWidth, kHeight}));
        engine->AddSystem(std::make_unique<UiOverlaySystem>(*backend));
    }

    void TearDown() override {
        // The engine goes first, because its backend must release GL objects while the window's
        // context still exists. After a skip the pointers are null and the resets do nothing.
        engine.reset();
        TextMetrics::Install(nullptr);
        window.reset();
    }

    // Reads the image without presenting it, so the frame is still there to be read.
    Texture Frame() {
        engine->Step(kFrame);
        Texture t = backend->Screenshot();
        // FURROW_TEST_SHOTS=<dir> keeps every frame for a look when a check fails.
        if (const char* dir = std::getenv("FURROW_TEST_SHOTS")) {
            // Static, so numbering runs on through the whole process and a test with several
            // frames never overwrites its own.
            static int n = 0;
            SavePng(t, std::string(dir) + "/" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(n++) + ".png");
        }
        return t;
    }

    Camera& MakeCamera(Vec3 position, Vec3 target, Vec4 sky = {0.45f, 0.62f, 0.85f, 1}) {
        SceneObject& o = CreateObject("Main Camera");
        // The tag is there so that tests can reach this camera through Camera::main().
        o.SetTag("MainCamera");
        o.transform().SetPosition(position);
        o.transform().LookAt(target);
        Camera& c = o.AddComponent<Camera>();
        c.backgroundColor = sky;
        return c;
    }

    // A pitch of 90 degrees shines straight down; smaller ones slant the light, and the second
    // angle turns it about the vertical axis.
    Light& MakeSun(Vec3 eulerDegrees = {50, 30, 0}) {
        SceneObject& o = CreateObject("Sun");
        o.transform().SetRotation(Quat::Euler(eulerDegrees));
        return o.AddComponent<Light>();
    }

    MeshRenderer& MakeRenderer(const std::string& name, std::shared_ptr<Mesh> mesh,
                               std::shared_ptr<Material> material, Vec3 position,
                               Vec3 scale = Vec3::One()) {
        SceneObject& o = CreateObject(name);
        o.transform().SetPosition(position);
        o.transform().SetLocalScale(scale);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.SetSharedMaterial(std::move(material));
        return r;
    }

    static std::shared_ptr<Material> Coloured(const std::string& name, Vec4 colour,
                                              const std::string& shader = "Standard") {
        auto m = std::make_shared<Material>(shader, name);
        m->SetColor(colour);
        return m;
    }

    // The result is in pixels from the lower-left corner, the same axes GetPixel uses, so it can
    // go straight into MeanAround.
    Vec2 ScreenOf(const Camera& camera, Vec3 world) const {
        Vec3 p = camera.WorldToScreenPoint(world, {kWidth, kHeight});
        return {p.x, p.y};
    }

    std::unique_ptr<SdlWindow> window;
    std::shared_ptr<FontFace> font;
    std::unique_ptr<Engine> engine;
    GlRenderBackend* backend = nullptr;
    RenderSystem* render = nullptr;
};

}  // namespace furrow::test
