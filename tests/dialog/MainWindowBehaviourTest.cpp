// The main window, the same on every backend: its states and the server
// rules, Enter and Escape, the close request, a lookup thread's return to
// idle and the output box's appends.
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BehaviourTest.h"
#include "CaseName.h"
#include "res/resource.h"
#include "ui/ServerList.h"
#include "ui/TarnbyDlg.h"

namespace {

using MainWindowTest = BehaviourTest;

constexpr int kNoCheck = -1;  // not a check box or radio button

// Expected state of one control. The enabled flag is compared on each row, while a null text or
// kNoCheck leaves out that one comparison.
struct ControlState {
    int id;
    bool enabled;
    const wchar_t* text;  // null: not compared
    int check;
};

// Uses EXPECT checks, so a wrong control doesn't hide the ones after it. The trace adds the
// control's id, which a failed comparison of two flags or texts wouldn't show.
void ExpectStates(const CDialogBase& dlg, const std::vector<ControlState>& rows) {
    for (const ControlState& row : rows) {
        SCOPED_TRACE(::testing::Message() << "control " << row.id);
        EXPECT_EQ(dlg.IsWindowEnabled(row.id), row.enabled);
        // An empty string is not null: a row with L"" demands an empty control, while a row with
        // nullptr accepts whatever the control shows.
        if (row.text) {
            EXPECT_EQ(dlg.GetDlgItemText(row.id), row.text);
        }
        if (row.check != kNoCheck) {
            EXPECT_EQ(dlg.IsDlgButtonChecked(row.id), row.check);
        }
    }
}

// Every control that neither state changes.
constexpr int kAlwaysEnabled[] = {
    IDC_EDIT_RESULT,        IDC_EDIT_VERSION, IDC_EDIT_POWERBY,  IDC_EDIT_PARTNER,
    IDC_BUTTON_GO,          IDC_BUTTON_HELP,  IDC_BUTTON_UPDATE, IDC_EDIT_QUICKURL,
    IDC_BUTTON_QUICKLAUNCH, IDC_BUTTON_CLEAR, IDC_BUTTON_COPY,   IDC_BUTTON_SAVE,
    IDC_CHECK_AUTOCLEAR,    IDC_STATIC_LOGO,
};

// Called both idle and busy. The Whois button is left out although it stays enabled too, because
// its caption changes between the states and needs a row of its own.
void ExpectUnlockedControls(const CDialogBase& dlg) {
    for (int id : kAlwaysEnabled) {
        SCOPED_TRACE(::testing::Message() << "control " << id);
        EXPECT_TRUE(dlg.IsWindowEnabled(id));
    }
}

// --- the states

TEST_F(MainWindowTest, OpensIdleWithTheFormReadyAndTheQueryBoxFocused) {
    CTarnbyDlg dlg;
    // The checks have to run inside the body, while the window is up; the last of them expects it
    // to be shown.
    driver().RunModal(dlg, [&] {
        ExpectStates(dlg,
                     {
                         {IDC_EDIT_QUERY, true, L"", kNoCheck},
                         {IDC_RADIO_DOMAIN, true, L"Domain", BST_CHECKED},
                         {IDC_RADIO_REGISTRAR, true, L"Registrar", BST_UNCHECKED},
                         {IDC_RADIO_NAMESERVER, true, L"Name Server", BST_UNCHECKED},
                         {IDC_RADIO_IP, true, L"IP", BST_UNCHECKED},
                         {IDC_RADIO_RAW, true, L"Raw", BST_UNCHECKED},
                         {IDC_CHECK_RECURSE, true, L"Recuse", BST_CHECKED},
                         {IDC_BUTTON_WHOIS, true, L"Whois", kNoCheck},
                         {IDC_CHECK_SPECIFIED_SERVER, true, L"Specified Server", BST_UNCHECKED},
                         {IDC_COMBO_SERVER, false, L"default server", kNoCheck},
                         {IDC_EDIT_PORT, false, L"43", kNoCheck},
                         {IDC_EDIT_RESULT, true, L"", kNoCheck},
                         {IDC_CHECK_AUTOCLEAR, true, L"Auto Clear", BST_UNCHECKED},
                     });
        ExpectUnlockedControls(dlg);
        EXPECT_FALSE(dlg.IsBusy());
        EXPECT_EQ(dlg.GetFocusId(), IDC_EDIT_QUERY);
        EXPECT_TRUE(driver().IsShown(dlg));
    });
}

TEST_F(MainWindowTest, ServerListHoldsDefaultThenPresetsInTableOrder) {
    CTarnbyDlg dlg;
    // Filled inside the body but compared after RunModal returns, so that the ASSERT below leaves
    // the whole test. Within the lambda it would only leave the lambda.
    std::vector<std::wstring> shown;
    driver().RunModal(dlg, [&] { shown = driver().ComboEntries(dlg, IDC_COMBO_SERVER); });
    EXPECT_EQ(shown, ServerListEntries());
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), kDefaultServerEntry);
    // A set drops duplicates, so the two sizes agree only if no entry occurs twice.
    EXPECT_EQ(std::set<std::wstring>(shown.begin(), shown.end()).size(), shown.size())
        << "an entry twice";
}

