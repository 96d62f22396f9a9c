// Where the saved state goes, from the command line and the environment.

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>

#include "engine/prefs/DataDir.h"

namespace furrow {
namespace {

// Sets or unsets a variable for the life of the object, then puts back what was there.
class ScopedEnv {
public:
    // The old value is copied into a string before the variable changes, since the pointer from
    // getenv may not stay valid after setenv or unsetenv. _old stays empty if the variable was not
    // set, so "unset" and "set to an empty string" are restored differently.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        // A null value removes the variable, while "" sets it to an empty string. The tables below
        // use both.
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the text must outlive the object. The tests pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(PrefsDataDir, OverrideThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> overrideDir;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // An empty override counts as none, but a relative one is kept as given. A relative
    // XDG_DATA_HOME is skipped: "rel/data" with HOME "/home/p" gives
    // "/home/p/.local/share/furrow".
    const Case cases[] = {
        {"override wins", "/srv/saves", "/xdg", "/home/p", "/srv/saves"},
        {"relative override kept", "saves", "/xdg", "/home/p", "saves"},
        {"empty override ignored", "", "/xdg", "/home/p", "/xdg/furrow"},
        {"xdg", std::nullopt, "/xdg/data", "/home/p", "/xdg/data/furrow"},
        {"empty xdg", std::nullopt, "", "/home/p", "/home/p/.local/share/furrow"},
        {"relative xdg ignored", std::nullopt, "rel/data", "/home/p",
         "/home/p/.local/share/furrow"},
        {"no xdg", std::nullopt, nullptr, "/home/p", "/home/p/.local/share/furrow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both guards end with the iteration, so no row sees the variables of the row before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(ResolveDataDir(c.overrideDir), std::filesystem::path(c.expected));
    }
}

// Logs follow XDG_STATE_HOME, not the data folder's variable.
TEST(PrefsDataDir, LogsGoToTheStateFolder) {
    struct Case {
        const char* name;
        const char* xdgStateHome;
        const char* xdgDataHome;
        const char* expected;
    };
    const Case cases[] = {
        {"xdg", "/xdg/state", "/xdg/data", "/xdg/state/furrow"},
        {"no xdg", nullptr, "/xdg/data", "/home/p/.local/state/furrow"},
        {"empty xdg", "", nullptr, "/home/p/.local/state/furrow"},
        {"relative xdg ignored", "rel/state", nullptr, "/home/p/.local/state/furrow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv state("XDG_STATE_HOME", c.xdgStateHome);
        ScopedEnv data("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", "/home/p");
        EXPECT_EQ(ResolveStateDir(), std::filesystem::path(c.expected));
    }
}

TEST(PrefsDataDir, WithoutHomeTheUserDatabaseIsAsked) {
    const passwd* user = getpwuid(getuid());
    if (!user || !user->pw_dir || !*user->pw_dir) {
        GTEST_SKIP() << "this user has no home folder in the user database";
    }
    // Built before ResolveDataDir runs, because a later getpwuid call may overwrite the record
    // that user points to.
    const std::filesystem::path expected =
        std::filesystem::path(user->pw_dir) / ".local/share/furrow";
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    // The cast gives both elements one type; a bare nullptr beside "" would not deduce a list
    // type. An unset HOME and an empty one must lead to the same folder.
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        ScopedEnv unsetHome("HOME", home);
        EXPECT_EQ(ResolveDataDir(std::nullopt), expected);
    }
}

TEST(PrefsDataDir, PrefsFileSitsInTheDataDir) {
    EXPECT_EQ(PrefsFilePath("/home/p/.local/share/furrow"),
              std::filesystem::path("/home/p/.local/share/furrow/prefs.sqlite3"));
    // An empty folder gives an empty path, not a bare "prefs.sqlite3" that would land in the
    // working directory.
    EXPECT_TRUE(PrefsFilePath({}).empty());
}

}  // namespace
}  // namespace furrow
