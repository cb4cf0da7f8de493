// The framework's file commands, the recent-file list and the command line, through the
// started application.

#include "tests/support/app_fixture.h"

#include "platform/framework/command_line_info.h"
#include "platform/framework/recentfiles.h"
#include "platform/system/settings_store.h"
#include "player/tarvelo_doc.h"
#include "res/resource_ids.h"
#include "tests/support/wav_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using tarvelo::sys::SettingsStore;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

}  // namespace

class FileCommandsTest : public AppFixture {};

// The document holds no data, so Save writes an empty file; a file that holds anything is
// never emptied, whichever way the document came to name it.
TEST_F(FileCommandsTest, SaveNeverEmptiesAFileThatHoldsData)
{
    const QByteArray wav = testsupport::buildWav({});
    const QByteArray other = "someone's notes";
    enum class Opened { nothing, wav, emptyFile, linkToWav };
    const struct {
        const char* name;
        Opened opened;
        UINT command;
        // The dialog's answers, relative to the drive: "" is Cancel.
        std::vector<const char*> answers;
        bool refused;           // one message, naming the chosen file
        const char* pathAfter;  // the document's path afterwards, relative to the drive
    } cases[] = {
        {"an opened WAV asks for a name", Opened::wav, ID_FILE_SAVE, {"new.tvl"}, false, "new.tvl"},
        {"an opened WAV, the name cancelled", Opened::wav, ID_FILE_SAVE, {""}, false, "opened.wav"},
        {"an opened WAV chosen again", Opened::wav, ID_FILE_SAVE, {"opened.wav"}, true, "opened.wav"},
        {"an opened link to a WAV", Opened::linkToWav, ID_FILE_SAVE, {"link.wav"}, true, "link.wav"},
        {"an opened empty file saves in place", Opened::emptyFile, ID_FILE_SAVE, {}, false, "opened.wav"},
        {"a new document onto another file", Opened::nothing, ID_FILE_SAVE, {"other.txt"}, true, ""},
        {"Save As onto another file", Opened::wav, ID_FILE_SAVE_AS, {"other.txt"}, true, "opened.wav"},
        {"Save As onto an empty file", Opened::wav, ID_FILE_SAVE_AS, {"empty.tvl"}, false, "empty.tvl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_drive.remove() && QDir().mkpath(m_drive.path()));
        const QString opened =
            MakeFile(QStringLiteral("opened.wav"), c.opened == Opened::emptyFile ? QByteArray() : wav);
        const QString link = m_drive.filePath(QStringLiteral("link.wav"));
        ASSERT_TRUE(QFile::link(opened, link));
        const QString otherFile = MakeFile(QStringLiteral("other.txt"), other);
        MakeFile(QStringLiteral("empty.tvl"));
        ASSERT_TRUE(Start());
        if (c.opened != Opened::nothing) {
            m_dialogAnswers = {c.opened == Opened::linkToWav ? link : opened};
            Frame()->RouteCommand(ID_FILE_OPEN);
        }
        m_dialogAnswers.clear();
        for (const char* answer : c.answers)
            if (*answer)
                m_dialogAnswers << m_drive.filePath(QString::fromUtf8(answer));
        const bool cancels = c.answers.size() == 1 && !*c.answers[0];
        // What the save says: the start-up's play list of the drive has had its say (the
        // empty "WAV" file is no WAV file).
        m_messages.clear();

        Frame()->RouteCommand(c.command);

        EXPECT_TRUE(m_dialogAnswers.isEmpty()) << "every expected dialog was shown";
        EXPECT_EQ(readFile(opened), c.opened == Opened::emptyFile ? QByteArray() : wav);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(readFile(otherFile), other);
        if (c.refused) {
            ASSERT_EQ(m_messages.size(), 1u);
            EXPECT_TRUE(m_messages[0].text.startsWith(SystemPathOf(m_drive.filePath(QString::fromUtf8(c.answers[0])))))
                << m_messages[0].text.toStdString();
        } else {
            EXPECT_TRUE(m_messages.empty());
            if (!cancels) {
                EXPECT_EQ(QFileInfo(m_drive.filePath(QString::fromUtf8(c.pathAfter))).size(), 0);
            }
        }
        const QString pathAfter =
            *c.pathAfter ? SystemPathOf(m_drive.filePath(QString::fromUtf8(c.pathAfter))) : QString();
        EXPECT_EQ(Document()->GetPathName(), pathAfter);
        Exit();
    }
}

TEST_F(FileCommandsTest, SaveOfANewDocumentNamesItAndSavesInPlaceAfterwards)
{
    ASSERT_TRUE(Start());
    const QString target = m_drive.filePath(QStringLiteral("docs/list.tvl"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    m_dialogAnswers = {target};
    Frame()->RouteCommand(ID_FILE_SAVE);
    EXPECT_EQ(QFileInfo(target).size(), 0);
    EXPECT_EQ(Document()->GetPathName(), SystemPathOf(target));
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("list.tvl - Tarvelo"));
    EXPECT_EQ((*m_app->GetRecentFileList())[0], SystemPathOf(target));
    // Save again: no dialog, same file.
    QFile::remove(target);
    Frame()->RouteCommand(ID_FILE_SAVE);
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(QFileInfo(target).size(), 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(FileCommandsTest, AFileOutsideEveryDriveCannotBeChosen)
{
    ASSERT_TRUE(Start());
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("a.tvl"));
    m_dialogAnswers = {outside};
    Frame()->RouteCommand(ID_FILE_SAVE_AS);
    EXPECT_FALSE(QFileInfo::exists(outside));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].text.startsWith(outside));
    EXPECT_TRUE(Document()->GetPathName().isEmpty());
}

TEST_F(FileCommandsTest, NewAndOpenKeepTheOneDocumentAndWindowAndNeverAsk)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    CTarveloDoc* document = Document();
    // A file that loads, so that the list's update on New and Open has nothing to report.
    MakeFile(QStringLiteral("a.wav"), testsupport::buildWav({}));
    document->m_fileList = QStringList{QStringLiteral("c:\\a.wav")};
    const QString file = MakeFile(QStringLiteral("a.tvl"));
    m_dialogAnswers = {file};
    frame->RouteCommand(ID_FILE_OPEN);
    EXPECT_EQ(Frame(), frame);
    EXPECT_EQ(Document(), document);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("a.tvl - Tarvelo"));
    frame->RouteCommand(ID_FILE_NEW);
    EXPECT_EQ(Frame(), frame);
    EXPECT_EQ(Document(), document);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Untitled - Tarvelo"));
    // The player's state survives both.
    EXPECT_EQ(document->m_fileList, QStringList{QStringLiteral("c:\\a.wav")});
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(FileCommandsTest, TheFifthOpenedFilePushesOutTheOldest)
{
    ASSERT_TRUE(Start());
    QStringList opened;
    for (int i = 1; i <= 5; ++i) {
        const QString file = MakeFile(QStringLiteral("music/collection/classical/album/track%1.tvl").arg(i));
        opened.prepend(SystemPathOf(file));
        m_dialogAnswers = {file};
        Frame()->RouteCommand(ID_FILE_OPEN);
    }
    CRecentFileList* recent = m_app->GetRecentFileList();
    ASSERT_EQ(recent->GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*recent)[i], opened[i]) << i;

    // The File menu shows them in place of the placeholder, each path in at most 30 characters.
    CMenu* file = Frame()->GetMenu()->GetSubMenu(0);
    const int first = 9;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(file->GetMenuItemID(first + i), ID_FILE_MRU_FILE1 + UINT(i));
        const QString caption = file->GetMenuString(UINT(first + i), MF_BYPOSITION);
        const QString prefix = QStringLiteral("&%1 ").arg(i + 1);
        ASSERT_TRUE(caption.startsWith(prefix)) << caption.toStdString();
        const QString shown = caption.mid(prefix.size());
        EXPECT_LE(shown.size(), 30) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("c:\\...\\"))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("track%1.tvl").arg(5 - i))) << shown.toStdString();
    }
    EXPECT_EQ(file->GetMenuString(UINT(first + 4), MF_BYPOSITION), QString());  // the separator

    // Choosing entry 3 opens that file and makes it the most recent.
    Frame()->RouteCommand(ID_FILE_MRU_FILE1 + 2);
    EXPECT_EQ(Document()->GetPathName(), opened[2]);
    EXPECT_EQ((*recent)[0], opened[2]);

    Exit();
    const QStringList expected = {opened[2], opened[0], opened[1], opened[3]};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SettingsStore::readString("Recent File List", QStringLiteral("File%1").arg(i + 1), {}), expected[i]);
}

