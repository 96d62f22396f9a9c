// The farm's sounds: every vehicle hums and every machine's working part carries its work
// loop, placeholders stand in for missing clips, the loops play while the machines work,
// and the clips come from the WAV files the build writes.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/scenes/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "game/audio/MachineWorkSound.h"
#include "game/audio/VehicleEngineSound.h"
#include "tests/content/FarmFixture.h"
#include "tools/soundgen/SoundSynth.h"

namespace furrow::content::test {
namespace {

using Clip = std::shared_ptr<AudioClip> FarmSounds::*;

// The clips as the WAV files name them, so every voice tells which sound it is.
struct SoundName {
    // A pointer to member rather than a clip, so one row of the table works on any FarmSounds
    // value, written as `sounds.*s.clip`.
    Clip clip;
    const char* name;
};
// NamedSounds builds its clips from this table, and the loading test writes its WAV files from it.
// The name is compared with the recorded voices and is also the stem of the file, so a changed
// spelling here changes both. The row number sets a file's length in the loading test: row 0 gives
// 100 samples, row 12 gives 112.
constexpr SoundName kSoundNames[] = {
    {&FarmSounds::button, "Button"},
    {&FarmSounds::typing, "Typing"},
    {&FarmSounds::taskComplete, "TaskComplete"},
    {&FarmSounds::coins, "Coins"},
    {&FarmSounds::objectiveDone, "ObjectiveDone"},
    {&FarmSounds::music, "Music"},
    {&FarmSounds::engineHum, "EngineHum"},
    {&FarmSounds::workPlaining, "Work_Plaining_Machine"},
    {&FarmSounds::workPlowing, "Work_Plowing_Machine"},
    {&FarmSounds::workSeeding, "Work_Seeding_Machine"},
    {&FarmSounds::workWatering, "Work_Watering_Machine"},
    {&FarmSounds::workSpraying, "Work_Spraying_Machine"},
    {&FarmSounds::workHarvester, "Work_Harvestor"},
};

FarmSounds NamedSounds() {
    FarmSounds sounds;
    for (const SoundName& s : kSoundNames) {
        // The clips share the same tone settings and differ in name alone, because the tests tell
        // voices apart by name.
        sounds.*s.clip = AudioClip::Tone(s.name, 200, 2, 0.5f, 8000);
    }
    return sounds;
}

// The tests listen through the recording device: a voice is looked up by clip name, by the "Work"
// prefix or by its place in the world. The helpers read the device afresh on each call, so their
// answers hold for the moment of the call. They need an open farm first.
class FarmSoundTest : public FarmTest {
protected:
    FarmScene& OpenWith(FarmSounds sounds) {
        FarmSceneOptions options = NoLevelFrame();
        // The sounds go into the options before the scene is built. The argument is a copy, so a
        // caller keeps its own clip pointers to compare with.
        options.sounds = std::move(sounds);
        return Open(options);
    }
    static RecordingAudioDevice& Recorder() {
        // The cast is to a reference, so a device of another type throws std::bad_cast here
        // instead of giving a null pointer to trip over later.
        return dynamic_cast<RecordingAudioDevice&>(AudioSystem::Find()->device());
    }
    static std::vector<const VoiceRecord*> Playing(const std::string& clip) {
        std::vector<const VoiceRecord*> out;
        for (const VoiceRecord* v : Recorder().VoicesOf(clip)) {
            // VoicesOf also returns voices that have ended, so they are filtered out here. A voice
            // that plays but cannot be heard stays in the list, which the silenced farm test
            // relies on.
            if (v->playing()) {
                out.push_back(v);
            }
        }
        return out;
    }
    // The names of the work loops playing now.
    static std::vector<std::string> WorkPlaying() {
        std::vector<std::string> out;
        for (const VoiceRecord& v : Recorder().voices()) {
            // The six work loops in the name table start with "Work" and the other seven names do
            // not. A loop sounding twice would be listed twice, so comparing with a list of one
            // name also rules out a doubled voice.
            if (v.playing() && v.clipName.starts_with("Work")) {
                out.push_back(v.clipName);
            }
        }
        return out;
    }
    // The playing hum at this vehicle's place.
    static const VoiceRecord* HumOf(const FarmVehicle& v) {
        for (const VoiceRecord* r : Playing("EngineHum")) {
            // A voice is matched to its vehicle by position, so this works while the vehicles
            // stand apart. With no playing hum at that place the result is null, and callers that
            // dereference it straight away depend on an earlier check.
            if (ApproxEqual(r->current.position, v.object->transform().position())) {
                return r;
            }
        }
        return nullptr;
    }
};

struct WorkingPart {
    MachineryEquipment FarmingMachinery::*equipment;
    Clip clip;  // null: the machine makes no sound
};
// The trolley's null clip is a case of its own: its part must have no AudioSource, rather than one
// with an empty clip.
constexpr WorkingPart kWorkingParts[] = {
    {&FarmingMachinery::PlainingMachine, &FarmSounds::workPlaining},
    {&FarmingMachinery::PlowingMachine, &FarmSounds::workPlowing},
    {&FarmingMachinery::SeedingMachine, &FarmSounds::workSeeding},
    {&FarmingMachinery::WateringMachine, &FarmSounds::workWatering},
    {&FarmingMachinery::SprayingMachine, &FarmSounds::workSpraying},
    {&FarmingMachinery::Trolly, nullptr},
};

// Given clips are used; without them the placeholders stand in.
class FarmSoundWiringTest : public FarmSoundTest, public ::testing::WithParamInterface<bool> {};

// Runs once with named clips and once with an empty FarmSounds. The comparison is by shared
// pointer, so a part must hold the very clip it was given or the very placeholder from the assets;
// an equal copy would fail.
TEST_P(FarmSoundWiringTest, EveryVehicleHumsAndEveryWorkingPartCarriesItsLoop) {
    const bool given = GetParam();
    const FarmSounds sounds = given ? NamedSounds() : FarmSounds{};
    const FarmAssets& assets = FarmAssets::Get();
    auto expected = [&](Clip clip, const std::shared_ptr<AudioClip>& placeholder) {
        return given ? sounds.*clip : placeholder;
    };
    OpenWith(sounds);

    for (const FarmVehicle* v : {&farm.tractor, &farm.wheatHarvester, &farm.cornHarvester}) {
        SCOPED_TRACE(v->object->name());
        ASSERT_NE(v->object->GetComponent<VehicleEngineSound>(), nullptr);
        const auto* hum = v->object->GetComponent<AudioSource>();
        ASSERT_NE(hum, nullptr);
        EXPECT_EQ(hum->clip, expected(&FarmSounds::engineHum, assets.engineHumSound));
        EXPECT_TRUE(hum->isPlaying());
        EXPECT_TRUE(hum->loop);
    }

    // The ASSERT lines leave just this lambda when they fail, so the remaining parts are still
    // checked and SCOPED_TRACE tells which one failed.
    auto checkLoop = [&](const SceneObject& part, const std::shared_ptr<AudioClip>& clip) {
        SCOPED_TRACE(part.name());
        // The part starts hidden with playOnAwake set. Together with the final check that no work
        // loop plays, this shows that the setting alone does not start a sound on a hidden part.
        EXPECT_FALSE(part.activeSelf());
        ASSERT_NE(part.GetComponent<MachineWorkSound>(), nullptr);
        const auto* source = part.GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        // If the expected placeholder were itself null, the comparison on the next line would pass
        // with null on both sides. This line catches that.
        EXPECT_NE(source->clip, nullptr);
        EXPECT_EQ(source->clip, clip);
        EXPECT_TRUE(source->loop);
        EXPECT_TRUE(source->playOnAwake);
        EXPECT_FLOAT_EQ(source->spatialBlend, 1);
    };
    for (const WorkingPart& w : kWorkingParts) {
        const SceneObject& part = *(farm.tractor.machinery.Get()->*w.equipment).InteractingObject;
        // A null member pointer is false here, which sends the trolley to the branch that expects
        // no source.
        if (w.clip) {
            checkLoop(part, expected(w.clip, assets.workSound));
        } else {
            EXPECT_EQ(part.GetComponent<AudioSource>(), nullptr) << part.name();
        }
    }
    for (const FarmVehicle* h : {&farm.wheatHarvester, &farm.cornHarvester}) {
        checkLoop(*h->machinery->InteractingObject,
                  expected(&FarmSounds::workHarvester, assets.workSound));
    }
    EXPECT_EQ(WorkPlaying(), std::vector<std::string>{}) << "nothing works yet";
}

INSTANTIATE_TEST_SUITE_P(Clips, FarmSoundWiringTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& paramInfo) {
                             // Bool() supplies false and true, so the two runs end in
                             // "Placeholders" and "Given".
                             return paramInfo.param ? "Given" : "Placeholders";
                         });

// The label becomes the end of the test's name, so it must be unique and made of letters and
// digits. The loop is the clip name expected while that machine works.
struct WorkCase {
    const char* label;
    MachineType machine;
    const char* loop;
};

// GoogleTest finds this by argument lookup, as it sits in the same namespace as WorkCase, and
// prints the label instead of the raw bytes of the struct.
void PrintTo(const WorkCase& c, std::ostream* os) {
    *os << c.label;
}

class FarmWorkSoundTest : public FarmSoundTest, public ::testing::WithParamInterface<WorkCase> {
protected:
    // Hitches the machine, or takes the harvester's wheel; returns the vehicle that works.
    FarmVehicle TakeMachine(MachineType machine) {
        if (!IsAttachable(machine)) {
            // The index is the vehicle's place in the level manager's list: 0 is the tractor, 1
            // the wheat harvester and 2 the corn harvester. Any other machine that cannot be
            // attached would fall to 2.
            const int index = machine == MachineType::Harvestor_Wheat ? 1 : 2;
            farm.levelManager->CycleVehicles(index);
            Step();
            return index == 1 ? farm.wheatHarvester : farm.cornHarvester;
        }
        // Parked machines start at enum value 2, so the value less 2 is the slot: value 4 is found
        // in slot 2.
        const FarmingMachineryPart& parked = *farm.parked[static_cast<size_t>(machine) - 2];
        // The tractor is set 3 units short of the machine along z, and the two steps let the hitch
        // zone notice it. Mount is pressed after that, since the zone must have set inTrigger
        // first.
        farm.tractor.object->transform().SetPosition(parked.transform().position() - Vec3{0, 0, 3});
        Step(2);
        EXPECT_TRUE(parked.inTrigger);
        Press("Mount");
        EXPECT_EQ(farm.tractor.machinery->_machineType, machine);
        return farm.tractor;
    }
    // ActivateMachine is a switch: the first call starts the machine and the next one stops it.
    // The step lets the change reach the recorded voices before a test looks at them.
    void StartOrStop() {
        farm.levelManager->ActivateMachine();
        Step();
    }
};

TEST_P(FarmWorkSoundTest, TheLoopPlaysWhileTheMachineWorksAndStopsWithIt) {
    const WorkCase& c = GetParam();
    OpenWith(NamedSounds());
    // This is a copy of the vehicle record, but its machinery handle leads to the live component,
    // so isReady below follows each start and stop.
    const FarmVehicle v = TakeMachine(c.machine);
    Step();
    EXPECT_EQ(WorkPlaying(), std::vector<std::string>{}) << "hitched is not yet working";

    StartOrStop();
    ASSERT_TRUE(v.machinery->isReady);
    ASSERT_EQ(WorkPlaying(), std::vector<std::string>{c.loop});
    // The same record is kept across the 30 steps, so what is checked afterwards is the voice that
    // started, not a later one with the same name.
    const VoiceRecord& loop = *Playing(c.loop).front();
    Step(30);
    EXPECT_TRUE(loop.audible());
    EXPECT_TRUE(loop.current.loop);

    StartOrStop();
    ASSERT_FALSE(v.machinery->isReady);
    EXPECT_EQ(WorkPlaying(), std::vector<std::string>{});

    // Put down while it works, a machine falls silent too.
    if (IsAttachable(c.machine)) {
        // The machine was stopped above, so this starts it again. Mount on a hitched machine puts
        // it down, and the loop must end without a separate stop.
        StartOrStop();
        ASSERT_EQ(WorkPlaying(), std::vector<std::string>{c.loop});
        Press("Mount");
        ASSERT_FALSE(farm.tractor.machinery->isMounted);
        EXPECT_EQ(WorkPlaying(), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryMachine, FarmWorkSoundTest,
    ::testing::Values(
        WorkCase{"Plough", MachineType::Plowing_Machine, "Work_Plowing_Machine"},
        WorkCase{"Seeder", MachineType::Seeding_Machine, "Work_Seeding_Machine"},
        WorkCase{"WateringRig", MachineType::Watering_Machine, "Work_Watering_Machine"},
        WorkCase{"Sprayer", MachineType::Spraying_Machine, "Work_Spraying_Machine"},
        WorkCase{"LandClearer", MachineType::Plaining_Machine, "Work_Plaining_Machine"},
        WorkCase{"WheatHarvester", MachineType::Harvestor_Wheat, "Work_Harvestor"},
        WorkCase{"CornHarvester", MachineType::Harvestor_Corn, "Work_Harvestor"}),
    [](const ::testing::TestParamInfo<WorkCase>& paramInfo) {
        // Both harvesters expect the same loop name, so the test names come from the labels, which
        // differ.
        return std::string(paramInfo.param.label);
    });

TEST_F(FarmSoundTest, TheDrivenVehicleHumsLoudestAndRevsAlone) {
    OpenWith(NamedSounds());
    Run(2);
    const FarmVehicle* vehicles[] = {&farm.tractor, &farm.wheatHarvester, &farm.cornHarvester};
    auto volumes = [&] {
        std::vector<float> out;
        for (const FarmVehicle* v : vehicles) {
            // Hums are looked up anew on each call, since the vehicles may have moved between two
            // measurements.
            const VoiceRecord* hum = HumOf(*v);
            EXPECT_NE(hum, nullptr) << v->object->name();
            // The -1 keeps the list at three entries in the order of `vehicles`, so the indexes
            // below stay right when a hum is missing. The failed expectation has already been
            // recorded by then.
            out.push_back(hum ? hum->current.volume : -1);
        }
        return out;
    };
    std::vector<float> heard = volumes();
    // The driven hum must be more than twice as loud: at a volume of 0.8, a parked one has to stay
    // below 0.4.
    EXPECT_GT(heard[0], 2 * heard[1]);
    EXPECT_GT(heard[0], 2 * heard[2]);

    farm.levelManager->CycleVehicles(2);
    Run(2);
    heard = volumes();
    EXPECT_GT(heard[2], 2 * heard[0]);
    EXPECT_GT(heard[2], 2 * heard[1]);

    // Taken from the tractor once it is parked and before any throttle, this one pitch is the
    // yardstick for all three vehicles below.
    const float idle = HumOf(farm.tractor)->current.pitch;
    feed().SetAxis("Vertical", InputSources::Script, 1);
    Run(1.5f);
    // The corn harvester is the one driven now, so full throttle must lift its pitch by more than
    // 0.2 while the other two keep the idle value.
    EXPECT_GT(HumOf(farm.cornHarvester)->current.pitch, idle + 0.2f);
    EXPECT_FLOAT_EQ(HumOf(farm.tractor)->current.pitch, idle) << "parked engines idle on";
    EXPECT_FLOAT_EQ(HumOf(farm.wheatHarvester)->current.pitch, idle);
}

// With the sound switched off nothing of the farm is heard, though its loops run on.
TEST_F(FarmSoundTest, TheSoundSettingSilencesTheWholeFarm) {
    // The setting is stored before the farm opens, so the sounds start under it.
    Prefs::SetInt(Level_Manager::isSound_Disable, 1);
    OpenWith(NamedSounds());
    farm.levelManager->CycleVehicles(1);
    Step();
    farm.levelManager->ActivateMachine();
    feed().SetAxis("Vertical", InputSources::Script, 1);
    Run(1);
    // Playing and audible are separate states of a voice. Three hums, one work loop and the music
    // are still playing here, and yet the count of audible voices is zero.
    EXPECT_EQ(Playing("EngineHum").size(), 3u);
    EXPECT_EQ(WorkPlaying(), std::vector<std::string>{"Work_Harvestor"});
    EXPECT_EQ(Playing("Music").size(), 1u);
    EXPECT_EQ(Recorder().audibleCount(), 0u);
}

// WAV files as the build writes them, in a folder of the test's own.
class LoadFarmSoundsTest : public FarmTest {
protected:
    LoadFarmSoundsTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id are both in the path, so tests running at the same
        // time do not write into each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("furrow-sounds-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    ~LoadFarmSoundsTest() override {
        std::error_code ec;
        // The overload with an error code reports a failed removal instead of throwing, which
        // would end the program from within a destructor.
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path Write(const std::string& name, int samples) const {
        const std::filesystem::path file = dir / (name + ".wav");
        // Every sample has the same value because the tests compare names, lengths and rates, not
        // the sound itself.
        EXPECT_TRUE(soundgen::WriteWav(file.string(), std::vector<float>(samples, 0.25f),
                                       soundgen::kSampleRate));
        return file;
    }

    // Warnings and errors that mention `text`.
    static int Naming(const LogCapture& log, std::string_view text) {
        int n = 0;
        for (const LogEntry& e : log.entries()) {
            // Info lines are left out, so a file may be mentioned there without counting as a
            // complaint.
            n += e.level != LogLevel::Info && e.text.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::filesystem::path dir;
};

TEST_F(LoadFarmSoundsTest, ReadsEveryFileItFindsAndNamesEachOneItCannot) {
    constexpr std::string_view kMissing = "Work_Seeding_Machine";
    constexpr std::string_view kBroken = "Typing";
    // Each file its own length, so a clip read into the wrong slot shows.
    auto length = [](size_t index) { return 100 + static_cast<int>(index); };
    for (size_t i = 0; i < std::size(kSoundNames); ++i) {
        // One side is a string_view, so this compares the letters and not the addresses.
        if (kSoundNames[i].name != kMissing) {
            Write(kSoundNames[i].name, length(i));
        }
    }
    // Typing.wav was written as a valid file in the loop above and is replaced here. The stream is
    // a temporary that closes at the end of the statement, so the text is on disk before loading
    // starts.
    std::ofstream(dir / "Typing.wav", std::ios::binary | std::ios::trunc) << "not a wave";

    LogCapture log;
    const FarmSounds sounds = LoadFarmSounds(dir);
    for (size_t i = 0; i < std::size(kSoundNames); ++i) {
        const SoundName& s = kSoundNames[i];
        SCOPED_TRACE(s.name);
        const std::shared_ptr<AudioClip>& clip = sounds.*s.clip;
        if (s.name == kMissing || s.name == kBroken) {
            EXPECT_EQ(clip, nullptr);
            // One complaint per bad file is expected, whether the file is absent or unreadable.
            EXPECT_EQ(Naming(log, s.name), 1);
            continue;
        }
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), s.name);
        EXPECT_EQ(clip->frames(), static_cast<size_t>(length(i)));
        EXPECT_EQ(clip->sampleRate(), soundgen::kSampleRate);
    }
    // The total of two means that the eleven good files caused no warning or error.
    EXPECT_EQ(log.Lines(LogLevel::Warning).size() + log.Lines(LogLevel::Error).size(), 2u);

    // The farm plays what was found, and its placeholder where nothing was.
    RegisterScenes(engine.scenes(), sounds);
    // The clips were registered with the scenes just before, so the farm built here takes them
    // instead of the set from an earlier registration.
    ASSERT_TRUE(engine.scenes().LoadSceneNow(std::string(kFarmScene)));
    Step(2);
    const auto* tractor =
        Level_Manager::instance()->playerVehicles[0]->GetComponent<FarmingMachinery>();
    ASSERT_NE(tractor, nullptr);
    EXPECT_EQ(tractor->GetComponent<AudioSource>()->clip, sounds.engineHum);
    EXPECT_EQ(tractor->PlowingMachine.InteractingObject->GetComponent<AudioSource>()->clip,
              sounds.workPlowing);
    // The seeder had no file, so its clip in `sounds` is null and the builder must fall back to
    // the shared work sound.
    EXPECT_EQ(tractor->SeedingMachine.InteractingObject->GetComponent<AudioSource>()->clip,
              FarmAssets::Get().workSound);
}

TEST_F(LoadFarmSoundsTest, AMissingFolderIsOneLineAndNoClips) {
    LogCapture log;
    const FarmSounds sounds = LoadFarmSounds(dir / "absent");
    for (const SoundName& s : kSoundNames) {
        EXPECT_EQ(sounds.*s.clip, nullptr) << s.name;
    }
    // Thirteen clips are missing, but the absent folder is reported once and not once per clip.
    EXPECT_EQ(log.Lines(LogLevel::Warning).size() + log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_EQ(Naming(log, (dir / "absent").string()), 1);
}

}  // namespace
}  // namespace furrow::content::test
