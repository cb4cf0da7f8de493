// The player when its sound server ends, while a file plays, while it is paused and before
// Play, and is then started again: the loss is told once in words that say what happened,
// the transport shows the stopped state, and the next Play plays. Runs a private server of
// its own, since it ends it.

#include "tests/support/app_fixture.h"
#include "tests/support/private_pulse_server.h"
#include "tests/support/sink_recorder.h"
#include "tests/support/wav_builder.h"

#include "panes/audio_controls.h"
#include "player/tarvelo_doc.h"
#include "platform/framework/filedialog.h"
#include "platform/framework/menu.h"
#include "res/resource_ids.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QTest>

#include <functional>
#include <vector>

namespace {

enum class Moment { Playing, Paused, BeforePlay };

struct LossCase {
    const char* name;
    Moment killed;
    const char* report;  // the start of the one box, or null for none
};

void PrintTo(const LossCase& c, std::ostream* os)
{
    *os << c.name;
}

bool RunUntil(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 8000);
}

}  // namespace

class ServerLossTest : public AppFixture, public testing::WithParamInterface<LossCase> {
protected:
    void SetUp() override
    {
        if (const std::string why = tarvelo::waveout::testing::SinkRecorder::notHanded(); !why.empty())
            GTEST_SKIP() << why;
        ASSERT_TRUE(m_serverDir.isValid());
        ASSERT_EQ(StartServer(), 0) << "no private PulseAudio server could be started";
        m_stop.emplace(m_serverDir.path().toStdString());
        m_server.emplace("PULSE_SERVER", ("unix:" + m_serverDir.path() + "/native").toLocal8Bit().constData());
        AppFixture::SetUp();
        m_audio.emplace("TARVELO_AUDIO", "pulse");
        ASSERT_TRUE(Start());
        // The panel beside each box: a box must not say the sound has gone beside a Pause button.
        setMessageBoxHook([this](const MessageBoxRequest& request) {
            m_messages.push_back(request);
            m_captionsBesideReports.push_back(ButtonCaption());
            return IDOK;
        });
    }

    int StartServer() { return testsupport::runPulseTestServer("start", m_serverDir.path().toStdString()); }
    int StopServer() { return testsupport::runPulseTestServer("stop", m_serverDir.path().toStdString()); }

    CTarveloDoc& Doc() const { return *Document(); }
    void Command(UINT id) { ASSERT_TRUE(Frame()->RouteCommand(id)); }
    QString ButtonCaption() const
    {
        auto* button = qobject_cast<QAbstractButton*>(Doc().FindTransportPanel()->GetDlgItem(IDC_PLAY));
        return button ? button->text() : QString();
    }
    QString MenuCaption() const
    {
        QAction* item = Frame()->GetMenu()->ActionOf(ID_PLAY_PLAY, MF_BYCOMMAND);
        return item ? item->text() : QString();
    }
    int SliderPosition() const
    {
        auto* slider = qobject_cast<QAbstractSlider*>(Doc().FindTransportPanel()->GetDlgItem(IDC_SLIDER));
        return slider ? slider->value() : -1;
    }
    // The file plays on: a session, and the slider 300 ms past `from`.
    bool PlaysOnFrom(int from) const { return Doc().m_hWaveOut && SliderPosition() >= from + 300; }

    QTemporaryDir m_serverDir;
    std::optional<testsupport::PulseTestServerStop> m_stop;
    std::optional<ScopedEnv> m_server;
    std::vector<QString> m_captionsBesideReports;
};

TEST_P(ServerLossTest, OneReportTheStoppedStateAndTheNextPlayPlays)
{
    const LossCase& c = GetParam();
    const QString file = MakeFile(QStringLiteral("tone.wav"), testsupport::toneWav({{440, 6.0}}));
    setMultiFileDialogHook([&](const FileDialogRequest&) -> std::optional<QStringList> { return QStringList{file}; });
    Command(ID_DATA_SELECTFILES);
    setMultiFileDialogHook({});
    ASSERT_EQ(Doc().m_fileList.size(), 1);

    if (c.killed != Moment::BeforePlay) {
        Command(IDC_PLAY);
        ASSERT_TRUE(RunUntil([&] { return PlaysOnFrom(0); }))
            << "the file never played: " << SliderPosition() << " "
            << (m_messages.empty() ? std::string() : m_messages[0].text.toStdString());
    }
    if (c.killed == Moment::Paused) {
        Command(IDC_PLAY);
        ASSERT_EQ(ButtonCaption(), QStringLiteral("Play"));
    }
    const int from = SliderPosition();
    ASSERT_EQ(StopServer(), 0);
    if (c.killed == Moment::Playing) {
        ASSERT_TRUE(RunUntil([&] { return !m_messages.empty(); })) << "the lost server went unnoticed";
    }
    if (c.killed == Moment::BeforePlay)
        Command(IDC_PLAY);
    QTest::qWait(300);  // time for a second report, should there be one

    if (c.report) {
        ASSERT_EQ(m_messages.size(), 1u) << "one report";
        EXPECT_TRUE(m_messages[0].text.startsWith(QLatin1String(c.report))) << m_messages[0].text.toStdString();
        // Lost under a playing file, the file is stopped before the box says so. A Play that
        // finds no output shows its box from inside the start, as every failed start does.
        if (c.killed == Moment::Playing) {
            EXPECT_EQ(m_captionsBesideReports.at(0), QStringLiteral("Play"));
        }
    } else {
        EXPECT_EQ(m_messages.size(), 0u);
    }
    EXPECT_EQ(ButtonCaption(), QStringLiteral("Play"));
    EXPECT_EQ(MenuCaption(), QStringLiteral("&Play"));
    EXPECT_EQ(Doc().m_bPaused, TRUE);

    ASSERT_EQ(StartServer(), 0);
    m_messages.clear();
    Command(IDC_PLAY);
    EXPECT_EQ(ButtonCaption(), QStringLiteral("Pause"));
    // A file stopped by the loss starts again from its start; a paused one resumes.
    const int resumesAt = c.killed == Moment::Paused ? from : 0;
    EXPECT_TRUE(RunUntil([&] { return PlaysOnFrom(resumesAt); })) << "the first Play did not play";
    EXPECT_GE(SliderPosition(), resumesAt);
    EXPECT_TRUE(m_messages.empty());
    Command(ID_PLAY_STOP);
}

INSTANTIATE_TEST_SUITE_P(
    Player, ServerLossTest,
    testing::Values(LossCase{"WhilePlaying", Moment::Playing, "The connection to the sound server was lost."},
                    // Nothing is lost to a paused file: its resume plays on the new server.
                    LossCase{"WhilePaused", Moment::Paused, nullptr},
                    LossCase{"BeforePlay", Moment::BeforePlay, "No sound output could be opened: pulse: "}),
    [](const testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });
