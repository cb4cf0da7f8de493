// The program: the one application object, and the message loop between its start-up and
// its exit.

#include "app/tarvelo_app.h"
#include "platform/framework/command_line_info.h"
#include "platform/system/file_size_signal.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

CTarveloApp theApp;

constexpr const char* kUsage =
    "Usage: tarvelo [FILE] [/p FILE] [/unregister]\n"
    "A player for uncompressed PCM WAV files.\n"
    "\n"
    "  FILE               open FILE as the document\n"
    "  /p FILE, -p FILE   print the file list of FILE and exit\n"
    "  /pt FILE PRINTER   print to PRINTER and exit\n"
    "  /unregister        remove the settings and exit\n"
    "  -h, --help         show this text and exit\n"
    "  -v, --version      show the version and exit\n"
    "\n"
    "Environment: TARVELO_AUDIO (pulse, alsa, null), TARVELO_DRIVES (c=/home/ann;d=/media/stick),\n"
    "XDG_CONFIG_HOME (where kovra/Tarvelo.ini is kept).\n";

constexpr const char* kVersion = "Tarvelo Version 1.0\n";

}  // namespace

int main(int argc, char* argv[])
{
    // A settings save past a file-size limit then fails and is reported, instead of ending the
    // player with the file half-written.
    tarvelo::sys::ignoreFileSizeSignal();
    // Answered before any window system is needed.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
        if (i == 0)
            continue;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::fputs(kVersion, stdout);
            return 0;
        }
    }
    const QString unknown = firstUnknownSwitch(arguments);
    if (!unknown.isEmpty()) {
        std::fprintf(stderr, "tarvelo: unknown option \"%s\"\nTry \"tarvelo --help\" for the options.\n",
                     unknown.toLocal8Bit().constData());
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QApplication::setOrganizationName(QStringLiteral("kovra"));
    // The installed desktop entry's name: a Wayland desktop finds the window's icon through it.
    QApplication::setDesktopFileName(QStringLiteral(TARVELO_APP_ID));
    if (!theApp.InitInstance())
        return theApp.ExitInstance() == 0 ? 0 : 1;
    return theApp.Run();
}
