#pragma once
// What a sound output does for a session: pull frames from it and say how many the listener has
// heard. Backends know nothing of buffers, headers or positions.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tarvelo::waveout {

// Interleaved 32-bit float frames.
struct StreamFormat {
    unsigned channels;
    unsigned frameRate;
};

// What one pull gave: the frames written, and whether any follow them.
struct Pulled {
    std::size_t frames;
    bool ended;
};

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Called on the backend's own thread. Fills up to `frames` frames. Fewer without the end:
    // the source has caught up with its data, and the output waits in silence for more
    // (the silence is heard by no one's count), asking again soon.
    virtual Pulled pull(float* out, std::size_t frames) = 0;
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

// The outputs to try, in order: the one TARVELO_AUDIO names (pulse, alsa or null), or pulse,
// then alsa when it is unset, empty, or names none of them (said once on stderr).
std::span<const std::string_view> configuredOutputs();

// The first of the configured outputs that opens. On failure, `why` is the sentence for the
// user, naming every output tried and why each failed: "No sound output could be opened:
// pulse: Connection refused; alsa: default device: No such file or directory."
std::unique_ptr<Backend> openConfiguredBackend(const StreamFormat& format, FrameSource& source, std::string& why);

}  // namespace tarvelo::waveout
