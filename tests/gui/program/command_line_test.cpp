// What the program makes of its command line before any window: help and version in their short
// and long forms, the toolkit's own options let through, and a switch that nobody understands
// named on stderr with status 2 instead of a window that starts as if nothing were wrong.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

Outcome runProgram(const QStringList& arguments)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TARVELO_AUDIO"), QStringLiteral("null"));
    env.insert(QStringLiteral("TARVELO_DRIVES"), QStringLiteral("c=") + home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TARVELO_EXECUTABLE), arguments);
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

TEST(CommandLine, HelpVersionToolkitOptionsAndUnknownSwitches)
{
    const QString usage = QStringLiteral("Usage: tarvelo ");
    const QString version = QStringLiteral("Tarvelo Version 1.0\n");
    struct Case {
        QStringList arguments;
        int status;
        QString outStart;  // what stdout begins with
        QString errHolds;  // what stderr holds; empty: stderr is empty
    };
    const Case cases[] = {
        {{"-h"}, 0, usage, {}},
        {{"--help"}, 0, usage, {}},
        {{"-v"}, 0, version, {}},
        {{"--version"}, 0, version, {}},
        {{"--bogus"}, 2, {}, "tarvelo: unknown option \"--bogus\"\nTry \"tarvelo --help\""},
        {{"-x"}, 2, {}, "unknown option \"-x\""},
        {{"/register", "-zz"}, 2, {}, "unknown option \"-zz\""},
        // The toolkit's options, with their values, reach the toolkit: the quiet /register ends
        // the program once it has started.
        {{"-platform", "offscreen", "/register"}, 0, {}, {}},
        {{"--style=Fusion", "/register"}, 0, {}, {}},
        {{"-reverse", "/register"}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome got = runProgram(c.arguments);
        EXPECT_EQ(got.status, c.status);
        EXPECT_TRUE(got.out.startsWith(c.outStart)) << got.out.toStdString();
        if (c.outStart.isEmpty()) {
            EXPECT_EQ(got.out, QString());
        }
        if (c.errHolds.isEmpty()) {
            EXPECT_EQ(got.err, QString());
        } else {
            EXPECT_TRUE(got.err.contains(c.errHolds)) << got.err.toStdString();
        }
    }
}

}  // namespace
