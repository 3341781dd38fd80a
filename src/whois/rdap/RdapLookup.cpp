#include "whois/rdap/RdapLookup.h"

#include <settings/BuildSettings.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "whois/AppendOutput.h"
#include "whois/AsciiText.h"
#include "whois/Banner.h"
#include "whois/FailureText.h"
#include "whois/LookupFailure.h"
#include "whois/rdap/RdapBootstrapCache.h"
#include "whois/rdap/RdapReply.h"
#include "whois/RenderReply.h"

namespace {

static_assert(kMaxHttpsBodyBytes == kMaxRdapBodyBytes);

constexpr char kNotRdapLine[] = "The reply is not RDAP JSON";

// Registry, then the registrar's record: one hop.
constexpr int kMaxRecords = 2;

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The domain as the last segment of a URL: lower case, no final dot, and
// anything but a plain name percent-encoded so it can never leave its
// segment ("../", "?", "#").
std::string UrlSegment(std::string domain) {
    if (!domain.empty() && domain.back() == '.') {
        domain.pop_back();
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string segment;
    for (const char c : domain) {
        if (IsUnreserved(c)) {
            segment += ToAsciiLower(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            segment += '%';
            segment += kHex[byte >> 4];
            segment += kHex[byte & 0x0F];
        }
    }
    return segment;
}

std::string TopLevelDomain(const std::string& segment) {
    const std::size_t dot = segment.rfind('.');
    return dot == std::string::npos ? segment : segment.substr(dot + 1);
}

bool IsSuccess(long status) {
    return status >= 200 && status < 300;
}

bool WriteLines(LookupSink& sink, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // Text from the server: a value, never the format.
        if (!AppendOutput(sink, "%s", ReplyLineToNarrow(line).c_str())) {
            return false;
        }
    }
    return true;
}

// Writes the line for a request that gave nothing to show and says how the
// step ends.
RdapStepEnd Fail(LookupSink& sink, const HttpsReply& reply) {
    if (!AppendOutput(sink, "%s", RdapFailureLine(reply).c_str())) {
        return RdapStepEnd::WindowGone;
    }
    return reply.outcome == HttpsOutcome::Canceled ? RdapStepEnd::Canceled : RdapStepEnd::Failed;
}

}  // namespace

std::string RdapFailureLine(const HttpsReply& reply) {
    switch (reply.outcome) {
        case HttpsOutcome::TimedOut:
            return FailureText(LookupFailure::Timeout);
        case HttpsOutcome::ConnectFailed:
        case HttpsOutcome::NotHttps:
        case HttpsOutcome::CertificateUntrusted:
        case HttpsOutcome::CertificateWrongName:
        case HttpsOutcome::RedirectNotHttps:
        case HttpsOutcome::TooManyRedirects:
        case HttpsOutcome::ReceiveFailed:
            return FailureText(LookupFailure::SocketError);
        case HttpsOutcome::Canceled:
            return FailureText(LookupFailure::Canceled);
        case HttpsOutcome::TooLarge:
            return "The reply is larger than 1 MiB";
        case HttpsOutcome::Ok:
            break;
    }
    if (IsSuccess(reply.status)) {
        return kNotRdapLine;
    }
    // The server's own words first; the status line's phrase when it sent
    // none (an empty 404 is common); HTTP/2 has no phrase at all.
    std::string line = "RDAP error " + std::to_string(reply.status);
    const std::optional<std::string> title = RdapErrorTitle(reply.body);
    const std::string reason = title ? *title : reply.reason;
    if (!reason.empty()) {
        line += ": " + ReplyLineToNarrow(reason);
    }
    return line;
}

RdapStepEnd RunRdapStep(const std::string& domain, LookupSink& sink, const ExchangeSeams& seams,
                        const std::function<bool()>& isStopped) {
    const HttpsSeams https = seams.https.value_or(HttpsSeams{});
    const auto get = [&](const std::string& url) { return HttpsGet(url, isStopped, https); };

    if (isStopped()) {
        return RdapStepEnd::Stopped;
    }
    const BootstrapFetch bootstrap = GetRdapBootstrap(get);
    if (!bootstrap.bootstrap) {
        if (!WriteBanner(sink, kRdapBootstrapUrl)) {
            return RdapStepEnd::WindowGone;
        }
        return Fail(sink, bootstrap.reply);
    }
    const std::string segment = UrlSegment(domain);
    const std::optional<std::string> base = bootstrap.bootstrap->FindBaseUrl(segment);
    if (!base) {
        if (!AppendOutput(sink, "No RDAP service is known for .%s",
                          TopLevelDomain(segment).c_str())) {
            return RdapStepEnd::WindowGone;
        }
        return RdapStepEnd::Failed;
    }

    std::vector<std::string> asked;
    std::string url = *base + "domain/" + segment;
    for (int record = 0; record < kMaxRecords; ++record) {
        if (isStopped()) {
            return RdapStepEnd::Stopped;
        }
        if (!WriteBanner(sink, url)) {
            return RdapStepEnd::WindowGone;
        }
        asked.push_back(url);
        const HttpsReply reply = get(url);
        if (reply.outcome != HttpsOutcome::Ok || !IsSuccess(reply.status)) {
            return Fail(sink, reply);
        }
        const std::optional<RdapReply> rendered = RenderRdapReply(reply.body);
        if (!rendered) {
            return Fail(sink, reply);
        }
        if (!WriteLines(sink, rendered->lines)) {
            return RdapStepEnd::WindowGone;
        }
        // A record that links back to one already shown ends the step, as the
        // whois chain does with a server asked before.
        if (!rendered->registrarUrl ||
            std::find(asked.begin(), asked.end(), *rendered->registrarUrl) != asked.end()) {
            break;
        }
        url = *rendered->registrarUrl;
    }
    return RdapStepEnd::Finished;
}
