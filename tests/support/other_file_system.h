#pragma once
// A temporary folder on another file system than a given path's, for the moves that must
// fail across file systems: under /dev/shm where that is a file system of its own, else on a
// tmpfs mounted in a temporary folder of the test's own (which needs root), unmounted after.
// Where neither can be had the folder is not valid and whyNot() says why.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>

namespace testsupport {

class OtherFileSystem {
public:
    explicit OtherFileSystem(const QString& than)
    {
        const dev_t here = deviceOf(than);
        auto shm = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tarvelo-test-XXXXXX"));
        if (shm->isValid() && deviceOf(shm->path()) != here) {
            m_dir = std::move(shm);
            return;
        }
        auto mountPoint = std::make_unique<QTemporaryDir>();
        if (!mountPoint->isValid()) {
            m_why = "no temporary folder for a mount";
            return;
        }
        const QByteArray target = QFile::encodeName(mountPoint->path());
        if (::mount("tarvelo-test", target.constData(), "tmpfs", 0, "size=4m") != 0) {
            m_why = std::string("/dev/shm is no file system of its own, and mounting a tmpfs failed: ") +
                    std::strerror(errno);
            return;
        }
        m_mounted = target;
        m_dir = std::move(mountPoint);
    }
    ~OtherFileSystem()
    {
        if (!m_mounted.isEmpty())
            ::umount2(m_mounted.constData(), MNT_DETACH);
    }
    OtherFileSystem(const OtherFileSystem&) = delete;
    OtherFileSystem& operator=(const OtherFileSystem&) = delete;

    bool isValid() const { return m_dir != nullptr; }
    QString path() const { return m_dir ? m_dir->path() : QString(); }
    const std::string& whyNot() const { return m_why; }

private:
    static dev_t deviceOf(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(-1);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_mounted;
    std::string m_why;
};

}  // namespace testsupport
