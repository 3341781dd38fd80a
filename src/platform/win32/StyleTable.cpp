/*
 * Translates the framework's style bits into Win32 style numbers and into the names a resource
 * script writes. The number functions and the text functions walk the same two tables, so a new
 * row reaches both, and row order decides the order of the names. The base styles, the font bit
 * and the extended style lie outside the tables: each is set once in a number function and once in
 * a text function, and the two must be changed together.
 */
#include "platform/win32/StyleTable.h"

namespace win32style {
namespace {

// The control classes a row is for. The check is needed because native values repeat between
// classes: 0x7 is BS_GROUPBOX on a button but SS_BLACKFRAME on a static.
enum Applies { AnyControl, ButtonOnly, StaticOnly, EditOnly, ComboOnly };

// One framework bit may have several rows, and each matching row counts: MultiLine on an edit box
// adds 0x4 and 0x40, together 0x44.
struct StyleRow {
    std::uint32_t bit;  // the framework's DialogStyle bit
    Applies applies;
    std::uint32_t native;
    const char* name;
};

// Button and static kinds are numbers in the low bits, not flags: a kind
// with the value 0 still writes its name so the script reads as intended.
constexpr StyleRow kControlRows[] = {
    {DialogStyle::TabStop, AnyControl, 0x00010000, "WS_TABSTOP"},
    {DialogStyle::Group, AnyControl, 0x00020000, "WS_GROUP"},
    {DialogStyle::Border, AnyControl, 0x00800000, "WS_BORDER"},
    {DialogStyle::VScroll, AnyControl, 0x00200000, "WS_VSCROLL"},
    {DialogStyle::PushButton, ButtonOnly, 0x0, "BS_PUSHBUTTON"},
    {DialogStyle::DefPushButton, ButtonOnly, 0x1, "BS_DEFPUSHBUTTON"},
    {DialogStyle::AutoCheckBox, ButtonOnly, 0x3, "BS_AUTOCHECKBOX"},
    {DialogStyle::GroupBox, ButtonOnly, 0x7, "BS_GROUPBOX"},
    {DialogStyle::AutoRadioButton, ButtonOnly, 0x9, "BS_AUTORADIOBUTTON"},
    {DialogStyle::LeftText, StaticOnly, 0x0, "SS_LEFT"},
    {DialogStyle::BlackFrame, StaticOnly, 0x7, "SS_BLACKFRAME"},
    {DialogStyle::AutoHScroll, EditOnly, 0x80, "ES_AUTOHSCROLL"},
    {DialogStyle::ReadOnly, EditOnly, 0x800, "ES_READONLY"},
    {DialogStyle::MultiLine, EditOnly, 0x4, "ES_MULTILINE"},
    // Without it a multi-line box refuses an append that runs past its last
    // visible line, and the output box would lose text.
    {DialogStyle::MultiLine, EditOnly, 0x40, "ES_AUTOVSCROLL"},
    {DialogStyle::WantReturn, EditOnly, 0x1000, "ES_WANTRETURN"},
    {DialogStyle::DropDown, ComboOnly, 0x2, "CBS_DROPDOWN"},
    {DialogStyle::Sort, ComboOnly, 0x100, "CBS_SORT"},
};

// Visible: the dialog manager shows the window once it is initialised. No
// centring style: the framework centres the window itself, as the template
// gives no position.
constexpr StyleRow kDialogRows[] = {
    {DialogStyle::ModalFrame, AnyControl, 0x80, "DS_MODALFRAME"},
    {DialogStyle::ShellFont, AnyControl, 0x48, "DS_SHELLFONT"},
    {DialogStyle::MinimizeBox, AnyControl, 0x00020000, "WS_MINIMIZEBOX"},
    {DialogStyle::SysMenu, AnyControl, 0x00080000, "WS_SYSMENU"},
    {DialogStyle::Caption, AnyControl, 0x00C00000, "WS_CAPTION"},
};

// Also contained in the 0x48 of DS_SHELLFONT, so a shell-font dialog sets this bit twice over with
// no change to the number.
constexpr std::uint32_t kDsSetFont = 0x40;
constexpr std::uint32_t kWsExAppWindow = 0x00040000;

bool AppliesTo(Applies applies, ControlClass controlClass) {
    switch (applies) {
        case AnyControl:
            return true;
        case ButtonOnly:
            return controlClass == ControlClass::Button;
        case StaticOnly:
            return controlClass == ControlClass::Static;
        case EditOnly:
            return controlClass == ControlClass::Edit;
        case ComboOnly:
            return controlClass == ControlClass::ComboBox;
    }
    // Reached only by a value outside the enumeration; such a row matches nothing.
    return false;
}

void AddName(std::string& text, const char* name) {
    if (!text.empty()) text += " | ";
    text += name;
}

}  // namespace

// The number that BuildDialogTemplate writes after 0xFFFF in place of a class name; a value
// outside the enumeration gives 0.
std::uint16_t ClassAtom(ControlClass controlClass) {
    switch (controlClass) {
        case ControlClass::Button:
            return AtomButton;
        case ControlClass::Edit:
            return AtomEdit;
        case ControlClass::Static:
            return AtomStatic;
        case ControlClass::ComboBox:
            return AtomComboBox;
    }
    return 0;
}

const char* ClassName(ControlClass controlClass) {
    switch (controlClass) {
        case ControlClass::Button:
            return "Button";
        case ControlClass::Edit:
            return "Edit";
        case ControlClass::Static:
            return "Static";
        case ControlClass::ComboBox:
            return "ComboBox";
    }
    return "";
}

// A read-only, multi-line edit box gets 0x50000000 for child and visible, then 0x800, 0x4 and
// 0x40: 0x50000844 in all. The extended style stays 0 for every control.
NativeStyle ControlStyle(const DialogItemTemplate& item) {
    NativeStyle result{WsChild | WsVisible, 0};
    for (const StyleRow& row : kControlRows) {
        if ((item.style & row.bit) && AppliesTo(row.applies, item.controlClass)) {
            // Kinds are merged like flags, so an item should carry a single button kind: 0x3 and
            // 0x9 together would make 0xB, which is neither of them.
            result.style |= row.native;
        }
    }
    return result;
}

// A face the template names wins over the shell font. Null comes back only when there is neither,
// and then BuildDialogTemplate leaves the font fields out.
const wchar_t* FontFace(const DialogTemplate& dialog) {
    if (dialog.fontFace) return dialog.fontFace;
    return (dialog.style & DialogStyle::ShellFont) ? L"MS Shell Dlg" : nullptr;
}

NativeStyle DialogWindowStyle(const DialogTemplate& dialog) {
    NativeStyle result{WsPopup | WsVisible, 0};
    // Tied to FontFace and not to the style bits, so that a dialog with its own face but no
    // ShellFont still gets the bit.
    if (FontFace(dialog)) result.style |= kDsSetFont;
    for (const StyleRow& row : kDialogRows) {
        // The rows' class column is not consulted here, as a dialog window has no control class.
        if (dialog.style & row.bit) result.style |= row.native;
    }
    if (dialog.style & DialogStyle::AppWindow) result.exStyle |= kWsExAppWindow;
    return result;
}

// Kinds with the value 0 show up only in this form: a button with Group and PushButton reads
// WS_CHILD | WS_VISIBLE | WS_GROUP | BS_PUSHBUTTON, while its number gains just the group bit.
std::string ControlStyleText(const DialogItemTemplate& item) {
    std::string text = "WS_CHILD | WS_VISIBLE";
    for (const StyleRow& row : kControlRows) {
        if ((item.style & row.bit) && AppliesTo(row.applies, item.controlClass)) {
            AddName(text, row.name);
        }
    }
    return text;
}

std::string DialogStyleText(const DialogTemplate& dialog) {
    std::string text = "WS_POPUP | WS_VISIBLE";
    // A shell-font dialog lists both DS_SETFONT and DS_SHELLFONT; the shared bit makes the
    // repetition harmless when the names are combined.
    if (FontFace(dialog)) AddName(text, "DS_SETFONT");
    for (const StyleRow& row : kDialogRows) {
        if (dialog.style & row.bit) AddName(text, row.name);
    }
    return text;
}

std::string DialogExStyleText(const DialogTemplate& dialog) {
    // A plain 0 and not an empty text, so that there is a value to write even without an extended
    // style.
    return (dialog.style & DialogStyle::AppWindow) ? "WS_EX_APPWINDOW" : "0";
}

}  // namespace win32style
