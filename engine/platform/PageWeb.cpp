#include <emscripten.h>

#include <cstdlib>

#include "engine/platform/Page.h"

// The storage half lives in web/furrow-pre.js (mounting, the first load, the write queue).
// clang-format off
EM_JS(char*, furrow_page_query, (), {
    var q = window.location.search || "";
    if (q.charAt(0) === "?") q = q.substring(1);
    return allocateUTF8(q);
});
EM_JS(void, furrow_page_persist, (), {
    if (Module.furrowPersist) Module.furrowPersist();
});
EM_JS(int, furrow_page_storage_lasts, (), {
    return Module.furrowStorageRefused ? 0 : 1;
});
EM_JS(void, furrow_page_report, (const char* status), {
    document.title = "furrow: " + UTF8ToString(status);
    // The time since the page's navigation began, for the start-up figures.
    console.log("furrow page: " + UTF8ToString(status) + " at " + performance.now().toFixed(0) + " ms");
});
// clang-format on

namespace furrow {

std::string Page::Query() {
    char* text = furrow_page_query();
    std::string query = text ? text : "";
    std::free(text);
    return query;
}

void Page::PersistFiles() {
    furrow_page_persist();
}

bool Page::StorageLasts() {
    return furrow_page_storage_lasts() != 0;
}

void Page::Report(const std::string& status) {
    furrow_page_report(status.c_str());
}

}  // namespace furrow
