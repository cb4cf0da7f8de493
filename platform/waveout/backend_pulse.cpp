// PulseAudio (and PipeWire's pulse server) through libpulse's threaded main loop.
//
// Each written buffer plays on a stream of its own, so its clock starts at 0: after a flush a
// stream's clock goes on from where it was. A corked stream is connected ahead of time, so a
// write costs one uncork. Pause corks (the queued frames stay), stop corks, flushes and drops
// the stream, so nothing stale plays on the next start.

#include "platform/waveout/backend.h"
#include "platform/waveout/stream_clock.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace tarvelo::waveout {

namespace {

// A deep queue, as paplay's default, asked for in pieces of a quarter second: alone on a sink
// the stream asks for the queue less two pieces (1.5 s) of sink latency, so the sink renders
// that far ahead and the server and this process wake about once a second instead of fifty
// times; beside a low-latency stream the sink wakes as often as that one asks, and this one is
// asked four times a second. The depth costs a pause nothing: corking makes the server take
// back what it had mixed of the stream (a rewind), so the sound stops at the next render.
constexpr pa_usec_t kQueue = 2000000;
constexpr pa_usec_t kPiece = 250000;
// A start again after the source had caught up with its data waits for no more.
constexpr pa_usec_t kPrebuffer = 20000;
// How soon a source that had caught up with its data is asked again.
constexpr pa_usec_t kRetry = 10000;

class PulseBackend final : public Backend {
public:
    PulseBackend(const StreamFormat& format, FrameSource& source) : m_format(format), m_source(source)
    {
        m_spec = {PA_SAMPLE_FLOAT32LE, format.frameRate, std::uint8_t(format.channels)};
    }

    ~PulseBackend() override
    {
        if (!m_loop)
            return;
        pa_threaded_mainloop_lock(m_loop);
        dropStream();
        if (m_refill)
            pa_threaded_mainloop_get_api(m_loop)->time_free(m_refill);
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        pa_threaded_mainloop_unlock(m_loop);
        pa_threaded_mainloop_stop(m_loop);
        pa_threaded_mainloop_free(m_loop);
    }

    bool open(std::string& why)
    {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return fail(why, "cannot create a main loop");
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Tarvelo");
        if (!m_context)
            return fail(why, "cannot create a context");
        pa_context_set_state_callback(m_context, &PulseBackend::onContextState, this);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return fail(why, pa_strerror(pa_context_errno(m_context)));
        if (pa_threaded_mainloop_start(m_loop) < 0)
            return fail(why, "cannot start the main loop");

        pa_threaded_mainloop_lock(m_loop);
        pa_context_state_t state;
        while ((state = pa_context_get_state(m_context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
            pa_threaded_mainloop_wait(m_loop);
        bool ok = state == PA_CONTEXT_READY;
        if (ok)
            ok = connectStream() && waitForStream();
        if (!ok)
            why = pa_strerror(pa_context_errno(m_context));
        pa_threaded_mainloop_unlock(m_loop);
        return ok;
    }

    const char* name() const override { return "pulse"; }

    void start() override
    {
        Locked lock(m_loop);
        m_running = true;
        m_ended = false;
        m_written = 0;
        m_heard = 0;
        m_played.reset();
        if (!m_stream && !connectStream())
            return;
        if (pa_stream_get_state(m_stream) == PA_STREAM_READY)
            beginPlaying();
    }

    bool broken() override
    {
        Locked lock(m_loop);
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
            return true;
        return m_running && (!m_stream || !PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)));
    }

    void pause() override
    {
        Locked lock(m_loop);
        if (!m_stream || !m_running || m_played.corked())
            return;
        if (pa_stream_get_state(m_stream) == PA_STREAM_READY)
            updateHeard();
        m_tailHeard = m_heard;
        cork(true);
        m_played.cork(pa_rtclock_now());
    }

    void resume() override
    {
        Locked lock(m_loop);
        if (!m_stream || !m_running || !m_played.corked())
            return;
        m_tailFrom = pa_rtclock_now();
        m_played.uncork(m_tailFrom);
        if (pa_stream_get_state(m_stream) != PA_STREAM_READY)
            return;  // it begins once it is
        if (m_written == 0 && !m_ended)
            beginPlaying();
        else
            cork(false);
    }

    void stop() override
    {
        Locked lock(m_loop);
        m_running = false;
        dropStream();
    }

    std::uint64_t heardFrames() override
    {
        Locked lock(m_loop);
        if (!m_running)
            return 0;
        if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY)
            updateHeard();
        return m_heard;
    }

private:
    struct Locked {
        explicit Locked(pa_threaded_mainloop* loop) : loop(loop) { pa_threaded_mainloop_lock(loop); }
        ~Locked() { pa_threaded_mainloop_unlock(loop); }
        pa_threaded_mainloop* loop;
    };

