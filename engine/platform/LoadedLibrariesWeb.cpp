// A page loads no shared libraries: there is nothing to pin.
#include "engine/platform/LoadedLibraries.h"

namespace furrow {

int LoadedLibraries::KeepToExit() {
    return 0;
}

}  // namespace furrow
