/*
 * Writes texts, flags and the Animate bool on HUD objects that the scene owns. Banners and
 * counters are both Message slots, whose used flag tells whether a slot is taken; it links the
 * direct calls with the timed routines, which check their slot again after waiting. SetMessage
 * leads to StartFading, and ShowCount to StartMessage, which opens a counter, updates it and
 * closes it at the full count. The damage flash is split in two: EnableDamageSprite records a hit
 * and repeated calls of ShowDamageSprite play it.
 */
#include "game/hud/vHUDController.h"

#include <cstdio>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace furrow {

namespace {

bool InRange(const std::vector<Message>& slots, int index) {
    return index >= 0 && index < static_cast<int>(slots.size());
}

void Animate(const Message& slot, bool in) {
    if (Animator* anim = slot.anim.Get()) {
        anim->SetBool(vHUDController::kAnimate, in);
    }
}

void SetText(const Message& slot, std::string value) {
    if (Text* text = slot.msg.Get()) {
        text->text = std::move(value);
    }
}

}  // namespace

vHUDController::vHUDController() = default;
vHUDController::vHUDController(const vHUDController& other) = default;
vHUDController::~vHUDController() = default;

void vHUDController::OnStart() {
    VehicleSelection_Pressed(0);
}

// Lights entry j and switches the others off, so an index outside the list leaves none lit. The
// icon keeps its earlier picture when there is no sprite for j.
void vHUDController::VehicleSelection_Pressed(int j) {
    for (size_t i = 0; i < vehicleSelection.size(); ++i) {
        if (SceneObject* highlight = vehicleSelection[i].Get()) {
            highlight->SetActive(static_cast<int>(i) == j);
        }
    }
    Image* icon = changeVehicle.IsAlive() ? changeVehicle->GetComponent<Image>() : nullptr;
    if (icon && j >= 0 && j < static_cast<int>(vehicleSprites.size())) {
        icon->sprite = vehicleSprites[static_cast<size_t>(j)];
    }
}

void vHUDController::MachineReady(bool isReady) {
    if (SceneObject* o = machineReady.Get()) {
        o->SetActive(isReady);
    }
}

void vHUDController::MachineMounted(bool isMounted) {
    if (SceneObject* o = machineMounted.Get()) {
        o->SetActive(isMounted);
    }
}

void vHUDController::SetMessage(std::string msg, int index) {
    if (!InRange(banners, index)) {
        Log::Error("[hud] SetMessage: no banner slot " + std::to_string(index));
        return;
    }
    // Replacing a banner that is in use also retires the counters in use; a free slot leaves them
    // alone.
    if (banners[static_cast<size_t>(index)].used) {
        ClearAll_Count();
        ClearMessage(index);
    }
    StartRoutine(StartFading(std::move(msg), index));
}

Routine vHUDController::StartFading(std::string msg, int index) {
    co_await WaitSeconds{1.0f};
    // The list is public and may have changed during the wait, so the index is checked again
    // before a reference into it is taken.
    if (!InRange(banners, index)) {
        co_return;
    }
    Message& slot = banners[static_cast<size_t>(index)];
    SetText(slot, std::move(msg));
    Animate(slot, true);
    slot.used = true;
}

void vHUDController::ClearMessage(int index) {
    if (index < 0) {
        index = 0;
    }
    if (!InRange(banners, index)) {
        Log::Error("[hud] ClearMessage: no banner slot " + std::to_string(index));
        return;
    }
    Message& slot = banners[static_cast<size_t>(index)];
    SetText(slot, kDoneText);
    Animate(slot, false);
    slot.used = false;
}

void vHUDController::ShowCount(int id, int count, int totalCount, int index, bool show) {
    if (!InRange(counter, index)) {
        Log::Error("[hud] ShowCount: no counter slot " + std::to_string(index));
        return;
    }
    if (show) {
        StartRoutine(StartMessage(id, count, totalCount, index));
        return;
    }
    Message& slot = counter[static_cast<size_t>(index)];
    // used must be cleared first, because ClearCount leaves a slot up while it is marked used.
    if (slot.used) {
        slot.used = false;
        ClearCount(index);
    }
}

// A free slot is opened and gets its text after a second; a slot already in use is rewritten
// without that wait. A count of 3 out of 5 gives "03/05" and stays up, while 5 out of 5 gives
// "05/05" and goes on to close.
Routine vHUDController::StartMessage(int /*id*/, int count, int totalCount, int index) {
    if (!counter[static_cast<size_t>(index)].used) {
        Message& slot = counter[static_cast<size_t>(index)];
        if (Animator* anim = slot.anim.Get()) {
            anim->object().SetActive(true);
        }
        Animate(slot, true);
        slot.used = true;
        co_await WaitSeconds{1.0f};
    }
    if (!InRange(counter, index)) {
        co_return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d", count, totalCount);
    SetText(counter[static_cast<size_t>(index)], text);
    if (count < totalCount || !counter[static_cast<size_t>(index)].used) {
        co_return;
    }
    // Releasing the slot before the wait lets a new count take it during this second; ClearCount
    // then finds it used and does not close it.
    counter[static_cast<size_t>(index)].used = false;
    co_await WaitSeconds{1.0f};
    ClearCount(index);
}

void vHUDController::ClearCount(int index) {
    if (!InRange(counter, index)) {
        return;
    }
    const Message& slot = counter[static_cast<size_t>(index)];
    // Retaken within the closing second: it stays up.
    if (slot.used) {
        return;
    }
    Animate(slot, false);
}

void vHUDController::ClearAll_Count() {
    for (Message& slot : counter) {
        if (slot.used) {
            Animate(slot, false);
            slot.used = false;
        }
    }
}

void vHUDController::EnableDamageSprite() {
    if (Image* image = damageImage.Get()) {
        image->SetEnabled(true);
    }
    damaged = true;
}

void vHUDController::ShowDamageSprite() {
    if (damaged) {
        damaged = false;
        if (Image* image = damageImage.Get()) {
            image->color = flashColour;
        }
        return;
    }
    if (Image* image = damageImage.Get()) {
        const float t = Clamp01(flashSpeed * Time::deltaTime);
        const Vec4 c = image->color;
        image->color =
            Vec4{Lerp(c.x, 0.0f, t), Lerp(c.y, 0.0f, t), Lerp(c.z, 0.0f, t), Lerp(c.w, 0.0f, t)};
    }
}

void vHUDController::StartCinematics() {
    if (Animator* anim = cinematicsBorder.Get()) {
        anim->SetBool(kAnimate, true);
    }
}

void vHUDController::EndCinematics() {
    if (Animator* anim = cinematicsBorder.Get()) {
        anim->SetBool(kAnimate, false);
    }
}

// Only the opacity changes, so texts and slots can still be updated while the HUD is hidden.
void vHUDController::Disable_Hud() {
    if (CanvasGroup* group = hudCanvasGroup.Get()) {
        group->alpha = 0;
    }
}

void vHUDController::Enable_Hud() {
    if (CanvasGroup* group = hudCanvasGroup.Get()) {
        group->alpha = 1;
    }
}

}  // namespace furrow
