// The registered domain of a host name by the public-suffix list: the part of
// the name that a registry hands out, so the part its whois and RDAP servers
// know. Linux reads the system's list through libpsl; the Windows program
// carries the list it was built with (see PublicSuffixRules.h).
#pragma once

#include <string>
#include <string_view>

// The registered domain (the public suffix and the one label before it) of
// a host name in ASCII form (A-labels), in lower case:
//   "www.example.co.uk" -> "example.co.uk", "city.kawasaki.jp" ->
//   "city.kawasaki.jp", "host.example.invalid" -> "example.invalid".
// Only the registries' rules count, not the private ones of the list's second
// part, since a registry's servers know "blogspot.com", not
// "name.blogspot.com". A last label the list does not know is a suffix of its
// own. One trailing dot is read as none. Empty when there is none: the host is
// itself a public suffix ("co.uk", "com"), is empty, has an empty label, or is
// an IPv4 address. Safe to call from any thread.
std::string RegisteredDomain(std::string_view host);

// Tests: from now on RegisteredDomain reads the list from this file, in the
// list's own text format, so that its answers do not move when the system's
// list does; an empty path goes back to the system's list. False, with the
// list in use kept, when the file cannot be read.
bool UsePublicSuffixListFile(const std::string& path);
