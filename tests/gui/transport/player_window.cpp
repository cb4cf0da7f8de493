#include "tests/gui/transport/player_window.h"

#include "panes/audio_controls.h"
#include "panes/tarvelo_view.h"
#include "player/tarvelo_doc.h"
#include "platform/framework/menu.h"
#include "platform/system/paths.h"
#include "res/resource_ids.h"
#include "tests/support/player_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QSlider>
#include <QTest>

void PlayerWindowTest::SetUp()
{
    AppFixture::SetUp();
    ASSERT_TRUE(Start());
    ASSERT_NE(Frame(), nullptr);
    ASSERT_NE(Panel(), nullptr);
    ASSERT_NE(List(), nullptr);
    m_messages.clear();
}

CTarveloDoc& PlayerWindowTest::Doc() const
{
    return *dynamic_cast<CTarveloDoc*>(Frame()->GetActiveDocument());
}

CAudioControls* PlayerWindowTest::Panel() const
{
    return Doc().FindTransportPanel();
}

CTarveloView* PlayerWindowTest::List() const
{
    return Doc().FindFileListView();
}

QSlider* PlayerWindowTest::Slider() const
{
    return qobject_cast<QSlider*>(Panel()->GetDlgItem(IDC_SLIDER));
}

void PlayerWindowTest::Menu(UINT command)
{
    QAction* item = Frame()->GetMenu()->ActionOf(command, MF_BYCOMMAND);
    ASSERT_NE(item, nullptr) << "no menu item " << command;
    item->trigger();
    QCoreApplication::processEvents();
}

void PlayerWindowTest::Click(UINT buttonId)
{
    auto* button = qobject_cast<QAbstractButton*>(Panel()->GetDlgItem(buttonId));
    ASSERT_NE(button, nullptr) << "no button " << buttonId;
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

QString PlayerWindowTest::ButtonCaption() const
{
    auto* button = qobject_cast<QAbstractButton*>(Panel()->GetDlgItem(IDC_PLAY));
    return button ? button->text() : QString();
}

QString PlayerWindowTest::MenuCaption() const
{
    QAction* item = Frame()->GetMenu()->ActionOf(ID_PLAY_PLAY, MF_BYCOMMAND);
    return item ? item->text() : QString();
}

bool PlayerWindowTest::RepeatChecked() const
{
    return Frame()->GetMenu()->GetMenuState(ID_PLAY_REPEAT, MF_BYCOMMAND) & MF_CHECKED;
}

QString PlayerWindowTest::MakeWav(const QString& name, int milliseconds)
{
    const auto dataBytes = std::size_t(std::int64_t(milliseconds) * kBytesPerSecond / 1000);
    return SystemPathOf(MakeFile(name, playertest::stereoWav(dataBytes)));
}

void PlayerWindowTest::SelectFiles(const QStringList& systemPaths)
{
    const MultiFileDialogHook previous = setMultiFileDialogHook([&](const FileDialogRequest&) -> std::optional<QStringList> {
        QStringList native;
        for (const QString& path : systemPaths)
            native.append(tarvelo::sys::toNativePath(path).value_or(QString()));
        return native;
    });
    Menu(ID_DATA_SELECTFILES);
    setMultiFileDialogHook(previous);
}

void PlayerWindowTest::Hear(std::chrono::milliseconds elapsed)
{
    m_device.advance(elapsed);
    // A few of the panel's 50 ms ticks, with room for a busy machine.
    QTest::qWait(160);
}
