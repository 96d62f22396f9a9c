#pragma once
// Seeing a picture as a player without red or green cones sees it, and telling whether two
// looks stay apart for them by lightness or by pattern rather than by hue alone.
//
// The simulation is Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model
// for Simulation of Color Vision Deficiency", IEEE TVCG 15(6), at severity 1.0: one 3 x 3
// matrix per deficiency applied to linear RGB.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace furrow::test {

enum class Vision { Typical, Deuteranopia, Protanopia };

using Matrix3 = std::array<std::array<float, 3>, 3>;

inline const Matrix3& MachadoMatrix(Vision v) {
    static const Matrix3 kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    static const Matrix3 kDeuteranopia{{{0.367322f, 0.860646f, -0.227968f},
                                        {0.280085f, 0.672501f, 0.047413f},
                                        {-0.011820f, 0.042940f, 0.968881f}}};
    static const Matrix3 kProtanopia{{{0.152286f, 1.052583f, -0.204868f},
                                      {0.114503f, 0.786281f, 0.099216f},
                                      {-0.003882f, -0.048116f, 1.051998f}}};
    switch (v) {
        case Vision::Deuteranopia:
            return kDeuteranopia;
        case Vision::Protanopia:
            return kProtanopia;
        case Vision::Typical:
            break;
    }
    return kIdentity;
}

inline float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
inline float ToSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// An sRGB colour as the given eye sees it, back in sRGB.
inline Vec4 Simulate(Vec4 srgb, Vision v) {
    const float lin[3] = {ToLinear(srgb.x), ToLinear(srgb.y), ToLinear(srgb.z)};
    const Matrix3& m = MachadoMatrix(v);
    float out[3];
    for (int r = 0; r < 3; ++r) {
        out[r] = m[r][0] * lin[0] + m[r][1] * lin[1] + m[r][2] * lin[2];
    }
    return {ToSrgb(out[0]), ToSrgb(out[1]), ToSrgb(out[2]), srgb.w};
}

// CIE lightness L* (0 black .. 100 white) of an sRGB colour.
inline float Lightness(Vec4 srgb) {
    const float y =
        0.2126f * ToLinear(srgb.x) + 0.7152f * ToLinear(srgb.y) + 0.0722f * ToLinear(srgb.z);
    return y > 216.0f / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0f / 27;
}

// What a look offers that is not hue: how light it is on average, and how busy its pattern
// is (the mean lightness step between neighbouring pixels: rows, seeds, stalks).
struct LookMeasure {
    float lightness = 0;
    float pattern = 0;
};

inline LookMeasure Measure(const Texture& image, int x0, int y0, int w, int h, Vision v) {
    double sum = 0;
    double steps = 0;
    int n = 0, m = 0;
    auto l = [&](int x, int y) { return Lightness(Simulate(image.GetPixel(x, y), v)); };
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const float here = l(x, y);
            sum += here;
            ++n;
            if (x + 1 < x0 + w && y + 1 < y0 + h) {
                steps += std::fabs(l(x + 1, y) - here) + std::fabs(l(x, y + 1) - here);
                m += 2;
            }
        }
    }
    return {n ? static_cast<float>(sum / n) : 0, m ? static_cast<float>(steps / m) : 0};
}

// Two looks stay apart without hue when their mean lightness differs by a clearly visible
// step, or their patterns differ in how busy they are by a clear share.
inline constexpr float kMinLightnessStep = 5;   // L*
inline constexpr float kMinPatternStep = 1.5f;  // L* per pixel step

inline bool ApartWithoutHue(const LookMeasure& a, const LookMeasure& b) {
    return std::fabs(a.lightness - b.lightness) >= kMinLightnessStep ||
           std::fabs(a.pattern - b.pattern) >= kMinPatternStep;
}

}  // namespace furrow::test
