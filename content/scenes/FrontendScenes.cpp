/*
 * Builds the two scenes shown outside the levels: the splash with its terms card, and the main
 * menu with its showroom, panels, dialogs and loading screen. Both builders add the controlling
 * component to an inactive root object, create the UI, store references to it in the component,
 * and activate the root last. Buttons reach their components through Refs that are tested at each
 * press. The menu is assembled by helpers that share a MenuBuild and collect the buttons for
 * keyboard and pad focus in a MenuKeys. Much of the data is held in parallel lists, indexed by
 * field or by vehicle, so the order in which items are added is part of the contract.
 */
#include "content/scenes/FrontendScenes.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/FarmAssets.h"
#include "content/art/ShaderWarmUp.h"
#include "content/scenes/FarmSceneBuilder.h"
#include "content/ui/FarmUi.h"
#include "content/ui/MenuTheme.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinkText.h"
#include "engine/ui/NoticeBanner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigator.h"
#include "engine/vehicle/FollowCamera.h"
#include "game/ads/RewardedVideoManger.h"
#include "game/audio/AudioManager.h"
#include "game/camera/CameraController.h"
#include "game/frontend/HrefManager.h"
#include "game/frontend/LockHandler.h"
#include "game/frontend/ShowroomFraming.h"
#include "game/frontend/SplashManage.h"
#include "game/frontend/UI_Handler.h"
#include "game/frontend/WeaponSelection.h"
#include "game/hud/ControlHintText.h"
#include "game/level/Level_Manager.h"
#include "game/level/MissionDescription.h"
#include "game/level/SceneNames.h"

namespace furrow::content {

namespace {

using namespace theme;

// One vehicle number, 0 to 2, indexes the names, the stats, the showroom models and the stands.
// Another vehicle needs a row in each table here and a model in BuildShowroom, and the price list
// has to keep the same order.
constexpr int kVehicles = 3;
constexpr const char* kVehicleNames[kVehicles] = {"TRACTOR", "WHEAT HARVESTER", "CORN HARVESTER"};
// Power, sturdiness, speed and turning, out of 100.
constexpr std::array<std::array<float, 4>, kVehicles> kVehicleStats = {
    {{55, 60, 80, 85}, {85, 80, 45, 40}, {90, 85, 40, 35}}};
// Column names of kVehicleStats, in its column order. BuildVehicleStats makes one bar per name and
// passes the four figures by position, so reordering one table without the other puts figures
// beside the wrong caption.
constexpr const char* kStatNames[4] = {"POWER", "STURDINESS", "SPEED", "TURNING"};

// Pads with zeros on the left and never cuts: Padded(50, 4) gives 0050, while Padded(12345, 4)
// stays 12345. It expects a value of zero or more, since the zeros would land in front of a minus
// sign. The size test comes first because the subtraction is unsigned and would wrap for a longer
// number.
std::string Padded(int value, int digits) {
    std::string s = std::to_string(value);
    return s.size() < static_cast<size_t>(digits) ? std::string(digits - s.size(), '0') + s : s;
}

// Writes the name of the vehicle on show.
class VehicleCaption : public Component {
public:
    // Set by BuildVehiclePanel to a label on the same card; while it is empty the update does
    // nothing.
    Ref<Text> text;
    void OnUpdate() override {
        // The chosen vehicle is a static that is polled on each update, so whatever changes it has
        // no need to notify the caption. A number outside 0 to 2 leaves the last name standing
        // instead of reading past the table.
        const int v = Level_Manager::vehicle;
        if (Text* t = text.Get(); t && v >= 0 && v < kVehicles) {
            t->text = kVehicleNames[v];
        }
    }
};

// A card with a title: the frame of every dialog.
SceneObject& Card(Scene& s, SceneObject& parent, const std::string& name, std::string title,
                  Vec2 size, Vec2 position = {}) {
    // The position is an offset from the middle of the parent, so the default centres the card.
    SceneObject& card = Element(s, name, parent, At({0.5f, 0.5f}, position, size));
    RoundedPanel(card, kSoil);
    // With an empty title no label is created. Otherwise the title stretches across the top of the
    // card, 40 units narrower than it: 580 wide on a 620 card.
    if (!title.empty()) {
        Label(s, card, name + "Title", std::move(title), kHeadingSize, TextAnchor::MiddleCenter,
              {{0, 1}, {1, 1}, {0.5f, 1}, {0, -18}, {-40, 56}}, kWheat);
    }
    return card;
}

// A shaded dialog over the whole screen; hidden until shown.
SceneObject& Dialog(Scene& s, SceneObject& canvas, const std::string& name, std::string title,
                    std::string body, Vec2 size) {
    // The card has to be the first child of the shade, because CardOf finds it by that position.
    // Anything added to the shade belongs after the card.
    SceneObject& shade = Shade(s, name, canvas);
    SceneObject& card = Card(s, shade, name + "Card", std::move(title), size);
    // The label is created even for an empty body, under the dialog's name plus Text.
    // BuildMenuDialogs relies on that name to find the purchase text and hand it to the shop. The
    // height left off, 150, makes room for the title above and the buttons below.
    Label(s, card, name + "Text", std::move(body), kBodySize, TextAnchor::MiddleCenter,
          {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 10}, {-60, -150}});
    // Hidden only after its children exist. Buttons added later through CardOf go onto a hidden
    // dialog and appear together with it.
    shade.SetActive(false);
    return shade;
}

// Valid only for an object that Dialog returned: it takes child 0 without testing that there is
// one.
SceneObject& CardOf(SceneObject& dialog) {
    return dialog.transform().GetChild(0)->object();
}

// The label comes back through the reference parameter because the caller needs both: the text to
// register for the coin count, and the pill as its frame. The scene owns both objects; the pointer
// is a plain view of the text.
SceneObject& CoinPill(Scene& s, SceneObject& parent, const Place& p, Text*& label) {
    SceneObject& pill = Element(s, "Coins", parent, p);
    RoundedPanel(pill, kInk, false);
    IconImage(s, pill, "CoinIcon", IconId::Coin, At({0, 0.5f}, {34, 0}, {40, 40}), kWheat);
    label = &Label(s, pill, "CoinText", "0000", kButtonSize, TextAnchor::MiddleCenter,
                   {{0, 0}, {1, 1}, {0.5f, 0.5f}, {22, 0}, {-60, 0}}, kCream);
    return pill;
}

// The scene's AudioManager, as the levels have one: the same sound setting silences it.
AudioManager& FrontendAudio(Scene& s, const FarmSounds& sounds, bool withMusic) {
    SceneObject& obj = s.CreateObject("Audio");
    // playOnAwake is turned off so that the source does not start by itself when the scene wakes.
    obj.AddComponent<AudioSource>().playOnAwake = false;
    auto& audio = obj.AddComponent<AudioManager>();
    // A missing button clip falls back to the built-in sound, whereas missing music simply stays
    // an empty clip. The splash asks for no music, so its backgroundMusic is left untouched.
    audio.gameSounds = {{"Button", sounds.button ? sounds.button : FarmAssets::Get().buttonSound}};
    if (withMusic) {
        audio.backgroundMusic = sounds.music;
    }
    return audio;
}

// Every button under `root` clicks when pressed, by pointer, keys or pad alike.
void ClickThrough(SceneObject& root, AudioManager& audio) {
    // Walks the tree through the transforms without looking at the active flag, so buttons on
    // hidden panels are wired too. Call it once per tree and after the last button is in place: a
    // button added later stays silent, and a second walk would add a second listener and play the
    // click twice.
    const Ref<AudioManager> a = &audio;
    if (auto* button = root.GetComponent<Button>()) {
        button->onClick.AddListener([a] {
            if (AudioManager* m = a.Get()) {
                m->PlayButtonSound();
            }
        });
    }
    Transform& t = root.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        ClickThrough(t.GetChild(i)->object(), audio);
    }
}

