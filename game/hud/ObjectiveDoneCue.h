#pragma once
// ObjectiveDoneCue: the moment an objective is met. A short chime and a banner across the
// HUD ("OBJECTIVE DONE") that fades in, holds and fades out, on real time so a pause or the
// result panel that follows cannot freeze it half shown. The objective scripts play it once
// for each objective they mark met.

#include "engine/core/Component.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"

namespace furrow {

class AudioManager;
class CanvasGroup;

class ObjectiveDoneCue : public Component {
public:
    Ref<CanvasGroup> banner;  // shown through its alpha
    Ref<AudioManager> audio;
    float fadeSeconds = 0.25f;
    float holdSeconds = 1.5f;

    ObjectiveDoneCue();
    ObjectiveDoneCue(const ObjectiveDoneCue& other);
    ~ObjectiveDoneCue() override;

    static ObjectiveDoneCue* instance() { return _instance.Get(); }
    static inline SingletonCache<ObjectiveDoneCue> _instance;

    void Play();
    // Times played since the scene opened.
    int played() const { return _played; }
    bool showing() const { return _showing; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void SetAlpha(float alpha);

    float _elapsed = 0;
    bool _showing = false;
    int _played = 0;
};

}  // namespace furrow
