/*
 * Builds the notice strip and runs its queue. Each update drains PlayerNotices into _waiting,
 * times the notice on screen, and shows the next one or hides the strip. An empty _current means
 * that nothing is being timed, and Show is what fills it and restarts the clock. On destruction,
 * unread notices are posted back to PlayerNotices.
 */
#include "engine/ui/NoticeBanner.h"

#include "engine/core/PlayerNotices.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace furrow {
namespace {

// Above the game's own canvases and fades: these are about the game, not the farm.
constexpr int kNoticeSortOrder = 100;

}  // namespace

NoticeBanner& NoticeBanner::Build(Scene& scene) {
    SceneObject& root = scene.CreateObject("NoticeCanvas");
    RectTransform::Ensure(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = kNoticeSortOrder;
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;

    SceneObject& strip = scene.CreateObject("NoticeStrip", &root.transform());
    RectTransform& place = RectTransform::Ensure(strip);
    // Anchored to both top corners with the pivot on the top edge, the strip spans the canvas
    // width and hangs 96 units down.
    place.anchorMin = {0, 1};
    place.anchorMax = {1, 1};
    place.pivot = {0.5f, 1};
    place.anchoredPosition = {0, 0};
    place.sizeDelta = {0, 96};
    auto& back = strip.AddComponent<Image>();
    back.color = {0.08f, 0.08f, 0.1f, 0.88f};
    back.raycastTarget = false;  // never in the way of the controls below

    SceneObject& label = scene.CreateObject("NoticeText", &strip.transform());
    RectTransform& text = RectTransform::Ensure(label);
    text.anchorMin = {0, 0};
    text.anchorMax = {1, 1};
    // Stretched over the strip and shrunk by 48x16, which leaves margins of 24 units at the sides
    // and 8 above and below.
    text.sizeDelta = {-48, -16};
    auto& t = label.AddComponent<Text>();
    t.fontSize = 24;
    t.alignment = TextAnchor::MiddleCenter;
    t.richText = false;  // the text may hold a path; it is shown as it is
    t.raycastTarget = false;
    t.color = {1, 0.93f, 0.75f, 1};

    auto& banner = root.AddComponent<NoticeBanner>();
    banner._strip = &strip;
    banner._label = &t;
    // The banner component sits on the root, not on the strip, so hiding the strip does not switch
    // off the object whose OnUpdate has to show it again.
    strip.SetActive(false);
    return banner;
}

void NoticeBanner::OnUpdate() {
    for (std::string& text : PlayerNotices::TakeAll()) {
        _waiting.push_back(std::move(text));
    }
    if (!_current.empty()) {
        _shownFor += Time::unscaledDeltaTime;
        if (_shownFor < secondsPerNotice) {
            return;
        }
        // Clearing falls through to the queue check, so a waiting notice takes over in the same
        // frame without the strip hiding in between.
        _current.clear();
    }
    if (!_waiting.empty()) {
        Show(std::move(_waiting.front()));
        _waiting.pop_front();
    } else if (_strip && _strip->activeSelf()) {
        _strip->SetActive(false);
    }
}

void NoticeBanner::OnDestroy() {
    // The current notice is posted before the waiting ones, which keeps the order they were due
    // in. One shown for 1.5 of the default 2 seconds goes back; one shown for 2 does not.
    if (!_current.empty() && _shownFor < secondsToRead) {
        PlayerNotices::Post(_current);
    }
    for (const std::string& text : _waiting) {
        PlayerNotices::Post(text);
    }
    _waiting.clear();
}

void NoticeBanner::Show(std::string text) {
    _current = std::move(text);
    _shownFor = 0;
    if (_label) {
        _label->text = _current;
    }
    if (_strip) {
        _strip->SetActive(true);
    }
}

}  // namespace furrow
