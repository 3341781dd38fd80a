// Focus with the text selected, the fixed-width font, accessible names and
// the fit to a small work area, on the Win32 dialog manager under Wine.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "TestDialog.h"
#include "Win32DialogDriver.h"
#include "platform/win32/AccessibilityService.h"
#include "platform/win32/ScreenFit.h"
#include "platform/win32/TemplateBuilder.h"
#include "res/TarnbyDialogTemplate.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"
// clang-format off
// After the framework's headers, which the system's would otherwise rename.
#include <oleacc.h>
// clang-format on

namespace {

// Reads the font that was asked for, not the one the font mapper picked; ShowsFixedPitch looks at
// the latter. A control on the system font answers WM_GETFONT with null, and the result then stays
// all zero. The handle belongs to the control's side and must not be deleted here.
LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (handle) GetObjectW(handle, sizeof font, &font);
    return font;
}

// What the font mapper really chose for the control: TMPF_FIXED_PITCH set
// means variable pitch.
bool ShowsFixedPitch(HWND control) {
    HDC dc = GetDC(control);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    // The metrics and extents below describe whatever font is selected in the device context, so
    // the control's font goes in first. The earlier one is put back before the context is
    // released.
    HGDIOBJ before = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE narrow{};
    SIZE wide{};
    // A second, independent check: four of the narrowest letters must be as wide as four of the
    // widest, whatever the metrics flag claims.
    GetTextExtentPoint32W(dc, L"iiii", 4, &narrow);
    GetTextExtentPoint32W(dc, L"WWWW", 4, &wide);
    SelectObject(dc, before);
    ReleaseDC(control, dc);
    return !(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) && narrow.cx == wide.cx;
}

// Takes the selection through the two pointers, because the message's return value has only 16
// bits for each end. An empty selection gives two equal numbers.
std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// --- focus

struct GotoCase {
    const char* name;
    int id;
    const wchar_t* text;  // put in first, expected all selected; null: no text
};

// An edit control, a combo box whose text sits in its own edit field, and a button, which has no
// text to select.
const GotoCase kGotoCases[] = {
    {"Edit", kEdit, L"example.com"},
    {"ComboField", kCombo, L"whois.example"},
    {"Button", kAct, nullptr},
};

class GotoTest : public ::testing::TestWithParam<GotoCase> {};

// Text goes in first and the focus is moved elsewhere, so that both the focus and the selection
// found afterwards must come from GotoDlgCtrl.
TEST_P(GotoTest, MovesTheFocusAndSelectsAllText) {
    TestDlg dlg;
    const GotoCase& c = GetParam();
    Driver().RunModal(dlg, [&] {
        if (c.text) {
            ASSERT_TRUE(dlg.SetDlgItemText(c.id, c.text));
        }
        Driver().Focus(dlg, kOutput);  // somewhere else first, selection dropped there
        ASSERT_TRUE(dlg.GotoDlgCtrl(c.id));
        EXPECT_EQ(dlg.GetFocusId(), c.id);
        // For a button the focus is all there is to check.
        if (!c.text) return;
        const auto length = static_cast<DWORD>(std::wstring(c.text).size());
        dlg.RunOnWindowThread([&] {
            HWND item = DialogItemHandle(dlg, c.id);
            if (c.id == kCombo) {
                // The combo box is asked itself, since the selection belongs to the edit field
                // inside it. The answer packs start and end into the low and high word:
                // "whois.example" fully selected gives 0 and 13.
                const auto sel = static_cast<DWORD>(SendMessageW(item, CB_GETEDITSEL, 0, 0));
                EXPECT_EQ(LOWORD(sel), 0u);
                EXPECT_EQ(HIWORD(sel), length);
            } else {
                EXPECT_EQ(Selection(item), std::make_pair(DWORD{0}, length));
            }
        });
    });
}

INSTANTIATE_TEST_SUITE_P(Controls, GotoTest, ::testing::ValuesIn(kGotoCases), CaseName{});

// Three reasons to refuse: a disabled control, a number the dialog does not have, and a dialog
// that has ended. The first two must also leave the focus where it was.
TEST(GotoDlgCtrl, RefusesADisabledOrUnknownControlAndAGoneWindow) {
    TestDlg dlg;
    Driver().RunModal(dlg, [&] {
        Driver().Focus(dlg, kOutput);
        ASSERT_TRUE(dlg.EnableWindow(kEdit, false));
        EXPECT_FALSE(dlg.GotoDlgCtrl(kEdit));
        EXPECT_FALSE(dlg.GotoDlgCtrl(9999));
        EXPECT_EQ(dlg.GetFocusId(), kOutput);
        // The last call names a control that exists and is enabled, so only the ended dialog can
        // explain its failure.
        dlg.RunOnWindowThread([&] { dlg.EndDialog(IDCANCEL); });
        EXPECT_FALSE(dlg.GotoDlgCtrl(kOutput));
    });
}

