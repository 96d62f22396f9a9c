/*
 * Checks that ReadWholeFile returns either all the bytes of a file or an error text that says what
 * went wrong. The fixture gives each test a fresh folder under the system's temporary directory,
 * which the tests fill with files, links and other obstacles. Bad paths form a table: each entry's
 * function builds its obstacle in that folder and returns the path, and one parameterised test
 * reads it with a limit of 1024 bytes. A file without read permission has a test of its own,
 * because root can read it anyway and the attempt must be made as an unprivileged user.
 */
#include "engine/core/FileRead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/engine/Unprivileged.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;

class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes that run side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("furrow_fileread_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run may carry the same name.
        fs::remove_all(dir);
        // The name of a parameterised test contains a slash, as in
        // "GivesAnErrorNamingPathAndReason/Missing", so more than one level may have to be
        // created.
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // Gives the owner access again so that the removal can succeed. The error code takes the
        // failure in tests that have no "locked" file, where the other overload would throw.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::permissions(dir / "locked", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path p = dir / name;
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before the path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    fs::path dir;
};

TEST_F(FileReadTest, ReadsEveryByteOfARegularFile) {
    std::string bytes;
    for (int i = 0; i < 100000; ++i) {
        // Since 7 is odd, the low byte runs through all 256 values every 256 steps, so zeros, line
        // ends and bytes above 127 all occur.
        bytes.push_back(static_cast<char>(i * 7));
    }
    bytes[10] = '\0';
    const FileReadResult r = ReadWholeFile(Write("data.bin", bytes));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.bytes, bytes);
}

TEST_F(FileReadTest, EmptyFileIsReadAsNoBytes) {
    const FileReadResult r = ReadWholeFile(Write("empty", ""));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.bytes.empty());
}

TEST_F(FileReadTest, FollowsSymlinkToAFile) {
    const fs::path target = Write("target", "abc");
    fs::create_symlink(target, dir / "link");
    const FileReadResult r = ReadWholeFile(dir / "link");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.bytes, "abc");
}

struct BadPathCase {
    const char* label;
    // Runs inside the test, after SetUp, because the folder does not exist yet when the table is
    // registered.
    std::function<fs::path(const fs::path& dir)> make;
    const char* reason;
};

class FileReadBadPathTest : public FileReadTest,
                            public ::testing::WithParamInterface<BadPathCase> {};

TEST_P(FileReadBadPathTest, GivesAnErrorNamingPathAndReason) {
    const fs::path p = GetParam().make(dir);
    FileReadResult r;
    // The result is declared outside so that it outlives the macro's own block. The limit of 1024
    // matters only to the TooLarge case.
    ASSERT_NO_THROW(r = ReadWholeFile(p, 1024));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_NE(r.error.find(p.string()), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().reason), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileReadBadPathTest,
    ::testing::Values(BadPathCase{"Missing", [](const fs::path& d) { return d / "nothing-here"; },
                                  "no such file"},
                      BadPathCase{"UnderAMissingFolder",
                                  [](const fs::path& d) { return d / "no-folder" / "file"; },
                                  "no such file"},
                      BadPathCase{"Folder",
                                  [](const fs::path& d) {
                                      // Each case has a folder of its own, so the same name "sub"
                                      // can be used again below.
                                      fs::create_directory(d / "sub");
                                      return d / "sub";
                                  },
                                  "is a folder"},
                      BadPathCase{"SymlinkToFolder",
                                  [](const fs::path& d) {
                                      fs::create_directory(d / "sub");
                                      fs::create_directory_symlink(d / "sub", d / "sublink");
                                      return d / "sublink";
                                  },
                                  "is a folder"},
                      BadPathCase{"DanglingSymlink",
                                  [](const fs::path& d) {
                                      // The link itself exists and only its target is missing; the
                                      // reason must be the same as for a path that is not there.
                                      fs::create_symlink(d / "gone", d / "dangling");
                                      return d / "dangling";
                                  },
                                  "no such file"},
                      BadPathCase{"Fifo",
                                  [](const fs::path& d) {
                                      // Opening a pipe for reading normally blocks until a writer
                                      // appears, and none ever does here. The kind of file must be
                                      // known before such an open, or the test would hang;
                                      // /dev/zero below would never reach an end.
                                      const fs::path p = d / "pipe";
                                      ::mkfifo(p.c_str(), 0600);
                                      return p;
                                  },
                                  "not a regular file"},
                      BadPathCase{"CharacterDevice",
                                  [](const fs::path&) { return fs::path("/dev/zero"); },
                                  "not a regular file"},
                      BadPathCase{"TooLarge",
                                  [](const fs::path& d) {
                                      const fs::path p = d / "big";
                                      // One byte over the limit of 1024 that the test passes.
                                      std::ofstream(p, std::ios::binary) << std::string(1025, 'x');
                                      return p;
                                  },
                                  "too large"},
                      BadPathCase{"PathUnderAFile",
                                  [](const fs::path& d) {
                                      // A regular file stands where a folder is needed. The system
                                      // reports that differently from a missing name, hence the
                                      // different reason.
                                      std::ofstream(d / "plain") << "x";
                                      return d / "plain" / "child";
                                  },
                                  "cannot be examined"}),
    [](const ::testing::TestParamInfo<BadPathCase>& paramInfo) { return paramInfo.param.label; });

TEST_F(FileReadTest, UnreadableFileIsAnErrorNotAnException) {
    const fs::path p = Write("locked", "secret");
    fs::permissions(p, fs::perms::none);
    // Lets another user pass through the folder, so that the refusal comes from the file's own
    // permissions.
    fs::permissions(dir, fs::perms::all);
    bool skipped = false;
    // The check hands back its verdict as text, empty for success, and the expectation is made out
    // here on the returned string.
    const std::string failure = testing::RunUnprivileged(
        [&]() -> std::string {
            const FileReadResult r = ReadWholeFile(p);
            if (r.ok() || r.error.find("cannot be opened") == std::string::npos) {
                return "got '" + r.error + "'";
            }
            return {};
        },
        skipped);
    if (skipped) {
        GTEST_SKIP() << "running as root and cannot drop to an unprivileged user here";
    }
    EXPECT_EQ(failure, "");
}

TEST_F(FileReadTest, EmptyPathIsAnError) {
    const FileReadResult r = ReadWholeFile(fs::path());
    EXPECT_FALSE(r.ok());
    // An empty path offers nothing to name, so only the presence of a message is required.
    EXPECT_FALSE(r.error.empty());
}

}  // namespace
}  // namespace furrow
