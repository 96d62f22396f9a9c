#pragma once
// ImageFader: the full-screen fade image. Its animator holds "FadeIn", "FadeOut" and, in
// the group "FadeInOut", a "FadeIn" that fades in and back out. The animator runs on real
// time: a level end fades the screen and holds the game at time scale 0 in the same call.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace furrow {

class ImageFader : public Component {
public:
    Ref<Animator> anim;
    Ref<Image> img;

    void OnCreate() override;

    void StartFadeIn();
    void StartFadeOut();
    void StartFadeIn_Out();

private:
    void FadeTo(const char* state);

    // Kept from the scene data; no operation reads it. It hides Component::enabled() on
    // this class, so ask through a Component reference.
    [[maybe_unused]] bool enabled = false;

    FURROW_CALLS(ImageFader, FURROW_CALL(StartFadeIn), FURROW_CALL(StartFadeOut),
                 FURROW_CALL(StartFadeIn_Out))
};

}  // namespace furrow
