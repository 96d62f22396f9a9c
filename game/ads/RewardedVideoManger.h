#pragma once
// RewardedVideoManger: the button on the level list that unlocks the first locked level
// for a rewarded video. Every frame it shows the one button object whose index is the
// number of unlocked levels (none once every level is unlocked) and lets it be pressed
// only while a rewarded video is loaded. Watching the video to the end unlocks one more
// level (and, through the ad manager, pays the reward's coins).
//
// For a menu: give it one button object per level slot, index 0 for the first level, and
// point each button's click at ShowRewardedVideo.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace furrow {

class Button;
class SceneObject;

class RewardedVideoManger : public Component {
public:
    // One per level slot; the menu provides ten.
    std::vector<Ref<SceneObject>> RewardedVideoObjects;
    // The button of the slot on show; set every frame.
    Ref<Button> rewardedVideo;

    void OnCreate() override {}
    void OnEnable() override {}
    void OnDisable() override {}
    void OnUpdate() override;

    // Whether the ad manager has a rewarded video ready to show.
    bool IsVideoLoaded();
    void ShowRewardedVideo();
    void CompleteReward();

private:
    // The unlock of CompleteReward, also paid when the menu is gone by the time the
    // reward arrives.
    static void UnlockOneLevel();

    FURROW_CALLS(RewardedVideoManger, FURROW_CALL(IsVideoLoaded), FURROW_CALL(ShowRewardedVideo),
                 FURROW_CALL(CompleteReward))
};

}  // namespace furrow
