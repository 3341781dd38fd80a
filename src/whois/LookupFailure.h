// Why one whois exchange failed, as stored in WhoisClient::failure.
#pragma once

struct LookupFailure {
    static constexpr int Timeout = 100;       // no end of the reply within the time limit
    static constexpr int SocketError = 101;   // no connection to any address of the server
    static constexpr int ReceiveError = 102;  // reading the reply failed
    static constexpr int Canceled = 103;      // a stop was found while connecting or receiving
};
