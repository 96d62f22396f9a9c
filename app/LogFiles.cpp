#include "app/LogFiles.h"

#include <system_error>

namespace furrow {

std::string RotateLogs(const std::filesystem::path& dir, int runsKept) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        return ec.message();
    }
    const auto run = [&dir](int n) {
        return dir / (n == 0 ? std::string(kLogFileName)
                             : std::string(kLogFileName) + "." + std::to_string(n));
    };
    // The new run is one of those kept, so the newest old log moves to runsKept - 1.
    fs::remove(run(runsKept - 1), ec);
    for (int n = runsKept - 2; n >= 0; --n) {
        if (fs::exists(run(n), ec)) {
            fs::rename(run(n), run(n + 1), ec);
            if (ec) {
                return ec.message();
            }
        }
    }
    return {};
}

}  // namespace furrow
