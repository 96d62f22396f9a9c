#pragma once
// AnimationClip: keyframed curves that drive properties of objects below an animator,
// each found by a path of names from the animator's object ("" is the object itself).
// Enough for banners that slide in and out, fades and attention pulses.

#include <memory>
#include <string>
#include <vector>

namespace furrow {

enum class AnimProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalEulerZ,  // degrees about the view axis; replaces the whole local rotation
    AnchoredPositionX,
    AnchoredPositionY,
    SizeDeltaX,
    SizeDeltaY,
    GroupAlpha,  // CanvasGroup alpha
    ColorR,      // colour of the Graphic (image or text)
    ColorG,
    ColorB,
    ColorA,
    FillAmount,  // Image fill
};

const char* AnimPropertyName(AnimProperty property);

enum class KeyInterpolation {
    Linear,
    Smooth,  // eases in and out of each key
    Step,    // holds each key until the next
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::LocalPositionX;
    std::vector<Keyframe> keys;  // in time order
    KeyInterpolation interpolation = KeyInterpolation::Linear;

    // Holds the first and last values outside the keys.
    float Sample(float time) const;
};

class AnimationClip {
public:
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimTrack> tracks;

    static std::shared_ptr<AnimationClip> Make(std::string name, float length, bool loop = false);
    // Adds a track and returns the clip, so a clip reads as one expression.
    AnimationClip& Track(std::string path, AnimProperty property, std::vector<Keyframe> keys,
                         KeyInterpolation interpolation = KeyInterpolation::Linear);
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace furrow
