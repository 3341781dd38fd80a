// The registered domain through libpsl and the system's list (Debian's
// publicsuffix package, which libpsl reads where it is newer than the list
// built into the library).
#include "platform/core/PublicSuffix.h"

#include <libpsl.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/PublicSuffixRules.h"

namespace {

std::mutex listLock;
// The tests' lists, the last one in use. None is freed before the end, since
// a lookup on another thread may still read the one a test replaced.
std::vector<std::unique_ptr<psl_ctx_t, void (*)(psl_ctx_t*)>> fileLists;
const psl_ctx_t* fileList = nullptr;

const psl_ctx_t* CurrentList() {
    {
        const std::lock_guard<std::mutex> hold(listLock);
        if (fileList != nullptr) {
            return fileList;
        }
    }
    static const psl_ctx_t* const systemList = psl_latest(nullptr);
    return systemList;
}

bool IsRegistryPublicSuffix(const psl_ctx_t* list, const std::string& name) {
    return psl_is_public_suffix2(list, name.c_str(), PSL_TYPE_ICANN) != 0;
}

}  // namespace

std::string RegisteredDomain(std::string_view host) {
    const std::string key = PublicSuffixHostKey(host);
    const psl_ctx_t* list = CurrentList();
    if (key.empty() || list == nullptr || IsRegistryPublicSuffix(list, key)) {
        return {};
    }
    // As PublicSuffixRules does it: libpsl's own registrable-domain call also
    // counts the list's private rules.
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = key.find('.', start);
        if (dot == std::string::npos || IsRegistryPublicSuffix(list, key.substr(dot + 1))) {
            return key.substr(start);
        }
        start = dot + 1;
    }
}

bool UsePublicSuffixListFile(const std::string& path) {
    if (path.empty()) {
        const std::lock_guard<std::mutex> hold(listLock);
        fileList = nullptr;
        return true;
    }
    psl_ctx_t* loaded = psl_load_file(path.c_str());
    if (loaded == nullptr) {
        return false;
    }
    const std::lock_guard<std::mutex> hold(listLock);
    fileLists.emplace_back(loaded, psl_free);
    fileList = loaded;
    return true;
}
