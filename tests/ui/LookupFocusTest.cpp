// The keyboard around a lookup: the lock hands the focus of a locked control
// to the Stop button, Enter or Space there stops the lookup, and Enter in the
// open server list only closes the list.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "CaseName.h"
#include "LookupFixture.h"

namespace {

struct LockCase {
    const char* name;
    int focus;     // where the focus is when the form locks
    int expected;  // where it is then
};

// The form's controls lose the focus to the button; the controls that stay
// enabled keep it.
const LockCase kLockCases[] = {
    {"QueryBox", IDC_EDIT_QUERY, IDC_BUTTON_WHOIS},
    {"Domain", IDC_RADIO_DOMAIN, IDC_BUTTON_WHOIS},
    {"Raw", IDC_RADIO_RAW, IDC_BUTTON_WHOIS},
    {"Recuse", IDC_CHECK_RECURSE, IDC_BUTTON_WHOIS},
    {"SpecifiedServer", IDC_CHECK_SPECIFIED_SERVER, IDC_BUTTON_WHOIS},
    {"ServerBox", IDC_COMBO_SERVER, IDC_BUTTON_WHOIS},
    {"OutputBox", IDC_EDIT_RESULT, IDC_EDIT_RESULT},
    {"ClearButton", IDC_BUTTON_CLEAR, IDC_BUTTON_CLEAR},
    {"AutoClear", IDC_CHECK_AUTOCLEAR, IDC_CHECK_AUTOCLEAR},
    {"QuickLaunchUrl", IDC_EDIT_QUICKURL, IDC_EDIT_QUICKURL},
};

class LockFocus : public TarnbyDlgTest, public testing::WithParamInterface<LockCase> {};

TEST_P(LockFocus, ALockedControlHandsTheFocusToTheButton) {
    if (GetParam().focus == IDC_COMBO_SERVER) Click(*dlg, IDC_CHECK_SPECIFIED_SERVER);
    Focus(*dlg, GetParam().focus);
    dlg->SetBusy(true);
    EXPECT_EQ(dlg->GetFocusId(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Controls, LockFocus, testing::ValuesIn(kLockCases), CaseName());

struct StopKeyCase {
    const char* name;
    Qt::Key key;
};

class StopKey : public LookupTest, public testing::WithParamInterface<StopKeyCase> {
  protected:
    QLineEdit* QueryBox() const {
        return qobject_cast<QLineEdit*>(DialogItemWidget(*dlg, IDC_EDIT_QUERY));
    }
    const FakeWhoisServer silent{ServerScript::Silent()};
};

TEST_P(StopKey, EnterStartsAndTheKeyStopsWithoutTheMouse) {
    routes.Route(kRoot, silent);
    TypeQuery("example.com");
    Focus(*dlg, IDC_EDIT_QUERY);
    PressKey(*dlg, Qt::Key_Return);
    ASSERT_TRUE(dlg->IsBusy());
    EXPECT_EQ(dlg->GetFocusId(), IDC_BUTTON_WHOIS);
    ASSERT_TRUE(WaitFor("the root server to be asked", [&] { return !silent.Requests().empty(); }));

    PressKey(*dlg, GetParam().key);
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Whois");
    ASSERT_TRUE(WaitFor("the stop to reach the transcript",
                        [&] { return BoxText().find(L"User canceled") != std::wstring::npos; }));
    // Ready for the next query, typed over the last one.
    EXPECT_EQ(dlg->GetFocusId(), IDC_EDIT_QUERY);
    EXPECT_EQ(QueryBox()->selectedText(), "example.com");
}

INSTANTIATE_TEST_SUITE_P(Keys, StopKey,
                         testing::Values(StopKeyCase{"Enter", Qt::Key_Return},
                                         StopKeyCase{"Space", Qt::Key_Space}),
                         CaseName());

TEST_F(TarnbyDlgTest, EnterInTheOpenServerListClosesItAndStartsNothing) {
    Click(*dlg, IDC_CHECK_SPECIFIED_SERVER);
    Focus(*dlg, IDC_COMBO_SERVER);
    QSignalSpy whois(qobject_cast<QPushButton*>(DialogItemWidget(*dlg, IDC_BUTTON_WHOIS)),
                     &QPushButton::clicked);
    ServerBox()->showPopup();
    ASSERT_TRUE(WaitFor("the list to open", [&] { return ServerBox()->view()->isVisible(); }));

    // While the list is open the keyboard goes to its own window.
    QWindow* list = ServerBox()->view()->window()->windowHandle();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list, DialogWindowWidget(*dlg)->windowHandle());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(WaitFor("the list to close", [&] { return !ServerBox()->view()->isVisible(); }));
    EXPECT_EQ(whois.size(), 0);
    EXPECT_FALSE(dlg->IsBusy());

    // Closed, Enter there is the default button's again.
    Focus(*dlg, IDC_COMBO_SERVER);
    PressKey(*dlg, Qt::Key_Return);
    EXPECT_EQ(whois.size(), 1);
}

}  // namespace
