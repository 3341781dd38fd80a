// The worker of one lookup: walks the referral chain from server to server,
// writing a banner and the reply of each into the window, goes on over RDAP
// where the lookup plan says port 43 has left it without data, and ends in
// one of three ways (failed, canceled, finished).
#include <settings/BuildSettings.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/NetworkSession.h"
#include "platform/core/TickCount.h"
#include "whois/AppendOutput.h"
#include "whois/AsciiText.h"
#include "whois/Banner.h"
#include "whois/DroppedPorts.h"
#include "whois/FailureText.h"
#include "whois/LookupFailure.h"
#include "whois/LookupJob.h"
#include "whois/LookupPlan.h"
#include "whois/Referral.h"
#include "whois/RenderReply.h"
#include "whois/StopSignal.h"
#include "whois/WhoisClient.h"
#include "whois/rdap/RdapLookup.h"

namespace {

// Servers registrars and registries name themselves, or refer back up the
// chain; asking one of them again would go round for ever.
bool WasAsked(const std::vector<std::string>& asked, const std::string& server) {
    return std::any_of(asked.begin(), asked.end(), [&](const std::string& earlier) {
        return EqualsIgnoringAsciiCase(earlier, server);
    });
}

// The most port-43 servers one lookup asks. Real chains have at most four
// (root, registry, registrar, and a reseller at times); a server that hands
// on to ever new names must not keep a lookup going without end. RDAP steps
// are not counted: the lookup's plan bounds them.
constexpr unsigned kMaxChainServers = 10;

// RDAP goes on where port 43 gives no data only for a lookup from the
// default server that follows referrals; the plan says when for each kind.
unsigned RdapWhenFor(const LookupRequest& request, const LookupPlanRow* plan) {
    const bool mayUseRdap = request.mayUseRdap && request.recursive != 0 &&
                            (IsDefaultServer(request.server) || request.server.empty());
    return mayUseRdap && plan != nullptr ? plan->rdapWhen : RdapWhen::Never;
}

// Failures that say a server is gone, not that the user stopped.
bool IsServerGone(int failure) {
    return failure == LookupFailure::SocketError || failure == LookupFailure::Timeout ||
           failure == LookupFailure::ReceiveError;
}

// A failure that came of waiting out a limit, at the connect or for the
// reply: the wait is what meeting the server again would cost.
bool TimedOut(const WhoisClient& client) {
    return client.failure == LookupFailure::Timeout ||
           (client.failure == LookupFailure::SocketError && client.connectTimedOut);
}

std::uint32_t Now(const ExchangeSeams& seams) {
    return seams.tick ? seams.tick() : GetTickCount32();
}

// The line that sends the lookup straight to RDAP when its first server's
// port 43 timed out a short while ago in this run; nullopt where the chain
// should begin as usual, RDAP having nothing to ask for the query among
// those.
std::optional<std::string> DroppedPortShortcut(unsigned rdapWhen, const WhoisClient& client) {
    if ((rdapWhen & RdapWhen::ServerGone) == 0) {
        return std::nullopt;
    }
    std::optional<std::string> line =
        DroppedPortLine(client.server, [&client] { return Now(client.seams); });
    if (line && !PlanRdap(client.queryType, client.query).step) {
        return std::nullopt;
    }
    return line;
}

// Whether a reply that names no further server leaves the lookup
// empty-handed, so RDAP takes over: the root's reply, or the com/net
// registry's thin record of a domain whose registrar has no whois server.
bool EndsEmptyHanded(unsigned rdapWhen, const std::vector<std::string>& asked,
                     const WhoisClient& client) {
    if ((rdapWhen & RdapWhen::RootNamesNoServer) != 0 && asked.size() == 1) {
        return true;
    }
    return (rdapWhen & RdapWhen::NoRegistrarServer) != 0 && asked.size() > 1 &&
           EqualsIgnoringAsciiCase(asked.back(), kRegistryWhoisServer) &&
           IsDomainRecord(client.reply.data());
}

// Goes on over RDAP as the plan says for the query. Returns false once the
// lookup has ended (failed, canceled, or the window gone).
bool RunRdap(const WhoisClient& client, LookupSink& sink, const ExchangeSeams& seams,
             const std::function<bool()>& isStopped) {
    const RdapDecision decision = PlanRdap(client.queryType, client.query);
    if (!decision.step) {
        if (AppendOutput(sink, "%s", decision.notAsked.c_str())) {
            sink.SetIdle();
        }
        return false;
    }
    switch (RunRdapStep(*decision.step, sink, seams, isStopped)) {
        case RdapStepEnd::Finished:
        case RdapStepEnd::Stopped:
            return true;  // ends as a whois chain ends
        case RdapStepEnd::Failed:
        case RdapStepEnd::Canceled:
            sink.SetIdle();
            return false;
        case RdapStepEnd::WindowGone:
            break;
    }
    return false;
}

// Runs the lookup. Every sink call is checked: once the window takes nothing
// more from this lookup, the worker returns without touching it again.
void RunLookup(const LookupRequest& request, LookupSink& sink, const ExchangeSeams& seams) {
    WhoisClient client;
    client.Setup(request.query, request.queryType, request.server, request.recursive);
    client.seams = seams;
    client.cancelTest = [&sink] { return sink.IsCanceled(); };
    const auto isStopped = [&sink] { return IsStopRequested() || sink.IsCanceled(); };

    const unsigned rdapWhen = RdapWhenFor(request, WhoisPlanFor(request.queryType));
    if ((rdapWhen & RdapWhen::ServerGone) != 0) {
        client.connectGiveUpMs = kConnectGiveUpBeforeRdapMs;
    }
    bool useRdap = false;
    if (!isStopped()) {
        if (const std::optional<std::string> line = DroppedPortShortcut(rdapWhen, client)) {
            if (!AppendOutput(sink, "%s", line->c_str())) {
                return;
            }
            useRdap = true;
        }
    }
    std::vector<std::string> asked;
    while (!useRdap && (asked.empty() || (client.hasReferral && client.recursive != 0))) {
        if (isStopped()) {
            break;
        }
        if (!WriteBanner(sink, client.server)) {
            return;
        }
        asked.push_back(client.server);
        if (client.Exchange() != 0) {
            if (!AppendOutput(sink, "%s", FailureText(client.failure))) {
                return;
            }
            // A server whose port 43 is gone, the root's included where a
            // network blocks port 43: its failure line stays, and RDAP may
            // still have the data.
            if ((rdapWhen & RdapWhen::ServerGone) != 0 && IsServerGone(client.failure)) {
                if (TimedOut(client)) {
                    RememberDroppedPort(asked.back(), Now(seams));
                }
                useRdap = true;
                break;
            }
            sink.SetIdle();
            return;
        }
        if (!RenderReply(client.reply.data(), sink)) {
            return;
        }
        if (!client.hasReferral && EndsEmptyHanded(rdapWhen, asked, client)) {
            useRdap = true;
            break;
        }
        if (client.hasReferral && WasAsked(asked, client.server)) {
            break;  // as if the reply had named no further server
        }
        if (client.hasReferral && client.recursive != 0 && asked.size() >= kMaxChainServers) {
            // Ends as a chain whose last reply names no further server.
            if (!AppendOutput(sink, "Referral chain longer than %u servers: not followed further",
                              kMaxChainServers)) {
                return;
            }
            break;
        }
    }

    if (useRdap && !RunRdap(client, sink, seams, isStopped)) {
        return;
    }

    const bool ended =
        isStopped() ? AppendOutput(sink, "%s", "\r\n\r\nUser canceled") : sink.ShowFinished();
    if (ended) {
        sink.SetIdle();
    }
}

}  // namespace

unsigned LookupWorker(void* param) {
    const std::unique_ptr<LookupJob> job(static_cast<LookupJob*>(param));
    // The sink stays alive for the whole lookup even if the window lets go of it.
    const std::shared_ptr<LookupSink> sink = job->sink;
    // Sockets are this thread's own: it starts the socket library for itself
    // rather than relying on whoever started the process.
    const NetworkSession network;
    RunLookup(job->request, *sink, job->seams);
    return 0;
}
