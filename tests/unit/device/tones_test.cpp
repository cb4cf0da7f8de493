// The tones of the device test on the test device: what the document synthesises, what the
// device is asked and hears, and what each failure leaves.

#include "tests/support/player_fixture.h"

#include "player/pcm_block.h"
#include "player/tarvelo_doc.h"

#include <chrono>
#include <memory>
#include <string>

using namespace playertest;
using tarvelo::waveout::Call;
using tarvelo::waveout::TestDevice;
using namespace std::chrono_literals;

namespace {

constexpr int kNoteBytes = 8000;
constexpr int kRest = 0;  // a name that is no note: its bytes are the mid level, silence

// One note's bytes: 160 at the start of every period, 128 elsewhere; a rest 128 throughout.
QByteArray noteBytes(int period)
{
    QByteArray note(kNoteBytes, char(128));
    for (int j = 0; period != kRest && j < kNoteBytes; j += period)
        note[j] = char(160);
    return note;
}

QByteArray notesBytes(const std::vector<int>& periods)
{
    QByteArray bytes;
    for (int period : periods)
        bytes += noteBytes(period);
    return bytes;
}

QString errorText(MMRESULT code)
{
    WCHAR text[MAXERRORLENGTH] = {};
    EXPECT_EQ(waveOutGetErrorTextW(code, text, MAXERRORLENGTH), MMSYSERR_NOERROR);
    return QString::fromUtf16(text);
}

// The device outlives the document, as the real one outlives the player.
struct Tones : ::testing::Test {
    TestDevice device;
    MessageBoxRecorder boxes;
    std::unique_ptr<CTarveloDoc> doc = std::make_unique<CTarveloDoc>();

