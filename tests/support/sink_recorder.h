#pragma once
// A null sink of the test's own on the PulseAudio server in PULSE_SERVER, made the default for
// this process's streams (PULSE_SINK, and ALSA's default device, given back at the end), with
// its monitor recorded from the start. A silent stream keeps the sink running, so the recording
// keeps the silences and the sink stays at low latency (a sink without a low-latency client
// renders up to 2 s ahead).

#include "tests/support/alsa_on_sink.h"
#include "tests/support/scoped_env.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace tarvelo::waveout::testing {

class SinkRecorder {
public:
    static constexpr unsigned kRate = 48000;
    static constexpr unsigned kChannels = 2;

    // What runs on the sink besides what is measured: the silent stream and the recording
    // (both at 20 ms, as a busy desktop's low-latency client keeps a sink), the silent stream
    // alone (to measure others' cost on a busy sink), the recording alone (a level meter or a
    // screen recorder, at its own latency: the sink renders as far ahead as the slower of it
    // and the player lets it), or nothing (a lone sink, which renders as far ahead as its one
    // client lets it). A sink with nothing but a paused stream renders silence while its
    // monitor is recorded, and nothing at all when nobody records it.
    enum class Beside { SilenceAndRecording, Silence, Recording, Nothing };
    explicit SinkRecorder(Beside beside = Beside::SilenceAndRecording,
                          std::chrono::milliseconds recordLatency = std::chrono::milliseconds(20));
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    // Sound tests play only on the server they are handed in PULSE_SERVER, never on a default
    // one that may be a user's own. Without it they skip, and this says why; empty otherwise.
    static std::string notHanded();
    // Empty when ready; otherwise why the server handed to the test could not be used, which
    // fails the test.
    const std::string& unavailable() const { return m_unavailable; }

    // Frames recorded so far: a mark on the recording's timeline.
    std::size_t frames() const;
    // The frames of the recording that a stretch of time takes.
    static constexpr std::size_t framesIn(std::chrono::milliseconds span)
    {
        return std::size_t(span.count()) * kRate / 1000;
    }
    // Polls until the recording holds `total` frames; false when the deadline passes first.
    // The sink's own clock, not the test's, says when a stretch of sound or silence is there.
    bool awaitFrames(std::size_t total, std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;
    // Polls until the recording runs `span` past its present end; false past the deadline.
    bool recordFor(std::chrono::milliseconds span) const { return awaitFrames(frames() + framesIn(span)); }
    // A copy of the recording (interleaved stereo floats).
    std::vector<float> samples() const;
    // The first frame at or after `from` where either channel exceeds `level`; npos if none yet.
    std::size_t firstLoudFrame(std::size_t from, float level) const;
    const std::string& sinkName() const { return m_sinkName; }
    // Starts the sink afresh at the latency its streams ask for, once a stream of another
    // process has connected: a fresh sink renders 2 s ahead until then.
    void restart();
    // Brings the last of what was played into the recording. The monitor holds back as much as
    // the sink may still take back (up to its latency) until the sink renders again, so a sink
    // that fell idle after the sound keeps its tail: a silent stream plays for that long, and
    // goes again unless the sink had one already.
    void flushTail();

private:
    bool connect();
    bool loadSink();
    bool startStreams(bool silence, bool record);
    bool startSilence();
    bool awaitReady(pa_stream* stream);
    // Disconnects a stream of the recorder's and forgets it; with the loop locked.
    void stopStream(pa_stream*& stream);
    void restartSink();
    bool serverIsPipeWire();
    static void onContextState(pa_context*, void*);
    static void onStreamState(pa_stream*, void*);
    static void onRecorded(pa_stream*, std::size_t, void*);
    static void onSilenceWanted(pa_stream*, std::size_t, void*);

    std::string m_unavailable;
    std::string m_sinkName;
    std::optional<ScopedEnv> m_defaultSink;
    std::optional<AlsaOnSink> m_alsaDefault;
    unsigned m_module = unsigned(-1);
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_onPipeWire = false;
    std::chrono::milliseconds m_recordLatency;
    pa_stream* m_recorder = nullptr;
    pa_stream* m_silence = nullptr;
    mutable std::mutex m_mutex;
    std::vector<float> m_samples;
};

// Analysis of a recording.
struct Loudness {
    double firstSecond = -1;  // where sound starts, seconds from the recording's start; -1: none
    double lastSecond = -1;   // where it ends
    double rms = 0;           // over [first, last]
};
Loudness loudness(const std::vector<float>& stereo, std::size_t from = 0, std::size_t to = std::size_t(-1));
double rmsBetween(const std::vector<float>& stereo, std::size_t fromFrame, std::size_t toFrame);
// Power at `hz` relative to the signal's power, over [fromFrame, toFrame) of the left channel (0..1).
double toneShare(const std::vector<float>& stereo, double hz, std::size_t fromFrame, std::size_t toFrame);

}  // namespace tarvelo::waveout::testing
