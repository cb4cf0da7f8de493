#pragma once
// Runs a piece of a test with no privilege over files, so that an access check refuses it as
// it refuses a user: in a child process (runUnprivileged), or on the test's own thread for a
// while (UnprivilegedFiles), where the program's windows are. Run as root (as CI is), the
// test's own temporary tree first goes to the unprivileged user "nobody", whom the child
// becomes, or whose file access the thread takes; run as a user, everything stays that user's.
// The test keeps its rights otherwise and cleans up as usual.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/fsuid.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

// Gives ownTree and everything in it to uid and gid.
inline bool giveTree(const QString& ownTree, uid_t uid, gid_t gid)
{
    const auto give = [&](const QString& path) { return ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0; };
    if (!give(ownTree))
        return false;
    QDirIterator it(ownTree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (!give(it.next()))
            return false;
    return true;
}

// The numbers `body` returns, or nothing when the child could not run it (with the reason in
// `why`). Only `ownTree` changes owner, never anything the test did not make.
inline std::optional<std::vector<int>>
runUnprivileged(const QString& ownTree, const std::function<std::vector<int>()>& body, std::string* why = nullptr)
{
    const auto fail = [why](const char* reason) -> std::optional<std::vector<int>> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            return fail("no user \"nobody\" to drop to");
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        if (!giveTree(ownTree, uid, gid))
            return fail("the test's tree cannot change owner");
    }
    int channel[2];
    if (::pipe(channel) != 0)
        return fail("no pipe");
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = ::fork();
    if (child < 0)
        return fail("no child process");
    if (child == 0) {
        ::close(channel[0]);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(2);
        const std::vector<int> numbers = body();
        const auto bytes = ssize_t(numbers.size() * sizeof(int));
        ::_exit(::write(channel[1], numbers.data(), std::size_t(bytes)) == bytes ? 0 : 3);
    }
    ::close(channel[1]);
    QByteArray received;
    char chunk[256];
    for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        received.append(chunk, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail("the child could not become an unprivileged user or report back");
    std::vector<int> numbers(std::size_t(received.size()) / sizeof(int));
    std::memcpy(numbers.data(), received.constData(), numbers.size() * sizeof(int));
    return numbers;
}

// While it lives, the file access of the thread that made it is an unprivileged user's: as
// root, nobody's file-system user and group, which also take the file capabilities away (the
// thread's own: the other threads and the rest of the process keep theirs). ok() says whether
// it holds, and why() why not.
class UnprivilegedFiles {
public:
    explicit UnprivilegedFiles(const QString& ownTree)
    {
        if (::geteuid() != 0)
            return;
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) {
            m_why = "no user \"nobody\" to take the file access of";
            return;
        }
        if (!giveTree(ownTree, nobody->pw_uid, nobody->pw_gid)) {
            m_why = "the test's tree cannot change owner";
            return;
        }
        // Each call answers the value before it, so a second one tells whether the first held.
        ::setfsgid(nobody->pw_gid);
        ::setfsuid(nobody->pw_uid);
        m_dropped = true;
        if (gid_t(::setfsgid(gid_t(-1))) != nobody->pw_gid || uid_t(::setfsuid(uid_t(-1))) != nobody->pw_uid)
            m_why = "the thread's file access cannot change";
    }
    ~UnprivilegedFiles()
    {
        if (m_dropped) {
            ::setfsuid(::geteuid());
            ::setfsgid(::getegid());
        }
    }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;

    bool ok() const { return m_why.empty(); }
    const std::string& why() const { return m_why; }

private:
    bool m_dropped = false;
    std::string m_why;
};

}  // namespace testsupport
