#include "tests/support/sink_recorder.h"

#include "tests/support/polling.h"

#include <pulse/pulseaudio.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tarvelo::waveout::testing {

namespace {

struct Locked {
    explicit Locked(pa_threaded_mainloop* loop) : loop(loop) { pa_threaded_mainloop_lock(loop); }
    ~Locked() { pa_threaded_mainloop_unlock(loop); }
    pa_threaded_mainloop* loop;
};

std::atomic<int> g_sinkCount{0};

pa_buffer_attr lowLatency(const pa_sample_spec& spec)
{
    const auto bytes = std::uint32_t(pa_usec_to_bytes(20000, &spec));
    return pa_buffer_attr{std::uint32_t(-1), bytes, std::uint32_t(-1), std::uint32_t(-1), bytes};
}

}  // namespace

SinkRecorder::SinkRecorder(Beside beside, std::chrono::milliseconds recordLatency) : m_recordLatency(recordLatency)
{
    m_loop = pa_threaded_mainloop_new();
    pa_threaded_mainloop_start(m_loop);
    Locked lock(m_loop);
    if (!connect() || !loadSink())
        return;
    if (beside == Beside::Nothing)
        restartSink();
    else
        startStreams(beside != Beside::Recording, beside != Beside::Silence);
}

SinkRecorder::~SinkRecorder()
{
    {
        Locked lock(m_loop);
        stopStream(m_recorder);
        stopStream(m_silence);
        if (m_module != unsigned(-1)) {
            pa_operation* op = pa_context_unload_module(m_context, m_module, nullptr, nullptr);
            while (op && pa_operation_get_state(op) == PA_OPERATION_RUNNING) {
                pa_threaded_mainloop_unlock(m_loop);
                usleep(1000);
                pa_threaded_mainloop_lock(m_loop);
            }
            if (op)
                pa_operation_unref(op);
        }
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
    }
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

std::string SinkRecorder::notHanded()
{
    const char* server = std::getenv("PULSE_SERVER");
    if (server && *server)
        return {};
    return "PULSE_SERVER is not set: no sound server was handed to the sound tests "
           "(scripts/tarvelo.sh test starts a private one)";
}

bool SinkRecorder::connect()
{
    const char* server = std::getenv("PULSE_SERVER");
    if (!server || !*server) {
        m_unavailable = notHanded();
        return false;
    }
    const std::string where = std::string("PULSE_SERVER=") + server;
    // A server that many test processes reach at once can refuse a connection while its queue
    // of them is full: a few tries, a moment apart, before it counts as unreachable.
    std::string why;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (attempt > 0) {
            pa_threaded_mainloop_unlock(m_loop);
            usleep(200000);
            pa_threaded_mainloop_lock(m_loop);
        }
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Tarvelo sound test");
        pa_context_set_state_callback(m_context, &SinkRecorder::onContextState, this);
        pa_context_state_t state = PA_CONTEXT_FAILED;
        if (pa_context_connect(m_context, server, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
            while ((state = pa_context_get_state(m_context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
                pa_threaded_mainloop_wait(m_loop);
        }
        if (state == PA_CONTEXT_READY) {
            m_onPipeWire = serverIsPipeWire();
            return true;
        }
        why = pa_strerror(pa_context_errno(m_context));
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    m_unavailable =
        "no PulseAudio server reachable at " + where + ": " + why + " (start one with scripts/pulse-test-server.sh)";
    return false;
}

bool SinkRecorder::loadSink()
{
    m_sinkName = "tarvelo_test_" + std::to_string(getpid()) + "_" + std::to_string(g_sinkCount++);
    const std::string args = "sink_name=" + m_sinkName + " rate=" + std::to_string(kRate) + " channels=2";
    struct Loaded {
        pa_threaded_mainloop* loop;
        unsigned index = unsigned(-1);
        bool done = false;
    } loaded{m_loop};
    pa_operation* op = pa_context_load_module(
        m_context, "module-null-sink", args.c_str(),
        [](pa_context*, std::uint32_t index, void* me) {
            auto* l = static_cast<Loaded*>(me);
            l->index = index;
            l->done = true;
            pa_threaded_mainloop_signal(l->loop, 0);
        },
        &loaded);
    while (op && !loaded.done)
        pa_threaded_mainloop_wait(m_loop);
    if (op)
        pa_operation_unref(op);
    if (loaded.index == unsigned(-1)) {
        m_unavailable =
            "the server refused to load a null sink: " + std::string(pa_strerror(pa_context_errno(m_context)));
        return false;
    }
    m_module = loaded.index;
    // Streams that libpulse contexts create from now on in this process play there.
    m_defaultSink.emplace("PULSE_SINK", m_sinkName.c_str());
    // And so do those of the ALSA backend, through the plugin.
    m_alsaDefault.emplace(m_sinkName);
    if (!m_alsaDefault->unavailable().empty()) {
        m_unavailable = m_alsaDefault->unavailable();
        return false;
    }
    return true;
}

bool SinkRecorder::startSilence()
{
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, kChannels};
    pa_buffer_attr attr = lowLatency(spec);
    // PipeWire runs its graph in quanta of 1024 frames (21 ms) on a virtual machine: a stream
    // that queues only 20 ms underruns at every one, and the graph delivers the monitor's
    // recording in bursts seconds apart. Two quanta keep it running smoothly.
    if (m_onPipeWire)
        attr.tlength = std::uint32_t(pa_usec_to_bytes(40000, &spec));
    m_silence = pa_stream_new(m_context, "silence", &spec, nullptr);
    pa_stream_set_state_callback(m_silence, &SinkRecorder::onStreamState, this);
    pa_stream_set_write_callback(m_silence, &SinkRecorder::onSilenceWanted, this);
    pa_stream_connect_playback(m_silence, m_sinkName.c_str(), &attr, pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY),
                               nullptr, nullptr);
    return awaitReady(m_silence);
}

bool SinkRecorder::awaitReady(pa_stream* stream)
{
    pa_stream_state_t state;
    while ((state = pa_stream_get_state(stream)) != PA_STREAM_READY && PA_STREAM_IS_GOOD(state))
        pa_threaded_mainloop_wait(m_loop);
    if (state == PA_STREAM_READY)
        return true;
    m_unavailable = "cannot record the test sink: " + std::string(pa_strerror(pa_context_errno(m_context)));
    return false;
}

bool SinkRecorder::startStreams(bool silence, bool record)
{
    if (silence && !startSilence())
        return false;
    if (record) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, kChannels};
        pa_buffer_attr attr = lowLatency(spec);
        attr.fragsize = std::uint32_t(pa_usec_to_bytes(pa_usec_t(m_recordLatency.count()) * 1000, &spec));
        m_recorder = pa_stream_new(m_context, "monitor", &spec, nullptr);
        pa_stream_set_state_callback(m_recorder, &SinkRecorder::onStreamState, this);
        pa_stream_set_read_callback(m_recorder, &SinkRecorder::onRecorded, this);
        pa_stream_connect_record(m_recorder, (m_sinkName + ".monitor").c_str(), &attr,
                                 pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY));
        if (!awaitReady(m_recorder))
            return false;
    }
    restartSink();
    std::lock_guard lock(m_mutex);
    m_samples.clear();
    return true;
}

