// The ways a lookup's first server can fail once its name is looked up, each
// with the text the box shows for it: for the worker's tests and the
// window's alike.
#pragma once

#include <functional>
#include <string>

#include "FailureServers.h"
#include "FakeClock.h"
#include "whois/ExchangeSeams.h"

struct FailureCase {
    const char* name;
    // The failing server's addresses: none, or one of `servers`.
    std::function<AddressList(const FailureServers& servers)> addresses;
    // Whether the time limit is past at the first receive attempt that finds
    // nothing, so a silent server fails at once instead of after 8 s.
    bool limitPastAtOnce;
    std::string text;

    // Sends the failing server's name where the case says, through `seams`
    // (Routes: the tests' LoopbackRoutes).
    template <typename Routes>
    void Arrange(const std::string& server, Routes& routes, ExchangeSeams& seams,
                 const FailureServers& servers) const {
        routes.Route(server, addresses(servers));
        seams.resolve = routes.Resolver();
        if (limitPastAtOnce) {
            seams.tick = JumpingClock(0, 9000);
        }
    }
};

inline const FailureCase kFailureCases[] = {
    {"NoAddress", [](const FailureServers&) { return AddressList{}; }, false, "Error socket!"},
    {"Refused", [](const FailureServers& s) { return AddressList{s.refusing.Endpoint()}; }, false,
     "Error socket!"},
    {"Reset", [](const FailureServers& s) { return AddressList{s.resetting.Endpoint()}; }, false,
     "Receive Error!"},
    {"Silent", [](const FailureServers& s) { return AddressList{s.silent.Endpoint()}; }, true,
     "Time out!"},
};
