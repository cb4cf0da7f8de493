#include "tests/support/started_player.h"

#include "panes/audio_controls.h"
#include "panes/tarvelo_view.h"
#include "platform/framework/menu.h"
#include "platform/system/paths.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"

#include <QAbstractButton>
#include <QAction>
#include <QSlider>
#include <QTest>

using tarvelo::waveout::Call;

void StartedPlayer::SetUp()
{
    AppFixture::SetUp();
    ASSERT_TRUE(Start());
    ASSERT_NE(Frame(), nullptr);
    ASSERT_NE(Document(), nullptr);
    ASSERT_NE(List(), nullptr) << "the file list";
    ASSERT_NE(Panel(), nullptr) << "the transport panel";
    ASSERT_NE(Slider(), nullptr) << "the panel's slider";
}

CTarveloDoc& StartedPlayer::Doc() const
{
    return *Document();
}

CTarveloView* StartedPlayer::List() const
{
    return Doc().FindFileListView();
}

CAudioControls* StartedPlayer::Panel() const
{
    return Doc().FindTransportPanel();
}

QSlider* StartedPlayer::Slider() const
{
    return Panel() ? qobject_cast<QSlider*>(Panel()->GetDlgItem(IDC_SLIDER)) : nullptr;
}

void StartedPlayer::Menu(UINT command)
{
    QAction* item = Frame()->GetMenu()->ActionOf(command, MF_BYCOMMAND);
    ASSERT_NE(item, nullptr) << "no menu item " << command;
    item->trigger();
    QCoreApplication::processEvents();
}

void StartedPlayer::Click(UINT buttonId)
{
    auto* button = qobject_cast<QAbstractButton*>(Panel()->GetDlgItem(buttonId));
    ASSERT_NE(button, nullptr) << "no button " << buttonId;
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

QString StartedPlayer::ButtonCaption() const
{
    auto* button = qobject_cast<QAbstractButton*>(Panel()->GetDlgItem(IDC_PLAY));
    return button ? button->text() : QString();
}

QString StartedPlayer::MenuCaption() const
{
    QAction* item = Frame()->GetMenu()->ActionOf(ID_PLAY_PLAY, MF_BYCOMMAND);
    return item ? item->text() : QString();
}

bool StartedPlayer::RepeatChecked() const
{
    return Frame()->GetMenu()->GetMenuState(ID_PLAY_REPEAT, MF_BYCOMMAND) & MF_CHECKED;
}

QString StartedPlayer::MakeWav(const QString& relativePath, int milliseconds, const testsupport::PcmFormat& format)
{
    testsupport::WavLayout layout;
    layout.format = format;
    layout.dataBytes = std::uint32_t(std::int64_t(milliseconds) * format.avgBytesPerSec / 1000);
    return SystemPathOf(MakeFile(relativePath, testsupport::buildWav(layout)));
}

void StartedPlayer::SelectFiles(const QStringList& systemPaths)
{
    const MultiFileDialogHook previous =
        setMultiFileDialogHook([&](const FileDialogRequest&) -> std::optional<QStringList> {
            QStringList native;
            for (const QString& path : systemPaths)
                native.append(tarvelo::sys::toNativePath(path).value_or(QString()));
            return native;
        });
    Menu(ID_DATA_SELECTFILES);
    setMultiFileDialogHook(previous);
}

void StartedPlayer::SetPlayList(const QStringList& systemPaths)
{
    Doc().m_fileList = systemPaths;
    Doc().m_nCurrent = 0;
}

void StartedPlayer::ListFiles(int count, int lengthMs)
{
    const testsupport::PcmFormat mono8k{1, 1, 8000, 8000, 1, 8};
    for (int i = 0; i < count; ++i)
        MakeWav(QStringLiteral("music/track%1.wav").arg(i), lengthMs, mono8k);
    Doc().m_strDirectory = QStringLiteral("c:\\music");
    Doc().ScanDirectory();
    ASSERT_EQ(Doc().m_fileList.size(), count);
}

void StartedPlayer::Hear(std::chrono::milliseconds elapsed)
{
    // The timer runs on this thread, so every position read after the advance sees it.
    const int readsBefore = m_device.count(Call::Position);
    m_device.advance(elapsed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_device.count(Call::Position) > readsBefore; }, 5000))
        << "no tick of the panel's timer read the position";
}

void StartedPlayer::AdvanceAndIdle(std::chrono::milliseconds elapsed)
{
    m_device.advance(elapsed);
    LetTicksPass();
}

void StartedPlayer::LetTicksPass()
{
    // What is pending (paints, posted events) is delivered first.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Without the panel's timer no tick can come. With it, two ticks, counted by the position
    // reads they make: whatever a tick would change, one has had the chance to.
    if (!Panel() || !Panel()->IsPlaying())
        return;
    const int readsBefore = m_device.count(Call::Position);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_device.count(Call::Position) >= readsBefore + 2; }, 5000))
        << "the panel's timer runs, but no tick of it read the position";
}
