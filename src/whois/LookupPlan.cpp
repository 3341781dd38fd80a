/*
 * Keeps one constant table that steers a lookup and answers from it how port 43 is walked and what
 * RDAP is asked. The worker takes the port-43 columns from WhoisPlanFor before the chain begins,
 * and calls PlanRdap once RDAP is to take over, or earlier to test whether a step exists at all.
 * PlanRdap tries the readers of the matching rows in table order, and the first that yields a
 * target becomes the step. Row order therefore matters in both lookups, and nothing here changes
 * after start-up.
 */
#include "whois/LookupPlan.h"

#include <vector>

#include "whois/QueryType.h"

namespace {

// The bits combine to 7, and the worker tests each on its own, so any one of the three conditions
// is enough.
constexpr unsigned kDomainRdap =
    RdapWhen::ServerGone | RdapWhen::RootNamesNoServer | RdapWhen::NoRegistrarServer;

// clang-format off
constexpr LookupPlanRow kPlan[] = {
//   kind                   shape                   port 43 starts at     follows  RDAP takes over when   bootstrap                read             RDAP path       404: not registered  registrar hop
    {QueryType::Domain,     "a domain name",        WhoisStart::Root,     true,    kDomainRdap,           RdapBootstrapFile::Dns,  ReadDomainName,  "domain/",      true,                true},
    {QueryType::NameServer, "a name server's name", WhoisStart::Registry, false,   RdapWhen::ServerGone,  RdapBootstrapFile::Dns,  ReadDomainName,  "nameserver/",  false,               false},
    {QueryType::Ip,         "an IP address",        WhoisStart::Root,     true,    RdapWhen::ServerGone,  RdapBootstrapFile::Ip,   ReadIpAddress,   "ip/",          false,               false},
    {QueryType::Ip,         "a prefix",             WhoisStart::Root,     true,    RdapWhen::ServerGone,  RdapBootstrapFile::Ip,   ReadIpPrefix,    "ip/",          false,               false},
    {QueryType::Ip,         "an AS number",         WhoisStart::Root,     true,    RdapWhen::ServerGone,  RdapBootstrapFile::Asn,  ReadAsNumber,    "autnum/",      false,               false},
    {QueryType::Registrar,  "a registrar",          WhoisStart::Registry, false,   RdapWhen::Never,       RdapBootstrapFile::None, nullptr,         "",             false,               false},
    {QueryType::Raw,        "a query",              WhoisStart::Root,     true,    RdapWhen::Never,       RdapBootstrapFile::None, nullptr,         "",             false,               false},
};
// clang-format on

RdapRegistry RegistryOf(RdapBootstrapFile file, const RdapTarget& target) {
    switch (file) {
        case RdapBootstrapFile::Ip: {
            // The address family picks the registry; a key that holds no IpPrefix falls to IPv4.
            const IpPrefix* prefix = std::get_if<IpPrefix>(&target.key);
            return prefix != nullptr && prefix->address.v6 ? RdapRegistry::Ipv6
                                                           : RdapRegistry::Ipv4;
        }
        case RdapBootstrapFile::Asn:
            return RdapRegistry::Asn;
        case RdapBootstrapFile::Dns:
        case RdapBootstrapFile::None:
            break;
    }
    return RdapRegistry::Dns;
}

// "is not a", "is neither a nor b", "is neither a, b nor c".
std::string NeitherNor(const std::vector<const char*>& shapes) {
    // Needs at least one shape; PlanRdap handles the empty list itself. The three Ip rows give "is
    // neither an IP address, a prefix nor an AS number".
    if (shapes.size() == 1) {
        return std::string("is not ") + shapes[0];
    }
    std::string text = "is neither ";
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (i != 0) {
            text += i + 1 == shapes.size() ? " nor " : ", ";
        }
        text += shapes[i];
    }
    return text;
}

}  // namespace

std::span<const LookupPlanRow> LookupPlan() {
    return kPlan;
}

const LookupPlanRow* WhoisPlanFor(int queryType) {
    // Ip has three rows, and the first answers for all, so their port-43 columns must stay alike.
    for (const LookupPlanRow& row : kPlan) {
        if (row.queryType == queryType) {
            return &row;
        }
    }
    return nullptr;
}

namespace {

// The query without the blanks a paste brings around it.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // Without this return an all-blank query would make substr throw, as npos lies past the end.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

RdapStepPlan StepOf(const LookupPlanRow& row, RdapTarget target) {
    // Braces evaluate their items from left to right, so RegistryOf reads the target before it is
    // moved from.
    return RdapStepPlan{
        RegistryOf(row.bootstrap, target), std::move(target), row.rdapPath,
        row.notFoundMeansNotRegistered ? RdapAsked::RegistryDomain : RdapAsked::Record,
        row.registrarHop};
}

}  // namespace

RdapDecision PlanRdap(int queryType, std::string_view query) {
    // An address, a prefix or an AS number typed as a domain is asked where
    // RDAP keeps those, not as a name under a top-level domain "9".
    if (queryType == QueryType::Domain) {
        for (const LookupPlanRow& row : kPlan) {
            if (row.queryType != QueryType::Ip || row.read == nullptr) {
                continue;
            }
            RdapShape shape = row.read(Trimmed(query));
            // A miss here is silent: the shape's problem is dropped and the query goes on to the
            // domain row below.
            if (shape.target) {
                return RdapDecision{StepOf(row, std::move(*shape.target)), {}};
            }
        }
    }
    std::vector<const char*> shapes;
    std::string problem;
    for (const LookupPlanRow& row : kPlan) {
        if (row.queryType != queryType || row.read == nullptr) {
            continue;
        }
        // Takes the query untrimmed, unlike the pass above.
        RdapShape shape = row.read(query);
        if (shape.target) {
            return RdapDecision{StepOf(row, std::move(*shape.target)), {}};
        }
        // The first reader's explanation wins; later ones do not replace it.
        if (problem.empty()) {
            problem = std::move(shape.problem);
        }
        shapes.push_back(row.shape);
    }
    // An empty shapes list means no row of this kind has a reader, as for Registrar, Raw or an
    // unknown code.
    if (problem.empty()) {
        problem = shapes.empty() ? "no RDAP object answers this kind of query"
                                 : std::string(query) + " " + NeitherNor(shapes);
    }
    return RdapDecision{std::nullopt, "RDAP was not asked: " + problem};
}
