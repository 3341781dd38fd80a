// The lines an RDAP reply shows in the output box, as the worker hands them
// over: rendered, then narrowed as every reply line is.
#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "FakeHttpsServer.h"
#include "WorkerCalls.h"
#include "whois/RenderReply.h"
#include "whois/rdap/RdapReply.h"

inline Calls RdapLinesOf(const std::string& body) {
    const std::optional<RdapReply> reply = RenderRdapReply(body);
    Calls lines;
    if (reply) {
        for (const std::string& line : reply->lines) {
            lines.push_back(ReplyLineToNarrow(line));
        }
    }
    return lines;
}

// A reply of tests/support/rdap-replies.
inline Calls RdapLines(const std::string& file) {
    return RdapLinesOf(ReadRdapReplyFile(file));
}

// MarkMonitor's record of google.com as it follows Verisign's: after its key
// facts, the one fact the two records give differently (the registry's date
// is a day later, in UTC too).
inline Calls MarkMonitorAfterVerisign() {
    Calls lines = RdapLines("markmonitor-domain-google.com.json");
    const auto keyFactsEnd = std::find(lines.begin(), lines.end(), std::string());
    lines.insert(keyFactsEnd,
                 {"", "Registry and registrar records compared:",
                  "Expiration Date differs: 2028-09-14 04:00:00 UTC at rdap.verisign.com; "
                  "2028-09-13 07:00:00 UTC at rdap.markmonitor.com"});
    return lines;
}
