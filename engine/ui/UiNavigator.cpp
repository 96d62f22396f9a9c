#include "engine/ui/UiNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ActionNames.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTree.h"

namespace furrow {

namespace {

Vec2 Centre(const Selectable& control) {
    const RectTransform* rt = control.GetComponent<RectTransform>();
    if (!rt) {
        return {};
    }
    const Rect r = rt->screenRect();
    Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    // A control scrolled out of sight is looked for at the edge of its view, where
    // scrolling would bring it in.
    if (const ScrollRect* view = ScrollRect::Around(control.object())) {
        if (const RectTransform* v = view->GetComponent<RectTransform>()) {
            const Rect shown = v->screenRect();
            c = {std::clamp(c.x, shown.xMin(), shown.xMax()),
                 std::clamp(c.y, shown.yMin(), shown.yMax())};
        }
    }
    return c;
}

// One step per push of the stick: it must come back toward the centre before it moves again.
float AxisEdge(float value, float& held) {
    if (std::fabs(value) < UiNavigator::kAxisRelease) {
        held = 0;
        return 0;
    }
    if (held == 0 && std::fabs(value) >= UiNavigator::kAxisPress) {
        held = value > 0 ? 1.0f : -1.0f;
        return held;
    }
    return 0;
}

}  // namespace

bool UiNavigator::CanReach(const Selectable& control) {
    if (!control.IsInteractable()) {
        return false;
    }
    const RectTransform* rt = control.GetComponent<RectTransform>();
    if (!rt || rt->screenRect().width <= 0 || rt->screenRect().height <= 0) {
        return false;
    }
    // Inside a scroll view a control can be reached while its view can: taking the focus
    // scrolls it into sight.
    if (const ScrollRect* view = ScrollRect::Around(control.object())) {
        return CanReach(*view);
    }
    const std::vector<UiHit> hits = UiTree::RaycastAll(Centre(control));
    if (hits.empty() || !hits.front().receivesEvents) {
        return false;
    }
    SceneObject& hit = hits.front().graphic->object();
    const Component* handler = UiEventSystem::FindHandler(hit);
    if (handler == &control || (handler && &handler->object() == &control.object())) {
        return true;
    }
    // A scroll view is covered by what it shows; that still leaves it in reach.
    return dynamic_cast<const ScrollRect*>(&control) &&
           hit.transform().IsChildOf(control.transform());
}

std::vector<Selectable*> UiNavigator::Reachable() {
    std::vector<Selectable*> out;
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        if (CanReach(*s)) {
            out.push_back(s);
        }
    }
    return out;
}

Vec2 UiNavigator::ReadDirection() {
    Vec2 d{};
    if (Input::GetKeyDown(Key::Up)) {
        d = {0, 1};
    } else if (Input::GetKeyDown(Key::Down)) {
        d = {0, -1};
    } else if (Input::GetKeyDown(Key::Left)) {
        d = {-1, 0};
    } else if (Input::GetKeyDown(Key::Right)) {
        d = {1, 0};
    }
    // The arrows feed the axes too: a key step counts as the push of its axis.
    if (d.x != 0) {
        _axisHeld.x = d.x;
    }
    if (d.y != 0) {
        _axisHeld.y = d.y;
    }
    const float x = AxisEdge(Input::GetAxis(ActionNames::Horizontal), _axisHeld.x);
    const float y = AxisEdge(Input::GetAxis(ActionNames::Vertical), _axisHeld.y);
    if (d.x == 0 && d.y == 0) {
        if (y != 0) {
            d = {0, y};
        } else if (x != 0) {
            d = {x, 0};
        }
    }
    return d;
}

bool UiNavigator::keysInUse() const {
    const InputSystem* input = InputSystem::Current();
    return input ? input->keysInUse : _keysInUse;
}

void UiNavigator::SetKeysInUse(bool inUse) {
    _keysInUse = inUse;
    if (InputSystem* input = InputSystem::Current()) {
        input->keysInUse = inUse;
    }
}

bool UiNavigator::IsActive() const {
    if (activeWhile.empty()) {
        return true;
    }
    return std::any_of(activeWhile.begin(), activeWhile.end(), [](const Ref<SceneObject>& o) {
        const SceneObject* panel = o.Get();
        return panel && panel->activeInHierarchy();
    });
}

bool UiNavigator::InScope(const Selectable& control) const {
    if (activeWhile.empty()) {
        return true;
    }
    return std::any_of(activeWhile.begin(), activeWhile.end(), [&](const Ref<SceneObject>& o) {
        const SceneObject* panel = o.Get();
        return panel && panel->activeInHierarchy() &&
               control.transform().IsChildOf(panel->transform());
    });
}

