// Opening web pages and asking to quit.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace furrow {
namespace {

// Checks which addresses Application::OpenURL lets through, how it starts the system's launcher,
// and how a quit request is held and announced. This fixture swaps in an opener that records each
// address and returns a chosen result, so no browser starts; a later fixture clears the opener to
// exercise the real launcher against a script. The opener, the quit listener and the quit flag are
// reached through static calls and outlive a single test, so the tests put them back when they
// finish.
class AppOpenUrl : public ::testing::Test {
protected:
    AppOpenUrl() {
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return openerResult;
        });
    }
    // The installed opener captures this fixture's pointer, so it has to be removed before the
    // fixture's members go away.
    ~AppOpenUrl() override { Application::SetUrlOpener({}); }

    std::vector<std::string> opened;
    // What the recording opener returns; false plays a launcher that failed.
    bool openerResult = true;
};

TEST_F(AppOpenUrl, WebAddressesReachTheOpenerUnchanged) {
    for (const char* url : {
             "http://example.com",
             "https://example.com/privacy-policy",
             "HTTPS://EXAMPLE.COM/Store?id=7&ref=menu#top",
             "HtTp://127.0.0.1:8080/",
             "https://user@example.com/a%20b",
             "https://example.com/?q=$(id);`id`|&x",
         }) {
        SCOPED_TRACE(url);
        opened.clear();
        LogCapture log;
        EXPECT_TRUE(Application::OpenURL(url));
        // Compares the exact text, so changing the case of the scheme or host, or escaping the
        // shell characters in the last address, would fail here.
        EXPECT_EQ(opened, std::vector<std::string>{url});
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(AppOpenUrl, AnythingElseIsRefusedAndLogged) {
    using namespace std::string_literals;
    for (const std::string& url : {
             ""s,
             "ftp://example.com/file"s,
             "file:///etc/passwd"s,
             "javascript:alert(1)"s,
             "mailto:someone@example.com"s,
             "example.com"s,
             "http:/example.com"s,
             "http://"s,
             "https:///path-only"s,
             "https://@/"s,
             " https://example.com"s,
             "https://example.com/a b"s,
             "https://example.com/\nsecond line"s,
             "https://example.com/\tx"s,
             "https://example.com/\x7f"s,
             "https://example.com/\0hidden"s,
             "https://ex\xc3\xa4mple.com/"s,
             "-https://example.com"s,
             "httpx://example.com"s,
         }) {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url));
        EXPECT_FALSE(Application::WhyRefused(url).empty());
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this is a "starts
        // with" test.
        EXPECT_EQ(lines[0].rfind("[app] refused to open '", 0), 0u) << lines[0];
        // One of the addresses contains a line break, which must not reach the log raw and split
        // the message in two.
        EXPECT_EQ(lines[0].find('\n'), std::string::npos);
    }
    // The list is not cleared inside the loop, so this one check covers all the addresses above.
    EXPECT_TRUE(opened.empty());
}

// The game's own pages are files: an existing local web page opens, and nothing else a file
// address could name (another kind of file, another machine, a step out of the folder).
TEST_F(AppOpenUrl, ALocalPageOpensAndNoOtherFileDoes) {
    namespace fs = std::filesystem;
    // The blank in the folder name is deliberate: it makes FileURL escape something. The process
    // id keeps test runs going on at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("furrow-pages " + std::to_string(getpid()));
    fs::create_directories(dir / "sub");
    // A folder whose name ends like a page, to show that the ending alone is not enough to be
    // opened.
    fs::create_directories(dir / "folder.html");
    for (const char* name : {"policy.html", "sub/Page.HTM", "notes.txt"}) {
        std::ofstream(dir / name) << "<html></html>";
    }
    const std::string page = Application::FileURL((dir / "policy.html").string());
    EXPECT_EQ(page.rfind("file:///", 0), 0u);
    EXPECT_NE(page.find("furrow-pages%20"), std::string::npos) << "the blank is escaped";

    struct Case {
        std::string url;
        bool opens;
    };
    const std::string base = Application::FileURL(dir.string());
    const std::string plain = "file://" + dir.string();
    // A fragment is allowed but a query is not. The dotted paths are refused even though
    // "sub/../policy.html" leads to an existing page, and so is the same step written with %2F for
    // the slash.
    for (const Case& c : {
             Case{page, true},
             Case{page + "#adverts", true},
             Case{base + "/sub/Page.HTM", true},
             Case{"FILE://localhost" + base.substr(7) + "/policy.html", true},
             Case{base + "/notes.txt", false},
             Case{base + "/missing.html", false},
             Case{base + "/folder.html", false},
             Case{base + "/sub/../policy.html", false},
             Case{base + "/./policy.html", false},
             Case{base + "/sub%2F..%2Fpolicy.html", false},
             Case{base + "/policy.html?x=1", false},
             Case{base + "/policy%00.html", false},
             Case{base + "/policy.html%", false},
             Case{"file://example.com" + base.substr(7) + "/policy.html", false},
             Case{plain + "/policy.html", false},  // the raw blank
             Case{"file:///etc/passwd", false},
             Case{"file://", false},
         }) {
        SCOPED_TRACE(c.url);
        opened.clear();
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(log.Lines().empty(), c.opens);
    }
    fs::remove_all(dir);
}

