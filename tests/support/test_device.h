#pragma once
// A device for tests: while one of these is alive, WAVE_MAPPER opens it instead of a real
// backend. Its clock is manual (frames are heard only when advance() is called) and any call
// can be made to fail with a chosen code, so every failure path of a caller can be driven.

#include "platform/waveout/device_seam.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tarvelo::waveout {

class TestDevice final : private DeviceSeam {
public:
    TestDevice();            // installs itself; at most one at a time
    ~TestDevice() override;  // uninstalls; sessions still open on it are closed silently
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    // The next `times` calls of `call` fail with `code` (and have no effect).
    void failNext(Call call, MMRESULT code, int times = 1);
    // Every call of `call` fails with `code` until clearFailures().
    void failAlways(Call call, MMRESULT code);
    void clearFailures();

    // Moves the manual clock: each open session renders and "hears" this much time
    // of output (honouring pause, rate and the end of the written buffer).
    void advance(std::chrono::milliseconds elapsed);

    // Whether a session whose buffer is still being filled is waited for when the clock
    // catches up with the filling (the default: a test's clock jumps, where a real one runs
    // slower than any disk), or heard as a real device would hear a disk that falls behind:
    // silence, for which no frame of the buffer counts as heard.
    void setWaitsForData(bool waits);

    // The newest open session's output reports this many frames heard from now on, whatever
    // its clock says, as a sound server's clock may run ahead of what was played or step
    // back; nullopt returns it to its own count.
    void scriptHeard(std::optional<std::uint64_t> frames);

    // The MMTIME type that waveOutGetPosition answers in (TIME_MS by default;
    // TIME_BYTES, TIME_SAMPLES, or any other value to present an odd device).
    void setPositionType(UINT type);
    // The capability record this device reports (all three bits and MM_MICROSOFT by default).
    void setSupport(DWORD dwSupport);
    void setMid(WORD wMid);

    // Every call that reached the device, in order, failed ones included.
    const std::vector<Call>& calls() const;
    int count(Call call) const;
    void clearCalls();

    // What the last successful set-calls passed.
    DWORD lastRate() const;
    DWORD lastPitch() const;
    DWORD lastVolume() const;

    // Sessions currently open on this device, and whether the newest one is paused.
    int openSessions() const;
    bool paused() const;
    // All frames the newest open session has produced so far, as float samples interleaved by
    // channel (what a listener would have heard). Empty without an open session.
    std::vector<float> heard() const;

    struct State;

private:
    std::optional<MMRESULT> observe(Call call) override;
    std::unique_ptr<Backend> openBackend(const StreamFormat& format, FrameSource& source, std::string& why) override;
    WAVEOUTCAPSW caps() override;
    UINT positionType() override;
    void noteSetting(Call call, DWORD value) override;

    std::unique_ptr<State> m_state;
};

}  // namespace tarvelo::waveout
