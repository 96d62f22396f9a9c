/*
 * Turns newly played sound cues into a short list of timed captions and writes that list to the
 * HUD text. Each update adds the new cues, removes what has expired, trims to maxLines and then
 * redraws, so the text reflects the list after all three steps.
 */
#include "game/hud/CaptionLine.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/audio/SoundCue.h"
#include "game/state/GameState.h"

namespace furrow {

void CaptionLine::OnEnable() {
    // What was heard before the line was there (another scene's cues) is not this scene's.
    _seen = SoundCues::latest();
    _up.clear();
    Show();
}

std::vector<std::string> CaptionLine::shown() const {
    std::vector<std::string> out;
    out.reserve(_up.size());
    for (const Up& u : _up) {
        out.push_back(u.caption);
    }
    return out;
}

void CaptionLine::OnUpdate() {
    const float now = Time::unscaledTime;
    SoundCues::Since(_seen, [&](SoundCue cue) {
        if (!gameState.captions) {
            return;
        }
        std::string caption(CueInfo(cue).caption);
        // The old entry goes first, so a repeated caption moves to the end with a fresh time and
        // never appears twice.
        std::erase_if(_up, [&](const Up& u) { return u.caption == caption; });
        _up.push_back({std::move(caption), now + holdSeconds});
    });
    // Turning captions off empties the list here at once, without waiting for the times to run
    // out.
    std::erase_if(_up, [&](const Up& u) { return u.until <= now || !gameState.captions; });
    while (_up.size() > maxLines) {
        _up.erase(_up.begin());
    }
    Show();
}

void CaptionLine::Show() {
    std::string lines;
    for (const Up& u : _up) {
        if (!lines.empty()) {
            lines += '\n';
        }
        lines += '[';
        lines += u.caption;
        lines += ']';
    }
    if (Text* t = text.Get(); t && t->text != lines) {
        t->text = lines;
    }
    // Active while the list is empty, or inactive while it isn't, means the backing is in the
    // wrong state; otherwise it is left alone.
    if (SceneObject* b = backing.Get(); b && b->activeSelf() == _up.empty()) {
        b->SetActive(!_up.empty());
    }
}

}  // namespace furrow
