#pragma once
// Starting an external program the way the shell's "execute" did, but directly: the program
// is spawned (posix_spawnp, so a bare name is looked up in PATH), never run through a shell,
// so nothing in its parameters is interpreted.
//
// The command, and every argument that is a system path on a mapped drive, is handed over as
// a native path. The show command (5 normal, 6 minimized, ...) is passed in the environment
// variable TARVELO_SHOW_COMMAND and goes no further: a Linux desktop gives one program no way
// to ask another how to show its windows. A window's first state is its own program's
// choice, and the startup-notification protocol that launchers speak carries none. The
// program runs on its own (its own session, default signal handling); it is reaped when it
// ends but neither waited for nor watched.

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace tarvelo::sys {

// Above 32: started. Otherwise the shell's codes: 0 out of resources, 2 file not found,
// 3 path not found, 5 access denied (also a file without the execute right), 8 out of memory,
// 11 not a valid program, 26 sharing violation, 31 any other refusal of the start.
inline constexpr int kShellStarted = 42;

// The show commands the player asks for.
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;

struct StartedProgram {
    int result = 0;
    pid_t pid = 0;          // 0 when nothing started
    QString program;        // what was spawned
    QStringList arguments;  // what it was given, after argv[0]
};

StartedProgram startProgram(const QString& command, const QString& parameters, int showCommand);

// As ShellExecuteW answers for the same request: the result only.
int shellStart(const QString& command, const QString& parameters, int showCommand);

}  // namespace tarvelo::sys
