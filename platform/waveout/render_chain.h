#pragma once
// From the caller's PCM buffer to the float frames a backend plays: decode, then the rate and
// pitch stage, then the volume stage. Not thread-safe: its session serialises every call.

#include "platform/waveout/waveout.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace tarvelo::waveout {

class BufferFill;

class RenderChain {
public:
    explicit RenderChain(const WAVEFORMATEX& format);
    ~RenderChain();
    RenderChain(const RenderChain&) = delete;
    RenderChain& operator=(const RenderChain&) = delete;

    // Starts on a new buffer, read in place (never copied, never freed). At rate 1 and pitch 1
    // the stretcher is left out: it would delay the first sound by about 100 ms. With a fill,
    // only the frames below its level are read, and the data ends where a finished fill does.
    void begin(const char* data, std::size_t frames, double rate, double pitch, BufferFill* fill = nullptr);
    // Forgets the buffer: nothing of it is read after this returns.
    void end();

    // Low word left, high word right, 0..0xFFFF. With more than two channels the left level
    // drives the even channels (0, 2, ...) and the right level the odd ones; mono takes the left.
    void setVolume(DWORD volume);

    // Renders up to `frames` frames into `out` (interleaved); fewer at the end of the data, or
    // where it has caught up with the buffer's fill.
    std::size_t render(float* out, std::size_t frames);
    // Everything of the data has been rendered: no frame follows.
    bool exhausted() const;
    std::uint64_t renderedFrames() const { return m_rendered; }
    // The frames of the buffer a listener has heard once `heardOutput` output frames were heard.
    std::uint64_t sourceFramesHeard(std::uint64_t heardOutput) const;

private:
    std::size_t renderDirect(float* out, std::size_t frames);
    std::size_t renderStretched(float* out, std::size_t frames);
    bool feedReflection();  // false once nothing more is to be fed
    bool reflectionSpent() const;
    std::uint64_t outputLength() const;  // the frames the data lasts at the rate
    void applyVolume(float* out, std::size_t frames) const;
    std::size_t framesIn() const;   // frames that hold their data now
    std::size_t lastFrame() const;  // where the data ends, as far as is known yet

    WAVEFORMATEX m_format;
    std::unique_ptr<soundtouch::SoundTouch> m_stretcher;
    std::vector<float> m_scratch;
    const char* m_data = nullptr;
    BufferFill* m_fill = nullptr;
    std::size_t m_frames = 0;
    std::size_t m_next = 0;  // the next source frame to decode
    std::uint64_t m_rendered = 0;
    double m_rate = 1.0;
    bool m_stretching = false;
    std::uint64_t m_reflected = 0;  // frames fed past the data's end
    float m_leftGain = 1.0f;
    float m_rightGain = 1.0f;
};

}  // namespace tarvelo::waveout
