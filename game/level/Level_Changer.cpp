#include "game/level/Level_Changer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundSetting.h"
#include "game/hud/CoinCounter.h"
#include "game/keys/PrefKeys.h"
#include "game/level/Level_Manager.h"
#include "game/level/MissionDescription.h"
#include "game/level/SceneNames.h"

namespace furrow {

Level_Changer::Level_Changer() = default;
Level_Changer::Level_Changer(const Level_Changer& other) = default;
Level_Changer::~Level_Changer() = default;

namespace {

constexpr size_t kPausePanel = 0;
constexpr size_t kFailedPanel = 1;
constexpr size_t kCompletePanel = 2;
constexpr size_t kObjectivePanel = 3;
constexpr size_t kHelpPanel = 4;

constexpr int kTimeUpScenario = 1;
constexpr int kLastLevel = Level_Manager::Total_Levels - 1;
// A single bar starting at 0 needs about 4 seconds at this rate to pass the release value.
constexpr float kLoadingFillPerSecond = 25;
constexpr float kLoadingReleaseValue = 98;
constexpr float kLoadingFull = 100;

// Fills with zeros up to the given width but does not cut longer numbers: with 4 digits, 75
// becomes "0075" and 12345 stays as it is.
std::string Padded(int value, int digits) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*d", digits, value);
    return buf;
}

// Must hold before the level is used as an index into the MissionDescription tables.
bool LevelInTables(int level) {
    return level >= 0 && level < Level_Manager::Total_Levels;
}

void SetText(const Ref<Text>& text, std::string value) {
    if (Text* t = text.Get()) {
        t->text = std::move(value);
    }
}

// A figure with a counter rolls from `from` up to `to`; a plain one shows `to` at once.
void ShowCoins(const Ref<Text>& text, int from, int to) {
    Text* t = text.Get();
    if (!t) {
        return;
    }
    if (auto* counter = t->object().GetComponent<CoinCounter>()) {
        counter->ShowNow(from);
        counter->Show(to);
        return;
    }
    t->text = Padded(to, 4);
}

AdManager* Ads() {
    return AdManager::instance.Get();
}

// Coin sums stop at the ends of the saved 32-bit range instead of wrapping round.
int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

void Level_Changer::OnStart() {
    _manager = Level_Manager::instance();
    Level_Manager::time = 0;

    const int level = Level_Manager::levels;
    if (Level_Manager* manager = _manager.Get()) {
        if (level >= 0 && static_cast<size_t>(level) < manager->env_Objects.size()) {
            levelTime = manager->env_Objects[static_cast<size_t>(level)].levelTime;
        } else {
            Log::Error("[level] Level_Changer: no time limit for level " + std::to_string(level));
        }
    } else {
        Log::Error("[level] Level_Changer: no Level_Manager in the scene");
    }

    if (Prefs::GetInt(Level_Manager::rateus, 0) == 0) {
        Prefs::SetInt(Level_Manager::rateus, 0);
    }
    if (Prefs::GetString(Level_Manager::isRated, "no") != "yes") {
        Prefs::SetString(Level_Manager::isRated, "no");
    }

    if (level >= kLastLevel) {
        SetActiveIfAlive(Next, false);
    }
    if (objectiveText && !objectiveTexts.empty() && LevelInTables(level)) {
        objectiveText->text = sceneObjective.empty()
                                  ? MissionDescription::Objective_Text[static_cast<size_t>(level)]
                                  : sceneObjective;
        SetPanel(kObjectivePanel, true);
    }
    const int balance = Prefs::GetInt(Level_Manager::money, 0);
    ShowCoins(scoreText, balance, balance);
    ShowPending();

    AudioListener::volume = GameSoundIsOff() ? 0.0f : 1.0f;
    // Nothing moves until the player confirms the objective panel. The frame that opened
    // the scene still ran at the loading screen's time scale; it is not the level's time.
    Time::timeScale = 0;
    _clockStart = Time::timeSinceLevelLoad;

    if (AdManager* ads = Ads()) {
        ads->ShowTopBanner();
    }
}

void Level_Changer::OnUpdate() {
    if (Time::timeScale <= 0 || levelend) {
        return;
    }
    Level_Manager::time = levelTime - (Time::timeSinceLevelLoad - _clockStart);
    if (Level_Manager::time > 0) {
        // Only a clock that started above the warning warns: a short level is not all alarm.
        if (!_timeWarned && Level_Manager::time <= timeWarningAt && levelTime > timeWarningAt) {
            _timeWarned = true;
            PlayCue(SoundCue::TimeRunningOut);
        }
        const int whole = static_cast<int>(Level_Manager::time);
        SetText(timeText, Padded(whole / 60, 2) + ":" + Padded(whole % 60, 2));
        return;
    }
    SetText(timeText, "00:00");
    LevelCompleted(0, false, kTimeUpScenario);
}

void Level_Changer::UpdateScore(int score) {
    // Held, not saved: paying each step at once let restarts farm a level's first steps.
    _pendingCoins = SaturatingAdd(_pendingCoins, score);
    ShowPending();
    if (score > 0) {
        PlayCue(SoundCue::Coins);
    }
}

void Level_Changer::PlayCue(SoundCue cue) {
    Level_Manager* manager = _manager.Get();
    if (AudioManager* audio = manager ? manager->audio.Get() : nullptr) {
        audio->PlayCue(cue);
    } else {
        // No sound to play in this scene, but the caption still tells what happened.
        SoundCues::Heard(cue);
    }
}

void Level_Changer::LevelCompleted(int Score, bool Levelcomp, int failScenerio) {
    // The first end stands: a delayed end arriving later would pay the level twice, or
    // stop the time a loading screen runs on.
    if (levelend) {
        return;
    }
    levelend = true;

    if (Level_Manager* manager = _manager.Get()) {
        manager->FadeIn();
    }
    Log::Info("Level Ended");
    StopMusic();
    HoldForResult();
    SetPanel(kFailedPanel, !Levelcomp);
    SetPanel(kCompletePanel, Levelcomp);

    if (Levelcomp) {
        const int level = Level_Manager::levels;
        const int reward =
            LevelInTables(level) ? MissionDescription::rewards[static_cast<size_t>(level)] : 0;
        // What play paid on the way and the end score are what the level earned; with the
        // reward they are banked together with the unlock.
        const int earned = SaturatingAdd(_pendingCoins, Score);
        const int won = SaturatingAdd(earned, reward);
        _pendingCoins = 0;
        ShowPending();
        const int before = Prefs::GetInt(Level_Manager::money, 0);
        const int balance = SaveCompletion(level, won);
        // The HUD's counter stays the balance; what the level won is told on the panel,
        // figure by figure, each counting up to its amount.
        ShowCoins(scoreText, before, balance);
        ShowCoins(earnedText, 0, earned);
        ShowCoins(rewardText, 0, reward);
        ShowCoins(coinsText, before, balance);
        Log::Info("Level Complete Panel");
        if (AdManager* ads = Ads()) {
            ads->ShowMediationInterstitailAds();
        }
    } else {
        _pendingCoins = 0;
        ShowPending();
        Log::Info("Level Failed Panel");
        ShowFailScenario(failScenerio);
    }
    Time::timeScale = 0;
}

int Level_Changer::SaveCompletion(int level, int won) {
    // The coins and the unlock land together: a crash between two writes would leave the
    // level paid with the next one still locked, and it would pay again.
    PreferenceStore& store = Prefs::Store();
    PreferenceStore::Transaction completion(store);
    store.SetInt(Level_Manager::money, SaturatingAdd(store.GetInt(Level_Manager::money, 0), won));
    // Only finishing the newest unlocked level opens another one.
    if (store.GetInt(keys::UnlockedLevels, 0) == level + 1) {
        store.SetInt(keys::UnlockedLevels, level + 2);
    }
    if (!completion.Commit()) {
        Log::Error("[level] the coins and the unlock of level " + std::to_string(level) +
                   " could not be saved");
    }
    return store.GetInt(Level_Manager::money, 0);
}

void Level_Changer::LevelFailed(int LevelFailed) {
    if (levelend) {
        return;
    }
    levelend = true;
    _pendingCoins = 0;
    ShowPending();
    Log::Info("Level Failed");
    HoldForResult();
    SetPanel(kFailedPanel, true);
    ShowFailScenario(LevelFailed);
    Time::timeScale = 0;
}

void Level_Changer::CompleteMethod(bool Complete) {
    Log::Info(Complete ? "Rewarded" : "Rewarded One ");
}

// Loads directly, without the loading bars. The index is not checked here;
// Level_Manager::Initialize replaces one that is out of range with 0.
void Level_Changer::LoadLevel(int i) {
    Level_Manager::levels = i;
    Engine::Current().scenes().LoadScene(SceneNames::Gameplay);
}

// Reloads the gameplay scene for whatever Level_Manager::levels holds, so a caller that wants
// another level must change it first, as OnNextCLilck does.
void Level_Changer::LoadLevel() {
    // The level is left behind: its clock must not end it while the bars run on time scale 1.
    levelend = true;
    SetActiveIfAlive(loadingImage, true);
    StartRoutine(LoadScene());
    Time::timeScale = 1;
}

void Level_Changer::OK_run(SceneObject* diag) {
    Log::Info("OK");
    if (diag) {
        diag->SetActive(false);
    }
    ReleaseHold(1);
}

// A panel over the game holds it; closing one lets the game run only when nothing else
// holds it: the objective panel until its OK, another panel, or the level's end.
void Level_Changer::OnHelpClick() {
    if (levelend) {
        return;
    }
    if (PanelShowing(kHelpPanel)) {
        SetPanel(kHelpPanel, false);
        ReleaseHold(1);
    } else {
        SetPanel(kHelpPanel, true);
        Time::timeScale = 0;
        SetMask(true);
    }
}

void Level_Changer::OnPauseClick() {
    if (levelend) {
        return;
    }
    if (PanelShowing(kPausePanel)) {
        SetPanel(kPausePanel, false);
        ReleaseHold(localTimescale);
        PlayMusic();
    } else {
        // Over the objective panel or help, the game was held already: nothing to restore.
        if (!Held()) {
            localTimescale = Time::timeScale;
        }
        SetPanel(kPausePanel, true);
        Time::timeScale = 0;
        SetMask(true);
        StopMusic();
    }
    if (AdManager* ads = Ads()) {
        ads->ShowMediationInterstitailAds();
    }
}

void Level_Changer::OnResumeClick() {
    if (levelend) {
        return;
    }
    SetPanel(kPausePanel, false);
    ReleaseHold(1);
    PlayMusic();
}

// levels is untouched, so the same level opens again. The ad flag only affects the log line; the
// interstitial is requested either way.
void Level_Changer::OnRestartClick(bool ad) {
    if (AdManager* ads = Ads()) {
        ads->ShowMediationInterstitailAds();
    }
    Engine::Current().scenes().LoadScene(SceneNames::Gameplay);
    if (ad) {
        Log::Info("Restart Add");
    }
}

void Level_Changer::OnMainMenuClick(bool ad) {
    if (AdManager* ads = Ads()) {
        ads->ShowMediationInterstitailAds();
        // Takes down the banner that OnStart put up, before the menu scene is loaded.
        ads->RemoveTopBanner();
    }
    Engine::Current().scenes().LoadScene(SceneNames::MainMenu);
    if (ad) {
        Log::Info("MainMenu Add");
    }
}

void Level_Changer::OnNextCLilck() {
    // On the last level the index stays put and that level is loaded again.
    if (Level_Manager::levels + 1 <= kLastLevel) {
        ++Level_Manager::levels;
    }
    LoadLevel();
}

void Level_Changer::OnReview_Cick() {
    Prefs::SetString(Level_Manager::isRated, "yes");
    if (!reviewPageURL.empty()) {
        Application::OpenURL(reviewPageURL);
    }
}

void Level_Changer::OnFeedback_Cick() {}
// By value, as the call table names them; nothing is logged from them.
// NOLINTBEGIN(performance-unnecessary-value-param)
void Level_Changer::PauseClick_LogEvent(std::string /*type*/) {}
void Level_Changer::LevelComplete_LogEvent(std::string /*type*/) {}
void Level_Changer::LevelFail_LogEvent(std::string /*type*/) {}
// NOLINTEND(performance-unnecessary-value-param)

Routine Level_Changer::LoadScene() {
    loading = Engine::Current().scenes().LoadSceneAsync(SceneNames::Gameplay);
    // Keeps a quick load from cutting the bars short; the scene is let in after the loop.
    loading->allowSceneActivation = false;

    // The bars are timed rather than tied to the real progress; the first one decides. They
    // count real time, capped as game time is, so they fill as at time scale 1 even when
    // something lowers it meanwhile: a held time scale must never hold the load.
    for (;;) {
        // A frame passes for every entry, so with two bars each moves on every second frame and
        // fills at half the speed, about 8 seconds in all. With no bars the test below ends the
        // wait at once.
        for (const Ref<Slider>& bar : loadingSlider) {
            if (Slider* s = bar.Get()) {
                const float dt = std::min(Time::unscaledDeltaTime, Time::maximumDeltaTime);
                s->SetValue(s->value() + kLoadingFillPerSecond * dt);
            }
            co_await NextFrame{};
        }
        // A bar whose range stops short of the release value would hold the player on the
        // loading screen for ever, so a full bar lets the scene in too.
        Slider* first = loadingSlider.empty() ? nullptr : loadingSlider.front().Get();
        if (!first || first->value() > kLoadingReleaseValue || first->value() >= first->maxValue) {
            break;
        }
    }

    // The scene is already released here, so it may take over before the remaining bars have been
    // set to full.
    loading->allowSceneActivation = true;
    for (const Ref<Slider>& bar : loadingSlider) {
        if (Slider* s = bar.Get()) {
            s->SetValue(kLoadingFull);
        }
        co_await NextFrame{};
    }
}

// A scenario outside the list, such as -1, hides every explanation.
void Level_Changer::ShowFailScenario(int scenario) {
    for (size_t i = 0; i < LevelFailedScenerios.size(); ++i) {
        SetActiveIfAlive(LevelFailedScenerios[i], static_cast<int>(i) == scenario);
    }
}

void Level_Changer::SetPanel(size_t index, bool active) {
    if (index < panels.size()) {
        SetActiveIfAlive(panels[index], active);
    }
}

// Reads the panel's own active flag, so a panel under a hidden parent still counts as showing.
bool Level_Changer::PanelShowing(size_t index) const {
    if (index >= panels.size()) {
        return false;
    }
    const SceneObject* panel = panels[index].Get();
    return panel && panel->activeSelf();
}

bool Level_Changer::Held() const {
    return levelend || PanelShowing(kObjectivePanel) || PanelShowing(kPausePanel) ||
           PanelShowing(kHelpPanel);
}

void Level_Changer::ReleaseHold(float timeScale) {
    if (Held()) {
        return;
    }
    SetMask(false);
    Time::timeScale = timeScale;
}

void Level_Changer::HoldForResult() {
    // The result panel stands alone over the dimmed level: nothing else stays open, and the
    // mask keeps every other control from a tap.
    SetPanel(kPausePanel, false);
    SetPanel(kHelpPanel, false);
    SetPanel(kObjectivePanel, false);
    SetMask(true);
}

void Level_Changer::SetMask(bool active) {
    SetActiveIfAlive(mask, active);
}

void Level_Changer::ShowPending() {
    Text* text = pendingText.Get();
    if (auto* counter = text ? text->object().GetComponent<CoinCounter>() : nullptr) {
        counter->Show(_pendingCoins);
        return;
    }
    std::string shown;
    if (_pendingCoins != 0) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%+05d", _pendingCoins);
        shown = buf;
    }
    SetText(pendingText, std::move(shown));
}

// Any link of the chain from manager to audio source may be absent; the music is then left as it
// is.
void Level_Changer::StopMusic() {
    Level_Manager* manager = _manager.Get();
    AudioManager* audio = manager ? manager->audio.Get() : nullptr;
    SceneObject* music = audio ? audio->BGMusic.Get() : nullptr;
    if (AudioSource* source = music ? music->GetComponent<AudioSource>() : nullptr) {
        source->Stop();
    }
}

void Level_Changer::PlayMusic() {
    Level_Manager* manager = _manager.Get();
    AudioManager* audio = manager ? manager->audio.Get() : nullptr;
    SceneObject* music = audio ? audio->BGMusic.Get() : nullptr;
    if (AudioSource* source = music ? music->GetComponent<AudioSource>() : nullptr) {
        source->Play();
    }
}

}  // namespace furrow
