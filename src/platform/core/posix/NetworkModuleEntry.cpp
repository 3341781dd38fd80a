// The network module's entry: the table of the calls it serves, the same
// functions that a program linked with the libraries would call directly.
#include "platform/core/NetworkModule.h"
#include "platform/core/PublicSuffix.h"

namespace {

HttpsReply Get(const std::string& url, const std::function<bool()>& isStopped,
               const HttpsSeams& seams) {
    return HttpsGet(url, isStopped, seams);
}

constexpr NetworkModuleCalls kCalls = {
    kNetworkModuleVersion, sizeof(NetworkModuleCalls), &Get,
    &DomainToAscii,        &RegisteredDomain,          &UsePublicSuffixListFile,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const NetworkModuleCalls* TarnbyNetworkModule() {
    return &kCalls;
}
