// The device tools heard on a real PulseAudio server: a key of the tone test is a train of
// pulses at its pitch for half a second, and the rate and pitch chosen in their dialogs change
// the playing time and the pitch of the next Play.

#include "tests/support/modal_dialog.h"
#include "tests/support/player_on_sound_server.h"

#include "platform/framework/dialog_template.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"
#include "tests/support/sink_recorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using tarvelo::waveout::testing::loudness;
using tarvelo::waveout::testing::SinkRecorder;
using tarvelo::waveout::testing::toneShare;
using Clock = std::chrono::steady_clock;

constexpr double kRecordRate = SinkRecorder::kRate;

// A 44.1 kHz 16-bit stereo sine of this length.
QByteArray sineWav(double hz, double seconds)
{
    constexpr int kRate = 44100;
    QByteArray data;
    for (int i = 0; i < int(seconds * kRate); ++i) {
        const auto sample = std::int16_t(std::lround(0.5 * 32767 * std::sin(2 * M_PI * hz * i / kRate)));
        for (int channel = 0; channel < 2; ++channel) {
            data.append(char(sample & 0xFF));
            data.append(char((sample >> 8) & 0xFF));
        }
    }
    const auto le = [](std::uint32_t v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
        return out;
    };
    return "RIFF" + le(36 + std::uint32_t(data.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) +
           le(kRate, 4) + le(kRate * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(std::uint32_t(data.size()), 4) + data;
}

// The frames of the left channel's pulses: each a local maximum above half the loudest, at
// least half a period after the one before.
std::vector<std::size_t> pulses(const std::vector<float>& stereo, std::size_t from, std::size_t minSpacing)
{
    float loudest = 0;
    for (std::size_t f = from; f < stereo.size() / 2; ++f)
        loudest = std::max(loudest, stereo[2 * f]);
    std::vector<std::size_t> found;
    for (std::size_t f = from + 1; f + 1 < stereo.size() / 2; ++f) {
        const float s = stereo[2 * f];
        if (s > loudest / 2 && s >= stereo[2 * (f - 1)] && s > stereo[2 * (f + 1)] &&
            (found.empty() || f - found.back() >= minSpacing))
            found.push_back(f);
    }
    return found;
}

}  // namespace

class DeviceToolsOnPulse : public PlayerOnSoundServer {
protected:
    CTarveloDoc& Doc() const { return *Document(); }

    // Runs the command and acts in the modal dialog it opens, which must open.
    void WithDialog(UINT command, const std::function<void(QDialog&)>& inDialog)
    {
        EXPECT_TRUE(WithModalDialog(Frame(), command, inDialog));
    }
};

// Key A's period is 36 samples at 16 000 Hz: 444.4 pulses a second, 223 in its half second.
TEST_F(DeviceToolsOnPulse, AKeyIsHeardAsPulsesAtItsPitchForHalfASecond)
{
    QTest::qWait(100);
    std::size_t pressedAt = 0;
    WithDialog(ID_HELP_TESTDEVICE, [&](QDialog& dialog) {
        pressedAt = m_recorder->frames();
        ClickInDialog(dialog, IDC_KEY_A);
        QTest::qWait(900);
        ClickInDialog(dialog, IDC_CANCEL);
    });
    const std::vector<float> recording = m_recorder->samples();
    EXPECT_TRUE(m_messages.empty());

    const std::size_t periodFrames = std::size_t(36 * kRecordRate / 16000);  // 108
    const std::vector<std::size_t> found = pulses(recording, pressedAt, periodFrames / 2);
    ASSERT_GE(found.size(), 2u) << "no pulses reached the sink";
    const double span = double(found.back() - found.front()) / kRecordRate;
    const double perSecond = double(found.size() - 1) / span;
    EXPECT_NEAR(perSecond, 16000.0 / 36, 1.0);
    // The server's resampler, starting on the first sample, may swallow the first pulse.
    EXPECT_NEAR(double(found.size()), 223, 3);
    EXPECT_NEAR(span, 222 * 36 / 16000.0, 0.012) << "half a second, less the last period";
}

// The next Play after OK takes the dialogs' values, exactly as typed: rate 2 plays the
// second-long tone in half a second at its own pitch, rate 1.5 in two thirds of a second (not the
// 0.8 s of 1.25), pitch 2 an octave up in its own second, pitch 1.5 a fifth up (660 Hz, not the
// 550 Hz of 1.25); either way the player finds the end and stops by itself.
TEST_F(DeviceToolsOnPulse, RateAndPitchFromTheDialogsAreHeardAtTheNextPlay)
{
    const struct {
        const char* text;
        UINT command;
        double seconds;
        double hz;
        double wrongHz;  // what a nearby wrong factor would give
    } cases[] = {
        {"2", ID_OPTIONS_SETSPEED, 0.5, 440, 880},
        {"1.5", ID_OPTIONS_SETSPEED, 1.0 / 1.5, 440, 550},
        {"2", ID_OPTIONS_SETPITCH, 1.0, 880, 440},
        {"1.5", ID_OPTIONS_SETPITCH, 1.0, 660, 550},
    };
    Doc().m_fileList = {SystemPathOf(MakeFile(QStringLiteral("a440.wav"), sineWav(440, 1.0)))};
    Doc().m_nCurrent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.command == ID_OPTIONS_SETSPEED ? "rate " : "pitch ") << c.text);
        Doc().m_fRate = Doc().m_fPitch = 1.0f;
        WithDialog(c.command, [&](QDialog& dialog) {
            auto* edit = qobject_cast<QLineEdit*>(findDialogItem(&dialog, IDC_VALUE));
            ASSERT_NE(edit, nullptr);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(c.text));
            ClickInDialog(dialog, IDC_OK);
        });
        QTest::qWait(100);
        const std::size_t playAt = m_recorder->frames();
        const auto started = Clock::now();
        ASSERT_TRUE(Frame()->RouteCommand(IDC_PLAY));
        while (Doc().m_hWaveOut && Clock::now() - started < std::chrono::seconds(5))
            QTest::qWait(10);
        const double took = std::chrono::duration<double>(Clock::now() - started).count();
        EXPECT_EQ(Doc().m_hWaveOut, nullptr) << "the end was not found";
        QTest::qWait(200);
        const std::vector<float> recording = m_recorder->samples();

        EXPECT_NEAR(took, c.seconds, 0.2) << "the player's own end";
        const auto heard = loudness(recording, playAt);
        ASSERT_GE(heard.firstSecond, 0) << "nothing was heard";
        EXPECT_NEAR(heard.lastSecond - heard.firstSecond, c.seconds, 0.06);
        const auto first = std::size_t(heard.firstSecond * kRecordRate);
        const auto last = std::size_t(heard.lastSecond * kRecordRate);
        // Judged in tenths of a second: a busy machine may drop a moment of the recording, and a
        // window across that jump of phase would miss the tone that is there.
        const std::size_t from = first + std::size_t(0.05 * kRecordRate), to = last - std::size_t(0.05 * kRecordRate);
        const auto medianShare = [&](double hz) {
            std::vector<double> shares;
            for (std::size_t at = from; at + kRecordRate / 10 <= to; at += kRecordRate / 10)
                shares.push_back(toneShare(recording, hz, at, at + kRecordRate / 10));
            std::sort(shares.begin(), shares.end());
            return shares.empty() ? 0.0 : shares[shares.size() / 2];
        };
        EXPECT_GT(medianShare(c.hz), 0.8);
        EXPECT_LT(medianShare(c.wrongHz), 0.1);
    }
    EXPECT_TRUE(m_messages.empty());
}