TEST_F(MainWindowTest, BusyLocksTheFormOnly) {
    CTarnbyDlg dlg;
    driver().RunModal(dlg, [&] {
        // Sets the state directly, with no lookup behind it, so only the locking itself is tested.
        dlg.SetBusy(true);
        EXPECT_TRUE(dlg.IsBusy());
        // Whois is the one form control that stays enabled, now as Stop. The check values compared
        // are those of the opening state, which shows that locking a control doesn't clear the
        // user's choice.
        ExpectStates(dlg, {
                              {IDC_EDIT_QUERY, false, nullptr, kNoCheck},
                              {IDC_RADIO_DOMAIN, false, nullptr, BST_CHECKED},
                              {IDC_RADIO_REGISTRAR, false, nullptr, kNoCheck},
                              {IDC_RADIO_NAMESERVER, false, nullptr, kNoCheck},
                              {IDC_RADIO_IP, false, nullptr, kNoCheck},
                              {IDC_RADIO_RAW, false, nullptr, kNoCheck},
                              {IDC_CHECK_RECURSE, false, nullptr, BST_CHECKED},
                              {IDC_BUTTON_WHOIS, true, L"Stop", kNoCheck},
                              {IDC_CHECK_SPECIFIED_SERVER, false, nullptr, BST_UNCHECKED},
                              {IDC_COMBO_SERVER, false, L"default server", kNoCheck},
                              {IDC_EDIT_PORT, false, L"43", kNoCheck},
                          });
        ExpectUnlockedControls(dlg);
    });
}

TEST_F(MainWindowTest, BackToIdleAppliesTheServerRules) {
    CTarnbyDlg dlg;
    driver().RunModal(dlg, [&] {
        // Name Server is chosen because it keeps the specified-server controls disabled even when
        // idle. A return to idle that simply enabled everything it had locked would pass with
        // Domain selected but fail here.
        driver().Click(dlg, IDC_RADIO_NAMESERVER);
        dlg.SetBusy(true);
        dlg.SetBusy(false);
        EXPECT_FALSE(dlg.IsBusy());
        ExpectStates(dlg, {
                              {IDC_EDIT_QUERY, true, nullptr, kNoCheck},
                              {IDC_RADIO_NAMESERVER, true, nullptr, BST_CHECKED},
                              {IDC_CHECK_RECURSE, true, nullptr, BST_CHECKED},
                              {IDC_BUTTON_WHOIS, true, L"Whois", kNoCheck},
                              {IDC_CHECK_SPECIFIED_SERVER, false, nullptr, BST_UNCHECKED},
                              {IDC_COMBO_SERVER, false, L"default server", kNoCheck},
                              {IDC_EDIT_PORT, false, nullptr, kNoCheck},
                          });
        ExpectUnlockedControls(dlg);
    });
}

