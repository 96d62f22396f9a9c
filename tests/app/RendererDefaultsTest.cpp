// The quality a window starts with follows its renderer: low on a software rasteriser unless
// the player chose a quality, which always wins; a hardware renderer keeps high.

#include <gtest/gtest.h>

#include <optional>

#include "app/DesktopSettings.h"
#include "engine/platform/QualityPreset.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"

namespace furrow {
namespace {

// Checks two functions in turn: IsSoftwareRasteriser on bare name strings, then ForRenderer on
// settings loaded from an in-memory store. The second group works through state shared by the
// whole process, the Prefs store and PlayerSettings::defaultQuality, so its fixture puts both back
// after each test. Each row there sets up the saved key, loads, applies the renderer and loads
// again.
TEST(RendererDefaultsTest, SoftwareRasterisersAreToldFromHardwareByTheirName) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The AMD row carries LLVM 15.0.6 in its name just as llvmpipe does, yet counts as hardware,
    // so matching on LLVM would fail here. An empty name counts as hardware too.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSoftwareRasteriser(c.renderer), c.software) << c.renderer;
    }
}

class ForRendererTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::SetStore(&store); }
    void TearDown() override {
        // Prefs was handed the address of a member, so it has to let go before the fixture is
        // destroyed.
        Prefs::SetStore(nullptr);
        // ForRenderer can lower this static, and a later test in the same process would then start
        // from Low.
        PlayerSettings::defaultQuality = GraphicsQuality::High;
    }
    MemoryPreferenceStore store;
};

TEST_F(ForRendererTest, ASoftwareRasteriserStartsLowUnlessThePlayerChose) {
    struct Case {
        const char* what;
        const char* renderer;
        std::optional<GraphicsQuality> saved;
        GraphicsQuality starts;
        GraphicsQuality offered;  // what the settings panel shows a player who never chose
    };
    const Case cases[] = {
        {"software, never chosen", "llvmpipe (LLVM 15.0.6, 256 bits)", std::nullopt,
         GraphicsQuality::Low, GraphicsQuality::Low},
        {"software, chose high", "llvmpipe (LLVM 15.0.6, 256 bits)", GraphicsQuality::High,
         GraphicsQuality::High, GraphicsQuality::Low},
        {"software, chose medium", "softpipe", GraphicsQuality::Medium, GraphicsQuality::Medium,
         GraphicsQuality::Low},
        {"hardware, never chosen", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", std::nullopt,
         GraphicsQuality::High, GraphicsQuality::High},
        {"hardware, chose low", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", GraphicsQuality::Low,
         GraphicsQuality::Low, GraphicsQuality::High},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store lasts for the whole loop, so without this the quality saved by one row would
        // count as the next player's choice.
        store.DeleteKey("GraphicsQuality");
        PlayerSettings::defaultQuality = GraphicsQuality::High;  // as the program starts
        if (c.saved) {
            Prefs::SetInt("GraphicsQuality", static_cast<int>(*c.saved));
        }
        const PlayerSettings started = ForRenderer(PlayerSettings::Load(), c.renderer);
        EXPECT_EQ(started.quality, c.starts);
        // Loading again shows the default as ForRenderer left it: with nothing saved on llvmpipe
        // it reads Low, although the row began at High.
        EXPECT_EQ(PlayerSettings::Load().quality, c.saved.value_or(c.offered));
        // Nothing is written until the player saves the settings.
        EXPECT_EQ(Prefs::HasKey("GraphicsQuality"), c.saved.has_value());
    }
}

}  // namespace
}  // namespace furrow
