#include "tests/support/player_fixture.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace playertest {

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

char dataByte(std::size_t i)
{
    return char((i * 131 + (i >> 8) + 7) & 0xFF);
}

QByteArray buildWav(const WavLayout& layout)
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
    for (std::size_t i = 0; i < layout.dataBytes; ++i)
        chunks.append(dataByte(i));

    QByteArray file("RIFF");
    appendLe32(file, std::uint32_t(4 + chunks.size()));
    file.append(layout.form);
    file.append(chunks);
    return file;
}

QByteArray stereoWav(std::size_t dataBytes)
{
    WavLayout layout;
    layout.dataBytes = std::uint32_t(dataBytes);
    return buildWav(layout);
}

std::size_t dataOffsetOf(const WavLayout& layout)
{
    return 28 + layout.formatChunkSize + (layout.factChunk ? 12 : 0) + (layout.listChunk ? 12 : 0);
}

const QTemporaryDir& driveRoot()
{
    static QTemporaryDir root;
    static const bool mapped = [] {
        setenv("TARVELO_DRIVES", ("c=" + root.path()).toLocal8Bit().constData(), 1);
        return true;
    }();
    (void)mapped;
    return root;
}

QString nativePathOf(const QString& name)
{
    return driveRoot().filePath(name);
}

QString systemPathOf(const QString& name)
{
    driveRoot();
    return QStringLiteral("c:\\") + name;
}

QString writeDriveFile(const QString& name, const QByteArray& bytes)
{
    QFile file(nativePathOf(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    EXPECT_EQ(file.write(bytes), bytes.size());
    return systemPathOf(name);
}

MessageBoxRecorder::MessageBoxRecorder()
{
    m_previous = setMessageBoxHook([this](const MessageBoxRequest& request) {
        m_boxes.push_back(request);
        return IDOK;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    setMessageBoxHook(m_previous);
}

std::vector<QString> MessageBoxRecorder::texts() const
{
    std::vector<QString> texts;
    for (const MessageBoxRequest& box : m_boxes)
        texts.push_back(box.text);
    return texts;
}

std::vector<tarvelo::waveout::Call> deviceCalls(const tarvelo::waveout::TestDevice& device)
{
    std::vector<tarvelo::waveout::Call> calls;
    for (tarvelo::waveout::Call call : device.calls())
        if (call != tarvelo::waveout::Call::ErrorText)
            calls.push_back(call);
    return calls;
}

}  // namespace playertest
