#pragma once
// A drive map of the test's own: TARVELO_DRIVES set for the fixture's lifetime, with the
// former value restored after.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// An environment variable set for a scope, with the former value (or its absence) restored.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_hadOld(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_hadOld)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_hadOld;
    QByteArray m_old;
};

class ScopedDrives : public ScopedEnv {
public:
    explicit ScopedDrives(const QByteArray& map) : ScopedEnv("TARVELO_DRIVES", map) {}
};

// A temporary directory that is drive "t:".
class TempDriveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_drives = std::make_unique<ScopedDrives>("t=" + QFile::encodeName(m_dir.path()));
    }

    QString native(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }

    void writeFile(const QString& relative, const QByteArray& content) const
    {
        QFile file(native(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        ASSERT_EQ(file.write(content), content.size());
    }

    QByteArray readFile(const QString& relative) const
    {
        QFile file(native(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void makeDir(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(native(relative))); }

    QTemporaryDir m_dir;
    std::unique_ptr<ScopedDrives> m_drives;
};
