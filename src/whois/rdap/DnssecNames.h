// The names of DNSSEC's numbers in DS and DNSKEY records, from IANA's
// registries as RFC 8624 lists them, so "8" reads as "8 (RSA/SHA-256)".
#pragma once

#include <optional>
#include <string_view>

// "RSA/SHA-256" for 8; nullopt for a number the table lacks.
std::optional<std::string_view> DnssecAlgorithmName(long number);

// "SHA-256" for 2; nullopt for a number the table lacks.
std::optional<std::string_view> DsDigestName(long number);
