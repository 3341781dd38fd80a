#include "whois/WhoisClient.h"

#include <settings/BuildSettings.h>

#include <utility>

#include "whois/QueryType.h"

bool IsDefaultServer(const std::string& server) {
    return server == "default server";
}

void WhoisClient::Setup(std::string newQuery, int newQueryType, std::string newServer,
                        int newRecursive) {
    queryType = newQueryType;
    server = std::move(newServer);
    query = std::move(newQuery);
    recursive = newRecursive;
    hasReferral = true;

    switch (queryType) {
        case QueryType::Domain:
        case QueryType::Ip:
        case QueryType::Raw:
            if (IsDefaultServer(server) || server.empty()) {
                server = kRootWhoisServer;
            }
            break;
        case QueryType::NameServer:
        case QueryType::Registrar:
            // Only the registry answers these, and its answer is final.
            server = kRegistryWhoisServer;
            recursive = 0;
            break;
        default:
            break;
    }
}

std::string_view KindKeyword(int kind) {
    switch (kind) {
        case QueryType::Domain:
            return "domain ";
        case QueryType::NameServer:
            return "nameserver ";
        case QueryType::Registrar:
            return "registrar ";
        default:
            return {};
    }
}
