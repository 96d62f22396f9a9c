// The level list's rewarded-video button: which slot shows, when it can be pressed, and the
// level a watched video unlocks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdSystem.h"
#include "engine/ads/FakeAdService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ads/AdManager.h"
#include "game/ads/RewardedVideoManger.h"
#include "tests/TestSupport.h"

namespace furrow {
namespace {

// Drives the level list's rewarded button against a fake ad service, with preferences kept in
// memory. The fixture puts AdManager in the persistent scene, so it outlives a destroyed menu.
// Tests build a menu, complete the pending ad's load, press the button and then send reward or
// close events through the fake service. Each of those events is followed by an engine step before
// its effect is read back from the preferences, the slots or the log.
constexpr float kFrame = 1.0f / 64.0f;

class RewardedButtonTest : public ::testing::Test {
protected:
    RewardedButtonTest() {
        engine.AddSystem(std::make_unique<AdSystem>(ads));
        AdSettings settings;
        settings.rewardedId = "unit/rewarded";
        settings.fallbackGameId = "game/fallback";
        settings.testMode = false;
        ads_ = &AdManager::Create(engine.scenes().persistent(), settings);
        engine.Step(kFrame);
    }

    // The level list with `slots` button objects, all shown as a scene would build them.
    RewardedVideoManger& Menu(int slots) {
        SceneObject& list = CreateObject("LevelList");
        // The list stays inactive until the slots are in place, so the manager is not activated
        // with a half-filled RewardedVideoObjects.
        list.SetActive(false);
        auto& manager = list.AddComponent<RewardedVideoManger>();
        for (int i = 0; i < slots; ++i) {
            SceneObject& slot = CreateObject("Rewarded" + std::to_string(i), &list.transform());
            slot.AddComponent<Button>();
            manager.RewardedVideoObjects.emplace_back(slot);
        }
        list.SetActive(true);
        return manager;
    }

    // Collects indexes in ascending order from each slot's own active flag; an empty result means
    // that no slot is offered.
    std::vector<int> ActiveSlots(const RewardedVideoManger& m) const {
        std::vector<int> out;
        for (size_t i = 0; i < m.RewardedVideoObjects.size(); ++i) {
            if (m.RewardedVideoObjects[i]->activeSelf()) {
                out.push_back(static_cast<int>(i));
            }
        }
        return out;
    }

    // Finishes the load AdManager is waiting for, then steps once, because callers check the
    // button right after this returns. A failed ASSERT here leaves only this helper, not the
    // calling test.
    void LoadVideo() {
        ASSERT_TRUE(ads_->rewardedAd);
        ads->CompleteLoad(*ads_->rewardedAd);
        engine.Step(kFrame);
    }

