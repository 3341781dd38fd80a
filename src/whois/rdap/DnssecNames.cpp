/*
 * Translates DNSSEC algorithm and digest numbers into display names by searching two constant
 * tables. The two public functions differ only in the table they hand to the shared search.
 */
#include "whois/rdap/DnssecNames.h"

#include <algorithm>
#include <array>

namespace {

struct NumberName {
    long number;
    std::string_view name;
};

// RFC 8624 section 3.1: DNSSEC signing algorithms.
constexpr std::array<NumberName, 12> kAlgorithms{{
    {1, "RSA/MD5"},
    {3, "DSA/SHA-1"},
    {5, "RSA/SHA-1"},
    {6, "DSA/SHA-1, NSEC3"},
    {7, "RSA/SHA-1, NSEC3"},
    {8, "RSA/SHA-256"},
    {10, "RSA/SHA-512"},
    {12, "GOST R 34.10-2001"},
    {13, "ECDSA P-256/SHA-256"},
    {14, "ECDSA P-384/SHA-384"},
    {15, "Ed25519"},
    {16, "Ed448"},
}};

// RFC 8624 section 3.3: DS digest types.
constexpr std::array<NumberName, 4> kDigests{{
    {1, "SHA-1"},
    {2, "SHA-256"},
    {3, "GOST R 34.11-94"},
    {4, "SHA-384"},
}};

// N is deduced from the table, so one search serves both sizes. The view returned points at a
// string literal and stays valid for the whole run. A gap in the numbering, such as algorithm 2,
// gives nullopt.
template <std::size_t N>
std::optional<std::string_view> NameOf(const std::array<NumberName, N>& table, long number) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const NumberName& row) { return row.number == number; });
    return found == table.end() ? std::nullopt : std::optional(found->name);
}

}  // namespace

std::optional<std::string_view> DnssecAlgorithmName(long number) {
    return NameOf(kAlgorithms, number);
}

std::optional<std::string_view> DsDigestName(long number) {
    return NameOf(kDigests, number);
}
