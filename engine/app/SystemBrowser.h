#pragma once
// The system's way of showing a web page: xdg-open on the desktop, a new tab in a browser.
// Application::OpenURL checks the address before it comes here.

#include <string>

namespace furrow {

// Empty when the address was handed on; else what went wrong, naming `shownUrl` (the
// address as the log may show it).
std::string OpenInSystemBrowser(const std::string& url, const std::string& shownUrl);

}  // namespace furrow