    static bool fail(std::string& why, const char* reason)
    {
        why = reason;
        return false;
    }

    std::uint64_t framesIn(pa_usec_t usec) const { return waveout::framesIn(usec, m_format.frameRate); }

    // The stream's clock is interpolated between the timing updates the library asks for on
    // its own (a few a second at first, then every 1.5 s), so reading it costs no round trip.
    std::uint64_t mostHeard() const
    {
        return waveout::mostHeard(m_played, m_written, pa_rtclock_now(), m_format.frameRate);
    }

    void updateHeard()
    {
        pa_usec_t usec = 0;
        if (pa_stream_get_time(m_stream, &usec) == 0)
            m_heard = std::max(m_heard, std::min(framesIn(usec), mostHeard()));
        // Once the queue has run empty the clock stands still (a sink far ahead of its
        // listener still has seconds of it to play), and an emptied stream's clock stays short
        // of its end: from the last write on, what is queued plays out in real time.
        if (m_ended && !m_played.corked()) {
            const std::uint64_t since = framesIn(pa_rtclock_now() - m_tailFrom);
            m_heard = std::max(m_heard, std::min(m_tailHeard + since, mostHeard()));
        }
    }

    bool connectStream()
    {
        pa_channel_map map;
        if (!pa_channel_map_init_auto(&map, m_spec.channels, PA_CHANNEL_MAP_WAVEEX))
            pa_channel_map_init_extend(&map, m_spec.channels, PA_CHANNEL_MAP_DEFAULT);
        m_stream = pa_stream_new(m_context, "Tarvelo playback", &m_spec, &map);
        if (!m_stream)
            return false;
        // A stream that failed to connect stays, failed, so that broken() can say so.
        pa_stream_set_state_callback(m_stream, &PulseBackend::onStreamState, this);
        pa_stream_set_write_callback(m_stream, &PulseBackend::onWritable, this);
        pa_buffer_attr attr;
        attr.maxlength = std::uint32_t(-1);
        attr.tlength = bytesIn(kQueue);
        attr.prebuf = bytesIn(kPrebuffer);
        attr.minreq = bytesIn(kPiece);
        attr.fragsize = std::uint32_t(-1);
        const auto flags =
            pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
        return pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) == 0;
    }

    bool waitForStream()
    {
        pa_stream_state_t state;
        while ((state = pa_stream_get_state(m_stream)) != PA_STREAM_READY && PA_STREAM_IS_GOOD(state))
            pa_threaded_mainloop_wait(m_loop);
        return state == PA_STREAM_READY;
    }

    std::uint32_t bytesIn(pa_usec_t usec) const { return std::uint32_t(pa_usec_to_bytes(usec, &m_spec)); }

    void dropStream()
    {
        if (m_refill)
            pa_threaded_mainloop_get_api(m_loop)->time_restart(m_refill, nullptr);
        if (!m_stream)
            return;
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        if (m_drain) {
            pa_operation_cancel(m_drain);
            pa_operation_unref(m_drain);
            m_drain = nullptr;
        }
        if (pa_stream_get_state(m_stream) == PA_STREAM_READY) {
            // Cork first: a flush of a running stream does not reliably silence it.
            cork(true);
            if (auto* op = pa_stream_flush(m_stream, nullptr, nullptr))
                pa_operation_unref(op);
            pa_stream_disconnect(m_stream);
        }
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }

    void cork(bool on)
    {
        if (auto* op = pa_stream_cork(m_stream, on ? 1 : 0, nullptr, nullptr))
            pa_operation_unref(op);
    }

