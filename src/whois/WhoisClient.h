// The engine object of one lookup: the request, the server the next exchange
// contacts, the socket of the exchange under way, and the last reply with its
// outcome. Made by the worker on its own thread and touched by no other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Socket.h"
#include "whois/ExchangeSeams.h"

// Room for the reply and its terminating zero byte.
inline constexpr std::size_t kReplyBufferSize = 65535;

// How long one address may take to accept a connection before the next is
// tried: about what a connect to a silent address took on the systems the
// program was first written for.
inline constexpr std::uint32_t kConnectGiveUpMs = 20000;

// The same where RDAP takes over when the server is gone: a network that
// drops port 43 should cost seconds, not a minute, before the answer comes
// over HTTPS. Long enough for the handshake's second retry (sent 3 s after
// the first on Linux and Windows) to be answered.
inline constexpr std::uint32_t kConnectGiveUpBeforeRdapMs = 4000;

struct WhoisClient {
    WhoisClient() = default;
    WhoisClient(const WhoisClient&) = delete;
    WhoisClient& operator=(const WhoisClient&) = delete;

    // Stores the request and picks the first server by the kind of query.
    void Setup(std::string query, int queryType, std::string server, int recursive);

    // One exchange with `server`: resolve, connect, send the query line, read
    // the reply until the server closes, look for a referral. Returns 0 on
    // success; non-zero with `failed` and `failure` set otherwise.
    int Exchange();

    // Looks in `reply`, up to its first zero byte, for a referral and, when
    // there is one, records it in `referralHost`, `server` and `hasReferral`.
    // When the text fills the buffer, its last line may be cut and is left
    // out of the search.
    // Exchange calls it after every complete reply; it is public so that the
    // fuzz target can hand the client any bytes without a server.
    void RecordReferral();

    Socket sock;                                       // open only inside Exchange
    std::int32_t bytesReceived = 0;                    // bytes of the last reply; 0 after a failure
    std::array<char, 255> referralHost{};              // host of the last referral, zero-terminated
    bool hasReferral = false;                          // the last reply named a further server
    std::string server;                                // server of the next exchange
    std::int32_t queryType = 0;                        // a QueryType code
    std::int32_t recursive = 0;                        // non-zero: follow referrals
    std::uint32_t connectGiveUpMs = kConnectGiveUpMs;  // per address
    std::string query;                                 // sent byte for byte
    bool failed = false;
    std::int32_t failure = 0;  // a LookupFailure code while failed
    // The last exchange gave up at least one address that never finished the
    // handshake: the wait, not an answer, ended it.
    bool connectTimedOut = false;
    std::array<char, kReplyBufferSize> reply{};  // the last reply, zero-terminated

    // A stop test of the caller's, asked wherever the stop signal is: a lookup
    // the user stopped stays stopped even after a newer lookup has reset the
    // shared signal. Empty: the stop signal alone decides.
    std::function<bool()> cancelTest;

    ExchangeSeams seams;

  private:
    bool IsStopped() const;
    std::uint32_t Now() const;
    void Fail(int code);
    void Connect();
    void SendRequest();
    void ReceiveReply();
};

// True exactly for the placeholder text "default server", nothing more or
// less, in this case.
bool IsDefaultServer(const std::string& server);

// The keyword sent in front of the query to the com/net registry's server.
std::string_view KindKeyword(int queryType);
