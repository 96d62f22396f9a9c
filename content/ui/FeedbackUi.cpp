#include "content/ui/FeedbackUi.h"

#include "content/ui/MenuTheme.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/hud/CoinCounter.h"
#include "game/hud/ObjectiveDoneCue.h"
#include "game/level/Level_Changer.h"

namespace furrow::content::detail {

ObjectiveDoneCue& BuildObjectiveDoneBanner(Scene& s, SceneObject& hudRoot, AudioManager* audio) {
    // Over the vehicle in the chase view, in the band left free between the tutorial line
    // below, the objective banners above on the left and the counters on the right.
    SceneObject& banner =
        theme::Element(s, "ObjectiveDone", hudRoot, theme::At({0.5f, 0.55f}, {-30, 0}, {360, 56}));
    auto& group = banner.AddComponent<CanvasGroup>();
    group.alpha = 0;
    // Seen, never touched: the controls under it keep their touches.
    Image& back = theme::RoundedPanel(banner, theme::kLeaf, false);
    back.raycastTarget = false;
    theme::Label(s, banner, "ObjectiveDoneLabel", "OBJECTIVE DONE", 30, TextAnchor::MiddleCenter,
                 theme::Fill(), theme::kCream);
    auto& cue = banner.AddComponent<ObjectiveDoneCue>();
    cue.banner = &group;
    cue.audio = audio;
    return cue;
}

void CountCoinsUp(Level_Changer& changer) {
    auto count = [](const Ref<Text>& text) -> CoinCounter* {
        Text* t = text.Get();
        if (!t) {
            return nullptr;
        }
        auto& counter = t->object().AddComponent<CoinCounter>();
        counter.text = t;
        return &counter;
    };
    for (const Ref<Text>* figure :
         {&changer.scoreText, &changer.earnedText, &changer.rewardText, &changer.coinsText}) {
        count(*figure);
    }
    if (CoinCounter* pending = count(changer.pendingText)) {
        pending->withSign = true;
        pending->blankAtZero = true;
    }
}

}  // namespace furrow::content::detail
