#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace furrow {

namespace {

bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(const std::string& text, float& out) {
    try {
        size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

}  // namespace

const char* UsageText() {
    return "Usage: furrow [options]\n"
           "  --help             show this help and exit\n"
           "  --headless         run without a window\n"
           "  --frames N         run N frames, then exit\n"
           "  --dt SECONDS       frame time of a headless run (default 1/60)\n"
           "  --scene NAME       start in the scene NAME (default: Farm)\n"
           "  --screenshot FILE  write the last frame to FILE (PNG) before exiting\n"
           "  --data-dir DIR     keep saved progress and settings in DIR\n"
           "  --log-file FILE    write the developer log to FILE instead of stderr\n"
           "  --dump-prefs       print every saved key with its kind and value, then exit\n"
           "  --stats            print the start-up phases and the frame times at exit\n"
           "  --level N          play level N (0 to 9) of the gameplay scene\n"
           "  --autoplay         let the driver play: level N with --level, else every level\n"
           "                     in order from a fresh start, one line per level\n"
           "  --ads none|demo    where adverts come from: none fill (default), or demo\n"
           "                     placeholders shown in the window\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dump-prefs") {
            o.dumpPrefs = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--ads") {
            const std::string* v = value("none or demo");
            if (!v) {
                return r;
            }
            if (*v != "none" && *v != "demo") {
                r.error = "--ads needs none or demo, not '" + *v + "'";
                return r;
            }
            o.ads = *v;
        } else if (a == "--level") {
            const std::string* v = value("a level number");
            int n = 0;
            if (!v) {
                return r;
            }
            if (!ParseInt(*v, n) || n < 0 || n > 9) {
                r.error = "--level needs a level number from 0 to 9, not '" + *v + "'";
                return r;
            }
            o.level = n;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            int n = 0;
            if (!v) {
                return r;
            }
            if (!ParseInt(*v, n) || n < 0) {
                r.error = "--frames needs a whole number of 0 or more, not '" + *v + "'";
                return r;
            }
            o.frames = n;
        } else if (a == "--dt") {
            const std::string* v = value("a frame time in seconds");
            if (!v) {
                return r;
            }
            if (!ParseFloat(*v, o.dt) || o.dt <= 0 || o.dt > 1) {
                r.error = "--dt needs seconds between 0 and 1, not '" + *v + "'";
                return r;
            }
        } else if (a == "--data-dir" || a == "--log-file" || a == "--scene" ||
                   a == "--screenshot") {
            const std::string* v = value(a == "--scene" ? "a scene name" : "a path");
            if (!v) {
                return r;
            }
            if (v->empty()) {
                r.error = a + " needs a non-empty value";
                return r;
            }
            std::optional<std::string>& target = a == "--data-dir"   ? o.dataDir
                                                 : a == "--log-file" ? o.logFile
                                                 : a == "--scene"    ? o.scene
                                                                     : o.screenshot;
            target = *v;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    if (o.level && o.scene) {
        r.error = "--level opens the gameplay scene: drop --scene";
        return r;
    }
    if (o.screenshot && o.headless) {
        r.error =
            "--screenshot needs the renderer: drop --headless (SDL_VIDEODRIVER=offscreen renders "
            "without a display)";
    }
    return r;
}

}  // namespace furrow
