// The developer log in a file: a file that cannot take lines is refused at once, not lost
// without a word.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"

namespace furrow {
namespace {

// Each refused path fails in its own way: a device that opens but takes no data, a folder that
// does not exist, and a path that is itself a folder.
TEST(LogFileTest, AFileThatCannotBeWrittenIsRefused) {
    if (std::filesystem::exists("/dev/full")) {
        // On /dev/full the open works and each write fails as if the disk were full, so OpenFile
        // can return false here only by looking at the result of a real write.
        EXPECT_FALSE(Log::OpenFile("/dev/full")) << "opening succeeds, writing never does";
    }
    EXPECT_FALSE(Log::OpenFile("/nonexistent/folder/dev.log"));
    EXPECT_FALSE(Log::OpenFile(std::filesystem::temp_directory_path().string()));
}

TEST(LogFileTest, LinesLandInTheFile) {
    // The process id in the name keeps test processes running side by side from writing to each
    // other's file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("furrow_log_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    ASSERT_TRUE(Log::OpenFile(path.string()));
    Log::Warning("[test] one line");
    // Closing before reading means the check does not depend on when lines are flushed.
    Log::CloseFile();
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // The first line comes from OpenFile itself, and the "warning: " prefix from the level.
    EXPECT_EQ(text, "[log] developer log opened\nwarning: [test] one line\n");
}

// A player's terminal shows what went wrong; the file keeps every line.
TEST(LogFileTest, WarningsAndErrorsAlsoReachStderrWhenAsked) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("furrow_echo_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    ASSERT_TRUE(Log::OpenFile(path.string()));
    // The level is a lower bound: Info stays out of the terminal, Warning and Error pass. The
    // setting belongs to Log as a whole, so it has to be cleared again or later tests would echo
    // too.
    Log::EchoToStderr(LogLevel::Warning);
    testing::internal::CaptureStderr();
    Log::Info("trigger1");
    Log::Warning("[test] a warning");
    Log::Error("[test] an error");
    Log::EchoToStderr(std::nullopt);
    Log::Warning("[test] not echoed");
    const std::string terminal = testing::internal::GetCapturedStderr();
    Log::CloseFile();
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_EQ(terminal, "warning: [test] a warning\nerror: [test] an error\n");
    EXPECT_EQ(text,
              "[log] developer log opened\ntrigger1\nwarning: [test] a warning\nerror: [test] an "
              "error\nwarning: [test] not echoed\n");
}

}  // namespace
}  // namespace furrow
