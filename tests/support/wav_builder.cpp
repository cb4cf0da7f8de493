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

void appendChunk(QByteArray& bytes, const RawChunk& chunk)
{
    bytes.append(chunk.tag);
    appendLe32(bytes, chunk.declaredSize.value_or(std::uint32_t(chunk.body.size())));
    bytes.append(chunk.body);
    if (chunk.body.size() % 2)
        bytes.append('\0');
}

QByteArray formatBody(const WavLayout& layout)
{
    const PcmFormat& format = layout.format;
    QByteArray body;
    appendLe16(body, format.tag);
    appendLe16(body, format.channels);
    appendLe32(body, format.samplesPerSec);
    appendLe32(body, format.avgBytesPerSec);
    appendLe16(body, format.blockAlign);
    appendLe16(body, format.bitsPerSample);
    if (layout.extensibleSubFormat) {
        appendLe16(body, 22);
        appendLe16(body, format.bitsPerSample);
        appendLe32(body, (std::uint32_t(1) << format.channels) - 1);
        appendLe32(body, *layout.extensibleSubFormat);
        body.append("\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 12);
    }
    body.resize(qsizetype(layout.formatChunkSize), '\0');
    return body;
}

}  // namespace

QByteArray wavHeader(const WavLayout& layout)
{
    QByteArray chunks;
    for (const RawChunk& chunk : layout.chunksBeforeFormat)
        appendChunk(chunks, chunk);
    if (layout.formatChunk)
        appendChunk(chunks, {"fmt ", formatBody(layout), std::nullopt});
    if (layout.factChunk) {
        QByteArray frames;
        appendLe32(frames, layout.dataBytes / (layout.format.blockAlign ? layout.format.blockAlign : 1));
        appendChunk(chunks, {"fact", frames, std::nullopt});
    }
    for (const RawChunk& chunk : layout.chunksBeforeData)
        appendChunk(chunks, chunk);
    const std::uint32_t dataBytes = layout.dataChunk ? layout.dataBytes : 0;
    if (layout.dataChunk) {
        chunks.append(layout.dataTag);
        appendLe32(chunks, layout.declaredDataSize.value_or(layout.dataBytes));
    }

    QByteArray header("RIFF");
    appendLe32(header, std::uint32_t(4 + chunks.size() + dataBytes));
    header.append(layout.form);
    header.append(chunks);
    return header;
}

RawChunk ffmpegInfoChunk()
{
    QByteArray info("INFO");
    info.append("ISFT");
    appendLe32(info, 14);
    info.append("Lavf58.76.100", 14);
    return {"LIST", info, std::nullopt};
}

RawChunk oddBextChunk()
{
    // Description, originator, its reference, date, time, time reference, version, UMID,
    // loudness fields and the reserved bytes: 602 bytes, then the coding history.
    QByteArray bext(602, '\0');
    bext.replace(0, 9, "A session");
    bext.append("A");
    return {"bext", bext, std::nullopt};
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
    const std::size_t dataBytes = layout.dataChunk ? layout.dataBytes : 0;
    file.reserve(file.size() + qsizetype(dataBytes));
    for (std::size_t i = 0; i < dataBytes; ++i)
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

QByteArray ffmpegWavOf(const PcmFormat& format, const char* pcm, std::size_t bytes)
{
    WavLayout layout;
    layout.format = format;
    layout.chunksBeforeData = {ffmpegInfoChunk()};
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
