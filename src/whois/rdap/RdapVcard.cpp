#include "whois/rdap/RdapVcard.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "whois/AsciiText.h"
#include "whois/rdap/CountryNames.h"
#include "whois/rdap/RdapLabels.h"

namespace {

// Checks the outer shape alone. The items inside are checked one at a time later, so one malformed
// property does not cost the whole card.
bool IsCard(const RdapJson& card) {
    // ["vcard", [ [name, params, type, value...], ... ]]
    return card.is_array() && card.size() == 2 && card[0].is_string() && card[1].is_array();
}

bool IsProperty(const RdapJson& property) {
    // The size test comes before the indexing, and four elements guarantee that property[3], the
    // first value, exists. Further elements are further values of the same property.
    return property.is_array() && property.size() >= 4 && property[0].is_string() &&
           property[1].is_object() && property[2].is_string();
}

std::optional<std::string> ValueTextOf(const RdapJson& value);

bool NameOf(const RdapJson& property, std::string_view name) {
    // IsProperty has to come first: it establishes that property[0] is a string before get_ref
    // reads it as one.
    return IsProperty(property) &&
           EqualsIgnoringAsciiCase(property[0].get_ref<const std::string&>(), name);
}

bool HasProperty(const RdapJson& card, std::string_view name) {
    return std::any_of(card[1].begin(), card[1].end(), [&](const RdapJson& property) {
        if (!NameOf(property, name)) {
            return false;
        }
        const std::optional<std::string> text = ValueTextOf(property[3]);
        return text && !text->empty();
    });
}

std::optional<std::string> ValueText(const RdapJson& value) {
    return VcardValueText(value);
}
std::optional<std::string> ValueTextOf(const RdapJson& value) {
    if (!value.is_array()) {
        return ScalarText(value);
    }
    std::string joined;
    for (const RdapJson& part : value) {
        std::optional<std::string> text = ValueText(part);
        if (!text) {
            return std::nullopt;
        }
        if (!text->empty()) {
            joined += joined.empty() ? *text : ", " + *text;
        }
    }
    return joined;
}

// A value a server withheld reads as "redacted", with its reason.
std::string Shown(const std::string& text) {
    const std::optional<std::string> reason = RedactionReason(text);
    return reason ? RedactedValue(*reason) : text;
}

// Maps a property name to the VcardParts bits whose passes handle it. Names not listed here fall
// to kVcardOther, so an unfamiliar property is still rendered by that pass.
unsigned PartOf(std::string_view name) {
    if (EqualsIgnoringAsciiCase(name, "fn")) {
        return kVcardName;
    }
    if (EqualsIgnoringAsciiCase(name, "org")) {
        return kVcardOrg;
    }
    if (EqualsIgnoringAsciiCase(name, "email") || EqualsIgnoringAsciiCase(name, "tel")) {
        return kVcardReach;
    }
    if (EqualsIgnoringAsciiCase(name, "adr")) {
        // Two bits, because an address is split between passes: either one leads into Address,
        // which decides what to write.
        return kVcardWhere | kVcardOther;
    }
    if (EqualsIgnoringAsciiCase(name, "kind")) {
        return kVcardKind;
    }
    if (EqualsIgnoringAsciiCase(name, "contact-uri")) {
        return kVcardForm;
    }
    return kVcardOther;
}

class CardRenderer {
  public:
    // The card's name is looked up once: a card of 45,000 "org" entries
    // costs no more than one per entry.
    CardRenderer(const RdapJson& card, const std::string& noun, CardRole role, RdapLines& out)
        : m_noun(noun), m_role(role), m_out(out), m_hasName(HasProperty(card, "fn")) {}

