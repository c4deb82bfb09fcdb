// Runs a piece of a test in a child process under a file-size limit (RLIMIT_FSIZE, which
// binds root as well), the way a full disk or a quota cuts a write short. SIGXFSZ is ignored
// in the child, so a write past the limit fails instead of ending it; the test process keeps
// its own limit and signal handling.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace kdsp::test {

// True when `work` returned true in the child.
template <class Work>
bool UnderFileSizeLimit(rlim_t bytes, Work work) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        const bool ok = setrlimit(RLIMIT_FSIZE, &limit) == 0 && work();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kdsp::test
