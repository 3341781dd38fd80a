// The worker of one lookup: walks the referral chain from server to server,
// writing a banner and the reply of each into the window, goes on over RDAP
// when port 43 has no data about a domain or an address, and ends in one of
// three ways (failed, canceled, finished).
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/NetworkSession.h"
#include "whois/AppendOutput.h"
#include "whois/AsciiText.h"
#include "whois/Banner.h"
#include "whois/FailureText.h"
#include "whois/LookupFailure.h"
#include "whois/LookupJob.h"
#include "whois/QueryType.h"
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

// A domain or address lookup from the root, following referrals, may go on
// over RDAP when port 43 gives no data.
bool MayUseRdap(const LookupRequest& request) {
    return request.mayUseRdap &&
           (request.queryType == QueryType::Domain || request.queryType == QueryType::Ip) &&
           request.recursive != 0 && (IsDefaultServer(request.server) || request.server.empty());
}

// Failures that say a server is gone, not that the user stopped.
bool IsServerGone(int failure) {
    return failure == LookupFailure::SocketError || failure == LookupFailure::Timeout ||
           failure == LookupFailure::ReceiveError;
}

// Runs the lookup. Every sink call is checked: once the window takes nothing
// more from this lookup, the worker returns without touching it again.
void RunLookup(const LookupRequest& request, LookupSink& sink, const ExchangeSeams& seams) {
    WhoisClient client;
    client.Setup(request.query, request.queryType, request.server, request.recursive);
    client.seams = seams;
    client.cancelTest = [&sink] { return sink.IsCanceled(); };
    const auto isStopped = [&sink] { return IsStopRequested() || sink.IsCanceled(); };

    const bool mayUseRdap = MayUseRdap(request);
    bool useRdap = false;
    std::vector<std::string> asked;
    while (asked.empty() || (client.hasReferral && client.recursive != 0)) {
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
            if (mayUseRdap && IsServerGone(client.failure)) {
                useRdap = true;
                break;
            }
            sink.SetIdle();
            return;
        }
        if (!RenderReply(client.reply.data(), sink)) {
            return;
        }
        // The root names no whois server for the name's TLD.
        if (mayUseRdap && request.queryType == QueryType::Domain && asked.size() == 1 &&
            !client.hasReferral) {
            useRdap = true;
            break;
        }
        if (client.hasReferral && WasAsked(asked, client.server)) {
            break;  // as if the reply had named no further server
        }
    }

    if (useRdap) {
        const RdapStepEnd end = request.queryType == QueryType::Ip
                                    ? RunRdapIpStep(client.query, sink, seams, isStopped)
                                    : RunRdapStep(client.query, sink, seams, isStopped);
        switch (end) {
            case RdapStepEnd::Finished:
            case RdapStepEnd::Stopped:
                break;  // ends as a whois chain ends
            case RdapStepEnd::Failed:
            case RdapStepEnd::Canceled:
                sink.SetIdle();
                return;
            case RdapStepEnd::WindowGone:
                return;
        }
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
