// The start-up check of a delay-loaded DLL, against Wine's system folder:
// it names the first function the DLL lacks, or the DLL itself, and passes
// the table of every Winsock function the program calls.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "app/SystemDllsOnly.h"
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

}  // namespace
