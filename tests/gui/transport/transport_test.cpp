// Play, pause, resume, stop and repeat on the real window: the commands come from the menu
// bar and the panel's buttons, and the checks read what the user sees and what the device
// was asked to do.

#include "tests/support/started_player.h"

#include "panes/audio_controls.h"
#include "panes/tarvelo_view.h"
#include "player/pcm_block.h"
#include "player/tarvelo_doc.h"
#include "platform/framework/menu.h"
#include "platform/system/file_reader.h"
#include "platform/system/paths.h"
#include "res/resource_ids.h"
#include "tests/support/wav_builder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QSlider>
#include <QTest>

#include <cerrno>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <memory>

using namespace std::chrono_literals;
using tarvelo::waveout::Call;

namespace {

// The transport as the fields, the captions and the device show it.
struct Shown {
    const char* button;
    const char* menu;
    BOOL paused;
    int sessions;
    DWORD pausePosition;
};

}  // namespace

class TransportTest : public StartedPlayer {
protected:
    void ExpectShown(const Shown& shown, const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(ButtonCaption(), QString::fromUtf8(shown.button));
        EXPECT_EQ(MenuCaption(), QString::fromUtf8(shown.menu));
        EXPECT_EQ(Doc().m_bPaused, shown.paused);
        EXPECT_EQ(m_device.openSessions(), shown.sessions);
        EXPECT_EQ(Doc().m_dwPausePosition, shown.pausePosition);
    }
    // One file of the given length as the play list, played and paused after `heard`.
    void PausedAfter(const QString& name, int lengthMs, std::chrono::milliseconds heard)
    {
        SelectFiles({MakeWav(name, lengthMs)});
        Click(IDC_PLAY);
        Hear(heard);
        Click(IDC_PLAY);
        ASSERT_EQ(Doc().m_dwPausePosition, DWORD(heard.count()));
    }
};