void SinkRecorder::flushTail()
{
    bool started = false;
    {
        Locked lock(m_loop);
        if (!m_silence) {
            if (!startSilence())
                return;
            started = true;
        }
    }
    // What the recording gains from here is the held-back tail, then silence: a whole latency's
    // worth of it beyond the tail has surely come through.
    awaitFrames(frames() + framesIn(m_recordLatency + std::chrono::milliseconds(100)));
    // The sink is left as it was: a sink alone with its listener is not one beside a stream.
    if (started) {
        Locked lock(m_loop);
        stopStream(m_silence);
    }
}

void SinkRecorder::stopStream(pa_stream*& stream)
{
    if (!stream)
        return;
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(std::exchange(stream, nullptr));
}

void SinkRecorder::restart()
{
    Locked lock(m_loop);
    restartSink();
}

bool SinkRecorder::serverIsPipeWire()
{
    struct Asked {
        pa_threaded_mainloop* loop;
        std::string name;
        bool done = false;
    } asked{m_loop, {}};
    pa_operation* op = pa_context_get_server_info(
        m_context,
        [](pa_context*, const pa_server_info* info, void* me) {
            auto* a = static_cast<Asked*>(me);
            if (info && info->server_name)
                a->name = info->server_name;
            a->done = true;
            pa_threaded_mainloop_signal(a->loop, 0);
        },
        &asked);
    while (op && !asked.done)
        pa_threaded_mainloop_wait(m_loop);
    if (op)
        pa_operation_unref(op);
    return asked.name.find("PipeWire") != std::string::npos;
}

void SinkRecorder::restartSink()
{
    // A new null sink of PulseAudio's first renders 2 s ahead, before our streams' low latency
    // takes hold, and a stream arriving then waits those 2 s. Suspending and resuming it starts
    // it afresh at the latency the streams asked for. PipeWire's null sink follows its streams'
    // latency from the start, and a monitor recorded across its suspension records nothing more.
    if (m_onPipeWire)
        return;
    pa_threaded_mainloop_unlock(m_loop);
    usleep(50000);
    pa_threaded_mainloop_lock(m_loop);
    for (int suspend : {1, 0}) {
        bool done = false;
        struct Wait {
            pa_threaded_mainloop* loop;
            bool* done;
        } wait{m_loop, &done};
        pa_operation* op = pa_context_suspend_sink_by_name(
            m_context, m_sinkName.c_str(), suspend,
            [](pa_context*, int, void* me) {
                auto* w = static_cast<Wait*>(me);
                *w->done = true;
                pa_threaded_mainloop_signal(w->loop, 0);
            },
            &wait);
        while (op && !done)
            pa_threaded_mainloop_wait(m_loop);
        if (op)
            pa_operation_unref(op);
    }
}

