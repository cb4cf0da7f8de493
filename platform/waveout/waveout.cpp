// The interface functions: handle bookkeeping and argument checks around the sessions, which do
// the work, and the device seam's look at each call while one is installed.

#include "platform/waveout/waveout.h"

#include "platform/waveout/device_caps.h"
#include "platform/waveout/device_seam.h"
#include "platform/waveout/error_text.h"
#include "platform/waveout/pcm_format.h"
#include "platform/waveout/session.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

using tarvelo::waveout::Call;
using tarvelo::waveout::DeviceSeam;
using tarvelo::waveout::FrameSource;
using tarvelo::waveout::Session;
using tarvelo::waveout::StreamFormat;

namespace {

constexpr DWORD WAVE_FORMAT_QUERY = 0x0001;
constexpr DWORD CALLBACK_TYPEMASK = 0x00070000;

struct OpenSession {
    std::shared_ptr<Session> session;
    bool throughSeam;
};

std::mutex g_mutex;
std::map<HWAVEOUT, OpenSession> g_sessions;
std::string g_lastOpenError;
std::uintptr_t g_nextHandle = 1;

std::mutex g_seamMutex;
DeviceSeam* g_seam = nullptr;

// The installed seam, held for the length of one interface call, so that uninstalling it waits
// until the call is done with it.
class SeamInUse {
public:
    SeamInUse() : m_lock(g_seamMutex), m_seam(g_seam)
    {
        if (!m_seam)
            m_lock.unlock();  // the configured output may take its time: hold nothing
    }
    explicit operator bool() const { return m_seam != nullptr; }
    DeviceSeam* operator->() const { return m_seam; }
    DeviceSeam* get() const { return m_seam; }
    std::optional<MMRESULT> observe(Call call) const { return m_seam ? m_seam->observe(call) : std::nullopt; }

private:
    std::unique_lock<std::mutex> m_lock;
    DeviceSeam* m_seam;
};

// A handle is a number, never a pointer the caller could get wrong into our memory.
OpenSession find(HWAVEOUT handle)
{
    std::lock_guard lock(g_mutex);
    const auto it = g_sessions.find(handle);
    return it == g_sessions.end() ? OpenSession{} : it->second;
}

// Runs `operation` on the session behind a handle, with the seam it was opened through (null
// for the configured output), after that seam (or the installed one, when the handle is no
// session's) has seen the call and had its chance to fail it.
template <typename Operation>
MMRESULT onSession(HWAVEOUT handle, Call call, Operation operation)
{
    const SeamInUse seam;
    const OpenSession open = find(handle);
    if (!open.session || open.throughSeam)
        if (const auto failed = seam.observe(call))
            return *failed;
    if (!open.session)
        return MMSYSERR_INVALHANDLE;
    return operation(*open.session, open.throughSeam ? seam.get() : nullptr);
}

}  // namespace

namespace tarvelo::waveout {

std::string lastOpenError()
{
    std::lock_guard lock(g_mutex);
    return g_lastOpenError;
}

void installDeviceSeam(DeviceSeam* seam)
{
    std::lock_guard seamLock(g_seamMutex);
    std::vector<std::shared_ptr<Session>> closing;
    {
        std::lock_guard lock(g_mutex);
        for (auto it = g_sessions.begin(); it != g_sessions.end();) {
            if (it->second.throughSeam) {
                closing.push_back(it->second.session);
                it = g_sessions.erase(it);
            } else {
                ++it;
            }
        }
    }
    closing.clear();  // outside the sessions' lock: a session's end waits for its backend
    g_seam = seam;
}

}  // namespace tarvelo::waveout

MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR, DWORD_PTR, DWORD fdwOpen)
{
    const SeamInUse seam;
    if (const auto failed = seam.observe(Call::Open))
        return *failed;
    if (uDeviceID != WAVE_MAPPER && uDeviceID != 0)
        return MMSYSERR_BADDEVICEID;
    if (!pwfx)
        return MMSYSERR_INVALPARAM;
    // Only polling: a callback of any kind would never be called.
    if (fdwOpen & CALLBACK_TYPEMASK)
        return MMSYSERR_INVALFLAG;
    if (!tarvelo::waveout::isPlayableFormat(*pwfx))
        return WAVERR_BADFORMAT;
    if (fdwOpen & WAVE_FORMAT_QUERY)
        return MMSYSERR_NOERROR;
    if (!phwo)
        return MMSYSERR_INVALPARAM;

    std::string why;
    const auto throughSeam = [&seam](const StreamFormat& format, FrameSource& source, std::string& reason) {
        return seam->openBackend(format, source, reason);
    };
    auto session = seam ? Session::open(*pwfx, throughSeam, why)
                        : Session::open(*pwfx, tarvelo::waveout::openConfiguredBackend, why);
    std::lock_guard lock(g_mutex);
    g_lastOpenError = session ? std::string() : why;
    if (!session)
        return MMSYSERR_NODRIVER;
    const auto handle = reinterpret_cast<HWAVEOUT>(g_nextHandle++);
    g_sessions[handle] = OpenSession{std::shared_ptr<Session>(std::move(session)), bool(seam)};
    *phwo = handle;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT hwo)
{
    return onSession(hwo, Call::Close, [hwo](Session& s, DeviceSeam*) {
        const MMRESULT result = s.close();
        if (result != MMSYSERR_NOERROR)
            return result;
        std::lock_guard lock(g_mutex);
        g_sessions.erase(hwo);
        return MMSYSERR_NOERROR;
    });
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh)
{
    return onSession(hwo, Call::Prepare, [&](Session& s, DeviceSeam*) { return s.prepare(pwh, cbwh); });
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh)
{
    return onSession(hwo, Call::Unprepare, [&](Session& s, DeviceSeam*) { return s.unprepare(pwh, cbwh); });
}