TEST_F(TransportTest, PlayStartsPausesAtTheDevicePositionAndResumesFromItInANewSession)
{
    constexpr int kLengthMs = 15000;
    SelectFiles({MakeWav(QStringLiteral("a.wav"), kLengthMs)});
    // Stopped since the start-up's scan of the tree's directory.
    ExpectShown({"Play", "&Play", TRUE, 0, 0}, "idle");

    Focus(Panel());
    Click(IDC_PLAY);
    ExpectShown({"Pause", "&Pause", FALSE, 1, 0}, "started");
    EXPECT_EQ(Doc().m_nLoaded, 0);
    EXPECT_EQ(Slider()->maximum(), kLengthMs);
    EXPECT_EQ(QApplication::focusWidget(), List()) << "the list takes the keyboard after Play";
    Hear(12500ms);
    EXPECT_EQ(Slider()->value(), 12500) << "the timer moves the slider";

    Menu(ID_PLAY_PLAY);
    ExpectShown({"Play", "&Play", TRUE, 1, 12500}, "paused");
    EXPECT_TRUE(m_device.paused());
    AdvanceAndIdle(500ms);
    EXPECT_EQ(Slider()->value(), 12500) << "no timer while paused";

    m_device.clearCalls();
    Click(IDC_PLAY);
    ExpectShown({"Pause", "&Pause", FALSE, 1, 12500}, "resumed");
    EXPECT_EQ(m_device.count(Call::Close), 1) << "the paused session is closed, not restarted";
    EXPECT_EQ(m_device.count(Call::Open), 1);
    // 12 500 ms of 176 400 bytes a second: the new buffer starts at byte 2 205 000 of the data.
    constexpr std::size_t kResumeByte = 2205000;
    ASSERT_EQ(Doc().m_waveHeader.dwBufferLength, DWORD(kLengthMs / 1000 * kBytesPerSecond - kResumeByte));
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(Doc().m_waveHeader.lpData[i], testsupport::dataByte(kResumeByte + i)) << "byte " << i;
    EXPECT_EQ(Doc().GetPlayPosition(), 12500);
    Hear(100ms);
    EXPECT_EQ(Doc().GetPlayPosition(), 12600);
    EXPECT_EQ(Slider()->value(), 12600);
    EXPECT_EQ(Slider()->maximum(), kLengthMs) << "a resume keeps the whole file's range";
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(TransportTest, StopThenPlayStartsTheEntryAgainWithTheRangeOfItsFirstStart)
{
    const QString path = MakeWav(QStringLiteral("a.wav"), 3000);
    SelectFiles({path});
    Click(IDC_PLAY);
    Hear(1000ms);

    Focus(Panel());
    Click(IDC_REWIND);
    ExpectShown({"Play", "&Play", TRUE, 0, 0}, "stopped");
    EXPECT_EQ(QApplication::focusWidget(), List()) << "the list takes the keyboard after Stop";
    EXPECT_EQ(Slider()->value(), 0);
    EXPECT_EQ(Doc().m_nLoaded, 0) << "Stop keeps the loaded entry";

    Menu(ID_PLAY_PLAY);
    ExpectShown({"Pause", "&Pause", FALSE, 1, 0}, "played again");
    EXPECT_EQ(Doc().m_waveHeader.dwBufferLength, DWORD(3 * kBytesPerSecond)) << "from the data's first byte";
    EXPECT_EQ(Doc().GetPlayPosition(), 0);
    EXPECT_EQ(Slider()->maximum(), 3000) << "the range of the first start";

    // The file rewritten shorter meanwhile is another file: its own length, not the old one.
    Click(IDC_REWIND);
    MakeFile(QStringLiteral("a.wav"), testsupport::stereoWav(2 * kBytesPerSecond));
    Menu(ID_PLAY_PLAY);
    EXPECT_EQ(Doc().m_waveHeader.dwBufferLength, DWORD(2 * kBytesPerSecond));
    EXPECT_EQ(Doc().m_nLengthMs, 2000);
    EXPECT_EQ(Slider()->maximum(), 2000);
}

struct StartFailure {
    const char* name;
    bool notWave;      // the file is no WAV file: the load fails
    Call failingCall;  // otherwise this device call fails
    bool sessionLeft;  // the session was opened but not written
};

void PrintTo(const StartFailure& failure, std::ostream* os)
{
    *os << failure.name;
}

class FailedStartTest : public TransportTest, public testing::WithParamInterface<StartFailure> {};

TEST_P(FailedStartTest, LeavesTheCaptionsAtPauseAndTheNextPlayPauses)
{
    const StartFailure& failure = GetParam();
    const QString path = failure.notWave ? SystemPathOf(MakeFile(QStringLiteral("a.wav"), "RIFF....JUNK"))
                                         : MakeWav(QStringLiteral("a.wav"), 3000);
    SelectFiles({path});
    if (!failure.notWave)
        m_device.failNext(failure.failingCall, MMSYSERR_NOMEM);

    Click(IDC_PLAY);
    ExpectShown({"Pause", "&Pause", FALSE, failure.sessionLeft ? 1 : 0, 0}, "failed start");
    EXPECT_EQ(Doc().m_nLoaded, Doc().m_nCurrent);
    ASSERT_EQ(m_messages.size(), 1u) << "the failure is reported once";
    if (failure.notWave) {
        EXPECT_EQ(m_messages[0].caption, path);
    }
    // A running timer would read the position: from no session, a report at every tick.
    m_device.clearCalls();
    AdvanceAndIdle(200ms);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_device.count(Call::Position), 0) << "no timer runs";

    m_messages.clear();
    Menu(ID_PLAY_PLAY);
    ExpectShown({"Play", "&Play", TRUE, failure.sessionLeft ? 1 : 0, 0}, "the next Play pauses");
    EXPECT_EQ(m_device.count(Call::Pause), failure.sessionLeft ? 1 : 0);
    // Without a session there is no device to ask for a position, and nothing to report.
    EXPECT_EQ(m_device.count(Call::Position), failure.sessionLeft ? 1 : 0);
    EXPECT_TRUE(m_messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Transport, FailedStartTest,
                         testing::Values(StartFailure{"NoWaveFile", true, Call::Open, false},
                                         StartFailure{"DeviceDoesNotOpen", false, Call::Open, false},
                                         StartFailure{"BufferNotWritten", false, Call::Write, true}),
                         [](const testing::TestParamInfo<StartFailure>& info) { return std::string(info.param.name); });

TEST_F(TransportTest, AFailedResumeKeepsThePausePositionForTheNextResume)
{
    ASSERT_NO_FATAL_FAILURE(PausedAfter(QStringLiteral("a.wav"), 5000, 1000ms));

    m_device.failNext(Call::Open, MMSYSERR_ALLOCATED);
    Click(IDC_PLAY);
    ExpectShown({"Pause", "&Pause", FALSE, 0, 1000}, "the resume failed");
    Click(IDC_PLAY);
    ExpectShown({"Play", "&Play", TRUE, 0, 1000}, "paused without a session");
    EXPECT_EQ(m_messages.size(), 1u) << "the failed open alone";

    Click(IDC_PLAY);
    ExpectShown({"Pause", "&Pause", FALSE, 1, 1000}, "resumed");
    EXPECT_EQ(Doc().GetPlayPosition(), 1000);
    EXPECT_EQ(Doc().m_waveHeader.dwBufferLength, DWORD(4 * kBytesPerSecond));
}

TEST_F(TransportTest, TheEndOfTheDataStopsOrWithRepeatPlaysTheEntryAgain)
{
    SelectFiles({MakeWav(QStringLiteral("a.wav"), 3000), MakeWav(QStringLiteral("b.wav"), 3000)});
    for (const bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "repeat on" : "repeat off");
        if (repeat)
            Menu(ID_PLAY_REPEAT);
        // From Idle the first time, from Stopped the second.
        Click(IDC_PLAY);
        Hear(1000ms);
        m_device.clearCalls();
        Hear(2000ms);
        EXPECT_EQ(Doc().m_nCurrent, 0) << "the player never moves on by itself";
        EXPECT_EQ(Slider()->value(), 0);
        if (repeat) {
            ExpectShown({"Pause", "&Pause", FALSE, 1, 0}, "played again");
            EXPECT_EQ(m_device.count(Call::Open), 1);
            EXPECT_EQ(Doc().m_waveHeader.dwBufferLength, DWORD(3 * kBytesPerSecond)) << "from its beginning";
        } else {
            ExpectShown({"Play", "&Play", TRUE, 0, 0}, "stopped at the end");
        }
    }
    EXPECT_TRUE(m_messages.empty());
}

