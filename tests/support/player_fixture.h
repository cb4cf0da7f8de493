#pragma once
// What the player's unit tests share: WAV files built byte by byte in a temporary drive,
// a recorder for message boxes, and the test device.

#include "platform/framework/messagebox.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "tests/support/print_qstring.h"
#include "tests/support/test_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>


namespace playertest {

// A PCM format as the file's 16 format bytes hold it.
struct PcmFormat {
    std::uint16_t tag = 1;
    std::uint16_t channels = 2;
    std::uint32_t samplesPerSec = 44100;
    std::uint32_t avgBytesPerSec = 176400;
    std::uint16_t blockAlign = 4;
    std::uint16_t bitsPerSample = 16;
};

// The layout of a WAV file to build. Defaults give the plain 44-byte header.
struct WavLayout {
    QByteArray form = "WAVE";
    PcmFormat format;
    std::uint32_t formatChunkSize = 16;  // 18 adds a cbSize word
    bool factChunk = false;
    QByteArray factFollower = "data";     // the tag after a fact chunk
    bool listChunk = false;              // a LIST chunk between format and data
    std::uint32_t dataBytes = 64;        // bytes of PCM data written
    std::optional<std::uint32_t> declaredDataSize;  // the size field, if not dataBytes
};

// Byte i of every file's PCM data: varied enough that an offset shows in the first bytes.
char dataByte(std::size_t i);
QByteArray buildWav(const WavLayout& layout);
// A plain 44.1 kHz 16-bit stereo file with this many bytes of data.
QByteArray stereoWav(std::size_t dataBytes);
// Offset of the PCM data in a file that buildWav made.
std::size_t dataOffsetOf(const WavLayout& layout);

// The drive "c:" is a temporary directory for the whole test run.
const QTemporaryDir& driveRoot();
QString nativePathOf(const QString& name);
QString systemPathOf(const QString& name);  // "c:\name"
// Writes bytes into the drive and answers the system path.
QString writeDriveFile(const QString& name, const QByteArray& bytes);

// Records every message box instead of showing it, for as long as it lives.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<MessageBoxRequest>& boxes() const { return m_boxes; }
    std::vector<QString> texts() const;
    void clear() { m_boxes.clear(); }

private:
    std::vector<MessageBoxRequest> m_boxes;
    MessageBoxHook m_previous;
};

// The device calls, without the error-text lookups that reports make.
std::vector<tarvelo::waveout::Call> deviceCalls(const tarvelo::waveout::TestDevice& device);

}  // namespace playertest
