#pragma once
// Plain values passed to and from the advertising service.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace furrow {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class MobilePlatform { Android, IOS };

std::string_view ToString(AdFormat format);
std::string_view ToString(AdPosition position);
std::string_view ToString(MobilePlatform platform);

struct AdSize {
    int width = 320;
    int height = 50;

    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::pair<std::string, std::string>> extras;

    // No keywords, no extras.
    static AdRequest Default() { return {}; }
};

struct AdError {
    std::string message;
    int code = 0;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// Set before the service starts; the fallback network needs a game identifier.
struct AdInitOptions {
    std::string gameId;
    bool testMode = false;
};

// In screen pixels, origin at the bottom-left corner.
struct AdRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const AdRect&) const = default;
};

// Where a banner of `size` at `position` stands on a screen of that size: its slot, which
// screens keep clear of their own controls.
AdRect BannerSlotRect(AdSize size, AdPosition position, float screenWidth, float screenHeight);

}  // namespace furrow