// The slider's range and the length are those of the file that plays, however it came to be
// loaded, and the end is found in each case.
TEST_F(TransportTest, AResumedFileEndsAtItsOwnEnd)
{
    const struct {
        const char* name;
        int firstMs;   // played to the pause, or 0: a seek to seekMs before any start
        int secondMs;  // then Select Files of a file this long, or the first rewritten this long
        bool rewrite;
        int seekMs;
        int heardMs;  // from the resume to the end
    } cases[] = {
        {"long, then a short one", 5000, 2000, false, 1000, 1000},
        {"short, then a long one", 2000, 5000, false, 1000, 4000},
        {"a seek before the first start", 0, 4000, false, 50, 3950},
        {"paused past the next file's end", 5000, 2000, false, 3000, 0},
        {"the file shortened while paused", 5000, 2000, true, 1000, 1000},
        {"the file lengthened while paused", 2000, 5000, true, 1000, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Click(IDC_REWIND);
        const QString first = MakeWav(QStringLiteral("first.wav"), c.firstMs ? c.firstMs : 1000);
        SelectFiles({first});
        if (c.firstMs) {
            Click(IDC_PLAY);
            Hear(std::chrono::milliseconds(c.seekMs));
            Click(IDC_PLAY);
        } else {
            Slider()->setSliderDown(true);
            Slider()->setValue(c.seekMs);
            Slider()->setSliderDown(false);
        }
        ASSERT_EQ(Doc().m_dwPausePosition, DWORD(c.seekMs));
        if (c.rewrite)
            MakeWav(QStringLiteral("first.wav"), c.secondMs);
        else
            SelectFiles({MakeWav(QStringLiteral("second%1.wav").arg(c.secondMs), c.secondMs)});

        Click(IDC_PLAY);
        EXPECT_EQ(Slider()->maximum(), c.secondMs) << "the range of the file that plays";
        if (c.heardMs > 100) {
            Hear(std::chrono::milliseconds(c.heardMs - 100));
            ExpectShown({"Pause", "&Pause", FALSE, 1, DWORD(c.seekMs)}, "still playing just before the end");
        }
        m_device.advance(std::chrono::milliseconds(std::min(c.heardMs, 100)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return ButtonCaption() == QStringLiteral("Play"); }, 2000));
        ExpectShown({"Play", "&Play", TRUE, 0, 0}, "stopped at its end");
        EXPECT_EQ(Slider()->value(), 0);
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(TransportTest, PlayWithAnEmptyListShowsPauseAndLoadsNothing)
{
    ASSERT_TRUE(Doc().m_fileList.isEmpty());
    Click(IDC_PLAY);
    ExpectShown({"Pause", "&Pause", FALSE, 0, 0}, "empty list");
    EXPECT_EQ(Doc().m_nLoaded, Doc().m_nCurrent);
    EXPECT_EQ(m_device.count(Call::Open), 0);
    // The next Plays pause and start again, still with nothing to load and nothing to say.
    Click(IDC_PLAY);
    ExpectShown({"Play", "&Play", TRUE, 0, 0}, "paused, empty list");
    Click(IDC_PLAY);
    ExpectShown({"Pause", "&Pause", FALSE, 0, 0}, "empty list again");
    EXPECT_EQ(m_device.calls().size(), 0u);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(TransportTest, RepeatTogglesByItsCheckMark)
{
    Menu(ID_PLAY_REPEAT);
    EXPECT_TRUE(Doc().m_bRepeat);
    EXPECT_TRUE(RepeatChecked());
    Menu(ID_PLAY_REPEAT);
    EXPECT_FALSE(Doc().m_bRepeat);
    EXPECT_FALSE(RepeatChecked());

    // The mark, not the field, decides the way: a checked item with the field off unchecks.
    Frame()->GetMenu()->CheckMenuItem(ID_PLAY_REPEAT, MF_BYCOMMAND | MF_CHECKED);
    Menu(ID_PLAY_REPEAT);
    EXPECT_FALSE(Doc().m_bRepeat);
    EXPECT_FALSE(RepeatChecked());
}

TEST_F(TransportTest, MenuItemsAreFoundByTheirExactCaption)
{
    CMenu* bar = Frame()->GetMenu();
    const int popup = CTarveloDoc::FindMenuPosition(bar, QStringLiteral("&Play"));
    ASSERT_GE(popup, 0);
    EXPECT_EQ(bar->GetMenuString(UINT(popup), MF_BYPOSITION), QStringLiteral("&Play"));
    CMenu* play = bar->GetSubMenu(popup);
    const struct {
        CMenu* menu;
        const char* text;
        bool found;
    } cases[] = {
        {bar, "&play", false},   {bar, "Play", false}, {bar, "", false}, {play, "&Repeat", true},
        {play, "Repeat", false}, {play, "", false},  // separators have no text and match nothing
    };
    for (const auto& c : cases) {
        const int position = CTarveloDoc::FindMenuPosition(c.menu, QString::fromUtf8(c.text));
        EXPECT_EQ(position >= 0, c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(c.menu->GetMenuString(UINT(position), MF_BYPOSITION), QString::fromUtf8(c.text));
        }
    }
}

TEST_F(TransportTest, WithoutThePlayPopupTheCaptionsStayAndPlayStillPlays)
{
    SelectFiles({MakeWav(QStringLiteral("a.wav"), 3000)});
    CMenu* bar = Frame()->GetMenu();
    ASSERT_TRUE(bar->RemoveMenu(UINT(CTarveloDoc::FindMenuPosition(bar, QStringLiteral("&Play"))), MF_BYPOSITION));

    EXPECT_EQ(Doc().SetMenuToPause(), -1);
    Click(IDC_PLAY);
    EXPECT_EQ(ButtonCaption(), QStringLiteral("Pause"));
    EXPECT_EQ(m_device.openSessions(), 1);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(TransportTest, ASessionTheDeviceWillNotCloseKeepsItsBuffer)
{
    // Every large block comes straight from the system and goes straight back to it, so a
    // read from a freed one faults at once instead of finding stale data. A sanitizer's
    // allocator ignores the option and catches such a read itself.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    SelectFiles({MakeWav(QStringLiteral("a.wav"), 3000)});
    Click(IDC_PLAY);
    Hear(500ms);

    char* const abandoned = Doc().m_waveHeader.lpData;
    m_device.failNext(Call::Reset, MMSYSERR_ERROR);
    Menu(ID_PLAY_STOP);
    EXPECT_EQ(m_messages.size(), 1u) << "the refused reset is reported";
    EXPECT_EQ(ButtonCaption(), QStringLiteral("Play"));
    EXPECT_EQ(Doc().m_hWaveOut, nullptr);

    // The abandoned session still plays from its buffer while the next load takes a new one.
    Click(IDC_PLAY);
    EXPECT_EQ(m_device.openSessions(), 2);
    Hear(500ms);
    EXPECT_EQ(Doc().GetPlayPosition(), 500);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_NE(Doc().m_waveHeader.lpData, abandoned);
    // The player gives that buffer up for good; the test, which knows the device is done with
    // it, returns it.
    freePcmBlock(abandoned);
}

// A file cut short under the read ends where its data ends, short of the slider's range: the
// device's word that the buffer has played is what ends it.
TEST_F(TransportTest, AFileThatShrinksWhilePlayingEndsAtTheDevicesEndOfBuffer)
{
    const QString path = MakeWav(QStringLiteral("shrinking.wav"), 10000);
    const QByteArray native = QFile::encodeName(tarvelo::sys::toNativePath(path).value_or(QString()));
    constexpr off_t kKept = 44 + (off_t(1) << 20);  // 5.9 s of the 10
    auto cut = std::make_shared<std::atomic<bool>>(false);
    setPcmFillObserver([native, cut](std::size_t) {
        if (!cut->exchange(true)) {
            EXPECT_EQ(::truncate(native.constData(), kKept), 0);
        }
    });
    SelectFiles({path});
    Click(IDC_PLAY);
    Hear(5000ms);
    ASSERT_TRUE(cut->load()) << "the reading never reached the cut";
    ASSERT_EQ(Slider()->value(), 5000);
    ASSERT_EQ(Slider()->maximum(), 10000) << "the range of the whole file, beyond the data kept";
    Hear(3000ms);
    setPcmFillObserver({});
    EXPECT_TRUE(QTest::qWaitFor([&] { return ButtonCaption() == QStringLiteral("Play"); }, 2000))
        << "the played-out file did not end";
    ExpectShown({"Play", "&Play", TRUE, 0, 0}, "stopped at the end of its data");
    EXPECT_TRUE(m_messages.empty());
}

// A disk that fails under a playing file, with repeat on: the file plays what was read, then
// ends in the stopped state with one report that names it and the error, and is not played
// again into the same failure.
TEST_F(TransportTest, AReadThatFailsWhilePlayingEndsTheFileWithOneReport)
{
    const QString path = MakeWav(QStringLiteral("failing.wav"), 10000);
    constexpr std::uint64_t kReadable = 44 + (std::uint64_t(1) << 20);  // 5.9 s of the 10
    tarvelo::sys::setReadCall([](int fd, void* dst, std::size_t n, std::uint64_t offset) -> ssize_t {
        if (offset < kReadable)
            return ::pread(fd, dst, std::min<std::uint64_t>(n, kReadable - offset), off_t(offset));
        errno = EIO;
        return -1;
    });
    SelectFiles({path});
    Menu(ID_PLAY_REPEAT);
    ASSERT_TRUE(RepeatChecked());
    Click(IDC_PLAY);
    Hear(5000ms);
    EXPECT_TRUE(m_messages.empty()) << "reported before the data that was read had played";
    Hear(3000ms);
    tarvelo::sys::setReadCall({});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_messages.empty(); }, 2000)) << "the file did not end";
    ExpectShown({"Play", "&Play", TRUE, 0, 0}, "stopped at the failed read");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, QStringLiteral("Reading %1 failed: Input/output error.").arg(path));
    EXPECT_EQ(m_messages[0].caption, path);
    AdvanceAndIdle(500ms);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_device.openSessions(), 0) << "played again after the failure";
}

// Resumed past the end of a shorter file than the one paused, and paused again before a tick
// has ended it: the pause position is held to this file's length, inside the slider's range.
TEST_F(TransportTest, APausePastTheFilesEndIsHeldToItsLength)
{
    ASSERT_NO_FATAL_FAILURE(PausedAfter(QStringLiteral("long.wav"), 5000, 3000ms));
    SelectFiles({MakeWav(QStringLiteral("short.wav"), 2000)});
    // Clicked without running the event loop between: no tick may come first.
    auto* play = qobject_cast<QAbstractButton*>(Panel()->GetDlgItem(IDC_PLAY));
    ASSERT_NE(play, nullptr);
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_EQ(ButtonCaption(), QStringLiteral("Pause"));
    QTest::mouseClick(play, Qt::LeftButton);
    ExpectShown({"Play", "&Play", TRUE, 1, 2000}, "paused again");
    EXPECT_EQ(Slider()->maximum(), 2000);
}
