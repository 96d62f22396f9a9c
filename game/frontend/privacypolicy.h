#pragma once
// privacypolicy: opens and closes the scrollable privacy-policy text.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class SceneObject;

class privacypolicy : public Component {
public:
    Ref<SceneObject> scrollview;
    Ref<SceneObject> crossbt;
    Ref<SceneObject> privacyButton;

    void OnPrivacyButtonClicked();
    void OnExitButtonClicked();

    FURROW_CALLS(privacypolicy, FURROW_CALL(OnPrivacyButtonClicked),
                 FURROW_CALL(OnExitButtonClicked))
};

}  // namespace furrow