TEST_F(MainWindowTest, SpecifiedServerLivesThroughABusyPeriod) {
    CTarnbyDlg dlg;
    driver().RunModal(dlg, [&] {
        // The click has to come first: the server box opens disabled and becomes editable only
        // once this box is checked.
        driver().Click(dlg, IDC_CHECK_SPECIFIED_SERVER);
        driver().Type(dlg, IDC_COMBO_SERVER, L"whois.example.net");
        dlg.SetBusy(true);
        // Read while still busy as well as afterwards, so a text that was lost during the lock and
        // put back later would also fail.
        EXPECT_EQ(dlg.GetDlgItemText(IDC_COMBO_SERVER), L"whois.example.net");
        dlg.SetBusy(false);
        ExpectStates(dlg, {{IDC_CHECK_SPECIFIED_SERVER, true, nullptr, BST_CHECKED},
                           {IDC_COMBO_SERVER, true, L"whois.example.net", kNoCheck}});
    });
}

TEST_F(MainWindowTest, ReturnsToIdleFromALookupThread) {
    CTarnbyDlg dlg;
    driver().RunModal(dlg, [&] {
        dlg.SetBusy(true);
        // Atomic because the lookup thread writes it while this thread polls it. It is set after
        // SetBusy returns, so seeing true means the whole call has finished.
        std::atomic<bool> done{false};
        std::thread lookup([&] {
            dlg.SetBusy(false);
            done = true;
        });
        // EXPECT and not ASSERT, so that the join below is reached even if the wait fails. Leaving
        // the lambda with the thread still joinable would call std::terminate, and the thread
        // holds references to locals.
        EXPECT_TRUE(driver().WaitFor("the lookup thread's call", [&] { return done.load(); }));
        lookup.join();
        EXPECT_FALSE(dlg.IsBusy());
        // The server box is expected disabled although the window is idle, since Specified Server
        // was never checked.
        ExpectStates(dlg, {{IDC_BUTTON_WHOIS, true, L"Whois", kNoCheck},
                           {IDC_EDIT_QUERY, true, nullptr, kNoCheck},
                           {IDC_CHECK_SPECIFIED_SERVER, true, nullptr, kNoCheck},
                           {IDC_COMBO_SERVER, false, nullptr, kNoCheck}});
    });
}

// --- the server rules, as sequences of user actions

struct Action {
    enum Kind { Click, TypeServer } kind;
    int id;
    const wchar_t* text;
};

constexpr Action ClickOn(int id) {
    return {Action::Click, id, nullptr};
}
constexpr Action Type(const wchar_t* text) {
    return {Action::TypeServer, IDC_COMBO_SERVER, text};
}

// A sequence of actions and the state expected after the last one. States in between are not
// compared, so a rule about an intermediate step needs a shorter case of its own.
struct ServerRuleCase {
    const char* name;
    std::vector<Action> actions;
    bool specifiedEnabled;
    int specifiedChecked;
    bool serverBoxEnabled;
    const wchar_t* serverText;
};

// Each case starts from a new window with Domain selected and Specified Server unchecked. In
// ClickOnTheCheckedKindStillResets the last click therefore changes no radio button, yet the typed
// whois.example.net must give way to the default server and the box must lock again: the reset
// hangs on the click, not on a change of kind.
const ServerRuleCase kServerRuleCases[] = {
    {"CheckingSpecifiedServerEnablesTheBox",
     {ClickOn(IDC_CHECK_SPECIFIED_SERVER)},
     true,
     BST_CHECKED,
     true,
     L"default server"},
    {"TypedServerStaysWhileChecked",
     {ClickOn(IDC_CHECK_SPECIFIED_SERVER), Type(L"whois.example.net")},
     true,
     BST_CHECKED,
     true,
     L"whois.example.net"},
    {"UncheckingRestoresDefaultServer",
     {ClickOn(IDC_CHECK_SPECIFIED_SERVER), Type(L"whois.example.net"),
      ClickOn(IDC_CHECK_SPECIFIED_SERVER)},
     true,
     BST_UNCHECKED,
     false,
     L"default server"},
    {"RegistrarDropsTheTypedServer",
     {ClickOn(IDC_CHECK_SPECIFIED_SERVER), Type(L"whois.example.net"),
      ClickOn(IDC_RADIO_REGISTRAR)},
     false,
     BST_UNCHECKED,
     false,
     L"default server"},
    {"NameServerDisablesSpecifiedServer",
     {ClickOn(IDC_RADIO_NAMESERVER)},
     false,
     BST_UNCHECKED,
     false,
     L"default server"},
    {"DomainAfterRegistrarEnablesItUnchecked",
     {ClickOn(IDC_RADIO_REGISTRAR), ClickOn(IDC_RADIO_DOMAIN)},
     true,
     BST_UNCHECKED,
     false,
     L"default server"},
    {"ClickOnTheCheckedKindStillResets",
     {ClickOn(IDC_CHECK_SPECIFIED_SERVER), Type(L"whois.example.net"), ClickOn(IDC_RADIO_DOMAIN)},
     true,
     BST_UNCHECKED,
     false,
     L"default server"},
    {"IpAndRawKeepSpecifiedServerAvailable",
     {ClickOn(IDC_RADIO_IP), ClickOn(IDC_RADIO_RAW), ClickOn(IDC_CHECK_SPECIFIED_SERVER),
      Type(L"whois.example.net")},
     true,
     BST_CHECKED,
     true,
     L"whois.example.net"},
    {"DisabledSpecifiedServerTakesNoClick",
     {ClickOn(IDC_RADIO_REGISTRAR), ClickOn(IDC_CHECK_SPECIFIED_SERVER)},
     false,
     BST_UNCHECKED,
     false,
     L"default server"},
};

