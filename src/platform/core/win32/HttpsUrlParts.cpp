/*
 * Splits an https URL into the pieces a request needs, and makes a redirect's Location absolute by
 * string work on the URL that sent it. ResolveLocation checks neither scheme nor host, so a
 * Location leading to plain http is refused only once CrackHttpsUrl is given the result.
 */
#include "HttpsUrlParts.h"

std::optional<UrlParts> CrackHttpsUrl(const std::wstring& url) {
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    // A length of -1 beside a null pointer asks for a pointer into `url`, not a copy; the parts
    // are not zero-terminated, hence the copies by length below.
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts) ||
        parts.nScheme != INTERNET_SCHEME_HTTPS || parts.dwHostNameLength == 0) {
        return std::nullopt;
    }
    UrlParts result;
    result.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    result.port = parts.nPort;
    if (parts.lpszUrlPath != nullptr) {
        result.pathAndQuery.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    }
    if (parts.lpszExtraInfo != nullptr) {
        result.pathAndQuery.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    }
    if (result.pathAndQuery.empty()) {
        result.pathAndQuery = L"/";
    }
    return result;
}

std::wstring ResolveLocation(const std::wstring& location, const std::wstring& base) {
    const std::size_t colon = location.find(L':');
    const std::size_t slash = location.find(L'/');
    // A colon after the first slash is part of the path, so "/a:b" is still relative.
    if (colon != std::wstring::npos && (slash == std::wstring::npos || colon < slash)) {
        return location;  // has a scheme of its own
    }
    const std::size_t schemeEnd = base.find(L"://");
    if (location.starts_with(L"//")) {
        return base.substr(0, schemeEnd + 1) + location;
    }
    // Searches past "://", which `base` must contain; npos here makes all of `base` the origin.
    const std::size_t pathStart = base.find_first_of(L"/?#", schemeEnd + 3);
    const std::wstring origin = base.substr(0, pathStart);
    if (location.starts_with(L"/")) {
        return origin + location;
    }
    std::wstring path = pathStart == std::wstring::npos ? L"/" : base.substr(pathStart);
    if (path.starts_with(L"?") || path.starts_with(L"#")) {
        path.insert(0, L"/");
    }
    const std::wstring pathAndQuery = path.substr(0, path.find(L'#'));
    path = path.substr(0, path.find_first_of(L"?#"));
    // A query alone replaces the query; a fragment alone changes nothing
    // that is sent.
    if (location.starts_with(L"?")) {
        return origin + path + location;
    }
    if (location.starts_with(L"#")) {
        return origin + pathAndQuery;
    }
    // Replaces what follows the last slash: "c" against path "/a/b" gives "/a/c".
    return origin + path.substr(0, path.rfind(L'/') + 1) + location;
}