// The policy's link in a text, reachable by keys and pad too: Enter on the focused text
// opens what a tap on its link opens. Taps still go to the link itself.
void LinkByKeys(Scene& s, LinkText& text, const std::string& link) {
    // Gives the text a Button so that the navigator has something to focus. The button and a tap
    // on the link end in the same OnHrefClick, so both open the address registered under that link
    // id.
    auto& keys = text.object().AddComponent<Button>();
    keys.transition = SelectableTransition::None;
    // The HrefManager has to be on the text already when this runs. If it were added afterwards,
    // the captured Ref would be empty and the key press would do nothing.
    const Ref<HrefManager> href = text.GetComponent<HrefManager>();
    keys.onClick.AddListener([href, link] {
        if (HrefManager* h = href.Get()) {
            h->OnHrefClick(link);
        }
    });
    StyleStates(s, keys);
    // Set again after StyleStates so that the button ends without a transition, whatever that call
    // chose; the words should not change colour like a button face.
    keys.transition = SelectableTransition::None;
}

// The link id in this text and in the privacy text below has to match the id given to HrefManager.
// The opening and closing tags also have to match the strings in WithPolicyLink character for
// character, colour included, or they would not be removed when there is no address.
const char* kPolicy =
    "Furrow keeps your coins, your unlocked fields and vehicles and your settings on this "
    "device only. Adverts may be shown between screens; the advertising partner may use an "
    "advertising identifier to choose them. Read the full <link=\"policy\"><color=#F5B833>"
    "privacy policy</color></link> for what is kept and how to ask for it to be removed.";

// The menu's privacy panel: the whole of it, in a scroll view.
const char* kPrivacyText =
    "<b>What Furrow keeps</b>\n"
    "Your coins, the fields you have opened, the vehicles you have bought and your settings "
    "(sound, steering, graphics, keys) are saved in a small file on this device. They never "
    "leave it: Furrow has no account, sends no saved game anywhere and keeps nothing about you "
    "on a server.\n\n"
    "<b>Adverts</b>\n"
    "Furrow is free because it shows adverts: a banner on the menu, and now and then a full "
    "screen advert between fields. The advertising partner that fills those places may use "
    "your device's advertising identifier to choose them and to count how often each is "
    "seen. You can reset that identifier, or ask for adverts that are not chosen for you, in "
    "your device's own settings.\n\n"
    "<b>What Furrow does not do</b>\n"
    "It does not ask for your name, your contacts, your position or your photos, it does not "
    "listen through the microphone, and it sells nothing about you to anyone.\n\n"
    "<b>Removing what is kept</b>\n"
    "Uninstalling the game deletes its saved file with your coins and fields. For anything "
    "the advertising partner holds, and for the words that bind us, read the full "
    "<link=\"policy\"><color=#F5B833>privacy policy</color></link>.";

// The policy's words stay a link only while there is a page to open.
std::string WithPolicyLink(std::string text) {
    // The address is read while the scene is being built, so it must be set by then. Setting it
    // later does not bring the link back into a text that has already been stripped.
    if (!UI_Handler::privacyPolicyURL.empty()) {
        return text;
    }
    for (const std::string_view tag : {std::string_view("<link=\"policy\"><color=#F5B833>"),
                                       std::string_view("</color></link>")}) {
        // Searches again from the start after each removal, since erasing shifts what follows.
        // Both tags are non-empty, so every pass shortens the text and the loop ends. Only the
        // markup goes: the words privacy policy remain as ordinary text and the sentence still
        // reads whole.
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag)) {
            text.erase(at, tag.size());
        }
    }
    return text;
}

}  // namespace

