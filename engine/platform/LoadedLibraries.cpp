#include "engine/platform/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace furrow {

int LoadedLibraries::KeepToExit() {
    // Names first, pins after: dlopen inside the walk would take the loader's lock again.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &names);
    int pinned = 0;
    for (const std::string& name : names) {
        // NOLOAD finds the library already mapped; NODELETE makes every dlclose of it a no-op.
        if (dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) {
            ++pinned;
        }
    }
    return pinned;
}

}  // namespace furrow