TEST_F(FileCommandsTest, UnregistrationRemovesTheSettingsSoTheNextStartUsesTheDefaults)
{
    SettingsStore::writeString("File", "Directory", "c:\\music");
    SettingsStore::writeString("Recent File List", "File1", "c:\\a.tvl");
    // The tree selects the saved directory only where it exists.
    ASSERT_TRUE(QDir(m_drive.path()).mkpath(QStringLiteral("music")));
    ASSERT_TRUE(Start());
    EXPECT_EQ(Document()->m_strDirectory, QStringLiteral("c:\\music"));
    Exit();

    EXPECT_FALSE(Start({QStringLiteral("/Unregister")}));
    EXPECT_EQ(Frame(), nullptr);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text,
              QStringLiteral("System registry entries have been removed and the INI file (if any) was deleted."));
    Exit();
    EXPECT_FALSE(QFile::exists(SettingsStore::filePath()));

    ASSERT_TRUE(Start());
    EXPECT_EQ(Document()->m_strDirectory, QStringLiteral("c:"));
    EXPECT_EQ(m_app->GetRecentFileList()->GetCount(), 0);
}

TEST_F(FileCommandsTest, AFileOnTheCommandLineOpensAsTheDocument)
{
    const QString file = MakeFile(QStringLiteral("start.tvl"));
    ASSERT_TRUE(Start({file}));
    EXPECT_EQ(Document()->GetPathName(), SystemPathOf(file));
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Tarvelo"));
    EXPECT_EQ((*m_app->GetRecentFileList())[0], SystemPathOf(file));
}

