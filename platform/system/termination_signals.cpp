#include "platform/system/termination_signals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tarvelo::sys {

namespace {

// Where the handler writes; -1 while no object lives. A lock-free atomic is safe to read in a
// handler, which may run on any thread (the sound libraries have their own).
std::atomic<int> g_writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        // A full pipe already holds a wake-up: losing this byte loses nothing.
        const auto byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal) : m_onSignal(std::move(onSignal))
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;  // no orderly end, but the program still runs
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    g_writeEnd.store(m_writeEnd);
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { deliver(); });

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    // A second signal waits until the first one's byte is written; interrupted calls go on.
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : kSignals)
        sigaddset(&action.sa_mask, signalNumber);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &m_former[i]);
}

TerminationSignals::~TerminationSignals()
{
    *m_alive = false;
    stopListening();
    if (m_readEnd < 0)
        return;
    // The handlers go first, so that no handler runs on a closed pipe.
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &m_former[i], nullptr);
    g_writeEnd.store(-1);
    ::close(m_readEnd);
    ::close(m_writeEnd);
}

void TerminationSignals::deliver()
{
    int last = 0;
    unsigned char bytes[64];
    for (ssize_t n; (n = ::read(m_readEnd, bytes, sizeof bytes)) > 0;)
        last = bytes[n - 1];
    if (last == 0)
        return;
    m_notifier->setEnabled(false);
    const std::shared_ptr<bool> alive = m_alive;
    m_delivering = true;
    m_onSignal(last);
    if (!*alive)
        return;
    m_delivering = false;
    if (m_notifier)
        m_notifier->setEnabled(true);
}

void TerminationSignals::stopListening()
{
    if (!m_notifier)
        return;
    m_notifier->setEnabled(false);
    // A delivery in progress is inside the notifier's signal: it goes once that returns.
    if (m_delivering)
        m_notifier.release()->deleteLater();
    else
        m_notifier.reset();
}

}  // namespace tarvelo::sys
