#include "whois/rdap/RdapLookup.h"

#include <settings/BuildSettings.h>

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "platform/core/HttpsUrl.h"
#include "platform/core/IpAddress.h"
#include "platform/core/PublicSuffix.h"
#include "whois/AppendOutput.h"
#include "whois/AsciiText.h"
#include "whois/Banner.h"
#include "whois/FailureText.h"
#include "whois/LookupFailure.h"
#include "whois/RenderReply.h"
#include "whois/rdap/RdapBootstrapCache.h"
#include "whois/rdap/RdapClock.h"
#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapReply.h"

namespace {

// Ties the two body limits together: changing one without the other stops the build.
static_assert(kMaxHttpsBodyBytes == kMaxRdapBodyBytes);

// Registry, then the registrar's record: one hop.
constexpr int kMaxRecords = 2;

// A server's own words in a failure line are cut here: a line, not a page.
constexpr std::size_t kMaxServerWords = 300;

bool IsSuccess(long status) {
    return status >= 200 && status < 300;
}

// Standard phrases: HTTP/2 sends none, and many servers send an empty body.
const char* StandardPhrase(long status) {
    static constexpr struct {
        long status;
        const char* phrase;
    } kPhrases[] = {
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {408, "Request Timeout"},
        {410, "Gone"},
        {415, "Unsupported Media Type"},
        {422, "Unprocessable Content"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    };
    for (const auto& entry : kPhrases) {
        if (entry.status == status) {
            return entry.phrase;
        }
    }
    // No phrase sends FailureLine on to the reason the server gave and, if that is blank, to
    // ClassPhrase.
    return nullptr;
}

// Words for a code no table holds, when the server sent none either.
const char* ClassPhrase(long status) {
    // Tested from the top down, so 599 is a server error, 499 a client error and 302 a redirect.
    // FailureLine has already returned for 2xx, which leaves the last words to codes below 200.
    if (status >= 500) {
        return "Server Error";
    }
    if (status >= 400) {
        return "Client Error";
    }
    return status >= 300 ? "Redirect not followed" : "Unexpected answer";
}

// Cut on a character boundary, so the UTF-8 stays whole.
std::string Shortened(std::string text) {
    if (text.size() <= kMaxServerWords) {
        return text;
    }
    std::size_t cut = kMaxServerWords;
    // Bytes of the form 10xxxxxx continue a character. If a two-byte character sits at offsets 299
    // and 300, the cut moves from 300 to 299 and the character is left out whole. The dots come on
    // top, so the result can be 303 bytes long.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) {
        --cut;
    }
    return text.substr(0, cut) + "...";
}

// The error body's "title" and "description" lines as one text; empty when
// the body is not an RDAP error object or says nothing.
std::string ServerWords(const std::string& body) {
    const std::optional<RdapJson> root = ParseRdapJson(body);
    if (!root || !root->is_object()) {
        return {};
    }
    std::string words;
    // Skips text that is blank once on one line, and a description that only repeats the title. A
    // title "Not Found" with the description "No such domain" becomes "Not Found: No such domain".
    const auto add = [&words](const std::string& text) {
        const std::string line = OneLine(text);
        if (line.find_first_not_of(' ') == std::string::npos || words == line) {
            return;
        }
        words += words.empty() ? "" : ": ";
        words += line;
    };
    if (const auto title = root->find("title"); title != root->end() && title->is_string()) {
        add(title->get_ref<const std::string&>());
    }
    if (const auto description = root->find("description");
        description != root->end() && description->is_array()) {
        // The description's strings are joined before add sees them, so the comparison with the
        // title covers the whole description and not its single lines.
        std::string text;
        for (const RdapJson& line : *description) {
            if (line.is_string() && !line.get_ref<const std::string&>().empty()) {
                text += text.empty() ? "" : " ";
                text += line.get_ref<const std::string&>();
            }
        }
        if (!text.empty()) {
            add(text);
        }
    }
    return Shortened(words);
}

std::string RetryAdvice(const std::string& retryAfter) {
    if (retryAfter.empty()) {
        return {};
    }
    const std::string value = OneLine(retryAfter);
    // At most nine digits, so that stoul cannot overflow a 32-bit unsigned long: "120" gives ";
    // try again in 120 seconds". Anything else, such as an HTTP date, is passed on as text below.
    if (value.find_first_not_of("0123456789") == std::string::npos && value.size() <= 9) {
        const unsigned long seconds = std::stoul(value);
        return "; try again in " + value + (seconds == 1 ? " second" : " seconds");
    }
    return "; try again after " + Shortened(value);
}

// Stops at the first line the sink refuses; false means the window is gone, and the caller must
// end the step.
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
RdapStepEnd Fail(LookupSink& sink, const HttpsReply& reply, const std::string& url,
                 RdapAsked asked) {
    // A refused write outranks the outcome: a canceled request whose line cannot be written ends
    // as WindowGone, not Canceled.
    if (!AppendOutput(sink, "%s", RdapFailureLine(reply, url, asked).c_str())) {
        return RdapStepEnd::WindowGone;
    }
    return reply.outcome == HttpsOutcome::Canceled ? RdapStepEnd::Canceled : RdapStepEnd::Failed;
}

// A service the bootstrap lists only over http is never asked: the reply
// could be anyone's.
HttpsReply HttpOnlyReply(const std::string& url) {
    HttpsReply reply;
    reply.outcome = HttpsOutcome::NotHttps;
    reply.host = HostOfUrl(url);
    return reply;
}

// Holds references only, so isStopped and seams must outlive it; both belong to the caller of
// RunRdapStep. It is handed to GetRdapBootstrap as well, so bootstrap and record requests pass the
// same https check.
struct Fetcher {
    const std::function<bool()>& isStopped;
    const ExchangeSeams& seams;

