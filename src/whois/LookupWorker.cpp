// The worker of one lookup: walks the referral chain from server to server,
// writing a banner and the reply of each into the window, and ends in one of
// three ways (failed, canceled, finished).
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/NetworkSession.h"
#include "whois/AppendOutput.h"
#include "whois/AsciiText.h"
#include "whois/FailureText.h"
#include "whois/LookupJob.h"
#include "whois/RenderReply.h"
#include "whois/StopSignal.h"
#include "whois/WhoisClient.h"

namespace {

constexpr char kBannerRule[] = "############################################";

bool WriteBanner(LookupSink& sink, const std::string& server) {
    return AppendOutput(sink, "%s", "") && AppendOutput(sink, "%s", kBannerRule) &&
           AppendOutput(sink, "\tResult from server: %s", server.c_str()) &&
           AppendOutput(sink, "%s", kBannerRule);
}

// Servers registrars and registries name themselves, or refer back up the
// chain; asking one of them again would go round for ever.
bool WasAsked(const std::vector<std::string>& asked, const std::string& server) {
    return std::any_of(asked.begin(), asked.end(), [&](const std::string& earlier) {
        return EqualsIgnoringAsciiCase(earlier, server);
    });
}

// Runs the lookup. Every sink call is checked: once the window takes nothing
// more from this lookup, the worker returns without touching it again.
void RunLookup(const LookupRequest& request, LookupSink& sink, const ExchangeSeams& seams) {
    WhoisClient client;
    client.Setup(request.query, request.queryType, request.server, request.recursive);
    client.seams = seams;
    client.cancelTest = [&sink] { return sink.IsCanceled(); };
    const auto isStopped = [&sink] { return IsStopRequested() || sink.IsCanceled(); };

    std::vector<std::string> asked;
    bool firstPass = true;
    while (firstPass || (client.hasReferral && client.recursive != 0)) {
        firstPass = false;
        if (isStopped()) {
            break;
        }
        if (!WriteBanner(sink, client.server)) {
            return;
        }
        asked.push_back(client.server);
        if (client.Exchange() != 0) {
            if (AppendOutput(sink, "%s", FailureText(client.failure))) {
                sink.SetIdle();
            }
            return;
        }
        if (!RenderReply(client.reply.data(), sink)) {
            return;
        }
        if (client.hasReferral && WasAsked(asked, client.server)) {
            break;  // as if the reply had named no further server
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
