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
// is missing ("libcurl.so.4: cannot open shared object file: ..."), the
// function where a library lacks one ("...: undefined symbol: curl_x,
// version CURL_4"), else the reason after the module's own name ("invalid
// ELF header").
std::string WhatDlopenLacks(const std::string& file, const char* error) {
    const std::string text = error != nullptr ? error : "an error the loader did not name";
    const std::string kMissing = ": cannot open shared object file";
    const std::size_t missing = text.find(kMissing);
    if (missing != std::string::npos && text.compare(0, missing, file) != 0) {
        return text.substr(0, missing);
    }
    const std::string kUndefined = "undefined symbol: ";
    const std::size_t undefined = text.find(kUndefined);
    if (undefined != std::string::npos) {
        const std::size_t name = undefined + kUndefined.size();
        return text.substr(name, text.find(',', name) - name);
    }
    if (text.compare(0, file.size(), file) == 0 && text.compare(file.size(), 2, ": ") == 0) {
        return text.substr(file.size() + 2);
    }
    return text;
}

}  // namespace

std::vector<std::string> NetworkModuleFiles(const std::string& programFile,
                                            const std::vector<std::string>& searchFolders) {
    std::vector<std::string> files;
    if (programFile.starts_with('/')) {
        const std::string bin = programFile.substr(0, programFile.rfind('/'));
        const std::size_t up = bin.rfind('/');
        const std::string prefix = up == std::string::npos ? "" : bin.substr(0, up);
        files.push_back(prefix + "/lib/tarnby/modules/" + kNetworkModuleFileName);
    }
    for (const std::string& folder : searchFolders) {
        if (!folder.starts_with('/')) continue;
        const bool endsInSlash = folder.ends_with('/');
        files.push_back(folder + (endsInSlash ? "" : "/") + kNetworkModuleFileName);
    }
    return files;
}

std::vector<std::string> ProgramSearchFolders() {
    std::vector<std::string> folders;
    void* program = dlopen(nullptr, RTLD_LAZY);
    if (program == nullptr) return folders;
    Dl_serinfo size{};
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        // dlinfo fills in the list and the names it points at in one block.
        std::vector<Dl_serinfo> block(size.dls_size / sizeof(Dl_serinfo) + 1);
        Dl_serinfo* info = block.data();
        info->dls_size = size.dls_size;
        info->dls_cnt = size.dls_cnt;
        if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) == 0 &&
            dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
            for (unsigned int i = 0; i < info->dls_cnt; ++i) {
                folders.emplace_back(info->dls_serpath[i].dls_name);
            }
        }
    }
    dlclose(program);
    return folders;
}

NetworkModuleLoad LoadNetworkModule(const std::vector<std::string>& files) {
    NetworkModuleLoad load;
    for (const std::string& file : files) {
        if (!IsThere(file)) continue;
        // RTLD_NOW: a library the module needs that lacks a function is found
        // here, not at the first call.
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            load.where = file;
            load.what = WhatDlopenLacks(file, dlerror());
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
    static const NetworkModuleLoad load =
        LoadNetworkModule(NetworkModuleFiles(ProgramFile(), ProgramSearchFolders()));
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
