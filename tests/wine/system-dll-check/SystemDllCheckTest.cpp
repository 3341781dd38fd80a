// The checks of the delay-loaded DLLs, against Wine's system folder: they
// name the first function a DLL lacks, or the DLL itself, and pass the
// tables of every Winsock and WinHTTP function the program calls.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "app/SystemDllsOnly.h"
#include "winhttp_functions.h"
#include "ws2_32_functions.h"

namespace {

struct Case {
    const char* what;
    const wchar_t* dll;
    const char* functions[3];
    std::size_t count;
    bool dllMissing;
    std::string function;
};

TEST(SystemDllCheck, NamesWhatIsMissing) {
    const Case cases[] = {
        {"all there", L"ws2_32.dll", {"connect", "WSAStartup"}, 2, false, ""},
        {"one missing",
         L"ws2_32.dll",
         {"connect", "NoSuchFunction", "WSAStartup"},
         3,
         false,
         "NoSuchFunction"},
        {"first missing of two",
         L"ws2_32.dll",
         {"NotHereEither", "NoSuchFunction"},
         2,
         false,
         "NotHereEither"},
        {"no such DLL", L"tarnby-no-such.dll", {"connect"}, 1, true, ""},
    };
    for (const Case& c : cases) {
        const MissingFromSystemDll missing = FindMissingFromSystemDll(c.dll, c.functions, c.count);
        EXPECT_EQ(missing.dllMissing, c.dllMissing) << c.what;
        EXPECT_EQ(missing.function, c.function) << c.what;
    }
}

TEST(SystemDllCheck, WinsockHasEveryFunctionTheProgramCalls) {
    constexpr std::size_t count = sizeof k_ws2_32_functions / sizeof *k_ws2_32_functions;
    static_assert(count > 10, "the table lists Winsock's functions");
    const MissingFromSystemDll missing =
        FindMissingFromSystemDll(L"ws2_32.dll", k_ws2_32_functions, count);
    EXPECT_FALSE(missing.dllMissing);
    EXPECT_EQ(missing.function, "");
    EXPECT_TRUE(WinsockIsComplete());
}

// A WinHTTP that lacks one function, as an older system's might: the
// lookup stands in for GetProcAddress and reports that one name missing.
FARPROC WINAPI WithoutGetProxyForUrl(HMODULE module, LPCSTR name) {
    return std::string(name) == "WinHttpGetProxyForUrl" ? nullptr : GetProcAddress(module, name);
}

// A lookup that finds nothing: the first name of the table is the one named.
FARPROC WINAPI FindsNothing(HMODULE, LPCSTR) {
    return nullptr;
}

TEST(SystemDllCheck, WinHttpNamesTheFunctionItLacks) {
    EXPECT_EQ(FindMissingFromWinHttp(&WithoutGetProxyForUrl).function, "WinHttpGetProxyForUrl");
    EXPECT_FALSE(FindMissingFromWinHttp(&WithoutGetProxyForUrl).dllMissing);
    EXPECT_EQ(FindMissingFromWinHttp(&FindsNothing).function, k_winhttp_functions[0]);
}

// Wine's WinHTTP has every function the program calls; the check the
// requests ask is made once and kept.
TEST(SystemDllCheck, WinHttpHasEveryFunctionTheProgramCalls) {
    constexpr std::size_t count = sizeof k_winhttp_functions / sizeof *k_winhttp_functions;
    static_assert(count > 10, "the table lists WinHTTP's functions");
    EXPECT_TRUE(FindMissingFromWinHttp().Nothing());
    EXPECT_TRUE(WinHttpMissing().Nothing());
    EXPECT_EQ(&WinHttpMissing(), &WinHttpMissing());
}

}  // namespace