    bool Property(const RdapJson& property, unsigned parts) {
        if (!IsProperty(property)) {
            return (parts & kVcardOther) == 0;  // listed once, by that part
        }
        const std::string& name = property[0].get_ref<const std::string&>();
        if ((parts & PartOf(name)) == 0 || EqualsIgnoringAsciiCase(name, "version")) {
            return true;
        }
        const RdapJson& params = property[1];
        const RdapJson& single = property[3];
        if (EqualsIgnoringAsciiCase(name, "adr")) {
            return Address(params, single, parts);
        }
        // Several values of one property are shown together; the common
        // single value is read where it is, not copied.
        RdapJson values;
        if (property.size() > 4) {
            values = RdapJson::array();
            for (std::size_t k = 3; k < property.size(); ++k) {
                values.push_back(property[k]);
            }
        }
        const std::optional<std::string> text = ValueText(property.size() == 4 ? single : values);
        if (!text) {
            return false;
        }
        // A registrar known only by its organization is named by it.
        const bool registrar = m_role != CardRole::Contact;
        if (EqualsIgnoringAsciiCase(name, "fn")) {
            Field(registrar ? m_noun : Join(m_noun, rdaplabel::kName), Shown(*text));
        } else if (EqualsIgnoringAsciiCase(name, "org")) {
            const bool named = registrar && !m_hasName;
            Field(named ? m_noun : Join(m_noun, rdaplabel::kOrganization), Shown(*text));
        } else if (EqualsIgnoringAsciiCase(name, "email")) {
            Field(Join(m_noun, rdaplabel::kEmail), Shown(*text));
        } else if (EqualsIgnoringAsciiCase(name, "tel")) {
            Telephone(params, Shown(VcardTelephoneNumber(*text)));
        } else if (EqualsIgnoringAsciiCase(name, "contact-uri")) {
            Field(Join(m_noun, rdaplabel::kContactForm), Shown(*text));
        } else if (EqualsIgnoringAsciiCase(name, "n")) {
            // The structured name says again what "fn" says.
            if (!m_hasName) {
                Field(Join(m_noun, rdaplabel::kName), Shown(*text));
            }
        } else {
            Field(Join(m_noun, VcardLabel(name)), Shown(*text));
        }
        return true;
    }

  private:
    // A line the card gives twice in a row (RIPE lists an abuse address
    // once as "email" and once as "abuse") is shown once. Only the last line
    // is kept to compare with: a card of many entries costs no memory for it.
    void Field(const std::string& label, const std::string& value) {
        if (value.empty() || (label == m_lastLabel && value == m_lastValue)) {
            return;
        }
        m_out.Field(label, value);
        m_lastLabel = label;
        m_lastValue = value;
    }

    void Telephone(const RdapJson& params, const std::string& number) {
        // Parameter names are case-insensitive (RFC 6350): "Type" is "type".
        // A fax number's "fax" type is its label, not said twice.
        std::string types;
        bool fax = false;
        if (const RdapJson* type = Member(params, "type")) {
            const auto isFax = [](const RdapJson& item) {
                return item.is_string() &&
                       EqualsIgnoringAsciiCase(item.get_ref<const std::string&>(), "fax");
            };
            fax = isFax(*type);
            RdapJson others = RdapJson::array();
            if (type->is_array()) {
                for (const RdapJson& item : *type) {
                    fax = fax || isFax(item);
                    if (!isFax(item)) {
                        others.push_back(item);
                    }
                }
            }
            const RdapJson& shown = type->is_array() ? others : fax ? others : *type;
            const std::optional<std::string> text = ValueText(shown);
            types = text ? *text : UnplacedLines("type", shown).front().substr(6);
        }
        std::string label = Join(m_noun, fax ? rdaplabel::kFax : rdaplabel::kPhone);
        if (!types.empty()) {
            label += " (" + types + ")";
        }
        Field(label, number);
    }

    // The label parameter when the server sent one, else the components.
    // Where the address is (its region and country) may be a key fact of
    // its own: the country component, else the cc parameter (RFC 8605),
    // else the label's last line where that names a country; a city is no
    // country, and no country line is better than a wrong one. A shape we
    // cannot read is listed by the call that renders the rest of the
    // address.
    bool Address(const RdapJson& params, const RdapJson& value, unsigned parts) {
        const bool where = (parts & kVcardWhere) != 0;
        const bool rest = (parts & kVcardOther) != 0;
        const std::string label = Join(m_noun, rdaplabel::kAddress);
        const std::string* cc = StringMember(params, "cc");
        const std::string* text = StringMember(params, "label");
        const bool readable =
            value.is_array() && std::all_of(value.begin(), value.end(), [](const RdapJson& part) {
                return ValueText(part).has_value();
            });
        // Seven components, as RFC 6350 has them; fewer or more do not say
        // which is which.
        const bool components = readable && value.size() == rdaplabel::kAddressParts.size();
        if (!text && !readable && !ScalarText(value)) {
            return !rest;
        }
        if (rest) {
            if (text != nullptr) {
                std::size_t start = 0;
                for (;;) {
                    const std::size_t end = text->find('\n', start);
                    Field(label, Shown(OneLine(text->substr(start, end - start))));
                    if (end == std::string::npos) {
                        break;
                    }
                    start = end + 1;
                }
            } else if (components) {
                for (std::size_t i = 0; i < value.size(); ++i) {
                    const bool isWhere = i == 4 || i == 6;
                    if (!isWhere || where) {
                        Field(Join(m_noun, rdaplabel::kAddressParts[i]),
                              Shown(*ValueText(value[i])));
                    }
                }
            } else if (readable) {
                Field(label, Shown(*ValueText(value)));
            } else {
                Field(label, Shown(*ScalarText(value)));
            }
        }
        if (where && !(rest && (components || text != nullptr))) {
            WhereOnly(components ? &value : nullptr, text, cc);
        }
        if (cc != nullptr && where) {
            Field(Join(m_noun, rdaplabel::kCountryCode), OneLine(*cc));
        }
        return true;
    }