TEST_F(FileCommandsTest, AMissingFileOnTheCommandLineEndsStartUp)
{
    EXPECT_FALSE(Start({m_drive.filePath(QStringLiteral("missing.tvl"))}));
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST(CommandLineTest, SwitchesAndFileNames)
{
    const struct {
        QStringList arguments;
        CCommandLineInfo::ShellCommand command;
        const char* file;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, ""},
        {{"/home/ann/a.wav"}, CCommandLineInfo::FileOpen, "/home/ann/a.wav"},
        {{"/p", "/home/ann/a.wav"}, CCommandLineInfo::FilePrint, "/home/ann/a.wav"},
        {{"-P", "a.wav"}, CCommandLineInfo::FilePrint, "a.wav"},
        {{"/pt", "a.wav", "printer"}, CCommandLineInfo::FilePrintTo, "a.wav"},
        {{"/Register"}, CCommandLineInfo::AppRegister, ""},
        {{"-regserver"}, CCommandLineInfo::AppRegister, ""},
        {{"/UNREGISTER"}, CCommandLineInfo::AppUnregister, ""},
        {{"/unregserver"}, CCommandLineInfo::AppUnregister, ""},
        {{"-quiet"}, CCommandLineInfo::FileNew, ""},
        {{"/quiet"}, CCommandLineInfo::FileOpen, "/quiet"},
        {{"-x", "/tmp/b.wav", "/tmp/c.wav"}, CCommandLineInfo::FileOpen, "/tmp/b.wav"},
    };
    for (const auto& c : cases) {
        CCommandLineInfo info;
        ParseCommandLine(QStringList{"tarvelo"} + c.arguments, info);
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.m_strFileName, QString::fromUtf8(c.file)) << c.arguments.join(' ').toStdString();
    }
}

TEST(AbbreviatePathTest, KeepsTheDriveAndTheNameWithinTheLimit)
{
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"c:\\music\\a.wav", "c:\\music\\a.wav"},
        {"c:\\abcdefghijklmnopqrstu\\a.wav", "c:\\abcdefghijklmnopqrstu\\a.wav"},  // exactly 30
        {"c:\\abcdefghijklmnopqrstuvw\\a.wav", "c:\\...\\a.wav"},
        {"c:\\home\\ann\\music\\collection\\a.wav", "c:\\...\\music\\collection\\a.wav"},
        {"c:\\home\\ann\\music\\collection\\classical\\a.wav", "c:\\...\\classical\\a.wav"},
        {"c:\\home\\a_name_that_is_long_enough_alone.wav", "a_name_that_is_long_enough_alone.wav"},
        {"c:\\one\\two\\three\\four\\a_longer_name.wav", "c:\\...\\four\\a_longer_name.wav"},
    };
    for (const auto& c : cases) {
        const QString shown = AbbreviatePath(QString::fromUtf8(c.path), 30);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.path;
    }
}