    // The buffer the document's session plays.
    QByteArray Playing() const
    {
        if (!doc->m_waveHeader.lpData)
            return {};
        return QByteArray(doc->m_waveHeader.lpData, qsizetype(doc->m_waveHeader.dwBufferLength));
    }
};

// Each key's period is 16 000 / its frequency, truncated; the device hears 8-bit mono at
// 16 000 Hz, so half a second is its 8000 bytes, the pulses a quarter of full scale.
TEST_F(Tones, EachNoteIsAPulseTrainAtItsPeriod)
{
    const struct {
        const char* name;
        int period;
    } notes[] = {{"C", 61}, {"C+", 57}, {"D", 54}, {"D+", 51}, {"E", 48}, {"F", 45}, {"F+", 43},
                 {"G", 40}, {"G+", 38}, {"A", 36}, {"A+", 34}, {"B", 32}, {"c", 30}};
    for (const auto& note : notes) {
        SCOPED_TRACE(note.name);
        ASSERT_EQ(doc->PlayTone(QString::fromLatin1(note.name)), 0);
        const QByteArray expected = noteBytes(note.period);
        EXPECT_EQ(Playing(), expected);
        device.advance(600ms);
        const std::vector<float> heard = device.heard();
        ASSERT_EQ(heard.size(), std::size_t(kNoteBytes)) << "not half a second of 16 kHz mono";
        for (int j = 0; j < kNoteBytes; ++j)
            ASSERT_EQ(heard[std::size_t(j)], (quint8(expected[j]) - 128) / 128.0f) << "sample " << j;
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

// Every character is one name, but a "+" joins the name before it; a name that is no note is
// half a second of silence.
TEST_F(Tones, AMelodyIsOneBufferOfItsNotes)
{
    const struct {
        const char* text;
        std::vector<int> periods;
    } melodies[] = {
        {"CDE", {61, 54, 48}},
        {"C+D", {57, 54}},
        {"c", {30}},
        {"d", {kRest}},
        {"+", {kRest}},
        {"+C", {kRest, 61}},
        {"C++", {kRest}},
        {"A B", {36, kRest, 32}},
        {"A+A", {34, 36}},
        // A character beyond the 16-bit range is one name too, not one for each half of its pair.
        {"C\xF0\x9F\x8E\xB5"
         "D",
         {61, kRest, 54}},
        {"\xF0\x9F\x8E\xB5+", {kRest}},
    };
    for (const auto& melody : melodies) {
        SCOPED_TRACE(melody.text);
        device.clearCalls();
        ASSERT_EQ(doc->PlayMelody(QString::fromUtf8(melody.text)), 0);
        EXPECT_EQ(Playing(), notesBytes(melody.periods));
        EXPECT_EQ(doc->m_waveHeader.dwLoops, 1u);
        EXPECT_EQ(device.count(Call::Write), 1) << "one buffer, written once";
        EXPECT_EQ(device.openSessions(), 1);
        device.advance(std::chrono::milliseconds(500 * melody.periods.size() + 100));
        const std::vector<float> heard = device.heard();
        ASSERT_EQ(heard.size(), melody.periods.size() * kNoteBytes);
        for (std::size_t k = 0; k < melody.periods.size(); ++k) {
            if (melody.periods[k] != kRest)
                continue;
            for (std::size_t j = k * kNoteBytes; j < (k + 1) * kNoteBytes; ++j)
                ASSERT_EQ(heard[j], 0.0f) << "a rest is heard as silence, sample " << j;
        }
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

// The tone plays to its end: the close is refused while it plays, and the session stays the
// document's until the next tone closes it.
TEST_F(Tones, EachToneReplacesTheSessionOfTheMoment)
{
    ASSERT_EQ(doc->PlayTone(QStringLiteral("C")), 0);
    EXPECT_EQ(deviceCalls(device), (std::vector<Call>{Call::Open, Call::Prepare, Call::Write, Call::Close}));
    EXPECT_NE(doc->m_hWaveOut, nullptr);
    device.clearCalls();

    ASSERT_EQ(doc->PlayTone(QStringLiteral("D")), 0);
    EXPECT_EQ(deviceCalls(device), (std::vector<Call>{Call::Reset, Call::Unprepare, Call::Close, Call::Open,
                                                      Call::Prepare, Call::Write, Call::Close}));
    EXPECT_EQ(device.openSessions(), 1);
    EXPECT_EQ(Playing(), noteBytes(54));
    device.advance(600ms);
    EXPECT_EQ(device.heard().size(), std::size_t(kNoteBytes)) << "the tone played to its end";
    EXPECT_NE(doc->m_hWaveOut, nullptr) << "until the document next closes its session";
    EXPECT_TRUE(boxes.boxes().empty());

    doc.reset();
    EXPECT_EQ(device.openSessions(), 0);
}

// An empty melody is a buffer of no bytes, which the device takes and has finished at once: it
// lets the session close, so no handle is left that the next tone would close again.
TEST_F(Tones, AnEmptyMelodyIsTakenAndFinishedAtOnce)
{
    ASSERT_EQ(doc->PlayMelody(QString()), 0);
    EXPECT_EQ(deviceCalls(device), (std::vector<Call>{Call::Open, Call::Prepare, Call::Write, Call::Close}));
    EXPECT_EQ(device.openSessions(), 0);
    EXPECT_EQ(doc->m_hWaveOut, nullptr);
    EXPECT_EQ(doc->m_waveHeader.lpData, nullptr);
    device.clearCalls();

    ASSERT_EQ(doc->PlayTone(QStringLiteral("E")), 0);
    EXPECT_EQ(deviceCalls(device), (std::vector<Call>{Call::Open, Call::Prepare, Call::Write, Call::Close}));
    EXPECT_TRUE(boxes.boxes().empty());
}

// A melody whose sound no buffer can hold (more than 4 GiB) is refused before any device call,
// and the tone of the moment plays on.
TEST_F(Tones, AMelodyTooLongForABufferIsRefusedWithAMessage)
{
    ASSERT_EQ(doc->PlayTone(QStringLiteral("A")), 0);
    device.clearCalls();

    EXPECT_EQ(doc->PlayMelody(QString(536871, QLatin1Char('C'))), -1);

    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0],
              QStringLiteral("The melody of 536871 notes is too long to be played: its sound does not fit in memory."));
    EXPECT_TRUE(device.calls().empty());
    EXPECT_EQ(Playing(), noteBytes(36));
    EXPECT_EQ(device.openSessions(), 1);
}

struct FailureCase {
    const char* name;
    Call failing;
    int result;
    bool sessionOpen;  // the new tone's session
    int openSessions;  // on the device, the abandoned one included
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ToneFailure : public Tones, public ::testing::WithParamInterface<FailureCase> {};

// One message each. A failed open leaves no session; after it is opened, the session keeps the
// buffer for its next close; a previous session that will not close is left as it stands and
// the new one opens regardless.
TEST_P(ToneFailure, IsReportedOnceAndLeavesNothingAThirdToneTripsOn)
{
    const FailureCase& c = GetParam();
    ASSERT_EQ(doc->PlayTone(QStringLiteral("C")), 0);
    char* const first = doc->m_waveHeader.lpData;
    device.failNext(c.failing, MMSYSERR_NOMEM);

    EXPECT_EQ(doc->PlayTone(QStringLiteral("G")), c.result);

    EXPECT_EQ(boxes.texts(), std::vector<QString>{errorText(MMSYSERR_NOMEM)});
    EXPECT_EQ(doc->m_hWaveOut != nullptr, c.sessionOpen);
    EXPECT_EQ(device.openSessions(), c.openSessions);
    boxes.clear();
    ASSERT_EQ(doc->PlayTone(QStringLiteral("B")), 0);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(Playing(), noteBytes(32));
    // The session that would not close took its buffer with it; no clock moves it any more.
    if (c.failing == Call::Reset)
        freePcmBlock(first);
}

INSTANTIATE_TEST_SUITE_P(Steps, ToneFailure,
                         ::testing::Values(FailureCase{"reset_of_the_previous", Call::Reset, 0, true, 2},
                                           FailureCase{"open", Call::Open, -1, false, 0},
                                           FailureCase{"prepare", Call::Prepare, -1, true, 1},
                                           FailureCase{"write", Call::Write, -1, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
