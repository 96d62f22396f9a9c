// The developer log in a file: a file that cannot take lines is refused at once, not lost
// without a word.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"

namespace furrow {
namespace {

TEST(LogFileTest, AFullDeviceIsRefused) {
    if (!std::filesystem::is_character_file("/dev/full")) {
        GTEST_SKIP() << "/dev/full is not a device here (a container without it), so there is "
                        "no file that opens and never takes a line";
    }
    EXPECT_FALSE(Log::OpenFile("/dev/full")) << "opening succeeds, writing never does";
}

TEST(LogFileTest, AFileThatCannotBeWrittenIsRefused) {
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

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A long session cannot fill the disk: the file stops at its limit with a note saying so,
// and the terminal still shows the warnings after it.
TEST(LogFileTest, AFileStopsAtItsSizeLimit) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("furrow_cap_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    constexpr std::size_t kLimit = 400;
    ASSERT_TRUE(Log::OpenFile(path.string(), kLimit));
    Log::EchoToStderr(LogLevel::Warning);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 100; ++i) {
        Log::Info("[test] line " + std::to_string(i));
    }
    Log::Warning("[test] after the limit");
    const std::string terminal = testing::internal::GetCapturedStderr();
    Log::EchoToStderr(std::nullopt);
    Log::CloseFile();
    const std::string text = ReadAll(path);
    std::filesystem::remove(path);
    EXPECT_LE(text.size(), kLimit);
    EXPECT_NE(text.find("[test] line 0\n"), std::string::npos);
    EXPECT_EQ(text.find("[test] line 99"), std::string::npos);
    const std::string note = "[log] the log reached its size limit; later lines are left out\n";
    ASSERT_GE(text.size(), note.size());
    EXPECT_EQ(text.substr(text.size() - note.size()), note) << "the note ends the file, once";
    EXPECT_EQ(terminal, "warning: [test] after the limit\n");
}

// When no file takes the log, an echo level still keeps the terminal to what went wrong;
// without one (tests, tools) every line goes there as before.
TEST(LogFileTest, WithoutAFileTheEchoLevelStillHolds) {
    struct Case {
        std::optional<LogLevel> echo;
        const char* expected;
    };
    const Case cases[] = {
        {LogLevel::Warning, "warning: [test] w\nerror: [test] e\n"},
        {LogLevel::Info, "[test] i\nwarning: [test] w\nerror: [test] e\n"},
        {std::nullopt, "[test] i\nwarning: [test] w\nerror: [test] e\n"},
    };
    Log::CloseFile();
    for (const Case& c : cases) {
        Log::EchoToStderr(c.echo);
        testing::internal::CaptureStderr();
        Log::Info("[test] i");
        Log::Warning("[test] w");
        Log::Error("[test] e");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }
    Log::EchoToStderr(std::nullopt);
}

// A file that stops taking lines mid-run says so once; the terminal then keeps to the echo
// level instead of the whole log. A file size limit of the process stands for a full disk.
TEST(LogFileTest, AFileThatStopsTakingLinesFallsBackToTheEchoLevel) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("furrow_stop_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool opened = Log::OpenFile(path.string());
    Log::EchoToStderr(LogLevel::Warning);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 20; ++i) {
        Log::Info("[test] a line long enough to fill two hundred bytes soon " + std::to_string(i));
    }
    Log::Warning("[test] still shown");
    const std::string terminal = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    Log::EchoToStderr(std::nullopt);
    Log::CloseFile();
    std::filesystem::remove(path);
    ASSERT_TRUE(opened);
    EXPECT_EQ(terminal.find("[test] a line"), std::string::npos) << terminal;
    EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\n'), 2) << terminal;
    EXPECT_EQ(terminal.rfind("error: [log] the log file cannot be written (", 0), 0u) << terminal;
    EXPECT_NE(terminal.find("\nwarning: [test] still shown\n"), std::string::npos) << terminal;
}

}  // namespace
}  // namespace furrow
