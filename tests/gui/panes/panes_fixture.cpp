#include "tests/gui/panes/panes_fixture.h"

#include "tests/support/player_fixture.h"

#include "res/resource_ids.h"

#include <QAbstractButton>

void PanesFixture::SetUp()
{
    AppFixture::SetUp();
    m_device = std::make_unique<tarvelo::waveout::TestDevice>();
}

void PanesFixture::TearDown()
{
    AppFixture::TearDown();
    m_device.reset();
}

bool PanesFixture::StartPlayer()
{
    EXPECT_TRUE(Start());
    const bool ready = Frame() && Doc() && List() && Panel() && Slider();
    EXPECT_TRUE(ready) << "the main window with its panes";
    return ready;
}

CTarveloDoc* PanesFixture::Doc() const
{
    return Frame() ? Document() : nullptr;
}

CTarveloView* PanesFixture::List() const
{
    return Doc() ? Doc()->FindFileListView() : nullptr;
}

CAudioControls* PanesFixture::Panel() const
{
    return Doc() ? Doc()->FindTransportPanel() : nullptr;
}

QSlider* PanesFixture::Slider() const
{
    return Panel() ? qobject_cast<QSlider*>(Panel()->GetDlgItem(IDC_SLIDER)) : nullptr;
}

QString PanesFixture::PlayCaption() const
{
    auto* button = qobject_cast<QAbstractButton*>(Panel()->GetDlgItem(IDC_PLAY));
    return button ? button->text() : QString();
}

void PanesFixture::ListFiles(int count, int lengthMs)
{
    playertest::WavLayout layout;
    layout.format = playertest::PcmFormat{1, 1, 8000, 8000, 1, 8};
    layout.dataBytes = std::uint32_t(lengthMs) * 8;
    const QByteArray wav = playertest::buildWav(layout);
    for (int i = 0; i < count; ++i)
        MakeFile(QStringLiteral("music/track%1.wav").arg(i), wav);
    Doc()->m_strDirectory = QStringLiteral("c:\\music");
    Doc()->ScanDirectory();
    ASSERT_EQ(Doc()->m_fileList.size(), count);
}
