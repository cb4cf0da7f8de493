#include "platform/waveout/render_chain.h"

#include "platform/waveout/buffer_fill.h"
#include "platform/waveout/pcm_format.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace tarvelo::waveout {

namespace {
constexpr std::size_t kFeedFrames = 2048;

// Frame k after the end of `frames` frames of data mirrored at its last frame, that frame
// not repeated, back and forth for as long as it takes.
std::size_t reflectedFrame(std::uint64_t k, std::size_t frames)
{
    if (frames < 2)
        return 0;
    const std::uint64_t period = 2 * std::uint64_t(frames - 1);
    const std::uint64_t at = (std::uint64_t(frames - 1) + k + 1) % period;
    return std::size_t(at < frames ? at : period - at);
}

// The stretcher's WSOLA tuned as sox's tempo effect tunes its own, at less than sox's cost.
// The sequence and seek windows stay on SoundTouch's automatic, tempo-dependent choice (about
// 57 and 17 ms at 1.5, 8 ms of overlap: near sox's 82 ms segment, 14.68 ms search and 12 ms
// overlap for music; sox's own windows measured no better here). The quick seek finds the best
// overlap by a coarse-to-fine search instead of trying every offset: 1.3 against 3.4 ms of CPU
// a second of sound at tempo 1.5, and tones of 440 Hz to 4.5 kHz still keep 98.5 % or more of
// their power at their frequency (99.7 % with the full search). The anti-alias filter stays
// on: without it a raised pitch folds what lies above the new Nyquist frequency back as noise.
void tuneLikeSoxTempo(soundtouch::SoundTouch& stretcher)
{
    stretcher.setSetting(SETTING_USE_QUICKSEEK, 1);
    stretcher.setSetting(SETTING_USE_AA_FILTER, 1);
}
}  // namespace

RenderChain::RenderChain(const WAVEFORMATEX& format)
    : m_format(format), m_stretcher(std::make_unique<soundtouch::SoundTouch>())
{
    m_stretcher->setSampleRate(format.nSamplesPerSec);
    m_stretcher->setChannels(format.nChannels);
    tuneLikeSoxTempo(*m_stretcher);
}

RenderChain::~RenderChain() = default;

void RenderChain::begin(const char* data, std::size_t frames, double rate, double pitch, BufferFill* fill)
{
    m_data = data;
    m_fill = fill;
    m_frames = frames;
    m_next = 0;
    m_rendered = 0;
    m_rate = rate;
    m_reflected = 0;
    m_stretching = rate != 1.0 || pitch != 1.0;
    m_stretcher->clear();
    if (m_stretching) {
        m_stretcher->setTempo(rate);
        m_stretcher->setPitch(pitch);
    }
}

void RenderChain::end()
{
    m_data = nullptr;
    m_fill = nullptr;
    m_frames = 0;
    m_next = 0;
    m_stretcher->clear();
}

void RenderChain::setVolume(DWORD volume)
{
    m_leftGain = float(volume & 0xFFFF) / 65535.0f;
    m_rightGain = float(volume >> 16) / 65535.0f;
}

std::size_t RenderChain::render(float* out, std::size_t frames)
{
    if (!m_data)
        return 0;
    const std::size_t done = m_stretching ? renderStretched(out, frames) : renderDirect(out, frames);
    if (m_fill)
        m_fill->markRead(m_next * m_format.nBlockAlign);
    applyVolume(out, done);
    m_rendered += done;
    return done;
}

std::size_t RenderChain::framesIn() const
{
    if (!m_fill)
        return m_frames;
    return std::min(m_frames, m_fill->filled() / m_format.nBlockAlign);
}

std::size_t RenderChain::lastFrame() const
{
    // Whether it is finished first: the level read after that is the final one.
    if (!m_fill || !m_fill->complete())
        return m_frames;
    return std::min(m_frames, m_fill->filled() / m_format.nBlockAlign);
}

