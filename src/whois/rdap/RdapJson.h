// Reading untrusted JSON from RDAP servers: bounded parsing, typed access
// that never throws, and text that is safe to show as one line.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

using RdapJson = nlohmann::ordered_json;

// Replies past this size are refused unread.
inline constexpr std::size_t kMaxRdapBodyBytes = 1024 * 1024;

// Deeper nesting than any real reply has; refused before it can exhaust the
// stack of the code that walks the value.
inline constexpr std::size_t kMaxRdapDepth = 64;

// Far more members than any real object has (a domain has about 15); a wider
// one is refused. Each member of an object is looked up among those before it
// to keep their order, so the parse time grows with this bound.
inline constexpr std::size_t kMaxRdapObjectMembers = 200;

// The parsed text, or nullopt when it is malformed, over kMaxRdapBodyBytes,
// nested deeper than kMaxRdapDepth or has an object wider than
// kMaxRdapObjectMembers. Each invalid UTF-8 sequence reads as U+FFFD, as a
// byte that is no character reads in a whois reply. Never throws.
std::optional<RdapJson> ParseRdapJson(std::string_view text);

// The text with every control character (line ends, tabs, zero bytes, DEL)
// turned into a space, so it stays one line, and the characters that would
// reorder or break it shown as marks ("[U+202E]").
std::string OneLine(std::string_view text);

// Typed access: nullptr when the value is not an object, lacks the member or
// has it of another type.
const std::string* AsString(const RdapJson& value);
const RdapJson* Member(const RdapJson& object, std::string_view name);
const std::string* StringMember(const RdapJson& object, std::string_view name);

// A scalar as one line of text (booleans as "yes"/"no"); nullopt for objects,
// arrays and null.
std::optional<std::string> ScalarText(const RdapJson& value);
