#pragma once
// Button: runs its click listeners when tapped while interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace furrow {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace furrow
