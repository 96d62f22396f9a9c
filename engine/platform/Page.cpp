/*
 * Answers for a program without a browser: fixed results and empty calls.
 */
#include "engine/platform/Page.h"

namespace furrow {

std::string Page::Query() {
    return {};
}

void Page::PersistFiles() {}

bool Page::StorageLasts() {
    return true;
}

void Page::Report(const std::string&) {}

}  // namespace furrow
