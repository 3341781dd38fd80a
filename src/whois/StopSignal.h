// The process's stop signal: a named manual-reset event that the window sets
// to stop a running lookup and resets when it starts one. The window creates
// it (NamedEvent::CreateOrOpen with StopSignalName()) and keeps that handle
// open; the engine only tests it.
#pragma once

#include <string>

// "<process id>_STOP": each running copy of the program has its own signal.
std::string StopSignalName();

// True when the stop signal exists and is set. Never waits.
bool IsStopRequested();