// The terms card, its buttons and the audio are all created before the root wakes. The click
// sounds are attached near the end because the walk covers only buttons that exist by then.
void BuildSplashScene(Scene& s, const FarmSounds& sounds) {
    // No camera: the splash's first frame draws its picture alone, with the UI's shaders
    // only, so it shows at once; the farm's shaders are prepared behind it afterwards.
    ShaderWarmUp::Build(s);
    SceneObject& canvas = MakeCanvas(s, "SplashCanvas", 0);
    // A save moved aside at start-up is told on the very first screen.
    NoticeBanner::Build(s);
    SceneObject& root = s.CreateObject("Splash");
    // The root is switched off before SplashManage is added, and back on in the last line. In
    // between, the component receives its background, terms panel and privacy button, so it does
    // not start with empty references.
    root.SetActive(false);
    auto& splash = root.AddComponent<SplashManage>();
    splash.MainMenuName = std::string(SceneNames::MainMenu);

    SceneObject& background = Element(s, "Background", canvas, Fill());
    background.AddComponent<Image>().color = kSoil;
    // The band covers the lowest 34 percent of the screen. The tractor is anchored at the same
    // 0.34, so the two stay together when the window changes shape.
    SceneObject& band = Element(s, "Field", background, {{0, 0}, {1, 0.34f}, {0.5f, 0}, {}, {}});
    band.AddComponent<Image>().color = {0.30f, 0.42f, 0.18f, 1};
    IconImage(s, background, "Tractor", IconId::Tractor, At({0.5f, 0.34f}, {0, 70}, {180, 180}),
              kBarn);
    Label(s, background, "Title", "FURROW", 110, TextAnchor::MiddleCenter,
          At({0.5f, 0.72f}, {}, {900, 140}), kWheat);
    Label(s, background, "Tagline", "plough  -  sow  -  water  -  harvest", kBodySize,
          TextAnchor::MiddleCenter, At({0.5f, 0.72f}, {0, -86}, {900, 40}), kDimText);
    splash.Background = &background;

    SceneObject& terms = Shade(s, "TermsPanel", canvas);
    SceneObject& card = Card(s, terms, "TermsCard", "BEFORE YOU PLAY", {760, 440});
    SceneObject& textObj =
        Element(s, "TermsText", card, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 20}, {-70, -190}});
    auto& text = textObj.AddComponent<LinkText>();
    // The stripping happens here, before the text is stored, so the component sees either a
    // working link or plain words.
    text.text = WithPolicyLink(kPolicy);
    text.fontSize = kBodySize;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = kCream;
    // The entry is added even when there is no address, which does no harm because the text then
    // contains no link to tap. The keyboard route is added only when there is a page to open.
    textObj.AddComponent<HrefManager>().hyperLinkDetails = {
        {"policy", UI_Handler::privacyPolicyURL}};
    if (!UI_Handler::privacyPolicyURL.empty()) {
        LinkByKeys(s, text, "policy");
    }
    // The handlers capture a Ref and not the component itself, so a press that arrives after the
    // component is gone does nothing.
    const Ref<SplashManage> sm = &splash;
    Button& no = MakeButton(s, card, "No", "NO THANKS", At({0.5f, 0}, {-160, 64}, {280, 72}),
                            Secondary(), [sm] {
                                if (SplashManage* m = sm.Get()) {
                                    m->OnClickNo();
                                }
                            });
    Button& yes =
        MakeButton(s, card, "Yes", "I AGREE", At({0.5f, 0}, {160, 64}, {280, 72}), Go(), [sm] {
            if (SplashManage* m = sm.Get()) {
                m->OnClickYes();
            }
        });
    // The card starts hidden and SplashManage receives the whole shade, so showing or hiding that
    // one object takes the card and both buttons with it.
    terms.SetActive(false);
    splash.TermsPanel = &terms;

    // An inactive object of one unit by one. It gets no Image and no Button here; it gives
    // SplashManage's PrivacyButton reference something to point at.
    SceneObject& privacy = Element(s, "PrivacyButton", canvas, At({1, 0}, {-30, 30}, {1, 1}));
    privacy.SetActive(false);
    splash.PrivacyButton = &privacy;

    // Has to follow both MakeButton calls and the key button on the text, or they would make no
    // sound.
    ClickThrough(canvas, FrontendAudio(s, sounds, false));

    auto& nav = root.AddComponent<UiNavigator>();
    // Focus begins on I AGREE, and cancelling by key or pad presses NO THANKS. The navigator sits
    // on the same root as SplashManage, so both become active together.
    nav.firstFocus = &yes;
    nav.cancelButtons = {&no};
    root.SetActive(true);
}

namespace {

// The showroom: a yard with one stand per vehicle, lit by the afternoon sun.
std::vector<Ref<SceneObject>> BuildShowroom(Scene& s, const FarmAssets& assets) {
    // Returns the stands in vehicle order. The menu, the stats card and the camera framing take
    // that list as it is, so position i has to be vehicle i.
    SceneObject& sun = s.CreateObject("Sun");
    sun.transform().SetRotation(Quat::Euler(45, -30, 0));
    sun.AddComponent<Light>();
    SceneObject& ground = s.CreateObject("Yard");
    // Wide enough that no stand shows the yard's edge in its orbit.
    ground.transform().SetPosition({40, 0, 0});
    {
        auto& r = ground.AddComponent<MeshRenderer>();
        r.mesh = assets.farmGround;
        r.SetSharedMaterial(assets.grass);
    }
    std::vector<Ref<SceneObject>> stands;
    // Same order as kVehicleNames: the tractor, then the wheat harvester, then the corn harvester.
    const std::shared_ptr<Mesh> models[kVehicles] = {assets.tractor, assets.harvester[0],
                                                     assets.harvester[1]};
    for (int i = 0; i < kVehicles; ++i) {
        // The stand's origin is the middle of its vehicle, the point the camera orbits and
        // frames; the vehicle's wheels stay on the yard.
        // Three quarters on to the camera as it arrives, front first.
        const Quat turn = Quat::Euler(0, i == 0 ? 100.0f : 125.0f, 0);
        // The centre of the model's bounds after the turn. The turn is about the vertical axis, so
        // the height of the centre does not change; only its x and z move.
        const Vec3 middle = turn * models[i]->bounds().center;
        SceneObject& stand = s.CreateObject("Stand" + std::to_string(i));
        // The stands are at x = 0, 40 and 80, which puts the yard, centred at x = 40, evenly
        // beneath them. Raising the stand by the centre's height is undone by the model's offset
        // below: with a centre 1.5 high the stand is at 1.5 and the model's origin at 1.5 - 1.5 =
        // 0, level with the yard.
        stand.transform().SetPosition({40.0f * static_cast<float>(i), middle.y, 0});
        SceneObject& model = s.CreateObject("Model", &stand.transform());
        // Moves the model back by its turned centre, so that the centre falls on the stand's
        // origin. Using the unturned centre would leave the vehicle off to one side of the point
        // the camera orbits.
        model.transform().SetLocalPosition(-middle);
        model.transform().SetLocalRotation(turn);
        auto& r = model.AddComponent<MeshRenderer>();
        r.mesh = models[i];
        r.SetSharedMaterial(assets.painted);
        stands.emplace_back(&stand);
    }
    return stands;
}

// The menu's camera orbits the stand of the vehicle on show.
SceneObject& BuildMenuCamera(Scene& s, SceneObject* firstStand) {
    SceneObject& camObj = s.CreateObject("MenuCamera");
    camObj.SetTag("MainCamera");
    // This position and the look direction are the opening view of the first stand; the orbit set
    // up below has its own distance and limits.
    camObj.transform().SetPosition({6, 4, -8});
    camObj.transform().LookAt({0, 1.2f, 0});
    auto& lens = camObj.AddComponent<Camera>();
    lens.backgroundColor = {0.55f, 0.72f, 0.86f, 1};
    lens.farClipPlane = 400;
    camObj.AddComponent<AudioListener>();
    auto& orbit = camObj.AddComponent<CameraController>();
    orbit.mode = CameraController::Mode::MouseOrbit;
    // The distance stays between 7 and 16. The stands are 40 apart, so even at its farthest the
    // camera is less than half way to the next vehicle. Keep that in mind when changing either
    // number.
    orbit.orbitSettings.distance = 11;
    orbit.orbitSettings.minDistance = 7;
    orbit.orbitSettings.maxDistance = 16;
    orbit.orbitSettings.minVerticalAngle = 8;
    orbit.orbitSettings.maxVerticalAngle = 40;
    // No key is bound to changing the camera, so the menu keeps the orbit mode chosen above.
    orbit.changeCameraKey = Key::None;
    orbit.target = firstStand;
    return camObj;
}

// What the menu's panels share while they are built.
struct MenuBuild {
    // The struct holds references to locals of BuildMainMenuScene and must not outlive that call.
    // Handlers that live on in buttons therefore copy the Ref below and do not keep the struct.
    Scene& s;
    SceneObject& canvas;
    UI_Handler& menu;
    Ref<UI_Handler> m;

