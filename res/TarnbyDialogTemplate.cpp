// The main window as data: 320 x 320 dialog units, 33 controls in template
// order, which is also the tab order and the drawing order.
#include "res/TarnbyDialogTemplate.h"

#include "res/resource.h"

namespace {

using namespace DialogStyle;
constexpr ControlClass kButton = ControlClass::Button;
constexpr ControlClass kStatic = ControlClass::Static;
constexpr ControlClass kEdit = ControlClass::Edit;
constexpr ControlClass kCombo = ControlClass::ComboBox;

// The five query kinds form one keyboard group, from the "Query" text to the
// "Port" text; they are not tab stops.
constexpr std::uint32_t kRadio = AutoRadioButton;
constexpr std::uint32_t kReadOnlyField = Border | AutoHScroll | ReadOnly | TabStop;

constexpr DialogItemTemplate kItems[] = {
    {IDC_STATIC, kButton, nullptr, {5, 2, 310, 56}, GroupBox},
    {IDC_STATIC, kStatic, L"Query", {12, 12, 19, 8}, LeftText | Group},
    {IDC_EDIT_QUERY, kEdit, nullptr, {38, 11, 217, 12}, Border | AutoHScroll | TabStop},
    {IDC_RADIO_DOMAIN, kButton, L"Domain", {12, 27, 33, 8}, kRadio},
    {IDC_RADIO_REGISTRAR, kButton, L"Registrar", {53, 27, 39, 8}, kRadio},
    {IDC_RADIO_NAMESERVER, kButton, L"Name Server", {100, 27, 52, 8}, kRadio},
    {IDC_RADIO_IP, kButton, L"IP", {159, 27, 17, 8}, kRadio},
    {IDC_RADIO_RAW, kButton, L"Raw", {184, 27, 24, 8}, kRadio},
    // "Recuse" is the caption users have always seen; kept on purpose.
    {IDC_CHECK_RECURSE, kButton, L"Recuse", {222, 27, 33, 8}, AutoCheckBox | TabStop},
    {IDC_BUTTON_WHOIS, kButton, L"Whois", {260, 11, 50, 40}, DefPushButton | TabStop},
    {IDC_CHECK_SPECIFIED_SERVER,
     kButton,
     L"Specified Server",
     {12, 42, 62, 8},
     AutoCheckBox | TabStop},
    {IDC_STATIC, kStatic, L"Port", {217, 42, 14, 8}, LeftText | Group},
    {IDC_EDIT_PORT, kEdit, nullptr, {235, 40, 20, 12}, kReadOnlyField},
    {IDC_EDIT_RESULT,
     kEdit,
     nullptr,
     {5, 63, 310, 170},
     MultiLine | ReadOnly | Border | VScroll | AutoHScroll | TabStop},
    {IDC_STATIC, kButton, L"Product Info", {5, 270, 310, 45}, GroupBox},
    // Each text stands right before the box it names: screen readers take a
    // box's name from the text before it.
    {IDC_STATIC, kStatic, L"Version", {12, 282, 24, 8}, LeftText | Group},
    {IDC_EDIT_VERSION, kEdit, nullptr, {38, 281, 44, 12}, kReadOnlyField},
    {IDC_STATIC, kStatic, L"Power By", {92, 282, 31, 8}, LeftText | Group},
    {IDC_EDIT_POWERBY, kEdit, nullptr, {126, 281, 57, 12}, kReadOnlyField},
    {IDC_STATIC, kStatic, L"Partner", {12, 299, 24, 8}, LeftText | Group},
    {IDC_EDIT_PARTNER, kEdit, nullptr, {38, 298, 111, 12}, kReadOnlyField},
    {IDC_BUTTON_GO, kButton, L"Go", {154, 297, 29, 14}, PushButton | TabStop},
    {IDC_BUTTON_HELP, kButton, L"Online Help", {260, 280, 50, 14}, PushButton | TabStop},
    {IDC_BUTTON_UPDATE, kButton, L"Check Update", {260, 296, 50, 14}, PushButton | TabStop},
    {IDC_STATIC_LOGO, kStatic, nullptr, {191, 281, 64, 28}, BlackFrame},
    {IDC_STATIC, kStatic, L"Quick Launch URL", {12, 256, 57, 8}, LeftText | Group},
    {IDC_EDIT_QUICKURL, kEdit, nullptr, {74, 255, 181, 12}, Border | AutoHScroll | TabStop},
    {IDC_BUTTON_QUICKLAUNCH, kButton, L"Quick Launch", {260, 254, 50, 14}, PushButton | TabStop},
    {IDC_BUTTON_CLEAR, kButton, L"Clear", {150, 236, 50, 14}, PushButton | TabStop},
    {IDC_BUTTON_COPY, kButton, L"Copy", {205, 236, 50, 14}, PushButton | TabStop},
    {IDC_BUTTON_SAVE, kButton, L"Save", {260, 236, 50, 14}, PushButton | TabStop},
    {IDC_CHECK_AUTOCLEAR, kButton, L"Auto Clear", {100, 239, 46, 8}, AutoCheckBox | TabStop},
    // Last in the tab order although it stands in the form's second row.
    {IDC_COMBO_SERVER, kCombo, nullptr, {77, 40, 132, 14}, DropDown | Sort | VScroll | TabStop},
};

}  // namespace

const DialogTemplate kTarnbyDialogTemplate{
    IDD_TARNBY_DIALOG,
    L"Tarnby",
    L"MS Shell Dlg",
    8,
    {0, 0, 320, 320},
    Caption | SysMenu | MinimizeBox | ModalFrame | ShellFont | AppWindow,
    kItems,
};
