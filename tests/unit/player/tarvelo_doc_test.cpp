// The document's own state: what a new one holds, what a framework "new" and a save keep.

#include "tests/support/player_fixture.h"
#include "tests/support/scoped_env.h"

#include "player/tarvelo_doc.h"
#include "platform/framework/winapp.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace playertest;

namespace {

TEST(TarveloDocConstruction, StartsIdleWithTheDefaultSettings)
{
    CTarveloDoc doc;
    EXPECT_EQ(doc.m_nLoaded, -1);
    EXPECT_EQ(doc.m_nCurrent, 0);
    EXPECT_TRUE(doc.m_fileList.isEmpty());
    EXPECT_EQ(doc.m_hWaveOut, nullptr);
    EXPECT_EQ(doc.m_waveHeader.lpData, nullptr);
    EXPECT_EQ(doc.m_bPaused, FALSE);
    EXPECT_EQ(doc.m_nLengthMs, 0);
    EXPECT_EQ(doc.m_dwPausePosition, 0u);
    EXPECT_EQ(doc.m_fRate, 1.0f);
    EXPECT_EQ(doc.m_fPitch, 1.0f);
    EXPECT_EQ(doc.m_wVolumeLeft, 34952u);
    EXPECT_EQ(doc.m_wVolumeRight, 34952u);
    EXPECT_EQ(doc.m_bRepeat, FALSE);
    EXPECT_TRUE(doc.m_strDirectory.isEmpty()) << "no application object, so no setting";
}

TEST(TarveloDocConstruction, NoteTableRunsFromMiddleCToTheOctaveAbove)
{
    const double expected[13] = {261.6256, 277.1826, 293.6648, 311.1270, 329.6276, 349.2282, 369.9944,
                                 391.9954, 415.3047, 440.0000, 466.1638, 493.8833, 523.2511};
    CTarveloDoc doc;
    for (int i = 0; i < 13; ++i)
        EXPECT_NEAR(doc.m_noteFrequency[i], expected[i], 0.00005) << "note " << i;
}

// The directory comes from the settings store, "c:" when nothing is stored.
TEST(TarveloDocConstruction, DirectoryFromTheSettingOrDrive)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const ScopedEnv configHome("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData());
    CWinApp app(QStringLiteral("Tarvelo"));
    {
        CTarveloDoc doc;
        EXPECT_EQ(doc.m_strDirectory, QStringLiteral("c:"));
    }
    ASSERT_TRUE(
        app.WriteProfileString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("c:\\Music\\Jazz")));
    CTarveloDoc doc;
    EXPECT_EQ(doc.m_strDirectory, QStringLiteral("c:\\Music\\Jazz"));
}

TEST(TarveloDocFramework, NewDocumentKeepsThePlayerState)
{
    CTarveloDoc doc;
    doc.m_fileList = QStringList{QStringLiteral("c:\\a.wav"), QStringLiteral("c:\\b.wav")};
    doc.m_nCurrent = 1;
    doc.m_fRate = 2.0f;
    doc.m_bRepeat = TRUE;
    EXPECT_EQ(doc.OnNewDocument(), TRUE);
    EXPECT_EQ(doc.m_fileList.size(), 2);
    EXPECT_EQ(doc.m_nCurrent, 1);
    EXPECT_EQ(doc.m_fRate, 2.0f);
    EXPECT_EQ(doc.m_bRepeat, TRUE);
}

// A saved document is empty, and opening a file with bytes in it changes nothing.
TEST(TarveloDocFramework, SaveWritesZeroBytesAndOpenReadsNothing)
{
    MessageBoxRecorder boxes;
    CTarveloDoc doc;
    doc.m_fileList = QStringList{QStringLiteral("c:\\a.wav")};
    const QString saved = nativePathOf(QStringLiteral("saved.tvl"));
    ASSERT_EQ(doc.OnSaveDocument(saved), TRUE);
    EXPECT_EQ(QFile(saved).size(), 0);

    const QString other = nativePathOf(QStringLiteral("other.tvl"));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("c:\\b.wav\nc:\\c.wav\n");
    }
    ASSERT_EQ(doc.OnOpenDocument(other), TRUE);
    EXPECT_EQ(doc.m_fileList, QStringList{QStringLiteral("c:\\a.wav")});
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
