// The network module as the program finds and loads it: the real module
// through its table, and every way a missing or broken one is told to the
// user in one line instead of a crash. This program has no run path to the
// build tree's module, so in this process the module is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "platform/core/NetworkModule.h"
#include "platform/core/PublicSuffix.h"
#include "whois/rdap/RdapLookup.h"

namespace {

const std::string kFakeFolder = TARNBY_FAKE_MODULE_DIR;

TEST(NetworkModuleLoad, TheBuiltModuleServesItsCallsThroughTheTable) {
    const NetworkModuleLoad load = LoadNetworkModule({TARNBY_NETWORK_MODULE});
    ASSERT_NE(load.calls, nullptr) << load.where << " lacks " << load.what;
    const IdnConversion idn = load.calls->domainToAscii(L"B\u00fccher.example");
    EXPECT_EQ(idn.outcome, IdnOutcome::Converted);
    EXPECT_EQ(idn.ascii, "xn--bcher-kva.example");
    EXPECT_EQ(load.calls->registeredDomain("www.example.co.uk"), "example.co.uk");
    // Refused before a connection is tried: no server needed.
    const HttpsReply reply = load.calls->httpsGet(
        "http://rdap.example/", [] { return false; }, HttpsSeams{});
    EXPECT_EQ(reply.outcome, HttpsOutcome::NotHttps);
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> files;
    std::string where;  // as the transcript names it
    std::string what;   // what `where` lacks
};

class NetworkModuleRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(NetworkModuleRefused, SaysWhatIsMissingAndHandsNoCallsOn) {
    const RefusedCase& c = GetParam();
    const NetworkModuleLoad load = LoadNetworkModule(c.files);
    EXPECT_EQ(load.calls, nullptr);
    EXPECT_EQ(load.where, c.where);
    EXPECT_EQ(load.what, c.what);
}

const std::string kNotThere = "/nonexistent/lib/tarnby/modules/tarnby-network.so";
const std::string kNotALibrary = TARNBY_TEST_DATA_DIR "/public_suffix_list_pinned.dat";
const std::string kNoEntry = kFakeFolder + "/tarnby_fake_module_no_entry.so";
const std::string kOtherVersion = kFakeFolder + "/tarnby_fake_module_other_version.so";
const std::string kNeedsLibrary = kFakeFolder + "/tarnby_fake_module_needs_library.so";
const std::string kLacksFunction = kFakeFolder + "/tarnby_fake_module_lacks_function.so";
const std::string kVersionEntry =
    std::string(kNetworkModuleEntry) + " of version " + std::to_string(kNetworkModuleVersion);

INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkModuleRefused,
    testing::Values(
        // Not installed: the first place it is looked for is the one named.
        RefusedCase{
            "NotInstalled", {kNotThere, "tarnby-network.so"}, "this installation", kNotThere},
        RefusedCase{"NoPlaceToLook", {}, "this installation", "tarnby-network.so"},
        // dlerror's reason without the file's name, which the line has.
        RefusedCase{"NotALibrary", {kNotALibrary}, kNotALibrary, "invalid ELF header"},
        RefusedCase{"NoEntry", {kNoEntry}, kNoEntry, kVersionEntry},
        RefusedCase{"AnotherBuildsModule", {kOtherVersion}, kOtherVersion, kVersionEntry},
        // The one library named, not the loader's whole sentence.
        RefusedCase{"ALibraryItNeedsIsGone",
                    {kNeedsLibrary},
                    kNeedsLibrary,
                    "libtarnby_fake_gone_library.so"},
        // Found at load, not at the first call that needs it.
        RefusedCase{
            "AFunctionIsMissing", {kLacksFunction}, kLacksFunction, "TarnbyFunctionNobodyHas"},
        // A broken module where it is installed is reported, not passed over
        // for a stray copy found elsewhere.
        RefusedCase{"BrokenBeforeAGoodOne",
                    {kNotThere, kNoEntry, TARNBY_NETWORK_MODULE},
                    kNoEntry,
                    kVersionEntry}),
    CaseName());

TEST(NetworkModuleLoad, TheFirstFileThereIsTheOneLoaded) {
    const NetworkModuleLoad load = LoadNetworkModule({kNotThere, TARNBY_NETWORK_MODULE, kNoEntry});
    EXPECT_NE(load.calls, nullptr) << load.where << " lacks " << load.what;
}

TEST(NetworkModuleFiles, ThePrivateFolderBesideBinThenTheSearchFolders) {
    struct Case {
        std::string program;
        std::vector<std::string> searchFolders;
        std::vector<std::string> files;
    };
    const std::string kModule = "/tarnby-network.so";
    const Case cases[] = {
        {"/usr/bin/tarnby", {}, {"/usr/lib/tarnby/modules" + kModule}},
        {"/opt/tarnby/bin/tarnby",
         {"/build/lib/tarnby/modules", "/usr/lib/x86_64-linux-gnu/"},
         {"/opt/tarnby/lib/tarnby/modules" + kModule, "/build/lib/tarnby/modules" + kModule,
          "/usr/lib/x86_64-linux-gnu" + kModule}},
        {"/tarnby", {}, {"/lib/tarnby/modules" + kModule}},
        {"/bin/tarnby", {}, {"/lib/tarnby/modules" + kModule}},
        // Never a folder relative to the working one: not from a relative
        // program name, an empty run-path entry or a relative one;
        // /proc/self/exe unreadable: only the search folders are left.
        {"bin/tarnby", {"", ".", "lib", "/usr/lib"}, {"/usr/lib" + kModule}},
        {"", {"/usr/lib"}, {"/usr/lib" + kModule}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkModuleFiles(c.program, c.searchFolders), c.files) << c.program;
    }
}

// This process has no module: each call gives its caller's own failure, and
// RDAP's line says which file is missing.
TEST(NetworkModuleMissing, EveryCallFailsInItsOwnWayWithOneLine) {
    const NetworkModuleLoad& load = NetworkModule();
    ASSERT_EQ(load.calls, nullptr) << "this test program found a module";
    EXPECT_EQ(load.where, "this installation");
    const std::string module = load.what;
    EXPECT_TRUE(module.ends_with("/lib/tarnby/modules/tarnby-network.so")) << module;

    const HttpsReply reply =
        HttpsGet("https://rdap.example/domain/example.com", [] { return false; });
    EXPECT_EQ(reply.outcome, HttpsOutcome::SystemLacksHttps);
    EXPECT_EQ(RdapFailureLine(reply, "https://rdap.example/domain/example.com", RdapAsked::Record),
              "RDAP is not available on this system: this installation lacks " + module);

    const IdnConversion idn = DomainToAscii(L"b\u00fccher.example");
    EXPECT_EQ(idn.outcome, IdnOutcome::Rejected);
    EXPECT_EQ(idn.reason, "this installation lacks " + module);
    EXPECT_EQ(RegisteredDomain("www.example.co.uk"), "");
    EXPECT_FALSE(UsePublicSuffixListFile(TARNBY_TEST_DATA_DIR "/public_suffix_list_pinned.dat"));
}

}  // namespace
