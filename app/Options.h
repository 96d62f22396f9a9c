#pragma once
// The command line of the furrow executable, read with CLI11; the messages and the exit
// codes are the game's own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<int> frames;  // run this many frames, then exit 0
    float dt = 1.0f / 60.0f;    // simulated frame time of a headless run
    std::optional<std::string> dataDir;
    std::optional<std::string> assetDir;  // overrides where the assets are found
    std::optional<std::string> logFile;
    std::optional<std::string> scene;
    std::optional<std::string> screenshot;  // written after the last frame
    bool dumpPrefs = false;
    // Print the start-up phases and the spread of frame times at exit.
    bool stats = false;
    // Opens "Gameplay" on this level (0 to 9) instead of the first scene.
    std::optional<int> level;
    // A driver plays the level (with --level) or every level in order from a fresh start,
    // through the same input names a player uses.
    bool autoplay = false;
    // With --level (or --scene Gameplay_city): the level restarts each time its file is saved.
    bool watch = false;
    // Where adverts come from: "none" (nothing ever fills) or "demo" (placeholders drawn in
    // the window).
    std::string ads = "none";
    bool version = false;  // print the version and exit
    // Every developer log line on stderr, not only warnings and errors.
    bool verbose = false;
    // The window: fullscreen or not, and its size in screen points; unset keeps what the
    // player chose last time.
    std::optional<bool> fullscreen;
    std::optional<int> width;
    std::optional<int> height;
    // Write what the run takes from outside to this replay file, or play such a file back
    // instead of live input.
    std::optional<std::string> record;
    std::optional<std::string> replay;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is valid
};

// Options may also be written --name=value.
ParseResult ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

// The page options of a web page's address ("level=5&autoplay&ads=demo", the query without
// its '?') as the command line's arguments ("--level=5", "--autoplay", "--ads=demo"), for
// ParseOptions. Values are percent-decoded ('+' is a space). Only the options a page may
// set are let through: any other name (files, the log, headless runs) gives an error and no
// arguments.
struct QueryArguments {
    std::vector<std::string> args;
    std::string error;  // empty when every name may be set from a page
};
QueryArguments ArgumentsFromQuery(std::string_view query);

// One option as --help and the manual describe it.
struct OptionHelp {
    const char* name;   // "--frames"
    const char* value;  // "N", or null for a switch
    const char* help;   // "\n" breaks the terminal's line
};
// Every option the parser takes, in the order the help lists them.
const std::vector<OptionHelp>& OptionHelpTable();
// The long names the parser takes, for checking the table against it.
std::vector<std::string> ParserOptionNames();
// The manual page (section 6, roff) from the same table, dated `date` (YYYY-MM-DD).
std::string ManPage(std::string_view date);
// The game's version, as the build names it.
const char* VersionText();

}  // namespace furrow
