#include "platform/system/settings_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using tarvelo::sys::SettingsStore;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_oldHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path()));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldHome); }

    QString iniPath() const { return m_home.path() + QStringLiteral("/kovra/Tarvelo.ini"); }

    QTemporaryDir m_home;
    QByteArray m_oldHome;
};

TEST_F(SettingsStoreTest, LivesUnderTheConfigHomeOfTheMoment)
{
    EXPECT_EQ(SettingsStore::filePath(), iniPath());
    ASSERT_TRUE(SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("d:\\x")));
    EXPECT_TRUE(QFile::exists(iniPath()));

    QTemporaryDir other;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(other.path()));
    EXPECT_EQ(SettingsStore::readString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("c:")),
              QStringLiteral("c:"));
}

TEST_F(SettingsStoreTest, MissingValuesGiveTheDefault)
{
    EXPECT_EQ(SettingsStore::readString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("c:")),
              QStringLiteral("c:"));
    EXPECT_EQ(SettingsStore::readInt(QStringLiteral("Options"), QStringLiteral("Run"), 0), 0);
    EXPECT_EQ(SettingsStore::readInt(QStringLiteral("Options"), QStringLiteral("Run"), 7), 7);
}

TEST_F(SettingsStoreTest, StringsRoundTripWhateverTheyHold)
{
    const char* values[] = {"c:\\Music\\My Songs", "", "a, b, c", "@Variant(x)", "  padded  ", "x=y;z#w",
                            "\"quoted\"", "caf\xC3\xA9 \xE2\x99\xAB", "line1\nline2", "true", "42"};
    for (const char* value : values) {
        const QString v = QString::fromUtf8(value);
        ASSERT_TRUE(SettingsStore::writeString(QStringLiteral("Options"), QStringLiteral("Command"), v));
        EXPECT_EQ(SettingsStore::readString(QStringLiteral("Options"), QStringLiteral("Command"), QStringLiteral("<d>")), v)
            << value;
    }
}

TEST_F(SettingsStoreTest, NumbersAreStoredAsNumbers)
{
    for (int value : {0, 1, -1, 2147483647}) {
        ASSERT_TRUE(SettingsStore::writeInt(QStringLiteral("Options"), QStringLiteral("Run"), value));
        EXPECT_EQ(SettingsStore::readInt(QStringLiteral("Options"), QStringLiteral("Run"), 99), value);
    }
    SettingsStore::writeInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), 2);
    SettingsStore::writeString(QStringLiteral("Recent File List"), QStringLiteral("File1"), QStringLiteral("c:\\a.wav"));
    QFile ini(iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("Run=2147483647")) << text.constData();
    EXPECT_TRUE(text.contains("PreviewPages=2")) << text.constData();

    // A value that is no number reads as the default.
    SettingsStore::writeString(QStringLiteral("Options"), QStringLiteral("Run"), QStringLiteral("fast"));
    EXPECT_EQ(SettingsStore::readInt(QStringLiteral("Options"), QStringLiteral("Run"), 3), 3);
}

TEST_F(SettingsStoreTest, RemoveAllLeavesNothingAndTheDefaultsReturn)
{
    EXPECT_TRUE(SettingsStore::removeAll());  // nothing there is nothing left
    SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("d:\\x"));
    SettingsStore::writeInt(QStringLiteral("Options"), QStringLiteral("Run"), 1);
    ASSERT_TRUE(SettingsStore::removeAll());
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_EQ(SettingsStore::readString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("c:")),
              QStringLiteral("c:"));
    EXPECT_EQ(SettingsStore::readInt(QStringLiteral("Options"), QStringLiteral("Run"), 0), 0);
}

TEST_F(SettingsStoreTest, FailedWriteKeepsTheOldValue)
{
    ASSERT_TRUE(SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("d:\\old")));
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes through permissions";
    const QString dir = m_home.path() + QStringLiteral("/kovra");
    ASSERT_TRUE(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(SettingsStore::writeString(QStringLiteral("File"), QStringLiteral("Directory"), QStringLiteral("d:\\new")));
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(SettingsStore::readString(QStringLiteral("File"), QStringLiteral("Directory"), QString()),
              QStringLiteral("d:\\old"));
}
