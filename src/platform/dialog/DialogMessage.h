// What PreTranslateMessage sees: one keyboard message of the window or of one
// of its controls, before the control gets it.
#pragma once

// Message codes.
inline constexpr unsigned kMsgKeyDown = 0x0100;
inline constexpr unsigned kMsgKeyUp = 0x0101;

// Key codes, numbered as on the desktop systems the program came from, so
// logic written against them reads the same on every platform.
enum VirtualKey : int {
    VkNone = 0,
    VkBack = 8,
    VkTab = 9,
    VkReturn = 13,
    VkEscape = 27,
    VkSpace = 32,
    VkLeft = 37,
    VkUp = 38,
    VkRight = 39,
    VkDown = 40,
    VkDelete = 46,
    VkF1 = 112,  // F1 to F12 follow in order
    VkF3 = 114,
};

struct DialogMessage {
    unsigned message;      // kMsgKeyDown or kMsgKeyUp
    int controlId;         // control with the keyboard focus; 0: the window itself
    int virtualKey;        // a VirtualKey; letters and digits as their upper-case character
    bool control = false;  // Ctrl held down with the key
    bool shift = false;    // Shift held down with the key
};

// Results of a dialog's modal run and the commands that end it.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Check states.
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