    void WhereOnly(const RdapJson* components, const std::string* text, const std::string* cc) {
        std::string country;
        if (components != nullptr) {
            Field(Join(m_noun, rdaplabel::kStateProvince), Shown(*ValueText((*components)[4])));
            country = *ValueText((*components)[6]);
        }
        if (country.empty() && cc == nullptr && text != nullptr) {
            country = CountryOfAddressLabel(*text).value_or("");
        }
        Field(Join(m_noun, rdaplabel::kCountry), Shown(country));
    }

    const std::string& m_noun;
    CardRole m_role;
    RdapLines& m_out;
    bool m_hasName;
    std::string m_lastLabel;
    std::string m_lastValue;
};
}  // namespace

// Passes over empty and unreadable matches until one has text, and reads only the first value of
// each. The text does not go through Shown, so a redaction marker comes back as the server wrote
// it.
std::optional<std::string> VcardText(const RdapJson& card, std::string_view property) {
    if (!IsCard(card)) {
        return std::nullopt;
    }
    for (const RdapJson& item : card[1]) {
        if (NameOf(item, property)) {
            std::optional<std::string> text = ValueText(item[3]);
            if (text && !text->empty()) {
                return OneLine(*text);
            }
        }
    }
    return std::nullopt;
}

bool RenderVcard(const RdapJson& card, const std::string& path, const std::string& noun,
                 CardRole role, unsigned parts, RdapLines& out) {
    if (!IsCard(card)) {
        return false;
    }
    CardRenderer renderer(card, noun, role, out);
    const std::string propertiesPath = MemberPath(path, std::size_t{1});
    for (std::size_t i = 0; i < card[1].size(); ++i) {
        if (!renderer.Property(card[1][i], parts)) {
            out.Other(MemberPath(propertiesPath, i), card[1][i]);
        }
    }
    return true;
}

// A number as a tel URI gives it ("tel:+1.5555550100;ext=12") or as text:
// without the scheme, which one server sends and another does not, and with
// its extension in words ("+1.5555550100 ext. 12").
std::string VcardTelephoneNumber(std::string_view value) {
    // Namecheap writes a fax number as "fax:+51.17057182".
    for (const std::string_view scheme : {std::string_view("tel:"), std::string_view("fax:")}) {
        if (value.size() >= scheme.size() &&
            EqualsIgnoringAsciiCase(value.substr(0, scheme.size()), scheme)) {
            value.remove_prefix(scheme.size());
        }
    }
    std::string number(value);
    constexpr std::string_view kExtension = ";ext=";
    for (std::size_t at = 0; at + kExtension.size() <= number.size(); ++at) {
        if (EqualsIgnoringAsciiCase(std::string_view(number).substr(at, kExtension.size()),
                                    kExtension)) {
            number.replace(at, kExtension.size(), " ext. ");
            break;
        }
    }
    return number;
}

std::optional<std::string> VcardValueText(const RdapJson& value) {
    return ValueTextOf(value);
}

std::optional<std::string> CountryOfAddressLabel(const std::string& label) {
    const std::size_t lastBreak = label.find_last_of('\n');
    if (lastBreak == std::string::npos) {
        return std::nullopt;
    }
    std::string last = OneLine(label.substr(lastBreak + 1));
    return IsCountryNameOrCode(last) ? std::optional<std::string>(std::move(last)) : std::nullopt;
}