class ServerRulesTest : public MainWindowTest,
                        public ::testing::WithParamInterface<ServerRuleCase> {};

TEST_P(ServerRulesTest, LeadToTheExpectedServerControls) {
    const ServerRuleCase& c = GetParam();
    CTarnbyDlg dlg;
    driver().RunModal(dlg, [&] {
        for (const Action& action : c.actions) {
            // Whatever is not a click is typed, so a new kind of action needs its own branch here.
            if (action.kind == Action::Click)
                driver().Click(dlg, action.id);
            else
                driver().Type(dlg, action.id, action.text);
        }
        // The port row is the same for all cases: the port stays locked at 43 even where the
        // server box is open for typing.
        ExpectStates(dlg,
                     {{IDC_CHECK_SPECIFIED_SERVER, c.specifiedEnabled, nullptr, c.specifiedChecked},
                      {IDC_COMBO_SERVER, c.serverBoxEnabled, c.serverText, kNoCheck},
                      {IDC_EDIT_PORT, false, L"43", kNoCheck}});
    });
}

// CaseName supplies the last part of each test's name. GoogleTest wants these parts unique and
// made of ASCII letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, ServerRulesTest, ::testing::ValuesIn(kServerRuleCases),
                         CaseName{});

TEST_F(MainWindowTest, QueryKindsAreOneExclusiveGroup) {
    CTarnbyDlg dlg;
    driver().RunModal(dlg, [&] {
        const int kinds[] = {IDC_RADIO_DOMAIN, IDC_RADIO_REGISTRAR, IDC_RADIO_NAMESERVER,
                             IDC_RADIO_IP, IDC_RADIO_RAW};
        // The first click lands on Domain, which is already checked, so the loop also covers a
        // click that changes nothing. Five clicks with five comparisons each show that exactly the
        // clicked kind is checked.
        for (int clicked : kinds) {
            driver().Click(dlg, clicked);
            for (int kind : kinds) {
                SCOPED_TRACE(::testing::Message() << "clicked " << clicked << ", control " << kind);
                EXPECT_EQ(dlg.IsDlgButtonChecked(kind),
                          kind == clicked ? BST_CHECKED : BST_UNCHECKED);
            }
        }
        // "Recuse" is no part of the group.
        EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK_RECURSE), BST_CHECKED);
    });
}

// --- the keyboard

// What a click on Whois/Stop leaves in the output box when the query box is
// empty: the click is seen without starting a lookup.
constexpr wchar_t kEmptyQueryLine[] = L"Empty query string!\r\n";
// Text put in the box before a key is pressed. Being non-empty, it tells the outcomes apart:
// unchanged if nothing was clicked, empty after Clear, and followed by the empty-query line after
// Whois or Stop.
constexpr wchar_t kOldOutput[] = L"old\r\n";

struct EscapeCase {
    const char* name;
    int focus;
    bool busy;
};

