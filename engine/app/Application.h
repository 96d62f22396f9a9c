#pragma once
// Services the game asks of the program around it: opening a web page in the user's browser
// and ending the run. Main thread only.

#include <functional>
#include <string>
#include <string_view>

namespace furrow {

class Application {
public:
    using UrlOpener = std::function<bool(const std::string& url)>;

    Application() = delete;

    // Opens an http:// or https:// address (scheme in any case) in the system browser, or a
    // file:// address of a page on this machine: an absolute path with no host (or
    // "localhost"), no "." or ".." steps and no query, naming an existing regular .html or
    // .htm file. Anything else (another scheme or kind of file, no host, whitespace, control
    // or non-ASCII characters) is refused with a "[app] refused to open ..." log line. True
    // when the opener accepted the address; the browser itself may still fail later.
    static bool OpenURL(std::string_view url);
    // The file:// address of an absolute path, with every byte outside the unreserved
    // characters and "/" percent-encoded.
    static std::string FileURL(std::string_view absolutePath);
    // The check OpenURL applies; empty when `url` may be opened, else why not.
    static std::string WhyRefused(std::string_view url);
    // Replaces the launcher (tests pass a recorder so no browser ever starts); an empty
    // function restores the default, which runs `xdg-open <url>` directly, without a shell.
    static void SetUrlOpener(UrlOpener opener);

    // Asks the main loop to end the run. The listener, if any, hears the first request
    // only, until ResetQuit().
    static void Quit();
    static bool QuitRequested();
    static void ResetQuit();
    static void SetQuitListener(std::function<void()> listener);
};

}  // namespace furrow
