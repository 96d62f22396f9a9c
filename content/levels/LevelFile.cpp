/*
 * Turns the JSON text of a level into a LevelDefinition, or into one error text that names the
 * entry at fault. LoadLevelFile fetches the bytes and passes them to ParseLevel, which parses them
 * and lets ReadLevel walk the document through Entry objects, with a small reader for each kind of
 * item. A reader asks for its keys and then calls Finish, which refuses keys nobody asked for, so
 * Finish has to come after the last read. A failed check throws BadEntry, which unwinds to
 * ParseLevel and leaves no half-filled level behind. CheckNames runs last because it compares
 * names across sections that must all have been read by then.
 */
#include "content/levels/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "game/missions/MissionRegistry.h"

namespace furrow::content {

namespace {

using Json = nlohmann::json;

// A level file's largest size: far beyond any real level, small enough to refuse junk.
constexpr std::size_t kMaxLevelFileBytes = std::size_t{1024} * 1024;

// Thrown inside this file only, with the entry and the reason; ParseLevel turns it into the
// one error text.
struct BadEntry {
    // Dotted path such as "environment.fields[2].name". Empty stands for the document itself,
    // which ParseLevel prints as "(file)".
    std::string entry;
    std::string reason;
};

// The names a file may use for an enum value: the game's own spellings, which the reader
// lists when a name is unknown, and plain ones that read the same.
template <class E, size_t N, size_t C = 0>
struct NameTable {
    std::array<std::pair<std::string_view, E>, N> names;
    // With C left at 0 this array is empty and the second loop of Find does nothing, so a table
    // may give one set of spellings alone.
    std::array<std::pair<std::string_view, E>, C> clean{};

    // The match is exact and case-sensitive: "wheat" does not find "Wheat". No match gives
    // nullopt, and the caller decides how to report it.
    std::optional<E> Find(std::string_view name) const {
        for (const auto& [n, value] : names) {
            if (n == name) {
                return value;
            }
        }
        for (const auto& [n, value] : clean) {
            if (n == name) {
                return value;
            }
        }
        return std::nullopt;
    }
    std::string List() const {
        std::string out;
        for (const auto& [n, value] : names) {
            out += (out.empty() ? "" : ", ") + std::string(n);
        }
        return out;
    }
};

// The counts must equal the number of entries. Too small a count does not compile, but too large a
// one does: it leaves an empty name at the end, which Find would match for an empty text.
constexpr NameTable<CropStatus, 7, 6> kStatuses{
    {{
        {"Plained", CropStatus::Plained},
        {"Plowed", CropStatus::Plowed},
        {"SowedSeeds", CropStatus::SowedSeeds},
        {"Waterd", CropStatus::Waterd},
        {"Pesticide_Sprayed", CropStatus::Pesticide_Sprayed},
        {"Riped", CropStatus::Riped},
        {"Cultivated", CropStatus::Cultivated},
    }},
    {{
        {"Plain", CropStatus::Plained},
        {"Sown", CropStatus::SowedSeeds},
        {"Watered", CropStatus::Waterd},
        {"Sprayed", CropStatus::Pesticide_Sprayed},
        {"Ripened", CropStatus::Riped},
        {"Harvested", CropStatus::Cultivated},
    }}};

constexpr NameTable<FarmType, 2> kCrops{{{{"Wheat", FarmType::Wheat}, {"Corn", FarmType::Corn}}}};

// Used in two ways: for the value of a "machine" key, and by ReadParked for the keys under
// "parked". A spelling added here is therefore taken up by both.
constexpr NameTable<MachineType, 9, 8> kMachines{
    {{
        {"Harvestor_Wheat", MachineType::Harvestor_Wheat},
        {"Harvestor_Corn", MachineType::Harvestor_Corn},
        {"Watering_Machine", MachineType::Watering_Machine},
        {"Spraying_Machine", MachineType::Spraying_Machine},
        {"Plowing_Machine", MachineType::Plowing_Machine},
        {"Plaining_Machine", MachineType::Plaining_Machine},
        {"Seeding_Machine", MachineType::Seeding_Machine},
        {"Trolly", MachineType::Trolly},
        {"Tractor", MachineType::Tractor},
    }},
    {{
        {"WheatHarvester", MachineType::Harvestor_Wheat},
        {"CornHarvester", MachineType::Harvestor_Corn},
        {"Waterer", MachineType::Watering_Machine},
        {"Sprayer", MachineType::Spraying_Machine},
        {"Plough", MachineType::Plowing_Machine},
        {"Clearer", MachineType::Plaining_Machine},
        {"Seeder", MachineType::Seeding_Machine},
        {"Trolley", MachineType::Trolly},
    }}};

constexpr NameTable<SceneryKind, 9> kSceneryKinds{{{
    {"barn", SceneryKind::Barn},
    {"silo", SceneryKind::Silo},
    {"tree", SceneryKind::Tree},
    {"fence", SceneryKind::Fence},
    {"road", SceneryKind::Road},
    {"house", SceneryKind::House},
    {"shop", SceneryKind::Shop},
    {"market", SceneryKind::Market},
    {"crates", SceneryKind::Crates},
}}};

// Words for what a value turned out to be, phrased to follow "not " in a message. Integers,
// unsigned integers and floats are separate types in the library and share the default case.
const char* KindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::boolean:
            return "true/false";
        default:
            return "a number";
    }
}

