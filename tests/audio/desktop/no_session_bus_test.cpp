// Without a session bus (none named, or one that does not answer) the player starts and plays
// as it always did, and says nothing of the bus.

#include "tests/support/app_fixture.h"
#include "tests/support/captured_stderr.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/wav_builder.h"

#include "panes/audio_controls.h"
#include "res/resource_ids.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <ostream>

namespace {

using tarvelo::waveout::testing::SinkRecorder;

struct NoBusCase {
    const char* name;
    bool named;  // an address that reaches nothing, or none at all
};

void PrintTo(const NoBusCase& c, std::ostream* os)
{
    *os << c.name;
}

}  // namespace

class NoSessionBus : public AppFixture, public testing::WithParamInterface<NoBusCase> {
protected:
    void SetUp() override
    {
        if (const std::string why = SinkRecorder::notHanded(); !why.empty())
            GTEST_SKIP() << why;
        m_recorder = std::make_unique<SinkRecorder>();
        ASSERT_EQ(m_recorder->unavailable(), "");
        AppFixture::SetUp();
        m_audio.emplace("TARVELO_AUDIO", "pulse");
        const std::string nowhere = "unix:path=" + m_noBus.filePath(QStringLiteral("bus")).toStdString();
        m_sessionBus.emplace("DBUS_SESSION_BUS_ADDRESS", GetParam().named ? nowhere.c_str() : nullptr);
    }
    void TearDown() override
    {
        if (m_recorder && m_recorder->unavailable().empty())
            AppFixture::TearDown();
        m_recorder.reset();
    }

    QTemporaryDir m_noBus;
    std::unique_ptr<SinkRecorder> m_recorder;
};

TEST_P(NoSessionBus, ThePlayerStartsAndPlaysAndSaysNothingOfTheBus)
{
    MakeFile(QStringLiteral("tone.wav"), testsupport::toneWav({{700, 3.0}}));
    std::string said;
    {
        CapturedStderr stderrText;
        ASSERT_TRUE(Start());
        const std::size_t playAt = m_recorder->frames();
        ASSERT_TRUE(Frame()->RouteCommand(IDC_PLAY));
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_recorder->firstLoudFrame(playAt, 0.05) != std::size_t(-1); }, 10000))
            << "no sound";
        said = stderrText.text();
    }
    EXPECT_TRUE(Document()->FindTransportPanel()->IsPlaying());
    EXPECT_TRUE(m_messages.empty());
    EXPECT_FALSE(QString::fromStdString(said).contains(
        QRegularExpression(QStringLiteral("d-?bus|mpris|session bus"), QRegularExpression::CaseInsensitiveOption)))
        << said;
}

INSTANTIATE_TEST_SUITE_P(Desktop, NoSessionBus,
                         testing::Values(NoBusCase{"Unset", false}, NoBusCase{"Unreachable", true}),
                         [](const testing::TestParamInfo<NoBusCase>& info) { return std::string(info.param.name); });
