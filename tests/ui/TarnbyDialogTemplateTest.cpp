// The main window's template, control by control in template order (which is
// also the tab order): a change to any identifier, class, text, rectangle or
// style shows here as a deliberate edit of this table, whichever backend the
// template is turned into.
#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <string>

#include "res/TarnbyDialogTemplate.h"
#include "res/resource.h"

namespace {

using namespace DialogStyle;

// Compares the main window's template, as plain data and without creating a window, with a
// hand-written copy of it. One test checks the window's own caption, font, size and style; the
// other walks the template's items and kControls side by side by index, so a control's position in
// the list matters as much as its values. Texts pass through TextOf on both sides, which lets a
// control without text be compared like the rest. A deliberate template change therefore needs the
// same edit here, in the same place.
struct ControlRow {
    // Appears only in failure messages. It is needed because several rows share IDC_STATIC, so the
    // identifier alone does not tell them apart.
    const char* name;
    int id;
    ControlClass controlClass;
    const wchar_t* text;  // nullptr: none
    DialogRect rect;      // dialog units
    // The complete style word: a bit too many fails just like a bit missing.
    std::uint32_t style;
};

// Order carries meaning here. The five radio buttons sit between the query box and "Recuse" but
// have no TabStop, so Tab passes over them. ComboServer is the last row although its rectangle
// lies near the top, at y 40, which makes it the last stop, straight after CheckAutoclear.
// Rectangles are x, y, width, height; the Clear, Copy and Save buttons at x 150, 205 and 260 are
// each 50 wide, which leaves an even gap of 5 units that the layout test also relies on.
const ControlRow kControls[] = {
    {"QueryGroupBox", IDC_STATIC, ControlClass::Button, nullptr, {5, 2, 310, 56}, GroupBox},
    {"TextQuery", IDC_STATIC, ControlClass::Static, L"Query", {12, 12, 19, 8}, LeftText | Group},
    {"EditQuery",
     IDC_EDIT_QUERY,
     ControlClass::Edit,
     nullptr,
     {38, 11, 217, 12},
     Border | AutoHScroll | TabStop},
    {"RadioDomain",
     IDC_RADIO_DOMAIN,
     ControlClass::Button,
     L"Domain",
     {12, 27, 33, 8},
     AutoRadioButton},
    {"RadioRegistrar",
     IDC_RADIO_REGISTRAR,
     ControlClass::Button,
     L"Registrar",
     {53, 27, 39, 8},
     AutoRadioButton},
    {"RadioNameserver",
     IDC_RADIO_NAMESERVER,
     ControlClass::Button,
     L"Name Server",
     {100, 27, 52, 8},
     AutoRadioButton},
    {"RadioIp", IDC_RADIO_IP, ControlClass::Button, L"IP", {159, 27, 17, 8}, AutoRadioButton},
    {"RadioRaw", IDC_RADIO_RAW, ControlClass::Button, L"Raw", {184, 27, 24, 8}, AutoRadioButton},
    {"CheckRecurse",
     IDC_CHECK_RECURSE,
     ControlClass::Button,
     L"Recuse",
     {222, 27, 33, 8},
     AutoCheckBox | TabStop},
    {"ButtonWhois",
     IDC_BUTTON_WHOIS,
     ControlClass::Button,
     L"Whois",
     {260, 11, 50, 40},
     DefPushButton | TabStop},
    {"CheckSpecifiedServer",
     IDC_CHECK_SPECIFIED_SERVER,
     ControlClass::Button,
     L"Specified Server",
     {12, 42, 62, 8},
     AutoCheckBox | TabStop},
    {"TextPort", IDC_STATIC, ControlClass::Static, L"Port", {217, 42, 14, 8}, LeftText | Group},
    {"EditPort",
     IDC_EDIT_PORT,
     ControlClass::Edit,
     nullptr,
     {235, 40, 20, 12},
     Border | AutoHScroll | ReadOnly | TabStop},
    {"EditResult",
     IDC_EDIT_RESULT,
     ControlClass::Edit,
     nullptr,
     {5, 63, 310, 170},
     MultiLine | ReadOnly | Border | VScroll | AutoHScroll | TabStop},
    {"ProductInfoGroupBox",
     IDC_STATIC,
     ControlClass::Button,
     L"Product Info",
     {5, 270, 310, 45},
     GroupBox},
    {"TextVersion",
     IDC_STATIC,
     ControlClass::Static,
     L"Version",
     {12, 282, 24, 8},
     LeftText | Group},
    {"EditVersion",
     IDC_EDIT_VERSION,
     ControlClass::Edit,
     nullptr,
     {38, 281, 44, 12},
     Border | AutoHScroll | ReadOnly | TabStop},
    {"TextPowerBy",
     IDC_STATIC,
     ControlClass::Static,
     L"Power By",
     {92, 282, 31, 8},
     LeftText | Group},
    {"EditPowerby",
     IDC_EDIT_POWERBY,
     ControlClass::Edit,
     nullptr,
     {126, 281, 57, 12},
     Border | AutoHScroll | ReadOnly | TabStop},
    {"TextPartner",
     IDC_STATIC,
     ControlClass::Static,
     L"Partner",
     {12, 299, 24, 8},
     LeftText | Group},
    {"EditPartner",
     IDC_EDIT_PARTNER,
     ControlClass::Edit,
     nullptr,
     {38, 298, 111, 12},
     Border | AutoHScroll | ReadOnly | TabStop},
    {"ButtonGo",
     IDC_BUTTON_GO,
     ControlClass::Button,
     L"Go",
     {154, 297, 29, 14},
     PushButton | TabStop},
    {"ButtonHelp",
     IDC_BUTTON_HELP,
     ControlClass::Button,
     L"Online Help",
     {260, 280, 50, 14},
     PushButton | TabStop},
    {"ButtonUpdate",
     IDC_BUTTON_UPDATE,
     ControlClass::Button,
     L"Check Update",
     {260, 296, 50, 14},
     PushButton | TabStop},
    {"StaticLogo", IDC_STATIC_LOGO, ControlClass::Static, nullptr, {191, 281, 64, 28}, BlackFrame},
    {"TextQuickLaunchURL",
     IDC_STATIC,
     ControlClass::Static,
     L"Quick Launch URL",
     {12, 256, 57, 8},
     LeftText | Group},
    {"EditQuickurl",
     IDC_EDIT_QUICKURL,
     ControlClass::Edit,
     nullptr,
     {74, 255, 181, 12},
     Border | AutoHScroll | TabStop},
    {"ButtonQuicklaunch",
     IDC_BUTTON_QUICKLAUNCH,
     ControlClass::Button,
     L"Quick Launch",
     {260, 254, 50, 14},
     PushButton | TabStop},
    {"ButtonClear",
     IDC_BUTTON_CLEAR,
     ControlClass::Button,
     L"Clear",
     {150, 236, 50, 14},
     PushButton | TabStop},
    {"ButtonCopy",
     IDC_BUTTON_COPY,
     ControlClass::Button,
     L"Copy",
     {205, 236, 50, 14},
     PushButton | TabStop},
    {"ButtonSave",
     IDC_BUTTON_SAVE,
     ControlClass::Button,
     L"Save",
     {260, 236, 50, 14},
     PushButton | TabStop},
    {"CheckAutoclear",
     IDC_CHECK_AUTOCLEAR,
     ControlClass::Button,
     L"Auto Clear",
     {100, 239, 46, 8},
     AutoCheckBox | TabStop},
    {"ComboServer",
     IDC_COMBO_SERVER,
     ControlClass::ComboBox,
     nullptr,
     {77, 40, 132, 14},
     DropDown | Sort | VScroll | TabStop},
};

// Gives a null pointer a printable value, since building a wstring from null is undefined and
// comparing raw pointers would compare addresses instead of characters. An empty string stays
// different from no text at all.
std::wstring TextOf(const wchar_t* text) {
    return text ? std::wstring(text) : std::wstring(L"<none>");
}

TEST(TarnbyDialogTemplate, WindowIsTarnbyAt320By320DialogUnits) {
    EXPECT_EQ(kTarnbyDialogTemplate.id, IDD_TARNBY_DIALOG);
    EXPECT_EQ(TextOf(kTarnbyDialogTemplate.caption), L"Tarnby");
    EXPECT_EQ(TextOf(kTarnbyDialogTemplate.fontFace), L"MS Shell Dlg");
    EXPECT_EQ(kTarnbyDialogTemplate.fontPointSize, 8);
    // Only the size is pinned, not the window's x and y. The layout tests divide the window's
    // pixel size by the same 320 to get pixels per dialog unit, so a new size has to be carried
    // over there too.
    EXPECT_EQ(kTarnbyDialogTemplate.rect.cx, 320);
    EXPECT_EQ(kTarnbyDialogTemplate.rect.cy, 320);
    EXPECT_EQ(kTarnbyDialogTemplate.style,
              Caption | SysMenu | MinimizeBox | ModalFrame | ShellFont | AppWindow);
}

TEST(TarnbyDialogTemplate, EveryControlInTemplateOrder) {
    const auto& items = kTarnbyDialogTemplate.items;
    // Fatal, because the loop runs to the template's count and would read past the end of
    // kControls if the template were longer.
    ASSERT_EQ(items.size(), std::size(kControls));
    // The count as a literal as well: a control added to both the template and the table still has
    // to be acknowledged here.
    ASSERT_EQ(items.size(), 33u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ControlRow& want = kControls[i];
        const DialogItemTemplate& got = items[i];
        // Attaches index and name to each failure in this pass. Two swapped controls, for example,
        // are reported at both of their positions.
        SCOPED_TRACE(testing::Message() << "control " << i << ", " << want.name);
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.controlClass, want.controlClass);
        EXPECT_EQ(TextOf(got.text), TextOf(want.text));
        // Four separate checks instead of one for the rectangle, so a failure says which number
        // moved.
        EXPECT_EQ(got.rect.x, want.rect.x);
        EXPECT_EQ(got.rect.y, want.rect.y);
        EXPECT_EQ(got.rect.cx, want.rect.cx);
        EXPECT_EQ(got.rect.cy, want.rect.cy);
        EXPECT_EQ(got.style, want.style) << "style bits";
    }
}

}  // namespace