std::vector<Selectable*> UiNavigator::Controls() const {
    std::vector<Selectable*> controls = Reachable();
    if (!activeWhile.empty()) {
        std::erase_if(controls, [&](const Selectable* c) { return !InScope(*c); });
    }
    return controls;
}

bool UiNavigator::PointerUsed() {
    const Vec2 p = Input::mousePosition();
    const bool moved = _pointerSeen && (p.x != _lastPointer.x || p.y != _lastPointer.y);
    _pointerSeen = true;
    _lastPointer = p;
    return moved || Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) ||
           Input::touchCount() > 0;
}

void UiNavigator::OnUpdate() {
    if (PointerUsed()) {
        SetKeysInUse(false);
    }
    if (!IsActive()) {
        return;
    }
    const Vec2 d = ReadDirection();
    if (d.x != 0 || d.y != 0) {
        Move(d);
    }
    // Space is bound to "Brake", the pad's B; on a keyboard it presses, as Enter does.
    const bool space = Input::GetKeyDown(Key::Space);
    if (space || Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter) ||
        Input::GetButtonDown(ActionNames::Mount)) {
        Submit();
    } else if (Input::GetKeyDown(Key::Escape) || Input::GetButtonDown(ActionNames::Brake)) {
        Cancel();
    }
}

// After every component's frame step, so a panel opened this frame has put its controls in
// place (a shop shows BUY or SELECT in its own step) before its start is chosen.
void UiNavigator::OnAfterUpdate() {
    Selectable* f = Selectable::focused();
    if (f && CanReach(*f)) {
        return;
    }
    if (!IsActive()) {
        // Another navigator may hold the focus; only a focus that went away is dropped.
        if (f) {
            Selectable::SetFocused(nullptr);
        }
        return;
    }
    // A focus that went away with its panel is dropped. With the keys in use the panel or
    // dialog now on top starts on its own control at once; with the pointer in use the next
    // push only shows where the focus starts.
    Selectable::SetFocused(nullptr);
    if (keysInUse()) {
        FocusStart(Controls());
    }
}

void UiNavigator::OnDisable() {
    Selectable::SetFocused(nullptr);
}

void UiNavigator::Move(Vec2 direction) {
    SetKeysInUse(true);
    const std::vector<Selectable*> controls = Controls();
    if (controls.empty()) {
        return;
    }
    Selectable* current = Selectable::focused();
    if (!current || !CanReach(*current) || !InScope(*current)) {
        FocusStart(controls);
        return;
    }
    // A focused scroll view takes up and down until it reaches that end.
    if (auto* view = dynamic_cast<ScrollRect*>(current);
        view && direction.x == 0 && direction.y != 0 && view->Step(direction.y > 0 ? -1 : 1)) {
        return;
    }
    const Vec2 from = Centre(*current);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : controls) {
        if (s == current) {
            continue;
        }
        const Vec2 to = Centre(*s);
        const Vec2 delta{to.x - from.x, to.y - from.y};
        const float along = delta.x * direction.x + delta.y * direction.y;
        if (along <= 1) {
            continue;
        }
        const float across = std::fabs(delta.x * direction.y - delta.y * direction.x);
        // Straight ahead beats a shorter step off to the side.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) {
        Selectable::SetFocused(best);
    }
}

void UiNavigator::FocusStart(const std::vector<Selectable*>& controls) {
    if (controls.empty()) {
        return;
    }
    Selectable* first = nullptr;
    for (const Ref<Selectable>& d : dialogFocus) {
        if (Selectable* control = d.Get(); control && CanReach(*control) && InScope(*control)) {
            first = control;
            break;
        }
    }
    if (!first) {
        first = firstFocus.Get();
    }
    if (!first || !CanReach(*first) || !InScope(*first)) {
        // The control nearest the top-left corner: where a reader starts.
        first = controls.front();
        float best = std::numeric_limits<float>::max();
        for (Selectable* s : controls) {
            const Vec2 c = Centre(*s);
            const float score = c.x - 2 * c.y;
            if (score < best) {
                best = score;
                first = s;
            }
        }
    }
    Selectable::SetFocused(first);
}

void UiNavigator::Submit() {
    SetKeysInUse(true);
    Selectable* f = Selectable::focused();
    if (!f || !CanReach(*f) || !InScope(*f)) {
        // Enter with nothing focused shows where the focus starts rather than doing
        // nothing; it never presses a control the player has not seen picked out.
        FocusStart(Controls());
        return;
    }
    if (auto* button = dynamic_cast<Button*>(f)) {
        button->onClick.Invoke();
    }
}

void UiNavigator::Cancel() {
    SetKeysInUse(true);
    if (!IsActive()) {
        return;
    }
    for (const Ref<Button>& b : cancelButtons) {
        if (Button* button = b.Get(); button && CanReach(*button)) {
            button->onClick.Invoke();
            return;
        }
    }
}

}  // namespace furrow
