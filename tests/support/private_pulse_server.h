#pragma once
// A PulseAudio server of a test's own, started and ended with the project's script in a
// directory of the test's: for tests that end a server, which the one handed to the sound
// tests is not theirs to do. The script's path is TARVELO_PULSE_TEST_SERVER.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <utility>

extern char** environ;

namespace testsupport {

// Runs the script with "start" or "stop" and the directory; its exit status, or -1.
inline int runPulseTestServer(const std::string& action, const std::string& dir)
{
    const std::string script = TARVELO_PULSE_TEST_SERVER;
    std::string a = action, d = dir;
    char* argv[] = {const_cast<char*>(script.c_str()), a.data(), d.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, script.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Stops the server when the test ends, also when an assertion ends it early.
// Not to be copied: each copy's end would stop the server.
struct PulseTestServerStop {
    explicit PulseTestServerStop(std::string serverDir) : dir(std::move(serverDir)) {}
    PulseTestServerStop(const PulseTestServerStop&) = delete;
    PulseTestServerStop& operator=(const PulseTestServerStop&) = delete;
    ~PulseTestServerStop() { runPulseTestServer("stop", dir); }
    std::string dir;
};

}  // namespace testsupport
