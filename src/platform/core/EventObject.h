// The system's side of NamedEvent (NamedEvent.cpp holds the rest, the same
// everywhere): what one open handle holds and the three things done with it.
// posix/ keeps the events in a registry of the process, win32/ uses the
// kernel's events. Only the core's own sources include this.
#pragma once

#include <memory>
#include <string_view>

// One open handle on a named event; releasing it closes the handle, and the
// last handle of a name ends the event.
struct NamedEventState;

enum class EventOpening {
    CreateOrOpen,  // created clear when no event of the name exists
    ToChange,      // only an event that exists, to set, reset and test
    ToTest,        // only an event that exists, to test
};

// Null when the event does not exist (and was not to be created) or the
// system refused it.
std::shared_ptr<NamedEventState> OpenEventObject(std::string_view name, EventOpening opening);

void SetEventObject(NamedEventState& state, bool set);
bool IsEventObjectSet(const NamedEventState& state);
