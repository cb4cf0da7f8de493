#include "platform/waveout/session.h"

#include "platform/waveout/buffer_fill.h"

#include <algorithm>

namespace tarvelo::waveout {

namespace {

// Zero (what a negative or tiny number converts to) cannot be played. Beyond 8 the stretcher
// no longer renders anything a listener could follow. Below 1/8 each block fed to the
// stretcher comes back as that many times its length at once: at 1/65536 one block is over a
// hundred million frames, gigabytes of memory and tens of seconds of work in the render thread.
bool playableSpeed(DWORD value)
{
    return value >= kSlowestSpeed && value <= kFastestSpeed;
}

double fromFixed(DWORD value)
{
    return value / 65536.0;
}

}  // namespace

Session::Session(const WAVEFORMATEX& format) : m_format(format), m_chain(format) {}

std::unique_ptr<Session> Session::open(const WAVEFORMATEX& format, const BackendOpener& opener, std::string& why)
{
    std::unique_ptr<Session> session(new Session(format));
    session->m_backend = opener(StreamFormat{format.nChannels, format.nSamplesPerSec}, *session, why);
    if (!session->m_backend)
        return nullptr;
    return session;
}

Session::~Session()
{
    shutdown();
}

void Session::shutdown()
{
    if (!m_backend)
        return;
    m_backend->stop();
    forgetBuffer();
    m_backend.reset();
}

void Session::forgetBuffer()
{
    m_fill = nullptr;
    std::lock_guard render(m_render);
    m_readable = false;
    m_chain.end();
}

Pulled Session::pull(float* out, std::size_t frames)
{
    std::lock_guard render(m_render);
    if (!m_readable)
        return {0, true};
    const std::size_t rendered = m_chain.render(out, frames);
    return {rendered, m_chain.exhausted()};
}

MMRESULT Session::prepare(WAVEHDR* header, UINT size)
{
    if (!header || size != sizeof(WAVEHDR))
        return MMSYSERR_INVALPARAM;
    if (!header->lpData && header->dwBufferLength > 0)
        return MMSYSERR_INVALPARAM;
    std::lock_guard control(m_control);
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT Session::unprepare(WAVEHDR* header, UINT size)
{
    if (!header || size != sizeof(WAVEHDR))
        return MMSYSERR_INVALPARAM;
    std::lock_guard control(m_control);
    if (header == m_header) {
        heardBytes();
        if (m_state == State::Playing && !lostOutput())
            return WAVERR_STILLPLAYING;
        m_backend->stop();
        m_backendStarted = false;
        forgetBuffer();
        m_header = nullptr;
        if (m_state == State::Playing)
            m_state = State::Idle;  // its output was lost
    }
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT Session::write(WAVEHDR* header, UINT size)
{
    if (!header || size != sizeof(WAVEHDR))
        return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & WHDR_PREPARED))
        return WAVERR_UNPREPARED;
    std::lock_guard control(m_control);
    heardBytes();
    // One buffer at a time: the player writes one per session.
    if (m_state == State::Playing)
        return WAVERR_STILLPLAYING;
    if (m_backendStarted)
        m_backend->stop();

    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    m_header = header;
    m_length = header->dwBufferLength;
    m_fill = bufferFillOf(header->lpData);
    m_lastBytes = m_frozenBytes = 0;
    m_state = State::Playing;
    {
        std::lock_guard render(m_render);
        m_chain.begin(header->lpData, m_length / m_format.nBlockAlign, fromFixed(m_rate), fromFixed(m_pitch), m_fill);
        m_chain.setVolume(m_volume);
        m_readable = true;
    }
    m_backendStarted = !m_paused;
    if (m_backendStarted)
        m_backend->start();
    return MMSYSERR_NOERROR;
}

MMRESULT Session::pause()
{
    std::lock_guard control(m_control);
    if (m_paused)
        return MMSYSERR_NOERROR;
    if (m_backendStarted)
        m_backend->pause();
    m_frozenBytes = heardBytes();
    m_paused = true;
    return MMSYSERR_NOERROR;
}

MMRESULT Session::restart()
{
    std::lock_guard control(m_control);
    if (!m_paused)
        return MMSYSERR_NOERROR;
    m_paused = false;
    if (m_state != State::Playing)
        return MMSYSERR_NOERROR;
    if (m_backendStarted) {
        m_backend->resume();
    } else {
        m_backendStarted = true;
        m_backend->start();
    }
    return MMSYSERR_NOERROR;
}

MMRESULT Session::reset()
{
    std::lock_guard control(m_control);
    m_backend->stop();
    m_backendStarted = false;
    forgetBuffer();
    if (m_header)
        m_header->dwFlags = (m_header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    m_header = nullptr;
    m_state = State::Idle;
    m_paused = false;
    m_lastBytes = m_frozenBytes = 0;
    return MMSYSERR_NOERROR;
}

bool Session::lostOutput()
{
    // A buffer whose output has gone would never end: it is reported, and may be let go.
    return m_state == State::Playing && m_backendStarted && m_backend->broken();
}

std::uint64_t Session::heardBytes()
{
    if (m_state == State::Idle)
        return 0;
    if (m_state == State::Finished)
        return m_length;
    if (!m_backendStarted)
        return 0;
    // Ask the backend first: it may need its thread, which may be waiting for m_render.
    const std::uint64_t heardOutput = m_backend->heardFrames();
    std::uint64_t sourceFrames;
    bool over;
    {
        std::lock_guard render(m_render);
        sourceFrames = m_chain.sourceFramesHeard(heardOutput);
        over = m_chain.exhausted() && heardOutput >= m_chain.renderedFrames();
    }
    if (over) {
        // A fill that stopped short (the file shrank under the read) ends the data there.
        if (m_fill && m_fill->complete())
            m_length = DWORD(std::min<std::uint64_t>(m_length, m_fill->filled()));
        m_fill = nullptr;
        m_state = State::Finished;
        if (m_header)
            m_header->dwFlags = (m_header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        return m_lastBytes = m_length;
    }
    // A sound server's clock can run early or late; what the caller sees never goes back.
    m_lastBytes = std::max(m_lastBytes, std::min<std::uint64_t>(sourceFrames * m_format.nBlockAlign, m_length));
    return m_lastBytes;
}

MMRESULT Session::position(MMTIME* time, UINT size, UINT forceType)
{
    if (!time || size != sizeof(MMTIME))
        return MMSYSERR_INVALPARAM;
    std::lock_guard control(m_control);
    if (lostOutput())
        return WAVERR_OUTPUTLOST;
    const std::uint64_t bytes = m_paused ? m_frozenBytes : heardBytes();
    const UINT type = forceType ? forceType : time->wType;
    time->wType = type;
    switch (type) {
    case TIME_MS:
        time->u.ms = DWORD(bytes * 1000 / m_format.nAvgBytesPerSec);
        break;
    case TIME_SAMPLES:
        time->u.sample = DWORD(bytes / m_format.nBlockAlign);
        break;
    default:
        if (!forceType)
            time->wType = TIME_BYTES;
        time->u.cb = DWORD(bytes);
        break;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT Session::close()
{
    std::lock_guard control(m_control);
    heardBytes();
    if (m_state == State::Playing && !lostOutput())
        return WAVERR_STILLPLAYING;
    shutdown();
    return MMSYSERR_NOERROR;
}

MMRESULT Session::setRate(DWORD rate)
{
    if (!playableSpeed(rate))
        return MMSYSERR_INVALPARAM;
    std::lock_guard control(m_control);
    m_rate = rate;
    return MMSYSERR_NOERROR;
}

MMRESULT Session::setPitch(DWORD pitch)
{
    if (!playableSpeed(pitch))
        return MMSYSERR_INVALPARAM;
    std::lock_guard control(m_control);
    m_pitch = pitch;
    return MMSYSERR_NOERROR;
}

MMRESULT Session::setVolume(DWORD volume)
{
    std::lock_guard control(m_control);
    m_volume = volume;
    std::lock_guard render(m_render);
    m_chain.setVolume(volume);
    return MMSYSERR_NOERROR;
}

}  // namespace tarvelo::waveout
