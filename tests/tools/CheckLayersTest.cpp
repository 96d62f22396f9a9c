// tools/check_layers.py, run on small trees of its own: each fault of the layering is named
// with its file and the folders involved, and the real tree passes.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Runs the layering script as a child process and judges it by its exit code and by fragments of
// its output. The fixture writes a small passing tree under the temporary directory, a test spoils
// it through Write or Append, and Check points the script at it with --root. Starting from a tree
// that passes ties a reported fault to the one change made. The last test works without the
// fixture and gives the script the source directory itself. Where python3 cannot run, the tests
// are skipped.
const fs::path kSource = FURROW_SOURCE_DIR;

struct CheckRun {
    // Also -1 when the pipe could not be opened or the command was ended by a signal, so neither
    // is mistaken for the 0 or 1 the tests expect.
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// The arguments reach the shell as they are, so callers put their own quotes around paths.
CheckRun RunCheck(const std::string& arguments) {
    // popen hands back only stdout, so stderr is folded into it; a Python traceback then shows up
    // in the failure message.
    const std::string command =
        "python3 '" + (kSource / "tools/check_layers.py").string() + "' " + arguments + " 2>&1";
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 512> buffer{};
    // Each call reads at most 511 characters, and a longer line arrives in pieces that appending
    // joins again. Reading to the end before pclose keeps the script from writing into a closed
    // pipe.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        run.output += buffer.data();
    }
    // pclose waits for the command and returns a wait status, not the exit code, hence the macros
    // on the next line.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool HavePython() {
    // Zero needs both a shell that started and a python3 that ran; a missing python3 makes the
    // shell exit with 127.
    return std::system("python3 -c '' >/dev/null 2>&1") == 0;
}

// A tree whose includes and links all go down: keys < audio, camera < hud < level, and
// engine < game < content < app; in the engine, ui links core, and audio links core and (privately)
// ui.
const char* const kGameCMake = R"(# Layers, bottom first.
set(furrow_game_layers
    "keys"
    "audio camera"
    "hud"
    "level")

furrow_game_folder(keys)
furrow_game_folder(audio PUBLIC keys)
furrow_game_folder(camera)
furrow_game_folder(hud PRIVATE audio)
furrow_game_folder(level PUBLIC hud PRIVATE camera)
)";

const std::map<std::string, std::string> kCleanTree = {
    {"game/CMakeLists.txt", kGameCMake},
    {"game/keys/Keys.h", "#pragma once\n"},
    {"game/audio/Sound.h", "#pragma once\n#include \"game/keys/Keys.h\"\n"},
    {"game/audio/Sound.cpp", "#include \"game/audio/Sound.h\"\n#include <string>\n"},
    {"game/camera/Cam.h", "#pragma once\n#include \"engine/core/Core.h\"\n"},
    {"game/hud/Widget.h", "#pragma once\n"},
    {"game/hud/Widget.cpp", "#include \"game/hud/Widget.h\"\n#include \"game/audio/Sound.h\"\n"},
    {"game/level/Manager.h", "#pragma once\n#include \"game/hud/Widget.h\"\n"},
    {"game/level/Manager.cpp",
     "#include \"game/level/Manager.h\"\n#include \"game/camera/Cam.h\"\n"},
    {"engine/core/Core.h", "#pragma once\n#include <SDL2/SDL.h>\n"},
    {"engine/core/CMakeLists.txt", "furrow_module(furrow_core SOURCES Core.cpp)\n"},
    {"engine/ui/CMakeLists.txt",
     "furrow_module(furrow_ui\n    SOURCES Ui.cpp\n    DEPS furrow_core)\n"},
    {"engine/ui/Ui.h", "#pragma once\n#include \"engine/core/Core.h\"\n"},
    {"engine/audio/CMakeLists.txt",
     "# Mixes on a thread.\nfurrow_module(furrow_audio\n    SOURCES Audio.cpp\n    DEPS "
     "furrow_core\n"
     "    PRIVATE_DEPS furrow_ui Threads::Threads)\n"},
    {"engine/audio/Audio.h", "#pragma once\n#include \"engine/core/Core.h\"\n"},
    {"engine/audio/Audio.cpp", "#include \"engine/audio/Audio.h\"\n#include \"engine/ui/Ui.h\"\n"},
    {"content/Scene.cpp", "#include \"game/level/Manager.h\"\n#include \"engine/core/Core.h\"\n"},
    {"app/main.cpp", "#include \"content/Scene.h\"\n"},
};

