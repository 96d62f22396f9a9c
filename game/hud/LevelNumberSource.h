#pragma once
// What a HUD widget may ask of the level flow: the number of the level being played. The
// level manager answers it; the HUD sits below the level flow and names only this.

#include "engine/core/Component.h"

namespace furrow {

class LevelNumberSource : public Component {
public:
    virtual int CurrentLevelNo() const = 0;
};

}  // namespace furrow
