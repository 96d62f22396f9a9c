#pragma once
// NoticeBanner: shows what was posted to PlayerNotices (progress that will not be saved, a
// save set aside) as a strip across the top of the screen, one notice at a time, each for a
// few seconds. It runs on unscaled time, so a paused game still shows and clears it.
//
//   NoticeBanner::Build(scene);  // once per scene that should show notices

#include <deque>
#include <string>

#include "engine/core/Component.h"

namespace furrow {

class Scene;
class SceneObject;
class Text;

class NoticeBanner : public Component {
public:
    float secondsPerNotice = 6;
    // A notice on screen for less than this when the scene goes (a save that failed as a
    // button loaded the next screen) is shown again by the next scene's banner.
    float secondsToRead = 2;

    // A canvas above everything else holding the (hidden) strip and this component.
    static NoticeBanner& Build(Scene& scene);

    void OnUpdate() override;
    // Notices not shown yet, or not on screen long enough to read, go back to the queue for
    // the next scene's banner.
    void OnDestroy() override;

    // The notice on screen now; empty while the strip is hidden.
    const std::string& current() const { return _current; }

    SceneObject* _strip = nullptr;
    Text* _label = nullptr;

private:
    void Show(std::string text);

    std::deque<std::string> _waiting;
    std::string _current;
    float _shownFor = 0;
};

}  // namespace furrow
