// One whois exchange: connect, send the query line, read until the server
// closes, look for a referral. Every wait is cut into short slices so that a
// stop takes effect within one slice and a silent server costs no CPU.
#include <settings/BuildSettings.h>

#include <algorithm>
#include <cstring>

#include "platform/core/TickCount.h"
#include "whois/AsciiText.h"
#include "whois/LookupFailure.h"
#include "whois/Referral.h"
#include "whois/ResolveWhoisHost.h"
#include "whois/StopSignal.h"
#include "whois/WhoisClient.h"

namespace {

// A reply still coming this long after the receive phase began is cut off.
constexpr std::uint32_t kReceiveLimitMs = 8000;

// Longest single wait; bounds how late a stop is noticed.
constexpr int kWaitSliceMs = 40;

// One read takes at most this much.
constexpr std::size_t kReceiveChunk = 255;

// The reply must leave room for its terminating zero byte.
constexpr std::size_t kMaxReplyBytes = kReplyBufferSize - 1;

}  // namespace

bool WhoisClient::IsStopped() const {
    return IsStopRequested() || (cancelTest && cancelTest());
}

std::uint32_t WhoisClient::Now() const {
    return seams.tick ? seams.tick() : GetTickCount32();
}

void WhoisClient::Fail(int code) {
    failed = true;
    failure = code;
}

// Tries the server's addresses in order until one accepts. Leaves `sock`
// open on success; sets the failure otherwise.
void WhoisClient::Connect() {
    const std::optional<AddressList> addresses =
        seams.resolve ? seams.resolve(server) : ResolveWhoisHost(server.c_str());
    if (addresses) {
        for (const SocketAddress& address : *addresses) {
            if (IsStopped()) {
                Fail(LookupFailure::Canceled);
                return;
            }
            Socket candidate = OpenNonBlockingSocket(address);
            ConnectProgress progress = StartConnect(candidate, address);
            // The give-up clock starts only if the handshake has to be waited for.
            bool timing = false;
            std::uint32_t start = 0;
            while (progress == ConnectProgress::Pending) {
                progress = WaitConnected(candidate, kWaitSliceMs);
                if (progress != ConnectProgress::Pending) {
                    break;
                }
                if (IsStopped()) {
                    Fail(LookupFailure::Canceled);
                    return;
                }
                if (!timing) {
                    timing = true;
                    start = Now();
                } else if (TicksBetween(start, Now()) > connectGiveUpMs) {
                    progress = ConnectProgress::Failed;
                    connectTimedOut = true;
                }
            }
            if (progress == ConnectProgress::Connected) {
                sock = std::move(candidate);
                return;
            }
        }
    }
    Fail(LookupFailure::SocketError);
}

// Keyword, query and line end go out as three sends; what did not go out
// shows itself, if at all, in the reply.
void WhoisClient::SendRequest() {
    if (EqualsIgnoringAsciiCase(server, kRegistryWhoisServer)) {
        const std::string_view keyword = KindKeyword(queryType);
        if (!keyword.empty()) {
            SendBytes(sock, keyword.data(), keyword.size());
        }
    }
    SendBytes(sock, query.data(), query.size());
    SendBytes(sock, "\r\n", 2);
}

// Reads until the server closes, the buffer is full, the time limit passes,
// a stop is found or the connection fails.
void WhoisClient::ReceiveReply() {
    reply.fill('\0');
    std::size_t count = 0;
    const std::uint32_t start = Now();
    while (count < kMaxReplyBytes) {
        if (IsStopped()) {
            Fail(LookupFailure::Canceled);
            return;
        }
        const std::size_t room = std::min(kReceiveChunk, kMaxReplyBytes - count);
        const ReceiveResult got = ReceiveBytes(sock, reply.data() + count, room);
        switch (got.status) {
            case ReceiveStatus::Data:
                count += got.bytes;
                break;
            case ReceiveStatus::Closed:
                bytesReceived = static_cast<std::int32_t>(count);
                return;
            case ReceiveStatus::NoData:
                // The limit counts from the start of the phase and is tested only
                // here, so a steady trickle of data is cut off all the same.
                if (TicksBetween(start, Now()) > kReceiveLimitMs) {
                    Fail(LookupFailure::Timeout);
                    return;
                }
                WaitReadable(sock, kWaitSliceMs);
                break;
            case ReceiveStatus::Error:
                Fail(LookupFailure::ReceiveError);
                return;
        }
    }
    // A full buffer: what arrived is the reply.
    bytesReceived = static_cast<std::int32_t>(count);
}

void WhoisClient::RecordReferral() {
    std::string_view text(reply.data(), std::strlen(reply.data()));
    // A text that fills the buffer was cut off where the buffer ended, so its
    // last line may be missing its end: a host read from it could be the
    // first letters of another name. That line counts as not received.
    if (text.size() == kMaxReplyBytes) {
        const std::size_t lastLineFeed = text.rfind('\n');
        text = text.substr(0, lastLineFeed == std::string_view::npos ? 0 : lastLineFeed + 1);
    }
    const std::optional<std::string_view> host = FindReferralHost(text);
    if (!host) {
        return;
    }
    referralHost.fill('\0');
    std::copy(host->begin(), host->end(), referralHost.begin());
    server.assign(*host);
    hasReferral = true;
}

int WhoisClient::Exchange() {
    hasReferral = false;
    bytesReceived = 0;
    failed = false;
    connectTimedOut = false;

    Connect();
    if (!failed) {
        SendRequest();
        ReceiveReply();
    }
    if (!failed) {
        RecordReferral();
    }
    sock.Close();
    return failed ? 1 : 0;
}
