#include "platform/system/shell_start.h"

#include "platform/system/parameter_split.h"
#include "platform/system/paths.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace tarvelo::sys {

namespace {

constexpr int kOutOfResources = 0;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kOutOfMemory = 8;
constexpr int kBadFormat = 11;
constexpr int kSharingViolation = 26;
constexpr int kNoAssociation = 31;

struct SpawnErrorRow {
    int error;
    int result;
};

constexpr std::array kSpawnErrors{
    SpawnErrorRow{ENOENT, kFileNotFound},       SpawnErrorRow{ENOTDIR, kPathNotFound},
    SpawnErrorRow{ENAMETOOLONG, kPathNotFound}, SpawnErrorRow{ELOOP, kPathNotFound},
    SpawnErrorRow{EACCES, kAccessDenied},       SpawnErrorRow{EPERM, kAccessDenied},
    SpawnErrorRow{EISDIR, kAccessDenied},       SpawnErrorRow{ENOMEM, kOutOfMemory},
    SpawnErrorRow{E2BIG, kOutOfMemory},         SpawnErrorRow{EAGAIN, kOutOfResources},
    SpawnErrorRow{EMFILE, kOutOfResources},     SpawnErrorRow{ENFILE, kOutOfResources},
    SpawnErrorRow{ENOEXEC, kBadFormat},         SpawnErrorRow{ELIBBAD, kBadFormat},
    SpawnErrorRow{ETXTBSY, kSharingViolation},
};

int resultOfError(int error)
{
    for (const SpawnErrorRow& row : kSpawnErrors) {
        if (row.error == error)
            return row.result;
    }
    return kNoAssociation;
}

bool looksLikeSystemPath(const QString& text)
{
    return text.size() >= 2 && text.at(0).isLetter() && text.at(0).unicode() < 128 && text.at(1) == QLatin1Char(':') &&
           (text.size() == 2 || text.at(2) == QLatin1Char('\\'));
}

bool parentIsDirectory(const QByteArray& program)
{
    const qsizetype slash = program.lastIndexOf('/');
    const QByteArray parent = slash <= 0 ? QByteArray("/") : program.left(slash);
    struct stat st {};
    return ::stat(parent.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The spawn would refuse a missing program too, but its ENOENT cannot tell a missing file
// from a missing directory. A file without the execute right, or a directory, the spawn
// itself refuses as access denied.
int checkProgramPath(const QByteArray& program)
{
    struct stat st {};
    if (::stat(program.constData(), &st) == 0)
        return kShellStarted;
    const int error = errno;
    if (error == ENOENT && !parentIsDirectory(program))
        return kPathNotFound;
    return resultOfError(error);
}

std::vector<QByteArray> environmentWith(const QByteArray& entry)
{
    const QByteArray name = entry.left(entry.indexOf('=') + 1);
    std::vector<QByteArray> env;
    for (char** e = environ; e && *e; ++e) {
        if (!QByteArray(*e).startsWith(name))
            env.emplace_back(*e);
    }
    env.push_back(entry);
    return env;
}

std::vector<char*> pointersOf(std::vector<QByteArray>& strings)
{
    std::vector<char*> pointers;
    for (QByteArray& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

void reapWhenDone(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

StartedProgram startProgram(const QString& command, const QString& parameters, int showCommand)
{
    StartedProgram started;
    if (command.isEmpty()) {
        started.result = kFileNotFound;
        return started;
    }

    if (looksLikeSystemPath(command)) {
        const std::optional<QString> native = toNativePath(command);
        if (!native) {
            started.result = kPathNotFound;
            return started;
        }
        started.program = *native;
    } else {
        started.program = command;  // a native path, or a name to look up in PATH
    }
    if (started.program.contains(QLatin1Char('/'))) {
        const int check = checkProgramPath(encodeNativePath(started.program));
        if (check <= 32) {
            started.result = check;
            return started;
        }
    }

    for (const QString& argument : parameterArguments(parameters)) {
        const std::optional<QString> native = looksLikeSystemPath(argument) ? toNativePath(argument) : std::nullopt;
        started.arguments.append(native.value_or(argument));
    }

    std::vector<QByteArray> argvStrings{encodeNativePath(started.program)};
    for (const QString& argument : started.arguments)
        argvStrings.push_back(encodeNativePath(argument));
    std::vector<QByteArray> envStrings = environmentWith("TARVELO_SHOW_COMMAND=" + QByteArray::number(showCommand));
    std::vector<char*> argv = pointersOf(argvStrings);
    std::vector<char*> envp = pointersOf(envStrings);

    // The program gets a clean slate of signals (not the ignored SIGPIPE of a GUI process) and
    // a session of its own, as a program that the desktop started would.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attributes, flags);

    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        started.result = resultOfError(error);
        return started;
    }
    reapWhenDone(pid);
    started.pid = pid;
    started.result = kShellStarted;
    return started;
}

int shellStart(const QString& command, const QString& parameters, int showCommand)
{
    return startProgram(command, parameters, showCommand).result;
}

}  // namespace tarvelo::sys
