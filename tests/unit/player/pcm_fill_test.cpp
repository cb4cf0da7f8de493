// A loaded buffer plays while it is still being read: on the test device, with the reading
// held back as a slow disk would hold it, or the file cut short under it. What is heard is
// always the file's own data and never a byte that was not read yet, and the end is found
// by the position polls the player makes.

#include "tests/support/player_fixture.h"
#include "tests/support/wav_builder.h"

#include "device/tone_synthesis.h"
#include "platform/waveout/buffer_fill.h"
#include "player/pcm_block.h"
#include "player/tarvelo_doc.h"
#include "platform/system/file_reader.h"

#include <QFile>

#include "tests/support/polling.h"

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

using namespace playertest;
using namespace testsupport;
using namespace std::chrono_literals;
using tarvelo::waveout::TestDevice;

namespace {

constexpr std::size_t kBytesPerSecond = 176400;
constexpr std::size_t kDataBytes = std::size_t(4) << 20;  // 23.8 s, far more than is read at once

// The filling stops before its first piece in the background until it is let go, and may
// change the file there first. Its state is shared with the filling thread, which may still
// be on its way out of the observer when the test is done with it.
class HeldFilling {
public:
    explicit HeldFilling(bool holds, std::function<void()> atHold = {}) : m_state(std::make_shared<State>())
    {
        m_state->holds = holds;
        m_state->atHold = std::move(atHold);
        setPcmFillObserver([state = m_state](std::size_t filled) {
            std::unique_lock lock(state->mutex);
            if (state->reached)
                return;
            state->reached = true;
            state->filledThen = filled;
            if (state->atHold)
                state->atHold();
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return !state->holds; });
        });
    }
    ~HeldFilling()
    {
        release();
        setPcmFillObserver({});
    }

    // The bytes the block held when the filling got there, once it has.
    std::optional<std::size_t> reached()
    {
        std::unique_lock lock(m_state->mutex);
        if (!m_state->changed.wait_for(lock, 5s, [&] { return m_state->reached; }))
            return std::nullopt;
        return m_state->filledThen;
    }
    void release()
    {
        std::lock_guard lock(m_state->mutex);
        m_state->holds = false;
        m_state->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool holds = false;
        bool reached = false;
        std::size_t filledThen = 0;
        std::function<void()> atHold;
    };
    std::shared_ptr<State> m_state;
};

// The samples a listener hears of the first `bytes` of a 16-bit stereo file's data.
std::vector<float> samplesOf(std::size_t bytes)
{
    std::vector<float> samples;
    for (std::size_t i = 0; i + 1 < bytes / 4 * 4; i += 2) {
        const auto low = std::uint8_t(dataByte(i));
        const auto high = std::uint8_t(dataByte(i + 1));
        samples.push_back(float(std::int16_t(std::uint16_t(low | high << 8))) / 32768.0f);
    }
    return samples;
}

LONG millisecondsOf(std::size_t bytes)
{
    return LONG(bytes * 1000 / kBytesPerSecond);
}

// A document playing a file of kDataBytes on a device that takes no settings, so that what
// it hears is the data as it stands.
struct Playing {
    explicit Playing(bool waitsForData)
    {
        device.setSupport(0);
        device.setWaitsForData(waitsForData);
        path = writeDriveFile(QStringLiteral("filling.wav"), stereoWav(kDataBytes));
    }
    void start()
    {
        ASSERT_EQ(doc->LoadWaveFile(path, doc->m_waveFormat, doc->m_waveHeader, 0), 0);
        ASSERT_EQ(doc->StartSession(), 0);
    }
    bool done() const { return doc->m_waveHeader.dwFlags & WHDR_DONE; }

    TestDevice device;
    MessageBoxRecorder boxes;
    QString path;
    std::unique_ptr<CTarveloDoc> doc = std::make_unique<CTarveloDoc>();
};

