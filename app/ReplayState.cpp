/*
 * Boils the running game down to one number per call, and takes or puts back the state a replay
 * starts from. The hasher feeds the scene's name, the clocks, the money and the state of vehicles,
 * fields and tiles into a running hash, from object lists it renews when the component version
 * changes. What goes in, and in which order, must be the same in recording and in playing, or
 * equal states no longer compare equal. Capturing and restoring share one table of carried values,
 * so an entry added there is both saved and put back.
 */
#include "app/ReplayState.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehicle/VehicleController.h"
#include "game/farming/Crop_Entity.h"
#include "game/farming/Field_Manager.h"
#include "game/keys/PrefKeys.h"
#include "game/level/Level_Changer.h"
#include "game/level/SceneNames.h"
#include "game/state/GameState.h"

namespace furrow {
namespace {

// A running hash in the manner of FNV-1a: each byte is xored in, then the whole is multiplied.
// Since every step builds on the last, the order of the calls counts. Changing a constant here
// makes recordings that hold the old hashes mismatch.
struct Fnv {
    std::uint64_t h = 1469598103934665603ULL;
    // The bytes are taken by shifting, lowest first, so the machine's byte order plays no part.
    void Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 1099511628211ULL;
        }
    }
    // By bits: -0 and 0 differ, and a NaN is still a value.
    // The float's bits (memcpy, not std::bit_cast: the web build's library has no <bit> yet).
    void Add(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Add(static_cast<std::uint64_t>(bits));
    }
    void Add(Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(Quat q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    void Add(std::string_view s) {
        // The length goes in first so that neighbouring strings cannot run together: "ab" then "c"
        // differs from "a" then "bc".
        Add(static_cast<std::uint64_t>(s.size()));
        for (const char c : s) {
            // Going through unsigned char gives a byte such as 0xE9 the value 233 whether or not
            // the platform's char is signed.
            Add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
        }
    }
};

// What carries across scenes: GameState's values by name, as numbers.
struct Carried {
    const char* name;
    std::function<double()> get;
    std::function<void(double)> set;
};

// Makes a table row from a pointer to member. The functions reach gameState when they are called,
// so the row follows its current value and not the one it had when the table was built.
template <class T>
Carried Member(const char* name, T GameState::*member) {
    return {name, [member] { return static_cast<double>(gameState.*member); },
            [member](double v) {
                // Any number but 0 becomes true. Other types go through a plain cast, which drops
                // the fraction for whole-number members: 2.9 becomes 2.
                if constexpr (std::is_same_v<T, bool>) {
                    gameState.*member = v != 0;
                } else {
                    gameState.*member = static_cast<T>(v);
                }
            }};
}

// The names are the keys under which the values are kept in a replay's start. After a rename, a
// start with the old name no longer sets that member.
const std::vector<Carried>& CarriedTable() {
    static const std::vector<Carried> table = {
        Member("levels", &GameState::levels),
        Member("vehicle", &GameState::vehicle),
        Member("character", &GameState::character),
        Member("weapons", &GameState::weapons),
        Member("LevelComplete", &GameState::LevelComplete),
        Member("currentPlayer", &GameState::currentPlayer),
        Member("time", &GameState::time),
        Member("levelslection", &GameState::levelslection),
        Member("ads", &GameState::ads),
        Member("mainmenufirst", &GameState::mainmenufirst),
        Member("adsalternative", &GameState::adsalternative),
        Member("Timecheck", &GameState::Timecheck),
        Member("Add", &GameState::Add),
        Member("tiltSensorAvailable", &GameState::tiltSensorAvailable),
    };
    return table;
}

}  // namespace

// References instead of raw pointers, because an object can be destroyed while its list is still
// in use; the hasher asks each one again and skips those that give null.
struct GameStateHasher::Found {
    std::vector<Ref<VehicleController>> vehicles;
    std::vector<Ref<Field_Manager>> fields;
    std::vector<Ref<Crop_Entity>> tiles;
};

// Builds fresh lists in the order the search returns the objects, and that order goes into the
// hash.
void GameStateHasher::Refind() {
    _found = std::make_shared<Found>();
    for (VehicleController* v : FindObjectsOfType<VehicleController>(true)) {
        _found->vehicles.emplace_back(v);
    }
    for (Field_Manager* f : FindObjectsOfType<Field_Manager>(true)) {
        _found->fields.emplace_back(f);
    }
    for (Crop_Entity* c : FindObjectsOfType<Crop_Entity>(true)) {
        _found->tiles.emplace_back(c);
    }
}

std::uint64_t GameStateHasher::operator()() {
    // Without an engine there is no scene or object to read, so the hash is a plain 0.
    if (!Engine::CurrentOrNull()) {
        return 0;
    }
    // On the first call there are no lists yet, so they are made whatever the version is.
    if (!_found || Scene::componentVersion() != _version) {
        _version = Scene::componentVersion();
        Refind();
    }
    Fnv h;
    h.Add(Engine::Current().scenes().active().name());
    h.Add(Time::time);
    h.Add(Time::unscaledTime);
    h.Add(Time::timeSinceLevelLoad);
    h.Add(Time::timeScale);
    // The level's clock runs on game time since the load; its coins not yet banked count.
    if (Level_Changer* lc = Level_Changer::instance()) {
        h.Add(static_cast<std::uint64_t>(lc->pendingCoins()));
    }
    // The casts pick the whole-number overload: an int or a bool converts equally well to a float,
    // and the bare call would be ambiguous. A negative value wraps to a large one, the same each
    // time.
    h.Add(static_cast<std::uint64_t>(Prefs::GetInt(keys::money)));
    h.Add(static_cast<std::uint64_t>(Prefs::GetInt(keys::UnlockedLevels)));
    for (const Ref<VehicleController>& ref : _found->vehicles) {
        if (VehicleController* v = ref.Get()) {
            // Whether the vehicle is active goes in beside its pose, so switching one off changes
            // the hash even if it has not moved. The pose of an inactive one counts too.
            h.Add(static_cast<std::uint64_t>(v->object().activeInHierarchy()));
            h.Add(v->transform().position());
            h.Add(v->transform().rotation());
        }
    }
    for (const Ref<Field_Manager>& ref : _found->fields) {
        if (Field_Manager* f = ref.Get()) {
            h.Add(static_cast<std::uint64_t>(f->cropStatus));
            h.Add(f->CurrentProgress);
        }
    }
    for (const Ref<Crop_Entity>& ref : _found->tiles) {
        if (Crop_Entity* c = ref.Get()) {
            h.Add(static_cast<std::uint64_t>(c->Interacted));
        }
    }
    return h.h;
}

ReplayStart CaptureReplayStart(const Engine& engine, const PreferenceStore& store,
                               std::string build, std::string scene) {
    ReplayStart s;
    s.build = std::move(build);
    s.scene = std::move(scene);
    s.level = gameState.levels;
    // Filled by position, so the order here must follow the clock's fields; the engine's
    // accumulator sits between the time scale and the frame count.
    s.clock = {Time::time,           Time::unscaledTime,        Time::timeSinceLevelLoad,
               Time::timeScale,      engine.fixedAccumulator(), Time::frameCount,
               Time::fixedStepCount, Time::fixedDeltaTime};
    s.saved = store.Keys();
    for (const Carried& c : CarriedTable()) {
        s.carried[c.name] = c.get();
    }
    return s;
}

void ApplySavedValues(const ReplayStart& start, PreferenceStore& store) {
    // Everything goes first, so a key the recording did not have reads as unset and not as a value
    // left over from before.
    for (const PrefEntry& e : store.Keys()) {
        store.DeleteKey(e.key);
    }
    for (const PrefEntry& e : start.saved) {
        // The setter is chosen by the type held in the entry, so a whole number goes back as one
        // and is not turned into a float or text.
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::int32_t>) {
                    store.SetInt(e.key, v);
                } else if constexpr (std::is_same_v<V, float>) {
                    store.SetFloat(e.key, v);
                } else {
                    store.SetString(e.key, v);
                }
            },
            e.value);
    }
}

