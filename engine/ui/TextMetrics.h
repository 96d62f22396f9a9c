#pragma once
// TextMetrics: how wide characters are and how tall a line is, for layout, best fit and
// link hit testing. The default gives every character the same advance, which is close
// enough for a headless run; the font backend installs real measurements.

#include <cstdint>
#include <memory>

namespace furrow {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // In the units of fontSize (canvas units).
    virtual float Advance(char32_t c, float fontSize, bool bold) const = 0;
    virtual float LineHeight(float fontSize) const = 0;
    // How much closer (negative) or further apart `right` sits after `left` than their
    // advances say, for a pair of one size and weight.
    virtual float Kerning(char32_t left, char32_t right, float fontSize, bool bold) const;

    static const TextMetrics& Current();
    // nullptr brings back the fixed-advance default.
    static void Install(std::shared_ptr<const TextMetrics> metrics);
    // Changes on every Install, so cached layouts can tell they are stale.
    static std::uint32_t generation();
};

class FixedAdvanceMetrics : public TextMetrics {
public:
    float advanceEm = 0.5f;  // every character, spaces included
    float boldAdvanceEm = 0.55f;
    float lineHeightEm = 1.2f;

    float Advance(char32_t c, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override { return fontSize * lineHeightEm; }
};

}  // namespace furrow
