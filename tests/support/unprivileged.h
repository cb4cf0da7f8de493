#pragma once
// Runs a piece of a test in a child process that holds no privilege over files, so that an
// access check refuses it as it refuses a user. Run as root (as CI is), the child first gives
// the test's own temporary tree to the unprivileged user "nobody" and becomes that user; run
// as a user, the child stays that user. The parent keeps its rights and cleans up as usual.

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
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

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
        const auto give = [&](const QString& path) {
            return ::lchown(QFile::encodeName(path).constData(), uid, gid) == 0;
        };
        if (!give(ownTree))
            return fail("the test's tree cannot change owner");
        QDirIterator it(ownTree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (!give(it.next()))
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

}  // namespace testsupport
