// The Win32 side of CDialogBase: the dialog window made by the system's
// dialog manager from the template, and the links between it and the dialog
// object. Included by the framework's own sources only.
#pragma once

#include <memory>
#include <vector>

#include "platform/win32/Win32.h"
#include "platform/win32/WindowGate.h"

struct ControlRecord {
    int id;
    ControlClass controlClass;
    std::uint32_t style;  // the template's DialogStyle bits
    HWND window;
    // A multi-line edit box's appends leave the view where it is
    // (SetKeepViewOnAppend).
    bool keepViewOnAppend = false;
};

struct DialogImpl {
    DialogImpl(CDialogBase& ownerDialog, const DialogTemplate& dialogTemplate);

    CDialogBase& owner;
    const DialogTemplate& dialogTemplate;
    HWND window = nullptr;
    std::shared_ptr<WindowGate> gate;
    std::vector<ControlRecord> controls;
    // The template built from the data when the program carries no resource
    // of that number; it must outlive the window's creation only.
    std::vector<unsigned char> builtTemplate;
    bool ended = false;
    int result = -1;
    // The fixed-width font some controls show their text in; the dialog owns
    // it, and it goes once the window and its controls have gone.
    std::shared_ptr<void> fixedPitchFont;
    // The names given to controls for assistive technology, and the system
    // service that holds them; released before the window goes.
    std::shared_ptr<struct AccessibleNames> accessibleNames;
    // The system's Find dialog while it is open on this window (FindBox.cpp).
    std::shared_ptr<struct FindBoxState> findBox;

    ControlRecord* Find(int id);
    const ControlRecord* Find(int id) const;
    // The control that holds child (itself, or the field of a combo box).
    int IdOf(HWND child) const;

    // Makes the window from the resource, or from the template data.
    HWND CreateWindowFromTemplate();
    // Runs the window's messages until the dialog ends.
    void RunModalLoop();
    // The message map: first entry for id from the most derived class up.
    bool DispatchCommand(int id);
    // Gives a key message to the dialog before the dialog manager; true:
    // consumed.
    bool PreTranslate(const MSG& msg);
    void Paint();
    void Close();
    // Window's thread only: withdraws the names before the controls go.
    void ReleaseAccessibleNames();

    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
};

DialogImpl& ImplOf(const CDialogBase& dialog);

// The open Find dialog of the window, for the loop's dialog manager; nullptr
// when none is open.
HWND FindBoxWindow(const DialogImpl& dialog);
// True when message is the Find dialog's word to its owner, now handled.
bool HandleFindBoxMessage(DialogImpl& dialog, UINT message, LPARAM lParam);

// The program's module, where its resources are.
HINSTANCE ProgramModule();
// The executable's file name without folder and extension.
std::wstring ProgramName();
