// Sends chosen server names to loopback test servers, through the exchange's
// resolver seam. Names it does not know resolve as in the program.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "FakeWhoisServer.h"
#include "whois/ExchangeSeams.h"
#include "whois/ResolveWhoisHost.h"

class LoopbackRoutes {
  public:
    LoopbackRoutes& Route(const std::string& server, AddressList addresses) {
        (*m_routes)[server] = std::move(addresses);
        return *this;
    }
    LoopbackRoutes& Route(const std::string& server, const FakeWhoisServer& to) {
        return Route(server, AddressList{to.Endpoint()});
    }

    // The resolver for ExchangeSeams::resolve. Server names are matched byte
    // for byte, so a name the engine altered would miss its route.
    std::function<std::optional<AddressList>(const std::string&)> Resolver() const {
        return [routes = m_routes](const std::string& server) -> std::optional<AddressList> {
            const auto found = routes->find(server);
            if (found != routes->end()) {
                return found->second;
            }
            return ResolveWhoisHost(server.c_str());
        };
    }

  private:
    std::shared_ptr<std::map<std::string, AddressList>> m_routes =
        std::make_shared<std::map<std::string, AddressList>>();
};
