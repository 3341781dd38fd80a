#include "ui/ServerList.h"

#include <settings/BuildSettings.h>

#include <string_view>

#include "res/resource.h"
#include "ui/TarnbyDlg.h"

namespace {

// Host names are plain ASCII, the same in every code page.
std::wstring WidenHostName(std::string_view host) {
    return std::wstring(host.begin(), host.end());
}

}  // namespace

std::vector<std::wstring> ServerListEntries() {
    std::vector<std::wstring> entries{kDefaultServerEntry};
    for (const char* host : kPresetServers) entries.push_back(WidenHostName(host));
    return entries;
}

void CTarnbyDlg::FillServerList() {
    // Appended one by one at the end: the list keeps this order although the
    // box has the sort style.
    for (const std::wstring& entry : ServerListEntries())
        AppendComboString(IDC_COMBO_SERVER, entry);
}
