#pragma once
// FocusRing: shows its ring while the control beside it holds the keyboard and pad focus.
// The menu theme puts one beside each control it styles.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class Image;
class Selectable;

class FocusRing : public Component {
public:
    Ref<Selectable> control;
    Ref<Image> ring;

    void OnUpdate() override;
};

}  // namespace furrow
