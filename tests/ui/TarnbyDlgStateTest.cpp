// The main window's states: right after start, the server rules, idle and
// busy.
#include <settings/BuildSettings.h>

#include <QIcon>
#include <set>

#include "TarnbyDlgFixture.h"

namespace {

constexpr int kNotChecked = BST_UNCHECKED;
constexpr int kChecked = BST_CHECKED;
constexpr int kNoCheck = -1;  // not a check box or radio button

struct ControlState {
    int id;
    bool enabled;
    const wchar_t* text;  // null: not compared
    int check;
};

void ExpectStates(const CDialogBase& dlg, std::initializer_list<ControlState> rows) {
    for (const ControlState& row : rows) {
        SCOPED_TRACE(::testing::Message() << "control " << row.id);
        EXPECT_EQ(dlg.IsWindowEnabled(row.id), row.enabled);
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

void ExpectUnlockedControls(const CDialogBase& dlg) {
    for (int id : kAlwaysEnabled) {
        SCOPED_TRACE(::testing::Message() << "control " << id);
        EXPECT_TRUE(dlg.IsWindowEnabled(id));
    }
}

TEST_F(TarnbyDlgTest, StartsIdleWithTheFormReady) {
    ExpectStates(*dlg, {
                           {IDC_EDIT_QUERY, true, L"", kNoCheck},
                           {IDC_RADIO_DOMAIN, true, L"Domain", kChecked},
                           {IDC_RADIO_REGISTRAR, true, L"Registrar", kNotChecked},
                           {IDC_RADIO_NAMESERVER, true, L"Name Server", kNotChecked},
                           {IDC_RADIO_IP, true, L"IP", kNotChecked},
                           {IDC_RADIO_RAW, true, L"Raw", kNotChecked},
                           {IDC_CHECK_RECURSE, true, L"Recuse", kChecked},
                           {IDC_BUTTON_WHOIS, true, L"Whois", kNoCheck},
                           {IDC_CHECK_SPECIFIED_SERVER, true, L"Specified Server", kNotChecked},
                           {IDC_COMBO_SERVER, false, L"default server", kNoCheck},
                           {IDC_EDIT_PORT, false, L"43", kNoCheck},
                           {IDC_EDIT_RESULT, true, L"", kNoCheck},
                           {IDC_CHECK_AUTOCLEAR, true, L"Auto Clear", kNotChecked},
                       });
    ExpectUnlockedControls(*dlg);
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_EQ(dlg->GetFocusId(), IDC_EDIT_QUERY);
}

TEST_F(TarnbyDlgTest, ServerListHoldsDefaultThenPresetsInTableOrder) {
    std::vector<QString> expected{"default server"};
    for (const char* host : kPresetServers) expected.push_back(QString::fromLatin1(host));

    std::vector<QString> shown;
    for (int i = 0; i < ServerBox()->count(); ++i) shown.push_back(ServerBox()->itemText(i));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.size(), 8u);
    EXPECT_EQ(std::set<QString>(shown.begin(), shown.end()).size(), shown.size())
        << "an entry twice";
    // The sort style does not reorder what the program appends.
    EXPECT_TRUE(ServerBox()->isEditable());
}

TEST_F(TarnbyDlgTest, WindowHasItsCaptionIconAndFrame) {
    QWidget* window = DialogWindowWidget(*dlg);
    EXPECT_EQ(window->windowTitle(), "Tarnby");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    const QList<QSize> sizes = window->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

// --- the server rules, as sequences of user actions

struct Action {
    enum Kind { Click, TypeServer } kind;
    int id;
    const char* text;
};

struct ServerRuleCase {
    const char* name;
    std::vector<Action> actions;
    bool specifiedEnabled;
    int specifiedChecked;
    bool serverBoxEnabled;
    const wchar_t* serverText;
};

class ServerRulesTest : public TarnbyDlgTest,
                        public ::testing::WithParamInterface<ServerRuleCase> {};

TEST_P(ServerRulesTest, LeadToTheExpectedServerControls) {
    for (const Action& action : GetParam().actions) {
        if (action.kind == Action::Click)
            Click(*dlg, action.id);
        else
            TypeServer(QString::fromUtf8(action.text));
    }
    ExpectStates(*dlg,
                 {{IDC_CHECK_SPECIFIED_SERVER, GetParam().specifiedEnabled, nullptr,
                   GetParam().specifiedChecked},
                  {IDC_COMBO_SERVER, GetParam().serverBoxEnabled, GetParam().serverText, kNoCheck},
                  {IDC_EDIT_PORT, false, L"43", kNoCheck}});
}

constexpr Action ClickOn(int id) {
    return {Action::Click, id, nullptr};
}
constexpr Action Type(const char* text) {
    return {Action::TypeServer, 0, text};
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ServerRulesTest,
    ::testing::Values(
        ServerRuleCase{"CheckingSpecifiedServerEnablesTheBox",
                       {ClickOn(IDC_CHECK_SPECIFIED_SERVER)},
                       true,
                       kChecked,
                       true,
                       L"default server"},
        ServerRuleCase{"TypedServerStaysWhileChecked",
                       {ClickOn(IDC_CHECK_SPECIFIED_SERVER), Type("whois.example.net")},
                       true,
                       kChecked,
                       true,
                       L"whois.example.net"},
        ServerRuleCase{"UncheckingRestoresDefaultServer",
                       {ClickOn(IDC_CHECK_SPECIFIED_SERVER), Type("whois.example.net"),
                        ClickOn(IDC_CHECK_SPECIFIED_SERVER)},
                       true,
                       kNotChecked,
                       false,
                       L"default server"},
        ServerRuleCase{"RegistrarDropsTheTypedServer",
                       {ClickOn(IDC_CHECK_SPECIFIED_SERVER), Type("whois.example.net"),
                        ClickOn(IDC_RADIO_REGISTRAR)},
                       false,
                       kNotChecked,
                       false,
                       L"default server"},
        ServerRuleCase{"NameServerDisablesSpecifiedServer",
                       {ClickOn(IDC_RADIO_NAMESERVER)},
                       false,
                       kNotChecked,
                       false,
                       L"default server"},
        ServerRuleCase{"DomainAfterRegistrarEnablesItUnchecked",
                       {ClickOn(IDC_RADIO_REGISTRAR), ClickOn(IDC_RADIO_DOMAIN)},
                       true,
                       kNotChecked,
                       false,
                       L"default server"},
        ServerRuleCase{"ClickOnTheCheckedKindStillResets",
                       {ClickOn(IDC_CHECK_SPECIFIED_SERVER), Type("whois.example.net"),
                        ClickOn(IDC_RADIO_DOMAIN)},
                       true,
                       kNotChecked,
                       false,
                       L"default server"},
        ServerRuleCase{"IpAndRawKeepSpecifiedServerAvailable",
                       {ClickOn(IDC_RADIO_IP), ClickOn(IDC_RADIO_RAW),
                        ClickOn(IDC_CHECK_SPECIFIED_SERVER), Type("whois.example.net")},
                       true,
                       kChecked,
                       true,
                       L"whois.example.net"},
        ServerRuleCase{"DisabledSpecifiedServerTakesNoClick",
                       {ClickOn(IDC_RADIO_REGISTRAR), ClickOn(IDC_CHECK_SPECIFIED_SERVER)},
                       false,
                       kNotChecked,
                       false,
                       L"default server"}),
    [](const ::testing::TestParamInfo<ServerRuleCase>& row) {
        return std::string(row.param.name);
    });

TEST_F(TarnbyDlgTest, QueryKindsAreOneExclusiveGroup) {
    const int kinds[] = {IDC_RADIO_DOMAIN, IDC_RADIO_REGISTRAR, IDC_RADIO_NAMESERVER, IDC_RADIO_IP,
                         IDC_RADIO_RAW};
    for (int clicked : kinds) {
        Click(*dlg, clicked);
        for (int kind : kinds) {
            SCOPED_TRACE(::testing::Message() << "clicked " << clicked << ", control " << kind);
            EXPECT_EQ(dlg->IsDlgButtonChecked(kind), kind == clicked ? kChecked : kNotChecked);
        }
    }
    // "Recuse" is no part of the group.
    EXPECT_EQ(dlg->IsDlgButtonChecked(IDC_CHECK_RECURSE), kChecked);
}

// --- idle and busy

TEST_F(TarnbyDlgTest, BusyLocksTheFormOnly) {
    dlg->SetBusy(true);
    EXPECT_TRUE(dlg->IsBusy());
    ExpectStates(*dlg, {
                           {IDC_EDIT_QUERY, false, nullptr, kNoCheck},
                           {IDC_RADIO_DOMAIN, false, nullptr, kChecked},
                           {IDC_RADIO_REGISTRAR, false, nullptr, kNoCheck},
                           {IDC_RADIO_NAMESERVER, false, nullptr, kNoCheck},
                           {IDC_RADIO_IP, false, nullptr, kNoCheck},
                           {IDC_RADIO_RAW, false, nullptr, kNoCheck},
                           {IDC_CHECK_RECURSE, false, nullptr, kChecked},
                           {IDC_BUTTON_WHOIS, true, L"Stop", kNoCheck},
                           {IDC_CHECK_SPECIFIED_SERVER, false, nullptr, kNotChecked},
                           {IDC_COMBO_SERVER, false, L"default server", kNoCheck},
                           {IDC_EDIT_PORT, false, L"43", kNoCheck},
                       });
    ExpectUnlockedControls(*dlg);
}

TEST_F(TarnbyDlgTest, BackToIdleAppliesTheServerRules) {
    Click(*dlg, IDC_RADIO_NAMESERVER);
    dlg->SetBusy(true);
    dlg->SetBusy(false);
    EXPECT_FALSE(dlg->IsBusy());
    ExpectStates(*dlg, {
                           {IDC_EDIT_QUERY, true, nullptr, kNoCheck},
                           {IDC_RADIO_NAMESERVER, true, nullptr, kChecked},
                           {IDC_CHECK_RECURSE, true, nullptr, kChecked},
                           {IDC_BUTTON_WHOIS, true, L"Whois", kNoCheck},
                           {IDC_CHECK_SPECIFIED_SERVER, false, nullptr, kNotChecked},
                           {IDC_COMBO_SERVER, false, L"default server", kNoCheck},
                           {IDC_EDIT_PORT, false, nullptr, kNoCheck},
                       });
    ExpectUnlockedControls(*dlg);
}

TEST_F(TarnbyDlgTest, SpecifiedServerLivesThroughABusyPeriod) {
    Click(*dlg, IDC_CHECK_SPECIFIED_SERVER);
    TypeServer("whois.example.net");
    dlg->SetBusy(true);
    EXPECT_EQ(dlg->GetDlgItemText(IDC_COMBO_SERVER), L"whois.example.net");
    dlg->SetBusy(false);
    ExpectStates(*dlg, {{IDC_CHECK_SPECIFIED_SERVER, true, nullptr, kChecked},
                        {IDC_COMBO_SERVER, true, L"whois.example.net", kNoCheck}});
}

}  // namespace
