#pragma once
// Hitpoint_Text: a floating damage number. Shown by the broadcast call "Show", it stays
// visible 2 s, then sits inactive 1 s before it is removed.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace furrow {

class Hitpoint_Text : public Component {
public:
    Ref<Text> hitpointText;

    void Show(int damage);
    void DelayedDisabled();

    FURROW_CALLS(Hitpoint_Text, FURROW_CALL(Show), FURROW_CALL(DelayedDisabled))
};

}  // namespace furrow