void SinkRecorder::onContextState(pa_context*, void* me)
{
    pa_threaded_mainloop_signal(static_cast<SinkRecorder*>(me)->m_loop, 0);
}

void SinkRecorder::onStreamState(pa_stream*, void* me)
{
    pa_threaded_mainloop_signal(static_cast<SinkRecorder*>(me)->m_loop, 0);
}

void SinkRecorder::onSilenceWanted(pa_stream* stream, std::size_t bytes, void*)
{
    void* data = nullptr;
    if (pa_stream_begin_write(stream, &data, &bytes) < 0 || !data)
        return;
    std::fill_n(static_cast<char*>(data), bytes, 0);
    pa_stream_write(stream, data, bytes, nullptr, 0, PA_SEEK_RELATIVE);
}

void SinkRecorder::onRecorded(pa_stream* stream, std::size_t, void* me)
{
    auto* self = static_cast<SinkRecorder*>(me);
    const void* data = nullptr;
    std::size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0) {
        if (pa_stream_peek(stream, &data, &bytes) < 0)
            return;
        if (bytes == 0)
            return;
        {
            std::lock_guard lock(self->m_mutex);
            if (data) {
                const auto* f = static_cast<const float*>(data);
                self->m_samples.insert(self->m_samples.end(), f, f + bytes / sizeof(float));
            } else {
                self->m_samples.insert(self->m_samples.end(), bytes / sizeof(float), 0.0f);  // a hole
            }
        }
        pa_stream_drop(stream);
    }
}

std::size_t SinkRecorder::frames() const
{
    std::lock_guard lock(m_mutex);
    return m_samples.size() / kChannels;
}

bool SinkRecorder::awaitFrames(std::size_t total, std::chrono::milliseconds deadline) const
{
    return testsupport::pollFor([&] { return frames() >= total; }, deadline);
}

std::vector<float> SinkRecorder::samples() const
{
    std::lock_guard lock(m_mutex);
    return m_samples;
}

std::size_t SinkRecorder::firstLoudFrame(std::size_t from, float level) const
{
    std::lock_guard lock(m_mutex);
    for (std::size_t i = from * kChannels; i < m_samples.size(); ++i)
        if (std::fabs(m_samples[i]) > level)
            return i / kChannels;
    return std::size_t(-1);
}

double rmsBetween(const std::vector<float>& stereo, std::size_t fromFrame, std::size_t toFrame)
{
    toFrame = std::min(toFrame, stereo.size() / 2);
    double sum = 0;
    for (std::size_t i = fromFrame * 2; i < toFrame * 2; ++i)
        sum += double(stereo[i]) * stereo[i];
    return toFrame > fromFrame ? std::sqrt(sum / double((toFrame - fromFrame) * 2)) : 0.0;
}

Loudness loudness(const std::vector<float>& stereo, std::size_t from, std::size_t to)
{
    constexpr std::size_t kWindow = SinkRecorder::kRate / 100;  // 10 ms
    constexpr double kThreshold = 0.01;
    to = std::min(to, stereo.size() / 2);
    Loudness l;
    std::size_t first = 0, last = 0;
    bool any = false;
    for (std::size_t w = from; w + kWindow <= to; w += kWindow) {
        if (rmsBetween(stereo, w, w + kWindow) < kThreshold)
            continue;
        if (!any)
            first = w;
        last = w + kWindow;
        any = true;
    }
    if (!any)
        return l;
    l.firstSecond = double(first) / SinkRecorder::kRate;
    l.lastSecond = double(last) / SinkRecorder::kRate;
    l.rms = rmsBetween(stereo, first, last);
    return l;
}

double toneShare(const std::vector<float>& stereo, double hz, std::size_t fromFrame, std::size_t toFrame)
{
    toFrame = std::min(toFrame, stereo.size() / 2);
    if (toFrame <= fromFrame)
        return 0;
    // Goertzel at hz against the plain energy: a pure tone scores near 1.
    const double w = 2 * M_PI * hz / SinkRecorder::kRate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0, energy = 0;
    for (std::size_t i = fromFrame; i < toFrame; ++i) {
        const double x = stereo[2 * i];
        energy += x * x;
        const double s0 = x + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double n = double(toFrame - fromFrame);
    const double power = (s1 * s1 + s2 * s2 - coeff * s1 * s2) * 2 / n;
    return energy > 0 ? power / energy : 0;
}

}  // namespace tarvelo::waveout::testing
