// PulseAudio (and PipeWire's pulse server) through libpulse's threaded main loop.
//
// Each written buffer plays on a stream of its own, so its clock starts at 0: after a flush a
// stream's clock goes on from where it was. A corked stream is connected ahead of time, so a
// write costs one uncork. Pause corks (the queued frames stay), stop corks, flushes and drops
// the stream, so nothing stale plays on the next start.

#include "platform/waveout/backend.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace tarvelo::waveout {

namespace {

// A 20 ms target is granted as about 15 ms of buffer and 16-20 ms of latency; without one the
// server picks about 250 ms, which a pause would lag by.
constexpr pa_usec_t kTargetLatency = 20000;

class PulseBackend final : public Backend {
public:
    PulseBackend(const StreamFormat& format, FrameSource& source) : m_format(format), m_source(source) {
        m_spec = {PA_SAMPLE_FLOAT32LE, format.frameRate, std::uint8_t(format.channels)};
    }

    ~PulseBackend() override {
        if (!m_loop) return;
        pa_threaded_mainloop_lock(m_loop);
        dropStream();
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        pa_threaded_mainloop_unlock(m_loop);
        pa_threaded_mainloop_stop(m_loop);
        pa_threaded_mainloop_free(m_loop);
    }

    bool open(std::string& why) {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop) return fail(why, "cannot create a main loop");
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Tarvelo");
        if (!m_context) return fail(why, "cannot create a context");
        pa_context_set_state_callback(m_context, &PulseBackend::onContextState, this);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return fail(why, pa_strerror(pa_context_errno(m_context)));
        if (pa_threaded_mainloop_start(m_loop) < 0) return fail(why, "cannot start the main loop");

        pa_threaded_mainloop_lock(m_loop);
        pa_context_state_t state;
        while ((state = pa_context_get_state(m_context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
            pa_threaded_mainloop_wait(m_loop);
        bool ok = state == PA_CONTEXT_READY;
        if (ok) ok = connectStream() && waitForStream();
        if (!ok) why = pa_strerror(pa_context_errno(m_context));
        pa_threaded_mainloop_unlock(m_loop);
        return ok;
    }

    const char* name() const override { return "pulse"; }

    void start() override {
        Locked lock(m_loop);
        m_running = true;
        m_ended = m_drained = false;
        m_written = 0;
        m_heard = 0;
        if (!m_stream && !connectStream()) return;
        if (pa_stream_get_state(m_stream) == PA_STREAM_READY) beginPlaying();
    }

    bool broken() override {
        Locked lock(m_loop);
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) return true;
        return m_running && (!m_stream || !PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)));
    }

    void pause() override {
        Locked lock(m_loop);
        if (m_stream && m_running) cork(true);
    }

    void resume() override {
        Locked lock(m_loop);
        if (m_stream && m_running) cork(false);
    }

    void stop() override {
        Locked lock(m_loop);
        m_running = false;
        dropStream();
    }

    std::uint64_t heardFrames() override {
        Locked lock(m_loop);
        if (!m_running) return 0;
        if (m_drained) return m_heard = m_written;
        if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY) return m_heard;
        if (!m_timingUpdate) {
            m_timingUpdate = pa_stream_update_timing_info(m_stream, &PulseBackend::onTimingUpdated, this);
        }
        pa_usec_t usec = 0;
        if (pa_stream_get_time(m_stream, &usec) == 0) {
            // Rounded, so the clock of a played-out stream comes back to exactly what was written.
            const std::uint64_t frames = (usec * m_format.frameRate + 500000) / 1000000;
            m_heard = std::max(m_heard, std::min(frames, m_written));
        }
        return m_heard;
    }