    // The whole queue is written before the stream runs, as paplay's is. A sink alone, or with
    // a slow listener, renders as far ahead as the queue's latency (1.5 s) the moment the stream
    // runs: a short first write leaves the stream underrun inside that render, and what the server
    // makes of the data that comes after it is heard with a gap, late, or not at all. Rendering
    // two seconds costs a few milliseconds, through the stretcher too.
    void beginPlaying()
    {
        fill(pa_stream_writable_size(m_stream));
        cork(false);
        m_played.begin(pa_rtclock_now());
        refillIn(0);
    }

    // Fills what the server has asked for and not yet been given, after `usec`.
    void refillIn(pa_usec_t usec)
    {
        if (m_refill)
            pa_context_rttime_restart(m_context, m_refill, pa_rtclock_now() + usec);
        else
            m_refill = pa_context_rttime_new(m_context, pa_rtclock_now() + usec, &PulseBackend::onRefill, this);
    }

    // On the main loop's thread (or under its lock): hand the server what it asks for.
    void fill(std::size_t bytes)
    {
        if (!m_running || m_ended)
            return;
        const std::size_t frameBytes = sizeof(float) * m_spec.channels;
        while (bytes >= frameBytes) {
            void* data = nullptr;
            std::size_t length = bytes;
            if (pa_stream_begin_write(m_stream, &data, &length) < 0 || !data)
                return;
            const std::size_t want = std::min(length, bytes) / frameBytes;
            const Pulled pulled = want ? m_source.pull(static_cast<float*>(data), want) : Pulled{0, false};
            if (pulled.frames > 0)
                pa_stream_write(m_stream, data, pulled.frames * frameBytes, nullptr, 0, PA_SEEK_RELATIVE);
            else
                pa_stream_cancel_write(m_stream);
            m_written += pulled.frames;
            bytes -= std::min(bytes, want * frameBytes);
            if (pulled.ended) {
                // The end: a drain plays what is queued even if it is shorter than the prebuffer.
                if (m_played.begun())
                    updateHeard();
                m_ended = true;
                m_tailHeard = m_heard;
                m_tailFrom = pa_rtclock_now();
                m_drain = pa_stream_drain(m_stream, &PulseBackend::onDrained, this);
                return;
            }
            if (pulled.frames < want || want == 0) {
                // Caught up with the source's data: the server plays out what it has meanwhile.
                refillIn(kRetry);
                return;
            }
        }
    }

    static void onContextState(pa_context*, void* self)
    {
        pa_threaded_mainloop_signal(static_cast<PulseBackend*>(self)->m_loop, 0);
    }

    static void onStreamState(pa_stream* stream, void* me)
    {
        auto* self = static_cast<PulseBackend*>(me);
        if (pa_stream_get_state(stream) == PA_STREAM_READY && self->m_running && self->m_written == 0 &&
            !self->m_ended && !self->m_played.corked())
            self->beginPlaying();
        pa_threaded_mainloop_signal(self->m_loop, 0);
    }

    static void onWritable(pa_stream*, std::size_t bytes, void* me) { static_cast<PulseBackend*>(me)->fill(bytes); }

    static void onRefill(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* me)
    {
        auto* self = static_cast<PulseBackend*>(me);
        if (self->m_stream && pa_stream_get_state(self->m_stream) == PA_STREAM_READY)
            self->fill(pa_stream_writable_size(self->m_stream));
    }

    static void onDrained(pa_stream*, int, void* me)
    {
        auto* self = static_cast<PulseBackend*>(me);
        if (self->m_drain)
            pa_operation_unref(self->m_drain);
        self->m_drain = nullptr;
    }

    StreamFormat m_format;
    FrameSource& m_source;
    pa_sample_spec m_spec{};
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    pa_operation* m_drain = nullptr;
    pa_time_event* m_refill = nullptr;
    // All below under the main loop's lock.
    bool m_running = false;
    bool m_ended = false;
    std::uint64_t m_written = 0;  // frames handed to the current stream
    std::uint64_t m_heard = 0;
    std::uint64_t m_tailHeard = 0;  // heard at the last write, or when paused since
    pa_usec_t m_tailFrom = 0;       // when the last write was made, or when resumed since
    PlayedTime m_played;            // from the stream's first uncork, less its time corked
};

}  // namespace

std::unique_ptr<Backend> openPulseBackend(const StreamFormat& format, FrameSource& source, std::string& why)
{
    auto backend = std::make_unique<PulseBackend>(format, source);
    if (!backend->open(why))
        return nullptr;
    return backend;
}

}  // namespace tarvelo::waveout
