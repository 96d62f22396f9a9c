#pragma once
// Running a check as a user who cannot write what it does not own, for tests of read-only
// files and folders: file modes mean nothing to root.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace furrow::testing {

inline constexpr int kCannotDropRights = 77;

// Runs `check` as a user without write access to files it does not own: directly when the
// tests already run as one, else in a child process that drops to "nobody". `check` returns an
// empty string when all is well, else what went wrong. Sets `skipped` when root cannot drop
// its rights here.
inline std::string RunUnprivileged(const std::function<std::string()>& check, bool& skipped) {
    skipped = false;
    if (::geteuid() != 0) {
        return check();
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return "pipe failed";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 ||
            ::geteuid() == 0) {
            ::_exit(kCannotDropRights);
        }
        const std::string result = check();
        const ssize_t written = ::write(pipeFds[1], result.data(), result.size());
        ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropRights) {
        skipped = true;
        return {};
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the unprivileged check did not finish (status " + std::to_string(status) + ")" +
               (result.empty() ? "" : ": " + result);
    }
    return result;
}

}  // namespace furrow::testing
