// How the framework's style bits read in the Win32 dialog manager's terms:
// the style and extended-style numbers, and the names a resource script uses
// for them. Free of system headers, so the resource script generator (a
// program of the build machine) and the resource test share it with the
// backend.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialog/DialogTemplate.h"

namespace win32style {

inline constexpr std::uint32_t WsChild = 0x40000000;
inline constexpr std::uint32_t WsVisible = 0x10000000;
inline constexpr std::uint32_t WsPopup = 0x80000000;

// The class atoms of the dialog manager's predefined controls.
inline constexpr std::uint16_t AtomButton = 0x0080;
inline constexpr std::uint16_t AtomEdit = 0x0081;
inline constexpr std::uint16_t AtomStatic = 0x0082;
inline constexpr std::uint16_t AtomComboBox = 0x0085;

struct NativeStyle {
    std::uint32_t style;
    std::uint32_t exStyle;
};

std::uint16_t ClassAtom(ControlClass controlClass);
const char* ClassName(ControlClass controlClass);

// A control's window style and extended style, WS_CHILD | WS_VISIBLE included.
NativeStyle ControlStyle(const DialogItemTemplate& item);
// The dialog window's; a dialog with a font face (see FontFace) carries
// DS_SETFONT.
NativeStyle DialogWindowStyle(const DialogTemplate& dialog);

// The face a template's font fields name, or null for a template without
// them. A shell-font dialog that names no face still needs the fields, since
// its style includes DS_SETFONT: it gets the face that style stands for.
// The style and the fields are both decided here, so they cannot disagree.
const wchar_t* FontFace(const DialogTemplate& dialog);

// The same styles as a resource script writes them ("WS_CHILD | BS_GROUPBOX").
std::string ControlStyleText(const DialogItemTemplate& item);
std::string DialogStyleText(const DialogTemplate& dialog);
std::string DialogExStyleText(const DialogTemplate& dialog);

}  // namespace win32style
