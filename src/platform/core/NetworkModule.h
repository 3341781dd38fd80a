// Linux: HTTPS, the desktop's proxy, internationalized names and the
// public-suffix list need libcurl, libproxy, libidn2 and libpsl, and with them
// some thirty libraries (TLS, Kerberos, LDAP, SSH, ...). None of it is needed
// to show the window, so it lives in a module of the program's own
// (tarnby-network.so), loaded on the first call that needs it. HttpsGet,
// DomainToAscii, RegisteredDomain and UsePublicSuffixListFile reach it
// through the table below; the program itself links only the toolkit and the
// C++ runtime.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/HttpsGet.h"
#include "platform/core/IdnToAscii.h"

// Raised whenever a call's form changes: the program and its module come from
// the same build, and a module of another refuses to load.
inline constexpr int kNetworkModuleVersion = 1;
inline constexpr char kNetworkModuleFileName[] = "tarnby-network.so";
inline constexpr char kNetworkModuleEntry[] = "TarnbyNetworkModule";

struct NetworkModuleCalls {
    int version;
    std::size_t size;  // sizeof(NetworkModuleCalls) as the module was built
    HttpsReply (*httpsGet)(const std::string& url, const std::function<bool()>& isStopped,
                           const HttpsSeams& seams);
    IdnConversion (*domainToAscii)(std::wstring_view name);
    std::string (*registeredDomain)(std::string_view host);
    bool (*usePublicSuffixListFile)(const std::string& path);
};

// The module's one exported function.
using NetworkModuleEntryFunction = const NetworkModuleCalls* (*)();

struct NetworkModuleLoad {
    const NetworkModuleCalls* calls = nullptr;  // null when it could not be loaded
    // Why not, as the transcript says it: `where` lacks `what`
    // ("/usr/lib/tarnby/modules/tarnby-network.so" lacks "libcurl.so.4",
    // "this installation" lacks "/usr/lib/tarnby/modules/tarnby-network.so").
    std::string where;
    std::string what;
};

// Where the module is looked for, in turn, for the program file given: the
// program's private folder beside its bin folder (an installed program:
// /usr/bin/tarnby, /usr/lib/tarnby/modules/), then each of the folders the
// system's loader would search for a library of the program (its run path,
// which leads the build tree's programs to the build tree's module, then
// LD_LIBRARY_PATH and the system's folders). Always by a full path, which a
// sanitizer's stand-in for dlopen cannot lead elsewhere; only absolute
// folders count, never one relative to the working folder.
std::vector<std::string> NetworkModuleFiles(const std::string& programFile,
                                            const std::vector<std::string>& searchFolders);

// The folders the system's loader searches for a library the program loads.
std::vector<std::string> ProgramSearchFolders();

// Loads the first of the files (full paths) that is there; a file that is there but cannot
// be loaded ends the search, so a broken installed module is reported as
// broken rather than passed over. Never unloaded.
NetworkModuleLoad LoadNetworkModule(const std::vector<std::string>& files);

// The module for this process, loaded on the first call (from any thread).
const NetworkModuleLoad& NetworkModule();
