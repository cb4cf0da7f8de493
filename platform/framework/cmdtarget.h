#pragma once
// Command routing: a command number goes to the active pane, then the document, the frame
// and the application. Each class keeps a table from command number to handler; asking a
// target without running it (run == false) tells whether it would handle the command, which
// is how the toolbar knows which buttons to disable.

#include "wintypes.h"

#include <span>

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // Runs the handler for nID (run) or only answers whether there is one (!run).
    virtual bool OnCmdMsg([[maybe_unused]] UINT nID, [[maybe_unused]] bool run) { return false; }
};

template <class T>
struct CommandEntry {
    UINT id;
    void (T::*handler)();
};

template <class T>
bool dispatchCommand(T& target, std::span<const CommandEntry<T>> table, UINT nID, bool run)
{
    for (const auto& entry : table) {
        if (entry.id == nID) {
            if (run)
                (target.*entry.handler)();
            return true;
        }
    }
    return false;
}
