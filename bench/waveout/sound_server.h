#pragma once
// The sound server a benchmark plays on: the CPU time of its process, and the latency it has
// granted the streams that play on it.

#include <pulse/pulseaudio.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarvelo::bench {

// The process behind the unix socket named in PULSE_SERVER ("unix:PATH"), or -1.
inline pid_t soundServerPid()
{
    const char* server = std::getenv("PULSE_SERVER");
    if (!server || std::strncmp(server, "unix:", 5) != 0)
        return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, server + 5, sizeof address.sun_path - 1);
    pid_t pid = -1;
    ucred peer{};
    socklen_t length = sizeof peer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0)
        pid = peer.pid;
    close(fd);
    return pid;
}

// The CPU time of every thread of process `pid` so far, in seconds, from the scheduler's own
// count in nanoseconds (the clock ticks of /proc/PID/stat are 10 ms: too coarse here).
inline double processCpuSeconds(pid_t pid)
{
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (stat >> nanoseconds)
            total += nanoseconds / 1e9;
    }
    return total;
}

struct StreamLatency {
    std::string application;
    double bufferMs;  // what the server holds queued for the stream
    double sinkMs;    // how far ahead of the listener the sink renders
    bool corked;      // paused by its client
};

// The playback streams on the server of PULSE_SERVER and the latency each was granted.
inline std::vector<StreamLatency> streamLatencies()
{
    std::vector<StreamLatency> found;
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Tarvelo benchmark");
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0) {
        pa_context_state_t state;
        while ((state = pa_context_get_state(context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
            pa_mainloop_iterate(loop, 1, nullptr);
        if (state == PA_CONTEXT_READY) {
            const auto add = [](pa_context*, const pa_sink_input_info* info, int eol, void* out) {
                if (eol || !info)
                    return;
                const char* name = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_NAME);
                static_cast<std::vector<StreamLatency>*>(out)->push_back(
                    {name ? name : "", info->buffer_usec / 1000.0, info->sink_usec / 1000.0, info->corked != 0});
            };
            pa_operation* op = pa_context_get_sink_input_info_list(context, add, &found);
            while (op && pa_operation_get_state(op) == PA_OPERATION_RUNNING)
                pa_mainloop_iterate(loop, 1, nullptr);
            if (op)
                pa_operation_unref(op);
        }
        pa_context_disconnect(context);
    }
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return found;
}

}  // namespace tarvelo::bench
