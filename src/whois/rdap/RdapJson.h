// Reading untrusted JSON from RDAP servers: bounded parsing and text that is
// safe to show as one line.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

using RdapJson = nlohmann::ordered_json;

// The parsed text, or nullopt when it is malformed, over kMaxRdapBodyBytes,
// nested deeper than kMaxRdapDepth or has an object wider than
// kMaxRdapObjectMembers. Never throws.
std::optional<RdapJson> ParseRdapJson(std::string_view text);

// The text with every control character (line ends, tabs, zero bytes)
// turned into a space, so it stays one line.
std::string OneLine(std::string_view text);

// A compact JSON form of the value, at most maxBytes long (cut on a
// character boundary and marked with "..."). Invalid UTF-8 is replaced.
std::string CompactJson(const RdapJson& value, std::size_t maxBytes);
