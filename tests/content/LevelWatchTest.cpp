// Editing a level while it runs (--watch): a saved file restarts the level from what it now
// says, a broken one shows the reader's error and nothing crashes, a fixed one plays again,
// and a file caught half-written is not read until it holds still.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/levels/LevelFile.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/level/LevelFileWatch.h"
#include "game/level/Level_Manager.h"
#include "game/level/SceneNames.h"
#include "tests/content/FarmFixture.h"

namespace furrow::content::test {
namespace {

const std::filesystem::path kLevels = std::filesystem::path(FURROW_SOURCE_DIR) / "content/levels";

// Level 1 from a folder of its own, opened as `--level 1 --watch` opens it.
class LevelWatchTest : public FarmTest {
protected:
    LevelWatchTest() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ifstream in(LevelFilePath(kLevels, 1));
        shipped = nlohmann::json::parse(in);
        Save(shipped.dump(2));
        RegisterScenes(engine.scenes(), {}, dir);
        Level_Manager::levels = 1;
        EXPECT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));
        watch = &LevelFileWatch::Create(engine.scenes().persistent(), file, 1,
                                        std::string(SceneNames::Gameplay));
        Step(2);
    }
    ~LevelWatchTest() override { std::filesystem::remove_all(dir); }

    // Writes the file as an editor saves it. Each save is stamped a second after the one
    // before: the tests save faster than the file system's clock ticks, an editor does not.
    void Save(const std::string& text) {
        {
            std::ofstream out(file, std::ios::trunc | std::ios::binary);
            out << text;
        }
        stampedAt += std::chrono::seconds(1);
        std::filesystem::last_write_time(file, stampedAt);
    }
    // The error screen's text, or empty when the level is up.
    std::string ShownError() {
        SceneObject* text = engine.scenes().active().Find("ErrorCanvas/ErrorPanel/ErrorText");
        return text ? text->GetComponent<Text>()->text : std::string();
    }
    Vec3 TractorAt() {
        Level_Manager* manager = Level_Manager::instance();
        return manager ? manager->playerVehicles[0]->transform().position() : Vec3{};
    }

    // A folder per test: the test runner may run them side by side.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("furrow-watch-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    const std::filesystem::path file = dir / LevelFileName(1);
    std::filesystem::file_time_type stampedAt = std::filesystem::file_time_type::clock::now();
    nlohmann::json shipped;
    LevelFileWatch* watch = nullptr;
};

// The restart reads the new file: its time limit, and the tractor back at the (new) start,
// wherever it had been driven and whichever level the selection had moved on to.
TEST_F(LevelWatchTest, ASavedChangeRestartsTheLevelFromTheNewFile) {
    ASSERT_NE(Level_Manager::instance(), nullptr) << ShownError();
    Time::timeScale = 1;
    Level_Manager::instance()->playerVehicles[0]->transform().SetPosition({40, 0, 40});
    Run(2);
    EXPECT_EQ(watch->restarts(), 0) << "nothing was saved";

    nlohmann::json edited = shipped;
    edited["timeLimit"] = 222;
    edited["environment"]["vehicles"]["Tractor"]["at"] = {-4, 12};
    Save(edited.dump(2));
    Level_Manager::levels = 3;
    Run(1.5f);

    EXPECT_EQ(watch->restarts(), 1);
    ASSERT_NE(Level_Manager::instance(), nullptr) << ShownError();
    EXPECT_EQ(Level_Manager::levels, 1);
    EXPECT_FLOAT_EQ(Level_Manager::instance()->env_Objects[1].levelTime, 222);
    const Vec3 at = TractorAt();
    EXPECT_NEAR(at.x, -4, 0.5f);
    EXPECT_NEAR(at.z, 12, 0.5f);

    // One save, one restart: the watch does not keep restarting a file that holds still.
    Run(3);
    EXPECT_EQ(watch->restarts(), 1);
}

// Each way a save can leave the file broken: the reader's error is on screen (file, entry,
// reason), the game runs on, and the next good save plays the level again.
TEST_F(LevelWatchTest, ABrokenSaveShowsItsErrorAndAFixedOnePlaysAgain) {
    const std::string whole = shipped.dump(2);
    nlohmann::json unknownStatus = shipped;
    unknownStatus["environment"]["fields"][0]["status"] = "Ripe";
    struct Case {
        const char* what;
        std::string text;  // empty with `remove`
        bool remove;
        const char* shownStart;
    };
    const Case cases[] = {
        {"cut short", whole.substr(0, whole.size() / 2), false,
         "level01.json: (file): not valid JSON: parse error"},
        {"emptied, as an editor does before it writes", "", false,
         "level01.json: (file): not valid JSON"},
        {"an unknown name", unknownStatus.dump(2), false,
         "level01.json: environment.fields[0].status: unknown name \"Ripe\""},
        {"moved away while the editor replaces it", "", true, "level01.json: (file): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = watch->restarts();
        if (c.remove) {
            std::filesystem::remove(file);
        } else {
            Save(c.text);
        }
        Run(1.5f);
        EXPECT_EQ(watch->restarts(), before + 1);
        EXPECT_EQ(Level_Manager::instance(), nullptr);
        const std::string shown = ShownError();
        EXPECT_EQ(shown.rfind(c.shownStart, 0), 0u) << shown;

        Save(whole);
        Run(1.5f);
        EXPECT_EQ(watch->restarts(), before + 2);
        EXPECT_EQ(ShownError(), "");
        ASSERT_NE(Level_Manager::instance(), nullptr);
        EXPECT_FLOAT_EQ(Level_Manager::instance()->env_Objects[1].levelTime,
                        shipped["timeLimit"].get<float>());
    }
}

// An editor that writes the file in pieces: while it keeps changing nothing reads it, so no
// half-written file reaches the reader; once it holds still the level restarts once.
TEST_F(LevelWatchTest, AFileStillBeingWrittenIsReadOnceItHoldsStill) {
    nlohmann::json edited = shipped;
    edited["timeLimit"] = 480;
    const std::string text = edited.dump(2);
    LogCapture log;
    constexpr size_t kPieces = 12;
    for (size_t piece = 1; piece <= kPieces; ++piece) {
        Save(text.substr(0, text.size() * piece / kPieces));
        Run(0.3f);
        EXPECT_EQ(watch->restarts(), 0) << piece;
    }
    Run(1.5f);
    EXPECT_EQ(watch->restarts(), 1);
    EXPECT_EQ(log.Count("cannot be played"), 0) << "a half-written file was read";
    ASSERT_NE(Level_Manager::instance(), nullptr) << ShownError();
    EXPECT_FLOAT_EQ(Level_Manager::instance()->env_Objects[1].levelTime, 480);
}

// A save while the menu is up does not pull the player back into the level; the level reads
// the file when it is next played.
TEST_F(LevelWatchTest, ASaveWhileAnotherSceneIsUpLeavesThatScene) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::MainMenu));
    Step(2);
    nlohmann::json edited = shipped;
    edited["timeLimit"] = 99;
    Save(edited.dump(2));
    Run(1.5f);
    EXPECT_EQ(watch->restarts(), 0);
    EXPECT_EQ(engine.scenes().active().name(), SceneNames::MainMenu);

    Level_Manager::levels = 1;
    ASSERT_TRUE(engine.scenes().LoadSceneNow(SceneNames::Gameplay));
    Step(2);
    ASSERT_NE(Level_Manager::instance(), nullptr) << ShownError();
    EXPECT_FLOAT_EQ(Level_Manager::instance()->env_Objects[1].levelTime, 99);
}

}  // namespace
}  // namespace furrow::content::test