// Controls that can hold the focus in the state of the case.
const EscapeCase kEscapeCases[] = {
    {"QueryBoxIdle", IDC_EDIT_QUERY, false},
    {"RecuseIdle", IDC_CHECK_RECURSE, false},
    {"SpecifiedServerIdle", IDC_CHECK_SPECIFIED_SERVER, false},
    {"WhoisButtonIdle", IDC_BUTTON_WHOIS, false},
    {"WhoisButtonBusy", IDC_BUTTON_WHOIS, true},
    {"OutputBoxIdle", IDC_EDIT_RESULT, false},
    {"OutputBoxBusy", IDC_EDIT_RESULT, true},
    {"ClearButtonBusy", IDC_BUTTON_CLEAR, true},
    {"QuickLaunchUrlIdle", IDC_EDIT_QUICKURL, false},
    {"QuickLaunchUrlBusy", IDC_EDIT_QUICKURL, true},
    {"VersionBoxIdle", IDC_EDIT_VERSION, false},
};

class EscapeTest : public MainWindowTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeTest, LeavesTheWindowAsItWas) {
    const EscapeCase& c = GetParam();
    CTarnbyDlg dlg;
    driver().RunModal(dlg, [&] {
        dlg.SetDlgItemText(IDC_EDIT_RESULT, kOldOutput);
        // The state is set before the focus, because going busy disables part of the form and so
        // decides which controls can hold the focus.
        dlg.SetBusy(c.busy);
        driver().Focus(dlg, c.focus);
        driver().PressKey(dlg, DriverKey::Escape);
        EXPECT_TRUE(dlg.IsWindowAlive());
        EXPECT_TRUE(driver().IsShown(dlg));
        EXPECT_EQ(dlg.IsBusy(), c.busy);
        EXPECT_EQ(dlg.GetFocusId(), c.focus);
        // Catches a click on Clear, which would empty the box, and one on Whois or Stop, which
        // would add the empty-query line.
        EXPECT_EQ(dlg.GetDlgItemText(IDC_EDIT_RESULT), kOldOutput) << "a button was clicked";
    });
    EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Controls, EscapeTest, ::testing::ValuesIn(kEscapeCases), CaseName{});

enum class Clicked { Whois, Clear };

// Where the focus is, which state the window is in, and the button that Enter is expected to click
// from there.
struct EnterCase {
    const char* name;
    int focus;
    bool busy;
    Clicked clicked;
};

// Enter clicks Whois (Stop while busy) unless a push button has the focus.
const EnterCase kEnterCases[] = {
    {"QueryBox", IDC_EDIT_QUERY, false, Clicked::Whois},
    {"OutputBoxWhileBusy", IDC_EDIT_RESULT, true, Clicked::Whois},
    {"Recuse", IDC_CHECK_RECURSE, false, Clicked::Whois},
    {"ServerBox", IDC_COMBO_SERVER, false, Clicked::Whois},
    {"ClearButton", IDC_BUTTON_CLEAR, false, Clicked::Clear},
};

class EnterTest : public MainWindowTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTest, ClicksWhoisUnlessAPushButtonHasTheFocus) {
    const EnterCase& c = GetParam();
    CTarnbyDlg dlg;
    driver().RunModal(dlg, [&] {
        dlg.SetDlgItemText(IDC_EDIT_RESULT, kOldOutput);
        dlg.SetBusy(c.busy);
        // The server box is disabled when the window opens, so it can take the focus only after
        // this click. The click needs an idle window, as the check box is itself locked while
        // busy; the ServerBox case is idle.
        if (c.focus == IDC_COMBO_SERVER) driver().Click(dlg, IDC_CHECK_SPECIFIED_SERVER);
        driver().Focus(dlg, c.focus);
        driver().PressKey(dlg, DriverKey::Enter);
        EXPECT_TRUE(dlg.IsWindowAlive());
        // From the query box the text becomes "old\r\n" followed by "Empty query string!\r\n";
        // from the Clear button it becomes empty.
        EXPECT_EQ(dlg.GetDlgItemText(IDC_EDIT_RESULT),
                  c.clicked == Clicked::Clear ? std::wstring()
                                              : std::wstring(kOldOutput) + kEmptyQueryLine);
        // Whois with an empty query ends any busy state and leaves nothing
        // running; Clear leaves the state as it was.
        EXPECT_EQ(dlg.IsBusy(), c.clicked == Clicked::Clear && c.busy);
    });
}

INSTANTIATE_TEST_SUITE_P(Controls, EnterTest, ::testing::ValuesIn(kEnterCases), CaseName{});

