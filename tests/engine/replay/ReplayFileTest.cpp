// The replay file: what is written reads back the same, to the last bit of every float, and
// every kind of bad file is refused with a reason that says what is wrong.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/Key.h"
#include "engine/input/PadBindings.h"
#include "engine/replay/ReplayFile.h"

namespace furrow {
namespace {

using nlohmann::json;

// A replay with a bit of everything a file holds, and values that lose bits in careless
// text (a third, a denormal-ish small number, a negative zero).
Replay Sample() {
    // The tests below lean on these values: the bad files are made by editing entries by position,
    // and the rules are tried against build 1.2.3, level 4 and the scene name.
    Replay r;
    r.start.build = "1.2.3";
    r.start.scene = "Gameplay";
    r.start.level = 4;
    r.start.clock = {12.5f, 13.0f / 3, 0, 1, 0.0133333f, 700, 610, 0.01f};
    // One value of each kind, with quotes and a line break that the text has to escape. The edits
    // for bad saved values change the first entry, so it has to stay the integer.
    r.start.saved = {{"money", std::int32_t{1500}},
                     {"Sound", 0.3f},
                     {"name", std::string("a \"quoted\" name\n")}};
    // These are doubles: a third written with only a float's digits would come back different.
    r.start.carried = {{"levels", 4}, {"vehicle", 1}, {"time", 1.0 / 3}};
    // Too large for 32 bits, so a seed narrowed on the way would show.
    r.start.seeds = {{"store", 123456789012LL}};
    LatchedInput a;
    a.buttons = {{"Mount", LatchedInput::kHeld | LatchedInput::kDown}};
    // Text with a fixed number of decimals would turn 1e-30 into zero.
    a.axes = {{"Horizontal", -1.0f / 3}, {"Mouse X", 1e-30f}};
    a.keys = {{static_cast<int>(Key::W), LatchedInput::kHeld}};
    a.mouseButtons = {{0, LatchedInput::kUp}};
    a.padButtons = {{static_cast<int>(PadButton::DpadLeft), LatchedInput::kHeld}};
    a.pointer = {-0.0f, 719.5f};
    // In the file a touch is one flat list of number, position, movement and phase, which puts the
    // phase at index 5, where an edit below changes it.
    a.touches = {{3, {10.25f, 20}, {0.5f, -1}, TouchPhase::Moved}};
    LatchedInput b;
    b.pointer = {1, 2};
    for (int i = 0; i < 4; ++i) {
        ReplayFrame f;
        f.dt = i == 2 ? 0.1f : 1.0f / 60;
        // The top bit is set, so the hash does not fit a signed 64-bit integer. The frames differ
        // in the last digit only, from 0 to 3.
        f.hash = 0xfedcba9876543210ULL + static_cast<std::uint64_t>(i);
        // The size changes at the last frame and the tilt sensor is on in frame 1 alone, so values
        // carried over from one frame to the next have to be switched both ways.
        f.screenWidth = i < 3 ? 1280 : 800;
        f.screenHeight = i < 3 ? 720 : 400;
        f.tiltSensor = i == 1;
        // Repeats within a frame and across frames, which the file writes short.
        f.steps = i == 2 ? std::vector<LatchedInput>{a, a, b} : std::vector<LatchedInput>{a};
        r.frames.push_back(f);
    }
    r.cut = true;
    return r;
}

// Compares the bytes, because == takes 0 and -0 for equal and never finds a NaN equal to itself.
bool SameBits(float x, float y) {
    return std::memcmp(&x, &y, sizeof x) == 0;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const Replay r = Sample();
    const ReplayReadResult back = ParseReplay(ReplayText(r), {});
    // Stops the test here on failure, since the result is dereferenced next. The size checks below
    // do the same before the lists are indexed.
    ASSERT_TRUE(back.replay) << back.error;
    const Replay& b = *back.replay;
    EXPECT_EQ(b.start.build, r.start.build);
    EXPECT_EQ(b.start.scene, r.start.scene);
    EXPECT_EQ(b.start.level, r.start.level);
    EXPECT_EQ(b.start.clock, r.start.clock);
    ASSERT_EQ(b.start.saved.size(), r.start.saved.size());
    for (size_t i = 0; i < r.start.saved.size(); ++i) {
        EXPECT_EQ(b.start.saved[i].key, r.start.saved[i].key);
        EXPECT_EQ(b.start.saved[i].value, r.start.saved[i].value);
    }
    EXPECT_EQ(b.start.carried, r.start.carried);
    EXPECT_EQ(b.start.seeds, r.start.seeds);
    EXPECT_EQ(b.cut, r.cut);
    ASSERT_EQ(b.frames.size(), r.frames.size());
    for (size_t i = 0; i < r.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const ReplayFrame& x = r.frames[i];
        const ReplayFrame& y = b.frames[i];
        EXPECT_TRUE(SameBits(x.dt, y.dt));
        EXPECT_EQ(x.hash, y.hash);
        EXPECT_EQ(x.screenWidth, y.screenWidth);
        EXPECT_EQ(x.screenHeight, y.screenHeight);
        EXPECT_EQ(x.tiltSensor, y.tiltSensor);
        // Covers the repeats too: frame 2 must come back as three full steps, a, a and b.
        EXPECT_EQ(x.steps, y.steps);
    }
    // The comparison of steps cannot see a lost sign, as -0 equals 0.
    EXPECT_TRUE(std::signbit(b.frames[0].steps[0].pointer.x));
}

// The sample's text as JSON, changed by `edit`, written back without a valid check: the
// reader is then asked to skip the check so it judges what lies behind it.
std::string Edited(const std::function<void(json&)>& edit) {
    // Each call starts from a fresh sample, so no edit carries over into another case.
    json doc = json::parse(ReplayText(Sample()));
    edit(doc);
    return doc.dump();
}

// The check stays on where the file must be refused at the check or ahead of it. The two version
// cases keep it on although their text was edited: the version has to be judged first, or the
// reason would be damage.
struct BadCase {
    const char* label;
    std::string text;
    bool checked;        // read with the file's check verified
    const char* reason;  // a part of the error that says what is wrong
};

TEST(ReplayFile, BadFilesAreRefusedWithAReason) {
    const std::string good = ReplayText(Sample());
    // The search runs from the end and leaves out the digits that vary, so it finds the last
    // frame's hash: fedcba9876543213 becomes fed0ba9876543213.
    std::string flipped = good;
    // One digit of a frame's hash, far from the check: the JSON stays valid.
    flipped[flipped.rfind("fedcba98765432") + 3] = '0';
    // The edits show a frame's layout: time, hash, list of steps, then an object for extras such
    // as the screen size. A bare number in the list of steps stands for a repeat of an earlier
    // one.
    const BadCase cases[] = {
        {"empty", "", true, "cut short"},
        {"cut at the half", good.substr(0, good.size() / 2), true, "cut short"},
        {"cut before the last brace", good.substr(0, good.rfind('}')), true, "cut short"},
        {"not a replay", R"({"level": 3})", true, "not a replay file"},
        {"a list", "[1, 2]", true, "not a replay file"},
        {"a byte changed", flipped, true, "damaged"},
        {"another format version", Edited([](json& d) { d["version"] = 2; }), true,
         "format version 2"},
        {"a version that is not a number", Edited([](json& d) { d["version"] = "1"; }), true,
         "format version"},
        {"no frames", Edited([](json& d) { d["frames"] = json::array(); }), false, "no frames"},
        {"a frame that is not a list", Edited([](json& d) { d["frames"][1] = 5; }), false,
         "frame 1"},
        {"a negative frame time", Edited([](json& d) { d["frames"][2][0] = -0.5; }), false,
         "frame 2"},
        {"a frame time in days", Edited([](json& d) { d["frames"][2][0] = 1e9; }), false,
         "frame time"},
        {"a hash that is not hex", Edited([](json& d) { d["frames"][0][1] = "xyz"; }), false,
         "not a hash"},
        {"a frame without steps", Edited([](json& d) { d["frames"][0][2] = json::array(); }), false,
         "no steps"},
        {"the first step repeats nothing", Edited([](json& d) { d["frames"][0][2][0] = 0; }), false,
         "repeats a step before the first"},
        {"too many steps", Edited([](json& d) {
             // Each of these 65 entries would also be refused as a repeat with nothing before it.
             // Expecting "too many" means the count is judged before the entries are read.
             d["frames"][0][2] = json::array();
             for (int i = 0; i < 65; ++i)
                 d["frames"][0][2].push_back(0);
         }),
         false, "too many"},
        {"a key that does not exist", Edited([](json& d) {
             // A pair of key code and flags. The flags are not zero, so that only the code is at
             // fault; the mouse button below works the same way.
             d["frames"][0][2][0]["k"] = {{9999, 1}};
         }),
         false, "names nothing"},
        {"a mouse button past the last", Edited([](json& d) {
             d["frames"][0][2][0]["m"] = {{5, 1}};
         }),
         false, "names nothing"},
        {"flags of nothing", Edited([](json& d) {
             // The arrays are spelled out because the JSON library turns a braced list of pairs
             // that begin with a string into an object.
             d["frames"][0][2][0]["b"] = json::array({json::array({"Mount", 0})});
         }),
         false, "out of range"},
        {"a touch phase past the last",
         Edited([](json& d) { d["frames"][0][2][0]["t"][0][5] = 9; }), false, "out of range"},
        {"a step without a pointer", Edited([](json& d) { d["frames"][0][2][0].erase("ptr"); }),
         false, "\"ptr\" is missing"},
        {"a saved value of no kind", Edited([](json& d) { d["start"]["saved"][0][1] = "blob"; }),
         false, "no kind"},
        {"a saved int out of range", Edited([](json& d) { d["start"]["saved"][0][2] = 1LL << 40; }),
         false, "out of range"},
        {"a physics step of a minute",
         Edited([](json& d) { d["start"]["clock"]["fixedDeltaTime"] = 60; }), false,
         "physics step"},
        {"a clock without its time", Edited([](json& d) { d["start"]["clock"].erase("time"); }),
         false, "\"time\" is missing"},
        {"a seed beyond 64 bits",
         Edited([](json& d) { d["start"]["seeds"]["store"] = 18446744073709551615ULL; }), false,
         "out of range"},
        {"a carried value as text", Edited([](json& d) { d["start"]["carried"]["levels"] = "4"; }),
         false, "carried"},
        {"a screen of a million pixels a side", Edited([](json& d) {
             // The height of 10 is there so that the width alone is out of range.
             d["frames"][0][3]["screen"] = {1000000, 10};
         }),
         false, "out of range"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Only the check is set; the other rules keep their defaults, under which the unedited
        // sample is accepted.
        ReplayReadRules rules;
        rules.verifyCheck = c.checked;
        const ReplayReadResult r = ParseReplay(c.text, rules);
        EXPECT_FALSE(r.replay);
        // Looks for a part of the message, so the wording around it may change, and prints the
        // whole on a mismatch.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

TEST(ReplayFile, AFileFromAnotherBuildOrForAnUnknownLevelIsRefused) {
    const std::string text = ReplayText(Sample());
    struct RuleCase {
        const char* label;
        ReplayReadRules rules;
        const char* reason;
    };
    // Each set of rules turns down one thing and leaves the rest unset, and an unset rule refuses
    // nothing. So the error can come only from the rule under test.
    ReplayReadRules otherBuild;
    otherBuild.build = "9.9.9";
    ReplayReadRules noLevelFour;
    noLevelFour.levelKnown = [](int level) { return level != 4; };
    ReplayReadRules noScene;
    noScene.sceneKnown = [](std::string_view s) { return s != "Gameplay"; };
    // The counterpart that must pass: it names the sample's own build and knows level 4, which
    // shows that the refusals come from the values and not from having a rule at all.
    ReplayReadRules sameBuild;
    sameBuild.build = "1.2.3";
    sameBuild.levelKnown = [](int level) { return level == 4; };
    for (const RuleCase& c : {RuleCase{"another build", otherBuild, "recorded by furrow 1.2.3"},
                              RuleCase{"an unknown level", noLevelFour, "level 4"},
                              RuleCase{"an unknown scene", noScene, "\"Gameplay\""}}) {
        SCOPED_TRACE(c.label);
        const ReplayReadResult r = ParseReplay(text, c.rules);
        EXPECT_FALSE(r.replay);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
    EXPECT_TRUE(ParseReplay(text, sameBuild).replay);
}

TEST(ReplayFile, AWriteLeavesTheWholeFileOrNone) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("furrow_replay_write_" + std::to_string(getpid()));
    // Has to come first: the writer makes no folders itself, as the failing write below shows.
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "run.replay").string();
    std::string error;
    ASSERT_TRUE(WriteReplayFile(Sample(), path, error)) << error;
    EXPECT_TRUE(ReadReplayFile(path, {}).replay);
    // A finished write may leave nothing under the .part name beside the file.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    // A folder that does not exist: refused, said, nothing left behind.
    EXPECT_FALSE(WriteReplayFile(Sample(), (dir / "no" / "such.replay").string(), error));
    // The message has to name the file, as must the one for reading a file that is not there.
    EXPECT_NE(error.find("such.replay"), std::string::npos);
    const ReplayReadResult missing = ReadReplayFile((dir / "missing.replay").string(), {});
    EXPECT_FALSE(missing.replay);
    EXPECT_NE(missing.error.find("missing.replay"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace furrow
