// Where the game looks for its assets, and how the logs of earlier runs are kept.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/AssetDir.h"
#include "app/LogFiles.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder under the system's temporary directory. The process id and the
// test's name are both in the path, so tests running in parallel processes do not touch each
// other's files.
class AppFilesTest : public testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() /
                ("furrow_app_files_" + std::to_string(::getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an interrupted run could have this very
        // name; the test must start from an empty one.
        fs::remove_all(_root);
        fs::create_directories(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    static void Write(const fs::path& file, const std::string& text) {
        // An ofstream does not create missing folders, so the parents come first. The stream below
        // is a temporary, closed at the end of its statement, so the text can be read back
        // straight away.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A file that cannot be opened reads as an empty string, so comparing with a non-empty text
    // also proves the file is there.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path _root;
};

TEST_F(AppFilesTest, AssetsAreFoundBesideTheExecutable) {
    // An installed tree and a build tree, each with the folders its layout has.
    const fs::path usr = _root / "usr";
    fs::create_directories(usr / "bin");
    fs::create_directories(usr / "share" / "furrow" / "assets");
    const fs::path build = _root / "build";
    fs::create_directories(build / "app");
    fs::create_directories(build / "assets");
    const fs::path bare = _root / "bare";
    fs::create_directories(bare / "bin");

    // An empty expected path stands for a search that found nothing.
    struct Case {
        const char* name;
        fs::path exe;
        std::optional<std::string> option;
        const char* environment;
        fs::path expected;
    };
    // The test creates neither /srv/assets nor /opt/a, so those rows expect a folder named by the
    // option or the environment to be returned as given, without falling back to the installed
    // one.
    const Case cases[] = {
        {"installed", usr / "bin" / "furrow", std::nullopt, nullptr,
         usr / "share" / "furrow" / "assets"},
        {"build tree", build / "app" / "furrow", std::nullopt, nullptr, build / "assets"},
        {"environment wins over the installed folder", usr / "bin" / "furrow", std::nullopt,
         "/srv/assets", "/srv/assets"},
        {"empty environment ignored", usr / "bin" / "furrow", std::nullopt, "",
         usr / "share" / "furrow" / "assets"},
        {"option wins over the environment", usr / "bin" / "furrow", "/opt/a", "/srv/assets",
         "/opt/a"},
        {"nothing beside a bare executable", bare / "bin" / "furrow", std::nullopt, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AssetDirChoice choice = FindAssetDir(c.exe, c.option, c.environment);
        EXPECT_EQ(choice.dir, c.expected);
        EXPECT_FALSE(choice.tried.empty());
    }
    // What a failed search looked at, for the message.
    const AssetDirChoice none = FindAssetDir(bare / "bin" / "furrow", std::nullopt, nullptr);
    // An assert, because the two lines below index into the list.
    ASSERT_EQ(none.tried.size(), 2u);
    EXPECT_EQ(none.tried[0], bare / "share" / "furrow" / "assets");
    EXPECT_EQ(none.tried[1], bare / "assets");
}

TEST_F(AppFilesTest, TheExecutableKnowsItsOwnPath) {
    const fs::path exe = ExecutablePath("ignored");
    EXPECT_TRUE(exe.is_absolute());
    // Compares which file the paths lead to, not how they are spelled.
    EXPECT_TRUE(fs::equivalent(exe, fs::read_symlink("/proc/self/exe")));
}

// Four runs leave this run's log and the two before it, newest first; nothing else.
TEST_F(AppFilesTest, LogsOfTheLastThreeRunsAreKept) {
    const fs::path dir = _root / "state" / "furrow";
    for (int run = 1; run <= 4; ++run) {
        // An empty string means success. On the first pass the folder does not exist yet, so
        // RotateLogs has to create it.
        ASSERT_EQ(RotateLogs(dir), "");
        EXPECT_FALSE(fs::exists(dir / "furrow.log")) << "the new run starts a fresh file";
        // The number in the text shows where each log ends up: the rotation before run 4 moves
        // "run 3" to .1 and "run 2" to .2, and "run 1" drops out.
        Write(dir / "furrow.log", "run " + std::to_string(run));
    }
    EXPECT_EQ(Read(dir / "furrow.log"), "run 4");
    EXPECT_EQ(Read(dir / "furrow.log.1"), "run 3");
    EXPECT_EQ(Read(dir / "furrow.log.2"), "run 2");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) {
        ++files;
    }
    EXPECT_EQ(files, 3);
}

// A gap left by a removed file does not lose the older logs.
TEST_F(AppFilesTest, AMissingLogInTheMiddleIsSkipped) {
    const fs::path dir = _root / "logs";
    Write(dir / "furrow.log.1", "older");
    ASSERT_EQ(RotateLogs(dir), "");
    EXPECT_EQ(Read(dir / "furrow.log.2"), "older");
    EXPECT_FALSE(fs::exists(dir / "furrow.log.1"));
}

TEST_F(AppFilesTest, AFolderThatCannotBeMadeIsReported) {
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // permissions the test runs with.
    Write(_root / "plain-file", "not a folder");
    EXPECT_NE(RotateLogs(_root / "plain-file" / "furrow"), "");
}

}  // namespace
}  // namespace furrow
