/*
 * Turns the argument list into an Options value or one error message. CLI11 splits the arguments
 * and fills the flags and plain text values; the numbers and the advert source are held as text
 * first, then checked here so that a bad value gets a message in the game's own words. After the
 * single values come the rules between options, such as --level against --scene. The first failure
 * found ends the parse, and Options may then be partly filled, so the error has to be read first.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace furrow {

namespace {

// from_chars stops at the first character it cannot use, so the end pointer must reach the end of
// the text: "12" passes; "12x", "+5" and an empty text fail. A number too large for int fails
// through ec.
bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// stof throws on text without a number or outside float's range, which the catch turns into false.
// The count of used characters refuses "0.5s", and isfinite refuses "inf" and "nan", which stof
// accepts.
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
    const char* what;
};
// Holds one entry for each add_option in ParseOptions. An option left out here would get CLI11's
// own message when its value is missing.
constexpr ValueOption kValueOptions[] = {
    {"--frames", "a number of frames"},
    {"--dt", "a frame time in seconds"},
    {"--data-dir", "a path"},
    {"--log-file", "a path"},
    {"--scene", "a scene name"},
    {"--screenshot", "a path"},
    {"--level", "a level number"},
    {"--ads", "none or demo"},
    {"--width", "a width in screen points"},
    {"--height", "a height in screen points"},
};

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
        // Names match whole arguments, so "--frames=5" is passed over. "--frames --stats" yields
        // "--frames needs a number of frames"; a single dash, as in "-5", counts as a value.
        if (v && (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)) {
            return std::string(v->name) + " needs " + v->what;
        }
    }
    return {};
}

}  // namespace

const char* VersionText() {
    return FURROW_VERSION;
}

const char* UsageText() {
    return "Usage: furrow [options]   (--name value or --name=value)\n"
           "  --help             show this help and exit\n"
           "  --version          print the version and exit\n"
           "  --headless         run without a window\n"
           "  --frames N         run N frames, then exit\n"
           "  --dt SECONDS       frame time of a headless run (default 1/60)\n"
           "  --scene NAME       start in the scene NAME (default: Farm)\n"
           "  --screenshot FILE  write the last frame to FILE (PNG) before exiting\n"
           "  --data-dir DIR     keep saved progress and settings in DIR\n"
           "  --log-file FILE    write the developer log to FILE (default: furrow.log in the\n"
           "                     data folder; warnings and errors also go to stderr)\n"
           "  --verbose          show every developer log line on stderr\n"
           "  --dump-prefs       print every saved key with its kind and value, then exit\n"
           "  --stats            print the start-up phases and the frame times at exit\n"
           "  --level N          play level N (0 to 9) of the gameplay scene\n"
           "  --autoplay         let the driver play: level N with --level, else every level\n"
           "                     in order from a fresh start, one line per level\n"
           "  --ads none|demo    where adverts come from: none fill (default), or demo\n"
           "                     placeholders drawn in the window\n"
           "  --fullscreen       open fullscreen (remembered for the next start)\n"
           "  --windowed         open in a window (remembered for the next start)\n"
           "  --width W          window width in screen points (remembered)\n"
           "  --height H         window height in screen points (remembered)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;

    CLI::App app("furrow", "furrow");
    // Drops CLI11's built-in help flag, which would end the parse with an exception; -h and --help
    // become the plain flag added below.
    app.set_help_flag();
    // On Windows, CLI11 would otherwise take a leading slash as the start of an option.
    app.allow_windows_style_options(false);
    // Unset means not given, which keeps the defaults in Options; held as text, a bad number still
    // reaches the checks below.
    std::optional<std::string> frames, dt, level, ads, width, height;
    bool fullscreen = false, windowed = false;
    app.add_flag("-h,--help", o.help);
    app.add_flag("--version", o.version);
    app.add_flag("--headless", o.headless);
    app.add_flag("--dump-prefs", o.dumpPrefs);
    app.add_flag("--stats", o.stats);
    app.add_flag("--autoplay", o.autoplay);
    app.add_flag("--verbose", o.verbose);
    app.add_flag("--fullscreen", fullscreen);
    app.add_flag("--windowed", windowed);
    app.add_option("--frames", frames);
    app.add_option("--dt", dt);
    app.add_option("--level", level);
    app.add_option("--ads", ads);
    app.add_option("--width", width);
    app.add_option("--height", height);
    app.add_option("--data-dir", o.dataDir);
    app.add_option("--log-file", o.logFile);
    app.add_option("--scene", o.scene);
    app.add_option("--screenshot", o.screenshot);

    // CLI11 reads the last argument first; it gets them the way main has them.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // ExtrasError derives from ParseError, so its handler has to come first.
    try {
        app.parse(reversed);
    } catch (const CLI::ExtrasError&) {
        for (const std::string& a : args) {
            const std::string name = a.substr(0, a.find('='));
            if (a.rfind("-", 0) != 0 ||
                (!FindValueOption(name) && !app.get_option_no_throw(name))) {
                r.error = "unknown option '" + a + "'";
                return r;
            }
        }
        r.error = "unexpected argument";
        return r;
    } catch (const CLI::ParseError& e) {
        // An empty result means the failure was not a missing value, and CLI11's text is used
        // instead.
        r.error = MissingValue(args);
        if (r.error.empty()) {
            r.error = e.what();
        }
        return r;
    }

    if (ads) {
        if (*ads != "none" && *ads != "demo") {
            r.error = "--ads needs none or demo, not '" + *ads + "'";
            return r;
        }
        o.ads = *ads;
    }
    if (level) {
        int n = 0;
        if (!ParseInt(*level, n) || n < 0 || n > 9) {
            r.error = "--level needs a level number from 0 to 9, not '" + *level + "'";
            return r;
        }
        o.level = n;
    }
    if (frames) {
        int n = 0;
        if (!ParseInt(*frames, n) || n < 0) {
            r.error = "--frames needs a whole number of 0 or more, not '" + *frames + "'";
            return r;
        }
        o.frames = n;
    }
    // The value goes straight into o.dt, so the order matters: the range is tested only once the
    // text has parsed. 1 passes, 0 and 1.5 do not.
    if (dt && (!ParseFloat(*dt, o.dt) || o.dt <= 0 || o.dt > 1)) {
        r.error = "--dt needs seconds between 0 and 1, not '" + *dt + "'";
        return r;
    }
    // Pointers let one body serve both sizes; *text is the optional, **text its string.
    for (auto [text, target, name] :
         {std::tuple{&width, &o.width, "--width"}, std::tuple{&height, &o.height, "--height"}}) {
        if (*text) {
            int n = 0;
            if (!ParseInt(**text, n) || n < 160 || n > 16384) {
                r.error =
                    std::string(name) + " needs a size from 160 to 16384, not '" + **text + "'";
                return r;
            }
            *target = n;
        }
    }
    for (auto [value, name] :
         {std::pair{&o.dataDir, "--data-dir"}, std::pair{&o.logFile, "--log-file"},
          std::pair{&o.scene, "--scene"}, std::pair{&o.screenshot, "--screenshot"}}) {
        // Given but empty differs from not given: an unset option passes here.
        if (*value && (*value)->empty()) {
            r.error = std::string(name) + " needs a non-empty value";
            return r;
        }
    }
    if (fullscreen && windowed) {
        r.error = "--fullscreen and --windowed: choose one";
        return r;
    }
    // With neither flag the optional stays unset, which is not the same as windowed.
    if (fullscreen || windowed) {
        o.fullscreen = fullscreen;
    }
    if (o.level && o.scene) {
        r.error = "--level opens the gameplay scene: drop --scene";
        return r;
    }
    // The last check needs no return of its own: r goes back either way.
    if (o.screenshot && o.headless) {
        r.error =
            "--screenshot needs the renderer: drop --headless (SDL_VIDEODRIVER=offscreen renders "
            "without a display)";
    }
    return r;
}

}  // namespace furrow
