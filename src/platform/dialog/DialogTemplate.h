// A dialog described as data: the window and its controls in template order,
// which is also the tab order and the drawing order. Rectangles are in dialog
// units, so a template keeps its proportions at any font size.
#pragma once

#include <cstdint>
#include <span>

enum class ControlClass { Button, Static, Edit, ComboBox };

// Style bits of a control or of the dialog window. The values are this
// framework's own; a native build translates them to its window system's.
namespace DialogStyle {
// Any control.
inline constexpr std::uint32_t TabStop = 1u << 0;  // reached with Tab
inline constexpr std::uint32_t Group = 1u << 1;    // starts a keyboard group
inline constexpr std::uint32_t Border = 1u << 2;
inline constexpr std::uint32_t VScroll = 1u << 3;  // vertical scroll bar
// Button kinds (exactly one for a Button).
inline constexpr std::uint32_t PushButton = 1u << 4;
inline constexpr std::uint32_t DefPushButton = 1u << 5;  // the button Enter clicks
inline constexpr std::uint32_t AutoCheckBox = 1u << 6;
inline constexpr std::uint32_t AutoRadioButton = 1u << 7;
inline constexpr std::uint32_t GroupBox = 1u << 8;
// Static kinds.
inline constexpr std::uint32_t LeftText = 1u << 9;
inline constexpr std::uint32_t BlackFrame = 1u << 10;
// Edit boxes.
inline constexpr std::uint32_t AutoHScroll = 1u << 11;  // scrolls sideways instead of wrapping
inline constexpr std::uint32_t ReadOnly = 1u << 12;
inline constexpr std::uint32_t MultiLine = 1u << 13;
inline constexpr std::uint32_t WantReturn = 1u << 14;  // Enter types a line break
// Combo boxes.
inline constexpr std::uint32_t DropDown = 1u << 15;  // editable field over the list
inline constexpr std::uint32_t Sort = 1u << 16;      // sorts added entries; appends stay last
// The dialog window.
inline constexpr std::uint32_t Caption = 1u << 20;
inline constexpr std::uint32_t SysMenu = 1u << 21;  // close box and window menu
inline constexpr std::uint32_t MinimizeBox = 1u << 22;
inline constexpr std::uint32_t ModalFrame = 1u << 23;  // fixed size, no maximise
inline constexpr std::uint32_t ShellFont = 1u << 24;   // the desktop's dialog font
inline constexpr std::uint32_t AppWindow = 1u << 25;   // own taskbar entry
}  // namespace DialogStyle

struct DialogRect {
    int x;
    int y;
    int cx;
    int cy;
};

struct DialogItemTemplate {
    int id;  // -1 for texts and frames nobody addresses
    ControlClass controlClass;
    const wchar_t* text;
    DialogRect rect;
    std::uint32_t style;
};

struct DialogTemplate {
    int id;
    const wchar_t* caption;
    const wchar_t* fontFace;  // with ShellFont: replaced by the desktop's font
    int fontPointSize;
    DialogRect rect;  // x and y are ignored: the window opens centred
    std::uint32_t style;
    std::span<const DialogItemTemplate> items;
};
