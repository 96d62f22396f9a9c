/*
 * Turns a Replay into one line of checked JSON and back. Writing builds a document from the start
 * and the frames, leaves out what repeats, digests the compact text and adds the digest under
 * "check". Reading runs the other way: ParseReplay parses the bytes, and ReadDocument tests the
 * header and the digest before ReadStart and ReadFrames fill in the Replay. The readers share one
 * way to fail: Refuse throws a reason, which ParseReplay turns into the result's error. A change
 * to what one half writes has to be matched in what the other accepts.
 */
#include "engine/replay/ReplayFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/FileRead.h"
#include "engine/input/Key.h"
#include "engine/input/PadBindings.h"

namespace furrow {
namespace {

using nlohmann::json;

constexpr std::string_view kFormatName = "furrow replay";
// Counted in bytes, not characters, since it is compared with std::string::size(). It bounds
// button and axis names, saved keys, the scene and the build.
constexpr size_t kMaxNameLength = 256;
constexpr size_t kMaxSavedValues = 4096;
constexpr size_t kMaxTouches = 20;
constexpr int kMaxScreenSide = 1 << 16;

// The file's own check: FNV-1a over the text of everything but the check itself, so a
// damaged byte that still leaves valid JSON is caught too.
std::uint64_t Digest(std::string_view text) {
    // The starting value and the multiplier are part of the file format: changing either makes
    // files already written fail their check. The unsigned product wraps modulo 2^64, which the
    // hash relies on.
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : text) {
        // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed,
        // and the digest would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

std::string Hex(std::uint64_t v) {
    // Sixteen digits and the closing null. The zero padding matters because ReadHash takes exactly
    // 16 lower-case digits: 255 becomes 00000000000000ff.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
    return out;
}

// ---- writing ----

json FlagList(const std::vector<LatchedInput::Coded>& list) {
    json out = json::array();
    for (const LatchedInput::Coded& c : list) {
        out.push_back({c.code, c.flags});
    }
    return out;
}

// Empty groups are left out, and ReadStep takes a missing one as empty. The pointer is written
// even at 0, 0, as the reader requires it. The result is an object whatever the step holds, so
// FramesJson can use a bare 0 for a repeat without confusion.
json StepJson(const LatchedInput& s) {
    json out = json::object();
    if (!s.buttons.empty()) {
        json& b = out["b"] = json::array();
        for (const LatchedInput::Named& n : s.buttons) {
            b.push_back({n.name, n.flags});
        }
    }
    if (!s.axes.empty()) {
        json& a = out["a"] = json::array();
        for (const LatchedInput::Level& l : s.axes) {
            a.push_back({l.name, l.value});
        }
    }
    if (!s.keys.empty()) {
        out["k"] = FlagList(s.keys);
    }
    if (!s.mouseButtons.empty()) {
        out["m"] = FlagList(s.mouseButtons);
    }
    if (!s.padButtons.empty()) {
        out["p"] = FlagList(s.padButtons);
    }
    out["ptr"] = {s.pointer.x, s.pointer.y};
    if (!s.touches.empty()) {
        json& t = out["t"] = json::array();
        for (const Touch& touch : s.touches) {
            // ReadStep picks these six values by position, so their order is part of the format.
            t.push_back({touch.fingerId, touch.position.x, touch.position.y, touch.deltaPosition.x,
                         touch.deltaPosition.y, static_cast<int>(touch.phase)});
        }
    }
    return out;
}

// The build is not written here: ReplayText puts it at the top level, where ReadDocument can test
// it before looking at the start, and ReadDocument copies it back into the ReplayStart.
json StartJson(const ReplayStart& s) {
    json saved = json::array();
    for (const PrefEntry& e : s.saved) {
        json value;
        // The kind's name goes beside the value because a JSON number alone does not tell the
        // reader which PrefEntry type to restore.
        std::visit([&value](const auto& v) { value = v; }, e.value);
        saved.push_back({e.key, std::string(KindName(e.Kind())), value});
    }
    return {{"scene", s.scene},
            {"level", s.level},
            {"clock",
             {{"time", s.clock.time},
              {"unscaledTime", s.clock.unscaledTime},
              {"timeSinceLevelLoad", s.clock.timeSinceLevelLoad},
              {"timeScale", s.clock.timeScale},
              {"fixedAccumulator", s.clock.fixedAccumulator},
              {"frameCount", s.clock.frameCount},
              {"fixedStepCount", s.clock.fixedStepCount},
              {"fixedDeltaTime", s.clock.fixedDeltaTime}}},
            {"saved", saved},
            {"carried", s.carried},
            {"seeds", s.seeds}};
}

// Writes each frame against the one before. With steps A, A in the first frame and A, B in the
// second, the lists become [A, 0] and [0, B]: the comparison carries over the frame boundary.
json FramesJson(const std::vector<ReplayFrame>& frames) {
    json out = json::array();
    const ReplayFrame* last = nullptr;
    for (const ReplayFrame& f : frames) {
        json steps = json::array();
        // Null on the first frame, or after a frame without steps, so that the next step is
        // written in full.
        const LatchedInput* prev = last && !last->steps.empty() ? &last->steps.back() : nullptr;
        for (const LatchedInput& s : f.steps) {
            // Most steps repeat the one before: 0 says so.
            steps.push_back(prev && *prev == s ? json(0) : StepJson(s));
            prev = &s;
        }
        json frame = {f.dt, Hex(f.hash), steps};
        // What seldom changes is written when it does.
        json extra = json::object();
        // The first frame has nothing to differ from and so carries both the screen and the tilt.
        // Later frames get a fourth element only when one of them changed.
        if (!last || last->screenWidth != f.screenWidth || last->screenHeight != f.screenHeight) {
            extra["screen"] = {f.screenWidth, f.screenHeight};
        }
        if (!last || last->tiltSensor != f.tiltSensor) {
            extra["tilt"] = f.tiltSensor;
        }
        if (!extra.empty()) {
            frame.push_back(extra);
        }
        out.push_back(std::move(frame));
        last = &f;
    }
    return out;
}

// ---- reading ----

// Thrown inside the reader only, with the reason; ParseReplay turns it into the error.
struct Refused {
    std::string why;
};

// Leaves by exception, so a check can call it in the middle of a nested read without any return
// path of its own.
[[noreturn]] void Refuse(std::string why) {
    throw Refused{std::move(why)};
}

// Returns a reference into the document, as List does, so the document has to outlive what is
// taken from it.
const json& Field(const json& obj, const char* name, const std::string& where) {
    if (!obj.is_object() || !obj.contains(name)) {
        Refuse(where + ": \"" + name + "\" is missing");
    }
    return obj.at(name);
}

float FiniteFloat(const json& v, const std::string& where) {
    if (!v.is_number()) {
        Refuse(where + ": not a number");
    }
    const double d = v.get<double>();
    // The bound lies a little below the largest float, about 3.4e38, so the narrowing below cannot
    // overflow: 1e39 is finite as a double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) {
        Refuse(where + ": not a finite number");
    }
    return static_cast<float>(d);
}

long long Integer(const json& v, long long lo, long long hi, const std::string& where) {
    if (!v.is_number_integer()) {
        Refuse(where + ": not a whole number");
    }
    // Large values are caught while still unsigned. Read as a long long, 18446744073709551615
    // would turn into -1 and pass wherever lo is -1, as it is for the level. The cast relies on hi
    // not being negative.
    if (v.is_number_unsigned() &&
        v.get<unsigned long long>() > static_cast<unsigned long long>(hi)) {
        Refuse(where + ": " + std::to_string(v.get<unsigned long long>()) + " is out of range");
    }
    const long long n = v.get<long long>();
    if (n < lo || n > hi) {
        Refuse(where + ": " + std::to_string(n) + " is out of range");
    }
    return n;
}

std::string Text(const json& v, size_t maxLength, const std::string& where) {
    if (!v.is_string()) {
        Refuse(where + ": not a text");
    }
    const std::string s = v.get<std::string>();
    if (s.size() > maxLength) {
        Refuse(where + ": too long");
    }
    return s;
}

const json& List(const json& v, size_t maxSize, const std::string& where) {
    if (!v.is_array()) {
        Refuse(where + ": not a list");
    }
    if (v.size() > maxSize) {
        Refuse(where + ": too many entries");
    }
    return v;
}

// Zero is refused, so an entry must have at least one flag set. The default of 7 admits the three
// lowest bits; named buttons pass 15 to admit a fourth.
std::uint8_t Flags(const json& v, const std::string& where, long long most = 7) {
    return static_cast<std::uint8_t>(Integer(v, 1, most, where));
}

std::vector<LatchedInput::Coded> CodedList(const json& v, const std::string& where,
                                           const std::function<bool(long long)>& known) {
    std::vector<LatchedInput::Coded> out;
    for (const json& e : List(v, kMaxReplayEntries, where)) {
        if (!e.is_array() || e.size() != 2) {
            Refuse(where + ": an entry is not [code, flags]");
        }
        // The range is tested first, so the number fits an int by the time known looks it up and
        // it is stored.
        const long long code = Integer(e[0], 0, 1 << 20, where);
        if (!known(code)) {
            Refuse(where + ": " + std::to_string(code) + " names nothing");
        }
        out.push_back({static_cast<int>(code), Flags(e[1], where)});
    }
    return out;
}

LatchedInput ReadStep(const json& s, const std::string& where) {
    if (!s.is_object()) {
        Refuse(where + ": not a step");
    }
    LatchedInput out;
    // Each group is tested with contains first, because indexing a const json object with an
    // absent key is undefined behaviour in nlohmann::json.
    if (s.contains("b")) {
        for (const json& e : List(s["b"], kMaxReplayEntries, where + " buttons")) {
            if (!e.is_array() || e.size() != 2) {
                Refuse(where + " buttons: an entry is not [name, flags]");
            }
            out.buttons.push_back({Text(e[0], kMaxNameLength, where + " buttons"),
                                   Flags(e[1], where + " buttons", 15)});
        }
    }
    if (s.contains("a")) {
        for (const json& e : List(s["a"], kMaxReplayEntries, where + " axes")) {
            if (!e.is_array() || e.size() != 2) {
                Refuse(where + " axes: an entry is not [name, value]");
            }
            out.axes.push_back(
                {Text(e[0], kMaxNameLength, where + " axes"), FiniteFloat(e[1], where + " axes")});
        }
    }
    if (s.contains("k")) {
        // Code 0 is refused whatever KeyName gives for it; any other code needs a name that is not
        // empty.
        out.keys = CodedList(s["k"], where + " keys", [](long long c) {
            return c != 0 && !KeyName(static_cast<Key>(c)).empty();
        });
    }
    if (s.contains("m")) {
        // Together with the lower bound of 0 in CodedList, this leaves buttons 0 to 4.
        out.mouseButtons = CodedList(s["m"], where + " mouse", [](long long c) { return c < 5; });
    }
    if (s.contains("p")) {
        out.padButtons =
            CodedList(s["p"], where + " pad", [](long long c) { return c < kPadButtonCount; });
    }
    const json& ptr = Field(s, "ptr", where);
    if (!ptr.is_array() || ptr.size() != 2) {
        Refuse(where + ": the pointer is not [x, y]");
    }
    out.pointer = {FiniteFloat(ptr[0], where + " pointer"),
                   FiniteFloat(ptr[1], where + " pointer")};
    if (s.contains("t")) {
        for (const json& e : List(s["t"], kMaxTouches, where + " touches")) {
            if (!e.is_array() || e.size() != 6) {
                Refuse(where + " touches: an entry is not [id, x, y, dx, dy, phase]");
            }
            const std::string w = where + " touches";
            Touch t;
            t.fingerId = static_cast<int>(Integer(e[0], -1, 1 << 20, w));
            t.position = {FiniteFloat(e[1], w), FiniteFloat(e[2], w)};
            t.deltaPosition = {FiniteFloat(e[3], w), FiniteFloat(e[4], w)};
            // The range check keeps the cast inside the enum, taking Canceled as the highest
            // value: a phase added after it would be refused until this bound moves.
            t.phase = static_cast<TouchPhase>(
                Integer(e[5], 0, static_cast<int>(TouchPhase::Canceled), w));
            out.touches.push_back(t);
        }
    }
    return out;
}

// The tests have to come before std::stoull, which would accept a sign, leading spaces or 0x and
// would stop quietly at the first bad character. Sixteen hex digits fill 64 bits exactly, so the
// conversion cannot overflow and throw.
std::uint64_t ReadHash(const json& v, const std::string& where) {
    const std::string s = Text(v, 16, where);
    if (s.size() != 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos) {
        Refuse(where + ": not a hash");
    }
    return std::stoull(s, nullptr, 16);
}

std::vector<ReplayFrame> ReadFrames(const json& frames) {
    std::vector<ReplayFrame> out;
    // List tests the type and the count here, before any memory is reserved and before the loop
    // indexes the frames.
    out.reserve(List(frames, kMaxReplayFrames, "frames").size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string where = "frame " + std::to_string(i);
        const json& f = frames[i];
        if (!f.is_array() || f.size() < 3 || f.size() > 4) {
            Refuse(where + ": not [dt, hash, steps] with an optional extra");
        }
        ReplayFrame frame;
        // The screen and tilt start as the previous frame's, and the extra below overwrites those
        // that changed. A first frame without an extra keeps the defaults: 0 by 0, no tilt sensor.
        if (!out.empty()) {
            frame.screenWidth = out.back().screenWidth;
            frame.screenHeight = out.back().screenHeight;
            frame.tiltSensor = out.back().tiltSensor;
        }
        frame.dt = FiniteFloat(f[0], where + " dt");
        if (frame.dt < 0 || frame.dt > 3600) {
            Refuse(where + ": a frame time of " + std::to_string(frame.dt) + " s");
        }
        frame.hash = ReadHash(f[1], where + " hash");
        const json& steps = List(f[2], kMaxReplaySteps, where + " steps");
        // Refusing empty frames is what makes out.back().steps.back() below valid.
        if (steps.empty()) {
            Refuse(where + ": no steps");
        }
        for (size_t k = 0; k < steps.size(); ++k) {
            const std::string w = where + " step " + std::to_string(k);
            if (steps[k].is_number_integer() && steps[k].get<long long>() == 0) {
                // A repeat looks back within this frame, then to the last step of the previous
                // one. A 0 as the very first step of the file has nothing to copy and is refused.
                const LatchedInput* prev = !frame.steps.empty() ? &frame.steps.back()
                                           : !out.empty()       ? &out.back().steps.back()
                                                                : nullptr;
                if (!prev) {
                    Refuse(w + ": repeats a step before the first");
                }
                // prev may point into the very vector being grown. push_back has to cope with that
                // by the standard, but a reserve placed between the two would leave prev dangling.
                frame.steps.push_back(*prev);
            } else {
                frame.steps.push_back(ReadStep(steps[k], w));
            }
        }
        if (f.size() == 4) {
            const json& extra = f[3];
            if (!extra.is_object()) {
                Refuse(where + ": the extra is not an object");
            }
            if (extra.contains("screen")) {
                const json& s = extra["screen"];
                if (!s.is_array() || s.size() != 2) {
                    Refuse(where + ": the screen is not [width, height]");
                }
                frame.screenWidth = static_cast<int>(Integer(s[0], 0, kMaxScreenSide, where));
                frame.screenHeight = static_cast<int>(Integer(s[1], 0, kMaxScreenSide, where));
            }
            if (extra.contains("tilt")) {
                if (!extra["tilt"].is_boolean()) {
                    Refuse(where + ": tilt is not true or false");
                }
                frame.tiltSensor = extra["tilt"].get<bool>();
            }
        }
        out.push_back(std::move(frame));
    }
    return out;
}

PrefEntry ReadSaved(const json& e) {
    if (!e.is_array() || e.size() != 3) {
        Refuse("saved: an entry is not [key, kind, value]");
    }
    PrefEntry out;
    out.key = Text(e[0], kMaxNameLength, "saved");
    const std::string where = "saved \"" + out.key + "\"";
    const std::string kind = Text(e[1], 8, where);
    // The stored kind picks the type, not the look of the value: 3 under the Float kind becomes
    // 3.0f, while 3.5 under the Int kind is refused.
    if (kind == KindName(PrefKind::Int)) {
        out.value = static_cast<std::int32_t>(Integer(e[2], INT32_MIN, INT32_MAX, where));
    } else if (kind == KindName(PrefKind::Float)) {
        out.value = FiniteFloat(e[2], where);
    } else if (kind == KindName(PrefKind::String)) {
        out.value = Text(e[2], 1 << 16, where);
    } else {
        Refuse(where + ": no kind \"" + kind + "\"");
    }
    return out;
}

ReplayStart ReadStart(const json& s, const ReplayReadRules& rules) {
    ReplayStart out;
    out.scene = Text(Field(s, "scene", "start"), kMaxNameLength, "start scene");
    if (rules.sceneKnown && !rules.sceneKnown(out.scene)) {
        Refuse("it starts on the scene \"" + out.scene + "\", which this game does not have");
    }
    // -1 passes the range check as a level; levelKnown, when set, has the last word on it.
    out.level = static_cast<int>(Integer(Field(s, "level", "start"), -1, 1 << 20, "start level"));
    if (rules.levelKnown && !rules.levelKnown(out.level)) {
        Refuse("it starts on level " + std::to_string(out.level) +
               ", which this game does not have");
    }
    const json& c = Field(s, "clock", "start");
    out.clock.time = FiniteFloat(Field(c, "time", "clock"), "clock time");
    out.clock.unscaledTime = FiniteFloat(Field(c, "unscaledTime", "clock"), "clock");
    out.clock.timeSinceLevelLoad = FiniteFloat(Field(c, "timeSinceLevelLoad", "clock"), "clock");
    out.clock.timeScale = FiniteFloat(Field(c, "timeScale", "clock"), "clock");
    out.clock.fixedAccumulator = FiniteFloat(Field(c, "fixedAccumulator", "clock"), "clock");
    out.clock.fixedDeltaTime = FiniteFloat(Field(c, "fixedDeltaTime", "clock"), "clock");
    // The physics step must lie between 0 and 1 second. The other clock times and the time scale
    // need only be finite.
    if (out.clock.fixedDeltaTime < 0 || out.clock.fixedDeltaTime > 1) {
        Refuse("clock: a physics step of " + std::to_string(out.clock.fixedDeltaTime) + " s");
    }
    out.clock.frameCount =
        static_cast<int>(Integer(Field(c, "frameCount", "clock"), 0, INT32_MAX, "clock"));
    out.clock.fixedStepCount =
        static_cast<int>(Integer(Field(c, "fixedStepCount", "clock"), 0, INT32_MAX, "clock"));
    for (const json& e : List(Field(s, "saved", "start"), kMaxSavedValues, "saved")) {
        out.saved.push_back(ReadSaved(e));
    }
    const json& carried = Field(s, "carried", "start");
    if (!carried.is_object() || carried.size() > kMaxReplayEntries) {
        Refuse("carried: not an object of numbers");
    }
    for (const auto& [name, value] : carried.items()) {
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            Refuse("carried \"" + name + "\": not a finite number");
        }
        // Carried values stay doubles and so skip FiniteFloat and its narrower bound.
        out.carried[name] = value.get<double>();
    }
    const json& seeds = Field(s, "seeds", "start");
    if (!seeds.is_object() || seeds.size() > kMaxReplayEntries) {
        Refuse("seeds: not an object of whole numbers");
    }
    for (const auto& [name, value] : seeds.items()) {
        out.seeds[name] = Integer(value, INT64_MIN, INT64_MAX, "seeds \"" + name + "\"");
    }
    return out;
}

// Takes the document by value because it removes a member from it. The order of the tests decides
// which reason is given: a file of another version or build is refused as such even when its check
// would fail too.
Replay ReadDocument(json doc, const ReplayReadRules& rules) {
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormatName) {
        Refuse("it is not a replay file");
    }
    const json& version = Field(doc, "version", "file");
    if (!version.is_number_integer() || version.get<long long>() != kReplayVersion) {
        Refuse("it was written in replay format version " + version.dump() +
               "; this game reads version " + std::to_string(kReplayVersion));
    }
    const std::string build = Text(Field(doc, "build", "file"), kMaxNameLength, "build");
    if (!rules.build.empty() && build != rules.build) {
        Refuse("it was recorded by furrow " + build + "; this is furrow " + rules.build +
               ", which would not play it the same");
    }
    const std::uint64_t check = ReadHash(Field(doc, "check", "file"), "check");
    // The digest was taken before "check" was added, so the member has to go before the text is
    // made again. dump writes compact text with sorted keys, so spacing and member order in the
    // file do not count, but a changed value does. With verifyCheck off, the check must still be
    // present and well formed.
    doc.erase("check");
    if (rules.verifyCheck && Digest(doc.dump()) != check) {
        Refuse("it is damaged (its check does not match its contents)");
    }
    Replay out;
    out.start = ReadStart(Field(doc, "start", "file"), rules);
    out.start.build = build;
    const json& cut = Field(doc, "cut", "file");
    if (!cut.is_boolean()) {
        Refuse("cut: not true or false");
    }
    out.cut = cut.get<bool>();
    out.frames = ReadFrames(Field(doc, "frames", "file"));
    if (out.frames.empty()) {
        Refuse("it holds no frames");
    }
    return out;
}

}  // namespace

