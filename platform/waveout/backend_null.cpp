// A silent sink that consumes frames in real time by the monotonic clock, so the player works
// fully on a machine without sound.

#include "platform/waveout/backend.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvelo::waveout {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTick = std::chrono::milliseconds(5);

class NullBackend final : public Backend {
public:
    NullBackend(const StreamFormat& format, FrameSource& source)
        : m_format(format), m_source(source), m_thread([this] { run(); })
    {}

    ~NullBackend() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    const char* name() const override { return "null"; }

    void start() override
    {
        std::lock_guard lock(m_mutex);
        m_running = true;
        m_paused = false;
        m_ended = false;
        m_consumed = 0;
        m_playedBefore = Clock::duration::zero();
        m_since = Clock::now();
        m_wake.notify_all();
    }

    void pause() override
    {
        std::lock_guard lock(m_mutex);
        if (!m_running || m_paused)
            return;
        consumeUpTo(Clock::now());
        m_playedBefore += Clock::now() - m_since;
        m_paused = true;
    }

    void resume() override
    {
        std::lock_guard lock(m_mutex);
        if (!m_running || !m_paused)
            return;
        m_paused = false;
        m_since = Clock::now();
        m_wake.notify_all();
    }

    void stop() override
    {
        std::lock_guard lock(m_mutex);
        m_running = false;
        m_consumed = 0;
    }

    std::uint64_t heardFrames() override
    {
        std::lock_guard lock(m_mutex);
        if (m_running && !m_paused)
            consumeUpTo(Clock::now());
        return m_consumed;
    }

private:
    // Under m_mutex, so stop() cannot return while a pull is under way.
    void consumeUpTo(Clock::time_point now)
    {
        if (m_ended)
            return;
        const auto played = m_playedBefore + (now - m_since);
        const auto due = std::uint64_t(std::chrono::duration<double>(played).count() * m_format.frameRate);
        while (m_consumed < due) {
            const std::size_t want = std::min<std::uint64_t>(due - m_consumed, 4096);
            m_scratch.resize(want * m_format.channels);
            const Pulled pulled = m_source.pull(m_scratch.data(), want);
            m_consumed += pulled.frames;
            if (pulled.ended) {
                m_ended = true;
                return;
            }
            if (pulled.frames < want) {
                // Caught up with the data: the time until more is in passes in silence.
                m_playedBefore = std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(double(m_consumed) / m_format.frameRate));
                m_since = now;
                return;
            }
        }
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            if (m_running && !m_paused && !m_ended) {
                consumeUpTo(Clock::now());
                m_wake.wait_for(lock, kTick);
            } else {
                m_wake.wait(lock);
            }
        }
    }

    StreamFormat m_format;
    FrameSource& m_source;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<float> m_scratch;
    bool m_quit = false;
    bool m_running = false;
    bool m_paused = false;
    bool m_ended = false;
    std::uint64_t m_consumed = 0;
    Clock::duration m_playedBefore{};
    Clock::time_point m_since{};
    std::thread m_thread;  // last: starts once everything above exists
};

}  // namespace

std::unique_ptr<Backend> openNullBackend(const StreamFormat& format, FrameSource& source, std::string&)
{
    return std::make_unique<NullBackend>(format, source);
}

}  // namespace tarvelo::waveout