    HttpsReply operator()(const std::string& url) const {
        // Comes before seams.httpsGet, so a plain http URL is refused even when that function is
        // set.
        if (!IsHttpsUrl(url)) {
            return HttpOnlyReply(url);
        }
        if (seams.httpsGet) {
            return seams.httpsGet(url);
        }
        return HttpsGet(url, isStopped, seams.https.value_or(HttpsSeams{}));
    }
};

// "5 minutes ago", "3 hours ago", "2 days ago": how old a kept registry is,
// rounded down, in the largest unit that still reads as a number.
std::string AgeText(std::int64_t seconds) {
    const auto unit = [](std::int64_t count, const char* name) {
        return std::to_string(count) + " " + name + (count == 1 ? "" : "s") + " ago";
    };
    if (seconds < 60) {
        return "less than a minute ago";
    }
    if (seconds < 2 * 60 * 60) {
        return unit(seconds / 60, "minute");
    }
    if (seconds < 2 * 24 * 60 * 60) {
        return unit(seconds / (60 * 60), "hour");
    }
    return unit(seconds / (24 * 60 * 60), "day");
}

// The registry's bootstrap, or the end of the step under the registry's own
// banner when it could not be had.
std::optional<std::shared_ptr<const RdapBootstrap>> Bootstrap(RdapRegistry registry,
                                                              const Fetcher& get, LookupSink& sink,
                                                              RdapStepEnd& end) {
    const BootstrapFetch fetch = GetRdapBootstrap(registry, get);
    // A kept copy is no use when no request can be made: the step ends on
    // the one line that says why.
    if (fetch.reply.outcome == HttpsOutcome::SystemLacksHttps) {
        const std::string url = RdapRegistryUrl(registry);
        end = !WriteBanner(sink, url) ? RdapStepEnd::WindowGone
                                      : Fail(sink, fetch.reply, url, RdapAsked::Bootstrap);
        return std::nullopt;
    }
    if (fetch.bootstrap && fetch.staleSeconds) {
        const std::string line =
            RdapFailureLine(fetch.reply, RdapRegistryUrl(registry), RdapAsked::Bootstrap) +
            "; using the copy kept from " + AgeText(*fetch.staleSeconds);
        if (!AppendOutput(sink, "%s", line.c_str())) {
            end = RdapStepEnd::WindowGone;
            return std::nullopt;
        }
    }
    if (fetch.bootstrap) {
        return fetch.bootstrap;
    }
    const std::string url = RdapRegistryUrl(registry);
    end = !WriteBanner(sink, url) ? RdapStepEnd::WindowGone
                                  : Fail(sink, fetch.reply, url, RdapAsked::Bootstrap);
    return std::nullopt;
}

// A registry holds the names registered with it, not the host names under
// those: a 404 for "www.example.co.uk" says nothing of "example.co.uk", and
// the line says which name to ask for. Where a name is registered is the
// public-suffix list's to say ("city.kawasaki.jp" is one), not its last two
// labels.
std::string NotFoundAtRegistry(const std::string& url, const std::string& host) {
    constexpr std::string_view kDomainPath = "/domain/";
    const std::size_t path = url.rfind(kDomainPath);
    const std::string asked =
        path == std::string::npos ? "" : url.substr(path + kDomainPath.size());
    const std::string registered = RegisteredDomain(asked);
    if (registered.empty() || EqualsIgnoringAsciiCase(registered, asked)) {
        return "Not registered at " + host;
    }
    return "No record of " + OneLine(asked) + " at " + host +
           ": registries hold only registered names; look up " + OneLine(registered);
}

// The failure line in UTF-8. The host may come from a redirect: it is the
// server's text too.
std::string FailureLine(const HttpsReply& reply, const std::string& url, RdapAsked asked) {
    const std::string host = OneLine(reply.host.empty() ? HostOfUrl(url) : reply.host);
    switch (reply.outcome) {
        case HttpsOutcome::TimedOut:
            return "No answer from " + host + " in time";
        case HttpsOutcome::ResolveFailed:
            return "Could not resolve the host name " + host;
        case HttpsOutcome::ConnectFailed:
            return "Could not connect to " + host;
        case HttpsOutcome::NotHttps:
            return host + " offers RDAP only over plain http: not used";
        case HttpsOutcome::CertificateUntrusted:
            return "The certificate of " + host + " is not trusted: not connected";
        case HttpsOutcome::CertificateWrongName:
            return "The certificate of " + host + " is issued to another name: not connected";
        case HttpsOutcome::RedirectNotHttps:
            return host + " redirected to plain http: not followed";
        case HttpsOutcome::TooManyRedirects:
            return "More than " + std::to_string(kHttpsMaxRedirects) +
                   " redirects, the last from " + host + ": not followed";
        case HttpsOutcome::ReceiveFailed:
            return "The connection to " + host + " broke during the reply";
        case HttpsOutcome::TlsHandshakeFailed:
            return "Could not make a secure connection with " + host;
        case HttpsOutcome::TlsVersionUnsupported:
            return "Could not make a secure connection with " + host +
                   ": this version of Windows cannot use TLS 1.2, which " + host + " requires";
        case HttpsOutcome::ClientCertificateAsked:
            return "Could not make a secure connection with " + host +
                   ": the server asks for a certificate";
        case HttpsOutcome::ProxySignInNeeded:
            return "The proxy " + host + " refused the request: sign-in needed";
        case HttpsOutcome::SystemLacksHttps:
            return "RDAP is not available on this system: " + OneLine(reply.lackingDll) +
                   (reply.lackingFunction.empty() ? " is not in the system folder"
                                                  : " lacks " + OneLine(reply.lackingFunction));
        case HttpsOutcome::Canceled:
            return FailureText(LookupFailure::Canceled);
        case HttpsOutcome::TooLarge:
            return "The reply from " + host + " is larger than 1 MiB: not shown";
        case HttpsOutcome::Ok:
            break;
    }
    if (IsSuccess(reply.status)) {
        return asked == RdapAsked::Bootstrap
                   ? "The reply from " + host + " is not an RDAP bootstrap registry"
                   : "The reply from " + host + " is not RDAP JSON";
    }
    if (reply.status == 404 && asked == RdapAsked::RegistryDomain) {
        return NotFoundAtRegistry(url, host);
    }
    std::string words = ServerWords(reply.body);
    if (words.empty()) {
        const char* phrase = StandardPhrase(reply.status);
        words = phrase != nullptr ? phrase : Shortened(OneLine(reply.reason));
    }
    if (words.find_first_not_of(' ') == std::string::npos) {
        words = ClassPhrase(reply.status);
    }
    const std::string line =
        "RDAP error " + std::to_string(reply.status) + " from " + host + ": " + words;
    const bool mayRetry = reply.status == 429 || reply.status == 503;
    return mayRetry ? line + RetryAdvice(reply.retryAfter) : line;
}

}  // namespace