private:
    struct Locked {
        explicit Locked(pa_threaded_mainloop* loop) : loop(loop) { pa_threaded_mainloop_lock(loop); }
        ~Locked() { pa_threaded_mainloop_unlock(loop); }
        pa_threaded_mainloop* loop;
    };

    static bool fail(std::string& why, const char* reason) {
        why = reason;
        return false;
    }

    bool connectStream() {
        pa_channel_map map;
        if (!pa_channel_map_init_auto(&map, m_spec.channels, PA_CHANNEL_MAP_WAVEEX))
            pa_channel_map_init_extend(&map, m_spec.channels, PA_CHANNEL_MAP_DEFAULT);
        m_stream = pa_stream_new(m_context, "Tarvelo playback", &m_spec, &map);
        if (!m_stream) return false;
        // A stream that failed to connect stays, failed, so that broken() can say so.
        pa_stream_set_state_callback(m_stream, &PulseBackend::onStreamState, this);
        pa_stream_set_write_callback(m_stream, &PulseBackend::onWritable, this);
        pa_buffer_attr attr;
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = std::uint32_t(pa_usec_to_bytes(kTargetLatency, &m_spec));
        attr.prebuf = std::uint32_t(-1);
        attr.minreq = std::uint32_t(-1);
        attr.fragsize = std::uint32_t(-1);
        const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_INTERPOLATE_TIMING |
                                             PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
        return pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) == 0;
    }

    bool waitForStream() {
        pa_stream_state_t state;
        while ((state = pa_stream_get_state(m_stream)) != PA_STREAM_READY && PA_STREAM_IS_GOOD(state))
            pa_threaded_mainloop_wait(m_loop);
        return state == PA_STREAM_READY;
    }

    void dropStream() {
        if (!m_stream) return;
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        for (pa_operation** op : {&m_timingUpdate, &m_drain}) {
            if (!*op) continue;
            pa_operation_cancel(*op);
            pa_operation_unref(*op);
            *op = nullptr;
        }
        if (pa_stream_get_state(m_stream) == PA_STREAM_READY) {
            // Cork first: a flush of a running stream does not reliably silence it.
            cork(true);
            if (auto* op = pa_stream_flush(m_stream, nullptr, nullptr)) pa_operation_unref(op);
            pa_stream_disconnect(m_stream);
        }
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }

    void cork(bool on) {
        if (auto* op = pa_stream_cork(m_stream, on ? 1 : 0, nullptr, nullptr)) pa_operation_unref(op);
    }

    void beginPlaying() {
        fill(pa_stream_writable_size(m_stream));
        cork(false);
    }

    // On the main loop's thread (or under its lock): hand the server what it asks for.
    void fill(std::size_t bytes) {
        if (!m_running || m_ended) return;
        const std::size_t frameBytes = sizeof(float) * m_spec.channels;
        while (bytes >= frameBytes) {
            void* data = nullptr;
            std::size_t length = bytes;
            if (pa_stream_begin_write(m_stream, &data, &length) < 0 || !data) return;
            const std::size_t want = length / frameBytes;
            const std::size_t got = m_source.pull(static_cast<float*>(data), want);
            if (got > 0)
                pa_stream_write(m_stream, data, got * frameBytes, nullptr, 0, PA_SEEK_RELATIVE);
            else
                pa_stream_cancel_write(m_stream);
            m_written += got;
            bytes -= std::min(bytes, want * frameBytes);
            if (got < want) {
                // The end: a drain plays what is queued even if it is shorter than the prebuffer,
                // and says when the server has played it all.
                m_ended = true;
                m_drain = pa_stream_drain(m_stream, &PulseBackend::onDrained, this);
                return;
            }
        }
    }

    static void onContextState(pa_context*, void* self) {
        pa_threaded_mainloop_signal(static_cast<PulseBackend*>(self)->m_loop, 0);
    }

    static void onStreamState(pa_stream* stream, void* me) {
        auto* self = static_cast<PulseBackend*>(me);
        if (pa_stream_get_state(stream) == PA_STREAM_READY && self->m_running && self->m_written == 0 &&
            !self->m_ended)
            self->beginPlaying();
        pa_threaded_mainloop_signal(self->m_loop, 0);
    }

    static void onWritable(pa_stream*, std::size_t bytes, void* me) { static_cast<PulseBackend*>(me)->fill(bytes); }

    static void onDrained(pa_stream*, int success, void* me) {
        auto* self = static_cast<PulseBackend*>(me);
        if (self->m_drain) pa_operation_unref(self->m_drain);
        self->m_drain = nullptr;
        // The clock of an emptied stream stays short of its end by the sink's latency.
        if (success) self->m_drained = true;
    }

    static void onTimingUpdated(pa_stream*, int, void* me) {
        auto* self = static_cast<PulseBackend*>(me);
        if (self->m_timingUpdate) pa_operation_unref(self->m_timingUpdate);
        self->m_timingUpdate = nullptr;
    }

    StreamFormat m_format;
    FrameSource& m_source;
    pa_sample_spec m_spec{};
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    pa_operation* m_timingUpdate = nullptr;
    pa_operation* m_drain = nullptr;
    // All below under the main loop's lock.
    bool m_running = false;
    bool m_ended = false;
    bool m_drained = false;
    std::uint64_t m_written = 0;  // frames handed to the current stream
    std::uint64_t m_heard = 0;
};

}  // namespace

std::unique_ptr<Backend> openPulseBackend(const StreamFormat& format, FrameSource& source, std::string& why) {
    auto backend = std::make_unique<PulseBackend>(format, source);
    if (!backend->open(why)) return nullptr;
    return backend;
}

}  // namespace tarvelo::waveout
