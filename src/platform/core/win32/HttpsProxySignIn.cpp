#include "HttpsProxySignIn.h"

DWORD LogonSchemeAsked(HINTERNET request) {
    DWORD supported = 0;
    DWORD first = 0;
    DWORD target = 0;
    if (!WinHttpQueryAuthSchemes(request, &supported, &first, &target) ||
        target != WINHTTP_AUTH_TARGET_PROXY) {
        return 0;
    }
    // Negotiate picks Kerberos where the domain has it, NTLM where not.
    if ((supported & WINHTTP_AUTH_SCHEME_NEGOTIATE) != 0) {
        return WINHTTP_AUTH_SCHEME_NEGOTIATE;
    }
    if ((supported & WINHTTP_AUTH_SCHEME_NTLM) != 0) {
        return WINHTTP_AUTH_SCHEME_NTLM;
    }
    return 0;
}

bool OfferLogonToProxy(HINTERNET request, DWORD scheme) {
    // The default policy gives the logon to intranet hosts alone, and a
    // proxy named by its address is not one to WinHTTP.
    DWORD policy = WINHTTP_AUTOLOGON_SECURITY_LEVEL_LOW;
    if (!WinHttpSetOption(request, WINHTTP_OPTION_AUTOLOGON_POLICY, &policy, sizeof(policy))) {
        return false;
    }
    // No name and no password: the logon of the user running the program.
    return WinHttpSetCredentials(request, WINHTTP_AUTH_TARGET_PROXY, scheme, nullptr, nullptr,
                                 nullptr) != FALSE;
}

std::wstring ProxyHostOfList(const std::wstring& proxyList) {
    std::wstring chosen;
    std::size_t start = 0;
    while (start <= proxyList.size()) {
        std::size_t end = proxyList.find_first_of(L"; ", start);
        if (end == std::wstring::npos) {
            end = proxyList.size();
        }
        const std::wstring entry = proxyList.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) {
            continue;
        }
        const std::size_t equals = entry.find(L'=');
        if (equals == std::wstring::npos) {
            if (chosen.empty()) {
                chosen = entry;  // serves every scheme
            }
        } else if (_wcsnicmp(entry.c_str(), L"https=", 6) == 0) {
            chosen = entry.substr(equals + 1);
            break;
        }
    }
    const std::size_t scheme = chosen.find(L"://");
    if (scheme != std::wstring::npos) {
        chosen.erase(0, scheme + 3);
    }
    if (chosen.starts_with(L"[")) {
        return chosen.substr(1, chosen.find(L']') - 1);  // an IPv6 address
    }
    return chosen.substr(0, chosen.find(L':'));
}

std::wstring ProxyHostOf(const std::wstring& proxyList, HINTERNET request) {
    if (!proxyList.empty()) {
        return ProxyHostOfList(proxyList);
    }
    WINHTTP_PROXY_INFO info{};
    DWORD size = sizeof(info);
    if (!WinHttpQueryOption(request, WINHTTP_OPTION_PROXY, &info, &size)) {
        return {};
    }
    std::wstring list = info.lpszProxy != nullptr ? info.lpszProxy : L"";
    if (info.lpszProxy != nullptr) {
        GlobalFree(info.lpszProxy);
    }
    if (info.lpszProxyBypass != nullptr) {
        GlobalFree(info.lpszProxyBypass);
    }
    return ProxyHostOfList(list);
}
