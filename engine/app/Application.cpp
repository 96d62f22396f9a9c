/*
 * Decides whether an address may be opened, hands accepted ones to a launcher, and keeps the
 * request to end the run. OpenURL puts an address through WhyRefused, which sends file addresses
 * on to WhyFileRefused; a refusal travels back as a sentence for the log, and an empty string
 * means accepted. The launcher is the installed opener if there is one, else OpenInSystemBrowser.
 * Opener, quit flag and quit listener live in one shared state that lasts for the whole process,
 * so what one caller sets stays until it is replaced or reset.
 */
#include "engine/app/Application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "engine/app/SystemBrowser.h"
#include "engine/core/Log.h"

namespace furrow {
namespace {

// Only the flag is atomic. The two functions are plain objects, so replacing one while another
// thread calls it would be a data race.
struct AppState {
    Application::UrlOpener opener;
    std::atomic<bool> quitRequested{false};
    std::function<void()> quitListener;
};

// Built on first use, so it is ready even for a call made during static initialisation.
AppState& State() {
    static AppState state;
    return state;
}

// Addresses go into the log; keep each on one line and of sane length.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Counts input bytes, not output: 200 bytes that all need escaping give 800 characters before
    // the dots.
    constexpr std::size_t kMaxShown = 200;
    std::string out;
    for (const char c : text.substr(0, kMaxShown)) {
        // Plain char may be signed; without the cast a byte such as 0xe9 could give a negative
        // index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    if (text.size() > kMaxShown) {
        out += "...";
    }
    return out;
}

// lowerB must already be lower case, as only `a` is folded. Just ASCII letters fold, whatever the
// locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view lowerB) {
    if (a.size() != lowerB.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = a[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lowerB[i]) {
            return false;
        }
    }
    return true;
}

int HexValue(char c) {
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

bool EndsWithIgnoringCase(std::string_view text, std::string_view lowerSuffix) {
    // The size test comes first because the subtraction would wrap for a text shorter than the
    // suffix.
    return text.size() >= lowerSuffix.size() &&
           EqualsIgnoringCase(text.substr(text.size() - lowerSuffix.size()), lowerSuffix);
}

// A local page may be opened: the game's own, shipped as a file. Only an existing web page
// on this machine, named by a plain absolute path, so an address cannot make the browser
// run or list something else.
std::string WhyFileRefused(std::string_view rest) {
    // `rest` is what follows "://": "/a.html" has its slash at 0 and so an empty host,
    // "localhost/a.html" at 9.
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
        return "no path in the file address";
    }
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !EqualsIgnoringCase(host, "localhost")) {
        return "a file address must name this machine";
    }
    std::string_view encoded = rest.substr(slash);
    if (encoded.find('?') != std::string_view::npos) {
        return "a file address takes no query";
    }
    // Cut before decoding, so an escaped %23 stays part of the file name.
    encoded = encoded.substr(0, encoded.find('#'));
    std::string path;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            path += encoded[i];
            continue;
        }
        // Both digits must lie inside the text. For "%2e", hi is 2 and lo is 14, giving 46, a dot.
        const int hi = i + 2 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
        const int lo = hi >= 0 ? HexValue(encoded[i + 2]) : -1;
        if (lo < 0) {
            return "a broken escape in the file address";
        }
        const char c = static_cast<char>(hi * 16 + lo);
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '/') {
            return "an escaped control character or separator in the file address";
        }
        path += c;
        i += 2;
    }
    // Runs on the decoded path, so "%2e%2e" counts as "..". In "/a/../b.html" the steps start at 1
    // and 3, and the second is refused.
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view step = std::string_view(path).substr(start, end - start);
        if (step == "." || step == "..") {
            return "a file address may not step through . or ..";
        }
        start = end + 1;
    }
    if (!EndsWithIgnoringCase(path, ".html") && !EndsWithIgnoringCase(path, ".htm")) {
        return "only web pages are opened from files";
    }
    struct stat info {};
    // A directory named like a page fails here too.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return "no such page on this machine";
    }
    return {};
}

}  // namespace

std::string Application::FileURL(std::string_view absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char c : absolutePath) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

std::string Application::WhyRefused(std::string_view url) {
    if (url.empty()) {
        return "empty address";
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return "whitespace or control character in the address";
        }
        if (byte >= 0x80) {
            return "non-ASCII character in the address";
        }
    }
    const std::size_t schemeEnd = url.find("://");
    const std::string_view scheme =
        schemeEnd == std::string_view::npos ? std::string_view() : url.substr(0, schemeEnd);
    if (EqualsIgnoringCase(scheme, "file")) {
        return WhyFileRefused(url.substr(schemeEnd + 3));
    }
    if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https")) {
        return "only http and https addresses and local pages are opened";
    }
    std::string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // Drops user details so they cannot pass for a host: "me@host" leaves "host", while "me@"
    // leaves nothing and is refused.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (authority.empty()) {
        return "no host in the address";
    }
    return {};
}

bool Application::OpenURL(std::string_view url) {
    if (const std::string why = WhyRefused(url); !why.empty()) {
        Log::Warning("[app] refused to open '" + Printable(url) + "': " + why);
        return false;
    }
    const std::string address(url);
    const UrlOpener& opener = State().opener;
    if (opener) {
        return opener(address);
    }
    if (const std::string error = OpenInSystemBrowser(address, Printable(address));
        !error.empty()) {
        Log::Error("[app] " + error);
        return false;
    }
    return true;
}

void Application::SetUrlOpener(UrlOpener opener) {
    State().opener = std::move(opener);
}

void Application::Quit() {
    AppState& s = State();
    // exchange returns the old value, so one caller sees false. The flag is already set when the
    // listener runs, so a Quit from inside it does not call it again.
    if (!s.quitRequested.exchange(true) && s.quitListener) {
        s.quitListener();
    }
}

bool Application::QuitRequested() {
    return State().quitRequested.load();
}

void Application::ResetQuit() {
    // The listener stays installed and hears the next Quit.
    State().quitRequested = false;
}

void Application::SetQuitListener(std::function<void()> listener) {
    // A request made earlier is not replayed to a new listener.
    State().quitListener = std::move(listener);
}

}  // namespace furrow