    // A button's action on the menu, while the menu lives.
    std::function<void()> Call(void (UI_Handler::*op)()) const {
        // Copies the Ref into the handler. Capturing this instead would leave a dangling pointer
        // once the menu is built. It suits methods without arguments; those that take one get a
        // lambda of their own.
        return [m = m, op] {
            if (UI_Handler* h = m.Get()) {
                (h->*op)();
            }
        };
    }
    // A panel over the whole canvas; hidden until the menu shows it.
    SceneObject& Panel(std::string name) const {
        // The panel is a child of the menu canvas and covers it. Its place in UI_Handler's list is
        // decided separately, at the end of BuildMainMenuScene.
        SceneObject& p = Element(s, std::move(name), canvas, Fill());
        p.SetActive(false);
        return p;
    }
};

// The controls the keys start on or cancel with, gathered from the panels.
struct MenuKeys {
    // Filled in by the panel builders and read by the navigator's setup, so all builders have to
    // run before that. The buttons belong to the scene; these are plain pointers.
    Button* play = nullptr;
    Button* quit = nullptr;
    Button* startLevel = nullptr;
    Button* levelBack = nullptr;
    Button* select = nullptr;
    Button* buy = nullptr;
    Button* vehicleBack = nullptr;
    Button* settingsBack = nullptr;
    Button* stay = nullptr;
    Button* lockOk = nullptr;
    Button* carLockOk = nullptr;
    Button* poorOk = nullptr;
    Button* buyNo = nullptr;
};

// 0: home.
SceneObject& BuildHomePanel(const MenuBuild& b, MenuKeys& keys) {
    Scene& s = b.s;
    const Ref<UI_Handler> m = b.m;
    SceneObject& home = b.Panel("Home");
    // Panel hides what it creates, so the home panel is switched on again: it is the one the menu
    // opens with, and the first focus, PLAY, is on it.
    home.SetActive(true);
    // The outside pages this build has addresses for, side by side; none leaves no gap.
    struct OutsidePage {
        const char* name;
        const char* caption;
        void (UI_Handler::*open)();
    };
    std::vector<OutsidePage> pages;
    // The address is tested when the menu is built, so an address set later adds no button until
    // the scene is built again.
    if (!UI_Handler::moreAppsURL.empty()) {
        pages.push_back({"MoreGames", "MORE GAMES", &UI_Handler::OnMoreApps});
    }
    if (!UI_Handler::storePageURL.empty()) {
        pages.push_back({"RateUs", "RATE US", &UI_Handler::OnRateUs});
    }
    // The card is 88 units taller when there are outside pages, which is exactly how far QUIT
    // moves down further below, from -472 to -560. Change both figures together to keep the bottom
    // margin.
    SceneObject& homeCard =
        Element(s, "HomeCard", home,
                At({0, 0.5f}, {40, 0}, {440, pages.empty() ? 552.0f : 640.0f}, {0, 0.5f}));
    RoundedPanel(homeCard, kInk);
    Label(s, homeCard, "Title", "FURROW", kTitleSize + 14, TextAnchor::MiddleCenter,
          At({0.5f, 1}, {0, -70}, {400, 90}), kWheat);
    Label(s, homeCard, "Tagline", "Ten fields are waiting", kSmallSize, TextAnchor::MiddleCenter,
          At({0.5f, 1}, {0, -124}, {400, 30}), kDimText);
    // OnPlayClicked takes an argument, so it cannot go through Call and needs its own handler.
    Button& play = MakeButton(s, homeCard, "Play", "PLAY", At({0.5f, 1}, {0, -200}, {360, 82}),
                              Primary(IconId::Play), [m] {
                                  if (UI_Handler* h = m.Get()) {
                                      h->OnPlayClicked(false);
                                  }
                              });
    MakeButton(s, homeCard, "Vehicles", "VEHICLES", At({0.5f, 1}, {0, -296}, {360, 72}),
               Go(IconId::Tractor), b.Call(&UI_Handler::OnShipNavigation));
    MakeButton(s, homeCard, "Settings", "SETTINGS", At({0.5f, 1}, {0, -382}, {360, 72}),
               Info(IconId::Settings), b.Call(&UI_Handler::OnSettingOpen));
    for (size_t i = 0; i < pages.size(); ++i) {
        // Two buttons of 176 placed 184 apart leave a gap of 8 and together span 176 + 8 + 176 =
        // 360, the width a single page's button gets and the width of the buttons above.
        const bool pair = pages.size() == 2;
        const float x = pair ? (i == 0 ? -92.0f : 92.0f) : 0.0f;
        MakeButton(s, homeCard, pages[i].name, pages[i].caption,
                   At({0.5f, 1}, {x, -468}, {pair ? 176.0f : 360.0f, 60}),
                   {kStone, kCream, kSmallSize, IconId::Count}, b.Call(pages[i].open));
    }
    const float quitY = pages.empty() ? -472.0f : -560.0f;
    keys.play = &play;
    keys.quit = &MakeButton(s, homeCard, "Quit", "QUIT", At({0.5f, 1}, {0, quitY}, {360, 64}),
                            Danger(IconId::Close), b.Call(&UI_Handler::OnExitClick));
    return home;
}

// The tiles of the ten fields, each with its lock and its rewarded button.
void BuildLevelTiles(const MenuBuild& build, SceneObject& levelCard) {
    Scene& s = build.s;
    const Ref<UI_Handler> m = build.m;
    UI_Handler& menu = build.menu;
    // Four lists are filled in this loop, one entry per tile: the rings, the numbers, the locks
    // and the video buttons. Entry i in each belongs to field i, so a tile must not skip any of
    // them.
    auto& levelLocks = levelCard.AddComponent<LockHandler>();
    levelLocks.type = LockHandler::UI_Type::Level_Selection;
    // A video opens the first locked field: its button sits on that field's tile.
    auto& videos = levelCard.AddComponent<RewardedVideoManger>();
    const Ref<RewardedVideoManger> videoRef = &videos;
    for (int i = 0; i < Level_Manager::Total_Levels; ++i) {
        // Five tiles a row.
        const int column = i % 5, row = i / 5;
        // Tile 7, for example, is column 2 of row 1: x = 40 + 252 = 292 and y = -110 - 140 = -250.
        // Tiles are 110 by 118, leaving gaps of 16 across and 22 down.
        const float x = 40 + 126.0f * static_cast<float>(column);
        const float y = -110 - 140.0f * static_cast<float>(row);
        SceneObject& tile = Element(s, "Level" + std::to_string(i), levelCard,
                                    At({0, 1}, {x, y}, {110, 118}, {0, 1}));
        RoundedPanel(tile, kBark);
        auto& b = tile.AddComponent<Button>();
        // The field index is captured by value, since the loop variable is gone by the time the
        // tile is pressed. It counts from 0, while the number painted on the tile counts from 1.
        b.onClick.AddListener([m, i] {
            if (UI_Handler* h = m.Get()) {
                h->Onlevel_click(i);
            }
        });
        StyleStates(s, b);
        // One ring per tile marks the chosen field. It starts hidden and is handed to the menu
        // through pressedImages.
        SceneObject& pressed = Element(s, "Chosen", tile, Fill(-4));
        Image& ring = RoundedPanel(pressed, kWheat, false);
        // Replaces the filled shape RoundedPanel put there, so that the frame does not cover the
        // tile's number and lock.
        ring.sprite = RoundedRing();
        pressed.SetActive(false);
        menu.pressedImages.emplace_back(&pressed);
        Text& number = Label(s, tile, "Number", std::to_string(i + 1), kHeadingSize + 6,
                             TextAnchor::MiddleCenter, Fill(), kCream);
        levelLocks.LevelsText.emplace_back(&number.object());
        Image& lock =
            IconImage(s, tile, "Lock", IconId::Lock, At({0.5f, 0.5f}, {0, 18}, {50, 50}), kDimText);
        levelLocks.Locks.emplace_back(&lock.object());
        // Each tile gets its own hidden button, but they all run the same handler. No field index
        // is passed, unlike the tile's own click, so the choice of field is left to
        // RewardedVideoManger.
        Button& video = MakeButton(s, tile, "Rewarded", "FREE", At({0.5f, 0}, {0, 24}, {96, 36}),
                                   {kSky, kCream, kSmallSize, IconId::Play}, [videoRef] {
                                       if (RewardedVideoManger* v = videoRef.Get()) {
                                           v->ShowRewardedVideo();
                                       }
                                   });
        video.object().SetActive(false);
        videos.RewardedVideoObjects.emplace_back(&video.object());
    }
}

// The preview of the chosen field: its task and what completing it pays in all.
void BuildLevelPreviews(const MenuBuild& b, SceneObject& levelCard) {
    // The previews are stacked in one place and told apart only by which is active. Their order in
    // LevelImages is the field index, the same as for the tiles.
    Scene& s = b.s;
    for (int i = 0; i < Level_Manager::Total_Levels; ++i) {
        SceneObject& preview = Element(s, "Preview" + std::to_string(i), levelCard,
                                       At({1, 1}, {-40, -110}, {460, 260}, {1, 1}));
        RoundedPanel(preview, kBark, false);
        Label(s, preview, "Field", "FIELD " + std::to_string(i + 1), kHeadingSize - 6,
              TextAnchor::MiddleLeft, At({0, 1}, {24, -34}, {400, 44}, {0, 0.5f}), kWheat);
        // Objective_Text and paysInAll are indexed straight by field, so both need an entry for
        // each of the Total_Levels fields.
        Label(s, preview, "Task", MissionDescription::Objective_Text[static_cast<size_t>(i)],
              kSmallSize + 1, TextAnchor::UpperLeft,
              {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -8}, {-48, -130}});
        IconImage(s, preview, "RewardIcon", IconId::Coin, At({0, 0}, {44, 36}, {36, 36}), kWheat);
        // The reward is padded to four digits: 250 reads REWARD 0250.
        Label(s, preview, "Reward",
              "REWARD " + Padded(MissionDescription::paysInAll[static_cast<size_t>(i)], 4),
              kBodySize, TextAnchor::MiddleLeft, At({0, 0}, {74, 36}, {340, 40}, {0, 0.5f}));
        // Only the first field's preview starts visible; with two active, their texts would
        // overlap.
        preview.SetActive(i == 0);
        b.menu.LevelImages.emplace_back(&preview);
    }
}