std::size_t RenderChain::renderDirect(float* out, std::size_t frames)
{
    const std::size_t n = std::min(frames, framesIn() - m_next);
    decodeFrames(m_format, m_data + m_next * m_format.nBlockAlign, n, out);
    m_next += n;
    return n;
}

std::size_t RenderChain::renderStretched(float* out, std::size_t frames)
{
    const std::size_t channels = m_format.nChannels;
    // Output beyond the data's own length would be made of the padding alone.
    const std::uint64_t length = outputLength();
    const std::size_t wanted = std::size_t(std::min<std::uint64_t>(frames, length - std::min(length, m_rendered)));
    std::size_t done = 0;
    while (done < wanted) {
        done += m_stretcher->receiveSamples(out + done * channels, unsigned(wanted - done));
        if (done == wanted)
            break;
        const std::size_t in = framesIn();
        if (m_next < in) {
            const std::size_t n = std::min(kFeedFrames, in - m_next);
            m_scratch.resize(n * channels);
            decodeFrames(m_format, m_data + m_next * m_format.nBlockAlign, n, m_scratch.data());
            m_stretcher->putSamples(m_scratch.data(), unsigned(n));
            m_next += n;
        } else if (m_next < lastFrame() || !feedReflection()) {
            break;  // the rest is not in yet, or nothing more can come out
        }
    }
    return done;
}

std::uint64_t RenderChain::outputLength() const
{
    return std::uint64_t(std::llround(double(lastFrame()) / m_rate));
}

bool RenderChain::reflectionSpent() const
{
    return m_reflected >= m_format.nSamplesPerSec;
}

bool RenderChain::feedReflection()
{
    // What the stretcher still holds comes out only as more input pushes it through. Silence
    // would not do: at a slow rate each of its windows reaches a window's length past the
    // frame it starts at, so the windows that begin near the end take in the silence too, and
    // the end came as fragments with digital silence between them (gaps of 12 to 53 ms at
    // rate 0.25). The data mirrored at its last frame goes on from it without a step, so every
    // window finds sound; output that would be made of the mirror alone is never rendered. A
    // second of it is many times what the stretcher holds back at any rate or pitch taken.
    const std::size_t last = lastFrame();
    if (last == 0 || reflectionSpent())
        return false;
    const std::size_t channels = m_format.nChannels;
    m_scratch.resize(kFeedFrames * channels);
    for (std::size_t k = 0; k < kFeedFrames; ++k) {
        const std::size_t frame = reflectedFrame(m_reflected + k, last);
        decodeFrames(m_format, m_data + frame * m_format.nBlockAlign, 1, m_scratch.data() + k * channels);
    }
    m_stretcher->putSamples(m_scratch.data(), unsigned(kFeedFrames));
    m_reflected += kFeedFrames;
    return true;
}

bool RenderChain::exhausted() const
{
    if (!m_data)
        return true;
    if (m_next < lastFrame())
        return false;
    if (!m_stretching)
        return true;
    return m_rendered >= outputLength() || (reflectionSpent() && m_stretcher->numSamples() == 0);
}

std::uint64_t RenderChain::sourceFramesHeard(std::uint64_t heardOutput) const
{
    // The stretcher's output begins with the buffer's first frame: its latency only holds back
    // output, so output frame k sounds source frame k * rate. Counting from what was heard (not
    // from what was fed in) is what keeps the latency out of the position.
    const double source = m_stretching ? std::floor(double(heardOutput) * m_rate) : double(heardOutput);
    return std::min<std::uint64_t>(std::uint64_t(source), m_frames);
}

void RenderChain::applyVolume(float* out, std::size_t frames) const
{
    if (m_leftGain == 1.0f && m_rightGain == 1.0f)
        return;
    const std::size_t channels = m_format.nChannels;
    for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t c = 0; c < channels; ++c)
            out[f * channels + c] *= (c % 2 == 0) ? m_leftGain : m_rightGain;
}

}  // namespace tarvelo::waveout