// One JSON object being read, with the path that names it in messages. Every key must be
// read: a key nobody asked for is a typo or an entry of another version, and is refused.
class Entry {
public:
    // Keeps a reference to the JSON value, not a copy, so the parsed document must outlive the
    // Entry. ParseLevel holds the root for the whole read.
    Entry(const Json& j, std::string path) : _j(j), _path(std::move(path)) {
        if (!_j.is_object()) {
            Fail("must be an object, not " + std::string(KindName(_j)));
        }
    }

    const std::string& path() const { return _path; }
    // Does not count as reading the key. A key that is merely tested with Has still makes Finish
    // throw, so a successful test has to be followed by a real read.
    bool Has(const char* key) const { return _j.contains(key); }
    [[noreturn]] void Fail(const std::string& reason) const { throw BadEntry{_path, reason}; }
    [[noreturn]] void Fail(const char* key, const std::string& reason) const {
        throw BadEntry{Sub(key), reason};
    }
    // At the root the path is empty and the key stands alone, as in "timeLimit"; below it a dot
    // joins them, as in "environment.sky".
    std::string Sub(const char* key) const { return _path.empty() ? key : _path + "." + key; }

    const Json& Need(const char* key) {
        _read.insert(key);
        if (!_j.contains(key)) {
            Fail(key, "is missing");
        }
        return _j.at(key);
    }
    // Marks the key as known even when it is absent. A key that is present with the value null
    // returns a pointer to that null, so "yaw": null is refused as not a number instead of taking
    // the fallback.
    const Json* Maybe(const char* key) {
        _read.insert(key);
        return _j.contains(key) ? &_j.at(key) : nullptr;
    }

