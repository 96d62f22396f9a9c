/*
 * The stored count of unlocked levels doubles as the index of the slot on offer. The frame update
 * reads it to pick the button, and a completed reward raises it by one, so the next update moves
 * the offer to the following slot without any call between the two.
 */
#include "game/ads/RewardedVideoManger.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/ads/AdManager.h"
#include "game/keys/PrefKeys.h"

namespace furrow {

void RewardedVideoManger::OnUpdate() {
    const int unlocked = Prefs::GetInt(keys::UnlockedLevels, 0);
    for (size_t i = 0; i < RewardedVideoObjects.size(); ++i) {
        SceneObject* slot = RewardedVideoObjects[i].Get();
        // Indices start at 0, so with 3 levels unlocked slot 3 is shown, which is the fourth
        // level.
        const bool shown = unlocked >= 0 && static_cast<size_t>(unlocked) == i;
        if (slot && slot->activeSelf() != shown) {
            slot->SetActive(shown);
        }
    }
    // Beyond the tenth level, or past a short list, there is no slot to offer.
    if (unlocked < 0 || unlocked > 9 ||
        static_cast<size_t>(unlocked) >= RewardedVideoObjects.size()) {
        rewardedVideo = nullptr;
        return;
    }
    SceneObject* slot = RewardedVideoObjects[static_cast<size_t>(unlocked)].Get();
    rewardedVideo = slot ? slot->GetComponent<Button>() : nullptr;
    if (Button* button = rewardedVideo.Get()) {
        button->interactable = IsVideoLoaded();
    }
}

bool RewardedVideoManger::IsVideoLoaded() {
    AdManager* ads = AdManager::instance.Get();
    return ads && ads->IsRewardedLoaded();
}

void RewardedVideoManger::ShowRewardedVideo() {
    Log::Info("Reward ad");
    AdManager* ads = AdManager::instance.Get();
    if (!ads) {
        return;
    }
    // The callback can run after the menu is gone, so it holds a Ref and asks it again instead of
    // capturing this.
    Ref<RewardedVideoManger> self(this);
    ads->ShowRewarded([self] {
        if (RewardedVideoManger* button = self.Get()) {
            button->CompleteReward();
        } else {
            UnlockOneLevel();
        }
    });
}

void RewardedVideoManger::CompleteReward() {
    UnlockOneLevel();
}

void RewardedVideoManger::UnlockOneLevel() {
    Log::Info("Complete Reward Complete");
    const int unlocked = Prefs::GetInt(keys::UnlockedLevels, 0);
    // Stops at INT_MAX, because adding one there would overflow a signed int.
    if (unlocked < INT_MAX) {
        Prefs::SetInt(keys::UnlockedLevels, unlocked + 1);
    }
}

}  // namespace furrow
