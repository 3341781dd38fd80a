/*
 * Builds a dialog from a constant template and keeps count of what reaches it. Messages are logged
 * on their way to the base class, and button commands arrive through a handler table linked to the
 * base's own. Tests steer it through its public fields, which decide whether a cancel goes on to
 * the base and which bitmap is painted.
 */
#include "TestDialog.h"

namespace {

using namespace DialogStyle;

// Order matters: the Group style on labels A and B starts a new group at each, which keeps the two
// pairs of radio buttons independent.
constexpr DialogItemTemplate kItems[] = {
    {kEdit, ControlClass::Edit, nullptr, {5, 5, 100, 12}, Border | AutoHScroll | TabStop},
    {kOutput,
     ControlClass::Edit,
     nullptr,
     {5, 20, 150, 60},
     MultiLine | ReadOnly | Border | VScroll | AutoHScroll | TabStop},
    {kCheck, ControlClass::Button, L"Check", {5, 85, 60, 8}, AutoCheckBox | TabStop},
    {kAct, ControlClass::Button, L"Act", {70, 85, 40, 14}, PushButton | TabStop},
    {kDefault, ControlClass::Button, L"Default", {115, 85, 40, 14}, DefPushButton | TabStop},
    {kCombo, ControlClass::ComboBox, nullptr, {5, 105, 100, 14}, DropDown | Sort | TabStop},
    {kFrame, ControlClass::Static, nullptr, {110, 105, 48, 24}, BlackFrame},
    {-1, ControlClass::Static, L"A", {5, 125, 10, 8}, LeftText | Group},
    {kRadioA1, ControlClass::Button, L"A1", {20, 125, 30, 8}, AutoRadioButton},
    {kRadioA2, ControlClass::Button, L"A2", {55, 125, 30, 8}, AutoRadioButton},
    {-1, ControlClass::Static, L"B", {5, 135, 10, 8}, LeftText | Group},
    {kRadioB1, ControlClass::Button, L"B1", {20, 135, 30, 8}, AutoRadioButton},
    {kRadioB2, ControlClass::Button, L"B2", {55, 135, 30, 8}, AutoRadioButton},
    {kNotes,
     ControlClass::Edit,
     nullptr,
     {5, 145, 100, 20},
     MultiLine | Border | WantReturn | TabStop},
    {IDOK, ControlClass::Button, L"OK", {115, 150, 40, 14}, PushButton | TabStop},
};

constexpr DialogTemplate kTemplate{
    1,      L"Framework test", L"MS Shell Dlg", 8, {0, 0, 160, 170}, Caption | SysMenu | ShellFont,
    kItems,
};

}  // namespace

TestDlg::TestDlg() : CDialogBase(kTemplate) {}

bool TestDlg::PreTranslateMessage(const DialogMessage& msg) {
    // Logged before the base sees it, so messages the base consumes are recorded too.
    messages.push_back(msg);
    return CDialogBase::PreTranslateMessage(msg);
}

void TestDlg::OnPaint(PaintContext& paint) {
    if (paintBitmap != 0) lastPaintDrew = paint.StretchBitmapIntoControl(paintBitmap, kFrame);
}

void TestDlg::OnCancelCommand() {
    // Counted in either case; with takeCancel set, the base's OnCancel is not called.
    ++cancelCommands;
    if (!takeCancel) OnCancel();
}

const MessageMap* TestDlg::GetMessageMap() const {
    static const MessageMapEntry kEntries[] = {
        BnClicked(kAct, &TestDlg::OnAct),
        BnClicked(kCheck, &TestDlg::OnCheck),
        BnClicked(kDefault, &TestDlg::OnDefault),
        BnClicked(IDCANCEL, &TestDlg::OnCancelCommand),
    };
    // Names the base's map as parent, which links its entries to these.
    static const MessageMap kMap{CDialogBase::GetThisMessageMap(), kEntries};
    return &kMap;
}