MMRESULT waveOutWrite(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh)
{
    return onSession(hwo, Call::Write, [&](Session& s, DeviceSeam*) { return s.write(pwh, cbwh); });
}

MMRESULT waveOutPause(HWAVEOUT hwo)
{
    return onSession(hwo, Call::Pause, [](Session& s, DeviceSeam*) { return s.pause(); });
}

MMRESULT waveOutRestart(HWAVEOUT hwo)
{
    // No seam sees a restart: the player never calls it.
    const OpenSession open = find(hwo);
    return open.session ? open.session->restart() : MMSYSERR_INVALHANDLE;
}

MMRESULT waveOutReset(HWAVEOUT hwo)
{
    return onSession(hwo, Call::Reset, [](Session& s, DeviceSeam*) { return s.reset(); });
}

MMRESULT waveOutGetPosition(HWAVEOUT hwo, MMTIME* pmmt, UINT cbmmt)
{
    return onSession(hwo, Call::Position, [&](Session& s, DeviceSeam* seam) {
        return s.position(pmmt, cbmmt, seam ? seam->positionType() : 0);
    });
}

MMRESULT waveOutGetDevCapsW(UINT_PTR uDeviceID, WAVEOUTCAPSW* pwoc, UINT cbwoc)
{
    const SeamInUse seam;
    if (const auto failed = seam.observe(Call::Caps))
        return *failed;
    if (uDeviceID != UINT_PTR(WAVE_MAPPER) && uDeviceID != UINT_PTR(-1) && uDeviceID != 0)
        return MMSYSERR_BADDEVICEID;
    if (!pwoc || cbwoc != sizeof(WAVEOUTCAPSW))
        return MMSYSERR_INVALPARAM;
    *pwoc = seam ? seam->caps() : tarvelo::waveout::configuredCaps();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetErrorTextW(MMRESULT mmrError, WCHAR* pszText, UINT cchText)
{
    if (const auto failed = SeamInUse().observe(Call::ErrorText))
        return *failed;
    // A failed open's sentence names what was tried, so the user sees why there is no sound.
    const std::u16string failedOpen =
        mmrError == MMSYSERR_NODRIVER ? tarvelo::waveout::utf16FromUtf8(tarvelo::waveout::lastOpenError()) : u"";
    const char16_t* text = failedOpen.empty() ? tarvelo::waveout::errorText(mmrError) : failedOpen.c_str();
    if (!text)
        return MMSYSERR_BADERRNUM;
    if (!pszText || cchText == 0)
        return MMSYSERR_INVALPARAM;
    const std::u16string_view view(text);
    const std::size_t n = std::min<std::size_t>(view.size(), cchText - 1);
    std::copy_n(view.begin(), n, pszText);
    pszText[n] = 0;
    return MMSYSERR_NOERROR;
}

namespace {

template <typename Set>
MMRESULT setting(HWAVEOUT hwo, Call call, DWORD value, Set set)
{
    return onSession(hwo, call, [&](Session& s, DeviceSeam* seam) {
        const MMRESULT result = set(s, value);
        if (result == MMSYSERR_NOERROR && seam)
            seam->noteSetting(call, value);
        return result;
    });
}

template <typename Get>
MMRESULT reading(HWAVEOUT hwo, Call call, DWORD* out, Get get)
{
    return onSession(hwo, call, [&](Session& s, DeviceSeam*) {
        if (!out)
            return MMSYSERR_INVALPARAM;
        *out = get(s);
        return MMSYSERR_NOERROR;
    });
}

}  // namespace

MMRESULT waveOutSetPlaybackRate(HWAVEOUT hwo, DWORD dwRate)
{
    return setting(hwo, Call::Rate, dwRate, [](Session& s, DWORD v) { return s.setRate(v); });
}
MMRESULT waveOutGetPlaybackRate(HWAVEOUT hwo, DWORD* pdwRate)
{
    return reading(hwo, Call::Rate, pdwRate, [](Session& s) { return s.rate(); });
}
MMRESULT waveOutSetPitch(HWAVEOUT hwo, DWORD dwPitch)
{
    return setting(hwo, Call::Pitch, dwPitch, [](Session& s, DWORD v) { return s.setPitch(v); });
}
MMRESULT waveOutGetPitch(HWAVEOUT hwo, DWORD* pdwPitch)
{
    return reading(hwo, Call::Pitch, pdwPitch, [](Session& s) { return s.pitch(); });
}
MMRESULT waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume)
{
    return setting(hwo, Call::Volume, dwVolume, [](Session& s, DWORD v) { return s.setVolume(v); });
}
MMRESULT waveOutGetVolume(HWAVEOUT hwo, DWORD* pdwVolume)
{
    return reading(hwo, Call::Volume, pdwVolume, [](Session& s) { return s.volume(); });
}
