/*
 * The public fades differ only in the state name they pass to FadeTo, which enables the image,
 * puts the animator on unscaled time and cross-fades on layer 0.
 */
#include "game/hud/ImageFader.h"

namespace furrow {

namespace {
void RunOnRealTime(const Ref<Animator>& anim) {
    if (anim) {
        anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    }
}
}  // namespace

void ImageFader::OnCreate() {
    RunOnRealTime(anim);
}

void ImageFader::FadeTo(const char* state) {
    if (img) {
        img->SetEnabled(true);
    }
    // The scene may have handed over another animator since creation.
    RunOnRealTime(anim);
    if (anim) {
        anim->CrossFade(state, 0.1f, 0);
    }
}

void ImageFader::StartFadeIn() {
    FadeTo("FadeIn");
}

void ImageFader::StartFadeOut() {
    FadeTo("FadeOut");
}

void ImageFader::StartFadeIn_Out() {
    // The dotted path picks the FadeIn inside the group, not the top-level one.
    FadeTo("FadeInOut.FadeIn");
}

}  // namespace furrow
