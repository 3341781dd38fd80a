/*
 * Turns the words RDAP servers send (event actions, roles, card properties, classes, statuses,
 * redaction texts) into text for display. Lookups go through fixed tables compared without ASCII
 * case; in kEvents and kRoles a row's place also sets its rank, so moving a row can change the
 * order of what is shown. An event, role, property or class that no table knows is shown in its
 * own words, passed through OneLine because they come from the server. The functions keep no state
 * between calls.
 */
#include "whois/rdap/RdapLabels.h"

#include <algorithm>
#include <array>
#include <span>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapKinds.h"

namespace {

struct LabelEntry {
    std::string_view key;
    std::string_view label;
};

// The one lookup every table goes through: keys compare without ASCII case,
// as servers spell them either way. Returns the entry's place, or the table's
// size when the key is not there.
std::size_t FindLabel(std::span<const LabelEntry> table, std::string_view key) {
    const auto found = std::find_if(table.begin(), table.end(), [&](const LabelEntry& entry) {
        return EqualsIgnoringAsciiCase(entry.key, key);
    });
    // A miss gives one past the last place, so the result doubles as a rank after the known keys:
    // 11 for a role not in kRoles.
    return static_cast<std::size_t>(found - table.begin());
}

// The key dates come first, in the order a reader looks for them ("last
// update" is how some registrars spell "last changed"); the time the
// server's database was last updated says nothing of the object and goes
// last.
constexpr std::array<LabelEntry, 13> kEvents{{
    {"registration", "Registration Date"},
    {"expiration", "Expiration Date"},
    {"last changed", "Last Changed Date"},
    {"last update", "Last Update Date"},
    {"reregistration", "Reregistration Date"},
    {"deletion", "Deletion Date"},
    {"reinstantiation", "Reinstantiation Date"},
    {"transfer", "Transfer Date"},
    {"locked", "Locked Date"},
    {"unlocked", "Unlocked Date"},
    {"registrar expiration", "Registrar Expiration Date"},
    {"enum validation expiration", "ENUM Validation Expiration Date"},
    {"last update of RDAP database", "Last update of RDAP database"},
}};
// Counts the leading rows of kEvents that have a rank of their own, registration (0) to last
// update (3). A key date added there must change this number too.
constexpr std::size_t kKeyEvents = 4;

// Contacts in the order a reader looks for them.
constexpr std::array<LabelEntry, 11> kRoles{{
    {"registrant", "Registrant"},
    {"administrative", "Admin"},
    {"technical", "Tech"},
    {"billing", "Billing"},
    {"abuse", "Abuse Contact"},
    {"registrar", "Registrar"},
    {"reseller", "Reseller"},
    {"sponsor", "Sponsor"},
    {"proxy", "Proxy"},
    {"notifications", "Notifications"},
    {"noc", "NOC"},
}};

// The properties of RFC 6350 and its extensions that a card may carry
// besides those the card renderer names itself.
constexpr std::array<LabelEntry, 27> kVcardProperties{{
    {"kind", "Kind"},
    {"title", "Title"},
    {"role", "Role"},
    {"url", "URL"},
    {"contact-uri", "Contact URI"},
    {"lang", "Language"},
    {"nickname", "Nickname"},
    {"note", "Note"},
    {"n", "Name"},
    {"bday", "Birthday"},
    {"anniversary", "Anniversary"},
    {"gender", "Gender"},
    {"impp", "Instant Messaging"},
    {"geo", "Location"},
    {"tz", "Time Zone"},
    {"logo", "Logo"},
    {"photo", "Photo"},
    {"member", "Member"},
    {"related", "Related"},
    {"categories", "Categories"},
    {"rev", "Revised"},
    {"uid", "UID"},
    {"key", "Key"},
    {"source", "Source"},
    {"caluri", "Calendar URI"},
    {"fburl", "Free/Busy URL"},
    {"iso-3166-1-alpha-2", "Country Code"},
}};

// EppStatus searches the rdap column and returns the epp one. The two are not always the same
// words: "active" is "ok" and "associated" is "linked".
struct StatusPair {
    std::string_view rdap;
    std::string_view epp;
};

// RFC 8056 section 2, one row per EPP value.
constexpr std::array<StatusPair, 24> kStatuses{{
    {"add period", "addPeriod"},
    {"auto renew period", "autoRenewPeriod"},
    {"client delete prohibited", "clientDeleteProhibited"},
    {"client hold", "clientHold"},
    {"client renew prohibited", "clientRenewProhibited"},
    {"client transfer prohibited", "clientTransferProhibited"},
    {"client update prohibited", "clientUpdateProhibited"},
    {"inactive", "inactive"},
    {"associated", "linked"},
    {"active", "ok"},
    {"pending create", "pendingCreate"},
    {"pending delete", "pendingDelete"},
    {"pending renew", "pendingRenew"},
    {"pending restore", "pendingRestore"},
    {"pending transfer", "pendingTransfer"},
    {"pending update", "pendingUpdate"},
    {"redemption period", "redemptionPeriod"},
    {"renew period", "renewPeriod"},
    {"server delete prohibited", "serverDeleteProhibited"},
    {"server renew prohibited", "serverRenewProhibited"},
    {"server transfer prohibited", "serverTransferProhibited"},
    {"server update prohibited", "serverUpdateProhibited"},
    {"server hold", "serverHold"},
    {"transfer period", "transferPeriod"},
}};

template <std::size_t N>
std::optional<std::string_view> Label(const std::array<LabelEntry, N>& table,
                                      std::string_view key) {
    const std::size_t at = FindLabel(table, key);
    // N is what FindLabel returns for a miss, so this test also keeps the index inside the table.
    return at < N ? std::optional(table[at].label) : std::nullopt;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string EventLabel(std::string_view action) {
    const std::optional<std::string_view> label = Label(kEvents, action);
    return label ? std::string(*label) : Capitalized(action);
}

std::size_t EventRank(std::string_view action) {
    // Tested first because its row is at place 12, which the cap below would turn into 4, level
    // with the ordinary events; it gets 5 and sorts after them.
    if (IsDatabaseUpdate(action)) {
        return kKeyEvents + 1;
    }
    // Places 0 to 3 stand and the others share 4: deletion, at place 5, and an unlisted action, at
    // 13, both give 4.
    return std::min(FindLabel(kEvents, action), kKeyEvents);
}

bool IsDatabaseUpdate(std::string_view action) {
    // The wording must match the last key of kEvents, or the label and the rank would no longer
    // speak of the same event.
    return EqualsIgnoringAsciiCase(action, "last update of RDAP database");
}

bool IsRegistrarExpiration(std::string_view action) {
    // The whole text is compared, here and in IsExpiration, so "registrar expiration" never counts
    // as the object's own "expiration".
    return EqualsIgnoringAsciiCase(action, "registrar expiration");
}

bool IsExpiration(std::string_view action) {
    return EqualsIgnoringAsciiCase(action, "expiration");
}

std::string RoleLabel(std::string_view role) {
    const std::optional<std::string_view> label = Label(kRoles, role);
    return label ? std::string(*label) : Capitalized(role);
}

std::size_t RoleRank(std::string_view role) {
    return FindLabel(kRoles, role);
}

std::string VcardLabel(std::string_view property) {
    const std::optional<std::string_view> label = Label(kVcardProperties, property);
    if (label) {
        return std::string(*label);
    }
    // "x-postal-code" reads as "Postal Code": words, not a property name.
    std::string_view name = property;
    if (StartsWithIgnoringAsciiCase(name, "x-")) {
        name.remove_prefix(2);
    }
    std::string words;
    bool wordStart = true;
    // Control characters are spaces by now; a space is copied as it is and does not start a new
    // word.
    for (const char c : OneLine(name)) {
        const bool separator = c == '-' || c == '_';
        if (separator) {
            words += ' ';
        } else {
            // Only a lower-case ASCII letter at the start or after a separator is raised, so
            // "x-ABC-id" gives "ABC Id".
            words += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        wordStart = separator;
    }
    // A property of just "x-" leaves no words, and its value would stand without a label.
    return words.empty() ? std::string("Other") : words;
}

std::string ClassNoun(const RdapJson& object) {
    const std::string* name = StringMember(object, "objectClassName");
    if (name == nullptr) {
        return "";
    }
    const KindRow& row = KindRowOf(object);
    // The row of RdapKind::Other has an empty noun, so a class not in the table is named by its
    // own words.
    return row.kind != RdapKind::Other ? std::string(row.noun) : Capitalized(*name);
}

std::string Capitalized(std::string_view text) {
    // Made one line first, so the letter raised is the first of the text as shown. A first
    // character outside a to z, such as an accented one, stays as it is.
    std::string result = OneLine(text);
    if (!result.empty() && result[0] >= 'a' && result[0] <= 'z') {
        result[0] = static_cast<char>(result[0] - 'a' + 'A');
    }
    return result;
}

// Puts a noun before a label without saying a shared word twice: "Domain Registrar" and "Registrar
// Status" give "Domain Registrar Status", while "Registrar" and "Abuse Contact" give "Registrar
// Abuse Contact".
std::string Join(std::string_view noun, std::string_view label) {
    if (noun.empty()) {
        return std::string(label);
    }
    // The noun's last word: "Registrar" of "Registrar/Sponsor" does not
    // count, "Registrar" of "Domain Registrar" does.
    const std::size_t space = noun.rfind(' ');
    const std::string_view last = space == std::string_view::npos ? noun : noun.substr(space + 1);
    // The shared word must end with the label or at a space, so "Name" is not dropped before
    // "Names". The size is compared first to keep the index in range.
    if (StartsWithIgnoringAsciiCase(label, last) &&
        (label.size() == last.size() || label[last.size()] == ' ')) {
        return std::string(noun.substr(0, noun.size() - last.size())) + std::string(label);
    }
    return std::string(noun) + " " + std::string(label);
}

// No value means the text is no redaction; an empty string means it is one without a reason, so a
// caller must tell the two apart. "REDACTED FOR PRIVACY" gives "for privacy".
std::optional<std::string> RedactionReason(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(first);
    for (const std::string_view word :
         {std::string_view("data redacted"), std::string_view("redacted")}) {
        // A letter straight after the word makes it part of a longer one, which is no redaction; a
        // space, colon or the end of the text is accepted.
        if (!StartsWithIgnoringAsciiCase(text, word) ||
            (text.size() > word.size() && IsAsciiLetter(text[word.size()]))) {
            continue;
        }
        std::string_view rest = text.substr(word.size());
        const std::size_t start = rest.find_first_not_of(" :-|(");
        // When only separators follow the word, start is npos and substr would throw, so an empty
        // view is taken instead.
        rest = start == std::string_view::npos ? std::string_view() : rest.substr(start);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == ')')) {
            rest.remove_suffix(1);
        }
        std::string reason = OneLine(rest);
        // "FOR PRIVACY" reads as the rest of a sentence, not as a shout.
        if (std::none_of(reason.begin(), reason.end(),
                         [](char c) { return c >= 'a' && c <= 'z'; })) {
            std::transform(reason.begin(), reason.end(), reason.begin(), ToAsciiLower);
        }
        return reason;
    }
    return std::nullopt;
}

// Takes a reason as RedactionReason returns it: "for privacy" gives "redacted (for privacy)", an
// empty one just "redacted".
std::string RedactedValue(std::string_view reason) {
    return reason.empty() ? std::string("redacted") : "redacted (" + std::string(reason) + ")";
}

// Goes one way only: "client hold" gives "clientHold", but "clientHold" itself is not found. The
// view returned is of the table's own literal, so it stays valid after the call.
std::optional<std::string_view> EppStatus(std::string_view rdapStatus) {
    const auto found = std::find_if(kStatuses.begin(), kStatuses.end(), [&](const StatusPair& row) {
        return EqualsIgnoringAsciiCase(row.rdap, rdapStatus);
    });
    return found == kStatuses.end() ? std::nullopt : std::optional(found->epp);
}