TEST_F(AppOpenUrl, OpenerFailureIsReported) {
    openerResult = false;
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    // The opener was reached once, so the false result comes from the opener and not from a
    // refusal of the address.
    EXPECT_EQ(opened.size(), 1u);
}

// The real launcher, pointed at a stand-in xdg-open through PATH.
class AppSystemOpener : public ::testing::Test {
protected:
    AppSystemOpener() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "furrow-app-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and the folder's name is known only after the call.
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        dir = pattern;
        // Copied before setenv, which may invalidate the pointer getenv returned. An empty
        // optional records that PATH was not set at all, so the destructor can unset it again.
        if (const char* path = std::getenv("PATH")) {
            oldPath = path;
        }
        // PATH now names only the temporary folder, so a real xdg-open on the machine cannot be
        // found.
        setenv("PATH", dir.c_str(), 1);
        Application::SetUrlOpener({});
    }
    ~AppSystemOpener() override {
        if (oldPath) {
            setenv("PATH", oldPath->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
        // The overload taking an error code does not throw on a failed removal; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A stand-in that records how many arguments it got and each one on its own line.
    void InstallFakeOpener() {
        // The script sets its own PATH because it inherits one naming only this folder, where mv
        // does not exist. It writes to "args.tmp" and renames at the end, so whoever sees "args"
        // sees it complete.
        const auto script = dir / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "PATH=/usr/bin:/bin\n"
                              << "out='" << (dir / "args").string() << "'\n"
                              << "printf '%s\\n' \"$#\" > \"$out.tmp\"\n"
                              << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                              << "mv \"$out.tmp\" \"$out\"\n";
        chmod(script.c_str(), 0755);
    }

    // Children of this process that have exited but were never waited for.
    static int CountZombieChildren() {
        int zombies = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            std::ifstream stat(entry.path() / "stat");
            const std::string text{std::istreambuf_iterator<char>(stat),
                                   std::istreambuf_iterator<char>()};
            // The process name stands in parentheses and may itself contain blanks or a
            // parenthesis, so the fields are read after the last one. From "412 (xdg-open) Z 400"
            // this gives state Z and parent 400.
            const std::size_t close = text.rfind(')');
            // A process can vanish between the listing and the read, leaving no text to parse; it
            // is skipped.
            if (close == std::string::npos) {
                continue;
            }
            char state = 0;
            int parent = 0;
            if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
                parent == getpid() && state == 'Z') {
                ++zombies;
            }
        }
        return zombies;
    }

    std::filesystem::path dir;
    std::optional<std::string> oldPath;
};

TEST_F(AppSystemOpener, AddressIsOneArgumentAndNoShellRunsIt) {
    InstallFakeOpener();
    // This file would appear if a shell ever evaluated the address. The commands use ${IFS} where
    // a blank would stand, as OpenURL refuses addresses with blanks.
    const std::string marker = (dir / "pwned").string();
    const std::string url = "https://example.com/?a=1;touch${IFS}" + marker + "&b=$(touch${IFS}" +
                            marker + ")|`touch${IFS}" + marker + "`";
    ASSERT_TRUE(Application::OpenURL(url));

    const auto args = dir / "args";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // OpenURL can return before the script has finished, so the test polls for its output, for at
    // most ten seconds.
    while (!std::filesystem::exists(args) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(args);
    const std::string recorded{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    EXPECT_EQ(recorded, "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));

    // The launcher's child must be reaped once it exits.
    int zombies = CountZombieChildren();
    // Shares the deadline above, so both waits together stay within about ten seconds.
    while (zombies > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        zombies = CountZombieChildren();
    }
    EXPECT_EQ(zombies, 0);
}

// No script is installed here, so the only folder in PATH is empty and the start itself must fail.
TEST_F(AppSystemOpener, MissingLauncherIsLoggedNotFatal) {
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("[app] could not start xdg-open", 0), 0u) << log.Lines()[0];
}

TEST(AppQuit, RequestIsHeldUntilResetAndHeardOncePerRequest) {
    int heard = 0;
    Application::ResetQuit();
    Application::SetQuitListener([&heard] { ++heard; });
    EXPECT_FALSE(Application::QuitRequested());

    Application::Quit();
    // A second request while the first is still held does not call the listener again, so the
    // count stays at 1. ResetQuit arms it for the next request and leaves the listener in place.
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(heard, 1);

    Application::ResetQuit();
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    EXPECT_EQ(heard, 2);

    // The listener refers to a local variable, so it must be removed before the test returns.
    Application::SetQuitListener({});
    Application::ResetQuit();
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(heard, 2);
    Application::ResetQuit();
}

}  // namespace
}  // namespace furrow