    double Number(const char* key, double lo, double hi) {
        return NumberOf(Need(key), key, lo, hi);
    }
    // The fallback is returned as it is, without the range check.
    double Number(const char* key, double lo, double hi, double fallback) {
        const Json* v = Maybe(key);
        return v ? NumberOf(*v, key, lo, hi) : fallback;
    }
    std::string Text(const char* key) { return TextOf(Need(key), Sub(key)); }
    std::string Text(const char* key, std::string fallback) {
        const Json* v = Maybe(key);
        return v ? TextOf(*v, Sub(key)) : std::move(fallback);
    }
    bool Flag(const char* key, bool fallback) {
        const Json* v = Maybe(key);
        if (!v) {
            return fallback;
        }
        if (!v->is_boolean()) {
            Fail(key, "must be true or false, not " + std::string(KindName(*v)));
        }
        return v->get<bool>();
    }
    template <class E, size_t N, size_t C>
    E Name(const char* key, const NameTable<E, N, C>& table) {
        // Both lists of the table are accepted, while the error shows the first list alone.
        const std::string name = Text(key);
        if (auto value = table.Find(name)) {
            return *value;
        }
        Fail(key, "unknown name \"" + name + "\" (expected one of " + table.List() + ")");
    }
    // [x, z] on the ground; with `height`, [x, y, z] is taken too.
    Vec3 Ground(const char* key, bool height = false) {
        const Json& v = Need(key);
        const std::string at = Sub(key);
        // The library's size() also counts the members of an object, so the size is taken from
        // arrays alone. Anything else counts as 0 and fails the test below.
        const size_t n = v.is_array() ? v.size() : 0;
        if (!v.is_array() || !(n == 2 || (height && n == 3))) {
            throw BadEntry{at, height ? "must be [x, z] or [x, y, z]" : "must be [x, z]"};
        }
        std::array<float, 3> c{};
        for (size_t i = 0; i < n; ++i) {
            c[i] = static_cast<float>(
                NumberOf(v[i], at + "[" + std::to_string(i) + "]", -kWorldLimit, kWorldLimit));
        }
        // The second number changes its meaning with the length: [12, 30] becomes x 12, y 0, z 30,
        // while [12, 4, 30] becomes x 12, y 4, z 30.
        return n == 3 ? Vec3{c[0], c[1], c[2]} : Vec3{c[0], 0, c[1]};
    }
    std::vector<std::string> Texts(const char* key) {
        std::vector<std::string> out;
        const Json* v = Maybe(key);
        if (!v) {
            return out;
        }
        if (!v->is_array()) {
            Fail(key, "must be a list of texts, not " + std::string(KindName(*v)));
        }
        for (size_t i = 0; i < v->size(); ++i) {
            out.push_back(TextOf((*v)[i], Sub(key) + "[" + std::to_string(i) + "]"));
        }
        return out;
    }
    // The objects of a list, each with its own path.
    std::vector<Entry> List(const char* key) {
        // An absent key gives an empty list, the same as "[]"; a caller that must tell them apart
        // asks Has. An item that is not an object throws from the Entry constructor with its own
        // index in the path.
        std::vector<Entry> out;
        const Json* v = Maybe(key);
        if (!v) {
            return out;
        }
        if (!v->is_array()) {
            Fail(key, "must be a list, not " + std::string(KindName(*v)));
        }
        for (size_t i = 0; i < v->size(); ++i) {
            out.emplace_back((*v)[i], Sub(key) + "[" + std::to_string(i) + "]");
        }
        return out;
    }
    Entry Object(const char* key) { return Entry(Need(key), Sub(key)); }

    // Call when done with the object.
    void Finish() const {
        // Looks at this object's own keys and does not go into nested ones. Each nested object
        // gets its own Entry, whose reader must call Finish too, or its typos would pass
        // unnoticed.
        for (auto it = _j.begin(); it != _j.end(); ++it) {
            if (!_read.count(it.key())) {
                throw BadEntry{Sub(it.key().c_str()), "is not a known entry"};
            }
        }
    }

    // Bound on either side of zero for each coordinate Ground reads, the height included.
    static constexpr double kWorldLimit = 2000;

private:
    static double NumberOf(const Json& v, const std::string& at, double lo, double hi) {
        if (!v.is_number()) {
            throw BadEntry{at, "must be a number, not " + std::string(KindName(v))};
        }
        const double d = v.get<double>();
        // Both limits are allowed values. The finite test is needed as well because a NaN compares
        // false with both limits and would otherwise pass.
        if (!std::isfinite(d) || d < lo || d > hi) {
            char range[96];
            std::snprintf(range, sizeof range, "must be from %g to %g", lo, hi);
            throw BadEntry{at, range};
        }
        return d;
    }
    double NumberOf(const Json& v, const char* key, double lo, double hi) const {
        return NumberOf(v, Sub(key), lo, hi);
    }
    static std::string TextOf(const Json& v, const std::string& at) {
        if (!v.is_string()) {
            throw BadEntry{at, "must be a text, not " + std::string(KindName(v))};
        }
        return v.get<std::string>();
    }

    // Moving an Entry, as ReadLevel does when it hands list items to the readers, moves the path
    // and the key set but still refers to the same JSON value.
    const Json& _j;
    std::string _path;
    // Keys asked for through Need or Maybe, whether or not the object has them.
    std::set<std::string> _read;
};