// 1: level selection.
SceneObject& BuildLevelPanel(const MenuBuild& b, MenuKeys& keys) {
    Scene& s = b.s;
    const Ref<UI_Handler> m = b.m;
    SceneObject& levels = b.Panel("LevelSelection");
    SceneObject& levelCard =
        Element(s, "LevelCard", levels, At({0.5f, 0.5f}, {0, -44}, {1180, 600}));
    RoundedPanel(levelCard, kInk);
    Label(s, levelCard, "Heading", "CHOOSE A FIELD", kHeadingSize, TextAnchor::MiddleLeft,
          At({0, 1}, {40, -46}, {600, 56}, {0, 0.5f}), kWheat);
    // The tiles take the left of the card and the previews the right. Five columns end at 40 + 126
    // * 4 + 110 = 654, and the preview, 460 wide and 40 from the right edge of a 1180 card, begins
    // at 680.
    BuildLevelTiles(b, levelCard);
    BuildLevelPreviews(b, levelCard);
    // Level_Next takes a step, -1 here and 1 for the button below, so both need a lambda. Stepping
    // beyond the first or last field is left for Level_Next to deal with.
    MakeButton(s, levelCard, "PrevLevel", "", At({1, 1}, {-440, -400}, {72, 72}, {0, 1}),
               Secondary(IconId::Back), [m] {
                   if (UI_Handler* h = m.Get()) {
                       h->Level_Next(-1);
                   }
               });
    MakeButton(s, levelCard, "NextLevel", "", At({1, 1}, {-112, -400}, {72, 72}, {0, 1}),
               Secondary(IconId::Next), [m] {
                   if (UI_Handler* h = m.Get()) {
                       h->Level_Next(1);
                   }
               });
    keys.startLevel =
        &MakeButton(s, levelCard, "StartLevel", "START", At({1, 0}, {-40, 40}, {300, 82}, {1, 0}),
                    Primary(IconId::Play), b.Call(&UI_Handler::Onlevel_select));
    keys.levelBack =
        &MakeButton(s, levelCard, "Back", "BACK", At({0, 0}, {40, 40}, {220, 72}, {0, 0}),
                    Secondary(IconId::Back), b.Call(&UI_Handler::OnBackLevelClicked));
    return levels;
}