void ApplyReplayClock(Engine& engine, const ReplayStart& start) {
    // Goes by the table, not by the start: a value the start lacks keeps what it has now, and
    // extra names in the start, such as the run-wide ones, are passed over.
    for (const Carried& c : CarriedTable()) {
        if (auto it = start.carried.find(c.name); it != start.carried.end()) {
            c.set(it->second);
        }
    }
    Time::time = start.clock.time;
    Time::unscaledTime = start.clock.unscaledTime;
    Time::timeSinceLevelLoad = start.clock.timeSinceLevelLoad;
    Time::timeScale = start.clock.timeScale;
    Time::frameCount = start.clock.frameCount;
    Time::fixedStepCount = start.clock.fixedStepCount;
    Time::fixedDeltaTime = start.clock.fixedDeltaTime;
    // The time left over from the last fixed step decides in which frame the next one falls. With
    // steps of 0.02 and a frame of 0.0167, a remainder of 0.015 gives a step in that frame, while
    // a remainder of 0 gives none.
    engine.SetFixedAccumulator(start.clock.fixedAccumulator);
}

// The whole name must match. KeptReplay asks this when a scene wakes, so a level scene under a new
// name has to be added here to start its own recording.
bool IsLevelScene(std::string_view scene) {
    return scene == SceneNames::Gameplay || scene == SceneNames::Gameplay_city;
}

}  // namespace furrow