// --- the fixed-width transcript

TEST(FixedPitchFont, TheOutputBoxAloneTakesAFixedPitchFontOfTheDialogsHeight) {
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        dlg.RunOnWindowThread([&] {
            const LOGFONTW dialogFont = FontOf(DialogWindowHandle(dlg));
            HWND output = DialogItemHandle(dlg, IDC_EDIT_RESULT);
            const LOGFONTW outputFont = FontOf(output);
            EXPECT_EQ(outputFont.lfHeight, dialogFont.lfHeight);
            // The first check reads the pitch that was requested, the second the font actually in
            // use; a request alone would not guarantee aligned columns.
            EXPECT_TRUE(outputFont.lfPitchAndFamily & FIXED_PITCH);
            EXPECT_TRUE(ShowsFixedPitch(output));
            // The other controls must keep the dialog's face and a variable pitch, which shows
            // that the font went to the output box and not to the whole dialog.
            for (int id : {IDC_EDIT_QUERY, IDC_BUTTON_WHOIS, IDC_COMBO_SERVER}) {
                SCOPED_TRACE(id);
                HWND other = DialogItemHandle(dlg, id);
                EXPECT_EQ(std::wstring(FontOf(other).lfFaceName),
                          std::wstring(dialogFont.lfFaceName));
                EXPECT_FALSE(ShowsFixedPitch(other));
            }
        });
    });
}

// The successful call in the middle shows that kOutput is a valid target, so its later failure
// comes from the dialog having ended.
TEST(FixedPitchFont, FailsForAnUnknownControlAndAGoneWindow) {
    TestDlg dlg;
    Driver().RunModal(dlg, [&] {
        EXPECT_FALSE(dlg.SetFixedPitchFont(9999));
        EXPECT_TRUE(dlg.SetFixedPitchFont(kOutput));
        dlg.RunOnWindowThread([&] { dlg.EndDialog(IDCANCEL); });
        EXPECT_FALSE(dlg.SetFixedPitchFont(kOutput));
    });
}

// --- accessible names

std::wstring AccessibleNameOf(HWND control) {
    IAccessible* accessible = nullptr;
    // On success this hands over a reference that must be released below. The bracketed texts keep
    // "no object" and "no name" apart in a failed comparison.
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          IID_IAccessible, reinterpret_cast<void**>(&accessible))))
        return L"<no accessible object>";
    VARIANT self;
    VariantInit(&self);
    // CHILDID_SELF asks for the name of the control itself, not of an element inside it.
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result = L"<no name>";
    // An object without a name may answer S_FALSE, which counts as success, so the pointer is
    // checked as well. The text is copied into the result before the BSTR is freed.
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) {
        result = name;
        SysFreeString(name);
    }
    accessible->Release();
    return result;
}

// Whether this system's accessibility property service takes names for
// windows (Wine's answers E_NOTIMPL; Windows XP has it only with its
// accessibility update). Asked on a window of the test's own.
bool PropertyServiceNamesWindows() {
    // S_FALSE, for a thread where COM is already initialized, also counts as started and needs its
    // own CoUninitialize. A failure, such as a different threading model already chosen, must not
    // be balanced by one.
    const bool started = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    IAccPropServices* service = nullptr;
    bool named = false;
    if (SUCCEEDED(CoCreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                   kAccPropServicesInterface,
                                   reinterpret_cast<void**>(&service)))) {
        // Created without the visible style, so it never shows on screen.
        HWND probe =
            CreateWindowW(L"EDIT", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        named = SUCCEEDED(service->SetHwndPropStr(probe, static_cast<DWORD>(OBJID_CLIENT),
                                                  CHILDID_SELF, kNameProperty, L"probe"));
        // The property is attached to the window's handle, so it is cleared while the window still
        // exists. The service in turn is released before COM is shut down.
        service->ClearHwndProps(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                &kNameProperty, 1);
        DestroyWindow(probe);
        service->Release();
    }
    if (started) CoUninitialize();
    return named;
}

