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

class RenderChain {
public:
    explicit RenderChain(const WAVEFORMATEX& format);
    ~RenderChain();
    RenderChain(const RenderChain&) = delete;
    RenderChain& operator=(const RenderChain&) = delete;

    // Starts on a new buffer, read in place (never copied, never freed). At rate 1 and pitch 1
    // the stretcher is left out: it would delay the first sound by about 100 ms.
    void begin(const char* data, std::size_t frames, double rate, double pitch);
    // Forgets the buffer: nothing of it is read after this returns.
    void end();

    // Low word left, high word right, 0..0xFFFF. With more than two channels the left level
    // drives the even channels (0, 2, ...) and the right level the odd ones; mono takes the left.
    void setVolume(DWORD volume);

    // Renders up to `frames` frames into `out` (interleaved); fewer only at the end of the buffer.
    std::size_t render(float* out, std::size_t frames);
    bool exhausted() const;
    std::uint64_t renderedFrames() const { return m_rendered; }
    // The frames of the buffer a listener has heard once `heardOutput` output frames were heard.
    std::uint64_t sourceFramesHeard(std::uint64_t heardOutput) const;
    bool stretching() const { return m_stretching; }

private:
    std::size_t renderDirect(float* out, std::size_t frames);
    std::size_t renderStretched(float* out, std::size_t frames);
    void applyVolume(float* out, std::size_t frames) const;

    WAVEFORMATEX m_format;
    std::unique_ptr<soundtouch::SoundTouch> m_stretcher;
    std::vector<float> m_scratch;
    const char* m_data = nullptr;
    std::size_t m_frames = 0;
    std::size_t m_next = 0;  // the next source frame to decode
    std::uint64_t m_rendered = 0;
    double m_rate = 1.0;
    bool m_stretching = false;
    bool m_flushed = false;
    float m_leftGain = 1.0f;
    float m_rightGain = 1.0f;
};

}  // namespace tarvelo::waveout
