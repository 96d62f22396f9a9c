/*
 * Turns keyframe lists into values over time and builds the clips that hold them. A clip is made
 * empty, then filled by chained calls that drop keys without a usable time and sort the rest.
 * Sampling relies on that order to find the two keys around a time with a binary search, and then
 * blends between them by the track's interpolation.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace furrow {

const char* AnimPropertyName(AnimProperty p) {
    switch (p) {
        case AnimProperty::LocalPositionX:
            return "localPosition.x";
        case AnimProperty::LocalPositionY:
            return "localPosition.y";
        case AnimProperty::LocalPositionZ:
            return "localPosition.z";
        case AnimProperty::LocalScaleX:
            return "localScale.x";
        case AnimProperty::LocalScaleY:
            return "localScale.y";
        case AnimProperty::LocalScaleZ:
            return "localScale.z";
        case AnimProperty::LocalEulerZ:
            return "localEulerAngles.z";
        case AnimProperty::AnchoredPositionX:
            return "anchoredPosition.x";
        case AnimProperty::AnchoredPositionY:
            return "anchoredPosition.y";
        case AnimProperty::SizeDeltaX:
            return "sizeDelta.x";
        case AnimProperty::SizeDeltaY:
            return "sizeDelta.y";
        case AnimProperty::GroupAlpha:
            return "group alpha";
        case AnimProperty::ColorR:
            return "color.r";
        case AnimProperty::ColorG:
            return "color.g";
        case AnimProperty::ColorB:
            return "color.b";
        case AnimProperty::ColorA:
            return "color.a";
        case AnimProperty::FillAmount:
            return "fillAmount";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "?";
}

float AnimTrack::Sample(float t) const {
    if (keys.empty()) {
        return 0;
    }
    // NaN compares false both ways and would fall through to a search past the last key.
    if (std::isnan(t) || t <= keys.front().time) {
        return keys.front().value;
    }
    if (t >= keys.back().time) {
        return keys.back().value;
    }
    // Finds the first key strictly later than t, so a key exactly at t becomes the left one. Of
    // several keys at the same time, the last is the left key.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.time; });
    // Keys edited in place after Track() may be out of order; stay inside them regardless.
    if (next == keys.begin()) {
        return keys.front().value;
    }
    if (next == keys.end()) {
        return keys.back().value;
    }
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    // An infinite span gives NaN; any u outside the keys' range would extrapolate.
    u = std::isfinite(u) ? std::clamp(u, 0.0f, 1.0f) : 1.0f;
    switch (interpolation) {
        case KeyInterpolation::Step:
            return a.value;
        case KeyInterpolation::Smooth:
            // Smoothstep: the slope is zero at both keys. With values 0 and 10, a quarter of the
            // way gives u = 0.15625 and a result of 1.5625, where linear gives 2.5.
            u = u * u * (3 - 2 * u);
            break;
        case KeyInterpolation::Linear:
            break;
    }
    return a.value + (b.value - a.value) * u;
}

std::shared_ptr<AnimationClip> AnimationClip::Make(std::string name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    return clip;
}

AnimationClip& AnimationClip::Track(std::string path, AnimProperty property,
                                    std::vector<Keyframe> keys, KeyInterpolation interpolation) {
    // A key without a time has no place in the order; sorting with one there is undefined.
    std::erase_if(keys, [](const Keyframe& k) { return std::isnan(k.time); });
    // Stable, so two keys given at the same time keep their order and make a jump from the first
    // value to the second.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks.push_back({std::move(path), property, std::move(keys), interpolation});
    return *this;
}

}  // namespace furrow
