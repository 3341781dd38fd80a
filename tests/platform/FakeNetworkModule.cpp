// Modules that the loader must refuse, each built from this file with one of
// the definitions below: it must say what the module lacks and hand no calls
// on.
#include "platform/core/NetworkModule.h"

#if defined(TARNBY_FAKE_MODULE_NO_ENTRY)
// A library of the right name that is no network module at all.
extern "C" __attribute__((visibility("default"))) int TarnbyNotTheEntry() {
    return 0;
}
#elif defined(TARNBY_FAKE_MODULE_OTHER_VERSION)
// A module of another build, whose calls may take other arguments.
extern "C" __attribute__((visibility("default"))) const NetworkModuleCalls* TarnbyNetworkModule() {
    static const NetworkModuleCalls calls = {
        kNetworkModuleVersion + 1, sizeof(NetworkModuleCalls), nullptr, nullptr, nullptr, nullptr};
    return &calls;
}
#elif defined(TARNBY_FAKE_MODULE_NEEDS_LIBRARY)
// A module whose library is not where the loader looks: as a module whose
// libcurl was removed.
int TarnbyGoneLibraryCall();
extern "C" __attribute__((visibility("default"))) const NetworkModuleCalls* TarnbyNetworkModule() {
    static const NetworkModuleCalls calls = {
        TarnbyGoneLibraryCall(), sizeof(NetworkModuleCalls), nullptr, nullptr, nullptr, nullptr};
    return &calls;
}
#elif defined(TARNBY_FAKE_MODULE_LACKS_FUNCTION)
// A module whose libraries lack a function it calls: as a libcurl older
// than the one it was built with. Found when the module is loaded.
extern "C" int TarnbyFunctionNobodyHas();
extern "C" __attribute__((visibility("default"))) const NetworkModuleCalls* TarnbyNetworkModule() {
    static const NetworkModuleCalls calls = {
        TarnbyFunctionNobodyHas(), sizeof(NetworkModuleCalls), nullptr, nullptr, nullptr, nullptr};
    return &calls;
}
#elif defined(TARNBY_FAKE_GONE_LIBRARY)
__attribute__((visibility("default"))) int TarnbyGoneLibraryCall() {
    return 0;
}
#endif
