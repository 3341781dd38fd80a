// The product panel: version and web addresses, the logo, and the buttons
// that open web pages in the user's browser.
#include <settings/BuildSettings.h>

#include <string>
#include <string_view>

#include "platform/core/AsciiCase.h"
#include "platform/core/CodePage.h"
#include "platform/dialog/InstalledFiles.h"
#include "platform/dialog/UrlOpener.h"
#include "res/resource.h"
#include "ui/ProductInfo.h"
#include "ui/TarnbyDlg.h"
#include "ui/TrimText.h"

namespace {

// The user guide's page, made from docs/user-guide.md by the build.
constexpr wchar_t kUserGuideFile[] = L"user-guide.html";

// The page learns which product and version asks, so it can answer for this
// release. Both values are plain words: nothing to percent-encode.
std::wstring PageLink(std::string_view page) {
    std::string link(page);
    link += "?prod=";
    link += kProductName;
    link += "&ver=";
    link += kProductVersion;
    return NarrowToWide(link);
}

bool HasWebScheme(std::wstring_view address) {
    return StartsWithIgnoringAsciiCase(address, L"http://") ||
           StartsWithIgnoringAsciiCase(address, L"https://");
}

}  // namespace

void CTarnbyDlg::FillProductPanel() {
    SetDlgItemText(IDC_EDIT_VERSION, NarrowToWide(kProductVersion));
    SetDlgItemText(IDC_EDIT_POWERBY, kMakerAddress);
    SetDlgItemText(IDC_EDIT_PARTNER, kPartnerAddress);
}

// The buttons report nothing: if the desktop cannot open a page, any message
// is its own.

void CTarnbyDlg::OnBnClickedGo() {
    OpenUrl(kPartnerUrl);
}

// A help page where the packager configured one; otherwise the user guide
// installed with the program, which needs no web site and no network.
void CTarnbyDlg::OnBnClickedHelp() {
    constexpr bool kHelpPageConfigured = kHelpPageUrl[0] != '\0';
    if (kHelpPageConfigured) {
        OpenUrl(PageLink(kHelpPageUrl));
        return;
    }
    const std::wstring guide = InstalledFileAddress(kUserGuideFile);
    if (guide.empty()) {
        // Nothing to hand the desktop: say where the guide should be.
        MessageBox(
            L"The user guide is not installed: user-guide.html is missing from the "
            L"program's folder.");
        return;
    }
    OpenUrl(guide);
}

void CTarnbyDlg::OnBnClickedUpdate() {
    OpenUrl(PageLink(kUpdatePageUrl));
}

void CTarnbyDlg::OnBnClickedQuickLaunch() {
    // Pasted addresses often carry blanks around them, and a full address
    // must not get a second scheme in front of its own.
    const std::wstring typed = TrimText(GetDlgItemText(IDC_EDIT_QUICKURL));
    OpenUrl(HasWebScheme(typed) ? typed : L"http://" + typed);
}

void CTarnbyDlg::OnPaint(PaintContext& paint) {
    // Loaded and drawn afresh on every paint; a minimised window has no
    // frame to draw into. Without the picture the frame just stays empty.
    if (!IsIconic()) paint.StretchBitmapIntoControl(IDB_LOGO, IDC_STATIC_LOGO);
    CDialogBase::OnPaint(paint);
}
