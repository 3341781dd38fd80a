// The product panel: its three boxes, and the addresses its four buttons hand
// to the desktop, seen through the URL opener's seam.
#include <settings/BuildSettings.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "CaseName.h"
#include "TarnbyDlgFixture.h"
#include "platform/dialog/InstalledFiles.h"
#include "platform/dialog/UrlOpener.h"
#include "res/ProductVersion.h"

namespace {

std::wstring Widen(std::string_view ascii) {
    return QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size())).toStdWString();
}

// The version the build was configured with, as the panel and the web
// pages' addresses carry it.
const std::wstring kVersion = Widen(kProductVersion);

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
    // The version users know, not the four-part build number.
    EXPECT_EQ(dlg->GetDlgItemText(IDC_EDIT_VERSION), kVersion);
    EXPECT_EQ(std::count(kVersion.begin(), kVersion.end(), L'.'), 1);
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
    // No help page (the default) means the installed user guide.
    for (const auto& [page, name] :
         {std::pair{kHelpPageUrl, "help.php"}, std::pair{kUpdatePageUrl, "update.php"}}) {
        SCOPED_TRACE(page);
        if (page == kHelpPageUrl && page[0] == '\0') continue;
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

class WebButtonTest : public ProductPanelTest, public ::testing::WithParamInterface<ButtonCase> {
  protected:
    void SetUp() override {
        ProductPanelTest::SetUp();
        SetProgramFolderForTesting(QFileInfo(TARNBY_USER_GUIDE_HTML).absolutePath().toStdWString());
    }
    void TearDown() override {
        SetProgramFolderForTesting({});
        ProductPanelTest::TearDown();
    }
};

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

// Online Help's address: the configured page, or the user guide installed
// beside the program (the test program's folder holds none, so the fixture
// names the guide the build made beside tarnby).
std::wstring HelpAddress() {
    if (kHelpPageUrl[0] != '\0') return Widen(kHelpPageUrl) + L"?prod=Tarnby&ver=" + kVersion;
    return QUrl::fromLocalFile(QFileInfo(TARNBY_USER_GUIDE_HTML).canonicalFilePath())
        .toString(QUrl::FullyEncoded)
        .toStdWString();
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, WebButtonTest,
    ::testing::Values(ButtonCase{"Go", IDC_BUTTON_GO, kPartnerUrl},
                      ButtonCase{"OnlineHelp", IDC_BUTTON_HELP, HelpAddress()},
                      ButtonCase{"CheckUpdate", IDC_BUTTON_UPDATE,
                                 Widen(kUpdatePageUrl) + L"?prod=Tarnby&ver=" + kVersion},
                      // An empty field still opens: the scheme alone.
                      ButtonCase{"QuickLaunchEmpty", IDC_BUTTON_QUICKLAUNCH, L"http://"}),
    CaseName());

// With no help page configured, Online Help finds the guide where each kind
// of install puts it, and says so when it is in neither place.
class InstalledGuideTest : public ProductPanelTest {
  protected:
    void SetUp() override {
        if (kHelpPageUrl[0] != '\0') GTEST_SKIP() << "this build opens a help page";
        ProductPanelTest::SetUp();
        ASSERT_TRUE(root.isValid());
    }
    void TearDown() override {
        SetProgramFolderForTesting({});
        ProductPanelTest::TearDown();
    }
    QString Put(const QString& relative) {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE html><title>guide</title>");
        return QFileInfo(path).canonicalFilePath();
    }
    static std::wstring FileUrl(const QString& path) {
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdWString();
    }

    QTemporaryDir root;
};

TEST_F(InstalledGuideTest, BesideTheProgramAsTheBuildLeavesIt) {
    const QString guide = Put(QStringLiteral("bin/user-guide.html"));
    Put(QStringLiteral("share/tarnby/user-guide.html"));
    SetProgramFolderForTesting(root.filePath(QStringLiteral("bin")).toStdWString());
    Click(*dlg, IDC_BUTTON_HELP);
    ExpectOpenedOnlyThis(FileUrl(guide));
}

TEST_F(InstalledGuideTest, InTheSharedFolderOfTheInstallPrefix) {
    // A folder name with a blank and a letter outside ASCII: the address is
    // percent-encoded, as the desktop's opener takes it.
    const QString guide = Put(QStringLiteral("pre fix\u00e9/share/tarnby/user-guide.html"));
    QDir().mkpath(root.filePath(QStringLiteral("pre fix\u00e9/bin")));
    SetProgramFolderForTesting(root.filePath(QStringLiteral("pre fix\u00e9/bin")).toStdWString());
    Click(*dlg, IDC_BUTTON_HELP);
    ASSERT_EQ(opened, std::vector<std::wstring>{FileUrl(guide)});
    EXPECT_NE(opened[0].find(L"pre%20fix%C3%A9/share/tarnby/user-guide.html"), std::wstring::npos);
}

TEST_F(InstalledGuideTest, MissingGuideIsSaidAndNothingOpens) {
    QDir().mkpath(root.filePath(QStringLiteral("bin")));
    SetProgramFolderForTesting(root.filePath(QStringLiteral("bin")).toStdWString());
    Click(*dlg, IDC_BUTTON_HELP);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_NE(shownBoxes[0].text.find(L"user-guide.html"), std::wstring::npos);
}

// Quick Launch opens the field without the blanks around it, with "http://"
// in front unless it already starts with a web scheme; nothing else changes.
struct QuickLaunchCase {
    const char* name;
    const wchar_t* typed;
    const wchar_t* address;
};

class QuickLaunchTest : public ProductPanelTest,
                        public ::testing::WithParamInterface<QuickLaunchCase> {};

TEST_P(QuickLaunchTest, OpensTheAddressTyped) {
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
        QuickLaunchCase{"BareHost", L"www.example.org", L"http://www.example.org"},
        QuickLaunchCase{"HttpSchemeKept", L"http://www.example.org", L"http://www.example.org"},
        QuickLaunchCase{"HttpsSchemeKept", L"https://x", L"https://x"},
        QuickLaunchCase{"SchemeInAnyCase", L"HTTPS://Example.org/A", L"HTTPS://Example.org/A"},
        QuickLaunchCase{"SchemeInMixedCase", L"hTtP://example.org", L"hTtP://example.org"},
        QuickLaunchCase{"SchemeOnly", L"https://", L"https://"},
        QuickLaunchCase{"OtherSchemeGetsHttp", L"ftp://example.org", L"http://ftp://example.org"},
        QuickLaunchCase{"SchemeWithoutSlashesGetsHttp", L"http:example.org",
                        L"http://http:example.org"},
        QuickLaunchCase{"SchemeLaterInTheTextGetsHttp", L"example.org/?u=http://x",
                        L"http://example.org/?u=http://x"},
        QuickLaunchCase{"BlanksAroundRemoved", L"  example.org   ", L"http://example.org"},
        QuickLaunchCase{"BlanksAroundAFullAddress", L"   https://example.org/a  ",
                        L"https://example.org/a"},
        QuickLaunchCase{"BlanksAfterTheSchemeStay", L"http://  www.example.org ",
                        L"http://  www.example.org"},
        QuickLaunchCase{"BlanksOnly", L"   ", L"http://"},
        QuickLaunchCase{"ShellCharactersAreJustText", L"x.example;rm -rf ~ $(id) `id` | \"'",
                        L"http://x.example;rm -rf ~ $(id) `id` | \"'"},
        QuickLaunchCase{"NonAsciiHost", L"b\u00fccher.example/\u00e9t\u00e9",
                        L"http://b\u00fccher.example/\u00e9t\u00e9"}),
    CaseName());