TEST(PcmFill, TheDevicePlaysOnlyWhatHasBeenReadAndWaitsInSilenceForTheRest)
{
    Playing p(false);
    HeldFilling held(true);
    p.start();

    // Ten seconds of the clock, with the reading held after the first bytes.
    p.device.advance(10s);
    const std::optional<std::size_t> in = held.reached();
    ASSERT_TRUE(in.has_value()) << "the filling never began";
    ASSERT_LT(*in, kDataBytes);
    EXPECT_EQ(p.device.heard(), samplesOf(*in)) << "heard other than the bytes read";
    EXPECT_EQ(p.doc->GetPlayPosition(), millisecondsOf(*in / 4 * 4)) << "the silence counted as heard";
    EXPECT_FALSE(p.done()) << "the buffer ended where the reading stood";
    p.device.advance(5s);
    EXPECT_EQ(p.device.heard().size(), samplesOf(*in).size());

    held.release();
    EXPECT_EQ(waitForPcmBlock(p.doc->m_waveHeader.lpData), kDataBytes);
    p.device.advance(30s);
    EXPECT_EQ(p.device.heard(), samplesOf(kDataBytes));
    EXPECT_EQ(p.doc->GetPlayPosition(), millisecondsOf(kDataBytes));
    EXPECT_TRUE(p.done()) << "the end was not found";
    EXPECT_TRUE(p.boxes.boxes().empty());
}

// Through the stretcher: a reading that stands still is no end of the data to flush it for.
TEST(PcmFill, AtAnotherRateAHeldReadingIsWaitedForAndTheEndStillFound)
{
    Playing p(false);
    p.device.setSupport(WAVECAPS_PLAYBACKRATE);
    p.doc->m_fRate = 1.5f;
    HeldFilling held(true);
    p.start();

    p.device.advance(10s);
    const std::optional<std::size_t> in = held.reached();
    ASSERT_TRUE(in.has_value());
    EXPECT_LE(p.doc->GetPlayPosition(), millisecondsOf(*in));
    EXPECT_FALSE(p.done());

    held.release();
    waitForPcmBlock(p.doc->m_waveHeader.lpData);
    p.device.advance(30s);
    EXPECT_EQ(p.doc->GetPlayPosition(), millisecondsOf(kDataBytes));
    EXPECT_TRUE(p.done()) << "the end was not found";
    EXPECT_TRUE(p.boxes.boxes().empty());
}

TEST(PcmFill, AFileThatShrinksUnderTheReadEndsWhereItsDataEnds)
{
    // Cut inside a frame, a little beyond what was read before the load returned.
    constexpr std::size_t kLeft = (std::size_t(1) << 20) + 6;
    Playing p(true);
    const QString native = nativePathOf(QStringLiteral("filling.wav"));
    HeldFilling cut(false, [&native] { ASSERT_EQ(::truncate(QFile::encodeName(native).constData(), 44 + kLeft), 0); });
    p.start();

    p.device.advance(30s);
    ASSERT_TRUE(cut.reached().has_value());
    EXPECT_EQ(p.device.heard(), samplesOf(kLeft)) << "heard other than the data the file kept";
    EXPECT_EQ(p.doc->GetPlayPosition(), millisecondsOf(kLeft));
    EXPECT_TRUE(p.done()) << "the end of the data was not found";
    EXPECT_EQ(p.doc->m_waveHeader.dwBufferLength, kDataBytes) << "the buffer keeps the length it was loaded with";
    EXPECT_TRUE(p.boxes.boxes().empty());
}

// Closing the session (here by the document's end) lets the block go at once, however long
// its reading takes to notice: the caller never waits for the disk.
TEST(PcmFill, ReleasingABlockDoesNotWaitForItsReading)
{
    Playing p(false);
    HeldFilling held(true);
    p.start();
    p.device.advance(100ms);
    ASSERT_TRUE(held.reached().has_value());

    auto released = std::async(std::launch::async, [&p] { p.doc.reset(); });
    const bool waited = released.wait_for(5s) != std::future_status::ready;
    held.release();
    released.wait();
    EXPECT_FALSE(waited) << "the release waited for the held reading";
    EXPECT_EQ(p.device.openSessions(), 0);
}

