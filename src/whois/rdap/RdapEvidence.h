// The RDAP answers of the output box as they arrived, for a support ticket:
// each request's URL, status, type, time and exact body, saved as one JSON
// file beside the plain transcript.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One RDAP request that got an HTTP answer (bootstrap registries aside).
struct RdapAnswer {
    std::string url;            // as asked
    long status = 0;            // the final response's HTTP status
    std::string contentType;    // its Content-Type as sent; may be empty
    std::int64_t received = 0;  // seconds since 1970 UTC
    std::string body;           // the exact bytes
};

// A JSON array with one object per answer, in order: "url", "status",
// "contentType", "received" ("2026-07-14T10:02:41Z"), and "body": the body
// itself where it is valid JSON (UTF-8 throughout), else the body as a
// string with each invalid UTF-8 sequence replaced by U+FFFD, and
// "bodyBase64" holding the exact bytes. Ends with a line feed.
std::string RdapAnswersJson(const std::vector<RdapAnswer>& answers);