// Takes 3 and 3.0 but not 3.5. Number checks the range first, so the cast fits an int as long as
// lo and hi do. The Entry comes by reference so that the key is marked as read on the caller's
// object.
int WholeNumber(Entry& e, const char* key, int lo, int hi) {
    const double d = e.Number(key, lo, hi);
    if (d != std::floor(d)) {
        e.Fail(key, "must be a whole number");
    }
    return static_cast<int>(d);
}

// Owns its whole object: Finish here refuses anything but "at" and "yaw". An object with further
// keys, such as the gate, has to read its position and yaw itself.
FarmPose Pose(Entry e) {
    FarmPose p;
    p.position = e.Ground("at");
    p.yaw = static_cast<float>(e.Number("yaw", -360, 360, 0));
    e.Finish();
    return p;
}

FarmFieldLayout Field(Entry e) {
    FarmFieldLayout f;
    f.name = e.Text("name");
    f.farmType = e.Name("crop", kCrops);
    f.status = e.Name("status", kStatuses);
    f.centre = e.Ground("centre");
    const Json& tiles = e.Need("tiles");
    // Stricter than WholeNumber: the library stores 8.0 as a float, so it is refused here, and 8
    // is accepted.
    if (!tiles.is_array() || tiles.size() != 2 || !tiles[0].is_number_integer() ||
        !tiles[1].is_number_integer()) {
        e.Fail("tiles", "must be two whole numbers [across, along]");
    }
    // Read as long long so that the range test sees the number from the file. Narrowed to 32 bits
    // first, 4294967304 would turn into 8 and pass as a valid side.
    const auto across = tiles[0].get<long long>();
    const auto along = tiles[1].get<long long>();
    if (across < 1 || along < 1 || across > kMaxFieldSide || along > kMaxFieldSide) {
        e.Fail("tiles", "each side must be from 1 to " + std::to_string(kMaxFieldSide) +
                            " tiles, not " + std::to_string(across) + " x " +
                            std::to_string(along));
    }
    f.tilesX = static_cast<int>(across);
    f.tilesZ = static_cast<int>(along);
    // The objective script sets the status; a field without one shows it itself.
    f.showOnStart = e.Flag("showOnStart", false);
    e.Finish();
    return f;
}

SceneryItem Prop(Entry e) {
    SceneryItem item;
    item.kind = e.Name("kind", kSceneryKinds);
    item.name = e.Text("name", "");
    item.position = e.Ground("at");
    item.yaw = static_cast<float>(e.Number("yaw", -360, 360, 0));
    item.variant = static_cast<int>(e.Number("variant", 0, 99, 0));
    // Asked for on roads alone, where it is required. On any other kind nobody reads "size", so
    // Finish refuses it as an unknown entry.
    if (item.kind == SceneryKind::Road) {
        const Json& size = e.Need("size");
        // The order of the tests matters: get<double>() throws a library error on a value that is
        // not a number, so the type tests come first and keep the message tied to this entry.
        if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number() ||
            size[0].get<double>() <= 0 || size[1].get<double>() <= 0 ||
            size[0].get<double>() > 1000 || size[1].get<double>() > 1000) {
            e.Fail("size", "must be [width, length] in metres, each above 0 and up to 1000");
        }
        item.size = {size[0].get<float>(), 1, size[1].get<float>()};
    }
    e.Finish();
    return item;
}

ZoneLayout Zone(Entry e) {
    ZoneLayout z;
    z.name = e.Text("name");
    z.centre = e.Ground("at");
    // Without a size the zone keeps the 6 x 3 x 6 of ZoneLayout. The file gives the ground sides
    // alone and the height stays 3: [10, 8] becomes {10, 3, 8}.
    if (const Json* size = e.Maybe("size")) {
        if (!size->is_array() || size->size() != 2 || !(*size)[0].is_number() ||
            !(*size)[1].is_number() || (*size)[0].get<double>() < 1 ||
            (*size)[1].get<double>() < 1 || (*size)[0].get<double>() > 100 ||
            (*size)[1].get<double>() > 100) {
            e.Fail("size", "must be [across, along] in metres, each from 1 to 100");
        }
        z.size = {(*size)[0].get<float>(), 3, (*size)[1].get<float>()};
    }
    // Read before the machine, because the test below needs to know whether there are tags. Tags
    // without a machine are accepted.
    z.tags = e.Texts("tags");
    if (e.Has("machine")) {
        z.machineType = e.Name("machine", kMachines);
        if (z.tags.empty()) {
            e.Fail("tags", "a zone that asks for a machine needs the tags that may bring it");
        }
    }
    z.hasDirection = e.Flag("hasDirection", true);
    e.Finish();
    return z;
}