// Where the service exists the name reads back as a screen reader gets it;
// where it does not, the call says so and the window carries on unharmed.
TEST(AccessibleName, IsSetWhereTheServiceExistsAndReadsBack) {
    // Asked before the dialog runs, so the expected answer comes from the system at hand and the
    // test holds both with and without the service.
    const bool serviceExists = PropertyServiceNamesWindows();
    TestDlg dlg;
    Driver().RunModal(dlg, [&] {
        EXPECT_EQ(dlg.SetAccessibleName(kOutput, L"Lookup results"), serviceExists);
        EXPECT_FALSE(dlg.SetAccessibleName(9999, L"Nothing"));
        if (serviceExists) {
            dlg.RunOnWindowThread([&] {
                EXPECT_EQ(AccessibleNameOf(DialogItemHandle(dlg, kOutput)), L"Lookup results");
            });
        }
        // Checked whether or not the name was taken: a refused name must leave the dialog's
        // controls working as before.
        EXPECT_TRUE(dlg.SetDlgItemText(kEdit, L"still answers"));
        EXPECT_EQ(dlg.GetDlgItemText(kEdit), L"still answers");
        dlg.RunOnWindowThread([&] { dlg.EndDialog(IDCANCEL); });
        EXPECT_FALSE(dlg.SetAccessibleName(kOutput, L"Too late"));
    });
}

// --- fitting a small work area

// Work areas by how much wider and taller than the window at its design
// size they are (negative: smaller).
struct FitCase {
    const char* name;
    int extraWidth;
    int extraHeight;
    int expectedPoints;
};