TEST_F(ProductPanelTest, EachClickOpensAgain) {
    Click(*dlg, IDC_BUTTON_GO);
    Click(*dlg, IDC_BUTTON_GO);
    EXPECT_EQ(opened, (std::vector<std::wstring>{kPartnerUrl, kPartnerUrl}));
}

// Takes the addresses the desktop would get, in place of the desktop: the
// toolkit's own hook for a scheme, so the address has gone through its
// conversion to a URL as it would on its way to the opener.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    UrlCatcher() {
        QDesktopServices::setUrlHandler("http", this, "Take");
        QDesktopServices::setUrlHandler("https", this, "Take");
    }
    ~UrlCatcher() override {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    UrlCatcher(const UrlCatcher&) = delete;
    UrlCatcher& operator=(const UrlCatcher&) = delete;

    QStringList opened;  // each as the opener's command line gets it

  public slots:
    // The toolkit asks a hook before it looks at the address; without one
    // it hands an invalid address to no opener at all, so neither does this.
    void Take(const QUrl& url) {
        if (url.isValid()) opened.append(QString::fromLatin1(url.toEncoded()));
    }
};

struct OpenedUrlCase {
    const char* name;
    const wchar_t* typed;
    QStringList opened;  // nothing: the address is refused
};

class OpenedUrlTest : public ProductPanelTest,
                      public ::testing::WithParamInterface<OpenedUrlCase> {};

TEST_P(OpenedUrlTest, QuickLaunchAddressAsTheOpenerGetsIt) {
    UrlOpenerSeam::Clear();
    UrlCatcher catcher;
    dlg->SetDlgItemText(IDC_EDIT_QUICKURL, GetParam().typed);
    Click(*dlg, IDC_BUTTON_QUICKLAUNCH);
    EXPECT_EQ(catcher.opened, GetParam().opened);
    EXPECT_TRUE(shownBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, OpenedUrlTest,
    ::testing::Values(
        OpenedUrlCase{"PlainHost", L"www.example.org", {"http://www.example.org"}},
        // A blank inside the path is percent-encoded, never a second argument.
        OpenedUrlCase{"BlankInThePath", L"www.example.org/a b", {"http://www.example.org/a%20b"}},
        OpenedUrlCase{"QueryAndFragmentKept",
                      L"example.org/p?q=1&r=%20#top",
                      {"http://example.org/p?q=1&r=%20#top"}},
        // A host in letters of other scripts goes out in its ASCII form, the
        // path as UTF-8 percent-encoded.
        OpenedUrlCase{"NonAsciiHostAndPath",
                      L"b\u00fccher.example/\u00e9t\u00e9",
                      {"http://xn--bcher-kva.example/%C3%A9t%C3%A9"}},
        // An empty field sends the scheme alone, as typed; the browser says
        // it leads nowhere.
        OpenedUrlCase{"EmptyField", L"", {"http://"}},
        // Blanks around the text are no part of the address.
        OpenedUrlCase{"BlanksOnly", L"   ", {"http://"}},
        OpenedUrlCase{"BlanksAroundTheHost", L"  example.org  ", {"http://example.org"}}),
    CaseName());

}  // namespace

#include "TarnbyDlgProductPanelTest.moc"
