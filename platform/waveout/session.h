#pragma once
// One open output: the written buffer, its render chain, its backend and the position rules.
//
// Locking: calls from the caller's thread serialise on m_control and may wait for the backend
// (its stop and pause return only when the backend thread is out of the way). The backend
// thread takes only m_render, which the caller's thread holds just long enough to change what
// the chain reads; so the backend thread never waits for the caller's thread to do anything,
// and once reset, unprepare or close have returned the buffer is not read again.

#include "platform/waveout/backend.h"
#include "platform/waveout/render_chain.h"
#include "platform/waveout/waveout.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace tarvelo::waveout {

class Session final : public FrameSource {
public:
    using BackendOpener = std::function<std::unique_ptr<Backend>(const StreamFormat&, FrameSource&, std::string&)>;

    // Null with `why` set when no backend could be opened.
    static std::unique_ptr<Session> open(const WAVEFORMATEX& format, const BackendOpener& opener, std::string& why);
    ~Session() override;

    MMRESULT prepare(WAVEHDR* header, UINT size);
    MMRESULT unprepare(WAVEHDR* header, UINT size);
    MMRESULT write(WAVEHDR* header, UINT size);
    MMRESULT pause();
    MMRESULT restart();
    MMRESULT reset();
    // Answers in the requested type (ms, samples or bytes; bytes for any other), or, with
    // `forceType`, in exactly that type whatever it is (bytes as the value). Fails with
    // WAVERR_OUTPUTLOST once the output has gone from under a playing buffer.
    MMRESULT position(MMTIME* time, UINT size, UINT forceType = 0);
    // Succeeds, releasing the backend, unless a written buffer is still playing.
    MMRESULT close();

    // Rate and pitch take effect from the next write, and only from 1/8 to 8 (0x2000 to 0x80000):
    // anything else is refused with MMSYSERR_INVALPARAM. Volume takes effect from the next frames
    // rendered (what the output has queued keeps its level).
    MMRESULT setRate(DWORD rate);
    MMRESULT setPitch(DWORD pitch);
    MMRESULT setVolume(DWORD volume);
    DWORD rate() const { return m_rate; }
    DWORD pitch() const { return m_pitch; }
    DWORD volume() const { return m_volume; }

    bool paused() const { return m_paused; }
    Backend& backend() { return *m_backend; }

    Pulled pull(float* out, std::size_t frames) override;

private:
    enum class State { Idle, Playing, Finished };

    explicit Session(const WAVEFORMATEX& format);
    std::uint64_t heardBytes();  // updates m_state when the buffer has played out
    bool lostOutput();
    void forgetBuffer();
    void shutdown();

    std::mutex m_control;
    std::mutex m_render;
    WAVEFORMATEX m_format;
    RenderChain m_chain;           // under m_render
    bool m_readable = false;       // under m_render: whether pull() may read the buffer
    BufferFill* m_fill = nullptr;  // the written buffer's, while it is still being filled
    std::unique_ptr<Backend> m_backend;

    State m_state = State::Idle;
    WAVEHDR* m_header = nullptr;  // the written header, until reset or unprepare
    DWORD m_length = 0;           // bytes of the written buffer
    std::uint64_t m_lastBytes = 0;
    std::uint64_t m_frozenBytes = 0;
    bool m_paused = false;
    bool m_backendStarted = false;
    DWORD m_rate = 0x10000;
    DWORD m_pitch = 0x10000;
    DWORD m_volume = 0xFFFFFFFF;
};

}  // namespace tarvelo::waveout