// Takes the parent by reference so that Maybe marks the key on it; on a copy the mark would be
// lost and the mission's Finish would refuse "wheat" or "corn". Whether the field exists is left
// to CheckNames, since this reader does not see the environment.
std::optional<FieldCheck> Check(Entry& parent, const char* key) {
    const Json* v = parent.Maybe(key);
    if (!v) {
        return std::nullopt;
    }
    Entry e(*v, parent.Sub(key));
    FieldCheck c;
    c.field = e.Text("field");
    c.status = e.Name("status", kStatuses);
    c.check = e.Flag("check", false);
    e.Finish();
    return c;
}

MissionLayout Mission(Entry e) {
    MissionLayout m;
    m.script = e.Text("script");
    // The script must match a registered name exactly; on a miss the message lists the names from
    // the registry, so it follows changes there.
    if (std::find(kMissionNames.begin(), kMissionNames.end(), m.script) == kMissionNames.end()) {
        std::string list;
        for (const std::string_view name : kMissionNames) {
            list += (list.empty() ? "" : ", ") + std::string(name);
        }
        e.Fail("script",
               "unknown objective script \"" + m.script + "\" (expected one of " + list + ")");
    }
    if (e.Has("machine")) {
        m.machineType = e.Name("machine", kMachines);
    }
    m.wheat = Check(e, "wheat");
    m.corn = Check(e, "corn");
    m.lines = e.Texts("lines");
    m.activities = e.Texts("activities");
    m.nextCheck = e.Text("nextCheck", "");
    e.Finish();
    return m;
}

// Names the mission uses must exist in the environment, and fields must fit the level.
void CheckNames(const LevelDefinition& def) {
    std::set<std::string> fields;
    long long tiles = 0;
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const FarmFieldLayout& f = def.fields[i];
        const std::string at = "environment.fields[" + std::to_string(i) + "]";
        if (!fields.insert(f.name).second) {
            throw BadEntry{at + ".name", "a second field named \"" + f.name + "\""};
        }
        // Each side is at most 64 by now, so a field adds at most 4096 tiles. Four such fields
        // make 16384 and pass; a fifth makes 20480, over the 20000 limit, and the error names that
        // fifth field because the sum is tested after each one.
        tiles += static_cast<long long>(f.tilesX) * f.tilesZ;
        if (tiles > kMaxLevelTiles) {
            throw BadEntry{at + ".tiles", "the level's fields would hold more than " +
                                              std::to_string(kMaxLevelTiles) + " tiles"};
        }
    }
    // One shared set of names for whatever the mission may refer to. It starts with the three
    // vehicles, which ReadLevel requires in each level, so a zone called "Tractor" is refused as a
    // duplicate. Fields are kept in their own set and may share a name with a zone.
    std::set<std::string> objects = {"Tractor", "WheatHarvester", "CornHarvester"};
    auto addName = [&](const std::string& name, const std::string& at) {
        if (!objects.insert(name).second) {
            throw BadEntry{at, "the name \"" + name + "\" is used twice"};
        }
    };
    for (size_t i = 0; i < def.zones.size(); ++i) {
        addName(def.zones[i].name, "environment.zones[" + std::to_string(i) + "].name");
    }
    for (size_t i = 0; i < def.guides.size(); ++i) {
        addName(def.guides[i].name, "environment.guides[" + std::to_string(i) + "].name");
    }
    // A gate without a name is called "Gate" by then, so it clashes with a zone or guide of that
    // name.
    if (def.gate) {
        addName(def.gate->name, "environment.gate.name");
    }
    for (auto [check, key] :
         {std::pair{&def.mission.wheat, "wheat"}, {&def.mission.corn, "corn"}}) {
        // The first star reaches the optional behind the pointer: a crop the mission leaves out is
        // skipped, and one it gives must name a field from the set above.
        if (*check && !fields.count((*check)->field)) {
            throw BadEntry{std::string("mission.") + key + ".field",
                           "no field named \"" + (*check)->field + "\" in the environment"};
        }
    }
    for (size_t i = 0; i < def.mission.activities.size(); ++i) {
        const std::string& name = def.mission.activities[i];
        if (!objects.count(name)) {
            throw BadEntry{"mission.activities[" + std::to_string(i) + "]",
                           "no object named \"" + name + "\" in the environment"};
        }
    }
    if (!def.mission.nextCheck.empty() && !objects.count(def.mission.nextCheck)) {
        throw BadEntry{"mission.nextCheck",
                       "no object named \"" + def.mission.nextCheck + "\" in the environment"};
    }
}

}  // namespace

