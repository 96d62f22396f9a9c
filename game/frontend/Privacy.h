#pragma once
// Privacy: closes a privacy panel.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class SceneObject;

class Privacy : public Component {
public:
    Ref<SceneObject> PrivacyPanel;

    void OnPrivacy();

    FURROW_CALLS(Privacy, FURROW_CALL(OnPrivacy))
};

}  // namespace furrow