std::string RdapFailureLine(const HttpsReply& reply, const std::string& url, RdapAsked asked) {
    // The line is put together in UTF-8 and converted once, here, after the cuts in Shortened,
    // which count on UTF-8 bytes.
    return ReplyLineToNarrow(FailureLine(reply, url, asked));
}

namespace {

std::optional<std::string> FindBaseUrl(const RdapBootstrap& bootstrap, const RdapTarget& target) {
    if (const auto* name = std::get_if<std::string>(&target.key)) {
        return bootstrap.FindBaseUrl(*name);
    }
    if (const auto* prefix = std::get_if<IpPrefix>(&target.key)) {
        return bootstrap.FindBaseUrl(*prefix);
    }
    // The key is taken to be a number once the other two types are ruled out; std::get throws if
    // it holds something else, so a new key type needs its own branch above.
    return bootstrap.FindBaseUrlForAsNumber(std::get<std::uint32_t>(target.key));
}

}  // namespace

RdapStepEnd RunRdapStep(const RdapStepPlan& plan, LookupSink& sink, const ExchangeSeams& seams,
                        const std::function<bool()>& isStopped) {
    const Fetcher get{isStopped, seams};
    if (isStopped()) {
        return RdapStepEnd::Stopped;
    }
    RdapStepEnd end = RdapStepEnd::Failed;
    const auto bootstrap = Bootstrap(plan.registry, get, sink, end);
    if (!bootstrap) {
        return end;
    }
    const std::optional<std::string> base = FindBaseUrl(**bootstrap, plan.target);
    if (!base) {
        if (!AppendOutput(sink, "No RDAP service is known for %s", plan.target.shown.c_str())) {
            return RdapStepEnd::WindowGone;
        }
        return RdapStepEnd::Failed;
    }

    std::vector<std::string> asked;
    // The registry's facts of the domain, compared with the registrar's
    // when its record follows.
    std::optional<DomainFacts> registryFacts;
    std::string registryHost;
    std::string url = *base + plan.path + plan.target.segment;
    const int records = plan.registrarHop ? kMaxRecords : 1;
    for (int record = 0; record < records; ++record) {
        if (isStopped()) {
            return RdapStepEnd::Stopped;
        }
        if (!WriteBanner(sink, url)) {
            return RdapStepEnd::WindowGone;
        }
        const RdapAsked what = asked.empty() ? plan.firstAsked : RdapAsked::Record;
        asked.push_back(url);
        const HttpsReply reply = get(url);
        if (reply.outcome == HttpsOutcome::Ok &&
            !sink.KeepRdapAnswer(
                RdapAnswer{url, reply.status, reply.contentType, RdapNow(), reply.body})) {
            return RdapStepEnd::WindowGone;
        }
        if (reply.outcome != HttpsOutcome::Ok || !IsSuccess(reply.status)) {
            return Fail(sink, reply, url, what);
        }
        // Parsed once: the lines and the registrar's link come from one tree.
        RdapRendering rendering = RenderRdapReplyUnlessStopped(reply.body, isStopped);
        switch (rendering.end) {
            case RdapRenderEnd::NotRdap:
                return Fail(sink, reply, url, what);
            case RdapRenderEnd::TooLarge:
                if (!AppendOutput(sink, "%s",
                                  ReplyLineToNarrow(
                                      "The reply from " +
                                      OneLine(reply.host.empty() ? HostOfUrl(url) : reply.host) +
                                      " is too large to show")
                                      .c_str())) {
                    return RdapStepEnd::WindowGone;
                }
                return RdapStepEnd::Failed;
            case RdapRenderEnd::Stopped: {
                // None of the reply's lines: the lookup ends as Stop ends a
                // whois exchange.
                HttpsReply canceled;
                canceled.outcome = HttpsOutcome::Canceled;
                canceled.host = reply.host;
                return Fail(sink, canceled, url, what);
            }
            case RdapRenderEnd::Shown:
                break;
        }
        std::vector<std::string> lines = std::move(rendering.reply.lines);
        const std::string host = reply.host.empty() ? HostOfUrl(url) : reply.host;
        if (what == RdapAsked::RegistryDomain) {
            registryFacts = rendering.reply.domainFacts;
            registryHost = host;
        } else if (registryFacts && rendering.reply.domainFacts) {
            InsertAfterKeyFacts(lines, ComparisonLines(*registryFacts, registryHost,
                                                       *rendering.reply.domainFacts, host));
        }
        if (!WriteLines(sink, lines)) {
            return RdapStepEnd::WindowGone;
        }
        const std::optional<std::string>& next = rendering.reply.registrarUrl;
        // A record that links back to one already shown ends the step, as the
        // whois chain does with a server asked before.
        if (!next || std::any_of(asked.begin(), asked.end(), [&next](const std::string& earlier) {
                return EqualsIgnoringAsciiCase(earlier, *next);
            })) {
            break;
        }
        url = *next;
    }
    return RdapStepEnd::Finished;
}
