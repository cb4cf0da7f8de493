// ALSA through libasound's "default" device. Only the backend's own thread touches the device;
// the caller's thread posts a command and waits for the thread to carry it out.

#include "platform/waveout/backend.h"
#include "platform/waveout/stream_clock.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvelo::waveout {

namespace {

constexpr unsigned kLatencyUs = 40000;
constexpr auto kDrainPoll = std::chrono::milliseconds(5);

// The stream clock's time: microseconds of the monotonic clock.
std::uint64_t nowUsec()
{
    return std::uint64_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// libasound writes every step of a failed open to stderr ("ALSA lib conf.c: ..."), eight lines
// for a machine without a card; the reason that the caller shows is the one report.
void ignoreLibraryReport(const char*, int, const char*, int, const char*, ...) {}

void quietLibraryReports()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(&ignoreLibraryReport); });
}

class AlsaBackend final : public Backend {
public:
    AlsaBackend(const StreamFormat& format, FrameSource& source) : m_format(format), m_source(source) {}

    ~AlsaBackend() override
    {
        if (m_thread.joinable()) {
            post(Command::Quit);
            m_thread.join();
        }
        if (m_pcm)
            snd_pcm_close(m_pcm);
    }

    bool open(std::string& why)
    {
        quietLibraryReports();
        int err = snd_pcm_open(&m_pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
        if (err < 0) {
            m_pcm = nullptr;
            why = std::string("default device: ") + snd_strerror(err);
            return false;
        }
        err = snd_pcm_set_params(m_pcm, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED, m_format.channels,
                                 m_format.frameRate, 1, kLatencyUs);
        if (err < 0) {
            why = std::string("default device refuses the format: ") + snd_strerror(err);
            return false;
        }
        snd_pcm_uframes_t bufferSize = 0, periodSize = 0;
        snd_pcm_get_params(m_pcm, &bufferSize, &periodSize);
        m_period = periodSize ? periodSize : 512;
        snd_pcm_hw_params_t* hw;
        snd_pcm_hw_params_alloca(&hw);
        m_canPause = snd_pcm_hw_params_current(m_pcm, hw) == 0 && snd_pcm_hw_params_can_pause(hw);
        m_thread = std::thread([this] { run(); });
        return true;
    }

    const char* name() const override { return "alsa"; }
    void start() override { post(Command::Start); }
    void pause() override { post(Command::Pause); }
    void resume() override { post(Command::Resume); }
    void stop() override { post(Command::Stop); }

    std::uint64_t heardFrames() override
    {
        std::lock_guard lock(m_mutex);
        return m_heard;
    }

    bool broken() override { return m_broken; }

private:
    enum class Command { Start, Pause, Resume, Stop, Quit };

    void post(Command command)
    {
        std::unique_lock lock(m_mutex);
        m_command = command;
        const unsigned ticket = ++m_posted;
        m_wake.notify_all();
        m_done.wait(lock, [&] { return m_carriedOut >= ticket; });
    }

    // On the thread, under m_mutex.
    void carryOut(Command command)
    {
        switch (command) {
        case Command::Start:
            snd_pcm_drop(m_pcm);
            snd_pcm_prepare(m_pcm);
            m_pulled = m_heard = 0;
            m_running = true;
            m_paused = m_ended = false;
            m_tail.reset();
            break;
        case Command::Pause:
            if (!m_running || m_paused)
                break;
            m_paused = true;
            m_tail.cork(nowUsec());
            updateHeard();
            if (m_canPause && snd_pcm_state(m_pcm) == SND_PCM_STATE_RUNNING) {
                snd_pcm_pause(m_pcm, 1);
            } else {
                // A device that cannot pause loses what it had queued; count from what was heard.
                snd_pcm_drop(m_pcm);
                m_pulled = m_heard;
                m_dropped = true;
            }
            break;
        case Command::Resume:
            if (!m_running || !m_paused)
                break;
            m_paused = false;
            m_tail.uncork(nowUsec());
            if (m_dropped)
                snd_pcm_prepare(m_pcm);
            else if (snd_pcm_state(m_pcm) == SND_PCM_STATE_PAUSED)
                snd_pcm_pause(m_pcm, 0);
            m_dropped = false;
            break;
        case Command::Stop:
            m_running = false;
            m_tail.reset();
            snd_pcm_drop(m_pcm);
            m_pulled = m_heard = 0;
            break;
        case Command::Quit:
            m_running = false;
            m_quit = true;
            snd_pcm_drop(m_pcm);
            break;
        }
    }

    void updateHeard()
    {
        snd_pcm_sframes_t delay = 0;
        const bool playing =
            snd_pcm_state(m_pcm) == SND_PCM_STATE_RUNNING || snd_pcm_state(m_pcm) == SND_PCM_STATE_PAUSED;
        if (!playing || snd_pcm_delay(m_pcm, &delay) < 0)
            delay = m_ended ? 0 : std::int64_t(m_pulled - m_heard);
        const std::uint64_t heard =
            delay > 0 ? m_pulled - std::min<std::uint64_t>(std::uint64_t(delay), m_pulled) : m_pulled;
        m_heard = std::max(m_heard, heard);
        // PipeWire behind the pulse plugin leaves an emptied stream's delay standing at its
        // last value, short of the end for as long as the stream lives: from the last write
        // on, what is queued plays out in real time.
        if (m_tail.begun())
            m_heard = std::max(m_heard,
                               m_tailHeard + mostHeard(m_tail, m_pulled - m_tailHeard, nowUsec(), m_format.frameRate));
    }

    void writeOut(const float* frames, std::size_t count)
    {
        while (count > 0) {
            const snd_pcm_sframes_t n = snd_pcm_writei(m_pcm, frames, count);
            if (n < 0) {
                // An underrun or a suspend is recovered from; anything else (the pulse plugin's
                // server gone, a card unplugged) takes no more sound, and the buffer would
                // never end.
                if (snd_pcm_recover(m_pcm, int(n), 1) < 0) {
                    m_broken = true;
                    return;
                }
                continue;
            }
            frames += std::size_t(n) * m_format.channels;
            count -= std::size_t(n);
        }
    }

    void run()
    {
        std::vector<float> buffer(m_period * m_format.channels);
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            if (m_carriedOut < m_posted) {
                carryOut(m_command);
                m_carriedOut = m_posted;
                m_done.notify_all();
                continue;
            }
            if (!m_running || m_paused || m_broken) {
                m_wake.wait(lock);
                continue;
            }
            if (m_ended) {
                updateHeard();
                if (m_heard < m_pulled)
                    m_wake.wait_for(lock, kDrainPoll);
                else
                    m_wake.wait(lock);
                continue;
            }
            const Pulled pulled = m_source.pull(buffer.data(), m_period);
            m_ended = pulled.ended;
            lock.unlock();
            if (pulled.frames > 0)
                writeOut(buffer.data(), pulled.frames);
            if (pulled.ended)
                snd_pcm_start(m_pcm);  // a tail shorter than the start threshold
            lock.lock();
            m_pulled += pulled.frames;
            updateHeard();
            if (pulled.ended) {
                m_tailHeard = m_heard;
                m_tail.reset();
                m_tail.begin(nowUsec());
            }
            // Caught up with the data: the device plays out what it has while more comes in.
            if (!pulled.ended && pulled.frames < m_period)
                m_wake.wait_for(lock, kDrainPoll);
        }
    }

    StreamFormat m_format;
    FrameSource& m_source;
    snd_pcm_t* m_pcm = nullptr;
    std::size_t m_period = 512;
    bool m_canPause = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Command m_command = Command::Stop;
    unsigned m_posted = 0;
    unsigned m_carriedOut = 0;
    bool m_quit = false;
    bool m_running = false;
    bool m_paused = false;
    bool m_ended = false;
    bool m_dropped = false;
    std::atomic<bool> m_broken = false;
    std::uint64_t m_pulled = 0;
    std::uint64_t m_heard = 0;
    // From the last write on, the tail is timed on the clock: what was heard then, and the
    // time played since (begun at the last write, corked while paused).
    std::uint64_t m_tailHeard = 0;
    PlayedTime m_tail;
    std::thread m_thread;
};

}  // namespace

std::unique_ptr<Backend> openAlsaBackend(const StreamFormat& format, FrameSource& source, std::string& why)
{
    auto backend = std::make_unique<AlsaBackend>(format, source);
    if (!backend->open(why))
        return nullptr;
    return backend;
}

}  // namespace tarvelo::waveout
