// The parts of an https URL as WinHTTP takes them, and the URL a redirect's
// Location names.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <optional>
#include <string>

struct UrlParts {
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring pathAndQuery;
};

// Only https URLs with a host are taken.
std::optional<UrlParts> CrackHttpsUrl(const std::wstring& url);

// The absolute URL a Location names, resolved against the URL that sent it.
std::wstring ResolveLocation(const std::wstring& location, const std::wstring& base);
