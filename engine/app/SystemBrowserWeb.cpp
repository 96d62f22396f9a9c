// In a page the address opens in a new tab, cut off from this one (no window.opener).
#include <emscripten.h>

#include "engine/app/SystemBrowser.h"

// clang-format off
EM_JS(int, furrow_open_tab, (const char* url), {
    var tab = window.open(UTF8ToString(url), "_blank");
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});
// clang-format on

namespace furrow {

std::string OpenInSystemBrowser(const std::string& url, const std::string& shownUrl) {
    if (furrow_open_tab(url.c_str()) == 0) {
        return "the browser did not open a tab for '" + shownUrl + "' (blocked as a pop-up?)";
    }
    return {};
}

}  // namespace furrow