    // Declared ahead of the engine, so the memory store is in place before the engine is built and
    // is destroyed after it.
    test::ScopedMemoryPrefs prefs;
    MemoryPreferenceStore& store = prefs.store;
    Engine engine;
    std::shared_ptr<FakeAdService> ads = std::make_shared<FakeAdService>();
    AdManager* ads_ = nullptr;
    LogCapture log;
};

TEST_F(RewardedButtonTest, ShowsOnlyTheSlotOfTheFirstLockedLevel) {
    struct Case {
        int unlocked;
        int slots;
        // The stored number is itself the slot index: 1 shows slot 1, and 9 shows the last of ten.
        // With 10 of 10, 5 of 3 or -1 the index falls outside the list, so no slot shows and
        // rewardedVideo stays empty.
        std::vector<int> active;
    } cases[] = {
        {1, 10, {1}}, {0, 10, {0}}, {9, 10, {9}}, {10, 10, {}}, {12, 10, {}},
        {2, 3, {2}},  {5, 3, {}},   {9, 3, {}},   {-1, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "unlockedlevel " << c.unlocked << ", " << c.slots << " slots");
        Prefs::SetInt("unlockedlevel", c.unlocked);
        RewardedVideoManger& m = Menu(c.slots);
        engine.Step(kFrame);
        EXPECT_EQ(ActiveSlots(m), c.active);
        if (c.active.empty()) {
            EXPECT_TRUE(m.rewardedVideo.IsEmpty());
        } else {
            EXPECT_EQ(
                m.rewardedVideo.Get(),
                m.RewardedVideoObjects[static_cast<size_t>(c.active[0])]->GetComponent<Button>());
        }
        // The old list, with the slots parented to it, goes before the next case builds its own.
        Destroy(m.object());
        engine.Step(kFrame);
    }
}

TEST_F(RewardedButtonTest, TheButtonCanBePressedOnlyWhileAVideoIsLoaded) {
    Prefs::SetInt("unlockedlevel", 1);
    RewardedVideoManger& m = Menu(10);
    engine.Step(kFrame);
    ASSERT_TRUE(m.rewardedVideo.Get());
    EXPECT_FALSE(m.IsVideoLoaded());
    EXPECT_FALSE(m.rewardedVideo->interactable);

    LoadVideo();
    EXPECT_TRUE(m.IsVideoLoaded());
    EXPECT_TRUE(m.rewardedVideo->interactable);

    // Once shown, the next video is not loaded yet.
    m.ShowRewardedVideo();
    engine.Step(kFrame);
    EXPECT_FALSE(m.rewardedVideo->interactable);
}

TEST_F(RewardedButtonTest, AVideoWatchedToTheEndUnlocksTheNextLevelAndPays) {
    Prefs::SetInt("unlockedlevel", 3);
    Prefs::SetInt("money", 40);
    RewardedVideoManger& m = Menu(10);
    LoadVideo();
    // Keeps hold of the ad about to be shown, so the events below reach that ad whatever
    // ads_->rewardedAd refers to after the show.
    std::shared_ptr<RewardedAd> video = ads_->rewardedAd;

    m.ShowRewardedVideo();
    EXPECT_TRUE(log.Contains("Reward ad"));
    ads->EarnReward(*video, {"coins", 10});
    ads->Close(*video);
    engine.Step(kFrame);
    EXPECT_EQ(Prefs::GetInt("unlockedlevel"), 4);
    // The payout is 1000 (40 + 1000 = 1040), not the amount of 10 carried by the ad's reward.
    EXPECT_EQ(Prefs::GetInt("money"), 1040);
    EXPECT_EQ(log.Count("Complete Reward Complete"), 1);
    // The preferences are checked after one step; the button gets one more to follow the new
    // level.
    engine.Step(kFrame);
    EXPECT_EQ(ActiveSlots(m), std::vector<int>{4}) << "the button moves to the next slot";

    // Closed before its end: nothing unlocks.
    LoadVideo();
    std::shared_ptr<RewardedAd> closedEarly = ads_->rewardedAd;
    m.ShowRewardedVideo();
    ads->Close(*closedEarly);
    engine.Step(kFrame);
    EXPECT_EQ(Prefs::GetInt("unlockedlevel"), 4);
    EXPECT_EQ(Prefs::GetInt("money"), 1040);
}

TEST_F(RewardedButtonTest, WithoutALoadedVideoThePressOnlyLogs) {
    Prefs::SetInt("unlockedlevel", 2);
    RewardedVideoManger& m = Menu(10);
    engine.Step(kFrame);
    // Drops the calls made during setup, so the empty list expected below covers the press alone.
    ads->ClearCalls();
    m.ShowRewardedVideo();
    EXPECT_TRUE(log.Contains("Reward ad"));
    EXPECT_EQ(ads->calls(), std::vector<std::string>{});
}

TEST_F(RewardedButtonTest, ARewardThatArrivesAfterTheMenuIsGoneStillUnlocks) {
    Prefs::SetInt("unlockedlevel", 5);
    RewardedVideoManger& m = Menu(10);
    LoadVideo();
    std::shared_ptr<RewardedAd> video = ads_->rewardedAd;
    m.ShowRewardedVideo();
    // The menu is gone before the reward arrives, so the unlock from 5 to 6 cannot depend on the
    // manager still existing. From here on m must not be used.
    Destroy(m.object());
    engine.Step(kFrame);
    ads->EarnReward(*video, {"coins", 10});
    engine.Step(kFrame);
    EXPECT_EQ(Prefs::GetInt("unlockedlevel"), 6);
}

TEST_F(RewardedButtonTest, CompleteRewardAddsExactlyOneLevelPerCall) {
    RewardedVideoManger& m = Menu(10);
    Prefs::SetInt("unlockedlevel", 10);
    m.CompleteReward();
    m.CompleteReward();
    // Two calls take 10 to 12, past the ten slots of this list, so the count is not capped by the
    // number of slots.
    EXPECT_EQ(Prefs::GetInt("unlockedlevel"), 12);
    EXPECT_EQ(log.Count("Complete Reward Complete"), 2);

    Prefs::SetStore(nullptr);
    MemoryPreferenceStore fresh;
    Prefs::SetStore(&fresh);
    m.CompleteReward();
    EXPECT_EQ(Prefs::GetInt("unlockedlevel"), 1) << "absent reads as 0";
}

}  // namespace
}  // namespace furrow
