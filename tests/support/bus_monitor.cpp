#include "tests/support/bus_monitor.h"

#include <QRegularExpression>

#include <chrono>
#include <thread>

QString ToldSignal::value(const char* property) const
{
    const QRegularExpression pattern(QStringLiteral("string \"%1\"\\s+variant\\s+string \"([^\"]*)\"").arg(property));
    return pattern.match(text).captured(1);
}

BusMonitor::BusMonitor(const PrivateSessionBus& bus)
{
    m_monitor.setProcessEnvironment(bus.environment());
    m_monitor.start(QStringLiteral("dbus-monitor"),
                    {QStringLiteral("--address"), bus.address(),
                     QStringLiteral("type='signal',path='/org/mpris/MediaPlayer2',member='PropertiesChanged'"),
                     QStringLiteral("type='signal',path='/org/mpris/MediaPlayer2',member='Seeked'")});
    // It says its own name is lost once it has become a monitor.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Printed().contains(QStringLiteral("member=NameLost"))) {
        if (std::chrono::steady_clock::now() > deadline || m_monitor.state() == QProcess::NotRunning) {
            m_unavailable = "dbus-monitor did not start: " + m_monitor.readAllStandardError().toStdString();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

BusMonitor::~BusMonitor()
{
    if (m_monitor.state() == QProcess::NotRunning)
        return;
    m_monitor.kill();
    m_monitor.waitForFinished(5000);
}

// The wait reads the monitor's pipe, with or without an event loop running.
QString BusMonitor::Printed()
{
    while (m_monitor.waitForReadyRead(20))
        m_printed += QString::fromUtf8(m_monitor.readAllStandardOutput());
    m_printed += QString::fromUtf8(m_monitor.readAllStandardOutput());
    return m_printed;
}

std::vector<ToldSignal> BusMonitor::told(const char* member)
{
    std::vector<ToldSignal> heard;
    for (const QString& block : Printed().split(QStringLiteral("\nsignal "), Qt::SkipEmptyParts)) {
        const ToldSignal seen{block};
        if (seen.text.contains(QStringLiteral("path=/org/mpris/MediaPlayer2;")) && (!member || seen.is(member)))
            heard.push_back(seen);
    }
    return heard;
}
