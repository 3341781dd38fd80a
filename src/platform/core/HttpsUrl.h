// What the HTTPS backends and the RDAP engine read from a URL before asking
// anything: its scheme, and the host a failure is reported at. The one home
// of these readings, so that no two parts of the program disagree on them.
#pragma once

#include <string>
#include <string_view>

// True when the scheme is https (in any case) and a host follows: the only
// URLs ever asked. A bare "https://" names no server and is not one.
bool IsHttpsUrl(std::string_view url);

// The same for plain http, which RDAP services may list but are never asked
// over.
bool IsPlainHttpUrl(std::string_view url);

// The host of an absolute URL, without user, port or IPv6 brackets: what a
// certificate names and a user recognizes. Empty when the URL has no
// authority. The wide form reads a URL as the user typed it, letters outside
// ASCII and all.
std::string HostOfUrl(std::string_view url);
std::wstring HostOfUrl(std::wstring_view url);
