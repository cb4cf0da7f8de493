#pragma once
// The signals that ask a program to end: SIGTERM (`kill`, a desktop session's logout), SIGHUP
// (its terminal went away) and SIGINT (Ctrl+C). Each arrives as a call on the thread that made
// this object, from its event loop, where the program may do what a user's close does. A
// signal handler may do next to nothing safely: it only writes the signal's number to a pipe
// that a socket notifier watches.

#include <array>
#include <functional>
#include <memory>

#include <signal.h>

class QSocketNotifier;

namespace tarvelo::sys {

class TerminationSignals {
public:
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

    // One at a time in a process. onSignal is given the last signal of a burst; it is not
    // entered again while it runs, so it may run an event loop of its own.
    explicit TerminationSignals(std::function<void(int signalNumber)> onSignal);
    // The former handlers are back: a signal from here on acts as they say. Needs nothing of
    // Qt once stopListening() has run, so it may come as late as a static object's end.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // From here on a signal is still caught, but waits unread: nothing is called. Releases
    // what the event loop watched.
    void stopListening();

private:
    void deliver();

    std::function<void(int)> m_onSignal;
    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Shared with a delivery in progress, which learns so that the object went during the call.
    bool m_delivering = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::array<struct sigaction, kSignals.size()> m_former{};
};

}  // namespace tarvelo::sys
