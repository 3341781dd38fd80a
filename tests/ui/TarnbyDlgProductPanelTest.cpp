// The product panel: its three boxes, and the addresses its four buttons hand
// to the desktop, seen through the URL opener's seam.
#include <settings/BuildSettings.h>

#include <string>
#include <vector>

#include "TarnbyDlgFixture.h"
#include "platform/dialog/UrlOpener.h"

namespace {

std::wstring Widen(const char* ascii) {
    return QString::fromLatin1(ascii).toStdWString();
}

class ProductPanelTest : public TarnbyDlgTest {
  protected:
    void SetUp() override {
        TarnbyDlgTest::SetUp();
        UrlOpenerSeam::SetCapture(
            [this](const std::wstring& address) { opened.push_back(address); });
    }
    void TearDown() override {
        UrlOpenerSeam::Clear();
        TarnbyDlgTest::TearDown();
    }

    // A click is quiet: one address for the desktop, no box, no line in the
    // output box.
    void ExpectOpenedOnlyThis(const std::wstring& address) {
        EXPECT_EQ(opened, std::vector<std::wstring>{address});
        EXPECT_TRUE(shownBoxes.empty());
        EXPECT_EQ(dlg->GetDlgItemText(IDC_EDIT_RESULT), L"");
    }

    std::vector<std::wstring> opened;
};

TEST_F(ProductPanelTest, BoxesShowTheShortVersionAndBothAddresses) {
    // "2.0", the version users know, not the four-part build number.
    EXPECT_EQ(dlg->GetDlgItemText(IDC_EDIT_VERSION), L"2.0");
    EXPECT_EQ(dlg->GetDlgItemText(IDC_EDIT_POWERBY), kMakerAddress);
    EXPECT_EQ(dlg->GetDlgItemText(IDC_EDIT_PARTNER), kPartnerAddress);
    EXPECT_TRUE(opened.empty());
    // An address longer than its box shows its beginning, not its end.
    for (int id : {IDC_EDIT_VERSION, IDC_EDIT_POWERBY, IDC_EDIT_PARTNER}) {
        SCOPED_TRACE(::testing::Message() << "control " << id);
        auto* box = qobject_cast<QLineEdit*>(DialogItemWidget(*dlg, id));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->cursorPosition(), 0);
    }
}

TEST(WebAddressSettings, HaveTheFormsThePanelRelies) {
    const std::wstring maker = kMakerAddress;
    const std::wstring partner = kPartnerAddress;
    ASSERT_FALSE(maker.empty());
    ASSERT_FALSE(partner.empty());
    // Shown as host names: no scheme in the boxes.
    EXPECT_EQ(maker.find(L"://"), std::wstring::npos);
    EXPECT_EQ(partner.find(L"://"), std::wstring::npos);
    EXPECT_EQ(std::wstring(kPartnerUrl), L"http://" + partner);
    // The query keys go straight behind the page, so it must be a bare page.
    for (const auto& [page, name] :
         {std::pair{kHelpPageUrl, "help.php"}, std::pair{kUpdatePageUrl, "update.php"}}) {
        SCOPED_TRACE(page);
        const std::wstring url = Widen(page);
        EXPECT_EQ(url.rfind(L"http://" + maker + L"/", 0), 0u);
        EXPECT_TRUE(url.ends_with(Widen(name)));
        EXPECT_EQ(url.find(L'?'), std::wstring::npos);
    }
}

struct ButtonCase {
    const char* name;
    int button;
    std::wstring address;
};

class WebButtonTest : public ProductPanelTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(WebButtonTest, HandsItsAddressToTheDesktop) {
    Click(*dlg, GetParam().button);
    ExpectOpenedOnlyThis(GetParam().address);
}

TEST_P(WebButtonTest, WorksDuringALookupAndLeavesItRunning) {
    dlg->SetBusy(true);
    Click(*dlg, GetParam().button);
    EXPECT_EQ(opened, std::vector<std::wstring>{GetParam().address});
    EXPECT_TRUE(dlg->IsBusy());
    EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Stop");
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, WebButtonTest,
    ::testing::Values(ButtonCase{"Go", IDC_BUTTON_GO, kPartnerUrl},
                      ButtonCase{"OnlineHelp", IDC_BUTTON_HELP,
                                 Widen(kHelpPageUrl) + L"?prod=Tarnby&ver=2.0"},
                      ButtonCase{"CheckUpdate", IDC_BUTTON_UPDATE,
                                 Widen(kUpdatePageUrl) + L"?prod=Tarnby&ver=2.0"},
                      // An empty field still opens: the scheme alone.
                      ButtonCase{"QuickLaunchEmpty", IDC_BUTTON_QUICKLAUNCH, L"http://"}),
    [](const ::testing::TestParamInfo<ButtonCase>& row) { return std::string(row.param.name); });

// Quick Launch takes the field exactly as typed: no trimming, no check for a
// scheme or anything else.
struct QuickLaunchCase {
    const char* name;
    const wchar_t* typed;
    const wchar_t* address;
};

class QuickLaunchTest : public ProductPanelTest,
                        public ::testing::WithParamInterface<QuickLaunchCase> {};

TEST_P(QuickLaunchTest, OpensHttpFollowedByTheFieldText) {
    QLineEdit* field = qobject_cast<QLineEdit*>(DialogItemWidget(*dlg, IDC_EDIT_QUICKURL));
    ASSERT_NE(field, nullptr);
    // Key by key, each with its character, as a keyboard of any layout
    // types it (keyClicks knows only ASCII keys).
    for (const QChar ch : QString::fromWCharArray(GetParam().typed)) {
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    ASSERT_EQ(dlg->GetDlgItemText(IDC_EDIT_QUICKURL), GetParam().typed);
    Click(*dlg, IDC_BUTTON_QUICKLAUNCH);
    ExpectOpenedOnlyThis(GetParam().address);
    // The field keeps what the user typed.
    EXPECT_EQ(dlg->GetDlgItemText(IDC_EDIT_QUICKURL), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, QuickLaunchTest,
    ::testing::Values(
        QuickLaunchCase{"HostAndPath", L"www.example.org/docs/a b?q=1&r=%20#top",
                        L"http://www.example.org/docs/a b?q=1&r=%20#top"},
        QuickLaunchCase{"SchemeTypedComesTwice", L"http://example.org",
                        L"http://http://example.org"},
        QuickLaunchCase{"OtherSchemeTypedStays", L"https://example.org",
                        L"http://https://example.org"},
        QuickLaunchCase{"BlanksAroundStay", L"  example.org   ", L"http://  example.org   "},
        QuickLaunchCase{"BlanksOnly", L"   ", L"http://   "},
        QuickLaunchCase{"ShellCharactersAreJustText", L"x.example;rm -rf ~ $(id) `id` | \"'",
                        L"http://x.example;rm -rf ~ $(id) `id` | \"'"},
        QuickLaunchCase{"NonAsciiHost", L"b\u00fccher.example/\u00e9t\u00e9",
                        L"http://b\u00fccher.example/\u00e9t\u00e9"}),
    [](const ::testing::TestParamInfo<QuickLaunchCase>& row) {
        return std::string(row.param.name);
    });

TEST_F(ProductPanelTest, EachClickOpensAgain) {
    Click(*dlg, IDC_BUTTON_GO);
    Click(*dlg, IDC_BUTTON_GO);
    EXPECT_EQ(opened, (std::vector<std::wstring>{kPartnerUrl, kPartnerUrl}));
}

}  // namespace