class CheckLayersTest : public ::testing::Test {
protected:
    // A skip returns before root is set, and TearDown still runs afterwards, which is why it tests
    // for an empty root.
    void SetUp() override {
        if (!HavePython()) {
            GTEST_SKIP() << "python3 is not installed";
        }
        // The test name and process id keep tests that run at the same time out of each other's
        // trees.
        root = fs::temp_directory_path() /
               (std::string("furrow_layers_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                std::to_string(getpid()));
        Reset();
    }
    // Back to the clean tree.
    void Reset() {
        // Rewriting the files alone would not do: a file that a case added, such as
        // game/extra/Thing.cpp, would stay behind and fail the cases after it.
        fs::remove_all(root);
        for (const auto& [path, text] : kCleanTree) {
            Write(path, text);
        }
    }
    void TearDown() override {
        if (!root.empty()) {
            fs::remove_all(root);
        }
    }

    // Replaces the whole file. The stream is a temporary that closes at the end of its statement,
    // so the text is on disk before the script starts.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    // Creates the file and its folder when they are missing, which the case with game/extra relies
    // on.
    void Append(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::app) << text;
    }
    CheckRun Check(const std::string& extra = {}) {
        return RunCheck("--root '" + root.string() + "' " + extra);
    }

    fs::path root;
};

TEST_F(CheckLayersTest, AnHonestTreePasses) {
    const CheckRun run = Check();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The five folders are keys, audio, camera, hud and level; audio and camera share a layer,
    // which makes four. The modules are core, ui and audio. Adding to the clean tree changes these
    // counts.
    EXPECT_NE(
        run.output.find(
            "every include and link goes down (5 game folders in 4 layers, 3 engine modules)"),
        std::string::npos)
        << run.output;
}

TEST_F(CheckLayersTest, EachFaultIsNamedWithItsFileAndFolders) {
    // `added` is appended to `file` in a clean tree, and `expected` is a fragment the output must
    // contain. Direct links are what count: hud links audio, which links keys PUBLIC, yet
    // Widget.cpp including Keys.h is still a fault because hud itself does not link keys.
    struct Case {
        const char* what;
        const char* file;
        const char* added;
        const char* expected;
    } cases[] = {
        {"include upward", "game/hud/Widget.cpp", "#include \"game/level/Manager.h\"\n",
         "game/hud/Widget.cpp includes game/level/Manager.h: hud is below level"},
        {"include beside", "game/audio/Sound.cpp", "#include \"game/camera/Cam.h\"\n",
         "game/audio/Sound.cpp includes game/camera/Cam.h: audio and camera share a layer"},
        {"include of a folder not linked", "game/hud/Widget.cpp", "#include \"game/keys/Keys.h\"\n",
         "game/hud/Widget.cpp includes game/keys/Keys.h: furrow_game_hud does not link "
         "furrow_game_keys"},
        {"header include of a private link", "game/level/Manager.h",
         "#include \"game/camera/Cam.h\"\n",
         "game/level/Manager.h includes game/camera/Cam.h: a header, so furrow_game_level links "
         "furrow_game_camera PUBLIC"},
        {"engine includes the game", "engine/core/Core.h", "#include \"game/hud/Widget.h\"\n",
         "engine/core/Core.h includes game/hud/Widget.h: engine is below game"},
        {"engine includes content", "engine/core/Core.h", "#include \"content/Scene.h\"\n",
         "engine/core/Core.h includes content/Scene.h: engine is below content"},
        {"content includes the app", "content/Scene.cpp", "#include \"app/Options.h\"\n",
         "content/Scene.cpp includes app/Options.h: content is below app"},
        {"game includes a device header", "game/camera/Cam.h", "#include <SDL2/SDL.h>\n",
         "game/camera/Cam.h includes <SDL2/SDL.h>: the game sees the engine's types only"},
        {"game includes Bullet", "game/level/Manager.cpp", "#include <btBulletDynamicsCommon.h>\n",
         "game/level/Manager.cpp includes <btBulletDynamicsCommon.h>"},
        {"a folder outside the layers", "game/extra/Thing.cpp",
         "#include \"game/level/Manager.h\"\n", "game/extra is in no layer of furrow_game_layers"},
        {"engine include of a module not linked", "engine/ui/Ui.h",
         "#include \"engine/audio/Audio.h\"\n",
         "engine/ui/Ui.h includes engine/audio/Audio.h: furrow_ui does not link furrow_audio"},
        {"engine header include of a private link", "engine/audio/Audio.h",
         "#include \"engine/ui/Ui.h\"\n",
         "engine/audio/Audio.h includes engine/ui/Ui.h: a header, so furrow_audio links furrow_ui "
         "PUBLIC (DEPS)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves one fault per case; otherwise an earlier case's include would already make the
        // script exit with 1.
        Reset();
        Append(c.file, c.added);
        const CheckRun run = Check();
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
}

TEST_F(CheckLayersTest, ALinkNothingUsesIsAFault) {
    std::string cmake = kGameCMake;
    // 26 is the length of the text being replaced. If that line of kGameCMake is reworded, find
    // returns npos and replace throws. The new link points down, from camera to keys, so its only
    // fault is that no file in camera includes keys.
    cmake.replace(cmake.find("furrow_game_folder(camera)"), 26,
                  "furrow_game_folder(camera PUBLIC keys)");
    Write("game/CMakeLists.txt", cmake);
    const CheckRun run = Check();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("game/CMakeLists.txt: furrow_game_camera links furrow_game_keys, but "
                              "nothing in game/camera includes game/keys"),
              std::string::npos)
        << run.output;
}

TEST_F(CheckLayersTest, EngineModulesMayNotLinkInACycle) {
    // Audio already lists core in its DEPS, so this one link back closes the loop.
    Write("engine/core/CMakeLists.txt",
          "furrow_module(furrow_core SOURCES Core.cpp DEPS furrow_audio)\n");
    const CheckRun run = Check();
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("the engine modules link in a cycle: furrow_audio -> furrow_core -> "
                              "furrow_audio"),
              std::string::npos)
        << run.output;
}

TEST_F(CheckLayersTest, TheLinkGraphMayNotCycleOrPointUp) {
    // The graph is left open here; each case adds its arrows and the closing brace. Arrows use
    // node ids, and the labels tie those to library names.
    const std::string header =
        "digraph \"Furrow\" {\n"
        "    \"node0\" [ label = \"furrow_game_hud\", shape = octagon ];\n"
        "    \"node1\" [ label = \"furrow_game_level\", shape = octagon ];\n"
        "    \"node2\" [ label = \"furrow_core\", shape = octagon ];\n"
        "    \"node3\" [ label = \"furrow_game\", shape = pentagon ];\n";
    // Only arrows between layered game libraries count. "down only" has three, but furrow_core is
    // an engine module and furrow_game is not one of the layered folders, leaving level to hud as
    // the 1 in the message. A graph with no such arrow must fail, so that a graph of something
    // else cannot pass for having nothing wrong in it.
    struct Case {
        const char* what;
        const char* arrows;
        int exitCode;
        const char* expected;
    } cases[] = {
        {"down only",
         "    \"node1\" -> \"node0\" [ style = dotted ] // furrow_game_level -> furrow_game_hud\n"
         "    \"node0\" -> \"node2\" // furrow_game_hud -> furrow_core\n"
         "    \"node3\" -> \"node1\" // furrow_game -> furrow_game_level\n",
         0, "1 arrows between game libraries, all down"},
        {"an arrow up", "    \"node0\" -> \"node1\" // furrow_game_hud -> furrow_game_level\n", 1,
         "furrow_game_hud -> furrow_game_level: hud is below level"},
        {"a cycle",
         "    \"node0\" -> \"node1\" // furrow_game_hud -> furrow_game_level\n"
         "    \"node1\" -> \"node0\" // furrow_game_level -> furrow_game_hud\n",
         1,
         "the game libraries link in a cycle: furrow_game_hud -> furrow_game_level -> "
         "furrow_game_hud"},
        {"not this build's graph", "    \"node2\" -> \"node2\" // furrow_core -> furrow_core\n", 1,
         "no arrow between game libraries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwrites the previous case's graph, so no Reset is needed. The tree around it stays
        // clean, so a failing exit code comes from the graph.
        Write("graph.dot", header + c.arrows + "}\n");
        const CheckRun run = Check("--dot '" + (root / "graph.dot").string() + "'");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
}

// A plain TEST, since no temporary tree is needed, so it has to make the python3 check for itself.
TEST(CheckLayersOnTheTree, EveryIncludeAndLinkOfTheGameGoesDown) {
    if (!HavePython()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    const CheckRun run = RunCheck("--root '" + kSource.string() + "'");
    // Only the exit code is checked, as the folder counts change when the tree grows; the script's
    // output is printed on failure to name the file at fault.
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
}  // namespace furrow
