#pragma once
// A drive map of the test's own: TARVELO_DRIVES set for the fixture's lifetime, with the
// former value restored after.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

class ScopedDrives : public ScopedEnv {
public:
    explicit ScopedDrives(const QByteArray& map) : ScopedEnv("TARVELO_DRIVES", map.constData()) {}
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
