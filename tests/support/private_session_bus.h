#pragma once
// A session bus of the test's own: a dbus-daemon with its own configuration and socket in a
// temporary folder, started here and stopped at the end. A user's bus is never touched.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when a tool the tests need is installed; otherwise which one and its package, for
    // the test to skip with.
    static std::string missingTool(const QStringList& tools);
    // The same for the bus, its monitor, dbus-send and playerctl, which the media-key tests use.
    static std::string missingMediaKeyTool()
    {
        return missingTool({QStringLiteral("dbus-daemon"), QStringLiteral("dbus-monitor"), QStringLiteral("dbus-send"),
                            QStringLiteral("playerctl")});
    }
    // Empty when the bus runs; otherwise why it does not, which fails the test.
    const std::string& unavailable() const { return m_unavailable; }
    const QString& address() const { return m_address; }
    // The environment of a program started on this bus alone.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    std::string m_unavailable;
};
