#pragma once
// The one place where a stand-in device plugs into the interface functions: while a seam is
// installed, WAVE_MAPPER opens through it instead of the configured output, and every call on
// such a session (and every call that names no session of ours) is shown to it first, so it can
// log the call or fail it. The product installs none.

#include "platform/waveout/backend.h"
#include "platform/waveout/waveout.h"

#include <memory>
#include <optional>
#include <string>

namespace tarvelo::waveout {

// The calls a seam sees. ErrorText is waveOutGetErrorTextW, which takes no handle: while a seam
// is installed it sees every lookup. waveOutRestart has none: the player never calls it.
enum class Call {
    Open,
    Prepare,
    Write,
    Pause,
    Position,
    Reset,
    Unprepare,
    Close,
    Caps,
    Rate,
    Pitch,
    Volume,
    ErrorText
};

// Called on the caller's thread, one call at a time; a seam must not call the interface back.
class DeviceSeam {
public:
    virtual ~DeviceSeam() = default;
    // Sees a call before it does anything. A code fails the call with it, and the call has no effect.
    virtual std::optional<MMRESULT> observe(Call call) = 0;
    // The output of a session opened through the seam; null with `why` set when it cannot open.
    virtual std::unique_ptr<Backend> openBackend(const StreamFormat& format, FrameSource& source, std::string& why) = 0;
    // What waveOutGetDevCapsW reports.
    virtual WAVEOUTCAPSW caps() = 0;
    // The MMTIME type that positions are answered in, whatever type the caller asked for.
    virtual UINT positionType() = 0;
    // A rate, pitch or volume that a session opened through the seam has taken.
    virtual void noteSetting(Call call, DWORD value) = 0;
};

// Installs `seam` (null: none). The sessions opened through the seam before are closed without
// a word, as a device that goes away takes its sessions with it. Waits for a call that is
// using the old seam to end.
void installDeviceSeam(DeviceSeam* seam);

}  // namespace tarvelo::waveout