// The stats card: each vehicle's four figures as bars.
void BuildVehicleStats(Scene& s, SceneObject& vehicleCard,
                       const std::vector<Ref<SceneObject>>& stands) {
    // WeaponSelection gets three lists: the figures and the stands by vehicle, and the bars by
    // stat. The first two have to stay in step with each other, and the bars with the order of the
    // four figures.
    auto& stats = vehicleCard.AddComponent<WeaponSelection>();
    for (int i = 0; i < kVehicles; ++i) {
        const auto& st = kVehicleStats[static_cast<size_t>(i)];
        stats.weaponDetails.push_back({kVehicleNames[i], "", st[0], st[1], st[2], st[3]});
        stats.weapons.push_back(stands[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 4; ++i) {
        const float y = -160 - 54.0f * static_cast<float>(i);
        Label(s, vehicleCard, std::string("Stat") + kStatNames[i], kStatNames[i], kSmallSize,
              TextAnchor::MiddleLeft, At({0, 1}, {32, y}, {170, 40}, {0, 0.5f}), kDimText);
        SceneObject& track = Element(s, std::string("Bar") + kStatNames[i], vehicleCard,
                                     At({0, 1}, {200, y}, {200, 20}, {0, 0.5f}));
        RoundedPanel(track, kBark, false);
        // Both anchors are on the left edge and the size is zero, so the fill has no width of its
        // own. It is left to the Slider, which gets it as fillRect, to widen it.
        SceneObject& fill = Element(s, "Fill", track, {{0, 0}, {0, 1}, {0, 0.5f}, {}, {}});
        RoundedPanel(fill, kLeaf, false);
        auto& bar = track.AddComponent<Slider>();
        // The range matches the scale of kVehicleStats, so figures need no conversion: a power of
        // 55 fills 55 percent of the track, 110 of its 200 units.
        bar.minValue = 0;
        bar.maxValue = 100;
        // The bar is a display, so it must not take drags or focus as an ordinary slider would.
        bar.interactable = false;
        bar.fillRect = fill.GetComponent<RectTransform>();
        stats.details.emplace_back(&bar);
    }
}

// 2: vehicle selection, the camera flying over the stands behind it.
SceneObject& BuildVehiclePanel(const MenuBuild& b, const std::vector<Ref<SceneObject>>& stands,
                               MenuKeys& keys, LockHandler*& shopOut) {
    Scene& s = b.s;
    SceneObject& vehicles = b.Panel("VehicleSelection");
    SceneObject& vehicleCard =
        Element(s, "VehicleCard", vehicles, At({0, 0.5f}, {40, -20}, {440, 600}, {0, 0.5f}));
    RoundedPanel(vehicleCard, kInk);
    Label(s, vehicleCard, "Heading", "VEHICLES", kHeadingSize, TextAnchor::MiddleCenter,
          At({0.5f, 1}, {0, -46}, {400, 56}), kWheat);
    auto& caption = vehicleCard.AddComponent<VehicleCaption>();
    caption.text = &Label(s, vehicleCard, "Name", kVehicleNames[0], kButtonSize,
                          TextAnchor::MiddleCenter, At({0.5f, 1}, {0, -104}, {400, 44}));
    BuildVehicleStats(s, vehicleCard, stands);
    // The same component as on the level card, but with the other type and a single lock: here one
    // icon serves whichever vehicle is on show, where the level card has one per tile.
    auto& shop = vehicleCard.AddComponent<LockHandler>();
    shop.type = LockHandler::UI_Type::Character_Selection;
    // The prices, like the item names assigned below, are copied in vehicle order. A vehicle's
    // name and price are matched by position alone.
    shop.value.assign(std::begin(kVehiclePrices), std::end(kVehiclePrices));
    Image& carLock = IconImage(s, vehicleCard, "Lock", IconId::Lock,
                               At({0.5f, 0}, {-120, 196}, {54, 54}), kBarn);
    shop.Locks.emplace_back(&carLock.object());
    // The price with the coin icon, as every other amount of coins.
    shop.priceIcon = &IconImage(s, vehicleCard, "PriceCoin", IconId::Coin,
                                At({0.5f, 0}, {-66, 196}, {36, 36}), kWheat)
                          .object();
    shop.price = &Label(s, vehicleCard, "Price", "", kBodySize, TextAnchor::MiddleLeft,
                        At({0.5f, 0}, {-40, 196}, {240, 44}, {0, 0.5f}), kWheat);
    MakeButton(s, vehicleCard, "PrevVehicle", "", At({0, 0}, {32, 114}, {72, 72}, {0, 0.5f}),
               Secondary(IconId::Back), b.Call(&UI_Handler::PrevShip));
    MakeButton(s, vehicleCard, "NextVehicle", "", At({1, 0}, {-32, 114}, {72, 72}, {1, 0.5f}),
               Secondary(IconId::Next), b.Call(&UI_Handler::NextShip));
    // SELECT and BUY have the same place and size, so they must not be visible together. Both
    // objects are handed to the shop component, which has the lock and the price to decide by.
    Button& select =
        MakeButton(s, vehicleCard, "Select", "SELECT", At({0.5f, 0}, {0, 114}, {220, 72}), Go(),
                   b.Call(&UI_Handler::OnShipSelect));
    const Ref<LockHandler> shopRef = &shop;
    Button& buy = MakeButton(s, vehicleCard, "Buy", "BUY", At({0.5f, 0}, {0, 114}, {220, 72}),
                             Primary(IconId::Coin), [shopRef] {
                                 if (LockHandler* h = shopRef.Get()) {
                                     h->OnBuyClick();
                                 }
                             });
    shop.itemNames.assign(std::begin(kVehicleNames), std::end(kVehicleNames));
    shop.Select = &select.object();
    shop.Buy = &buy.object();
    Button& vehicleBack =
        MakeButton(s, vehicleCard, "Back", "BACK", At({0.5f, 0}, {0, 36}, {220, 60}),
                   Secondary(IconId::Back), b.Call(&UI_Handler::OnBack_Character_Clicked));
    // An empty object that satisfies the menu's reference. The stands are not its children, so
    // hiding it does not hide the vehicles.
    b.menu.soldierCharacter = &s.CreateObject("ShowroomStands");

    keys.select = &select;
    keys.buy = &buy;
    keys.vehicleBack = &vehicleBack;
    // The dialogs are built later and have to be plugged into this shop, so the caller needs the
    // component as well as the panel.
    shopOut = &shop;
    return vehicles;
}

// 5: settings: the one settings panel a level's pause panel opens too, with the way to the
// privacy policy where the build has one.
SceneObject& BuildMenuSettingsPanel(const MenuBuild& b, MenuKeys& keys) {
    Scene& s = b.s;
    SceneObject& settings = detail::BuildSettingsPanel(s, b.Call(&UI_Handler::OnSettingBack));
    // The panel and its back button are found by name, and neither result is tested. Renaming
    // SettingsPanel or Back in BuildSettingsPanel must be followed here, or the menu fails while
    // it is being built.
    Transform* panel = settings.transform().Find("SettingsPanel");
    if (!UI_Handler::privacyPolicyURL.empty()) {
        MakeButton(s, panel->object(), "PrivacyPolicy", "PRIVACY POLICY",
                   At({0.5f, 0.5f}, {-300, -292}, {300, 52}), Secondary(),
                   b.Call(&UI_Handler::OnPrivicy));
    }
    keys.settingsBack = panel->Find("Back")->object().GetComponent<Button>();
    return settings;
}

// The dialogs over every panel: locked field, locked vehicle, too few coins, the purchase and
// leaving. Each starts on its safe answer.
void BuildMenuDialogs(const MenuBuild& b, LockHandler& shop, MenuKeys& keys) {
    Scene& s = b.s;
    SceneObject& canvas = b.canvas;
    UI_Handler& menu = b.menu;
    const Ref<UI_Handler> m = b.m;
    const Ref<LockHandler> shopRef = &shop;
    // Adds the OK button to a dialog's card. The captures by reference are fine because the helper
    // is used only inside this function; the click handlers it receives carry their own Refs.
    auto ok = [&](SceneObject& dialog, std::function<void()> onClick) -> Button& {
        return MakeButton(s, CardOf(dialog), "Ok", "OK", At({0.5f, 0}, {0, 56}, {220, 68}),
                          Primary(), std::move(onClick));
    };
    SceneObject& lockPanel = Dialog(s, canvas, "LockPanel", "FIELD LOCKED",
                                    "Finish the field before it to open this one.", {620, 340});
    // The handler is given the dialog to act on, held as a Ref so that the button does not keep a
    // bare pointer to it.
    const Ref<SceneObject> lockRef = &lockPanel;
    Button& lockOk = ok(lockPanel, [m, lockRef] {
        if (UI_Handler* h = m.Get()) {
            h->OnOk_Click_Car(lockRef.Get());
        }
    });
    menu.lockPanel = &lockPanel;

    SceneObject& carLockPanel =
        Dialog(s, canvas, "VehicleLockPanel", "VEHICLE LOCKED",
               "Buy this vehicle with your coins before you drive it.", {620, 340});
    const Ref<SceneObject> carLockRef = &carLockPanel;
    Button& carLockOk = ok(carLockPanel, [m, carLockRef] {
        if (UI_Handler* h = m.Get()) {
            h->OnOk_Click(carLockRef.Get());
        }
    });
    menu.characterLockPanel = &carLockPanel;

    SceneObject& poor = Dialog(s, canvas, "NotEnoughMoney", "NOT ENOUGH COINS",
                               "Work more fields to earn the coins for it.", {620, 340});
    // Uses the same method as the field dialog above; the panel passed in is what tells the two
    // calls apart.
    const Ref<SceneObject> poorRef = &poor;
    Button& poorOk = ok(poor, [m, poorRef] {
        if (UI_Handler* h = m.Get()) {
            h->OnOk_Click_Car(poorRef.Get());
        }
    });
    shop.NotEnoughMoney = &poor;

    // Coins are spent only once the player has said yes; the dialog starts on NOT NOW.
    SceneObject& confirmBuy = Dialog(s, canvas, "BuyConfirm", "BUY THIS VEHICLE?", "", {620, 340});
    // The dialog is created without a body because the words depend on the vehicle. The shop gets
    // the Text to fill in along with the panel to show.
    shop.confirmPanel = &confirmBuy;
    // The name is the one Dialog composes, BuyConfirm plus Text. Neither lookup is tested, so
    // renaming the dialog means changing this string too.
    shop.confirmText =
        CardOf(confirmBuy).transform().Find("BuyConfirmText")->object().GetComponent<Text>();
    Button& buyYes =
        MakeButton(s, CardOf(confirmBuy), "Yes", "BUY", At({0.5f, 0}, {130, 56}, {220, 68}),
                   Primary(IconId::Coin), [shopRef] {
                       if (LockHandler* h = shopRef.Get()) {
                           h->OnBuyConfirmed();
                       }
                   });
    // Declining has its own method on the shop, so a pending purchase is ended there and not
    // merely covered up by closing the panel.
    Button& buyNo = MakeButton(s, CardOf(confirmBuy), "No", "NOT NOW",
                               At({0.5f, 0}, {-130, 56}, {220, 68}), Secondary(), [shopRef] {
                                   if (LockHandler* h = shopRef.Get()) {
                                       h->OnBuyCancelled();
                                   }
                               });
    (void)buyYes;

    // No button is added to this dialog, so it has no entry among the focus keys.
    SceneObject& weaponLock = Dialog(s, canvas, "WeaponLockPanel", "LOCKED", "", {520, 300});
    menu.weaponlockPanel = &weaponLock;

    SceneObject& exit = Dialog(s, canvas, "ExitDialog", "LEAVE THE FARM?",
                               "Your coins and fields are saved.", {620, 340});
    MakeButton(s, CardOf(exit), "Yes", "QUIT", At({0.5f, 0}, {130, 56}, {220, 68}), Danger(),
               b.Call(&UI_Handler::OnYes));
    Button& stay = MakeButton(s, CardOf(exit), "No", "STAY", At({0.5f, 0}, {-130, 56}, {220, 68}),
                              Go(), b.Call(&UI_Handler::OnNo));
    menu.exitDialog = &exit;

    // Only the answers that change nothing are passed on as keys. The confirming BUY and QUIT
    // buttons are left out so that neither becomes a starting focus.
    keys.stay = &stay;
    keys.lockOk = &lockOk;
    keys.carLockOk = &carLockOk;
    keys.poorOk = &poorOk;
    keys.buyNo = &buyNo;
}

// The privacy panel, shown until accepted once. The policy scrolls by wheel, finger, keys and
// pad; its link opens the full text, and so does the button under it.
void BuildMenuPrivacyPanel(const MenuBuild& b) {
    Scene& s = b.s;
    SceneObject& privacy = Shade(s, "PrivacyPanel", b.canvas);
    SceneObject& privacyCard = Card(s, privacy, "PrivacyCard", "YOUR PRIVACY", {860, 580});
    // On a card 580 high the view gets 580 - 236 = 344. Being shifted up by 22, it leaves 96 above
    // for the title and 140 below for ACCEPT.
    ScrollRect& policyView = ScrollView(s, privacyCard, "PolicyView",
                                        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 22}, {-80, -236}});
    policyView.contentPadding = 110;  // room for the button under the text
    // The text sits on the scrolled content itself, and the button for the full policy is its
    // child, so both move together.
    SceneObject& policyObj = policyView.content->object();
    auto& policy = policyObj.AddComponent<LinkText>();
    policy.text = WithPolicyLink(kPrivacyText);
    policy.fontSize = kSmallSize + 2;
    policy.lineSpacing = 1.1f;
    policy.alignment = TextAnchor::UpperLeft;
    policy.color = kCream;
    policyObj.AddComponent<HrefManager>().hyperLinkDetails = {
        {"policy", UI_Handler::privacyPolicyURL}};
    // Keys and pad open the policy through this button, where the splash puts a Button on the
    // text. Here the text has to stay free for scrolling.
    if (!UI_Handler::privacyPolicyURL.empty()) {
        MakeButton(s, policyObj, "FullPolicy", "READ THE FULL POLICY",
                   At({0.5f, 0}, {0, 50}, {380, 64}), Secondary(), b.Call(&UI_Handler::OnPrivicy));
    }
    // Placed on the card and not in the scrolled content, so it stays in view wherever the text
    // has been scrolled to.
    MakeButton(s, privacyCard, "Accept", "ACCEPT", At({0.5f, 0}, {0, 64}, {300, 76}), Go(),
               b.Call(&UI_Handler::AcceptPrivicy));
    // Unlike Dialog, this builder does not hide the shade; its visibility is left to UI_Handler,
    // which receives it here.
    b.menu.Privicy_penal = &privacy;
}

