// The plan of a lookup, as data: for each kind of query, where port 43
// starts, when RDAP takes over, which bootstrap registry and which path
// serve it over RDAP, and whether the registrar's record follows. The
// worker walks whatever the table says; a new kind of RDAP object is a row
// (and its renderer), not a new step.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "whois/rdap/RdapLookup.h"
#include "whois/rdap/RdapQuery.h"

enum class WhoisStart {
    Root,      // the root service, unless the form names a server of its own
    Registry,  // the com/net registry, whatever server the form names
};

// When RDAP takes over from port 43: bits of LookupPlanRow::rdapWhen. Only
// for a lookup from the default server with "Recuse" checked.
struct RdapWhen {
    static constexpr unsigned Never = 0;
    // A server of the chain is gone: "Error socket!", "Time out!",
    // "Receive Error!" (the line stays where it is).
    static constexpr unsigned ServerGone = 1u << 0;
    // The root's reply names no whois server.
    static constexpr unsigned RootNamesNoServer = 1u << 1;
    // The com/net registry's record of the domain names no registrar whois
    // server: its "Registrar WHOIS Server:" line is empty or absent.
    static constexpr unsigned NoRegistrarServer = 1u << 2;
};

// Which of IANA's bootstrap files names the RDAP service.
enum class RdapBootstrapFile {
    None,
    Dns,  // dns.json, by the name's labels
    Ip,   // ipv4.json or ipv6.json, by the address's family
    Asn,  // asn.json
};

struct LookupPlanRow {
    int queryType;  // a QueryType code
    // What a query of this row is, for the line that says why RDAP was not
    // asked: "an IP address".
    const char* shape;
    WhoisStart whoisStart;
    bool followsReferrals;  // false: the first server's answer is final
    unsigned rdapWhen;      // RdapWhen bits
    RdapBootstrapFile bootstrap;
    // Reads the query as this row's RDAP object; nullptr for port 43 only.
    RdapShape (*read)(std::string_view query);
    const char* rdapPath;             // before the target: "domain/", "autnum/"
    bool notFoundMeansNotRegistered;  // a 404 of the first service says "not registered"
    bool registrarHop;                // the registrar's record linked from the first follows
};

// The whole table, in the order its rows are tried.
std::span<const LookupPlanRow> LookupPlan();

// The port-43 part of a kind: its first row. nullptr for a code no row has.
const LookupPlanRow* WhoisPlanFor(int queryType);

// The RDAP part for a query of a kind: the first of the kind's rows whose
// shape the query has, or the line that says why RDAP is not asked.
struct RdapDecision {
    std::optional<RdapStepPlan> step;
    std::string notAsked;  // set when step is not
};
RdapDecision PlanRdap(int queryType, std::string_view query);
