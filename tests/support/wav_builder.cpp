#include "tests/support/wav_builder.h"

#include <cmath>

namespace testsupport {

namespace {

void appendLe16(QByteArray& bytes, std::uint16_t value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

void appendLe32(QByteArray& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xFF));
}

}  // namespace

QByteArray wavHeader(const WavLayout& layout)
{
    QByteArray chunks;
    chunks.append("fmt ");
    appendLe32(chunks, layout.formatChunkSize);
    appendLe16(chunks, layout.format.tag);
    appendLe16(chunks, layout.format.channels);
    appendLe32(chunks, layout.format.samplesPerSec);
    appendLe32(chunks, layout.format.avgBytesPerSec);
    appendLe16(chunks, layout.format.blockAlign);
    appendLe16(chunks, layout.format.bitsPerSample);
    chunks.append(QByteArray(int(layout.formatChunkSize) - 16, '\0'));
    if (layout.factChunk) {
        chunks.append("fact");
        appendLe32(chunks, 4);
        appendLe32(chunks, layout.dataBytes / (layout.format.blockAlign ? layout.format.blockAlign : 1));
    }
    if (layout.listChunk) {
        chunks.append("LIST");
        appendLe32(chunks, 4);
        chunks.append("INFO");
    }
    chunks.append(layout.factChunk ? layout.factFollower : QByteArray("data"));
    appendLe32(chunks, layout.declaredDataSize.value_or(layout.dataBytes));

    QByteArray header("RIFF");
    appendLe32(header, std::uint32_t(4 + chunks.size() + layout.dataBytes));
    header.append(layout.form);
    header.append(chunks);
    return header;
}

std::size_t dataOffsetOf(const WavLayout& layout)
{
    return std::size_t(wavHeader(layout).size());
}

char dataByte(std::size_t i)
{
    return char((i * 131 + (i >> 8) + 7) & 0xFF);
}

QByteArray buildWav(const WavLayout& layout)
{
    QByteArray file = wavHeader(layout);
    file.reserve(file.size() + qsizetype(layout.dataBytes));
    for (std::size_t i = 0; i < layout.dataBytes; ++i)
        file.append(dataByte(i));
    return file;
}

QByteArray stereoWav(std::size_t dataBytes)
{
    WavLayout layout;
    layout.dataBytes = std::uint32_t(dataBytes);
    return buildWav(layout);
}

QByteArray wavOf(const PcmFormat& format, const char* pcm, std::size_t bytes)
{
    WavLayout layout;
    layout.format = format;
    layout.dataBytes = std::uint32_t(bytes);
    return wavHeader(layout) + QByteArray(pcm, qsizetype(bytes));
}

std::vector<char> sine16(std::uint16_t channels, std::uint32_t samplesPerSec, std::initializer_list<ToneStep> steps,
                         double level)
{
    const std::size_t block = std::size_t(channels) * 2;
    std::vector<char> data;
    double startPhase = 0;
    for (const ToneStep& step : steps) {
        const std::size_t frames = std::size_t(step.seconds * samplesPerSec);
        const std::size_t first = data.size();
        data.resize(first + frames * block);
        for (std::size_t i = 0; i < frames; ++i) {
            const double phase = startPhase + 2 * M_PI * step.hz * double(i) / samplesPerSec;
            const auto v = std::int16_t(std::lround(level * 32767 * std::sin(phase)));
            for (std::size_t c = 0; c < channels; ++c) {
                char* p = data.data() + first + i * block + c * 2;
                p[0] = char(v & 0xFF);
                p[1] = char((v >> 8) & 0xFF);
            }
        }
        startPhase = std::fmod(startPhase + 2 * M_PI * step.hz * double(frames) / samplesPerSec, 2 * M_PI);
    }
    return data;
}

QByteArray toneWav(std::initializer_list<ToneStep> steps)
{
    const std::vector<char> pcm = sine16(2, 44100, steps);
    return wavOf(PcmFormat{}, pcm.data(), pcm.size());
}

}  // namespace testsupport