TEST_F(MainWindowTest, EnterInTheServerBoxAddsNothingToTheList) {
    CTarnbyDlg dlg;
    driver().RunModal(dlg, [&] {
        driver().Click(dlg, IDC_CHECK_SPECIFIED_SERVER);
        driver().Type(dlg, IDC_COMBO_SERVER, L"whois.example.net");
        // Taken after typing and before Enter, so that a difference later can only come from the
        // key.
        const std::vector<std::wstring> entries = driver().ComboEntries(dlg, IDC_COMBO_SERVER);
        driver().Focus(dlg, IDC_COMBO_SERVER);
        driver().PressKey(dlg, DriverKey::Enter);
        EXPECT_EQ(driver().ComboEntries(dlg, IDC_COMBO_SERVER), entries);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_COMBO_SERVER), L"whois.example.net");
    });
}

// The parameter is the busy state in which the close request arrives.
class CloseRequestTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseRequestTest, EndsTheWindowAtOnceInEitherState) {
    CTarnbyDlg dlg;
    const int result = driver().RunModal(dlg, [&] {
        dlg.SetBusy(GetParam());
        driver().RequestClose(dlg);
        // Polled, so the window may end some time after RequestClose has returned.
        EXPECT_TRUE(driver().WaitFor("the window to end", [&] { return !dlg.IsWindowAlive(); }));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(dlg.IsWindowAlive());
    EXPECT_TRUE(Boxes().empty()) << "closing asks no question";
}

// Bool() runs the test with false and with true; the lambda names them Idle and Busy.
INSTANTIATE_TEST_SUITE_P(States, CloseRequestTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "Busy" : "Idle");
                         });

// --- the output box keeps every character appended, in order

struct AppendCase {
    const char* name;
    std::vector<std::wstring> pieces;
};

// SplitInsideALineBreak appends "end\r" and then "\nstart\r\n", which must read back as
// "end\r\nstart\r\n" with nothing added at the seam. PastTheDefaultLimit appends 12,002 characters
// four times: 24,004 after two calls, 36,006 after three, so the third crosses the limit and the
// total is 48,008.
const AppendCase kAppendCases[] = {
    {"LinesWithCrLf", {L"first\r\n", L"second\r\n"}},
    {"DoubledCarriageReturn", {L"soft\r\r\n", L"next\r\n"}},
    {"ReplyLineWithItsOwnCarriageReturn", {L"abc\r", L"\r\n"}},
    {"LoneLineFeedAndCarriageReturn", {L"a\nb", L"\rc\r\n"}},
    {"SplitInsideALineBreak", {L"end\r", L"\nstart\r\n"}},
    {"LineFeedOfItsOwn", {L"Unkown query type: 100\n", L"\r\n"}},
    {"CancelTextAfterTwoEmptyLines", {L"\r\n\r\nUser canceled", L"\r\n"}},
    {"EmptyAppend", {L"", L"x"}},
    {"NonLatinText", {L"\u03a9\u03bc\u03ad\u03b3\u03b1 \u65e5\u672c\r\n"}},
    // Past a Windows edit control's default limit of about 30,000
    // characters, in a few large appends.
    {"PastTheDefaultLimit", std::vector<std::wstring>(4, std::wstring(12000, L'x') + L"\r\n")},
};

class AppendTest : public MainWindowTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendTest, KeepsEveryCharacterAtTheEnd) {
    CTarnbyDlg dlg;
    driver().RunModal(dlg, [&] {
        std::wstring expected;
        for (const std::wstring& piece : GetParam().pieces) {
            // A failed append leaves only the lambda, which skips the final comparison; the window
            // is still closed by RunModal.
            ASSERT_TRUE(dlg.AppendText(IDC_EDIT_RESULT, piece));
            expected += piece;
        }
        // The expected text is the plain concatenation of the pieces, so any tidying of lone or
        // doubled line-break characters counts as a failure.
        EXPECT_EQ(dlg.GetDlgItemText(IDC_EDIT_RESULT), expected);
    });
}

INSTANTIATE_TEST_SUITE_P(Texts, AppendTest, ::testing::ValuesIn(kAppendCases), CaseName{});

}  // namespace
