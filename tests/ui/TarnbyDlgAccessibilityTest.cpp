// What a screen reader hears of the main window, and the output box's
// fixed-width font.
#include <QAccessible>
#include <QFontInfo>
#include <string>

#include "CaseName.h"
#include "TarnbyDlgFixture.h"

namespace {

// Each table row gives a control ID with the role and name Qt's accessibility layer must report
// for it, and one parameterized test checks a row per run on its own fresh window. The tests after
// it cover what a row can't express: the window itself, the checked state and press action of the
// query kinds, and the output box's font. The accessibility checks go from widget to accessible
// interface and stop at a null one before reading from it.
struct AccessibleCase {
    const char* name;
    int id;
    QAccessible::Role role;
    // Compared in full after conversion from Latin-1, so case and spacing count and other
    // characters can't be written here.
    const char* accessibleName;
};

// The fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AccessibleControl : public TarnbyDlgTest,
                          public ::testing::WithParamInterface<AccessibleCase> {};

TEST_P(AccessibleControl, HasItsRoleAndName) {
    QWidget* widget = DialogItemWidget(*dlg, GetParam().id);
    ASSERT_NE(widget, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    // Qt's accessibility cache owns the interface, so the test must not delete it.
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), GetParam().role);
    EXPECT_EQ(iface->text(QAccessible::Name), QString::fromLatin1(GetParam().accessibleName));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, AccessibleControl,
    ::testing::Values(
        // Fields take their names from the text before them.
        AccessibleCase{"QueryBox", IDC_EDIT_QUERY, QAccessible::EditableText, "Query"},
        AccessibleCase{"PortBox", IDC_EDIT_PORT, QAccessible::EditableText, "Port"},
        AccessibleCase{"VersionBox", IDC_EDIT_VERSION, QAccessible::EditableText, "Version"},
        AccessibleCase{"PowerByBox", IDC_EDIT_POWERBY, QAccessible::EditableText, "Power By"},
        AccessibleCase{"PartnerBox", IDC_EDIT_PARTNER, QAccessible::EditableText, "Partner"},
        AccessibleCase{"QuickLaunchBox", IDC_EDIT_QUICKURL, QAccessible::EditableText,
                       "Quick Launch URL"},
        AccessibleCase{"OutputBox", IDC_EDIT_RESULT, QAccessible::EditableText, "Lookup results"},
        // The query kinds are one choice among five.
        AccessibleCase{"Domain", IDC_RADIO_DOMAIN, QAccessible::RadioButton, "Domain"},
        AccessibleCase{"Registrar", IDC_RADIO_REGISTRAR, QAccessible::RadioButton, "Registrar"},
        AccessibleCase{"NameServer", IDC_RADIO_NAMESERVER, QAccessible::RadioButton, "Name Server"},
        AccessibleCase{"Ip", IDC_RADIO_IP, QAccessible::RadioButton, "IP"},
        AccessibleCase{"Raw", IDC_RADIO_RAW, QAccessible::RadioButton, "Raw"},
        // Controls with a caption of their own keep it as their name.
        AccessibleCase{"Recurse", IDC_CHECK_RECURSE, QAccessible::CheckBox, "Recuse"},
        AccessibleCase{"AutoClear", IDC_CHECK_AUTOCLEAR, QAccessible::CheckBox, "Auto Clear"},
        AccessibleCase{"Whois", IDC_BUTTON_WHOIS, QAccessible::Button, "Whois"},
        AccessibleCase{"QuickLaunch", IDC_BUTTON_QUICKLAUNCH, QAccessible::Button, "Quick Launch"}),
    CaseName{});

// Without an explicit accessible name, Qt reports a top-level widget's window title.
TEST_F(TarnbyDlgTest, WindowIsADialogNamedByItsCaption) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(DialogWindowWidget(*dlg));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Dialog);
    EXPECT_EQ(iface->text(QAccessible::Name), "Tarnby");
}

TEST_F(TarnbyDlgTest, QueryKindButtonsTellWhichOneIsChosen) {
    // One checked and one unchecked button, so a state stuck at either value fails.
    for (const auto& [id, checked] :
         {std::pair{IDC_RADIO_DOMAIN, true}, std::pair{IDC_RADIO_IP, false}}) {
        SCOPED_TRACE(::testing::Message() << "control " << id);
        QAccessibleInterface* iface =
            QAccessible::queryAccessibleInterface(DialogItemWidget(*dlg, id));
        ASSERT_NE(iface, nullptr);
        EXPECT_TRUE(iface->state().checkable);
        EXPECT_EQ(iface->state().checked, checked);
    }
    // Choosing through the reader's action is a click like any other.
    QAccessibleInterface* ip =
        QAccessible::queryAccessibleInterface(DialogItemWidget(*dlg, IDC_RADIO_IP));
    ASSERT_NE(ip->actionInterface(), nullptr);
    ip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Read back through the dialog's own calls: IP must be on and Domain, chosen at the start,
    // must have gone off with it.
    EXPECT_EQ(dlg->IsDlgButtonChecked(IDC_RADIO_IP), BST_CHECKED);
    EXPECT_EQ(dlg->IsDlgButtonChecked(IDC_RADIO_DOMAIN), BST_UNCHECKED);
}

TEST_F(TarnbyDlgTest, OutputBoxIsFixedPitchAtTheDialogFontsSize) {
    QWidget* box = DialogItemWidget(*dlg, IDC_EDIT_RESULT);
    ASSERT_NE(box, nullptr);
    // QFontInfo describes the font the system really matched, while QFont only holds the request,
    // so a proportional substitute fails here.
    EXPECT_TRUE(QFontInfo(box->font()).fixedPitch()) << box->font().family().toStdString();
    // Column text lines up: every character is as wide as any other.
    const QFontMetrics metrics(box->font());
    // Ten narrow letters against ten wide ones: a proportional font would give clearly different
    // sums.
    EXPECT_EQ(metrics.horizontalAdvance("iiiiiiiiii"), metrics.horizontalAdvance("WWWWWWWWWW"));
    const QFont& dialogFont = DialogWindowWidget(*dlg)->font();
    EXPECT_DOUBLE_EQ(box->font().pointSizeF(), dialogFont.pointSizeF());
    // The other fields keep the dialog's font.
    EXPECT_EQ(DialogItemWidget(*dlg, IDC_EDIT_QUERY)->font(), dialogFont);
}

}  // namespace
