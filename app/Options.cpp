/*
 * Turns a command line into checked Options, turns a web page's query into arguments of the same
 * form, and builds the terminal help and the manual page from one table. ParseOptions works in
 * three stages, each run only if the one before gave no error: CLI11 splits the arguments,
 * ReadValues converts and range-checks the text, CheckCombinations refuses options that clash.
 * Errors travel as text, and an empty string means success. A new option has to be entered in
 * AddOptions and OptionHelpTable, and in kValueOptions too if it takes a value.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace furrow {

namespace {

// The whole text has to be the number: "12x" stops at the x and fails, as do an empty text, a
// leading plus or space, and a value too large for int.
bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// std::stof throws when there is no number or it is out of range, which the catch turns into
// false. It also accepts "inf" and "nan", so the finite check is needed, and `used` exposes
// trailing text such as the "s" of "0.5s".
bool ParseFloat(const std::string& text, float& out) {
    try {
        size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// The options that take a value, with what the value is, for "--x needs ...".
struct ValueOption {
    const char* name;
    // Completes the sentence "--level needs a level number", so it carries its own article.
    const char* what;
};
// Has to name the same options as the add_option calls in AddOptions: a missing entry would lose
// its "needs" message.
constexpr ValueOption kValueOptions[] = {
    {"--frames", "a number of frames"},
    {"--dt", "a frame time in seconds"},
    {"--data-dir", "a path"},
    {"--asset-dir", "a path"},
    {"--log-file", "a path"},
    {"--scene", "a scene name"},
    {"--screenshot", "a path"},
    {"--level", "a level number"},
    {"--ads", "none or demo"},
    {"--width", "a width in screen points"},
    {"--height", "a height in screen points"},
    {"--record", "a path"},
    {"--replay", "a path"},
};

// Matches the exact name, so "--level=3" is found only after the caller cuts it at the '='. Flags
// and unknown names both give nullptr.
const ValueOption* FindValueOption(const std::string& name) {
    for (const ValueOption& v : kValueOptions) {
        if (name == v.name) {
            return &v;
        }
    }
    return nullptr;
}

// A value option at the end, or followed by another option, has no value: said the way the
// game always said it.
std::string MissingValue(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const ValueOption* v = FindValueOption(args[i]);
        // With "--frames --dt 1" the argument after --frames starts with "--", so the result is
        // "--frames needs a number of frames". A single dash does not count: the -1 of "--level
        // -1" is a value and is left for the range check.
        if (v && (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)) {
            return std::string(v->name) + " needs " + v->what;
        }
    }
    return {};
}

// The values checked after parsing, read as text first so the messages are the game's own.
struct RawOptions {
    // Optional, so that an option left out can be told from one given and the default in Options
    // then stays. ReadValues unpacks these members by position, so their order matters there.
    std::optional<std::string> frames, dt, level, ads, width, height;
    bool fullscreen = false, windowed = false;
};

// CLI11 keeps references to the members of `o` and `raw` and writes them during the parse, so both
// have to outlive its use of `app`.
void AddOptions(CLI::App& app, Options& o, RawOptions& raw) {
    // Removes CLI11's built-in help, which would end the parse with an exception; --help then
    // becomes a plain flag for the caller to act on.
    app.set_help_flag();
    // Keeps an argument that starts with a slash from being read as an option on Windows, where
    // CLI11 allows that style by default.
    app.allow_windows_style_options(false);
    app.add_flag("-h,--help", o.help);
    app.add_flag("--version", o.version);
    app.add_flag("--headless", o.headless);
    app.add_flag("--dump-prefs", o.dumpPrefs);
    app.add_flag("--stats", o.stats);
    app.add_flag("--autoplay", o.autoplay);
    app.add_flag("--watch", o.watch);
    app.add_flag("--verbose", o.verbose);
    app.add_flag("--fullscreen", raw.fullscreen);
    app.add_flag("--windowed", raw.windowed);
    // These six land in `raw` as text for ReadValues to convert; the paths and the scene name
    // below go straight into `o`.
    app.add_option("--frames", raw.frames);
    app.add_option("--dt", raw.dt);
    app.add_option("--level", raw.level);
    app.add_option("--ads", raw.ads);
    app.add_option("--width", raw.width);
    app.add_option("--height", raw.height);
    app.add_option("--data-dir", o.dataDir);
    app.add_option("--asset-dir", o.assetDir);
    app.add_option("--log-file", o.logFile);
    app.add_option("--scene", o.scene);
    app.add_option("--screenshot", o.screenshot);
    app.add_option("--record", o.record);
    app.add_option("--replay", o.replay);
}

}  // namespace

// Builds a throwaway parser just to list what AddOptions registered. Only long names are returned,
// with their dashes put back, so -h does not appear.
std::vector<std::string> ParserOptionNames() {
    CLI::App app("furrow", "furrow");
    Options o;
    RawOptions raw;
    AddOptions(app, o, raw);
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames()) {
            names.push_back("--" + name);
        }
    }
    return names;
}

const char* VersionText() {
    return FURROW_VERSION;
}

const std::vector<OptionHelp>& OptionHelpTable() {
    // One line of the terminal's help per "\n"; the manual joins them into one paragraph.
    static const std::vector<OptionHelp> table = {
        {"--help", nullptr, "show this help and exit"},
        {"--version", nullptr, "print the version and exit"},
        {"--headless", nullptr, "run without a window"},
        {"--frames", "N", "run N frames, then exit"},
        {"--dt", "SECONDS", "frame time of a headless run (default 1/60)"},
        {"--scene", "NAME",
         "start in the scene NAME (default: the splash, which\nopens the main menu)"},
        {"--screenshot", "FILE", "write the last frame to FILE (PNG) before exiting"},
        {"--data-dir", "DIR", "keep saved progress and settings in DIR"},
        {"--asset-dir", "DIR",
         "read the game's sounds, levels and font from DIR\n(default: share/furrow/assets "
         "beside the program's\nbin folder; FURROW_ASSET_DIR also names it)"},
        {"--log-file", "FILE",
         "write the developer log to FILE (default: furrow.log\nin $XDG_STATE_HOME/furrow, or "
         "in DIR with --data-dir;\nthe last three runs are kept; warnings and errors\nalso go "
         "to stderr)"},
        {"--verbose", nullptr,
         "show the developer log on stderr, and write its\ndebug lines to the log file"},
        {"--dump-prefs", nullptr, "print every saved key with its kind and value, then exit"},
        {"--stats", nullptr, "print the start-up phases and the frame times at exit"},
        {"--level", "N", "play level N (0 to 9) of the gameplay scene"},
        {"--autoplay", nullptr,
         "let the driver play: level N with --level, else every level\nin order from a fresh "
         "start, one line per level"},
        {"--watch", nullptr,
         "with --level N (or --scene Gameplay_city): restart the\nlevel each time its file is "
         "saved; a broken file shows\nits error until it is fixed"},
        {"--ads", "none|demo",
         "where adverts come from: none fill (default), or demo\nplaceholders drawn in the "
         "window"},
        {"--fullscreen", nullptr, "open fullscreen (remembered for the next start)"},
        {"--windowed", nullptr, "open in a window (remembered for the next start)"},
        {"--width", "W", "window width in screen points (remembered)"},
        {"--height", "H", "window height in screen points (remembered)"},
        {"--record", "FILE", "write the run to the replay file FILE as it plays"},
        {"--replay", "FILE",
         "play the replay FILE back (its saved values in a scratch\nfolder; Space pauses, "
         "Right and Left change the speed,\nEscape leaves)"},
    };
    return table;
}

const char* UsageText() {
    // Built once, on the first call, and kept for the life of the program, so the returned pointer
    // stays valid.
    static const std::string text = [] {
        constexpr size_t kHelpColumn = 21;
        std::string out = "Usage: furrow [options]   (--name value or --name=value)\n";
        for (const OptionHelp& o : OptionHelpTable()) {
            std::string head = std::string("  ") + o.name;
            if (o.value) {
                head += std::string(" ") + o.value;
            }
            // Pads the name to the help column but leaves at least one space: "  --help" grows
            // from 8 characters to 21, while a head of 25 would become 26 and push its help text
            // to the right.
            head.resize(std::max(kHelpColumn, head.size() + 1), ' ');
            out += head;
            for (const char c : std::string_view(o.help)) {
                out += c;
                if (c == '\n') {
                    // Indents a continuation line to sit under the first line of the help.
                    out += std::string(kHelpColumn, ' ');
                }
            }
            out += '\n';
        }
        return out;
    }();
    return text.c_str();
}

namespace {

// Text for roff: a hyphen is \-, a backslash \e, and a line may not start with a control
// character.
std::string Roff(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '-') {
            out += "\\-";
        } else if (c == '\\') {
            out += "\\e";
        } else if (c == '\n') {
            out += ' ';
        } else {
            out += c;
        }
        // A size of 1 means this character opened the text. Newlines have become spaces, so
        // nothing later can start a line. The \& prints nothing but stops roff from taking the dot
        // or quote as a request.
        if ((c == '.' || c == '\'') && out.size() == 1) {
            out.insert(0, "\\&");
        }
    }
    return out;
}

}  // namespace

// The literal text here is already roff, with its hyphens escaped by hand; only the strings from
// the option table pass through Roff. The date goes into the title line as given.
std::string ManPage(std::string_view date) {
    std::string m;
    m += ".TH FURROW 6 \"" + std::string(date) + "\" \"furrow " + VersionText() + "\" \"Games\"\n";
    m += ".SH NAME\nfurrow \\- a 3D farming game: hitch, plough, sow and harvest\n";
    m += ".SH SYNOPSIS\n.B furrow\n[\\fIoptions\\fR]\n";
    m += ".SH DESCRIPTION\n"
         "Drive a tractor that hitches one machine at a time and two harvesters across crop\n"
         "fields, through ten levels of missions against a level clock, earning coins and\n"
         "unlocking levels and vehicles.\n"
         ".PP\n"
         "With no options the game opens its window on the splash scene.\n"
         "Options that take a value may also be written \\fB\\-\\-name=value\\fR.\n";
    m += ".SH OPTIONS\n";
    for (const OptionHelp& o : OptionHelpTable()) {
        // .BI alternates bold and italic between its arguments, so the quotes keep the space with
        // the name: --frames gives .BI "\-\-frames " N.
        if (o.value) {
            // Bold name, italic value.
            m += ".TP\n.BI \"" + Roff(o.name) + " \" " + Roff(o.value);
        } else {
            m += ".TP\n.B " + Roff(o.name);
        }
        m += "\n" + Roff(o.help) + "\n";
    }
    m += ".SH ENVIRONMENT\n"
         ".TP\n.B FURROW_ASSET_DIR\nthe game's assets, as with \\fB\\-\\-asset\\-dir\\fR\n"
         ".TP\n.B XDG_DATA_HOME\nsaved progress and settings go to \\fI$XDG_DATA_HOME/furrow\\fR "
         "(default \\fI~/.local/share/furrow\\fR)\n"
         ".TP\n.B XDG_STATE_HOME\nthe developer log goes to \\fI$XDG_STATE_HOME/furrow\\fR "
         "(default \\fI~/.local/state/furrow\\fR)\n"
         ".TP\n.B SDL_VIDEODRIVER\n\\fBoffscreen\\fR renders without a display\n";
    m += ".SH FILES\n"
         ".TP\n.I ~/.local/share/furrow/prefs.sqlite3\nsaved progress and settings\n"
         ".TP\n.I ~/.local/state/furrow/furrow.log\nthe developer log of the last run; "
         "\\fIfurrow.log.1\\fR and \\fIfurrow.log.2\\fR hold the two runs before it\n"
         ".TP\n.I ~/.local/share/furrow/screenshots/\npictures taken with F12\n";
    m += ".SH EXIT STATUS\n"
         ".TP\n.B 0\nthe run ended normally\n"
         ".TP\n.B 1\nthe game could not start or a scripted run failed (a level that cannot be "
         "played, an autoplay that did not complete, a screenshot not written, saved state "
         "that cannot be read)\n"
         ".TP\n.B 2\na wrong command line, an unknown scene or a log file that cannot be "
         "written\n";
    return m;
}

namespace {

// Runs CLI11 over the arguments: the error to show, or empty.
std::string RunParser(CLI::App& app, const std::vector<std::string>& args) {
    // CLI11 reads the last argument first; it gets them the way main has them.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // ExtrasError derives from ParseError, so this handler has to come first or the general
        // one would take its cases.
        app.parse(reversed);
    } catch (const CLI::ExtrasError&) {
        for (const std::string& a : args) {
            // Cut at the '=' so that "--foo=3" is looked up as "--foo"; without one, find gives
            // npos and the whole argument is the name.
            const std::string name = a.substr(0, a.find('='));
            if (a.rfind("-", 0) != 0 ||
                (!FindValueOption(name) && !app.get_option_no_throw(name))) {
                return "unknown option '" + a + "'";
            }
        }
        return "unexpected argument";
    } catch (const CLI::ParseError& e) {
        // The game's own wording is preferred; CLI11's message is used only when no value turns
        // out to be missing.
        std::string error = MissingValue(args);
        return error.empty() ? std::string(e.what()) : error;
    }
    return {};
}

// The values given as text, read into `o`: the error to show, or empty.
std::string ReadValues(const RawOptions& raw, Options& o) {
    // Bound by position, not by name. The first six share one type, so reordering them in
    // RawOptions alone would still compile and would swap their values.
    const auto& [frames, dt, level, ads, width, height, fullscreen, windowed] = raw;
    if (ads) {
        if (*ads != "none" && *ads != "demo") {
            return "--ads needs none or demo, not '" + *ads + "'";
        }
        o.ads = *ads;
    }
    if (level) {
        int n = 0;
        if (!ParseInt(*level, n) || n < 0 || n > 9) {
            return "--level needs a level number from 0 to 9, not '" + *level + "'";
        }
        o.level = n;
    }
    if (frames) {
        int n = 0;
        if (!ParseInt(*frames, n) || n < 0) {
            return "--frames needs a whole number of 0 or more, not '" + *frames + "'";
        }
        o.frames = n;
    }
    // Without --dt the test ends at once and o.dt keeps its default. Zero is refused and 1 is
    // accepted.
    if (dt && (!ParseFloat(*dt, o.dt) || o.dt <= 0 || o.dt > 1)) {
        return "--dt needs seconds between 0 and 1, not '" + *dt + "'";
    }
    // Each entry points at the text and at its target, so *text is the optional and **text the
    // string. Both limits are allowed, and a bad width is reported before a bad height.
    for (auto [text, target, name] :
         {std::tuple{&width, &o.width, "--width"}, std::tuple{&height, &o.height, "--height"}}) {
        if (*text) {
            int n = 0;
            if (!ParseInt(**text, n) || n < 160 || n > 16384) {
                return std::string(name) + " needs a size from 160 to 16384, not '" + **text + "'";
            }
            *target = n;
        }
    }
    // Refuses empty text, so once the parse succeeds, a path or scene that is set holds at least
    // one character.
    for (auto [value, name] :
         {std::pair{&o.dataDir, "--data-dir"}, std::pair{&o.assetDir, "--asset-dir"},
          std::pair{&o.logFile, "--log-file"}, std::pair{&o.scene, "--scene"},
          std::pair{&o.screenshot, "--screenshot"}, std::pair{&o.record, "--record"},
          std::pair{&o.replay, "--replay"}}) {
        if (*value && (*value)->empty()) {
            return std::string(name) + " needs a non-empty value";
        }
    }
    return {};
}

// Options that do not go together: the error to show, or empty.
std::string CheckCombinations(const RawOptions& raw, Options& o) {
    const bool fullscreen = raw.fullscreen, windowed = raw.windowed;
    if (fullscreen && windowed) {
        return "--fullscreen and --windowed: choose one";
    }
    // Stores a value only when one of the flags was given: --windowed stores false, and with
    // neither the member stays as Options starts it.
    if (fullscreen || windowed) {
        o.fullscreen = fullscreen;
    }
    if (o.level && o.scene) {
        return "--level opens the gameplay scene: drop --scene";
    }
    // An unset scene compares unequal to any name, so --watch alone is refused. As --replay
    // excludes both --level and --scene, --watch cannot be joined with it either.
    if (o.watch && !o.level && o.scene != "Gameplay_city") {
        return "--watch needs the level to watch: add --level N (or --scene Gameplay_city)";
    }
    if (o.replay && (o.record || o.autoplay || o.level || o.scene)) {
        return "--replay plays the run the file recorded: drop --record, --autoplay, --level "
               "and --scene";
    }
    if (o.screenshot && o.headless) {
        return "--screenshot needs the renderer: drop --headless "
               "(SDL_VIDEODRIVER=offscreen renders without a display)";
    }
    return {};
}

}  // namespace

// On an error the options may be partly filled, so the caller has to look at `error` first. The
// checks run even when --help or --version is given.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;

    CLI::App app("furrow", "furrow");
    RawOptions raw;
    AddOptions(app, o, raw);
    r.error = RunParser(app, args);
    if (r.error.empty()) {
        r.error = ReadValues(raw, o);
    }
    if (r.error.empty()) {
        r.error = CheckCombinations(raw, o);
    }
    return r;
}

namespace {

// What a page's address may choose: which scene or level opens, the demo driver, the adverts,
// a run without the picture, the diagnostics and a read of the saved state. Files, folders and
// the log stay the page's.
constexpr std::string_view kPageOptions[] = {"level",  "scene", "autoplay", "ads", "headless",
                                             "frames", "stats", "verbose",  "dt",  "dump-prefs"};

// Returns -1 for a character that is not a hex digit, which Decode relies on to spot a broken
// escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// False on a broken escape.
bool Decode(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In a query a plus stands for a space; a real plus arrives as %2B.
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] != '%') {
            out += text[i];
        } else {
            const int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
            // A bad or absent first digit forces `lo` to -1 too, so testing `lo` covers both.
            // "%41" gives 4 * 16 + 1 = 65, the letter A, while "%4" at the end of the text fails.
            const int lo = hi >= 0 && i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (lo < 0) {
                return false;
            }
            out += static_cast<char>(hi * 16 + lo);
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        }
    }
    return true;
}

}  // namespace

// Turns "level=3&autoplay" into "--level=3" and "--autoplay". The query has to come without its
// leading question mark, which would otherwise become part of the first name and be refused. One
// bad pair rejects the whole query: the result then holds the error and no arguments.
QueryArguments ArgumentsFromQuery(std::string_view query) {
    QueryArguments r;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        // Skips the gap left by a doubled or leading '&'.
        if (pair.empty()) {
            continue;
        }
        const std::size_t eq = pair.find('=');
        std::string name, value;
        // Decoding comes after the splits at '&' and '=', so an escaped %26 or %3D inside a value
        // stays part of that value.
        if (!Decode(pair.substr(0, eq), name) ||
            (eq != std::string_view::npos && !Decode(pair.substr(eq + 1), value))) {
            return {{}, "a broken %-escape in the page's address"};
        }
        // The decoded name is compared, the same text that is passed on below, and it has to match
        // an entry exactly.
        if (std::find(std::begin(kPageOptions), std::end(kPageOptions), name) ==
            std::end(kPageOptions)) {
            return {{}, "'" + name + "' cannot be set from the page's address"};
        }
        // Name and value stay in one argument, so a value that itself starts with dashes is not
        // split off as another option. A name without '=' is passed as a bare flag.
        r.args.push_back("--" + name + (eq == std::string_view::npos ? "" : "=" + value));
    }
    return r;
}

}  // namespace furrow
