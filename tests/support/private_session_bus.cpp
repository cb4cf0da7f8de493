#include "tests/support/private_session_bus.h"

#include <QFile>
#include <QStandardPaths>

namespace {

// Only what a session bus needs: its socket, the user's own authentication, and everything
// allowed to everyone on it (the monitor of the test included).
constexpr const char* kConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

struct Tool {
    const char* program;
    const char* package;
};

constexpr Tool kTools[] = {{"dbus-daemon", "dbus-daemon"},
                           {"dbus-monitor", "dbus-bin"},
                           {"dbus-send", "dbus-bin"},
                           {"playerctl", "playerctl"}};

}  // namespace

std::string PrivateSessionBus::missingTool(const QStringList& tools)
{
    for (const Tool& tool : kTools)
        if (tools.contains(QLatin1String(tool.program)) &&
            QStandardPaths::findExecutable(QLatin1String(tool.program)).isEmpty())
            return std::string(tool.program) + " is not installed (Debian package " + tool.package + ")";
    return {};
}

PrivateSessionBus::PrivateSessionBus()
{
    if (!m_dir.isValid()) {
        m_unavailable = "no temporary folder for the bus";
        return;
    }
    const QString configPath = m_dir.filePath(QStringLiteral("session.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(QString::fromLatin1(kConfig).arg(m_dir.filePath(QStringLiteral("bus"))).toUtf8()) < 0) {
        m_unavailable = "the bus's configuration could not be written";
        return;
    }
    config.close();
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    m_daemon.setArguments(
        {QStringLiteral("--config-file=") + configPath, QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    m_daemon.start();
    // The address is its first line, written once it listens.
    if (!m_daemon.waitForStarted(10000) || !m_daemon.waitForReadyRead(10000)) {
        m_unavailable = "dbus-daemon did not start: " + m_daemon.readAllStandardError().toStdString();
        return;
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        m_unavailable = "dbus-daemon gave no address";
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QProcessEnvironment PrivateSessionBus::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return environment;
}
