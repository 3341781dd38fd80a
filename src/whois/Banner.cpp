/*
 * Writes the banner as four separate appends; the first one refused stops the rest, so a banner
 * can stay incomplete.
 */
#include "whois/Banner.h"

#include "whois/AppendOutput.h"

namespace {

constexpr char kBannerRule[] = "############################################";

}  // namespace

bool WriteBanner(LookupSink& sink, const std::string& server) {
    return AppendOutput(sink, "%s", "") && AppendOutput(sink, "%s", kBannerRule) &&
           AppendOutput(sink, "\tResult from server: %s", server.c_str()) &&
           AppendOutput(sink, "%s", kBannerRule);
}