// The design size is 8 points. A single missing pixel in either direction is enough to go down to
// 7, while an area far too small stops at the minimum even if the window does not fit there.
const FitCase kFitCases[] = {
    {"Roomy", 200, 200, 8},
    {"Exact", 0, 0, 8},
    {"OnePixelShort", 0, -1, 7},
    {"OnePixelNarrow", -1, 0, 7},
    {"FarTooSmall", -400, -400, kMinimumFitPointSize},
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

// Builds a work area around the measured design size, lets FitPointSize choose, then places the
// resulting frame and checks its edges.
TEST_P(FitTest, ChoosesTheLargestFontThatFitsAndKeepsTheTitleBarOnScreen) {
    const FitCase& c = GetParam();
    const DialogTemplate& main = kTarnbyDialogTemplate;
    // The expected sizes in the table are written for a design size of 8 and would mean nothing
    // for another.
    ASSERT_EQ(main.fontPointSize, 8);
    const SIZE design = DialogFrameAt(main, main.fontPointSize);
    const SIZE smaller = DialogFrameAt(main, kMinimumFitPointSize);
    // The fit relies on a smaller font shrinking the window both ways; otherwise no size could
    // cure a shortage in one direction.
    ASSERT_LT(smaller.cx, design.cx);
    ASSERT_LT(smaller.cy, design.cy);
    // The area starts at (100, 50), as with a taskbar at the left or top, so a position computed
    // from the screen's origin would fail. In the OnePixelNarrow case its width is design.cx - 1.
    const RECT area{100, 50, 100 + design.cx + c.extraWidth, 50 + design.cy + c.extraHeight};
    const int points = FitPointSize(main.fontPointSize, kMinimumFitPointSize, area,
                                    [&](int size) { return DialogFrameAt(main, size); });
    EXPECT_EQ(points, c.expectedPoints);
    const SIZE frame = DialogFrameAt(main, points);
    const POINT at = CentredInWorkArea(frame, area);
    // The left and top edges must hold for every size. The right and bottom are checked only where
    // the frame fits: a larger one runs off there, which keeps the start of the title bar in view.
    EXPECT_GE(at.x, area.left);
    EXPECT_GE(at.y, area.top);
    if (frame.cx <= area.right - area.left) {
        EXPECT_LE(at.x + frame.cx, area.right);
    }
    if (frame.cy <= area.bottom - area.top) {
        EXPECT_LE(at.y + frame.cy, area.bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, FitTest, ::testing::ValuesIn(kFitCases), CaseName{});

// FALSE leaves each message to the dialog manager's default handling, so the windows made here
// show what the template alone produces.
INT_PTR CALLBACK DoNothing(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

TEST(ScreenFit, ASmallerPointSizeInTheTemplateMakesTheWindowSmaller) {
    const DialogTemplate& main = kTarnbyDialogTemplate;
    SIZE sizes[2]{};
    const int points[2] = {main.fontPointSize, kMinimumFitPointSize};
    for (int i = 0; i < 2; ++i) {
        // Built afresh on each pass, since SetTemplatePointSize changes the bytes in place.
        std::vector<unsigned char> bytes = BuildDialogTemplate(main);
        ASSERT_TRUE(SetTemplatePointSize(bytes, points[i]));
        HWND made = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                               reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                               nullptr, &DoNothing, 0);
        ASSERT_NE(made, nullptr);
        RECT frame{};
        GetWindowRect(made, &frame);
        sizes[i] = SIZE{frame.right - frame.left, frame.bottom - frame.top};
        // The measure the fit uses is what the dialog manager makes.
        const SIZE measured = DialogFrameAt(main, points[i]);
        // Up to two pixels of difference are allowed in each direction.
        EXPECT_NEAR(measured.cx, sizes[i].cx, 2);
        EXPECT_NEAR(measured.cy, sizes[i].cy, 2);
        DestroyWindow(made);
    }
    EXPECT_LT(sizes[1].cx, sizes[0].cx);
    EXPECT_LT(sizes[1].cy, sizes[0].cy);
    // Cut to 30 bytes, the template is incomplete and must be refused, not patched.
    std::vector<unsigned char> truncated = BuildDialogTemplate(main);
    truncated.resize(30);
    EXPECT_FALSE(SetTemplatePointSize(truncated, 7));
}

// A template built from the framework's data must be one the dialog manager
// reads whole: every control made, with its number, class and text. The
// shell font's style asks for the font fields, so a dialog that names no
// face of its own must still carry them.
struct BuiltTemplateCase {
    const char* name;
    const wchar_t* fontFace;
    std::uint32_t style;
};

// The font fields stand between the caption and the first control, and the dialog manager reads
// them only if the style asks for them. Fields written without the style, or left out despite it,
// would shift every control after them.
const BuiltTemplateCase kBuiltTemplateCases[] = {
    {"NamedFace", L"MS Shell Dlg", DialogStyle::Caption | DialogStyle::ShellFont},
    {"ShellFontWithoutAFace", nullptr, DialogStyle::Caption | DialogStyle::ShellFont},
    {"NoFontAtAll", nullptr, DialogStyle::Caption},
};

class BuiltTemplateTest : public ::testing::TestWithParam<BuiltTemplateCase> {};

TEST_P(BuiltTemplateTest, MakesEveryControlAsWritten) {
    using namespace DialogStyle;
    // The edit control has no text and comes first, so an empty title written wrongly would upset
    // the controls behind it.
    constexpr DialogItemTemplate kItems[] = {
        {201, ControlClass::Edit, nullptr, {5, 5, 100, 12}, Border | TabStop},
        {202, ControlClass::Button, L"Act", {5, 20, 40, 14}, PushButton | TabStop},
        {203, ControlClass::Static, L"Note", {50, 20, 40, 8}, LeftText},
    };
    const DialogTemplate dialog{
        1, L"Built", GetParam().fontFace, 8, {0, 0, 120, 40}, GetParam().style, kItems};
    const std::vector<unsigned char> bytes = BuildDialogTemplate(dialog);
    HWND made = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                           reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr,
                                           &DoNothing, 0);
    ASSERT_NE(made, nullptr) << "the dialog manager refused the template";
    wchar_t caption[16] = {};
    GetWindowTextW(made, caption, 16);
    EXPECT_STREQ(caption, L"Built");
    const std::pair<int, const wchar_t*> expected[] = {
        {201, L"Edit"}, {202, L"Button"}, {203, L"Static"}};
    for (const auto& [id, className] : expected) {
        SCOPED_TRACE(id);
        HWND item = GetDlgItem(made, id);
        ASSERT_NE(item, nullptr);
        wchar_t name[16] = {};
        GetClassNameW(item, name, 16);
        // Window class names ignore case, hence the comparison. The length in the message tells an
        // empty name from a wrong one.
        EXPECT_EQ(_wcsicmp(name, className), 0) << "class " << std::wstring(name).size();
    }
    // The button follows the control without text, so its own text arrives intact only if the item
    // before it was written to the right length.
    wchar_t text[16] = {};
    GetWindowTextW(GetDlgItem(made, 202), text, 16);
    EXPECT_STREQ(text, L"Act");
    DestroyWindow(made);
}

INSTANTIATE_TEST_SUITE_P(Fonts, BuiltTemplateTest, ::testing::ValuesIn(kBuiltTemplateCases),
                         CaseName{});

}  // namespace
