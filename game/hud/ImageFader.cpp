#include "game/hud/ImageFader.h"

namespace furrow {

void ImageFader::FadeTo(const char* state) {
    if (img) {
        img->SetEnabled(true);
    }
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
    FadeTo("FadeInOut.FadeIn");
}

}  // namespace furrow
