#pragma once
// A dbus-monitor of the test's own on a private bus: the signals of the player's bus object as
// it printed them, one text for each signal.

#include "tests/support/private_session_bus.h"

#include <QProcess>
#include <QString>

#include <vector>

// One signal as the monitor printed it (or a reply as dbus-send printed it).
struct ToldSignal {
    QString text;
    bool is(const char* member) const { return text.contains(QStringLiteral("member=%1").arg(member)); }
    bool names(const char* property) const { return text.contains(QStringLiteral("string \"%1\"").arg(property)); }
    // The string value that follows the property's name ("" when it is not named).
    QString value(const char* property) const;
};

class BusMonitor {
public:
    // Watches PropertiesChanged and Seeked of /org/mpris/MediaPlayer2; unavailable() says why not.
    explicit BusMonitor(const PrivateSessionBus& bus);
    ~BusMonitor();
    BusMonitor(const BusMonitor&) = delete;
    BusMonitor& operator=(const BusMonitor&) = delete;

    const std::string& unavailable() const { return m_unavailable; }
    // Every signal heard so far; `member` only those of that name.
    std::vector<ToldSignal> told(const char* member = nullptr);

private:
    QString Printed();

    QProcess m_monitor;
    QString m_printed;
    std::string m_unavailable;
};
