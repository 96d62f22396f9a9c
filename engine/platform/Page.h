#pragma once
// The page the game runs in, where it runs in a browser. On the desktop there is no page:
// the query is empty, files are on the disk already and reports go nowhere.

#include <string>

namespace furrow {

class Page {
public:
    Page() = delete;

    // The address's query without its '?' ("level=5&autoplay"); empty on the desktop.
    static std::string Query();
    // Writes the files of the saved state back to the browser's storage (IndexedDB). It
    // runs in the background; one asked for while another runs follows it.
    static void PersistFiles();
    // False when the browser refused lasting storage (a private window, no quota): the
    // files are kept for this visit only.
    static bool StorageLasts();
    // A status line for whoever watches the page (the browser test reads the title).
    static void Report(const std::string& status);
};

}  // namespace furrow
