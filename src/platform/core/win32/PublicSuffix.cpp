// The registered domain from the list the program was built with: the
// registries' rules of Debian's publicsuffix package, taken in at build time
// (cmake/EmbedPublicSuffixList.cmake), so the program needs no libpsl DLL and
// no list file beside it.
#include "platform/core/PublicSuffix.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/core/PublicSuffixRules.h"

// The generated source: the rules, one a string, as the list writes them.
extern const char* const kPublicSuffixRules[];
extern const std::size_t kPublicSuffixRuleCount;

namespace {

std::mutex listLock;
// The tests' lists, the last one in use. None is freed before the end, since
// a lookup on another thread may still read the one a test replaced.
std::vector<std::unique_ptr<const PublicSuffixRules>> fileRules;

const PublicSuffixRules& BuiltInRules() {
    static const PublicSuffixRules rules = [] {
        PublicSuffixRules built;
        for (std::size_t i = 0; i < kPublicSuffixRuleCount; ++i) {
            built.Add(kPublicSuffixRules[i]);
        }
        return built;
    }();
    return rules;
}

const PublicSuffixRules& CurrentRules() {
    {
        const std::lock_guard<std::mutex> hold(listLock);
        if (!fileRules.empty() && fileRules.back()) {
            return *fileRules.back();
        }
    }
    return BuiltInRules();
}

}  // namespace

std::string RegisteredDomain(std::string_view host) {
    return CurrentRules().RegisteredDomain(host);
}

bool UsePublicSuffixListFile(const std::string& path) {
    if (path.empty()) {
        const std::lock_guard<std::mutex> hold(listLock);
        fileRules.push_back(nullptr);
        return true;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    auto rules = std::make_unique<const PublicSuffixRules>(PublicSuffixRules::Parse(text.str()));
    const std::lock_guard<std::mutex> hold(listLock);
    fileRules.push_back(std::move(rules));
    return true;
}
