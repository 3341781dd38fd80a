// The find box of a window: the system's Find dialog on Windows, a small
// dialog of the same fields on Linux. It stands beside the window, never in
// its layout, and takes none of the window's keys.
#pragma once

#include <functional>
#include <string>

class CDialogBase;

// What the user asked for: the text, whether case matters, which way.
struct FindRequest {
    std::wstring text;
    bool matchCase = false;
    bool forward = true;
};

struct FindBoxEvents {
    // The user asked for the next match (Enter, or the box's button).
    std::function<void(const FindRequest& request)> findNext;
    // The box has closed (Escape, its Close button, its close box).
    std::function<void()> closed;
};

// Window's thread only. Opens the box for owner, its fields filled from
// start, and gives it the keyboard; while it is open, another call only
// brings it forward. Events come on the window's thread. False when the
// window is gone or the box could not be made.
bool OpenFindBox(CDialogBase& owner, const FindRequest& start, FindBoxEvents events);

// Window's thread only.
bool IsFindBoxOpen(const CDialogBase& owner);
// Closes the box without an event; nothing when none is open.
void CloseFindBox(CDialogBase& owner);