std::string LevelFileName(int level) {
    char name[32];
    // Two digits is the least width, not the most: 3 gives "level03.json" and 12 gives
    // "level12.json". The longest int takes 11 characters, so the name needs at most 22 bytes with
    // its terminator and fits the buffer.
    std::snprintf(name, sizeof name, "level%02d.json", level);
    return name;
}

namespace {

// nlohmann's messages start with their own tag ("[json.exception.parse_error.101] "); the rest
// says where and why.
std::string LibraryReason(const char* what) {
    std::string reason = what;
    // Text without the tag is returned whole, since ParseLevel also passes messages of other
    // standard exceptions through here.
    if (reason.rfind("[json.exception.", 0) == 0) {
        if (const size_t end = reason.find("] "); end != std::string::npos) {
            reason.erase(0, end + 2);
        }
    }
    return reason;
}

// The sky's colour, when the level gives one.
void ReadSky(Entry& env, LevelDefinition& def) {
    // Without the key the default colour of LevelDefinition stays. The file gives three parts and
    // the alpha is set to 1.
    if (const Json* sky = env.Maybe("sky")) {
        if (!sky->is_array() || sky->size() != 3 ||
            !std::all_of(sky->begin(), sky->end(), [](const Json& c) {
                return c.is_number() && c.get<double>() >= 0 && c.get<double>() <= 1;
            })) {
            env.Fail("sky", "must be [red, green, blue], each from 0 to 1");
        }
        def.sky = {(*sky)[0].get<float>(), (*sky)[1].get<float>(), (*sky)[2].get<float>(), 1};
    }
}

// Where the machines stand at the start, under either spelling of each, not both.
void ReadParked(Entry& env, LevelDefinition& def) {
    if (const Json* parked = env.Maybe("parked")) {
        Entry p(*parked, env.Sub("parked"));
        // Either spelling of a machine, not both.
        std::array<std::string_view, 6> given{};
        // Called for every spelling in the table, not for every key in the file. A kind that
        // IsAttachable turns down returns before its key is read, so Finish then reports that key
        // as unknown.
        auto park = [&](std::string_view name, MachineType type) {
            const std::string key(name);
            if (!IsAttachable(type) || !p.Has(key.c_str())) {
                return;
            }
            // Remembers which spelling filled the slot. If a file gives both "Plowing_Machine" and
            // "Plough", the first list is walked first, so the error falls on "Plough" and names
            // "Plowing_Machine", whatever their order in the file.
            std::string_view& first = given[static_cast<size_t>(ToolIndex(type))];
            if (!first.empty()) {
                p.Fail(key.c_str(), "the same machine as \"" + std::string(first) + "\"");
            }
            first = name;
            def.parked[static_cast<size_t>(ToolIndex(type))] = Pose(p.Object(key.c_str()));
        };
        for (auto [name, type] : kMachines.names) {
            park(name, type);
        }
        for (auto [name, type] : kMachines.clean) {
            park(name, type);
        }
        p.Finish();
    }
}

// The gate the level opens, when it has one.
void ReadGate(Entry& env, LevelDefinition& def) {
    if (const Json* gate = env.Maybe("gate")) {
        Entry g(*gate, env.Sub("gate"));
        // The width is not read from the file: it keeps the 8 of GateLayout, and a "width" key is
        // refused by Finish.
        GateLayout layout;
        layout.name = g.Text("name", "Gate");
        layout.position = g.Ground("at");
        layout.yaw = static_cast<float>(g.Number("yaw", -360, 360, 0));
        g.Finish();
        def.gate = layout;
    }
}

LevelDefinition ReadLevel(const Json& root, const std::string& fileName) {
    LevelDefinition def;
    def.file = fileName;
    Entry top(root, "");
    // Optional, and left unset when absent. The time limit below is required, so the default in
    // LevelDefinition does not stand in for a missing one.
    if (top.Has("level")) {
        def.level = WholeNumber(top, "level", 0, 9);
    }
    def.timeLimit = static_cast<float>(top.Number("timeLimit", 10, 3600));
    Entry env = top.Object("environment");
    def.city = env.Flag("city", false);
    ReadSky(env, def);
    for (Entry& f : env.List("fields")) {
        def.fields.push_back(Field(std::move(f)));
    }
    // A level without fields leaves the key out; an empty list is taken as a mistake. List returns
    // the same empty result for both, hence the extra Has.
    if (def.fields.empty() && (env.Has("fields"))) {
        env.Fail("fields", "the list is empty");
    }
    Entry vehicles = env.Object("vehicles");
    def.tractor = Pose(vehicles.Object("Tractor"));
    def.wheatHarvester = Pose(vehicles.Object("WheatHarvester"));
    def.cornHarvester = Pose(vehicles.Object("CornHarvester"));
    vehicles.Finish();
    ReadParked(env, def);
    for (Entry& item : env.List("scenery")) {
        def.scenery.push_back(Prop(std::move(item)));
    }
    for (Entry& z : env.List("zones")) {
        def.zones.push_back(Zone(std::move(z)));
    }
    for (Entry& g : env.List("guides")) {
        GuideLayout guide;
        guide.name = g.Text("name");
        // Guides alone pass true here, so a marker may be given a height; with [x, z] it lies at
        // height 0.
        guide.position = g.Ground("at", true);
        g.Finish();
        def.guides.push_back(std::move(guide));
    }
    ReadGate(env, def);
    // Must follow the sky, parked and gate readers as well as the lists above. They all mark their
    // keys on this one env, and an earlier call would refuse the keys still to be read.
    env.Finish();
    def.mission = Mission(top.Object("mission"));
    top.Finish();
    CheckNames(def);
    return def;
}

}  // namespace

