#pragma once
// The real program as a user runs it, for the benchmarks of what a user gets: a private X
// server of the run's own (Xvfb, its display chosen by the server: -displayfd), the built
// program started on it with an environment of the run's own, its main window found and keys
// pressed in it through the X input path (xdotool, i.e. XTest), and the CPU time of a process.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tarvelo::bench {

// Starts `argv[0]` (searched in PATH) with this process's environment, `extra` set on top of
// it; -1 on failure.
inline pid_t spawnWith(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!extra.count(entry.substr(0, entry.find('='))))
            env.push_back(entry);
    }
    for (const auto& [name, value] : extra)
        env.push_back(name + "=" + value);
    std::vector<std::string> all = args;
    std::vector<char*> argv, envp;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

// What a command printed, and whether it exited with 0. No shell: the words are passed as they are.
inline bool runCommand(const std::vector<std::string>& args, std::string* output = nullptr)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string text;
    char chunk[256];
    for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, std::size_t(n));
    close(fds[0]);
    int status = 1;
    if (spawned)
        waitpid(pid, &status, 0);
    if (output)
        *output = text;
    return spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Ends a child of ours and collects it.
inline void endChild(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// A private X server for the run, stopped with the object.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = spawnWith(
            {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {});
        close(fds[1]);
        std::string number;
        char c;
        while (m_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~PrivateDisplay() { endChild(m_pid); }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Empty when the server did not start.
    const std::string& display() const { return m_display; }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// The built program on a private display; ended with the object.
class RunningProgram {
public:
    RunningProgram(const std::string& program, const std::string& display, std::map<std::string, std::string> env)
        : m_display(display)
    {
        env["DISPLAY"] = display;
        env["QT_QPA_PLATFORM"] = "xcb";
        m_pid = spawnWith({program}, env);
        if (m_pid <= 0)
            return;
        std::string found;
        if (xdotool({"search", "--sync", "--onlyvisible", "--pid", std::to_string(m_pid), "--name", "^Tarvelo"},
                    &found)) {
            std::istringstream(found) >> m_window;
            if (!m_window.empty())
                xdotool({"windowfocus", "--sync", m_window});
        }
    }
    ~RunningProgram() { endChild(m_pid); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return m_pid; }
    // Empty when no window of the program was mapped.
    const std::string& window() const { return m_window; }

    // Real key presses to the focused window, as a user's (XTest), each followed by a pause
    // for the program to take it.
    bool keys(const std::vector<std::string>& names)
    {
        std::vector<std::string> args{"key", "--delay", "120"};
        args.insert(args.end(), names.begin(), names.end());
        return xdotool(args);
    }
    bool type(const std::string& text) { return xdotool({"type", "--delay", "40", text}); }
    // Waits for a window of this name to be mapped and gives it the focus.
    bool focusWindowNamed(const std::string& name)
    {
        std::string found;
        if (!xdotool({"search", "--sync", "--onlyvisible", "--name", name}, &found))
            return false;
        std::string id;
        std::istringstream(found) >> id;
        return !id.empty() && xdotool({"windowfocus", "--sync", id});
    }
    bool focusMainWindow() { return !m_window.empty() && xdotool({"windowfocus", "--sync", m_window}); }

private:
    bool xdotool(std::vector<std::string> args, std::string* output = nullptr) const
    {
        args.insert(args.begin(), "xdotool");
        setenv("DISPLAY", m_display.c_str(), 1);
        return runCommand(args, output);
    }

    std::string m_display;
    pid_t m_pid = -1;
    std::string m_window;
};

// The user and system time of process `pid` so far, all its threads included, those that have
// ended too (/proc/PID/stat, in the kernel's clock ticks).
inline double processTicksSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::atof(field.c_str());
        if (i == 15)
            stime = std::atof(field.c_str());
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace tarvelo::bench
