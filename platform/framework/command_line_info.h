#pragma once
// The command line the framework understands: a file to open, the print switches, and the
// registration switches. A parameter that begins with "-" is a switch; one that begins with
// "/" only when it names a switch, since on Linux it is otherwise an absolute path.

#include "wintypes.h"

#include <QString>
#include <QStringList>

class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing };

    virtual ~CCommandLineInfo() = default;
    // One parameter, without its "-" or "/" when flag is TRUE.
    virtual void ParseParam(const QString& param, BOOL flag, BOOL last);

    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;

private:
    int m_printToParamsLeft = 0;
};

// Whether a parameter is a switch, and its name without the leading character.
bool isCommandLineSwitch(const QString& param, QString* name);
// Feeds every argument after the program's name to info.
void ParseCommandLine(const QStringList& arguments, CCommandLineInfo& info);
// The first argument after the program's name that is a switch which neither the framework nor
// the toolkit (-platform, -style, -display, ...) understands; empty when there is none. A value
// that a toolkit option takes is no switch, whatever it begins with.
QString firstUnknownSwitch(const QStringList& arguments);