// Whatever goes wrong while a file is read ends here as the one error text: a number beyond
// a double is an out_of_range of the library's parser, not a parse_error, and a level file
// that stops the game for it would take every other level with it.
LevelLoadResult ParseLevel(std::string_view text, const std::string& fileName) {
    LevelLoadResult result;
    // Declared outside the try blocks because the second one reads through references into it.
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        result.error = fileName + ": (file): not valid JSON: " + LibraryReason(e.what());
        return result;
    }
    try {
        // The level is assigned after ReadLevel has returned, so on a throw it stays empty and the
        // error is set instead. BadEntry does not derive from std::exception and therefore needs
        // its own handler.
        result.level = ReadLevel(root, fileName);
    } catch (const BadEntry& bad) {
        result.error =
            fileName + ": " + (bad.entry.empty() ? "(file)" : bad.entry) + ": " + bad.reason;
    } catch (const std::exception& e) {
        // A conversion the checks above did not foresee: still a bad file, never a crash.
        result.error = fileName + ": (file): " + LibraryReason(e.what());
    }
    return result;
}

LevelLoadResult LoadLevelFile(const std::filesystem::path& path) {
    // Messages show the file's name without its folders.
    const std::string name = path.filename().string();
    FileReadResult file = ReadWholeFile(path, kMaxLevelFileBytes);
    if (!file.ok()) {
        LevelLoadResult result;
        result.error = name + ": (file): " + file.error;
        return result;
    }
    return ParseLevel(file.bytes, name);
}

}  // namespace furrow::content