// Loading: the bar fills over ten seconds while the field is prepared behind it.
void BuildMenuLoadingScreen(const MenuBuild& b) {
    Scene& s = b.s;
    UI_Handler& menu = b.menu;
    SceneObject& loading = Element(s, "LoadingScreen", b.canvas, Fill());
    loading.AddComponent<Image>().color = kSoil;
    IconImage(s, loading, "Tractor", IconId::Tractor, At({0.5f, 0.5f}, {0, 120}, {200, 200}),
              kBarn);
    Label(s, loading, "LoadingTitle", "GETTING THE FIELD READY", kHeadingSize,
          TextAnchor::MiddleCenter, At({0.5f, 0.5f}, {0, -20}, {900, 60}), kWheat);
    Label(s, loading, "Tip", "Tip: press MOUNT beside a parked machine to hitch it.", kSmallSize,
          TextAnchor::MiddleCenter, At({0.5f, 0}, {0, 190}, {900, 34}), kDimText)
        .object()
        .AddComponent<ControlHintText>();
    SceneObject& track = Element(s, "LoadingBar", loading, At({0.5f, 0}, {0, 120}, {800, 34}));
    RoundedPanel(track, {0.14f, 0.09f, 0.06f, 1}, false);
    // As with the stat bars, the fill starts without width and depends on the Slider to stretch
    // it.
    SceneObject& fill = Element(s, "Fill", track, {{0, 0}, {0, 1}, {0, 0.5f}, {}, {}});
    RoundedPanel(fill, kWheat, false);
    // No range is set, so this slider keeps its default one, unlike the stat bars with their 0 to
    // 100.
    auto& bar = track.AddComponent<Slider>();
    bar.interactable = false;
    bar.fillRect = fill.GetComponent<RectTransform>();
    // The menu takes a list of sliders; this screen has one bar, with its percentage text passed
    // separately. The screen is not hidden here, as its visibility belongs to UI_Handler.
    menu.loadingSlider = {&bar};
    menu.loadingCounter = &Label(s, loading, "Percent", "0", kButtonSize, TextAnchor::MiddleCenter,
                                 At({0.5f, 0}, {0, 70}, {200, 40}), kCream);
    menu.loadingImage = &loading;
}

}  // namespace

