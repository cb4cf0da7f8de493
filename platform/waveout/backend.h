#pragma once
// What a sound output does for a session: pull frames from it and say how many the listener has
// heard. Backends know nothing of buffers, headers or positions.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tarvelo::waveout {

// Interleaved 32-bit float frames.
struct StreamFormat {
    unsigned channels;
    unsigned frameRate;
};

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Called on the backend's own thread. Fills up to `frames` frames; fewer means the end.
    virtual std::size_t pull(float* out, std::size_t frames) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    // Begins pulling and playing from a fresh count of heard frames.
    virtual void start() = 0;
    // Halts sound and the count of heard frames, keeping what is queued.
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Halts and drops whatever is queued. When it returns, the source is not pulled again
    // until the next start().
    virtual void stop() = 0;
    // Frames heard since start(): never more than were pulled, and all of them once the
    // source has ended and the queue has played out.
    virtual std::uint64_t heardFrames() = 0;
    // The output went away under the session (e.g. the sound server ended): nothing more
    // will be heard.
    virtual bool broken() { return false; }
};

// Each fails with nullptr and a reason for the message (e.g. "connection refused").
std::unique_ptr<Backend> openPulseBackend(const StreamFormat& format, FrameSource& source, std::string& why);
std::unique_ptr<Backend> openAlsaBackend(const StreamFormat& format, FrameSource& source, std::string& why);
std::unique_ptr<Backend> openNullBackend(const StreamFormat& format, FrameSource& source, std::string& why);

// The backend TARVELO_AUDIO names (pulse, alsa or null; unset: pulse, then alsa). On failure,
// `why` is the whole reason, naming every backend that was tried.
std::unique_ptr<Backend> openConfiguredBackend(const StreamFormat& format, FrameSource& source, std::string& why);

}  // namespace tarvelo::waveout