std::string ReplayText(const Replay& replay) {
    json doc = {{"format", kFormatName},       {"version", kReplayVersion},
                {"build", replay.start.build}, {"start", StartJson(replay.start)},
                {"cut", replay.cut},           {"frames", FramesJson(replay.frames)}};
    // Taken before "check" is in the document and without the closing newline, because
    // ReadDocument rebuilds just that text.
    const std::uint64_t check = Digest(doc.dump());
    doc["check"] = Hex(check);
    return doc.dump() + "\n";
}

ReplayReadResult ParseReplay(std::string_view bytes, const ReplayReadRules& rules) {
    ReplayReadResult out;
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value.
    json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) {
        out.error = "it is cut short or is not a replay file (it does not read as JSON)";
        return out;
    }
    try {
        // Assigned only after the whole document has been accepted, so a refusal half-way leaves
        // the replay empty and just the error set.
        out.replay = ReadDocument(std::move(doc), rules);
    } catch (const Refused& r) {
        out.error = r.why;
    } catch (const json::exception& e) {
        out.error = std::string("it is damaged (") + e.what() + ")";
    }
    return out;
}

ReplayReadResult ReadReplayFile(const std::string& path, const ReplayReadRules& rules) {
    const FileReadResult file = ReadWholeFile(path, std::size_t{512} * 1024 * 1024);
    if (!file.ok()) {
        // This error is passed on as it is; a reason from ParseReplay gets the path put in front
        // of it below.
        return {std::nullopt, file.error};
    }
    ReplayReadResult r = ParseReplay(file.bytes, rules);
    if (!r.replay) {
        r.error = path + ": " + r.error;
    }
    return r;
}

bool WriteReplayFile(const Replay& replay, const std::string& path, std::string& error) {
    // Beside the target, so the rename stays within one directory. Whatever the target held before
    // remains until that rename succeeds.
    const std::string partial = path + ".part";
    {
        // The inner block closes the stream before the rename, which Windows can refuse while the
        // file is open. trunc drops anything an earlier run left in the partial file.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << ReplayText(replay);
        // A buffered write may fail only when it is flushed, so the stream's state is tested after
        // this.
        out.flush();
        if (!out) {
            error = "cannot write " + partial;
            std::error_code ec;
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        // The message is built before the remove, which reuses ec and would overwrite the reason
        // the rename failed.
        error = "cannot rename " + partial + " to " + path + ": " + ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace furrow