// However far behind the playing falls, the reading keeps a bounded stretch ahead of it:
// a long file is never read whole into memory at once.
TEST(PcmFill, TheReadingStaysABoundedStretchAheadOfThePlaying)
{
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    constexpr std::size_t kLong = 64 * kMiB;  // six minutes
    TestDevice device;
    device.setSupport(0);
    MessageBoxRecorder boxes;
    CTarveloDoc doc;
    const QString path = writeDriveFile(QStringLiteral("long.wav"), stereoWav(kLong));
    auto farthest = std::make_shared<std::atomic<std::size_t>>(0);
    setPcmFillObserver([farthest](std::size_t filled) { *farthest = std::max(farthest->load(), filled); });
    ASSERT_EQ(doc.LoadWaveFile(path, doc.m_waveFormat, doc.m_waveHeader, 0), 0);
    ASSERT_EQ(doc.StartSession(), 0);
    device.advance(100ms);
    const tarvelo::waveout::BufferFill* fill = tarvelo::waveout::bufferFillOf(doc.m_waveHeader.lpData);
    ASSERT_NE(fill, nullptr);

    // The stretch is 32 MiB: the reading gets near it, and no further while the playing stands.
    EXPECT_TRUE(testsupport::pollFor([&] { return farthest->load() >= 28 * kMiB; }, 10s))
        << "the reading never got far ahead: " << farthest->load();
    EXPECT_FALSE(testsupport::pollFor([&] { return fill->filled() > 40 * kMiB; }, 1s))
        << "read " << fill->filled() / kMiB << " MiB ahead of a playing that stands at 100 ms";
    setPcmFillObserver({});
    EXPECT_EQ(waitForPcmBlock(doc.m_waveHeader.lpData), kLong);
    EXPECT_TRUE(boxes.boxes().empty());
}