// The order of the steps matters. The stands come first, because the camera, the stats and the
// framing refer to them. The vehicle panel precedes the dialogs, which need its shop. Click sounds
// and focus keys follow once the buttons exist, and the root is activated last.
void BuildMainMenuScene(Scene& s, const FarmSounds& sounds) {
    const std::vector<Ref<SceneObject>> stands = BuildShowroom(s, FarmAssets::Get());
    SceneObject& camObj = BuildMenuCamera(s, stands[0].Get());

    SceneObject& canvas = MakeCanvas(s, "MenuCanvas", 0);
    // The home card's height and the widest panel with the coins beside it.
    canvas.GetComponent<Canvas>()->minimumSize = {1240, 680};
    SceneObject& root = s.CreateObject("Menu");
    // Kept inactive so that UI_Handler does not start while its panel list, dialogs and loading
    // bar are still empty.
    root.SetActive(false);
    auto& menu = root.AddComponent<UI_Handler>();
    const MenuBuild b{s, canvas, menu, &menu};
    menu.cameraTransform = &camObj;
    menu.shipsPositions = stands;

    // Coins stay in the corner of every panel.
    Text* coins = nullptr;
    // The pill is a child of the canvas and not of a panel, so switching panels does not hide it.
    CoinPill(s, canvas, At({1, 1}, {-24, -24}, {210, 64}, {1, 1}), coins);
    menu.moneyText.emplace_back(coins);

    MenuKeys keys;
    LockHandler* shop = nullptr;
    SceneObject& home = BuildHomePanel(b, keys);
    SceneObject& levels = BuildLevelPanel(b, keys);
    SceneObject& vehicles = BuildVehiclePanel(b, stands, keys, shop);
    // The framing sits on the vehicle panel, so it is active only while that panel is. It gets the
    // two pieces of UI that cover the view, the card and the coin pill, together with the camera
    // and the stands.
    auto& framing = vehicles.AddComponent<ShowroomFraming>();
    framing.camera = camObj.GetComponent<Camera>();
    framing.panel =
        vehicles.transform().Find("VehicleCard")->object().GetComponent<RectTransform>();
    // The pointer is to the text, whose parent is the pill; the whole pill's rectangle is what
    // covers the corner.
    framing.topCorner = coins->transform().parent()->object().GetComponent<RectTransform>();
    framing.stands = stands;
    // 3: the older weapon step, 4: unused. Neither is reached from this menu.
    SceneObject& weapons = b.Panel("WeaponSelection");
    SceneObject& spare = b.Panel("Spare");
    // Created empty and hidden, to fill the menu's reference for the weapon step.
    menu.soldierWeapon = &s.CreateObject("WeaponShowcase");
    menu.soldierWeapon->SetActive(false);
    SceneObject& settings = BuildMenuSettingsPanel(b, keys);
    // The position in this list is the panel's number, so entries cannot be removed or swapped
    // freely. The weapon and spare panels hold places 3 and 4 and thereby keep the settings at 5.
    menu.UI = {&home, &levels, &vehicles, &weapons, &spare, &settings};

    // The shop pointer is set by BuildVehiclePanel, so that call must stay ahead of this one.
    BuildMenuDialogs(b, *shop, keys);
    BuildMenuPrivacyPanel(b);
    BuildMenuLoadingScreen(b);

    NoticeBanner::Build(s);

    AudioManager& audio = FrontendAudio(s, sounds, true);
    ClickThrough(canvas, audio);
    // The settings panel is built without being given the menu canvas, so it gets a walk of its
    // own.
    ClickThrough(settings, audio);

    auto& nav = root.AddComponent<UiNavigator>();
    // PLAY is on the one panel that starts active, so the first focus is something the player can
    // see.
    nav.firstFocus = keys.play;
    // A dialog starts on its safe answer: Enter on the exit dialog stays in the game, on the
    // purchase keeps the coins. The privacy panel starts on its text, which the keys scroll
    // down to the answer. Then each panel's own way on: START, SELECT (or BUY).
    nav.dialogFocus = {keys.stay,  keys.lockOk,     keys.carLockOk, keys.poorOk,
                       keys.buyNo, keys.startLevel, keys.select,    keys.buy};
    // The list runs from the dialogs through the panels' back buttons to QUIT on the home panel,
    // that is, from what lies on top to what lies beneath. A new dialog's safe answer belongs
    // among the first group, in both lists.
    nav.cancelButtons = {keys.stay,        keys.lockOk,       keys.carLockOk,
                         keys.poorOk,      keys.buyNo,        keys.levelBack,
                         keys.vehicleBack, keys.settingsBack, keys.quit};
    // From here on the menu and the navigator are active, with their references in place; wiring
    // added for either belongs above this line.
    root.SetActive(true);
}

}  // namespace furrow::content
