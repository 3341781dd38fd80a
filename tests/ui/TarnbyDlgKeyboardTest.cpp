// Escape does nothing anywhere in the main window; Enter clicks Whois/Stop
// unless a push button has the focus; the close request ends the window in
// either state.
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "TarnbyDlgFixture.h"

namespace {

// Sends single keys to the main window and watches what they click, where the focus goes and
// whether the window stays open. The Escape and Enter suites run one row per focused control and
// state: they set the busy state, move the focus, attach signal spies and only then press the key.
// Two further tests cover the server box and the tab order. The close tests work differently,
// running the dialog modally and closing it from inside its own loop.
struct FocusCase {
    const char* name;
    int focus;
    bool busy;
};

// Adds the state because a control may be listed both idle and busy, and test names in a suite
// must be unique: WhoisButton gives WhoisButtonIdle and WhoisButtonBusy.
std::string FocusCaseName(const ::testing::TestParamInfo<FocusCase>& row) {
    return std::string(row.param.name) + (row.param.busy ? "Busy" : "Idle");
}

// Controls that can hold the focus in the state of the case.
const FocusCase kEscapeCases[] = {
    {"QueryBox", IDC_EDIT_QUERY, false},
    {"Recuse", IDC_CHECK_RECURSE, false},
    {"SpecifiedServer", IDC_CHECK_SPECIFIED_SERVER, false},
    {"WhoisButton", IDC_BUTTON_WHOIS, false},
    {"WhoisButton", IDC_BUTTON_WHOIS, true},
    {"OutputBox", IDC_EDIT_RESULT, false},
    {"OutputBox", IDC_EDIT_RESULT, true},
    {"ClearButton", IDC_BUTTON_CLEAR, true},
    {"QuickLaunchUrl", IDC_EDIT_QUICKURL, true},
    {"VersionBox", IDC_EDIT_VERSION, false},
};

class EscapeTest : public TarnbyDlgTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(EscapeTest, LeavesTheWindowAsItWas) {
    // The state is set before the focus, so that the focus is placed among the controls as they
    // stand in that state.
    dlg->SetBusy(GetParam().busy);
    Focus(*dlg, GetParam().focus);
    QSignalSpy whois(qobject_cast<QPushButton*>(DialogItemWidget(*dlg, IDC_BUTTON_WHOIS)),
                     &QPushButton::clicked);
    PressKey(*dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg->IsWindowAlive());
    EXPECT_TRUE(DialogWindowWidget(*dlg)->isVisible());
    EXPECT_EQ(whois.size(), 0);
    EXPECT_EQ(dlg->IsBusy(), GetParam().busy);
    EXPECT_EQ(dlg->GetFocusId(), GetParam().focus);
}

INSTANTIATE_TEST_SUITE_P(Controls, EscapeTest, ::testing::ValuesIn(kEscapeCases), FocusCaseName);

struct EnterCase {
    const char* name;
    int focus;
    bool busy;
    // Identifier of the one button that must receive the click.
    int clicked;
};

class EnterTest : public TarnbyDlgTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTest, ClicksWhoisUnlessAPushButtonHasTheFocus) {
    dlg->SetBusy(GetParam().busy);
    // The server box can take the focus only once "Specified Server" is ticked. This click comes
    // before the spies exist, so it is not counted.
    if (GetParam().focus == IDC_COMBO_SERVER) Click(*dlg, IDC_CHECK_SPECIFIED_SERVER);
    Focus(*dlg, GetParam().focus);
    QSignalSpy whois(qobject_cast<QPushButton*>(DialogItemWidget(*dlg, IDC_BUTTON_WHOIS)),
                     &QPushButton::clicked);
    QSignalSpy clear(qobject_cast<QPushButton*>(DialogItemWidget(*dlg, IDC_BUTTON_CLEAR)),
                     &QPushButton::clicked);
    PressKey(*dlg, Qt::Key_Return);
    // Both buttons are counted in each row: with the focus on Clear, Whois must see 0 clicks and
    // Clear 1, so Enter never triggers the two together.
    EXPECT_EQ(whois.size(), GetParam().clicked == IDC_BUTTON_WHOIS ? 1 : 0);
    EXPECT_EQ(clear.size(), GetParam().clicked == IDC_BUTTON_CLEAR ? 1 : 0);
    EXPECT_TRUE(dlg->IsWindowAlive());
}

// "Recuse" is a check box, not a push button, so Enter there still goes to Whois. The busy row
// expects the same identifier, as Whois and Stop are one button.
INSTANTIATE_TEST_SUITE_P(
    Controls, EnterTest,
    ::testing::Values(EnterCase{"QueryBox", IDC_EDIT_QUERY, false, IDC_BUTTON_WHOIS},
                      EnterCase{"OutputBoxWhileBusy", IDC_EDIT_RESULT, true, IDC_BUTTON_WHOIS},
                      EnterCase{"Recuse", IDC_CHECK_RECURSE, false, IDC_BUTTON_WHOIS},
                      EnterCase{"ServerBox", IDC_COMBO_SERVER, false, IDC_BUTTON_WHOIS},
                      EnterCase{"ClearButton", IDC_BUTTON_CLEAR, false, IDC_BUTTON_CLEAR}),
    [](const ::testing::TestParamInfo<EnterCase>& row) { return std::string(row.param.name); });

TEST_F(TarnbyDlgTest, EnterInTheServerBoxAddsNothingToTheList) {
    Click(*dlg, IDC_CHECK_SPECIFIED_SERVER);
    TypeServer("whois.example.net");
    // Counted after typing and before Enter. By default an editable Qt combo box adds the typed
    // text to its list on Enter, which would raise this number.
    const int entries = ServerBox()->count();
    Focus(*dlg, IDC_COMBO_SERVER);
    PressKey(*dlg, Qt::Key_Return);
    EXPECT_EQ(ServerBox()->count(), entries);
    EXPECT_EQ(dlg->GetDlgItemText(IDC_COMBO_SERVER), L"whois.example.net");
}

TEST_F(TarnbyDlgTest, TabSkipsTheQueryKindsAndReachesTheServerBoxLast) {
    Click(*dlg, IDC_CHECK_SPECIFIED_SERVER);  // the server box takes the focus only when enabled
    Focus(*dlg, IDC_EDIT_QUERY);
    PressKey(*dlg, Qt::Key_Tab);
    EXPECT_EQ(dlg->GetFocusId(), IDC_CHECK_RECURSE);
    Focus(*dlg, IDC_CHECK_AUTOCLEAR);
    PressKey(*dlg, Qt::Key_Tab);
    EXPECT_EQ(dlg->GetFocusId(), IDC_COMBO_SERVER);
}

// Built on the plain GUI fixture because DoModal has to create the window itself.
class CloseRequestTest : public GuiTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseRequestTest, EndsTheModalRunAtOnce) {
    CTarnbyDlg modal;
    const bool busy = GetParam();
    // Queued before DoModal, which blocks; the zero timer fires once the modal loop runs and the
    // window exists. The captured locals stay valid because DoModal returns within this scope.
    QTimer::singleShot(0, [&] {
        modal.SetBusy(busy);
        DialogWindowWidget(modal)->close();
    });
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    EXPECT_FALSE(modal.IsWindowAlive());
    EXPECT_EQ(DialogWindowWidget(modal), nullptr);
    EXPECT_TRUE(shownBoxes.empty()) << "closing asks no question";
}

INSTANTIATE_TEST_SUITE_P(States, CloseRequestTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "Busy" : "Idle");
                         });

}  // namespace
