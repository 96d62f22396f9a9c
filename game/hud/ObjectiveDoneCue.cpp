/*
 * Playing the cue restarts a timer and sounds the chime; each update then derives the banner's
 * alpha from the time elapsed, until the cue runs out and the banner is hidden. A second play
 * during the show begins the fade again from zero.
 */
#include "game/hud/ObjectiveDoneCue.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundCue.h"

namespace furrow {

ObjectiveDoneCue::ObjectiveDoneCue() = default;
ObjectiveDoneCue::ObjectiveDoneCue(const ObjectiveDoneCue& other) = default;
ObjectiveDoneCue::~ObjectiveDoneCue() = default;

void ObjectiveDoneCue::OnStart() {
    // A cue played before this start ran keeps its banner.
    if (!_showing) {
        SetAlpha(0);
    }
}

void ObjectiveDoneCue::SetAlpha(float alpha) {
    if (CanvasGroup* group = banner.Get()) {
        group->alpha = alpha;
    }
}

void ObjectiveDoneCue::Play() {
    ++_played;
    _elapsed = 0;
    _showing = true;
    if (AudioManager* a = audio.Get()) {
        a->PlayCue(SoundCue::ObjectiveDone);
    } else {
        SoundCues::Heard(SoundCue::ObjectiveDone);  // the caption still tells what happened
    }
}

void ObjectiveDoneCue::OnUpdate() {
    if (!_showing) {
        return;
    }
    _elapsed += Time::unscaledDeltaTime;
    const float total = fadeSeconds * 2 + holdSeconds;
    if (_elapsed >= total) {
        _showing = false;
        SetAlpha(0);
        return;
    }
    // The lower ramp wins. With 0.25 s fades and a 1.5 s hold, total is 2 s: 0.125 s gives 0.5
    // from the fade in, 1.9 s gives 0.4 from the fade out, and 1 s is clamped to 1.
    const float in = fadeSeconds > 0 ? _elapsed / fadeSeconds : 1;
    const float out = fadeSeconds > 0 ? (total - _elapsed) / fadeSeconds : 1;
    SetAlpha(std::clamp(std::min(in, out), 0.0f, 1.0f));
}

}  // namespace furrow
