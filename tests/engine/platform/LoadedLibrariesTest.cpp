// Pinned libraries stay mapped through a dlclose, as the sanitized build needs of the GL
// driver; a library loaded after the pin is not held.

#include "engine/platform/LoadedLibraries.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace furrow {
namespace {

bool IsMapped(const char* name) {
    void* h = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (h) {
        dlclose(h);
    }
    return h != nullptr;
}

// A library this program does not link, so the test controls its whole life.
const char* UnusedLibrary() {
    for (const char* name : {"libbz2.so.1.0", "libexpat.so.1", "libsqlite3.so.0", "liblzma.so.5"}) {
        if (!IsMapped(name)) {
            if (void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
                dlclose(h);
                if (!IsMapped(name)) {
                    return name;
                }
            }
        }
    }
    return nullptr;
}

TEST(LoadedLibrariesTest, APinnedLibrarySurvivesItsDlclose) {
    const char* name = UnusedLibrary();
    if (!name) {
        GTEST_SKIP() << "no spare shared library to load on this machine";
    }
    // Unpinned, a dlclose unloads it (checked by UnusedLibrary); pinned, it stays.
    void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr);
    EXPECT_GT(LoadedLibraries::KeepToExit(), 0);
    dlclose(h);
    EXPECT_TRUE(IsMapped(name)) << name;
}

}  // namespace
}  // namespace furrow
