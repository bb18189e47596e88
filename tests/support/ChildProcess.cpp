/*
 * Forks and runs the body in the child. The parent retries waitpid until it succeeds and returns
 * true only for a normal exit with status 0; a failed fork gives false.
 */
#include "tests/support/ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

namespace velorin_test {

bool passesInChild(const std::function<bool()>& body)
{
    pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        alarm(60);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) { }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace velorin_test
