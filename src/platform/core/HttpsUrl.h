// What both HTTPS backends read from a URL before asking anything: whether it
// is https, and the host a failure is reported at.
#pragma once

#include <string>
#include <string_view>

// True when the scheme is https (in any case), the only one ever asked.
bool IsHttpsUrl(std::string_view url);

// The host of an absolute URL, without user, port or IPv6 brackets; empty
// when the URL has no authority.
std::string HostOfUrl(std::string_view url);
