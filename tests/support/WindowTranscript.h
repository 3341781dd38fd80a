// What the window's output box holds after a lookup against the tests'
// loopback servers, for the window tests of either backend.
#pragma once

#include <settings/BuildSettings.h>

#include <string>

#include "BoxLines.h"
#include "ReplyLines.h"

inline const std::string kRoot = kRootWhoisServer;
inline const std::string kRegistry = kRegistryWhoisServer;

// The four banner lines of one pass, as the box holds them.
inline std::string Banner(const std::string& server) {
    return BoxText(BannerLines(server));
}

// A reply as the box holds it: one line per line feed-ended piece and the
// piece after, each followed by "\r\n".
inline std::string Shown(const std::string& reply) {
    return BoxText(ReplyLines(reply));
}
