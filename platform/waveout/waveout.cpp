// The interface functions: handle bookkeeping, argument checks and the test device's hooks
// around the sessions, which do the work.

#include "platform/waveout/waveout.h"

#include "platform/waveout/device_caps.h"
#include "platform/waveout/error_text.h"
#include "platform/waveout/pcm_format.h"
#include "platform/waveout/session.h"
#include "platform/waveout/test_device_hooks.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

using tarvelo::waveout::Call;
using tarvelo::waveout::Session;
namespace detail = tarvelo::waveout::detail;

namespace {

constexpr DWORD WAVE_FORMAT_QUERY = 0x0001;
constexpr DWORD CALLBACK_TYPEMASK = 0x00070000;

struct OpenSession {
    std::shared_ptr<Session> session;
    bool onTestDevice;
};

std::mutex g_mutex;
std::map<HWAVEOUT, OpenSession> g_sessions;
std::string g_lastOpenError;
std::uintptr_t g_nextHandle = 1;

// A handle is a number, never a pointer the caller could get wrong into our memory.
OpenSession find(HWAVEOUT handle) {
    std::lock_guard lock(g_mutex);
    const auto it = g_sessions.find(handle);
    return it == g_sessions.end() ? OpenSession{} : it->second;
}

// The session behind a handle, after the test device (if it is the session's, or the handle
// is no session's) has logged the call and had its chance to fail it.
struct Target {
    std::shared_ptr<Session> session;
    std::optional<MMRESULT> scripted;
};

Target target(HWAVEOUT handle, Call call) {
    OpenSession open = find(handle);
    Target t{open.session, std::nullopt};
    if (!open.session || open.onTestDevice) t.scripted = detail::interceptTestCall(call);
    return t;
}

template <typename Operation>
MMRESULT onSession(HWAVEOUT handle, Call call, Operation operation) {
    const Target t = target(handle, call);
    if (t.scripted) return *t.scripted;
    if (!t.session) return MMSYSERR_INVALHANDLE;
    return operation(*t.session);
}

}  // namespace

namespace tarvelo::waveout {

std::string lastOpenError() {
    std::lock_guard lock(g_mutex);
    return g_lastOpenError;
}

namespace detail {

void closeTestDeviceSessions() {
    std::vector<std::shared_ptr<Session>> closing;
    {
        std::lock_guard lock(g_mutex);
        for (auto it = g_sessions.begin(); it != g_sessions.end();) {
            if (it->second.onTestDevice) {
                closing.push_back(it->second.session);
                it = g_sessions.erase(it);
            } else {
                ++it;
            }
        }
    }
    closing.clear();  // outside the lock: a session's end waits for its backend
}

}  // namespace detail

}  // namespace tarvelo::waveout

MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR, DWORD_PTR, DWORD fdwOpen) {
    const bool testDevice = detail::testDeviceInstalled();
    if (testDevice)
        if (const auto scripted = detail::interceptTestCall(Call::Open)) return *scripted;
    if (uDeviceID != WAVE_MAPPER && uDeviceID != 0) return MMSYSERR_BADDEVICEID;
    if (!pwfx) return MMSYSERR_INVALPARAM;
    // Only polling: a callback of any kind would never be called.
    if (fdwOpen & CALLBACK_TYPEMASK) return MMSYSERR_INVALFLAG;
    if (!tarvelo::waveout::isPlayableFormat(*pwfx)) return WAVERR_BADFORMAT;
    if (fdwOpen & WAVE_FORMAT_QUERY) return MMSYSERR_NOERROR;
    if (!phwo) return MMSYSERR_INVALPARAM;

    std::string why;
    auto session = Session::open(*pwfx, testDevice ? detail::testDeviceOpener() : tarvelo::waveout::openConfiguredBackend, why);
    std::lock_guard lock(g_mutex);
    g_lastOpenError = session ? std::string() : why;
    if (!session) return MMSYSERR_NODRIVER;
    if (testDevice) detail::adoptTestSession(session.get());
    const auto handle = reinterpret_cast<HWAVEOUT>(g_nextHandle++);
    g_sessions[handle] = OpenSession{std::shared_ptr<Session>(std::move(session)), testDevice};
    *phwo = handle;
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT hwo) {
    const Target t = target(hwo, Call::Close);
    if (t.scripted) return *t.scripted;
    if (!t.session) return MMSYSERR_INVALHANDLE;
    const MMRESULT result = t.session->close();
    if (result != MMSYSERR_NOERROR) return result;
    {
        std::lock_guard lock(g_mutex);
        g_sessions.erase(hwo);
    }
    detail::forgetTestSession(t.session.get());
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh) {
    return onSession(hwo, Call::Prepare, [&](Session& s) { return s.prepare(pwh, cbwh); });
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh) {
    return onSession(hwo, Call::Unprepare, [&](Session& s) { return s.unprepare(pwh, cbwh); });
}

