#pragma once
// LoadedLibraries: pins every shared library loaded so far, so that a later dlclose leaves
// it in place until the process ends. The sanitized build needs this for the GL driver: the
// leak checker runs at exit and cannot look inside a library that was unloaded before then,
// so the driver's own allocations, still held in its globals when SDL closes it, would be
// reported as leaks with no module to name.

namespace furrow {

class LoadedLibraries {
public:
    // Returns how many libraries were pinned.
    static int KeepToExit();
};

}  // namespace furrow
