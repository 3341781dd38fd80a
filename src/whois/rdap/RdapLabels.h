// The words RDAP lines are labelled with, in one place: event actions,
// contact roles, vCard properties, object classes, EPP's names for RDAP's
// statuses, and the placeholder texts older servers put where a value was
// withheld.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "whois/rdap/RdapJson.h"

// "Registration Date" for "registration"; an unknown action capitalized.
std::string EventLabel(std::string_view action);
// Where an event's line goes among the object's dates: registration,
// expiration and last changed first, in that order; the rest after them;
// the last update of the database last.
std::size_t EventRank(std::string_view action);
// "last update of RDAP database": the server's time, not the object's.
bool IsDatabaseUpdate(std::string_view action);
// "expiration": the date a domain lapses.
bool IsExpiration(std::string_view action);
// "registrar expiration" (ICANN's response profile): the date the registrar
// gives for the domain.
bool IsRegistrarExpiration(std::string_view action);

// The EPP status values (RFC 5731, 5732, 5733, 3915) that RDAP spells as
// words, mapped as RFC 8056 maps them: registrars, support desks and ICANN's
// pages speak EPP, so the EPP word is shown beside the RDAP one.
// "clientTransferProhibited" for "client transfer prohibited", "ok" for
// "active", "linked" for "associated"; nullopt for a value RFC 8056 does not
// map. The RDAP words compare without ASCII case.
std::optional<std::string_view> EppStatus(std::string_view rdapStatus);

// "Tech" for "technical"; an unknown role capitalized.
std::string RoleLabel(std::string_view role);
// Where a contact of this role goes among the contacts: registrant,
// administrative, technical, billing, abuse first; unknown roles last.
std::size_t RoleRank(std::string_view role);

// The label of a vCard property without one of its own ("URL" for "url");
// the words of any other name ("Postal Code" for "x-postal-code").
std::string VcardLabel(std::string_view property);

// The noun an object's lines start with, from its class ("Name Server").
std::string ClassNoun(const RdapJson& object);

// The text with its first letter in upper case, on one line.
std::string Capitalized(std::string_view text);

// "Registrar Handle": the label after the noun of the object it belongs to.
// A label that already starts with the noun ("Registrar Expiration Date" for
// a registrar) is not given it twice.
std::string Join(std::string_view noun, std::string_view label);

// When the text is a placeholder for a withheld value ("REDACTED FOR
// PRIVACY", "Redacted | EU data subject"), the reason it gives, possibly
// empty; nullopt for any other text.
std::optional<std::string> RedactionReason(std::string_view text);
// "redacted" with the reason beside it: "redacted (for privacy)".
std::string RedactedValue(std::string_view reason);

// The labels handlers put after an object's noun ("Network Range",
// "Registrar URL"), and the nouns of the entities among the key facts, in
// one place with the words above.
namespace rdaplabel {
inline constexpr std::string_view kStatus = "Status";
inline constexpr std::string_view kHistoryEntry = "History Entry";
inline constexpr std::string_view kDomainName = "Domain Name";
inline constexpr std::string_view kNameServer = "Name Server";
inline constexpr std::string_view kName = "Name";
inline constexpr std::string_view kDnssec = "DNSSEC";
inline constexpr std::string_view kIpv4 = "IPv4";
inline constexpr std::string_view kIpv6 = "IPv6";
inline constexpr std::string_view kRange = "Range";
inline constexpr std::string_view kStartAddress = "Start Address";
inline constexpr std::string_view kEndAddress = "End Address";
inline constexpr std::string_view kStart = "Start";
inline constexpr std::string_view kEnd = "End";
inline constexpr std::string_view kCidr = "CIDR";
inline constexpr std::string_view kOriginAs = "Origin AS";
inline constexpr std::string_view kDatabaseUpdated = "RDAP Database Updated";
inline constexpr std::string_view kLink = "Link";
inline constexpr std::string_view kRemark = "Remark";
inline constexpr std::string_view kNotice = "Notice";
inline constexpr std::string_view kRecord = "Record";
inline constexpr std::string_view kContactForm = "Contact Form";
inline constexpr std::string_view kUrl = "URL";
inline constexpr std::string_view kRdapService = "RDAP Service";
inline constexpr std::string_view kIanaId = "IANA ID";
inline constexpr std::string_view kAbuseContact = "Abuse Contact";
inline constexpr std::string_view kRegistrar = "Registrar";
inline constexpr std::string_view kOtherRegistrar = "Other Registrar";
inline constexpr std::string_view kRegistrant = "Registrant";
inline constexpr std::string_view kMaintainer = "Maintainer";
inline constexpr std::string_view kContact = "Contact";
inline constexpr std::string_view kErrorCode = "Error Code";
inline constexpr std::string_view kTitle = "Title";
inline constexpr std::string_view kHandle = "Handle";
inline constexpr std::string_view kType = "Type";
inline constexpr std::string_view kCountry = "Country";
inline constexpr std::string_view kParentHandle = "Parent Handle";
inline constexpr std::string_view kIpVersion = "IP Version";
inline constexpr std::string_view kWhoisServer = "Whois Server";
inline constexpr std::string_view kAsActor = "(as actor)";
inline constexpr std::string_view kNameServerSet = "Name Server Set";
inline constexpr std::string_view kKeySet = "Key Set";
inline constexpr std::string_view kOrganization = "Organization";
inline constexpr std::string_view kEmail = "Email";
inline constexpr std::string_view kPhone = "Phone";
inline constexpr std::string_view kFax = "Fax";
inline constexpr std::string_view kAddress = "Address";
inline constexpr std::string_view kCountryCode = "Country Code";
inline constexpr std::string_view kStateProvince = "State/Province";
// An address's seven components, in RFC 6350's order.
inline constexpr std::array<std::string_view, 7> kAddressParts{
    "PO Box", "Extended Address", "Street", "City", kStateProvince, "Postal Code", kCountry};
}  // namespace rdaplabel