MMRESULT waveOutWrite(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh) {
    return onSession(hwo, Call::Write, [&](Session& s) { return s.write(pwh, cbwh); });
}

MMRESULT waveOutPause(HWAVEOUT hwo) {
    return onSession(hwo, Call::Pause, [](Session& s) { return s.pause(); });
}

MMRESULT waveOutRestart(HWAVEOUT hwo) {
    // The test device scripts no restart: the player never calls it.
    const OpenSession open = find(hwo);
    return open.session ? open.session->restart() : MMSYSERR_INVALHANDLE;
}

MMRESULT waveOutReset(HWAVEOUT hwo) {
    return onSession(hwo, Call::Reset, [](Session& s) { return s.reset(); });
}

MMRESULT waveOutGetPosition(HWAVEOUT hwo, MMTIME* pmmt, UINT cbmmt) {
    const OpenSession open = find(hwo);
    const UINT forced = open.onTestDevice ? detail::testDevicePositionType() : 0;
    return onSession(hwo, Call::Position, [&](Session& s) { return s.position(pmmt, cbmmt, forced); });
}

MMRESULT waveOutGetDevCapsW(UINT_PTR uDeviceID, WAVEOUTCAPSW* pwoc, UINT cbwoc) {
    const bool testDevice = detail::testDeviceInstalled();
    if (testDevice)
        if (const auto scripted = detail::interceptTestCall(Call::Caps)) return *scripted;
    if (uDeviceID != UINT_PTR(WAVE_MAPPER) && uDeviceID != UINT_PTR(-1) && uDeviceID != 0)
        return MMSYSERR_BADDEVICEID;
    if (!pwoc || cbwoc != sizeof(WAVEOUTCAPSW)) return MMSYSERR_INVALPARAM;
    *pwoc = testDevice ? detail::testDeviceCaps() : tarvelo::waveout::configuredCaps();
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetErrorTextW(MMRESULT mmrError, WCHAR* pszText, UINT cchText) {
    if (detail::testDeviceInstalled())
        if (const auto scripted = detail::interceptTestCall(Call::ErrorText)) return *scripted;
    // A failed open's sentence names what was tried, so the user sees why there is no sound.
    const std::u16string failedOpen =
        mmrError == MMSYSERR_NODRIVER ? tarvelo::waveout::utf16FromUtf8(tarvelo::waveout::lastOpenError()) : u"";
    const char16_t* text = failedOpen.empty() ? tarvelo::waveout::errorText(mmrError) : failedOpen.c_str();
    if (!text) return MMSYSERR_BADERRNUM;
    if (!pszText || cchText == 0) return MMSYSERR_INVALPARAM;
    const std::u16string_view view(text);
    const std::size_t n = std::min<std::size_t>(view.size(), cchText - 1);
    std::copy_n(view.begin(), n, pszText);
    pszText[n] = 0;
    return MMSYSERR_NOERROR;
}

namespace {

template <typename Set>
MMRESULT setting(HWAVEOUT hwo, Call call, DWORD value, Set set) {
    const MMRESULT result = onSession(hwo, call, [&](Session& s) { return set(s, value); });
    if (result == MMSYSERR_NOERROR && find(hwo).onTestDevice) detail::noteTestSetting(call, value);
    return result;
}

template <typename Get>
MMRESULT reading(HWAVEOUT hwo, Call call, DWORD* out, Get get) {
    return onSession(hwo, call, [&](Session& s) {
        if (!out) return MMSYSERR_INVALPARAM;
        *out = get(s);
        return MMSYSERR_NOERROR;
    });
}

}  // namespace

MMRESULT waveOutSetPlaybackRate(HWAVEOUT hwo, DWORD dwRate) {
    return setting(hwo, Call::Rate, dwRate, [](Session& s, DWORD v) { return s.setRate(v); });
}
MMRESULT waveOutGetPlaybackRate(HWAVEOUT hwo, DWORD* pdwRate) {
    return reading(hwo, Call::Rate, pdwRate, [](Session& s) { return s.rate(); });
}
MMRESULT waveOutSetPitch(HWAVEOUT hwo, DWORD dwPitch) {
    return setting(hwo, Call::Pitch, dwPitch, [](Session& s, DWORD v) { return s.setPitch(v); });
}
MMRESULT waveOutGetPitch(HWAVEOUT hwo, DWORD* pdwPitch) {
    return reading(hwo, Call::Pitch, pdwPitch, [](Session& s) { return s.pitch(); });
}
MMRESULT waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume) {
    return setting(hwo, Call::Volume, dwVolume, [](Session& s, DWORD v) { return s.setVolume(v); });
}
MMRESULT waveOutGetVolume(HWAVEOUT hwo, DWORD* pdwVolume) {
    return reading(hwo, Call::Volume, pdwVolume, [](Session& s) { return s.volume(); });
}