// A released block's fill is forgotten: a tone buffer, which has none, given the same address
// by the allocator would otherwise play as a block whose reading stands at its first byte.
TEST(PcmFill, AToneAtTheAddressOfAReleasedBlockPlaysWhole)
{
    TestDevice device;
    MessageBoxRecorder boxes;
    CTarveloDoc doc;
    const QString path = writeDriveFile(QStringLiteral("note sized.wav"), stereoWav(tones::kNoteBytes));
    ASSERT_EQ(doc.LoadWaveFile(path, doc.m_waveFormat, doc.m_waveHeader, 0), 0);
    const char* const released = doc.m_waveHeader.lpData;
    ASSERT_NE(tarvelo::waveout::bufferFillOf(released), nullptr) << "a loaded block names its fill";
    freePcmBlock(doc.m_waveHeader.lpData);
    doc.m_waveHeader.lpData = nullptr;

    ASSERT_EQ(doc.PlayTone(QStringLiteral("A")), 0);
    if (doc.m_waveHeader.lpData != released)
        GTEST_SKIP() << "the allocator gave the tone another address than the released block's";
    device.advance(2s);
    EXPECT_EQ(device.heard().size(), tones::kNoteBytes) << "the tone was not heard whole";
    EXPECT_EQ(doc.GetPlayPosition(), LONG(tones::kNoteBytes * 1000 / tones::ToneFormat().nAvgBytesPerSec))
        << "the tone did not end";
    EXPECT_TRUE(doc.m_waveHeader.dwFlags & WHDR_DONE);
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace

namespace {

// The disk under the file: every read of the file's bytes from `failsFrom` on fails with
// `error`, as a failing sector would; a read that runs into them first gives what lies before.
// With `holds`, a read there waits until let go (a disk that stopped answering) and then fails.
class FailingDisk {
public:
    FailingDisk(std::uint64_t failsFrom, int error, bool holds = false) : m_state(std::make_shared<State>())
    {
        m_state->holds = holds;
        tarvelo::sys::setReadCall(
            [state = m_state, failsFrom, error](int fd, void* dst, std::size_t n, std::uint64_t offset) -> ssize_t {
                if (offset < failsFrom)
                    return ::pread(fd, dst, std::min<std::uint64_t>(n, failsFrom - offset), off_t(offset));
                std::unique_lock lock(state->mutex);
                state->reached = true;
                state->changed.notify_all();
                state->changed.wait(lock, [&] { return !state->holds; });
                errno = error;
                return -1;
            });
    }
    ~FailingDisk()
    {
        release();
        tarvelo::sys::setReadCall({});
    }
    bool reached()
    {
        std::unique_lock lock(m_state->mutex);
        return m_state->changed.wait_for(lock, 5s, [&] { return m_state->reached; });
    }
    void release()
    {
        std::lock_guard lock(m_state->mutex);
        m_state->holds = false;
        m_state->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool holds = false;
        bool reached = false;
    };
    std::shared_ptr<State> m_state;
};

QString readFailure(const QString& path, const char* error)
{
    return QStringLiteral("Reading %1 failed: %2.").arg(path, QLatin1String(error));
}

constexpr std::uint64_t kHeaderBytes = 44;

}  // namespace

// A read that fails before the load returns fails the load with the read's own error, never
// with a verdict on the bytes it left; the buffer of the file before stays as it was.
TEST(PcmFillReadErrors, AFailureBeforeTheLoadReturnsIsReportedAsTheReadsError)
{
    struct Case {
        const char* name;
        std::uint64_t failsFrom;
        int error;
        const char* text;
    };
    const Case cases[] = {
        {"every read", 0, EIO, "Input/output error"},
        {"inside the header", 20, EIO, "Input/output error"},
        {"in the first data", kHeaderBytes + 1000, EIO, "Input/output error"},
        {"another error", kHeaderBytes + 1000, ENXIO, "No such device or address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playing p(false);
        const FailingDisk disk(c.failsFrom, c.error);
        WAVEFORMATEX format{};
        EXPECT_EQ(p.doc->LoadWaveFile(p.path, format, p.doc->m_waveHeader, 0), -1);
        ASSERT_EQ(p.boxes.boxes().size(), 1u);
        EXPECT_EQ(p.boxes.boxes()[0].text, readFailure(p.path, c.text));
        EXPECT_EQ(p.boxes.boxes()[0].caption, p.path);
        EXPECT_EQ(p.doc->m_waveHeader.lpData, nullptr);
        EXPECT_EQ(p.doc->CheckWaveFile(p.path, format), -1) << "the check disagreed with the load";
    }
}

// Past the first bytes the file plays what was read, and its end is the report, once.
TEST(PcmFillReadErrors, AFailureWhileTheFilePlaysEndsItThereWithOneReport)
{
    constexpr std::size_t kRead = (std::size_t(1) << 20) + 6;
    Playing p(true);
    const FailingDisk disk(kHeaderBytes + kRead, EIO);
    p.start();
    p.device.advance(30s);
    EXPECT_EQ(p.device.heard(), samplesOf(kRead)) << "heard other than the data that was read";
    EXPECT_EQ(p.doc->GetPlayPosition(), millisecondsOf(kRead));
    EXPECT_TRUE(p.done()) << "the end of the data was not found";
    EXPECT_TRUE(p.boxes.boxes().empty()) << "reported before the file ended";

    EXPECT_EQ(p.doc->StopAtEndOfData(), -1);
    ASSERT_EQ(p.boxes.boxes().size(), 1u);
    EXPECT_EQ(p.boxes.boxes()[0].text, readFailure(p.path, "Input/output error"));
    EXPECT_EQ(p.doc->m_hWaveOut, nullptr) << "the file was not stopped";
    EXPECT_EQ(p.doc->StopAtEndOfData(), 0) << "reported twice";
    EXPECT_EQ(p.boxes.boxes().size(), 1u);
}

// A disk that stops answering inside a read: silence while it holds, no report, and neither a
// stop nor the document's end waits for it.
TEST(PcmFillReadErrors, AHeldReadPlaysSilenceAndHoldsUpNoOne)
{
    Playing p(false);
    FailingDisk disk(kHeaderBytes + (std::size_t(1) << 20), EIO, true);
    p.start();
    p.device.advance(20s);
    ASSERT_TRUE(disk.reached()) << "the read never got to the held part";
    const std::size_t heard = p.device.heard().size();
    p.device.advance(5s);
    EXPECT_EQ(p.device.heard().size(), heard) << "played something while the read was held";
    EXPECT_FALSE(p.done());

    auto stopped = std::async(std::launch::async, [&p] {
        p.doc->OnStop();
        p.doc.reset();
    });
    const bool waited = stopped.wait_for(5s) != std::future_status::ready;
    disk.release();
    stopped.wait();
    EXPECT_FALSE(waited) << "the stop waited for the held read";
    EXPECT_TRUE(p.boxes.boxes().empty()) << "a stopped file reported its read";
}
