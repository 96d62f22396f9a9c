#pragma once
// Zombie_AnimationSpeed: a settings asset with a character's animation playback speed per
// action. Edited as data; no component reads it yet.

namespace furrow {

struct Zombie_AnimationSpeed {
    float idle = 0;
    float walk = 0;
    float follow = 0;
    float attack = 0;
    float getHit = 0;
    float shout = 0;
    float death = 0;
    float eat = 0;
};

}  // namespace furrow
