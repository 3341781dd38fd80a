// The program's side of the network module: finds and loads it on the first
// call that needs it, and hands each call on. What the module cannot do when
// it is missing or broken ends in the caller's own failure path, with one
// line that says which file lacks what, never a crash.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/core/NetworkModule.h"
#include "platform/core/PublicSuffix.h"

namespace {

bool IsThere(const std::string& file) {
    struct stat status {};
    return stat(file.c_str(), &status) == 0;
}

std::string ProgramFile() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
    path.resize(static_cast<std::size_t>(length));
    return path;
}

// dlerror's text, as what the module lacks: the library it needs where one
// is missing ("libcurl-gnutls.so.4: cannot open shared object file: ..."),
// else the reason after the module's own name ("invalid ELF header").
std::string WhatDlopenLacks(const std::string& file, const char* error) {
    const std::string text = error != nullptr ? error : "an error the loader did not name";
    const std::string kMissing = ": cannot open shared object file";
    const std::size_t missing = text.find(kMissing);
    if (missing != std::string::npos && text.compare(0, missing, file) != 0) {
        return text.substr(0, missing);
    }
    if (text.compare(0, file.size(), file) == 0 && text.compare(file.size(), 2, ": ") == 0) {
        return text.substr(file.size() + 2);
    }
    return text;
}

}  // namespace

std::vector<std::string> NetworkModuleFiles(const std::string& programFile) {
    std::vector<std::string> files;
    // Only from an absolute name: a path relative to the working folder
    // would load whatever module that folder holds.
    if (programFile.starts_with('/')) {
        const std::string bin = programFile.substr(0, programFile.rfind('/'));
        const std::size_t up = bin.rfind('/');
        const std::string prefix = up == std::string::npos ? "" : bin.substr(0, up);
        files.push_back(prefix + "/lib/tarnby/modules/" + kNetworkModuleFileName);
    }
    files.push_back(kNetworkModuleFileName);
    return files;
}

NetworkModuleLoad LoadNetworkModule(const std::vector<std::string>& files) {
    NetworkModuleLoad load;
    for (const std::string& file : files) {
        const bool byPath = file.find('/') != std::string::npos;
        if (byPath && !IsThere(file)) continue;
        // RTLD_NOW: a library the module needs that lacks a function is found
        // here, not at the first call.
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* error = dlerror();
            // A bare name the run path does not lead to: not there either.
            const std::string text = error != nullptr ? error : "";
            if (!byPath && text.starts_with(file + ": cannot open shared object file")) continue;
            load.where = file;
            load.what = WhatDlopenLacks(file, error);
            return load;
        }
        const auto entry =
            reinterpret_cast<NetworkModuleEntryFunction>(dlsym(module, kNetworkModuleEntry));
        const NetworkModuleCalls* calls = entry != nullptr ? entry() : nullptr;
        if (calls == nullptr || calls->version != kNetworkModuleVersion ||
            calls->size != sizeof(NetworkModuleCalls)) {
            load.where = file;
            load.what = std::string(kNetworkModuleEntry) + " of version " +
                        std::to_string(kNetworkModuleVersion);
            return load;
        }
        load.calls = calls;
        return load;
    }
    load.where = "this installation";
    load.what = files.empty() ? kNetworkModuleFileName : files.front();
    return load;
}

const NetworkModuleLoad& NetworkModule() {
    static const NetworkModuleLoad load = LoadNetworkModule(NetworkModuleFiles(ProgramFile()));
    return load;
}

HttpsReply HttpsGet(const std::string& url, const std::function<bool()>& isStopped,
                    const HttpsSeams& seams) {
    const NetworkModuleLoad& module = NetworkModule();
    if (module.calls != nullptr) return module.calls->httpsGet(url, isStopped, seams);
    HttpsReply reply;
    reply.outcome = HttpsOutcome::SystemLacksHttps;
    reply.lackingDll = module.where;
    reply.lackingFunction = module.what;
    return reply;
}

IdnConversion DomainToAscii(std::wstring_view name) {
    const NetworkModuleLoad& module = NetworkModule();
    if (module.calls != nullptr) return module.calls->domainToAscii(name);
    IdnConversion conversion;
    conversion.reason = module.where + " lacks " + module.what;
    return conversion;
}

// Without the module there is no list: no name is known to be registered.
std::string RegisteredDomain(std::string_view host) {
    const NetworkModuleLoad& module = NetworkModule();
    return module.calls != nullptr ? module.calls->registeredDomain(host) : std::string();
}

bool UsePublicSuffixListFile(const std::string& path) {
    const NetworkModuleLoad& module = NetworkModule();
    return module.calls != nullptr && module.calls->usePublicSuffixListFile(path);
}
